// The room finish schedule's files written and read back byte for byte.
#include "model/takeoff/room_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "model/takeoff/project_reader.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan::takeoff {
namespace {

using testing::TempFolder;

// The project identifier passed to projectFolderOf; kRooms below spells the same identifier out,
// so the two must change together.
constexpr const char* kJob = "07-2503001";
// Relative path of the job's Rooms folder inside the temporary data folder, joined with file names
// to read or write the files directly.
const std::string kRooms = "Projects/07-2503001/Rooms/";

// A fresh temporary data folder per test, with the job's Rooms folder made up front so saves and
// reads find it; tests that remove that folder rely on it having existed first.
struct Project {
    TempFolder data;
    Project() { std::filesystem::create_directories(data / kRooms); }
};

// Each room name is written as its own line, then a "True" line, all ending in CRLF; a name with a
// comma stays one whole line.
TEST(RoomsList, NamesEachFollowedByTrue) {
    Project p;
    ASSERT_EQ(changeRoomsList(*brevan::projectFolderOf(p.data.path(), kJob), {}, {"101", "Lobby", "102, east"}).code,
              files::kOk);
    EXPECT_EQ(p.data.read(kRooms + "Rooms.brevan"), "101\r\nTrue\r\nLobby\r\nTrue\r\n102, east\r\nTrue\r\n");
    // Reading back takes only the name lines, so the "True" lines never show up as entries.
    ListLoad back = readRoomsList(*brevan::projectFolderOf(p.data.path(), kJob));
    EXPECT_EQ(back.code(), files::kOk);
    EXPECT_EQ(back.entries, (std::vector<std::string>{"101", "Lobby", "102, east"}));
    // The entries read back, passed as both lists, must write the same bytes again, so a load and
    // save with no change leaves the file as it was.
    ASSERT_EQ(changeRoomsList(*brevan::projectFolderOf(p.data.path(), kJob), back.entries, back.entries).code,
              files::kOk);
    EXPECT_EQ(p.data.read(kRooms + "Rooms.brevan"), "101\r\nTrue\r\nLobby\r\nTrue\r\n102, east\r\nTrue\r\n");
}

// Each case is written over the same file and read back: names are taken from every other line,
// and whatever sits on the line after a name, even "False", is skipped.
TEST(RoomsList, ShortMissingAndOddFiles) {
    Project p;
    struct Case {
        std::string file;
        std::vector<std::string> rooms;
    };
    // A last name with no line end still counts. A bare "\n" or "\r" also ends a line, and spaces
    // are kept: " 101 \nFalse\r102\r\n" splits into " 101 ", "False", "102", which gives the names
    // " 101 " and "102". "\r\n\r\n" gives one empty name.
    const Case cases[] = {
        {"101\r\nTrue\r\n102", {"101", "102"}},
        {"101\r\nTrue\r\n102\r\n", {"101", "102"}},
        {"", {}},
        {"\r\n\r\n", {""}},
        {" 101 \nFalse\r102\r\n", {" 101 ", "102"}},
    };
    for (const Case& c : cases) {
        p.data.write(kRooms + "Rooms.brevan", c.file);
        EXPECT_EQ(readRoomsList(*brevan::projectFolderOf(p.data.path(), kJob)).entries, c.rooms) << c.file;
    }
    // With the file deleted, the load reports missing() and has no entries; with the whole Rooms
    // folder gone it still has no entries.
    std::filesystem::remove(p.data / (kRooms + "Rooms.brevan"));
    EXPECT_TRUE(readRoomsList(*brevan::projectFolderOf(p.data.path(), kJob)).missing());
    EXPECT_TRUE(readRoomsList(*brevan::projectFolderOf(p.data.path(), kJob)).entries.empty());
    std::filesystem::remove_all(p.data / kRooms);
    EXPECT_TRUE(readRoomsList(*brevan::projectFolderOf(p.data.path(), kJob)).entries.empty()) << "no Rooms folder";
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(p.data.path(), "").has_value()) << "no project open";
    // Once the Rooms folder is removed, saving the list returns a code other than kOk.
    EXPECT_NE(changeRoomsList(*brevan::projectFolderOf(p.data.path(), kJob), {}, {"101"}).code, files::kOk)
        << "missing folder: the save fails";
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(p.data.path(), "").has_value());
}

TEST(RoomFileTest, HeightThenRowsBlankEntriesLeftOut) {
    Project p;
    // roomRow builds one row's text; kNewRoomQuantity is the quantity a new row starts with.
    const std::string wall = roomRow("Paint", "WALLS", "95", "SF");
    const std::string ceiling = roomRow("Acoustic Tile", "CEILING", kNewRoomQuantity, "SF");
    // The blank entries are left out of the file, so it holds the height line and then only the
    // wall and ceiling rows, each ending in CRLF.
    ASSERT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "101", "8.5", {wall, "", ceiling, ""}),
              files::kOk);
    const std::string bytes = "8.5\r\n" + wall + "\r\n" + ceiling + "\r\n";
    EXPECT_EQ(p.data.read(kRooms + "101.rfs"), bytes);

    // Reading back gives the height from the first line and the rows without blanks; saving those
    // again must give the same bytes.
    RoomLoad back = readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "101");
    ASSERT_TRUE(back.room.has_value());
    EXPECT_EQ(back.code, files::kOk);
    EXPECT_EQ(back.room->height, "8.5");
    EXPECT_EQ(back.room->rows, (std::vector<std::string>{wall, ceiling}));
    ASSERT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "101", back.room->height, back.room->rows),
              files::kOk);
    EXPECT_EQ(p.data.read(kRooms + "101.rfs"), bytes);
}

TEST(RoomFileTest, EdgeFiles) {
    Project p;
    // Only blank entries: the height line alone, loading back with no rows.
    ASSERT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "102", "9", {"", ""}), files::kOk);
    EXPECT_EQ(p.data.read(kRooms + "102.rfs"), "9\r\n");
    RoomLoad only = readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "102");
    ASSERT_TRUE(only.room.has_value());
    EXPECT_TRUE(only.room->rows.empty());

    // A height never entered: an empty first line.
    ASSERT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "103", "", {"row"}), files::kOk);
    EXPECT_EQ(p.data.read(kRooms + "103.rfs"), "\r\nrow\r\n");
    RoomLoad noHeight = readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "103");
    ASSERT_TRUE(noHeight.room.has_value());
    EXPECT_EQ(noHeight.room->height, "");
    EXPECT_EQ(noHeight.room->rows, std::vector<std::string>{"row"});

    struct Case {
        std::string file;
        std::string height;
        std::vector<std::string> rows;
        ErrorCode code;
    };
    // An empty file still gives a room, with an empty height and kInputPastEnd. A height with no
    // line end reads as kOk. Empty lines, whether from "\n", "\r" or "\r\n", are dropped. Quotes,
    // commas and spaces inside a row are kept as they stand.
    const Case cases[] = {
        {"", "", {}, files::kInputPastEnd},
        {"8", "8", {}, files::kOk},
        {"8\n\na, \"b\"\r\n\rc", "8", {"a, \"b\"", "c"}, files::kOk},
        {"  8 \r\n  x  ", "  8 ", {"  x  "}, files::kOk},
    };
    // The same "odd" room file is written over for each case.
    for (const Case& c : cases) {
        p.data.write(kRooms + "odd.rfs", c.file);
        RoomLoad r = readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "odd");
        ASSERT_TRUE(r.room.has_value()) << c.file;
        EXPECT_EQ(r.room->height, c.height) << c.file;
        EXPECT_EQ(r.room->rows, c.rows) << c.file;
        EXPECT_EQ(r.code, c.code) << c.file;
    }
}

// One reading of a room file, whoever reads it: the room finish schedule
// (readRoomFile) and the reports (ProjectReader::roomRows) get the same rows.
TEST(RoomFileTest, TheScheduleAndTheReportsReadTheSameRows) {
    Project p;
    struct Case {
        std::string file;
        std::string height;
        std::vector<std::string> rows;
    };
    // The height line is split at its first comma outside quotes, and the text after that comma
    // becomes the first row. So "8, 9" gives height "8" and row " 9", and "1,234.5" gives height
    // "1" and row "234.5". A quoted comma does not split, as in "\"8, 9\" x". A quote left open
    // does not carry over to the next line. A line of spaces is a row, not a blank.
    const Case cases[] = {
        {"8.5\r\nA\r\n\r\nB\r\n\r\n", "8.5", {"A", "B"}},
        {"8, 9\r\nA", "8", {" 9", "A"}},
        {"8,\r\n\r\nA", "8", {"A"}},
        {" 8 , x, y \r\nA", " 8 ", {" x, y ", "A"}},
        {"\"8, 9\" x, y\r\nA", "\"8, 9\" x", {" y", "A"}},
        {"\"8\"\r\nA", "\"8\"", {"A"}},
        {"\"8\r\nA\r\n\"B", "\"8", {"A", "\"B"}},
        {"1,234.5\r\nA", "1", {"234.5", "A"}},
        {"  8 \r\n  \r\nA", "  8 ", {"  ", "A"}},
        {"\r\nA\r\n", "", {"A"}},
        {"8 \"x\"\r\nA, B", "8 \"x\"", {"A, B"}},
    };
    for (const Case& c : cases) {
        p.data.write(kRooms + "odd.rfs", c.file);
        const RoomLoad schedule = readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "odd");
        ASSERT_TRUE(schedule.room.has_value()) << c.file;
        EXPECT_EQ(schedule.room->height, c.height) << c.file;
        EXPECT_EQ(schedule.room->rows, c.rows) << c.file;
        // A reader is built for each case, so no rows kept from the previous file can affect the
        // reports' result.
        ProjectReader reports(p.data.path(), kJob);  // a reader of its own: nothing kept of the last case
        EXPECT_EQ(reports.roomRows("odd")->rows, c.rows) << c.file;
        EXPECT_EQ(reports.roomRows("odd")->code, schedule.code) << c.file;
        // roomFileLines followed by roomFileOf must give back the RoomFile that was read, so a
        // schedule save reproduces what it loaded.
        EXPECT_EQ(roomFileOf(roomFileLines(schedule.room->height, schedule.room->rows)), *schedule.room)
            << c.file << ": written back, it reads the same";
    }
}

// The height line written: as given, unless it would not read back as the
// height given; then a number with digit groups loses their commas.
TEST(RoomFileTest, AHeightIsWrittenSoThatItReadsBack) {
    // Only heights whose commas split full three-digit groups after a non-empty lead lose their
    // commas: "1,234.5" becomes "1234.5" and "12,345,678" becomes "12345678". "1,23", ",123",
    // "1,234, 5" and "8, 9" are written as given. The blank row between A and B is dropped either
    // way.
    const std::pair<const char*, const char*> cases[] = {
        {"8.5", "8.5"},   {"", ""},         {"1,234.5", "1234.5"},    {"12,345,678", "12345678"}, {"8, 9", "8, 9"},
        {"1,23", "1,23"}, {",123", ",123"}, {"1,234, 5", "1,234, 5"}, {"  8 ", "  8 "},
    };
    for (const auto& [height, written] : cases)
        EXPECT_EQ(roomFileLines(height, {"A", "", "B"}), (std::vector<std::string>{written, "A", "B"})) << height;
}

TEST(RoomFileTest, MissingRoomsAndOtherLetterCase) {
    Project p;
    // A room with no file gives no room and kFileNotFound.
    RoomLoad none = readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "201");
    EXPECT_FALSE(none.room.has_value()) << "a room with no file yet: the window keeps its height";
    EXPECT_EQ(none.code, files::kFileNotFound);

    // The file is found whatever the letter case of the room name; a save under "lobby" writes
    // over the existing Lobby.rfs instead of adding a second file.
    ASSERT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "Lobby", "10", {"x"}), files::kOk);
    RoomLoad other = readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "LOBBY");
    ASSERT_TRUE(other.room.has_value()) << "the same file in other letter case";
    ASSERT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "lobby", "11", {"y"}), files::kOk);
    EXPECT_EQ(p.data.read(kRooms + "Lobby.rfs"), "11\r\ny\r\n");
    EXPECT_FALSE(p.data.exists(kRooms + "lobby.rfs"));

    // With no Rooms folder, the read gives no room, and the save returns kPathNotFound, which
    // shows it does not make the folder.
    std::filesystem::remove_all(p.data / kRooms);
    EXPECT_FALSE(readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "Lobby").room.has_value());
    EXPECT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "Lobby", "10", {"x"}), files::kPathNotFound);
}

TEST(RoomFileTest, UnsafeNamesAndFailedSaves) {
    Project p;
    // Empty names, dot names, names with either slash, and names with a line break are all refused
    // with kBadFileName, both when saving and when reading.
    for (const char* room : {"", ".", "..", "../../x", "a/b", "a\\b", "new\nline"}) {
        EXPECT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), room, "8", {"x"}), files::kBadFileName)
            << room;
        EXPECT_EQ(readRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), room).code, files::kBadFileName) << room;
    }
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(p.data.path(), "").has_value()) << "no project open";
    // No refused name left a file at the top of the data folder.
    EXPECT_FALSE(p.data.exists("x.rfs"));

    // A file that cannot be replaced keeps what it held, and the save says so.
    ASSERT_EQ(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "101", "8", {"x"}), files::kOk);
    ::chmod((p.data / (kRooms + "101.rfs")).c_str(), 0444);
    EXPECT_NE(saveRoomFile(*brevan::projectFolderOf(p.data.path(), kJob), "101", "9", {"y"}), files::kOk);
    EXPECT_EQ(p.data.read(kRooms + "101.rfs"), "8\r\nx\r\n");
}

TEST(RoomHeight, WhatASaveWritesAsTheHeight) {
    struct Case {
        ScheduleMode mode;
        const char* box;
        const char* kept;
        const char* written;
        const char* boxAfter;
    };
    // In Entry and None modes, a non-empty box is written. An empty box writes the kept height and
    // is filled with it. In Walk mode the box holds a width, so the kept height is always written,
    // and the box changes only when it is empty: Walk "12" with kept "8" writes "8" and leaves
    // "12".
    const Case cases[] = {
        {ScheduleMode::Entry, "9", "8", "9", "9"}, {ScheduleMode::Entry, "", "8", "8", "8"},
        {ScheduleMode::Entry, "", "", "", ""},     {ScheduleMode::Walk, "12", "8", "8", "12"},  // the box holds a width
        {ScheduleMode::Walk, "", "8", "8", "8"},   {ScheduleMode::None, "9", "8", "9", "9"},
    };
    for (const Case& c : cases) {
        std::string box = c.box;
        EXPECT_EQ(roomHeightToSave(c.mode, box, c.kept), c.written) << static_cast<int>(c.mode) << " " << c.box;
        EXPECT_EQ(box, c.boxAfter) << static_cast<int>(c.mode) << " " << c.box;
    }
}

// Surface names live in Areas.brevan at the top of the data folder, one whole line each, with no
// "True" lines. Blank names and names with spaces or commas are written and read back unchanged.
TEST(SurfaceNames, WholeLinesInTheDataFolder) {
    TempFolder data;
    EXPECT_TRUE(readSurfaceNames(data.path()).missing());
    ASSERT_EQ(changeSurfaceNames(data.path(), {}, {"CEILING", "WALLS, N", "", " FLOOR "}).code, files::kOk);
    EXPECT_EQ(data.read("Areas.brevan"), "CEILING\r\nWALLS, N\r\n\r\n FLOOR \r\n");
    EXPECT_EQ(readSurfaceNames(data.path()).entries, (std::vector<std::string>{"CEILING", "WALLS, N", "", " FLOOR "}));
}

}  // namespace
}  // namespace brevan::takeoff
