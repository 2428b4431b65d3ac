#pragma once
// The forms runtime: the one object of each window class, the loaded windows
// in load order, the active window and the focus.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/forms/window.h"

namespace brevan::forms {

// What a backend (the Qt one) does with the windows: build them when they
// load, drop them when they unload, follow their changes (through the sinks
// of the windows and controls), and show pop-up menus.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void windowLoaded(Window& w) = 0;
    virtual void windowUnloaded(Window& w) = 0;
    // Shows the menu and returns the entry the user picked, or null.
    virtual Menu* popup(Window& w, Menu& menu) = 0;
};

class Runtime {
public:
    // The newest Runtime is the current one while it lives.
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    static Runtime& current();
    static bool exists();

    // The window object of class W, created on first use: constructed,
    // registered, then its Initialize runs (once per object). Not loaded.
    template <class W>
    W& form() {
        auto key = std::type_index(typeid(W));
        if (auto it = forms_.find(key); it != forms_.end()) return static_cast<W&>(*it->second);
        auto owned = std::make_unique<W>();
        W& w = *owned;
        forms_.emplace(key, std::move(owned));
        created(w);
        return w;
    }
    template <class W>
    bool exists() const {
        return forms_.count(std::type_index(typeid(W))) != 0;
    }

    // An object of the program that is not a window (its state, its
    // settings, the open project): made on first use, it lives as long as
    // the runtime. When the runtime goes, the windows go first, then these
    // objects, the last made first: one made while another was being made
    // (which it needs) goes after it.
    template <class T>
    T& programObject() {
        auto key = std::type_index(typeid(T));
        auto it = objects_.find(key);
        if (it == objects_.end()) {
            std::shared_ptr<void> made = std::make_shared<T>();
            it = objects_.emplace(key, std::move(made)).first;
            objectsMade_.push_back(key);
        }
        return *static_cast<T*>(it->second.get());
    }

    // The loaded windows, first loaded first.
    const std::vector<Window*>& loadedWindows() const { return loaded_; }
    Window* activeWindow() const { return active_; }
    // The control with the focus: the active window's active control.
    Control* focusedControl() const;

    void setBackend(Backend* b) { backend_ = b; }
    Backend* backend() const { return backend_; }

    // Headless pop-up menus: picks the entry of a shown pop-up (null: none).
    std::function<Menu*(Menu&)> popupChooser;
    Menu* lastPopup() const { return lastPopup_; }
    // How many pop-up menus were shown so far.
    int popupsShown() const { return popups_; }
    Menu* openPopup() const { return openPopup_; }

    // After the program ended (End), no more events are raised.
    bool ended() const { return ended_; }
    void markEnded() { ended_ = true; }
    // Runs f as a user's input: an End inside it stops the program (ended()
    // turns true) instead of reaching the caller. Does nothing after the end.
    void input(const std::function<void()>& f);

    // ---- used by windows, controls and the backend ----
    void moveFocus(Control& c);
    void activate(Window& w, Control* target = nullptr);
    void windowHidden(Window& w);
    void loading(Window& w);
    void unloaded(Window& w);
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void keyUp(int& keyCode, int shift);
    Menu* popup(Window& w, Menu& m);
    // Letters the box cannot keep were typed or pasted into it: one message
    // names those not named yet while the box has held the focus.
    void lettersRefused(TextBox& box, std::u32string_view letters);
    // The title bar's close: QueryUnload, Unload, then the window unloads.
    bool closeByTitleBar(Window& w) { return w.unloadAs(UnloadMode::TitleBar); }

private:
    void created(Window& w);
    void moveFocusWithin(Window& w, Control* c);
    Runtime* previous_;
    std::unordered_map<std::type_index, std::unique_ptr<Window>> forms_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> objects_;
    std::vector<std::type_index> objectsMade_;  // in the order they were made
    std::vector<Window*> createdOrder_;
    std::vector<Window*> loaded_;
    Window* active_ = nullptr;
    Backend* backend_ = nullptr;
    Menu* lastPopup_ = nullptr;
    Menu* openPopup_ = nullptr;
    int popups_ = 0;
    bool ended_ = false;
    // the letters refused in the box with the focus, told once
    const TextBox* refusedIn_ = nullptr;
    std::u32string refusedTold_;
};

// The window object of class W in the current runtime.
template <class W>
W& form() {
    return Runtime::current().form<W>();
}

}  // namespace brevan::forms
