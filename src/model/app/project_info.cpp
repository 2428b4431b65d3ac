/*
 * Reads and writes a project's information file one value a line: ten field lines, then the plan's
 * view lines only when a plan location is set, then the notes. Both functions walk the same fields
 * in the same order, so a field added to or moved in one list must be matched in the other, or
 * every later line is read into the wrong field.
 */
#include "model/app/project_info.h"

#include "common/numbers.h"
#include "platform/files/file_names.h"
#include "platform/files/text_file.h"

namespace brevan {

using files::TextFile;

std::optional<ProjectInfo> readProjectInfo(const std::string& path) {
    TextFile f;
    if (f.open(path, TextFile::Mode::Input) != files::kOk) return std::nullopt;
    // A line that cannot be read, including one past the end of the file, comes back empty, so a
    // short file still fills every field.
    auto next = [&f] {
        std::string line;
        if (f.readLine(line) != files::kOk) line.clear();
        return line;
    };
    ProjectInfo info;
    for (std::string* field : {&info.jobId, &info.jobName, &info.bidDate, &info.addenda, &info.phase, &info.bidItems,
                               &info.inclusions, &info.exclusions, &info.architect, &info.planLocation})
        *field = next();
    // a path line: UTF-8 when it reads as such (see file_names.h)
    info.planLocation = files::pathFromLine(info.planLocation);
    // The plan lines (page to scale unit) are read only when the plan location is not empty, which
    // matches the writer leaving them out in that case.
    if (!info.planLocation.empty()) {
        info.pageText = next();
        info.zoomLevel = next();
        for (double& position : info.scrollPositions) position = numericValue(next());
        info.scale1 = next();
        info.scale2 = next();
        info.scaleUnit = next();
    }
    // Every remaining line is note text: empty lines are dropped and each kept line gets CR LF in
    // front, so the lines "a", "", "b" give "\r\na\r\nb".
    while (!f.atEnd()) {
        const std::string line = next();
        if (!line.empty()) info.notes += "\r\n" + line;
    }
    return info;
}

files::ErrorCode writeProjectInfo(const std::string& path, const ProjectInfo& info) {
    TextFile f;
    if (files::ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    const std::string planLine = files::lineOfPath(info.planLocation);
    for (const std::string* field : {&info.jobId, &info.jobName, &info.bidDate, &info.addenda, &info.phase,
                                     &info.bidItems, &info.inclusions, &info.exclusions, &info.architect, &planLine})
        f.writeLine(*field);
    if (!info.planLocation.empty()) {
        f.writeLine(info.pageText);
        f.writeLine(info.zoomLevel);
        for (double position : info.scrollPositions) f.writeNumber(position);
        f.writeLine(info.scale1);
        f.writeLine(info.scale2);
        f.writeLine(info.scaleUnit);
    }
    // The notes are written whole as one line; their own line breaks split them into file lines,
    // which the reader gathers again without the empty ones.
    f.writeLine(info.notes);
    return f.close();
}

}  // namespace brevan
