// The takeoff by areas by keys: areas, systems, heights, lengths and counts,
// and the area files they write.
#include "support/app_fixture.h"

#include <filesystem>

#include "support/last_message.h"
#include "windows/support/text_rules.h"
#include "platform/files/file_lock.h"
#include "model/project/project_document.h"
#include "model/takeoff/takeoff_lines.h"
#include "windows/pricing/pricing_window.h"
#include "support/child_process.h"
#include "windows/takeoff/estimate_window.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::type;

// Builds a row as the window writes it: the quantity is padded to end in column 35, then a blank
// and the units. row("Base", "12", "LF") is "Base", 29 blanks, "12 LF".
std::string row(const std::string& system, const std::string& quantity, const std::string& units) {
    return system + std::string(35 - system.size() - quantity.size(), ' ') + quantity + " " + units;
}

// Fixture writing five system files and a Descriptions list naming them in the same order, then
// opening the first project. Base counts in LF, Door in EA, and the rest in SF.
class AreaTakeoff : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
        for (auto [name, units] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Base", "LF"}, {"Wall", "SF"}, {"Door", "EA"}, {"Paint", "SF"}, {"Paint Ceiling", "SF"}})
            tmp.write(std::string("Data/Brevan/Systems/") + name + ".sys",
                      std::string(name) + "\r\n" + units + "\r\n0.00\r\n000255000\r\n\r\n\x01\r\n\r\n\r\n");
        // This order is the order DescriptionsList shows, so its row 2 is Door.
        tmp.write("Data/Brevan/Descriptions.brevan", "Base\r\nWall\r\nDoor\r\nPaint\r\nPaint Ceiling\r\n");
        openFirstProject();
    }
    EstimateForm& window() { return forms::form<EstimateForm>(); }
    // Shows the takeoff window with the Area box focused, where every typed sequence begins.
    void open() {
        clickMenu(main().NonFinishScheduleItems);
        ASSERT_TRUE(window().visible());
        ASSERT_TRUE(window().Area.hasFocus());
    }
    // Reads an area's .ato file, one row per system.
    std::string area(const std::string& name) { return read("Projects/07-2503001/ATOs/" + name + ".ato"); }
};

TEST_F(AreaTakeoff, LengthsCountsAndAreasAddWholeUnits) {
    open();
    type("Lobby\r");
    // Each area takes two lines in Areas.brevan, its name then True.
    EXPECT_EQ(read("Projects/07-2503001/ATOs/Areas.brevan"), "Lobby\r\nTrue\r\n");
    EXPECT_TRUE(window().eDescription.hasFocus());
    type("Base\r");
    EXPECT_EQ(read("Projects/07-2503001/Systems/Base.sys"), read("Systems/Base.sys")) << "first use copies the system";
    EXPECT_EQ(window().Units.text(), "LF");
    EXPECT_EQ(window().LengthLabel.caption(), "Length:");
    EXPECT_TRUE(window().eLength.hasFocus());
    // The fourth line of the system file becomes the line colour.
    EXPECT_EQ(state().lineColor, "000255000");
    // Each entry is rounded before it is added: 12.4 gives 12, and 7.3 then adds 7 for 19, not the
    // 20 that 19.7 would round to.
    type("12.4\r");
    EXPECT_EQ(area("Lobby"), row("Base", "12", "LF") + "\r\n");
    type("7.3\r");
    EXPECT_EQ(area("Lobby"), row("Base", "19", "LF") + "\r\n");
    EXPECT_TRUE(window().eLength.hasFocus());
    type("\r");  // the next system
    EXPECT_TRUE(window().eDescription.hasFocus());

    type("Wall\r");
    EXPECT_TRUE(window().Hite.hasFocus());
    // An SF system asks for a height, then lengths; 8 by 10.5 is 84.
    type("8\r10.5\r");
    EXPECT_EQ(area("Lobby"), row("Base", "19", "LF") + "\r\n" + row("Wall", "84", "SF") + "\r\n");
    // 8 by 3.2 is 25.6, rounded to 26, making 110.
    type("3.2\r");
    EXPECT_EQ(area("Lobby"), row("Base", "19", "LF") + "\r\n" + row("Wall", "110", "SF") + "\r\n");
    type("\r");  // the next height
    EXPECT_TRUE(window().Hite.hasFocus());
    type("\r");  // the next system
    EXPECT_TRUE(window().eDescription.hasFocus());

    type("Door\r");
    EXPECT_EQ(window().LengthLabel.caption(), "How many:");
    type("3\r-1\r");
    EXPECT_NE(area("Lobby").find(row("Door", "2", "EA")), std::string::npos) << "a negative entry subtracts";

    // A measurement handed over by the plan window, with its thousands comma.
    run([&] { window().eLength.setText("1,234.5"); });
    // 1,234.5 is read as 1234.5 and rounds to 1235, so the count goes from 2 to 1237.
    type("\r");
    EXPECT_NE(area("Lobby").find(row("Door", "1237", "EA")), std::string::npos);
}

// A Descriptions file that is present but empty means no system can be entered.
TEST_F(AreaTakeoff, AnEmptyCatalogueAsksForPricingOnceAndPricingCanBeReached) {
    // The only system was deleted: the list file is there, and empty.
    tmp.write("Data/Brevan/Descriptions.brevan", "");
    // The message box takes the activation from the window while it shows;
    // closing it activates the window again, as the window system does.
    messages.onShow = [&](const services::ScriptedMessageBoxes::Shown&) { runtime->activate(main()); };
    clickMenu(main().NonFinishScheduleItems);
    // Activation moves between the main window and the takeoff window three times, and the message
    // must not come back.
    for (int i = 0; i < 3; ++i) {
        run([&] { runtime->activate(main()); });
        run([&] { runtime->activate(window()); });
    }
    messages.onShow = nullptr;
    EXPECT_TRUE(window().visible()) << "the window stays open";
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Enter pricing information first."});
    // Pricing can still be opened from the main menu with the takeoff window open.
    clickMenu(main().Pricing2);
    EXPECT_TRUE(forms::form<Pricing>().visible());
    // The next command asks again.
    clickMenu(main().NonFinishScheduleItems);
    EXPECT_EQ(messages.texts().size(), 2u);
}

TEST_F(AreaTakeoff, InsertSystemMakesARowOfItsOwnAboveTheOneClicked) {
    open();
    // Keys: area Lobby, Base with 19, a blank to leave Base, Paint with height 10 and length 11
    // for 110, then blanks for the next height and the next system.
    type("Lobby\rBase\r19\r\rPaint\r10\r11\r\r\r");
    ASSERT_EQ(area("Lobby"), row("Base", "19", "LF") + "\r\n" + row("Paint", "110", "SF") + "\r\n");
    clickItem(window().AreaList, 1);  // Paint
    // The popup chooser picks SystemInsert from the right-click menu.
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().SystemInsert; };
    forms::user::rightClick(window().AreaList);
    // The blank line goes above the clicked Paint row.
    EXPECT_EQ(area("Lobby"), row("Base", "19", "LF") + "\r\n\r\n" + row("Paint", "110", "SF") + "\r\n");
    forms::user::focus(window().eDescription);
    // The system typed next fills the blank row rather than adding one at the end.
    type("Door\r3\r");
    EXPECT_EQ(area("Lobby"),
              row("Base", "19", "LF") + "\r\n" + row("Door", "3", "EA") + "\r\n" + row("Paint", "110", "SF") + "\r\n");
}

TEST_F(AreaTakeoff, ANewAreaTheListCannotTakeStaysInItsBoxUntilItIsSaved) {
    open();
    type("Lobby\r");
    ASSERT_TRUE(window().eDescription.hasFocus());
    // Clicking the Area box starts a second area after Lobby.
    click(window().Area);
    {
        // Another copy saves in the project's "ATOs" folder past the wait.
        LockHeldElsewhere other(data + "Projects/07-2503001/ATOs/Areas.brevan");
        // The lock is held before the area is typed, so the save must wait on it.
        ASSERT_TRUE(other.held());
        // The short wait makes the save give up on the held lock quickly; it is set back to zero
        // after.
        files::setLockTimeout(std::chrono::milliseconds(100));
        type("West\r");
        files::setLockTimeout(std::chrono::milliseconds(0));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("another copy of Brevan is saving it"), std::string::npos);
    EXPECT_TRUE(window().Area.hasFocus()) << "nothing is taken off into an area no list names";
    EXPECT_EQ(window().Area.text(), "West");
    EXPECT_EQ(indexExactly(window().AreasList, "West"), -1) << "the list shows what is on disk";
    EXPECT_EQ(read("Projects/07-2503001/ATOs/Areas.brevan"), "Lobby\r\nTrue\r\n");

    // With the lock free, Enter on the area saves it and the takeoff goes on.
    type("\r");
    EXPECT_EQ(read("Projects/07-2503001/ATOs/Areas.brevan"), "Lobby\r\nTrue\r\nWest\r\nTrue\r\n");
    EXPECT_TRUE(window().eDescription.hasFocus());
    type("Base\r12\r");
    EXPECT_EQ(area("West"), row("Base", "12", "LF") + "\r\n");
}

TEST_F(AreaTakeoff, AnEntryAddsToTheRowAsTheFileHoldsItAndALockNotHadKeepsItInItsBox) {
    open();
    type("Lobby\rBase\r5\r");
    ASSERT_EQ(area("Lobby"), row("Base", "5", "LF") + "\r\n");
    // Another copy of the program enters 7 LF of base and a row of its own
    // into the same area meanwhile.
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Lobby.ato",
              row("Door", "2", "EA") + "\r\n" + row("Base", "12", "LF") + "\r\n");
    // The entry adds to the 12 the file now holds, not to the 5 the window showed, giving 15; the
    // other copy's Door row stays first.
    type("3\r");
    EXPECT_EQ(area("Lobby"), row("Door", "2", "EA") + "\r\n" + row("Base", "15", "LF") + "\r\n");
    ASSERT_EQ(window().AreaList.listCount(), 2);
    EXPECT_EQ(window().AreaList.list(0), row("Door", "2", "EA")) << "the rows as the file holds them";
    EXPECT_EQ(window().AreaList.list(1), row("Base", "15", "LF"));
    EXPECT_EQ(window().AreaList.listIndex(), 1) << "the row entered into stays the one selected";
    EXPECT_TRUE(messages.texts().empty());
    {
        // Another copy saves in the project's "ATOs" folder past the wait.
        LockHeldElsewhere other(data + "Projects/07-2503001/ATOs/Lobby.ato");
        ASSERT_TRUE(other.held());
        files::setLockTimeout(std::chrono::milliseconds(100));
        type("4\r");
        files::setLockTimeout(std::chrono::milliseconds(0));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("another copy of Brevan is saving it. Nothing was written"),
              std::string::npos)
        << messages.shown()[0].text;
    EXPECT_EQ(area("Lobby"), row("Door", "2", "EA") + "\r\n" + row("Base", "15", "LF") + "\r\n");
    EXPECT_EQ(window().eLength.text(), "4") << "the entry stays in its box";
    EXPECT_EQ(window().AreaList.list(1), row("Base", "15", "LF"));
    // With the lock free, Enter takes it.
    type("\r");
    // Enter again adds the waiting 4 to 15, giving 19.
    EXPECT_EQ(area("Lobby"), row("Door", "2", "EA") + "\r\n" + row("Base", "19", "LF") + "\r\n");
}

TEST_F(AreaTakeoff, AnAreaTypedInAnotherLetterCaseIsThatArea) {
    open();
    // Each pass enters 7 LF of Base, then two blanks return to the Area box.
    type("Lobby\rBase\r7\r\r\r");
    type("LOBBY\rBase\r7\r\r\r");
    type("lobby\rBase\r7\r\r\r");
    // All three spellings land in one area, kept under its first spelling, so 3 times 7 is 21.
    EXPECT_EQ(read("Projects/07-2503001/ATOs/Areas.brevan"), "Lobby\r\nTrue\r\n");
    EXPECT_EQ(area("Lobby"), row("Base", "21", "LF") + "\r\n");
}

TEST_F(AreaTakeoff, ANameFindsOnlyItsOwnRow) {
    open();
    // Paint Ceiling is entered and left with a blank height, then Paint adds a row of its own
    // instead of matching the longer name.
    type("Hall\rPaint Ceiling\r\rPaint\r");
    EXPECT_EQ(window().AreaList.listCount(), 2) << "Paint is not Paint Ceiling";
    EXPECT_EQ(window().AreaList.listIndex(), 1);
    type("\r");
    // Typing the longer name selects its row, 0, again.
    type("Paint Ceiling\r");
    EXPECT_EQ(window().AreaList.listIndex(), 0);
}

TEST_F(AreaTakeoff, AnUnknownSystemGoesToThePricingWindow) {
    open();
    // Trim is in no system file.
    type("Hall\rTrim\r");
    EXPECT_EQ(lastMessage(messages), "Trim Not Found");
    EXPECT_TRUE(forms::form<Pricing>().visible());
    EXPECT_EQ(forms::form<Pricing>().Description.text(), "Trim");
    // Trim is shown first in the list while the file keeps its five names.
    EXPECT_EQ(window().DescriptionsList.list(0), "Trim");
    EXPECT_EQ(read("Descriptions.brevan"), "Base\r\nWall\r\nDoor\r\nPaint\r\nPaint Ceiling\r\n") << "not saved";
}

TEST_F(AreaTakeoff, AutoRoomNamesTheNextAreaAndAreasAreDeleted) {
    open();
    clickMenu(window().AutoRoom);
    EXPECT_EQ(window().AutoRoom.caption(), "AutoRoom is ON");
    // With AutoRoom on, a blank system after Room 9 names and saves the next area, Room10, at
    // once.
    type("Room 9\r\r");
    EXPECT_EQ(window().Area.text(), "Room10");
    EXPECT_EQ(read("Projects/07-2503001/ATOs/Areas.brevan"), "Room 9\r\nTrue\r\nRoom10\r\nTrue\r\n");
    clickMenu(window().AutoRoom);
    EXPECT_EQ(window().AutoRoom.caption(), "AutoRoom is OFF");

    type("\r");  // blank system, AutoRoom off: back to the area
    EXPECT_TRUE(window().Area.hasFocus());
    type("Lobby\r");
    // AreasDelete removes the area the Area box names, here Room10, and keeps the others in order.
    run([&] { window().Area.setText("Room10"); });
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().AreasDelete; };
    forms::user::rightClick(window().Area);
    EXPECT_EQ(read("Projects/07-2503001/ATOs/Areas.brevan"), "Room 9\r\nTrue\r\nLobby\r\nTrue\r\n");
}

TEST_F(AreaTakeoff, NamesAreFilteredAndABlankAreaSavesNothing) {
    open();
    // The pasted slash is dropped, leaving the dots.
    forms::user::paste("Up/../Stairs");
    EXPECT_EQ(window().Area.text(), "Up..Stairs");
    // A name of two dots is refused with a message, and no areas list is written.
    run([&] { window().Area.setText(".."); });
    type("\r");
    EXPECT_EQ(lastMessage(messages), "\"..\" cannot be the name of an area.");
    EXPECT_FALSE(exists("Projects/07-2503001/ATOs/Areas.brevan"));
    run([&] { window().Area.setText(""); });
    type("\r");
    EXPECT_FALSE(window().visible()) << "a blank area finishes";
    // Nothing at all is written under ATOs.
    EXPECT_TRUE(files::listFiles(data + "Projects/07-2503001/ATOs").empty());
}

TEST_F(AreaTakeoff, ThePickedSystemGoesFirstAndTheEntriesAreListed) {
    open();
    type("Lobby\r");
    ASSERT_TRUE(window().DescriptionsList.visible());
    // Picking Door from the list moves it to the front of the Descriptions file.
    clickItem(window().DescriptionsList, 2);  // Door
    EXPECT_EQ(window().eDescription.text(), "Door");
    EXPECT_TRUE(window().eDescription.hasFocus());
    EXPECT_EQ(read("Descriptions.brevan"), "Door\r\nBase\r\nWall\r\nPaint\r\nPaint Ceiling\r\n");
    type("\r1x2\r");  // a letter never reaches a count
    EXPECT_EQ(area("Lobby"), row("Door", "12", "EA") + "\r\n");
    // The count shows right-aligned in ten columns.
    EXPECT_EQ(window().Lengths.list(0), "        12");
    type("\rWall\r8\r10\r");
    ASSERT_EQ(window().Lengths.listCount(), 1) << "the next system starts its own entries";
    // A height and a length show as height X length.
    EXPECT_EQ(window().Lengths.list(0), "8 X 10");
}

TEST_F(AreaTakeoff, AnAreaIsPastedIntoAnotherAndASystemDeleted) {
    open();
    type("Lobby\rBase\r12\r\rWall\r8\r10\r");
    // Copy takes Lobby's rows; the three blanks then leave the length, height and system boxes for
    // the Area box, where Hall is started.
    clickMenu(window().CopyArea);
    type("\r\r\rHall\r");
    // Pasting writes Lobby's rows into Hall unchanged.
    clickMenu(window().PasteArea);
    const std::string lobby = row("Base", "12", "LF") + "\r\n" + row("Wall", "80", "SF") + "\r\n";
    EXPECT_EQ(area("Hall"), lobby);
    EXPECT_EQ(window().Hite.text(), "8") << "the height comes with the rows";
    EXPECT_TRUE(window().Hite.hasFocus());

    clickItem(window().AreaList, 0);  // Base
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().SystemDelete; };
    forms::user::rightClick(window().AreaList);
    // Deleting Base touches only Hall's file.
    EXPECT_EQ(area("Hall"), row("Wall", "80", "SF") + "\r\n");
    EXPECT_EQ(area("Lobby"), lobby);
    EXPECT_TRUE(window().eDescription.hasFocus());

    EXPECT_FALSE(ost().visible());
    // The plan window stays hidden until OST1 is chosen.
    clickMenu(window().OST1);
    EXPECT_TRUE(ost().visible()) << "the plan window";
}

TEST_F(AreaTakeoff, RowsAnotherProgramWroteStayAsTheyWere) {
    // Odd spacing, a comma in a quantity and a blank line, as a hand wrote them.
    const std::string odd = "Paint 12 SF";
    const std::string comma = "Wall" + std::string(25, ' ') + "1,234 SF";
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Lobby.ato", odd + "\r\n\r\n" + comma + "\r\n");
    open();
    std::vector<std::string> heard;
    // The watch records every area change the open project announces, so the saves can be counted.
    project::Watch watch(project::openProject(), [&](const project::Notice& n) {
        if (n.what == project::Change::Area) heard.push_back(n.name);
    });
    type("Lobby\r");
    ASSERT_EQ(window().AreaList.listCount(), 3);
    EXPECT_EQ(window().AreaList.list(0), odd) << "the rows as the file has them";
    EXPECT_EQ(window().AreaList.list(1), "");
    EXPECT_EQ(window().AreaList.list(2), comma);
    clickItem(window().AreaList, 2);
    EXPECT_EQ(window().eDescription.text(), "Wall");
    EXPECT_TRUE(window().Hite.hasFocus());
    // 2 by 3 adds 6 to 1,234 read without its comma, giving 1240, and the row is rewritten in the
    // window's own spacing.
    type("2\r3\r");
    EXPECT_EQ(area("Lobby"), odd + "\r\n\r\n" + row("Wall", "1240", "SF") + "\r\n") << "only the row changed";
    EXPECT_EQ(window().AreaList.list(2), row("Wall", "1240", "SF"));
    EXPECT_EQ(window().AreaList.listIndex(), 2) << "the row stays selected";
    EXPECT_EQ(heard, std::vector<std::string>{"Lobby"}) << "one save, told once";
    watch.forget();
}

// The rows list shows the document's rows: a change to the open area made
// by another command (here straight through the document) shows at once,
// the row selected staying selected.
TEST_F(AreaTakeoff, RowsChangedThroughTheDocumentShowInTheList) {
    open();
    type("Lobby\rBase\r12\r");
    ASSERT_EQ(window().AreaList.listCount(), 1);
    ASSERT_EQ(window().AreaList.listIndex(), 0);
    // The row is added through the open project's document, not through the window.
    run([&] { project::openProject().area().appendRow(takeoff::makeAreaRow("Wall", 40, "SF")); });
    EXPECT_EQ(area("Lobby"), row("Base", "12", "LF") + "\r\n" + row("Wall", "40", "SF") + "\r\n");
    ASSERT_EQ(window().AreaList.listCount(), 2);
    EXPECT_EQ(window().AreaList.list(1), row("Wall", "40", "SF"));
    // Row 0 stays selected after a row is added below it.
    EXPECT_EQ(window().AreaList.listIndex(), 0);
    // Removing row 0 leaves Wall as the only row.
    run([&] { project::openProject().area().removeRow(0); });
    ASSERT_EQ(window().AreaList.listCount(), 1);
    EXPECT_EQ(window().AreaList.list(0), row("Wall", "40", "SF"));
}

// A system entered with no area open (the system box clicked before any
// area was entered): its row shows, and nothing is written anywhere.
TEST_F(AreaTakeoff, ARowWithNoAreaOpenShowsAndIsWrittenNowhere) {
    open();
    forms::user::focus(window().eDescription);
    // Wall's row shows with a quantity of 0 before anything is measured.
    type("Wall\r");
    ASSERT_EQ(window().AreaList.listCount(), 1);
    EXPECT_EQ(window().AreaList.list(0), row("Wall", "0", "SF"));
    EXPECT_EQ(window().AreaList.listIndex(), 0);
    // Neither a file named only by the extension nor an areas list is made.
    EXPECT_FALSE(exists("Projects/07-2503001/ATOs/.ato"));
    EXPECT_FALSE(exists("Projects/07-2503001/ATOs/Areas.brevan"));
}

TEST_F(AreaTakeoff, ARowLongerThanAListShowsIsShownCutAndWrittenWhole) {
    // A row whose units run on for longer than a list shows (a line without
    // its end), above a row the user changes.
    const std::string endless = row("Paint", "5", "SF") + std::string(takeoff::kShownRowLimit + 100, 'x');
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Lobby.ato", endless + "\r\n" + row("Wall", "1", "SF") + "\r\n");
    open();
    type("Lobby\r");
    ASSERT_EQ(window().AreaList.listCount(), 2);
    EXPECT_EQ(window().AreaList.list(0), endless.substr(0, takeoff::kShownRowLimit)) << "as much as a list shows";
    EXPECT_EQ(window().AreaList.list(1), row("Wall", "1", "SF"));
    clickItem(window().AreaList, 1);
    // Wall goes from 1 to 7, adding 2 by 3.
    type("2\r3\r");
    EXPECT_EQ(area("Lobby"), endless + "\r\n" + row("Wall", "7", "SF") + "\r\n") << "the long row written whole";
    EXPECT_EQ(window().AreaList.list(0), endless.substr(0, takeoff::kShownRowLimit));
}

TEST_F(AreaTakeoff, AnEntryNotSavedSaysSoAndLeavesTheRowAsItWas) {
    open();
    type("Lobby\rBase\r12\r");
    ASSERT_EQ(area("Lobby"), row("Base", "12", "LF") + "\r\n");
    const std::string file = data + "Projects/07-2503001/ATOs/Lobby.ato";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);  // a folder where the file should be
    type("5\r");
    EXPECT_EQ(lastMessage(messages), "Could not write " + file + ".");
    EXPECT_EQ(window().AreaList.list(0), row("Base", "12", "LF")) << "the row as on disk";
    EXPECT_EQ(window().eLength.text(), "5") << "the entry stays in its box";
    std::filesystem::remove(file);
    type("\r");  // the entry again, now saved
    // With the folder gone, Enter saves the kept entry of 5: 12 + 5 = 17.
    EXPECT_EQ(area("Lobby"), row("Base", "17", "LF") + "\r\n");
    EXPECT_EQ(window().AreaList.list(0), row("Base", "17", "LF"));
}

TEST_F(AreaTakeoff, InsertAndDeleteKeepTheSelectionOnTheirRows) {
    open();
    // Keys: Base 1, Door 2, Wall 8 by 1, each system left with blanks, ending back at the Area
    // box.
    type("Lobby\rBase\r1\r\rDoor\r2\r\rWall\r8\r1\r\r\r");
    ASSERT_EQ(window().AreaList.listCount(), 3);
    clickItem(window().AreaList, 1);  // Door
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().SystemInsert; };
    forms::user::rightClick(window().AreaList);
    EXPECT_EQ(window().AreaList.listIndex(), 2) << "Door moved down, still selected";
    EXPECT_EQ(window().AreaList.list(1), "");
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &window().SystemDelete; };
    // Delete acts on the selected Door row, now at 2, and leaves Insert's blank row where it was.
    forms::user::rightClick(window().AreaList);
    EXPECT_EQ(area("Lobby"), row("Base", "1", "LF") + "\r\n\r\n" + row("Wall", "8", "SF") + "\r\n");
    EXPECT_EQ(window().AreaList.listCount(), 3);
    // Four rows become three, and nothing is left selected.
    EXPECT_EQ(window().AreaList.listIndex(), -1);
}

// The lock check: LockedProject (tests/windows/app/locked_project_test.cpp).
TEST_F(AreaTakeoff, TheCommandChecksTheProject) {
    // Clearing the project first leaves nothing for the command to open.
    clickMenu(main().ClearProject);
    clickMenu(main().NonFinishScheduleItems);
    EXPECT_TRUE(main().visible()) << "no project: the main window";
    EXPECT_FALSE(window().visible());
}

}  // namespace
}  // namespace brevan::testing
