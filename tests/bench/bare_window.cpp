// The reference for launch to plan pixels: a bare Qt window of the plan
// window's size, from start-up to its first paint.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Bare final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bare w;
    w.resize(170 + 1300, 1044);
    w.show();
    return app.exec();
}
