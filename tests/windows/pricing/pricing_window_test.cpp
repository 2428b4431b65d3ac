// The pricing window driven by keys as an estimator enters systems: the
// system, material and list files it writes, and the prompts it shows.
#include <sys/stat.h>

#include "support/app_fixture.h"
#include "support/last_message.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::focus;
using forms::user::type;

// Each test starts with settings for the data folder, opens the pricing window from the main
// window's Pricing2 menu and puts the focus in Description, so typing starts at the system's name.
class PricingWindow : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
        clickMenu(main().Pricing2);
        ASSERT_TRUE(pricing().visible());
        focus(pricing().Description);
    }
    Pricing& pricing() { return forms::form<Pricing>(); }
    // Reads the library copy of a system under the data folder; "Wall A" reads Systems/Wall A.sys.
    std::string systemFile(const std::string& name) { return read("Systems/" + name + ".sys"); }
    // Builds the expected eight header lines of a .sys file: name, units, unit price, colour,
    // notes, a line holding the byte 0x01, then three empty lines; twelve-line material records
    // follow it.
    static std::string head(const std::string& name, const std::string& units, const std::string& price,
                            const std::string& colour = "", const std::string& notes = "") {
        return name + "\r\n" + units + "\r\n" + price + "\r\n" + colour + "\r\n" + notes + "\r\n\x01\r\n\r\n\r\n";
    }
    static std::string lines(std::initializer_list<std::string> values) {
        std::string out;
        for (const std::string& v : values) out += v + "\r\n";
        return out;
    }
    // A new system without a unit price, up to the first material's name.
    void startMaterialSystem(const std::string& name) {
        // Name, SF as units and an empty unit price: a blank unit price opens the materials frame,
        // where a priced system goes on to its colour instead.
        type(name + "\r");
        type("SF\r");
        type("\r");
        ASSERT_TRUE(pricing().LandMFrame.visible());
        ASSERT_TRUE(pricing().Material.hasFocus());
    }
};

// Paint is a new name, so Enter adds it to Descriptions.brevan and moves the focus to Units.
TEST_F(PricingWindow, AUnitPricedSystem) {
    type("Paint\r");
    EXPECT_EQ(read("Descriptions.brevan"), "Paint\r\n") << "a new name goes to the top of the list";
    EXPECT_TRUE(pricing().Units.hasFocus());
    type("SF\r");
    EXPECT_EQ(pricing().LabelUPO.caption(), "SF per ");
    EXPECT_EQ(pricing().LabelMnhr.caption(), "SF per Manhour:");
    EXPECT_TRUE(pricing().UnitPrice.hasFocus());
    // 1a.5 loses the letter and is kept as 1.5, then shown and saved as money text 1.50.
    type("1a.5\r");
    EXPECT_EQ(pricing().UnitPrice.text(), "1.50") << "the letter is dropped; money text";
    EXPECT_EQ(systemFile("Paint"), head("Paint", "SF", "1.50"));
    EXPECT_TRUE(pricing().ColorFrame.visible()) << "a priced system goes on to its colour";
    EXPECT_FALSE(pricing().LandMFrame.visible());
    EXPECT_TRUE(pricing().UnitPrice.hasFocus());

    // Typed again in another letter case, the name loads the system.
    focus(pricing().Description);
    // The same name in another letter case matches: the stored spelling and its saved values come
    // back, and the name list gains nothing.
    type("\b");
    type("pAINT\r");
    EXPECT_EQ(pricing().Description.text(), "Paint");
    EXPECT_EQ(pricing().UnitPrice.text(), "1.50");
    EXPECT_TRUE(pricing().Units.hasFocus());
    EXPECT_EQ(read("Descriptions.brevan"), "Paint\r\n") << "a known name is not added again";
}

// What is typed is the catalogue's once the program takes it (Enter, the
// box left, Exit), not at every key.
TEST_F(PricingWindow, TheCatalogueTakesAnEntryWhenItIsTakenNotAtEveryKey) {
    // A const reference to the live catalogue, read after each step to see when a box's text is
    // taken into it.
    const pricing::Catalogue& c = pricing::catalogue();
    type("Paint");
    EXPECT_EQ(c.system().name, "") << "typed, not yet taken";
    type("\r");
    EXPECT_EQ(c.system().name, "Paint");
    type("SF");
    EXPECT_EQ(c.system().units, "");
    type("\r");
    EXPECT_EQ(c.system().units, "SF");
    type("1.5");
    EXPECT_EQ(c.system().unitPrice, "");
    focus(pricing().Units);
    EXPECT_EQ(c.system().unitPrice, "1.5") << "taken as the box is left";

    // Command1 opens the notes box; a second click puts it away, taking the text and saving the
    // system.
    click(pricing().Command1);  // Notes
    type("Two coats");
    EXPECT_EQ(c.system().notes, "");
    click(pricing().Command1);  // put away: taken and saved
    EXPECT_EQ(c.system().notes, "Two coats");
    EXPECT_EQ(systemFile("Paint"), head("Paint", "SF", "1.5", "", "Two coats")) << "as typed: the box was left";

    // The markups open in the same window; the Xit menu takes .2 into MTX without any Enter.
    clickMenu(pricing().Markups);
    type(".1");
    EXPECT_EQ(c.markups()[pricing::MOH], "");
    type("\r");
    EXPECT_EQ(c.markups()[pricing::MOH], ".1");
    type(".2");
    clickMenu(pricing().Xit);
    EXPECT_EQ(c.markups()[pricing::MTX], ".2") << "Exit takes what the boxes hold";
}

TEST_F(PricingWindow, TwoMaterialsOneInEachConversionMode) {
    startMaterialSystem("Wall A");
    // An empty unit price is written as 0.00 in the header.
    EXPECT_EQ(systemFile("Wall A"), head("Wall A", "SF", "0.00"));
    EXPECT_TRUE(pricing().EUP.visible());
    EXPECT_EQ(pricing().Label19.caption(), "  Estimated Unit Price");
    EXPECT_EQ(pricing().Material.toolTip(), "First material used in Wall A");

    // Takeoff units per order unit, units per manhour.
    type("Board\r");
    EXPECT_TRUE(pricing().OrderUnits.hasFocus());
    type("BD\r");
    EXPECT_EQ(pricing().LabelPrice.caption(), "Cost per BD:");
    EXPECT_EQ(pricing().LabelUPO.caption(), "How many SF per BD");
    EXPECT_TRUE(pricing().Price.hasFocus());
    // Price, UPO, MnhrPO, Waste and WageRate in that order: 12.5 becomes 12.50 and 28 becomes
    // 28.00, and the record stores upo after the 32 and upm after the 400.
    type("12.5\r32\r400\r5\r28\r");
    EXPECT_EQ(read("Systems/Board.mat"), lines({"Board", "BD", "12.50", "32", "upo", "400", "upm", "5", "28.00"}));
    // Two rows: Board and the blank row for the next material, which is selected and leaves the
    // Material box empty.
    EXPECT_EQ(pricing().MaterialList.listCount(), 2);
    EXPECT_EQ(pricing().MaterialList.list(0), "Board");
    EXPECT_EQ(pricing().MaterialList.listIndex(), 1) << "the new-material row is selected";
    EXPECT_TRUE(pricing().Material.hasFocus());
    EXPECT_EQ(pricing().Material.text(), "");

    // Order units per takeoff unit (a blank Enter switches), manhours per unit.
    type("Tape\rRL\r3\r");
    EXPECT_EQ(pricing().LabelUPO.caption(), "How many SF per RL");
    // A blank Enter in UPO switches the mode to order units per takeoff unit and keeps the focus
    // there, so the value can then be typed.
    type("\r");
    EXPECT_EQ(pricing().LabelUPO.caption(), "How many RL(s) per SF");
    EXPECT_EQ(pricing().UPO.toolTip(), "How many RL(s) of Tape per SF of Wall A");
    EXPECT_TRUE(pricing().UPO.hasFocus());
    type(".002\r");
    EXPECT_TRUE(pricing().MnhrPO.hasFocus());
    // A blank Enter in MnhrPO likewise switches to manhours per unit and keeps the focus.
    type("\r");
    EXPECT_EQ(pricing().LabelMnhr.caption(), "Manhours per SF:");
    EXPECT_TRUE(pricing().MnhrPO.hasFocus());
    type(".01\r0\r30\r");
    // The record stores opu and mpu for the switched modes.
    EXPECT_EQ(read("Systems/Tape.mat"), lines({"Tape", "RL", "3.00", ".002", "opu", ".01", "mpu", "0", "30.00"}))
        << "a material file takes the flags of the record it was committed with";

    // Each material record in the system file is twelve lines: the nine values, then three empty
    // ones.
    EXPECT_EQ(systemFile("Wall A"),
              head("Wall A", "SF", "0.00") +
                  lines({"Board", "BD", "12.50", "32",   "upo", "400", "upm", "5", "28.00", "", "", "",
                         "Tape",  "RL", "3.00",  ".002", "opu", ".01", "mpu", "0", "30.00", "", "", ""}));
    // The material, order unit and wage lists gain one line per new entry, in the order typed.
    EXPECT_EQ(read("Materials.brevan"), "Board\r\nTape\r\n");
    EXPECT_EQ(read("oUnits.brevan"), "BD\r\nRL\r\n");
    EXPECT_EQ(read("Wages.brevan"), "28.00\r\n30.00\r\n");
    EXPECT_EQ(pricing().EUP.text(), ".78655");

    // Selecting the first row shows it with the prompts of its flags.
    clickItem(pricing().MaterialList, 0);
    EXPECT_EQ(pricing().OrderUnits.text(), "BD");
    EXPECT_EQ(pricing().LabelUPO.caption(), "How many SF per BD");
    EXPECT_EQ(pricing().LabelMnhr.caption(), "SF per Manhour:");
    clickItem(pricing().MaterialList, 1);
    EXPECT_EQ(pricing().LabelUPO.caption(), "How many RL(s) per SF");
    EXPECT_EQ(pricing().LabelMnhr.caption(), "Manhours per SF of Wall A:");
}

TEST_F(PricingWindow, AMaterialInOrderUnitsPerTakeoffUnitIsPricedTheSameInAnotherSystem) {
    startMaterialSystem("Wall A");
    // Two PC of .50 each per SF: 1.00 of material a SF.
    type("Pin\rPC\r.5\r\r");
    ASSERT_EQ(pricing().LabelUPO.caption(), "How many PC(s) per SF");
    // 2 PC per SF, 1000 in MnhrPO, 0 waste and a wage of 28; the record goes to Pin.mat and into
    // Wall A.
    type("2\r1000\r0\r28\r");
    const std::string record = lines({"Pin", "PC", ".50", "2", "opu", "1000", "upm", "0", "28.00"});
    EXPECT_EQ(read("Systems/Pin.mat"), record);
    EXPECT_NE(systemFile("Wall A").find(record), std::string::npos) << systemFile("Wall A");
    const std::string price = pricing().EUP.text();
    // An Enter on the blank new-material row ends the system.
    type("\r");

    focus(pricing().Description);
    startMaterialSystem("Wall B");
    // Pin is recalled from its file: the recalled prompt reads PC(s) per SF:, and once the order
    // unit and price are accepted it turns to the entry prompt of the file's opu mode.
    type("Pin\r");
    EXPECT_EQ(pricing().LabelUPO.caption(), "PC(s) per SF:");
    type("\r\r");
    EXPECT_EQ(pricing().LabelUPO.caption(), "How many PC(s) per SF") << "the file's mode, after the order unit";
    // Four Enters accept UPO, MnhrPO, Waste and WageRate unchanged, so Wall B gets the same record
    // and EUP equals Wall A's.
    type("\r\r\r\r");  // every box as it was filled in
    EXPECT_NE(systemFile("Wall B").find(record), std::string::npos) << systemFile("Wall B");
    EXPECT_EQ(pricing().EUP.text(), price) << "the same material, the same price";
}

TEST_F(PricingWindow, AnOrderUnitThatIsTheTakeoffUnitIsRefused) {
    startMaterialSystem("Wall A");
    // sf equals the system's takeoff unit SF in another case, so it is refused with a message, the
    // focus stays, and oUnits.brevan is never created.
    type("Board\rsf\r");
    EXPECT_EQ(lastMessage(messages), "The term \"sf\" Can't be used.\r\n\r\nsf is being used as the unit for Wall A");
    EXPECT_TRUE(pricing().OrderUnits.hasFocus());
    EXPECT_FALSE(exists("oUnits.brevan"));
    messages.clear();
    focus(pricing().OrderUnits);
    // Two backspaces clear sf and two blanks follow: an order unit of only blanks is ignored
    // without a message.
    type("\b\b  \r");
    EXPECT_TRUE(messages.shown().empty()) << "blanks: nothing happens";
    EXPECT_TRUE(pricing().OrderUnits.hasFocus());
}

TEST_F(PricingWindow, AKnownMaterialTypedInAnotherCaseFillsItsBoxes) {
    startMaterialSystem("Wall A");
    // The Enter on the new-material row ends the system and returns the focus to Description.
    type("Board\rBD\r12.5\r32\r400\r5\r28\r");
    type("\r");  // ends the system
    EXPECT_TRUE(pricing().Description.hasFocus());
    EXPECT_FALSE(pricing().LandMFrame.visible());

    focus(pricing().Description);
    startMaterialSystem("Ceiling");
    // The known material typed in another case fills every box from its stored record, the
    // captions take their recalled forms such as SF per BD:, and the focus moves on to OrderUnits.
    type("bOARD\r");
    EXPECT_EQ(pricing().Material.text(), "Board") << "the stored letter case";
    EXPECT_EQ(pricing().OrderUnits.text(), "BD");
    EXPECT_EQ(pricing().Price.text(), "12.50");
    EXPECT_EQ(pricing().UPO.text(), "32");
    EXPECT_EQ(pricing().MnhrPO.text(), "400");
    EXPECT_EQ(pricing().WageRate.text(), "28.00");
    EXPECT_EQ(pricing().LabelUPO.caption(), "SF per BD:");
    EXPECT_EQ(pricing().LabelMnhr.caption(), "SF per Manhour:");
    EXPECT_TRUE(pricing().OrderUnits.hasFocus());
    EXPECT_EQ(read("Materials.brevan"), "Board\r\n");
}

TEST_F(PricingWindow, WithAProjectOpenTheProjectCopyStandsBesideTheLibraryCopy) {
    // With a project open, the save writes the project copy and the library copy with the same
    // text.
    std::filesystem::create_directories(data + "Projects/07-2503001/Systems");
    run([&] { main().SetProject("07-2503001"); });
    startMaterialSystem("Wall A");
    type("Board\rBD\r12.5\r32\r400\r5\r28\r");
    EXPECT_EQ(read("Projects/07-2503001/Systems/Wall A.sys"), systemFile("Wall A"));
    EXPECT_NE(systemFile("Wall A").find("Board"), std::string::npos);
}

TEST_F(PricingWindow, ASystemLookedAtIsNotWrittenBack) {
    const std::string library = head("Paint", "SF", "2.00", "", "library notes");
    const std::string project = head("Paint", "SF", "1.25", "", "project notes");
    // The library and project copies differ in unit price and notes; with the project open, the
    // project's copy is the one loaded.
    tmp.write("Data/Brevan/Systems/Paint.sys", library);
    tmp.write("Data/Brevan/Descriptions.brevan", "Paint\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Systems/Paint.sys", project);
    run([&] { main().SetProject("07-2503001"); });
    clickMenu(main().Pricing2);
    clickMenu(main().Pricing2);
    focus(pricing().Description);
    // Read-only, as a catalogue opened only to look may be.
    ::chmod((data + "Systems/Paint.sys").c_str(), 0444);
    // The library copy is read-only, so a write made while only looking would fail and show a
    // message.
    type("Paint\r");
    EXPECT_EQ(pricing().UnitPrice.text(), "1.25") << "the project's copy";
    // Enter on through the boxes changes nothing, so neither copy is written.
    type("\r");  // on through the boxes, changing nothing
    focus(pricing().Description);
    ::chmod((data + "Systems/Paint.sys").c_str(), 0644);
    EXPECT_EQ(systemFile("Paint"), library);
    EXPECT_EQ(read("Projects/07-2503001/Systems/Paint.sys"), project);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().front();

    // A change the user makes is saved into both.
    focus(pricing().UnitPrice);
    // Four backspaces clear the four characters of 1.25; the new price is saved into both copies,
    // each then holding the loaded copy's project notes.
    type("\b\b\b\b1.5\r");
    focus(pricing().Description);
    EXPECT_EQ(systemFile("Paint"), head("Paint", "SF", "1.50", "", "project notes"));
    EXPECT_EQ(read("Projects/07-2503001/Systems/Paint.sys"), head("Paint", "SF", "1.50", "", "project notes"));
}

TEST_F(PricingWindow, ABuiltUpSystemTabbedThroughIsNotWrittenBack) {
    // One Board record at a given cost; the library and project copies differ only in that cost
    // and in their notes.
    const auto board = [](const std::string& cost) {
        return lines({"Board", "BD", cost, "32", "upo", "400", "upm", "5", "28.00", "", "", ""});
    };
    const std::string library = head("Wall B", "SF", "0.00", "", "library notes") + board("20.00");
    const std::string project = head("Wall B", "SF", "0.00", "", "project notes") + board("25.00");
    tmp.write("Data/Brevan/Systems/Wall B.sys", library);
    tmp.write("Data/Brevan/Descriptions.brevan", "Wall B\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Systems/Wall B.sys", project);
    run([&] { main().SetProject("07-2503001"); });
    clickMenu(main().Pricing2);
    clickMenu(main().Pricing2);
    focus(pricing().Description);
    ::chmod((data + "Systems/Wall B.sys").c_str(), 0444);
    type("Wall B\r");
    ASSERT_TRUE(pricing().LandMFrame.visible());
    // Through every box and round again, changing nothing.
    for (int tab = 0; tab < 16; ++tab) forms::user::pressKey(forms::keys::Tab);
    focus(pricing().Description);
    ::chmod((data + "Systems/Wall B.sys").c_str(), 0644);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().front();
    EXPECT_EQ(systemFile("Wall B"), library);
    EXPECT_EQ(read("Projects/07-2503001/Systems/Wall B.sys"), project);
}

TEST_F(PricingWindow, LookingAtAMaterialWritesNoList) {
    // The system stores its first material as board, while the material list holds Board.
    const std::string system = head("Wall D", "SF", "0.00") +
                               lines({"board", "BD", "12.50", "32", "upo", "400", "upm", "5", "28.00", "", "", ""}) +
                               lines({"Tape", "RL", "3.00", "500", "upo", "900", "upm", "5", "28.00", "", "", ""});
    tmp.write("Data/Brevan/Systems/Wall D.sys", system);
    tmp.write("Data/Brevan/Descriptions.brevan", "Wall D\r\n");
    tmp.write("Data/Brevan/Materials.brevan", "Board\r\nTape\r\n");
    // The program started with these files, as a user's would.
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    start();
    clickMenu(main().Pricing2);
    focus(pricing().Description);
    // Read-only, as another copy holding the list or a catalogue opened
    // only to look may leave it.
    for (const char* file : {"Materials.brevan", "Systems/Wall D.sys"}) ::chmod((data + file).c_str(), 0444);
    struct stat before {};
    ::stat((data + "Materials.brevan").c_str(), &before);
    // Both files are read-only, so any save would show a message.
    type("Wall D\r");
    ASSERT_TRUE(pricing().LandMFrame.visible());
    // The system names its material in another letter case than the list.
    clickItem(pricing().MaterialList, 0);
    // Each selected row shows the system's own spelling, not the list's.
    EXPECT_EQ(pricing().Material.text(), "board");
    clickItem(pricing().MaterialList, 1);
    EXPECT_EQ(pricing().Material.text(), "Tape");
    focus(pricing().Description);
    for (const char* file : {"Materials.brevan", "Systems/Wall D.sys"}) ::chmod((data + file).c_str(), 0644);
    ASSERT_TRUE(messages.texts().empty()) << messages.texts().front();
    EXPECT_EQ(read("Materials.brevan"), "Board\r\nTape\r\n");
    struct stat after {};
    ::stat((data + "Materials.brevan").c_str(), &after);
    // A save writes a new file and renames it over the old one, so an unchanged inode means
    // Materials.brevan was not saved.
    EXPECT_EQ(after.st_ino, before.st_ino) << "nothing changed: nothing saved (a save renames a new file over it)";
    EXPECT_EQ(systemFile("Wall D"), system);
}

TEST_F(PricingWindow, AHandEditedFileWithOddFlagsAndAShortLastRecord) {
    // Flags in other letter cases and r in the three reserved lines; Tape has only two of its
    // twelve lines.
    const std::string board = lines({"Board", "BD", "12.50", "32", "UPO", "400", "Upm", "5", "28.00", "r", "r", "r"});
    tmp.write("Data/Brevan/Systems/Wall C.sys", head("Wall C", "SF", "0.00") + board + lines({"Tape", "RL"}));
    tmp.write("Data/Brevan/Descriptions.brevan", "Wall C\r\n");
    clickMenu(main().Pricing2);
    clickMenu(main().Pricing2);
    focus(pricing().Description);
    type("Wall C\r");
    ASSERT_TRUE(pricing().LandMFrame.visible());
    // The short last record takes the row the blank new-material row would hold, so there are two
    // rows.
    EXPECT_EQ(pricing().MaterialList.listCount(), 2) << "the short last record stands where the blank row would";
    EXPECT_EQ(pricing().MaterialList.list(1), "Tape");

    // A blank Enter in the conversion box: a flag that names neither mode
    // becomes takeoff units per order unit.
    clickItem(pricing().MaterialList, 0);
    focus(pricing().UPO);
    // A backspace and Enter in Board's UPO; the file written below shows the conversion flag
    // rewritten as upo.
    type("\b\r");
    // popupChooser returns MaterialDelete for the list's popup menu, so the right-click deletes
    // the selected Tape.
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &pricing().MaterialDelete; };
    clickItem(pricing().MaterialList, 1);
    forms::user::rightClick(pricing().MaterialList);
    // Board is rewritten with upo, its labour flag Upm as read and empty reserved lines, and Tape
    // is gone.
    EXPECT_EQ(systemFile("Wall C"), head("Wall C", "SF", "0.00") + lines({"Board", "BD", "12.50", "32", "upo", "400",
                                                                          "Upm", "5", "28.00", "", "", ""}))
        << "the labour flag written back as it was read, the reserved lines empty";
}

TEST_F(PricingWindow, TheHintAndThePalettesCaptionsCanBeRead) {
    Pricing& p = pricing();
    // The hint under UnitPrice ends before the column of Notes, Color and the
    // colour line, which stay inside the window.
    EXPECT_LE(p.Label3.left() + p.Label3.width(), p.Command1.left());
    EXPECT_LE(p.Command2.left() + p.Command2.width(), p.FramePricing.width());
    EXPECT_LE(p.ColorFrame.left() + p.ColorFrame.width(), p.FramePricing.width());
    EXPECT_LE(p.FramePricing.width(), p.width());
    for (const forms::Label& swatch : p.Swatch) {
        const std::string c = swatch.caption();
        // Dark swatches need white captions and light ones any other colour; captions on neither
        // list are not checked.
        const bool dark =
            c == "Blue" || c == "Navy" || c == "Purple" || c == "Dk Green" || c == "Brown" || c == "Maroon";
        const bool light = c == "Yellow" || c == "Lt Grn" || c == "Teal" || c == "Lt Blue" || c == "Green";
        if (dark) {
            EXPECT_EQ(swatch.foreColor(), forms::colors::white) << c;
        } else if (light) {
            EXPECT_NE(swatch.foreColor(), forms::colors::white) << c;
        }
    }
}

TEST_F(PricingWindow, DeleteAndInsertMaterialFromTheListsMenu) {
    startMaterialSystem("Wall A");
    type("Board\rBD\r12.5\r32\r400\r5\r28\r");
    type("Tape\rRL\r3\r.5\r100\r0\r30\r");
    // The popup chooser picks Insert; with row 0 selected, a blank record is put before Board.
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &pricing().MaterialInsert; };
    clickItem(pricing().MaterialList, 0);
    forms::user::rightClick(pricing().MaterialList);
    // Three records of twelve lines each, the blank one, Board and Tape, make 36 lines; the file
    // keeps Board, as nothing is saved yet.
    EXPECT_EQ(pricing::linesOf(pricing::catalogue().system().records).size(), 36u);
    EXPECT_EQ(pricing().MaterialList.list(0), "");
    EXPECT_EQ(pricing().MaterialList.listIndex(), 0);
    EXPECT_NE(systemFile("Wall A").find("Board"), std::string::npos) << "nothing saved yet";

    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &pricing().MaterialDelete; };
    // Board is now row 1; deleting it moves Tape up to row 1 and into the boxes, and saves the
    // system without Board and without the blank record.
    clickItem(pricing().MaterialList, 1);  // Board
    forms::user::rightClick(pricing().MaterialList);
    EXPECT_EQ(pricing().MaterialList.list(1), "Tape");
    EXPECT_EQ(pricing().MaterialList.listIndex(), 1);
    EXPECT_EQ(pricing().Material.text(), "Tape");
    EXPECT_EQ(systemFile("Wall A").find("Board"), std::string::npos);
    EXPECT_NE(systemFile("Wall A").find("Tape"), std::string::npos) << "the empty record is not written";

    // The new-material row has no record: nothing is removed.
    const std::size_t before = pricing::linesOf(pricing::catalogue().system().records).size();
    clickItem(pricing().MaterialList, pricing().MaterialList.listCount() - 1);
    forms::user::rightClick(pricing().MaterialList);
    EXPECT_EQ(pricing::linesOf(pricing::catalogue().system().records).size(), before);
}

TEST_F(PricingWindow, KeyFiltersOfTheBoxesAlsoForPastedNames) {
    // Description drops backslash, slash, quote and comma whether typed, pasted or set by code.
    type("Wall\\/\",A");
    EXPECT_EQ(pricing().Description.text(), "WallA");
    forms::user::paste("/x");
    EXPECT_EQ(pricing().Description.text(), "WallAx");
    run([&] { pricing().Description.setText("From/Takeoff"); });
    EXPECT_EQ(pricing().Description.text(), "FromTakeoff") << "a name put there by another window";
    type("\r");
    type("SF\r\r");
    // Material drops the comma, while OrderUnits keeps it.
    type("Bo,ard\r");
    EXPECT_EQ(pricing().Material.text(), "Board");
    type("B,D\r");
    EXPECT_EQ(pricing().OrderUnits.text(), "B,D") << "the order unit takes every key";
    // Price keeps digits and the point: 1x2.5 gives 12.5, shown as 12.50.
    type("1x2.5\r");
    EXPECT_EQ(pricing().Price.text(), "12.50");
    // UPO 3 and MnhrPO 4, then Waste drops the point: 5.5 gives 55.
    type("3\r4\r5.5\r");
    EXPECT_EQ(pricing().Waste.text(), "55") << "no point in the waste";
}

TEST_F(PricingWindow, ClosedAndOpenedAgainItsListsAreThere) {
    startMaterialSystem("Wall A");
    type("Board\rBD\r12.5\r32\r400\r5\r28\r");
    // Closed by the title bar and opened again, the window keeps the lists it read before, so the
    // new names follow them.
    forms::user::closeByTitleBar(pricing());
    clickMenu(main().Pricing2);
    focus(pricing().Description);
    startMaterialSystem("Ceiling");
    type("Stud\rLF\r1\r1\r1\r0\r1\r");
    EXPECT_EQ(read("Materials.brevan"), "Board\r\nStud\r\n") << "the earlier names are kept";
    EXPECT_EQ(read("oUnits.brevan"), "BD\r\nLF\r\n");
}

TEST_F(PricingWindow, ANewNameWhoseFileExistsLoadsItInsteadOfWritingOverIt) {
    // A system file exists for a name not yet in Descriptions.brevan: typing the name adds it and
    // loads the file, which stays as it was.
    tmp.write("Data/Brevan/Systems/Imported.sys", head("Imported", "LF", "4.00"));
    type("Imported\r");
    EXPECT_EQ(read("Descriptions.brevan"), "Imported\r\n");
    EXPECT_EQ(pricing().Units.text(), "LF");
    EXPECT_EQ(pricing().UnitPrice.text(), "4.00");
    EXPECT_EQ(systemFile("Imported"), head("Imported", "LF", "4.00"));
}

}  // namespace
}  // namespace brevan::testing
