/*
 * Allocates project numbers and creates, deletes and copies projects in the data folder.
 * nextProjectNumber reads the stored number, starts a new sequence when the date's month comes
 * later, and passes over identifiers that identifierTaken finds as a folder or a list entry.
 * createProject holds the jobs list lock, re-checks its identifier and may call nextProjectNumber
 * for a fresh one. It then writes the list entry, the number and the folders in that order,
 * undoing earlier steps when a later one fails. deleteProject removes the folder before the entry,
 * and copyProjectFiles rewrites the copied information file's first two lines through
 * replaceFirstLines.
 */
#include "model/project/project_store.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/data_paths.h"
#include "common/numbers.h"
#include "common/text.h"
#include "common/units.h"
#include "platform/files/file_lock.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"

namespace brevan::project {

using files::TextFile;

namespace {

// Rewrites a text file with its first lines replaced.
files::ErrorCode replaceFirstLines(const std::string& path, const std::vector<std::string>& first) {
    // Every line is read, the leading ones are overwritten, and the whole file is written back.
    // Reading stops quietly at the first line that cannot be read.
    std::vector<std::string> lines;
    {
        // The input file lives in its own block so it is gone before the same path is opened for
        // output.
        TextFile in;
        if (files::ErrorCode rc = in.open(path, TextFile::Mode::Input)) return rc;
        std::string line;
        while (!in.atEnd() && in.readLine(line) == files::kOk) lines.push_back(line);
    }
    // A file shorter than the replacement gets empty lines added, so the copy never writes past
    // the end. For example, a one-line file given two lines ends with exactly those two.
    if (lines.size() < first.size()) lines.resize(first.size());
    std::copy(first.begin(), first.end(), lines.begin());
    TextFile out;
    if (files::ErrorCode rc = out.open(path, TextFile::Mode::Output)) return rc;
    for (const std::string& l : lines) out.writeLine(l);
    // The answer is the close's code; the codes of the single writeLine calls are not checked.
    return out.close();
}

}  // namespace

bool identifierTaken(std::string_view dataPath, std::string_view id) {
    // An identifier that cannot form a folder path counts as taken, so it is never given out.
    const std::optional<std::string> folder = projectFolder(dataPath, id);
    if (!folder || files::folderExists(*folder)) return true;
    for (const std::string& entry : store::readJobsList(dataPath).entries)
        if (store::entryId(entry) == id) return true;
    return false;
}

Numbering nextProjectNumber(std::string_view dataPath, std::string_view estimator, std::string_view date) {
    Numbering out;
    files::FolderLock lock;
    if (files::ErrorCode rc = lock.lock(store::projectNumberPath(dataPath))) {
        out.result = Numbering::Result::NotLocked;
        out.code = rc;
        return out;
    }
    const std::string line = store::readProjectNumber(dataPath);
    // Three spaces are put in front so rightOf always has three characters to take, even from a
    // short or empty line. The last three characters are read as the previous sequence, and the
    // next one is that plus one.
    long long sequence = roundHalfEven(intFloor(numericValue(rightOf("   " + line, 3)))) + 1;
    const std::string tail = rightOf(line, 7);
    std::string yearMonth = leftOf(tail, 4);
    // "MM-DD-YYYY" becomes "YYMM": "04-15-2024" gives "2404".
    const std::string monthYearMonth = rightOf(date, 2) + leftOf(date, 2);
    const std::string monthStart = monthYearMonth + "001";
    // The date's month with sequence 001 is compared as text against the stored month joined with
    // the next sequence. Stored "2403…" and a date in April sorts higher, so April restarts at 1.
    // A date in the stored month sorts lower, so the count carries on.
    const bool newMonth = monthStart > yearMonth + sequenceText(sequence);
    if (newMonth) {
        yearMonth = monthYearMonth;
        sequence = 1;
    }
    while (sequence <= 999 && identifierTaken(dataPath, makeJobId(estimator, yearMonth, sequence))) ++sequence;
    out.yearMonth = yearMonth;
    if (sequence > 999) {
        out.result = Numbering::Result::Exhausted;
        return out;
    }
    // Only a month's first number is saved here; within a month createProject saves the number it
    // uses. A failed save is reported in storeCode, and the identifier is still given.
    if (newMonth) {
        out.stored = true;
        out.storeCode = store::saveProjectNumber(dataPath, yearMonth + sequenceText(sequence));
    }
    out.id = makeJobId(estimator, yearMonth, sequence);
    return out;
}

Creation createProject(std::string_view dataPath, std::string id, std::string_view name, std::string_view estimator,
                       std::string_view date) {
    Creation out;
    out.id = std::move(id);
    files::FolderLock lock;
    if (files::ErrorCode rc = lock.lock(store::jobsListPath(dataPath))) {
        out.result = Creation::Result::NotLocked;
        out.code = rc;
        return out;
    }
    // Another copy may have created a project with this number since it was
    // given here: this project takes the next free one.
    if (identifierTaken(dataPath, out.id)) {
        out.numbering = nextProjectNumber(dataPath, estimator, date);
        if (out.numbering.result != Numbering::Result::Given) {
            out.result = Creation::Result::NotNumbered;
            return out;
        }
        // taken keeps the identifier that was asked for, and id becomes the fresh one.
        out.taken = std::exchange(out.id, out.numbering.id);
    }
    files::readWritePause();
    if (!projectFolder(dataPath, out.id)) {
        out.result = Creation::Result::BadIdentifier;
        return out;
    }
    if (files::ErrorCode rc = store::addJobsListEntry(dataPath, store::entryText(out.id, name), &out.listShown)) {
        out.result = Creation::Result::ListNotWritten;
        out.code = rc;
        return out;
    }
    // The withdrawal's own result and its removed flag are ignored; the step that failed is what
    // gets reported.
    auto withdrawEntry = [&] {
        bool removed = false;
        (void)store::removeJobsListEntry(dataPath, out.id, removed, &out.listShown);
    };
    // The number is read before it is overwritten so that a failed folder step can put it back.
    const std::string previousNumber = store::readProjectNumber(dataPath);
    if (files::ErrorCode rc = store::saveProjectNumber(dataPath, out.id)) {
        withdrawEntry();
        out.result = Creation::Result::NumberNotSaved;
        out.code = rc;
        return out;
    }
    if (store::createProjectFolders(dataPath, out.id, out.failedFolder) != files::kOk) {
        withdrawEntry();
        store::withdrawProjectNumber(dataPath, out.id, previousNumber);
        out.result = Creation::Result::FolderNotMade;
        return out;
    }
    return out;
}

Deletion deleteProject(std::string_view dataPath, std::string_view id) {
    Deletion out;
    // Folder and entry go under the data folder's lock; the entry goes only
    // when the folder is gone, so a project that stays stays listed.
    files::FolderLock lock;
    if (files::ErrorCode rc = lock.lock(store::jobsListPath(dataPath))) {
        out.result = Deletion::Result::ListNotLocked;
        out.code = rc;
        return out;
    }
    const store::DeleteOutcome outcome = store::deleteProjectFolder(dataPath, id);
    if (outcome.refused) {
        out.result = Deletion::Result::Refused;
        return out;
    }
    if (!outcome.folderGone) {
        out.result = Deletion::Result::Incomplete;
        out.remaining = outcome.remaining;
        return out;
    }
    bool entryRemoved = false;
    if (files::ErrorCode rc = store::removeJobsListEntry(dataPath, id, entryRemoved, &out.listShown)) {
        out.result = Deletion::Result::ListNotWritten;
        out.code = rc;
        return out;
    }
    // Removed folder files with no list entry, or an entry with no folder, still count as Deleted.
    if (!entryRemoved && !outcome.removedAnything) out.result = Deletion::Result::NothingThere;
    return out;
}

std::vector<std::string> copyProjectFiles(const std::string& sourceFolder, const std::string& targetFolder,
                                          std::string_view targetId, std::string_view targetName) {
    std::vector<std::string> failed;
    // The empty name stands for the project folder itself.
    for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs"}) {
        // A source folder that does not exist contributes nothing.
        if (!files::folderExists(sourceFolder + sub)) continue;
        for (const std::string& name : files::listFiles(sourceFolder + sub)) {
            std::string to = targetFolder;
            to.append(sub).append("/").append(name);
            std::string from = sourceFolder;
            from.append(sub).append("/").append(name);
            // The name is kept relative to the project folder. Sub "/Rooms" and file "101.rfs"
            // give "Rooms/101.rfs"; a top-level file keeps its bare name.
            std::string what = std::string(sub).substr(sub[0] ? 1 : 0);
            what.append(sub[0] ? "/" : "").append(name);
            // A file that failed to copy is not rewritten.
            if (files::copyTextFile(from, to) != files::kOk) {
                failed.push_back(what);
                continue;
            }
            // The copied information is the target's now: its identifier
            // and name stand in the first two lines.
            if (sub[0] == '\0' && equalsIgnoringCase(name, "JobNFO.brevan") &&
                replaceFirstLines(to, {std::string(targetId), std::string(targetName)}) != files::kOk)
                failed.push_back(name);
        }
    }
    return failed;
}

}  // namespace brevan::project
