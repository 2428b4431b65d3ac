#pragma once
// The hidden state window: fields every window reads and writes.
#include "platform/forms/window.h"

namespace brevan {

class Form11 : public forms::Window {
public:
    Form11();

    forms::TextBox zDir{*this, "zDir"};          // the program folder
    forms::TextBox GUIText{*this, "GUIText"};    // window mode "1", "2" or ""
    forms::TextBox OPN{*this, "OPN"};            // last project operation
    forms::TextBox DTText{*this, "DTText"};      // detailed recap "True"/"False"
    forms::TextBox LineColor{*this, "LineColor"};  // colour of new measurement lines
    forms::TextBox IAmHere{*this, "IAmHere"};    // takeoff box that takes the next measurement
};

}  // namespace brevan

#include "platform/forms/runtime.h"

namespace brevan {
// The one hidden state window.
inline Form11& form11() { return forms::form<Form11>(); }
}  // namespace brevan
