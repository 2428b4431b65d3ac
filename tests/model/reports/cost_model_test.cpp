// The cost model over small project folders and single material records.
#include "model/reports/cost_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "model/reports/project_fixture.h"
#include "model/reports/report_lines.h"

namespace brevan::reports {
namespace {

using namespace fixture;

// One material record priced, one case a line.
TEST(PriceMaterial, OrderUnitsManhoursAndMinimums) {
    // One material record priced at one quantity. `items` are the record's lines as `record` lays
    // them out, and the four numbers after `quantity` are the figures `priceMaterial` must give.
    struct Case {
        const char* what;
        Lines items;
        double quantity;
        double orderQuantity, material, manhours, labour;
    };
    const std::vector<Case> cases = {
        // 1000/32 = 31.25, with 10% waste 34.375, Int(35.275) = 35; Int(402.5 + .5) = 403.
        // 1000/80 = 12.5 h; Int(375 + .9) = 375.
        {"upo and upm", record("11.5", "32", "upo", "80", "upm", "10", "30"), 1000, 35, 403, 12.5, 375},
        // 50 x .5 = 25 units, Int(25.9) = 25, 75; 50 x .02 = 1 h, Int(40.9) = 40.
        {"opu and mpu", record("3", ".5", "opu", ".02", "mpu", "0", "40"), 50, 25, 75, 1, 40},
        // .9099999/10 = .09099999, cut .09, with 10% waste .099: no unit
        // (uncut it would be .1001: one).
        {"cut to three decimals before the waste", record("7", "10", "upo", "0", "mpu", "10", "0"), .9099999, 0, 7, 0,
         0},
        // 1/10 = .1 unit: Int(1.0) = 1.
        {"a tenth is a whole unit", record("7", "10", "upo", "0", "mpu", "0", "0"), 1, 1, 7, 0, 0},
        // .999/10 = .0999, cut .099, Int(.999) = 0 units: charged one unit's 50.
        {"below a tenth: none, charged one unit", record("50", "10", "upo", "0", "mpu", "0", "0"), .999, 0, 50, 0, 0},
        // 1 x .01 = .01 h: Int(.3 + .9) = 1, below one hour's wage: 30.
        {"labour below one hour's wage", record("0", "0", "opu", ".01", "mpu", "0", "30"), 1, 0, 0, .01, 30},
        // Conversion and labour 0 divide: 0 units and 0 h, the minimums apply.
        {"zero conversion and labour", record("8", "0", "upo", "0", "upm", "0", "25"), 50, 0, 8, 0, 25},
        // Items past the end of the list read empty: nothing at all.
        {"a short record", {"Mat", "EA"}, 10, 0, 0, 0, 0},
    };
    // Only the manhours are compared as doubles, since they can be fractional (12.5, .01). The
    // order quantity and the money come out as whole values here, so they are compared exactly.
    for (const Case& c : cases) {
        const MaterialCost m = priceMaterial(pricing::recordOf(c.items), c.quantity);
        EXPECT_EQ(m.orderQuantity, c.orderQuantity) << c.what;
        EXPECT_EQ(m.material, c.material) << c.what;
        EXPECT_DOUBLE_EQ(m.manhours, c.manhours) << c.what;
        EXPECT_EQ(m.labour, c.labour) << c.what;
    }
}

TEST(SystemEup, HundredthsAndText) {
    // `eup` gives the unit price in whole hundredths: 10 over 3 is 3.3333 dollars, which is 333.33
    // hundredths, and 333.33 + .05 is cut to 333.
    EXPECT_EQ(eup(10, 3), 333);        // Int(333.33 + .05)
    EXPECT_EQ(eup(12.3495, 1), 1235);  // .95 of a cent goes up
    EXPECT_EQ(eup(12.347, 1), 1234);   // less is cut
    // `eupText` writes hundredths as dollars with two decimals and drops the leading zero below
    // one dollar, so 40 becomes ".40" and 0 becomes ".00".
    const std::vector<std::pair<double, std::string>> texts = {{1234, "12.34"}, {333, "3.33"}, {40, ".40"},
                                                               {5, ".05"},      {0, ".00"},    {100, "1.00"}};
    for (const auto& [hundredths, text] : texts) EXPECT_EQ(eupText(hundredths), text) << hundredths;
}

TEST(PrintedFigures, WholeDollarsAndHours) {
    // `printedTotal` rounds halves up. `wholeManhours` adds .9 and cuts: 12.05 + .9 = 12.95 gives
    // 12, while 12.15 + .9 = 13.05 gives 13.
    EXPECT_EQ(printedTotal(2882.55), 2883);
    EXPECT_EQ(printedTotal(2882.45), 2882);
    EXPECT_EQ(wholeManhours(12.05), 12);
    EXPECT_EQ(wholeManhours(12.15), 13);
}

// Whole dollars as the recaps and breakdowns write them, followed by ".00":
// rounded (a total as printed) or cut (a part the detailed recap shows).
TEST(PrintedFigures, WholeDollarsRoundedOrCutWithPointZeroZero) {
    EXPECT_EQ(amountLine("", printedTotal(1234.49), 0), "1234.00");
    EXPECT_EQ(amountLine("", printedTotal(1234.5), 0), "1235.00");
    EXPECT_EQ(amountLine("", printedTotal(0.2), 0), "0.00");
    // Rounding adds .5 and then cuts, so -3.5 + .5 gives -3. `intFloor` instead goes down, so -0.5
    // gives -1.
    EXPECT_EQ(amountLine("", printedTotal(-3.5), 0), "-3.00");
    EXPECT_EQ(amountLine("", intFloor(1234.99), 0), "1234.00");
    EXPECT_EQ(amountLine("", intFloor(-0.5), 0), "-1.00");
    EXPECT_EQ(amountLine("", intFloor(0), 0), "0.00");
}

// The project from `writeProject` is read two ways: `costInputs` takes its items and adjustment,
// and `ReportSystems` takes its system files. The fixture's comment traces every figure checked
// here.
TEST(CostModel, PricesTheWholeProject) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    writeProject(data);
    ReportSystems systems(project);
    const CostModel model = costModel(costInputs(project), systems);

    // Caulk's takeoff quantity is 0, so it gets no `SystemCost`, which leaves four systems.
    ASSERT_EQ(model.systems.size(), 4u);
    struct Expect {
        const char* name;
        std::size_t entry;
        double quantity;
        bool unitPriced;
        double cost, labour, material, markups, total;
        const char* eupText;
    };
    const std::vector<Expect> expected = {
        {"Drywall", 0, 1000, false, 0, 375, 403, 58, 836, ".83"},
        {"Paint", 1, 101, true, 237, 0, 0, 0, 237, ""},
        {"Sealant", 3, 50, false, 0, 65, 91, 12, 168, "3.36"},
        {"Ghost", 4, 10, false, 0, 0, 0, 0, 0, ".00"},
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const Expect& e = expected[k];
        const SystemCost& s = model.systems[k];
        EXPECT_EQ(s.name, e.name);
        // `entry` still counts Caulk, so Sealant, third in `model.systems`, has entry 3.
        EXPECT_EQ(s.entry, e.entry) << e.name;
        EXPECT_EQ(s.quantity, e.quantity) << e.name;
        EXPECT_EQ(s.unitPriced, e.unitPriced) << e.name;
        EXPECT_EQ(s.cost, e.cost) << e.name;
        EXPECT_EQ(s.rawLabour, e.labour) << e.name;
        EXPECT_EQ(s.rawMaterial, e.material) << e.name;
        EXPECT_EQ(s.markups, e.markups) << e.name;
        EXPECT_EQ(s.total, e.total) << e.name;
        EXPECT_EQ(s.eupText, e.eupText) << e.name;
    }
    // The shown figures are cut, not rounded. LOH 37.5 shows as 37 and MTX 20.15 as 20, while the
    // markups total of 58 came from rounding.
    const SystemCost& drywall = model.systems[0];
    EXPECT_EQ(drywall.labourShown, 375);
    EXPECT_EQ(drywall.labourMarkupsShown, (std::array<double, 6>{37, 0, 0, 0, 0, 0}));
    EXPECT_EQ(drywall.materialShown, 403);
    EXPECT_EQ(drywall.materialMarkupsShown, (std::array<double, 6>{0, 20, 0, 0, 0, 0}));

    EXPECT_EQ(model.systemsSubtotal, 1241);
    ASSERT_EQ(model.items.size(), 1u);
    EXPECT_EQ(model.items[0].amount, 1500.5);
    // The Dumpster's markup of 150.05 is shown cut to 150.
    EXPECT_EQ(model.items[0].markupShown, 150);
    EXPECT_EQ(model.subtotalPrinted, 2892);
    EXPECT_EQ(model.adjustment, -250);
    // The project total keeps its cents: 2891.55 - 250 = 2641.55. Only `totalPrinted` is whole.
    EXPECT_DOUBLE_EQ(model.projectTotal, 2641.55);
    EXPECT_EQ(model.totalPrinted, 2642);
    // Drywall's 12.5 h plus Sealant's 1 h make 13.5. Paint is unit-priced and adds no manhours.
    EXPECT_DOUBLE_EQ(model.manhoursRaw, 13.5);
    EXPECT_EQ(model.manhours, 14);
}

TEST(CostModel, WithoutItemsAdjustmentOrMarkupsTheSubtotalStands) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    writeProject(data);
    // An empty items file, an adjustment of "0" and all twelve rates at "0" leave nothing above
    // the systems subtotal.
    data.write(kProject + "oItems.brevan", "");
    data.write(kProject + "Adjustment.brevan", file({"0"}));
    data.write(kProject + "Markups.brevan", file(Lines(12, "0")));
    ReportSystems systems(project);
    const CostModel model = costModel(costInputs(project), systems);
    // Without rates: Drywall 778, Paint 237, Sealant 156.
    EXPECT_EQ(model.systemsSubtotal, 778 + 237 + 156);
    // With no items, no markups and a zero adjustment, nothing is added to the subtotal, so the
    // printed total must equal it.
    EXPECT_EQ(model.totalPrinted, model.systemsSubtotal);
    EXPECT_TRUE(model.items.empty());
}

}  // namespace
}  // namespace brevan::reports
