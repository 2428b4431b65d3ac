// The takeoff files as the takeoff windows load them: the system-name list,
// the room list and a room file, the area list and an area file, the known
// item names, the project's items, the adjustment and a system file's head.
// Input: the files in that order, "\n--\n" between them. What a loader
// gives, saved and loaded again, comes back the same.
#include "common/numbers.h"
#include "common/text.h"
#include <cstdio>

#include "fuzz_support.h"
#include "model/takeoff/adjustment.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/bottom_line.h"
#include "model/takeoff/project_reader.h"
#include "model/takeoff/room_files.h"
#include "model/takeoff/system_lookup.h"
#include "model/takeoff/takeoff_lines.h"

namespace {

bool holdsLineBreak(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (l.find_first_of("\r\n") != std::string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::takeoff;
    fuzz::resetScratch();
    std::string_view rest = fuzz::asText(data, size);
    const std::string dataPath = fuzz::scratch() + "Data/Brevan/";
    const std::string job = "07-2503001";
    const std::string project = dataPath + "Projects/" + job + "/";
    const ProjectFolder folder = *projectFolderOf(dataPath, job);
    for (const std::string& file :
         {dataPath + "Descriptions.brevan", project + "Rooms/Rooms.brevan", project + "Rooms/Room.rfs",
          project + "ATOs/Areas.brevan", project + "ATOs/Area.ato", dataPath + "Items.brevan",
          project + "oItems.brevan", project + "Adjustment.brevan", project + "Systems/Sys.sys"})
        fuzz::writeFile(file, fuzz::nextPart(rest));

    ListLoad names = readDescriptions(dataPath);
    // A quoted value runs to the next quote, line breaks and all; such a
    // name cannot come back as one line.
    if (!holdsLineBreak(names.entries) && saveDescriptions(dataPath, names.entries) == files::kOk &&
        !names.entries.empty() && !isBlank(names.entries.front())) {
        // Written one name a line.
        CHECK(readListFile(descriptionsPath(dataPath), ListReading::Lines).entries == names.entries);
    }

    ListLoad rooms = readRoomsList(folder);
    for (const std::string& room : rooms.entries) (void)readRoomFile(folder, room);  // any name, safely
    RoomLoad room = readRoomFile(folder, "Room");
    CHECK(room.room.has_value());
    {
        // The reports read the same rows as the schedule.
        ProjectReader reports(dataPath, job);
        CHECK(reports.roomRows("Room")->rows == room.room->rows);
    }
    for (const std::string& row : room.room->rows) {
        RoomRow r = parseRoomRow(row);
        const std::string again = roomRow(r.system, r.surface, r.quantityText, r.units);
        CHECK(again.size() >= 47 && again[20] == ' ' && again[31] == ' ' && again[46] == ' ');
        CHECK(parseRoomRow(again).system == r.system.substr(0, std::min<std::size_t>(r.system.size(), 20)));
    }
    if (!holdsLineBreak({room.room->height}) && !holdsLineBreak(room.room->rows)) {
        CHECK(saveRoomFile(folder, "Copy", room.room->height, room.room->rows) == files::kOk);
        RoomLoad back = readRoomFile(folder, "Copy");
        CHECK(back.room && back.room->height == room.room->height && back.room->rows == room.room->rows);
    }
    if (!holdsLineBreak(rooms.entries)) {
        CHECK(saveRoomsList(folder, rooms.entries) == files::kOk);
        CHECK(readRoomsList(folder).entries == rooms.entries);
    }

    ListLoad areas = readAreasList(folder);
    for (const std::string& area : areas.entries) (void)readAreaFile(folder, area);
    ListLoad rows = readAreaFile(folder, "Area");
    for (const std::string& row : rows.entries) {
        AreaRow r = parseAreaRow(row);
        const std::string again = areaRow(r.system, r.quantity, r.units);
        CHECK(again.size() >= 36 && again[34] != ' ' && again[35] == ' ');
        CHECK(areaRowQuantity(again) == roundHalfUp(r.quantity));
    }
    CHECK(saveAreaFile(folder, "Copy", rows.entries) == files::kOk);
    CHECK(readAreaFile(folder, "Copy").entries == rows.entries);

    ListLoad known = readKnownItems(dataPath);
    CHECK(saveKnownItems(dataPath, known.entries) == files::kOk);
    CHECK(readKnownItems(dataPath).entries == known.entries);
    ListLoad items = readProjectItems(folder);
    for (const std::string& line : items.entries) {
        const std::string price = itemPriceText(itemLinePrice(line));
        CHECK(price.find_first_not_of("-.0123456789") == std::string::npos);
        const std::string again = itemLine(itemLineName(line), price);
        CHECK(again.size() >= kItemLineWidth && itemLinePrice(again) == price);
    }
    CHECK(saveProjectItems(folder, items.entries) == files::kOk);
    CHECK(readProjectItems(folder).entries == items.entries);

    AdjustmentLoad adjustment = readAdjustment(folder);
    if (adjustment.text) {
        const std::string stored = adjustmentText(*adjustment.text);
        CHECK(stored.find_first_of("en") == std::string::npos);  // no "inf", "nan" or exponent
        CHECK(saveAdjustment(folder, stored) == files::kOk);
        CHECK(readAdjustment(folder).text == stored);
    }

    SystemLoad system = loadTakeoffSystem(dataPath, folder, "Sys");
    CHECK(system.head.has_value() && !system.imported);
    (void)penColour(takeoffLineColor(system.head->lineColor, "255000000"));
    return 0;
}
