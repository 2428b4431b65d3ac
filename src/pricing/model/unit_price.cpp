#include "pricing/model/unit_price.h"

#include "common/numbers.h"
#include "pricing/model/system_file.h"

namespace brevan::pricing {

namespace {

// A value as the estimate holds it between its steps: written as number
// text and read back.
double held(double value) { return round15(value); }

// Cost per takeoff unit from a cost and a quantity that divides or multiplies.
double perTakeoffUnit(double cost, double quantity, bool divides) {
    if (!divides) return held(cost * quantity);
    return quantity == 0 ? 0.0 : held(cost / quantity);
}

// Rounded to three decimals: the integer part of (value + 0.0005) thousandths.
double threeDecimals(double value) { return held(intFloor((value + 0.0005) * 1000) / 1000); }

}  // namespace

std::string estimatedUnitPrice(const std::vector<std::string>& items, const Markups& markups) {
    double rate[kMarkupCount];
    for (std::size_t i = 0; i < kMarkupCount; ++i) rate[i] = numericValue(markups[i]);
    auto item = [&items](std::size_t i) -> std::string_view {
        return i < items.size() ? std::string_view(items[i]) : std::string_view();
    };
    double total = 0;
    bool any = false;
    for (std::size_t at = 0; at < items.size(); at += kRecordItems) {
        any = true;
        // A mode other than "upo" or "upm" multiplies, as "opu" and "mpu" do.
        const double m = perTakeoffUnit(numericValue(item(at + 2)), numericValue(item(at + 3)), item(at + 4) == "upo");
        const double m0 = threeDecimals(m);
        const double material = held(m0 + (numericValue(item(at + 7)) / 100) * m0 + rate[MOH] * m0 + rate[MTX] * m0 +
                                     rate[MMU] * m0 + rate[MIOH] * m0 + rate[MITX] * m0 + rate[MIMU] * m0);
        const double l = perTakeoffUnit(numericValue(item(at + 8)), numericValue(item(at + 5)), item(at + 6) == "upm");
        const double l0 = threeDecimals(l);
        const double labour = held(l0 + rate[LOH] * l0 + rate[LTX] * l0 + rate[LMU] * l0 + rate[MIOH] * l0 +
                                   rate[MITX] * l0 + rate[MIMU] * l0);
        total = held(material + total + labour);
    }
    return any ? numberText(total) : "0";
}

}  // namespace brevan::pricing
