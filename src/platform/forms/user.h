#pragma once
// Acting as the user: typing into the control with the focus, pressing keys,
// clicking controls, list entries and menus, closing windows by the title
// bar. Tests drive windows with these; each runs like a user's input, so an
// End inside stops the program (Runtime::ended()) instead of throwing.
#include <string>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/forms/keys.h"
#include "platform/forms/window.h"

namespace brevan::forms::user {

// Types each character into the control with the focus: KeyDown, KeyPress
// (the handlers may drop or change it), the text change, KeyUp. A text box
// takes the character unless it is locked or full (MaxLength).
// "\r" is the Enter key, "\b" Backspace.
void type(std::string_view text);
// A key without a character of its own (Delete, arrows, Tab, F-keys), or
// one with (Return, Back, Escape), with a shift state. Ctrl+Return types a
// line feed (10), which a text box takes only when a KeyPress handler turns
// it into 13.
void pressKey(int keyCode, int shift = 0);
// The press and the release of such a key apart, as a keyboard sends them:
// whatever the press does (a handler may move the focus, even to another
// window) happens before the release, which goes to the window and control
// that have the focus then.
void holdKey(int keyCode, int shift = 0);
void releaseKey(int keyCode, int shift = 0);
void pressEnter();
// Pastes text into the focused text box: every character passes the
// KeyPress handlers, then what is left goes in as far as MaxLength allows;
// one Change.
void paste(std::string_view text);
// The same with characters as the keyboard and the clipboard give them. One
// the one-byte text has no byte for goes into a box that holds a path
// (carried, see file_names.h); any other box refuses it, and a paste that
// holds one is not taken at all: the box says which letters it cannot use.
void typeCharacters(std::u32string_view text);
void pasteCharacters(std::u32string_view text);

// Moves the focus into the control as a click or Tab would.
void focus(Control& c);
// Left click: focus, MouseDown, MouseUp, then the control's action and
// Click (a check box toggles, an option is selected, a button fires).
void click(Control& c);
void doubleClick(Control& c);
// Right button pressed and released over the control.
void rightClick(Control& c);
// The pointer moves over the control with buttons held.
void mouseMove(Control& c, int buttons);
// Clicks entry index of a list: it is selected (a check-box list toggles its
// tick), Click is raised once.
void clickItem(ListBox& list, int index);
void doubleClickItem(ListBox& list, int index);
// Drags a scroll bar's thumb to value and lets go.
void scrollTo(HScrollBar& bar, int value);
// Clicks a menu entry of a shown window's menu bar (or of an open pop-up).
void clickMenu(Menu& menu);
// Clicks on the window's title bar: it becomes the active window.
void activate(Window& w);
// Closes the window by its title bar: QueryUnload, Unload, then it unloads.
void closeByTitleBar(Window& w);

}  // namespace brevan::forms::user
