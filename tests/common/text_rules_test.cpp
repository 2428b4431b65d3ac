/*
 * Pins the text rules the program's files and names rest on: nine-digit colour text and its packed
 * form, unit codes sorted into classes, case folding over single bytes, month-day-year dates,
 * data-folder paths that refuse unsafe project names, and project identifiers with a zero-padded
 * sequence. Each test feeds literal inputs and edge cases straight to one free function and checks
 * its result; no state is shared between tests.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/colour.h"
#include "common/data_paths.h"
#include "common/date_text.h"
#include "common/units.h"

namespace brevan {
namespace {

// Only text of exactly nine characters is read, so each rejected string below fails on its length
// alone, the spaced one included.
TEST(ColourText, ReadsNineDigitsThreePerComponent) {
    EXPECT_EQ(parseColourText("255000000"), (Rgb{255, 0, 0}));
    EXPECT_EQ(parseColourText("000128255"), (Rgb{0, 128, 255}));
    EXPECT_EQ(parseColourText("999300256"), (Rgb{255, 255, 255}));  // above 255 counts as 255
    EXPECT_EQ(parseColourText("0a1002003"), (Rgb{0, 2, 3}));         // leading number of each part
    for (const char* notAColour : {"", "NoColor", "25500000", "2550000000", "255 0 0"})
        EXPECT_FALSE(parseColourText(notAColour).has_value()) << notAColour;
}

// Writing clamps each component to 0..255, so 300 writes 255 and -4 writes 000.
TEST(ColourText, WritesAndPacksWithRedInTheLowByte) {
    EXPECT_EQ(colourText(Rgb{255, 0, 7}), "255000007");
    EXPECT_EQ(colourText(Rgb{300, -4, 42}), "255000042");
    // Packing puts red in bits 0-7, green in 8-15 and blue in 16-23: {1, 2, 3} becomes 0x030201,
    // and unpacking reverses it.
    EXPECT_EQ(packRgb(Rgb{255, 0, 0}), 0x0000FFu);
    EXPECT_EQ(packRgb(Rgb{0, 0, 255}), 0xFF0000u);
    EXPECT_EQ(packRgb(Rgb{1, 2, 3}), 0x030201u);
    EXPECT_EQ(unpackRgb(0x030201u), (Rgb{1, 2, 3}));
}

// An empty or "NoColor" value falls back to the second argument, read as colour text; any readable
// value wins.
TEST(ColourText, FallsBackToTheDefaultLineColour) {
    EXPECT_EQ(colourOrDefault("", "000255000"), (Rgb{0, 255, 0}));
    EXPECT_EQ(colourOrDefault("NoColor", "000255000"), (Rgb{0, 255, 0}));
    EXPECT_EQ(colourOrDefault("000000255", "000255000"), (Rgb{0, 0, 255}));
}

// Codes are upper-cased but not trimmed, so "LF " with its trailing blank falls to Area, like ""
// and unknown codes.
TEST(UnitClasses, ComparedInUpperCase) {
    const std::pair<const char*, UnitClass> cases[] = {
        {"LF", UnitClass::Linear},  {"lm", UnitClass::Linear},   {"Ly", UnitClass::Linear},
        {"EA", UnitClass::Count},   {"ct", UnitClass::Count},    {"each", UnitClass::Count},
        {"Count", UnitClass::Count}, {"SF", UnitClass::Area},    {"SY", UnitClass::Area},
        {"", UnitClass::Area},      {"LF ", UnitClass::Area},    {"EACHES", UnitClass::Area},
    };
    for (auto [code, cls] : cases) EXPECT_EQ(unitClass(code), cls) << '"' << code << '"';
}

// Pricing counts are narrower than the Count class: "EACH" and "COUNT" class as Count yet are not
// pricing counts.
TEST(UnitClasses, PricingCountsOnlyEaAndCt) {
    EXPECT_TRUE(isPricingCountUnit("EA"));
    EXPECT_TRUE(isPricingCountUnit("ct"));
    EXPECT_FALSE(isPricingCountUnit("EACH"));
    EXPECT_FALSE(isPricingCountUnit("COUNT"));
    EXPECT_FALSE(isPricingCountUnit("LF"));
}

TEST(CaseRules, SingleByteLettersIncludingAccents) {
    EXPECT_TRUE(equalsIgnoringCase("ATOs", "atos"));
    EXPECT_TRUE(equalsIgnoringCase("\xC9t\xE9", "\xE9T\xC9"));  // Été / éTÉ in Windows-1252
    EXPECT_FALSE(equalsIgnoringCase("\xD7", "\xF7"));           // × and ÷ are not letters
    EXPECT_FALSE(equalsIgnoringCase("abc", "abcd"));
    EXPECT_EQ(upperCase("clng"), "CLNG");
}

// Month and day are padded to two digits, so every date is ten characters; the system clock is
// checked only for year and length.
TEST(DateText, MonthDayFourDigitYear) {
    EXPECT_EQ(dateText(Date{2026, 12, 14}), "12-14-2026");
    EXPECT_EQ(dateText(Date{2027, 1, 5}), "01-05-2027");
    FixedClock clock(Date{2026, 3, 9});
    EXPECT_EQ(dateText(clock.today()), "03-09-2026");
    Date now = SystemClock().today();
    EXPECT_GE(now.year, 2020);
    EXPECT_EQ(dateText(now).size(), 10u);
}

// Paths join by plain concatenation, so the data folder must end in a separator; any listed unsafe
// name gives nullopt instead of a path.
TEST(DataPaths, DataFolderPlusRelativePath) {
    EXPECT_EQ(dataFile("/home/u/Brevan/", "Jobs.lst"), "/home/u/Brevan/Jobs.lst");
    EXPECT_EQ(projectFolder("/home/u/Brevan/", "07-2612001"), "/home/u/Brevan/Projects/07-2612001");
    for (const char* unsafe : {"", ".", "..", "../..", "07/2612001", "07\\2612001", "07-26\n12001"})
        EXPECT_EQ(projectFolder("/home/u/Brevan/", unsafe), std::nullopt) << unsafe;
}

// The sequence is padded to three digits but never cut, negatives keep their sign, and the
// estimator part is used unpadded.
TEST(ProjectIdentifier, EstimatorYearMonthSequence) {
    EXPECT_EQ(sequenceText(2), "002");
    EXPECT_EQ(sequenceText(10), "010");
    EXPECT_EQ(sequenceText(999), "999");
    EXPECT_EQ(sequenceText(1000), "1000");
    EXPECT_EQ(sequenceText(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(makeJobId("07", "2612", 12), "07-2612012");
    EXPECT_EQ(makeJobId("7", "2612", 12), "7-2612012");
}

}  // namespace
}  // namespace brevan
