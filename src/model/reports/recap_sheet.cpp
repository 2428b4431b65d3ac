/*
 * Lays out the cost model as recap report lines. recapLines walks model.systems through
 * recapSystemLines. It then writes the rules and the subtotal and total lines, whose labels and
 * number depend on whether items or an adjustment are present, and ends with the manhours.
 * recapSheet chains costInputs, costModel and recapLines. Columns come from fixed padding widths
 * and the alignment helpers.
 */
#include "model/reports/recap_sheet.h"

#include <array>

#include "common/money.h"
#include "common/numbers.h"
#include "common/text.h"
#include "model/pricing/markups.h"
#include "model/reports/report_lines.h"

namespace brevan::reports {

namespace {

std::string dollars(double amount) { return numberText(amount) + ".00"; }

// A total line: the label, blanks, "$ " and the amount ending in column 66.
std::string totalLine(std::string_view label, double amount) {
    // The label is padded so "$ amount" ends at column 66, and ".00" follows it.
    return alignedTo(label, "$ " + numberText(amount), 66) + ".00";
}

// The name from column 3 and the quantity ending in column 37; a name and
// quantity too long for that keep one blank between them.
std::string nameAndQuantity(std::string_view name, std::string_view quantity) {
    constexpr std::size_t kWidth = 35;
    const std::size_t used = name.size() + quantity.size();
    std::string s = "  ";
    s += name;
    // Example: "Wall" and "250" use 7 columns, so 28 blanks follow; with the two leading blanks
    // the quantity ends in column 37.
    s.append(used < kWidth ? kWidth - used : 1, ' ');
    s += quantity;
    return s;
}

// Index 0 labels the raw amount; indexes 1 to 6 follow the order of kLabourRates, and
// kMaterialLabels below that of kMaterialRates.
constexpr std::array<std::string_view, 7> kLabourLabels = {
    "-Raw Labor       ", "Labor Overhead   ", "Labor Tax        ", "Labor Markup     ",
    "Misc. Overhead   ", "Misc. Tax        ", "Misc. Markup     "};
constexpr std::array<std::string_view, 7> kMaterialLabels = {
    "-Raw Material    ", "Material Overhead", "Material Tax     ", "Material Markup  ",
    "Misc. Overhead   ", "Misc. Tax        ", "Misc. Markup     "};

// The adjustment as the line shows it: whole dollars as the file holds them
// with ".00"; an amount with cents (or written otherwise) as money text, so
// that "500.5" does not read "500.5.00".
std::string adjustmentAmount(std::string_view text, double value) {
    const std::string t = trimmed(text);
    const std::size_t from = !t.empty() && t[0] == '-' ? 1 : 0;
    // A leading minus is allowed: "-1200" counts as whole and gives "-1200.00". A lone "-" does
    // not count as whole.
    const bool whole = t.size() > from && t.find_first_not_of("0123456789", from) == std::string::npos;
    return whole ? t + ".00" : moneyText(value);
}

std::string componentLine(std::string_view label, double amount) {
    std::string line(10, ' ');
    line += label;
    line += rightAligned(numberText(amount), 13);
    return line + ".00";
}

}  // namespace

std::vector<std::string> recapSystemLines(const SystemCost& s, RecapKind kind) {
    std::vector<std::string> lines;
    // A unit-priced system gets a single line: name, quantity, units, unit price and cost, with
    // nothing under it.
    if (s.unitPriced) {
        std::string line = "  " + padded(s.name, 21);
        line += rightAligned(s.quantityText, 14);
        line += ' ';
        line += padded(s.units, 6);
        line += rightAligned(s.unitPriceText, 11);
        line += rightAligned(dollars(s.cost), 14);
        lines.push_back(std::move(line));
        return lines;
    }

    std::string line = nameAndQuantity(s.name, s.quantityText);
    line += ' ';
    // units longer than their five columns keep a blank before "EUP"
    line += s.units.size() < 5 ? padded(s.units, 5) : s.units + ' ';
    line += "EUP ";
    line += rightAligned(s.eupText, 8);
    line += rightAligned(numberText(s.total), 11);
    line += ".00";
    lines.push_back(std::move(line));

    // The overview adds three lines under the system line; the detailed recap adds fourteen, seven
    // for labour and seven for material.
    if (kind == RecapKind::Overview) {
        lines.push_back(amountLine("     Labor     ", s.rawLabour, 52));
        lines.push_back(amountLine("     Material  ", s.rawMaterial, 52));
        lines.push_back(amountLine("     Markups          ", s.markups, 52));
        return lines;
    }
    lines.push_back(componentLine(kLabourLabels[0], s.labourShown));
    for (std::size_t i = 0; i < s.labourMarkupsShown.size(); ++i)
        lines.push_back(componentLine(kLabourLabels[i + 1], s.labourMarkupsShown[i]));
    lines.push_back(componentLine(kMaterialLabels[0], s.materialShown));
    for (std::size_t i = 0; i < s.materialMarkupsShown.size(); ++i)
        lines.push_back(componentLine(kMaterialLabels[i + 1], s.materialMarkupsShown[i]));
    return lines;
}

std::vector<std::string> recapLines(const CostModel& model, RecapKind kind) {
    std::vector<std::string> lines = {std::string(kRecapSheetTitle), std::string()};
    for (const SystemCost& s : model.systems) {
        for (std::string& line : recapSystemLines(s, kind)) lines.push_back(std::move(line));
        lines.emplace_back();
    }

    const bool items = !model.items.empty();
    const bool adjusted = model.adjustment != 0;
    lines.emplace_back(kRecapRule);
    lines.emplace_back();
    // The first total is labelled Subtotal when items or an adjustment come after it, otherwise
    // Total.
    lines.push_back(totalLine(items || adjusted ? "          Subtotal" : "          Total   ", model.systemsSubtotal));
    if (items) {
        for (const ItemCost& item : model.items) {
            lines.push_back(std::string(13, ' ') + item.line);
            lines.push_back(amountLine("                Markup", item.markupShown, 40));
        }
        lines.emplace_back(kRecapRule);
    }
    lines.emplace_back();
    // With an adjustment the items' figure is a subtotal; with items but no adjustment it is the
    // total. With neither, no second line is written.
    if (adjusted)
        lines.push_back(totalLine("                Subtotal", model.subtotalPrinted));
    else if (items)
        lines.push_back(totalLine("          Total   ", model.subtotalPrinted));
    if (adjusted) {
        lines.emplace_back();
        lines.push_back(alignedTo(std::string(39, ' ') + "Adjustment",
                                  adjustmentAmount(model.adjustmentText, model.adjustment), 69));
        lines.emplace_back(kAdjustmentRule);
        lines.emplace_back();
        lines.push_back(totalLine("                Total", model.totalPrinted));
        lines.emplace_back();
    }
    lines.emplace_back();
    // Manhours are printed in whole hours, a tenth or more counting as one.
    lines.push_back("       This project will take " + numberText(model.manhours) + " manhours to complete");
    lines.emplace_back("       excluding unit priced items.");
    lines.emplace_back();
    return lines;
}

std::vector<std::string> recapSheet(takeoff::ProjectReader& project, RecapKind kind, ReportSystems& systems) {
    return recapLines(costModel(costInputs(project), systems), kind);
}

}  // namespace brevan::reports
