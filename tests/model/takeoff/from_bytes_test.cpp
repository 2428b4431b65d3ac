// The loaders' parsers of bytes in memory give what the loaders give for a
// file holding the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "model/pricing/catalogue_lists.h"
#include "model/takeoff/adjustment.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/project_reader.h"
#include "model/takeoff/room_files.h"
#include "model/takeoff/system_lookup.h"
#include "model/takeoff/takeoff_files.h"

namespace brevan::takeoff {
namespace {

using testing::TempFolder;

// Project identifier whose folder is kProject; the files it resolves to are written by the test.
constexpr const char* kJob = "07-2503001";
const std::string kProject = "Projects/07-2503001/";

// Files as the loaders meet them: every line ending, blanks, quotes,
// commas, empty lines, no last line end, an empty file, a long line.
const std::vector<std::string>& fileCases() {
    // Built once on first call; the cases include bare LF and CR endings, a quoted field spanning
    // a line end, a line without a final end, and a 100000-character line.
    static const std::vector<std::string> cases = {
        "",
        "\r\n",
        "10\r\nTrue\r\nLobby\nTrue\rEast, 2\r\nTrue",
        "  Board  \r\n\r\n\t Tape \t\r\n\"quoted, with comma\" tail,next\r\n",
        "\"runs on\r\nto here\" , 12.5\r\n  -75.5 \r\n",
        "8'\r\nWall                 Paint      120.00         SF\r\n\r\nCeiling\r\n",
        "Name\r\nSF\r\n1.25\r\n255000000\r\nnotes\r\n",
        std::string(100000, 'w') + "\r\nshort",
    };
    return cases;
}

// For each reading mode, parseListFile on the bytes must give the entries and code that
// readListFile gives for a file of the same bytes.
TEST(FromBytes, ListFilesReadEveryWay) {
    TempFolder data;
    for (ListReading how : {ListReading::Lines, ListReading::TrimmedLines, ListReading::Fields, ListReading::Pairs}) {
        for (const std::string& bytes : fileCases()) {
            SCOPED_TRACE(bytes.substr(0, 40));
            data.write("list.brevan", bytes);
            const ListLoad disk = readListFile(data / "list.brevan", how);
            const ListLoad memory = parseListFile(bytes, how);
            EXPECT_EQ(memory.entries, disk.entries);
            EXPECT_EQ(memory.code(), disk.code());
        }
    }
    // Two lines per entry, the second dropped.
    EXPECT_EQ(parseListFile("101\r\nTrue\r\nLobby\r\nTrue\r\n", ListReading::Pairs).entries,
              (std::vector<std::string>{"101", "Lobby"}));
    // The catalogue parser makes one entry of each line, so two lines give two entries.
    EXPECT_EQ(pricing::parseList("Board\r\n  Tape\r\n").size(), 2u);
}

// The same bytes go into a room, area, adjustment, system and materials file, and each reader's
// result is compared with its in-memory parser's.
TEST(FromBytes, RoomAreaAdjustmentSystemAndCatalogueFiles) {
    TempFolder data;
    for (const std::string& bytes : fileCases()) {
        SCOPED_TRACE(bytes.substr(0, 40));
        data.write(kProject + "Rooms/Room.rfs", bytes);
        data.write(kProject + "ATOs/Area.ato", bytes);
        data.write(kProject + "Adjustment.brevan", bytes);
        data.write(kProject + "Systems/Sys.sys", bytes);
        data.write("Materials.brevan", bytes);
        // The folder is resolved after the files are written, so its readers see them.
        const ProjectFolder folder = *projectFolderOf(data.path(), kJob);

        const RoomLoad room = readRoomFile(folder, "Room");
        const RoomLoad roomBytes = parseRoomFile(bytes);
        // Both room loads must hold a room, even for an empty file, before their fields are
        // compared.
        ASSERT_TRUE(room.room && roomBytes.room);
        EXPECT_EQ(roomBytes.room->height, room.room->height);
        EXPECT_EQ(roomBytes.room->rows, room.room->rows);
        EXPECT_EQ(roomBytes.code, room.code);

        ProjectReader reader(data.path(), kJob);
        const std::shared_ptr<const RoomRows> rows = reader.roomRows("Room");
        const RoomRows rowsBytes = parseRoomRows(bytes);
        EXPECT_EQ(rowsBytes.rows, rows->rows);
        EXPECT_EQ(rowsBytes.code, rows->code);
        // The reader's area rows keep lines as written, whereas readAreaFile trims them; each is
        // checked against the matching reading mode.
        EXPECT_EQ(parseListFile(bytes, ListReading::Lines).entries, reader.areaRows("Area")->entries);
        EXPECT_EQ(parseListFile(bytes, ListReading::TrimmedLines).entries, readAreaFile(folder, "Area").entries);

        const AdjustmentLoad adjustment = readAdjustment(folder);
        const AdjustmentLoad adjustmentBytes = parseAdjustment(bytes);
        EXPECT_EQ(adjustmentBytes.text, adjustment.text);
        EXPECT_EQ(adjustmentBytes.code, adjustment.code);

        // readSystemHead and parseSystemHead report through an out-parameter, so both start at kOk
        // to be compared afterwards.
        ErrorCode code = files::kOk, codeBytes = files::kOk;
        const std::optional<SystemHead> head = readSystemHead(data / (kProject + "Systems/Sys.sys"), &code);
        const std::optional<SystemHead> headBytes = parseSystemHead(bytes, &codeBytes);
        ASSERT_TRUE(head && headBytes);
        EXPECT_EQ(headBytes->name, head->name);
        EXPECT_EQ(headBytes->units, head->units);
        EXPECT_EQ(headBytes->unitPrice, head->unitPrice);
        EXPECT_EQ(headBytes->lineColor, head->lineColor);
        EXPECT_EQ(codeBytes, code);

        EXPECT_EQ(pricing::parseList(bytes), pricing::readList(data / "Materials.brevan"));
    }
    // What each gives of a plain file.
    const RoomLoad room = parseRoomFile("8'\r\nWall row\r\n\r\nCeiling row\r\n");
    // The first line of a room file is its height, and the remaining non-empty lines are its rows.
    EXPECT_EQ(room.room->height, "8'");
    EXPECT_EQ(room.room->rows, (std::vector<std::string>{"Wall row", "Ceiling row"}));
    // parseRoomRows keeps the text after the first comma of the first line, untrimmed, as a row:
    // "8', 9" gives " 9".
    EXPECT_EQ(parseRoomRows("8', 9\r\nWall row\r\n\r\n").rows, (std::vector<std::string>{" 9", "Wall row"}));
    EXPECT_EQ(parseAdjustment("  -75 , 3\r\n").text, "-75");
    // A quoted system name loses its quotes and keeps the comma inside them.
    EXPECT_EQ(parseSystemHead("\"Board, 1/2\"\r\nSF\r\n1.25\r\n255000000\r\n")->name, "Board, 1/2");
}

}  // namespace
}  // namespace brevan::takeoff
