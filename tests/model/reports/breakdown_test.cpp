// The breakdown over small projects, figure by figure and line by line.
#include "model/reports/breakdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/cost_model.h"
#include "model/reports/project_fixture.h"
#include "model/reports/report_request.h"

namespace brevan::reports {
namespace {

using namespace fixture;

// Rates in the file's order: MOH .1, MTX .07, MMU .15, LOH .1, LTX .05,
// LMU .1, BLOH 0, BLTX 0, BLMU .1, MIOH .02, MITX .01, MIMU .05.
const Lines kRates = {".1", ".07", ".15", ".1", ".05", ".1", "0", "0", ".1", ".02", ".01", ".05"};

// One built-up system, Wall: area Lobby 1000 SF, one record upo 32, waste
// 10, cost 11.5, upm 80, wage 30 -> M 403, L 375. Paint is unit-priced and
// Caulk's quantity is 0: neither counts. One item of 250.00.
//   labour 375: overhead Int(37.5 + .5) = 38, tax Int(18.75) = 18, markup 38; total 469
//   material 403: overhead Int(40.3 + .5) = 40, tax Int(28.21) = 28, markup Int(60.45 + .5) = 60; total 531
//   items 250: markup Int(25) = 25; total 275
//   misc base 375 + 403 + 250 = 1028: overhead Int(20.56 + .5) = 21, tax Int(10.28 + .5) = 10,
//   markup Int((1028 + 28) x .05 + .5) = 53; total 84
//   bid Int(531 + 469 + 275 + 84 + .5) = 1359
//   gross Int(123 / 1028 x 100) = 11; net Int(123 / (1028 + 78 + 46 + 123) x 100) = 9
void writeBreakdownProject(const TempFolder& data, const std::string& item, const std::string& adjustment) {
    data.write(kProject + "ATOs/Areas.brevan", file({"Lobby", "True"}));
    data.write(kProject + "ATOs/Lobby.ato",
               file({areaRow("Wall", "1000", "SF"), areaRow("Paint", "400", "SF"), areaRow("Caulk", "0", "LF")}));
    data.write(kProject + "Systems/Wall.sys",
               systemFile("Wall", "SF", "0", {record("11.5", "32", "upo", "80", "upm", "10", "30")}));
    data.write(kProject + "Systems/Paint.sys",
               systemFile("Paint", "SF", "2.35", {record("1", "1", "opu", "1", "mpu", "0", "30")}));
    data.write(kProject + "Systems/Caulk.sys",
               systemFile("Caulk", "LF", "0", {record("5", "1", "opu", "1", "mpu", "0", "30")}));
    data.write(kProject + "Markups.brevan", file(kRates));
    data.write(kProject + "oItems.brevan", item.empty() ? "" : file({padded("Dumpster", 23) + item}));
    data.write(kProject + "Adjustment.brevan", file({adjustment}));
}

Lines breakdownOf(const TempFolder& data) {
    takeoff::ProjectReader project(data.path(), kJob);
    ReportRequest request;
    request.kind = ReportKind::BreakDown;
    return buildReport(request, project).lines;
}

void expectLines(const Lines& actual, const Lines& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

TEST(Breakdown, TheWorkedProjectLineByLine) {
    TempFolder data;
    writeBreakdownProject(data, "250.00", "0");
    expectLines(breakdownOf(data), {
                                       "BreakDown",
                                       "",
                                       "Total Bid Price:                                              $ 1359.00",
                                       "",
                                       "Labor",
                                       "    Total Labor:                                                 469.00",
                                       "        Raw Labor:                                    375.00",
                                       "        Labor Overhead:                 38.00",
                                       "        Labor Tax:                      18.00",
                                       "        Labor Markup:                   38.00",
                                       "",
                                       "Material",
                                       "    Total Material:                                              531.00",
                                       "        Raw Material:                                 403.00",
                                       "        Material Overhead:              40.00",
                                       "        Material Tax:                   28.00",
                                       "        Material Markup:                60.00",
                                       "",
                                       "Bottom Line Items",
                                       "    Total Bottom Line:                                           275.00",
                                       "        Raw Bottom Line:                              250.00",
                                       "        Bottom Line Overhead:            0.00",
                                       "        Bottom Line Tax:                 0.00",
                                       "        Bottom Line Markup:             25.00",
                                       "",
                                       "Miscellaneous",
                                       "    Total Miscellaneous:                                          84.00",
                                       "        Misc. Overhead:                 21.00",
                                       "        Misc. Tax:                      10.00",
                                       "        Misc. Markup:                   53.00",
                                       "_______________________________________________________________________",
                                       "",
                                       "Total Bid Price:                                              $ 1359.00",
                                       "    Gross Profit:         11 %",
                                       "    Net Profit:            9 %",
                                       "",
                                       "",
                                   });
}

// Figures for other inputs, against the worked project's.
TEST(Breakdown, ItemsWithCentsAdjustmentAndEmptyProjects) {
    // An item of 1500.50: markup Int(150.05) = 150 on the unrounded sum;
    // lines 20 and 21 show 1651 (1650.50) and 1501; misc base 2278.5:
    // Int(45.57 + .5) = 46, Int(22.785 + .5) = 23, Int(2306.5 x .05 + .5) = 115;
    // bid Int(531 + 469 + 1650.5 + 184 + .5) = 2835.
    {
        TempFolder data;
        writeBreakdownProject(data, "1500.50", "0");
        const Lines lines = breakdownOf(data);
        EXPECT_EQ(lines[2], "Total Bid Price:                                              $ 2835.00");
        EXPECT_EQ(lines[19], "    Total Bottom Line:                                          1651.00");
        EXPECT_EQ(lines[20], "        Raw Bottom Line:                             1501.00");
        EXPECT_EQ(lines[23], "        Bottom Line Markup:            150.00");
        EXPECT_EQ(lines[26], "    Total Miscellaneous:                                         184.00");
    }
    // An adjustment of -250 lowers the bid price alone.
    {
        TempFolder data;
        writeBreakdownProject(data, "250.00", "-250");
        const Lines lines = breakdownOf(data);
        TempFolder plain;
        writeBreakdownProject(plain, "250.00", "0");
        Lines expected = breakdownOf(plain);
        expected[2] = expected[32] = "Total Bid Price:                                              $ 1109.00";
        EXPECT_EQ(lines, expected);
    }
    // Items but no takeoff are broken down all the same: items 250, markup
    // 25; misc base 250: 5, Int(2.5 + .5) = 3, Int(12.5 + .5) = 13;
    // bid 275 + 21 = 296; gross Int(25 / 250 x 100) = 10, net Int(25 / 275 x 100) = 9.
    {
        TempFolder data;
        writeBreakdownProject(data, "250.00", "0");
        data.write(kProject + "ATOs/Areas.brevan", "");
        const Lines lines = breakdownOf(data);
        EXPECT_EQ(lines[2], "Total Bid Price:                                               $ 296.00");
        EXPECT_EQ(lines[19], "    Total Bottom Line:                                           275.00");
        EXPECT_EQ(lines[26], "    Total Miscellaneous:                                          21.00");
        EXPECT_EQ(lines[33], "    Gross Profit:         10 %");
        EXPECT_EQ(lines[34], "    Net Profit:            9 %");
    }
    // Nothing at all: every figure 0, both profits 0 %.
    {
        TempFolder data;
        const Lines lines = breakdownOf(data);
        EXPECT_EQ(lines[2], "Total Bid Price:                                                 $ 0.00");
        EXPECT_EQ(lines[6], "        Raw Labor:                                      0.00");
        EXPECT_EQ(lines[33], "    Gross Profit:          0 %");
        EXPECT_EQ(lines[34], "    Net Profit:            0 %");
    }
}

TEST(Breakdown, TaxesAndBottomLineAmountsAreCutTheRestRounded) {
    pricing::Markups rates;
    rates.fill("0");
    rates[pricing::LTX] = ".05";
    rates[pricing::LOH] = ".05";
    rates[pricing::BLOH] = ".1";
    const Breakdown b = breakdownFigures(379, 0, 19.99, rates, 0);
    EXPECT_EQ(b.labourTax, 18);          // Int(18.95)
    EXPECT_EQ(b.labourOverhead, 19);     // Int(18.95 + .5)
    EXPECT_EQ(b.bottomLineOverhead, 1);  // Int(1.999)
}

// A labour cost below one hour's wage is raised to the wage in whole
// dollars in the breakdown, to the wage itself in the recap: .5 h at 25.50
// is Int(12.75 + .9) = 13, raised to Int(25.5 + .9) = 26 (recap 25.50).
TEST(Breakdown, TheWageMinimumIsWholeDollars) {
    const pricing::MaterialRecord rec = pricing::recordOf(record("0", "1", "opu", ".5", "mpu", "0", "25.50"));
    EXPECT_EQ(priceMaterial(rec, 1, WageMinimum::WholeDollars).labour, 26);
    EXPECT_EQ(priceMaterial(rec, 1).labour, 25.5);
}

}  // namespace
}  // namespace brevan::reports
