#pragma once
// The cost model: the project's summed takeoff turned into money and
// manhours. Every summed system is priced from the project's copy of its
// system file, by its unit price or built up from its materials and labour
// with the project's markups; then come the bottom-line items with their
// markups and the price adjustment. The recap runs every step; the other
// reports run the steps they need, so each step is a function of its own.
// The arithmetic keeps the written order of operations (no contraction, no
// reassociation): reports must agree to the cent.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/pricing/markups.h"
#include "model/reports/report_systems.h"
#include "model/reports/takeoff_summation.h"
#include "model/takeoff/project_reader.h"

namespace brevan::reports {

// Title of the recap sheet.
inline constexpr std::string_view kRecapSheetTitle = "Recap Sheet";

// The twelve markup rates as numbers (a box that is no number counts 0).
using MarkupRates = std::array<double, pricing::kMarkupCount>;
MarkupRates markupRates(const pricing::Markups& markups);

// The rates applied to labour and to material, in the order they are added.
inline constexpr std::array<pricing::Markup, 6> kLabourRates = {pricing::LOH,  pricing::LTX,  pricing::LMU,
                                                                pricing::MIOH, pricing::MITX, pricing::MIMU};
inline constexpr std::array<pricing::Markup, 6> kMaterialRates = {pricing::MOH,  pricing::MTX,  pricing::MMU,
                                                                  pricing::MIOH, pricing::MITX, pricing::MIMU};

// One material record priced for a summed quantity.
struct MaterialCost {
    double orderQuantity = 0;  // whole order units, waste included
    double material = 0;       // at least one order unit's cost
    double manhours = 0;       // unrounded
    double labour = 0;         // at least one hour's wage
};

// A summed system priced.
struct SystemCost {
    std::size_t entry = 0;  // its position in the takeoff sum
    std::string name;
    std::string quantityText;   // the summed quantity as the takeoff sum holds it
    std::string units;          // the system file's takeoff units
    std::string unitPriceText;  // the system file's unit price as written
    double quantity = 0;        // Q
    bool unitPriced = false;
    double cost = 0;  // a unit-priced system's cost, whole dollars
    // A built-up system: whole dollars after rounding.
    double rawLabour = 0;
    double rawMaterial = 0;
    double markups = 0;
    double total = 0;     // the system total (a unit-priced system: its cost)
    double manhours = 0;  // unrounded, summed over its materials
    double eup = 0;       // the estimated unit price in whole hundredths
    std::string eupText;  // "12.34", ".40", ".00"; empty for a unit-priced system
    // The parts the detailed recap shows, each cut to whole dollars; they
    // are added to nothing.
    double labourShown = 0;
    std::array<double, 6> labourMarkupsShown{};  // by kLabourRates
    double materialShown = 0;
    std::array<double, 6> materialMarkupsShown{};  // by kMaterialRates
};

// A bottom-line item priced.
struct ItemCost {
    std::string line;
    double amount = 0;
    double markupShown = 0;  // cut to whole dollars
};

struct CostModel {
    std::vector<SystemCost> systems;  // the summed systems of quantity other than 0, in order
    double systemsSubtotal = 0;       // whole dollars, after the last system
    std::vector<ItemCost> items;
    double projectTotal = 0;  // after the items and the adjustment, cents included
    double adjustment = 0;
    std::string adjustmentText;  // as the adjustment file holds it
    double subtotalPrinted = 0;  // after the items, before the adjustment, whole dollars
    double totalPrinted = 0;     // whole dollars
    double manhoursRaw = 0;
    double manhours = 0;  // whole hours, a tenth or more counting one
};

// What the cost model prices, as the project's files hold it.
struct CostInputs {
    std::vector<std::string> items;  // the bottom-line item lines
    std::string adjustment;          // the adjustment as its file holds it (its first value); "" none
    TakeoffSum sum;
    pricing::Markups markups;
};
// The bottom-line items, the adjustment, the takeoff sum and the project's
// markups, in this order, through the open project's reader. The items are
// the lines of "oItems.brevan", each whole with its outer blanks dropped (a
// comma stays in its item's name). An adjustment file that is missing or
// cannot be read gives no adjustment. Nothing shows a message.
CostInputs costInputs(takeoff::ProjectReader& project);

// The amount of a bottom-line item line: the number that ends the line
// (trailing blanks aside), however long the name before it.
double itemAmount(std::string_view line);

// A labour cost below one hour's wage is raised to the wage itself (the
// recap), or to the wage in whole dollars, a tenth or more counting one (the
// breakdown).
enum class WageMinimum { Wage, WholeDollars };

// One material priced for a summed quantity q. A conversion or labour
// quantity of 0 that divides gives 0 order units or manhours. Only takeoff
// units per order unit and per manhour divide: a flag naming neither mode
// multiplies.
MaterialCost priceMaterial(const pricing::MaterialRecord& record, double quantity,
                           WageMinimum minimum = WageMinimum::Wage);

// One system priced (its records and unit price) at summed quantity q (not 0).
SystemCost priceSystem(const ReportSystem& system, double quantity, const MarkupRates& rates);

// The estimated unit price, Int(T / Q x 100 + 0.05) in whole
// hundredths (a fraction of a cent of .95 or more goes up), and its text:
// the digits with a point before the last two, ".05" below ten cents.
double eup(double total, double quantity);
std::string eupText(double hundredths);

// One bottom-line item: the project total grows by its amount and
// its markups, unrounded.
ItemCost priceItem(std::string_view line, const MarkupRates& rates, double& projectTotal);

// A total as printed, whole dollars.
double printedTotal(double projectTotal);
// Manhours as printed.
double wholeManhours(double manhours);

// The whole cost model over the inputs, each summed system read through
// `systems`.
CostModel costModel(const CostInputs& inputs, ReportSystems& systems);

}  // namespace brevan::reports
