// The window seam on Qt.
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include "plotik_qt.h"

namespace plotik::qt {

namespace {

int32_t Rgb(const QColor& c) { return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16)); }

int32_t MakeLong(int lo, int hi) { return int32_t((uint32_t(uint16_t(lo))) | (uint32_t(uint16_t(hi)) << 16)); }

}  // namespace

QtBackend::QtBackend() {
  clock_.start();
  win::SetBackend(this);
}

QtBackend::~QtBackend() {
  if (win::CurrentBackend() == this) win::SetBackend(nullptr);
  for (QWidget* w : handles_.keys()) w->removeEventFilter(this);
  qDeleteAll(timers_);
}

win::HWND QtBackend::Handle(QWidget* widget) {
  if (!widget) return 0;
  auto it = handles_.find(widget);
  if (it != handles_.end()) return *it;
  win::HWND parent = 0;
  for (QWidget* p = widget->parentWidget(); p && !parent; p = p->parentWidget()) parent = handles_.value(p, 0);
  const char* cls = qobject_cast<QMdiArea*>(widget) ? "MDIClient" : widget->metaObject()->className();
  win::HWND h = win::RegisterWindow(cls, parent);
  handles_.insert(widget, h);
  widgets_.insert(h, widget);
  widget->installEventFilter(this);
  QObject::connect(widget, &QObject::destroyed, this, [this, widget, h] {
    handles_.remove(widget);
    win::DestroyWindow(h);  // the window's last messages, then its handle is gone
    widgets_.remove(h);
  });
  // An MDI area inside is the window's "MDIClient" child, found by class.
  for (QMdiArea* area : widget->findChildren<QMdiArea*>()) Handle(area);
  return h;
}

QWidget* QtBackend::Widget(win::HWND hwnd) const { return widgets_.value(hwnd).data(); }

win::LRESULT QtBackend::WindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM, win::LPARAM) {
  for (auto p = pending_.rbegin(); p != pending_.rend(); ++p)
    if (p->first == hwnd) {
      p->second = true;
      break;
    }
  QWidget* w = Widget(hwnd);
  if (!w) return 0;
  switch (msg) {
    case win::WM_MDIGETACTIVE:
      if (auto* area = qobject_cast<QMdiArea*>(w)) return area->activeSubWindow() ? Handle(area->activeSubWindow()) : 0;
      return 0;
    default: return 0;
  }
}

void QtBackend::WindowDestroyed(win::HWND) {}

win::HWND QtBackend::ActiveWindow() { return Handle(QApplication::activeWindow()); }

uintptr_t QtBackend::StartTimer(uint32_t ms, std::function<void()> tick) {
  auto* t = new QTimer;
  t->setInterval(int(ms));
  QObject::connect(t, &QTimer::timeout, t, std::move(tick));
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

double QtBackend::Clock() { return double(clock_.nsecsElapsed()) / 1e9; }

int32_t QtBackend::ScreenDpiY() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? int32_t(s->logicalDotsPerInchY() + 0.5) : 0;
}

int32_t QtBackend::SysColor(int index) {
  const QPalette p = QApplication::palette();
  switch (index) {
    case 1: return Rgb(p.color(QPalette::Window));            // desktop
    case win::COLOR_WINDOW: return Rgb(p.color(QPalette::Base));
    case win::COLOR_WINDOWTEXT: return Rgb(p.color(QPalette::Text));
    case 4: return Rgb(p.color(QPalette::Window));            // menu
    case 7: return Rgb(p.color(QPalette::WindowText));        // menu text
    case 13: return Rgb(p.color(QPalette::Highlight));
    case 14: return Rgb(p.color(QPalette::HighlightedText));
    case win::COLOR_BTNFACE: return Rgb(p.color(QPalette::Button));
    case 16: return Rgb(p.color(QPalette::Dark));             // button shadow
    case 17: return Rgb(p.color(QPalette::Disabled, QPalette::Text));
    case 18: return Rgb(p.color(QPalette::ButtonText));
    case 20: return Rgb(p.color(QPalette::Light));            // button highlight
    case 21: return Rgb(p.color(QPalette::Shadow));
    case 22: return Rgb(p.color(QPalette::Midlight));
    case 23: return Rgb(p.color(QPalette::ToolTipText));
    case 24: return Rgb(p.color(QPalette::ToolTipBase));
    default: break;
  }
  // The rest as a default desktop shows them.
  static win::ScriptedBackend defaults;
  return defaults.SysColor(index);
}

int32_t QtBackend::WheelScrollLines() { return QApplication::wheelScrollLines(); }

bool QtBackend::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  win::HWND h = widget ? handles_.value(widget, 0) : 0;
  if (!h) return false;
  win::UINT msg = 0;
  win::WPARAM w = 0;
  win::LPARAM l = 0;
  switch (event->type()) {
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      int keys = (e->buttons() & Qt::LeftButton ? 0x1 : 0) | (e->buttons() & Qt::RightButton ? 0x2 : 0) |
                 (e->modifiers() & Qt::ShiftModifier ? 0x4 : 0) | (e->modifiers() & Qt::ControlModifier ? 0x8 : 0) |
                 (e->buttons() & Qt::MiddleButton ? 0x10 : 0);
      QPoint g = e->globalPosition().toPoint();
      msg = win::WM_MOUSEWHEEL;
      w = MakeLong(keys, e->angleDelta().y());
      l = MakeLong(g.x(), g.y());
      break;
    }
    case QEvent::Close: msg = win::WM_CLOSE; break;
    default: return false;
  }
  pending_.push_back({h, false});
  win::SendMessage(h, msg, w, l);
  bool reached = pending_.back().second;
  pending_.pop_back();
  // A message that no subclass passed on is swallowed.
  return !reached;
}

}  // namespace plotik::qt

// The backend a Qt program gets when it sets none: made once, on the first
// call after the QApplication exists, and gone with it.
extern "C" PLOTIK_API plotik::win::Backend* PlotikQtDefaultBackend() {
  static QPointer<QApplication> owner;
  static plotik::qt::QtBackend* backend = nullptr;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return nullptr;
  if (owner != app) {
    owner = app;
    backend = new plotik::qt::QtBackend;
    backend->setParent(app);
  }
  return backend;
}
