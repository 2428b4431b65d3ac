#include "platform/viewer/plan_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace brevan::viewer {

namespace {

// A write lock on the whole file: an open-file-description lock where the
// kernel has them (two documents of one process then exclude each other
// too), else a classic record lock.
bool tryLock(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINVAL) return false;
#endif
    return ::fcntl(fd, F_SETLK, &fl) == 0;
}

}  // namespace

std::string PlanLock::lockPathOf(const std::string& planPath) {
    const std::size_t slash = planPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : planPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? planPath : planPath.substr(slash + 1);
    return folder + "." + name + ".lock";
}

PlanLock::PlanLock(const std::string& planPath, int timeoutMs) {
    fd_ = ::open(lockPathOf(planPath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!(locked_ = tryLock(fd_))) {
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

PlanLock::~PlanLock() {
    // closing the file releases the lock; the lock file stays, so that one
    // waiting on it and one coming later lock the same file
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace brevan::viewer
