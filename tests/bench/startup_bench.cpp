// Start-up to the first window: the program as main.cpp starts it, ended at
// the first paint of any of its windows. Its reference is bench_bare_window
// (a bare Qt window's start-up to its first paint); see tools/bench-startup.sh.
// The program folder is this program's own, as for the program.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "windows/app/main_window.h"
#include "windows/plan/plan_window.h"
#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"
#include "platform/qt/plan_module.h"

namespace {

class FirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && w->isVisible()) {
                done_ = true;
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    brevan::OST::setViewerFactory(brevan::qt::planViewFromModule);
    return brevan::qt::run(argc, argv, [] {
        qApp->installEventFilter(new FirstPaint);
        brevan::forms::form<brevan::Brevan>();
    });
}
