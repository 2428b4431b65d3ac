/*
 * Drives the main window's Project menu as a user would, then checks the data folder's files and
 * what the windows show. Most tests start from NewProjectClick, which opens the information frame,
 * types the fields with Enter between them and leaves with Command1, or from OpenProjectClick,
 * which shows the project list and clicks an entry. Project numbers are handed out one after
 * another from Project.num, so tests that create several projects expect 07-2503001, 07-2503002
 * and so on, in the order made. The tests cover creating, opening, copying, pasting, deleting,
 * locking, clearing and the information frame, including refusals caused by a held file lock, a
 * number taken meanwhile, a missing folder or a locked project.
 */
#include "support/app_fixture.h"
#include "platform/files/file_lock.h"
#include "platform/viewer/headless_plan_view.h"
#include "support/child_process.h"
#include "support/last_message.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::type;

class ProjectCommands : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        tmp.write("Program/Blank.pdf", "%PDF-1.4");
        start();
    }
    // The plan window's view is read as the headless view, to see which file it opened or measures
    // on.
    viewer::HeadlessPlanView& view() { return *static_cast<viewer::HeadlessPlanView*>(ost().Plotik()); }

    // Project > Create Project, the information typed, Exit Project Information.
    void NewProjectClick(const std::string& keys) {
        clickMenu(main().NewProject);
        ASSERT_TRUE(main().JobNFOFrame.visible());
        ASSERT_TRUE(main().JobName.hasFocus());
        type(keys);
        click(main().Command1);
    }
    // Project > Open Project, then a click on the entry.
    void OpenProjectClick(int index) {
        clickMenu(main().OpenProject);
        ASSERT_TRUE(main().JobsList.visible());
        clickItem(main().JobsList, index);
    }
};

TEST_F(ProjectCommands, CreateAndExitProjectInformationMakeTheProject) {
    tmp.write("Data/Brevan/Jobs.lst", "07-2502004   Older Job\r\n");
    NewProjectClick("Harbor View\rJune 3\r1\rBase bid\rAlt 1\rBoard\rPaint\rR. Lee\rfirst");
    // The new project's entry goes above the older one, with the id, three blanks and the name.
    EXPECT_EQ(read("Jobs.lst"), "07-2503001   Harbor View\r\n07-2502004   Older Job\r\n");
    EXPECT_EQ(read("Project.num"), "07-2503001\r\n");
    EXPECT_EQ(
        read("Projects/07-2503001/JobNFO.brevan"),
        "07-2503001\r\nHarbor View\r\nJune 3\r\n1\r\nBase bid\r\nAlt 1\r\nBoard\r\nPaint\r\nR. Lee\r\n\r\nfirst\r\n");
    // Each project subfolder is made with the project, even with nothing in it.
    for (const char* sub : {"Systems", "Rooms", "ATOs", "Plans", "PM"})
        EXPECT_TRUE(files::folderExists(data + "Projects/07-2503001/" + sub)) << sub;
    EXPECT_FALSE(main().JobNFOFrame.visible());
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(ost().ProjectName.text(), "Harbor View");

    // Leaving the information again neither adds an entry nor moves the number.
    clickMenu(main().ProjectInformation);
    // Editing an open project's information starts in BidDate, not JobName as on create.
    EXPECT_TRUE(main().BidDate.hasFocus());
    type("June 4\r");
    click(main().Command1);
    EXPECT_EQ(read("Jobs.lst"), "07-2503001   Harbor View\r\n07-2502004   Older Job\r\n");
    EXPECT_NE(read("Projects/07-2503001/JobNFO.brevan").find("June 4"), std::string::npos);
    // The number moved only once: the next create is offered 07-2503002.
    clickMenu(main().NewProject);
    EXPECT_EQ(main().JobID.text(), "07-2503002");
}

TEST_F(ProjectCommands, ACreateRefusedByTheLockKeepsWhatWasTypedForTheNextTry) {
    tmp.write("Data/Brevan/Projects/07-2503001/JobNFO.brevan", "07-2503001\r\nFirst\r\nMay 1\r\n");
    openFirstProject();
    ASSERT_EQ(main().BidDate.text(), "May 1");
    clickMenu(main().NewProject);
    type("Harbor View\rJune 3\r");
    {
        // Another copy is saving in the data folder past the wait.
        LockHeldElsewhere other(data + "Jobs.lst");
        ASSERT_TRUE(other.held());
        files::setLockTimeout(std::chrono::milliseconds(100));
        click(main().Command1);
        files::setLockTimeout(std::chrono::milliseconds(0));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("another copy of Brevan is saving it"), std::string::npos);
    EXPECT_TRUE(main().JobNFOFrame.visible());
    // The refused create keeps its number and what was typed, so the retry below needs no typing.
    EXPECT_EQ(main().JobID.text(), "07-2503002");
    EXPECT_EQ(main().JobName.text(), "Harbor View");
    EXPECT_EQ(main().BidDate.text(), "June 3");
    EXPECT_EQ(read("Jobs.lst"), "07-2503001   First\r\n") << "nothing was written";
    EXPECT_NE(read("Projects/07-2503001/JobNFO.brevan").find("First"), std::string::npos)
        << "the project open before keeps its information";

    // Exit Project Information again, with the lock free: the project is made.
    click(main().Command1);
    EXPECT_EQ(read("Jobs.lst"), "07-2503002   Harbor View\r\n07-2503001   First\r\n");
    EXPECT_NE(read("Projects/07-2503002/JobNFO.brevan").find("Harbor View\r\nJune 3\r\n"), std::string::npos);
    EXPECT_FALSE(main().JobNFOFrame.visible());
}

TEST_F(ProjectCommands, ANumberTakenMeanwhileIsSaidOnceTheProjectIsMade) {
    clickMenu(main().NewProject);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    type("Harbor View\r");
    // Another copy makes project 07-2503001 before this one is saved.
    tmp.write("Data/Brevan/Jobs.lst", "07-2503001   Theirs\r\n");
    std::filesystem::create_directories(data + "Projects/07-2503001");
    click(main().Command1);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{
                  "Project 07-2503001 was taken meanwhile by another copy of Brevan: this project is 07-2503002."});
    // Ours gets the next number, listed above theirs, and both entries are kept.
    EXPECT_EQ(read("Jobs.lst"), "07-2503002   Harbor View\r\n07-2503001   Theirs\r\n");
    EXPECT_EQ(main().JobNFOFrame.caption(), "Project Information") << "the frame's caption stays its own";
}

// Nothing typed, so no list, no folder, no open id and an unchanged Project.num.
TEST_F(ProjectCommands, CreateWithAnEmptyNameCreatesNothing) {
    clickMenu(main().NewProject);
    click(main().Command1);
    EXPECT_FALSE(exists("Jobs.lst"));
    EXPECT_FALSE(exists("Projects/07-2503001"));
    EXPECT_EQ(main().JobID.text(), "");
    EXPECT_EQ(read("Project.num"), "2503000\r\n");
}

TEST_F(ProjectCommands, CreateWhileTheFrameShowsLeavesNoProjectOpen) {
    clickMenu(main().NewProject);
    // A second create while the frame shows closes it and leaves no id. The third create shows it
    // again, still offering 07-2503001, so the closed one used no number.
    clickMenu(main().NewProject);
    EXPECT_FALSE(main().JobNFOFrame.visible());
    EXPECT_EQ(main().JobID.text(), "");
    clickMenu(main().NewProject);
    EXPECT_TRUE(main().JobNFOFrame.visible());
    EXPECT_EQ(main().JobID.text(), "07-2503001");
}

TEST_F(ProjectCommands, CreateWithAOneDigitEstimatorNumberShowsTheSettings) {
    run([&] {
        // As a settings file with one digit gives it.
        settingsModel().change(Setting::EstimatorNumber, "7");
        // Set beforehand, to show that this create leaves typed fields alone.
        main().BidDate.setText("kept");
    });
    clickMenu(main().NewProject);
    EXPECT_TRUE(settings().visible());
    EXPECT_TRUE(settings().EstimatorNumber.hasFocus());
    EXPECT_EQ(main().JobID.text(), "7-2503001");
    EXPECT_EQ(main().BidDate.text(), "kept");
    EXPECT_FALSE(main().JobNFOFrame.visible());
}

TEST_F(ProjectCommands, CreateForgetsThePreviousProjectsPlanAndReport) {
    // The previous project's quantities shown, as the menu shows them.
    openFirstProject();
    clickMenu(main().Quantities);
    ASSERT_TRUE(forms::form<Reports>().visible());
    ASSERT_EQ(forms::form<Reports>().Reporter.list(0), "Quantities");
    run([&] {
        // The plan and page set after the open, so the create must forget values the document
        // holds, not only what was read from files.
        project::openProject().setPlanLocation(data + "projects/07-2502001/plans/A1-Marked.pdf");
        project::openProject().setPage(2, 5);
        main().BidItems.setText("Alt 1");
    });
    clickMenu(main().NewProject);
    EXPECT_EQ(ost().PlanLocation.text(), "");
    EXPECT_EQ(ost().PageText.text(), "");
    EXPECT_EQ(main().BidItems.text(), "Alt 1") << "bid items carry over";
    EXPECT_EQ(forms::form<Reports>().Reporter.listCount(), 0);
    EXPECT_FALSE(forms::form<Reports>().visible());
    // No report is shown any more: a refresh makes none.
    run([] { forms::form<Reports>().RebuildShown(); });
    EXPECT_EQ(forms::form<Reports>().Reporter.listCount(), 0);
}

TEST_F(ProjectCommands, CreateShowsTheBlankPlanWithNoScaleLikeClear) {
    tmp.write("Sheets/A1.pdf", "%PDF-1.4");
    run([&] {
        // A real plan is open and scaled, so the create must replace it with the blank plan and
        // empty the scale and zoom boxes.
        project::openProject().setPlanLocation(tmp / "Sheets/A1.pdf");
        view().openFile(tmp / "Sheets/A1.pdf", "");
        project::openProject().setScale({"1/4", "1", "\" =             '"});
        project::openProject().setZoom(3);
    });
    clickMenu(main().NewProject);
    EXPECT_EQ(view().documentPath(), tmp / "Program/Blank.pdf") << "the last project's plan is not measured on";
    EXPECT_EQ(ost().Scale1.text(), "");
    EXPECT_EQ(ost().Scale2.text(), "");
    EXPECT_EQ(ost().ZoomLevel.text(), "");
    EXPECT_EQ(ost().PlanLocation.text(), "");
}

TEST_F(ProjectCommands, OpenProjectFromTheList) {
    NewProjectClick("Harbor View\r\r\r\r\r\r\r\r");
    NewProjectClick("Second Job\r\r\r\r\r\r\r\r");
    // The open second project is locked, while the first's flag file says False. Opening the first
    // must show that file's value, not the lock carried over.
    run([&] { project::openProject().setLocked(true); });
    tmp.write("Data/Brevan/Projects/07-2503001Locked.brevan", "False\r\n");
    OpenProjectClick(1);
    EXPECT_EQ(main().JobID.text(), "07-2503001");
    EXPECT_EQ(main().JobName.text(), "Harbor View");
    EXPECT_EQ(lockedText(), "False");
    EXPECT_EQ(operationText(), "2");
    EXPECT_FALSE(main().JobsList.visible());
    EXPECT_FALSE(main().JobNFOFrame.visible());
    EXPECT_TRUE(main().visible());
    // The main window is owned by the plan window after an open.
    EXPECT_EQ(main().owner(), &ost());
    EXPECT_EQ(ost().ProjectName.text(), "Harbor View");
    EXPECT_EQ(view().openedPath, program + "/Blank.pdf") << "a project without a plan shows the blank plan";

    // Open Project again hides the list.
    clickMenu(main().OpenProject);
    // Given twice, Open Project shows the list and then hides it.
    clickMenu(main().OpenProject);
    EXPECT_FALSE(main().JobsList.visible());
}

TEST_F(ProjectCommands, ListEntriesAreCutByPosition) {
    // Entries are cut by position: the first 10 characters are the id and the name starts after
    // three blanks. "07-2503009   Name with  blanks " gives the name "Name with  blanks " with its
    // blanks kept, and "07-2503008   " gives an empty name.
    tmp.write("Data/Brevan/Jobs.lst", "07-2503009   Name with  blanks \r\n07-2503008   \r\n");
    OpenProjectClick(0);
    EXPECT_EQ(main().JobID.text(), "07-2503009");
    EXPECT_EQ(main().JobName.text(), "Name with  blanks ");
    OpenProjectClick(1);
    EXPECT_EQ(main().JobID.text(), "07-2503008");
    EXPECT_EQ(main().JobName.text(), "");
}

TEST_F(ProjectCommands, OpenWithAnEmptyListDoesNothing) {
    // No Jobs.lst was written, so neither the list nor the frame shows.
    clickMenu(main().OpenProject);
    EXPECT_FALSE(main().JobNFOFrame.visible());
    EXPECT_FALSE(main().JobsList.visible());
}

TEST_F(ProjectCommands, CopyAndPasteCopyTheProjectsTextFiles) {
    NewProjectClick("Source\r\r\r\r\r\r\r\r");
    // The file has no line end after the last line; the paste below rewrites it as "10\r\n20\r\n".
    tmp.write("Data/Brevan/Projects/07-2503001/Markups.brevan", "10\n20");  // no line end after the last line
    tmp.write("Data/Brevan/Projects/07-2503001/Systems/Wall A.sys", "Wall A\r\nSF\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "101\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Areas.brevan", "Level 1\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/Plans/A1-Marked.pdf", "%PDF");
    tmp.write("Data/Brevan/Projects/07-2503001/PM/x.brevan", "pm");
    clickMenu(main().CopyProject);
    EXPECT_EQ(lastMessage(messages),
              "Project 07-2503001 has been copied.\r\rCreate a new project to paste this project into.");
    // Pasting into the source project itself, right after copying, only says to create a new
    // project.
    clickMenu(main().PasteProject);
    EXPECT_EQ(lastMessage(messages), "Create new project to paste 07-2503001 into.");

    NewProjectClick("Target\r\r\r\r\r\r\r\r");
    // A file already in the target that the source lacks must survive the paste.
    tmp.write("Data/Brevan/Projects/07-2503002/Rooms/Keep.rfs", "kept\r\n");
    clickMenu(main().PasteProject);
    EXPECT_EQ(lastMessage(messages), "07-2503001 has been copied into 07-2503002.");
    const std::string t = "Projects/07-2503002/";
    EXPECT_EQ(read(t + "Markups.brevan"), "10\r\n20\r\n");
    EXPECT_EQ(read(t + "Systems/Wall A.sys"), "Wall A\r\nSF\r\n");
    EXPECT_EQ(read(t + "Rooms/Rooms.brevan"), "101\r\n");
    EXPECT_EQ(read(t + "Rooms/Keep.rfs"), "kept\r\n");
    EXPECT_EQ(read(t + "ATOs/Areas.brevan"), "Level 1\r\n");
    // Plans and PM are not copied; only the text files of the other folders are.
    EXPECT_FALSE(exists(t + "Plans/A1-Marked.pdf"));
    EXPECT_FALSE(exists(t + "PM/x.brevan"));
    // The target keeps its own id and name in its information.
    EXPECT_EQ(read(t + "JobNFO.brevan").substr(0, 20), "07-2503002\r\nTarget\r\n");
    EXPECT_EQ(state().copiedProject, "07-2503001") << "the same project can be pasted again";
}

TEST_F(ProjectCommands, PasteRefusesWhatItCannotDoWell) {
    clickMenu(main().PasteProject);
    // Nothing has been copied yet in this test.
    EXPECT_EQ(lastMessage(messages), "No project copied.\r");

    NewProjectClick("Source\r\r\r\r\r\r\r\r");
    clickMenu(main().CopyProject);
    // With the project cleared, the paste has no target.
    clickMenu(main().ClearProject);
    clickMenu(main().PasteProject);
    EXPECT_NE(lastMessage(messages).find("No project is open"), std::string::npos);

    // A project whose folder is gone: nothing is scattered into "Projects".
    NewProjectClick("Target\r\r\r\r\r\r\r\r");
    std::filesystem::remove_all(data + "Projects/07-2503002");
    clickMenu(main().PasteProject);
    EXPECT_NE(lastMessage(messages).find("does not exist"), std::string::npos);
    // With the target folder gone, nothing may be written straight into "Projects" instead.
    EXPECT_FALSE(exists("Projects/JobNFO.brevan"));

    // A locked target.
    NewProjectClick("Locked Target\r\r\r\r\r\r\r\r");
    clickMenu(main().LockProject);
    clickMenu(main().PasteProject);
    EXPECT_EQ(lastMessage(messages), "Project is locked.");
    // The locked target's information still starts with its own id.
    EXPECT_EQ(read("Projects/07-2503003/JobNFO.brevan").substr(0, 12), "07-2503003\r\n");
}

TEST_F(ProjectCommands, APartialPasteSaysWhatFailed) {
    NewProjectClick("Source\r\r\r\r\r\r\r\r");
    tmp.write("Data/Brevan/Projects/07-2503001/Systems/Wall A.sys", "Wall A\r\n");
    clickMenu(main().CopyProject);
    NewProjectClick("Target\r\r\r\r\r\r\r\r");
    // The target has no Systems folder, so the one system file cannot be written and is named by
    // its path relative to the project.
    std::filesystem::remove_all(data + "Projects/07-2503002/Systems");
    clickMenu(main().PasteProject);
    EXPECT_EQ(lastMessage(messages),
              "07-2503001 was not copied completely into 07-2503002. These files failed:\rSystems/Wall A.sys");
}

TEST_F(ProjectCommands, DeleteAsksAndRemovesOnlyTheProjectsFolders) {
    NewProjectClick("Keep Me\r\r\r\r\r\r\r\r");
    NewProjectClick("Delete Me\r\r\r\r\r\r\r\r");
    tmp.write("Data/Brevan/Projects/07-2503002/Rooms/101.rfs", "x");
    tmp.write("Data/Brevan/Projects/07-2503002/noext", "x");
    // A lock flag beside the folder, which the delete is expected to leave.
    tmp.write("Data/Brevan/Projects/07-2503002Locked.brevan", "False\r\n");

    messages.answer(services::Answer::No);
    clickMenu(main().DeleteProject);
    // The question shows the id and the name. With No, the file stays and the project stays open.
    EXPECT_EQ(lastMessage(messages), "Delete 07-2503002\rDelete Me ?");
    EXPECT_EQ(messages.shown().back().buttons, services::Buttons::YesNo);
    EXPECT_TRUE(exists("Projects/07-2503002/Rooms/101.rfs"));
    EXPECT_EQ(operationText(), "3");
    EXPECT_EQ(main().JobID.text(), "07-2503002");

    // A retyped name still finds the entry by its identifier.
    run([&] { main().JobName.setText("Renamed"); });
    messages.answer(services::Answer::Yes);
    clickMenu(main().DeleteProject);
    EXPECT_EQ(read("Jobs.lst"), "07-2503001   Keep Me\r\n");
    EXPECT_FALSE(exists("Projects/07-2503002"));
    EXPECT_TRUE(exists("Projects/07-2503002Locked.brevan")) << "the lock flag beside the folder stays";
    EXPECT_TRUE(exists("Projects/07-2503001/JobNFO.brevan"));
    EXPECT_EQ(main().JobID.text(), "");
}

TEST_F(ProjectCommands, DeleteNeverDescendsIntoUnlistedFolders) {
    NewProjectClick("Deep\r\r\r\r\r\r\r\r");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Extra/inner.txt", "x");
    messages.answer(services::Answer::Yes);
    clickMenu(main().DeleteProject);
    // A file in a subfolder the delete does not list is left, and so is the folder holding it,
    // while listed files and folders go.
    EXPECT_TRUE(exists("Projects/07-2503001/Rooms/Extra/inner.txt"));
    EXPECT_FALSE(exists("Projects/07-2503001/JobNFO.brevan"));
    EXPECT_FALSE(exists("Projects/07-2503001/ATOs"));
}

TEST_F(ProjectCommands, LockedProjectsAreNotDeletedAndLockToggles) {
    NewProjectClick("Locked\r\r\r\r\r\r\r\r");
    clickMenu(main().LockProject);
    EXPECT_EQ(lockedText(), "True");
    // The flag is written as its own file beside the project folder, with "True" or "False" and a
    // line end.
    EXPECT_EQ(read("Projects/07-2503001Locked.brevan"), "True\r\n");
    clickMenu(main().DeleteProject);
    EXPECT_EQ(lastMessage(messages), "Project is locked.");
    EXPECT_TRUE(exists("Projects/07-2503001/JobNFO.brevan"));
    clickMenu(main().LockProject);
    EXPECT_EQ(lockedText(), "False");
    EXPECT_EQ(read("Projects/07-2503001Locked.brevan"), "False\r\n");
}

TEST_F(ProjectCommands, AFailedLockSaveKeepsTheFormerState) {
    NewProjectClick("Lock Fails\r\r\r\r\r\r\r\r");
    // A folder sits where the flag file goes, so writing the flag fails and the shown state must
    // stay "False".
    files::makeFolders(data + "Projects/07-2503001Locked.brevan");  // a folder where the flag goes
    clickMenu(main().LockProject);
    EXPECT_EQ(lockedText(), "False");
    EXPECT_EQ(lastMessage(messages), "Could not write " + data + "Projects/07-2503001Locked.brevan.");
}

TEST_F(ProjectCommands, ClearForgetsTheProjectButNoFile) {
    NewProjectClick("Clear Me\r\r\r\r\r\r\r\r");
    run([&] {
        main().BidItems.setText("Alt 2");
        project::openProject().setScale({"1/4", "", ""});
        project::openProject().setZoom(3);
        project::openProject().setPlanLocation(data + "projects/07-2503001/plans/A-Marked.pdf");
    });
    const std::string info = read("Projects/07-2503001/JobNFO.brevan");
    clickMenu(main().ClearProject);
    EXPECT_EQ(main().JobID.text(), "");
    EXPECT_EQ(main().JobName.text(), "");
    // Bid items outlive a clear, as they do a create.
    EXPECT_EQ(main().BidItems.text(), "Alt 2");
    EXPECT_EQ(ost().Scale1.text(), "");
    EXPECT_EQ(ost().ZoomLevel.text(), "");
    EXPECT_EQ(ost().PlanLocation.text(), "");
    EXPECT_EQ(view().openedPath, program + "/Blank.pdf");
    // Clearing forgets the project in the windows only; its files and its list entry are
    // unchanged.
    EXPECT_EQ(read("Projects/07-2503001/JobNFO.brevan"), info);
    EXPECT_EQ(read("Jobs.lst"), "07-2503001   Clear Me\r\n");
}

TEST_F(ProjectCommands, ProjectInformationTogglesTheFrame) {
    clickMenu(main().ProjectInformation);
    EXPECT_FALSE(main().JobNFOFrame.visible()) << "no project open";
    NewProjectClick("Info\r\r\r\r\r\r\r\r");
    // Shown first, so the check below proves that opening the information frame hides it.
    run([&] { forms::form<Reports>().MakeProjectFile.setVisible(true); });
    clickMenu(main().ProjectInformation);
    EXPECT_TRUE(main().JobNFOFrame.visible());
    EXPECT_TRUE(main().BidDate.hasFocus());
    EXPECT_FALSE(forms::form<Reports>().MakeProjectFile.visible());
    clickMenu(main().ProjectInformation);
    EXPECT_FALSE(main().JobNFOFrame.visible());
}

TEST_F(ProjectCommands, NotesTakeCtrlEnterAsANewLine) {
    clickMenu(main().NewProject);
    forms::user::focus(main().Notes);
    type("line one");
    // Ctrl+Enter puts a line break inside Notes. The plain Enter after "line two" ends the field,
    // with no break added, and focus moves to JobName.
    forms::user::pressKey(forms::keys::Return, forms::CtrlMask);
    type("line two\r");
    EXPECT_EQ(main().Notes.text(), "line one\r\nline two");
    EXPECT_TRUE(main().JobName.hasFocus());
}

}  // namespace
}  // namespace brevan::testing
