#pragma once
// The price adjustment window: one amount in whole dollars by which the
// project's bottom line changes.
#include "model/project/project_document.h"
#include "platform/forms/window.h"
#include "windows/support/shell.h"

namespace brevan {

class AdjustmentForm : public forms::Window {
public:
    AdjustmentForm();

    forms::Label Label1{*this, "Label1"};            // "Change the bottom line by"
    forms::TextBox Adjustment{*this, "Adjustment"};  // the amount

    // The open project's amount into the box (empty when it has none).
    void LoadAdj();
    // Shown with the open project's amount, selected in its focused box.
    void ShowForProject();
    // The box's text into the open project's "Adjustment.brevan".
    void SaveAdj();
    // The open project's amount into the box.
    void ShowAdj();

private:
    void AdjustmentEnter();
    // Another project opened, or none, wherever that was done: its amount.
    project::Watch watch_{project::openProject(), [this](const project::Notice& notice) {
                              if (notice.projectChanged() && isLoaded()) ShowAdj();
                          }};
};

}  // namespace brevan
