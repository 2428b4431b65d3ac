/*
 * Converts between nine-digit colour text, Rgb and a packed 0x00BBGGRR value. Each conversion
 * clamps its components to 0..255, whether they come from text or from an Rgb.
 */
#include "common/colour.h"

#include <algorithm>

#include "common/numbers.h"

namespace brevan {

namespace {
int component(std::string_view three) {
    // The value is floored and then clamped: "12a" gives 12, "999" gives 255, and "-05" reads as
    // -5 and gives 0.
    double v = intFloor(numericValue(three));
    return static_cast<int>(std::clamp(v, 0.0, 255.0));
}
void appendThree(std::string& out, int v) {
    v = std::clamp(v, 0, 255);
    // Always exactly three digits with leading zeros: 7 gives "007", 42 gives "042".
    out += static_cast<char>('0' + v / 100);
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}
}  // namespace

std::optional<Rgb> parseColourText(std::string_view text) {
    if (text.size() != 9) return std::nullopt;
    return Rgb{component(text.substr(0, 3)), component(text.substr(3, 3)), component(text.substr(6, 3))};
}

std::string colourText(const Rgb& rgb) {
    std::string out;
    appendThree(out, rgb.red);
    appendThree(out, rgb.green);
    appendThree(out, rgb.blue);
    return out;
}

std::uint32_t packRgb(const Rgb& rgb) {
    auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return c(rgb.red) | (c(rgb.green) << 8) | (c(rgb.blue) << 16);
}

}  // namespace brevan
