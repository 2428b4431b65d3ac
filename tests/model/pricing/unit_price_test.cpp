// The estimated unit price, to the last digit.
#include "model/pricing/unit_price.h"

#include <gtest/gtest.h>

#include "common/money.h"

namespace brevan::pricing {
namespace {

// Only the priced fields vary; the name and unit are fixed, and the three reserved lines are empty
// since pricing does not read them.
std::vector<std::string> record(const std::string& cost, const std::string& conv, const std::string& convMode,
                                const std::string& labour, const std::string& labourMode, const std::string& waste,
                                const std::string& wage) {
    return {"M", "BD", cost, conv, convMode, labour, labourMode, waste, wage, "", "", ""};
}

// No markup rate is set.
Markups none() { return Markups{}; }

// Traced for the second case: cost 10 over 100 takeoff units per order unit gives .1; 5 waste
// makes it .105; a wage of 25 over 50 units per manhour gives .5 for labour; the sum is .605.
TEST(EstimatedUnitPrice, MaterialsModesAndMarkups) {
    Markups some = none();
    some[MOH] = "0.1";
    some[MIOH] = "0.05";
    Markups all = none();
    // Every markup slot is set to .1, so the ".965" case shows which rates apply to which part.
    for (std::size_t i = 0; i < kMarkupCount; ++i) all[i] = ".1";
    struct Case {
        std::vector<std::vector<std::string>> records;
        Markups markups;
        std::string eup;
        const char* why;
    };
    const Case cases[] = {
        {{}, none(), "0", "no materials"},
        {{record("10", "100", "upo", "50", "upm", "5", "25")}, none(), ".605", "m0 .1, M .105, L .5"},
        {{record("10", "100", "upo", "50", "upm", "5", "25")}, some, ".645", "MOH and MIOH on m0 and MIOH on l0"},
        {{record("1", "3", "upo", "0", "mpu", "0", "0")}, none(), ".333", "a third, to three decimals"},
        {{record("2", "3", "opu", "0", "mpu", "0", "0")}, none(), "6", "opu multiplies"},
        {{record("10", "100", "upo", "50", "upm", "5", "25"), record("2", "3", "opu", ".02", "mpu", "10", "30")},
         none(),
         "7.805",
         "two records add: .605 + 6.6 + .6"},
        {{record("10", "100", "upo", "50", "upm", "5", "25")},
         all,
         ".965",
         "every rate but the bottom line's: .165 + .8"},
        {{record("12.50", "32", "upo", "400", "upm", "5", "28.00")},
         none(),
         ".48055",
         "m .390625 rounded to .391; waste .01955; l .07"},
        {{record("10", "0", "upo", "0", "upm", "0", "25")}, none(), "0", "a dividing 0 counts as 0"},
        {{record("abc", "", "", "", "", "", "")}, none(), "0", "no numbers, no modes"},
        {{record("1", "3", "UPO", "1", "x", "0", "2")}, none(), "5", "an unknown mode multiplies"},
    };
    for (const Case& c : cases) {
        std::vector<MaterialRecord> records;
        for (const auto& r : c.records) records.push_back(recordOf(r));
        EXPECT_EQ(estimatedUnitPrice(records, c.markups), c.eup) << c.why;
    }
}

TEST(EstimatedUnitPrice, NeverInfinityOrNotANumber) {
    // Huge costs, wages and waste divided by tiny values overflow a double; the text produced must
    // never hold "inf" or "nan".
    for (const char* huge : {"1e308", "-1e308", "1e400"}) {
        const std::vector<std::string> lines{"M", "BD", huge, "1e-308", "upo", "1e-308", "upm", huge, huge, "", "", ""};
        const std::string eup = estimatedUnitPrice(recordsOf(lines), Markups{});
        EXPECT_EQ(eup.find("inf"), std::string::npos) << huge;
        EXPECT_EQ(eup.find("nan"), std::string::npos) << huge;
    }
}

TEST(MoneyText, TypedAmounts) {
    // Amounts are cut to cents downward, so 1.239 gives 1.23 and -1.234 gives -1.24; the zero
    // before the point is dropped, as in .50; text that is not a number gives 0.00.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0.00"},        {"0", "0.00"},    {"abc", "0.00"},     {"5", "5.00"},       {"0.5", ".50"},
        {"0.05", ".05"},     {"0.001", ".00"}, {"12.345", "12.34"}, {"-1.5", "-1.50"},   {"-0.5", "-.50"},
        {"-1.234", "-1.24"}, {"1.15", "1.15"}, {"1.239", "1.23"},   {"0.333333", ".33"}, {"123456789", "123456789.00"},
        {"-0.05", "-.05"},
    };
    for (auto [typed, money] : cases) EXPECT_EQ(moneyTextOf(typed), money) << '"' << typed << '"';
}

}  // namespace
}  // namespace brevan::pricing
