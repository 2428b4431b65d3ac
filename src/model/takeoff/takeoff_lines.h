#pragma once
// Takeoff rows: the fixed-column text lines of area and room files, which
// the cost model cuts by column, and the arithmetic of adding an entry to
// a row's quantity.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/shared_text.h"
#include "common/units.h"

namespace brevan::takeoff {

// ---- area rows ("<area>.ato") ---------------------------------------------
// Columns 1-20 the system name then blanks, the whole-number quantity
// right-aligned to end in column 35, a blank, then the takeoff units.
inline constexpr std::size_t kAreaNameColumns = 20;
inline constexpr std::size_t kAreaQuantityEnd = 35;
// The quantities an area row can hold in its columns 21-35.
inline constexpr double kAreaQuantityMax = 999999999999999.0;  // 15 digits
inline constexpr double kAreaQuantityMin = -99999999999999.0;  // "-" and 14 digits

// The row of a system with a whole quantity (held within the row's range,
// rounded half up if it has a fraction). A name longer than its 20 columns
// is cut so that the quantity keeps its columns.
std::string areaRow(std::string_view system, double quantity, std::string_view units);

struct AreaRow {
    std::string system;   // columns 1-20, blanks trimmed
    double quantity = 0;  // the number at the start of columns 21-35
    // Column 36 on, blanks trimmed: a part of the line read, not a copy (a
    // line without end may hold a file's worth of units).
    TextPart units;
    bool blank = false;  // an empty line (Insert System's row); the fields above are empty
    // The line the row was read from. It is written again as it was while
    // the fields above still say what it says, so that a file read and
    // saved again stays byte for byte, odd spacing and all; a row made or
    // changed is written in its columns (areaRow). Copies of the row share it.
    SharedText asRead;
};
// A row as read; a blank line is a blank row.
AreaRow parseAreaRow(std::string_view row);
// The same, the line kept as read without a copy of it.
AreaRow parseAreaRow(std::string&& row);
// A row made from its parts (written in its columns), and Insert System's blank row.
AreaRow makeAreaRow(std::string_view system, double quantity, std::string_view units);
AreaRow blankAreaRow();
// The row's line: "" for a blank row, the line it was read from while its
// fields are unchanged, else the row in its columns. parseAreaRow of the
// line gives the row again, its fields as the columns hold them (a name cut
// to 20 characters, a quantity rounded and held).
std::string areaRowText(const AreaRow& row);
// What a list shows of a row: its text, of which a row longer than this
// shows only this much (no list row shows more than a few thousand
// characters); the row keeps its whole line, and writes it so.
inline constexpr std::size_t kShownRowLimit = std::size_t{64} * 1024;
std::string areaRowShown(const AreaRow& row);
std::string areaRowSystem(std::string_view row);
double areaRowQuantity(std::string_view row);

// ---- room rows ("<room>.rfs") -----------------------------------------------
// Columns 1-21 the system name, 22-32 the surface name, 33-46 the quantity
// right-aligned, a blank in 47, the takeoff units from column 48.
inline constexpr std::size_t kRoomNameColumns = 20;
inline constexpr std::size_t kRoomSurfaceColumns = 10;
inline constexpr std::size_t kRoomQuantityColumns = 14;
inline constexpr double kRoomQuantityMax = 99999999999999.0;  // 14 digits
inline constexpr double kRoomQuantityMin = -9999999999999.0;  // "-" and 13 digits
// The quantity of a new room row.
inline constexpr std::string_view kNewRoomQuantity = "0";

// A row from its parts; quantityText is right-aligned in its 14 columns.
// Names longer than their columns are cut (system 20, surface 10) and a
// quantity text longer than 14 characters is written again from its value
// so that every column stays in place.
std::string roomRow(std::string_view system, std::string_view surface, std::string_view quantityText,
                    std::string_view units);
// A quantity as number text that fits the 14 columns: at most 15
// significant digits, and fewer decimal places when the text would not fit
// (a quantity too small to show is 0); held within the columns' range.
std::string roomQuantityText(double quantity);

struct RoomRow {
    std::string system;        // columns 1-20, blanks trimmed
    std::string surface;       // columns 22-32, blanks trimmed
    std::string quantityText;  // columns 32-46, blanks trimmed
    double quantity = 0;       // the numeric value of columns 33-46
    std::string units;         // column 48 on, blanks trimmed
};
RoomRow parseRoomRow(std::string_view row);

// A line of a room as the open project holds it: its parts, and the text it
// was read from. The text is what the line writes as long as the parts are
// still the ones it reads as, so a line written by hand (other spacing,
// blanks at the end) is saved again byte for byte; a line whose parts
// changed writes its columns. A line with no parts is a place kept open in
// the room, written as "" (never stored in the file).
struct RoomLine {
    std::string system;        // columns 1-20
    std::string surface;       // columns 22-32
    std::string quantityText;  // columns 32-46 as written ("0" for a new line)
    double quantity = 0;       // the numeric value of columns 33-46
    std::string units;         // column 48 on
    std::string asRead;        // the text the line was read from, "" for none

    bool isOpenPlace() const;
    bool operator==(const RoomLine&) const = default;
};
// A line made here: its row (see roomRow) as read back, so its parts are
// what its columns hold (names cut to their columns).
RoomLine roomLine(std::string_view system, std::string_view surface, std::string_view quantityText,
                  std::string_view units);
RoomLine parseRoomLine(std::string_view text);
// The line's text: parseRoomLine(text) gives back text, whatever it was.
std::string roomLineText(const RoomLine& line);
std::vector<RoomLine> parseRoomLines(const std::vector<std::string>& texts);
std::vector<std::string> roomLineTexts(const std::vector<RoomLine>& lines);

// ---- finding a system's row ---------------------------------------------
// The first row that is blank or whose system name is `system` (an equal
// name only: "Paint" does not find "Paint Ceiling"); rows.size() when
// there is none. Area rows and room rows alike (both start with the name).
std::size_t findSystemRow(const std::vector<std::string>& rows, std::string_view system);
// The same over an area's rows as read.
std::size_t findAreaRow(const std::vector<AreaRow>& rows, std::string_view system);

// ---- adding an entry ------------------------------------------------------
// Entries and heights are box texts, read by their numeric value (a
// thousands comma before three digits is skipped: "1,234.5" is 1234.5).
//
// Takeoff by areas: every quantity is a whole number, rounded half up at
// each entry: linear and count rows add the entry, area rows add entry x
// height (or width).
double areaTakeoffQuantity(UnitClass units, double current, std::string_view entry, std::string_view height);
// Room finish schedule walk: linear and count rows add the entry unrounded;
// area rows add entry x height (or width), rounded half up to a whole number.
double roomTakeoffQuantity(UnitClass units, double current, std::string_view entry, std::string_view height);

// The value of an entry box ("" and letters are 0).
double entryValue(std::string_view text);

// The hidden list of entries made for a row: a linear or count entry
// right-aligned in 10 characters (a longer text unchanged); an area entry as
// height & " X " & length.
std::string lengthsEntry(std::string_view entry);
std::string heightLengthsEntry(std::string_view height, std::string_view entry);

// Surfaces that ask for a width instead of the room height: "CLNG",
// "CEILING", "FLR", "FLOOR", compared in upper case.
bool isWidthSurface(std::string_view surface);

// The next room or area name when AutoRoom is on: the last two characters
// read as a number plus one replace as many trailing characters as the new
// number text has (one or two): "109" -> "110", "Room 9" -> "Room10",
// "199" -> "100", "Office" -> "Offic1", "A" -> "1", "B1" -> "B1".
std::string nextAutoRoomName(std::string_view name);

}  // namespace brevan::takeoff
