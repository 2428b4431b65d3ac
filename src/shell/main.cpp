// The Brevan program: the main window is the start-up object; creating it
// runs the start-up, which loads the settings, applies the window mode and
// shows the program's first window.
#include <memory>

#include "windows/app/main_window.h"
#include "windows/plan/plan_window.h"
#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"
#include "platform/qt/plan_module.h"

int main(int argc, char** argv) {
    // The plan window's viewer: pages drawn by Poppler, marks saved with
    // qpdf, from the plan module loaded when the first plan shows.
    brevan::OST::setViewerFactory(brevan::qt::planViewFromModule);
    return brevan::qt::run(argc, argv, [] { brevan::forms::form<brevan::Brevan>(); });
}
