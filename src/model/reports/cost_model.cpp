/*
 * Turns the project's summed takeoff into money and manhours. costInputs reads items, adjustment,
 * takeoff sum and markups through the project reader; costModel turns the markups into rates and
 * prices each summed system with priceSystem, which prices every material record with
 * priceMaterial. The bottom-line items are then added through priceItem, followed by the
 * adjustment. The running total is rounded to whole dollars once after the systems, but after that
 * it keeps its cents through the items and the adjustment, and the printed subtotal and total are
 * rounded from it.
 */
#include "model/reports/cost_model.h"

#include <cmath>

#include "common/numbers.h"
#include "model/pricing/system_file.h"
#include "model/reports/takeoff_summation.h"

namespace brevan::reports {

namespace {

// A quantity that divides or multiplies; dividing by 0 gives 0.
double applied(double quantity, double by, bool divides) {
    // Example: 250 takeoff units at 100 per order unit divides to 2.5; a multiplying mode with 0.2
    // gives 50.
    if (!divides) return quantity * by;
    return by == 0 ? 0.0 : quantity / by;
}

}  // namespace

MarkupRates markupRates(const pricing::Markups& markups) {
    MarkupRates rates{};
    // Every one of the kMarkupCount boxes is read, in index order, so rates can be looked up by
    // pricing::Markup.
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) rates[i] = numericValue(markups[i]);
    return rates;
}

CostInputs costInputs(takeoff::ProjectReader& project) {
    CostInputs in;
    in.items = project.items()->entries;
    const std::shared_ptr<const takeoff::AdjustmentLoad> adjustment = project.adjustment();
    // The adjustment is taken only when the file gave text and read without error; otherwise
    // in.adjustment is left as default-constructed.
    if (adjustment->text && adjustment->code == files::kOk) in.adjustment = *adjustment->text;
    in.sum = takeoffSum(project);
    // The reader fills the markups in place.
    project.markups(in.markups);
    return in;
}

double itemAmount(std::string_view line) {
    // Trailing blanks and tabs are dropped first; a line that is all blanks gives 0.
    const std::size_t end = line.find_last_not_of(" \t");
    if (end == std::string_view::npos) return 0;
    line = line.substr(0, end + 1);
    const std::size_t blank = line.find_last_of(" \t");
    // The last word is the amount: "Crane rental   1200  " -> "1200". A line with no blank is read
    // whole.
    return numericValue(blank == std::string_view::npos ? line : line.substr(blank + 1));
}

MaterialCost priceMaterial(const pricing::MaterialRecord& record, double quantity, WageMinimum minimum) {
    const double cost = numericValue(record.cost);
    const double conversion = numericValue(record.conversion);
    const bool perOrderUnit = record.conversionMode.is(pricing::ConversionMode::UnitsPerOrderUnit);
    const double labourQuantity = numericValue(record.labour);
    const bool perManhour = record.labourMode.is(pricing::LabourMode::UnitsPerManhour);
    const double waste = numericValue(record.waste);
    const double wage = numericValue(record.wage);

    MaterialCost m;
    double q = applied(quantity, conversion, perOrderUnit);
    // The quantity is cut to thousandths before waste is added, so the waste percentage applies to
    // the cut value.
    q = intFloor(q * 1000) / 1000;
    q = q + waste / 100 * q;
    // Example: 2.5 units plus 10% waste is 2.75, which becomes 3 order units.
    q = roundUpTenth(q);
    m.orderQuantity = q;
    m.material = roundHalfUp(cost * q);
    // A material whose rounded cost falls below one order unit's cost, such as a quantity that
    // rounds to 0, is charged that one unit's cost.
    if (cost > m.material) m.material = cost;
    m.manhours = applied(quantity, labourQuantity, perManhour);
    m.labour = roundUpTenth(wage * m.manhours);
    // The caller picks the floor: the recap keeps the exact wage, the breakdown its whole-dollar
    // form.
    if (wage > m.labour) m.labour = minimum == WageMinimum::Wage ? wage : roundUpTenth(wage);
    return m;
}

// Example: total 4562 over 250 units is 18.248, times 100 is 1824.8, plus 0.05 is 1824.85, cut to
// 1824, written "18.24".
double eup(double total, double quantity) { return intFloor(total / quantity * 100 + 0.05); }

std::string eupText(double hundredths) { return fixedPointText(hundredths, 2); }

SystemCost priceSystem(const ReportSystem& system, double quantity, const MarkupRates& rates) {
    SystemCost s;
    s.quantity = quantity;
    const double unitPrice = numericValue(system.unitPrice);
    // A non-zero unit price skips the records altogether: no manhours, no markups, and eupText
    // stays empty.
    if (unitPrice != 0) {
        s.unitPriced = true;
        s.cost = roundHalfUp(unitPrice * quantity);
        s.total = s.cost;
        return s;
    }

    double rawLabour = 0;
    double rawMaterial = 0;
    for (const pricing::MaterialRecord& r : system.records) {
        const MaterialCost m = priceMaterial(r, quantity);
        s.manhours += m.manhours;
        rawMaterial += m.material;
        rawLabour += m.labour;
    }

    double labourMarkups = 0;
    for (pricing::Markup r : kLabourRates) labourMarkups += rates[r] * rawLabour;
    // Labour markups are rounded on their own, then the material markups are added unrounded and
    // the sum is rounded again; the order matters to the cent.
    labourMarkups = roundHalfUp(labourMarkups);
    double materialMarkups = 0;
    for (pricing::Markup r : kMaterialRates) materialMarkups += rates[r] * rawMaterial;
    s.markups = roundHalfUp(labourMarkups + materialMarkups);

    s.rawLabour = roundHalfUp(rawLabour);
    s.rawMaterial = roundHalfUp(rawMaterial);
    s.total = s.rawLabour + s.rawMaterial + s.markups;

    s.eup = eup(s.total, quantity);
    s.eupText = eupText(s.eup);

    // The shown parts are cut from the rounded raw figures, so they need not add up to the system
    // total.
    s.labourShown = intFloor(s.rawLabour);
    for (std::size_t i = 0; i < kLabourRates.size(); ++i)
        s.labourMarkupsShown[i] = intFloor(rates[kLabourRates[i]] * s.rawLabour);
    s.materialShown = intFloor(s.rawMaterial);
    for (std::size_t i = 0; i < kMaterialRates.size(); ++i)
        s.materialMarkupsShown[i] = intFloor(rates[kMaterialRates[i]] * s.rawMaterial);
    return s;
}

ItemCost priceItem(std::string_view line, const MarkupRates& rates, double& projectTotal) {
    ItemCost item;
    item.line = std::string(line);
    item.amount = itemAmount(line);
    // The six rates summed here are applied to the item's amount as one combined markup.
    const double sum = rates[pricing::BLOH] + rates[pricing::BLTX] + rates[pricing::BLMU] + rates[pricing::MIOH] +
                       rates[pricing::MITX] + rates[pricing::MIMU];
    projectTotal = projectTotal + item.amount;
    // Amount and markup go in as two separate additions, unrounded, keeping the written order.
    projectTotal = projectTotal + item.amount * sum;
    item.markupShown = intFloor(item.amount * sum);
    return item;
}

double printedTotal(double projectTotal) { return roundHalfUp(projectTotal); }

double wholeManhours(double manhours) { return roundUpTenth(manhours); }

CostModel costModel(const CostInputs& in, ReportSystems& systems) {
    const MarkupRates rates = markupRates(in.markups);

    CostModel model;
    double projectTotal = 0;
    double manhours = 0;
    for (std::size_t k = 0; k < in.sum.size(); ++k) {
        const SummedSystem& summed = in.sum[k];
        const double quantity = numericValue(summed.quantity);
        // Zero-quantity systems are skipped, which keeps eup from dividing by 0; entry still
        // records the position k in the sum.
        if (quantity == 0) continue;
        const ReportSystem& system = systems.system(summed.name);
        SystemCost s = priceSystem(system, quantity, rates);
        s.entry = k;
        s.name = summed.name;
        s.quantityText = summed.quantity;
        s.units = system.units;
        s.unitPriceText = system.unitPrice;
        projectTotal += s.total;
        manhours += s.manhours;
        model.systems.push_back(std::move(s));
    }
    // The systems' total is rounded to whole dollars before any item is added.
    projectTotal = roundHalfUp(projectTotal);
    model.systemsSubtotal = projectTotal;

    for (const std::string& line : in.items) model.items.push_back(priceItem(line, rates, projectTotal));
    // subtotalPrinted is taken after the items but before the adjustment.
    model.subtotalPrinted = printedTotal(projectTotal);

    model.adjustment = numericValue(in.adjustment);
    model.adjustmentText = in.adjustment;
    if (model.adjustment != 0) projectTotal += model.adjustment;
    model.projectTotal = projectTotal;
    model.totalPrinted = printedTotal(projectTotal);

    model.manhoursRaw = manhours;
    // Manhours keep their raw sum alongside the whole-hour figure the report prints.
    model.manhours = wholeManhours(manhours);
    return model;
}

}  // namespace brevan::reports
