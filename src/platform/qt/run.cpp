// The program's run: the application, the services on Qt, a runtime on this
// backend, and the event loop.
#include <malloc.h>

#include <QApplication>

#include "platform/qt/backend.h"
#include "platform/qt/qt_services.h"

namespace brevan::qt {

void keepFreedMemory() {
    // Blocks up to 32 MB (the most the allocator allows) come from its heap,
    // not from maps of their own that go back when freed (a report's lines
    // and their arrays); up to 128 MB free at the heap's top stay. Larger
    // blocks (a plan's page image, an endless line) still go back at once.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    // The heaps grow 16 MB at a time, not 128 KB: a report of many lines
    // written on several threads asked the system for more heap (and waited
    // on the others' asking) every few hundred lines. Pages are still given
    // only as they are written.
    mallopt(M_TOP_PAD, 16 << 20);
}

int run(int argc, char** argv, const std::function<void()>& start) {
    keepFreedMemory();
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
