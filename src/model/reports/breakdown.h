#pragma once
// The breakdown: the project's bid split into labour, material, bottom-line
// items and the miscellaneous amounts, each with its overhead, tax and
// markup, then the total bid price and the gross and net profit. Every rate
// applies once, to the project's sums (not system by system as in the
// recap); unit-priced systems are not part of it.
#include <string>
#include <string_view>
#include <vector>

#include "model/pricing/markups.h"
#include "model/reports/cost_model.h"

namespace brevan::reports {

inline constexpr std::string_view kBreakDownTitle = "BreakDown";

struct Breakdown {
    double rawLabour = 0, labourOverhead = 0, labourTax = 0, labourMarkup = 0, totalLabour = 0;
    double rawMaterial = 0, materialOverhead = 0, materialTax = 0, materialMarkup = 0, totalMaterial = 0;
    // The items keep their cents; the report shows them in whole dollars.
    double bottomLineSum = 0, bottomLineOverhead = 0, bottomLineTax = 0, bottomLineMarkup = 0, totalBottomLine = 0;
    double miscBase = 0, miscOverhead = 0, miscTax = 0, miscMarkup = 0, totalMisc = 0;
    double totalBidPrice = 0;
    double grossProfit = 0, netProfit = 0;  // whole percent
};

// The figures from the project's raw labour, raw material (whole dollars),
// bottom-line sum, markup rates and adjustment. A profit whose divisor is 0
// is 0 %.
Breakdown breakdownFigures(double rawLabour, double rawMaterial, double bottomLineSum, const pricing::Markups& markups,
                           double adjustment);

// The open project's breakdown: the cost model's inputs, the summed takeoff
// walked for raw labour and material (each system read through `systems`),
// the bottom-line items summed. A project with items but no takeoff is
// broken down all the same.
Breakdown breakdown(const CostInputs& inputs, ReportSystems& systems);

// The report's 37 lines, title first.
std::vector<std::string> breakdownLines(const Breakdown& b);

}  // namespace brevan::reports
