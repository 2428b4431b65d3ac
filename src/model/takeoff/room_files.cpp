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

ErrorCode saveRoomsList(const ProjectFolder& folder, const std::vector<std::string>& rooms) {
    return writePairFile(roomsListPath(folder), rooms);
}

files::ListUpdate changeRoomsList(const ProjectFolder& folder, const std::vector<std::string>& base,
                                  const std::vector<std::string>& mine) {
    return changeListFile(roomsListPath(folder), ListReading::Pairs, base, mine);
}

RoomLoad readRoomFile(const ProjectFolder& folder, std::string_view room) {
    RoomLoad out;
    std::optional<std::string> path = roomFilePath(folder, room);
    if (!path) {
        out.code = files::kBadFileName;
        return out;
    }
    TextFile f;
    if (ErrorCode rc = f.open(*path, TextFile::Mode::Input)) {
        out.code = rc;
        return out;
    }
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

std::vector<std::string> roomFileLines(std::string_view height, const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    lines.emplace_back(height);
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

ErrorCode saveSurfaceNames(std::string_view dataPath, const std::vector<std::string>& names) {
    return writeListFile(surfaceNamesPath(dataPath), names);
}

files::ListUpdate changeSurfaceNames(std::string_view dataPath, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine) {
    return changeListFile(surfaceNamesPath(dataPath), ListReading::Lines, base, mine);
}

}  // namespace brevan::takeoff
