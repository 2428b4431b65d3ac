/*
 * Builds file versions from stat results and compares them, and keeps a per-thread chain of live
 * LookedUpFile objects that TextFile::open can reuse. Each constructor pushes itself as innermost
 * and each destructor restores the outer one, so they must end in reverse order of creation.
 */
#include "platform/files/read_cache.h"

#include <sys/stat.h>

#include "platform/files/paths.h"

namespace brevan::files {

namespace {

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool FileVersion::sameAs(const FileVersion& other) const {
    // Two missing versions count as the same; a missing and a present one never do.
    if (!exists || !other.exists) return exists == other.exists;
    return dev == other.dev && ino == other.ino && size == other.size && sameTime(mtime, other.mtime) &&
           sameTime(ctime, other.ctime);
}

FileVersion versionOf(const struct ::stat& st) {
    FileVersion v;
    if (!S_ISREG(st.st_mode)) return v;
    v.exists = true;
    v.dev = st.st_dev;
    v.ino = st.st_ino;
    v.size = st.st_size;
    v.mtime = st.st_mtim;
    v.ctime = st.st_ctim;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Both times must be at least two whole seconds behind the clock: 99 against now 101 settles,
    // against 100 it does not.
    v.settled = st.st_ctim.tv_sec + 1 < now.tv_sec && st.st_mtim.tv_sec + 1 < now.tv_sec;
    return v;
}

FileVersion fileVersion(std::string_view path, std::string* resolved) {
    const LookedUpFile file(path);
    if (resolved) *resolved = file.resolved();
    return file.version();
}

namespace {
thread_local LookedUpFile* innermost = nullptr;
}  // namespace

LookedUpFile::LookedUpFile(std::string_view path) : path_(path), outer_(innermost) {
    bool exists = false;
    resolved_ = resolvePath(path, &status_, &exists);
    // a name matched without regard to case is looked up once more
    if (!exists && !resolved_.empty()) exists = ::stat(resolved_.c_str(), &status_) == 0;
    if (exists) version_ = versionOf(status_);
    innermost = this;
}

LookedUpFile::~LookedUpFile() { innermost = outer_; }

bool LookedUpFile::take(std::string_view path, std::string& resolved, struct ::stat& status) {
    for (LookedUpFile* f = innermost; f; f = f->outer_) {
        if (f->path_ != path) continue;
        // A matching path already taken, or found missing, ends the search; an outer look-up of it
        // is not tried.
        if (f->taken_ || !f->version_.exists) return false;
        f->taken_ = true;
        resolved = f->resolved_;
        status = f->status_;
        return true;
    }
    return false;
}

}  // namespace brevan::files
