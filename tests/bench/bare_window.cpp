// The reference for launch to plan pixels and for the program's start-up: a
// bare Qt window of the plan window's size, from start-up to its first
// paint. With "text" it writes a line in its first paint (what a window with
// a caption or a label pays the first time: the fonts).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

bool g_text = false;

class Bare final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (g_text) p.drawText(20, 40, QStringLiteral("Estimating Beta 1.4"));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    g_text = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("text");
    Bare w;
    w.resize(170 + 1300, 1044);
    w.show();
    return app.exec();
}
