/*
 * Stacks the state window's six shared boxes in a column and sizes the window to hold them.
 */
#include "app/form11.h"

namespace brevan {

Form11::Form11() : Window("Form11") {
    setCaption("Form11");
    int top = 120;
    for (forms::TextBox* box : {&zDir, &GUIText, &OPN, &DTText, &LineColor, &IAmHere}) {
        box->move(120, top, 3000, 315);
        top += 400;
    }
    setWidth(3400);
    // The six boxes leave top at 120 + 6 × 400 = 2520, so the height is 3120.
    setHeight(top + 600);
}

}  // namespace brevan
