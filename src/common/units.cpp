/*
 * Letter case by fixed byte ranges rather than the locale: ASCII letters and the accented Latin-1
 * letters shift by 32 between their cases. The case-blind comparisons and the unit classification
 * are built on these two maps.
 */
#include "common/units.h"

#include <algorithm>

namespace brevan {

namespace {
unsigned char upperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // In each range, the one excluded byte is left unchanged, as are bytes outside the ranges.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}
unsigned char lowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}
}  // namespace

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(upperByte(static_cast<unsigned char>(c)));
    return out;
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperByte(static_cast<unsigned char>(a[i])) != upperByte(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    // Lower case, not upper, decides the order: "_" (0x5F) sorts before "a" (0x61), while in upper
    // case it would follow "A" (0x41).
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return lowerByte(static_cast<unsigned char>(x)) < lowerByte(static_cast<unsigned char>(y));
    });
}

UnitClass unitClass(std::string_view code) {
    std::string u = upperCase(code);
    if (u == "LF" || u == "LM" || u == "LY") return UnitClass::Linear;
    if (u == "EA" || u == "CT" || u == "EACH" || u == "COUNT") return UnitClass::Count;
    // Any code not listed, "" included, is an area unit.
    return UnitClass::Area;
}

}  // namespace brevan
