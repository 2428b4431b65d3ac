/*
 * Sample windows that the forms tests drive. Every handler appends a line to one shared journal,
 * so a test can compare the exact order of events against a list of strings. Entry's constructor
 * places its controls and wires handlers that note events, filter keys and move the focus. Enter
 * in Name jumps to Amount, and Enter in Amount adds a line to Items and returns to Name. Helper
 * and Nested load each other: Helper's load creates Nested, and Nested's load reads and writes
 * Helper's State before Helper's load has returned.
 */
#pragma once
// Small windows written against the forms runtime only, the way the
// program's windows are written. The headless tests and the Qt tests drive
// the same classes.
#include <string>
#include <vector>

#include "platform/forms/runtime.h"
#include "platform/forms/window.h"
#include "platform/services/services.h"

namespace brevan::sample {

namespace forms = brevan::forms;

// What the windows' handlers did, in order.
inline std::vector<std::string>& journal() {
    // A function-local static: one journal is shared by every window and test in the process, and
    // nothing clears it but the tests.
    static std::vector<std::string> j;
    return j;
}
inline void note(std::string s) { journal().push_back(std::move(s)); }

class Helper;

// An entry window: a name box that refuses \ , " and /, a numeric box,
// a list, options in two frames, a check box, a scroll bar, menus with a
// blank spacer, a pop-up menu and a hidden frame.
class Entry : public forms::Window {
public:
    Entry() : Window("Entry") {
        setCaption("Entry");
        move(1000, 1000, 6000, 5000);
        // Lets the window's own onKeyPress see each key before the focused box does.
        setKeyPreview(true);

        Name.move(120, 120, 2400, 285);
        Name.onKeyPress = [this](int& key) {
            note("Name.KeyPress " + std::to_string(key));
            // Setting the key to 0 drops it, so the box's text never changes for these characters.
            if (key == '\\' || key == '"' || key == '/') key = 0;
            // Enter (13) is consumed here and moves the focus to Amount instead of being typed.
            if (key == 13) {
                key = 0;
                Amount.setFocus();
            }
        };
        Name.onChange = [this] { note("Name.Change " + Name.text()); };
        Name.onGotFocus = [this] {
            note("Name.GotFocus");
            // Selecting everything on focus makes the next typed key replace the old text.
            Name.selectAll();
        };
        Name.onLostFocus = [] { note("Name.LostFocus"); };

        Amount.move(120, 480, 1200, 285);
        Amount.setMaxLength(6);
        Amount.onKeyPress = [this](int& key) {
            // 8 (Backspace) and 13 pass the filter, so editing works and the Enter branch below is
            // reached.
            bool pass = (key >= '0' && key <= '9') || key == 8 || key == '-' || key == '.' || key == 13;
            if (!pass) key = 0;
            if (key == 13) {
                key = 0;
                // Joins the two boxes with one space, e.g. "Wall" and "12.5" give "Wall 12.5".
                Items.addItem(Name.text() + " " + Amount.text());
                Name.setFocus();
            }
        };
        Amount.onGotFocus = [] { note("Amount.GotFocus"); };
        Amount.onLostFocus = [] { note("Amount.LostFocus"); };
        Amount.onChange = [this] { note("Amount.Change " + Amount.text()); };

        Items.move(120, 840, 2400, 1500);
        Items.onClick = [this] { note("Items.Click " + std::to_string(Items.listIndex())); };
        Items.onDblClick = [] { note("Items.DblClick"); };

        Modes.move(2640, 120, 2000, 1000);
        Modes.setCaption("Mode");
        One.setCaption("One");
        // One and Feet start set, one in each frame, so each option group has a value at start.
        One.setValue(true);
        One.move(120, 240, 1500, 255);
        Two.setCaption("Two");
        Two.move(120, 560, 1500, 255);
        One.onClick = [] { note("One.Click"); };
        Two.onClick = [] { note("Two.Click"); };
        Scale.setCaption("Scale");
        Scale.move(2640, 1200, 2000, 1000);
        Feet.setCaption("Feet");
        Feet.setValue(true);
        Feet.move(120, 240, 1500, 255);
        Metres.setCaption("Metres");
        Metres.move(120, 560, 1500, 255);
        Metres.onClick = [] { note("Metres.Click"); };

        Auto.setCaption("Auto");
        // Auto starts at 1; tests expect setting 2 to raise a Click.
        Auto.setValue(1);
        Auto.move(2640, 2300, 1500, 255);
        Auto.onClick = [this] { note("Auto.Click " + std::to_string(Auto.value())); };

        // A range of 2 to 6 with the value at its bottom, so 1 and 7 fall just outside it.
        Width.setMin(2);
        Width.setMax(6);
        Width.setValue(2);
        Width.move(2640, 2700, 2000, 255);
        Width.onChange = [this] { note("Width.Change " + std::to_string(Width.value())); };

        // Hidden starts invisible, so Inside cannot take the focus until the frame is shown.
        Hidden.setVisible(false);
        Hidden.move(120, 2500, 2400, 800);
        Inside.move(120, 240, 1200, 285);
        Inside.onGotFocus = [] { note("Inside.GotFocus"); };

        Hint.setCaption("Leave blank and press Enter to finish");
        Hint.move(120, 3400, 4000, 255);

        Save.setCaption("&Save");
        Save.move(4700, 3400, 1000, 375);
        Save.onClick = [] { note("Save.Click"); };

        // Edit is hidden from the menu bar; it is reached only through popupMenu on a right click.
        Edit.setVisible(false);
        Delete.onClick = [] { note("Delete.Click"); };
        Items.onMouseDown = [this](int button, int, double, double) {
            if (button == forms::RightButton) popupMenu(Edit);
        };
        Quit.onClick = [this] {
            note("Quit.Click");
            // Hides the window rather than unloading it.
            hide();
        };
        Stop.onClick = [] {
            note("Stop.Click");
            services::end();
            note("after end");  // never reached
        };
    }

    forms::TextBox Name{*this, "Name"};
    forms::TextBox Amount{*this, "Amount"};
    forms::ListBox Items{*this, "Items"};
    forms::Frame Modes{*this, "Modes"};
    forms::OptionButton One{Modes, "One"};
    forms::OptionButton Two{Modes, "Two"};
    forms::Frame Scale{*this, "Scale"};
    forms::OptionButton Feet{Scale, "Feet"};
    forms::OptionButton Metres{Scale, "Metres"};
    forms::CheckBox Auto{*this, "Auto"};
    forms::HScrollBar Width{*this, "Width"};
    forms::Frame Hidden{*this, "Hidden"};
    forms::TextBox Inside{Hidden, "Inside"};
    forms::Label Hint{*this, "Hint"};
    forms::CommandButton Save{*this, "Save"};

    forms::Menu File{*this, "File", "&File"};
    forms::Menu Quit{File, "Quit", "&Quit"};
    forms::Menu Stop{File, "Stop", "&Stop"};
    // A top-level menu whose caption is 20 spaces and which has no handler.
    forms::Menu Spacer{*this, "Spacer", std::string(20, ' ')};
    forms::Menu Help{*this, "Help", "&Help"};
    forms::Menu Edit{*this, "Edit", "Edit"};
    forms::Menu Delete{Edit, "Delete", "Delete Item"};
    forms::Menu Cancel{Edit, "Cancel", "Cancel"};

    int initializations = 0;
    int loads = 0;
    forms::Var<int> entries{*this, 0};
    // Every key the window previewed, including those it then dropped.
    std::string previewed;

protected:
    void onInitialize() override { ++initializations; }
    void onLoad() override {
        ++loads;
        note("Entry.Load");
    }
    void onActivate() override { note("Entry.Activate"); }
    void onDeactivate() override { note("Entry.Deactivate"); }
    void onKeyPress(int& key) override {
        // Recorded before the check, so a dropped '#' still appears here.
        previewed += static_cast<char>(key);
        if (key == '#') key = 0;  // the window drops it before any box sees it
    }
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override {
        note(std::string("Entry.QueryUnload ") + (mode == forms::UnloadMode::TitleBar ? "title bar" : "code"));
        // refuseClose decides whether the close is cancelled, whether it came from the title bar
        // or from code.
        cancel = refuseClose;
    }
    void onUnload(bool&) override { note("Entry.Unload"); }

public:
    bool refuseClose = false;
};

// A window whose load uses another window, which in turn uses this one
// while this one is still loading.
class Helper : public forms::Window {
public:
    Helper() : Window("Helper") {
        setCaption("Helper");
        move(7200, 1000, 3000, 2000);
        State.setVisible(false);
        Go.setCaption("Go");
        Go.onClick = [] { note("Go.Click"); };
    }
    forms::TextBox State{*this, "State"};
    forms::CommandButton Go{*this, "Go"};

protected:
    void onLoad() override;
    void onActivate() override { note("Helper.Activate"); }
    void onDeactivate() override { note("Helper.Deactivate"); }
};

class Nested : public forms::Window {
public:
    Nested() : Window("Nested") {}
    forms::TextBox Seen{*this, "Seen"};
    int loads = 0;

protected:
    void onLoad() override {
        ++loads;
        // uses Helper while Helper's own load is running
        Seen.setText(forms::form<Helper>().State.text());
        forms::form<Helper>().State.setText("seen by Nested");
    }
};

inline void Helper::onLoad() {
    note("Helper.Load");
    State.setText("loading");
    forms::form<Nested>().Seen.text();  // loads Nested, which reads State
    State.setText(State.text() + ", then " + forms::form<Nested>().Seen.text());
}

}  // namespace brevan::sample
