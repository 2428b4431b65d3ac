/*
 * Formats amounts as dollar text. Each amount is first turned into whole cents, and the cents'
 * digits are then written with the point inserted two places from the end.
 */
#include "common/money.h"

#include <charconv>
#include <cmath>

#include "common/numbers.h"

namespace brevan {

std::string moneyText(double value) {
    if (value == 0.0 || !std::isfinite(value)) return "0.00";
    // Example: 12.5 becomes 1250.005, which floors to 1250 and gives "12.50"; 0.05 becomes 5.005,
    // which floors to 5, is padded to "05" and gives ".05".
    double cents = std::floor(value * 100 + 0.005);
    if (!std::isfinite(cents)) return "0.00";  // beyond any amount the program handles
    bool negative = cents < 0;
    // Room for the fixed-notation digits of any finite double, whose largest values run to about
    // 309 digits.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(cents), std::chars_format::fixed, 0);
    std::string digits(buf, res.ptr);
    if (digits.size() < 2) digits.insert(digits.begin(), 2 - digits.size(), '0');
    std::string out = negative ? "-" : "";
    out += digits.substr(0, digits.size() - 2);
    out += '.';
    out += digits.substr(digits.size() - 2);
    return out;
}

// Group commas are not skipped: "1,234" reads as 1 and gives "1.00".
std::string moneyTextOf(std::string_view text) { return moneyText(numericValue(text)); }

}  // namespace brevan
