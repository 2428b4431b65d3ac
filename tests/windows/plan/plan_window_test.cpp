// The plan window's part in the start-up: its load, its browser folders and
// its Exit in each window mode.
#include <algorithm>

#include "support/app_fixture.h"

namespace brevan::testing {
namespace {

using forms::user::clickMenu;

bool isLoaded(const std::string& name) {
    const auto& loaded = forms::Runtime::current().loadedWindows();
    return std::any_of(loaded.begin(), loaded.end(), [&](forms::Window* w) { return w->name() == name; });
}

using PlanWindow = AppTest;

TEST_F(PlanWindow, ModeOnePlanWindowExitOnlyHidesIt) {
    start();
    ost().show();
    clickMenu(ost().Exit);  // in mode 1 the plan window's Exit stays reachable
    EXPECT_FALSE(ost().visible());
    EXPECT_FALSE(runtime->ended());
}

TEST_F(PlanWindow, ReloadingThePlanWindowOnlyPlacesWindowsAgain) {
    start();
    Reports& reports = forms::form<Reports>();
    runtime->input([&] {
        reports.move(10, 20);
        forms::form<Pricing>().setTop(5);
        state().lineColor = "000255000";
        main().SetProject("07-2503001");
    });
    forms::user::closeByTitleBar(ost());
    EXPECT_FALSE(isLoaded("OST"));
    runtime->input([&] { ost().PlanLocation.text(); });
    EXPECT_EQ(reports.left(), 15360 - 9465 - 300);
    EXPECT_EQ(reports.top(), 1653);
    EXPECT_EQ(forms::form<Pricing>().top(), 2512);
    EXPECT_EQ(state().lineColor, "255000000");
    EXPECT_FALSE(state().loadingProjectInfo);
    EXPECT_FALSE(state().placingWindowsOnly);
    EXPECT_EQ(main().JobID.text(), "07-2503001") << "nothing but placement runs";
}

// The plan window closed by its title bar loads again for the blank plan
// a cleared project shows.
TEST_F(PlanWindow, AProjectClearedLoadsTheClosedPlanWindowOnTheBlankPlan) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    tmp.write("Program/Blank.pdf", "%PDF-1.4");
    start();
    forms::user::closeByTitleBar(ost());
    ASSERT_FALSE(isLoaded("OST"));
    clickMenu(main().ClearProject);
    EXPECT_TRUE(isLoaded("OST"));
    ASSERT_NE(ost().Plotik(), nullptr);
    EXPECT_EQ(static_cast<viewer::HeadlessPlanView*>(ost().Plotik())->openedPath, program + "/Blank.pdf");
}

// The plan state is the open project's: the plan window closed and loaded
// again changes none of it, and shows it again in its boxes.
TEST_F(PlanWindow, ClosedAndLoadedAgainThePlanWindowLeavesThePlanStateAsItWas) {
    writeSettingsFor(data, "1");
    start();
    openFirstProject();
    const std::string label = "\" =             '";
    run([&] {
        project::Document& document = project::openProject();
        document.setPlanLocation("/plans/A101.pdf");
        document.setPage(2, 5);
        document.setZoom(3);
        document.setScale({"1/4", "1", label});
    });
    const project::PlanState before = project::openProject().plan();
    int told = 0;
    const project::Watch watch(project::openProject(),
                               [&](const project::Notice& n) { told += n.what == project::Change::PlanView; });

    forms::user::closeByTitleBar(ost());
    ASSERT_FALSE(isLoaded("OST"));
    EXPECT_TRUE(project::openProject().plan() == before) << project::openProject().plan().location;
    runtime->input([&] { ost().PlanLocation.text(); });
    ASSERT_TRUE(isLoaded("OST"));
    EXPECT_TRUE(project::openProject().plan() == before) << project::openProject().plan().location;
    EXPECT_EQ(told, 0);
    ASSERT_FALSE(before.location.empty());
    EXPECT_EQ(ost().PlanLocation.text(), before.location);
    EXPECT_EQ(ost().PageText.text(), "2/5");
    EXPECT_EQ(ost().ZoomLevel.text(), "3");
    EXPECT_EQ(ost().Scale1.text(), "1/4");
    EXPECT_EQ(ost().Scale2.text(), "1");
    EXPECT_EQ(ost().Text5.text(), label);
}

TEST_F(PlanWindow, ThePlanWindowLoadReadsTheBrowserFolders) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    tmp.write("Data/Brevan/Plans/Path.brev", tmp.path() + "Sheets\r\n" + tmp.path() + "Sheets/A\r\n");
    tmp.write("Sheets/A/A101.pdf", "%PDF");
    start();
    // The start-up points the browser at the program folder after the load read it.
    EXPECT_EQ(ost().Dir1.path(), program);
    forms::user::closeByTitleBar(ost());
    runtime->input([&] { ost().Mode.text(); });
    EXPECT_EQ(ost().Dir1.path(), tmp.path() + "Sheets");
    EXPECT_EQ(ost().File1.path(), tmp.path() + "Sheets/A");
}

// The top bar keeps its boxes' places and widths: a long plan path keeps
// its room, the project name sits under it at its right.
TEST_F(PlanWindow, TheTopBarKeepsItsPlacesAndWidths) {
    start();
    OST& w = ost();
    const struct Box {
        forms::Control* control;
        int left, top, width, height;
    } boxes[] = {
        {&w.PlanLocation, 119, 0, 8175, 375}, {&w.ProjectName, 4920, 360, 3375, 375},
        {&w.PageText, 8449, 0, 959, 375},     {&w.ZoomLevel, 9520, 0, 735, 375},
        {&w.Text3, 10320, 0, 2385, 375},      {&w.Scale1, 10440, 40, 600, 300},
        {&w.Text5, 11160, 25, 1425, 300},     {&w.Scale2, 11640, 25, 600, 300},
        {&w.Mode, 12720, 0, 1215, 375},       {&w.DistanceText, 14040, 0, 975, 375},
        {&w.Command3, 15120, 0, 1335, 550},   {&w.Command2, 16560, 0, 1911, 550},
    };
    for (const Box& b : boxes) {
        const forms::Control& c = *b.control;
        EXPECT_EQ(c.left(), b.left) << c.name();
        EXPECT_EQ(c.top(), b.top) << c.name();
        EXPECT_EQ(c.width(), b.width) << c.name();
        EXPECT_EQ(c.height(), b.height) << c.name();
    }
    // the captions stand at 360, 255 high; the project name's to its left
    for (forms::Label* l : {&ost().PlanLocationLabel, &ost().PageLabel, &ost().ZoomLabel, &ost().ScaleLabel,
                            &ost().ModeLabel, &ost().DistanceLabel}) {
        EXPECT_EQ(l->top(), 360) << l->name();
        EXPECT_EQ(l->height(), 255) << l->name();
    }
    EXPECT_LE(ost().ProjectNameLabel.left() + ost().ProjectNameLabel.width(), 4920);
    EXPECT_GE(ost().ProjectNameLabel.left(), ost().PlanLocationLabel.left() + ost().PlanLocationLabel.width());
}

}  // namespace
}  // namespace brevan::testing
