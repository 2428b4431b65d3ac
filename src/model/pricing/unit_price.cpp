#include "model/pricing/unit_price.h"

#include "common/numbers.h"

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

std::string estimatedUnitPrice(const std::vector<MaterialRecord>& records, const Markups& markups) {
    double rate[kMarkupCount];
    for (std::size_t i = 0; i < kMarkupCount; ++i) rate[i] = numericValue(markups[i]);
    double total = 0;
    for (const MaterialRecord& r : records) {
        const double m = perTakeoffUnit(numericValue(r.cost), numericValue(r.conversion),
                                        r.conversionMode.is(ConversionMode::UnitsPerOrderUnit));
        const double m0 = threeDecimals(m);
        const double material = held(m0 + (numericValue(r.waste) / 100) * m0 + rate[MOH] * m0 + rate[MTX] * m0 +
                                     rate[MMU] * m0 + rate[MIOH] * m0 + rate[MITX] * m0 + rate[MIMU] * m0);
        const double l =
            perTakeoffUnit(numericValue(r.wage), numericValue(r.labour), r.labourMode.is(LabourMode::UnitsPerManhour));
        const double l0 = threeDecimals(l);
        const double labour = held(l0 + rate[LOH] * l0 + rate[LTX] * l0 + rate[LMU] * l0 + rate[MIOH] * l0 +
                                   rate[MITX] * l0 + rate[MIMU] * l0);
        total = held(material + total + labour);
    }
    return records.empty() ? "0" : numberText(total);
}

}  // namespace brevan::pricing
