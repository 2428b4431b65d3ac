// The Brevan program: the main window is the start-up object; creating it
// runs the start-up, which loads the settings, applies the window mode and
// shows the program's first window.
#include <memory>

#include "app/main_window.h"
#include "plan/plan_window.h"
#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"
#include "platform/viewer/headless_plan_view.h"

int main(int argc, char** argv) {
    // The plan window's viewer: the stand-in until the PDF viewer is built.
    brevan::OST::setViewerFactory([](brevan::forms::PictureBox&, brevan::forms::PictureBox&) {
        return std::make_unique<brevan::viewer::HeadlessPlanView>();
    });
    return brevan::qt::run(argc, argv, [] { brevan::forms::form<brevan::Brevan>(); });
}
