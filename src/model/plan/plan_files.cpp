/*
 * Files of the plan window: the two remembered browser folders, the plan's notes, copying a plan
 * file into place, and turning typed zoom and page text into numbers. copyPlanOnce copies into a
 * temporary file beside the target, syncs it, and then puts it in place without replacing a target
 * that is already there, unlinking the temporary name once it was made.
 */
#include "model/plan/plan_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/numbers.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"

namespace brevan::plan {

std::optional<BrowserFolders> readBrowserFolders(const std::string& path) {
    files::TextFile f;
    if (f.open(path, files::TextFile::Mode::Input) != files::kOk) return std::nullopt;
    BrowserFolders folders;
    std::string line;
    // path lines: UTF-8 when they read as such (see file_names.h)
    if (f.readLine(line) == files::kOk) folders.folders = files::pathFromLine(line);
    if (f.readLine(line) == files::kOk) folders.files = files::pathFromLine(line);
    return folders;
}

files::ErrorCode writeBrowserFolders(const std::string& path, const std::string& folders, const std::string& files) {
    files::TextFile f;
    files::ErrorCode rc = f.open(path, files::TextFile::Mode::Output);
    if (rc != files::kOk) return rc;
    f.writeLine(files::lineOfPath(folders));
    f.writeLine(files::lineOfPath(files));
    return f.close();
}

files::ErrorCode copyPlanOnce(const std::string& sourcePath, const std::string& targetPath) {
    // the names as the file system spells them
    const std::string source = files::resolvePath(sourcePath);
    const std::string target = files::resolvePath(targetPath);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return files::kFileNotFound;
    std::string pattern = target + ".tmp-XXXXXX";
    const int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return files::kPathNotFound;
    }
    // The umask can only be read by setting it, so it is set to zero and put straight back; the
    // copy then gets the usual mode of a new file instead of mkostemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(out, 0666 & ~mask);
    bool ok = true;
    std::vector<char> buffer(1 << 20);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take only part of the block, so it is repeated until the block is done; a zero
        // or failed write ends the copy.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) done += w;
        }
    }
    ok = ok && ::fsync(out) == 0;
    // The close runs even after a failed copy, and its own failure also counts.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    files::ErrorCode rc = ok ? files::kOk : files::kDeviceIOError;
    // a hard link puts it in place only where no file is
    if (ok && ::link(pattern.c_str(), target.c_str()) != 0 && errno != EEXIST) {
        // a file system without hard links: a rename, looked before
        struct stat st {};
        // The rename runs only when stat finds no target, so here too an existing file is not
        // replaced.
        if (::stat(target.c_str(), &st) != 0 && ::rename(pattern.c_str(), target.c_str()) != 0)
            rc = files::pathErrorCode(errno, target);
    }
    ::unlink(pattern.c_str());
    return rc;
}

std::string readPlanNotes(const std::string& path) {
    files::TextFile f;
    if (f.open(path, files::TextFile::Mode::Input) != files::kOk) return {};
    std::string notes, line;
    bool first = true;
    // The lines are joined with CR LF and no final break: the lines "a" and "b" give "a\r\nb".
    while (!f.atEnd() && f.readLine(line) == files::kOk) {
        if (!first) notes += "\r\n";
        notes += line;
        first = false;
    }
    return notes;
}

files::ErrorCode writePlanNotes(const std::string& path, const std::string& notes) {
    files::TextFile f;
    files::ErrorCode rc = f.open(path, files::TextFile::Mode::Output);
    if (rc != files::kOk) return rc;
    f.writeLine(notes);
    return f.close();
}

// Level 1 gives 40 percent and level 10 gives 130: each level adds ten percent to a 30 percent
// base.
int zoomPercent(double level) { return roundToInt((level * 0.1 + 0.3) * 100); }

double typedZoomLevel(const std::string& text) {
    const double level = numericValue(text);
    if (level != level) return 1;  // not a number
    // Typed levels are kept between 1 and 12, so 20 gives 12 and 0 gives 1.
    return std::clamp(level, 1.0, 12.0);
}

int typedPage(const std::string& text) { return roundToInt(numericValue(text)); }

}  // namespace brevan::plan
