// Number, money and colour text read from files and boxes.
#include <cmath>

#include "common/colour.h"
#include "common/money.h"
#include "common/numbers.h"
#include "common/text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    const std::string_view text = fuzz::asText(data, size);
    for (double v : {numericValue(text), takeoffValue(text)}) {
        for (const std::string& shown : {numberText(v), numberFieldText(v), moneyText(v), numberText(roundHalfUp(v)),
                                         numberText(intFloor(v)), numberText(round15(v))}) {
            if (shown.find("inf") != std::string::npos || shown.find("nan") != std::string::npos) std::abort();
        }
        (void)roundToInt(v);
        (void)roundHalfEven(v * 100);
        // What is written as a number reads back as the same number text.
        if (std::isfinite(v) && numberText(numericValue(numberText(v))) != numberText(v)) std::abort();
    }
    (void)moneyTextOf(text);
    (void)wholeNumberOf(text);
    (void)parseColourText(text);
    return 0;
}
