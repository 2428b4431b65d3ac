// Takeoff rows: their columns, reading them back, and adding entries.
#include "model/takeoff/takeoff_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brevan::takeoff {
namespace {

// This gives n spaces, so that the padding in expected rows can be counted.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// ---- area rows ----

TEST(AreaRow, QuantityEndsInColumn35) {
    struct Case {
        std::string system;
        double quantity;
        std::string units;
        std::string row;
    };
    // This name exactly fills the 20 name columns, so the quantity field (columns 21-35) holds
    // only the right-aligned number.
    const std::string twenty = "Drywall Level 5 Wall";  // 20 characters
    // The quantity is right-aligned so that its last digit is in column 35: "Paint" (5) + 29
    // blanks + "0" makes 35 characters, and "Base" + 28 + "-12" also makes 35. One blank and the
    // units follow; empty units still leave the blank. -0.0 is written as "0", and 2.5 is rounded
    // to "3".
    const Case cases[] = {
        {"Paint", 0, "SF", "Paint" + blanks(29) + "0 SF"},   {"Paint", 1250, "SF", "Paint" + blanks(26) + "1250 SF"},
        {twenty, 0, "SF", twenty + blanks(14) + "0 SF"},     {"Base", -12, "LF", "Base" + blanks(28) + "-12 LF"},
        {"Base", 7, "", "Base" + blanks(30) + "7 "},         {"Paint", -0.0, "SF", "Paint" + blanks(29) + "0 SF"},
        {"Paint", 2.5, "SF", "Paint" + blanks(29) + "3 SF"},
    };
    for (const Case& c : cases) {
        const std::string row = areaRow(c.system, c.quantity, c.units);
        EXPECT_EQ(row, c.row) << c.system << " " << c.quantity;
        // Index 34 is column 35.
        EXPECT_NE(row[34], ' ') << "column 35 holds the last digit";
        EXPECT_EQ(row[35], ' ');
    }
    // A new row, as the takeoff by areas makes it: quantity 0.
    EXPECT_EQ(areaRowText(makeAreaRow("Paint", 0, "SF")).size(), 38u);
    EXPECT_EQ(areaRowText(makeAreaRow("Paint", 0, "SF")), areaRow("Paint", 0, "SF"));
}

TEST(AreaRow, OutsizedPartsKeepTheColumns) {
    // A name past its 20 columns is cut; a quantity past 15 columns is held.
    EXPECT_EQ(areaRow("Drywall Level 5 Walls Type X", 12, "SF"), "Drywall Level 5 Wall" + blanks(13) + "12 SF");
    // A value too large for 15 columns is written as the largest that fits: fifteen nines, or a
    // minus sign and fourteen nines. Infinity is written like a large value, and NaN as 0.
    EXPECT_EQ(areaRow("Paint", 1e20, "SF"), "Paint" + blanks(15) + "999999999999999 SF");
    EXPECT_EQ(areaRow("Paint", -1e20, "SF"), "Paint" + blanks(15) + "-99999999999999 SF");
    EXPECT_EQ(areaRow("Paint", std::numeric_limits<double>::infinity(), "SF"),
              "Paint" + blanks(15) + "999999999999999 SF");
    EXPECT_EQ(areaRow("Paint", std::nan(""), "SF"), "Paint" + blanks(29) + "0 SF");
}

// Reading goes by columns. A grouping comma is accepted ("1,234" is 1234), and a row with only a
// name, or with "abc" where the number goes, gives 0 and no units. An exponent that overflows is
// held at the field's largest value. The single-field readers agree with parseAreaRow.
TEST(AreaRow, ReadByColumn) {
    struct Case {
        std::string row;
        std::string system;
        double quantity;
        std::string units;
    };
    const Case cases[] = {
        {"Paint" + blanks(26) + "1250 SF", "Paint", 1250, "SF"},
        {"Paint Ceiling" + blanks(21) + "0 SF", "Paint Ceiling", 0, "SF"},
        {"Base" + blanks(28) + "-12 LF", "Base", -12, "LF"},
        {"Base" + blanks(30) + "7", "Base", 7, ""},
        {"Paint" + blanks(25) + "1,234 SF", "Paint", 1234, "SF"},
        {"", "", 0, ""},
        {"Paint", "Paint", 0, ""},
        {"Paint" + blanks(20) + "abc", "Paint", 0, ""},
        {"Paint" + blanks(15) + "1e999999999999 SF", "Paint", 999999999999999.0, "SF"},
    };
    for (const Case& c : cases) {
        AreaRow r = parseAreaRow(c.row);
        EXPECT_EQ(r.system, c.system) << c.row;
        EXPECT_EQ(r.quantity, c.quantity) << c.row;
        EXPECT_EQ(r.units, c.units) << c.row;
        EXPECT_EQ(areaRowSystem(c.row), c.system);
        EXPECT_EQ(areaRowQuantity(c.row), c.quantity);
    }
    // Columns 22-35 give the same number as 21-35.
    const std::string row = areaRow("Paint", 1250, "SF");
    EXPECT_EQ(parseAreaRow(row).quantity, 1250);
    EXPECT_EQ(parseAreaRow(areaRow("Paint", 1250, "SF")).units, "SF");
}

// If a row is read and not changed, areaRowText gives back the line byte for byte, whatever its
// spacing. That holds for tabs, a name past 20 columns, an overflowing number and text after the
// units. blank is set only for the empty line.
TEST(AreaRow, ALineReadIsWrittenAgainAsItWas) {
    // Lines as an area file gives them (outer blanks dropped): made by the
    // program, blank, and odd ones a hand or another program wrote.
    const std::string lines[] = {
        areaRow("Paint", 1250, "SF"),
        areaRow("Drywall Level 5 Wall", 0, "SF"),
        "",
        "Paint 12 SF",
        "Paint" + blanks(20) + "1,234" + blanks(3) + "SF",
        "Base" + blanks(28) + "12.5 LF",
        "Base" + blanks(30) + "7",
        "Base\t\t12 LF",
        "Paint" + blanks(20) + "abc",
        "Drywall Level 5 Walls Type X      12 SF",
        "Paint" + blanks(15) + "1e999999999999 SF",
        "Door" + blanks(30) + "3 EA  , \"x\"",
    };
    for (const std::string& line : lines) {
        const AreaRow row = parseAreaRow(line);
        EXPECT_EQ(areaRowText(row), line);
        EXPECT_EQ(row.blank, line.empty()) << line;
        EXPECT_EQ(row.system, areaRowSystem(line));
        EXPECT_EQ(row.quantity, areaRowQuantity(line));
    }
}

// A row that is new or changed is written by areaRow in its columns. "Paint 12 SF" has no number
// in the quantity columns, so its whole text is the system and a new quantity is written after it.
// Setting a value back to what was read leaves the line as read, so assignments alone do not count
// as a change.
TEST(AreaRow, AChangedOrNewRowIsWrittenInItsColumns) {
    struct Case {
        AreaRow row;
        std::string line;
    };
    // This parses a line and applies one edit, so the row still carries the text it was read from.
    const auto changed = [](const std::string& line, auto change) {
        AreaRow row = parseAreaRow(line);
        change(row);
        return row;
    };
    const Case cases[] = {
        {makeAreaRow("Paint", 0, "SF"), areaRow("Paint", 0, "SF")},
        {makeAreaRow("Paint", 2.5, "SF"), areaRow("Paint", 3, "SF")},
        {changed("Paint 12 SF", [](AreaRow& r) { r.quantity = 13; }), areaRow("Paint 12 SF", 13, "")},
        {changed("Base" + blanks(26) + "12.5 LF", [](AreaRow& r) { r.quantity = 20; }), areaRow("Base", 20, "LF")},
        {changed("Base" + blanks(28) + "12 LF", [](AreaRow& r) { r.units = "SF"; }), areaRow("Base", 12, "SF")},
        {changed("Base" + blanks(28) + "12 LF", [](AreaRow& r) { r.system = "Trim"; }), areaRow("Trim", 12, "LF")},
        // A change undone: the line as read.
        {changed("Paint 12 SF",
                 [](AreaRow& r) {
                     r.quantity = 5;
                     r.quantity = 0;
                 }),
         "Paint 12 SF"},
        {blankAreaRow(), ""},
        {changed(areaRow("Base", 12, "LF"), [](AreaRow& r) { r = blankAreaRow(); }), ""},
        {changed("", [](AreaRow& r) { r = makeAreaRow("Door", 0, "EA"); }), areaRow("Door", 0, "EA")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(areaRowText(c.row), c.line) << c.row.system << " " << c.row.quantity;
        // Writing the row, reading it back and writing it again must give the same line.
        const AreaRow again = parseAreaRow(areaRowText(c.row));
        EXPECT_EQ(areaRowText(again), c.line) << "read back, the same line";
    }
}

// ---- room rows ----

TEST(RoomRow, FixedColumns) {
    // The system takes columns 1-20 and a blank, the surface columns 22-31 and a blank, the
    // quantity is right-aligned in columns 33-46, then a blank and the units: 5 + 16, then 7 + 4,
    // then 13 + "0" make 46 characters.
    const std::string row = roomRow("Paint", "CEILING", kNewRoomQuantity, "SF");
    EXPECT_EQ(row, "Paint" + blanks(16) + "CEILING" + blanks(4) + blanks(13) + "0 SF");
    EXPECT_EQ(row.substr(32, 14), blanks(13) + "0") << "columns 33-46";
    EXPECT_EQ(row[46], ' ');
    EXPECT_EQ(row.substr(47), "SF");

    const std::string twenty = "Drywall Level 5 Wall";
    // With a full name and a full surface, the only separators are the blanks at indices 20 and
    // 31.
    const std::string full = roomRow(twenty, "WALLS NRTH", "16.86", "SF");
    EXPECT_EQ(full, twenty + " WALLS NRTH " + blanks(9) + "16.86 SF");
    EXPECT_EQ(full[20], ' ');
    EXPECT_EQ(full[31], ' ');

    // Outsized names are cut to their columns, a long quantity text written again.
    EXPECT_EQ(roomRow("Drywall Level 5 Walls X", "CEILINGS ALL", "5", "SF"),
              "Drywall Level 5 Wall CEILINGS A " + blanks(13) + "5 SF");
    EXPECT_EQ(roomRow("Paint", "", "1234.56789012345", "LF").substr(32, 14), "1234.567890123");
}

// Expected texts have no zero before the point and no trailing zeros. 12.3 + 4.56 shows as "16.86"
// without binary noise, and ±5e-34 shows as "0". Long values are cut to fit. Large values become
// fourteen nines, or a minus and thirteen nines, infinity is written like a large value, and NaN
// as "0".
TEST(RoomRow, QuantityText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {0.5, ".5"},
        {-2.5, "-2.5"},
        {16.86, "16.86"},
        {12.3 + 4.56, "16.86"},
        {124, "124"},
        {1234.56789012345, "1234.567890123"},
        {0.000123456789012345, ".000123456789"},
        {5e-34, "0"},
        {-5e-34, "0"},
        {-1234.56789012345, "-1234.56789012"},
        {1e20, "99999999999999"},
        {-1e20, "-9999999999999"},
        {std::numeric_limits<double>::infinity(), "99999999999999"},
        {std::nan(""), "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roomQuantityText(c.value), c.text) << c.value;
        // No text may be longer than the quantity columns.
        EXPECT_LE(roomQuantityText(c.value).size(), kRoomQuantityColumns);
    }
}

// quantityText keeps the comma as written, while quantity holds the value it reads. A row that is
// only a name leaves the other parts empty and the quantity 0.
TEST(RoomRow, ReadByColumn) {
    RoomRow r = parseRoomRow(roomRow("Paint", "CEILING", "1,234.5", "SF"));
    EXPECT_EQ(r.system, "Paint");
    EXPECT_EQ(r.surface, "CEILING");
    EXPECT_EQ(r.quantityText, "1,234.5");
    EXPECT_EQ(r.quantity, 1234.5);
    EXPECT_EQ(r.units, "SF");

    r = parseRoomRow("Paint");
    EXPECT_EQ(r.system, "Paint");
    EXPECT_EQ(r.surface, "");
    EXPECT_EQ(r.quantity, 0);
    EXPECT_EQ(r.units, "");
    r = parseRoomRow("");
    EXPECT_EQ(r.system, "");

    // The quantity of a row kept when its surface changes: columns 32-46.
    const std::string old = roomRow("Paint", "WALLS", roomQuantityText(95), "SF");
    // A quantity read and written again gives the same row as the text made from 95, so a surface
    // change keeps the quantity.
    EXPECT_EQ(roomRow("Paint", "CEILING", parseRoomRow(old).quantityText, "SF"),
              roomRow("Paint", "CEILING", "95", "SF"));
}

// A room's lines as the open project holds them: every text read gives
// back the same text, however it was spaced, until a part changes.
TEST(RoomLine, EveryTextReadIsWrittenAgainAsItWas) {
    struct Case {
        std::string text;
        std::string system, surface, quantityText;
        double quantity;
        std::string units;
        bool openPlace;
    };
    // This row is made in its columns and is used plain and with trailing blanks.
    const std::string wall = roomRow("Wall", "N", "178", "SF");
    // Blank or whitespace-only text is an open place. A hand-typed or tab-separated line has no
    // columns, so all of it is the system. The parts are trimmed but the text is kept. With 25
    // X's, the system takes the first 20, column 21 is skipped, and the surface starts at column
    // 22 ("XXXX S").
    const Case cases[] = {
        {"", "", "", "", 0, "", true},
        {"     ", "", "", "", 0, "", true},
        {blanks(60), "", "", "", 0, "", true},
        {wall, "Wall", "N", "178", 178, "SF", false},
        {roomRow("Paint Ceiling", "CLNG", "1,234.5", "SF"), "Paint Ceiling", "CLNG", "1,234.5", 1234.5, "SF", false},
        {"Wall N 12 SF", "Wall N 12 SF", "", "", 0, "", false},  // a line typed by hand, single-spaced
        {"  Base" + blanks(16) + "E" + blanks(22) + "7 LF  ", "Base", "E", "7", 7, "LF", false},
        {"Base\t\t\tLF", "Base\t\t\tLF", "", "", 0, "", false},
        {wall + "   ", "Wall", "N", "178", 178, "SF", false},  // trailing blanks
        {std::string(25, 'X') + " S", std::string(20, 'X'), "XXXX S", "", 0, "", false},
        {roomRow("Door", "", "2", "EA"), "Door", "", "2", 2, "EA", false},
    };
    for (const Case& c : cases) {
        const RoomLine line = parseRoomLine(c.text);
        EXPECT_EQ(line.system, c.system) << '[' << c.text << ']';
        EXPECT_EQ(line.surface, c.surface) << '[' << c.text << ']';
        EXPECT_EQ(line.quantityText, c.quantityText) << '[' << c.text << ']';
        EXPECT_EQ(line.quantity, c.quantity) << '[' << c.text << ']';
        EXPECT_EQ(line.units, c.units) << '[' << c.text << ']';
        EXPECT_EQ(line.isOpenPlace(), c.openPlace) << '[' << c.text << ']';
        EXPECT_EQ(roomLineText(line), c.text) << "byte for byte";
    }
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(c.text);
    // Reading and writing whole lists gives back the same texts.
    EXPECT_EQ(roomLineTexts(parseRoomLines(texts)), texts);
}

// Once the surface changes, the line is written by columns from its trimmed parts. On a
// single-spaced line the quantity column comes from quantityText, which is empty, so setting
// quantity to 1 writes the whole text as the system and nothing else.
TEST(RoomLine, AChangedLineWritesItsColumns) {
    RoomLine line = parseRoomLine("  Base" + blanks(16) + "E" + blanks(22) + "7 LF  ");
    line.surface = "W";
    EXPECT_EQ(roomLineText(line), roomRow("Base", "W", "7", "LF")) << "a new surface: the line by column";
    line = parseRoomLine("Wall N 12 SF");
    line.quantity = 1;
    EXPECT_EQ(roomLineText(line), roomRow("Wall N 12 SF", "", "", "")) << "any part changed";

    // Made here: the columns, as the windows always wrote them.
    EXPECT_EQ(roomLineText(roomLine("Wall", "N", kNewRoomQuantity, "SF")), roomRow("Wall", "N", "0", "SF"));
    // roomLine reads its quantity text, comma included, into quantity.
    EXPECT_EQ(roomLine("Base", "N", "1,246.75", "LF").quantity, 1246.75);
    EXPECT_EQ(roomLineText(roomLine("Drywall Level 5 Walls X", "CEILINGS ALL", "5", "SF")),
              roomRow("Drywall Level 5 Walls X", "CEILINGS ALL", "5", "SF"));
    // A place kept open is an empty line, whatever it was read from.
    EXPECT_EQ(roomLineText(RoomLine{}), "");
    // Clearing every part of a row that was read makes it an open place, written as "".
    line = parseRoomLine(roomRow("Wall", "N", "0", "SF"));
    line.system = line.surface = line.quantityText = line.units = "";
    line.quantity = 0;
    EXPECT_TRUE(line.isOpenPlace());
    EXPECT_EQ(roomLineText(line), "");
}

// The search matches the system column exactly, so "Paint" passes over "Paint Ceiling". With no
// match it returns the first blank row, or else rows.size(); an empty list gives 0. Room rows are
// searched by the same system column.
TEST(TakeoffRows, FindTheSystemsRowOrAFreePlace) {
    const std::vector<std::string> rows = {areaRow("Paint Ceiling", 5, "SF"), areaRow("Paint", 7, "SF")};
    EXPECT_EQ(findSystemRow(rows, "Paint"), 1u) << "a name that begins another finds only its own row";
    EXPECT_EQ(findSystemRow(rows, "Paint Ceiling"), 0u);
    EXPECT_EQ(findSystemRow({areaRow("Paint Ceiling", 5, "SF")}, "Paint"), 1u) << "none: the end";
    EXPECT_EQ(findSystemRow({areaRow("Base", 5, "LF"), "", areaRow("Paint", 1, "SF")}, "Paint"), 1u)
        << "a blank row first";
    EXPECT_EQ(findSystemRow({roomRow("Base", "WALLS", "0", "LF"), roomRow("Paint", "CLNG", "0", "SF")}, "Paint"), 1u);
    EXPECT_EQ(findSystemRow({}, "Paint"), 0u);

    // The rows as read find the same row as their lines.
    const std::vector<std::vector<std::string>> areas = {
        rows, {areaRow("Base", 5, "LF"), "", areaRow("Paint", 1, "SF")}, {"Paint 12 SF", "Paint"}, {}};
    // findAreaRow over parsed rows must agree with findSystemRow over their lines, including a
    // hand line whose system is all of its text.
    for (const std::vector<std::string>& lines : areas) {
        std::vector<AreaRow> read;
        read.reserve(lines.size());
        for (const std::string& line : lines) read.push_back(parseAreaRow(line));
        for (const char* system : {"Paint", "Paint Ceiling", "Base", "Door"})
            EXPECT_EQ(findAreaRow(read, system), findSystemRow(lines, system)) << system;
    }
}

// ---- entries ----

TEST(TakeoffQuantity, AreaWindowRoundsEveryEntry) {
    struct Case {
        UnitClass units;
        double current;
        const char* entry;
        const char* height;
        double result;
    };
    // Linear and Count add the entry; Area adds entry × height; the result is a whole number. For
    // example 84 + 3.2 × 8 = 109.6, which becomes 110. Count ignores the height (3 + 2 = 5). -2.5
    // gives -2 and 1234.5 gives 1235, so halves go up. A height that is not a number gives 0, and
    // a product too large to hold is held at kAreaQuantityMax or kAreaQuantityMin.
    const Case cases[] = {
        {UnitClass::Linear, 0, "12.4", "", 12},
        {UnitClass::Linear, 12, "7.3", "", 19},
        {UnitClass::Count, 3, "2", "9", 5},
        {UnitClass::Area, 0, "10.5", "8", 84},
        {UnitClass::Area, 84, "3.2", "8", 110},
        {UnitClass::Linear, 0, "-2.5", "", -2},
        {UnitClass::Linear, 10, "-3", "", 7},
        {UnitClass::Linear, 0, "1,234.5", "", 1235},
        {UnitClass::Area, 0, "1,234.5", "2", 2469},
        {UnitClass::Area, 0, "12", "abc", 0},
        {UnitClass::Area, 0, "99999999999", "99999999999", kAreaQuantityMax},
        {UnitClass::Area, 0, "-99999999999", "99999999999", kAreaQuantityMin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(areaTakeoffQuantity(c.units, c.current, c.entry, c.height), c.result)
            << c.current << " + " << c.entry << " x " << c.height;
}

TEST(TakeoffQuantity, RoomWalkAddsLengthsAsTheyAre) {
    struct Case {
        UnitClass units;
        double current;
        const char* entry;
        const char* height;
        double result;
    };
    // Linear and Count entries are added without rounding: 0.1 + .2 compares equal to 0.3, and
    // "1,23" reads as 1. An area product is rounded: 10.5 × 9 = 94.5 becomes 95, and 95 + 29.25
    // becomes 124. A large Linear entry is kept whole, while an Area product is held at
    // kRoomQuantityMax.
    const Case cases[] = {
        {UnitClass::Linear, 12.3, "4.56", "", 16.86},
        {UnitClass::Count, 2, "3", "", 5},
        {UnitClass::Linear, 0, "1,234.5", "", 1234.5},
        {UnitClass::Linear, 0, "1,23", "", 1},
        {UnitClass::Linear, 0.1, ".2", "", 0.3},
        {UnitClass::Area, 0, "10.5", "9", 95},
        {UnitClass::Area, 95, "3.25", "9", 124},
        {UnitClass::Area, 0, "-2.5", "1", -2},
        {UnitClass::Area, 0, "12.5", "1", 13},
        {UnitClass::Linear, 0, "99999999999", "", 99999999999},
        {UnitClass::Area, 0, "99999999999", "99999999999", kRoomQuantityMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomTakeoffQuantity(c.units, c.current, c.entry, c.height), c.result)
            << c.current << " + " << c.entry << " x " << c.height;
    EXPECT_EQ(roomQuantityText(roomTakeoffQuantity(UnitClass::Linear, 12.3, "4.56", "")), "16.86");
}

TEST(TakeoffEntries, ListedAsEntered) {
    // An entry is right-aligned in 10 columns, a longer one is kept whole, and an empty one gives
    // 10 blanks.
    EXPECT_EQ(lengthsEntry("12.5"), "      12.5");
    EXPECT_EQ(lengthsEntry("1,234.5"), "   1,234.5");
    EXPECT_EQ(lengthsEntry("12345678901"), "12345678901");
    EXPECT_EQ(lengthsEntry(""), blanks(10));
    EXPECT_EQ(heightLengthsEntry("8", "10.5"), "8 X 10.5");
    EXPECT_EQ(entryValue("1,234.5"), 1234.5);
    EXPECT_EQ(entryValue(""), 0);
}

// Only CLNG, CEILING, FLR and FLOOR count, in any case. Plurals, a leading blank and other
// abbreviations do not.
TEST(TakeoffEntries, WidthSurfaces) {
    for (const char* s : {"CLNG", "CEILING", "FLR", "FLOOR", "ceiling", "Floor", "clng"})
        EXPECT_TRUE(isWidthSurface(s)) << s;
    for (const char* s : {"", "WALLS", "CEILINGS", "FLOORS", " FLR", "CLG"}) EXPECT_FALSE(isWidthSurface(s)) << s;
}

TEST(AutoRoom, NextName) {
    struct Case {
        const char* name;
        const char* next;
    };
    // Each case pairs a room name with the name expected next, as the table gives it.
    const Case cases[] = {
        {"101", "102"},
        {"109", "110"},
        {"Room 9", "Room10"},
        {"199", "100"},
        {"Office", "Offic1"},
        {"A", "1"},
        {"B1", "B1"},
        {"Room 1", "Room 2"},
        {"Unit 12", "Unit 13"},
        {"Unit 99", "Unit 00"},
        {"Lobby", "Lobb1"},
        {"Lobb1", "Lobb1"},
        {"", "1"},
        {"9", "10"},
    };
    for (const Case& c : cases) EXPECT_EQ(nextAutoRoomName(c.name), c.next) << c.name;
}

}  // namespace
}  // namespace brevan::takeoff

namespace brevan::takeoff {
namespace {

TEST(AreaRowOfALongLine, ItsUnitsAndItsCopiesShareTheLineAndAListShowsItCut) {
    // The line runs past kShownRowLimit, and everything after the quantity counts as units.
    const std::string line = areaRow("Paint", 5, "SF") + std::string(kShownRowLimit + 10, 'x');
    // The argument is a temporary, so the units read later can only come from the line the row
    // keeps in asRead.
    const AreaRow r = parseAreaRow(std::string(line));
    EXPECT_EQ(r.units, "SF" + std::string(kShownRowLimit + 10, 'x'));
    const std::string& read = r.asRead;
    EXPECT_TRUE(r.units.view().data() >= read.data() &&
                r.units.view().data() + r.units.size() <= read.data() + read.size())
        << "the units are a part of the line read, not a copy";
    // A copy shares the stored line and its units view rather than duplicating them.
    const AreaRow copy = r;
    EXPECT_TRUE(copy.asRead.sharesWith(r.asRead));
    EXPECT_EQ(copy.units.view().data(), r.units.view().data());
    EXPECT_EQ(areaRowText(copy), line) << "written whole";
    // A list shows the row cut to kShownRowLimit, while areaRowText still writes it whole.
    EXPECT_EQ(areaRowShown(copy), line.substr(0, kShownRowLimit)) << "shown cut";
    // a row changed is written in its columns, and shown cut too
    AreaRow changed = copy;
    // A changed copy is written by columns with its long units; the row it came from still writes
    // its line as read.
    changed.quantity = 6;
    EXPECT_EQ(areaRowText(changed), areaRow("Paint", 6, "SF" + std::string(kShownRowLimit + 10, 'x')));
    EXPECT_EQ(areaRowShown(changed), areaRowText(changed).substr(0, kShownRowLimit));
    EXPECT_EQ(areaRowText(r), line) << "the row copied from is as it was";
    // a row of a usual length is shown whole
    const AreaRow usual = parseAreaRow(areaRow("Wall", 12, "SF"));
    EXPECT_EQ(areaRowShown(usual), areaRow("Wall", 12, "SF"));
    EXPECT_EQ(areaRowShown(blankAreaRow()), "");
}

}  // namespace
}  // namespace brevan::takeoff
