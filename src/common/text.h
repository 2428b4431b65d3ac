#pragma once
// Small rules about the text of boxes and file lines.
#include <optional>
#include <string>
#include <string_view>

namespace brevan {

// Only blanks, or nothing.
bool isBlank(std::string_view text);
// Leading and trailing blanks removed (the view: of the same text).
std::string trimmed(std::string_view text);
std::string_view trimmedView(std::string_view text);
// Does text end with tail, compared without regard to case?
bool endsWithIgnoringCase(std::string_view text, std::string_view tail);
// The first / last n characters (all of the text when shorter).
std::string leftOf(std::string_view text, std::size_t n);
std::string rightOf(std::string_view text, std::size_t n);

// Text filled with blanks on the right to width columns, or with blanks in
// front so that it ends in the width-th column; longer text stays whole.
std::string padded(std::string_view text, std::size_t width);
std::string rightAligned(std::string_view text, std::size_t width);

// A text converted to a whole number the strict way: the whole text (blanks
// around it aside) must be a number; halves go to the even neighbour.
// Nothing for a text that is no number ("", "abc", "3x").
std::optional<long long> wholeNumberOf(std::string_view text);

}  // namespace brevan
