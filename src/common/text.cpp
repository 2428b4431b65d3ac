/*
 * Blank tests, trimming, slicing and padding by blanks alone, and a strict reading of a whole
 * number that checks the characters first and leaves the conversion to numericValue and
 * roundHalfEven.
 */
#include "common/text.h"

#include "common/numbers.h"
#include "common/units.h"

namespace brevan {

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string_view trimmedView(std::string_view text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_last_not_of(' ');
    // For "  ab ", b is 2 and e is 3, giving "ab".
    return text.substr(b, e - b + 1);
}

std::string trimmed(std::string_view text) { return std::string(trimmedView(text)); }

bool endsWithIgnoringCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && equalsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

std::string leftOf(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

std::string rightOf(std::string_view text, std::size_t n) {
    return std::string(text.size() <= n ? text : text.substr(text.size() - n));
}

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string rightAligned(std::string_view text, std::size_t width) {
    std::string out;
    if (text.size() < width) out.assign(width - text.size(), ' ');
    out += text;
    return out;
}

std::optional<long long> wholeNumberOf(std::string_view text) {
    std::string t = trimmed(text);
    while (!t.empty() && t.back() == '\t') t.pop_back();
    if (t.empty()) return std::nullopt;
    std::size_t i = 0;
    // Accepts one leading sign, then only digits and at most one point: "-3.5" passes, while
    // "1.2.3", "3x" and "1e5" give nothing.
    if (t[i] == '+' || t[i] == '-') ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A sign or point without a digit ("-", ".") is no number; "2.5" gives 2 and "3.5" gives 4.
    if (!digits) return std::nullopt;
    return roundHalfEven(numericValue(t));
}

}  // namespace brevan
