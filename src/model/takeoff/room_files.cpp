#include "model/takeoff/room_files.h"

#include "platform/files/text_file.h"

namespace brevan::takeoff {

using files::TextFile;

namespace {

// The height and rows of a room file open for input.
RoomLoad readRoom(TextFile& f) {
    RoomLoad out;
    RoomFile file;
    if (ErrorCode rc = f.readLine(file.height)) {
        out.code = rc;  // an empty file: no height, no rows
        file.height.clear();
    }
    std::string line;
    while (!f.atEnd()) {
        if (ErrorCode rc = f.readLine(line)) {
            out.code = rc;
            break;
        }
        if (!line.empty()) file.rows.push_back(line);
    }
    (void)f.close();
    out.room = std::move(file);
    return out;
}

}  // namespace

std::string roomsListPath(const ProjectFolder& folder) { return projectFile(folder, "Rooms/Rooms.brevan"); }

std::optional<std::string> roomFilePath(const ProjectFolder& folder, std::string_view room) {
    return projectChildFile(folder, "Rooms", room, ".rfs");
}

std::optional<std::string> roomsListPath(std::string_view dataPath, std::string_view jobId) {
    std::optional<ProjectFolder> folder = projectFolderOf(dataPath, jobId);
    if (!folder) return std::nullopt;
    return roomsListPath(*folder);
}

std::optional<std::string> roomFilePath(std::string_view dataPath, std::string_view jobId, std::string_view room) {
    std::optional<ProjectFolder> folder = projectFolderOf(dataPath, jobId);
    if (!folder) return std::nullopt;
    return roomFilePath(*folder, room);
}

std::string surfaceNamesPath(std::string_view dataPath) { return dataFolderFile(dataPath, "Areas.brevan"); }

ListLoad readRoomsList(std::string_view dataPath, std::string_view jobId) {
    return readListFile(roomsListPath(dataPath, jobId), ListReading::Pairs);
}

ErrorCode saveRoomsList(std::string_view dataPath, std::string_view jobId, const std::vector<std::string>& rooms) {
    return writePairFile(roomsListPath(dataPath, jobId), rooms);
}

files::ListUpdate changeRoomsList(std::string_view dataPath, std::string_view jobId,
                                  const std::vector<std::string>& base, const std::vector<std::string>& mine) {
    return changeListFile(roomsListPath(dataPath, jobId), ListReading::Pairs, base, mine);
}

RoomLoad readRoomFile(std::string_view dataPath, std::string_view jobId, std::string_view room) {
    RoomLoad out;
    std::optional<std::string> path = roomFilePath(dataPath, jobId, room);
    if (!path) {
        out.code = files::kBadFileName;
        return out;
    }
    TextFile f;
    if (ErrorCode rc = f.open(*path, TextFile::Mode::Input)) {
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

std::vector<std::string> roomFileLines(std::string_view height, const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    lines.emplace_back(height);
    for (const std::string& row : rows)
        if (!row.empty()) lines.push_back(row);
    return lines;
}

ErrorCode saveRoomFile(std::string_view dataPath, std::string_view jobId, std::string_view room,
                       std::string_view height, const std::vector<std::string>& rows) {
    return writeListFile(roomFilePath(dataPath, jobId, room), roomFileLines(height, rows));
}

std::string roomHeightToSave(ScheduleMode mode, std::string& heightBox, std::string_view keptHeight) {
    if (heightBox.empty()) heightBox = std::string(keptHeight);
    return mode == ScheduleMode::Walk ? std::string(keptHeight) : heightBox;
}

ListLoad readSurfaceNames(std::string_view dataPath) {
    return readListFile(surfaceNamesPath(dataPath), ListReading::Lines);
}

ErrorCode saveSurfaceNames(std::string_view dataPath, const std::vector<std::string>& names) {
    return writeListFile(surfaceNamesPath(dataPath), names);
}

files::ListUpdate changeSurfaceNames(std::string_view dataPath, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine) {
    return changeListFile(surfaceNamesPath(dataPath), ListReading::Lines, base, mine);
}

}  // namespace brevan::takeoff
