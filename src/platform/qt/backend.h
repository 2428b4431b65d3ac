#pragma once
// The Qt backend: every loaded window of the forms runtime becomes a real
// top-level window, every control a widget, through one generic binding per
// kind of control, so no window needs Qt code of its own.
//
// control_binding.h   what every control's binding shares, and bindControl
// <kind>_binding.cpp  one kind of control (text, list, button, check, option,
//                     label, frame, picture, line, scroll bar)
// window_binding.h    a window: its real window, menu bar and controls
// backend.cpp         this class: the windows, the user's input, pop-up menus
// run.cpp             run(): the application and its event loop
// convert.h           text, twips, fonts, colours, keys and mouse buttons
// qt_services.h       message boxes, printer, clipboard, screen, program
//
//   int main(int argc, char** argv) {
//       return brevan::qt::run(argc, argv, [] { brevan::forms::form<Main>().show(); });
//   }
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/forms/runtime.h"

class QAction;
class QObject;
class QWidget;

namespace brevan::qt {

class QtBackend final : public forms::Backend {
public:
    // Binds itself to the runtime (and windows loaded from now on).
    explicit QtBackend(forms::Runtime& rt);
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    void windowLoaded(forms::Window& w) override;
    void windowUnloaded(forms::Window& w) override;
    forms::Menu* popup(forms::Window& w, forms::Menu& menu) override;

    // Runs f as the user's input to the runtime. When the program ends
    // inside it (End), the application's event loop is told to finish.
    // The windows it shows for the first time are made real once it is
    // over, as it left them: a window that shows itself as it loads and is
    // then shown owned by another comes up once, owned, rather than being
    // shown and then hidden and shown again as another kind of window (which
    // a window system answers by handing the activation to another window).
    void input(const std::function<void()>& f);

    // A loaded window becomes a real one when it first shows, or when
    // something needs its widgets (a plan view drawn into one of its boxes, a
    // pop-up menu over it, a test looking into it): a window the program
    // loads and keeps hidden costs no widgets. While shows are held (the
    // program's start-up), a window shown becomes real when the hold ends,
    // and only if it still shows then.
    void holdShows(bool hold);
    // Makes every loaded window that shows real now, in the order shown
    // (before a modal message box, so that it comes up above them).
    void makeShownWindowsReal();
    // Makes a loaded window real now (nothing when it is not loaded).
    void makeReal(const forms::Window& w);
    // The real windows of the windows owned by owner, which has just shown,
    // tell the window system anew whose they are.
    void ownerShown(const forms::Window& owner);
    // The loaded windows whose real windows show, bottom to top, as the
    // program has stacked them: a window comes to the top as it shows and as
    // it is raised, and the windows it owns (also in turn) come above it, as
    // a window manager keeps them and as the program raises them without one.
    std::vector<const forms::Window*> stacking() const;
    // Whether w has its real window (asking makes nothing).
    bool isReal(const forms::Window& w) const { return realWindow(w) != nullptr; }

    // The real window of a loaded window, the widget of a control, the
    // action of a menu entry (null when not loaded); asking makes the window
    // real.
    QWidget* windowWidget(const forms::Window& w);
    QWidget* widget(const forms::Control& c);
    QAction* action(const forms::Menu& m);

    // Tests answer pop-up menus here instead of a real menu.
    std::function<forms::Menu*(forms::Menu&)> popupChooser;

    forms::Runtime& runtime() { return rt_; }
    struct WindowBinding;

    // The runtime activated a window: Qt is asked to follow. Qt's answers
    // (its activation events) come later and must not be taken for the
    // user's own activations, or the two would chase each other.
    void requestActivation(const forms::Window& w);
    // Whether Qt's activation of w answers an earlier request.
    bool answersRequest(const forms::Window& w);
    // Whether another window's activation was asked for after w's and Qt
    // has not answered it yet: w, still active in Qt's eyes, is about to
    // lose the front to it.
    bool activationAwaitedAfter(const forms::Window& w) const;
    // Once Qt has answered one request, the window asked for last is asked
    // for again: a window manager that gives the front to a window as it
    // maps it would otherwise leave it to the one mapped last.
    void activateLastRequested();
    // Whether Qt's activation of w, asked for by no one the backend knows
    // of, is stale: the program's request for another window is still
    // awaited (it is showing and was asked for in the last two seconds) and
    // the user has pressed no button or key since. Qt itself asks for a
    // window when it is clicked while the focus is elsewhere (on the root,
    // with no window manager), and that answer can come after the command
    // the click chose has shown its window.
    bool activationIsStale(const forms::Window& w) const;

    // Whether Qt's activation of w answers a request of the program's that
    // had waited so long it was given up: the window system's late answer,
    // no activation of the user's (once).
    bool answersRequestGivenUp(const forms::Window& w);
    // The window the program has active is asked for again, on top.
    void activateProgramsWindow();

    // While the program hides or disables widgets, the focus moves Qt makes
    // by itself are no moves of the program's: the focus stays with the
    // control, and keys go to its window until a real move.
    bool quiet() const { return quiet_ > 0; }
    void quietly(const std::function<void()>& f);

    // The key event a control has passed to the runtime, and the widget
    // that had the keyboard focus then. A key its widget does not use goes
    // on to the window's widget, which must not pass it to the runtime a
    // second time. (Qt makes its key events in one place, so a later event
    // may have the same address: the focus tells the two apart, since a new
    // key reaches the focused control first and is noted again.)
    const void* keyTaken = nullptr;
    const void* keyTakenFocus = nullptr;
    void noteKeyTaken(const void* event);
    bool takenAlready(const void* event) const;

private:
    // The real window of w when it has one already.
    QWidget* realWindow(const forms::Window& w) const;
    QWidget* realWidget(const forms::Control& c) const;
    void shown(forms::Window& w);
    // w came to the top; the windows it owns come above it (raised on the
    // screen too when raise is true).
    void cameToTop(const forms::Window& w, bool raise);

    int quiet_ = 0;
    bool holding_ = false;
    // Loaded windows with no real window yet, and of those the ones shown
    // while shows were held, in the order shown.
    std::vector<forms::Window*> unreal_;
    std::vector<forms::Window*> shownMeanwhile_;
    std::vector<const forms::Window*> stack_;  // bottom to top
    forms::Runtime& rt_;
    std::vector<const forms::Window*> requested_;
    long long lastRequestMs_ = 0;
    // The order of the program's requests and the user's presses (a button
    // or key in any window): the last of each.
    unsigned long long order_ = 0;
    unsigned long long lastRequestAt_ = 0;
    unsigned long long lastUserPressAt_ = 0;
    std::unique_ptr<QObject> pressWatch_;
    std::vector<const forms::Window*> givenUp_;
    std::map<const forms::Window*, std::unique_ptr<WindowBinding>> windows_;
};

// Runs the program: a QApplication with the Qt services, a forms runtime on
// this backend, start() (which creates and shows the first window), then the
// event loop until the program ends or no window is loaded any more.
int run(int argc, char** argv, const std::function<void()>& start);

// The memory the program frees stays with it for its next use rather than
// going back to the system at once: a report made again (the office copy
// after each takeoff entry, tens of megabytes) takes the pages the copy
// before it held instead of new ones, which a system may hand out slowly.
// run() does this first.
void keepFreedMemory();

// Tells the running event loops to finish, so the program ends. Outside any
// event loop (before the program's loop starts) it does nothing: Qt would
// otherwise keep the request and make every later loop, such as a message
// box's, return at once.
void finishEventLoop();

// The running backend's makeShownWindowsReal and makeReal (nothing without one).
void makeShownWindowsReal();
void makeReal(const forms::Window& w);

}  // namespace brevan::qt
