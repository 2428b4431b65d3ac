/*
 * Checks the colour text of nine digits, three to a component in red, green, blue order, both read
 * and written, with each component held to 0 through 255, and the packing of a colour into one
 * number.
 */
#include <gtest/gtest.h>

#include "common/colour.h"

namespace brevan {
namespace {

TEST(ColourText, ReadsNineDigitsThreePerComponent) {
    EXPECT_EQ(parseColourText("255000000"), (Rgb{255, 0, 0}));
    EXPECT_EQ(parseColourText("000128255"), (Rgb{0, 128, 255}));
    EXPECT_EQ(parseColourText("999300256"), (Rgb{255, 255, 255}));  // above 255 counts as 255
    EXPECT_EQ(parseColourText("0a1002003"), (Rgb{0, 2, 3}));        // leading number of each part
    EXPECT_EQ(parseColourText("-10-20-30"), (Rgb{0, 0, 0}));        // below 0 counts as 0
    // Eight or ten characters, blanks or a word give no colour at all, not a partial one.
    for (const char* notAColour : {"", "NoColor", "25500000", "2550000000", "255 0 0"})
        EXPECT_FALSE(parseColourText(notAColour).has_value()) << notAColour;
}

TEST(ColourText, WritesAndPacksWithRedInTheLowByte) {
    EXPECT_EQ(colourText(Rgb{255, 0, 7}), "255000007");
    EXPECT_EQ(colourText(Rgb{300, -4, 42}), "255000042");
    EXPECT_EQ(packRgb(Rgb{255, 0, 0}), 0x0000FFu);
    EXPECT_EQ(packRgb(Rgb{0, 0, 255}), 0xFF0000u);
    // Red 1 lands in the low byte and blue 3 in the third byte.
    EXPECT_EQ(packRgb(Rgb{1, 2, 3}), 0x030201u);
}

}  // namespace
}  // namespace brevan
