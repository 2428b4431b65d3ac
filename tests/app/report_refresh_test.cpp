/*
 * Tests the report refresh. writeArea writes one area of 40 systems, and the Quantities menu
 * builds the report from it. A second writeArea then changes every quantity, so the report's rows
 * and state().topOfReport (set to -1 beforehand) show whether refreshReport rebuilt the report.
 * The first test expects a rebuild only when the report window is shown and AutoCheck is 1,
 * keeping the scrolled top index. The second checks the report window's hidden controls, caption
 * and size after start-up.
 */
#include "app/app_fixture.h"
#include "app/shell.h"

namespace brevan::testing {
namespace {

using ReportRefresh = AppTest;

// The quantities of an area of 40 systems; each of quantity q.
void writeArea(TempFolder& tmp, int q) {
    std::string rows;
    for (int k = 0; k < 40; ++k) {
        std::string name = "S";
        name.append(std::to_string(k));
        const std::string quantity = std::to_string(q);
        // Pads each row so the quantity ends at column 35: "S0" and "10" take 4 characters, so 31
        // spaces go between them, then " SF" and CRLF.
        rows.append(name).append(35 - name.size() - quantity.size(), ' ').append(quantity).append(" SF\r\n");
    }
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Lobby.ato", rows);
}

TEST_F(ReportRefresh, RunsOnlyWithAutoUpdateAndTheReportWindowShowing) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    start();
    openFirstProject();
    writeArea(tmp, 10);
    Reports& reports = forms::form<Reports>();
    forms::user::clickMenu(main().Quantities);
    ASSERT_EQ(reports.Reporter.listCount(), 42);
    writeArea(tmp, 20);
    runtime->input([&] {
        reports.Reporter.setTopIndex(12);
        reports.hide();
        // -1 marks the state as untouched, so the checks below can tell whether refreshReport ran.
        state().topOfReport = -1;
    });

    // The report window hidden: nothing happens.
    runtime->input([] { shell::program().refreshReport(); });
    EXPECT_EQ(state().topOfReport, -1);
    EXPECT_NE(reports.Reporter.list(2).find(" 10 SF"), std::string::npos);

    // Shown, but "AutoUpdate Reports" cleared: nothing happens.
    runtime->input([&] {
        reports.show();
        reports.Reporter.setTopIndex(12);
        settings().AutoCheck.setValue(0);
        shell::program().refreshReport();
    });
    EXPECT_EQ(state().topOfReport, -1);
    EXPECT_NE(reports.Reporter.list(2).find(" 10 SF"), std::string::npos);

    // Both: the report is made anew at the place it was scrolled to.
    runtime->input([&] {
        settings().AutoCheck.setValue(1);
        shell::program().refreshReport();
    });
    EXPECT_NE(reports.Reporter.list(2).find(" 20 SF"), std::string::npos) << "the report shown is made anew";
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
