/*
 * Tests for how projects are numbered, created, saved and reopened, driven through the main
 * window's methods inside the fixture's runtime. Each test starts the program with settings in
 * mode 1 and works on files under a temporary folder. Tests read those files back to check exact
 * line layouts, with CRLF endings. The clock reads March 2025 and the estimator number is 07, so a
 * fresh identifier is "07-2503001". Several tests first call NewProjectClick, which runs the same
 * list, information and number saves, in that order, as the create command.
 */
#include "support/app_fixture.h"
#include "model/project/project_document.h"
#include "platform/viewer/headless_plan_view.h"
#include "support/last_message.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::focus;
using forms::user::type;

class ProjectStore : public AppTest {
protected:
    void SetUp() override {
        // The second argument is the viewer mode; the mode-two test restarts the runtime with "2"
        // to get the other loading behaviour.
        writeSettingsFor(data, "1");
        start();
    }
    // The static_cast does no type check, so this only works while the runtime's viewer is the
    // headless one.
    viewer::HeadlessPlanView& view() { return *static_cast<viewer::HeadlessPlanView*>(ost().Plotik()); }
    std::string projectFile(const std::string& id, const std::string& rel) {
        return tmp.read("Data/Brevan/Projects/" + id + "/" + rel);
    }
    // Creates a project as the create command and Exit Project Information do.
    void NewProjectClick(const std::string& name) {
        // ASSERT_TRUE inside the lambda only leaves the lambda, so a failed number load skips the
        // saves without ending the test.
        run([&] {
            state().lastOperation = ProjectOperation::Create;
            ASSERT_TRUE(main().LoadProjectNumber());
            main().JobName.setText(name);
            // As "Exit Project Information": a failed list save stops the create.
            if (!main().SaveJobsList()) return;
            main().SaveJobNFO();
            (void)main().SaveProjectNumber();
        });
    }
};

TEST_F(ProjectStore, NumbersFollowTheMonthAndTheStoredSequence) {
    // Today is March 2025; settings give estimator 07.
    struct Case {
        std::string stored, newId, storedAfter;
    };
    // Example: "00-2503011" is from March 2025, so the sequence goes on to 012 under estimator 07,
    // and the file stays as it was until a save. "00-2501030" is from January, so the count
    // restarts at 001, and "2503001" is stored at once without an estimator prefix.
    const Case cases[] = {
        {"00-2503011", "07-2503012", "00-2503011"},  // same month: shared sequence, nothing stored yet
        {"00-2501030", "07-2503001", "2503001"},     // earlier month: restart, stored at once
        {"2503000", "07-2503001", "2503000"},        // the start-up's seed
        {"07-2511004", "07-2511005", "07-2511004"},  // a later month (clock set back) keeps counting
        {"", "07-2503001", "2503001"},               // an empty file
    };
    // Every case rewrites the number file and reloads, so no case depends on the one before it.
    for (const auto& c : cases) {
        tmp.write("Data/Brevan/Project.num", c.stored + "\r\n");
        run([&] { ASSERT_TRUE(main().LoadProjectNumber()); });
        EXPECT_EQ(main().JobID.text(), c.newId) << c.stored;
        EXPECT_EQ(tmp.read("Data/Brevan/Project.num"), c.storedAfter + "\r\n") << c.stored;
    }
}

// The first load restarts the month and stores "2503001" at once. An unsaved second load therefore
// moves on to 002 instead of reusing 001.
TEST_F(ProjectStore, AnAbandonedFirstNumberIsUsedUp) {
    tmp.write("Data/Brevan/Project.num", "07-2502009\r\n");
    run([&] { main().LoadProjectNumber(); });
    EXPECT_EQ(main().JobID.text(), "07-2503001");
    run([&] { main().LoadProjectNumber(); });
    EXPECT_EQ(main().JobID.text(), "07-2503002");
}

// A one-digit estimator gives "7-" plus seven digits, one character shorter than the usual ten.
TEST_F(ProjectStore, AOneDigitEstimatorNumberGivesANineCharacterIdentifier) {
    run([&] { settingsModel().change(Setting::EstimatorNumber, "7"); });
    tmp.write("Data/Brevan/Project.num", "00-2503011\r\n");
    run([&] { main().LoadProjectNumber(); });
    EXPECT_EQ(main().JobID.text(), "7-2503012");
}

// The stored number 004 would give 005, but a folder already has that name. 006 is taken by a
// Jobs.lst entry, so 007 is the first free number.
TEST_F(ProjectStore, IdentifiersInUseAreSkippedAndTheSequenceEndsAt999) {
    tmp.write("Data/Brevan/Project.num", "07-2503004\r\n");
    files::makeFolders(data + "Projects/07-2503005");
    tmp.write("Data/Brevan/Jobs.lst", "07-2503006   Someone's bid\r\n");
    run([&] { main().LoadProjectNumber(); });
    EXPECT_EQ(main().JobID.text(), "07-2503007");

    tmp.write("Data/Brevan/Project.num", "07-2503999\r\n");
    // The identifier is cleared first, so the empty JobID checked below comes from the failed
    // load.
    run([&] { main().SetProject(""); });
    run([&] { EXPECT_FALSE(main().LoadProjectNumber()); });
    EXPECT_EQ(main().JobID.text(), "");
    ASSERT_EQ(messages.texts().size(), 1u);
    // The one message must mention "03", the month whose sequence ran out. The number file stays
    // at 999.
    EXPECT_NE(messages.texts()[0].find("03"), std::string::npos);
    EXPECT_EQ(tmp.read("Data/Brevan/Project.num"), "07-2503999\r\n");
}

TEST_F(ProjectStore, ACreatedProjectIsWrittenAsTheListAndFoldersNeedIt) {
    tmp.write("Data/Brevan/Jobs.lst", "07-2503001   Alpha School\r\n07-2503002   Beta Offices\r\n");
    tmp.write("Data/Brevan/Project.num", "07-2503002\r\n");
    run([&] {
        state().lastOperation = ProjectOperation::Create;
        main().LoadProjectNumber();
        main().JobNFOFrame.setVisible(true);
    });
    focus(main().JobName);
    // Each "\r" moves focus to the next box, so the eight values fill eight boxes in turn and
    // focus ends on Notes.
    type("Gamma Clinic\r06/01/2025\r2\rBid\rDrywall\rTaping\rPaint\rSmith & Co\r");
    EXPECT_TRUE(main().Notes.hasFocus());
    run([&] {
        EXPECT_TRUE(main().SaveJobsList());
        main().SaveJobNFO();
        EXPECT_EQ(main().SaveProjectNumber(), files::kOk);
    });
    // The new entry goes at the top of the list, ahead of the existing ones.
    EXPECT_EQ(tmp.read("Data/Brevan/Jobs.lst"),
              "07-2503003   Gamma Clinic\r\n07-2503001   Alpha School\r\n07-2503002   Beta Offices\r\n");
    EXPECT_EQ(tmp.read("Data/Brevan/Project.num"), "07-2503003\r\n");
    // The create makes these five subfolders inside the new project folder.
    for (const char* sub : {"Systems", "Rooms", "ATOs", "Plans", "PM"})
        EXPECT_TRUE(files::folderExists(data + "Projects/07-2503003/" + sub)) << sub;
    EXPECT_EQ(projectFile("07-2503003", "JobNFO.brevan"),
              "07-2503003\r\nGamma Clinic\r\n06/01/2025\r\n2\r\nBid\r\nDrywall\r\nTaping\r\nPaint\r\nSmith & Co\r\n"
              "\r\n\r\n");
}

// Another estimator stores "03-2503002" after the create. Saving again must neither add a second
// list entry nor write 07-2503001 over the newer number.
TEST_F(ProjectStore, SavingAgainNeverAddsASecondEntryOrMovesTheNumberBack) {
    NewProjectClick("Gamma Clinic");
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    // Another estimator's project is created meanwhile.
    tmp.write("Data/Brevan/Project.num", "03-2503002\r\n");
    run([&] {
        EXPECT_TRUE(main().SaveJobsList());  // the last operation is still the create
        EXPECT_EQ(main().SaveProjectNumber(), files::kOk);
    });
    EXPECT_EQ(tmp.read("Data/Brevan/Jobs.lst"), "07-2503001   Gamma Clinic\r\n");
    EXPECT_EQ(tmp.read("Data/Brevan/Project.num"), "03-2503002\r\n");
}

// SaveJobsList reports success here, yet with no name nothing is written: no list file and no
// project folder.
TEST_F(ProjectStore, NothingIsSavedWithoutNameOrIdentifier) {
    run([&] {
        state().lastOperation = ProjectOperation::Create;
        main().LoadProjectNumber();
        EXPECT_TRUE(main().SaveJobsList());
        main().SaveJobNFO();
    });
    EXPECT_FALSE(tmp.exists("Data/Brevan/Jobs.lst"));
    EXPECT_FALSE(files::folderExists(data + "Projects/07-2503001"));
}

TEST_F(ProjectStore, AnUnreadableListIsNotWrittenBack) {
    // A folder named Jobs.lst cannot be read as the list. The create must stop without replacing
    // it and must show a message naming the file.
    files::makeFolders(data + "Jobs.lst/kept");
    NewProjectClick("Gamma Clinic");
    EXPECT_TRUE(files::folderExists(data + "Jobs.lst/kept"));
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_NE(lastMessage(messages).find("Jobs.lst"), std::string::npos);
}

TEST_F(ProjectStore, TheNameBoxDropsPathCharactersAlsoWhenPasted) {
    run([&] { main().JobNFOFrame.setVisible(true); });
    focus(main().JobName);
    // Slashes, backslashes, commas and double quotes are dropped as they are typed.
    type("A/B\\C,D\"E");
    EXPECT_EQ(main().JobName.text(), "ABCDE");
    run([&] { main().JobName.setText(""); });
    // Pasting filters the same characters. The spaces around "/" stay, which gives the double
    // space in "North Wing  B".
    forms::user::paste("North, Wing / \"B\"");
    EXPECT_EQ(main().JobName.text(), "North Wing  B");
    focus(main().BidDate);
    // The bid date box holds at most 20 characters.
    type("a much longer bid date than twenty characters");
    EXPECT_EQ(main().BidDate.text().size(), 20u);
}

TEST_F(ProjectStore, InformationIsReadAndWrittenBackLineForLine) {
    const std::string id = "07-2503004";
    // The line order is identifier, name, date, addenda, five text fields, plan path, page, zoom,
    // three scroll values, scale, two more fields, then the notes.
    const std::string file = id + "\r\nDelta Hall\r\n05/05/2025\r\n1,2\r\nBid\r\nItems\r\nIn\r\nOut\r\nArch\r\n" +
                             data + "Projects/" + id +
                             "/Plans/A101-Marked.pdf\r\n3/12\r\n4\r\n 120 \r\n-15 \r\n 0 \r\n1/4\r\n8\r\n\" = ' \r\n"
                             "first note\r\n\r\nsecond note\r\n";
    tmp.write("Data/Brevan/Projects/" + id + "/JobNFO.brevan", file);
    tmp.write("Data/Brevan/Jobs.lst", id + "   Delta Hall\r\n");
    run([&] {
        main().LoadJobsList();
        main().JobsList.selectSilently(0);
        main().SetProject(id);
        main().JobName.setText("Delta Hall");
        main().LoadJobNFO();
    });
    EXPECT_EQ(main().Addenda.text(), "1,2");
    EXPECT_EQ(ost().PlanLocation.text(), data + "Projects/" + id + "/Plans/A101-Marked.pdf");
    EXPECT_EQ(ost().PageText.text(), "3/12");
    EXPECT_EQ(ost().ZoomLevel.text(), "4");
    EXPECT_EQ(ost().Scale1.text(), "1/4");
    EXPECT_EQ(ost().Text5.text(), "\" = ' ");
    // The notes read back start with CRLF, and the empty line between the two notes is gone.
    EXPECT_EQ(main().Notes.text(), "\r\nfirst note\r\nsecond note");
    EXPECT_FALSE(state().loadingProjectInfo);
    EXPECT_FALSE(ost().Frame1.visible());
    // Mode 1: the viewer is left as it was.
    EXPECT_EQ(view().zoomPercent(), 100);
    EXPECT_EQ(view().scrollPosition(0), 0);
    EXPECT_TRUE(main().visible());

    run([&] { main().SaveJobNFO(); });
    // Scroll positions come from the viewer; the notes lose their empty line.
    std::string expected = file;
    // The three scroll lines are written from the viewer, which is at 0, so " 120 ", "-15 " and "
    // 0 " become " 0 " each.
    const std::string stored = " 120 \r\n-15 \r\n 0 ";
    expected.replace(expected.find(stored), stored.size(), " 0 \r\n 0 \r\n 0 ");
    // The replace runs from "first note" to the end, rebuilding the notes with a leading CRLF and
    // no empty line.
    expected.replace(expected.find("first note"), std::string::npos, "\r\nfirst note\r\nsecond note\r\n");
    EXPECT_EQ(projectFile(id, "JobNFO.brevan"), expected);
}

TEST_F(ProjectStore, ModeTwoRestoresTheViewersPageZoomAndScrollPositions) {
    runtime.reset();
    writeSettingsFor(data, "2");
    runtime = std::make_unique<forms::Runtime>();
    start();
    const std::string id = "07-2503004";
    tmp.write("Data/Brevan/Projects/" + id + "/JobNFO.brevan",
              id + "\r\nDelta\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nC:\\Plans\\A101.pdf\r\n3/12\r\n3\r\n 120 \r\n-15 \r\n 7.5 "
                   "\r\n\r\n\r\n\r\n");
    // The page count is 12, so the stored page "3/12" can be shown.
    view().setPageCountForTests(12);
    run([&] {
        main().SetProject(id);
        main().LoadJobNFO();
    });
    EXPECT_EQ(view().currentPage(), 3);
    // A stored zoom of "3" shows as 60 percent. The third scroll value " 7.5 " becomes 8 below.
    EXPECT_EQ(view().zoomPercent(), 60);
    EXPECT_EQ(view().scrollPosition(0), 120);
    EXPECT_EQ(view().scrollPosition(1), -15);
    EXPECT_EQ(view().scrollPosition(2), 8);
    // In mode 2 the viewer window is shown and the main window is hidden.
    EXPECT_TRUE(ost().visible());
    EXPECT_FALSE(main().visible());
    EXPECT_EQ(main().JobName.text(), "Delta") << "no list entry selected: the name comes from the file";
}

TEST_F(ProjectStore, AProjectWithoutAPlanShowsTheBlankPlanAndKeepsTheScale) {
    const std::string id = "07-2503004";
    tmp.write("Data/Brevan/Projects/" + id + "/JobNFO.brevan",
              id + "\r\nDelta\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nnote\r\n");
    // With an empty plan line, the program's Blank.pdf is opened instead.
    tmp.write("Program/Blank.pdf", "%PDF-1.4");
    run([&] {
        // The scale is set before loading and must survive a file that has none.
        project::openProject().setScale({"3/8", "", ""});
        main().SetProject(id);
        main().LoadJobNFO();
    });
    EXPECT_EQ(view().openedPath, program + "/Blank.pdf");
    EXPECT_EQ(ost().Scale1.text(), "3/8");
    EXPECT_EQ(main().Notes.text(), "\r\nnote");
    run([&] { main().SaveJobNFO(); });
    // The saved file has one more empty line before the note than the file that was read.
    EXPECT_EQ(projectFile(id, "JobNFO.brevan"), id + "\r\nDelta\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nnote\r\n");
}

TEST_F(ProjectStore, ThePlanIsRecordedAsTheProjectsMarkedCopy) {
    // Extension case is ignored and any run of "-Marked" or ".pdf" endings is stripped. Lowercase
    // "-marked" is kept and spaces stay. Each plan is recorded as <base>-Marked.pdf in the
    // project's Plans folder.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Plans\\A101.PDF", "A101"}, {"/home/u/Plans/A101-Marked-Marked.pdf", "A101"},
        {"A101.pdf.PDF", "A101"},        {"D:\\x\\A101-marked.pdf", "A101-marked"},
        {"Sheet 2.pdf", "Sheet 2"},
    };
    NewProjectClick("Plans Test");
    for (const auto& item : cases) {
        // named apart: clang 14 cannot capture a structured binding
        const char* given = item.first;
        const char* base = item.second;
        run([&] {
            project::openProject().setPlanLocation(given);
            main().SaveJobNFO();
        });
        const std::string expected = data + "Projects/07-2503001/Plans/" + base + "-Marked.pdf";
        EXPECT_EQ(ost().PlanLocation.text(), expected) << given;
        EXPECT_NE(projectFile("07-2503001", "JobNFO.brevan").find(expected + "\r\n"), std::string::npos) << given;
    }
}

TEST_F(ProjectStore, TheGuardAndTheLockStopEverySave) {
    NewProjectClick("Guarded");
    const std::string before = projectFile("07-2503001", "JobNFO.brevan");
    // A save asked for during a load (the yield of the loader) writes nothing.
    programService.onDoEvents = [&] {
        main().BidDate.setText("changed while loading");
        main().SaveJobNFO();
    };
    run([&] { main().LoadJobNFO(); });
    programService.onDoEvents = nullptr;
    EXPECT_EQ(projectFile("07-2503001", "JobNFO.brevan"), before);

    run([&] {
        // When the project is locked, the save writes nothing and shows "Project is locked.".
        project::openProject().setLocked(true);
        main().BidDate.setText("locked");
        main().SaveJobNFO();
    });
    EXPECT_EQ(projectFile("07-2503001", "JobNFO.brevan"), before);
    ASSERT_FALSE(messages.texts().empty()) << "the locked project's save says why it wrote nothing";
    EXPECT_EQ(lastMessage(messages), "Project is locked.");
}

TEST_F(ProjectStore, OnlyAnExactTrueLocks) {
    NewProjectClick("Locks");
    const std::pair<const char*, const char*> cases[] = {
        {"True\r\n", "True"}, {"true\r\n", "False"}, {"  True  \r\n", "True"}, {"", "False"}, {"False\r\n", "False"},
    };
    for (auto [content, locked] : cases) {
        tmp.write("Data/Brevan/Projects/07-2503001Locked.brevan", content);
        run([&] { main().LoadLocked(); });
        EXPECT_EQ(lockedText(), locked) << content;
    }
    // A missing lock file also reads as "False".
    files::deleteFile(data + "Projects/07-2503001Locked.brevan");
    run([&] { main().LoadLocked(); });
    EXPECT_EQ(lockedText(), "False");

    run([&] {
        project::openProject().setLocked(true);
        EXPECT_EQ(main().SaveLocked(), files::kOk);
    });
    // Saving a lock writes "True" with CRLF.
    EXPECT_EQ(tmp.read("Data/Brevan/Projects/07-2503001Locked.brevan"), "True\r\n");
}

TEST_F(ProjectStore, TheInformationShownFollowsTheProjectWhoeverOpensIt) {
    run([&] { main().JobNFOFrame.setVisible(true); });
    // Opened and read by the document's commands, not by the window.
    run([&] {
        project::Document& document = project::openProject();
        // The document is opened and filled directly, and the window's boxes must follow without
        // any window method being called.
        document.open(data, "07-2503007");
        ProjectInfo info;
        info.jobName = "Delta Hall";
        info.bidDate = "05/05/2025";
        info.bidItems = "Walls";
        info.notes = "\r\nfirst note";
        document.setInformation(info);
    });
    EXPECT_EQ(main().JobID.text(), "07-2503007");
    EXPECT_EQ(main().JobName.text(), "Delta Hall");
    EXPECT_EQ(main().BidDate.text(), "05/05/2025");
    EXPECT_EQ(main().Notes.text(), "\r\nfirst note");
    // One field given: only its box changes.
    focus(main().Addenda);
    type("typed, not yet saved");
    // Setting a single field leaves the other boxes alone, so unsaved typing in Addenda survives.
    run([&] { project::openProject().setInformation(project::InfoField::Phase, "Bid"); });
    EXPECT_EQ(main().Phase.text(), "Bid");
    EXPECT_EQ(main().Addenda.text(), "typed, not yet saved");
    // Emptied, and none open: the bid items carry over.
    run([&] {
        // Emptying and closing clears the boxes, except that BidItems keeps "Walls".
        project::openProject().emptyInformation();
        project::openProject().close();
    });
    EXPECT_EQ(main().JobID.text(), "");
    EXPECT_EQ(main().JobName.text(), "");
    EXPECT_EQ(main().Notes.text(), "");
    EXPECT_EQ(main().BidItems.text(), "Walls");
}

}  // namespace
}  // namespace brevan::testing
