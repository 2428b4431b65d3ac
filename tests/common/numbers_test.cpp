/*
 * Checks how numbers are read from text and written back, and how they are rounded. Reading takes
 * the leading number after blanks are removed, and the takeoff reading also skips a thousands
 * comma. Writing covers the shortest text, tenths, fixed-point text and field text. Rounding
 * covers floors, halves up and halves to even, and 15 or a chosen number of significant digits.
 * Whole numbers are held to the range of their type, and the C library's locale has no effect on
 * any of this.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/money.h"

#include <clocale>
#include <cmath>

namespace brevan {
namespace {

struct ValueCase {
    const char* text;
    double value;
};

// Blanks, tabs and line ends are removed before reading, so "1 2 3" reads 123 and "- 5" reads -5.
// "D" counts as an exponent, so "2D2" reads 200. A comma, a second point or a second sign ends the
// number.
TEST(NumericValue, ReadsTheLeadingNumberAfterRemovingBlanks) {
    const ValueCase cases[] = {
        {"", 0},        {"abc", 0},    {"12", 12},     {"  12  ", 12},    {"3/8", 3},     {".5", 0.5},
        {"-.5", -0.5},  {"+4", 4},     {"1 2 3", 123}, {"\t1\n5", 15},    {"- 5", -5},    {"12abc", 12},
        {"1.2.3", 1.2}, {"1e3", 1000}, {"2D2", 200},   {"1e", 1},         {"5E-1x", 0.5}, {"1,234.5", 1},
        {"$5", 0},      {"-", 0},      {".", 0},       {"0012.50", 12.5}, {"1.5ft", 1.5}, {"--5", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

// A comma is skipped only when three digits follow it. "1,000,00" reads 1000 because the second
// comma is followed by only two digits, and " 1, 234" reads 1234 because blanks go first.
TEST(TakeoffValue, SkipsACommaFollowedByThreeDigitsOnly) {
    const ValueCase cases[] = {
        {"1,234.5", 1234.5}, {"12,345,678.9", 12345678.9},
        {"1,23", 1},         {"1,2345", 12345},
        {"1,", 1},           {"1,23a", 1},
        {" 1, 234", 1234},   {"-1,000", -1000},
        {"250", 250},        {"", 0},
        {"x1,000", 0},       {"1,000,00", 1000},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(takeoffValue(c.text), c.value) << '"' << c.text << '"';
}

struct TextCase {
    double value;
    const char* text;
};

// Each value is written both with and without thousands groups. 999.96 carries to "1,000.0", and
// the half in -12.25 goes away from zero.
TEST(TenthsText, OneDecimalWithOrWithoutThousandsGrouped) {
    struct Case {
        double value;
        const char *grouped, *plain;
    } cases[] = {
        {6, "6.0", "6.0"},
        {1234567.85, "1,234,567.9", "1234567.9"},
        {999.96, "1,000.0", "1000.0"},
        {0.04, "0.0", "0.0"},
        {-0.04, "0.0", "0.0"},  // no "-0.0"
        {-12.25, "-12.3", "-12.3"},
        {std::nan(""), "0.0", "0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tenthsText(c.value, true), c.grouped) << c.value;
        EXPECT_EQ(tenthsText(c.value, false), c.plain) << c.value;
    }
}

// Up to fifteen significant digits are written, and digits beyond them become zeros rather than an
// exponent: 123456789012345678 is written "123456789012346000".
TEST(NumberText, ShortestFormWithoutLeadingZeroOrExponent) {
    const TextCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {5, "5"},
        {0.5, ".5"},
        {-0.5, "-.5"},
        {12.25, "12.25"},
        {-1234.5, "-1234.5"},
        {0.1 + 0.2, ".3"},
        {1.0 / 3.0, ".333333333333333"},
        {2.0 / 3.0, ".666666666666667"},
        {123456789012345678.0, "123456789012346000"},
        {1e20, "100000000000000000000"},
        {1e-7, ".0000001"},
        {0.000123, ".000123"},
        {100, "100"},
        {1234567.891, "1234567.891"},
        {99999999999999.95, "100000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// Puts the C library's locale back however the test ends.
class LocaleGuard {
public:
    // The name is copied because the text that setlocale returns can be overwritten by its next
    // call.
    LocaleGuard() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved_ = old ? old : "C";
    }
    ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }
    // With no copies, the locale is put back exactly once.
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    std::string saved_;
};

TEST(NumberText, IgnoresTheCLocale) {
    // Qt sets the C library locale from the environment; a comma locale must
    // not leak into stored numbers.
    LocaleGuard guard;
    // tools/install-deps.sh generates the locale: without it this test would
    // check nothing, so it fails instead.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the locale de_DE.UTF-8 is not installed";
    // The check proves the comma locale really took effect before the number texts are tested
    // under it.
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',') << "the locale in force has a decimal comma";
    EXPECT_EQ(numberText(1.5), "1.5");
    EXPECT_EQ(numberFieldText(-2.25), "-2.25 ");
    EXPECT_DOUBLE_EQ(numericValue("1.5"), 1.5);
    // Even under a comma locale, a comma ends the number instead of acting as a decimal point.
    EXPECT_DOUBLE_EQ(numericValue("1,5"), 1.0);
    EXPECT_EQ(numberText(roundSignificant(8.5, 4)), "8.5");
}

// Values too large for the type are held at its limit, and NaN becomes 0. For example, 3e9 fits a
// long long but is held at the int maximum.
TEST(Rounding, NumbersReadFromFilesStayInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        long long whole;
        int asInt;
    };
    const Case cases[] = {
        {1e300, std::numeric_limits<long long>::max(), std::numeric_limits<int>::max()},
        {-1e300, std::numeric_limits<long long>::min(), std::numeric_limits<int>::min()},
        {inf, std::numeric_limits<long long>::max(), std::numeric_limits<int>::max()},
        {-inf, std::numeric_limits<long long>::min(), std::numeric_limits<int>::min()},
        {nan, 0, 0},
        {9223372036854775807.0, std::numeric_limits<long long>::max(), std::numeric_limits<int>::max()},
        {3e9, 3000000000LL, std::numeric_limits<int>::max()},
        {-2.5, -2, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.whole) << c.value;
        EXPECT_EQ(roundToInt(c.value), c.asInt) << c.value;
    }
    // A text beyond the range of a double still gives the int maximum.
    EXPECT_EQ(roundToInt(numericValue("1e400")), std::numeric_limits<int>::max());
}

// The one fixed-point text of hundredths (a unit price, a share) and
// thousandths (a share on an untick).
TEST(FixedPointText, DigitsWithThePointBeforeTheLastPlaces) {
    // units is the whole count of the last place, and places is how many digits go after the
    // point.
    struct Case {
        double units;
        std::size_t places;
        const char* text;
    };
    // The point goes before the last places digits with no leading zero, so 5 with two places
    // gives ".05" and -32843 with three gives "-32.843".
    const Case cases[] = {
        {1234, 2, "12.34"}, {333, 2, "3.33"},       {40, 2, ".40"},         {5, 2, ".05"},    {0, 2, ".00"},
        {100, 2, "1.00"},   {-5, 2, "-.05"},        {32843, 3, "32.843"},   {500, 3, ".500"}, {0, 3, ".000"},
        {7, 3, ".007"},     {-32843, 3, "-32.843"}, {100000, 3, "100.000"}, {12, 1, "1.2"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixedPointText(c.units, c.places), c.text) << c.units << " " << c.places;
}

// Each of these extremes is passed through four writers, and none may write "inf" or "nan".
TEST(NumberText, NeverShowsInfinityOrNotANumber) {
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 1e307, -1e307, numericValue("1e999")}) {
        for (const std::string& text :
             {numberText(v), moneyText(v), numberText(roundHalfUp(v)), numberText(intFloor(v))}) {
            EXPECT_EQ(text.find("inf"), std::string::npos) << v;
            EXPECT_EQ(text.find("nan"), std::string::npos) << v;
        }
    }
}

TEST(Round15, KeepsFifteenSignificantDigits) {
    EXPECT_EQ(round15(0.1 + 0.2), 0.3);
    EXPECT_EQ(round15(1.0 / 3.0), 0.333333333333333);
    EXPECT_EQ(round15(2.5), 2.5);
    EXPECT_EQ(round15(0.0), 0.0);
    // A value read back from its number text is the rounded value.
    for (double v : {1.0 / 7.0, 1234.5678901234567, -0.000123456789012345678})
        EXPECT_EQ(numericValue(numberText(v)), round15(v)) << v;
}

// Sizes and other measures shown to a few significant digits: the rounded
// value's number text.
TEST(RoundSignificant, KeepsTheDigitsAskedFor) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // For example, 595.28 / 72 is about 8.2678, which four digits make 8.268; 12345.6 becomes
    // 12350.
    const Case cases[] = {
        {595.28 / 72, 4, "8.268"},
        {841.89 / 72, 4, "11.69"},
        {8.5, 4, "8.5"},
        {11, 4, "11"},
        {2592.0 / 72, 4, "36"},
        {12345.6, 4, "12350"},
        {-0.0123456, 3, "-.0123"},
        {0.96, 1, "1"},
        {1.0 / 3.0, 15, ".333333333333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(roundSignificant(c.value, c.digits)), c.text) << c.value;
    EXPECT_EQ(roundSignificant(0.0, 4), 0.0);
}

// intFloor rounds down. roundHalfUp sends halves toward plus infinity, so -2.5 gives -2.
// roundUpTenth goes up to the next whole number once the part above the floor reaches a tenth, so
// 2.05 stays 2 and -2.6 becomes -2.
TEST(Rounding, IntAndItsIdioms) {
    struct Case {
        double x, intX, half, tenth;
    };
    const Case cases[] = {
        {2.4, 2, 2, 3},     {2.5, 2, 3, 3},     {2.05, 2, 2, 2}, {2.1, 2, 2, 3},    {-0.5, -1, 0, 0},
        {-2.5, -3, -2, -2}, {-2.6, -3, -3, -2}, {7, 7, 7, 7},    {-0.05, -1, 0, 0}, {249.5, 249, 250, 250},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intFloor(c.x), c.intX) << c.x;
        EXPECT_EQ(roundHalfUp(c.x), c.half) << c.x;
        EXPECT_EQ(roundUpTenth(c.x), c.tenth) << c.x;
    }
}

TEST(Rounding, WholeNumberConversionSendsHalvesToEven) {
    // Only an exact half goes to the even neighbour; 2.4999 and 2.5001 go to the nearer whole
    // number.
    const std::pair<double, long long> cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4}, {-0.5, 0},  {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7, 7},   {-7.2, -7},
    };
    for (auto [x, whole] : cases) EXPECT_EQ(roundHalfEven(x), whole) << x;
}

// The text is a sign place, blank or minus, then the shortest digits, then one trailing blank.
TEST(NumberFieldText, SignBlankDigitsTrailingBlank) {
    EXPECT_EQ(numberFieldText(5), " 5 ");
    EXPECT_EQ(numberFieldText(0), " 0 ");
    EXPECT_EQ(numberFieldText(-2.5), "-2.5 ");
    EXPECT_EQ(numberFieldText(0.25), " .25 ");
    EXPECT_EQ(numberFieldText(1200), " 1200 ");
}

}  // namespace
}  // namespace brevan
