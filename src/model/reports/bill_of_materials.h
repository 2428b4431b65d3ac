#pragma once
// The bill of materials: every takeoff row (rooms, then areas) turned into
// order units of each material of its system, summed by material name over
// the whole project and rounded up once per material.
#include <string>
#include <string_view>
#include <vector>

#include "model/reports/report_inputs.h"

namespace brevan::reports {

// Fills `description` (material names as their records hold them),
// `quantity` (summed order quantities, unrounded, as number text) and
// `utilList` (order units, the record met last winning), in the order the
// names are first met. A row's quantity is read from the same columns as
// the takeoff sum reads it.
void getMaterial(ReportInputs& in, takeoff::ProjectReader& project, std::string& lineColor);

// One line of the report: the name from column 6, the quantity ending in
// column 36, the units from column 39 and a rule to tick off.
std::string materialLine(std::string_view name, std::string_view quantity, std::string_view units);

// The report: title, empty line, then each material's line and an empty
// line; quantities rounded up (a tenth or more counts one, 0 becomes 1).
std::vector<std::string> billOfMaterials(ReportInputs& in, takeoff::ProjectReader& project, std::string& lineColor);

}  // namespace brevan::reports
