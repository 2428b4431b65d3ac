// The window seam on Qt: widgets as windows, their events as messages through
// the subclass chains, MDI areas, destruction and timers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include "plotik_qt.h"
#include "scripted_backend.h"

namespace {

using namespace plotik;

// Messages that reached Recorder, in arrival order; SetUp clears it before each test.
std::vector<win::UINT> g_seen;
// Whether Recorder passes each message down the chain. With false it answers 0 and the message is
// swallowed.
bool g_passOn = true;

win::LRESULT Recorder(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l, uintptr_t, intptr_t) {
    g_seen.push_back(msg);
    if (msg == win::WM_MOUSEWHEEL) {
        // The wheel delta is the signed high word of wParam. Wheel's angle delta of -120 puts
        // 0xFF88 there, which reads back as -120.
        EXPECT_EQ(int16_t(uint32_t(w) >> 16), -120);
    }
    return g_passOn ? win::DefSubclassProc(h, msg, w, l) : 0;
}

// Counts the wheel events that reach the widget itself, after every subclass has seen them.
class WheelCounter : public QWidget {
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* e) override {
        ++wheels;
        e->accept();
    }
};

void Wheel(QWidget* w) {
    // Sends one synchronous wheel event with an angle delta of (0, -120) at local and global point
    // (5, 5).
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

class QtSeam : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        g_passOn = true;
    }
    qt::QtBackend backend_;
};

TEST_F(QtSeam, WheelTurnsRunThroughTheSubclassChainBeforeTheWidget) {
    WheelCounter widget;
    // Handle gives the widget an HWND that the win:: functions accept.
    win::HWND h = backend_.Handle(&widget);
    ASSERT_TRUE(win::SetWindowSubclass(h, &Recorder, 1, 0));

    Wheel(&widget);
    EXPECT_EQ(g_seen, std::vector<win::UINT>{win::WM_MOUSEWHEEL});
    EXPECT_EQ(widget.wheels, 1) << "passed on, the widget handles it";

    // From here on Recorder swallows the wheel, so the widget's count must stay at 1.
    g_passOn = false;
    Wheel(&widget);
    EXPECT_EQ(widget.wheels, 1) << "a message no subclass passes on is swallowed";
    win::RemoveWindowSubclass(h, &Recorder, 1);
}

TEST_F(QtSeam, AnMdiAreaIsTheMdiClientAndAnswersItsActiveChild) {
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    QMdiSubWindow* sub = area->addSubWindow(new QWidget);
    win::HWND f = backend_.Handle(&frame);
    win::HWND client = backend_.Handle(area);
    EXPECT_EQ(win::GetClassName(client), "MDIClient");
    // The lowercase class name still finds the area, so the lookup ignores case.
    EXPECT_EQ(win::FindChildWindow(f, "mdiclient"), client);
    // No child is active while the frame is hidden, so the answer is 0.
    EXPECT_EQ(win::SendMessage(client, win::WM_MDIGETACTIVE, 0, 0), 0);
    frame.show();
    area->setActiveSubWindow(sub);
    // On a platform that activates no MDI child, such as the offscreen one, the rest is skipped.
    if (area->activeSubWindow() != sub) GTEST_SKIP() << "the platform activates no MDI child";
    EXPECT_EQ(win::SendMessage(client, win::WM_MDIGETACTIVE, 0, 0), backend_.Handle(sub));
}

TEST_F(QtSeam, ADestroyedWidgetSendsItsLastMessagesAndLeavesTheTable) {
    auto* widget = new QWidget;
    win::HWND h = backend_.Handle(widget);
    win::SetProp(h, "Key", 1);
    ASSERT_TRUE(win::SetWindowSubclass(h, &Recorder, 1, 0));
    // Deleting the widget sends WM_DESTROY and then WM_NCDESTROY through the subclass chain. After
    // that the handle is invalid and the table maps it to no widget.
    delete widget;
    EXPECT_EQ(g_seen, (std::vector<win::UINT>{win::WM_DESTROY, win::WM_NCDESTROY}));
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(backend_.Widget(h), nullptr);
}

TEST_F(QtSeam, TimersTickFromTheEventLoopUntilStopped) {
    int ticks = 0;
    // A 10 ms timer runs inside a 200 ms event loop. Asking for only two ticks leaves room for
    // slow machines.
    uintptr_t id = backend_.StartTimer(10, [&] { ++ticks; });
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(ticks, 2);
    backend_.StopTimer(id);
    int stopped = ticks;
    // After StopTimer, 50 ms more of the loop must bring no tick.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ticks, stopped);
    double a = backend_.Clock();
    EXPECT_GT(a, 0.2);
}

TEST_F(QtSeam, AClientFindsTheBackendInUseAndItsHeaderBesideTheLibrary) {
    EXPECT_EQ(qt::QtBackend::Current(), &backend_);
    win::ScriptedBackend other;
    // Once another backend is in use, Current answers nullptr. The fixture's backend is put back
    // before the test ends.
    win::SetBackend(&other);
    EXPECT_EQ(qt::QtBackend::Current(), nullptr) << "another backend is in use";
    win::SetBackend(&backend_);
    EXPECT_TRUE(QFile::exists(QStringLiteral(PLOTIKBASE_DIR "/include/plotik_qt.h")))
        << "a Qt client's header is installed with the others";
}

TEST_F(QtSeam, ScreenAndSystemColoursComeFromQt) {
    EXPECT_GT(backend_.ScreenDpiY(), 0);
    QColor base = QApplication::palette().color(QPalette::Base);
    // SysColor packs red into the low byte. For example, a white base (255, 255, 255) gives
    // 0x00FFFFFF.
    EXPECT_EQ(backend_.SysColor(win::COLOR_WINDOW), int32_t(base.red() | base.green() << 8 | base.blue() << 16));
    // Index 99 has no colour at all and gives -1.
    EXPECT_EQ(backend_.SysColor(99), -1);
    // An index Qt's palette has no colour for answers the default desktop's.
    EXPECT_EQ(backend_.SysColor(0), win::DefaultSysColor(0));
    EXPECT_EQ(backend_.SysColor(win::COLOR_MAX), win::DefaultSysColor(win::COLOR_MAX));
    EXPECT_NE(win::DefaultSysColor(0), -1);
}

TEST(QtDefault, AQtProgramThatSetsNoBackendGetsTheQtOne) {
    // With no backend set, the first CurrentBackend call makes a Qt one.
    win::SetBackend(nullptr);
    win::Backend* b = win::CurrentBackend();
    ASSERT_NE(dynamic_cast<qt::QtBackend*>(b), nullptr);
    EXPECT_EQ(win::CurrentBackend(), b) << "made once";
    QWidget top;
    top.show();
    top.activateWindow();
    QApplication::setActiveWindow(&top);
    if (QApplication::activeWindow() != &top) GTEST_SKIP() << "the platform activates no window";
    EXPECT_EQ(static_cast<qt::QtBackend*>(b)->Widget(win::GetActiveWindow()), &top);
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used unless one is named, so the tests need no display.
    // QApplication is made before any widget or backend.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
