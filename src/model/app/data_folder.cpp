/*
 * Builds data folder paths from the home folder and from typed or stored text, checks a stored
 * path before it is taken, and creates folders without reporting those that fail.
 */
#include "model/app/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "common/text.h"
#include "platform/files/paths.h"

namespace brevan {

std::string defaultDataPath() {
    const char* home = std::getenv("HOME");
    std::string folder = home && *home ? home : "";
    if (folder.empty()) {
        if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) folder = pw->pw_dir;
    }
    folder = files::programName(folder);  // in the program's text
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes go but a lone "/" is kept, then cleared, so a root home gives "/Brevan/"
    // rather than "//Brevan/".
    if (folder == "/") folder.clear();
    return folder + "/Brevan/";
}

std::string dataFolderPath(std::string p, bool shortGuard) {
    if (isBlank(p)) return p;
    if ((!shortGuard || p.size() > 2) && p.back() != '/') p += '/';
    // With shortGuard, "/home/a" becomes "/home/a/" and then "/home/a/Brevan/", while "/data"
    // stops at "/data/", which is six characters.
    if ((!shortGuard || p.size() >= 7) && !endsWithIgnoringCase(p, "BREVAN/")) p += "Brevan/";
    return p;
}

std::optional<std::string> storedDataFolderPath(std::string_view stored) {
    std::string p = files::nativeSeparators(stored);
    if (isBlank(p)) return p;
    if (p.back() != '/') p += '/';
    // A relative "data" fails on its first character; "///" is the root alone.
    if (p.front() != '/' || p.find_first_not_of('/') == std::string::npos) return std::nullopt;
    for (char ch : p) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return std::nullopt;
    }
    return p;
}

bool isAcceptedDataPath(std::string_view typed) { return isBlank(typed) || storedDataFolderPath(typed).has_value(); }

void createFolderChain(const std::string& path) {
    std::size_t last = path.find_last_of('/');
    // "/a/b/c.txt" makes "/a/b"; a path whose only "/" is its first character makes nothing.
    if (last != std::string::npos && last > 0) files::makeFolders(path.substr(0, last));
}

void createDataFolders(const std::string& dataPath) {
    // Each is tried; one that exists already or cannot be made is passed over.
    for (const char* sub : {"", "Projects", "Systems", "Plans"}) (void)files::makeFolder(dataPath + sub);
}

}  // namespace brevan
