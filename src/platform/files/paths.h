#pragma once
// Paths as the program writes them: "/" separated, with "\" read as a
// separator too (data folders brought from another machine), in the
// program's one-byte text (file_names.h: the file system's names are UTF-8).
// File and folder names are compared without regard to case: every component
// of a path resolves to an existing entry of the right kind (a folder where a
// folder is needed: every component but the last, and the last of a folder's
// path) that matches it ignoring case, an exact match first; a name not found
// converted is looked for once more with its bytes as stored (a name written
// one byte a character, a path stored in UTF-8). Components that do not
// exist keep the spelling given, converted. Every name these functions list
// is in the program's text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_paths.h"
#include "platform/files/error_codes.h"
#include "platform/files/file_names.h"

struct stat;

namespace brevan::files {

// "\" turned into "/".
std::string nativeSeparators(std::string_view path);

// The path on disk that a path names (see above).
std::string resolvePath(std::string_view path);
// The path on disk of a folder: its last component matches a folder only.
std::string resolveFolderPath(std::string_view path);
// The path found (resolvePath) in the program's text: what is shown of it,
// and what a path is built on.
std::string spelledPath(std::string_view path);
// The same as resolvePath; when the path found exists, *exists is set and *status holds
// what the file system says of it (a caller that needs it looks it up once).
std::string resolvePath(std::string_view path, struct ::stat* status, bool* exists);

// A name that may become one path component (see common/data_paths.h).
using brevan::isSafeName;

// folder + name + suffix when the name is safe; nothing otherwise.
// A "/" is put between folder and name when the folder does not end in one.
std::optional<std::string> childPath(std::string_view folder, std::string_view name, std::string_view suffix = {});

// The last component of a path (after the last "/" or "\").
std::string fileNameOf(std::string_view path);
// Everything before the last component, with its trailing separator.
std::string folderOf(std::string_view path);

// Case-insensitive wildcard match: "*" any run, "?" one character; a
// pattern ending in ".*" also matches names without an extension.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// The code of a failed call (errno) that named `path`: as errorCode, but a
// missing entry is "file not found" (53) in a folder that exists and "path
// not found" (76) when its folder is missing too.
ErrorCode pathErrorCode(int err, std::string_view path);

bool fileExists(std::string_view path);
// For a path that names no file: 53 when its folder exists, 76 otherwise.
ErrorCode missingFileCode(std::string_view resolvedPath);
bool folderExists(std::string_view path);
// True when folder is a real folder (not a link) whose place on disk is
// directly inside parent's: what a delete may empty and remove.
bool isFolderDirectlyIn(std::string_view folder, std::string_view parent);

// Creates one folder. Codes: 75 when it exists, 76 when its parent is missing.
ErrorCode makeFolder(std::string_view path);
// Creates every missing folder of a path, ignoring failures.
void makeFolders(std::string_view path);
// Removes an empty folder. Codes: 76 when missing, 75 when not empty.
ErrorCode removeFolder(std::string_view path);

// Deletes the files of one folder that match a wildcard pattern in the last
// component ("dir/*.ato"); never descends into subfolders, never deletes a
// folder and never takes hidden files (names beginning with "."), which are
// not ours. 53 when nothing matched, 76 when the folder is missing.
ErrorCode deleteFiles(std::string_view pathPattern);

// Deletes one file. 53 when missing.
ErrorCode deleteFile(std::string_view path);

// The names of the files of a folder matching a pattern list ("*.pdf" or
// "*.pdf;*.txt"), sorted without regard to case, hidden files (names
// beginning with ".") left out. Empty for a missing folder.
std::vector<std::string> listFiles(std::string_view folder, std::string_view patterns = "*");
// The names of the subfolders of a folder, sorted without regard to case.
std::vector<std::string> listFolders(std::string_view folder);

}  // namespace brevan::files
