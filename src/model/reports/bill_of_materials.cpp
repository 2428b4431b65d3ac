#include "model/reports/bill_of_materials.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
#include "model/pricing/system_file.h"
#include "model/reports/takeoff_summation.h"

namespace brevan::reports {

namespace {

// One row's materials added to the lists.
void addRow(ReportInputs& in, takeoff::ProjectReader& project, const SummedRow& row, std::string& lineColor,
            SystemsRead& systems) {
    in.systemName = row.name;
    systems.load(in, project, loadSystemName(in, kBillOfMaterialsTitle), lineColor);
    const double t = numericValue(row.firstQuantity);
    for (const pricing::MaterialRecord& r : in.system) {
        const std::string& name = r.name;
        const std::string units = trimmed(r.orderUnit);
        const double conversion = numericValue(r.conversion);
        const double waste = numericValue(r.waste);
        double q = t;
        // a conversion of 0 that divides gives nothing, as in the cost model;
        // a flag naming neither mode leaves the takeoff quantity
        if (r.conversionMode.is(pricing::ConversionMode::UnitsPerOrderUnit))
            q = conversion == 0 ? 0 : t / conversion;
        else if (r.conversionMode.is(pricing::ConversionMode::OrderUnitsPerUnit))
            q = t * conversion;
        q = q + waste / 100 * q;

        const auto found = std::find(in.description.begin(), in.description.end(), name);
        if (found == in.description.end()) {
            in.description.push_back(name);
            in.utilList.push_back(units);
            in.quantity.push_back(numberText(q));
        } else {
            const auto k = static_cast<std::size_t>(found - in.description.begin());
            in.quantity[k] = numberText(numericValue(in.quantity[k]) + q);
            in.utilList[k] = units;
        }
    }
}

}  // namespace

void getMaterial(ReportInputs& in, takeoff::ProjectReader& project, std::string& lineColor) {
    in.description.clear();
    in.quantity.clear();
    in.utilList.clear();
    SystemsRead systems;
    loadRooms(in, project);
    for (std::size_t i = 0; i < in.roomsList.size(); ++i) {
        in.walkIndex = i;
        loadRoom(in, project);
        for (const std::string& row : in.roomList) addRow(in, project, cutRoomRow(row), lineColor, systems);
    }
    loadAreas(in, project);
    for (std::size_t i = 0; i < in.areas.size(); ++i) {
        in.walkIndex = i;
        loadArea(in, project);
        for (const std::string& row : in.area) addRow(in, project, cutAreaRow(row), lineColor, systems);
    }
}

std::string materialLine(std::string_view name, std::string_view quantity, std::string_view units) {
    std::string line(5, ' ');
    line += padded(name, 21);
    line += rightAligned(quantity, 10);
    line += "  ";
    line += padded(units, 10);
    line += "____________";
    return line;
}

std::vector<std::string> billOfMaterials(ReportInputs& in, takeoff::ProjectReader& project, std::string& lineColor) {
    std::vector<std::string> lines = {std::string(kBillOfMaterialsTitle), ""};
    getMaterial(in, project, lineColor);
    for (std::size_t k = 0; k < in.description.size(); ++k) {
        double n = roundUpTenth(numericValue(in.quantity[k]));
        if (n == 0) n = 1;
        in.quantity[k] = numberText(n);
        lines.push_back(materialLine(in.description[k], in.quantity[k], in.utilList[k]));
        lines.emplace_back();
    }
    return lines;
}

}  // namespace brevan::reports
