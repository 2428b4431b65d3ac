/*
 * Tests the program's start-up and its two window modes through the AppTest fixture. start()
 * brings the program up against a temporary folder, where it creates the data folder tree and the
 * project number file. It then reads a stored mode that decides whether the main window or the
 * plan window is shown and carries the program's menus. Tests that need a stored mode or data path
 * call writeSettingsFor before start(), because start reads those settings. Later tests drive the
 * settings window's mode options, the Exit menus and title-bar closes of each mode, and check
 * which windows stay loaded and whether the runtime ends.
 */
#include <algorithm>
#include <filesystem>

#include "support/app_fixture.h"
#include "windows/app/docs_window.h"

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickMenu;

// True while a window of that name is still among the runtime's loaded windows, so a test can tell
// an unloaded window from one that is only hidden. The tests pass it the main window's name.
bool isLoaded(const std::string& name) {
    const auto& loaded = forms::Runtime::current().loadedWindows();
    return std::any_of(loaded.begin(), loaded.end(), [&](forms::Window* w) { return w->name() == name; });
}

// Adds to AppTest one check that covers every mode-dependent menu, caption and visibility of the
// main and plan windows at once.
class StartUp : public AppTest {
protected:
    // The menus of the main and plan windows, and their captions, in a mode:
    // the program's menus are on the main window in "On Site Takeoff" and on
    // the plan window in "Online Plans".
    void expectWindowsOfMode(WindowMode mode) {
        // Any mode other than OnlinePlans is checked as the On Site Takeoff layout.
        const bool plans = mode == WindowMode::OnlinePlans;
        for (forms::Menu* m : {&main().Project, &main().Pricing2, &main().Estimate, &main().Reports1, &main().Settings1,
                               &main().Docs1, &main().Exit, &main().OST1})
            EXPECT_EQ(m->visible(), !plans) << m->name();
        // These four main-window menus stay hidden in both modes.
        for (forms::Menu* m : {&main().UnitsPricing, &main().Markups, &main().Drawings, &main().CopySystem})
            EXPECT_FALSE(m->visible()) << m->name();
        for (forms::Menu* m : {&ost().ProjectS, &ost().Pricing2, &ost().Estimate, &ost().Reports1, &ost().Settings1,
                               &ost().Documentation, &ost().Spacer1})
            EXPECT_EQ(m->visible(), plans) << m->name();
        // Spacer2 is the counterpart of Spacer1: each plan-window spacer shows in exactly one
        // mode.
        EXPECT_EQ(ost().Spacer2.visible(), !plans);
        EXPECT_EQ(main().caption(), plans ? "Projects" : "Estimating Beta 1.4");
        EXPECT_EQ(ost().caption(), plans ? "Digital Blueloft Beta 1.4" : "Digital Plan Takeoff");
        EXPECT_EQ(main().visible(), !plans);
        EXPECT_EQ(ost().visible(), plans);
        // The stored mode is a text, "1" or "2", not the enum.
        EXPECT_EQ(modeText(), plans ? "2" : "1");
    }
};

// No settings are written first, so the data folder is the default one under the temporary home.
TEST_F(StartUp, FirstStartCreatesTheDataFolderAndShowsTheMainWindow) {
    start();
    for (const char* folder : {"home/Brevan", "home/Brevan/Projects", "home/Brevan/Systems", "home/Brevan/Plans"})
        EXPECT_TRUE(files::folderExists(tmp.path() + folder)) << folder;
    EXPECT_EQ(tmp.read("home/Brevan/Project.num"), "2503000\r\n");  // March 2025

    expectWindowsOfMode(WindowMode::OnSiteTakeoff);
    EXPECT_EQ(state().programFolder, program);
    // In mode 1 the plan window owns the main window, keeping the main window above it. In mode 2
    // (checked below) the plan window has no owner.
    EXPECT_EQ(main().owner(), &ost());
    EXPECT_EQ(forms::Runtime::current().activeWindow(), &main());
    EXPECT_EQ(main().JobID.text(), "");
    EXPECT_EQ(lockedText(), "False");
    EXPECT_FALSE(state().placingWindowsOnly);
    EXPECT_EQ(settings().DataPath.text(), defaultData);

    // Placement: the report window 300 twips from the right edge, a quarter
    // of its height from the top; the pricing window a quarter of its height.
    Reports& reports = forms::form<Reports>();
    // The left edge is the screen's right edge less the report window's width less 300: 15360 −
    // 9465 − 300 = 5595.
    EXPECT_EQ(reports.left(), 15360 - 9465 - 300);
    EXPECT_EQ(reports.top(), 1653);
    EXPECT_EQ(forms::form<Pricing>().top(), 2512);
    EXPECT_FALSE(reports.visible());
    EXPECT_FALSE(forms::form<Pricing>().visible());
    EXPECT_FALSE(settings().visible());
    EXPECT_EQ(settings().left(), 8045);
    EXPECT_EQ(settings().top(), 2000);

    // The plan browser starts in the program folder.
    EXPECT_EQ(ost().Dir1.path(), program);
    EXPECT_EQ(ost().File1.path(), program);
    EXPECT_FALSE(state().loadingProjectInfo);
}

// A stored mode of "2" must be written before start(), because start reads it to choose the first
// window.
TEST_F(StartUp, StoredModeTwoStartsWithThePlanWindow) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "2");
    start();
    expectWindowsOfMode(WindowMode::OnlinePlans);
    EXPECT_TRUE(ost().Exit.visible());
    EXPECT_EQ(ost().windowState(), forms::WindowState::Maximized);
    EXPECT_EQ(ost().owner(), nullptr);
    EXPECT_EQ(forms::Runtime::current().activeWindow(), &ost());
    EXPECT_TRUE(files::folderExists(tmp.path() + "Data/Brevan/Plans"));
    // The plan window's load sets a line colour first, and the settings load runs after it, so its
    // default is what remains.
    EXPECT_EQ(state().lineColor, "000000255") << "the settings' default line colour wins after the plan window's load";
}

// None of the path's folders exist beforehand, so each level from "Work" down must be created.
TEST_F(StartUp, EveryFolderOfADeepDataPathIsCreatedAndAnExistingNumberKept) {
    writeSettingsFor(tmp.path() + "Work/Bids/Brevan/", "1");
    start();
    EXPECT_TRUE(files::folderExists(tmp.path() + "Work"));
    EXPECT_TRUE(files::folderExists(tmp.path() + "Work/Bids/Brevan/Projects"));
    EXPECT_EQ(tmp.read("Work/Bids/Brevan/Project.num"), "2503000\r\n");

    // A number already in the file, in any format, must survive the next start rather than be
    // reset.
    tmp.write("Work/Bids/Brevan/Project.num", "07-2412044\r\n");
    // The old runtime is destroyed before the new one is built, so two never exist at once.
    runtime.reset();  // the next start of the program
    runtime = std::make_unique<forms::Runtime>();
    start();
    EXPECT_EQ(tmp.read("Work/Bids/Brevan/Project.num"), "07-2412044\r\n");
}

// The program folder's data folder "Brevan/" beside the program "brevan": a
// folder is never taken for the file of its name in another case, so the
// start makes it with its folders and the project number goes into it.
TEST_F(StartUp, TheProgramFoldersDataFolderIsMadeBesideTheProgramOfItsName) {
    // A file named like the data folder in another letter case sits in the program folder. The
    // start must still make the folder and leave the file's contents as they were.
    tmp.write("Program/brevan", "the program");
    writeSettingsFor(program + "/Brevan/", "1");
    start();
    for (const char* folder : {"Brevan", "Brevan/Projects", "Brevan/Systems", "Brevan/Plans"})
        EXPECT_TRUE(std::filesystem::is_directory(program + "/" + folder)) << folder;
    EXPECT_EQ(tmp.read("Program/Brevan/Project.num"), "2503000\r\n");
    EXPECT_EQ(tmp.read("Program/brevan"), "the program");
    EXPECT_TRUE(messages.shown().empty());
}

// A file stands where a folder of the data path should be. The start goes on to show the main
// window, shows no message and writes no project number.
TEST_F(StartUp, ADataFolderThatCannotBeMadeIsPassedOverSilently) {
    tmp.write("blocker", "a file where a folder should be");
    writeSettingsFor(tmp.path() + "blocker/Brevan/", "1");
    start();
    EXPECT_TRUE(main().visible());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(tmp.exists("blocker/Brevan/Project.num"));
}

// The options take effect on the click itself, without leaving the settings window.
TEST_F(StartUp, ModeOptionsSwitchAtOnce) {
    start();
    clickMenu(main().Settings1);
    ASSERT_TRUE(settings().visible());
    EXPECT_EQ(settings().owner(), &ost());
    click(settings().Option2);
    expectWindowsOfMode(WindowMode::OnlinePlans);

    click(settings().Option1);
    expectWindowsOfMode(WindowMode::OnSiteTakeoff);
    EXPECT_TRUE(settings().visible());
    EXPECT_EQ(settings().owner(), &main()) << "the settings window stays above the main window";
}

// "Online Plans" chosen in the settings window: the plan window comes up,
// and the settings window stays above it, the active window, until it is left.
TEST_F(StartUp, SettingsStayInFrontOfThePlanWindowTheModeBringsUp) {
    start();
    // The loop runs twice because the first pass leaves the settings owned by the main window. The
    // second pass shows that switching to mode 2 moves ownership back to the plan window.
    for (int time = 1; time <= 2; ++time) {  // the second time the settings were last owned by the main window
        // On the second pass the settings window is still open from the first, so the menu is
        // clicked only when it is hidden.
        if (!settings().visible()) clickMenu(main().Settings1);
        ASSERT_TRUE(settings().visible());
        click(settings().Option2);
        ASSERT_TRUE(ost().visible());
        EXPECT_TRUE(settings().visible()) << time;
        EXPECT_EQ(settings().owner(), &ost()) << time;
        // The settings window, not the plan window just brought up, keeps the activation.
        EXPECT_EQ(forms::Runtime::current().activeWindow(), &settings()) << time;
        click(settings().Option1);
        EXPECT_EQ(forms::Runtime::current().activeWindow(), &settings()) << time;
    }
}

// Exit in mode 1 ends the runtime and the program service directly, without unloading windows.
TEST_F(StartUp, ModeOneExitEndsAtOnce) {
    start();
    clickMenu(main().Exit);
    EXPECT_TRUE(runtime->ended());
    EXPECT_TRUE(programService.ended());
    EXPECT_TRUE(isLoaded("Brevan")) << "no window's close handling runs";
}

// The settings window is shown over the plan window, so closing the main window has to unload
// windows beyond its own.
TEST_F(StartUp, ModeOneClosingTheMainWindowClosesEveryWindow) {
    start();
    settings().show(ost());
    forms::user::closeByTitleBar(main());
    EXPECT_TRUE(forms::Runtime::current().loadedWindows().empty());
}

TEST_F(StartUp, ModeTwoExitOfThePlanWindowClosesAllAndEnds) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "2");
    start();
    clickMenu(ost().Exit);
    EXPECT_TRUE(runtime->ended());
    EXPECT_TRUE(forms::Runtime::current().loadedWindows().empty());
}

TEST_F(StartUp, ModeTwoReachesSettingsAndDocumentationFromThePlanWindow) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "2");
    start();
    clickMenu(ost().Settings1);
    ASSERT_TRUE(settings().visible());
    EXPECT_EQ(settings().owner(), &ost());
    click(settings().Option1);  // back to mode 1
    EXPECT_TRUE(main().visible());
    EXPECT_FALSE(ost().visible());

    click(settings().Option2);
    clickMenu(ost().Documentation);
    clickMenu(ost().Documentation);
    EXPECT_TRUE(forms::form<Docs>().visible()) << "chosen twice, it stays shown";
    EXPECT_EQ(forms::form<Docs>().owner(), &ost());
}

// In mode 2 the main window is a secondary window. Closing it unloads only that window, leaves the
// plan window up and keeps the runtime running.
TEST_F(StartUp, ModeTwoClosingTheProjectsWindowClosesOnlyIt) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "2");
    start();
    main().show();
    // The project is set inside runtime input, as if the user had entered it, before the close is
    // tested.
    runtime->input([&] { main().SetProject("07-2503001"); });
    forms::user::closeByTitleBar(main());
    EXPECT_FALSE(isLoaded("Brevan"));
    EXPECT_TRUE(ost().visible());
    EXPECT_FALSE(runtime->ended());
    EXPECT_EQ(main().JobID.text(), "") << "the open project is forgotten";
}

TEST_F(StartUp, ModeTwoClosingThePlanWindowEndsTheProgram) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "2");
    start();
    forms::user::closeByTitleBar(ost());
    EXPECT_TRUE(runtime->ended());
    EXPECT_TRUE(forms::Runtime::current().loadedWindows().empty());
}

// SetProject keeps the first ten characters: "07-25030012345" becomes "07-2503001".
TEST_F(StartUp, TheProjectIdentifierBoxKeepsTenCharacters) {
    start();
    runtime->input([&] { main().SetProject("07-25030012345"); });
    EXPECT_EQ(main().JobID.text(), "07-2503001");
}

}  // namespace
}  // namespace brevan::testing
