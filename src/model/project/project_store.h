#pragma once
// The project files that belong to no one window: a project's removal from
// the data folder (its folders and its list entry) and the copy of one
// project's files into another. The windows say what came of it.
#include <string>
#include <string_view>
#include <vector>

#include "model/app/project_files.h"
#include "platform/files/error_codes.h"

namespace brevan::project {

// Whether an identifier is in use: its folder or its list entry exists (an
// identifier that cannot name a folder counts as used).
bool identifierTaken(std::string_view dataPath, std::string_view id);

// The next project identifier, given under the data folder's lock so that
// no other copy's create falls between the read of "Project.num" and the
// check: the estimator number, year and month, and the month's sequence
// shared by all estimators, passing over identifiers in use.
struct Numbering {
    enum class Result { Given, NotLocked, Exhausted };
    Result result = Result::Given;
    files::ErrorCode code = files::kOk;  // NotLocked: the lock's code
    std::string id;
    std::string yearMonth;  // "YYMM" of the number (Exhausted: the month used up)
    // A month's first number is stored at once, under the same lock, as the
    // seven characters without the estimator number: the code of that save.
    bool stored = false;
    files::ErrorCode storeCode = files::kOk;
};
// date: "MM-DD-YYYY".
Numbering nextProjectNumber(std::string_view dataPath, std::string_view estimator, std::string_view date);

// What making a new project did. It comes into being all at once, under the
// data folder's lock: its list entry, then its number, then its folders; a
// step that fails undoes the ones before.
struct Creation {
    enum class Result {
        Created,
        NotLocked,       // the data folder's lock was not granted (code)
        NotNumbered,     // its number was taken meanwhile and no other could be given (numbering)
        BadIdentifier,   // the identifier cannot name a folder
        ListNotWritten,  // "Jobs.lst" could not be changed (code)
        NumberNotSaved,  // "Project.num" could not be written (code)
        FolderNotMade,   // a folder could not be made (failedFolder)
    };
    Result result = Result::Created;
    files::ErrorCode code = files::kOk;
    // The identifier the project has: another than the one asked for where
    // another copy took that one meanwhile (taken names it).
    std::string id;
    std::string taken;
    Numbering numbering;  // the new number's, where one was given
    std::string failedFolder;
    std::vector<std::string> listShown;  // "Jobs.lst" as written
};
Creation createProject(std::string_view dataPath, std::string id, std::string_view name, std::string_view estimator,
                       std::string_view date);

// What a delete did.
struct Deletion {
    enum class Result {
        Deleted,         // folders and entry gone
        ListNotLocked,   // the data folder's lock was not granted: nothing touched (code)
        Refused,         // the folder is not a project folder of the data folder
        Incomplete,      // files stayed (remaining), so the entry stays listed
        ListNotWritten,  // the folders went, the list could not be changed (code)
        NothingThere,    // neither folder nor entry was there
    };
    Result result = Result::Deleted;
    files::ErrorCode code = files::kOk;
    std::vector<std::string> remaining;  // what stayed, relative to the project folder
    std::vector<std::string> listShown;  // "Jobs.lst" as it is now, where it was read
};

// Deletes the project's folders and then its list entry, under the data
// folder's lock: a project that stays stays listed, and the entry is found
// by its identifier in the list as it is on disk now.
Deletion deleteProject(std::string_view dataPath, std::string_view id);

// Copies the text files of a project's folder and its "Systems", "Rooms" and
// "ATOs" folders into another project's folder; the copied information file
// takes the target's identifier and name in its first two lines. Answers the
// files that failed ("Rooms/101.rfs"); a source folder missing gives nothing.
std::vector<std::string> copyProjectFiles(const std::string& sourceFolder, const std::string& targetFolder,
                                          std::string_view targetId, std::string_view targetName);

}  // namespace brevan::project
