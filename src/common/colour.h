#pragma once
// Colour text: nine digits, three each for red, green and blue ("255000000"
// is red). The packed value has red in the low byte, green in the next and
// blue in the third (0x00BBGGRR).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevan {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour of a colour text; none when the text is not nine characters long.
// Each component is the numeric value of its three characters, above 255
// counting as 255.
std::optional<Rgb> parseColourText(std::string_view text);

// Nine digits for a colour (components kept within 0..255).
std::string colourText(const Rgb& rgb);

std::uint32_t packRgb(const Rgb& rgb);

}  // namespace brevan
