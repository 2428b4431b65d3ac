#pragma once
// The price adjustment window: one amount in whole dollars by which the
// project's bottom line changes.
#include "platform/forms/window.h"

namespace brevan {

class AdjustmentForm : public forms::Window {
public:
    AdjustmentForm();

    forms::Label Label1{*this, "Label1"};            // "Change the bottom line by"
    forms::TextBox Adjustment{*this, "Adjustment"};  // the amount

    // The open project's amount into the box (empty when it has none).
    void LoadAdj();
    // The box's text into the open project's "Adjustment.brevan".
    void SaveAdj();

private:
    void AdjustmentEnter();
};

}  // namespace brevan
