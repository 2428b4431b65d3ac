// The program's own files that hold no data: the lock files of shared
// folders and plans, and the temporary files of saves.
#include "platform/files/working_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "common/units.h"

namespace brevan::files {

namespace {

// When this program started (near enough: when its files layer was loaded).
// A temporary file older than that is no save of this program's in progress.
const struct timespec processStart = [] {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool olderThanProcess(const struct stat& st) {
    return st.st_mtim.tv_sec < processStart.tv_sec ||
           (st.st_mtim.tv_sec == processStart.tv_sec && st.st_mtim.tv_nsec < processStart.tv_nsec);
}

bool lastSixAreLettersOrDigits(const std::string& name) {
    return name.size() >= 6 && std::all_of(name.end() - 6, name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// The files this program saves through temporaries carry one of these
// extensions; a hidden file of another program's that happens to end in a
// point and six letters is none of ours.
bool ourFileName(std::string_view name) {
    const std::size_t point = name.rfind('.');
    if (point == std::string_view::npos) return false;
    const std::string_view ext = name.substr(point + 1);
    for (std::string_view ours : {"brevan", "lst", "num", "sys", "mat", "ato", "rfs", "brev"})
        if (equalsIgnoringCase(ext, ours)) return true;
    return false;
}

bool isOurTemporary(const std::string& entry) {
    if (!lastSixAreLettersOrDigits(entry)) return false;
    // ".<file>.XXXXXX": hidden, mkstemp's six letters and digits after a point
    if (entry.size() >= 9 && entry[0] == '.' && entry[entry.size() - 7] == '.')
        return ourFileName(std::string_view(entry).substr(1, entry.size() - 8));
    // "<plan>-Marked.pdf.tmp-XXXXXX"
    constexpr std::string_view tmp = ".tmp-", marked = "-marked.pdf";
    if (entry.size() < tmp.size() + 6 + marked.size() || entry.compare(entry.size() - 11, tmp.size(), tmp) != 0)
        return false;
    return equalsIgnoringCase(std::string_view(entry).substr(entry.size() - 11 - marked.size(), marked.size()), marked);
}

}  // namespace

bool isOwnWorkingFile(std::string_view entry) {
    if (entry == kLockFileName) return true;
    // ".<plan>.pdf.lock": hidden, and a plan's name before it
    constexpr std::string_view planLock = ".pdf.lock";
    if (entry.size() > planLock.size() + 1 && entry.front() == '.' && endsWithIgnoringCase(entry, planLock))
        return true;
    return isOurTemporary(std::string(entry));
}

bool removeOwnWorkingFiles(std::string_view folderView) {
    std::string folder(folderView);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    std::vector<std::string> ours;
    while (dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == ".." || !isOwnWorkingFile(entry)) continue;
        struct stat st {};
        if (::lstat((folder + entry).c_str(), &st) == 0 && S_ISREG(st.st_mode)) ours.push_back(entry);
    }
    ::closedir(dir);
    bool removed = false;
    for (const std::string& entry : ours)
        if (::unlink((folder + entry).c_str()) == 0) removed = true;
    return removed;
}

void removeStaleTemporaries(std::string_view folderView) {
    std::string folder(folderView);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    static std::mutex mutex;
    static std::set<std::string> looked;  // the folders looked through in this run
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (!looked.insert(folder).second) return;
    }
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (!isOurTemporary(entry)) continue;
        struct stat st {};
        if (::lstat((folder + entry).c_str(), &st) == 0 && S_ISREG(st.st_mode) && olderThanProcess(st))
            stale.push_back(entry);
    }
    ::closedir(dir);
    for (const std::string& entry : stale) ::unlink((folder + entry).c_str());
}

}  // namespace brevan::files
