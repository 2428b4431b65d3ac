#pragma once
// Key and focus rules the windows' entry boxes share.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/shared_lines.h"
#include "common/text.h"
#include "platform/files/list_change.h"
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
// The box shows the entries given (shared with the caller, not copied).
void fillList(forms::ListBox& list, SharedLines entries);
SharedLines listEntries(forms::ListBox& list);
// The index of the first entry equal to text (without regard to case), -1 for none.
int indexExactly(forms::ListBox& list, const std::string& text);
int indexIgnoringCase(forms::ListBox& list, const std::string& text);

// Saves this window's one change to a list file that other copies of the
// program may change too: `change` applies the change from `base` (the list as
// this window last read or wrote it) to `mine` on the file as it is on disk.
// The box then shows what was written (its selection kept on the same entry)
// and `base` becomes it. A failed save says so, naming `path`, and leaves the
// box as it was. Answers whether the list was saved.
using ListChangeSaver =
    std::function<files::ListUpdate(const std::vector<std::string>& base, const std::vector<std::string>& mine)>;
bool saveListChange(forms::ListBox& box, SharedLines& base, const SharedLines& mine, const ListChangeSaver& change,
                    std::string_view path);
// The same for a list the window holds (shown in `box` when given).
bool saveListChange(SharedLines& list, SharedLines& base, const ListChangeSaver& change, std::string_view path,
                    forms::ListBox* box = nullptr);
bool saveListChange(std::vector<std::string>& list, std::vector<std::string>& base, const ListChangeSaver& change,
                    std::string_view path, forms::ListBox* box = nullptr);

// The box selects its whole text whenever it gets the focus.
void selectAllOnFocus(forms::TextBox& box);
// Enter in from moves the focus to to (the key itself is dropped).
void enterMovesTo(forms::TextBox& from, forms::Control& to);

}  // namespace brevan
