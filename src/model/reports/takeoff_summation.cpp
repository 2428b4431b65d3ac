/*
 * Cuts room and area takeoff rows into name, quantity and units by fixed columns, sums them by
 * system name over rooms and then areas, and lays the sum out as the quantities report. A system's
 * first quantity stays as written; later ones are added as numbers.
 */
#include "model/reports/takeoff_summation.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
#include "model/reports/report_systems.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan::reports {

namespace {

using takeoff::kAreaNameColumns;
using takeoff::kAreaQuantityEnd;
using takeoff::kRoomNameColumns;
using takeoff::kRoomQuantityColumns;

// Room rows: the quantity's 14 columns start at column 33 and the units
// follow a blank in column 47.
constexpr std::size_t kRoomQuantityFrom = 32;
// With the 14 quantity columns this is offset 47, so the units start at column 48, after the
// quantity and its parting blank.
constexpr std::size_t kRoomUnitsFrom = kRoomQuantityFrom + kRoomQuantityColumns + 1;
// A row cut short after its quantity keeps its units after column 43.
constexpr std::size_t kShortRoomUnitsFrom = 43;

// Columns from the 0-based offset `from`, at most `count` of them; what the
// row has of them when it is shorter.
std::string_view columns(std::string_view row, std::size_t from, std::size_t count = std::string_view::npos) {
    // An offset at or past the row's end gives an empty view instead of reaching substr.
    if (from >= row.size()) return {};
    return row.substr(from, count);
}

}  // namespace

SummedRow cutRoomRow(std::string_view row) {
    SummedRow r;
    r.name = trimmed(columns(row, 0, kRoomNameColumns));
    r.firstQuantity = trimmed(columns(row, kRoomQuantityFrom, kRoomQuantityColumns));
    // The later value is cut one column further left, from offset 31.
    r.laterQuantity = numericValue(columns(row, kRoomQuantityFrom - 1, kRoomQuantityColumns + 1));
    // A row shorter than 47 takes its units from offset 43, inside the quantity's columns; a row
    // of 43 characters or fewer gives empty units.
    r.units = trimmed(columns(row, row.size() >= kRoomUnitsFrom ? kRoomUnitsFrom : kShortRoomUnitsFrom));
    return r;
}

SummedRow cutAreaRow(std::string_view row) {
    SummedRow r;
    constexpr std::size_t quantityColumns = kAreaQuantityEnd - kAreaNameColumns - 1;
    r.name = trimmed(columns(row, 0, kAreaNameColumns));
    r.firstQuantity = trimmed(columns(row, kAreaNameColumns + 1, quantityColumns));
    r.laterQuantity = numericValue(columns(row, kAreaNameColumns, quantityColumns + 1));
    r.units = trimmed(columns(row, kAreaQuantityEnd));
    return r;
}

void addToSum(TakeoffSum& sum, const SummedRow& row) {
    const auto found = std::find_if(sum.begin(), sum.end(), [&](const SummedSystem& s) { return s.name == row.name; });
    if (found == sum.end()) {
        sum.push_back(SummedSystem{row.name, row.firstQuantity, row.units});
        return;
    }
    // For example, a first row "12.5" and a later row of 7.5 leave the text numberText(20). A
    // later row's units are ignored.
    found->quantity = numberText(row.laterQuantity + numericValue(found->quantity));
}

TakeoffSum takeoffSum(takeoff::ProjectReader& project) {
    TakeoffSum sum;
    const std::shared_ptr<const takeoff::ListLoad> rooms = project.rooms();
    // Room rows count only when the room list opened without error; areas are summed either way.
    if (rooms->openCode == files::kOk) {
        for (const std::string& room : rooms->entries) {
            const std::shared_ptr<const takeoff::RoomRows> rows = project.roomRows(room);
            for (const std::string& row : rows->rows)
                if (!isBlank(row)) addToSum(sum, cutRoomRow(row));
        }
    }
    // areaNames keeps one name per area file, so an area file reached under two names is summed
    // once.
    for (const std::string& area : areaNames(project)) {
        const std::shared_ptr<const takeoff::ListLoad> rows = project.areaRows(area);
        for (const std::string& row : rows->entries)
            if (!isBlank(row)) addToSum(sum, cutAreaRow(row));
    }
    return sum;
}

std::string quantityLine(std::string_view name, std::string_view quantity, std::string_view units) {
    const std::size_t used = name.size() + quantity.size();
    // Too long to end in its column: one blank still parts the two.
    const std::size_t blanks = used <= kQuantityEndColumn ? kQuantityEndColumn - used : 1;
    std::string line(name);
    line.append(blanks, ' ');
    line += quantity;
    line += ' ';
    line += units;
    return line;
}

std::vector<std::string> quantitiesLines(const TakeoffSum& sum) {
    std::vector<std::string> lines = {std::string(kQuantitiesTitle), std::string()};
    lines.reserve(sum.size() + 2);
    for (const SummedSystem& s : sum) lines.push_back(quantityLine(s.name, s.quantity, s.units));
    return lines;
}

}  // namespace brevan::reports
