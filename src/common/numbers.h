#pragma once
// Numbers held as text: reading the leading number of a text, writing a
// number back as text, and the rounding idioms of the estimating arithmetic.
// Nothing here depends on the C library's locale.
#include <cstddef>
#include <string>
#include <string_view>

namespace brevan {

// The numeric value of a text: every blank, tab and line feed is removed,
// then the number at the start is read (sign, digits, point, exponent) and
// reading stops at the first character that cannot continue it. A text that
// does not begin with a number is 0 ("3/8" reads 3, "abc" reads 0).
double numericValue(std::string_view text);

// The numeric value as the takeoff entry boxes and takeoff rows read it: as
// numericValue, except that a comma followed by three digits is a thousands
// separator and is skipped ("1,234.5" reads 1234.5); any other comma ends the
// number ("1,23" reads 1).
double takeoffValue(std::string_view text);

// A number written as text: the shortest form with at most 15 significant
// digits, a point only when there is a fraction, no digit before the point
// below 1 (".5", "-.5"), a "-" for negatives, never an exponent.
std::string numberText(double value);

// A value held as text between the steps of one calculation: rounded to 15
// significant digits.
double round15(double value);
// A value rounded to its nearest with `digits` significant digits (1 to
// 17): 8.26777 to 4 is 8.268, 11.6929 is 11.69.
double roundSignificant(double value, int digits);

// The greatest whole number not above value (Int(-0.5) is -1).
double intFloor(double value);
// Int(x + 0.5): to the nearest whole number, halves up.
double roundHalfUp(double value);
// Int(x + 0.9): up, unless the fraction is below one tenth.
double roundUpTenth(double value);
// Whole-number conversion: nearest whole number, a half to the even neighbour.
// Values beyond the range of long long are held at its ends; NaN gives 0.
long long roundHalfEven(double value);
// A whole number read from a file, held within the range of int.
int clampToInt(long long value);
// roundHalfEven within the range of int.
int roundToInt(double value);

// A number written "as a number" to a file: a sign blank (or "-"), the number
// text and a trailing blank: " 5 ", "-2.5 ", " .25 ".
std::string numberFieldText(double value);
// A whole number of hundredths, thousandths, ... as fixed-point text: its
// digits (numberText), at least `places` of them, with the point before the
// last `places` and a "-" for negatives: (1234, 2) -> "12.34", (5, 2) ->
// ".05", (0, 3) -> ".000", (-32843, 3) -> "-32.843".
std::string fixedPointText(double units, std::size_t places);
// A value to one decimal ("#,##0.0" with thousands grouped, "0.0" without):
// a measured length as the plan shows it.
std::string tenthsText(double value, bool groupThousands);

}  // namespace brevan
