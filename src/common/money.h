#pragma once
// Money as the windows and reports show it.
#include <string>
#include <string_view>

namespace brevan {

// "0.00" for zero; otherwise the whole cents (value x 100 + 0.005, rounded
// down) with the point before the last two digits and at least two digits
// after a "-" for negatives: 12.5 -> "12.50", 0.05 -> ".05", -0.05 -> "-.05".
std::string moneyText(double value);
// The same for a text, through its numeric value.
std::string moneyTextOf(std::string_view text);

}  // namespace brevan
