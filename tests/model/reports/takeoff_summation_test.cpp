// The takeoff summed by system, and the quantities report, over small
// project folders.
#include "model/reports/takeoff_summation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/reports/report_request.h"
#include "support/temp_folder.h"

namespace brevan::reports {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

constexpr const char* kJob = "07-2503001";
const std::string kProject = "Projects/07-2503001/";

std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}
std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}
// Rows as the takeoff windows write them. Room: the name in 21 columns, the
// surface in 11, the quantity right-aligned in 14, a blank, the units.
// Area: the name, the quantity ending in column 35, a blank, the units.
std::string roomRow(const std::string& name, const std::string& surface, const std::string& quantity,
                    const std::string& units) {
    return padded(name, 21) + padded(surface, 11) + rightAligned(quantity, 14) + " " + units;
}
std::string areaRow(const std::string& name, const std::string& quantity, const std::string& units) {
    return padded(name, 20) + rightAligned(quantity, 15) + " " + units;
}
std::string file(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

TEST(TakeoffRowCuts, RoomAndAreaColumns) {
    struct Case {
        const char* what;
        bool room;
        std::string row;
        std::string name, firstQuantity;
        double laterQuantity;
        std::string units;
    };
    const std::vector<Case> cases = {
        {"room row", true, roomRow("Paint, Flat", "Wall", "120.5", "SF"), "Paint, Flat", "120.5", 120.5, "SF"},
        {"room row, a comma ends the number", true, roomRow("Paint", "Wall", "1,234.5", "SF"), "Paint", "1,234.5", 1,
         "SF"},
        {"room row without a number", true, roomRow("Paint", "Wall", "", "SF"), "Paint", "", 0, "SF"},
        // 45 characters: columns 33-42 the quantity, a blank, the units in 44-45.
        {"room row of 45 characters", true, padded("Grout", 21) + padded("Floor", 11) + rightAligned("12", 10) + " SF",
         "Grout", "12 SF", 12, "SF"},
        {"room row of 43 characters", true, padded("Grout", 21) + padded("Floor", 11) + rightAligned("12", 10) + " ",
         "Grout", "12", 12, ""},
        {"area row", false, areaRow("Tile", "200", "SF"), "Tile", "200", 200, "SF"},
        // Column 21 belongs to the later rows' cut only: "1" then "200" reads 1200.
        {"area row, a digit in column 21", false, padded("Tile", 20) + "1" + rightAligned("200", 14) + " SF", "Tile",
         "200", 1200, "SF"},
        {"area row, long units", false, areaRow("Tile", "7", "  SQ FT  "), "Tile", "7", 7, "SQ FT"},
    };
    for (const Case& c : cases) {
        const SummedRow r = c.room ? cutRoomRow(c.row) : cutAreaRow(c.row);
        EXPECT_EQ(r.name, c.name) << c.what;
        EXPECT_EQ(r.firstQuantity, c.firstQuantity) << c.what;
        EXPECT_EQ(r.laterQuantity, c.laterQuantity) << c.what;
        EXPECT_EQ(r.units, c.units) << c.what;
    }
}

// Two rooms and two areas. Worked by hand:
//   Paint  101 120.5 SF, 102 30 SY, Lobby 100 GAL  -> 250.5  SF  (first room row's units)
//   Base   101 40 LF                                -> 40     LF
//   Trim   101 12.5, 102 .25                        -> 12.75  LF
//   paint  102 10 SF (case differs: its own system) -> 10     SF
//   Caulk  102 0 LF                                 -> 0      LF  (listed)
//   Seal   102 .25 twice                            -> .5     GAL
//   Tile   Lobby 200, Hall 50 (areas only, last)    -> 250    SF
// The blank rows (one in room 101, one in the Hall) are empty slots and no
// system.
void writeProject(const TempFolder& data) {
    data.write(kProject + "Rooms/Rooms.brevan", file({"101", "True", "102", "True"}));
    data.write(kProject + "Rooms/101.rfs",
               file({"8.5", roomRow("Paint", "Wall", "120.5", "SF"), roomRow("Base", "Base", "40", "LF"), "  ",
                     roomRow("Trim", "Door", "12.5", "LF")}));
    data.write(kProject + "Rooms/102.rfs",
               file({"9", roomRow("Trim", "Door", ".25", "LF"), roomRow("paint", "Wall", "10", "SF"),
                     roomRow("Paint", "CLNG", "30", "SY"), roomRow("Caulk", "Joint", "0", "LF"),
                     roomRow("Seal", "Floor", ".25", "GAL"), roomRow("Seal", "Base", ".25", "GAL")}));
    data.write(kProject + "ATOs/Areas.brevan", file({"Lobby", "True", "Hall", "True"}));
    data.write(kProject + "ATOs/Lobby.ato", file({areaRow("Tile", "200", "SF"), areaRow("Paint", "100", "GAL")}));
    data.write(kProject + "ATOs/Hall.ato", file({"", areaRow("Tile", "50", "SF")}));
}

// The sum's names, quantities and units, each as a list.
struct Summed {
    Lines description, quantity, units;
};
Summed summed(takeoff::ProjectReader& project) {
    Summed out;
    for (const SummedSystem& s : takeoffSum(project)) {
        out.description.push_back(s.name);
        out.quantity.push_back(s.quantity);
        out.units.push_back(s.units);
    }
    return out;
}

// The quantities report as the program makes it.
Lines quantitiesOf(takeoff::ProjectReader& project) {
    ReportRequest request;
    request.kind = ReportKind::Quantities;
    return buildReport(request, project).lines;
}

TEST(TakeoffSum, RoomsThenAreasByFirstMeeting) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    writeProject(data);
    const Summed in = summed(project);
    EXPECT_EQ(in.description, (Lines{"Paint", "Base", "Trim", "paint", "Caulk", "Seal", "Tile"}));
    EXPECT_EQ(in.quantity, (Lines{"250.5", "40", "12.75", "10", "0", ".5", "250"}));
    EXPECT_EQ(in.units, (Lines{"SF", "LF", "LF", "SF", "LF", "GAL", "SF"}));
}

TEST(TakeoffSum, FirstRowTextKeptLaterRowsSummedAsNumberText) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Rooms/Rooms.brevan", file({"101", "True"}));
    // "0012.50" stays as written while alone; a sum is number text:
    // 12.5 + .25 = 12.75. A first row without a number keeps its empty text.
    data.write(kProject + "Rooms/101.rfs",
               file({"8", roomRow("Trim", "Door", "0012.50", "LF"), roomRow("Paint", "Wall", "", "SF"),
                     roomRow("Base", "Base", "0012.50", "LF")}));
    data.write(kProject + "ATOs/Areas.brevan", file({"Lobby", "True"}));
    data.write(kProject + "ATOs/Lobby.ato", file({areaRow("Trim", ".25", "LF")}));
    EXPECT_EQ(summed(project).quantity, (Lines{"12.75", "", "0012.50"}));
}

TEST(TakeoffSum, RoomsThatCannotBeReadGiveNoRows) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "ATOs/Areas.brevan", file({"Lobby", "True"}));
    data.write(kProject + "ATOs/Lobby.ato", file({areaRow("Tile", "200", "SF")}));
    data.write(kProject + "Rooms/101.rfs", file({"8", roomRow("Paint", "Wall", "5", "SF")}));
    data.write(kProject + "Secret.rfs", file({"8", roomRow("Secret", "Wall", "5", "SF")}));
    EXPECT_EQ(summed(project).description, (Lines{"Tile"})) << "no room list: the areas alone";

    // A room without its file, an unsafe name, then a room that is read.
    data.write(kProject + "Rooms/Rooms.brevan", file({"103", "True", "../Secret", "True", "101", "True"}));
    const Summed in = summed(project);
    EXPECT_EQ(in.description, (Lines{"Paint", "Tile"}));
    EXPECT_EQ(in.quantity, (Lines{"5", "200"}));
}

TEST(Quantities, OneLinePerSystemQuantityEndingInColumn32) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    writeProject(data);
    const Lines report = quantitiesOf(project);
    const Lines expected = {
        "Quantities",
        "",
        "Paint                      250.5 SF",
        "Base                          40 LF",
        "Trim                       12.75 LF",
        "paint                         10 SF",
        "Caulk                          0 LF",
        "Seal                          .5 GAL",
        "Tile                         250 SF",
    };
    EXPECT_EQ(report, expected);
}

TEST(Quantities, AnAreaListedInSeveralLetterCasesCountsItsFileOnce) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    // Three names, one file: on a disk that ignores case they are one area.
    data.write(kProject + "ATOs/Areas.brevan",
               file({"Lobby", "True", "LOBBY", "True", "lobby", "True", "Hall", "True"}));
    data.write(kProject + "ATOs/Lobby.ato", file({areaRow("Base", "21", "LF")}));
    data.write(kProject + "ATOs/Hall.ato", file({areaRow("Base", "4", "LF")}));
    EXPECT_EQ(quantitiesOf(project), (Lines{"Quantities", "", "Base                          25 LF"}));
}

TEST(Quantities, NoRoomsAndNoAreas) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    EXPECT_EQ(quantitiesOf(project), (Lines{"Quantities", ""}));
}

TEST(QuantityLine, Layout) {
    struct Case {
        std::string name, quantity, units, line;
    };
    const std::vector<Case> cases = {
        // 20 + 6 characters: six blanks, the quantity ends in column 32.
        {"Paint, Flat Latex 2c", "1234.5", "SF", "Paint, Flat Latex 2c      1234.5 SF"},
        {"", "", "", std::string(32, ' ') + " "},
        // 32 characters exactly: no blank left; beyond that one blank parts them.
        {"Paint, Flat Latex 2c", "123456789012", "SF", "Paint, Flat Latex 2c123456789012 SF"},
        {"Paint, Flat Latex 2c", "1234567890123", "SF", "Paint, Flat Latex 2c 1234567890123 SF"},
    };
    for (const Case& c : cases) EXPECT_EQ(quantityLine(c.name, c.quantity, c.units), c.line) << c.name << c.quantity;
}

}  // namespace
}  // namespace brevan::reports
