// The takeoff as the report side reads it: the area list and an area's
// file, the room list and a room's file, each parsed from memory by the
// parser the project's reader reads the file with. Input: "Areas.brevan",
// an area file, "Rooms.brevan" and a room file, "\n--\n" between them.
// Every name the lists give makes a path inside the project's folders or
// none, and no row holds a line break.
#include <cstdio>

#include "fuzz_support.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/project_reader.h"
#include "model/takeoff/room_files.h"

namespace {

void checkRows(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) CHECK(row.find_first_of("\r\n") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::takeoff;
    std::string_view rest = fuzz::asText(data, size);
    const std::string_view areasBytes = fuzz::nextPart(rest), areaBytes = fuzz::nextPart(rest),
                           roomsBytes = fuzz::nextPart(rest), roomBytes = fuzz::nextPart(rest);
    const std::optional<ProjectFolder> folder = projectFolderOf("/data/Brevan/", "07-2503001");
    CHECK(folder.has_value());

    // The lists: the first line of each pair.
    const ListLoad areas = parseListFile(areasBytes, ListReading::Pairs);
    CHECK(areas.code() == files::kOk);
    for (const std::string& area : areas.entries)
        if (std::optional<std::string> path = areaFilePath(*folder, area))
            CHECK(fuzz::directlyIn(*path, folder->path + "/ATOs/") && path->ends_with(".ato"));
    const ListLoad rooms = parseListFile(roomsBytes, ListReading::Pairs);
    CHECK(rooms.code() == files::kOk);
    for (const std::string& room : rooms.entries)
        if (std::optional<std::string> path = roomFilePath(*folder, room))
            CHECK(fuzz::directlyIn(*path, folder->path + "/Rooms/") && path->ends_with(".rfs"));

    // An area's rows: whole lines, blanks kept.
    const ListLoad area = parseListFile(areaBytes, ListReading::Lines);
    CHECK(area.code() == files::kOk);
    checkRows(area.entries);
    // A room's rows: its height (a field) dropped, then every line whole.
    const RoomRows room = parseRoomRows(roomBytes);
    checkRows(room.rows);
    CHECK(room.code == files::kOk || room.code == files::kInputPastEnd);
    return 0;
}
