// The plan window's boxes (plan location, page, zoom level, scale) show the
// open project's plan state, whoever changes it: the document's own
// commands, or the main window's project commands. What is typed into a box
// becomes the project's only as the plan window takes it (Enter, leaving the
// box), never key by key.
#include <filesystem>
#include <vector>

#include "support/app_fixture.h"

namespace brevan::testing {
namespace {

using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::focus;
using forms::user::pressEnter;
using forms::user::type;

const std::string kInchLabel = "\" =             '";

class PlanBoxes : public AppTest {
protected:
    PlanBoxes() { useViewerOf(12); }
    void startIn(const std::string& mode) {
        writeSettingsFor(data, mode);
        tmp.write("Program/Blank.pdf", "%PDF-1.4");
        start();
    }
    void SetUp() override { startIn("1"); }

    // "07-2503001   First", its information recording its marked plan on
    // page 3 of 12, zoom level 4 (or another), at 3/8" = 1'.
    void writeProject(const std::string& zoom = "4") {
        for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
            std::filesystem::create_directories(data + "Projects/07-2503001" + sub);
        tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n");
        tmp.write("Data/Brevan/Projects/07-2503001/Plans/A101-Marked.pdf", "%PDF");
        tmp.write("Data/Brevan/Projects/07-2503001/JobNFO.brevan",
                  "07-2503001\r\nFirst\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + marked() + "\r\n3/12\r\n" + zoom +
                      "\r\n 0 \r\n 0 \r\n 0 \r\n3/8\r\n1\r\n" + kInchLabel + "\r\n\r\n");
    }
    std::string marked() { return data + "Projects/07-2503001/Plans/A101-Marked.pdf"; }
    std::string info() { return read("Projects/07-2503001/JobNFO.brevan"); }

    // The boxes, in the order of the top bar.
    std::vector<std::string> boxes() {
        OST& w = ost();
        return {w.PlanLocation.text(), w.PageText.text(), w.ZoomLevel.text(),
                w.Scale1.text(),       w.Scale2.text(),   w.Text5.text()};
    }
    // Another plan state, given to the document as another window would.
    void showAnotherPlan() {
        run([&] {
            project::Document& d = project::openProject();
            d.setPlanLocation("/plans/Other.pdf");
            d.setPage(2, 7);
            d.setZoom(9);
            d.setScale({"1/16", "20", kInchLabel});
        });
        ASSERT_EQ(boxes(), (std::vector<std::string>{"/plans/Other.pdf", "2/7", "9", "1/16", "20", kInchLabel}));
    }
    void typeInto(forms::TextBox& box, const std::string& text) {
        focus(box);
        run([&] { box.selectAll(); });
        type(text);
    }
    viewer::HeadlessPlanView& view() { return *static_cast<viewer::HeadlessPlanView*>(ost().Plotik()); }
};

TEST_F(PlanBoxes, TheDocumentsCommandsShowInTheBoxes) {
    EXPECT_EQ(boxes(), (std::vector<std::string>{"", "", "", "", "", ""}));
    run([&] {
        project::Document& d = project::openProject();
        d.setPlanLocation("/plans/A101.pdf");
        d.setPage(3, 12);
        d.setZoom(4);
        d.setScale({"1/4", "8", "\" = ' "});
    });
    EXPECT_EQ(boxes(), (std::vector<std::string>{"/plans/A101.pdf", "3/12", "4", "1/4", "8", "\" = ' "}));
    // a level read or typed in a form of its own shows so
    run([&] { project::openProject().setZoom(project::ZoomLevel::fromText("02")); });
    EXPECT_EQ(ost().ZoomLevel.text(), "02");
    run([&] { project::openProject().setZoom(2.5); });
    EXPECT_EQ(ost().ZoomLevel.text(), "2.5");
    run([&] { project::openProject().clearPlan(); });
    EXPECT_EQ(boxes(), (std::vector<std::string>{"", "", "", "", "", "\" = ' "})) << "the unit label stays";
}

// "Online Plans": the project chosen in the main window's list shows the
// plan its information records, its page, zoom and scale.
TEST_F(PlanBoxes, AProjectOpenedFromTheListShowsItsPlan) {
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    startIn("2");
    writeProject();
    showAnotherPlan();
    clickMenu(ost().OpenProject);
    clickItem(main().JobsList, 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    EXPECT_EQ(boxes(), (std::vector<std::string>{marked(), "3/12", "4", "3/8", "1", kInchLabel}));
    EXPECT_EQ(view().currentPage(), 3);
}

// The estimating window's mode: the main window opens, clears and creates
// projects; the plan window, hidden, shows what each leaves.
TEST_F(PlanBoxes, ClearAndCreateInTheMainWindowEmptyTheBoxes) {
    writeProject();
    showAnotherPlan();
    openFirstProject();
    // in this mode the plan view is not turned: the page is the one it shows
    EXPECT_EQ(boxes(), (std::vector<std::string>{marked(), "1/12", "4", "3/8", "1", kInchLabel}));

    clickMenu(main().ClearProject);
    ASSERT_EQ(main().JobID.text(), "");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"", "", "", "", "", kInchLabel}));

    showAnotherPlan();
    clickMenu(main().NewProject);
    ASSERT_EQ(main().JobID.text(), "07-2503002");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"", "", "", "", "", kInchLabel}));
}

// A zoom level typed and never entered gives way to what the project says
// when the project is cleared, or another one opened, though the project's
// zoom level stays as it was (none).
TEST_F(PlanBoxes, AZoomLevelTypedAndNotEnteredGivesWayToTheProjects) {
    writeProject("");
    openFirstProject();
    run([&] { ost().show(); });
    ASSERT_EQ(ost().ZoomLevel.text(), "");
    typeInto(ost().ZoomLevel, "7");
    clickMenu(main().ClearProject);
    EXPECT_EQ(ost().ZoomLevel.text(), "");

    typeInto(ost().ZoomLevel, "7");
    openFirstProject();
    EXPECT_EQ(ost().ZoomLevel.text(), "");
    EXPECT_FALSE(project::openProject().plan().zoom.isSet());
}

TEST_F(PlanBoxes, ATypedScaleIsTheProjectsOnEnterOrWhenTheBoxIsLeft) {
    writeProject();
    openFirstProject();
    run([&] { ost().show(); });
    const std::string before = info();
    ASSERT_NE(before.find("\r\n3/8\r\n1\r\n"), std::string::npos) << before;

    typeInto(ost().Scale1, "1/8");
    EXPECT_EQ(project::openProject().plan().scale.paper, "3/8") << "not key by key";
    EXPECT_EQ(info(), before);
    pressEnter();
    EXPECT_EQ(project::openProject().plan().scale, (project::Scale{"1/8", "1", kInchLabel}));
    EXPECT_NE(info().find("\r\n1/8\r\n1\r\n"), std::string::npos) << info();

    typeInto(ost().Scale2, "2");
    EXPECT_EQ(project::openProject().plan().scale.feet, "1");
    focus(ost().picPlotik);  // the box is left for the plan
    EXPECT_EQ(project::openProject().plan().scale.feet, "2");
    EXPECT_NE(info().find("\r\n1/8\r\n2\r\n"), std::string::npos) << info();
    std::pair<double, std::string> line;
    run([&] { line = view().drawLine(2, false); });
    EXPECT_DOUBLE_EQ(line.first, 32) << "two inches at 1/8\" = 2'";
    EXPECT_EQ(line.second, "feet @ 1/8\"=2'");

    // Exit hides the window with the box still in hand: the scale goes along.
    typeInto(ost().Scale1, "3/4");
    clickMenu(ost().Exit);
    EXPECT_FALSE(ost().visible());
    EXPECT_EQ(project::openProject().plan().scale.paper, "3/4");
    EXPECT_NE(info().find("\r\n3/4\r\n2\r\n"), std::string::npos) << info();
}

// A zoom level typed in a form of its own stays as typed, in the box and in
// the project's information.
TEST_F(PlanBoxes, ATypedZoomLevelIsRecordedAsTyped) {
    writeProject();
    openFirstProject();
    run([&] { ost().show(); });
    typeInto(ost().ZoomLevel, "05");
    EXPECT_EQ(project::openProject().plan().zoom.text(), "4") << "not key by key";
    pressEnter();
    EXPECT_EQ(ost().ZoomLevel.text(), "05");
    EXPECT_EQ(project::openProject().plan().zoom.level(), 5);
    EXPECT_EQ(view().zoomPercent(), 80);
    EXPECT_NE(info().find("\r\n05\r\n"), std::string::npos) << info();
    clickMenu(ost().ZoomIn);
    EXPECT_EQ(ost().ZoomLevel.text(), "6");
    EXPECT_NE(info().find("\r\n6\r\n"), std::string::npos) << info();
}

// The plan window saves the project information as the plan view moves: a
// save that cannot be written says so and leaves the project's plan state
// as the file has it (the view stays where the user scrolled it); the next
// save written takes the view's place.
TEST_F(PlanBoxes, AFailedSaveOfTheInformationLeavesThePlanStateAsItWas) {
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    startIn("2");
    writeProject();
    clickMenu(ost().OpenProject);
    clickItem(main().JobsList, 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    ASSERT_TRUE(ost().visible());
    const project::PlanState before = project::openProject().plan();
    const std::string file = data + "Projects/07-2503001/JobNFO.brevan";
    std::vector<project::Change> told;
    project::Watch watch(project::openProject(), [&](const project::Notice& n) { told.push_back(n.what); });
    messages.clear();

    // A folder in the file's place: the save cannot put the file there.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file + "/held");
    run([&] { view().userScroll(0, 500); });
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Could not write " + file + "."});
    EXPECT_TRUE(project::openProject().plan() == before) << "the plan state as the file has it";
    EXPECT_TRUE(told.empty()) << "nothing told";
    EXPECT_EQ(view().scrollPosition(0), 500) << "the view stays where it was scrolled";

    std::filesystem::remove_all(file);
    run([&] { view().userScroll(0, 600); });
    EXPECT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(project::openProject().plan().scroll[0], 600);
    EXPECT_EQ(told, (std::vector<project::Change>{project::Change::PlanView, project::Change::Information}));
    EXPECT_NE(info().find("\r\n 600 \r\n"), std::string::npos) << info();
}

}  // namespace
}  // namespace brevan::testing
