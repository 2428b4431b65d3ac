// The Brevan program: the main window is the start-up object; creating it
// runs the start-up, which loads the settings, applies the window mode and
// shows the program's first window.
#include "app/brevan.h"
#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"

int main(int argc, char** argv) {
    return brevan::qt::run(argc, argv, [] { brevan::forms::form<brevan::Brevan>(); });
}
