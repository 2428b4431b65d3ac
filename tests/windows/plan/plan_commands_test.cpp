// Window mode 2: the plan window is the main window and carries the
// program's project, estimate and report commands, each with its lock check
// and its fallback when no project is open.
#include "support/app_fixture.h"
#include "support/last_message.h"
#include "windows/app/docs_window.h"
#include "windows/takeoff/adjustment_window.h"
#include "windows/takeoff/bottom_line_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::clickItem;
using forms::user::clickMenu;

class PlanCommands : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "2");
        start();
        ASSERT_TRUE(ost().visible());
        ASSERT_FALSE(main().visible());
    }
    // "07-2503001   First" listed, with its folders; opened from the plan window.
    void listFirst() {
        for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
            std::filesystem::create_directories(data + "Projects/07-2503001" + sub);
        tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n");
    }
    void openFirst() {
        listFirst();
        clickMenu(ost().OpenProject);
        ASSERT_TRUE(main().JobsList.visible());
        clickItem(main().JobsList, 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
    }
    void lock() {
        run([&] { project::openProject().setLocked(true); });
    }
    Reports& reports() { return forms::form<Reports>(); }
};

TEST_F(PlanCommands, OpenProjectShowsTheListWithTheMainWindowAndPickingOneGoesBackToThePlan) {
    // An empty list: nothing changes.
    clickMenu(ost().OpenProject);
    EXPECT_FALSE(main().visible());

    listFirst();
    clickMenu(ost().OpenProject);
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(main().owner(), &ost());
    EXPECT_TRUE(main().JobsList.visible());
    clickMenu(ost().OpenProject);  // again: list and main window put away
    EXPECT_FALSE(main().visible());
    EXPECT_FALSE(main().JobsList.visible());

    clickMenu(ost().OpenProject);
    clickItem(main().JobsList, 0);
    EXPECT_EQ(main().JobID.text(), "07-2503001");
    EXPECT_TRUE(ost().visible());
    EXPECT_FALSE(main().visible());
    EXPECT_EQ(operationText(), "7");
}

TEST_F(PlanCommands, CreateAndProjectInformationBringUpTheMainWindow) {
    clickMenu(ost().NewProject);
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(main().owner(), &ost());
    EXPECT_TRUE(main().JobNFOFrame.visible());
    EXPECT_TRUE(main().JobName.hasFocus());
    EXPECT_EQ(main().JobID.text(), "07-2503001");
    clickMenu(ost().NewProject);  // a second Create closes the frame: no project
    EXPECT_FALSE(main().JobNFOFrame.visible());
    EXPECT_EQ(main().JobID.text(), "");

    openFirst();
    clickMenu(ost().ProjectInformation);
    EXPECT_TRUE(main().visible());
    EXPECT_TRUE(main().JobNFOFrame.visible());
    EXPECT_TRUE(main().BidDate.hasFocus());
    clickMenu(ost().ProjectInformation);
    EXPECT_FALSE(main().JobNFOFrame.visible());

    // An estimator number that is not two characters: the settings window.
    run([&] { settingsModel().values().estimatorNumber = "7"; });
    clickMenu(ost().NewProject);
    EXPECT_TRUE(settings().visible());
}

TEST_F(PlanCommands, ClearCopyPasteAndDelete) {
    // Copy with no project: the project list, with the main window.
    listFirst();
    clickMenu(ost().CopyProject);
    EXPECT_TRUE(main().visible());
    EXPECT_TRUE(main().JobsList.visible());
    clickMenu(ost().CopyProject);
    EXPECT_FALSE(main().visible());

    // Paste with nothing copied, and with no project open: refused.
    clickMenu(ost().PasteProject);
    EXPECT_EQ(lastMessage(messages), "No project copied.\r");
    openFirst();
    clickMenu(ost().CopyProject);
    EXPECT_EQ(lastMessage(messages),
              "Project 07-2503001 has been copied.\r\rCreate a new project to paste this project into.");
    clickMenu(ost().PasteProject);
    EXPECT_EQ(lastMessage(messages), "Create new project to paste 07-2503001 into.");

    // Delete of a locked project: refused.
    lock();
    clickMenu(ost().DeleteProject);
    EXPECT_EQ(lastMessage(messages), "Project is locked.");
    EXPECT_TRUE(exists("Projects/07-2503001"));

    // Clear with the project locked: cleared without a word, unlocked.
    messages.clear();
    run([&] { ost().ProjectName.setText("First"); });
    clickMenu(ost().ClearProject);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(main().JobID.text(), "");
    EXPECT_EQ(ost().ProjectName.text(), "");
    EXPECT_FALSE(project::openProject().locked());
    clickMenu(ost().PasteProject);
    EXPECT_EQ(lastMessage(messages), "No project is open to paste 07-2503001 into.\rOpen or create the project first.");
}

TEST_F(PlanCommands, EstimateCommandsOpenTheirWindowsOwnedByThePlanWindow) {
    tmp.write("Data/Brevan/Descriptions.brevan", "Wall\r\n");
    openFirst();
    clickMenu(ost().NRFS);
    EXPECT_TRUE(forms::form<EstimateForm>().visible());
    EXPECT_EQ(forms::form<EstimateForm>().owner(), &ost());
    clickMenu(ost().BottomLine1);
    EXPECT_TRUE(forms::form<BottomLine>().visible());
    clickMenu(ost().BottomLine1);  // twice: hidden again
    EXPECT_FALSE(forms::form<BottomLine>().visible());
    clickMenu(ost().PriceAdjustment);
    EXPECT_TRUE(forms::form<AdjustmentForm>().visible());
    clickMenu(ost().EnterRFS);
    EXPECT_TRUE(forms::form<RFSForm>().visible());
    EXPECT_EQ(forms::form<RFSForm>().owner(), &ost());
    clickMenu(ost().Pricing2);
    EXPECT_TRUE(forms::form<Pricing>().visible());
    EXPECT_EQ(forms::form<Pricing>().owner(), &ost());
}

TEST_F(PlanCommands, WithNoProjectTheEstimateCommandsStartOne) {
    // Items and adjustment: the project information, to start a project.
    for (forms::Menu* m : {&ost().BottomLine1, &ost().PriceAdjustment}) {
        run([&] {
            main().hide();
            main().JobNFOFrame.setVisible(false);
        });
        clickMenu(*m);
        EXPECT_TRUE(main().visible()) << m->name();
        EXPECT_TRUE(main().JobNFOFrame.visible()) << m->name();
        EXPECT_TRUE(main().JobName.hasFocus()) << m->name();
    }
    // Non Room Finish Schedule Items: Create Project (the frame open: closed).
    clickMenu(ost().NRFS);
    EXPECT_FALSE(main().JobNFOFrame.visible());
    EXPECT_EQ(main().JobID.text(), "");
    clickMenu(ost().NRFS);
    EXPECT_TRUE(main().JobNFOFrame.visible());
    EXPECT_EQ(main().JobID.text(), "07-2503001");
    EXPECT_FALSE(forms::form<EstimateForm>().visible());
}

TEST_F(PlanCommands, EveryReportFromThePlanWindow) {
    openFirst();
    struct Case {
        forms::Menu* menu;
        const char* title;
        bool ownedByPlan;
    };
    const Case cases[] = {
        {&ost().ProjectNFO, "  Project Information", true},
        {&ost().Quantities, "Quantities", true},
        {&ost().Recap, "Recap Sheet", true},
        {&ost().DetailedRecap, "Recap Sheet", true},
        {&ost().BreakDown, "BreakDown", true},
        {&ost().BillofMaterial, "Bill Of Materials", false},
        {&ost().fCopy, "Project Manager", true},
    };
    for (const Case& c : cases) {
        run([&] { reports().hide(); });
        clickMenu(*c.menu);
        EXPECT_TRUE(reports().visible()) << c.menu->name();
        EXPECT_EQ(reports().Reporter.list(0), c.title) << c.menu->name();
        if (c.ownedByPlan) {
            EXPECT_EQ(reports().owner(), &ost()) << c.menu->name();
        }
    }
    EXPECT_TRUE(state().detailedRecap);
    // The office copy: in the check-box list; "Brevan PM" left as it was.
    clickMenu(ost().oCopy);
    EXPECT_EQ(reports().Reporter1.list(1), "Office Copy");
    EXPECT_FALSE(reports().MakeProjectFile.visible());
    run([&] { reports().MakeProjectFile.setVisible(true); });
    clickMenu(ost().oCopy);
    EXPECT_TRUE(reports().MakeProjectFile.visible());
    EXPECT_FALSE(ost().PMOFile.enabled());
    EXPECT_FALSE(ost().PMFFile.enabled());
}

TEST_F(PlanCommands, ReportsWithNoProjectToggleTheProjectList) {
    listFirst();
    // Bill of Material opens the list with the main window.
    clickMenu(ost().BillofMaterial);
    EXPECT_TRUE(main().visible());
    EXPECT_TRUE(main().JobsList.visible());
    EXPECT_FALSE(reports().visible());
    clickMenu(ost().BillofMaterial);
    EXPECT_FALSE(main().JobsList.visible());
    // The others toggle the list alone; no report shows.
    for (forms::Menu* m : {&ost().Quantities, &ost().Recap, &ost().oCopy, &ost().fCopy}) {
        clickMenu(*m);
        EXPECT_TRUE(main().JobsList.visible()) << m->name();
        clickMenu(*m);
        EXPECT_FALSE(main().JobsList.visible()) << m->name();
        EXPECT_FALSE(reports().visible()) << m->name();
    }
}

TEST_F(PlanCommands, DocumentationStaysShownAndExitEnds) {
    clickMenu(ost().Documentation);
    clickMenu(ost().Documentation);
    EXPECT_TRUE(forms::form<Docs>().visible());
    clickMenu(ost().Exit);
    EXPECT_TRUE(runtime->ended());
}

}  // namespace
}  // namespace brevan::testing
