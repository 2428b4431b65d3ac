#include "app/app_fixture.h"

namespace brevan::testing {
namespace {

using ReportRefresh = AppTest;

TEST_F(ReportRefresh, RunsOnlyWithAutoUpdateAndTheReportWindowShowing) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    start();
    Reports& reports = forms::form<Reports>();
    runtime->input([&] {
        for (int i = 0; i < 40; ++i) reports.Reporter.addItem("line " + std::to_string(i));
        reports.Reporter.setTopIndex(12);
        main().TopOfReport.setText("");
    });

    // The report window hidden: nothing happens.
    runtime->input([] { forms::form<Pricing>().printReport(); });
    EXPECT_EQ(main().TopOfReport.text(), "");

    // Shown, but "AutoUpdate Reports" cleared: nothing happens.
    runtime->input([&] {
        reports.show();
        settings().AutoCheck.setValue(0);
        forms::form<Pricing>().printReport();
    });
    EXPECT_EQ(main().TopOfReport.text(), "");

    // Both: the scroll position is kept and put back.
    runtime->input([&] {
        settings().AutoCheck.setValue(1);
        forms::form<Pricing>().printReport();
    });
    EXPECT_EQ(main().TopOfReport.text(), "12");
    EXPECT_EQ(reports.Reporter.topIndex(), 12);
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
