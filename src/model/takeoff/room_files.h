#pragma once
// The room finish schedule's files: the project's room list
// "Rooms/Rooms.brevan" (each name followed by the line "True"), one file
// per room "Rooms/<room>.rfs" (the height line, then one room row per
// finish line) and the data folder's surface names "Areas.brevan".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/takeoff/takeoff_files.h"

namespace brevan::takeoff {

std::string roomsListPath(const ProjectFolder& folder);
std::optional<std::string> roomFilePath(const ProjectFolder& folder, std::string_view room);
std::string surfaceNamesPath(std::string_view dataPath);

// The rooms, the first line of each pair; a last name without its "True"
// line still counts. A missing file (or no project) is an empty list.
ListLoad readRoomsList(const ProjectFolder& folder);
// This copy's one change to the room list, applied to the list on disk.
files::ListUpdate changeRoomsList(const ProjectFolder& folder, const std::vector<std::string>& base,
                                  const std::vector<std::string>& mine);

// A room file as the program reads it, the schedule window and the reports
// alike: one reading, so that both see the same rows.
//
// Line 1 holds the room's height. Its first value, read as a field, ends at
// a comma (a value opened by a double quote runs to the next one on the
// line, or to the line's end): the height is the line up to that comma, as
// written, or the whole line when there is none, and what follows the comma
// is the room's first row. Every later line is a row, in order; an empty
// line is none (the writer never stores one).
struct RoomFile {
    std::string height;             // the height, may be empty
    std::vector<std::string> rows;  // the room rows, in order
    bool operator==(const RoomFile&) const = default;
};
struct RoomLoad {
    std::optional<RoomFile> room;  // none when the file could not be opened
    ErrorCode code = files::kOk;   // the last failed step
};
// The reading above, of a file's lines (line 1 the height line). No lines:
// no height, no rows.
RoomFile roomFileOf(const std::vector<std::string>& lines);
// Whether a height line reads as its whole self, no row split off it.
bool heightReadsWhole(std::string_view line);
// The file at `path` (none: a name that cannot be a file). An empty file
// gives no height and no rows with the code of reading past its end.
RoomLoad readRoomFile(const std::optional<std::string>& path);
RoomLoad readRoomFile(const ProjectFolder& folder, std::string_view room);
// The same from a room file's bytes in memory.
RoomLoad parseRoomFile(std::string_view bytes);
// The file's lines: the height line, then every row that is not empty
// (empty entries stand for places kept open in the list and are never
// stored). A height written with digit groups ("1,234.5", as the plan
// window hands a length over) loses their commas, so that it reads back as
// the same number rather than as a height and a row.
std::vector<std::string> roomFileLines(std::string_view height, const std::vector<std::string>& rows);
[[nodiscard]] ErrorCode saveRoomFile(const ProjectFolder& folder, std::string_view room, std::string_view height,
                                     const std::vector<std::string>& rows);

// What the schedule window is doing: taking rooms and their lines (entry),
// or walking them to take their quantities off (the walk).
enum class ScheduleMode { None, Entry, Walk };

// The height line a save writes, from the window's mode, its height box and
// the kept height: an empty height box first takes the kept height; the walk
// writes the kept height (the box then may hold a width), any other mode the
// box.
std::string roomHeightToSave(ScheduleMode mode, std::string& heightBox, std::string_view keptHeight);

// The surface names, whole lines in file order.
ListLoad readSurfaceNames(std::string_view dataPath);
files::ListUpdate changeSurfaceNames(std::string_view dataPath, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine);

}  // namespace brevan::takeoff
