#include "platform/files/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>
#include <unordered_map>
#include <cstdlib>
#include <ctime>

#include "common/numbers.h"
#include "common/text.h"
#include "common/units.h"
#include "platform/files/file_lock.h"
#include "platform/files/paths.h"
#include "platform/files/read_cache.h"
#include "platform/files/working_files.h"

namespace brevan::files {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A file at least this large is read into memory mapped in at once (a block
// the allocator maps on its own, never a part of its heap).
constexpr std::size_t kLargeRead = std::size_t{32} << 20;

// Room for `size` bytes in `out`, its memory mapped in with one call rather
// than a fault at each page the read fills (in large pages where the system
// gives them): for a large file the faults cost more than the read. Where the
// system does neither, the read maps it in as it goes.
void makeRoomAtOnce(std::string& out, std::size_t size) {
    out.reserve(size);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(out.data());
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = (begin + size) & ~(page - 1);
    if (last <= first) return;
    void* at = reinterpret_cast<void*>(first);
    (void)::madvise(at, last - first, MADV_HUGEPAGE);
    (void)::madvise(at, last - first, MADV_POPULATE_WRITE);
}

// Reads a regular file whole. A FIFO or device is refused without waiting
// on it: the open does not block and the kind is checked before any read.
bool readWholeFile(const std::string& path, std::string& out, ErrorCode& code) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        code = pathErrorCode(errno, path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        code = kPathFileAccess;
        return false;
    }
    // Read straight into the text, at the size the file has (once, for a
    // file of any size); a file that grows meanwhile is read to its end.
    out.clear();
    std::size_t size = 0;
    std::size_t room = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1;
    if (room >= kLargeRead) makeRoomAtOnce(out, room);
    for (;;) {
        if (size == room) room += std::max<std::size_t>(room / 2, 65536);
        if (out.size() < room) out.resize(room);
        ssize_t n = ::read(fd, out.data() + size, room - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            code = kDeviceIOError;
            return false;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(size);
    return true;
}

}  // namespace

namespace {

// Flushes a folder's entries (the rename of a save) to the disk.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {

// The bytes of the small files read lately, each with the version of the
// file it was read at (see read_cache.h).
class ReadCache {
public:
    bool find(const std::string& path, const struct stat& st, std::string& out) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = files_.find(path);
        if (it == files_.end() || !it->second.version.settled || !it->second.version.sameAs(versionOf(st)))
            return false;
        out = it->second.bytes;
        return true;
    }
    void keep(const std::string& path, const struct stat& st, const std::string& bytes) {
        std::lock_guard<std::mutex> guard(mutex_);
        if (bytes.size() != static_cast<std::size_t>(st.st_size)) return;  // changed while read
        auto [it, fresh] = files_.try_emplace(path);
        if (!fresh) held_ -= it->second.bytes.size();
        if (held_ + bytes.size() > kCacheBudget) {
            files_.clear();
            held_ = 0;
            it = files_.try_emplace(path).first;
        }
        // (settled or not as of now, when it has been read)
        it->second = Entry{versionOf(st), bytes};
        held_ += bytes.size();
    }

private:
    struct Entry {
        FileVersion version;
        std::string bytes;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> files_;
    std::size_t held_ = 0;
};

ReadCache& readCache() {
    static ReadCache cache;
    return cache;
}

}  // namespace

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

TextFile::~TextFile() { abandon(); }

void TextFile::abandon() {
    if (out_) {
        std::fclose(out_);
        out_ = nullptr;
        ::unlink(temp_.c_str());
    }
    mode_ = Closed;
    data_.clear();
    pos_ = 0;
    nextCr_ = nextLf_ = kNotSought;
}

ErrorCode TextFile::open(std::string_view path, Mode mode) {
    if (mode_ != Closed) return kFileAlreadyOpen;
    if (path.empty()) return kBadFileName;
    struct stat seen {};
    bool exists = false;
    std::string target;
    // A file looked up just before, for what is made of it, is not looked up
    // again; what is made of it is kept, not its bytes.
    const bool lookedUp = mode == Mode::Input && LookedUpFile::take(path, target, seen);
    if (lookedUp)
        exists = true;
    else
        target = resolvePath(path, &seen, &exists);
    if (target.empty() || target.back() == '/') return kBadFileName;

    if (mode == Mode::Input) {
        ErrorCode code = kOk;
        // A small file unchanged since it was last read is taken from memory:
        // a report made again after one takeoff entry reads one file, not all.
        if (!exists) exists = ::stat(target.c_str(), &seen) == 0;
        const bool cacheable = !lookedUp && exists && S_ISREG(seen.st_mode) && seen.st_size <= kCachedFileLimit;
        nextCr_ = nextLf_ = kNotSought;
        if (cacheable && readCache().find(target, seen, data_)) {
            pos_ = 0;
            mode_ = Reading;
            return kOk;
        }
        if (readWholeFile(target, data_, code)) {
            if (cacheable) readCache().keep(target, seen, data_);
        } else {
            // a file that is not there: missing, or its folder is
            struct stat st {};
            if (::stat(target.c_str(), &st) != 0) return missingFileCode(target);
            return code;
        }
        pos_ = 0;
        mode_ = Reading;
        return kOk;
    }

    // Output and append write a temporary file beside the target.
    std::string folder = folderOf(target);
    struct stat folderStat {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
        return kPathNotFound;
    struct stat targetStat {};
    bool targetExists = ::stat(target.c_str(), &targetStat) == 0;
    if (targetExists && !S_ISREG(targetStat.st_mode)) return kPathFileAccess;
    // A file marked read-only is not replaced, whoever runs the program.
    if (targetExists && (targetStat.st_mode & 0222) == 0) return kPermissionDenied;
    removeStaleTemporaries(folder);

    std::string existing;
    if (mode == Mode::Append && targetExists) {
        ErrorCode code = kOk;
        if (!readWholeFile(target, existing, code)) return code;
    }

    std::string pattern = folder + "." + fileNameOf(target) + ".XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return pathErrorCode(errno, pattern);
    mode_t perms = 0;
    if (targetExists) {
        perms = targetStat.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        perms = 0666 & ~mask;
    }
    ::fchmod(fd, perms);
    out_ = ::fdopen(fd, "wb");
    if (!out_) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return kPathFileAccess;
    }
    temp_ = pattern;
    target_ = target;
    writeError_ = kOk;
    mode_ = Writing;
    if (!existing.empty() && std::fwrite(existing.data(), 1, existing.size(), out_) != existing.size())
        writeError_ = kDeviceIOError;
    return kOk;
}

ErrorCode TextFile::openInput(const std::optional<std::string>& path) {
    return path ? open(*path, Mode::Input) : kBadFileName;
}

ErrorCode TextFile::openBytes(std::string_view bytes) {
    if (mode_ != Closed) return kFileAlreadyOpen;
    data_.assign(bytes.data(), bytes.size());
    pos_ = 0;
    nextCr_ = nextLf_ = kNotSought;
    mode_ = Reading;
    return kOk;
}

bool TextFile::atEnd() const { return mode_ != Reading || pos_ >= data_.size(); }

std::size_t TextFile::nextOf(char c, std::size_t& found) {
    if (found == kNotSought || (found != std::string::npos && found < pos_)) {
        const void* at = std::memchr(data_.data() + pos_, c, data_.size() - pos_);
        found = at ? static_cast<std::size_t>(static_cast<const char*>(at) - data_.data()) : std::string::npos;
    }
    return found;
}

void TextFile::takeRest(std::string& out, std::size_t begin, std::size_t end) {
    data_.resize(end);
    data_.erase(0, begin);
    out = std::move(data_);
    data_.clear();
    pos_ = 0;
    nextCr_ = nextLf_ = kNotSought;
}

ErrorCode TextFile::readLine(std::string& line) {
    if (mode_ != Reading) return kBadFileMode;
    if (pos_ >= data_.size()) return kInputPastEnd;
    const std::size_t end = std::min(nextOf('\r', nextCr_), nextOf('\n', nextLf_));
    if (end == std::string::npos) {
        takeRest(line, pos_, data_.size());
        return kOk;
    }
    line.assign(data_, pos_, end - pos_);
    pos_ = end + 1;
    if (data_[end] == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    return kOk;
}

ErrorCode TextFile::readField(std::string& field) {
    if (mode_ != Reading) return kBadFileMode;
    while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;
    if (pos_ >= data_.size()) return kInputPastEnd;

    auto endOfLine = [this](std::size_t at) { return data_[at] == '\r' || data_[at] == '\n'; };
    auto skipDelimiter = [this]() {
        if (pos_ >= data_.size()) return;
        char c = data_[pos_++];
        if (c == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    };

    if (data_[pos_] == '"') {
        std::size_t close = data_.find('"', pos_ + 1);
        if (close == std::string::npos) close = data_.size();
        field.assign(data_, pos_ + 1, close - pos_ - 1);
        pos_ = close < data_.size() ? close + 1 : close;
        // Whatever follows the closing quote up to the delimiter is dropped.
        while (pos_ < data_.size() && data_[pos_] != ',' && !endOfLine(pos_)) ++pos_;
        skipDelimiter();
        return kOk;
    }

    std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !endOfLine(pos_)) ++pos_;
    std::size_t stop = pos_;
    while (stop > start && isBlank(data_[stop - 1])) --stop;
    if (pos_ == data_.size()) {
        takeRest(field, start, stop);
        return kOk;
    }
    field.assign(data_, start, stop - start);
    skipDelimiter();
    return kOk;
}

ErrorCode TextFile::writeLine(std::string_view text) {
    if (mode_ != Writing) return kBadFileMode;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fputs("\r\n", out_) == EOF) {
        writeError_ = errorCode(errno);  // a file-size limit counts as a full disk
        return writeError_;
    }
    return kOk;
}

ErrorCode TextFile::writeNumber(double value) { return writeLine(numberFieldText(value)); }

ErrorCode TextFile::close() {
    if (mode_ == Reading) {
        mode_ = Closed;
        data_.clear();
        data_.shrink_to_fit();
        pos_ = 0;
        nextCr_ = nextLf_ = kNotSought;
        return kOk;
    }
    if (mode_ != Writing) return kOk;
    ErrorCode result = writeError_;
    if (std::fflush(out_) != 0 && result == kOk) result = errorCode(errno);
    // The content reaches the disk before the rename makes it the file.
    if (result == kOk && ::fsync(::fileno(out_)) != 0 && errno != EINVAL) result = errorCode(errno);
    if (std::fclose(out_) != 0 && result == kOk) result = kDeviceIOError;
    out_ = nullptr;
    mode_ = Closed;
    if (result == kOk && ::rename(temp_.c_str(), target_.c_str()) != 0) result = pathErrorCode(errno, target_);
    if (result != kOk) {
        ::unlink(temp_.c_str());
        return result;
    }
    syncFolder(folderOf(target_));
    return result;
}

ErrorCode copyTextFile(std::string_view from, std::string_view to) {
    TextFile in;
    if (ErrorCode rc = in.open(from, TextFile::Mode::Input)) return rc;
    TextFile out;
    if (ErrorCode rc = out.open(to, TextFile::Mode::Output)) return rc;
    std::string line;
    while (!in.atEnd()) {
        if (ErrorCode rc = in.readLine(line)) return rc;
        if (ErrorCode rc = out.writeLine(line)) return rc;
    }
    (void)in.close();
    return out.close();
}

}  // namespace brevan::files
