/*
 * Keeps the data folder's jobs list and project number file, and each project's lock flag and
 * folders. Every read-modify-write of a shared file first takes a FolderLock on that file's path
 * and reads the file again under the lock, so the change is made to what is on disk at that
 * moment. entryText joins an ID and a name with three blanks, and entryId reads the ID back from
 * the first kJobIdLength characters. Deleting a project removes only what lies within its folder
 * and reports what stayed.
 */
#include "model/app/project_files.h"

#include <algorithm>

#include "common/data_paths.h"
#include "common/text.h"
#include "platform/files/file_lock.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "platform/files/working_files.h"

namespace brevan::store {

using files::TextFile;

namespace {

ErrorCode writeLines(const std::string& path, const std::vector<std::string>& lines) {
    TextFile f;
    if (ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    for (const std::string& line : lines) f.writeLine(line);
    return f.close();
}

// The first line of a file, "" when it is missing or empty.
std::string firstLine(const std::string& path) {
    TextFile f;
    std::string line;
    // A failed open and a failed first read both leave the answer empty, so a missing file and an
    // empty one look alike.
    if (f.open(path, TextFile::Mode::Input) != files::kOk || f.readLine(line) != files::kOk) line.clear();
    return line;
}

}  // namespace

std::string jobsListPath(std::string_view dataPath) { return dataFile(dataPath, "Jobs.lst"); }

std::string projectNumberPath(std::string_view dataPath) { return dataFile(dataPath, "Project.num"); }

std::string lockFilePath(const ProjectFolder& project) { return project.path + "Locked.brevan"; }

std::string entryText(std::string_view jobId, std::string_view jobName) {
    return std::string(jobId) + "   " + std::string(jobName);
}

std::string entryId(std::string_view entry) { return trimmed(leftOf(entry, kJobIdLength)); }

JobsList readJobsList(std::string_view dataPath) {
    JobsList list;
    TextFile f;
    ErrorCode rc = f.open(jobsListPath(dataPath), TextFile::Mode::Input);
    // A missing list is an empty one and is not marked partial; whole is cleared only for other
    // failures.
    if (rc == files::kFileNotFound) return list;
    if (rc != files::kOk) {
        list.whole = false;
        return list;
    }
    std::string line;
    while (!f.atEnd()) {
        // A read that fails midway returns the entries read so far with whole cleared, and the
        // writers below refuse to write such a list back.
        if (f.readLine(line) != files::kOk) {
            list.whole = false;
            return list;
        }
        list.entries.push_back(std::move(line));
    }
    return list;
}

ErrorCode addJobsListEntry(std::string_view dataPath, std::string_view entry, std::vector<std::string>* written) {
    files::FolderLock lock;
    if (ErrorCode rc = lock.lock(jobsListPath(dataPath))) return rc;
    // Read again under the lock, so an entry added by another writer since the last read is kept.
    JobsList list = readJobsList(dataPath);
    // Writing a partial list would drop the entries not read, so the file is left alone.
    if (!list.whole) return files::kDeviceIOError;
    list.entries.insert(list.entries.begin(), std::string(entry));
    ErrorCode rc = writeLines(jobsListPath(dataPath), list.entries);
    // written gets the list as written, and only when the write succeeded.
    if (rc == files::kOk && written) *written = std::move(list.entries);
    return rc;
}

ErrorCode removeJobsListEntry(std::string_view dataPath, std::string_view jobId, bool& removed,
                              std::vector<std::string>* written) {
    removed = false;
    files::FolderLock lock;
    if (ErrorCode rc = lock.lock(jobsListPath(dataPath))) return rc;
    JobsList list = readJobsList(dataPath);
    if (!list.whole) return files::kDeviceIOError;
    // Only the first entry whose trimmed ID equals jobId goes; a duplicate further down stays.
    auto it = std::find_if(list.entries.begin(), list.entries.end(),
                           [&](const std::string& e) { return entryId(e) == jobId; });
    // No match leaves the file untouched and answers kOk with removed false.
    if (it == list.entries.end()) {
        if (written) *written = std::move(list.entries);
        return files::kOk;
    }
    list.entries.erase(it);
    ErrorCode rc = writeLines(jobsListPath(dataPath), list.entries);
    if (rc != files::kOk) return rc;
    removed = true;
    if (written) *written = std::move(list.entries);
    return rc;
}

std::string readProjectNumber(std::string_view dataPath) { return firstLine(projectNumberPath(dataPath)); }

ErrorCode saveProjectNumber(std::string_view dataPath, std::string_view jobId) {
    if (jobId.empty()) return files::kOk;
    const std::string path = projectNumberPath(dataPath);
    files::FolderLock lock;
    if (ErrorCode rc = lock.lock(path)) return rc;
    // The last seven characters are compared as text: a stored "2403012" against a new "2403011"
    // keeps the stored one, while an equal value is written again.
    if (rightOf(firstLine(path), 7) > rightOf(jobId, 7)) return files::kOk;
    return writeLines(path, {std::string(jobId)});
}

void withdrawProjectNumber(std::string_view dataPath, std::string_view jobId, std::string_view previous) {
    const std::string path = projectNumberPath(dataPath);
    files::FolderLock lock;
    if (lock.lock(path) != files::kOk) return;
    // Only a file still holding jobId is set back, so a number saved by another call since then is
    // not undone.
    if (firstLine(path) != jobId) return;
    (void)writeLines(path, {std::string(previous)});
}

ErrorCode startProjectNumbering(std::string_view dataPath, std::string_view dateText) {
    const std::string path = projectNumberPath(dataPath);
    files::FolderLock lock;
    if (ErrorCode rc = lock.lock(path)) return rc;
    TextFile probe;
    ErrorCode code = probe.open(path, TextFile::Mode::Input);
    // Only a missing file starts the numbering; an existing file, or any other open failure,
    // answers kOk.
    if (code != files::kFileNotFound) return files::kOk;
    // MM-DD-YYYY: the year's last two digits, then the month.
    const std::string date(dateText);
    if (date.size() < 4) return files::kBadFileName;
    // "03-15-2024" gives "24" and "03", so the numbering starts at "2403000".
    return writeLines(path, {date.substr(date.size() - 2) + date.substr(0, 2) + "000"});
}

std::string readLockFlag(const ProjectFolder& project) {
    TextFile f;
    std::string flag;
    if (f.open(lockFilePath(project), TextFile::Mode::Input) != files::kOk || f.readField(flag) != files::kOk)
        flag = "False";
    return flag;
}

ErrorCode saveLockFlag(const ProjectFolder& project, std::string_view flag) {
    return writeLines(lockFilePath(project), {std::string(flag)});
}

ErrorCode createProjectFolders(std::string_view dataPath, std::string_view jobId, std::string& failedPath) {
    std::optional<std::string> folder = projectFolder(dataPath, jobId);
    if (!folder) {
        failedPath = dataFile(dataPath, "Projects/") + std::string(jobId);
        return files::kBadFileName;
    }
    std::vector<std::string> made;
    // Removes in reverse, so each subfolder goes before the project folder that holds it.
    auto undo = [&made] {
        for (auto it = made.rbegin(); it != made.rend(); ++it) (void)files::removeFolder(*it);
    };
    std::vector<std::string> wanted{*folder};
    for (std::string_view sub : kProjectSubfolders) wanted.push_back(*folder + "/" + std::string(sub));
    for (const std::string& path : wanted) {
        ErrorCode rc = files::makeFolder(path);
        if (rc != files::kOk) {
            failedPath = path;
            undo();
            return rc;
        }
        made.push_back(path);
    }
    return files::kOk;
}

DeleteOutcome deleteProjectFolder(std::string_view dataPath, std::string_view jobId) {
    DeleteOutcome out;
    std::optional<std::string> folder = projectFolder(dataPath, jobId);
    if (!folder) {
        out.refused = true;
        return out;
    }
    const std::string projects = dataFile(dataPath, "Projects");
    // A folder that is already gone is reported gone, not refused.
    if (!files::folderExists(*folder)) {
        out.folderGone = true;
        return out;
    }
    // A folder that resolves outside "Projects", such as through a link, is never emptied.
    if (!files::isFolderDirectlyIn(*folder, projects)) {
        out.refused = true;
        return out;
    }
    const std::string root = files::resolvePath(*folder);
    auto emptyAndRemove = [&out](const std::string& path) {
        if (files::deleteFiles(path + "/*.*") == files::kOk) out.removedAnything = true;
        // The program's own hidden files (the shared lists' lock, a marked
        // plan's lock, a save's temporary) hold nothing of the project's and
        // keep no folder of it.
        if (files::removeOwnWorkingFiles(path)) out.removedAnything = true;
        if (files::removeFolder(path) == files::kOk) out.removedAnything = true;
    };
    for (const char* sub : {"Rooms", "Systems", "Atos", "Plans", "PM"}) {
        const std::string path = root + "/" + sub;
        // A link or anything else that leads outside the project is left alone.
        if (files::isFolderDirectlyIn(path, root)) emptyAndRemove(files::resolvePath(path));
    }
    // The project folder itself is emptied and removed last, after its known subfolders.
    emptyAndRemove(root);
    out.folderGone = !files::folderExists(root);
    if (!out.folderGone) {
        // When it stayed, its contents are listed relative to it: a subfolder leading outside as
        // "Rooms/", each file of another subfolder as "Plans/a.pdf", an empty subfolder as "PM/",
        // then the folder's own files.
        for (const std::string& sub : files::listFolders(root)) {
            const std::string path = std::string(root).append("/").append(sub);
            if (!files::isFolderDirectlyIn(path, root)) {
                out.remaining.push_back(sub + '/');
                continue;
            }
            const std::vector<std::string> names = files::listFiles(path);
            for (const std::string& name : names) out.remaining.push_back(std::string(sub).append("/").append(name));
            if (names.empty()) out.remaining.push_back(sub + "/");
        }
        for (const std::string& name : files::listFiles(root)) out.remaining.push_back(name);
        // When no name was found yet the folder stayed, "hidden files" stands for what kept it.
        if (out.remaining.empty()) out.remaining.emplace_back("hidden files");
    }
    return out;
}

}  // namespace brevan::store
