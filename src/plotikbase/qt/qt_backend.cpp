// The window seam on Qt.
#include <cmath>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QDesktopServices>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QFontDialog>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QPushButton>
#include <QUrl>

#include "plotik/dialogs.h"
#include "plotik_qt.h"

namespace plotik::qt {

namespace {

// Packs the colour into the 0x00BBGGRR layout the seam uses, red in the low byte: red 0x12, green
// 0x34 and blue 0x56 give 0x563412.
int32_t Rgb(const QColor& c) { return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// Each half is cut to 16 bits before packing, so negative values keep their two's-complement low
// word. MakeLong(1, -120) gives 0xFF880001: 0xFF88 is -120 as 16 bits, and the caller reads it
// back by sign-extending the high word.
int32_t MakeLong(int lo, int hi) { return int32_t((uint32_t(uint16_t(lo))) | (uint32_t(uint16_t(hi)) << 16)); }

}  // namespace

// The clock starts here, so Clock() counts seconds from the backend's construction. Once
// SetBackend runs, every later call through the seam comes to this object.
QtBackend::QtBackend() {
    clock_.start();
    win::SetBackend(this);
}

// Steps down only if it is still the current backend, so a newer backend set since is left in
// place. It takes its filter off each widget still registered, and deletes the timers that
// StopTimer has not already taken.
QtBackend::~QtBackend() {
    if (win::CurrentBackend() == this) win::SetBackend(nullptr);
    for (QWidget* w : handles_.keys()) w->removeEventFilter(this);
    qDeleteAll(timers_);
}

// Any backend that is not a QtBackend casts to null here.
QtBackend* QtBackend::Current() { return dynamic_cast<QtBackend*>(win::CurrentBackend()); }

// Registers lazily: the first call gives a widget a handle, installs the event filter and ties the
// handle to the widget's lifetime. Later calls are hash lookups, and a null widget gives 0.
win::HWND QtBackend::Handle(QWidget* widget) {
    if (!widget) return 0;
    auto it = handles_.find(widget);
    if (it != handles_.end()) return *it;
    win::HWND parent = 0;
    // The walk stops at the first ancestor that has a handle. Unregistered widgets in between are
    // skipped, so a window's parent may sit several widget levels up.
    for (QWidget* p = widget->parentWidget(); p && !parent; p = p->parentWidget()) parent = handles_.value(p, 0);
    // An MDI area is registered under the class name "MDIClient" so it can be found by class,
    // whatever Qt subclass it really is.
    const char* cls = qobject_cast<QMdiArea*>(widget) ? "MDIClient" : widget->metaObject()->className();
    win::HWND h = win::RegisterWindow(cls, parent);
    // Both maps are filled before the MDI children below are registered, so those children find
    // this widget as their nearest registered ancestor.
    handles_.insert(widget, h);
    widgets_.insert(h, widget);
    widget->installEventFilter(this);
    // When the widget dies, the handle is taken out of the widget map first. The handle stays in
    // widgets_ until DestroyWindow has sent the window its last messages.
    QObject::connect(widget, &QObject::destroyed, this, [this, widget, h] {
        handles_.remove(widget);
        win::DestroyWindow(h);  // the window's last messages, then its handle is gone
        widgets_.remove(h);
    });
    // An MDI area inside is the window's "MDIClient" child, found by class.
    for (QMdiArea* area : widget->findChildren<QMdiArea*>()) Handle(area);
    return h;
}

// A handle whose widget has been deleted gives null here, because the QPointer has cleared itself,
// even before the destroyed handler removes the entry.
QWidget* QtBackend::Widget(win::HWND hwnd) const { return widgets_.value(hwnd).data(); }

// Reached when a message falls through the window's subclass chain. It records that for
// eventFilter, and answers only WM_MDIGETACTIVE; every other message returns 0.
win::LRESULT QtBackend::WindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM, win::LPARAM) {
    // Searches from the back, so with nested sends to the same window only the innermost pending
    // event is marked as reached.
    for (auto p = pending_.rbegin(); p != pending_.rend(); ++p)
        if (p->first == hwnd) {
            p->second = true;
            break;
        }
    QWidget* w = Widget(hwnd);
    if (!w) return 0;
    switch (msg) {
        // An MDI area answers with the handle of its active subwindow, registering that subwindow
        // if it has none yet, or 0 when no subwindow is active.
        case win::WM_MDIGETACTIVE:
            if (auto* area = qobject_cast<QMdiArea*>(w))
                return area->activeSubWindow() ? Handle(area->activeSubWindow()) : 0;
            return 0;
        default:
            return 0;
    }
}

// Reverses Handle's registration for a window destroyed by the program. The widget is taken out of
// both maps and its filter is removed before it is hidden and deleted.
void QtBackend::WindowDestroyed(win::HWND hwnd) {
    // A window the program destroys through the seam goes on screen too.
    QWidget* w = widgets_.value(hwnd).data();
    if (!w) return;
    handles_.remove(w);
    widgets_.remove(hwnd);
    w->removeEventFilter(this);
    w->hide();
    // The delete is deferred, so a widget that is still on the call stack, such as one handling an
    // event, is not deleted under itself.
    w->deleteLater();
}

// Registers the active top-level window on first use; with no active window Handle(nullptr) gives
// 0.
win::HWND QtBackend::ActiveWindow() { return Handle(QApplication::activeWindow()); }

// Each timer is a repeating QTimer that calls tick on every timeout until StopTimer takes it away.
uintptr_t QtBackend::StartTimer(uint32_t ms, std::function<void()> tick) {
    auto* t = new QTimer;
    t->setInterval(int(ms));
    // The timer itself is the connection's context, so the callback cannot outlive it.
    QObject::connect(t, &QTimer::timeout, t, std::move(tick));
    // Ids start at 1 and only grow, so 0 is never a timer id and a stopped id is never reused.
    uintptr_t id = nextTimer_++;
    timers_.insert(id, t);
    t->start();
    return id;
}

void QtBackend::StopTimer(uintptr_t id) {
    if (QTimer* t = timers_.take(id)) {
        t->stop();
        t->deleteLater();  // a tick may be running
    }
}

// Nanoseconds since construction, given as seconds: 1.5e9 ns reads as 1.5.
double QtBackend::Clock() { return double(clock_.nsecsElapsed()) / 1e9; }

// Logical DPI is rounded to the nearest integer, for example 96.4 to 96. The result is 0 when
// there is no primary screen, and callers such as ChooseFont treat that as unknown.
int32_t QtBackend::ScreenDpiY() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? static_cast<int32_t>(std::lround(s->logicalDotsPerInchY())) : 0;
}

// Maps system colour indexes onto roles of the application palette, so colours follow the Qt
// theme. Indexes without a Qt counterpart fall through to the table of default desktop colours.
int32_t QtBackend::SysColor(int index) {
    const QPalette p = QApplication::palette();
    switch (index) {
        case 1:
            return Rgb(p.color(QPalette::Window));  // desktop
        case win::COLOR_WINDOW:
            return Rgb(p.color(QPalette::Base));
        case win::COLOR_WINDOWTEXT:
            return Rgb(p.color(QPalette::Text));
        case 4:
            return Rgb(p.color(QPalette::Window));  // menu
        case 7:
            return Rgb(p.color(QPalette::WindowText));  // menu text
        case 13:
            return Rgb(p.color(QPalette::Highlight));
        case 14:
            return Rgb(p.color(QPalette::HighlightedText));
        case win::COLOR_BTNFACE:
            return Rgb(p.color(QPalette::Button));
        case 16:
            return Rgb(p.color(QPalette::Dark));  // button shadow
        case 17:
            return Rgb(p.color(QPalette::Disabled, QPalette::Text));
        case 18:
            return Rgb(p.color(QPalette::ButtonText));
        case 20:
            return Rgb(p.color(QPalette::Light));  // button highlight
        case 21:
            return Rgb(p.color(QPalette::Shadow));
        case 22:
            return Rgb(p.color(QPalette::Midlight));
        case 23:
            return Rgb(p.color(QPalette::ToolTipText));
        case 24:
            return Rgb(p.color(QPalette::ToolTipBase));
        default:
            break;
    }
    // The rest as a default desktop shows them.
    return win::DefaultSysColor(index);
}

int32_t QtBackend::WheelScrollLines() { return QApplication::wheelScrollLines(); }

// Turns a registered widget's wheel and close events into WM_MOUSEWHEEL and WM_CLOSE messages sent
// through its subclass chain. Returning true swallows the Qt event; false lets Qt handle it as
// usual.
bool QtBackend::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    win::HWND h = widget ? handles_.value(widget, 0) : 0;
    // An unregistered object can be a managed window's scroll bar or viewport, and those go to
    // BarEvent. Anything else is left to Qt.
    if (!h) {
        win::HWND owner = barOwners_.value(watched, 0);
        return owner ? BarEvent(owner, watched, event) : false;
    }
    // Bars laid along a plain widget's edges follow every resize. This happens before the switch,
    // so resizes relay the bars even though they send no message.
    if (event->type() == QEvent::Resize && managed_.contains(h) && managed_[h].ownBars) LayOutOwnBars(h);
    win::UINT msg = 0;
    win::WPARAM w = 0;
    win::LPARAM l = 0;
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            // The key-state bits of the wheel message: 0x1 left button, 0x2 right, 0x4 Shift, 0x8
            // Control, 0x10 middle.
            int keys = (e->buttons() & Qt::LeftButton ? 0x1 : 0) | (e->buttons() & Qt::RightButton ? 0x2 : 0) |
                       (e->modifiers() & Qt::ShiftModifier ? 0x4 : 0) |
                       (e->modifiers() & Qt::ControlModifier ? 0x8 : 0) | (e->buttons() & Qt::MiddleButton ? 0x10 : 0);
            QPoint g = e->globalPosition().toPoint();
            msg = win::WM_MOUSEWHEEL;
            // wParam carries the key bits in the low word and the vertical angle delta in the high
            // word: one notch away from the user is 120, one notch back is -120, stored as 0xFF88.
            w = MakeLong(keys, e->angleDelta().y());
            l = MakeLong(g.x(), g.y());
            break;
        }
        case QEvent::Close:
            msg = win::WM_CLOSE;
            break;
        default:
            return false;
    }
    // This stack records whether the send reaches WindowProc. Nested events push and pop their own
    // entries, so back() is still this send's entry once SendMessage returns.
    pending_.push_back({h, false});
    win::SendMessage(h, msg, w, l);
    bool reached = pending_.back().second;
    pending_.pop_back();
    // A message that no subclass passed on is swallowed. A window whose bars the
    // program drives does not scroll them by itself.
    if (msg == win::WM_MOUSEWHEEL && managed_.contains(h)) return true;
    // If some subclass handled the message without passing it on, WindowProc never ran and the Qt
    // event is swallowed. A message that reached the end of the chain lets Qt act as well, for
    // example closing the window.
    return !reached;
}

// ---- scroll bars --------------------------------------------------------------------------

namespace {
// The low word is the scroll request and the high word the position. Only the low 16 bits of a
// position travel in the message.
int32_t MakeScrollParam(int request, int position) { return MakeLong(request, position); }
}  // namespace

// The array is indexed by bar number, 0 horizontal and 1 vertical, the same numbers SyncBars and
// BarEvent use. The first call for a window also connects the bars' signals, so that user actions
// come back as messages.
QScrollBar* QtBackend::ScrollBar(win::HWND hwnd, int bar) {
    if (bar != win::SB_HORZ && bar != win::SB_VERT) return nullptr;
    QWidget* w = Widget(hwnd);
    if (!w) return nullptr;
    // This creates the window's Managed entry on first use.
    Managed& m = managed_[hwnd];
    // Setup runs when either bar pointer is null: on the first call, or after a bar has been
    // destroyed.
    if (!m.bars[0] || !m.bars[1]) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            m.bars[0] = area->horizontalScrollBar();
            m.bars[1] = area->verticalScrollBar();
            m.viewport = area->viewport();
            m.viewport->installEventFilter(this);
            barOwners_.insert(m.viewport, hwnd);
        } else {
            // A plain widget gets two child bars of its own. They start hidden, and SyncBars shows
            // them and LayOutOwnBars places them.
            m.ownBars = true;
            m.bars[0] = new QScrollBar(Qt::Horizontal, w);
            m.bars[1] = new QScrollBar(Qt::Vertical, w);
            for (QScrollBar* b : m.bars) b->hide();
        }
        for (int i = 0; i < 2; ++i) {
            QScrollBar* b = m.bars[i];
            b->installEventFilter(this);
            barOwners_.insert(b, hwnd);
            // Every change of the Qt bar is forwarded. Changes made while adjusting_ is set come
            // from SyncBars itself, and the handlers skip them so the model is not written back
            // into itself.
            QObject::connect(b, &QAbstractSlider::actionTriggered, this,
                             [this, hwnd, i](int action) { BarAction(hwnd, i, action); });
            QObject::connect(b, &QAbstractSlider::sliderReleased, this, [this, hwnd, i] { BarReleased(hwnd, i); });
            QObject::connect(b, &QAbstractSlider::valueChanged, this,
                             [this, hwnd, i](int value) { BarMoved(hwnd, i, value); });
            QObject::connect(b, &QAbstractSlider::rangeChanged, this, [this, hwnd] { BarRanged(hwnd); });
            QObject::connect(b, &QObject::destroyed, this, [this, b] { barOwners_.remove(b); });
        }
        if (m.viewport)
            QObject::connect(m.viewport, &QObject::destroyed, this,
                             [this, vp = m.viewport.data()] { barOwners_.remove(vp); });
        // When the widget goes, the whole Managed entry goes, bars and flags included.
        QObject::connect(w, &QObject::destroyed, this, [this, hwnd] { managed_.remove(hwnd); });
    }
    return m.bars[bar];
}

void QtBackend::ScrollBarsChanged(win::HWND hwnd) { SyncBars(hwnd); }

// Qt can style any registered widget's bars flat, see SyncBars. A handle without a live widget
// cannot.
bool QtBackend::FlatScrollBarsAvailable(win::HWND hwnd) { return Widget(hwnd) != nullptr; }

// Copies the window's scroll model (range, page, position, enabled, visible, flat style) onto the
// Qt bars. Calling ScrollBar first makes sure the bars exist and returns early for a window
// without a widget.
void QtBackend::SyncBars(win::HWND hwnd) {
    if (!ScrollBar(hwnd, win::SB_VERT)) return;
    Managed& m = managed_[hwnd];
    auto* area = qobject_cast<QAbstractScrollArea*>(Widget(hwnd));
    // While adjusting_ is set, the bar signals raised by setRange and setValue are ignored by
    // BarAction, BarMoved and BarRanged, so they do not come back as scroll messages.
    adjusting_ = true;
    for (int i = 0; i < 2; ++i) {
        QScrollBar* b = m.bars[i];
        win::ScrollBarState state;
        if (!b || !win::GetScrollBarState(hwnd, i, &state)) continue;
        const win::SCROLLINFO& info = state.info;
        // The highest position Qt allows is the model's max minus the page plus one. With range
        // 0..109 and page 10 that is 100, so the page fits inside. With page 0 it is nMax, and a
        // result below nMin is raised to nMin.
        int64_t top = int64_t(info.nMax) - (info.nPage ? int64_t(info.nPage) - 1 : 0);
        b->setRange(info.nMin, int(std::max<int64_t>(top, info.nMin)));
        b->setPageStep(int(std::min<uint32_t>(info.nPage, uint32_t(INT32_MAX))));
        b->setSingleStep(1);
        // While the user holds the thumb, the model's position is not pushed onto the bar, so the
        // drag is not undone.
        if (!state.tracking) b->setValue(info.nPos);
        b->setEnabled(state.enabled);
        // The flat modes as Qt can show them: flat draws no bevels, Encarta a lighter face.
        const char* sheet = state.flatStyle == win::FSB_FLAT_MODE
                                ? "QScrollBar { border: none; background: palette(window); }"
                                  "QScrollBar::handle { background: palette(mid); border: none; }"
                            : state.flatStyle == win::FSB_ENCARTA_MODE
                                ? "QScrollBar { border: none; background: palette(base); }"
                                  "QScrollBar::handle { background: palette(button); border: 1px solid palette(mid); }"
                                : "";
        // The style sheet is only set when it differs, because each set restyles the bar.
        if (b->styleSheet() != QLatin1String(sheet)) b->setStyleSheet(QLatin1String(sheet));
        b->setProperty("plotikFlatStyle", state.flatStyle);
        if (area) {
            // A scroll area decides for itself whether its bars are visible, so visibility goes
            // through its policy rather than setVisible.
            Qt::ScrollBarPolicy policy = state.visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
            if (i == 0)
                area->setHorizontalScrollBarPolicy(policy);
            else
                area->setVerticalScrollBarPolicy(policy);
        } else {
            b->setVisible(state.visible);
        }
    }
    adjusting_ = false;
    // Visibility may have changed above, and the own bars' geometry depends on which bars show.
    if (m.ownBars) LayOutOwnBars(hwnd);
}

// Places the vertical bar on the right edge and the horizontal bar on the bottom edge. Each is
// shortened by the other's width when the other shows, so they do not overlap in the corner.
void QtBackend::LayOutOwnBars(win::HWND hwnd) {
    Managed& m = managed_[hwnd];
    QWidget* w = Widget(hwnd);
    if (!w || !m.bars[0] || !m.bars[1]) return;
    const int extent = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
    // isHidden reads the explicit hide state, so this works before the widget itself is shown.
    const bool h = !m.bars[0]->isHidden(), v = !m.bars[1]->isHidden();
    // For a 300×200 widget with a bar extent of 16 and both bars shown, the vertical bar gets
    // (284, 0, 16, 184) and the horizontal bar gets (0, 184, 284, 16).
    m.bars[1]->setGeometry(w->width() - extent, 0, extent, w->height() - (h ? extent : 0));
    m.bars[0]->setGeometry(0, w->height() - extent, w->width() - (v ? extent : 0), extent);
    m.bars[0]->raise();
    m.bars[1]->raise();
}

// Translates a Qt slider action into the matching WM_HSCROLL or WM_VSCROLL request. The model, not
// Qt, decides where the bar ends up: the bars are synced back to the model after the message has
// run.
void QtBackend::BarAction(win::HWND hwnd, int bar, int action) {
    if (adjusting_) return;
    QScrollBar* b = managed_.value(hwnd).bars[bar];
    if (!b) return;
    const win::UINT msg = bar == win::SB_HORZ ? win::WM_HSCROLL : win::WM_VSCROLL;
    int request;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            request = win::SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            request = win::SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            request = win::SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            request = win::SB_PAGEUP;
            break;
        case QAbstractSlider::SliderToMinimum:
            request = win::SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            request = win::SB_BOTTOM;
            break;
        case QAbstractSlider::SliderMove:
            // Only a dragged thumb tracks; a program that moves the slider
            // moves the bar, which reaches the window as the value changes.
            if (!b->isSliderDown()) return;
            request = win::SB_THUMBTRACK;
            break;
        default:
            return;
    }
    // A drag step marks the bar as tracking at the thumb's position before the message, and leaves
    // it tracking. That keeps SyncBars and BarMoved from moving the thumb until BarReleased ends
    // the drag.
    if (request == win::SB_THUMBTRACK) {
        const int position = b->sliderPosition();
        win::SetScrollTracking(hwnd, bar, true, position);
        win::SendMessage(hwnd, msg, MakeScrollParam(request, position), 0);
    } else {
        // The window moves the bar, not Qt: put the slider back where the model has it first.
        win::SCROLLINFO info;
        info.fMask = win::SIF_POS;
        win::GetScrollInfo(hwnd, bar, &info);
        // Qt has already moved the slider by the time actionTriggered is emitted. Putting it back
        // under adjusting_ keeps that move from reaching BarMoved as a second scroll.
        adjusting_ = true;
        b->setSliderPosition(info.nPos);
        adjusting_ = false;
        // This marks that a line or page action happened during the current press, so the release
        // sends SB_ENDSCROLL.
        managed_[hwnd].acted[bar] = true;
        win::SendMessage(hwnd, msg, MakeScrollParam(request, 0), 0);
    }
    // Shows whatever position and range the window's handler set.
    SyncBars(hwnd);
}

// Ends a thumb drag the way the system bar does. SB_THUMBPOSITION is sent while tracking still
// holds the final position, then tracking is cleared and SB_ENDSCROLL follows.
void QtBackend::BarReleased(win::HWND hwnd, int bar) {
    QScrollBar* b = managed_.value(hwnd).bars[bar];
    if (!b) return;
    const win::UINT msg = bar == win::SB_HORZ ? win::WM_HSCROLL : win::WM_VSCROLL;
    const int position = b->sliderPosition();
    // The final position is set as the tracking position so the window can read it while it
    // handles SB_THUMBPOSITION.
    win::SetScrollTracking(hwnd, bar, true, position);
    win::SendMessage(hwnd, msg, MakeScrollParam(win::SB_THUMBPOSITION, position), 0);
    // Tracking is cleared before SB_ENDSCROLL, so the window and SyncBars both see a bar that is
    // no longer held.
    win::SetScrollTracking(hwnd, bar, false, 0);
    win::SendMessage(hwnd, msg, MakeScrollParam(win::SB_ENDSCROLL, 0), 0);
    SyncBars(hwnd);
}

// Any other move of the bar (Qt's "Scroll here", a scroll area that brings a
// child into view, a program that sets the bar's value) reaches the window as
// the thumb let go at the new place would: SB_THUMBPOSITION, then SB_ENDSCROLL.
// The window's own moves come through SyncBars; after an action or a drag step
// already forwarded the bar stands where the window has it, and is not told twice.
void QtBackend::BarMoved(win::HWND hwnd, int bar, int value) {
    // Changes made by SyncBars or by the line and page path run under adjusting_ and stop here.
    if (adjusting_) return;
    win::ScrollBarState state;
    // A thumb in the user's hand reports where it is let go (BarReleased).
    if (!win::GetScrollBarState(hwnd, bar, &state) || state.tracking || value == state.info.nPos) return;
    const win::UINT msg = bar == win::SB_HORZ ? win::WM_HSCROLL : win::WM_VSCROLL;
    // If the window does not move its position on SB_THUMBPOSITION, the SyncBars at the end puts
    // the bar back where the model has it.
    win::SetScrollTracking(hwnd, bar, true, value);
    win::SendMessage(hwnd, msg, MakeScrollParam(win::SB_THUMBPOSITION, value), 0);
    win::SetScrollTracking(hwnd, bar, false, 0);
    win::SendMessage(hwnd, msg, MakeScrollParam(win::SB_ENDSCROLL, 0), 0);
    SyncBars(hwnd);
}

// A range the window did not set (a scroll area fitting its bars to its child)
// goes back to the window's before the bar's value is pulled into it: the
// window's bars keep their range, and their value moves only by the user.
void QtBackend::BarRanged(win::HWND hwnd) {
    // Range changes made by SyncBars itself are skipped. Any other range change, for example a
    // scroll area refitting its bars, is overwritten with the model's range at once.
    if (adjusting_) return;
    SyncBars(hwnd);
    // The area sets the page step after the range: that goes back too.
    QTimer::singleShot(0, this, [this, hwnd] { SyncBars(hwnd); });
}

namespace {
// A bar's own menu that a right press asked for, shown after the release.
class HeldMenuEvent final : public QContextMenuEvent {
public:
    using QContextMenuEvent::QContextMenuEvent;
};
}  // namespace

// Handles input on a managed window's bars and viewport. It reports non-client button presses and
// releases to the window, holds back the bar's context menu until after the right release, and
// passes wheel turns on to the window.
bool QtBackend::BarEvent(win::HWND hwnd, QObject* watched, QEvent* event) {
    Managed& m = managed_[hwnd];
    if (watched == m.viewport) {
        // The viewport's wheel turns are the window's.
        if (event->type() != QEvent::Wheel) return false;
        return eventFilter(Widget(hwnd), event);
    }
    // Any other object in barOwners_ for this window (none is expected) is ignored with -1.
    const int bar = watched == m.bars[0] ? win::SB_HORZ : watched == m.bars[1] ? win::SB_VERT : -1;
    if (bar < 0) return false;
    const int hit = bar == win::SB_HORZ ? win::HTHSCROLL : win::HTVSCROLL;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Each press starts a new gesture, so an earlier action's flag cannot cause a stray
            // SB_ENDSCROLL.
            m.acted[bar] = false;
            // The press is passed on with the hit-test code for the bar as wParam. The handler
            // returns false, so Qt still handles the press and scrolls.
            if (e->button() == Qt::LeftButton) {
                win::SendMessage(hwnd, win::WM_NCLBUTTONDOWN, hit, 0);
            } else if (e->button() == Qt::RightButton) {
                m.rightDown[bar] = true;
                m.menuHeld[bar] = false;
                win::SendMessage(hwnd, win::WM_NCRBUTTONDOWN, hit, 0);
            }
            return false;
        }
        case QEvent::ContextMenu: {
            // Qt opens the bar's menu on the right press (on most platforms), and
            // the open menu would take the release: the window would never hear of
            // it. The menu waits for the release, and opens after it, as the
            // system's own scroll-bar menu does.
            auto* e = static_cast<QContextMenuEvent*>(event);
            // The reposted HeldMenuEvent and menus opened by keyboard pass straight through. Only
            // a mouse menu during a right press is held.
            if (dynamic_cast<HeldMenuEvent*>(e) || e->reason() != QContextMenuEvent::Mouse || !m.rightDown[bar])
                return false;
            // The menu's positions are stored for the release, and the event is swallowed so no
            // menu opens yet.
            m.menuHeld[bar] = true;
            m.menuAt[bar] = e->pos();
            m.menuAtGlobal[bar] = e->globalPos();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                win::SendMessage(hwnd, win::WM_NCLBUTTONUP, hit, 0);
            } else if (e->button() == Qt::RightButton) {
                m.rightDown[bar] = false;
                win::SendMessage(hwnd, win::WM_NCRBUTTONUP, hit, 0);
                Managed& now = managed_[hwnd];  // the window's handler may have changed the table
                if (now.menuHeld[bar] && now.bars[bar]) {
                    now.menuHeld[bar] = false;
                    // The event is posted, not sent, so the menu opens after this release has
                    // finished. The ContextMenu case then lets it through because it is a
                    // HeldMenuEvent.
                    QCoreApplication::postEvent(now.bars[bar],
                                                new HeldMenuEvent(QContextMenuEvent::Mouse, now.menuAt[bar],
                                                                  now.menuAtGlobal[bar], e->modifiers()));
                }
            }
            // A line or page action during this press ends with SB_ENDSCROLL, just as BarReleased
            // ends a thumb drag.
            if (managed_[hwnd].acted[bar]) {
                managed_[hwnd].acted[bar] = false;
                win::SendMessage(hwnd, bar == win::SB_HORZ ? win::WM_HSCROLL : win::WM_VSCROLL,
                                 MakeScrollParam(win::SB_ENDSCROLL, 0), 0);
            }
            return false;
        }
        case QEvent::Wheel:
            return eventFilter(Widget(hwnd), event);
        default:
            return false;
    }
}

// ---- the open and save dialogs ---------------------------------------------------------------

namespace {

// Copies the UTF-16 code units as they are, with no re-encoding.
std::u16string U16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}
// The reverse of U16, again unit for unit.
QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// Qt's file dialog, asking the session before it takes the user's choice.
class FileDialog : public QFileDialog {
public:
    // The session decides what happens on OK, so the non-native dialog is used, where the
    // overridden accept runs.
    FileDialog(QWidget* parent, win::OPENFILENAMEW& ofn, bool save) : QFileDialog(parent), ofn_(ofn), save_(save) {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Save accepts any name. Open takes several existing files with OFN_ALLOWMULTISELECT,
        // otherwise one file, which must exist only with OFN_FILEMUSTEXIST.
        if (save)
            setFileMode(QFileDialog::AnyFile);
        else if (ofn.Flags & win::OFN_ALLOWMULTISELECT)
            setFileMode(QFileDialog::ExistingFiles);
        else
            setFileMode(ofn.Flags & win::OFN_FILEMUSTEXIST ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (ofn.lpstrTitle && *ofn.lpstrTitle) setWindowTitle(QString::fromUtf16(ofn.lpstrTitle));
        if (save && ofn.lpstrDefExt && *ofn.lpstrDefExt) setDefaultSuffix(QString::fromUtf16(ofn.lpstrDefExt));
    }
    // Takes filters, initial folder and file name from the session. It must run before exec, since
    // accept and the help button both use session_.
    void Attach(win::FileDialogSession* session) {
        session_ = session;
        // Filters: "description (patterns)", the patterns separated by blanks.
        QStringList filters;
        // Description "Text files" with pattern "*.txt;*.log" becomes "Text files (*.txt *.log)".
        for (const auto& [description, pattern] : session->Filters())
            filters << Q(description) + " (" + Q(pattern).replace(';', ' ') + ")";
        if (!filters.isEmpty()) {
            setNameFilters(filters);
            // The filter index counts from 1: index 2 selects the second filter, and 0 or an index
            // past the end leaves Qt's default.
            uint32_t index = ofn_.nFilterIndex;
            if (index >= 1 && index <= uint32_t(filters.size())) selectNameFilter(filters[int(index) - 1]);
        }
        QString initial = Q(session->InitialText());
        // The initial text's folder, when it is absolute and exists, is applied afterwards and so
        // wins over lpstrInitialDir. The file name is selected in either case.
        if (ofn_.lpstrInitialDir && *ofn_.lpstrInitialDir) setDirectory(QString::fromUtf16(ofn_.lpstrInitialDir));
        if (!initial.isEmpty()) {
            QFileInfo info(initial);
            if (info.isAbsolute() && info.dir().exists()) setDirectory(info.dir());
            selectFile(info.fileName());
        }
        // Qt's dialog has no help button: one is added where the flags ask for it.
        if (ofn_.Flags & win::OFN_SHOWHELP) {
            // Placed in a new row at the bottom of the dialog's grid, column 0. If the layout is
            // not a grid, the button is parented to the dialog but placed in no layout.
            auto* help = new QPushButton(QFileDialog::tr("&Help"), this);
            help->setObjectName("plotikHelpButton");
            if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(help, grid->rowCount(), 0);
            QObject::connect(help, &QPushButton::clicked, this, [this] { session_->PressHelp(); });
        }
    }
    // Set when the session refused the choice for lack of buffer space. RunFileDialog reads it
    // after exec to set the extended error.
    bool tooSmall = false;

protected:
    // Splits the selection into one folder and bare file names, the folder taken from the first
    // file. The session's outcome then decides whether the dialog closes.
    void accept() override {
        QStringList files = selectedFiles();
        if (files.isEmpty() || !session_) return;
        QString folder = QFileInfo(files.front()).absolutePath();
        std::vector<std::u16string> names;
        for (const QString& f : files) names.push_back(U16(QFileInfo(f).fileName()));
        // The filter index is 1-based as in the record. A selected filter that is not in the list
        // gives 0.
        uint32_t filter = uint32_t(nameFilters().indexOf(selectedNameFilter()) + 1);
        // OFN_EXTENSIONDIFFERENT is set before Choose so the session sees it. With a default
        // extension "txt", the name "report.TXT" clears it (the compare ignores case) and
        // "report.csv" sets it.
        if (save_ && ofn_.lpstrDefExt && *ofn_.lpstrDefExt && names.size() == 1) {
            QString suffix = QFileInfo(Q(names[0])).suffix();
            if (suffix.compare(QString::fromUtf16(ofn_.lpstrDefExt), Qt::CaseInsensitive) != 0)
                ofn_.Flags |= win::OFN_EXTENSIONDIFFERENT;
            else
                ofn_.Flags &= ~win::OFN_EXTENSIONDIFFERENT;
        }
        // Outcomes not listed here leave the dialog open, as Refused does.
        switch (session_->Choose(U16(folder), names, filter)) {
            case win::FileDialogSession::Outcome::Accepted:
                QFileDialog::accept();
                return;
            case win::FileDialogSession::Outcome::Refused:
                return;  // the hook keeps the dialog open
            case win::FileDialogSession::Outcome::BufferTooSmall:
                tooSmall = true;
                QDialog::reject();
                return;
        }
    }

private:
    win::OPENFILENAMEW& ofn_;
    bool save_;
    win::FileDialogSession* session_ = nullptr;
};

}  // namespace

// Runs a file dialog modally for an open or save record. It returns true only when the user's
// choice was accepted and fit.
bool QtBackend::RunFileDialog(win::OPENFILENAMEW* ofn, bool save) {
    FileDialog dialog(Widget(ofn->hwndOwner), *ofn, save);
    // The dialog gets a handle so that the session and any hook can address it as a window.
    win::HWND h = Handle(&dialog);
    bool ok;
    bool tooSmall;
    {
        // The session lives in this block, so it is gone before the extended error is set.
        win::FileDialogSession session(*ofn, save, h);
        dialog.Attach(&session);
        ok = dialog.exec() == QDialog::Accepted;
        tooSmall = dialog.tooSmall;
    }
    // The extended error is always written: FNERR_BUFFERTOOSMALL or 0.
    win::SetCommDlgExtendedError(tooSmall ? win::FNERR_BUFFERTOOSMALL : 0);
    return ok && !tooSmall;
}

bool QtBackend::GetOpenFileName(win::OPENFILENAMEW* ofn) { return RunFileDialog(ofn, false); }
bool QtBackend::GetSaveFileName(win::OPENFILENAMEW* ofn) { return RunFileDialog(ofn, true); }

// Metric gives 0; both US and UK imperial give 1.
int32_t QtBackend::MeasurementSystem() {
    return QLocale::system().measurementSystem() == QLocale::MetricSystem ? 0 : 1;
}

// Hands an existing help file to the desktop's default viewer. Command, data and keyword play no
// further part.
bool QtBackend::WinHelp(const std::u16string& file, win::UINT command, int32_t, const std::u16string*) {
    // The system's viewer shows the help file; closing help has nothing to close.
    if (command == 2) return true;
    // An empty name, a file that does not exist, or a viewer that fails to open all give false.
    if (file.empty()) return false;
    QFileInfo info(Q(file));
    return info.exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// ---- the colour and font dialogs -------------------------------------------------------------

namespace {

// The inverse of Rgb: 0x563412 gives red 0x12, green 0x34 and blue 0x56. The top byte is ignored.
QColor FromRgb(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
int32_t ToRgb(const QColor& c) { return Rgb(c); }

// Adds a button to a Qt dialog that has none for it: in a new bottom row of a grid layout,
// otherwise at the end of whatever layout there is.
QPushButton* AddButton(QDialog* dialog, const QString& text, const char* name) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(name);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(button, grid->rowCount(), 0);
    else if (dialog->layout())
        dialog->layout()->addWidget(button);
    return button;
}

// A non-native colour dialog, so that accept can ask the session first. The session must be set
// before exec.
class ColorDialog : public QColorDialog {
public:
    explicit ColorDialog(QWidget* parent) : QColorDialog(parent) { setOption(QColorDialog::DontUseNativeDialog); }
    win::ColorDialogSession* session = nullptr;

protected:
    // The picked colour goes to the session first. The dialog closes only if the session then
    // answers Ok.
    void accept() override {
        session->Pick(ToRgb(currentColor()));
        if (session->Ok()) QColorDialog::accept();  // else the hook keeps it open
    }
};

// A family as the font database lists it may carry its foundry ("Nimbus Sans [urw]").
QString WithoutFoundry(const QString& family) {
    // Only a bracket group at the very end is removed, with the whitespace before it; "A [b] C"
    // stays as it is.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return QString(family).remove(foundry);
}

// The family's style closest to a weight and slant: the slant must match, then an
// upright width (no condensed or expanded style unless the family has no other),
// then the nearest weight. Empty when the family has no styles.
QString NearestStyle(const QString& family, int weight, bool italic) {
    static const QRegularExpression width(QStringLiteral("condensed|narrow|expanded|extended|compressed|wide"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString best;
    int bestScore = INT32_MAX;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont f = QFontDatabase::font(family, style, 12);
        const bool slanted = f.style() != QFont::StyleNormal ||
                             style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
                             style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
        // Slant outweighs width, and width outweighs any weight gap of up to 1000. Asking for
        // weight 700 upright, "Bold" (700) scores 0, "Condensed Bold" 10000 and "Bold Italic"
        // 100000.
        const int score = (slanted != italic ? 100000 : 0) + (style.contains(width) ? 10000 : 0) +
                          std::abs(QFontDatabase::weight(family, style) - weight);
        if (score < bestScore) {
            bestScore = score;
            best = style;
        }
    }
    return best;
}

class FontDialog : public QFontDialog {
public:
    // The size box is found as the line edit that carries an integer validator, and its validator
    // is swapped for a decimal one.
    explicit FontDialog(QWidget* parent) : QFontDialog(parent) {
        setOption(QFontDialog::DontUseNativeDialog);
        // Qt's size box takes whole points only: it takes tenths here.
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            if (qobject_cast<const QIntValidator*>(edit->validator())) {
                sizeEdit = edit;
                auto* v = new QDoubleValidator(1, 512, 1, edit);
                v->setLocale(QLocale::c());
                edit->setValidator(v);
            }
    }
    // Must be set before Show or accept runs, both of which write into it.
    win::FontDialogSession* session = nullptr;
    QLineEdit* sizeEdit = nullptr;
    // Used to turn points into the negative pixel height of the font record.
    int32_t dpi = 96;

    // Sizes from min to max points only (CF_LIMITSIZE): the size list hides the
    // others, each time the dialog fills it again, and OK refuses a typed size
    // outside, says so and stays open.
    void LimitSizes(int32_t min, int32_t max) {
        // Stores the limits, then finds the size list and hides the sizes outside them, again each
        // time its model is reset.
        sizeMin_ = min;
        sizeMax_ = max;
        limited_ = true;
        // The size list: the dialog's list of whole numbers (families and styles are names).
        for (QListView* list : findChildren<QListView*>()) {
            QAbstractItemModel* model = list->model();
            if (!model || model->rowCount() == 0) continue;
            bool numbers = true;
            // A list counts as the size list only if every row parses as an integer; lists of
            // names fail on their first row.
            for (int row = 0; row < model->rowCount() && numbers; ++row)
                model->index(row, 0).data().toString().toInt(&numbers);
            if (numbers) sizeList = list;
        }
        if (!sizeList) return;
        // The hiding is reapplied every time the dialog refills the list, for example when the
        // family changes.
        QObject::connect(sizeList->model(), &QAbstractItemModel::modelReset, sizeList, [this] { HideSizes(); });
        HideSizes();
    }
    QListView* sizeList = nullptr;

    // What the dialog shows now, into the session.
    void Show() {
        // Copies the dialog's current choice into the session's font record. A typed size
        // overrides the font's size so that tenths of a point survive.
        QFont f = currentFont();
        double points = f.pointSizeF();
        if (sizeEdit) {
            bool ok = false;
            double typed = sizeEdit->text().toDouble(&ok);
            if (ok && typed > 0) points = typed;
        }
        win::LOGFONTW& lf = session->shown;
        std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
        // At most 31 units are copied, so the zeroed 32-unit name always ends with a terminator.
        std::u16string face = U16(WithoutFoundry(f.family()).left(31));
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        // The height is negative, meaning character height without internal leading: 12 points at
        // 96 DPI give -16.
        lf.lfHeight = -int32_t(std::lround(points * dpi / 72.0));
        lf.lfWeight = f.weight();
        lf.lfItalic = f.italic();
        lf.lfUnderline = f.underline();
        lf.lfStrikeOut = f.strikeOut();
        // For example 10.5 points are stored as 105.
        session->pointTenths = int32_t(std::lround(points * 10));
    }

protected:
    void accept() override {
        Show();
        // Show runs first so pointTenths holds what is typed now. With limits 8 to 72, 7.5 (75
        // tenths) is refused and 72 (720) is accepted.
        if (limited_ && (session->pointTenths < sizeMin_ * 10 || session->pointTenths > sizeMax_ * 10)) {
            QMessageBox::warning(this, windowTitle(),
                                 QFontDialog::tr("Size must be between %1 and %2 points.").arg(sizeMin_).arg(sizeMax_));
            if (sizeEdit) {
                sizeEdit->setFocus();
                sizeEdit->selectAll();
            }
            return;
        }
        QFontDialog::accept();
    }

private:
    bool limited_ = false;
    int32_t sizeMin_ = 0, sizeMax_ = 0;

    // A row that is not a number, or lies outside the limits, is hidden; the others are shown
    // again. With limits 8 to 72, "6" and "96" are hidden and "12" shows.
    void HideSizes() {
        QAbstractItemModel* model = sizeList->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            bool number = false;
            const int points = model->index(row, 0).data().toString().toInt(&number);
            sizeList->setRowHidden(row, !number || points < sizeMin_ || points > sizeMax_);
        }
    }
};

}  // namespace

// Runs a modal colour dialog for a CHOOSECOLOR record, the record's 16 custom colours standing in
// for Qt's program-wide ones while it runs.
bool QtBackend::ChooseColor(win::CHOOSECOLORW* cc) {
    ColorDialog dialog(Widget(cc->hwndOwner));
    // Qt keeps custom colours for the whole program: each dialog gets the record's own.
    QColor saved[16];
    // Qt's custom colours are saved and replaced with the record's, then restored below, so the
    // dialog's changes go back to the record only.
    for (int i = 0; i < 16; ++i) {
        saved[i] = QColorDialog::customColor(i);
        QColorDialog::setCustomColor(i, FromRgb(cc->lpCustColors[i]));
    }
    // Without CC_RGBINIT the dialog starts on black.
    dialog.setCurrentColor(FromRgb(cc->Flags & win::CC_RGBINIT ? cc->rgbResult : 0));
    bool ok;
    {
        // The session is set up before exec so that its hook can move the dialog's colour through
        // onColorSet. The block ends the session before the colours are copied back.
        win::ColorDialogSession session(*cc, Handle(&dialog));
        session.onColorSet = [&dialog](int32_t rgb) { dialog.setCurrentColor(FromRgb(rgb)); };
        dialog.session = &session;
        if (cc->Flags & win::CC_SHOWHELP)
            QObject::connect(AddButton(&dialog, QColorDialog::tr("&Help"), "plotikHelpButton"), &QPushButton::clicked,
                             &dialog, [&session] { session.PressHelp(); });
        ok = dialog.exec() == QDialog::Accepted;
    }
    // The colours go back to the record whatever button closed the dialog.
    for (int i = 0; i < 16; ++i) {
        cc->lpCustColors[i] = ToRgb(QColorDialog::customColor(i));
        QColorDialog::setCustomColor(i, saved[i]);
    }
    win::SetCommDlgExtendedError(0);
    return ok;
}

// Runs a modal font dialog for a CHOOSEFONT record. It starts from the session's font record, and
// on OK the session takes what the dialog shows.
bool QtBackend::ChooseFont(win::CHOOSEFONTW* cf) {
    FontDialog dialog(Widget(cf->hwndOwner));
    // An unknown DPI (0) is treated as 96.
    dialog.dpi = ScreenDpiY() > 0 ? ScreenDpiY() : 96;
    bool ok;
    {
        win::FontDialogSession session(*cf, Handle(&dialog));
        dialog.session = &session;
        QFont start;
        const win::LOGFONTW& lf = session.shown;
        if (lf.lfFaceName[0]) start.setFamily(QString::fromUtf16(lf.lfFaceName));
        if (session.pointTenths > 0) start.setPointSizeF(session.pointTenths / 10.0);
        // A weight of 0 or less, meaning none, becomes 400. Other weights are kept within 1 to
        // 1000, the range QFont::Weight accepts.
        const int weight = lf.lfWeight > 0 ? std::clamp<int32_t>(lf.lfWeight, 1, 1000) : 400;
        start.setWeight(QFont::Weight(weight));
        start.setItalic(lf.lfItalic);
        // The dialog picks its style by name: name the family's style that the
        // record's weight and slant ask for (its regular one is "Book" or "Regular").
        if (lf.lfFaceName[0]) {
            // The named style is chosen so the dialog preselects the record's weight and slant,
            // which a bare weight may not do.
            const QString style = NearestStyle(start.family(), weight, lf.lfItalic);
            if (!style.isEmpty()) start.setStyleName(style);
        }
        start.setUnderline(lf.lfUnderline);
        start.setStrikeOut(lf.lfStrikeOut);
        dialog.setCurrentFont(start);
        // The limits go on after setCurrentFont, once the dialog has filled its size list.
        if (cf->Flags & win::CF_LIMITSIZE) dialog.LimitSizes(cf->nSizeMin, cf->nSizeMax);
        // The box then shows tenths: 105 tenths appear as "10.5".
        if (dialog.sizeEdit && session.pointTenths > 0)
            dialog.sizeEdit->setText(QString::number(session.pointTenths / 10.0, 'g', 4));
        // Apply sends the dialog's current state into the session before the session acts on it.
        if (cf->Flags & win::CF_APPLY)
            QObject::connect(AddButton(&dialog, QFontDialog::tr("&Apply"), "plotikApplyButton"), &QPushButton::clicked,
                             &dialog, [&dialog, &session] {
                                 dialog.Show();
                                 session.PressApply();
                             });
        if (cf->Flags & win::CF_SHOWHELP)
            QObject::connect(AddButton(&dialog, QFontDialog::tr("&Help"), "plotikHelpButton"), &QPushButton::clicked,
                             &dialog, [&session] { session.PressHelp(); });
        ok = dialog.exec() == QDialog::Accepted;
        // Only OK gives the session the final choice, and the session has read it through accept's
        // Show.
        if (ok) session.Ok();
    }
    win::SetCommDlgExtendedError(0);
    return ok;
}

// ---- the folder browser ---------------------------------------------------------------------------

namespace {
// A non-native file dialog used as a folder browser. It can list files as well when
// BIF_BROWSEINCLUDEFILES is set.
class FolderDialog : public QFileDialog {
public:
    FolderDialog(QWidget* parent, const win::BROWSEINFOW& bi) : QFileDialog(parent), bi_(bi) {
        setOption(QFileDialog::DontUseNativeDialog);
        if (bi.ulFlags & win::BIF_BROWSEINCLUDEFILES) {
            setFileMode(QFileDialog::AnyFile);
        } else {
            setFileMode(QFileDialog::Directory);
            setOption(QFileDialog::ShowDirsOnly);
        }
        if (bi.lpszTitle && *bi.lpszTitle) setWindowTitle(QString::fromUtf16(bi.lpszTitle));
    }
    win::FolderBrowserSession* session = nullptr;
    QString chosen;

protected:
    // Takes the first selected entry, or the current folder when nothing is selected.
    void accept() override {
        QStringList files = selectedFiles();
        QString path = files.isEmpty() ? directory().absolutePath() : files.front();
        // With BIF_VALIDATE, a path that does not exist goes to the session with its last
        // component. The dialog stays open if the session says so and is cancelled otherwise.
        if ((bi_.ulFlags & win::BIF_VALIDATE) && !QFileInfo::exists(path)) {
            if (session->TypeInvalid(U16(QFileInfo(path).fileName()))) return;  // kept open
            QDialog::reject();
            return;
        }
        chosen = path;
        // The path is saved for BrowseForFolder and given to the session before the dialog closes.
        session->Select(U16(path));
        // the path is chosen already: QFileDialog's own accept would check it again
        QDialog::accept();  // NOLINT(bugprone-parent-virtual-call)
    }

private:
    const win::BROWSEINFOW& bi_;
};
}  // namespace

// Runs the folder browser modally and returns an item list for the chosen path, or 0 when it is
// cancelled.
int32_t QtBackend::BrowseForFolder(win::BROWSEINFOW* bi) {
    FolderDialog dialog(Widget(bi->hwndOwner), *bi);
    bool ok;
    {
        win::FolderBrowserSession session(*bi, Handle(&dialog));
        dialog.session = &session;
        // The selection is applied after the root, so it wins when both are set.
        if (!session.Root().empty()) dialog.setDirectory(Q(session.Root()));
        if (!session.Selection().empty()) dialog.setDirectory(Q(session.Selection()));
        session.onSelectionSet = [&dialog](const std::u16string& path) { dialog.setDirectory(Q(path)); };
        // Each entry the user moves to is reported to the session as the current selection.
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                         [&session](const QString& path) { session.Select(U16(path)); });
        ok = dialog.exec() == QDialog::Accepted;
    }
    // ILCreateFromPath builds the return value from the accepted path.
    return ok ? win::ILCreateFromPath(U16(dialog.chosen)) : 0;
}

// ---- the find and replace dialogs ---------------------------------------------------------------

namespace {
// Every way of closing the find dialog ends it as its title bar's close does:
// Escape and Cancel (reject) send WM_CLOSE too, so that the owner gets the
// closing notification and the window goes.
class FindDialog : public QDialog {
public:
    using QDialog::QDialog;
    win::HWND handle = 0;

protected:
    // Sends WM_CLOSE while the window still exists, so closing goes through the window's messages.
    void reject() override {
        if (handle && win::IsWindow(handle)) win::SendMessage(handle, win::WM_CLOSE, 0, 0);
        // If the close message left the dialog on screen, it is still taken off the screen.
        if (isVisible()) QDialog::reject();  // nothing closed it: at least it goes from the screen
    }
};
}  // namespace

// Builds a modeless find or replace dialog and returns its handle at once. Each button first
// copies the fields into the session, then presses the session's matching action.
win::HWND QtBackend::FindReplace(win::FINDREPLACEW* fr, bool replace) {
    // Qt has none: a small dialog of our own, modeless.
    auto* dialog = new FindDialog(Widget(fr->hwndOwner));
    dialog->setObjectName(replace ? "plotikReplaceDialog" : "plotikFindDialog");
    dialog->setWindowTitle(replace ? QDialog::tr("Replace") : QDialog::tr("Find"));
    auto* form = new QFormLayout;
    auto* findEdit = new QLineEdit(QString::fromUtf16(fr->lpstrFindWhat), dialog);
    findEdit->setObjectName("findWhat");
    form->addRow(QDialog::tr("Fi&nd what:"), findEdit);
    QLineEdit* replaceEdit = nullptr;
    if (replace) {
        replaceEdit = new QLineEdit(QString::fromUtf16(fr->lpstrReplaceWith), dialog);
        replaceEdit->setObjectName("replaceWith");
        form->addRow(QDialog::tr("Re&place with:"), replaceEdit);
    }
    const uint32_t flags = fr->Flags;
    auto* wholeWord = new QCheckBox(QDialog::tr("Match &whole word only"), dialog);
    wholeWord->setChecked(flags & win::FR_WHOLEWORD);
    wholeWord->setEnabled(!(flags & 0x1000));   // FR_NOWHOLEWORD
    wholeWord->setVisible(!(flags & 0x10000));  // FR_HIDEWHOLEWORD
    auto* matchCase = new QCheckBox(QDialog::tr("Match &case"), dialog);
    matchCase->setChecked(flags & win::FR_MATCHCASE);
    matchCase->setEnabled(!(flags & 0x800));   // FR_NOMATCHCASE
    matchCase->setVisible(!(flags & 0x8000));  // FR_HIDEMATCHCASE
    auto* up = new QRadioButton(QDialog::tr("&Up"), dialog);
    auto* down = new QRadioButton(QDialog::tr("&Down"), dialog);
    (flags & win::FR_DOWN ? down : up)->setChecked(true);
    // The direction buttons show only in the find dialog, and only without the hide flag.
    const bool directions = !replace && !(flags & 0x4000);  // FR_HIDEUPDOWN
    up->setVisible(directions);
    down->setVisible(directions);
    up->setEnabled(!(flags & 0x400));  // FR_NOUPDOWN
    down->setEnabled(!(flags & 0x400));
    auto* options = new QVBoxLayout;
    options->addWidget(wholeWord);
    options->addWidget(matchCase);
    auto* direction = new QHBoxLayout;
    direction->addWidget(up);
    direction->addWidget(down);
    options->addLayout(direction);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, dialog);
    QPushButton* findNext = buttons->addButton(QDialog::tr("&Find Next"), QDialogButtonBox::ActionRole);
    findNext->setObjectName("findNext");
    // Enter presses Find Next.
    findNext->setDefault(true);
    QPushButton* replaceOne = nullptr;
    QPushButton* replaceAll = nullptr;
    if (replace) {
        replaceOne = buttons->addButton(QDialog::tr("&Replace"), QDialogButtonBox::ActionRole);
        replaceOne->setObjectName("replace");
        replaceAll = buttons->addButton(QDialog::tr("Replace &All"), QDialogButtonBox::ActionRole);
        replaceAll->setObjectName("replaceAll");
    }
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("cancel");
    QPushButton* help = nullptr;
    if (flags & win::FR_SHOWHELP) {
        help = buttons->addButton(QDialogButtonBox::Help);
        help->setObjectName("plotikHelpButton");
    }
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(options);
    auto* top = new QHBoxLayout(dialog);
    top->addLayout(left);
    top->addWidget(buttons);

    // The dialog is registered before the session is made, because the session takes its handle.
    win::HWND h = Handle(dialog);
    dialog->handle = h;
    auto* session = new win::FindDialogSession(*fr, replace, h);
    // The session belongs to the dialog and is deleted when the dialog is destroyed.
    QObject::connect(dialog, &QObject::destroyed, [session] { delete session; });
    // Captures the widget pointers and the session by value. The connections below use the dialog
    // as context, so the lambdas run only while the dialog exists.
    auto sync = [=] {
        session->Type(U16(findEdit->text()), replaceEdit ? U16(replaceEdit->text()) : std::u16string());
        // The replace dialog always reports the downward direction.
        session->SetOptions(down->isChecked() || replace, wholeWord->isChecked(), matchCase->isChecked());
    };
    QObject::connect(findNext, &QPushButton::clicked, dialog, [=] {
        sync();
        session->PressFindNext();
    });
    if (replaceOne)
        QObject::connect(replaceOne, &QPushButton::clicked, dialog, [=] {
            sync();
            session->PressReplace();
        });
    if (replaceAll)
        QObject::connect(replaceAll, &QPushButton::clicked, dialog, [=] {
            sync();
            session->PressReplaceAll();
        });
    if (help) QObject::connect(help, &QPushButton::clicked, dialog, [session] { session->PressHelp(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Shown without exec: the call returns while the dialog stays open.
    dialog->show();
    win::SetCommDlgExtendedError(0);
    return h;
}

// ---- focus and dialogs ----------------------------------------------------------------------

win::HWND QtBackend::Focus() {
    // Registers the focused widget if it has no handle yet; with no focus the result is 0.
    QWidget* w = QApplication::focusWidget();
    return w ? Handle(w) : 0;
}

void QtBackend::SetFocus(win::HWND hwnd) {
    if (QWidget* w = Widget(hwnd)) w->setFocus();
}

// Claims any message aimed at the dialog or at one of its descendants.
bool QtBackend::IsDialogMessage(win::HWND dialog, const win::MSG& msg) {
    // A Qt dialog navigates its own controls: a key of one of them is the dialog's.
    QWidget* d = Widget(dialog);
    QWidget* target = Widget(msg.hwnd);
    return d && target && (target == d || d->isAncestorOf(target));
}

}  // namespace plotik::qt

// The backend a Qt program gets when it sets none: made once, on the first
// call after the QApplication exists, and gone with it.
extern "C" PLOTIK_API plotik::win::Backend* PlotikQtDefaultBackend() {
    // The QPointer clears when the QApplication is destroyed, so a later QApplication is not
    // matched against the old one.
    static QPointer<QApplication> owner;
    static plotik::qt::QtBackend* backend = nullptr;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return nullptr;
    // A new application gets a new backend. The QtBackend constructor makes it the current
    // backend.
    if (owner != app) {
        owner = app;
        backend = new plotik::qt::QtBackend;
        // Parented to the application, the backend is deleted with it, and its destructor steps
        // down as current backend.
        backend->setParent(app);
    }
    return backend;
}
