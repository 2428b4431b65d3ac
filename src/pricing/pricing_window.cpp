#include "pricing/pricing_window.h"

#include "app/shell.h"
#include "platform/services/services.h"

namespace brevan {

Pricing::Pricing() : Window("Pricing") {
    setCaption("Unit Pricing");
    move(0, 0, 11580, 10050);
    Description.move(120, 120, 4000, 375);
    TotalBL.setVisible(false);
}

void Pricing::Init() {
    AppState& state = appState();
    if (state.programFolder.empty()) state.programFolder = services::programFolder();
    shell::loadSettings();
}

void Pricing::printReport() { shell::refreshReport(); }

}  // namespace brevan
