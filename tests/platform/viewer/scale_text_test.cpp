/*
 * Checks two viewer pieces. parseScaleText must read whole, decimal, fraction and mixed-number
 * text and answer 0 for anything malformed. HeadlessPlanView must report mode, line and page
 * changes to the events object it was given, and must take back the length and units that the
 * handler writes into its reference arguments.
 */
#include "platform/viewer/scale_text.h"

#include <gtest/gtest.h>

#include "platform/viewer/headless_plan_view.h"

namespace brevan::viewer {
namespace {

TEST(ScaleText, WholeDecimalFractionAndMixed) {
    // Each pair holds the text and the value expected from it, with 0 meaning refused. So "1/0",
    // "-1/4", "3 / 8" and "1 1/2 3" must fail, while surrounding spaces are allowed and "0.5/2"
    // gives 0.25.
    const std::pair<const char*, double> cases[] = {
        {"3/8", 0.375}, {"1 1/2", 1.5}, {"12", 12},     {".25", 0.25}, {" 1/4 ", 0.25}, {"1/0", 0},   {"abc", 0},
        {"", 0},        {"3/8/2", 0},   {"1 1/2 3", 0}, {"1/2 1", 0},  {"-1/4", 0},     {"3 / 8", 0}, {"0.5/2", 0.25},
    };
    for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(parseScaleText(text), value) << '"' << text << '"';
}

struct Recorder : PlanViewEvents {
    std::vector<std::string> seen;
    void lineMeasured(double& length, std::string& units, bool isVirtual) override {
        seen.push_back("line " + std::to_string(length) + (isVirtual ? " virtual" : ""));
        length *= 2;
        units = "feet";
    }
    void modeChanged(int n, int o) override { seen.push_back("mode " + std::to_string(o) + "->" + std::to_string(n)); }
    void pageChanged(int n, int o) override { seen.push_back("page " + std::to_string(o) + "->" + std::to_string(n)); }
};

TEST(HeadlessPlanView, ReportsUserActionsAndTakesAnswersBack) {
    HeadlessPlanView view;
    Recorder rec;
    view.setEvents(&rec);
    view.setDrawMode(kMeasureLines);
    view.setDrawMode(kMeasureLines);  // unchanged: no event
    auto [length, units] = view.drawLine(1.5);
    EXPECT_DOUBLE_EQ(length, 3.0);
    EXPECT_EQ(units, "feet");
    view.setPageCountForTests(3);
    view.setCurrentPage(2);
    view.setCurrentPage(9);  // out of range: ignored
    EXPECT_EQ(view.currentPage(), 2);
    // The log is written old->new. The repeated mode and the refused page 9 add no entries, which
    // leaves exactly three.
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"mode 0->1", "line 1.500000", "page 1->2"}));
    EXPECT_FALSE(view.openFile("/no/such/plan.pdf", ""));
    EXPECT_TRUE(view.openedPath.empty());
}

}  // namespace
}  // namespace brevan::viewer
