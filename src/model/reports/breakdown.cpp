/*
 * Produces the project's cost breakdown. breakdown walks the summed takeoff, priced through
 * priceMaterial, to get raw labour and material, leaving out zero quantities and unit-priced
 * systems. It then adds up the bottom-line items and hands the three sums, the markups and the
 * adjustment to breakdownFigures. breakdownFigures applies each overhead, tax and markup rate once
 * to these project-wide sums, totals the bid and works out the profit percentages. breakdownLines
 * lays the figures out as fixed-column report lines.
 */
#include "model/reports/breakdown.h"

#include "common/numbers.h"
#include "model/pricing/system_file.h"
#include "model/reports/cost_model.h"
#include "model/reports/report_lines.h"

namespace brevan::reports {

namespace {

// a whole percent of a part in a whole; 0 % of nothing
double percent(double part, double whole) { return whole == 0 ? 0 : intFloor(part / whole * 100); }

}  // namespace

Breakdown breakdownFigures(double rawLabour, double rawMaterial, double bottomLineSum, const pricing::Markups& markups,
                           double adjustment) {
    using namespace pricing;
    const MarkupRates r = markupRates(markups);
    Breakdown b;
    b.rawLabour = rawLabour;
    b.rawMaterial = rawMaterial;
    b.bottomLineSum = bottomLineSum;

    // Overhead and markup round half up while tax is floored. A rate of 0.0825 on 1000 gives tax
    // 82, and 0.1 on 1005 gives overhead 101.
    b.labourOverhead = roundHalfUp(r[LOH] * rawLabour);
    b.labourTax = intFloor(r[LTX] * rawLabour);
    b.labourMarkup = roundHalfUp(r[LMU] * rawLabour);
    b.totalLabour = rawLabour + b.labourOverhead + b.labourTax + b.labourMarkup;

    b.materialOverhead = roundHalfUp(r[MOH] * rawMaterial);
    b.materialTax = intFloor(r[MTX] * rawMaterial);
    b.materialMarkup = roundHalfUp(r[MMU] * rawMaterial);
    b.totalMaterial = rawMaterial + b.materialOverhead + b.materialTax + b.materialMarkup;

    // Every bottom-line addition is floored, unlike the labour and material ones.
    b.bottomLineOverhead = intFloor(r[BLOH] * bottomLineSum);
    b.bottomLineTax = intFloor(r[BLTX] * bottomLineSum);
    b.bottomLineMarkup = intFloor(r[BLMU] * bottomLineSum);
    b.totalBottomLine = bottomLineSum + b.bottomLineOverhead + b.bottomLineTax + b.bottomLineMarkup;

    // The miscellaneous base is the three raw sums, without any additions.
    b.miscBase = rawLabour + rawMaterial + bottomLineSum;
    b.miscOverhead = roundHalfUp(b.miscBase * r[MIOH]);
    b.miscTax = roundHalfUp(b.miscBase * r[MITX]);
    // Misc markup alone also charges on the material tax.
    b.miscMarkup = roundHalfUp((b.miscBase + b.materialTax) * r[MIMU]);
    b.totalMisc = b.miscOverhead + b.miscTax + b.miscMarkup;

    // The bid is rounded to whole dollars before the adjustment is added, so an adjustment is
    // added exactly as entered.
    b.totalBidPrice = roundHalfUp(b.totalMaterial + b.totalLabour + b.totalBottomLine + b.totalMisc);
    if (adjustment != 0) b.totalBidPrice += adjustment;

    const double profit = b.labourMarkup + b.materialMarkup + b.bottomLineMarkup;
    // Gross profit divides the three markups by the raw base. Markups of 300 on a base of 3000
    // give 10 %.
    b.grossProfit = percent(profit, b.miscBase);
    const double withAdditions = b.miscBase + (b.labourOverhead + b.materialOverhead + b.bottomLineOverhead) +
                                 (b.labourTax + b.materialTax + b.bottomLineTax) +
                                 (b.labourMarkup + b.materialMarkup + b.bottomLineMarkup);
    // Net profit divides by the base plus every overhead, tax and markup. With additions of 600,
    // 300 over 3600 gives 8 % after flooring 8.33.
    b.netProfit = percent(profit, withAdditions);
    return b;
}

Breakdown breakdown(const CostInputs& in, ReportSystems& systems) {
    double rawLabour = 0;
    double rawMaterial = 0;
    for (const SummedSystem& summed : in.sum) {
        const double quantity = numericValue(summed.quantity);
        // A system with no quantity adds nothing and is not looked up.
        if (quantity == 0) continue;
        const ReportSystem& system = systems.system(summed.name);
        // A system with a non-zero unit price is left out of raw labour and material.
        if (numericValue(system.unitPrice) != 0) continue;
        for (const pricing::MaterialRecord& r : system.records) {
            const MaterialCost m = priceMaterial(r, quantity, WageMinimum::WholeDollars);
            rawMaterial += m.material;
            rawLabour += m.labour;
        }
    }
    double bottomLineSum = 0;
    for (const std::string& line : in.items) bottomLineSum += itemAmount(line);
    // Raw material is rounded to whole dollars once, after all systems are summed. Raw labour and
    // the item sum are passed unrounded.
    return breakdownFigures(rawLabour, roundHalfUp(rawMaterial), bottomLineSum, in.markups,
                            numericValue(in.adjustment));
}

std::vector<std::string> breakdownLines(const Breakdown& b) {
    auto percentLine = [](std::string_view label, double value) {
        // Percentages are aligned to column 28, and the amounts to columns 42, 57 or 68 by their
        // level.
        return alignedTo(label, numberText(value), 28) + " %";
    };
    const std::string bid = alignedTo("Total Bid Price:", "$ " + numberText(b.totalBidPrice), 68) + ".00";
    return {
        std::string(kBreakDownTitle),
        "",
        bid,
        "",
        "Labor",
        amountLine("    Total Labor:", b.totalLabour, 68),
        amountLine("        Raw Labor:", b.rawLabour, 57),
        amountLine("        Labor Overhead:", b.labourOverhead, 42),
        amountLine("        Labor Tax:", b.labourTax, 42),
        amountLine("        Labor Markup:", b.labourMarkup, 42),
        "",
        "Material",
        amountLine("    Total Material:", b.totalMaterial, 68),
        amountLine("        Raw Material:", b.rawMaterial, 57),
        amountLine("        Material Overhead:", b.materialOverhead, 42),
        amountLine("        Material Tax:", b.materialTax, 42),
        amountLine("        Material Markup:", b.materialMarkup, 42),
        "",
        "Bottom Line Items",
        amountLine("    Total Bottom Line:", roundHalfUp(b.totalBottomLine), 68),
        amountLine("        Raw Bottom Line:", roundHalfUp(b.bottomLineSum), 57),
        amountLine("        Bottom Line Overhead:", b.bottomLineOverhead, 42),
        amountLine("        Bottom Line Tax:", b.bottomLineTax, 42),
        amountLine("        Bottom Line Markup:", b.bottomLineMarkup, 42),
        "",
        "Miscellaneous",
        amountLine("    Total Miscellaneous:", b.totalMisc, 68),
        amountLine("        Misc. Overhead:", b.miscOverhead, 42),
        amountLine("        Misc. Tax:", b.miscTax, 42),
        amountLine("        Misc. Markup:", b.miscMarkup, 42),
        std::string(71, '_'),
        "",
        bid,
        percentLine("    Gross Profit:", b.grossProfit),
        percentLine("    Net Profit:", b.netProfit),
        "",
        "",
    };
}

}  // namespace brevan::reports
