// The open project's plan state: the typed commands the plan window gives,
// what the document's observers hear of them, and the plan lines of the
// information file made from the typed values and read back into them.
#include "model/project/plan_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/project/project_document.h"
#include "support/temp_folder.h"

namespace brevan::project {
namespace {

using testing::TempFolder;

const std::string kInchLabel = "\" =             '";

// How many times observers heard of the plan, and nothing else.
struct PlanNotices {
    int heard = 0;
    std::vector<Change> others;
    Watch watch;
    explicit PlanNotices(Document& d)
        : watch(d, [this](const Notice& n) {
              if (n.what == Change::PlanView)
                  ++heard;
              else
                  others.push_back(n.what);
          }) {}
};

TEST(PlanCommands, EachChangeIsToldOnceAndNoChangeIsNotTold) {
    Document d;
    PlanNotices notices(d);

    d.setPlanLocation("/plans/A101.pdf");
    EXPECT_EQ(notices.heard, 1);
    d.setPlanLocation("/plans/A101.pdf");
    EXPECT_EQ(notices.heard, 1) << "the same plan";
    EXPECT_EQ(d.plan().location, "/plans/A101.pdf");

    d.setPage(3, 12);
    EXPECT_EQ(notices.heard, 2);
    d.setPage(PlanPage::fromText("3/12"));
    EXPECT_EQ(notices.heard, 2) << "the same page, as a file writes it";
    EXPECT_EQ(d.plan().page.number(), 3);
    EXPECT_EQ(d.plan().page.count(), 12);
    d.setPage(4, 12);
    EXPECT_EQ(notices.heard, 3);

    d.setZoom(2);
    EXPECT_EQ(notices.heard, 4);
    d.setZoom(ZoomLevel::fromText("2"));
    EXPECT_EQ(notices.heard, 4) << "the same level";
    d.setZoom(ZoomLevel::fromText("02"));
    EXPECT_EQ(notices.heard, 5) << "the same level written otherwise shows otherwise";
    EXPECT_EQ(d.plan().zoom.level(), 2);

    d.setScale({"1/4", "1", kInchLabel});
    EXPECT_EQ(notices.heard, 6);
    d.setScale({"1/4", "1", kInchLabel});
    EXPECT_EQ(notices.heard, 6);
    d.setScale({"1/4", "8", kInchLabel});
    EXPECT_EQ(notices.heard, 7) << "the feet alone";
    d.setScale({"1/4", "8", "mm =          ft"});
    EXPECT_EQ(notices.heard, 8) << "the unit label alone";

    d.clearPlan();
    EXPECT_EQ(notices.heard, 9);
    EXPECT_EQ(d.plan().location, "");
    EXPECT_FALSE(d.plan().page.isSet());
    EXPECT_FALSE(d.plan().zoom.isSet());
    EXPECT_EQ(d.plan().scale, (Scale{"", "", "mm =          ft"})) << "the unit label stays for the next plan";
    d.clearPlan();
    EXPECT_EQ(notices.heard, 9) << "nothing left to clear";
    d.setScale({});
    EXPECT_EQ(notices.heard, 10);
    EXPECT_EQ(d.plan(), PlanState{});

    EXPECT_TRUE(notices.others.empty());
}

TEST(PlanCommands, OpeningAnotherProjectKeepsThePlanShown) {
    TempFolder data;
    Document d;
    d.setPlanLocation("/plans/A101.pdf");
    d.setScale({"3/8", "1", kInchLabel});
    PlanNotices notices(d);
    d.open(data.path(), "07-2612001");
    d.close();
    EXPECT_EQ(notices.heard, 0);
    EXPECT_EQ(notices.others, (std::vector<Change>{Change::Opened, Change::Closed}));
    EXPECT_EQ(d.plan().location, "/plans/A101.pdf");
    EXPECT_EQ(d.plan().scale.paper, "3/8");
}

TEST(PlanValues, PagesAndZoomLevelsAreWrittenAsTheBoxesShowThem) {
    EXPECT_EQ(PlanPage(3, 12).text(), "3/12");
    EXPECT_EQ(PlanPage(0, 14).text(), "0/14");
    EXPECT_EQ(PlanPage().text(), "");
    EXPECT_EQ(PlanPage::fromText(""), PlanPage());
    EXPECT_EQ(PlanPage::fromText("3/12"), PlanPage(3, 12));
    EXPECT_EQ(ZoomLevel(4).text(), "4");
    EXPECT_EQ(ZoomLevel(2.5).text(), "2.5");
    EXPECT_EQ(ZoomLevel().text(), "");
    EXPECT_EQ(ZoomLevel::fromText(""), ZoomLevel());
    EXPECT_EQ(ZoomLevel::fromText("10"), ZoomLevel(10));
}

// A page or zoom line in a form of its own is shown and written back as it
// was read; its number is its leading number, as the boxes always read them.
TEST(PlanValues, OtherFormsAreKeptAsRead) {
    const struct {
        const char* text;
        int number, count;
    } pages[] = {
        {"03/12", 3, 12}, {" 3/12", 3, 12}, {"3/12 ", 3, 12}, {"3", 3, 0},
        {"x", 0, 0},      {"7.6/9", 8, 9},  {"3/x", 3, 0},    {"+3/12", 3, 12},
    };
    for (const auto& p : pages) {
        const PlanPage page = PlanPage::fromText(p.text);
        EXPECT_EQ(page.text(), p.text);
        EXPECT_EQ(page.number(), p.number) << p.text;
        EXPECT_EQ(page.count(), p.count) << p.text;
        EXPECT_NE(page, PlanPage(p.number, p.count)) << p.text << ": it shows otherwise";
    }
    const struct {
        const char* text;
        double level;
    } zooms[] = {{"02", 2}, {" 4", 4}, {"4.0", 4}, {"x", 0}, {"2,5", 2}, {"0.5", 0.5}};
    for (const auto& z : zooms) {
        const ZoomLevel zoom = ZoomLevel::fromText(z.text);
        EXPECT_EQ(zoom.text(), z.text);
        EXPECT_EQ(zoom.level(), z.level) << z.text;
        EXPECT_NE(zoom, ZoomLevel(z.level)) << z.text;
    }
}

// The information file's plan lines, read into the typed plan state and
// written from it, come back byte for byte, whatever a user or another copy
// left in them.
TEST(PlanFileLines, AreWrittenBackAsTheyWereRead) {
    TempFolder dir;
    const std::string head = "07-2612001\r\nHarbor\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    const struct {
        const char *page, *zoom, *paper, *feet, *unit;
    } cases[] = {
        {"3/12", "4", "1/4", "8", "\" = ' "},           {"03/12", "4.0", "1 1/2", "1", "\" =             '"},
        {"3", " 2", "x", "0", "mm =          ft"},      {"", "", "", "", ""},
        {"page three", "zoomed", " 1/8 ", "20 ", "cm"},
    };
    for (const auto& c : cases) {
        std::string file = head;
        for (const char* line : {"/d/Plans/A101-Marked.pdf", c.page, c.zoom, " 120 ", "-15 ", " 0 ", c.paper, c.feet,
                                 c.unit, "", "note"}) {
            file += line;
            file += "\r\n";
        }
        dir.write("JobNFO.brevan", file);
        const std::optional<ProjectInfo> read = readProjectInfo(dir / "JobNFO.brevan");
        ASSERT_TRUE(read.has_value());
        const PlanState plan = planStateOf(*read);
        EXPECT_EQ(plan.scale, (Scale{c.paper, c.feet, c.unit}));

        ProjectInfo written = *read;
        written.pageText = written.zoomLevel = written.scale1 = written.scale2 = written.scaleUnit = std::string();
        recordPlan(plan, written);
        ASSERT_EQ(writeProjectInfo(dir / "JobNFO.brevan", written), files::kOk);
        EXPECT_EQ(dir.read("JobNFO.brevan"), file) << c.page << "|" << c.zoom;
    }
}

// A line kept as read goes once the page or the zoom changes: the file
// then records the typed value, and the page box shows it.
TEST(PlanFileLines, ALineKeptAsReadGoesWhenItsValueChanges) {
    Document d;
    ProjectInfo read;
    read.planLocation = std::string("/d/Plans/A101-Marked.pdf");
    read.pageText = std::string("03/12");
    read.zoomLevel = std::string("02");
    const PlanState loaded = planStateOf(read);
    d.setPlanLocation(loaded.location);
    d.setPage(loaded.page);
    d.setZoom(loaded.zoom);
    PlanNotices notices(d);
    d.setPage(3, 12);  // the viewer turned to the page it was on
    d.setZoom(2);
    EXPECT_EQ(notices.heard, 2);
    ProjectInfo info;
    recordPlan(d.plan(), info);
    EXPECT_EQ(info.planLocation, read.planLocation);
    EXPECT_EQ(info.pageText, "3/12");
    EXPECT_EQ(info.zoomLevel, "2");
    d.setPage(5, 12);
    recordPlan(d.plan(), info);
    EXPECT_EQ(info.pageText, "5/12");
}

}  // namespace
}  // namespace brevan::project
