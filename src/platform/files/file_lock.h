#pragma once
// Advisory locks that several copies of the program take before they change a
// file they share (the project list, the catalogue's lists, a project's area
// and room lists). The lock is a hidden file in the folder of the file it
// guards, ".brevan.lock", locked with flock, so it also works on a network
// share that supports locks. One lock serves every file of its folder.
//
// A lock is held only across read-apply-write, never while a window waits for
// the user. Within one program the lock is re-entrant: a change made under the
// data folder's lock (a new project's number, entry and folder) may call
// savers that take the same lock again.
#include <chrono>
#include <string>
#include <string_view>

#include "platform/files/error_codes.h"
#include "platform/files/working_files.h"

namespace brevan::files {

// How long a saver waits for another copy before it gives up.
std::chrono::milliseconds lockTimeout();
// Tests shorten the wait; a zero or negative value restores the default.
void setLockTimeout(std::chrono::milliseconds timeout);

// Between re-reading a shared file and writing it back, a save waits this
// long: zero but in tests, which widen the moment in which another copy's
// save could fall between the two, to show that the lock keeps it out.
void setReadWritePause(std::chrono::milliseconds pause);
void readWritePause();

class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock();

    // Locks the folder that holds `path` (a file, or a folder when it ends in
    // "/"). kOk when held, and also in a missing or read-only folder where no
    // lock file can be made (nothing can be saved there either: the save
    // itself then fails and says so); kFileLocked when another copy holds it
    // past the timeout.
    [[nodiscard]] ErrorCode lock(std::string_view path);
    bool held() const { return !key_.empty(); }
    void unlock();

private:
    std::string key_;  // the lock file's path while held
};

}  // namespace brevan::files
