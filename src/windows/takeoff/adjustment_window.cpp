#include "windows/takeoff/adjustment_window.h"

#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "model/project/project_document.h"
#include "platform/forms/keys.h"
#include "model/takeoff/adjustment.h"

namespace brevan {

AdjustmentForm::AdjustmentForm() : Window("AdjustmentForm") {
    setCaption("Adjustment");
    move(0, 0, 4680, 1935);
    const forms::Font font{"MS Sans Serif", 12};
    Label1.setCaption("Change the bottom line by");
    Label1.setFont(font);
    Label1.setAlignment(forms::Align::Center);
    Label1.move(120, 180, 4320, 345);
    Adjustment.setFont(font);
    Adjustment.setMaxLength(9);
    Adjustment.setAlignment(forms::Align::Center);
    Adjustment.move(1200, 720, 2160, 405);

    Adjustment.onGotFocus = [this] {
        LoadAdj();
        Adjustment.selectAll();
    };
    Adjustment.onKeyPress = [this](int& key) {
        if (key != forms::keys::Return) return;
        key = 0;
        AdjustmentEnter();
    };
}

void AdjustmentForm::LoadAdj() {
    ShowAdj();
    Adjustment.setFocus();
}

void AdjustmentForm::ShowAdj() {
    // Read afresh for the open project: another project's amount is never shown.
    const takeoff::AdjustmentLoad read = project::openProject().bottomLine().readAdjustment();
    Adjustment.setText(read.text ? *read.text : std::string());
}

void AdjustmentForm::SaveAdj() {
    const project::Saved saved = project::openProject().bottomLine().saveAdjustment(Adjustment.text());
    if (!saved.ok()) reportSaveFailure(saved.path);
}

void AdjustmentForm::AdjustmentEnter() {
    Adjustment.setText(takeoff::adjustmentText(Adjustment.text()));
    SaveAdj();
    hide();
}

void AdjustmentForm::ShowForProject() {
    setVisible(true);
    Adjustment.setFocus();
    // Shown again, the box may have kept the focus of its last showing and
    // hear of no focus now: the amount is read for the open project all the same.
    LoadAdj();
    Adjustment.selectAll();
}

}  // namespace brevan
