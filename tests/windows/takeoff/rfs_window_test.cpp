// The room finish schedule by keys: rooms and their finish lines, the room
// height, AutoRoom, and the takeoff walk through every line of every room.
#include "support/app_fixture.h"

#include <algorithm>
#include <filesystem>
#include "platform/files/file_lock.h"
#include "support/last_message.h"
#include "windows/pricing/pricing_window.h"
#include "model/project/project_document.h"
#include "model/takeoff/takeoff_lines.h"
#include "windows/reports/report_window.h"
#include "support/child_process.h"
#include "windows/takeoff/rfs_window.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::clickMenu;
using forms::user::type;

// A room row: system in 21 columns, surface in 11, quantity right-aligned
// in 14, a blank, the units.
std::string row(const std::string& system, const std::string& surface, const std::string& quantity,
                const std::string& units) {
    return system + std::string(21 - system.size(), ' ') + surface + std::string(11 - surface.size(), ' ') +
           std::string(14 - quantity.size(), ' ') + quantity + " " + units;
}

class RoomSchedule : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
        for (auto [name, units] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Base", "LF"}, {"Wall", "SF"}, {"Door", "EA"}, {"Paint Ceiling", "SF"}})
            tmp.write(std::string("Data/Brevan/Systems/") + name + ".sys",
                      std::string(name) + "\r\n" + units + "\r\n0.00\r\n000255000\r\n\r\n\x01\r\n\r\n\r\n");
        tmp.write("Data/Brevan/Descriptions.brevan", "Base\r\nWall\r\nDoor\r\nPaint Ceiling\r\n");
        openFirstProject();
    }
    RFSForm& window() { return forms::form<RFSForm>(); }
    std::string room(const std::string& name) { return read("Projects/07-2503001/Rooms/" + name + ".rfs"); }
    std::string rooms() { return read("Projects/07-2503001/Rooms/Rooms.brevan"); }
    void enter() {
        clickMenu(main().EnterRoomFinishSchedule);
        ASSERT_TRUE(window().visible());
        ASSERT_TRUE(window().Room.hasFocus());
    }
    // Two rooms entered: 101 (wall, base, door, ceiling; 8 ft) and 102 (wall; 9 ft).
    void enterTwoRooms() {
        enter();
        type("101\rWall\rN\rBase\rN\rDoor\rN\rPaint Ceiling\rCLNG\r\r8\r");
        type("102\rWall\rE\r\r9\r");
        type("\r");  // a blank room finishes
    }
};

TEST_F(RoomSchedule, ANewRoomTheListCannotTakeStaysInItsBoxUntilItIsSaved) {
    enter();
    {
        LockHeldElsewhere other(data + "Projects/07-2503001/Rooms/Rooms.brevan");
        ASSERT_TRUE(other.held());
        files::setLockTimeout(std::chrono::milliseconds(100));
        type("101\r");
        files::setLockTimeout(std::chrono::milliseconds(0));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(window().Room.hasFocus()) << "no line goes into a room no list names";
    EXPECT_EQ(window().Room.text(), "101");
    EXPECT_FALSE(exists("Projects/07-2503001/Rooms/Rooms.brevan"));
    type("\r");
    EXPECT_EQ(rooms(), "101\r\nTrue\r\n");
    EXPECT_TRUE(window().Description.hasFocus());
}

TEST_F(RoomSchedule, AnEmptyCatalogueIsSaidOnceACommandFromTheWindowsFirstUseOn) {
    struct Case {
        const char* descriptions;  // nullptr: no file
    } cases[] = {{""}, {nullptr}};
    for (const Case& c : cases) {
        std::filesystem::remove(data + "Descriptions.brevan");
        if (c.descriptions) tmp.write("Data/Brevan/Descriptions.brevan", c.descriptions);
        messages.clear();
        clickMenu(main().EnterRoomFinishSchedule);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Enter pricing information first."})
            << (c.descriptions ? "an empty list" : "no list");
        clickMenu(main().EnterRoomFinishSchedule);
        EXPECT_EQ(messages.texts().size(), 2u) << "the next command says it again";
        clickMenu(main().TakeOffRoomFinishSchedule);
        EXPECT_EQ(messages.texts().size(), 3u);
        forms::user::closeByTitleBar(window());
    }
}

TEST_F(RoomSchedule, RoomsAndTheirLinesAreWrittenByColumn) {
    enter();
    type("101\r");
    EXPECT_EQ(rooms(), "101\r\nTrue\r\n");
    EXPECT_TRUE(window().Description.hasFocus());
    type("wall\r");  // any case finds the system
    EXPECT_TRUE(window().Area.hasFocus());
    EXPECT_EQ(window().Units.text(), "SF");
    type("N\r");
    EXPECT_TRUE(window().Description.hasFocus());
    EXPECT_EQ(window().RoomList.list(0), row("Wall", "N", "0", "SF"));
    EXPECT_EQ(read("Areas.brevan"), "N\r\n") << "a new surface name is kept";
    type("Base\rN\r\r");
    EXPECT_TRUE(window().How.hasFocus()) << "a blank system asks for the height";
    type("8\r");
    EXPECT_EQ(room("101"), "8\r\n" + row("Wall", "N", "0", "SF") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");
    EXPECT_TRUE(window().Room.hasFocus());
    EXPECT_TRUE(window().RoomList.listCount() == 0) << "the next room starts empty";

    // The room again: its lines come back and a line of the same system is replaced.
    type("101\r");
    EXPECT_EQ(window().RoomList.listCount(), 2);
    EXPECT_EQ(window().How.text(), "8");
    type("Wall\rS\r\r\r");
    EXPECT_EQ(room("101"), "8\r\n" + row("Wall", "S", "0", "SF") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");
    EXPECT_EQ(rooms(), "101\r\nTrue\r\n") << "a room is listed once";
}

TEST_F(RoomSchedule, AnUnknownSystemGoesToThePricingWindow) {
    enter();
    type("101\rTrim\r");
    EXPECT_EQ(lastMessage(messages), "Trim System Name Not Found");
    EXPECT_TRUE(forms::form<Pricing>().visible());
    EXPECT_EQ(forms::form<Pricing>().Description.text(), "Trim");
    EXPECT_FALSE(exists("Projects/07-2503001/Rooms/101.rfs"));
}

TEST_F(RoomSchedule, AutoRoomNamesTheNextRoomAndUnsafeNamesAreRefused) {
    enter();
    clickMenu(window().AutoRoom);
    EXPECT_EQ(window().AutoRoom.caption(), "AutoRoom is ON");
    type("109\rWall\rN\r\r8\r");
    EXPECT_EQ(window().Room.text(), "110");
    EXPECT_TRUE(window().Description.hasFocus());
    EXPECT_EQ(rooms(), "109\r\nTrue\r\n110\r\nTrue\r\n");

    clickMenu(window().AutoRoom);
    type("\r\r");  // blank system, then the height: back to the room
    ASSERT_TRUE(window().Room.hasFocus());
    forms::user::paste("../x");
    EXPECT_EQ(window().Room.text(), "..x") << "separators never reach a file name";
    run([&] { window().Room.setText(".."); });
    type("\r");
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(lastMessage(messages), "\"..\" cannot be the name of a room.");
    EXPECT_EQ(rooms(), "109\r\nTrue\r\n110\r\nTrue\r\n");
}

TEST_F(RoomSchedule, TheWalkMeasuresEveryLineOfEveryRoom) {
    enterTwoRooms();
    EXPECT_FALSE(window().visible());
    clickMenu(main().TakeOffRoomFinishSchedule);
    ASSERT_TRUE(window().visible());
    EXPECT_EQ(window().Room.text(), "101");

    // Wall: an area line at the room height, rounded to whole feet.
    EXPECT_EQ(window().Description.text(), "Wall");
    EXPECT_TRUE(window().Length.hasFocus());
    type("10.3\r12\r");
    EXPECT_EQ(window().RoomList.list(0), row("Wall", "N", "178", "SF"));
    type("\r");  // blank length: the next height
    EXPECT_TRUE(window().How.hasFocus());
    type("\r");  // blank height: the next line

    // Base: lengths add unrounded; a measurement from the plan window keeps its comma.
    EXPECT_EQ(window().Description.text(), "Base");
    EXPECT_TRUE(window().Length.hasFocus());
    type("12.25\r");
    run([&] { window().Length.setText("1,234.5"); });
    type("\r\r");
    EXPECT_EQ(window().RoomList.list(1), row("Base", "N", "1246.75", "LF"));

    // Door: a count.
    EXPECT_EQ(window().LengthLabel.caption(), "How many");
    type("2\r\r");

    // The ceiling asks for a width, not the room height.
    EXPECT_EQ(window().Area.text(), "CLNG");
    EXPECT_TRUE(window().How.hasFocus());
    type("12\r10\r\r\r");

    EXPECT_EQ(room("101"), "8\r\n" + row("Wall", "N", "178", "SF") + "\r\n" + row("Base", "N", "1246.75", "LF") +
                               "\r\n" + row("Door", "N", "2", "EA") + "\r\n" +
                               row("Paint Ceiling", "CLNG", "120", "SF") + "\r\n")
        << "the room height stays; the width is not stored";

    // The next room, then the walk is over.
    EXPECT_EQ(window().Room.text(), "102");
    type("5\r\r\r");
    EXPECT_EQ(room("102"), "9\r\n" + row("Wall", "E", "45", "SF") + "\r\n");
    EXPECT_FALSE(window().visible());
    EXPECT_TRUE(main().visible());
}

TEST_F(RoomSchedule, EachCommandStartsAfresh) {
    enterTwoRooms();
    clickMenu(main().TakeOffRoomFinishSchedule);
    type("10\r\r\r");  // the wall measured; the walk is at the base
    ASSERT_EQ(window().Description.text(), "Base");
    clickMenu(main().TakeOffRoomFinishSchedule);
    EXPECT_EQ(window().Room.text(), "101");
    EXPECT_EQ(window().Description.text(), "Wall") << "the walk starts again at the first line";

    clickMenu(main().EnterRoomFinishSchedule);
    EXPECT_EQ(window().Room.text(), "");
    EXPECT_EQ(window().RoomList.listCount(), 0);
    EXPECT_EQ(window().How.text(), "");
}

TEST_F(RoomSchedule, LinesAreInsertedDeletedAndRoomsCopied) {
    enter();
    type("101\rWall\rN\rBase\rN\r");
    forms::user::clickItem(window().RoomList, 1);
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().RmListInsert; };
    forms::user::rightClick(window().RoomList);
    run([&] { window().Description.setFocus(); });
    type("Door\r\r");  // the surface of the line clicked stays
    EXPECT_EQ(room("101"), "\r\n" + row("Wall", "N", "0", "SF") + "\r\n" + row("Door", "N", "0", "EA") + "\r\n" +
                               row("Base", "N", "0", "LF") + "\r\n")
        << "the new system fills the inserted place";

    // The surface with no system: the system box asks for it, nothing is stored.
    run([&] { window().Area.setFocus(); });
    type("S\r");
    EXPECT_TRUE(window().Description.hasFocus());
    EXPECT_EQ(window().RoomList.listCount(), 3);

    forms::user::clickItem(window().RoomList, 0);
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().RmListDelete; };
    forms::user::rightClick(window().RoomList);
    EXPECT_EQ(room("101"), "\r\n" + row("Door", "N", "0", "EA") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");

    run([&] { window().Description.setFocus(); });
    type("\r9\r101\r");
    clickMenu(window().CopyRoom);
    type("\r\r102\r");
    clickMenu(window().PasteRoom);
    EXPECT_EQ(room("102"), "9\r\n" + row("Door", "N", "0", "EA") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");
}

TEST_F(RoomSchedule, TheListShowsTheRoomsLinesAndHoldsNone) {
    const std::string byHand = "Base  N  0 LF";  // a line written by hand
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "101\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/101.rfs",
              "8\r\n" + row("Wall", "N", "0", "SF") + "\r\n" + byHand + "\r\n");
    enter();
    type("101\r");
    ASSERT_EQ(window().RoomList.listCount(), 2);
    EXPECT_EQ(window().RoomList.list(1), byHand);
    // Whatever the list box is made to show (here a place kept open), the
    // room is the document's.
    run([&] {
        window().RoomList.setList(1, "");
        window().RoomList.addItem("Trim");
    });
    type("Door\rE\r");
    EXPECT_EQ(room("101"),
              "8\r\n" + row("Wall", "N", "0", "SF") + "\r\n" + byHand + "\r\n" + row("Door", "E", "0", "EA") + "\r\n")
        << "the line written by hand stays as it was";
    ASSERT_EQ(window().RoomList.listCount(), 3);
    EXPECT_EQ(window().RoomList.list(0), row("Wall", "N", "0", "SF"));
    EXPECT_EQ(window().RoomList.list(2), row("Door", "E", "0", "EA"));
    EXPECT_EQ(window().RoomList.listIndex(), 2) << "the new line selected";

    // Copy takes the room's lines, not the list's entries.
    run([&] { window().RoomList.setList(0, "Trim"); });
    clickMenu(window().CopyRoom);
    type("\r\r102\r");
    clickMenu(window().PasteRoom);
    EXPECT_EQ(room("102"), room("101"));
    EXPECT_EQ(window().RoomList.list(0), row("Wall", "N", "0", "SF"));
    EXPECT_EQ(window().RoomList.listIndex(), 2) << "the last line pasted selected";
}

// The lines list shows the document's lines: a change to the open room made
// by another command (here straight through the document) shows at once.
TEST_F(RoomSchedule, LinesChangedThroughTheDocumentShowInTheList) {
    enter();
    type("101\rWall\rN\r");
    ASSERT_EQ(window().RoomList.listCount(), 1);
    run([&] { project::openProject().room().appendLine(takeoff::roomLine("Base", "N", "12", "LF"), "8"); });
    EXPECT_EQ(room("101"), "8\r\n" + row("Wall", "N", "0", "SF") + "\r\n" + row("Base", "N", "12", "LF") + "\r\n");
    ASSERT_EQ(window().RoomList.listCount(), 2);
    EXPECT_EQ(window().RoomList.list(1), row("Base", "N", "12", "LF"));
    run([&] { project::openProject().room().removeLine(0, "8"); });
    ASSERT_EQ(window().RoomList.listCount(), 1);
    EXPECT_EQ(window().RoomList.list(0), row("Base", "N", "12", "LF"));
}

// A line placed with no room open (the system box clicked before any room
// was entered): it shows, and nothing is written anywhere.
TEST_F(RoomSchedule, ALineWithNoRoomOpenShowsAndIsWrittenNowhere) {
    enter();
    forms::user::focus(window().Description);
    type("Wall\rN\r");
    ASSERT_EQ(window().RoomList.listCount(), 1);
    EXPECT_EQ(window().RoomList.list(0), row("Wall", "N", "0", "SF"));
    EXPECT_FALSE(exists("Projects/07-2503001/Rooms/.rfs"));
    EXPECT_FALSE(exists("Projects/07-2503001/Rooms/Rooms.brevan"));
}

// A list's entries, in order.
std::vector<std::string> entries(const forms::ListBox& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(std::max(0, list.listCount())));
    for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i));
    return out;
}

// A room file the program did not write: a comma in the height line and
// empty lines among the rows. The schedule and the reports read the same
// rows from it: what the height's comma leaves is the room's first row, in
// the list where it can be seen and deleted, and an empty line is no row.
TEST_F(RoomSchedule, TheScheduleAndTheReportsReadTheSameRows) {
    const std::vector<std::string> lines = {row("Wall", "N", "100", "SF"), row("Base", "N", "40", "LF")};
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "101\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/101.rfs",
              "8, Door\r\n" + lines[0] + "\r\n\r\n" + lines[1] + "\r\n\r\n\r\n");
    // The office copy: under the room's name one line a row the schedule
    // shows, each starting with that row's system name (no system here has
    // materials).
    const auto reportShowsTheSameRows = [&] {
        const std::vector<std::string> shown = entries(window().RoomList);
        EXPECT_EQ(project::openProject().reader().roomRows("101")->rows, shown);
        clickMenu(main().oCopy);
        const std::vector<std::string> sheet = entries(forms::form<Reports>().Reporter1);
        const auto heading = std::find(sheet.begin(), sheet.end(), "101");
        ASSERT_NE(heading, sheet.end());
        const std::vector<std::string> reported(heading + 1, std::find(heading, sheet.end(), ""));
        ASSERT_EQ(reported.size(), shown.size()) << "one line a row the schedule shows";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::string system = takeoff::parseRoomRow(shown[i]).system;
            EXPECT_EQ(reported[i].substr(0, 3 + system.size() + 1), "   " + system + " ") << reported[i];
        }
    };
    enter();
    type("101\r");
    EXPECT_EQ(window().How.text(), "8");
    EXPECT_EQ(entries(window().RoomList), (std::vector<std::string>{" Door", lines[0], lines[1]}));
    reportShowsTheSameRows();

    // A line added: the file is written as the schedule read it, and read
    // so again.
    forms::user::focus(window().Description);
    type("Paint Ceiling\rCLNG\r");
    EXPECT_EQ(room("101"), "8\r\n Door\r\n" + lines[0] + "\r\n" + lines[1] + "\r\n" +
                               row("Paint Ceiling", "CLNG", "0", "SF") + "\r\n");
    EXPECT_EQ(window().RoomList.listCount(), 4);
    reportShowsTheSameRows();
}

// A height the plan window hands over with digit groups is stored so that
// it reads back as that number, not as a height and a row.
TEST_F(RoomSchedule, AHeightWithDigitGroupsReadsBackWhole) {
    enter();
    type("101\rWall\rN\r\r");
    ASSERT_TRUE(window().How.hasFocus());
    run([&] { window().How.setText("1,234.5"); });
    type("\r");
    EXPECT_EQ(room("101"), "1234.5\r\n" + row("Wall", "N", "0", "SF") + "\r\n");
    type("101\r");
    EXPECT_EQ(window().How.text(), "1234.5");
    EXPECT_EQ(entries(window().RoomList), std::vector<std::string>{row("Wall", "N", "0", "SF")});
}

TEST_F(RoomSchedule, TheWalkAddsToTheRoomsLineNotTheListsEntry) {
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "101\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/101.rfs", "8\r\n" + row("Wall", "N", "100", "SF") + "\r\n");
    clickMenu(main().TakeOffRoomFinishSchedule);
    ASSERT_TRUE(window().Length.hasFocus());
    run([&] { window().RoomList.setList(0, row("Wall", "N", "5", "SF")); });
    type("10\r");
    EXPECT_EQ(room("101"), "8\r\n" + row("Wall", "N", "180", "SF") + "\r\n");
    EXPECT_EQ(window().RoomList.list(0), row("Wall", "N", "180", "SF"));
}

TEST_F(RoomSchedule, TheWalkAddsToTheLineAsTheFileHoldsItAndALockNotHadKeepsTheEntry) {
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "101\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/101.rfs",
              "8\r\n" + row("Wall", "N", "0", "SF") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");
    clickMenu(main().TakeOffRoomFinishSchedule);
    ASSERT_TRUE(window().Length.hasFocus());
    ASSERT_EQ(window().Description.text(), "Wall");
    type("10\r");
    ASSERT_EQ(room("101"), "8\r\n" + row("Wall", "N", "80", "SF") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");
    // Another copy walking the same room enters 10 ft of wall and adds a line above it.
    const std::string door = row("Door", "E", "2", "EA");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/101.rfs",
              "8\r\n" + door + "\r\n" + row("Wall", "N", "160", "SF") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");
    type("5\r");
    EXPECT_EQ(room("101"),
              "8\r\n" + door + "\r\n" + row("Wall", "N", "200", "SF") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");
    ASSERT_EQ(window().RoomList.listCount(), 3) << "the lines as the file holds them";
    EXPECT_EQ(window().RoomList.list(1), row("Wall", "N", "200", "SF"));
    EXPECT_EQ(window().RoomList.listIndex(), 1) << "the line entered into stays the one selected";
    {
        LockHeldElsewhere other(data + "Projects/07-2503001/Rooms/101.rfs");
        ASSERT_TRUE(other.held());
        files::setLockTimeout(std::chrono::milliseconds(100));
        type("2\r");
        files::setLockTimeout(std::chrono::milliseconds(0));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("another copy of Brevan is saving it. Nothing was written"),
              std::string::npos)
        << messages.shown()[0].text;
    EXPECT_EQ(window().Length.text(), "2") << "the entry stays in its box";
    EXPECT_EQ(window().RoomList.list(1), row("Wall", "N", "200", "SF"));
    EXPECT_NE(room("101").find(row("Wall", "N", "200", "SF")), std::string::npos) << "nothing written";
    type("\r");  // the lock free: the entry is taken
    EXPECT_EQ(room("101"),
              "8\r\n" + door + "\r\n" + row("Wall", "N", "216", "SF") + "\r\n" + row("Base", "N", "0", "LF") + "\r\n");
    // The walk goes on with the next line of the room as the file holds it.
    type("\r\r");
    EXPECT_EQ(window().Description.text(), "Base");
}

TEST_F(RoomSchedule, AChangeKeepsTheLineSelectedAndTheTopLineShown) {
    std::string file = "8\r\n";
    for (int i = 0; i < 30; ++i) {
        std::string surface = "S";  // built in two steps: GCC 12 warns wrongly of overlap for "S" + text
        surface += std::to_string(i);
        file += row("Base", surface, "0", "LF") + "\r\n";
    }
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "101\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/101.rfs", file);
    enter();
    type("101\r");
    ASSERT_EQ(window().RoomList.listCount(), 30);
    forms::user::clickItem(window().RoomList, 12);
    run([&] { window().RoomList.userScrolled(10); });
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().RmListInsert; };
    forms::user::rightClick(window().RoomList);
    EXPECT_EQ(window().RoomList.listCount(), 31);
    EXPECT_EQ(window().RoomList.list(12), "");
    EXPECT_EQ(window().RoomList.listIndex(), 13) << "the line selected moves along";
    EXPECT_EQ(window().RoomList.topIndex(), 10);
    EXPECT_EQ(room("101"), file) << "a place kept open is not stored";

    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().RmListDelete; };
    forms::user::rightClick(window().RoomList);
    EXPECT_EQ(window().RoomList.listCount(), 30);
    EXPECT_EQ(window().RoomList.listIndex(), -1) << "the line selected went";
    EXPECT_EQ(window().RoomList.topIndex(), 10);
    EXPECT_EQ(room("101").find(row("Base", "S12", "0", "LF")), std::string::npos);
}

TEST_F(RoomSchedule, ThePickedSystemGoesFirstAndAKeyClosesTheDropDown) {
    enter();
    type("101\r");
    forms::user::click(window().Description);
    ASSERT_TRUE(window().DescriptionsList.visible());
    type("W");
    EXPECT_FALSE(window().DescriptionsList.visible()) << "a key closes the drop-down";
    forms::user::click(window().Description);
    ASSERT_TRUE(window().DescriptionsList.visible());
    forms::user::clickItem(window().DescriptionsList, 2);  // Door
    EXPECT_EQ(window().Description.text(), "Door");
    EXPECT_EQ(window().Units.text(), "EA");
    EXPECT_TRUE(window().Area.hasFocus());
    EXPECT_EQ(read("Descriptions.brevan"), "Door\r\nBase\r\nWall\r\nPaint Ceiling\r\n");
}

TEST_F(RoomSchedule, AHostileRoomListNeverReachesOutsideTheProject) {
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "../../Descriptions\r\nTrue\r\n101\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/101.rfs", "8\r\n" + row("Wall", "N", "0", "SF") + "\r\n");
    const std::string descriptions = read("Descriptions.brevan");
    clickMenu(main().TakeOffRoomFinishSchedule);
    ASSERT_TRUE(window().visible());
    EXPECT_EQ(window().Room.text(), "101") << "the unsafe name has no lines to walk";
    type("10\r\r\r");
    EXPECT_EQ(room("101"), "8\r\n" + row("Wall", "N", "80", "SF") + "\r\n");
    EXPECT_EQ(read("Descriptions.brevan"), descriptions);
}

TEST_F(RoomSchedule, AProjectWithoutRoomsEndsTheWalkAtOnce) {
    clickMenu(main().TakeOffRoomFinishSchedule);
    EXPECT_FALSE(window().visible());
    EXPECT_TRUE(main().visible());
    EXPECT_FALSE(exists("Projects/07-2503001/Rooms/Rooms.brevan")) << "nothing is written";
}

}  // namespace
}  // namespace brevan::testing
