/*
 * Checks the money text of a number, cut to whole cents with no zero before the point, and the
 * money text of a text, read by its leading number.
 */
#include "common/money.h"

#include <gtest/gtest.h>

namespace brevan {
namespace {

TEST(MoneyText, CutsToWholeCents) {
    // Cutting goes downward, so -0.051 gives "-.06"; 2.675, held in binary just under itself,
    // gives "2.67".
    const std::pair<double, const char*> cases[] = {
        {0, "0.00"},    {12.5, "12.50"},       {0.5, ".50"},      {0.05, ".05"},      {0.001, ".00"},
        {1, "1.00"},    {1234.567, "1234.56"}, {19.999, "19.99"}, {0.1 + 0.2, ".30"}, {-12.5, "-12.50"},
        {-1, "-1.00"},  {-0.05, "-.05"},       {-0.5, "-.50"},    {-0.051, "-.06"},   {1e9, "1000000000.00"},
        {0.995, ".99"}, {2.675, "2.67"},       {0.0049, ".00"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(moneyText(v), text) << v;
}

TEST(MoneyText, OfATextUsesItsNumericValue) {
    EXPECT_EQ(moneyTextOf(""), "0.00");
    EXPECT_EQ(moneyTextOf("abc"), "0.00");
    EXPECT_EQ(moneyTextOf(" 12.5"), "12.50");
    // Only the leading number of "3/8" is read, so the text is worth 3.
    EXPECT_EQ(moneyTextOf("3/8"), "3.00");
    EXPECT_EQ(moneyTextOf("-.05"), "-.05");
}

}  // namespace
}  // namespace brevan
