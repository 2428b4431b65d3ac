/*
 * Reads and writes the plan side's small text files: the browser's folder and file lines, and the
 * plan notes, kept as one block of text. A reader gives back nothing or an empty result when its
 * file cannot be opened. A writer returns the error code from opening or closing. The last three
 * functions turn the zoom level and the typed top-bar boxes into numbers.
 */
#include "plan/model/plan_files.h"

#include <algorithm>

#include "common/numbers.h"
#include "platform/files/text_file.h"

namespace brevan::plan {

std::optional<BrowserFolders> readBrowserFolders(const std::string& path) {
    files::TextFile f;
    if (f.open(path, files::TextFile::Mode::Input) != files::kOk) return std::nullopt;
    BrowserFolders folders;
    std::string line;
    // A file with one line leaves files at its default.
    if (f.readLine(line) == files::kOk) folders.folders = line;
    if (f.readLine(line) == files::kOk) folders.files = line;
    return folders;
}

files::ErrorCode writeBrowserFolders(const std::string& path, const std::string& folders, const std::string& files) {
    files::TextFile f;
    files::ErrorCode rc = f.open(path, files::TextFile::Mode::Output);
    if (rc != files::kOk) return rc;
    f.writeLine(folders);
    f.writeLine(files);
    return f.close();
}

std::string readPlanNotes(const std::string& path) {
    files::TextFile f;
    if (f.open(path, files::TextFile::Mode::Input) != files::kOk) return {};
    std::string notes, line;
    bool first = true;
    // Lines are joined with CRLF, none after the last, so an empty file gives an empty text.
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

// Level 1 gives 40 percent and level 12 gives 150.
int zoomPercent(double level) { return roundToInt((level * 0.1 + 0.3) * 100); }

double typedZoomLevel(const std::string& text) {
    const double level = numericValue(text);
    if (level != level) return 1;  // not a number
    // A typed level stays within 1 to 12: "20" gives 12 and "0" gives 1.
    return std::clamp(level, 1.0, 12.0);
}

int typedPage(const std::string& text) { return roundToInt(numericValue(text)); }

}  // namespace brevan::plan
