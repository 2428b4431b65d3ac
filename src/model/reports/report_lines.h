#pragma once
// The column rules the reports' lines share.
#include <string>
#include <string_view>

#include "common/numbers.h"
#include "common/text.h"

namespace brevan::reports {

// A label, then text with blanks in front so that its last character is in
// column `end` (counted from 1); text too long for that follows the label.
inline std::string alignedTo(std::string_view label, std::string_view text, std::size_t end) {
    std::string line(label);
    line += rightAligned(text, end > line.size() ? end - line.size() : 0);
    return line;
}

// A label, then whole dollars ending in column `end`, then ".00".
inline std::string amountLine(std::string_view label, double amount, std::size_t end) {
    return alignedTo(label, numberText(amount), end) + ".00";
}

}  // namespace brevan::reports
