#pragma once
// The recap sheet: the priced project as report lines. One block per priced
// system (its line, then its labour, material and markups, or in the
// detailed recap the fourteen parts of its price), then the systems'
// subtotal, the bottom-line items with their markups, the price adjustment,
// the total and the manhours. Amounts stand right-aligned so that their
// last digit falls in a fixed column; whole dollars end in ".00".
#include <string>
#include <string_view>
#include <vector>

#include "model/reports/cost_model.h"

namespace brevan::reports {

enum class RecapKind { Overview, Detailed };

// The rule under the systems and under the items, and the one under the
// adjustment.
inline constexpr std::string_view kRecapRule = "    _________________________________________________________________";
inline constexpr std::string_view kAdjustmentRule =
    "                                                             __________";

// The lines of one priced system: its system line and, for a built-up
// system, the lines under it of the kind asked for. No empty line after.
std::vector<std::string> recapSystemLines(const SystemCost& system, RecapKind kind);

// The whole report from a priced project (title first).
std::vector<std::string> recapLines(const CostModel& model, RecapKind kind);

// Prices the open project and lays out its recap, each system read through
// `systems`.
std::vector<std::string> recapSheet(takeoff::ProjectReader& project, RecapKind kind, ReportSystems& systems);

}  // namespace brevan::reports
