// The report side's loaders over small project folders.
#include "model/reports/report_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace brevan::reports {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

constexpr const char* kJob = "07-2503001";
const std::string kProject = "Projects/07-2503001/";

// Names that must never reach a path, though a file of that spelling lies
// where a careless join would find it.
const Lines kUnsafeNames = {"..", ".", "../Secret", "ATOs/../Secret", "a\\b", "", std::string("a\x01", 2)};

TEST(LoadAreas, FirstLineOfEachPair) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    ReportInputs in;
    in.areas = {"stale"};
    in.errCode = 62;
    loadAreas(in, project);
    EXPECT_TRUE(in.areas.empty()) << "no file: no areas";
    EXPECT_EQ(in.errCode, 0);

    data.write(kProject + "ATOs/Areas.brevan", "Lobby\r\nTrue\r\n Room 2 \r\nTrue\r\n");
    loadAreas(in, project);
    EXPECT_EQ(in.areas, (Lines{"Lobby", " Room 2 "}));
}

TEST(LoadRooms, MissingListKeepsItsCodeAndALastNameWithoutTrueIsKept) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    ReportInputs in;
    loadRooms(in, project);
    EXPECT_TRUE(in.roomsList.empty());
    EXPECT_EQ(in.errCode, files::kPathNotFound) << "no Rooms folder";
    data.write(kProject + "Rooms/101.rfs", "8\r\n");
    loadRooms(in, project);
    EXPECT_EQ(in.errCode, files::kFileNotFound);

    data.write(kProject + "Rooms/Rooms.brevan", "101\r\nTrue\r\n102\r\n");
    loadRooms(in, project);
    EXPECT_EQ(in.roomsList, (Lines{"101", "102"}));
    EXPECT_EQ(in.errCode, 0) << "the rooms read are walked";

    takeoff::ProjectReader unsafe(data.path(), "..");
    loadRooms(in, unsafe);
    EXPECT_TRUE(in.roomsList.empty());
    EXPECT_NE(in.errCode, 0);
}

TEST(LoadArea, EveryLineWholeAtTheWalkPosition) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "ATOs/Lobby.ato", "first\r\n");
    data.write(kProject + "ATOs/Room 2.ato", "Paint, Flat            1250 SF\r\n\r\n  Base  \r\n");
    ReportInputs in;
    in.areas = {"Lobby", "Room 2"};
    in.walkIndex = 1;
    in.errCode = 53;
    loadArea(in, project);
    EXPECT_EQ(in.area, (Lines{"Paint, Flat            1250 SF", "", "  Base  "}));
    EXPECT_EQ(in.errCode, 0);

    in.walkIndex = 2;  // past the list
    loadArea(in, project);
    EXPECT_TRUE(in.area.empty());
    EXPECT_EQ(in.errCode, 0);
}

TEST(LoadArea, UnsafeNamesOpenNothing) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Secret.ato", "outside\r\n");
    data.write(kProject + "ATOs/a/b.ato", "outside\r\n");
    for (const std::string& name : kUnsafeNames) {
        ReportInputs in;
        in.areas = {name};
        loadArea(in, project);
        EXPECT_TRUE(in.area.empty()) << name;
    }
}

TEST(LoadRoom, HeightDroppedRowsWhole) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Rooms/101.rfs",
               "8.5\r\nPaint                Wall               120.5 SF\r\nBase                 Base                  "
               "40 LF\r\n");
    ReportInputs in;
    in.roomsList = {"101"};
    loadRoom(in, project);
    EXPECT_EQ(in.roomList, (Lines{"Paint                Wall               120.5 SF",
                                  "Base                 Base                  40 LF"}));
    EXPECT_EQ(in.errCode, 0);

    in.roomsList = {"102"};
    loadRoom(in, project);
    EXPECT_TRUE(in.roomList.empty());
    EXPECT_EQ(in.errCode, files::kFileNotFound);
}

TEST(LoadRoom, UnsafeNamesOpenNothing) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Secret.rfs", "8\r\noutside\r\n");
    data.write(kProject + "Rooms/a/b.rfs", "8\r\noutside\r\n");
    for (const std::string& name : kUnsafeNames) {
        ReportInputs in;
        in.roomsList = {name};
        loadRoom(in, project);
        EXPECT_TRUE(in.roomList.empty()) << name;
        EXPECT_NE(in.errCode, 0) << name;
    }
}

TEST(SystemTitleRule, WhichSystemIsOpened) {
    ReportInputs in;
    in.systemName = "Named";
    in.description = {"First", "Walked"};
    in.walkIndex = 1;
    struct Case {
        std::string reporter, reporter1, reporterLine1;
        std::string loadSystem, loadSystem1;
    };
    const std::vector<Case> cases = {
        {"Recap Sheet", "", "", "Walked", "Walked"},
        {"BreakDown", "BreakDown", "", "Walked", "Walked"},
        {"", "", "", "Named", "Walked"},
        {"Bill Of Materials", "Bill Of Materials", "", "Named", "Named"},
        {"Area/Room Detailed Report", "Area/Room Detailed Report", "", "Named", "Named"},
        {"Billing Help", "Billing Help", "", "Named", "Named"},
        {"Project Manager", "", "Field Copy", "Named", "Named"},
        {"project manager", "Project Manager ", "Field copy", "Walked", "Walked"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadSystemName(in, c.reporter), c.loadSystem) << c.reporter;
        EXPECT_EQ(loadSystem1Name(in, c.reporter1, c.reporterLine1), c.loadSystem1)
            << c.reporter1 << "|" << c.reporterLine1;
    }
    in.walkIndex = 5;
    EXPECT_EQ(loadSystemName(in, "Recap Sheet"), "") << "past the takeoff sum";
}

TEST(LoadSystem, HeaderNotesAndRecords) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Systems/Paint.sys",
               "Paint\r\nSF\r\n0\r\n255000000\r\nnote 1\r\nnote 2\r\nnote 3\r\n\x01\r\n\r\n\r\nPrimer\r\nGAL\r\n");
    data.write("Systems/Tile.sys", "Tile\r\nSF\r\n9\r\n000000255\r\n\x01\r\n\r\n\r\n");  // the library's only
    ReportInputs in;
    in.description = {"Paint", "Tile"};
    std::string lineColor = "000255000";
    loadSystem(in, project, "Recap Sheet", lineColor);
    EXPECT_EQ(pricing::linesOf(in.system), (Lines{"Primer", "GAL"}));
    EXPECT_EQ(in.sysUnits, "SF");
    EXPECT_EQ(in.sysUnitPrice, "0");
    EXPECT_EQ(lineColor, "255000000");

    in.walkIndex = 1;
    loadSystem(in, project, "Recap Sheet", lineColor);
    EXPECT_TRUE(in.system.empty());
    EXPECT_EQ(in.sysUnits, "") << "not the last system's";
    EXPECT_EQ(in.sysUnitPrice, "");
    EXPECT_EQ(lineColor, "255000000") << "kept";
    EXPECT_EQ(in.errCode, 0);

    in.systemName = "Paint";
    loadSystem1(in, project, "", "Field Copy", lineColor);
    EXPECT_EQ(pricing::linesOf(in.system), (Lines{"Primer", "GAL"}));
}

TEST(LoadSystem, WithoutMarkerNoRecords) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Systems/Odd.sys", "Odd\r\nLF\r\n2.5\r\nNoColor\r\nnote\r\nPrimer\r\nGAL\r\n");
    ReportInputs in;
    std::string lineColor;
    loadSystemNamed(in, project, "Odd", lineColor);
    EXPECT_TRUE(in.system.empty());
    EXPECT_EQ(in.sysUnitPrice, "2.5");
    EXPECT_EQ(lineColor, "NoColor");
}

TEST(LoadSystem, UnsafeNamesOpenNothing) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    const std::string file = "Secret\r\nSF\r\n1\r\n255000000\r\n\x01\r\n\r\n\r\nPrimer\r\n";
    data.write(kProject + "Secret.sys", file);
    data.write(kProject + "Systems/a/b.sys", file);
    for (const std::string& name : kUnsafeNames) {
        ReportInputs in;
        in.sysUnits = "stale";
        std::string lineColor = "kept";
        loadSystemNamed(in, project, name, lineColor);
        EXPECT_TRUE(in.system.empty()) << name;
        EXPECT_EQ(in.sysUnits, "") << name;
        EXPECT_EQ(lineColor, "kept") << name;
    }
}

TEST(LoadoiList, WholeTrimmedLinesACommaStays) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    ReportInputs in;
    in.oiList = {"stale"};
    loadoiList(in, project);
    EXPECT_TRUE(in.oiList.empty());

    data.write(kProject + "oItems.brevan", "  Permit, city          150.00  \r\nBond                   75.50\r\n");
    loadoiList(in, project);
    EXPECT_EQ(in.oiList, (Lines{"Permit, city          150.00", "Bond                   75.50"}));
}

TEST(ItemAmount, TheNumberThatEndsTheLine) {
    struct Case {
        std::string line;
        double amount;
    };
    const std::vector<Case> cases = {
        {"Bond                   75.50", 75.5},
        {"A very long item name beyond twenty 12345.67", 12345.67},
        {"Dumpster rental for the whole job   1250.00   ", 1250},
        {"Permit, city          150.00", 150},
        {"                        -.05", -0.05},
        {"99.00", 99},
        {"No price", 0},
        {"   ", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(itemAmount(c.line), c.amount) << "[" << c.line << "]";
}

TEST(LoadAdj, OneValueOrNoneAndMissingHidesTheWindow) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Adjustment.brevan", "-250.00\r\n");
    ReportInputs in;
    EXPECT_FALSE(loadAdj(in, project));
    EXPECT_EQ(in.adjustment, "-250.00");

    TempFolder other;
    other.write("Projects/07-2503002/Markups.brevan", "0\r\n");
    takeoff::ProjectReader another(other.path(), "07-2503002");
    EXPECT_TRUE(loadAdj(in, another));
    EXPECT_EQ(in.adjustment, "") << "not the last project's";

    in.adjustment = "stale";
    takeoff::ProjectReader unsafe(data.path(), "..");
    EXPECT_FALSE(loadAdj(in, unsafe));
    EXPECT_EQ(in.adjustment, "");
}

}  // namespace
}  // namespace brevan::reports
