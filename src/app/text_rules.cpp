#include "app/text_rules.h"

#include "platform/forms/keys.h"

namespace brevan {

void digitsOnly(int& key) {
    if ((key >= '0' && key <= '9') || key == forms::keys::Back || key == forms::keys::Return) return;
    key = 0;
}

void nameKeys(int& key) {
    if (key == '\\' || key == ',' || key == '"' || key == '/') key = 0;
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
