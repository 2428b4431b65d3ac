/*
 * Window life and properties: load() runs Load once per load, and unloading runs QueryUnload and
 * Unload, after which discard() puts the props, every control and every Var back to the
 * design-time copy taken by keepDesign(). Every property getter and setter first calls load(), so
 * touching a window loads it, but until keepDesign() ends design mode load() does nothing.
 * Property changes go out through changed() to the sink a backend installs, and the backend
 * reports the inside size and user moves back through userResized() and userMoved(). Ownership
 * survives an owner's unload in formerOwner_ and comes back when that owner loads again.
 */
#include "platform/forms/window.h"

#include <algorithm>

#include "platform/forms/runtime.h"

namespace brevan::forms {

namespace {
// Window frame allowances used until a backend reports the real inside size.
constexpr int kBorderTwips = 60;
// With the default 4800 by 3600 props the estimate is 4800 - 2*60 = 4680 wide and 3600 - 120 - 345
// = 3135 high, or 2835 when a menu bar shows.
constexpr int kCaptionTwips = 345;
constexpr int kMenuBarTwips = 300;
}  // namespace

// The window binds to the runtime that is current when it is constructed and uses that one for its
// whole life.
Window::Window(std::string name) : name_(std::move(name)), runtime_(&Runtime::current()) {}

Window::~Window() = default;

// Handlers run only while live: a window still in design mode, or one whose program has ended,
// changes its state without raising events.
bool Window::live() const { return !designing_ && !runtime_->ended(); }

void Window::changed(Prop p) {
    if (sink) sink(p);
}

// Takes the props set so far as the design-time state that discard() returns to, has each control
// do the same, and leaves design mode; before this, load() does nothing.
void Window::keepDesign() {
    pDesign_ = p_;
    for (Control* c : controls_) c->keepDesign();
    designing_ = false;
}

void Window::load() {
    if (designing_ || loaded_ || runtime_->ended()) return;
    // loaded_ is set before Load runs, so the property calls inside onLoad, which all call load()
    // themselves, do not load it a second time.
    loaded_ = true;
    runtime_->loading(*this);
    onLoad();
    // Windows that showed owned by it when it unloaded, and show still, are
    // owned by it again: they stay above it as before it was closed.
    if (!loaded_) return;
    for (Window* w : runtime_->loadedWindows())
        if (w->formerOwner_ == this) {
            w->formerOwner_ = nullptr;
            // Only a window that still shows and has not been given another owner since gets its
            // owner back; the others just forget the former one.
            if (!w->p_.visible || w->owner_) continue;
            w->owner_ = this;
            w->changed(Prop::Owner);
        }
}

bool Window::unload() { return unloadAs(UnloadMode::Code); }

bool Window::unloadAs(UnloadMode mode) {
    // Unloading a window that is not loaded counts as done; QueryUnload gets the mode so a handler
    // can tell code from a title-bar close.
    if (!loaded_) return true;
    if (live()) {
        bool cancel = false;
        onQueryUnload(cancel, mode);
        if (cancel) return false;
        onUnload(cancel);
        if (cancel) return false;
    }
    if (!loaded_) return true;  // a handler unloaded it already
    discard();
    return true;
}

void Window::discard() {
    // The window is hidden first, and the sink told, while it is still registered with the
    // runtime.
    bool wasVisible = p_.visible;
    p_.visible = false;
    if (wasVisible) changed(Prop::Visible);
    // The owner is kept here because owner_ is cleared below and activation may go back to it at
    // the end.
    Window* formerOwner = owner_;
    runtime_->unloaded(*this);
    for (Control* c : controls_) c->restoreDesign();
    for (VarBase* v : vars_) v->reset();
    p_ = pDesign_;
    owner_ = nullptr;
    formerOwner_ = nullptr;
    activeControl_ = nullptr;
    gotFocusRaised_ = false;
    loaded_ = false;
    // The inside size the backend reported is forgotten, so scaleWidth() and scaleHeight() fall
    // back to the frame estimate until it reports again.
    innerW_ = innerH_ = -1;
    // Windows it owned lose their owner and stay as they are, until it
    // loads again.
    for (Window* w : runtime_->loadedWindows())
        if (w->owner_ == this) {
            w->owner_ = nullptr;
            w->formerOwner_ = this;
            w->changed(Prop::Owner);
        }
    // Only when no window is active afterwards is the former owner activated, and only if it is
    // still loaded and showing.
    if (!runtime_->activeWindow() && formerOwner && formerOwner->loaded_ && formerOwner->p_.visible)
        runtime_->activate(*formerOwner);
}

void Window::show() {
    load();
    if (!loaded_) return;
    // Shown again while it shows (as a window's activation may do), a
    // window keeps its owner; a hidden one comes up on its own.
    if (!p_.visible) formerOwner_ = nullptr;
    if (owner_ && !p_.visible) {
        owner_ = nullptr;
        changed(Prop::Owner);
    }
    setVisible(true);
}

void Window::show(Window& owner) {
    load();
    if (!loaded_) return;
    // A window shown with itself as owner keeps its current owner. The owner is loaded, running
    // its Load if needed, but not shown.
    if (&owner != this) {
        owner.load();
        formerOwner_ = nullptr;
        if (owner_ != &owner) {
            owner_ = &owner;
            changed(Prop::Owner);
        }
    }
    setVisible(true);
}

void Window::hide() { setVisible(false); }

bool Window::visible() const {
    // Reading any property loads the window, which is why every getter casts away const.
    const_cast<Window*>(this)->load();
    return p_.visible;
}

void Window::setVisible(bool v) {
    load();
    if (!loaded_) return;
    if (v) {
        // Visible and Resize go out only on the step from hidden to shown; activation happens on
        // every call, so showing a window that already shows activates it again.
        bool first = !p_.visible;
        p_.visible = true;
        if (first) {
            changed(Prop::Visible);
            if (live()) onResize();
        }
        runtime_->activate(*this);
    } else {
        // Hiding a window that is already hidden sends nothing.
        if (!p_.visible) return;
        p_.visible = false;
        changed(Prop::Visible);
        runtime_->windowHidden(*this);
    }
}

std::string Window::caption() const {
    const_cast<Window*>(this)->load();
    return p_.caption;
}
void Window::setCaption(std::string_view c) {
    load();
    p_.caption = c;
    changed(Prop::Caption);
}
int Window::left() const {
    const_cast<Window*>(this)->load();
    return p_.left;
}
int Window::top() const {
    const_cast<Window*>(this)->load();
    return p_.top;
}
int Window::width() const {
    const_cast<Window*>(this)->load();
    return p_.width;
}
int Window::height() const {
    const_cast<Window*>(this)->load();
    return p_.height;
}
void Window::setLeft(int v) { move(v, p_.top, p_.width, p_.height); }
void Window::setTop(int v) { move(p_.left, v, p_.width, p_.height); }
void Window::setWidth(int v) { move(p_.left, p_.top, v, p_.height); }
void Window::setHeight(int v) { move(p_.left, p_.top, p_.width, v); }
void Window::move(int left, int top, int width, int height) {
    load();
    // A negative width or height keeps the current one, and only a size that differs counts: with
    // width 4800, move(100, 200) just moves, while move(0, 0, 5000) also resizes.
    bool resized = (width >= 0 && width != p_.width) || (height >= 0 && height != p_.height);
    p_.left = left;
    p_.top = top;
    if (width >= 0) p_.width = width;
    if (height >= 0) p_.height = height;
    // The inside size reported earlier belonged to the old frame.
    if (resized) innerW_ = innerH_ = -1;
    changed(Prop::Geometry);
    if (resized && loaded_ && live()) onResize();
}
int Window::scaleWidth() const {
    const_cast<Window*>(this)->load();
    if (innerW_ >= 0) return innerW_;
    return std::max(0, p_.width - 2 * kBorderTwips);
}
int Window::scaleHeight() const {
    const_cast<Window*>(this)->load();
    // A minimized window has no inside height.
    if (p_.state == WindowState::Minimized) return 0;
    if (innerH_ >= 0) return innerH_;
    bool bar = false;
    // Only a visible top-level menu makes a menu bar.
    for (Menu* m : menus())
        if (m->common().visible) bar = true;
    return std::max(0, p_.height - 2 * kBorderTwips - kCaptionTwips - (bar ? kMenuBarTwips : 0));
}
WindowState Window::windowState() const {
    const_cast<Window*>(this)->load();
    return p_.state;
}
void Window::setWindowState(WindowState s) {
    load();
    // Setting the state it already has sends nothing and raises no Resize.
    if (p_.state == s) return;
    p_.state = s;
    innerW_ = innerH_ = -1;
    changed(Prop::WindowState);
    if (loaded_ && live()) onResize();
}
bool Window::keyPreview() const {
    const_cast<Window*>(this)->load();
    return p_.keyPreview;
}
void Window::setKeyPreview(bool k) {
    load();
    // No change goes to the sink for keyPreview.
    p_.keyPreview = k;
}
Color Window::backColor() const {
    const_cast<Window*>(this)->load();
    return p_.backColor;
}
void Window::setBackColor(Color c) {
    load();
    p_.backColor = c;
    changed(Prop::Colors);
}
bool Window::enabled() const {
    const_cast<Window*>(this)->load();
    return p_.enabled;
}
void Window::setEnabled(bool e) {
    load();
    p_.enabled = e;
    changed(Prop::Enabled);
}

Control* Window::activeControl() const {
    const_cast<Window*>(this)->load();
    return activeControl_;
}

void Window::setFocus() {
    load();
    // Only a window that is loaded and shown is activated; a hidden one is just loaded.
    if (loaded_ && p_.visible) runtime_->activate(*this);
}

bool Window::isActive() const { return runtime_->activeWindow() == this; }

void Window::zOrder() {
    load();
    changed(Prop::ZOrder);
}

void Window::refresh() {
    load();
    changed(Prop::Refresh);
}

void Window::popupMenu(Menu& menu) {
    load();
    if (!live()) return;
    // The runtime returns the picked entry or null; Click is raised only if that entry is still
    // enabled and visible and the program is still live once the menu has closed.
    Menu* picked = runtime_->popup(*this, menu);
    if (picked && picked->common().enabled && picked->common().visible && live()) picked->raise(picked->onClick);
}

std::vector<Menu*> Window::menus() const {
    std::vector<Menu*> out;
    // Submenu entries are left out: only menus without a parent menu make up the bar, in the order
    // the controls were registered.
    for (Control* c : controls_)
        if (c->kind() == Kind::Menu && !static_cast<Menu*>(c)->parentMenu()) out.push_back(static_cast<Menu*>(c));
    return out;
}

Control* Window::control(std::string_view name) const {
    // The first control with that name wins; null when there is none.
    for (Control* c : controls_)
        if (c->name() == name) return c;
    return nullptr;
}

void Window::userResized(int innerWidth, int innerHeight) {
    // An unchanged report raises nothing; a new size is stored in any case, but Resize needs the
    // window loaded and live.
    if (innerWidth == innerW_ && innerHeight == innerH_) return;
    innerW_ = innerWidth;
    innerH_ = innerHeight;
    if (loaded_ && live()) onResize();
}

void Window::userMoved(int left, int top) {
    // A move by the user is stored without a change to the sink and without an event.
    p_.left = left;
    p_.top = top;
}

}  // namespace brevan::forms
