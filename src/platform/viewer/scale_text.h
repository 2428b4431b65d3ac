#pragma once
#include <string_view>

namespace brevan::viewer {

// The value of a drawing-scale text: a whole number, a decimal, a fraction
// or a whole number and a fraction ("3/8" is .375, "1 1/2" is 1.5, "12" is
// 12, ".25" is .25). A text that is no scale, or a fraction over zero, is 0.
double parseScaleText(std::string_view text);

}  // namespace brevan::viewer
