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
    // The start-up may load windows and keep them hidden: only those that
    // show when it is over become real windows now.
    backend.holdShows(true);
    backend.input(start);
    backend.holdShows(false);
    if (rt.ended() || rt.loadedWindows().empty()) return 0;
    return app.exec();
}

}  // namespace brevan::qt
