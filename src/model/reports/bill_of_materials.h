#pragma once
// The bill of materials: every takeoff row (rooms, then areas) turned into
// order units of each material of its system, summed by material name over
// the whole project and rounded up once per material.
#include <string>
#include <string_view>
#include <vector>

#include "model/reports/report_systems.h"

namespace brevan::reports {

inline constexpr std::string_view kBillOfMaterialsTitle = "Bill Of Materials";

// One material of the bill: its name as its records hold it, its summed
// order quantity (unrounded) and its order units (the record met last
// winning).
struct MaterialSum {
    std::string name;
    double quantity = 0;
    std::string units;
};

// Every material of the project's takeoff, in the order the names are first
// met, each row's system read through `systems`. A row's quantity is read
// from the same columns as the takeoff sum reads it.
std::vector<MaterialSum> materialSums(takeoff::ProjectReader& project, ReportSystems& systems);

// One line of the report: the name from column 6, the quantity ending in
// column 36, the units from column 39 and a rule to tick off.
std::string materialLine(std::string_view name, std::string_view quantity, std::string_view units);

// The report: title, empty line, then each material's line and an empty
// line; quantities rounded up (a tenth or more counts one, 0 becomes 1).
std::vector<std::string> billOfMaterialsLines(const std::vector<MaterialSum>& materials);
std::vector<std::string> billOfMaterials(takeoff::ProjectReader& project, ReportSystems& systems);

}  // namespace brevan::reports
