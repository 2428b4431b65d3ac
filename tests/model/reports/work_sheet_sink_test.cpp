// The work sheet built with a sink (as the report window builds it, each
// line's text straight into its list): the sink gets every line of the
// sheet built without one, in order, the row totals on the row lines; the
// sheet keeps each line's kind and money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/project_fixture.h"
#include "model/reports/work_sheet.h"

namespace brevan::reports {
namespace {

using namespace fixture;

TEST(WorkSheetSink, TheSinkGetsEveryLineInOrderAndTheSheetKeepsKindsAndMoney) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    // The recap tests' project: rooms and areas, priced, unit-priced and
    // missing systems, and a room of two rows whose totals come after
    // their lines.
    writeProject(data);
    data.write(kProject + "Rooms/Rooms.brevan", file({"101", "True", "102", "True"}));
    data.write(kProject + "Rooms/102.rfs", file({"8", roomRow("Drywall", "64", "SF"), roomRow("Ghost", "3", "SF"),
                                                 roomRow("Drywall", "32", "SF")}));
    for (WorkSheetCopy copy : {WorkSheetCopy::Office, WorkSheetCopy::Field}) {
        SCOPED_TRACE(copy == WorkSheetCopy::Office ? "office copy" : "field copy");
        ReportSystems plainSystems(project), sinkSystems(project);
        const WorkSheet plain = workSheet(project, tenPercent(), copy, plainSystems);
        std::vector<std::string> texts;
        const WorkSheet sunk = workSheet(project, tenPercent(), copy, sinkSystems,
                                         [&texts](std::string_view text) { texts.emplace_back(text); });
        ASSERT_EQ(sunk.lines.size(), plain.lines.size());
        ASSERT_EQ(texts.size(), plain.lines.size());
        std::size_t rowsWithTotals = 0;
        for (std::size_t i = 0; i < plain.lines.size(); ++i) {
            EXPECT_EQ(texts[i], plain.lines[i].text) << i;
            EXPECT_TRUE(sunk.lines[i].text.empty()) << i;
            EXPECT_EQ(sunk.lines[i].kind, plain.lines[i].kind) << i;
            EXPECT_EQ(sunk.lines[i].money, plain.lines[i].money) << i;
            if (plain.lines[i].kind == LineKind::Row && plain.lines[i].text.ends_with(".00")) ++rowsWithTotals;
        }
        EXPECT_EQ(rowsWithTotals > 0, copy == WorkSheetCopy::Office);
        EXPECT_EQ(sunk.totalSum, plain.totalSum);
        EXPECT_EQ(sunk.labourSum, plain.labourSum);
        EXPECT_EQ(sunk.materialSum, plain.materialSum);
        EXPECT_EQ(sunk.hoursSum, plain.hoursSum);
        // the systems read as the builder without a sink reads them
        EXPECT_EQ(sinkSystems.colours(), plainSystems.colours());
        ASSERT_NE(plainSystems.lastRead(), nullptr);
        ASSERT_NE(sinkSystems.lastRead(), nullptr);
        EXPECT_EQ(sinkSystems.lastRead()->records, plainSystems.lastRead()->records);
        EXPECT_EQ(sinkSystems.lastRead()->lineColor, plainSystems.lastRead()->lineColor);
    }
}

}  // namespace
}  // namespace brevan::reports
