#pragma once
// The project's takeoff summed by system, and the quantities report that
// lists the sum: one entry per system name, in the order the names are
// first met (rooms in room-list order, then areas in area-list order, each
// file's rows in order). Names are compared exactly, case included.
#include <string>
#include <string_view>
#include <vector>

#include "model/takeoff/project_reader.h"

namespace brevan::reports {

// How the report side cuts one takeoff row. The first row of a system keeps
// its quantity text as written; later rows add the numeric value of a cut
// one column wider on the left (a blank column in rows the takeoff windows
// write).
struct SummedRow {
    std::string name;           // columns 1-20, trimmed
    std::string firstQuantity;  // room: columns 33-46; area: 22-35; trimmed, unchanged
    double laterQuantity = 0;   // room: numeric value of columns 32-46; area: of 21-35
    std::string units;          // room: after column 47 (after 43 in rows of 43-46); area: after 35
};
SummedRow cutRoomRow(std::string_view row);
SummedRow cutAreaRow(std::string_view row);

// One system of the sum: its name, its summed quantity as text (the first
// row's text as written, a sum as number text) and the first row's units.
struct SummedSystem {
    std::string name;
    std::string quantity;
    std::string units;
    bool operator==(const SummedSystem&) const = default;
};
using TakeoffSum = std::vector<SummedSystem>;

// Adds one row to the sum: a new name is appended with the row's quantity
// text and units; a name met before gets the row's quantity added to its
// own, written back as number text.
void addToSum(TakeoffSum& sum, const SummedRow& row);

// Sums the whole takeoff of the project: every row of every room file (only
// when the room list was read without error), then every row of every area
// file. A blank row (an empty slot of a takeoff list) is no system and is
// passed over.
TakeoffSum takeoffSum(takeoff::ProjectReader& project);

// Title of the quantities report (entry 0 of the report list).
inline constexpr std::string_view kQuantitiesTitle = "Quantities";
// The column in which every quantity of the quantities report ends.
inline constexpr std::size_t kQuantityEndColumn = 32;

// One line of the quantities report: the name, blanks, the quantity ending
// in column 32, a blank, the units. A name and quantity longer than 32
// characters together get one blank between them.
std::string quantityLine(std::string_view name, std::string_view quantity, std::string_view units);
// The quantities report of a sum: the title, an empty line and one line per
// summed system, zero quantities included.
std::vector<std::string> quantitiesLines(const TakeoffSum& sum);

}  // namespace brevan::reports
