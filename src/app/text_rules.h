#pragma once
// Key and focus rules the windows' entry boxes share.
#include "common/text.h"
#include "platform/forms/controls.h"

namespace brevan {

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
