// The main window's report commands: their project test, the project list
// instead, and the report window's "Brevan PM" command.
#include "support/app_fixture.h"
#include "windows/support/text_rules.h"

namespace brevan::testing {
namespace {

using forms::user::clickMenu;

// Starts the app in mode "1", with no project list and no project written.
class MenuCommands : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
    }
    Reports& reports() { return forms::form<Reports>(); }
    // Opens the first listed project through the fixture's openFirstProject.
    void openFirst() { openFirstProject(); }
};

TEST_F(MenuCommands, WithoutAProjectTheReportsShowTheListAndHideItAgain) {
    tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n");
    // Every report command that asks for a project. With none open, each must offer the project
    // list instead of a report.
    forms::Menu* commands[] = {&main().Quantities, &main().RecapSheet, &main().DetailedRecap, &main().BillOfMaterial,
                               &main().oCopy,      &main().fCopy,      &main().ProjectNFO};
    for (forms::Menu* m : commands) {
        clickMenu(*m);
        EXPECT_TRUE(main().JobsList.visible()) << m->name();
        // The same command given again hides the list, and no report window is shown in either
        // step.
        clickMenu(*m);
        EXPECT_FALSE(main().JobsList.visible()) << m->name();
        EXPECT_FALSE(reports().visible()) << m->name();
    }
}

TEST_F(MenuCommands, OnlyTheOfficeCopyShowsTheProjectManagerFile) {
    openFirst();
    // Only the office copy shows the project manager file button and sets Flag to "True".
    clickMenu(main().oCopy);
    EXPECT_TRUE(reports().MakeProjectFile.visible());
    EXPECT_EQ(reports().Flag.text(), "True");
    EXPECT_EQ(reports().Reporter1.list(1), "Office Copy");
    for (forms::Menu* m :
         {&main().Quantities, &main().RecapSheet, &main().BillOfMaterial, &main().fCopy, &main().ProjectNFO}) {
        // The office copy is shown again before each other command, so each check starts from the
        // button being visible.
        clickMenu(main().oCopy);
        clickMenu(*m);
        EXPECT_FALSE(reports().MakeProjectFile.visible()) << m->name();
    }
    clickMenu(main().oCopy);
    // BreakDown keeps what the office copy showed, and its own report is listed.
    clickMenu(main().BreakDown);
    EXPECT_TRUE(reports().MakeProjectFile.visible()) << "BreakDown leaves it";
    EXPECT_EQ(reports().Reporter.list(0), "BreakDown");
}

TEST_F(MenuCommands, QuantitiesSumsTheRoomsAndAreasAndFollowsAChange) {
    openFirst();
    const std::string job = "Data/Brevan/Projects/07-2503001/";
    tmp.write(job + "Rooms/Rooms.brevan", "101\r\nTrue\r\n");
    // room rows: name in 21 columns, surface in 11, quantity in 14, units
    tmp.write(job + "Rooms/101.rfs",
              "8\r\nWall" + std::string(17, ' ') + "N" + std::string(10 + 11, ' ') + "100 SF\r\n");
    tmp.write(job + "ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    // area rows: the quantity ends in column 35
    const auto areaRow = [](const std::string& name, const std::string& quantity, const std::string& units) {
        // The row is padded so the quantity ends in column 35. For "Wall" and "20" that is 35 − 4
        // − 2 = 29 blanks.
        return name + std::string(35 - name.size() - quantity.size(), ' ') + quantity + " " + units + "\r\n";
    };
    tmp.write(job + "ATOs/Lobby.ato", areaRow("Wall", "20", "SF") + areaRow("Base", "12", "LF"));
    clickMenu(main().Quantities);
    ASSERT_TRUE(reports().visible());
    // Wall: 100 in the room + 20 in the area; every quantity ends in column 32.
    const std::vector<std::string> expected = {"Quantities", "", "Wall" + std::string(25, ' ') + "120 SF",
                                               "Base" + std::string(26, ' ') + "12 LF"};
    EXPECT_EQ(listEntries(reports().Reporter), expected);

    // The area's wall quantity becomes 30 and its Base row is dropped, so the wall sum becomes 100
    // + 30 = 130.
    tmp.write(job + "ATOs/Lobby.ato", areaRow("Wall", "30", "SF"));
    // Rebuilt from the files, not from the list already shown.
    run([&] { reports().RebuildShown(); });
    EXPECT_EQ(reports().Reporter.list(2), "Wall" + std::string(25, ' ') + "130 SF") << "the report is made anew";
}

TEST_F(MenuCommands, TheRecapsSetTheirDetail) {
    openFirst();
    // The detailed recap sets the detail flag and lists its report under the "Recap Sheet"
    // heading. The plain recap clears the flag again.
    clickMenu(main().DetailedRecap);
    EXPECT_TRUE(state().detailedRecap);
    EXPECT_EQ(reports().Reporter.list(0), "Recap Sheet");
    EXPECT_TRUE(reports().visible());
    clickMenu(main().RecapSheet);
    EXPECT_FALSE(state().detailedRecap);
}

}  // namespace
}  // namespace brevan::testing
