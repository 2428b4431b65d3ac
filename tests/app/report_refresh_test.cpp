#include "app/app_fixture.h"

namespace brevan::testing {
namespace {

using ReportRefresh = AppTest;

TEST_F(ReportRefresh, RunsOnlyWithAutoUpdateAndTheReportWindowShowing) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    start();
    Reports& reports = forms::form<Reports>();
    // A report of 40 lines; rebuilding it fills the list anew, which scrolls
    // it back to the top.
    int builds = 0;
    auto build = [&reports, &builds] {
        ++builds;
        reports.Reporter.clear();
        reports.Reporter.addItem("TEST REPORT");
        for (int i = 1; i < 40; ++i) reports.Reporter.addItem("line " + std::to_string(i));
    };
    runtime->input([&] {
        reports.SetBuilder("TEST REPORT", build);
        build();
        reports.Reporter.setTopIndex(12);
        state().topOfReport = -1;
    });
    builds = 0;

    // The report window hidden: nothing happens.
    runtime->input([] { forms::form<Pricing>().printReport(); });
    EXPECT_EQ(state().topOfReport, -1);
    EXPECT_EQ(builds, 0);

    // Shown, but "AutoUpdate Reports" cleared: nothing happens.
    runtime->input([&] {
        reports.show();
        settings().AutoCheck.setValue(0);
        forms::form<Pricing>().printReport();
    });
    EXPECT_EQ(state().topOfReport, -1);
    EXPECT_EQ(builds, 0);

    // Both: the scroll position is kept and put back.
    runtime->input([&] {
        settings().AutoCheck.setValue(1);
        forms::form<Pricing>().printReport();
    });
    EXPECT_EQ(state().topOfReport, 12);
    EXPECT_EQ(builds, 1) << "the report shown is made anew";
    EXPECT_EQ(reports.Reporter.topIndex(), 12) << "at the place it was scrolled to";
}

TEST_F(ReportRefresh, StartsWithOnlyTheReportListAndNoProjectManagerCommand) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    start();
    Reports& reports = forms::form<Reports>();
    EXPECT_FALSE(reports.MakeProjectFile.visible());
    EXPECT_EQ(reports.MakeProjectFile.caption(), "&Brevan PM");
    EXPECT_FALSE(reports.Reporter1.visible());
    EXPECT_FALSE(reports.Frame1.visible());
    EXPECT_EQ(reports.width(), 9465);
    EXPECT_EQ(reports.height(), 6615);
}

}  // namespace
}  // namespace brevan::testing
