#pragma once
// The program's own files that hold no data: the lock file of a shared
// folder, the lock beside a plan and the temporary file of a save.
#include <string_view>

namespace brevan::files {

// The name of the lock file each shared folder gets.
inline constexpr std::string_view kLockFileName = ".brevan.lock";

// A save killed midway leaves its temporary file behind: ".<file>.XXXXXX" of
// a text file's save, "<plan>-Marked.pdf.tmp-XXXXXX" of a marked plan written
// whole. The first time in a run that the program writes into a folder or
// lists it, every such file there older than the program's start goes (one
// made since may be another copy's save in progress). Later calls for the
// same folder do nothing, so a folder of thousands of rooms is looked
// through once.
void removeStaleTemporaries(std::string_view folder);

// Whether a folder entry is one of the program's own files that hold no
// data: the lock file of a shared folder (".brevan.lock"), the lock beside a
// plan (".<plan>.pdf.lock") or the temporary file of a save (above).
bool isOwnWorkingFile(std::string_view entry);
// Removes those of a folder (regular files only), whatever their age: for a
// folder that is being deleted. True when one was removed.
bool removeOwnWorkingFiles(std::string_view folder);

}  // namespace brevan::files
