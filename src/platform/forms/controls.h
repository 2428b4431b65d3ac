#pragma once
// The controls a window is built from. Declare them as members of the window
// class, each with its parent (the window, a frame or a picture box) and its
// name; set their design-time properties in the window's constructor.
//
// Touching any property or method of a control loads its window when it is
// not loaded. Properties set from code raise the events the windows rely on
// (Change on a text change, Click on a changed list or option selection, ...),
// synchronously, before the setter returns.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/shared_lines.h"
#include "common/shared_text.h"
#include "platform/forms/types.h"

namespace brevan::forms {

// What controls sit on: a window, a frame or a picture box.
class Container {
public:
    virtual ~Container() = default;
    virtual Window& window() = 0;
    // The container around this one, null for a window.
    virtual Container* outer() = 0;
    // Own visibility of a frame or picture box; a window answers true.
    virtual bool containerVisible() const = 0;
    virtual bool containerEnabled() const = 0;
};

enum class Kind {
    TextBox,
    Label,
    CommandButton,
    CheckBox,
    OptionButton,
    Frame,
    ListBox,
    Line,
    PictureBox,
    HScrollBar,
    DriveListBox,
    DirListBox,
    FileListBox,
    Menu
};

class Control {
public:
    Control(Container& parent, std::string name, Kind kind);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    Window& window() const { return *window_; }
    Container& parent() const { return *parent_; }

    bool visible() const;
    void setVisible(bool v);
    bool enabled() const;
    void setEnabled(bool e);
    // Position and size in twips, relative to the parent's inside.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    void move(int left, int top, int width = -1, int height = -1);
    std::string toolTip() const;
    void setToolTip(std::string_view t);
    Color backColor() const;
    Color foreColor() const;
    void setBackColor(Color c);
    void setForeColor(Color c);
    Font font() const;
    void setFont(const Font& f);
    void setFontName(std::string_view name);
    void setFontSize(double points);
    void setFontBold(bool bold);
    int tabIndex() const;
    void setTabIndex(int i);
    bool tabStop() const;
    void setTabStop(bool t);
    std::string tag() const;
    void setTag(std::string_view t);

    // Brings the control in front of the others of its container.
    void zOrder();
    // Redraws it now.
    void refresh();

    // Moves the focus here. Nothing happens when the control already has
    // the focus, or cannot take it: hidden, disabled, in a hidden or disabled
    // frame, in a hidden window, or a kind that never takes the focus.
    void setFocus();
    bool hasFocus() const;
    // Visible, and every frame around it visible.
    bool shown() const;
    // Could take the focus now.
    bool canTakeFocus() const;

    Event<> onClick;
    Event<> onDblClick;
    Event<> onGotFocus;
    Event<> onLostFocus;
    Event<int& /*keyCode*/, int /*shift*/> onKeyDown;
    Event<int& /*keyCode*/, int /*shift*/> onKeyUp;
    Event<int& /*keyAscii: set 0 to drop the key, or change it*/> onKeyPress;
    Event<int /*button*/, int /*shift*/, double /*x*/, double /*y*/> onMouseDown;
    Event<int /*button*/, int /*shift*/, double /*x*/, double /*y*/> onMouseUp;
    Event<int /*button*/, int /*shift*/, double /*x*/, double /*y*/> onMouseMove;

    // ---- for the backend ----
    // Told of every property change (null headless).
    std::function<void(Prop)> sink;
    // The backend's widget for this control.
    void* native = nullptr;
    // Whether this kind of control can ever hold the focus.
    virtual bool focusKind() const { return false; }
    // Reading without loading the window (the backend draws loaded windows only).
    struct Common {
        bool visible = true;
        bool enabled = true;
        int left = 0, top = 0, width = 1215, height = 495;
        std::string toolTip;
        Color backColor = colors::buttonFace;
        Color foreColor = colors::buttonText;
        Font font;
        int tabIndex = 0;
        bool tabStop = true;
        std::string tag;
    };
    const Common& common() const { return c_; }

protected:
    friend class Window;
    friend class Runtime;
    // Loads the window when needed.
    void touch() const;
    void changed(Prop p);
    // The body of a plain property: a read loads the window first; a write
    // loads it, stores the value and tells the change (IfChanged: only a
    // value that differs from the one held).
    template <class T>
    const T& property(const T& field) const {
        touch();
        return field;
    }
    template <class T, class V>
    void setProperty(T& field, V&& value, Prop p) {
        touch();
        field = std::forward<V>(value);
        changed(p);
    }
    template <class T, class V>
    void setPropertyIfChanged(T& field, const V& value, Prop p) {
        touch();
        if (field == value) return;
        field = value;
        changed(p);
    }
    // Raises an event unless the window is being designed or the program ended.
    bool live() const;
    template <class E, class... A>
    void raise(const E& ev, A&&... a) {
        if (ev && live()) ev(std::forward<A>(a)...);
    }
    // Design-time state: taken after the window's constructor, put back on unload.
    virtual void keepDesign() { cDesign_ = c_; }
    virtual void restoreDesign() { c_ = cDesign_; }

    Common c_;

private:
    Common cDesign_;
    Window* window_;
    Container* parent_;
    std::string name_;
    Kind kind_;
};

// ---------------------------------------------------------------------------
class TextBox : public Control {
public:
    TextBox(Container& parent, std::string name);
    std::string text() const;
    // The text without a copy of its characters (for a text that may be as
    // long as a file: a copy shares them).
    SharedText sharedText() const;
    // Raises Change when the text differs. MaxLength does not apply here.
    void setText(std::string_view t);
    // The same, the box sharing the characters of `t`; an equal text is
    // kept, as one of `t`'s copies.
    void setSharedText(const SharedText& t);
    bool multiLine() const;
    void setMultiLine(bool m);
    int maxLength() const;  // 0: no limit
    void setMaxLength(int n);
    bool locked() const;
    void setLocked(bool l);
    // The box holds a path of the file system: a letter the one-byte text
    // cannot hold is carried as the name on disk spells it (file_names.h).
    // Every other box refuses such a letter, typed or pasted, and says so.
    bool holdsPath() const;
    void setHoldsPath(bool p);
    Align alignment() const;
    void setAlignment(Align a);
    bool border() const;
    void setBorder(bool b);
    // 0 none, 1 horizontal, 2 vertical, 3 both (multi-line boxes)
    int scrollBars() const;
    void setScrollBars(int s);
    int selStart() const;
    int selLength() const;
    std::string selText() const;
    // Setting the start clears the length.
    void setSelStart(int s);
    void setSelLength(int n);
    // Replaces the selection; raises Change.
    void setSelText(std::string_view t);
    void selectAll();

    Event<> onChange;

    bool focusKind() const override { return true; }
    // The backend reports what the user did in the widget.
    void userEdited(std::string_view newText);  // raises Change
    void userSelected(int start, int length);   // silent

    struct Props {
        SharedText text;
        bool multiLine = false;
        int maxLength = 0;
        bool locked = false;
        bool holdsPath = false;
        Align alignment = Align::Left;
        bool border = true;
        int scrollBars = 0;
        int selStart = 0;
        int selLength = 0;
    };
    const Props& props() const { return p_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    void textSet(SharedText t);  // a text other than the box's: Change raised

    Props p_, pDesign_;
};

class Label : public Control {
public:
    Label(Container& parent, std::string name);
    std::string caption() const;
    void setCaption(std::string_view c);
    Align alignment() const;
    void setAlignment(Align a);
    bool autoSize() const;
    void setAutoSize(bool a);
    bool wordWrap() const;
    void setWordWrap(bool w);
    bool transparent() const;
    void setTransparent(bool t);
    bool border() const;
    void setBorder(bool b);
    struct Props {
        std::string caption;
        Align alignment = Align::Left;
        bool autoSize = false;
        bool wordWrap = false;
        bool transparent = false;
        bool border = false;
    };
    const Props& props() const { return p_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    Props p_, pDesign_;
};

class CommandButton : public Control {
public:
    CommandButton(Container& parent, std::string name);
    std::string caption() const;
    void setCaption(std::string_view c);
    bool focusKind() const override { return true; }
    const std::string& captionText() const { return caption_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    std::string caption_, captionDesign_;
};

class CheckBox : public Control {
public:
    CheckBox(Container& parent, std::string name);
    std::string caption() const;
    void setCaption(std::string_view c);
    // 0 cleared, 1 ticked, 2 greyed.
    int value() const;
    // Takes 0, 1 or 2 and raises Click when the value changes; refuses any
    // other value (returns false, nothing changes).
    bool setValue(int v);
    bool focusKind() const override { return true; }
    void userClick();  // the user ticks or clears it: Click
    const std::string& captionText() const { return caption_; }
    int valueNow() const { return value_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    std::string caption_, captionDesign_;
    int value_ = 0, valueDesign_ = 0;
};

// Option buttons form one group per container (window, frame, picture box):
// selecting one clears the others of its container.
class OptionButton : public Control {
public:
    OptionButton(Container& parent, std::string name);
    std::string caption() const;
    void setCaption(std::string_view c);
    bool value() const;
    // Selecting raises Click when it changes the selection; clearing raises nothing.
    void setValue(bool v);
    bool focusKind() const override { return true; }
    void userClick();
    const std::string& captionText() const { return caption_; }
    bool valueNow() const { return value_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    void select(bool raiseClick);
    std::string caption_, captionDesign_;
    bool value_ = false, valueDesign_ = false;
};

// A frame holds other controls; hiding it hides them.
class Frame : public Control, public Container {
public:
    Frame(Container& parent, std::string name);
    std::string caption() const;
    void setCaption(std::string_view c);
    bool border() const;
    void setBorder(bool b);
    Window& window() override { return Control::window(); }
    Container* outer() override { return &Control::parent(); }
    bool containerVisible() const override { return c_.visible; }
    bool containerEnabled() const override { return c_.enabled; }
    const std::string& captionText() const { return caption_; }
    bool hasBorder() const { return border_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    std::string caption_, captionDesign_;
    bool border_ = true, borderDesign_ = true;
};

// A picture box: a surface the plan viewer draws on, and a container.
class PictureBox : public Control, public Container {
public:
    PictureBox(Container& parent, std::string name);
    bool border() const;
    void setBorder(bool b);
    Window& window() override { return Control::window(); }
    Container* outer() override { return &Control::parent(); }
    bool containerVisible() const override { return c_.visible; }
    bool containerEnabled() const override { return c_.enabled; }
    bool focusKind() const override { return true; }
    Event<> onResize;
    bool hasBorder() const { return border_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    bool border_ = true, borderDesign_ = true;
};

class Line : public Control {
public:
    Line(Container& parent, std::string name);
    int x1() const;
    int y1() const;
    int x2() const;
    int y2() const;
    void setPoints(int x1, int y1, int x2, int y2);
    int borderWidth() const;
    void setBorderWidth(int w);
    Color borderColor() const;
    void setBorderColor(Color c);
    struct Props {
        int x1 = 0, y1 = 0, x2 = 1000, y2 = 0;
        int borderWidth = 1;
        Color borderColor = colors::windowText;
    };
    const Props& props() const { return p_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    Props p_, pDesign_;
};

// ---------------------------------------------------------------------------
// A list of text entries, each with a number (item data). With checkBoxes set
// every entry carries a tick, which selected(i) reads.
class ListBox : public Control {
public:
    ListBox(Container& parent, std::string name, Kind kind = Kind::ListBox);

    void addItem(std::string_view text, int index = -1);
    // Every entry at once, as clear() and an addItem() of each text in turn
    // would leave the list, in one change: nothing selected, the list at its
    // top, item data 0 and no ticks; a sorted list sorts them. The list
    // shares the texts given (the caller's copy and the list's are one until
    // either changes).
    void setItems(SharedLines texts);
    // Returns false when the index is out of range.
    bool removeItem(int index);
    void clear();
    int listCount() const;
    // The entry at index; "" out of range.
    std::string list(int index) const;
    bool setList(int index, std::string_view text);
    // -1: nothing selected.
    int listIndex() const;
    // Selecting from code raises Click when the selection changes, as a
    // user's click does; selecting the selected entry raises nothing.
    // Returns false (and changes nothing) for an index out of range.
    bool setListIndex(int index);
    // The same selection without any event.
    bool selectSilently(int index);
    int topIndex() const;
    void setTopIndex(int index);
    std::int32_t itemData(int index) const;
    bool setItemData(int index, std::int32_t data);
    // The index of the last entry added.
    int newIndex() const;
    // Check-box lists: the entry's tick. Plain lists: whether it is the selected entry.
    bool selected(int index) const;
    bool setSelected(int index, bool s);
    bool checkBoxes() const;
    void setCheckBoxes(bool c);
    bool sorted() const;
    void setSorted(bool s);

    Event<int /*index*/> onItemCheck;  // check-box lists, after a tick changes

    bool focusKind() const override { return true; }
    // The user clicks entry index: it is selected (a check-box list also
    // toggles its tick) and Click is raised once.
    void userClickItem(int index);
    // The user moves the selection by keyboard: Click when it changes.
    void userSelect(int index);
    void userScrolled(int top);  // silent

    // What an entry holds beside its text.
    struct Mark {
        std::int32_t data = 0;
        bool checked = false;
    };
    struct Props {
        SharedLines texts;  // the entries' texts
        // their marks: none when every entry has data 0 and no tick, one per
        // entry otherwise
        std::vector<Mark> marks;
        std::size_t count() const { return texts.size(); }
        const std::string& text(std::size_t entry) const { return texts[entry]; }
        Mark mark(std::size_t entry) const { return entry < marks.size() ? marks[entry] : Mark{}; }
        int listIndex = -1;
        int topIndex = 0;
        int newIndex = -1;
        int changedIndex = -1;  // the entry of the last ItemInserted/Removed/Changed
        bool checkBoxes = false;
        bool sorted = false;
    };
    const Props& props() const { return p_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;
    void replaceItems(std::vector<std::string> texts);
    // The entry's mark, to change (the marks made one per entry first).
    Mark& markOf(std::size_t entry);
    Props p_;

private:
    Props pDesign_;
};

class HScrollBar : public Control {
public:
    HScrollBar(Container& parent, std::string name);
    int min() const;
    int max() const;
    int value() const;
    // Refuses (returns false) a value outside min..max; raises Change when it changes.
    bool setValue(int v);
    void setMin(int v);
    void setMax(int v);
    int smallChange() const;
    int largeChange() const;
    void setSmallChange(int v);
    void setLargeChange(int v);
    Event<> onChange;
    Event<> onScroll;
    bool focusKind() const override { return true; }
    // The user drags the thumb to v (Scroll), and lets go (Change).
    void userScroll(int v, bool released);
    struct Props {
        int min = 0, max = 32767, value = 0, smallChange = 1, largeChange = 1;
    };
    const Props& props() const { return p_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    void clampValue();
    Props p_, pDesign_;
};

// Drives: this platform has one, "/".
class DriveListBox : public ListBox {
public:
    DriveListBox(Container& parent, std::string name);
    std::string drive() const;
    bool setDrive(std::string_view d);  // Change when it changes
    Event<> onChange;

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    std::string drive_ = "/", driveDesign_ = "/";
};

// The folders below path(), one entry each (full paths). list(-1) is the
// folder itself, list(-2) its parent, and so on up to "/".
class DirListBox : public ListBox {
public:
    DirListBox(Container& parent, std::string name);
    std::string path() const;
    std::string list(int index) const;
    // How many folders stand above path() ("/" has none).
    int ancestors() const;
    // Changes the folder and raises Change when it differs; false when the
    // folder does not exist.
    bool setPath(std::string_view p);
    // The user double-clicks entry index: the folder opens.
    void userOpenItem(int index);
    Event<> onChange;

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    void refresh();
    std::string path_, pathDesign_;
};

// The files of path() that match pattern().
class FileListBox : public ListBox {
public:
    FileListBox(Container& parent, std::string name);
    std::string path() const;
    bool setPath(std::string_view p);  // PathChange when it differs
    std::string pattern() const;
    void setPattern(std::string_view p);  // "*.pdf;*.PDF"; PatternChange
    // The selected file's name, "" when none is selected.
    std::string fileName() const;
    void refresh();
    Event<> onPathChange;
    Event<> onPatternChange;

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    std::string path_, pathDesign_;
    std::string pattern_ = "*.*", patternDesign_ = "*.*";
};

// ---------------------------------------------------------------------------
// A menu of the window's menu bar (parent: the window), or an entry of
// another menu. A caption "-" is a separator. A top-level menu hidden in the
// menu bar still serves as a pop-up menu (Window::popupMenu).
class Menu : public Control {
public:
    Menu(Window& window, std::string name, std::string_view caption = {});
    Menu(Menu& parent, std::string name, std::string_view caption = {});
    std::string caption() const;
    void setCaption(std::string_view c);
    bool checked() const;
    void setChecked(bool c);
    Menu* parentMenu() const { return parentMenu_; }
    const std::vector<Menu*>& items() const { return items_; }
    const std::string& captionText() const { return caption_; }
    bool checkedNow() const { return checked_; }

protected:
    void keepDesign() override;
    void restoreDesign() override;

private:
    Menu* parentMenu_ = nullptr;
    std::vector<Menu*> items_;
    std::string caption_, captionDesign_;
    bool checked_ = false, checkedDesign_ = false;
};

// Whether name matches a file pattern ("*.pdf;*.txt", "*" and "?",
// letter case ignored).
bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace brevan::forms
