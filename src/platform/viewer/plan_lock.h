#pragma once
// An advisory lock on a marked plan, held only while one save reads the
// file again, adds its marks and writes it. The lock is taken on a small
// file beside the plan (".<plan name>.lock" in the same folder), since the
// plan itself may be replaced by a rename while others wait; record locks
// work on network shares that support them. Two copies of the program, or
// two documents in one, exclude each other.
#include <string>

namespace brevan::viewer {

class PlanLock {
public:
    // Tries for up to timeoutMs milliseconds; locked() tells whether it
    // was granted.
    explicit PlanLock(const std::string& planPath, int timeoutMs = 5000);
    ~PlanLock();
    PlanLock(const PlanLock&) = delete;
    PlanLock& operator=(const PlanLock&) = delete;

    bool locked() const { return locked_; }
    // Whether the lock file could be opened at all: when it could not (the
    // folder is missing or cannot be written), no other copy holds the plan,
    // and nothing can be written beside it either.
    bool lockFileOpened() const { return fd_ >= 0; }
    // The lock file of a plan.
    static std::string lockPathOf(const std::string& planPath);

private:
    int fd_ = -1;
    bool locked_ = false;
};

}  // namespace brevan::viewer
