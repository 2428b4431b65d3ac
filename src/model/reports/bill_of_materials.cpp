/*
 * Builds the bill of materials. materialSums feeds every room row and then every area row to a
 * Bill. For each material record of the row's system, Bill converts the row's first quantity to
 * order units, adds the waste, and sums by material name in the order names are first met.
 * billOfMaterialsLines then rounds each sum and lays out one line plus a blank line per material.
 */
#include "model/reports/bill_of_materials.h"

#include <unordered_map>

#include "common/numbers.h"
#include "common/text.h"
#include "model/pricing/system_file.h"
#include "model/reports/takeoff_summation.h"

namespace brevan::reports {

namespace {

class Bill {
public:
    explicit Bill(ReportSystems& systems) : systems_(systems) {}

    // One row's materials added to the bill.
    void addRow(const SummedRow& row) {
        const ReportSystem& system = systems_.system(row.name);
        // Conversion and waste are applied to this takeoff quantity separately for each record.
        const double t = numericValue(row.firstQuantity);
        for (const pricing::MaterialRecord& r : system.records) {
            const double conversion = numericValue(r.conversion);
            const double waste = numericValue(r.waste);
            double q = t;
            // a conversion of 0 that divides gives nothing, as in the cost
            // model; a flag naming neither mode leaves the takeoff quantity
            if (r.conversionMode.is(pricing::ConversionMode::UnitsPerOrderUnit))
                q = conversion == 0 ? 0 : t / conversion;
            else if (r.conversionMode.is(pricing::ConversionMode::OrderUnitsPerUnit))
                q = t * conversion;
            // Waste is a percentage added on: 10 order units with waste 5 become 10.5.
            q = q + waste / 100 * q;

            // index_ maps each name to its place in materials_. A name met again adds to its first
            // entry, which keeps the first-met order.
            auto [at, isNew] = index_.try_emplace(r.name, materials_.size());
            if (isNew) {
                materials_.push_back(MaterialSum{r.name, 0, trimmed(r.orderUnit)});
                // the sum as its text reads back, as a new material's first
                // quantity is kept
                materials_.back().quantity = numericValue(numberText(q));
            } else {
                MaterialSum& m = materials_[at->second];
                // Each addition is passed through its text form, so the sum carries whatever
                // precision numberText keeps at every step.
                m.quantity = numericValue(numberText(m.quantity + q));
                // The order unit is replaced by each later record of the same name.
                m.units = trimmed(r.orderUnit);
            }
        }
    }
    // materials_ is moved out, so take is meant to be called once, at the end.
    std::vector<MaterialSum> take() { return std::move(materials_); }

private:
    ReportSystems& systems_;
    std::vector<MaterialSum> materials_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace

std::vector<MaterialSum> materialSums(takeoff::ProjectReader& project, ReportSystems& systems) {
    Bill bill(systems);
    const std::shared_ptr<const takeoff::ListLoad> rooms = project.rooms();
    // Room rows come from rows and area rows from entries; each is cut with its own layout before
    // it is added.
    for (const std::string& room : rooms->entries) {
        const std::shared_ptr<const takeoff::RoomRows> rows = project.roomRows(room);
        for (const std::string& row : rows->rows) bill.addRow(cutRoomRow(row));
    }
    for (const std::string& area : areaNames(project)) {
        const std::shared_ptr<const takeoff::ListLoad> rows = project.areaRows(area);
        for (const std::string& row : rows->entries) bill.addRow(cutAreaRow(row));
    }
    return bill.take();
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

std::vector<std::string> billOfMaterialsLines(const std::vector<MaterialSum>& materials) {
    std::vector<std::string> lines = {std::string(kBillOfMaterialsTitle), ""};
    lines.reserve(2 + 2 * materials.size());
    for (const MaterialSum& m : materials) {
        double n = roundUpTenth(m.quantity);
        // A material whose rounded sum is 0 is still listed with quantity 1.
        if (n == 0) n = 1;
        lines.push_back(materialLine(m.name, numberText(n), m.units));
        lines.emplace_back();
    }
    return lines;
}

std::vector<std::string> billOfMaterials(takeoff::ProjectReader& project, ReportSystems& systems) {
    return billOfMaterialsLines(materialSums(project, systems));
}

}  // namespace brevan::reports
