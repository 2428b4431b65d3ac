// The program's run: the application, the services on Qt, a runtime on this
// backend, and the event loop.
#include <QApplication>

#include "platform/qt/backend.h"
#include "platform/qt/qt_services.h"

namespace brevan::qt {

int run(int argc, char** argv, const std::function<void()>& start) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QtServices services;
    forms::Runtime rt;
    QtBackend backend(rt);
    backend.input(start);
    if (rt.ended() || rt.loadedWindows().empty()) return 0;
    return app.exec();
}

}  // namespace brevan::qt
