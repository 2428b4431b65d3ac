#pragma once
// Small rules the windows share about the text in their boxes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/controls.h"

namespace brevan {

// Only blanks, or nothing.
bool isBlank(std::string_view text);
// Leading and trailing blanks removed.
std::string trimmed(std::string_view text);
// Does text end with tail, compared without regard to case?
bool endsWithIgnoringCase(std::string_view text, std::string_view tail);
// The first / last n characters (all of the text when shorter).
std::string leftOf(std::string_view text, std::size_t n);
std::string rightOf(std::string_view text, std::size_t n);

// A text converted to a whole number the strict way: the whole text (blanks
// around it aside) must be a number; halves go to the even neighbour.
// Nothing for a text that is no number ("", "abc", "3x").
std::optional<long long> wholeNumberOf(std::string_view text);

// Key filters of the entry boxes; each sets the key to 0 to drop it.
// Digits, Backspace and Enter only.
void digitsOnly(int& key);
// Drops \ , " and / (names that become file names and list entries).
void nameKeys(int& key);

// The box selects its whole text whenever it gets the focus.
void selectAllOnFocus(forms::TextBox& box);
// Enter in from moves the focus to to (the key itself is dropped).
void enterMovesTo(forms::TextBox& from, forms::Control& to);

}  // namespace brevan
