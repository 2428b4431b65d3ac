#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(CaseRules, SingleByteLettersIncludingAccents) {
    EXPECT_TRUE(equalsIgnoringCase("ATOs", "atos"));
    EXPECT_TRUE(equalsIgnoringCase("\xC9t\xE9", "\xE9T\xC9"));  // Été / éTÉ in Windows-1252
    EXPECT_FALSE(equalsIgnoringCase("\xD7", "\xF7"));           // × and ÷ are not letters
    EXPECT_FALSE(equalsIgnoringCase("abc", "abcd"));
    EXPECT_EQ(upperCase("clng"), "CLNG");
}

// Sorted without case by the same folding: a letter and its capital sort
// neither before the other, accented ones too; other bytes keep their order.
TEST(CaseRules, SortedWithoutCaseAsTheyCompare) {
    struct Case {
        std::string a, b;
        bool less;
    };
    const std::vector<Case> cases = {
        {"\xC9t\xE9", "\xE9T\xC9", false},  // Été / éTÉ in Windows-1252: equal
        {"\xE9T\xC9", "\xC9t\xE9", false},
        {"\xE9"
         "cole",
         "\xC9t\xE9", true},  // école before Été: c before t
        {"\xC9"
         "cole",
         "\xE9t\xE9", true},
        {"Zone", "\xC9t\xE9", true},  // z before é
        {"atos", "ATOs2", true},
        {"Area_2", "AreaB", true},  // "_" before the letters, as in ASCII
        {"\xD7", "\xF7", true},     // × and ÷ are no letters: as they are
    };
    for (const Case& c : cases) EXPECT_EQ(lessIgnoringCase(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
}  // namespace brevan
