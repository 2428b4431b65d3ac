// CScrollBars on Qt: a client drives a real scroll area's bars through the
// library, and the user's scroll actions and wheel turns come back as events.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#include <filesystem>

#include "PlotikBase.h"
#include "plotik/dispatch.h"
#include "plotik/registry.h"
#include "plotik_qt.h"
#include "registered_library.h"

namespace {

using namespace plotik;

class QtBars : public plotiktest::RegisteredLibrary {
protected:
    void SetUp() override {
        RegisteredLibrary::SetUp();
        if (HasFatalFailure()) return;

        area_.setWidget(new QLabel("a long text that the bars scroll over"));
        area_.resize(200, 150);
        area_.show();
        window_ = backend_.Handle(&area_);
        bars_ = CreateObject(u"PlotikBase.CScrollBars");
        sink_ = MakeEventSink(plotikbase::DIID___CScrollBars, [this](DISPID id, std::vector<VARIANT*>& args) {
            events_.push_back({id, args.empty() ? -1 : Variant(*args[0]).ToLong()});
        });
        ConnectEvents(bars_.Get(), plotikbase::DIID___CScrollBars, sink_.Get());
    }
    void TearDown() override {
        bars_.Reset();
        RegisteredLibrary::TearDown();
    }
    void Put(const char16_t* name, int32_t bar, Variant value) {
        PutProperty(bars_.Get(), name, std::move(value), {Variant::Long(bar)});
    }
    int32_t Value(int32_t bar) { return GetProperty(bars_.Get(), u"Value", {Variant::Long(bar)}).ToLong(); }

    // The bar's track between the thumb and the arrow that adds (below or to the right).
    static QRect TrackAfterThumb(QScrollBar* bar) {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.subControls = QStyle::SC_All;
        opt.activeSubControls = QStyle::SC_None;
        opt.orientation = bar->orientation();
        if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddPage, bar);
    }
    // The user right-clicks a bar at a point of its own, then clicks an item of
    // the bar's own menu that comes up. Whether the item was there to click.
    bool PickFromBarMenu(QScrollBar* bar, QPoint onBar, const QString& item) {
        QWindow* window = area_.windowHandle();
        if (!window) return false;
        const QPoint at = bar->mapTo(&area_, onBar);
        if (area_.childAt(at) != bar) return false;
        auto send = [](QWindow* to, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                       Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
            QApplication::sendEvent(to, &e);
        };
        bool picked = false, menuSeen = false;
        QTimer hand;
        hand.setInterval(10);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->windowHandle()) return;
            hand.stop();
            menuSeen = true;
            for (QAction* action : menu->actions())
                if (action->text() == item) {
                    const QPoint p = menu->actionGeometry(action).center();
                    send(menu->windowHandle(), QEvent::MouseButtonPress, p, menu->mapToGlobal(p), Qt::LeftButton,
                         Qt::LeftButton);
                    send(menu->windowHandle(), QEvent::MouseButtonRelease, p, menu->mapToGlobal(p), Qt::LeftButton,
                         Qt::NoButton);
                    picked = true;
                    return;
                }
            menu->close();
        });
        hand.start();
        send(window, QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::RightButton, Qt::RightButton);
        send(window, QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::RightButton, Qt::NoButton);
        QElapsedTimer waited;
        waited.start();
        while ((!menuSeen || QApplication::activePopupWidget()) && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        hand.stop();
        QApplication::processEvents();
        return picked;
    }

    qt::QtBackend backend_;
    QScrollArea area_;
    win::HWND window_ = 0;
    ComPtr<IDispatch> bars_;
    ComPtr<IDispatch> sink_;
    std::vector<std::pair<DISPID, int32_t>> events_;
};

TEST_F(QtBars, TheClientsSettingsShowOnTheRealBarsAndTheirActionsComeBack) {
    CallMethod(bars_.Get(), u"Create", {Variant::Long(window_)});
    EXPECT_EQ(area_.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "the window's bars start hidden";
    PutProperty(bars_.Get(), u"Orientation", Variant::Long(2));
    Put(u"Enabled", 1, Variant::Bool(true));
    Put(u"LargeChange", 1, Variant::Long(10));
    Put(u"Max", 1, Variant::Long(100));
    Put(u"Value", 1, Variant::Long(40));
    QScrollBar* v = area_.verticalScrollBar();
    EXPECT_EQ(v->minimum(), 0);
    EXPECT_EQ(v->maximum(), 101) << "the highest position: maximum - page + 1";
    EXPECT_EQ(v->pageStep(), 10);
    EXPECT_EQ(v->value(), 40);
    EXPECT_TRUE(v->isEnabled());
    EXPECT_EQ(area_.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << "both bars shown";
    EXPECT_EQ(area_.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The user clicks the arrow: the object moves the bar by SmallChange.
    Put(u"SmallChange", 1, Variant::Long(3));
    events_.clear();
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v->value(), 43);
    EXPECT_EQ(Value(1), 43);
    EXPECT_EQ(events_, (std::vector<std::pair<DISPID, int32_t>>{{plotikbase::dispid::ScrollBarsEvent_Change, 1},
                                                                {plotikbase::dispid::ScrollBarsEvent_Scrolled, 1}}));
    v->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(v->value(), 33);

    // A wheel notch toward the user over the viewport scrolls by three lines of three.
    events_.clear();
    QWheelEvent wheel(QPointF(5, 5), area_.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area_.viewport(), &wheel);
    const int lines = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : 3;
    EXPECT_EQ(v->value(), 33 + 3 * lines);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.front().first, plotikbase::dispid::ScrollBarsEvent_MouseWheel);

    // Disabled, the real bar is disabled and keeps its place.
    Put(u"Enabled", 1, Variant::Bool(false));
    EXPECT_FALSE(v->isEnabled());
    EXPECT_EQ(v->value(), Value(1));
}

TEST_F(QtBars, ARightPressAndItsReleaseOnABarEachRaiseScrollClick) {
    CallMethod(bars_.Get(), u"Create", {Variant::Long(window_)});
    PutProperty(bars_.Get(), u"Orientation", Variant::Long(2));
    Put(u"Enabled", 1, Variant::Bool(true));
    Put(u"LargeChange", 1, Variant::Long(10));
    Put(u"Max", 1, Variant::Long(100));
    std::vector<std::pair<int32_t, int32_t>> clicks;  // eBar, eButton
    ComPtr<IDispatch> sink = MakeEventSink(plotikbase::DIID___CScrollBars, [&](DISPID id, std::vector<VARIANT*>& args) {
        if (id == plotikbase::dispid::ScrollBarsEvent_ScrollClick)
            clicks.emplace_back(Variant(*args[0]).ToLong(), Variant(*args[1]).ToLong());
    });
    ConnectEvents(bars_.Get(), plotikbase::DIID___CScrollBars, sink.Get());

    // The mouse over the middle of the vertical bar, its events reaching the
    // window as the system's do (so Qt makes its menu request of them).
    QScrollBar* v = area_.verticalScrollBar();
    QWindow* window = area_.windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = v->mapTo(&area_, v->rect().center());
    ASSERT_EQ(area_.childAt(at), v);
    auto mouse = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::RightButton, held, Qt::NoModifier);
        QApplication::sendEvent(window, &e);
    };
    // The user lets the button go while whatever the press opened is still
    // open, then closes the menu that the release leaves.
    bool released = false;
    int menus = 0;
    size_t clicksBeforeMenu = 0;
    QTimer hand;
    hand.setInterval(10);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (!released) {
            released = true;
            mouse(QEvent::MouseButtonRelease, Qt::NoButton);
        } else if (QWidget* popup = QApplication::activePopupWidget()) {
            if (menus++ == 0) clicksBeforeMenu = clicks.size();
            popup->close();
        }
    });
    hand.start();
    mouse(QEvent::MouseButtonPress, Qt::RightButton);
    QElapsedTimer waited;
    waited.start();
    while ((!released || menus == 0) && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    hand.stop();

    EXPECT_EQ(clicks,
              (std::vector<std::pair<int32_t, int32_t>>{{plotikbase::efsVertical, 2}, {plotikbase::efsVertical, 2}}))
        << "the press and the release";
    EXPECT_EQ(menus, 1) << "the bar's menu still opens";
    EXPECT_EQ(clicksBeforeMenu, 2u) << "after the release";
}

TEST_F(QtBars, ScrollHereAndEveryOtherMoveOfABarReachTheObject) {
    CallMethod(bars_.Get(), u"Create", {Variant::Long(window_)});
    PutProperty(bars_.Get(), u"Orientation", Variant::Long(plotikbase::efsoBoth));
    for (int32_t bar : {plotikbase::efsHorizontal, plotikbase::efsVertical}) {
        Put(u"Enabled", bar, Variant::Bool(true));
        Put(u"LargeChange", bar, Variant::Long(10));
        Put(u"Max", bar, Variant::Long(100));
        Put(u"Value", bar, Variant::Long(40));
    }
    // What the object says at each Change and Scrolled, and its Value then.
    struct Notice {
        DISPID id;
        int32_t bar;
        int32_t value;
        bool operator==(const Notice&) const = default;
    };
    std::vector<Notice> notices;
    ComPtr<IDispatch> sink = MakeEventSink(plotikbase::DIID___CScrollBars, [&](DISPID id, std::vector<VARIANT*>& args) {
        if (id != plotikbase::dispid::ScrollBarsEvent_Change && id != plotikbase::dispid::ScrollBarsEvent_Scrolled)
            return;
        const int32_t bar = Variant(*args[0]).ToLong();
        notices.push_back({id, bar, Value(bar)});
    });
    ConnectEvents(bars_.Get(), plotikbase::DIID___CScrollBars, sink.Get());
    constexpr DISPID Change = plotikbase::dispid::ScrollBarsEvent_Change;
    constexpr DISPID Scrolled = plotikbase::dispid::ScrollBarsEvent_Scrolled;

    struct Case {
        int32_t bar;
        QScrollBar* real;
        const char* pageItem;  // a menu item whose move the bar's action already reports
    };
    for (const Case& c : {Case{plotikbase::efsHorizontal, area_.horizontalScrollBar(), "Page right"},
                          Case{plotikbase::efsVertical, area_.verticalScrollBar(), "Page down"}}) {
        SCOPED_TRACE(c.pageItem);
        QScrollBar* real = c.real;
        ASSERT_EQ(real->value(), 40);

        // "Scroll here" on the track past the thumb: the thumb jumps there, and
        // the object hears of it as of a thumb let go there.
        const QRect track = TrackAfterThumb(real);
        ASSERT_FALSE(track.isEmpty());
        notices.clear();
        ASSERT_TRUE(PickFromBarMenu(real, track.center(), "Scroll here"));
        const int32_t thumb = real->value();
        EXPECT_GT(thumb, 40) << "the thumb went past its old place";
        EXPECT_EQ(Value(c.bar), thumb);
        EXPECT_EQ(notices, (std::vector<Notice>{{Change, c.bar, thumb}, {Scrolled, c.bar, thumb}}));

        // So the client's own put of the old place is no put of an unchanged value:
        // the bar goes back, and the put tells of no scroll.
        notices.clear();
        Put(u"Value", c.bar, Variant::Long(40));
        EXPECT_EQ(real->value(), 40);
        EXPECT_EQ(notices, (std::vector<Notice>{{Change, c.bar, 40}}));

        // An item whose move the bar's own action reports is told once.
        notices.clear();
        ASSERT_TRUE(PickFromBarMenu(real, TrackAfterThumb(real).center(), c.pageItem));
        EXPECT_EQ(real->value(), 50);
        EXPECT_EQ(notices, (std::vector<Notice>{{Change, c.bar, 50}, {Scrolled, c.bar, 50}}));

        // A program that sets the Qt bar itself moves it as the user would.
        notices.clear();
        real->setValue(70);
        EXPECT_EQ(Value(c.bar), 70);
        EXPECT_EQ(real->value(), 70);
        EXPECT_EQ(notices, (std::vector<Notice>{{Change, c.bar, 70}, {Scrolled, c.bar, 70}}));
    }

    // The scroll area fitting its bars to its child when it is resized moves no
    // bar: the bars keep the object's range and place, and nothing is told.
    notices.clear();
    area_.resize(260, 190);
    QApplication::processEvents();
    for (QScrollBar* real : {area_.horizontalScrollBar(), area_.verticalScrollBar()}) {
        EXPECT_EQ(real->maximum(), 101);
        EXPECT_EQ(real->pageStep(), 10);
        EXPECT_EQ(real->value(), 70);
    }
    EXPECT_EQ(Value(plotikbase::efsHorizontal), 70);
    EXPECT_EQ(Value(plotikbase::efsVertical), 70);
    EXPECT_TRUE(notices.empty());
}

TEST_F(QtBars, FlatStylesAndTheOrientationReachTheRealBars) {
    CallMethod(bars_.Get(), u"Create", {Variant::Long(window_)});
    EXPECT_TRUE(GetProperty(bars_.Get(), u"CanBeFlat").ToBool());
    PutProperty(bars_.Get(), u"Style", Variant::Long(2));
    EXPECT_EQ(area_.verticalScrollBar()->property("plotikFlatStyle").toInt(), 2);
    EXPECT_FALSE(area_.verticalScrollBar()->styleSheet().isEmpty());
    PutProperty(bars_.Get(), u"Orientation", Variant::Long(1));
    EXPECT_EQ(area_.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area_.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    PutProperty(bars_.Get(), u"Style", Variant::Long(0));
    EXPECT_TRUE(area_.verticalScrollBar()->styleSheet().isEmpty());
}

TEST_F(QtBars, APlainWidgetGetsBarsAlongItsEdges) {
    QWidget plain;
    plain.resize(300, 200);
    plain.show();
    win::HWND h = backend_.Handle(&plain);
    CallMethod(bars_.Get(), u"Create", {Variant::Long(h)});
    Put(u"Visible", 0, Variant::Bool(true));
    Put(u"Enabled", 0, Variant::Bool(true));
    Put(u"Max", 0, Variant::Long(50));
    Put(u"Value", 0, Variant::Long(20));
    QScrollBar* horizontal = backend_.ScrollBar(h, win::SB_HORZ);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(horizontal->parentWidget(), &plain);
    EXPECT_TRUE(horizontal->isVisible());
    EXPECT_EQ(horizontal->value(), 20);
    EXPECT_EQ(horizontal->geometry().bottom(), plain.height() - 1) << "along the bottom edge";
    horizontal->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Value(0), 50);
    EXPECT_EQ(horizontal->value(), 50);
}

}  // namespace
