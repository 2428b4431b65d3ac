// The recap sheet, line by line, over the small project of the cost model
// tests (its working is in project_fixture.h) and over priced projects
// made by hand.
#include "model/reports/recap_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/project_fixture.h"
#include "model/reports/report_request.h"

namespace brevan::reports {
namespace {

using namespace fixture;

std::vector<std::string> recapOf(const TempFolder& data, RecapKind kind) {
    takeoff::ProjectReader project(data.path(), kJob);
    ReportRequest request;
    request.kind = ReportKind::Recap;
    request.recap = kind;
    return buildReport(request, project).lines;
}

void expectLines(const Lines& actual, const Lines& expected) {
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(i < actual.size() ? actual[i] : "<none>", i < expected.size() ? expected[i] : "<none>")
            << "line " << i;
}

// Drywall is summed from a room and an area; Paint is unit-priced; Caulk's
// quantity is 0; Ghost has no system file. One item with a 10 % bottom-line
// overhead, an adjustment of -250. Amounts end in column 55 (the overview
// lines) and 69 (the systems and totals).
TEST(RecapSheet, OverviewOfAWholeProject) {
    TempFolder data;
    writeProject(data);
    expectLines(recapOf(data, RecapKind::Overview),
                {
                    "Recap Sheet",
                    "",
                    "  Drywall                        1000 SF   EUP      .83        836.00",
                    "     Labor                                       375.00",
                    "     Material                                    403.00",
                    "     Markups                                      58.00",
                    "",
                    "  Paint                           101 SF           2.35        237.00",
                    "",
                    "  Sealant                          50 LF   EUP     3.36        168.00",
                    "     Labor                                        65.00",
                    "     Material                                     91.00",
                    "     Markups                                      12.00",
                    "",
                    "  Ghost                            10      EUP      .00          0.00",
                    "     Labor                                         0.00",
                    "     Material                                      0.00",
                    "     Markups                                       0.00",
                    "",
                    "    _________________________________________________________________",
                    "",
                    "          Subtotal                                          $ 1241.00",
                    "             Dumpster               1500.50",
                    "                Markup               150.00",
                    "    _________________________________________________________________",
                    "",
                    "                Subtotal                                    $ 2892.00",
                    "",
                    "                                       Adjustment             -250.00",
                    "                                                             __________",
                    "",
                    "                Total                                       $ 2642.00",
                    "",
                    "",
                    "       This project will take 14 manhours to complete",
                    "       excluding unit priced items.",
                    "",
                });
}

// The detailed recap: fourteen parts under each built-up system, each cut
// to whole dollars (Drywall: LOH Int(37.5) = 37, MTX Int(20.15) = 20;
// Sealant: LOH Int(6.5) = 6, MTX Int(4.55) = 4), no overview lines; the
// unit-priced system and the end block as in the overview.
TEST(RecapSheet, DetailedRecapShowsThePartsOfEachBuiltUpSystem) {
    TempFolder data;
    writeProject(data);
    const Lines lines = recapOf(data, RecapKind::Detailed);
    const Lines overview = recapOf(data, RecapKind::Overview);
    const Lines head = {
        "Recap Sheet",
        "",
        "  Drywall                        1000 SF   EUP      .83        836.00",
        "          -Raw Labor                 375.00",
        "          Labor Overhead              37.00",
        "          Labor Tax                    0.00",
        "          Labor Markup                 0.00",
        "          Misc. Overhead               0.00",
        "          Misc. Tax                    0.00",
        "          Misc. Markup                 0.00",
        "          -Raw Material              403.00",
        "          Material Overhead            0.00",
        "          Material Tax                20.00",
        "          Material Markup              0.00",
        "          Misc. Overhead               0.00",
        "          Misc. Tax                    0.00",
        "          Misc. Markup                 0.00",
        "",
        "  Paint                           101 SF           2.35        237.00",
        "",
        "  Sealant                          50 LF   EUP     3.36        168.00",
        "          -Raw Labor                  65.00",
        "          Labor Overhead               6.00",
        "          Labor Tax                    0.00",
        "          Labor Markup                 0.00",
        "          Misc. Overhead               0.00",
        "          Misc. Tax                    0.00",
        "          Misc. Markup                 0.00",
        "          -Raw Material               91.00",
        "          Material Overhead            0.00",
        "          Material Tax                 4.00",
        "          Material Markup              0.00",
        "          Misc. Overhead               0.00",
        "          Misc. Tax                    0.00",
        "          Misc. Markup                 0.00",
        "",
        "  Ghost                            10      EUP      .00          0.00",
    };
    ASSERT_GT(lines.size(), head.size() + 15);
    expectLines(Lines(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    // Ghost's parts, then the same end block as the overview's.
    const Lines tail(lines.begin() + static_cast<long>(head.size()) + 14, lines.end());
    const Lines overviewTail(overview.begin() + 18, overview.end());
    expectLines(tail, overviewTail);
}

// The end block for each mix of items and adjustment, over priced projects
// made by hand.
TEST(RecapSheet, EndBlockFollowsTheItemsAndTheAdjustment) {
    const std::string rule = "    _________________________________________________________________";
    const std::string manhours0 = "       This project will take 0 manhours to complete";
    const std::string note = "       excluding unit priced items.";

    // Nothing priced at all.
    CostModel empty;
    expectLines(recapLines(empty, RecapKind::Overview),
                {"Recap Sheet", "", rule, "", "          Total                                                $ 0.00",
                 "", "", manhours0, note, ""});

    // One item of 100 with rates of 0 after a subtotal of 900: "Subtotal",
    // the item, its markup, the rule, and the total after the items.
    CostModel oneItem;
    oneItem.systemsSubtotal = 900;
    oneItem.items = {ItemCost{"Cleanup              100", 100, 0}};
    oneItem.subtotalPrinted = 1000;
    oneItem.totalPrinted = 1000;
    expectLines(recapLines(oneItem, RecapKind::Overview),
                {"Recap Sheet", "", rule, "", "          Subtotal                                           $ 900.00",
                 "             Cleanup              100", "                Markup                 0.00", rule, "",
                 "          Total                                             $ 1000.00", "", manhours0, note, ""});

    // An adjustment of 500 and no items: the rule once, the subtotal before
    // the adjustment, the adjustment, its rule and the raised total.
    CostModel adjusted;
    adjusted.systemsSubtotal = 1241;
    adjusted.subtotalPrinted = 1241;
    adjusted.adjustment = 500;
    adjusted.adjustmentText = "500";
    adjusted.totalPrinted = 1741;
    adjusted.manhours = 3;
    expectLines(recapLines(adjusted, RecapKind::Overview),
                {"Recap Sheet", "", rule, "", "          Subtotal                                          $ 1241.00",
                 "", "                Subtotal                                    $ 1241.00", "",
                 "                                       Adjustment              500.00",
                 "                                                             __________", "",
                 "                Total                                       $ 1741.00", "", "",
                 "       This project will take 3 manhours to complete", note, ""});
}

TEST(RecapSheet, SystemLinesKeepTheirColumns) {
    // The unit-priced example: a four-letter name, 101 of "SF" at 2.35.
    SystemCost unit;
    unit.name = "Tile";
    unit.quantityText = "101";
    unit.units = "SF";
    unit.unitPriceText = "2.35";
    unit.unitPriced = true;
    unit.cost = 237;
    EXPECT_EQ(recapSystemLines(unit, RecapKind::Overview),
              Lines{"  Tile" + std::string(17, ' ') + std::string(11, ' ') + "101 SF" + std::string(4, ' ') +
                    std::string(7, ' ') + "2.35" + std::string(8, ' ') + "237.00"});

    // A built-up system of T = 836 and EUP .83.
    SystemCost built;
    built.name = "Wall";
    built.quantityText = "1000";
    built.units = "SF";
    built.total = 836;
    built.eupText = ".83";
    EXPECT_EQ(recapSystemLines(built, RecapKind::Overview)[0], "  Wall                           1000 SF   EUP " +
                                                                   std::string(5, ' ') + ".83" + std::string(8, ' ') +
                                                                   "836.00");

    // Too wide for the columns: a name and quantity of more than 35
    // characters keep a blank between them, as do units of five or more
    // and "EUP".
    built.name = std::string(20, 'N');
    built.quantityText = "1234567890123456";
    built.units = "SQFTS";
    EXPECT_EQ(recapSystemLines(built, RecapKind::Overview)[0],
              "  " + std::string(20, 'N') + " 1234567890123456 SQFTS EUP      .83        836.00");
}

TEST(RecapSheet, AnAdjustmentWithCentsReadsAsMoney) {
    CostModel m;
    m.adjustment = 500.5;
    m.adjustmentText = "500.5";
    m.totalPrinted = 501;
    const Lines lines = recapLines(m, RecapKind::Overview);
    EXPECT_EQ(lines[8], "                                       Adjustment              500.50");
    m.adjustment = -250;
    m.adjustmentText = " -250 ";
    EXPECT_EQ(recapLines(m, RecapKind::Overview)[8],
              "                                       Adjustment             -250.00");
}

}  // namespace
}  // namespace brevan::reports
