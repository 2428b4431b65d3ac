#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include "platform/files/paths.h"

namespace brevan::files {

namespace {

constexpr std::chrono::milliseconds kDefaultTimeout{5000};
std::atomic<long long> timeoutMs{kDefaultTimeout.count()};

// The locks this program holds, by lock file: flock locks belong to an open
// file, so a second open of the same lock file in this program would wait on
// the first. A nested lock of a held folder counts up instead.
struct Held {
    int fd = -1;
    int count = 0;
};
std::mutex heldMutex;
std::map<std::string, Held>& heldLocks() {
    static std::map<std::string, Held> held;
    return held;
}

}  // namespace

std::atomic<long long> pauseMs{0};

void setReadWritePause(std::chrono::milliseconds pause) { pauseMs = pause.count(); }

void readWritePause() {
    if (const long long ms = pauseMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::chrono::milliseconds lockTimeout() { return std::chrono::milliseconds(timeoutMs.load()); }

void setLockTimeout(std::chrono::milliseconds timeout) {
    timeoutMs = timeout.count() > 0 ? timeout.count() : kDefaultTimeout.count();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : key_(std::move(other.key_)) { other.key_.clear(); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        unlock();
        key_ = std::move(other.key_);
        other.key_.clear();
    }
    return *this;
}

FolderLock::~FolderLock() { unlock(); }

ErrorCode FolderLock::lock(std::string_view path) {
    if (held()) return kOk;
    std::string folder = folderOf(resolvePath(path));
    const std::string key = folder + std::string(kLockFileName);
    std::lock_guard<std::mutex> guard(heldMutex);
    auto& held = heldLocks();
    if (auto it = held.find(key); it != held.end()) {
        ++it->second.count;
        key_ = key;
        return kOk;
    }
    int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // A lock file that is there but not ours to write still takes a lock.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(key.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // Where no lock file can be made (a missing or read-only folder), nothing
    // else can be written either: the save goes on and reports its own failure.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS || errno == EPERM
                   ? kOk
                   : pathErrorCode(errno, key);
    const auto deadline = std::chrono::steady_clock::now() + lockTimeout();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        // A file system without flock (some network shares): the record lock
        // of fcntl is what it offers.
        if (errno != EWOULDBLOCK) {
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            if (::fcntl(fd, F_SETLK, &fl) == 0) break;
            if (errno != EACCES && errno != EAGAIN) {
                ::close(fd);
                return kPathFileAccess;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return kFileLocked;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    held[key] = Held{fd, 1};
    key_ = key;
    return kOk;
}

void FolderLock::unlock() {
    if (!held()) return;
    std::lock_guard<std::mutex> guard(heldMutex);
    auto& held = heldLocks();
    if (auto it = held.find(key_); it != held.end() && --it->second.count == 0) {
        // Closing the lock file releases the lock; the file itself stays, so
        // no other copy ever locks a file that is about to vanish.
        ::close(it->second.fd);
        held.erase(it);
    }
    key_.clear();
}

}  // namespace brevan::files
