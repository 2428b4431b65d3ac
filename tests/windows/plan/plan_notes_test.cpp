// The project's plan notes in the plan window: read when the box is
// entered, written when it is left, on Enter and when the window goes with
// notes not yet written; the project's "Plans" folder made when missing.
#include "support/app_fixture.h"

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickMenu;
using forms::user::focus;
using forms::user::pressEnter;
using forms::user::type;

// Each test starts the program in a given window mode, makes project 07-2503001 with its folders
// and a one-line job list, opens that project and then shows the plan window. The tests show the
// notes box with Command3, then move the focus in and out of it, press Enter or end the program,
// and check PlanNotes.brevan in the project's Plans folder and the messages shown. Entering the
// box reads the file, and leaving it writes the file. PlanNotesModeOne repeats the same setup in
// mode "1".
class PlanNotes : public AppTest {
protected:
    void startIn(const std::string& mode) {
        writeSettingsFor(data, mode);
        start();
        for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
            std::filesystem::create_directories(data + "Projects/07-2503001" + sub);
        tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n");
        // In mode "2" Open Project is on the plan window; in any other mode it is on the main
        // window.
        clickMenu(mode == "2" ? ost().OpenProject : main().OpenProject);
        forms::user::clickItem(main().JobsList, 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
        // The plan window is shown afterwards, so every mode reaches the notes tests with it
        // visible.
        run([&] { ost().show(); });
    }
    void SetUp() override { startIn("2"); }
    std::string notesFile() { return read("Projects/07-2503001/Plans/PlanNotes.brevan"); }
    void showNotes() {
        // Command3 toggles the box; the assert stops the test early if the box stayed hidden.
        click(ost().Command3);
        ASSERT_TRUE(ost().PlanNotes.visible());
    }
};

TEST_F(PlanNotes, TheButtonShowsAndHidesTheBoxAndTheViewerRepaints) {
    auto& view = *static_cast<viewer::HeadlessPlanView*>(ost().Plotik());
    EXPECT_FALSE(ost().PlanNotes.visible());
    showNotes();
    // The count is taken after the box is shown, so only the hide is measured: hiding adds exactly
    // one repaint.
    const int redraws = view.redraws();
    click(ost().Command3);
    EXPECT_FALSE(ost().PlanNotes.visible());
    EXPECT_EQ(view.redraws(), redraws + 1);
}

TEST_F(PlanNotes, NotesRoundTripByteForByteThroughRepeatedFocusChanges) {
    EXPECT_FALSE(exists("Projects/07-2503001/Plans/PlanNotes.brevan"));
    showNotes();
    focus(ost().PlanNotes);
    EXPECT_EQ(ost().PlanNotes.text(), "") << "a project without notes";
    type("a");
    pressEnter();
    // The file ends with CR LF even though only "a" was typed.
    EXPECT_EQ(notesFile(), "a\r\n") << "Enter writes the notes without its own line break";
    type("b");
    for (int round = 0; round < 4; ++round) {
        focus(ost().PageText);
        EXPECT_EQ(notesFile(), "a\r\nb\r\n") << "round " << round;
        focus(ost().PlanNotes);
        // Reading drops the file's final CR LF, so the box holds "a\r\nb"; four rounds show that
        // line breaks do not pile up.
        EXPECT_EQ(ost().PlanNotes.text(), "a\r\nb") << "round " << round;
    }
}

TEST_F(PlanNotes, TheBoxShowsTheFileWhenEntered) {
    showNotes();
    // The file is written while the box is unfocused, so the read on entering the box is what
    // brings it in.
    tmp.write("Data/Brevan/Projects/07-2503001/Plans/PlanNotes.brevan", "Stair B\r\nsee A5\r\n");
    focus(ost().PlanNotes);
    EXPECT_EQ(ost().PlanNotes.text(), "Stair B\r\nsee A5");
}

TEST_F(PlanNotes, AMissingPlansFolderIsMadeAndOneThatCannotBeMadeIsReported) {
    std::filesystem::remove_all(data + "Projects/07-2503001/Plans");
    showNotes();
    focus(ost().PlanNotes);
    type("north wing");
    focus(ost().PageText);
    EXPECT_EQ(notesFile(), "north wing\r\n");

    std::filesystem::remove_all(data + "Projects/07-2503001/Plans");
    // A plain file at the folder's path makes creating the folder fail.
    tmp.write("Data/Brevan/Projects/07-2503001/Plans", "a file where the folder belongs");
    // Counting from here isolates the single message that the failed save adds.
    const std::size_t before = messages.shown().size();
    focus(ost().PlanNotes);
    type(" again");
    focus(ost().PageText);
    ASSERT_EQ(messages.shown().size(), before + 1);
    EXPECT_EQ(messages.shown().back().text, "Could not create the folder " + data + "Projects/07-2503001/Plans.");
    EXPECT_EQ(tmp.read("Data/Brevan/Projects/07-2503001/Plans"), "a file where the folder belongs");
}

// A folder where the notes file belongs: the save fails, says so naming the
// file, and the box keeps what was typed.
TEST_F(PlanNotes, ASaveThatFailsSaysSoAndKeepsTheNotes) {
    // A directory with the notes file's name makes the write fail.
    std::filesystem::create_directories(data + "Projects/07-2503001/Plans/PlanNotes.brevan");
    showNotes();
    focus(ost().PlanNotes);
    type("grid C");
    const std::size_t before = messages.shown().size();
    focus(ost().PageText);
    ASSERT_EQ(messages.shown().size(), before + 1) << "the failed save is told";
    EXPECT_EQ(messages.shown().back().text, "Could not write " + data + "Projects/07-2503001/Plans/PlanNotes.brevan.");
    EXPECT_TRUE(std::filesystem::is_directory(data + "Projects/07-2503001/Plans/PlanNotes.brevan"));
    EXPECT_EQ(ost().PlanNotes.text(), "grid C");
}

TEST_F(PlanNotes, NotesNotYetWrittenAreKeptWhenTheProgramEnds) {
    showNotes();
    focus(ost().PlanNotes);
    type("last words");
    // Exit writes the typed notes before the program ends.
    clickMenu(ost().Exit);
    EXPECT_TRUE(runtime->ended());
    EXPECT_EQ(notesFile(), "last words\r\n");
}

TEST_F(PlanNotes, NotesGoToTheProjectTheyWereReadFor) {
    std::filesystem::create_directories(data + "Projects/07-2503002/Plans");
    showNotes();
    focus(ost().PlanNotes);
    type("first's notes");
    // Another project opened while the box keeps the focus.
    run([&] { main().SetProject("07-2503002"); });
    focus(ost().PageText);
    EXPECT_EQ(notesFile(), "first's notes\r\n");
    EXPECT_FALSE(exists("Projects/07-2503002/Plans/PlanNotes.brevan"));
    focus(ost().PlanNotes);
    // The second project has no notes file, so entering the box gives empty text.
    EXPECT_EQ(ost().PlanNotes.text(), "");
    type("second's");
    focus(ost().PageText);
    EXPECT_EQ(read("Projects/07-2503002/Plans/PlanNotes.brevan"), "second's\r\n");
    EXPECT_EQ(notesFile(), "first's notes\r\n");
}

class PlanNotesModeOne : public PlanNotes {
protected:
    void SetUp() override { startIn("1"); }
};

TEST_F(PlanNotesModeOne, NotesNotYetWrittenAreKeptWhenTheWindowCloses) {
    showNotes();
    focus(ost().PlanNotes);
    type("kept");
    // Closing the plan window by its title bar writes notes that were not yet saved.
    forms::user::closeByTitleBar(ost());
    EXPECT_EQ(notesFile(), "kept\r\n");
}

}  // namespace
}  // namespace brevan::testing
