#pragma once
// The project store's files, apart from any window: the project list
// "Jobs.lst", the numbering in "Project.num", the lock flag beside the
// project folder and the project folder itself. Every path that holds a
// project identifier is built here, and only from a safe identifier.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_paths.h"
#include "platform/files/error_codes.h"

namespace brevan::store {

using files::ErrorCode;

std::string jobsListPath(std::string_view dataPath);       // dataPath + "Jobs.lst"
std::string projectNumberPath(std::string_view dataPath);  // dataPath + "Project.num"
// "<data>/Projects/<id>Locked.brevan", beside the project folder.
std::string lockFilePath(const ProjectFolder& project);

// A list entry is the ten-character identifier, three blanks and the name.
std::string entryText(std::string_view jobId, std::string_view jobName);
// The identifier of an entry: its first ten characters, blanks trimmed.
std::string entryId(std::string_view entry);

// ---- "Jobs.lst" ----
struct JobsList {
    std::vector<std::string> entries;
    // False when the file exists but could not be read to its end: such a
    // list must never be written back, it would drop the projects not read.
    bool whole = true;
};
JobsList readJobsList(std::string_view dataPath);

// Each save applies this program's one change to the list as it is on disk
// at that moment (another copy of the program may have changed it since it
// was read) and writes it. `written` receives the list as saved.
// A new project's entry goes to the top.
[[nodiscard]] ErrorCode addJobsListEntry(std::string_view dataPath, std::string_view entry,
                                         std::vector<std::string>* written = nullptr);
// Removes the first entry of the identifier; with none, nothing is written
// and `removed` is false.
[[nodiscard]] ErrorCode removeJobsListEntry(std::string_view dataPath, std::string_view jobId, bool& removed,
                                            std::vector<std::string>* written = nullptr);

// ---- "Project.num" ----
// Its first line, "" when it is missing or empty.
std::string readProjectNumber(std::string_view dataPath);
// Stores an identifier, unless the file already holds a higher number (the
// last seven characters compared): the stored number only moves forward.
[[nodiscard]] ErrorCode saveProjectNumber(std::string_view dataPath, std::string_view jobId);
// Puts back the number a failed create stored, unless another create has
// moved it on since (the file no longer holds jobId).
void withdrawProjectNumber(std::string_view dataPath, std::string_view jobId, std::string_view previous);
// Creates a missing "Project.num" holding the year, the month and "000".
[[nodiscard]] ErrorCode startProjectNumbering(std::string_view dataPath, std::string_view dateText);

// ---- the lock flag ----
// "True" or "False" ("False" when missing or unreadable).
std::string readLockFlag(const ProjectFolder& project);
[[nodiscard]] ErrorCode saveLockFlag(const ProjectFolder& project, std::string_view flag);

// ---- the project folder ----
// Creates the project folder and its subfolders (kProjectSubfolders), all or nothing: when one
// cannot be made, those made are removed again. `failedPath` names it.
[[nodiscard]] ErrorCode createProjectFolders(std::string_view dataPath, std::string_view jobId,
                                             std::string& failedPath);

struct DeleteOutcome {
    bool refused = false;  // the identifier or folder is not one of "Projects"
    bool removedAnything = false;
    bool folderGone = false;  // no project folder is left (or there was none)
    // What stayed, relative to the project folder ("Plans/Sheet.pdf", "Rooms/"
    // for a folder or link that was not ours to empty), when the folder stays.
    std::vector<std::string> remaining;
};
// Deletes the files of the project's subfolders and folder, then the folders.
// Only real folders inside "<data>/Projects/" are touched; hidden files
// (other than the locks and temporaries this program leaves,
// files::isOwnWorkingFile) and further folders stay, and so does the folder
// that holds them.
DeleteOutcome deleteProjectFolder(std::string_view dataPath, std::string_view jobId);

}  // namespace brevan::store
