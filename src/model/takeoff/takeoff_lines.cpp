/*
 * Builds and reads the fixed-column text of area rows and room lines, and works out what an entry
 * adds to a quantity. An area row is the system name in its columns, the quantity right-aligned to
 * end at kAreaQuantityEnd, a blank, then the units; a room row is padded name and surface columns,
 * a right-aligned quantity column, a blank, then the units. Parsed rows keep the text they were
 * read from, and areaRowText and roomLineText give that text back unchanged while it still reads
 * as the held values, rebuilding the columns only when a value has changed. Quantities are held
 * within each kind's minimum and maximum.
 */
#include "model/takeoff/takeoff_lines.h"

#include <cmath>

#include "common/numbers.h"
#include "common/text.h"

namespace brevan::takeoff {

namespace {

// A quantity kept within what its columns can show; NaN is 0.
double held(double value, double low, double high) {
    // NaN is tested first because every comparison with it is false, so it would pass the range
    // tests and come back as NaN.
    if (std::isnan(value)) return 0.0;
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

std::string columns(std::string_view row, std::size_t first, std::size_t count = std::string_view::npos) {
    // A start past the end gives an empty text rather than letting substr throw.
    if (first >= row.size()) return {};
    return std::string(row.substr(first, count));
}
// The same where the row stands (a long row's tail is not copied to be looked at).
std::string_view columnsView(std::string_view row, std::size_t first, std::size_t count = std::string_view::npos) {
    if (first >= row.size()) return {};
    return row.substr(first, count);
}

}  // namespace

// ---- area rows ----

std::string areaRow(std::string_view system, double quantity, std::string_view units) {
    const std::string name = leftOf(system, kAreaNameColumns);
    const std::string q = numberText(roundHalfUp(held(quantity, kAreaQuantityMin, kAreaQuantityMax)));
    std::string row = name;
    // Blanks fill from the end of the name up to kAreaQuantityEnd less the quantity's length, so
    // the quantity always ends at kAreaQuantityEnd; the quantity is held in range before it is
    // rounded.
    row.append(kAreaQuantityEnd - name.size() - q.size(), ' ');
    row += q;
    row += ' ';
    row += units;
    return row;
}

std::string areaRowSystem(std::string_view row) { return trimmed(columnsView(row, 0, kAreaNameColumns)); }

// The quantity is read from the columns between the name and kAreaQuantityEnd and held to the same
// range areaRow writes with.
double areaRowQuantity(std::string_view row) {
    return held(takeoffValue(columnsView(row, kAreaNameColumns, kAreaQuantityEnd - kAreaNameColumns)), kAreaQuantityMin,
                kAreaQuantityMax);
}

AreaRow parseAreaRow(std::string_view row) { return parseAreaRow(std::string(row)); }

AreaRow parseAreaRow(std::string&& row) {
    AreaRow parsed;
    // The text is moved into the row first and the system and quantity are read from it; units is
    // built from that same shared text and its trimmed tail after kAreaQuantityEnd.
    parsed.asRead = SharedText(std::move(row));
    const std::string& line = parsed.asRead;
    parsed.system = areaRowSystem(line);
    parsed.quantity = areaRowQuantity(line);
    parsed.units = TextPart(parsed.asRead, trimmedView(columnsView(line, kAreaQuantityEnd)));
    // A blank line still parses but is marked blank, and areaRowText then gives an empty line for
    // it.
    parsed.blank = isBlank(line);
    return parsed;
}

AreaRow makeAreaRow(std::string_view system, double quantity, std::string_view units) {
    AreaRow row;
    row.system = system;
    row.quantity = quantity;
    row.units = units;
    return row;
}

AreaRow blankAreaRow() {
    AreaRow row;
    row.blank = true;
    return row;
}

namespace {

// Whether the row is still what the line it was read from says.
bool saysAsRead(const AreaRow& row) {
    // (the line read compared by its fields where it stands)
    const std::string_view read = row.asRead;
    // The row is unchanged when its line is not blank and system, quantity and units all read back
    // equal from it; that line is then written as read, keeping spacing areaRow would not
    // reproduce.
    return !isBlank(read) && areaRowSystem(read) == row.system && areaRowQuantity(read) == row.quantity &&
           trimmedView(columnsView(read, kAreaQuantityEnd)) == row.units.view();
}

}  // namespace

std::string areaRowText(const AreaRow& row) {
    if (row.blank) return {};
    if (saysAsRead(row)) return row.asRead;
    return areaRow(row.system, row.quantity, row.units);
}

std::string areaRowShown(const AreaRow& row) {
    if (row.blank) return {};
    // The shown text is cut to kShownRowLimit characters, whether read or rebuilt.
    if (saysAsRead(row)) return std::string(std::string_view(row.asRead).substr(0, kShownRowLimit));
    std::string text = areaRow(row.system, row.quantity, row.units);
    if (text.size() > kShownRowLimit) text.resize(kShownRowLimit);
    return text;
}

// ---- room rows ----

std::string roomQuantityText(double quantity) {
    const double q = held(quantity, kRoomQuantityMin, kRoomQuantityMax);
    std::string text = numberText(q);
    // Too long: fewer decimal places, down to a whole number (which fits,
    // the quantity being held within the columns' range).
    for (int places = 13; text.size() > kRoomQuantityColumns && places >= 0; --places) {
        const double scale = std::pow(10.0, places);
        text = numberText(std::round(q * scale) / scale);
    }
    return text;
}

std::string roomRow(std::string_view system, std::string_view surface, std::string_view quantityText,
                    std::string_view units) {
    std::string row = padded(leftOf(system, kRoomNameColumns), kRoomNameColumns + 1);
    row += padded(leftOf(surface, kRoomSurfaceColumns), kRoomSurfaceColumns + 1);
    // A quantity text too long for its column is read as a number and rewritten shorter by
    // roomQuantityText; one that fits is kept as typed, right-aligned.
    if (quantityText.size() > kRoomQuantityColumns)
        row += rightAligned(roomQuantityText(takeoffValue(quantityText)), kRoomQuantityColumns);
    else
        row += rightAligned(quantityText, kRoomQuantityColumns);
    row += ' ';
    row += units;
    return row;
}

RoomRow parseRoomRow(std::string_view row) {
    RoomRow r;
    r.system = trimmed(columns(row, 0, kRoomNameColumns));
    // The parts are read at fixed columns: surface from 21 for 11, quantity text from 31 for 15,
    // the number from 32 for kRoomQuantityColumns, units from 47 to the end.
    r.surface = trimmed(columns(row, 21, 11));
    r.quantityText = trimmed(columns(row, 31, 15));
    r.quantity = held(takeoffValue(columns(row, 32, kRoomQuantityColumns)), kRoomQuantityMin, kRoomQuantityMax);
    r.units = trimmed(columns(row, 47));
    return r;
}

namespace {
bool sameParts(const RoomRow& read, const RoomLine& line) {
    return read.system == line.system && read.surface == line.surface && read.quantityText == line.quantityText &&
           read.quantity == line.quantity && read.units == line.units;
}
}  // namespace

bool RoomLine::isOpenPlace() const {
    // A line with every part empty and quantity 0 is a place kept open; roomLineText gives it as
    // an empty line unless it still matches the text it was read from.
    return system.empty() && surface.empty() && quantityText.empty() && quantity == 0 && units.empty();
}

RoomLine roomLine(std::string_view system, std::string_view surface, std::string_view quantityText,
                  std::string_view units) {
    return parseRoomLine(roomRow(system, surface, quantityText, units));
}

RoomLine parseRoomLine(std::string_view text) {
    RoomRow r = parseRoomRow(text);
    return RoomLine{std::move(r.system), std::move(r.surface), std::move(r.quantityText),
                    r.quantity,          std::move(r.units),   std::string(text)};
}

std::string roomLineText(const RoomLine& line) {
    // An unchanged line keeps its read text exactly; only a changed one is rebuilt from its parts.
    if (sameParts(parseRoomRow(line.asRead), line)) return line.asRead;
    if (line.isOpenPlace()) return {};
    return roomRow(line.system, line.surface, line.quantityText, line.units);
}

std::vector<RoomLine> parseRoomLines(const std::vector<std::string>& texts) {
    std::vector<RoomLine> lines;
    lines.reserve(texts.size());
    for (const std::string& text : texts) lines.push_back(parseRoomLine(text));
    return lines;
}

std::vector<std::string> roomLineTexts(const std::vector<RoomLine>& lines) {
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const RoomLine& line : lines) texts.push_back(roomLineText(line));
    return texts;
}

std::size_t findSystemRow(const std::vector<std::string>& rows, std::string_view system) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (isBlank(rows[i]) || trimmed(columns(rows[i], 0, 20)) == system) return i;
    return rows.size();
}

std::size_t findAreaRow(const std::vector<AreaRow>& rows, std::string_view system) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].blank || rows[i].system == system) return i;
    return rows.size();
}

// ---- entries ----

double entryValue(std::string_view text) { return takeoffValue(text); }

double areaTakeoffQuantity(UnitClass units, double current, std::string_view entry, std::string_view height) {
    // With area units the entry is multiplied by the height before it is added: entry "3", height
    // "2.5" and current 10 give 17.5 before rounding half up and holding.
    const double added = units == UnitClass::Area ? entryValue(entry) * entryValue(height) : entryValue(entry);
    return held(roundHalfUp(added + current), kAreaQuantityMin, kAreaQuantityMax);
}

double roomTakeoffQuantity(UnitClass units, double current, std::string_view entry, std::string_view height) {
    if (units == UnitClass::Area)
        return held(roundHalfUp(entryValue(entry) * entryValue(height) + current), kRoomQuantityMin, kRoomQuantityMax);
    // With other units the height is not used and the sum is rounded by round15, not roundHalfUp.
    return held(round15(current + entryValue(entry)), kRoomQuantityMin, kRoomQuantityMax);
}

std::string lengthsEntry(std::string_view entry) { return rightAligned(entry, 10); }

std::string heightLengthsEntry(std::string_view height, std::string_view entry) {
    std::string out(height);
    out += " X ";
    out += entry;
    return out;
}

bool isWidthSurface(std::string_view surface) {
    const std::string s = upperCase(surface);
    // Upper-cased first, so any case of these four names counts as a ceiling or floor surface.
    return s == "CLNG" || s == "CEILING" || s == "FLR" || s == "FLOOR";
}

std::string nextAutoRoomName(std::string_view name) {
    // The name's last two characters are read as a number and one added: "Room 09" gives 10 and
    // becomes "Room 10"; "Room 99" gives 100, cut to "00", so "Room 00".
    const std::string tail = name.size() < 2 ? std::string(name) : rightOf(name, 2);
    std::string t = numberText(takeoffValue(tail) + 1);
    if (t.size() > 2) t = rightOf(t, 2);
    // A name shorter than the new number is replaced by the number alone.
    if (name.size() < t.size()) return t;
    return std::string(name.substr(0, name.size() - t.size())) + t;
}

}  // namespace brevan::takeoff
