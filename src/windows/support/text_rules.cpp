/*
 * Key filters, list-box helpers and list-saving routines shared by the entry windows. Each key
 * filter works in place on the key that a KeyPress handler receives and sets it to 0 to drop it.
 * The three saveListChange overloads follow one path. They run the caller's change from `base` to
 * the window's entries. On a failing code they report it and stop. Otherwise they show what was
 * written only where it differs from what is shown, then make it the new `base`, so the next save
 * works from the list as written.
 */
#include "windows/support/text_rules.h"

#include <algorithm>

#include "windows/support/messages.h"
#include "common/units.h"
#include "platform/forms/keys.h"

namespace brevan {

void digitsOnly(int& key) {
    // Back and Return pass as well as digits, so the box can still be edited and Enter handlers
    // still receive their key; every other key, letters and punctuation included, becomes 0.
    if ((key >= '0' && key <= '9') || key == forms::keys::Back || key == forms::keys::Return) return;
    key = 0;
}

void nameKeys(int& key) {
    // Unlike the other filters, this one drops only these four characters and lets every other key
    // through.
    if (key == '\\' || key == ',' || key == '"' || key == '/') key = 0;
}

std::string withoutNameCharacters(std::string text) {
    // remove_if packs the kept characters to the front and erase trims the leftover tail: "a/b,c"
    // becomes "abc".
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\\' || c == ',' || c == '"' || c == '/'; }),
        text.end());
    return text;
}

void numberKeys(int& key, bool point) {
    // Minus and point are allowed anywhere and any number of times; this filter checks single keys
    // only, not the text they make.
    if ((key >= '0' && key <= '9') || key == forms::keys::Back || key == '-' || key == forms::keys::Return ||
        (point && key == '.'))
        return;
    key = 0;
}

void fillList(forms::ListBox& list, SharedLines entries) {
    list.clear();  // the entries shown before go first: the old and the new are not held at once
    list.setItems(std::move(entries));
}

SharedLines listEntries(forms::ListBox& list) {
    (void)list.listCount();  // (loads the window, as any use of its controls)
    return list.props().texts;
}

int indexExactly(forms::ListBox& list, const std::string& text) {
    // A linear scan from the top: with duplicate entries, the lowest index is answered.
    for (int i = 0; i < list.listCount(); ++i)
        if (list.list(i) == text) return i;
    return -1;
}

int indexIgnoringCase(forms::ListBox& list, const std::string& text) {
    for (int i = 0; i < list.listCount(); ++i)
        if (equalsIgnoringCase(list.list(i), text)) return i;
    return -1;
}

namespace {

// Shows entries in a box that showed others, keeping its selection on the
// same entry (without a Click) and its scroll position.
void showWritten(forms::ListBox& box, const SharedLines& entries) {
    const int index = box.listIndex();
    // The selected text is taken before the refill because the old index may point at a different
    // entry afterwards; an index outside the list gives an empty string.
    const std::string selected = index >= 0 && index < box.listCount() ? box.list(index) : std::string();
    const int top = box.topIndex();
    fillList(box, entries);
    // The selection follows the text to its first equal entry; when that text is no longer among
    // the entries, no selection is set here.
    if (index >= 0)
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == selected) {
                box.selectSilently(static_cast<int>(i));
                break;
            }
    // The old scroll position is kept only while it is still inside the list: a top of 12 with 10
    // entries left is not applied.
    if (top < box.listCount()) box.setTopIndex(top);
}

}  // namespace

bool saveListChange(forms::ListBox& box, SharedLines& base, const SharedLines& mine, const ListChangeSaver& change,
                    std::string_view path) {
    // `update` carries the result code and the entries as they were written.
    files::ListUpdate update = change(base, mine);
    if (update.code != files::kOk) {
        reportSaveFailure(path, update.code);
        return false;
    }
    SharedLines written(std::move(update.entries));
    // The box is refilled only when the written list differs, so an unchanged box keeps its
    // selection and scroll untouched.
    if (!(written == listEntries(box))) showWritten(box, written);
    // From now on, the next change is worked out from the list as written.
    base = std::move(written);
    return true;
}

bool saveListChange(SharedLines& list, SharedLines& base, const ListChangeSaver& change, std::string_view path,
                    forms::ListBox* box) {
    files::ListUpdate update = change(base, list);
    if (update.code != files::kOk) {
        reportSaveFailure(path, update.code);
        return false;
    }
    SharedLines written(std::move(update.entries));
    // The window's own copy is brought to what was written; the box is redrawn only when one is
    // given.
    if (!(written == list)) {
        list = written;
        if (box) showWritten(*box, list);
    }
    base = std::move(written);
    return true;
}

bool saveListChange(std::vector<std::string>& list, std::vector<std::string>& base, const ListChangeSaver& change,
                    std::string_view path, forms::ListBox* box) {
    const files::ListUpdate update = change(base, list);
    if (update.code != files::kOk) {
        reportSaveFailure(path, update.code);
        return false;
    }
    // Plain vectors are compared directly; the window's list is replaced only when the written
    // entries differ from it.
    if (update.entries != list) {
        list = update.entries;
        if (box) showWritten(*box, list);
    }
    base = update.entries;
    return true;
}

void selectAllOnFocus(forms::TextBox& box) {
    box.onGotFocus = [&box] { box.selectAll(); };
}

void enterMovesTo(forms::TextBox& from, forms::Control& to) {
    from.onKeyPress = [&to](int& key) {
        if (key == forms::keys::Return) {
            key = 0;
            to.setFocus();
        }
    };
}

}  // namespace brevan
