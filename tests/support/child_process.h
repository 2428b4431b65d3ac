#pragma once
// Runs part of a test in a child process, under limits the test process
// itself must not take on: a file size limit, or (when the tests run as the
// superuser, who may write anywhere) an ordinary user's rights. The child
// reports what went wrong as text; "" means every check in it held.
#include <grp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_lock.h"

namespace brevan::testing {

enum class ChildLimit {
    FileSize,  // writes stop after four bytes: a save fails part-way
    // The same limit, with SIGXFSZ left as the program set it: a program that
    // did not ignore it is killed by the first write past the limit.
    FileSizeAsTheProgramSetIt,
    Unprivileged  // folders marked read-only are read-only, also for the superuser
};

// Opens a folder tree to an ordinary user (reading and entering only), so
// that a child without the superuser's rights can still reach the files.
inline void openTreeForReading(const std::string& top) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(top,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    ec);
    for (auto it = fs::recursive_directory_iterator(top, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        fs::perms add = fs::perms::others_read | fs::perms::group_read;
        if (it->is_directory(ec)) add |= fs::perms::others_exec | fs::perms::group_exec;
        fs::permissions(it->path(), add, fs::perm_options::add, ec);
    }
}

inline std::string inChild(ChildLimit limit, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t pid = ::fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        if (limit == ChildLimit::FileSize || limit == ChildLimit::FileSizeAsTheProgramSetIt) {
            if (limit == ChildLimit::FileSize) std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{4, 4};
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) report = "setrlimit failed";
        } else if (::geteuid() == 0) {
            // The user "nobody": no rights of its own on the test's folders.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                report = "could not drop the superuser's rights";
        }
        if (report.empty()) report = body();
        if (!report.empty()) (void)!::write(fds[1], report.data(), report.size());
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child process did not end normally)";
    return report;
}

// Another copy of the program saving in a folder: a process of its own
// holds the folder's lock (the one the program's savers take) until the
// object goes, so the program's own lock, re-entrant within one process,
// cannot take it.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const std::string& pathInFolder) {
        int held[2], release[2];
        if (::pipe(held) != 0) return;
        if (::pipe(release) != 0) {
            ::close(held[0]);
            ::close(held[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(held[0]);
            ::close(release[1]);
            files::FolderLock lock;
            const char answer = lock.lock(pathInFolder) == files::kOk && lock.held() ? 'y' : 'n';
            (void)!::write(held[1], &answer, 1);
            char c;
            (void)!::read(release[0], &c, 1);  // until the test lets go (or ends)
            ::_exit(0);
        }
        ::close(held[1]);
        ::close(release[0]);
        release_ = release[1];
        char answer = 'n';
        if (pid_ > 0 && ::read(held[0], &answer, 1) == 1) held_ = answer == 'y';
        ::close(held[0]);
    }
    ~LockHeldElsewhere() { letGo(); }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

    bool held() const { return held_; }
    void letGo() {
        if (release_ >= 0) ::close(release_);
        release_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        held_ = false;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// Starts this test program again as another copy of the program: its test
// `filter` alone, with the environment and `extra` ("NAME=value") and the
// offscreen platform. Answers the child's process (0 when none started).
inline pid_t spawnThisTest(const std::string& filter, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filterArg = "--gtest_filter=" + filter;
    char* argv[] = {self.data(), filterArg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return 0;
    return pid;
}

}  // namespace brevan::testing
