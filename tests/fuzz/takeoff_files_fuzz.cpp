// The takeoff files as the takeoff windows load them: the system-name list,
// the room list and a room file, the area list and an area file, the known
// item names, the project's items, the adjustment and a system file's head.
// Input: the files in that order, "\n--\n" between them. Each is parsed
// from memory by the parser its loader reads the file with; what a parser
// gives, saved as its saver writes it and parsed again, comes back the
// same, and every name a list gives makes a path inside its own folder or
// none.
#include <cstdio>

#include "common/numbers.h"
#include "common/text.h"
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

// Each entry followed by the line "True", as a pair list is saved.
std::vector<std::string> pairLines(const std::vector<std::string>& entries) {
    std::vector<std::string> lines;
    for (const std::string& e : entries) {
        lines.push_back(e);
        lines.emplace_back("True");
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::takeoff;
    using fuzz::fileText;
    std::string_view rest = fuzz::asText(data, size);
    const std::string_view descriptionsBytes = fuzz::nextPart(rest), roomsBytes = fuzz::nextPart(rest),
                           roomBytes = fuzz::nextPart(rest), areasBytes = fuzz::nextPart(rest),
                           areaBytes = fuzz::nextPart(rest), knownBytes = fuzz::nextPart(rest),
                           itemsBytes = fuzz::nextPart(rest), adjustmentBytes = fuzz::nextPart(rest),
                           systemBytes = fuzz::nextPart(rest);
    const std::optional<ProjectFolder> folder = projectFolderOf("/data/Brevan/", "07-2503001");
    CHECK(folder.has_value());

    // "Descriptions.brevan" is read as fields.
    ListLoad names = parseListFile(descriptionsBytes, ListReading::Fields);
    // A quoted value runs to the next quote, line breaks and all; such a
    // name cannot come back as one line. Written one name a line.
    if (!holdsLineBreak(names.entries) && !names.entries.empty() && !isBlank(names.entries.front()))
        CHECK(parseListFile(fileText(names.entries), ListReading::Lines).entries == names.entries);

    ListLoad rooms = parseListFile(roomsBytes, ListReading::Pairs);
    for (const std::string& room : rooms.entries)  // any name, safely
        if (std::optional<std::string> path = roomFilePath(*folder, room))
            CHECK(fuzz::directlyIn(*path, folder->path + "/Rooms/") && path->ends_with(".rfs"));
    RoomLoad room = parseRoomFile(roomBytes);
    CHECK(room.room.has_value());
    // The reports read the same rows as the schedule.
    CHECK(parseRoomRows(roomBytes).rows == room.room->rows);
    for (const std::string& row : room.room->rows) {
        RoomRow r = parseRoomRow(row);
        const std::string again = roomRow(r.system, r.surface, r.quantityText, r.units);
        CHECK(again.size() >= 47 && again[20] == ' ' && again[31] == ' ' && again[46] == ' ');
        CHECK(parseRoomRow(again).system == r.system.substr(0, std::min<std::size_t>(r.system.size(), 20)));
    }
    if (!holdsLineBreak({room.room->height}) && !holdsLineBreak(room.room->rows)) {
        RoomLoad back = parseRoomFile(fileText(roomFileLines(room.room->height, room.room->rows)));
        CHECK(back.room && back.room->height == room.room->height && back.room->rows == room.room->rows);
    }
    if (!holdsLineBreak(rooms.entries))
        CHECK(parseListFile(fileText(pairLines(rooms.entries)), ListReading::Pairs).entries == rooms.entries);

    ListLoad areas = parseListFile(areasBytes, ListReading::Pairs);
    for (const std::string& area : areas.entries)
        if (std::optional<std::string> path = areaFilePath(*folder, area))
            CHECK(fuzz::directlyIn(*path, folder->path + "/ATOs/") && path->ends_with(".ato"));
    if (!holdsLineBreak(areas.entries))
        CHECK(parseListFile(fileText(pairLines(areas.entries)), ListReading::Pairs).entries == areas.entries);
    // An area file's rows are read as lines without their outer blanks.
    ListLoad rows = parseListFile(areaBytes, ListReading::TrimmedLines);
    for (const std::string& row : rows.entries) {
        AreaRow r = parseAreaRow(row);
        const std::string again = areaRow(r.system, r.quantity, r.units);
        CHECK(again.size() >= 36 && again[34] != ' ' && again[35] == ' ');
        CHECK(areaRowQuantity(again) == roundHalfUp(r.quantity));
    }
    CHECK(parseListFile(fileText(areaFileLines(rows.entries)), ListReading::TrimmedLines).entries == rows.entries);

    // "Items.brevan" without outer blanks, "oItems.brevan" whole lines.
    ListLoad known = parseListFile(knownBytes, ListReading::TrimmedLines);
    CHECK(parseListFile(fileText(known.entries), ListReading::TrimmedLines).entries == known.entries);
    ListLoad items = parseListFile(itemsBytes, ListReading::Lines);
    for (const std::string& line : items.entries) {
        const std::string price = itemPriceText(itemLinePrice(line));
        CHECK(price.find_first_not_of("-.0123456789") == std::string::npos);
        const std::string again = itemLine(itemLineName(line), price);
        CHECK(again.size() >= kItemLineWidth && itemLinePrice(again) == price);
    }
    CHECK(parseListFile(fileText(items.entries), ListReading::Lines).entries == items.entries);

    AdjustmentLoad adjustment = parseAdjustment(adjustmentBytes);
    CHECK(adjustment.text.has_value());
    const std::string stored = adjustmentText(*adjustment.text);
    CHECK(stored.find_first_of("en") == std::string::npos);  // no "inf", "nan" or exponent
    CHECK(parseAdjustment(fileText({stored})).text == stored);

    std::optional<SystemHead> head = parseSystemHead(systemBytes);
    CHECK(head.has_value());
    (void)penColour(takeoffLineColor(head->lineColor, "255000000"));
    return 0;
}
