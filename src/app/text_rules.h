#pragma once
// Key and focus rules the windows' entry boxes share.
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/forms/controls.h"

namespace brevan {

// Key filters of the entry boxes; each sets the key to 0 to drop it.
// Digits, Backspace and Enter only.
void digitsOnly(int& key);
// Drops \ , " and / (names that become file names and list entries).
void nameKeys(int& key);
// A name box's text without those characters, however they got there
// (typed, pasted, or put there by another window).
std::string withoutNameCharacters(std::string text);
// Digits, Backspace, "-", "." and Enter (without the point when point is false).
void numberKeys(int& key, bool point = true);

// A list box showing entries, and the entries a list box shows.
void fillList(forms::ListBox& list, const std::vector<std::string>& entries);
std::vector<std::string> listEntries(forms::ListBox& list);

// The box selects its whole text whenever it gets the focus.
void selectAllOnFocus(forms::TextBox& box);
// Enter in from moves the focus to to (the key itself is dropped).
void enterMovesTo(forms::TextBox& from, forms::Control& to);

}  // namespace brevan
