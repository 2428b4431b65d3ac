#pragma once
// What the takeoff files share: where they lie, and the plain list files
// they are made of. Every name that becomes part of a path (project
// identifier, room, area and system names, also names read from files)
// goes through projectFolder / files::childPath; a name they refuse gives
// the code kBadFileName, which the caller treats as a failed open or save.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_paths.h"
#include "platform/files/error_codes.h"
#include "platform/files/list_change.h"

namespace brevan::takeoff {

using files::ErrorCode;

// ---- paths ----------------------------------------------------------------
// A file of the data folder: dataPath + name.
std::string dataFolderFile(std::string_view dataPath, std::string_view name);
// A project's folder (common/data_paths.h).
using brevan::ProjectFolder;
using brevan::projectFolderOf;
// "<folder>/<relative>"
std::string projectFile(const ProjectFolder& folder, std::string_view relative);
// "<folder>/<subfolder>/<name><suffix>"; nothing for a name that cannot
// stand in a path.
std::optional<std::string> projectChildFile(const ProjectFolder& folder, std::string_view subfolder,
                                            std::string_view name, std::string_view suffix);

// ---- list files -----------------------------------------------------------
// A list as a loader got it. A file that cannot be opened gives no
// entries; a read that fails ends the list with what was read before.
struct ListLoad {
    std::vector<std::string> entries;
    ErrorCode openCode = files::kOk;  // 53 missing file, 76 missing folder, 52 a name refused, ...
    ErrorCode readCode = files::kOk;  // a read that failed after the open
    bool opened() const { return openCode == files::kOk; }
    // The file or its folder does not exist (not the same as unreadable).
    bool missing() const { return openCode == files::kFileNotFound || openCode == files::kPathNotFound; }
    // The code of the failed step, kOk when none failed.
    ErrorCode code() const { return openCode != files::kOk ? openCode : readCode; }
};

// How the entries of a list file are read.
enum class ListReading {
    Lines,         // whole lines, blanks kept
    TrimmedLines,  // whole lines, leading and trailing blanks dropped (commas and quotes kept)
    Fields,        // fields: blanks dropped, a comma ends a value, a quoted value runs to its quote
    Pairs,         // two lines per entry: the entry, then a line that is read and dropped
};

ListLoad readListFile(const std::optional<std::string>& path, ListReading how);
// A list file of a project's folder read by `read`; with no folder nothing
// is read (kBadFileName).
template <class Read>
ListLoad readInFolder(const std::optional<ProjectFolder>& folder, Read&& read) {
    if (folder) return read(*folder);
    ListLoad none;
    none.openCode = files::kBadFileName;
    return none;
}
// The same from a list file's bytes in memory (read as readListFile reads
// the file's).
ListLoad parseListFile(std::string_view bytes, ListReading how);

// Writes one line per entry (CR LF), replacing the file through a
// temporary file. kBadFileName when there is no path.
[[nodiscard]] ErrorCode writeListFile(const std::optional<std::string>& path, const std::vector<std::string>& lines);
// Writes each entry followed by the line "True".
[[nodiscard]] ErrorCode writePairFile(const std::optional<std::string>& path, const std::vector<std::string>& entries);

// A list file that several copies of the program may change: this copy's
// one change, from `base` (the list as this copy last read or wrote it) to
// `mine`, applied to the file as it is on disk now, under its folder's lock,
// then written as `how` reads it (Pairs: each entry followed by "True").
// The update's entries are the list as written, to show and to keep as the
// next base.
files::ListUpdate changeListFile(const std::optional<std::string>& path, ListReading how,
                                 const std::vector<std::string>& base, const std::vector<std::string>& mine);

// The value that reading a line as a field gives: leading and trailing
// blanks dropped, the value ends at a comma; a value beginning with a
// double quote is what stands between it and the next one on the line.
std::string firstFieldOf(std::string_view line);
// Leading and trailing blanks and tabs dropped.
std::string withoutOuterBlanks(std::string_view text);

}  // namespace brevan::takeoff
