#include <gtest/gtest.h>

#include "common/units.h"

namespace brevan {
namespace {

TEST(UnitClasses, ComparedInUpperCase) {
    const std::pair<const char*, UnitClass> cases[] = {
        {"LF", UnitClass::Linear}, {"lm", UnitClass::Linear},  {"Ly", UnitClass::Linear},   {"EA", UnitClass::Count},
        {"ct", UnitClass::Count},  {"each", UnitClass::Count}, {"Count", UnitClass::Count}, {"SF", UnitClass::Area},
        {"SY", UnitClass::Area},   {"", UnitClass::Area},      {"LF ", UnitClass::Area},    {"EACHES", UnitClass::Area},
    };
    for (auto [code, cls] : cases) EXPECT_EQ(unitClass(code), cls) << '"' << code << '"';
}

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

}  // namespace
}  // namespace brevan
