#include "platform/files/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "common/units.h"
#include "platform/files/error_codes.h"
#include "platform/files/text_file.h"

namespace brevan::files {

namespace {

bool statPath(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

bool isFolder(const std::string& path) {
    struct stat st {};
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st {};
    return statPath(path, st) && !S_ISDIR(st.st_mode);
}

// The entries of a folder (without "." and "..").
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(std::move(n));
    }
    ::closedir(dir);
    return names;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void sortIgnoringCase(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string la = lowerCase(a), lb = lowerCase(b);
        return la != lb ? la < lb : a < b;
    });
}

}  // namespace

std::string nativeSeparators(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string resolvePath(std::string_view rawPath, struct ::stat* status, bool* exists) {
    *exists = false;
    struct stat st {};
    bool found = false;
    std::string path = nativeSeparators(rawPath);
    if (path.empty()) return path;
    // A path that exists as spelled, with no empty, "." or ".." component,
    // resolves to itself: one look-up instead of one for each component.
    const bool plain = path.find("//") == std::string::npos && path.find("/./") == std::string::npos &&
                       path.find("/../") == std::string::npos && path.rfind("./", 0) != 0 &&
                       path.rfind("../", 0) != 0 && !path.ends_with("/.") && !path.ends_with("/..") && path != "." &&
                       path != "..";
    if (plain && statPath(path, st)) {
        *status = st;
        *exists = true;
        return path;
    }
    // A plain path whose folder exists as spelled: only its last component
    // is looked for in other spellings (one look-up for the folder instead
    // of one for each of its components; a file that is not there is looked
    // for often).
    const std::size_t cut = path.rfind('/');
    if (plain && cut != std::string::npos && cut > 0 && cut + 1 < path.size()) {
        const std::string folder = path.substr(0, cut);
        if (statPath(folder, st)) {
            const std::string last = path.substr(cut + 1);
            for (const std::string& entry : entriesOf(folder))
                if (equalsIgnoringCase(entry, last)) return joined(folder, entry);
            return path;
        }
    }

    std::string resolved = path.front() == '/' ? "/" : "";
    bool trailing = path.size() > 1 && path.back() == '/';

    bool searching = true;  // stops at the first component that does not exist
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string comp = path.substr(start, end - start);
        start = end + 1;
        if (comp.empty()) continue;
        std::string chosen = comp;
        found = false;
        if (searching && comp != "." && comp != "..") {
            std::string exact = joined(resolved, comp);
            found = statPath(exact, st);
            if (!found) {
                searching = false;
                for (const std::string& entry : entriesOf(resolved)) {
                    if (equalsIgnoringCase(entry, comp)) {
                        chosen = entry;
                        searching = true;
                        break;
                    }
                }
            }
        }
        resolved = joined(resolved, chosen);
    }
    if (trailing && !resolved.empty() && resolved.back() != '/') resolved += '/';
    // the last component's look-up tells of the path, when it was spelled so
    if (found) {
        *status = st;
        *exists = true;
    }
    return resolved;
}

std::string resolvePath(std::string_view path) {
    struct stat status {};
    bool exists = false;
    return resolvePath(path, &status, &exists);
}

std::optional<std::string> childPath(std::string_view folder, std::string_view name, std::string_view suffix) {
    if (!isSafeName(name)) return std::nullopt;
    std::string out(folder);
    if (!out.empty() && out.back() != '/' && out.back() != '\\') out += '/';
    out += name;
    out += suffix;
    return out;
}

std::string fileNameOf(std::string_view path) {
    std::size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string folderOf(std::string_view path) {
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // As on the classic platform, a pattern ending in ".*" also takes names
    // without an extension: "*.*" is every file.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos &&
        wildcardMatch(pattern.substr(0, pattern.size() - 2), name))
        return true;
    // Iterative match with back-tracking to the last "*".
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    auto same = [](char a, char b) { return equalsIgnoringCase(std::string_view(&a, 1), std::string_view(&b, 1)); };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

ErrorCode missingFileCode(std::string_view resolvedPath) { return errorCode(ENOENT, resolvedPath); }

bool fileExists(std::string_view path) { return !path.empty() && isFile(resolvePath(path)); }

bool folderExists(std::string_view path) { return !path.empty() && isFolder(resolvePath(path)); }

bool isFolderDirectlyIn(std::string_view folder, std::string_view parent) {
    std::string target = resolvePath(folder);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    struct stat st {};
    if (target.empty() || ::lstat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    char* real = ::realpath(target.c_str(), nullptr);
    char* realParent = ::realpath(resolvePath(parent).c_str(), nullptr);
    bool inside = false;
    if (real && realParent) {
        const std::string r = real, p = realParent;
        inside = folderOf(r) == (p == "/" ? p : p + "/") && fileNameOf(r) == fileNameOf(target);
    }
    std::free(real);
    std::free(realParent);
    return inside;
}

ErrorCode makeFolder(std::string_view path) {
    if (path.empty()) return kBadFileName;
    std::string target = resolvePath(path);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    if (::mkdir(target.c_str(), 0777) == 0) return kOk;
    // A folder made where one stands is an access error, not a file that exists.
    if (errno == EEXIST) return kPathFileAccess;
    return errorCode(errno, target);
}

void makeFolders(std::string_view path) {
    std::string p = nativeSeparators(path);
    for (std::size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string prefix = p.substr(0, i);
            if (!prefix.empty() && !folderExists(prefix)) (void)makeFolder(prefix);
        }
    }
}

ErrorCode removeFolder(std::string_view path) {
    std::string target = resolvePath(path);
    if (!isFolder(target)) return kPathNotFound;
    if (::rmdir(target.c_str()) == 0) return kOk;
    return kPathFileAccess;
}

ErrorCode deleteFile(std::string_view path) {
    std::string target = resolvePath(path);
    if (!isFile(target)) return missingFileCode(target);
    if (::unlink(target.c_str()) == 0) return kOk;
    return errorCode(errno, target);
}

ErrorCode deleteFiles(std::string_view pathPattern) {
    std::string pattern = fileNameOf(pathPattern);
    std::string folder = folderOf(nativeSeparators(pathPattern));
    std::string resolvedFolder = folder.empty() ? std::string(".") : resolvePath(folder);
    if (!isFolder(resolvedFolder)) return kPathNotFound;
    ErrorCode result = kFileNotFound;
    for (const std::string& entry : entriesOf(resolvedFolder)) {
        if (entry.front() == '.' || !wildcardMatch(pattern, entry)) continue;
        std::string full = joined(resolvedFolder, entry);
        if (!isFile(full)) continue;
        if (::unlink(full.c_str()) == 0) {
            if (result == kFileNotFound) result = kOk;
        } else {
            result = errorCode(errno, full);
        }
    }
    return result;
}

std::vector<std::string> listFiles(std::string_view folder, std::string_view patterns) {
    std::vector<std::string> pats;
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string_view one = patterns.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty()) pats.emplace_back(one);
        start = end + 1;
    }
    if (pats.empty()) pats.emplace_back("*");

    std::string resolved = folder.empty() ? std::string(".") : resolvePath(folder);
    removeStaleTemporaries(resolved);
    std::vector<std::string> names;
    for (const std::string& entry : entriesOf(resolved)) {
        // Hidden files (and the temporary files of saves in progress) are not listed.
        if (entry.front() == '.' || !isFile(joined(resolved, entry))) continue;
        for (const std::string& p : pats) {
            if (wildcardMatch(p, entry)) {
                names.push_back(entry);
                break;
            }
        }
    }
    sortIgnoringCase(names);
    return names;
}

std::vector<std::string> listFolders(std::string_view folder) {
    std::string resolved = folder.empty() ? std::string(".") : resolvePath(folder);
    removeStaleTemporaries(resolved);
    std::vector<std::string> names;
    for (const std::string& entry : entriesOf(resolved))
        if (isFolder(joined(resolved, entry))) names.push_back(entry);
    sortIgnoringCase(names);
    return names;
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
