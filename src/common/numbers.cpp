/*
 * Reads the leading number from text and formats and rounds doubles. Both readers first drop
 * spaces, tabs and newlines, then take a sign, digits with one point and an optional E or D
 * exponent, and hand the rebuilt text to from_chars. Text that does not start with a number reads
 * as 0. numberText writes 15 significant digits with no exponent and no trailing zeros.
 */
#include "common/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <algorithm>
#include <cstdlib>

namespace brevan {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the leading number of an already-cleaned text. skipGroupCommas lets
// a comma followed by three digits pass as a thousands separator.
double leadingNumber(std::string_view s, bool skipGroupCommas) {
    std::string digits;  // the number rebuilt in plain C form for from_chars
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a leading plus; "--5" reads as
    // 0 because the second "-" is no digit.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    bool seenPoint = false;
    while (i < s.size()) {
        char c = s[i];
        if (isDigit(c)) {
            digits += c;
            anyDigit = true;
            ++i;
        } else if (c == '.' && !seenPoint) {
            digits += c;
            seenPoint = true;
            ++i;
        } else if (c == ',' && skipGroupCommas && i + 3 < s.size() && isDigit(s[i + 1]) && isDigit(s[i + 2]) &&
                   isDigit(s[i + 3])) {
            ++i;  // thousands separator
        } else {
            break;
        }
    }
    // A sign or point alone, "-" or ".", reads as 0.
    if (!anyDigit) return 0.0;
    // Optional exponent: E or D, an optional sign, at least one digit.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        std::size_t start = j;
        while (j < s.size() && isDigit(s[j])) exp += s[j++];
        // An exponent letter with no digits is ignored: "5e" and "5e+" read as 5, and "2D3" reads
        // as 2000.
        if (j > start) digits += exp;
    }
    // ".5" is rebuilt as "0.5".
    if (digits.front() == '.') digits.insert(digits.begin(), '0');
    double value = 0.0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large: the largest finite value; too small: zero.
        bool hugeExp = digits.find("e-") == std::string::npos;
        value = hugeExp ? HUGE_VAL : 0.0;
    } else if (res.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string withoutBlanks(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    return s;
}

}  // namespace

// Blanks anywhere are removed first, so " 1 2 " reads as 12; without group commas "1,234" reads as
// 1, where takeoffValue gives 1234.
double numericValue(std::string_view text) { return leadingNumber(withoutBlanks(text), false); }

double takeoffValue(std::string_view text) { return leadingNumber(withoutBlanks(text), true); }

std::string numberText(double value) {
    if (!std::isfinite(value) || value == 0.0) return "0";
    // 15 significant digits in scientific form, e.g. "1.23450000000000e+03".
    char buf[64];
    // Fourteen digits after the point make 15 significant digits.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t ePos = sci.find('e');
    int exponent = 0;
    // The '+' of an exponent such as "e+03" is skipped.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    std::string mantissa;
    for (char c : sci.substr(0, ePos))
        if (c != '.') mantissa += c;
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    if (mantissa == "0") return "0";

    // Place the point: value = 0.mantissa * 10^(exponent + 1).
    int pointPos = exponent + 1;  // digits before the point
    std::string out;
    if (negative) out += '-';
    // Small values get no leading zero: 0.05 gives mantissa "5" and exponent -2, so pointPos is -1
    // and the result is ".05".
    if (pointPos <= 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-pointPos), '0');
        out += mantissa;
    } else if (static_cast<std::size_t>(pointPos) >= mantissa.size()) {
        out += mantissa;
        out.append(static_cast<std::size_t>(pointPos) - mantissa.size(), '0');
    } else {
        out += mantissa.substr(0, static_cast<std::size_t>(pointPos));
        out += '.';
        out += mantissa.substr(static_cast<std::size_t>(pointPos));
    }
    return out;
}

double round15(double value) { return roundSignificant(value, 15); }

// The value goes through decimal text with the given number of significant digits (clamped to
// 1..17): roundSignificant(123.456, 4) writes "1.235e+02" and reads back 123.5.
double roundSignificant(double value, int digits) {
    if (!std::isfinite(value) || value == 0.0) return value;
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, std::clamp(digits, 1, 17) - 1);
    double out = 0.0;
    std::from_chars(buf, res.ptr, out);
    return out;
}

double intFloor(double value) { return std::floor(value); }

// Halves go up for negatives too: -2.5 gives -2.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

// A fraction of about a tenth or more rounds up: 2.2 gives 3 and 2.05 gives 2.
double roundUpTenth(double value) { return std::floor(value + 0.9); }

long long roundHalfEven(double value) {
    // NaN gives 0, and values beyond the range saturate to the long long limits.
    if (std::isnan(value)) return 0;
    // 2^63 is the first double past the range; the last one inside is below it.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<long long>::max();
    if (value < -kLimit) return std::numeric_limits<long long>::min();
    double whole = std::floor(value);
    double fraction = value - whole;
    // Examples: 2.5 stays 2 because 2 is even, 3.5 gives 4, and -2.5 gives a whole part of -3,
    // which is odd, so the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    // Rounding up a value just below 2^63 can reach the limit.
    if (whole >= kLimit) return std::numeric_limits<long long>::max();
    return static_cast<long long>(whole);
}

int clampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Example: 2.5 gives 2, and 3e10 gives the largest int.
int roundToInt(double value) { return clampToInt(roundHalfEven(value)); }

std::string numberFieldText(double value) {
    std::string text = numberText(value);
    // A blank stands where a sign would be, and a blank is added at the end: 5 gives " 5 ", -5
    // gives "-5 ".
    if (text.front() != '-') text.insert(text.begin(), ' ');
    text += ' ';
    return text;
}

std::string fixedPointText(double units, std::size_t places) {
    std::string digits = numberText(std::fabs(units));
    // Example: 1234 units with 2 places gives "12.34"; 5 units with 2 places is padded to "05" and
    // gives ".05"; -5 gives "-.05".
    if (digits.size() < places) digits.insert(0, places - digits.size(), '0');
    const std::size_t point = digits.size() - places;
    std::string text = units < 0 ? "-" : "";
    text.append(digits, 0, point);
    text += '.';
    text.append(digits, point, std::string::npos);
    return text;
}

std::string tenthsText(double value, bool groupThousands) {
    if (!std::isfinite(value)) value = 0;
    // llround rounds halves away from zero. The sign is written only when the rounded tenths are
    // nonzero, so -0.04 gives "0.0"; 1234.56 gives 12346 tenths and, grouped, "1,234.6".
    const long long tenths = std::llround(std::fabs(value) * 10);
    const std::string digits = std::to_string(tenths / 10);
    std::string text = value < 0 && tenths != 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (groupThousands && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text + "." + std::to_string(tenths % 10);
}

}  // namespace brevan
