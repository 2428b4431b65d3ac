#include "platform/qt/window_binding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <dlfcn.h>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

// The window itself.
class FormWidget final : public QWidget {
public:
    FormWidget(QtBackend& be, forms::Window& w) : QWidget(nullptr, Qt::Window), be_(be), w_(w) {}

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::WindowActivate:
                // An answer to the program's request: the window asked for
                // last is asked for once more. A late one, or a stale one
                // of Qt's own: the program's window is asked for again.
                if (const bool answered = be_.answersRequest(w_); !answered && be_.answersRequestGivenUp(w_))
                    be_.activateProgramsWindow();
                else if (answered || be_.activationIsStale(w_))
                    be_.activateLastRequested();
                else
                    be_.input([&] { be_.runtime().activate(w_); });
                break;
            case QEvent::Close:
                e->ignore();
                be_.input([&] { be_.runtime().closeByTitleBar(w_); });
                return true;
            default:
                break;
        }
        return QWidget::event(e);
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        // only a move by the user: the twips of the program's own placement stay exact
        double dpi = logicalDpi();
        const auto& k = w_.props();
        if (isVisible() && (x() != toPixels(k.left, dpi) || y() != toPixels(k.top, dpi)))
            w_.userMoved(toTwips(x(), dpi), toTwips(y(), dpi));
    }

private:
    QtBackend& be_;
    forms::Window& w_;
};

// The inside of a window: reports its size as the window's inside.
class ClientWidget final : public QWidget {
public:
    ClientWidget(QtBackend& be, forms::Window& w) : be_(be), w_(w) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        be_.input([&] { w_.userResized(toTwips(width(), logicalDpi()), toTwips(height(), logicalDpi())); });
    }

private:
    QtBackend& be_;
    forms::Window& w_;
};

QtBackend::WindowBinding::WindowBinding(QtBackend& be, forms::Window& w) : be_(be), w_(w) {
    form = new FormWidget(be, w);
    form->setObjectName(toQt(w.name()));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar = new QMenuBar(form);
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    client = new ClientWidget(be, w);
    client->setAutoFillBackground(true);
    layout->addWidget(client);
    form->installEventFilter(this);
    w.native = form;
    w.sink = [this](Prop p) { update(p); };

    for (forms::Control* c : w.controls()) build(*c);
    for (forms::Menu* m : w.menus()) buildMenu(*m, nullptr);
    bar->installEventFilter(this);
    // tab order by TabIndex
    std::vector<ControlBinding*> order;
    for (auto& b : controls)
        if (b->control().focusKind()) order.push_back(b.get());
    std::stable_sort(order.begin(), order.end(), [](ControlBinding* a, ControlBinding* b) {
        return a->control().common().tabIndex < b->control().common().tabIndex;
    });
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
    building_ = false;
    fitSpacers();
    // what the window makes in its widgets, before they show
    if (w.whenReal) w.whenReal();
    for (Prop p : {Prop::Caption, Prop::Geometry, Prop::Colors, Prop::Enabled}) update(p);
    if (w.props().visible) update(Prop::Visible);
    // made real after the program had shown and activated it
    if (w.props().visible && be.runtime().activeWindow() == &w) update(Prop::Active);
}

QtBackend::WindowBinding::~WindowBinding() {
    // The bindings go first: the widgets send events and signals of their
    // own while they are destroyed, and no binding may take those for the
    // user's (or look into a widget half destroyed).
    controls.clear();
    delete form;
}

void QtBackend::WindowBinding::detach() {
    w_.sink = nullptr;
    w_.native = nullptr;
    for (auto& [m, a] : actions) {
        m->sink = nullptr;
        m->native = nullptr;
    }
    for (auto& b : controls) b->detach();
    form->removeEventFilter(this);
    form->hide();
}

void QtBackend::WindowBinding::build(forms::Control& c) {
    QWidget* parent = client;
    if (auto* pc = dynamic_cast<forms::Control*>(&c.parent()))
        if (QWidget* pw = widgetOf(*pc)) parent = pw;
    if (auto b = bindControl(be_, c, parent)) controls.push_back(std::move(b));
}

void QtBackend::WindowBinding::buildMenu(forms::Menu& m, QMenu* into) {
    QAction* a = nullptr;
    QString caption = toQt(m.captionText());
    if (m.captionText() == "-") {
        a = new QAction(form);
        a->setSeparator(true);
        (into ? static_cast<QWidget*>(into) : static_cast<QWidget*>(bar))->addAction(a);
    } else if (!m.items().empty()) {
        QMenu* sub = into ? into->addMenu(caption) : bar->addMenu(caption);
        a = sub->menuAction();
        QObject::connect(sub, &QMenu::aboutToShow, this, [this, &m] {
            be_.input([&] {
                if (m.onClick) m.onClick();
            });
        });
        for (forms::Menu* item : m.items()) buildMenu(*item, sub);
    } else {
        a = into ? into->addAction(caption) : bar->addAction(caption);
        QObject::connect(a, &QAction::triggered, this, [this, &m] {
            be_.input([&] {
                if (m.onClick) m.onClick();
            });
        });
    }
    a->setObjectName(toQt(m.name()));
    const std::string& text = m.captionText();
    if (!into && !text.empty() && text.find_first_not_of(' ') == std::string::npos)
        spacers.emplace_back(a, static_cast<int>(text.size()));
    actions[&m] = a;
    m.native = a;
    m.sink = [this, &m](Prop p) { updateMenu(m, p); };
    for (Prop p : {Prop::Visible, Prop::Enabled, Prop::Value}) updateMenu(m, p);
}

void QtBackend::WindowBinding::updateMenu(forms::Menu& m, Prop p) {
    QAction* a = actions[&m];
    const auto& k = m.common();
    switch (p) {
        case Prop::Caption:
            a->setText(toQt(m.captionText()));
            break;
        case Prop::Visible:
            a->setVisible(k.visible);
            if (!m.parentMenu()) fitSpacers();
            break;
        case Prop::Enabled:
            a->setEnabled(k.enabled);
            break;
        case Prop::Value:
            a->setCheckable(m.checkedNow());
            a->setChecked(m.checkedNow());
            break;
        default:
            break;
    }
}

QWidget* QtBackend::WindowBinding::widgetOf(const forms::Control& c) const {
    for (auto& b : controls)
        if (&b->control() == &c) return b->widget();
    return nullptr;
}

void QtBackend::WindowBinding::update(Prop p) {
    const auto& k = w_.props();
    double dpi = logicalDpi();
    switch (p) {
        case Prop::Caption:
            form->setWindowTitle(toQt(k.caption));
            break;
        case Prop::Geometry:
            form->move(toPixels(k.left, dpi), toPixels(k.top, dpi));
            // the outer size less a frame of 4 pixels and a title bar of 23
            form->resize(std::max(1, toPixels(k.width, dpi) - 8), std::max(1, toPixels(k.height, dpi) - 31));
            break;
        case Prop::Visible:
        case Prop::WindowState:
            if (!k.visible) {
                form->hide();
                break;
            }
            if (!owner()) showAsKept();
            be_.ownerShown(w_);
            break;
        case Prop::Owner:
            owner();
            break;
        case Prop::Active:
            if (form->isVisible()) {
                // Shown again right after another window was shown and
                // activated (a window brought up over its new owner), it is
                // asked for again, so that it ends in front.
                if (QApplication::activeWindow() != form || be_.activationAwaitedAfter(w_)) {
                    be_.requestActivation(w_);
                    be_.cameToTop(w_, true);
                    form->activateWindow();
                }
                if (forms::Control* c = w_.activeControl())
                    if (QWidget* cw = widgetOf(*c)) cw->setFocus(Qt::ActiveWindowFocusReason);
            }
            break;
        case Prop::Colors: {
            QPalette pal = client->palette();
            pal.setColor(QPalette::Window, toQtColor(k.backColor));
            client->setPalette(pal);
            break;
        }
        case Prop::Enabled:
            form->setEnabled(k.enabled);
            break;
        case Prop::ZOrder:
            be_.cameToTop(w_, true);
            break;
        case Prop::Refresh:
            form->repaint();
            break;
        default:
            break;
    }
}

// An owned window stays above its owner without being its child: a
// transient parent, so that hiding the owner leaves it shown. The window
// system keeps a window above another only for a dialog of it (X11 writes
// WM_TRANSIENT_FOR for no other kind), so an owned window is one, with the
// buttons of a window all the same. A change of kind hides the real window;
// one that shows comes back at once, in front. Answers whether it did.
bool QtBackend::WindowBinding::owner() {
    form->winId();
    QWindow* theirs = nullptr;
    // An owner loaded and kept hidden may have no real window yet: the
    // windows it owns follow it when it is made.
    if (forms::Window* o = w_.owner()) {
        if (auto* ow = static_cast<QWidget*>(o->native)) {
            ow->winId();
            theirs = ow->windowHandle();
        }
    }
    const Qt::WindowFlags kind = theirs ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                              Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                                        : Qt::WindowFlags(Qt::Window);
    bool shownAgain = false;
    if (form->windowType() != (kind & Qt::WindowType_Mask)) {
        const bool shown = form->isVisible();
        form->setWindowFlags(kind);
        form->winId();
        if (shown && w_.props().visible) shownAgain = true;
    }
    if (QWindow* mine = form->windowHandle()) mine->setTransientParent(theirs);
    if (shownAgain) {
        showAsKept();
        // The window the program has active is so again, on top (its
        // focused widget is kept).
        be_.activateProgramsWindow();
    }
    return shownAgain;
}

namespace {
#if QT_CONFIG(xcb)
// What of the X11 client library the owner's announcement takes. The
// library is the one the window system's connection runs on, loaded
// already; nothing is looked for without it.
struct XcbCalls {
    struct Cookie {
        unsigned int sequence;
    };
    using ChangeProperty = Cookie (*)(xcb_connection_t*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                      std::uint8_t, std::uint32_t, const void*);
    using Flush = int (*)(xcb_connection_t*);
    ChangeProperty changeProperty = nullptr;
    Flush flush = nullptr;
    XcbCalls() {
        void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return;
        changeProperty = reinterpret_cast<ChangeProperty>(::dlsym(library, "xcb_change_property"));
        flush = reinterpret_cast<Flush>(::dlsym(library, "xcb_flush"));
    }
};
#endif
}  // namespace

void QtBackend::WindowBinding::announceOwner() {
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow* mine = form->windowHandle();
    if (!x11 || !x11->connection() || !mine || !form->isVisible() || !mine->transientParent()) return;
    static const XcbCalls xcb;
    if (!xcb.changeProperty || !xcb.flush) return;
    // WM_TRANSIENT_FOR (68) of type WINDOW (33), written over with the
    // same window: the window manager reads it anew.
    constexpr std::uint32_t kTransientFor = 68, kWindowType = 33;
    const auto theirs = static_cast<std::uint32_t>(mine->transientParent()->winId());
    xcb.changeProperty(x11->connection(), 0, static_cast<std::uint32_t>(mine->winId()), kTransientFor, kWindowType, 32,
                       1, &theirs);
    xcb.flush(x11->connection());
#endif
}

// The real window shows as the window's state says.
void QtBackend::WindowBinding::showAsKept() {
    const auto& k = w_.props();
    if (k.state == forms::WindowState::Maximized)
        form->showMaximized();
    else if (k.state == forms::WindowState::Minimized)
        form->showMinimized();
    else
        form->showNormal();
    // shown, it is on top; the windows it owns come above it
    be_.cameToTop(w_, true);
}

// A blank command is as wide as its caption when the bar has the room, and
// narrower when the commands after it would otherwise go into the bar's
// overflow button.
void QtBackend::WindowBinding::fitSpacers() {
    if (building_ || spacers.empty() || bar->width() <= 0) return;
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    auto fits = [&] {
        bar->actionGeometry(spacers.front().first);  // lays the bar out anew
        return !overflow || overflow->isHidden();
    };
    for (auto& [a, count] : spacers) a->setText(QString(count, QLatin1Char(' ')));
    if (fits()) return;
    // the widest blanks that fit, all spacers cut by the same share
    int lo = 0, hi = 1000;
    while (lo < hi) {
        const int share = (lo + hi + 1) / 2;
        for (auto& [a, count] : spacers) a->setText(QString(std::max(1, count * share / 1000), QLatin1Char(' ')));
        if (fits())
            lo = share;
        else
            hi = share - 1;
    }
    for (auto& [a, count] : spacers) a->setText(QString(std::max(1, count * lo / 1000), QLatin1Char(' ')));
    fits();
}

bool QtBackend::WindowBinding::eventFilter(QObject* o, QEvent* e) {
    if (o == bar && e->type() == QEvent::Resize) {
        // after the bar has taken its new width
        QMetaObject::invokeMethod(
            this, [this] { fitSpacers(); }, Qt::QueuedConnection);
        return false;
    }
    // keys that reach the window itself (no control has the focus), not
    // those a control has passed on already
    if (o == form && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && be_.takenAlready(e))
        return false;
    if (o == form && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        be_.input([&] {
            int kc = keyCodeOf(*k), a = keyAsciiOf(*k);
            if (kc) be_.runtime().keyDown(kc, shiftOf(*k));
            if (a) be_.runtime().keyPress(a);
        });
    } else if (o == form && e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
        auto* k = static_cast<QKeyEvent*>(e);
        int kc = keyCodeOf(*k);
        if (kc) be_.input([&] { be_.runtime().keyUp(kc, shiftOf(*k)); });
    }
    return false;
}

}  // namespace brevan::qt
