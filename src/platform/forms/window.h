#pragma once
// The base class of every window. A window class declares its controls as
// members, sets their design-time properties in its constructor, connects the
// control events there, and overrides the window events it handles:
//
//   class Settings : public forms::Window {
//   public:
//       Settings() : Window("Settings") {
//           setCaption("Settings");
//           DataPath.setText("C:\\Brevan\\");
//           DataPath.onKeyPress = [this](int& key) { dataPathKeyPress(key); };
//       }
//       forms::Frame GeneralFrame{*this, "GeneralFrame"};
//       forms::TextBox DataPath{GeneralFrame, "DataPath"};
//       forms::Menu Exit{*this, "Exit", "E&xit"};
//   protected:
//       void onLoad() override { ... }
//   private:
//       forms::Var<int> count{*this, 0};   // reset when the window unloads
//   };
//
// The one object of a window class is reached with forms::form<Settings>().
// Reaching it creates it on first use (Initialize runs once per object);
// touching any of its controls or window properties loads it (Load runs on
// each load). Unloading puts every control and every Var back to its
// design-time state.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/types.h"

namespace brevan::forms {

class VarBase {
public:
    virtual ~VarBase() = default;
    virtual void reset() = 0;
};

class Window : public Container {
public:
    explicit Window(std::string name);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& name() const { return name_; }

    // ---- life ----
    bool isLoaded() const { return loaded_; }
    // Loads the window when it is not loaded (runs Load).
    void load();
    // Unloads it as code does: QueryUnload, Unload, then the fields are
    // discarded. Returns false when a handler cancelled. Nothing happens
    // for a window that is not loaded.
    bool unload();

    // ---- showing ----
    // Shows the window modeless and activates it. With an owner the window
    // is owned by it (it stays above it); without, a hidden window comes up
    // owned by nothing, and one already showing keeps its owner. A window
    // whose owner unloads loses it, and is owned by it again when it loads
    // again while the window still shows.
    void show();
    void show(Window& owner);
    void hide();
    bool visible() const;
    void setVisible(bool v);  // true: as show(), keeping the owner
    Window* owner() const { return owner_; }

    std::string caption() const;
    void setCaption(std::string_view c);
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    void move(int left, int top, int width = -1, int height = -1);
    // The inside of the window, in twips.
    int scaleWidth() const;
    int scaleHeight() const;
    WindowState windowState() const;
    void setWindowState(WindowState s);
    bool keyPreview() const;
    void setKeyPreview(bool k);
    Color backColor() const;
    void setBackColor(Color c);
    bool enabled() const;
    void setEnabled(bool e);
    std::string icon;  // the backend's window icon, if any

    // ---- focus ----
    // The control that has the focus in this window (or last had it).
    Control* activeControl() const;
    // Activates the window.
    void setFocus();
    bool isActive() const;

    // Brings the window in front of the program's other windows (without activating it).
    void zOrder();
    // Redraws it now.
    void refresh();

    // Shows a pop-up menu at the pointer; an entry the user picks raises its Click.
    void popupMenu(Menu& menu);

    // ---- inspection ----
    const std::vector<Control*>& controls() const { return controls_; }
    std::vector<Menu*> menus() const;  // the menu bar, in order
    Control* control(std::string_view name) const;

    // ---- for the runtime and the backend ----
    struct Props {
        std::string caption;
        bool visible = false;
        int left = 0, top = 0, width = 4800, height = 3600;
        WindowState state = WindowState::Normal;
        bool keyPreview = false;
        Color backColor = colors::buttonFace;
        bool enabled = true;
    };
    const Props& props() const { return p_; }
    std::function<void(Prop)> sink;
    void* native = nullptr;
    // Called once the backend has made the window a real one (on its first
    // show, or when something needs its widgets).
    std::function<void()> whenReal;
    // The backend reports the inside size (twips) and moves by the user.
    void userResized(int innerWidth, int innerHeight);
    void userMoved(int left, int top);
    bool designing() const { return designing_; }

    // Container
    Window& window() override { return *this; }
    Container* outer() override { return nullptr; }
    bool containerVisible() const override { return true; }
    bool containerEnabled() const override { return p_.enabled; }

protected:
    // ---- window events: override what the window handles ----
    virtual void onInitialize() {}
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // The window itself gets the focus (it has no control that can take it).
    virtual void onGotFocus() {}
    virtual void onQueryUnload(bool& /*cancel*/, UnloadMode) {}
    virtual void onUnload(bool& /*cancel*/) {}
    virtual void onResize() {}
    // With keyPreview on, the window sees every key before its controls.
    virtual void onKeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void onKeyPress(int& /*keyAscii*/) {}
    virtual void onKeyUp(int& /*keyCode*/, int /*shift*/) {}
    virtual void onClick() {}
    virtual void onMouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}

private:
    friend class Runtime;
    friend class Control;
    friend class VarBase;
    template <class T>
    friend class Var;
    void changed(Prop p);
    void keepDesign();
    void discard();  // back to design time
    bool live() const;
    bool unloadAs(UnloadMode mode);

    std::string name_;
    Props p_, pDesign_;
    std::vector<Control*> controls_;
    std::vector<VarBase*> vars_;
    Window* owner_ = nullptr;
    Window* formerOwner_ = nullptr;  // the owner it lost when that unloaded
    Control* activeControl_ = nullptr;
    bool gotFocusRaised_ = false;
    bool loaded_ = false;
    bool designing_ = true;
    int innerW_ = -1, innerH_ = -1;
    Runtime* runtime_;
};

// A variable of a window that goes back to its start value when the window
// unloads, as the window's controls do.
template <class T>
class Var final : public VarBase {
public:
    Var(Window& w, T start = T{}) : start_(start), value_(std::move(start)) { w.vars_.push_back(this); }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    T& get() { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    Var& operator=(T v) {
        value_ = std::move(v);
        return *this;
    }
    void reset() override { value_ = start_; }

private:
    T start_;
    T value_;
};

}  // namespace brevan::forms
