/*
 * Builds the project manager's work sheet for a job as a list of lines: a title block, each room
 * and then each area with its takeoff rows, every row of a system that is not unit-priced expanded
 * into one material and one labour line per record of its system file, and a closing manhours
 * total. Builder drives the walk through the shared ReportInputs, setting its walk index and
 * system name before each load that follows. The office copy also prices those lines with
 * workSheetMoney, appends each row's sum to the row line and accumulates the material, labour and
 * total sums; the field copy shows quantities and hours only.
 */
#include "reports/model/work_sheet.h"

#include <cstddef>

#include "common/money.h"
#include "common/numbers.h"
#include "common/text.h"
#include "pricing/model/system_file.h"

namespace brevan::reports {

namespace {

// Columns of the takeoff rows, counted from 1: where the quantity stands,
// and where the row line's quantity and units come from.
constexpr std::size_t kRoomQuantityColumn = 33;
// Area rows read the material quantity from column 23 but the labour quantity from column 22, both
// 14 wide; room rows read both from column 33.
constexpr std::size_t kAreaQuantityColumn = 23;
constexpr std::size_t kAreaLabourQuantityColumn = 22;
constexpr std::size_t kQuantityWidth = 14;
constexpr std::size_t kAreaUnitsColumn = 36;
// An area row shorter than this has nothing in its quantity columns.
constexpr std::size_t kAreaRowMinimum = 35;
constexpr std::size_t kRoomRowTail = 28;

// `count` columns of text from column `column` (counted from 1), or all
// that follows it; what there is of them when the text is shorter.
std::string_view columns(std::string_view text, std::size_t column, std::size_t count = std::string_view::npos) {
    // Column 0 or a column past the end gives an empty view; a count running past the end is cut
    // short, so "abc" from column 3 with count 14 gives "c".
    if (column < 1 || column > text.size()) return {};
    return text.substr(column - 1, count);
}

// A takeoff quantity turned into order units or manhours by its mode: the
// dividing mode, the multiplying one, or any other leaves it as it is.
double converted(double takeoff, double by, std::string_view mode, std::string_view divides,
                 std::string_view multiplies) {
    // A zero factor in the dividing mode gives 0 instead of dividing by zero. Example: takeoff 120
    // by 4 gives 30 in the dividing mode and 480 in the multiplying one.
    if (mode == divides) return by == 0 ? 0.0 : takeoff / by;
    if (mode == multiplies) return takeoff * by;
    return takeoff;
}

// As many blanks as `length` is short of `width` (none when it is not).
std::string blanks(std::size_t width, std::size_t length) {
    // Example: width 5 and a unit of length 2 give 3 blanks; a unit of 6 or more characters gives
    // none.
    return std::string(length < width ? width - length : 0, ' ');
}

constexpr std::size_t kUnitWidth = 5;

class Builder {
public:
    Builder(ReportInputs& in, std::string_view dataPath, std::string_view jobId, const pricing::Markups& markups,
            WorkSheetCopy copy, std::string& lineColor)
        : in_(in), dataPath_(dataPath), jobId_(jobId), rates_(markupRates(markups)), copy_(copy),
          lineColor_(lineColor) {}

    WorkSheet build() {
        const bool office = copy_ == WorkSheetCopy::Office;
        add(std::string(kProjectManagerTitle));
        add(std::string(office ? kOfficeCopyLine : kFieldCopyLine));
        add("");

        loadRooms(in_, dataPath_, jobId_);
        const std::vector<std::string> rooms = in_.roomsList;
        // The loop counter is in_.walkIndex itself, so the shared inputs hold the current room's
        // position while it loads, and are left at the list's size afterwards.
        for (in_.walkIndex = 0; in_.walkIndex < rooms.size(); ++in_.walkIndex) {
            add(rooms[in_.walkIndex]);
            loadRoom(in_, dataPath_, jobId_);
            const std::vector<std::string> rows = in_.roomList;
            for (const std::string& row : rows) addRow(row, true);
            add("");
        }

        loadAreas(in_, dataPath_, jobId_);
        const std::vector<std::string> areas = in_.areas;
        for (in_.walkIndex = 0; in_.walkIndex < areas.size(); ++in_.walkIndex) {
            add(areas[in_.walkIndex]);
            loadArea(in_, dataPath_, jobId_);
            const std::vector<std::string> rows = in_.area;
            for (const std::string& row : rows) {
                if (row.size() < kAreaRowMinimum) continue;  // a blank line of the area file
                addRow(row, false);
            }
            add("");
        }

        add(std::string(kWorkSheetRule));
        add("");
        add("");
        // hoursSum is built from the printed hour texts, so this total agrees with the lines
        // shown.
        add("   This project will take " + numberText(roundUpTenth(sheet_.hoursSum)) + " manhours to complete");
        add(std::string(kExcludingLine));
        add("");
        // The sheet is moved out, so each Builder builds once.
        return std::move(sheet_);
    }

private:
    void add(std::string text, LineKind kind = LineKind::Other, double money = 0) {
        sheet_.lines.push_back(WorkSheetLine{std::move(text), kind, money});
    }

    void loadRowSystem(bool roomRow) {
        const bool office = copy_ == WorkSheetCopy::Office;
        // The titles the report lists show while this copy is built: the
        // office copy fills Reporter1, the field copy Reporter.
        const std::string name =
            roomRow ? loadSystem1Name(in_, office ? kProjectManagerTitle : std::string_view(),
                                      office ? std::string_view() : kFieldCopyLine)
                    : loadSystemName(in_, office ? std::string_view() : kProjectManagerTitle);
        systems_.load(in_, dataPath_, jobId_, name, lineColor_);
    }

    void addRow(const std::string& row, bool roomRow) {
        const bool office = copy_ == WorkSheetCopy::Office;
        // The system name is the row's first 20 characters, trimmed; it must be set before
        // loadRowSystem, which looks the system up by it.
        in_.systemName = trimmed(leftOf(row, 20));
        loadRowSystem(roomRow);
        const bool unitPriced = numericValue(in_.sysUnitPrice) != 0;

        std::string rowLine = "   ";
        if (roomRow) {
            rowLine += padded(in_.systemName, 21);
            rowLine += rightOf(row, kRoomRowTail);
        } else {
            rowLine += padded(in_.systemName, 20);
            rowLine += columns(row, kAreaQuantityColumn, kQuantityWidth);
            rowLine += "   ";
            rowLine += columns(row, kAreaUnitsColumn);
        }
        // A unit-priced system gets a single row line marked as a unit-price item, with no
        // material or labour lines and nothing added to any sum.
        if (unitPriced) {
            add(rowLine + std::string(kUnitPriceItem), LineKind::Row);
            return;
        }
        // The row line's position is kept so the office copy can append the row's sum once all its
        // items are priced.
        const std::size_t rowAt = sheet_.lines.size();
        add(rowLine, LineKind::Row);

        const double materialTakeoff = numericValue(
            columns(row, roomRow ? kRoomQuantityColumn : kAreaQuantityColumn, kQuantityWidth));
        const double labourTakeoff = numericValue(
            columns(row, roomRow ? kRoomQuantityColumn : kAreaLabourQuantityColumn, kQuantityWidth));
        const std::vector<std::string> items = in_.system;
        double rowSum = 0;
        // The system's items come in records of kRecordItems fields: name, unit, cost, conversion,
        // its mode, labour quantity, its mode, waste percent and wage, at offsets 0 to 8.
        for (std::size_t at = 0; at < items.size(); at += pricing::kRecordItems) {
            const WorkSheetQuantities shown = workSheetQuantities(items, at, materialTakeoff, labourTakeoff, roomRow);
            const std::string quantityText = eupText(shown.quantity);
            const std::string hoursText = eupText(shown.manhours);
            // Hours are summed from the text as printed, not from the raw value.
            sheet_.hoursSum += numericValue(hoursText);
            const std::string name(recordItem(items, at));
            const std::string unit(recordItem(items, at + 1));
            // On the field copy, room items start with underscores in place of the five leading
            // blanks.
            const std::string prefix = roomRow && !office ? "___  " : "     ";

            std::string material = prefix + padded(name, roomRow ? 21 : 17) + rightAligned(quantityText, 14) + " " +
                                   unit + "(s)";
            std::string labour = prefix + "Labor" + rightAligned(hoursText, roomRow ? 30 : 26) + " Manhours";
            // Room rows pad the unit to five characters on both copies; area rows get that padding
            // only on the office copy, before the money column.
            if (roomRow) material += blanks(kUnitWidth, unit.size());
            if (!office) {
                add(std::move(material), LineKind::Material);
                add(std::move(labour), LineKind::Labour);
                continue;
            }
            const WorkSheetMoney money = workSheetMoney(items, at, shown, rates_, roomRow);
            if (roomRow) {
                material += ' ';
                material += rightAligned(eupText(money.material * 100), 13);
            } else {
                material += blanks(kUnitWidth, unit.size());
                material += rightAligned(eupText(money.material * 100), 14);
            }
            labour += rightAligned(eupText(money.labour * 100), 14);
            add(std::move(material), LineKind::Material, money.material);
            add(std::move(labour), LineKind::Labour, money.labour);
            rowSum += money.material;
            rowSum += money.labour;
            sheet_.materialSum += money.material;
            sheet_.labourSum += money.labour;
            sheet_.totalSum += money.material;
            sheet_.totalSum += money.labour;
        }
        if (office) sheet_.lines[rowAt].text += rightAligned(moneyText(rowSum), roomRow ? 28 : 26);
    }

    ReportInputs& in_;
    std::string_view dataPath_;
    std::string_view jobId_;
    MarkupRates rates_;
    WorkSheetCopy copy_;
    std::string& lineColor_;
    SystemsRead systems_;  // each system file read once a copy
    WorkSheet sheet_;
};

}  // namespace

WorkSheetQuantities workSheetQuantities(const std::vector<std::string>& items, std::size_t at,
                                        double materialTakeoff, double labourTakeoff, bool roomRow) {
    const double conversion = numericValue(recordItem(items, at + 3));
    const double labourQuantity = numericValue(recordItem(items, at + 5));
    const double waste = numericValue(recordItem(items, at + 7));

    // Example: takeoff 120, conversion 4 in "upo" mode gives 30; waste 10 makes it 33; the
    // quantity is then held in hundredths, 3300.
    double q = converted(materialTakeoff, conversion, recordItem(items, at + 4), "upo", "opu");
    q = q + waste / 100 * q;
    const double h = converted(labourTakeoff, labourQuantity, recordItem(items, at + 6), "upm", "mpu");

    WorkSheetQuantities shown;
    // Room quantities are cut down to whole hundredths, area quantities rounded half up; manhours
    // are always rounded half up.
    shown.quantity = roomRow ? intFloor(q * 100) : roundHalfUp(q * 100);
    shown.manhours = roundHalfUp(h * 100);
    return shown;
}

WorkSheetMoney workSheetMoney(const std::vector<std::string>& items, std::size_t at,
                              const WorkSheetQuantities& shown, const MarkupRates& rates, bool roomRow) {
    const double cost = numericValue(recordItem(items, at + 2));
    const double wage = numericValue(recordItem(items, at + 8));
    // The shown values as their texts give them back.
    const double quantity = numericValue(eupText(shown.quantity));
    const double manhours = numericValue(eupText(shown.manhours));

    WorkSheetMoney money;
    const double c = quantity * cost;
    double markup = 0;
    // Each material rate is applied to the base cost c and the results added, not compounded,
    // before one roundUpTenth on the whole.
    for (pricing::Markup r : kMaterialRates) markup += c * rates[r];
    money.material = roundUpTenth(c + markup);

    // Room labour is marked up and rounded once; area labour rounds the base and the markup
    // separately and adds them, so the two forms can differ by a rounding step on the same
    // figures.
    if (roomRow) {
        const double l = manhours * wage;
        double amount = l;
        for (pricing::Markup r : kLabourRates) amount += l * rates[r];
        money.labour = roundHalfUp(amount);
    } else {
        const double l = roundHalfUp(manhours * wage);
        double m = 0;
        for (pricing::Markup r : kLabourRates) m += l * rates[r];
        m = roundHalfUp(m);
        money.labour = l + m;
    }
    return money;
}

WorkSheet workSheet(ReportInputs& in, std::string_view dataPath, std::string_view jobId,
                    const pricing::Markups& markups, WorkSheetCopy copy, std::string& lineColor) {
    // The Builder writes into `in` and `lineColor` while it works, so both hold the last loaded
    // values afterwards.
    return Builder(in, dataPath, jobId, markups, copy, lineColor).build();
}

std::string workSheetTotalText(double sum) { return numberText(sum); }

}  // namespace brevan::reports
