/*
 * Connects the forms runtime to Qt: each loaded window waits in unreal_ without widgets until it
 * is first shown, then gets a WindowBinding that holds its Qt widgets. Shows that happen while
 * input() runs are queued in shownMeanwhile_ and made real when the outermost input() returns. The
 * backend also keeps its own bottom-to-top stacking list, in which owned windows stay above their
 * owners, and bookkeeping of activation requests. Each request and each user press take a number
 * from one shared counter, so a late activation from Qt can be told apart from one the user
 * caused.
 */
#include "platform/qt/backend.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QMessageBox>
#include <QThread>
#include <algorithm>
#include <exception>

#include "platform/qt/convert.h"
#include "platform/qt/window_binding.h"

namespace brevan::qt {

namespace {
// Notes each button or key the user presses anywhere in the program.
class PressWatch final : public QObject {
public:
    PressWatch(unsigned long long& order, unsigned long long& lastPress) : order_(order), lastPress_(lastPress) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        // Mouse presses, key presses and presses on a title bar or frame all count; the event is
        // passed on, never consumed.
        if (t == QEvent::MouseButtonPress || t == QEvent::KeyPress || t == QEvent::NonClientAreaMouseButtonPress)
            lastPress_ = ++order_;
        return QObject::eventFilter(watched, e);
    }

private:
    unsigned long long& order_;
    unsigned long long& lastPress_;
};
}  // namespace

QtBackend::QtBackend(forms::Runtime& rt) : rt_(rt) {
    rt_.setBackend(this);
    // Without an application object no press is watched, and lastUserPressAt_ keeps its start
    // value.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        pressWatch_ = std::make_unique<PressWatch>(order_, lastUserPressAt_);
        app->installEventFilter(pressWatch_.get());
    }
}

QtBackend::~QtBackend() {
    // The runtime is only unregistered if it still points at this backend.
    if (rt_.backend() == this) rt_.setBackend(nullptr);
    for (auto& [w, b] : windows_) b->detach();
    windows_.clear();
}

void QtBackend::windowLoaded(forms::Window& w) {
    // The sink waits for the window to become visible, or to change state while visible, before
    // widgets are made.
    unreal_.push_back(&w);
    w.sink = [this, &w](forms::Prop p) {
        if ((p == forms::Prop::Visible || p == forms::Prop::WindowState) && w.props().visible) shown(w);
    };
}

void QtBackend::shown(forms::Window& w) {
    // While shows are held, a window is queued once however often it shows.
    if (!holding_) {
        makeReal(w);
    } else if (std::find(shownMeanwhile_.begin(), shownMeanwhile_.end(), &w) == shownMeanwhile_.end()) {
        shownMeanwhile_.push_back(&w);
    }
}

void QtBackend::holdShows(bool hold) {
    holding_ = hold;
    if (!hold) makeShownWindowsReal();
}

void QtBackend::makeShownWindowsReal() {
    std::vector<forms::Window*> shown;
    // The queue is emptied before any window is made real, so shows raised meanwhile start a new
    // queue; a window hidden again since it was queued is skipped.
    shown.swap(shownMeanwhile_);
    for (forms::Window* w : shown)
        if (w->props().visible) makeReal(*w);
}

void QtBackend::makeReal(const forms::Window& w) {
    auto it = std::find(unreal_.begin(), unreal_.end(), &w);
    // A window that is already real, or was never loaded here, is left alone.
    if (it == unreal_.end()) return;
    forms::Window& window = **it;
    unreal_.erase(it);
    // The sink is cleared, so later shows no longer reach shown().
    window.sink = nullptr;
    windows_[&window] = std::make_unique<WindowBinding>(*this, window);
    // Windows made real earlier that this one owns could not be tied to it until now; their
    // bindings are told of their owner.
    for (auto& [other, binding] : windows_)
        if (other->owner() == &window) binding->owner();
}

void QtBackend::windowUnloaded(forms::Window& w) {
    givenUp_.erase(std::remove(givenUp_.begin(), givenUp_.end(), &w), givenUp_.end());
    requested_.erase(std::remove(requested_.begin(), requested_.end(), &w), requested_.end());
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &w), stack_.end());
    unreal_.erase(std::remove(unreal_.begin(), unreal_.end(), &w), unreal_.end());
    shownMeanwhile_.erase(std::remove(shownMeanwhile_.begin(), shownMeanwhile_.end(), &w), shownMeanwhile_.end());
    // A window that never became real loses its watching sink here.
    if (w.sink && windows_.find(&w) == windows_.end()) w.sink = nullptr;
    auto it = windows_.find(&w);
    if (it != windows_.end()) {
        it->second->detach();
        // The binding is detached, taken out of its unique_ptr and deleted through deleteLater
        // once control is back in the event loop, not at once.
        it->second.release()->deleteLater();
        windows_.erase(it);
    }
    // With the last window unloaded and the program not ended, the event loop is left.
    if (rt_.loadedWindows().empty() && !rt_.ended()) finishEventLoop();
}

void QtBackend::ownerShown(const forms::Window& owner) {
    // The windows those own in turn follow, after them (a window manager
    // keeps a window above its owner by the link the owner had when the
    // window's link was read).
    std::vector<const forms::Window*> owners{&owner};
    // owners grows while it is walked, breadth-first down the chain of owned windows; i is capped
    // at the number of real windows, so an ownership cycle cannot loop forever.
    for (std::size_t i = 0; i < owners.size() && i < windows_.size(); ++i)
        for (auto& [other, binding] : windows_)
            if (other->owner() == owners[i] && binding->form->isVisible()) {
                binding->announceOwner();
                owners.push_back(other);
            }
}

void QtBackend::cameToTop(const forms::Window& w, bool raise) {
    // stack_ is updated in every case; the Qt windows are raised only when asked and not on the
    // offscreen platform.
    const bool onScreen = raise && QGuiApplication::platformName() != QStringLiteral("offscreen");
    auto toTop = [&](const forms::Window& one) {
        stack_.erase(std::remove(stack_.begin(), stack_.end(), &one), stack_.end());
        stack_.push_back(&one);
        if (!onScreen) return;
        auto it = windows_.find(&one);
        if (it != windows_.end() && it->second->form->isVisible()) it->second->form->raise();
    };
    toTop(w);
    // The windows it owns stay above it, and those they own above them, each
    // kind in the order they stood.
    std::vector<const forms::Window*> owners{&w};
    // Each round moves the visible windows of one owner to the top in the order they stood: with
    // stack [B, C, D] and A owning B and C, A goes up to [B, C, D, A], then B and C follow, giving
    // [D, A, B, C].
    for (std::size_t i = 0; i < owners.size() && i <= windows_.size(); ++i) {
        // A copy is walked because toTop() changes stack_.
        const std::vector<const forms::Window*> before = stack_;
        for (const forms::Window* other : before)
            if (other != &w && other->owner() == owners[i] && realWindow(*other) && realWindow(*other)->isVisible()) {
                toTop(*other);
                owners.push_back(other);
            }
    }
}

std::vector<const forms::Window*> QtBackend::stacking() const {
    std::vector<const forms::Window*> shown;
    // Bottom first, and only windows that are real and showing.
    for (const forms::Window* w : stack_)
        if (QWidget* real = realWindow(*w); real && real->isVisible()) shown.push_back(w);
    return shown;
}

forms::Menu* QtBackend::popup(forms::Window& w, forms::Menu& menu) {
    // A chooser, when one is set, picks the entry instead of a real Qt menu.
    if (popupChooser) return popupChooser(menu);
    // The window needs a real widget to parent the menu.
    makeReal(w);
    QMenu shown(static_cast<QWidget*>(w.native));
    std::map<QAction*, forms::Menu*> picks;
    std::function<void(QMenu&, forms::Menu&)> fill = [&](QMenu& into, forms::Menu& m) {
        for (forms::Menu* item : m.items()) {
            if (!item->common().visible) continue;
            // A caption of "-" is a separator and an entry with items is a submenu; only leaf
            // entries can be picked.
            if (item->captionText() == "-") {
                into.addSeparator();
            } else if (!item->items().empty()) {
                fill(*into.addMenu(toQt(item->captionText())), *item);
            } else {
                QAction* a = into.addAction(toQt(item->captionText()));
                a->setEnabled(item->common().enabled);
                picks[a] = item;
            }
        }
    };
    fill(shown, menu);
    // exec() blocks until the menu closes; a dismissed menu gives a null action, which is not in
    // picks, so null is returned.
    QAction* chosen = shown.exec(QCursor::pos());
    auto it = picks.find(chosen);
    return it == picks.end() ? nullptr : it->second;
}

void QtBackend::noteKeyTaken(const void* event) {
    // The event and the focus widget at that moment are remembered, so the same event reaching
    // another handler with the focus unchanged is taken only once; after a focus move the same
    // event counts again.
    keyTaken = event;
    keyTakenFocus = QApplication::focusWidget();
}

bool QtBackend::takenAlready(const void* event) const {
    return event == keyTaken && QApplication::focusWidget() == keyTakenFocus;
}

void QtBackend::quietly(const std::function<void()>& f) {
    // Calls nest, and only the outermost one, once quiet_ is back to zero, brings Qt's focus in
    // line with the runtime's focused control.
    ++quiet_;
    f();
    --quiet_;
    if (quiet_) return;
    // The widget of the control with the focus has the focus in its window;
    // when the control cannot hold it (hidden, disabled), the window has it
    // and takes the keys.
    forms::Control* c = rt_.focusedControl();
    if (!c) return;
    QWidget* cw = realWidget(*c);
    QWidget* form = realWindow(c->window());
    if (!cw || !form || !form->isVisible()) return;
    QWidget* now = QApplication::focusWidget();
    // quiet_ is raised again while the focus moves, so the focus events this causes arrive while
    // quiet.
    ++quiet_;
    if (c->canTakeFocus()) {
        if (now != cw) cw->setFocus(Qt::OtherFocusReason);
    } else if (now && now != form && form->isAncestorOf(now)) {
        form->setFocus(Qt::OtherFocusReason);
    }
    --quiet_;
}

void QtBackend::requestActivation(const forms::Window& w) {
    long long now = QDateTime::currentMSecsSinceEpoch();
    // a request that Qt never answered does not wait forever (its answer
    // may come late all the same)
    if (now - lastRequestMs_ > 2000) {
        for (const forms::Window* old : requested_)
            if (std::find(givenUp_.begin(), givenUp_.end(), old) == givenUp_.end()) givenUp_.push_back(old);
        requested_.clear();
    }
    givenUp_.erase(std::remove(givenUp_.begin(), givenUp_.end(), &w), givenUp_.end());
    lastRequestMs_ = now;
    // This takes its number from the counter PressWatch uses, so comparing lastRequestAt_ with
    // lastUserPressAt_ shows which came last.
    lastRequestAt_ = ++order_;
    requested_.push_back(&w);
}

bool QtBackend::activationIsStale(const forms::Window& w) const {
    // An activation of w is stale when another window was requested last, within two seconds, with
    // no user press since, and that window is real and showing: after requests for A then B, Qt
    // activating A is stale while B shows.
    if (requested_.empty() || requested_.back() == &w) return false;
    const long long now = QDateTime::currentMSecsSinceEpoch();
    if (now - lastRequestMs_ > 2000 || lastUserPressAt_ > lastRequestAt_) return false;
    auto it = windows_.find(requested_.back());
    return it != windows_.end() && it->second->form->isVisible();
}

bool QtBackend::activationAwaitedAfter(const forms::Window& w) const {
    return !requested_.empty() && requested_.back() != &w;
}

void QtBackend::activateLastRequested() {
    if (requested_.empty()) return;
    auto it = windows_.find(requested_.back());
    if (it == windows_.end() || !it->second->form->isVisible()) return;
    cameToTop(*it->first, true);
    it->second->form->activateWindow();
}

void QtBackend::activateProgramsWindow() {
    forms::Window* active = rt_.activeWindow();
    auto it = active ? windows_.find(active) : windows_.end();
    if (it == windows_.end() || !it->second->form->isVisible()) return;
    // The window is requested only if it is not already the last request, then it is raised with
    // the windows it owns and activated.
    if (requested_.empty() || requested_.back() != active) requestActivation(*active);
    cameToTop(*active, true);
    it->second->form->activateWindow();
}

bool QtBackend::answersRequestGivenUp(const forms::Window& w) {
    auto it = std::find(givenUp_.begin(), givenUp_.end(), &w);
    if (it == givenUp_.end()) return false;
    givenUp_.erase(it);
    // A late answer is used up once, and only counts when the runtime has moved on to another
    // window since.
    return rt_.activeWindow() != &w;
}

bool QtBackend::answersRequest(const forms::Window& w) {
    auto it = std::find(requested_.begin(), requested_.end(), &w);
    if (it == requested_.end()) return false;
    // The answered request and every one before it are dropped: with [A, B, C], an answer for B
    // leaves [C].
    requested_.erase(requested_.begin(), it + 1);
    return true;
}

void QtBackend::input(const std::function<void()>& f) {
    bool was = rt_.ended();
    // holds is true only for the outermost call, the one that starts holding shows; nested calls
    // leave the release to it.
    const bool holds = !holding_;
    holding_ = true;
    QString error;
    try {
        rt_.input(f);
    } catch (const std::exception& e) {
        // An error no handler dealt with: say so and stop, as the program
        // cannot know what state it is in. Every file is saved when changed.
        rt_.markEnded();
        // Exceptions that derive from std::exception are caught here; the program is marked ended
        // and the message is shown once shows have been dealt with.
        error = QString::fromLocal8Bit(e.what());
    }
    if (holds) {
        holding_ = false;
        // Once the program has ended, the held shows are dropped instead of being made real.
        if (rt_.ended())
            shownMeanwhile_.clear();
        else
            makeShownWindowsReal();
    }
    if (!error.isNull())
        QMessageBox::critical(nullptr, QStringLiteral("Brevan"), QStringLiteral("Run-time error: %1").arg(error));
    // The event loop is left only when this call ended the program, not when it had ended before.
    if (rt_.ended() && !was) finishEventLoop();
}

// realWindow() and realWidget() only look the window up; windowWidget(), widget() and action()
// make the window real first.
QWidget* QtBackend::realWindow(const forms::Window& w) const {
    auto it = windows_.find(&w);
    return it == windows_.end() ? nullptr : it->second->form;
}

QWidget* QtBackend::realWidget(const forms::Control& c) const {
    auto it = windows_.find(&c.window());
    return it == windows_.end() ? nullptr : it->second->widgetOf(c);
}

QWidget* QtBackend::windowWidget(const forms::Window& w) {
    makeReal(w);
    return realWindow(w);
}

QWidget* QtBackend::widget(const forms::Control& c) {
    makeReal(c.window());
    return realWidget(c);
}

QAction* QtBackend::action(const forms::Menu& m) {
    makeReal(m.window());
    auto it = windows_.find(&m.window());
    if (it == windows_.end()) return nullptr;
    // A menu that has no action gives null.
    auto a = it->second->actions.find(const_cast<forms::Menu*>(&m));
    return a == it->second->actions.end() ? nullptr : a->second;
}

namespace {
QtBackend* running() {
    // Without a runtime, or with a backend of another kind, the free functions below do nothing.
    if (!forms::Runtime::exists()) return nullptr;
    return dynamic_cast<QtBackend*>(forms::Runtime::current().backend());
}
}  // namespace

void finishEventLoop() {
    // Only a running event loop is asked to exit; when none runs, nothing happens.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void makeShownWindowsReal() {
    if (QtBackend* be = running()) be->makeShownWindowsReal();
}

void makeReal(const forms::Window& w) {
    if (QtBackend* be = running()) be->makeReal(w);
}

}  // namespace brevan::qt
