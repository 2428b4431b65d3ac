#pragma once
// What a file was when it was read, and a cache of what was made of small
// files read lately, each kept with the version of the file it was made from.
//
// A version is the file's device, inode, size and the times of its last
// change. Every save of ours puts a new file in place (a new inode), and any
// other writer changes the times, so a file whose version still matches is
// unchanged. The file systems' clocks tick coarsely, though: a file changed
// within a second of being looked at could change again with the same times,
// so what was made of it is not taken from the cache until it has been quiet
// for a second (the version is then "settled").
//
// The text files' own read cache (the bytes, text_file.cpp) and the parse
// caches of the project's files for the reports work on these versions.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brevan::files {

// Only files up to this size are kept; a larger one is read each time.
inline constexpr off_t kCachedFileLimit = off_t{64} * 1024;
// What one cache holds at most, counted in the kept files' sizes; past it the
// cache starts again empty.
inline constexpr std::size_t kCacheBudget = std::size_t{64} * 1024 * 1024;

struct FileVersion {
    bool exists = false;  // a regular file was found
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
    struct timespec ctime {};
    // Its times lie more than a second before the moment it was looked at.
    bool settled = false;

    // The same version of the same file (or both missing); settled aside.
    bool sameAs(const FileVersion& other) const;
    // Small enough to keep.
    bool cacheable() const { return exists && size <= kCachedFileLimit; }
};

// The version of what a look-up of the file found (settled against the clock
// now); none for anything but a regular file.
FileVersion versionOf(const struct ::stat& status);
// The version of the file a path names, resolved as files are opened (any
// letter case); `resolved` receives the path found.
FileVersion fileVersion(std::string_view path, std::string* resolved = nullptr);

// A file looked up for what was made of it: while this lives, the first
// opening of the same path for input on this thread takes this look-up
// instead of making another, so a file read because it changed is looked up
// once, as any other read. The path given must outlive it.
class LookedUpFile {
public:
    explicit LookedUpFile(std::string_view path);
    ~LookedUpFile();
    LookedUpFile(const LookedUpFile&) = delete;
    LookedUpFile& operator=(const LookedUpFile&) = delete;

    const FileVersion& version() const { return version_; }
    const std::string& resolved() const { return resolved_; }

    // For TextFile::open: the look-up of this path, when one alive on this
    // thread found a regular file it was not yet taken from; false otherwise.
    static bool take(std::string_view path, std::string& resolved, struct ::stat& status);

private:
    std::string_view path_;
    std::string resolved_;
    FileVersion version_;
    struct ::stat status_ {};
    bool taken_ = false;
    LookedUpFile* outer_ = nullptr;
};

// What was made of each small file read lately, by the file's resolved path.
// Not for use from more than one thread at once.
template <class T>
class ParseCache {
public:
    // What was made of the file at this version; none when nothing was, the
    // file has changed since, or it had changed too lately to tell.
    std::shared_ptr<const T> find(const std::string& path, const FileVersion& version) const {
        auto it = kept_.find(path);
        if (it == kept_.end() || !it->second.version.settled || !it->second.version.sameAs(version)) return nullptr;
        return it->second.value;
    }
    // Keeps what was made of the file, read at this version (looked up before
    // it was read: a change while it was read shows at the next look-up).
    // A file too large, or none, or one changed too lately, is not kept.
    void keep(const std::string& path, const FileVersion& version, std::shared_ptr<const T> value) {
        // (what was made of a file not yet settled would never be taken)
        if (!version.cacheable() || !version.settled) return;
        auto [it, fresh] = kept_.try_emplace(path);
        if (!fresh) held_ -= static_cast<std::size_t>(it->second.version.size);
        if (held_ + static_cast<std::size_t>(version.size) > kCacheBudget) {
            kept_.clear();
            held_ = 0;
            it = kept_.try_emplace(path).first;
        }
        it->second = Entry{version, std::move(value)};
        held_ += static_cast<std::size_t>(version.size);
    }
    void clear() {
        kept_.clear();
        held_ = 0;
    }

private:
    struct Entry {
        FileVersion version;
        std::shared_ptr<const T> value;
    };
    std::unordered_map<std::string, Entry> kept_;
    std::size_t held_ = 0;
};

}  // namespace brevan::files
