// The pricing window's commands on the loaded system: notes, colours, copy
// and paste, delete, print, export and import.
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

// Fixture that opens the pricing window on a data folder with the focus in the system name box, so
// each test starts by typing a system's fields.
class SystemCommands : public AppTest {
protected:
    void SetUp() override { open(data); }
    // The order matters: settings are written for the folder before start(), the Pricing2 menu
    // then opens the window, and the focus goes to Description last.
    void open(const std::string& dataPath) {
        writeSettingsFor(dataPath, "1");
        start();
        clickMenu(main().Pricing2);
        focus(pricing().Description);
    }
    Pricing& pricing() { return forms::form<Pricing>(); }
    // Reads a stored system by name from the Systems folder; tests compare the whole text, CRLF
    // line ends included.
    std::string systemFile(const std::string& name) { return read("Systems/" + name + ".sys"); }
    // Wall A: two materials, one in each mode.
    // Wall A: two materials, one in each mode. The focus is left in the
    // system name (leaving the empty material box goes there).
    void enterWallA() {
        // Each "\r" acts as Enter and moves to the next field; the blank price is stored as 0.00,
        // as the export test shows.
        type("Wall A\rSF\r\r");
        type("Board\rBD\r12.5\r32\r400\r5\r28\r");
        // Tape leaves two fields blank; the import test later shows its stored record with the opu
        // and mpu flags in their places.
        type("Tape\rRL\r3\r\r.002\r\r.01\r0\r30\r");
        // Focusing the name box again makes the assertion independent of where leaving the
        // material box put the focus.
        focus(pricing().Description);
        ASSERT_TRUE(pricing().Description.hasFocus());
    }
    // Finds a palette label by caption and throws when none matches, so a renamed swatch fails
    // loudly instead of another being clicked.
    forms::Label& swatch(const std::string& caption) {
        for (forms::Label& s : pricing().Swatch)
            if (s.caption() == caption) return s;
        throw std::runtime_error("no swatch " + caption);
    }
};

TEST_F(SystemCommands, NotesAreShownTypedAndSavedWithTheSystem) {
    type("Paint\rSF\r1.5\r");
    // Command1 toggles the notes box: the first click shows it with the focus, the second hides it
    // and saves the typed note into the system's file.
    click(pricing().Command1);
    EXPECT_TRUE(pricing().PricingNotes.visible());
    EXPECT_TRUE(pricing().PricingNotes.hasFocus());
    type("Two coats");
    click(pricing().Command1);
    EXPECT_FALSE(pricing().PricingNotes.visible());
    // The price 1.5 is written to two places as 1.50, the colour line stays empty, and the note
    // follows it.
    EXPECT_EQ(systemFile("Paint"), "Paint\r\nSF\r\n1.50\r\n\r\nTwo coats\r\n\x01\r\n\r\n\r\n");
}

TEST_F(SystemCommands, AColourIsStoredAndShownOnTheSampleLine) {
    type("Paint\rSF\r1.5\r");
    ASSERT_TRUE(pricing().ColorFrame.visible()) << "a priced system goes on to its colour";
    // Command2 toggles the palette; it is already open after pricing, so this first click closes
    // it.
    click(pricing().Command2);
    EXPECT_FALSE(pricing().ColorFrame.visible());
    click(pricing().Command2);
    ASSERT_TRUE(pricing().ColorFrame.visible());
    // The swatch shows blue 125 while the line and the file below take 175, so the stored colour
    // is not the swatch's shade.
    EXPECT_EQ(swatch("Navy").backColor(), forms::colors::rgb(0, 0, 125)) << "the swatch's own shade";
    click(swatch("Navy"));
    EXPECT_FALSE(pricing().ColorFrame.visible());
    EXPECT_EQ(pricing().Line1.borderColor(), forms::colors::rgb(0, 0, 175));
    // The colour is written as three zero-padded three-digit components, here 000000175.
    EXPECT_EQ(systemFile("Paint"), "Paint\r\nSF\r\n1.50\r\n000000175\r\n\r\n\x01\r\n\r\n\r\n");
    EXPECT_TRUE(pricing().Command2.hasFocus()) << "a system priced directly keeps the focus where it was";

    // Loaded again, the sample line takes the stored colour.
    run([&] { pricing().Line1.setBorderColor(forms::colors::black); });
    focus(pricing().Description);
    type("\r");
    EXPECT_EQ(pricing().Line1.borderColor(), forms::colors::rgb(0, 0, 175));

    // The palette's footer: no colour of its own, saved with the next save.
    click(pricing().Command2);
    // Label20 is the palette's footer; clicking it and re-saving from the price box must not leave
    // a nine-digit colour in the file.
    click(pricing().Label20);
    focus(pricing().UnitPrice);
    type("\r");
    const std::string file = systemFile("Paint");
    const std::string colour =
        file.substr(file.find("1.50\r\n") + 6, file.find("\r\n\r\n\x01") - file.find("1.50\r\n") - 6);
    EXPECT_NE(colour.size(), 9u) << colour;
}

TEST_F(SystemCommands, ANewSystemTakesTheColourTheWindowShows) {
    // The frame's back colour stands for "no colour": the value the sample line shows whenever no
    // system carries one.
    const forms::Color none = pricing().ColorFrame.backColor();
    EXPECT_EQ(pricing().Line1.borderColor(), none) << "no system, no colour";
    type("Wall B\rSF\r\r");
    click(pricing().Command2);
    click(swatch("Red"));
    type("Board\rBD\r12.5\r32\r400\r5\r28\r");
    // Red is stored as 255000000 once Wall B is saved with its first material.
    ASSERT_NE(systemFile("Wall B").find("\r\n255000000\r\n"), std::string::npos);
    type("\r");  // a blank material finishes Wall B
    ASSERT_TRUE(pricing().Description.hasFocus());
    EXPECT_EQ(pricing().Line1.borderColor(), none);
    type("Wall C\rSF\r\r");
    // Wall C must not inherit the red chosen for Wall B, neither on the line nor in its file.
    EXPECT_EQ(systemFile("Wall C"), "Wall C\r\nSF\r\n0.00\r\n\r\n\r\n\x01\r\n\r\n\r\n") << "no hidden red";
    EXPECT_EQ(pricing().Line1.borderColor(), none);
}

TEST_F(SystemCommands, CopyAndPasteTheMaterialsIntoAnotherSystem) {
    enterWallA();
    // Paste stays disabled until something has been copied.
    EXPECT_FALSE(pricing().PasteSystem.enabled());
    type("\r");  // Wall A loaded: Copy System is enabled
    ASSERT_TRUE(pricing().CopySystem.enabled());
    clickMenu(pricing().CopySystem);
    EXPECT_TRUE(pricing().PasteSystem.enabled());
    // The list's last row is the new-material row; choosing it and entering a blank name finishes
    // the system.
    clickItem(pricing().MaterialList, pricing().MaterialList.listCount() - 1);  // the new-material row
    type("\r");                                                                 // a blank name finishes Wall A
    ASSERT_TRUE(pricing().Description.hasFocus());
    type("Wall B\rSF\r\r");
    clickMenu(pricing().PasteSystem);
    const std::string wallA = systemFile("Wall A");
    // substr(6) drops the six characters of "Wall A", so Wall B's file must equal Wall A's from
    // the line end onward.
    EXPECT_EQ(systemFile("Wall B"), "Wall B" + wallA.substr(6)) << "the same materials under the new name";
    EXPECT_EQ(pricing().MaterialList.listIndex(), 1) << "the last material is selected";
    EXPECT_EQ(pricing().Material.text(), "Tape");
}

TEST_F(SystemCommands, DeleteSystemTakesTheNameFromTheListAndOneFile) {
    type("Paint\rSF\r1.5\r");
    focus(pricing().Description);
    type("Ceiling\rSF\r2\r");
    ASSERT_EQ(read("Descriptions.brevan"), "Ceiling\r\nPaint\r\n");
    // The scripted popup always answers with SystemDelete, so each right click below deletes the
    // name in the box.
    runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &pricing().SystemDelete; };

    // Another letter case deletes nothing.
    run([&] { pricing().Description.setText("ceiling"); });
    forms::user::rightClick(pricing().Description);
    EXPECT_EQ(read("Descriptions.brevan"), "Ceiling\r\nPaint\r\n");
    EXPECT_TRUE(exists("Systems/Ceiling.sys"));

    // With a project open only the project's copy goes.
    std::filesystem::create_directories(data + "Projects/07-2503001/Systems");
    run([&] {
        main().SetProject("07-2503001");
        pricing().Description.setText("Ceiling");
    });
    focus(pricing().UnitPrice);
    // Saving with a project open writes the project copy too, which the next assertion checks
    // before deleting.
    type("\r");  // saved: both copies
    ASSERT_TRUE(exists("Projects/07-2503001/Systems/Ceiling.sys"));
    forms::user::rightClick(pricing().Description);
    EXPECT_EQ(read("Descriptions.brevan"), "Paint\r\n");
    EXPECT_FALSE(exists("Projects/07-2503001/Systems/Ceiling.sys"));
    // Only the project's copy goes; the catalogue file stays, though the name leaves the list
    // file.
    EXPECT_TRUE(exists("Systems/Ceiling.sys"));
    EXPECT_EQ(pricing().Description.text(), "");
    EXPECT_TRUE(pricing().Description.hasFocus());

    // The last system: the list file is emptied, not left as it was.
    run([&] { main().SetProject(""); });
    run([&] { pricing().Description.setText("Paint"); });
    forms::user::rightClick(pricing().Description);
    // Deleting the last name leaves an empty list file rather than the old one.
    EXPECT_EQ(read("Descriptions.brevan"), "");
    EXPECT_FALSE(exists("Systems/Paint.sys"));
    focus(pricing().Description);
    EXPECT_EQ(pricing().DescriptionsList.listCount(), 0) << "the deleted system does not come back";
}

TEST_F(SystemCommands, PrintSystemPrintsItsLinesInMSGothic) {
    enterWallA();
    clickMenu(pricing().PrintSystem);
    ASSERT_EQ(printer.documents().size(), 1u);
    const services::ScriptedPrinter::Document& doc = printer.documents()[0];
    ASSERT_GE(doc.size(), 14u);
    // The label is padded to 30 characters before the value.
    EXPECT_EQ(doc[1].text, "System Name                   Wall A");
    EXPECT_EQ(doc[9].text, "TakeOff units per Order Unit  32");
    EXPECT_EQ(doc[1].fontName, "MS Gothic");
    EXPECT_EQ(doc[1].fontSize, 12);
    // 22 lines: six plus two times eight, the two matching the two materials Wall A holds.
    EXPECT_EQ(doc.size(), 6u + 2 * 8u);

    printer.setAvailable(false);
    clickMenu(pricing().PrintSystem);
    EXPECT_EQ(lastMessage(messages), "The system Wall A could not be printed.");
}

// With no printer the system goes to a file: once it is whole, one message
// says where; a print on a printer says nothing.
TEST_F(SystemCommands, PrintSystemWithNoPrinterSaysWhereTheFileWent) {
    enterWallA();
    // The count is taken first so only messages caused by the prints below are counted.
    const std::size_t said = messages.texts().size();
    clickMenu(pricing().PrintSystem);
    EXPECT_EQ(messages.texts().size(), said) << "printed: nothing to say";
    printer.writeTo("/home/pat/Brevan print 2026-12-14 09.00.00.pdf");
    clickMenu(pricing().PrintSystem);
    ASSERT_EQ(printer.documents().size(), 2u);
    // Only the print written to a file adds a message; the earlier print to the printer added
    // none.
    ASSERT_EQ(messages.texts().size(), said + 1);
    EXPECT_EQ(lastMessage(messages),
              "There is no printer: the system Wall A was written to /home/pat/Brevan print 2026-12-14 09.00.00.pdf.");
}

TEST_F(SystemCommands, ExportThenImportIntoAnEmptyDataFolderGivesTheSameSystem) {
    enterWallA();
    // Read before export so that, after importing into the other folder, the window can be checked
    // to show the same value.
    const std::string eup = pricing().EUP.text();
    std::filesystem::create_directories(tmp.path() + "Stick");
    clickMenu(pricing().ExportSystem);
    ASSERT_TRUE(pricing().IEFrame.visible());
    // The frame is 2415 wide for export and 5775 for import, the wider one also showing the file
    // list.
    EXPECT_EQ(pricing().IEFrame.width(), 2415);
    run([&] { pricing().Dir1.setPath(tmp.path() + "Stick"); });
    focus(pricing().Dir1);
    // Typing in the folder box confirms the export into that folder and closes the frame.
    type("x");
    EXPECT_FALSE(pricing().IEFrame.visible());
    const std::string exported = tmp.read("Stick/Wall A.sys");
    // The first 31 characters cover the header lines and the first material's name.
    EXPECT_EQ(exported.substr(0, 31), "Wall A\r\nSF\r\n0.00\r\n\r\n\r\n\r\n\r\nBoard");

    // Another catalogue, empty.
    const std::string other = tmp.path() + "Other/Brevan/";
    // A fresh runtime drops the first session's windows so open() starts cleanly on the empty
    // folder.
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    open(other);
    clickMenu(pricing().ImportSystem);
    EXPECT_EQ(pricing().IELabel.caption(), "Import System");
    EXPECT_EQ(pricing().IEFrame.width(), 5775);
    run([&] { pricing().Dir1.setPath(tmp.path() + "Stick"); });
    ASSERT_EQ(pricing().File1.listCount(), 1);
    clickItem(pricing().File1, 0);
    // The system and its first material are copied byte for byte from the first catalogue.
    EXPECT_EQ(tmp.read("Other/Brevan/Systems/Wall A.sys"), tmp.read("Data/Brevan/Systems/Wall A.sys"));
    EXPECT_EQ(tmp.read("Other/Brevan/Systems/Board.mat"), tmp.read("Data/Brevan/Systems/Board.mat"));
    EXPECT_EQ(tmp.read("Other/Brevan/Systems/Tape.mat"),
              "Tape\r\nRL\r\n3.00\r\n.002\r\nopu\r\n.01\r\nmpu\r\n0\r\n30.00\r\n")
        << "the record's own flags";
    EXPECT_EQ(tmp.read("Other/Brevan/Descriptions.brevan"), "Wall A\r\n") << "the imported system is listed";
    EXPECT_EQ(pricing().EUP.text(), eup);
    EXPECT_EQ(pricing().MaterialList.listIndex(), 0);
    EXPECT_EQ(pricing().Material.text(), "Board");
}

TEST_F(SystemCommands, ImportRefusesNamesThatCannotBeFileNames) {
    // Each file names the system or a material with something that cannot be a plain file name: a
    // parent directory, a path climbing out, or a slash.
    const std::string hostile[] = {
        "..\r\nSF\r\n2.00\r\n\r\n\r\n\r\n\r\n",
        "Wall\r\nSF\r\n0\r\n\r\n\r\n\r\n\r\n../../evil\r\nBD\r\n1\r\n1\r\nupo\r\n1\r\nupm\r\n0\r\n1\r\n\r\n\r\n\r\n",
        "Wall\r\nSF\r\n0\r\n\r\n\r\n\r\n\r\na/b\r\n"};
    for (const std::string& file : hostile) {
        tmp.write("Stick/Bad.sys", file);
        clickMenu(pricing().ImportSystem);
        run([&] { pricing().Dir1.setPath(tmp.path() + "Stick"); });
        clickItem(pricing().File1, 0);
        EXPECT_NE(lastMessage(messages).find("Nothing was imported."), std::string::npos) << file;
        // A refused import writes no system, no material and no list file, inside the catalogue or
        // beside the source folder.
        EXPECT_TRUE(files::listFiles(data + "Systems").empty()) << "nothing written";
        EXPECT_FALSE(exists("Descriptions.brevan"));
        EXPECT_FALSE(tmp.exists("evil.mat"));
    }
}

TEST_F(SystemCommands, ACataloguesOwnFileImportsWholeAndIsNotExportedOnto) {
    enterWallA();
    std::filesystem::create_directories(tmp.path() + "Stick");
    std::filesystem::copy_file(data + "Systems/Wall A.sys", tmp.path() + "Stick/Wall A.sys");
    const std::string catalogueFile = systemFile("Wall A");

    clickMenu(pricing().ExportSystem);
    // Exporting into the catalogue's own Systems folder would replace the file being exported; it
    // is refused with a message and the file is unchanged.
    run([&] { pricing().Dir1.setPath(data + "Systems"); });
    focus(pricing().Dir1);
    type("x");
    EXPECT_NE(lastMessage(messages).find("cannot be replaced by an export"), std::string::npos);
    EXPECT_EQ(systemFile("Wall A"), catalogueFile);

    clickMenu(pricing().ImportSystem);
    run([&] { pricing().Dir1.setPath(tmp.path() + "Stick"); });
    clickItem(pricing().File1, 0);
    // The whole file is read as records, 24 lines of them, and the catalogue's file is left
    // unchanged.
    EXPECT_EQ(pricing::linesOf(pricing::catalogue().system().records).size(), 24u)
        << "read as a system file, not garbled";
    EXPECT_EQ(systemFile("Wall A"), catalogueFile);
}

TEST_F(SystemCommands, ExportWithoutASystemSaysSo) {
    clickMenu(pricing().ExportSystem);
    // With no system loaded the frame never opens.
    EXPECT_EQ(lastMessage(messages), "Please load system that you wish to export.");
    EXPECT_FALSE(pricing().IEFrame.visible());
}

}  // namespace
}  // namespace brevan::testing
