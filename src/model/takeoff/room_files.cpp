#include "model/takeoff/room_files.h"

#include "platform/files/text_file.h"

namespace brevan::takeoff {

using files::TextFile;

std::string roomsListPath(const ProjectFolder& folder) { return projectFile(folder, "Rooms/Rooms.brevan"); }

std::optional<std::string> roomFilePath(const ProjectFolder& folder, std::string_view room) {
    return projectChildFile(folder, "Rooms", room, ".rfs");
}

std::string surfaceNamesPath(std::string_view dataPath) { return dataFolderFile(dataPath, "Areas.brevan"); }

ListLoad readRoomsList(const ProjectFolder& folder) { return readListFile(roomsListPath(folder), ListReading::Pairs); }

files::ListUpdate changeRoomsList(const ProjectFolder& folder, const std::vector<std::string>& base,
                                  const std::vector<std::string>& mine) {
    return changeListFile(roomsListPath(folder), ListReading::Pairs, base, mine);
}

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

// Where the first value of a height line, read as a field, ends: at the
// comma after it (a value opened by a double quote runs to the next one on
// the line, or to the line's end), npos when it runs to the line's end.
std::size_t heightFieldEnd(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && isBlankChar(line[at])) ++at;
    if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos) return std::string_view::npos;
        at = close + 1;
    }
    return line.find(',', at);
}

// A height with digit groups, their commas taken out; the height itself
// when it has none or when it would still not read whole.
std::string withoutDigitGroups(std::string_view height) {
    std::string plain;
    plain.reserve(height.size());
    for (std::size_t i = 0; i < height.size(); ++i) {
        const bool groupComma = height[i] == ',' && i > 0 && isDigitChar(height[i - 1]) && i + 3 < height.size() &&
                                isDigitChar(height[i + 1]) && isDigitChar(height[i + 2]) && isDigitChar(height[i + 3]);
        if (!groupComma) plain += height[i];
    }
    return heightReadsWhole(plain) ? plain : std::string(height);
}

}  // namespace

bool heightReadsWhole(std::string_view line) {
    return heightFieldEnd(line) == std::string_view::npos && line.find_first_of("\r\n") == std::string_view::npos;
}

RoomFile roomFileOf(const std::vector<std::string>& lines) {
    RoomFile file;
    if (lines.empty()) return file;
    const std::string_view heightLine = lines.front();
    const std::size_t end = heightFieldEnd(heightLine);
    file.height = heightLine.substr(0, end);
    if (end != std::string_view::npos && end + 1 < heightLine.size())
        file.rows.emplace_back(heightLine.substr(end + 1));
    file.rows.reserve(file.rows.size() + lines.size() - 1);
    for (auto line = lines.begin() + 1; line != lines.end(); ++line)
        if (!line->empty()) file.rows.push_back(*line);
    return file;
}

namespace {

// The room file open for input, read as above. An empty file: no height, no
// rows, and the code of the read past its end.
RoomLoad readRoom(TextFile& f) {
    RoomLoad out;
    std::vector<std::string> lines;
    std::string line;
    do {
        if (ErrorCode rc = f.readLine(line)) {
            out.code = rc;
            break;
        }
        lines.push_back(std::move(line));
    } while (!f.atEnd());
    (void)f.close();
    out.room = roomFileOf(lines);
    return out;
}

}  // namespace

RoomLoad readRoomFile(const std::optional<std::string>& path) {
    TextFile f;
    if (ErrorCode rc = f.openInput(path)) {
        RoomLoad out;
        out.code = rc;
        return out;
    }
    return readRoom(f);
}

RoomLoad parseRoomFile(std::string_view bytes) {
    TextFile f;
    (void)f.openBytes(bytes);
    return readRoom(f);
}

RoomLoad readRoomFile(const ProjectFolder& folder, std::string_view room) {
    return readRoomFile(roomFilePath(folder, room));
}

std::vector<std::string> roomFileLines(std::string_view height, const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    lines.push_back(heightReadsWhole(height) ? std::string(height) : withoutDigitGroups(height));
    for (const std::string& row : rows)
        if (!row.empty()) lines.push_back(row);
    return lines;
}

ErrorCode saveRoomFile(const ProjectFolder& folder, std::string_view room, std::string_view height,
                       const std::vector<std::string>& rows) {
    return writeListFile(roomFilePath(folder, room), roomFileLines(height, rows));
}

std::string roomHeightToSave(ScheduleMode mode, std::string& heightBox, std::string_view keptHeight) {
    if (heightBox.empty()) heightBox = std::string(keptHeight);
    return mode == ScheduleMode::Walk ? std::string(keptHeight) : heightBox;
}

ListLoad readSurfaceNames(std::string_view dataPath) {
    return readListFile(surfaceNamesPath(dataPath), ListReading::Lines);
}

files::ListUpdate changeSurfaceNames(std::string_view dataPath, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine) {
    return changeListFile(surfaceNamesPath(dataPath), ListReading::Lines, base, mine);
}

}  // namespace brevan::takeoff
