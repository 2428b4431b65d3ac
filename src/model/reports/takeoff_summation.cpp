#include "model/reports/takeoff_summation.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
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
constexpr std::size_t kRoomUnitsFrom = kRoomQuantityFrom + kRoomQuantityColumns + 1;
// A row cut short after its quantity keeps its units after column 43.
constexpr std::size_t kShortRoomUnitsFrom = 43;

// Columns from the 0-based offset `from`, at most `count` of them; what the
// row has of them when it is shorter.
std::string_view columns(std::string_view row, std::size_t from, std::size_t count = std::string_view::npos) {
    if (from >= row.size()) return {};
    return row.substr(from, count);
}

}  // namespace

SummedRow cutRoomRow(std::string_view row) {
    SummedRow r;
    r.name = trimmed(columns(row, 0, kRoomNameColumns));
    r.firstQuantity = trimmed(columns(row, kRoomQuantityFrom, kRoomQuantityColumns));
    r.laterQuantity = numericValue(columns(row, kRoomQuantityFrom - 1, kRoomQuantityColumns + 1));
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

void addToSum(ReportInputs& in, const SummedRow& row) {
    const auto found = std::find(in.description.begin(), in.description.end(), row.name);
    if (found == in.description.end()) {
        in.description.push_back(row.name);
        in.quantity.push_back(row.firstQuantity);
        in.units.push_back(row.units);
        return;
    }
    std::string& sum = in.quantity[static_cast<std::size_t>(found - in.description.begin())];
    sum = numberText(row.laterQuantity + numericValue(sum));
}

void calculate(ReportInputs& in, takeoff::ProjectReader& project) {
    in.description.clear();
    in.quantity.clear();
    in.units.clear();

    loadRooms(in, project);
    if (in.errCode == files::kOk) {
        for (std::size_t i = 0; i < in.roomsList.size(); ++i) {
            in.walkIndex = i;
            loadRoom(in, project);
            for (const std::string& row : in.roomList)
                if (!isBlank(row)) addToSum(in, cutRoomRow(row));
        }
    }

    loadAreas(in, project);
    for (std::size_t i = 0; i < in.areas.size(); ++i) {
        in.walkIndex = i;
        loadArea(in, project);
        for (const std::string& row : in.area)
            if (!isBlank(row)) addToSum(in, cutAreaRow(row));
    }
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

std::vector<std::string> quantities(ReportInputs& in, takeoff::ProjectReader& project) {
    calculate(in, project);
    std::vector<std::string> lines = {std::string(kQuantitiesTitle), std::string()};
    for (std::size_t k = 0; k < in.description.size(); ++k)
        lines.push_back(quantityLine(in.description[k], in.quantity[k], in.units[k]));
    return lines;
}

}  // namespace brevan::reports
