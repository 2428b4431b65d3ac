// Paging, zooming and scrolling the plan in the plan window, and the view
// kept with the project: reopened, it shows the same page, zoom, scroll and
// scale. Window mode 2, a project opened from the plan window.
#include "support/app_fixture.h"
#include "model/plan/plan_files.h"

namespace brevan::testing {
namespace {

using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::focus;
using forms::user::pressEnter;
using forms::user::type;

const std::string kInchLabel = "\" =             '";

class PlanView : public AppTest {
protected:
    PlanView() { useViewerOf(14); }
    void SetUp() override {
        writeSettingsFor(data, "2");
        start();
        for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
            std::filesystem::create_directories(data + "Projects/07-2503001" + sub);
        tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n");
        tmp.write("Sheets/A101.pdf", "%PDF");
        openFirst();
    }
    void openFirst() {
        clickMenu(ost().OpenProject);
        clickItem(main().JobsList, 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
    }
    // The estimator types the plan's location and presses Enter.
    void openPlan() {
        focus(ost().PlanLocation);
        type(tmp / "Sheets/A101.pdf");
        pressEnter();
        ASSERT_EQ(view().openedPath, tmp / "Sheets/A101.pdf");
    }
    void typeInto(forms::TextBox& box, const std::string& text) {
        focus(box);
        run([&] { box.selectAll(); });
        type(text);
    }
    viewer::HeadlessPlanView& view() { return *static_cast<viewer::HeadlessPlanView*>(ost().Plotik()); }
    std::string info() { return read("Projects/07-2503001/JobNFO.brevan"); }
    std::string marked() { return data + "Projects/07-2503001/Plans/A101-Marked.pdf"; }
};

TEST_F(PlanView, TypedPagesAndThePagesTheViewerTurnsToShowInThePageBox) {
    openPlan();
    for (const char* typed : {"3", "14", "3/10", "7.6"}) {
        typeInto(ost().PageText, typed);
        pressEnter();
        const std::string page = std::to_string(plan::typedPage(typed));
        EXPECT_EQ(view().currentPage(), std::stoi(page)) << typed;
        EXPECT_EQ(ost().PageText.text(), page + "/14") << typed;
        EXPECT_EQ(ost().Mode.text(), "Released");
        EXPECT_NE(info().find("\r\n" + page + "/14\r\n"), std::string::npos) << "the page is recorded";
    }
    // a page the plan does not have turns nothing
    typeInto(ost().PageText, "15");
    pressEnter();
    EXPECT_EQ(view().currentPage(), 8);
}

TEST_F(PlanView, ZoomInAndOutStopAtTheirLimits) {
    openPlan();
    EXPECT_EQ(ost().ZoomLevel.text(), "1");
    clickMenu(ost().ZoomOut);  // at level 1: nothing changes
    EXPECT_EQ(ost().ZoomLevel.text(), "1");
    EXPECT_EQ(view().zoomPercent(), 40);
    for (int level = 2; level <= 10; ++level) {
        clickMenu(ost().ZoomIn);
        EXPECT_EQ(ost().ZoomLevel.text(), std::to_string(level));
        EXPECT_EQ(view().zoomPercent(), 10 * level + 30);
    }
    EXPECT_NE(info().find("\r\n10\r\n"), std::string::npos) << "the zoom level is recorded";
    clickMenu(ost().ZoomIn);  // at level 10: nothing changes
    EXPECT_EQ(ost().ZoomLevel.text(), "10");
    EXPECT_EQ(view().zoomPercent(), 130);
    clickMenu(ost().ZoomOut);
    EXPECT_EQ(ost().ZoomLevel.text(), "9");
    EXPECT_EQ(view().zoomPercent(), 120);
}

// Ctrl and the wheel zoom as Zoom In and Zoom Out do: the zoom box and the
// view stored with the project follow.
TEST_F(PlanView, CtrlAndTheWheelKeepTheZoomBoxAndTheStoredViewInStep) {
    openPlan();
    const struct Step {
        int notches;
        const char* level;
        int percent;
    } steps[] = {{1, "2", 50}, {2, "4", 70}, {-1, "3", 60}, {-5, "1", 40}};
    for (const Step& s : steps) {
        run([&] { view().userZoomWheel(s.notches); });
        EXPECT_EQ(ost().ZoomLevel.text(), s.level) << s.notches;
        EXPECT_EQ(view().zoomPercent(), s.percent) << s.notches;
        EXPECT_NE(info().find(std::string("\r\n") + s.level + "\r\n"), std::string::npos) << info();
    }
    // Zoom In goes on from the wheel's level
    run([&] { view().userZoomWheel(4); });
    clickMenu(ost().ZoomIn);
    EXPECT_EQ(ost().ZoomLevel.text(), "6");
    EXPECT_EQ(view().zoomPercent(), 90);
}

TEST_F(PlanView, TypedZoomLevelsCountFromOneToTwelveAndStayAsTyped) {
    openPlan();
    const struct {
        const char* typed;
        int percent;
    } cases[] = {{"15", 150}, {"0", 40}, {"4", 70}, {"12", 150}, {"2.5", 55}};
    for (const auto& c : cases) {
        typeInto(ost().ZoomLevel, c.typed);
        pressEnter();
        EXPECT_EQ(view().zoomPercent(), c.percent) << c.typed;
        EXPECT_EQ(ost().ZoomLevel.text(), c.typed);
    }
    // 15 typed: Zoom In stops at 10 and shows nothing new; Zoom Out then
    // counts down from what the box shows.
    typeInto(ost().ZoomLevel, "15");
    pressEnter();
    clickMenu(ost().ZoomIn);
    EXPECT_EQ(ost().ZoomLevel.text(), "15");
    EXPECT_EQ(view().zoomPercent(), 150);
    clickMenu(ost().ZoomOut);
    EXPECT_EQ(ost().ZoomLevel.text(), "14");
    EXPECT_EQ(view().zoomPercent(), 170);
}

TEST_F(PlanView, AProjectReopenedShowsTheSamePageZoomScrollAndScale) {
    openPlan();
    typeInto(ost().PageText, "3");
    pressEnter();
    clickMenu(ost().ZoomIn);
    clickMenu(ost().ZoomIn);
    clickMenu(ost().Quarter);
    clickMenu(ost().Save);
    ASSERT_EQ(view().savedPaths, std::vector<std::string>{marked()});
    tmp.write("Data/Brevan/Projects/07-2503001/Plans/A101-Marked.pdf", "%PDF");  // what the viewer wrote
    run([&] {
        view().userScroll(0, 120);
        view().userScroll(1, 340);
        view().userScroll(2, 5);
    });

    // The next start of the program.
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    start();
    openFirst();
    EXPECT_EQ(view().openedPath, marked());
    EXPECT_EQ(view().currentPage(), 3);
    EXPECT_EQ(ost().PageText.text(), "3/14");
    EXPECT_EQ(ost().ZoomLevel.text(), "3");
    EXPECT_EQ(view().zoomPercent(), 60);
    EXPECT_EQ(view().scrollPosition(0), 120);
    EXPECT_EQ(view().scrollPosition(1), 340);
    EXPECT_EQ(view().scrollPosition(2), 5);
    EXPECT_EQ(ost().Scale1.text(), "1/4");
    EXPECT_EQ(ost().Scale2.text(), "1");
    EXPECT_EQ(ost().Text5.text(), kInchLabel);
    clickMenu(ost().ZoomIn);  // the zoom commands go on from the level shown
    EXPECT_EQ(ost().ZoomLevel.text(), "4");
}

TEST_F(PlanView, AfterAMarkedPlanIsSavedAPageChangeScrollsToTheFarCorner) {
    openPlan();
    clickMenu(ost().Save);
    run([&] { view().userScroll(0, 120); });
    typeInto(ost().PageText, "2");
    pressEnter();
    EXPECT_EQ(view().scrollPosition(0), 10000);
    EXPECT_EQ(view().scrollPosition(1), 10000);
}

TEST_F(PlanView, ALockedProjectIsReportedOncePerUserAction) {
    openPlan();
    const std::string before = info();
    run([&] { project::openProject().setLocked(true); });
    const std::size_t shown = messages.shown().size();
    clickMenu(ost().ZoomIn);  // the box's change and the command: two saves
    EXPECT_EQ(messages.shown().size(), shown + 1);
    clickMenu(ost().Quarter);  // Scale1 and Scale2 change
    EXPECT_EQ(messages.shown().size(), shown + 2);
    typeInto(ost().PageText, "3");
    const std::size_t typed = messages.shown().size();
    pressEnter();  // the page turns, the box changes
    EXPECT_EQ(messages.shown().size(), typed + 1);
    run([&] {
        for (int at = 10; at <= 100; at += 10) view().userScroll(0, at);
    });
    EXPECT_EQ(messages.shown().size(), typed + 1) << "scrolling after the Enter adds no message";
    EXPECT_EQ(messages.shown().back().text, "Project is locked.");
    EXPECT_EQ(info(), before) << "nothing is written";
}

TEST_F(PlanView, WhileHiddenOnlyAMarkedPlansPageChangeIsRecorded) {
    openPlan();
    clickMenu(ost().ZoomIn);
    run([&] { ost().hide(); });
    run([&] { project::openProject().setZoom(5); });
    EXPECT_EQ(info().find("\r\n5\r\n"), std::string::npos) << "a hidden window's zoom change is not recorded";
    run([&] { view().setCurrentPage(4); });
    EXPECT_EQ(info().find("\r\n4/14\r\n"), std::string::npos);
    run([&] { ost().show(); });
    clickMenu(ost().Save);
    run([&] { ost().hide(); });
    run([&] { view().setCurrentPage(6); });
    EXPECT_NE(info().find("\r\n6/14\r\n"), std::string::npos) << "after a save, by the second request";
}

}  // namespace
}  // namespace brevan::testing
