// What the report builders read of a project, over small project folders:
// the area and room lists, each area's and room's rows, and the project's
// systems, each with its colour told in the report made.
#include "model/reports/report_systems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pricing/system_file.h"
#include "model/reports/report_request.h"
#include "model/reports/project_fixture.h"

namespace brevan::reports {
namespace {

using namespace fixture;

// Names that must never reach a path, though a file of that spelling lies
// where a careless join would find it.
const Lines kUnsafeNames = {"..", ".", "../Secret", "ATOs/../Secret", "a\\b", "", std::string("a\x01", 2)};

TEST(AreaNames, FirstLineOfEachPair) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    EXPECT_TRUE(areaNames(project).empty()) << "no file: no areas";

    // The areas file alternates a name line and a flag line. Names are kept untrimmed, as " Room 2
    // " shows.
    data.write(kProject + "ATOs/Areas.brevan", "Lobby\r\nTrue\r\n Room 2 \r\nTrue\r\n");
    EXPECT_EQ(areaNames(project), (Lines{"Lobby", " Room 2 "}));
}

TEST(RoomList, MissingListKeepsItsCodeAndALastNameWithoutTrueIsKept) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    EXPECT_TRUE(project.rooms()->entries.empty());
    // With no Rooms folder the code is kPathNotFound. Once the folder exists without its list
    // file, the code is kFileNotFound.
    EXPECT_EQ(project.rooms()->openCode, files::kPathNotFound) << "no Rooms folder";
    data.write(kProject + "Rooms/101.rfs", "8\r\n");
    EXPECT_EQ(project.rooms()->openCode, files::kFileNotFound);

    // The last name has no "True" line after it and is still listed.
    data.write(kProject + "Rooms/Rooms.brevan", "101\r\nTrue\r\n102\r\n");
    EXPECT_EQ(project.rooms()->entries, (Lines{"101", "102"}));
    EXPECT_EQ(project.rooms()->openCode, files::kOk) << "the rooms read are walked";

    // The job ".." gives no rooms and a code other than kOk.
    takeoff::ProjectReader unsafe(data.path(), "..");
    EXPECT_TRUE(unsafe.rooms()->entries.empty());
    EXPECT_NE(unsafe.rooms()->openCode, files::kOk);
}

TEST(AreaRows, EveryLineWhole) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "ATOs/Lobby.ato", "first\r\n");
    // Every line of an area file is kept whole, empty and blank-padded lines included.
    data.write(kProject + "ATOs/Room 2.ato", "Paint, Flat            1250 SF\r\n\r\n  Base  \r\n");
    EXPECT_EQ(project.areaRows("Room 2")->entries, (Lines{"Paint, Flat            1250 SF", "", "  Base  "}));
    EXPECT_TRUE(project.areaRows("Hall")->entries.empty()) << "an area without its file";
}

// Files are placed where joining a bad name would reach, as "../Secret" would reach Secret.ato and
// "a\\b" would reach a/b.ato. Each lookup must still return no rows.
TEST(AreaRows, UnsafeNamesOpenNothing) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Secret.ato", "outside\r\n");
    data.write(kProject + "ATOs/a/b.ato", "outside\r\n");
    for (const std::string& name : kUnsafeNames) EXPECT_TRUE(project.areaRows(name)->entries.empty()) << name;
}

TEST(RoomRows, HeightDroppedRowsWhole) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    // The first line of a room file, the height, is dropped; the rows after it are kept whole.
    data.write(kProject + "Rooms/101.rfs",
               "8.5\r\nPaint                Wall               120.5 SF\r\nBase                 Base                  "
               "40 LF\r\n");
    EXPECT_EQ(project.roomRows("101")->rows, (Lines{"Paint                Wall               120.5 SF",
                                                    "Base                 Base                  40 LF"}));
    EXPECT_EQ(project.roomRows("101")->code, files::kOk);

    // A room with no file gives no rows and kFileNotFound.
    EXPECT_TRUE(project.roomRows("102")->rows.empty());
    EXPECT_EQ(project.roomRows("102")->code, files::kFileNotFound);
}

TEST(RoomRows, UnsafeNamesOpenNothing) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Secret.rfs", "8\r\noutside\r\n");
    data.write(kProject + "Rooms/a/b.rfs", "8\r\noutside\r\n");
    for (const std::string& name : kUnsafeNames) {
        EXPECT_TRUE(project.roomRows(name)->rows.empty()) << name;
        EXPECT_NE(project.roomRows(name)->code, files::kOk) << name;
    }
}

TEST(ReportSystem, HeaderNotesAndRecordsOfTheProjectsCopyOnly) {
    TempFolder data;
    // The layout is name, units, unit price, colour, then note lines up to the marker line. After
    // the marker and the two lines that follow it come the records, here Primer and GAL.
    data.write(kProject + "Systems/Paint.sys",
               "Paint\r\nSF\r\n0\r\n255000000\r\nnote 1\r\nnote 2\r\nnote 3\r\n\x01\r\n\r\n\r\nPrimer\r\nGAL\r\n");
    // This copy lies in the Systems folder at the data root, outside the project, so a project's
    // report does not read it.
    data.write("Systems/Tile.sys", "Tile\r\nSF\r\n9\r\n000000255\r\n\x01\r\n\r\n\r\n");  // the library's only
    {
        takeoff::ProjectReader project(data.path(), kJob);
        ReportSystems systems(project);
        const ReportSystem& paint = systems.system("Paint");
        EXPECT_TRUE(paint.read);
        EXPECT_EQ(pricing::linesOf(paint.records), (Lines{"Primer", "GAL"}));
        EXPECT_EQ(paint.units, "SF");
        EXPECT_EQ(paint.unitPrice, "0");
        EXPECT_EQ(paint.lineColor, "255000000");

        const ReportSystem& tile = systems.system("Tile");
        EXPECT_FALSE(tile.read);
        EXPECT_TRUE(tile.records.empty());
        // A system that is not read leaves its fields empty instead of keeping the values of the
        // system read before it.
        EXPECT_EQ(tile.units, "") << "not the last system's";
        EXPECT_EQ(tile.unitPrice, "");
        // Looking up Tile unsuccessfully does not replace Paint as the last system read.
        EXPECT_EQ(systems.lastRead(), &paint) << "the last system that could be read";
    }
    // A report of rows of both: only the system read tells its colour.
    data.write(kProject + "ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    // Recap, work sheet and bill of materials over rows of both systems each report only Paint's
    // colour.
    data.write(kProject + "ATOs/Lobby.ato", file({areaRow("Paint", "100", "SF"), areaRow("Tile", "200", "SF")}));
    takeoff::ProjectReader project(data.path(), kJob);
    for (const ReportKind kind : {ReportKind::Recap, ReportKind::WorkSheet, ReportKind::BillOfMaterials}) {
        ReportRequest request;
        request.kind = kind;
        EXPECT_EQ(buildReport(request, project).colours, (SystemColours{{"Paint", "255000000"}}))
            << static_cast<int>(kind);
    }
}

TEST(ReportSystem, WithoutMarkerNoRecords) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    // Without the marker line there are no records. The price and the colour are still read, and
    // "NoColor" is still reported among the colours.
    data.write(kProject + "Systems/Odd.sys", "Odd\r\nLF\r\n2.5\r\nNoColor\r\nnote\r\nPrimer\r\nGAL\r\n");
    ReportSystems systems(project);
    const ReportSystem& odd = systems.system("Odd");
    EXPECT_TRUE(odd.records.empty());
    EXPECT_EQ(odd.unitPrice, "2.5");
    EXPECT_EQ(odd.lineColor, "NoColor");
    EXPECT_EQ(systems.colours(), (SystemColours{{"Odd", "NoColor"}}));
}

TEST(ReportSystem, UnsafeNamesOpenNothing) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    // The same file is placed where a bad name joined into a path would find it.
    const std::string file = "Secret\r\nSF\r\n1\r\n255000000\r\n\x01\r\n\r\n\r\nPrimer\r\n";
    data.write(kProject + "Secret.sys", file);
    data.write(kProject + "Systems/a/b.sys", file);
    ReportSystems systems(project);
    for (const std::string& name : kUnsafeNames) {
        const ReportSystem& system = systems.system(name);
        EXPECT_TRUE(system.records.empty()) << name;
        EXPECT_EQ(system.units, "") << name;
        EXPECT_EQ(system.lineColor, "") << name;
    }
    // No lookup of a bad name adds a colour or sets the last system read.
    EXPECT_TRUE(systems.colours().empty()) << "no colour told";
    EXPECT_EQ(systems.lastRead(), nullptr);
}

}  // namespace
}  // namespace brevan::reports
