#pragma once
// Runs part of a test in a child process, under limits the test process
// itself must not take on: a file size limit, or (when the tests run as the
// superuser, who may write anywhere) an ordinary user's rights. The child
// reports what went wrong as text; "" means every check in it held.
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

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

}  // namespace brevan::testing
