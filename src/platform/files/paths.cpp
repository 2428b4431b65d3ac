#include "platform/files/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "common/units.h"
#include "platform/files/file_names.h"
#include "platform/files/error_codes.h"
#include "platform/files/working_files.h"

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

bool isAsciiName(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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

namespace {

// What a component must be to match: anything, or a folder (every component
// but the last, and a last one that is a folder's).
enum class Want { Any, Folder };

bool fits(const struct stat& st, Want want) { return want == Want::Any || S_ISDIR(st.st_mode); }

// A name no file system takes: what a name holding the stand-in resolves to
// when more than one entry shows as it, so that nothing is opened.
std::string noEntry() { return std::string(NAME_MAX + 1, kStandIn); }

// The entry of a folder on disk that a component (the program's text) names,
// with its status. Looked for: the name converted, as spelled; its bytes as
// stored, as spelled; then among the folder's entries, one whose name in the
// program's text is the component as spelled, else in any case; last one
// whose bytes are the component's in any case. A component holding the
// stand-in is looked for only among the names listed, and matches only when
// one entry shows as it. Sets *ambiguous when more than one does, *spelled
// when the entry was found as spelled (st then tells of it).
std::optional<std::string> findEntry(const std::string& folder, const std::string& comp, Want want, struct stat& st,
                                     bool* ambiguous, bool* spelled = nullptr) {
    const bool standIn = comp.find(kStandIn) != std::string::npos;
    const std::string converted = systemName(comp);
    const bool asStored = converted != comp;  // the bytes as stored are tried too
    if (!standIn) {
        for (const std::string* name : {&converted, &comp}) {
            if ((name == &comp && !asStored) || !statPath(joined(folder, *name), st) || !fits(st, want)) continue;
            if (spelled) *spelled = true;
            return *name;
        }
    }
    const std::vector<std::string> entries = entriesOf(folder);
    // one pass for each rule, the first rule with a match decides
    auto pick = [&](auto&& matches) -> std::optional<std::string> {
        std::optional<std::string> found;
        struct stat seen {};
        for (const std::string& entry : entries) {
            if (!matches(entry) || !statPath(joined(folder, entry), seen) || !fits(seen, want)) continue;
            if (!standIn) {
                st = seen;
                return entry;
            }
            if (found) {
                *ambiguous = true;
                return std::nullopt;
            }
            found = entry;
            st = seen;
        }
        return found;
    };
    // a name in the program's text: an ASCII name as it is, without a copy
    auto shown = [](const std::string& entry, auto&& same, const std::string& name) {
        return isAsciiName(entry) ? same(entry, name) : same(programName(entry), name);
    };
    auto exactly = [](std::string_view a, std::string_view b) { return a == b; };
    auto anyCase = [](std::string_view a, std::string_view b) { return equalsIgnoringCase(a, b); };
    std::optional<std::string> found;
    // (a name without the stand-in shown as spelled was found converted)
    if (standIn) found = pick([&](const std::string& e) { return shown(e, exactly, comp); });
    if (!found && !*ambiguous) found = pick([&](const std::string& e) { return shown(e, anyCase, comp); });
    if (!found && !*ambiguous && asStored && !standIn)
        found = pick([&](const std::string& e) { return equalsIgnoringCase(e, comp); });
    return found;
}

std::string resolveAs(std::string_view rawPath, Want last, struct ::stat* status, bool* exists) {
    *exists = false;
    struct stat st {};
    std::string path = nativeSeparators(rawPath);
    if (path.empty()) return path;
    const bool trailing = path.size() > 1 && path.back() == '/';
    if (trailing) last = Want::Folder;
    // A path that exists as spelled (converted), with no empty, "." or ".."
    // component, resolves to itself: one look-up instead of one for each
    // component.
    const bool plain = path.find("//") == std::string::npos && path.find("/./") == std::string::npos &&
                       path.find("/../") == std::string::npos && path.rfind("./", 0) != 0 &&
                       path.rfind("../", 0) != 0 && !path.ends_with("/.") && !path.ends_with("/..") && path != "." &&
                       path != ".." && path.find(kStandIn) == std::string::npos;
    if (plain) {
        std::string converted = systemName(path);
        if (statPath(converted, st) && fits(st, last)) {
            *status = st;
            *exists = true;
            return converted;
        }
    }
    // A plain path whose folder exists as spelled: only its last component
    // is looked for in other spellings (one look-up for the folder instead
    // of one for each of its components; a file that is not there is looked
    // for often).
    const std::size_t cut = path.rfind('/');
    if (plain && cut != std::string::npos && cut > 0 && cut + 1 < path.size()) {
        const std::string folder = systemName(path.substr(0, cut));
        if (statPath(folder, st) && S_ISDIR(st.st_mode)) {
            const std::string name = path.substr(cut + 1);
            bool ambiguous = false, spelled = false;
            if (std::optional<std::string> entry = findEntry(folder, name, last, st, &ambiguous, &spelled)) {
                if (spelled) {
                    *status = st;
                    *exists = true;
                }
                return joined(folder, *entry);
            }
            return joined(folder, ambiguous ? noEntry() : systemName(name));
        }
    }

    std::string resolved = path.front() == '/' ? "/" : "";
    bool searching = true;  // stops at the first component that does not exist
    bool found = false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string comp = path.substr(start, end - start);
        const bool isLast = path.find_first_not_of('/', end) == std::string::npos;
        start = end + 1;
        if (comp.empty()) continue;
        std::string chosen = systemName(comp);
        found = false;
        if (comp == "." || comp == "..") {
            // taken as they are
        } else if (searching) {
            bool ambiguous = false;
            std::optional<std::string> entry = findEntry(resolved.empty() ? std::string(".") : resolved, comp,
                                                         isLast ? last : Want::Folder, st, &ambiguous, &found);
            if (entry) {
                chosen = *entry;
            } else {
                searching = false;
                if (ambiguous) chosen = noEntry();
            }
        }
        resolved = resolved.empty() ? chosen : joined(resolved, chosen);
    }
    if (trailing && !resolved.empty() && resolved.back() != '/') resolved += '/';
    // the last component's look-up tells of the path, when it was spelled so
    if (found) {
        *status = st;
        *exists = true;
    }
    return resolved;
}

}  // namespace

std::string resolvePath(std::string_view path, struct ::stat* status, bool* exists) {
    return resolveAs(path, Want::Any, status, exists);
}

std::string resolvePath(std::string_view path) {
    struct stat status {};
    bool exists = false;
    return resolveAs(path, Want::Any, &status, &exists);
}

std::string resolveFolderPath(std::string_view path) {
    struct stat status {};
    bool exists = false;
    return resolveAs(path, Want::Folder, &status, &exists);
}

std::string spelledPath(std::string_view path) { return programName(resolvePath(path)); }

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

ErrorCode pathErrorCode(int err, std::string_view path) {
    if (err != ENOENT || path.empty()) return errorCode(err);
    const std::string folder = folderOf(path);
    return folderExists(folder.empty() ? std::string_view(".") : std::string_view(folder)) ? kFileNotFound
                                                                                           : kPathNotFound;
}

ErrorCode missingFileCode(std::string_view resolvedPath) { return pathErrorCode(ENOENT, resolvedPath); }

bool fileExists(std::string_view path) { return !path.empty() && isFile(resolvePath(path)); }

bool folderExists(std::string_view path) { return !path.empty() && isFolder(resolveFolderPath(path)); }

bool isFolderDirectlyIn(std::string_view folder, std::string_view parent) {
    std::string target = resolveFolderPath(folder);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    struct stat st {};
    if (target.empty() || ::lstat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    char* real = ::realpath(target.c_str(), nullptr);
    char* realParent = ::realpath(resolveFolderPath(parent).c_str(), nullptr);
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
    std::string target = resolveFolderPath(path);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    if (::mkdir(target.c_str(), 0777) == 0) return kOk;
    // A folder made where one stands is an access error, not a file that exists.
    if (errno == EEXIST) return kPathFileAccess;
    return pathErrorCode(errno, target);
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
    std::string target = resolveFolderPath(path);
    if (!isFolder(target)) return kPathNotFound;
    if (::rmdir(target.c_str()) == 0) return kOk;
    return kPathFileAccess;
}

ErrorCode deleteFile(std::string_view path) {
    std::string target = resolvePath(path);
    if (!isFile(target)) return missingFileCode(target);
    if (::unlink(target.c_str()) == 0) return kOk;
    return pathErrorCode(errno, target);
}

ErrorCode deleteFiles(std::string_view pathPattern) {
    std::string pattern = fileNameOf(pathPattern);
    std::string folder = folderOf(nativeSeparators(pathPattern));
    std::string resolvedFolder = folder.empty() ? std::string(".") : resolveFolderPath(folder);
    if (!isFolder(resolvedFolder)) return kPathNotFound;
    ErrorCode result = kFileNotFound;
    for (const std::string& entry : entriesOf(resolvedFolder)) {
        if (entry.front() == '.' || !wildcardMatch(pattern, programName(entry))) continue;
        std::string full = joined(resolvedFolder, entry);
        if (!isFile(full)) continue;
        if (::unlink(full.c_str()) == 0) {
            if (result == kFileNotFound) result = kOk;
        } else {
            result = pathErrorCode(errno, full);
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

    std::string resolved = folder.empty() ? std::string(".") : resolveFolderPath(folder);
    removeStaleTemporaries(resolved);
    std::vector<std::string> names;
    for (const std::string& entry : entriesOf(resolved)) {
        // Hidden files (and the temporary files of saves in progress) are not listed.
        if (entry.front() == '.' || !isFile(joined(resolved, entry))) continue;
        std::string name = programName(entry);
        for (const std::string& p : pats) {
            if (wildcardMatch(p, name)) {
                names.push_back(std::move(name));
                break;
            }
        }
    }
    sortIgnoringCase(names);
    return names;
}

std::vector<std::string> listFolders(std::string_view folder) {
    std::string resolved = folder.empty() ? std::string(".") : resolveFolderPath(folder);
    removeStaleTemporaries(resolved);
    std::vector<std::string> names;
    for (const std::string& entry : entriesOf(resolved))
        if (isFolder(joined(resolved, entry))) names.push_back(programName(entry));
    sortIgnoringCase(names);
    return names;
}

}  // namespace brevan::files
