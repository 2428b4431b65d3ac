/*
 * Keeps the state of one forms program: one object per window class and per program-object type,
 * windows in creation and load order, the active window, and the focus as that window's active
 * control. Windows, controls and the backend report loads, unloads, hides and focus requests here.
 * The runtime then raises Activate, Deactivate, LostFocus, GotFocus and the key events in a fixed
 * order, and after each handler it checks whether the activation moved or the program ended.
 * Runtimes nest: each is current from construction until its destructor restores the previous one.
 */
#include "platform/forms/runtime.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/files/file_names.h"
#include "platform/services/services.h"

namespace brevan::forms {

namespace {
Runtime* g_current = nullptr;
}

// Runtimes must end in reverse order of creation, or g_current is left pointing at a destroyed
// one.
Runtime::Runtime() : previous_(g_current) { g_current = this; }

Runtime::~Runtime() {
    // Set first so that nothing torn down below raises further events through activate, input or
    // created.
    ended_ = true;
    if (backend_)
        for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) backend_->windowUnloaded(**it);
    loaded_.clear();
    active_ = nullptr;
    // Windows are destroyed last-created first; erasing the owning unique_ptr from forms_ destroys
    // the window.
    for (auto it = createdOrder_.rbegin(); it != createdOrder_.rend(); ++it)
        for (auto f = forms_.begin(); f != forms_.end(); ++f)
            if (f->second.get() == *it) {
                forms_.erase(f);
                break;
            }
    for (auto it = objectsMade_.rbegin(); it != objectsMade_.rend(); ++it) objects_.erase(*it);
    g_current = previous_;
}

Runtime& Runtime::current() {
    if (!g_current) throw std::logic_error("no forms runtime");
    return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

void Runtime::created(Window& w) {
    createdOrder_.push_back(&w);
    // keepDesign runs before onInitialize, so it sees the window as built, not as Initialize
    // leaves it.
    w.keepDesign();
    if (!ended_) w.onInitialize();
}

void Runtime::input(const std::function<void()>& f) {
    if (ended_) return;
    try {
        f();
    } catch (const services::EndProgram&) {
        ended_ = true;
    }
}

Control* Runtime::focusedControl() const { return active_ ? active_->activeControl_ : nullptr; }

void Runtime::loading(Window& w) {
    loaded_.push_back(&w);
    if (backend_) backend_->windowLoaded(w);
}

void Runtime::unloaded(Window& w) {
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &w), loaded_.end());
    if (active_ == &w) active_ = nullptr;
    if (backend_) backend_->windowUnloaded(w);
}

void Runtime::windowHidden(Window& w) {
    if (active_ != &w) return;
    active_ = nullptr;
    Window* o = w.owner_;
    if (o && o->loaded_ && o->p_.visible) activate(*o);
}

// Picks the lowest tabIndex among tab stops that can take focus; on a tie the strict < keeps the
// one first in controls().
static Control* firstFocusable(Window& w) {
    Control* best = nullptr;
    for (Control* c : w.controls())
        if (c->common().tabStop && c->canTakeFocus() && (!best || c->common().tabIndex < best->common().tabIndex))
            best = c;
    return best;
}

void Runtime::activate(Window& w, Control* target) {
    if (ended_ || !w.loaded_ || !w.p_.visible) return;
    // active_ changes before any handler runs, so Deactivate and Activate handlers already see the
    // new active window; each may activate another window or end the program, and then this call
    // stops.
    if (active_ != &w) {
        Window* old = active_;
        active_ = &w;
        w.changed(Prop::Active);
        if (old && old->loaded_ && !ended_) old->onDeactivate();
        if (active_ != &w || ended_) return;
        w.onActivate();
        if (active_ != &w || ended_) return;
    } else if (!target) {
        return;
    }
    if (target && target->canTakeFocus()) {
        moveFocusWithin(w, target);
        return;
    }
    // A window that regains activation keeps its old focused control if that control can still
    // take focus.
    if (w.activeControl_ && w.activeControl_->canTakeFocus()) return;
    if (Control* first = firstFocusable(w))
        moveFocusWithin(w, first);
    else
        w.onGotFocus();
}

void Runtime::moveFocus(Control& c) {
    if (ended_) return;
    Window& w = c.window();
    // Focusing a control loads its window first, which may run its load handlers.
    w.load();
    if (!c.canTakeFocus()) return;
    if (active_ != &w)
        activate(w, &c);
    else
        moveFocusWithin(w, &c);
}

void Runtime::lettersRefused(TextBox& box, std::u32string_view letters) {
    // The record of letters already named starts over when a different box refuses letters or the
    // box no longer holds the focus. For example, "ab" refused and then "bc" refused in the same
    // focused box gives one message for a and b and then one for c.
    if (refusedIn_ != &box || box.window().activeControl() != &box) refusedTold_.clear();
    refusedIn_ = &box;
    std::u32string untold;
    for (char32_t c : letters)
        if (refusedTold_.find(c) == std::u32string::npos && untold.find(c) == std::u32string::npos) untold += c;
    if (untold.empty()) return;
    refusedTold_ += untold;
    // in UTF-8: the message holds letters the one-byte text cannot
    std::string named;
    for (char32_t c : untold) named += (named.empty() ? "\"" : ", \"") + files::utf8Of(c) + "\"";
    services::msgBox((untold.size() == 1 ? "The letter " : "The letters ") + named +
                     " cannot be used here: names and notes keep only the letters of Western European text.");
}

void Runtime::moveFocusWithin(Window& w, Control* c) {
    Control* old = w.activeControl_;
    if (old == c) return;
    // Clearing refusedIn_ makes the next refusal in any box start a fresh record.
    refusedIn_ = nullptr;
    bool oldHadGotFocus = w.gotFocusRaised_;
    w.activeControl_ = c;
    w.gotFocusRaised_ = false;
    if (c) c->changed(Prop::Focus);
    // The control losing the focus hears of it first; its handler may move the
    // focus on, and then the move to c is over before c heard of it.
    if (old && oldHadGotFocus) old->raise(old->onLostFocus);
    if (c && w.activeControl_ == c && !ended_) {
        w.gotFocusRaised_ = true;
        c->raise(c->onGotFocus);
    }
}

namespace {
Control* keyTarget(Window* w) {
    Control* c = w->activeControl();
    return c && c->canTakeFocus() ? c : nullptr;
}
}  // namespace

void Runtime::keyDown(int& keyCode, int shift) {
    Window* w = active_;
    if (!w || ended_) return;
    Control* c = keyTarget(w);
    // With keyPreview the window hears the key first, and a handler that sets keyCode to 0 keeps
    // it from the control; without a focusable control only the window hears it.
    if (w->p_.keyPreview || !c) w->onKeyDown(keyCode, shift);
    if (c && keyCode != 0 && !ended_) c->raise(c->onKeyDown, keyCode, shift);
}

void Runtime::keyPress(int& keyAscii) {
    Window* w = active_;
    if (!w || ended_) return;
    Control* c = keyTarget(w);
    if (w->p_.keyPreview || !c) w->onKeyPress(keyAscii);
    if (c && keyAscii != 0 && !ended_) c->raise(c->onKeyPress, keyAscii);
}

void Runtime::keyUp(int& keyCode, int shift) {
    Window* w = active_;
    if (!w || ended_) return;
    Control* c = keyTarget(w);
    if (w->p_.keyPreview || !c) w->onKeyUp(keyCode, shift);
    if (c && keyCode != 0 && !ended_) c->raise(c->onKeyUp, keyCode, shift);
}

Menu* Runtime::popup(Window& w, Menu& m) {
    lastPopup_ = &m;
    // openPopup_ stays set only while the menu is shown, so a click on an entry during that time
    // can tell that the entry belongs to the open pop-up.
    openPopup_ = &m;
    ++popups_;
    Menu* picked = nullptr;
    if (backend_)
        picked = backend_->popup(w, m);
    else if (popupChooser)
        picked = popupChooser(m);
    openPopup_ = nullptr;
    return picked;
}

}  // namespace brevan::forms
