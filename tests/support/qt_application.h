#pragma once
// The one Qt application of a test program, whichever test makes it first,
// and a few turns of its event loop for what a step has posted.
#include <QApplication>
#include <QCoreApplication>

namespace brevan::testing {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "brevan_tests";
    static char* argv[] = {name, nullptr};
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
    static QApplication* made = new QApplication(argc, argv);
    return *made;
}

inline void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace brevan::testing
