/*
 * Checks the small string helpers: blank tests, trimming, case-blind suffixes, fixed-width left
 * and right cuts, and the strict whole-number reader.
 */
#include "common/text.h"

#include <gtest/gtest.h>

namespace brevan {
namespace {

// Only spaces count as blank; leftOf and rightOf return the whole text when it is shorter than the
// width.
TEST(Text, BlanksEndsAndPieces) {
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("   "));
    EXPECT_FALSE(isBlank(" a "));
    EXPECT_FALSE(isBlank("\t")) << "only blanks count";
    EXPECT_EQ(trimmed("  07-2612001  "), "07-2612001");
    EXPECT_EQ(trimmed("   "), "");
    EXPECT_TRUE(endsWithIgnoringCase("/home/u/brevan/", "BREVAN/"));
    EXPECT_FALSE(endsWithIgnoringCase("AN/", "BREVAN/"));
    EXPECT_EQ(leftOf("07-2612001   Name", 10), "07-2612001");
    EXPECT_EQ(leftOf("07", 10), "07");
    EXPECT_EQ(rightOf("07-2612001", 7), "2612001");
    EXPECT_EQ(rightOf("12", 7), "12");
}

// Halves round to even (2.5 gives 2, 3.5 gives 4), a tab may follow the digits, and twenty nines
// give the long long maximum.
TEST(Text, WholeNumbersTheStrictWay) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {"3", 3},  {" 3 ", 3},    {"-2", -2},  {"2.5", 2},  {"3.5", 4},
        {"+7", 7}, {"", {}},      {"abc", {}}, {"3x", {}},  {"-", {}},
        {".", {}}, {"1.2.3", {}}, {"1e3", {}}, {" 1\t", 1}, {"99999999999999999999", 9223372036854775807LL},
    };
    for (const Case& c : cases) EXPECT_EQ(wholeNumberOf(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace brevan
