#pragma once
// Takeoff unit codes and what their quantities are.
#include <string>
#include <string_view>

namespace brevan {

enum class UnitClass { Linear, Count, Area };

// Compared in upper case: "LF", "LM", "LY" are linear; "EA", "CT", "EACH",
// "COUNT" are counts; every other code is an area unit.
UnitClass unitClass(std::string_view code);

// Upper case of a text in the program's single-byte character set
// (ASCII letters and the accented Latin-1 letters). These are the program's
// one rule of letter case, whatever the locale: names are compared and
// sorted without case by it, never by the C library's locale-dependent
// tolower/toupper.
std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Whether a sorts before b without regard to case: byte by byte in lower
// case (so "_" stays before the letters, as in plain ASCII). Names that
// equalsIgnoringCase finds equal sort neither before the other.
bool lessIgnoringCase(std::string_view a, std::string_view b);

}  // namespace brevan
