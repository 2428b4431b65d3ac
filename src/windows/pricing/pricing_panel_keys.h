#pragma once
// Keys and clicks the pricing window's panels handle alike.
#include <functional>

#include "platform/forms/controls.h"
#include "platform/forms/keys.h"

namespace brevan::pricing_keys {

// A click in a drop-down list: its entry goes into the box, the list is put
// away, `then` runs, and the focus goes back to the box.
inline void pickInto(forms::ListBox& list, forms::TextBox& box, const std::function<void()>& then = {}) {
    const int picked = list.listIndex();
    if (picked < 0) return;
    box.setText(list.list(picked));
    list.setVisible(false);
    if (then) then();
    box.setFocus();
}

// Enter in a box: the key is dropped and the answer is true.
inline bool enterPressed(int& key) {
    if (key != forms::keys::Return) return false;
    key = 0;
    return true;
}

}  // namespace brevan::pricing_keys
