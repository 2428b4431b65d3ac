/*
 * Key filters, list helpers and focus wiring shared by the entry boxes. Each filter takes the key
 * by reference from a key-press handler and sets it to 0 to drop it. selectAllOnFocus and
 * enterMovesTo install handlers that capture the controls by reference, so those controls must
 * outlive the handlers.
 */
#include "app/text_rules.h"

#include <algorithm>

#include "platform/forms/keys.h"

namespace brevan {

void digitsOnly(int& key) {
    if ((key >= '0' && key <= '9') || key == forms::keys::Back || key == forms::keys::Return) return;
    key = 0;
}

void nameKeys(int& key) {
    // Drops the same four characters that withoutNameCharacters removes; the two sets have to stay
    // matched.
    if (key == '\\' || key == ',' || key == '"' || key == '/') key = 0;
}

std::string withoutNameCharacters(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == '\\' || c == ',' || c == '"' || c == '/'; }),
               text.end());
    return text;
}

void numberKeys(int& key, bool point) {
    if ((key >= '0' && key <= '9') || key == forms::keys::Back || key == '-' || key == forms::keys::Return ||
        (point && key == '.'))
        return;
    key = 0;
}

void fillList(forms::ListBox& list, const std::vector<std::string>& entries) {
    list.clear();
    for (const std::string& e : entries) list.addItem(e);
}

std::vector<std::string> listEntries(forms::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i));
    return out;
}

void selectAllOnFocus(forms::TextBox& box) {
    // Assigning replaces any onGotFocus handler the box already had.
    box.onGotFocus = [&box] { box.selectAll(); };
}

void enterMovesTo(forms::TextBox& from, forms::Control& to) {
    // Assigning replaces any earlier onKeyPress, including a key filter set before; every key
    // other than Enter passes unchanged.
    from.onKeyPress = [&to](int& key) {
        if (key == forms::keys::Return) {
            key = 0;
            to.setFocus();
        }
    };
}

}  // namespace brevan
