/*
 * Acts as a user at the keyboard and mouse against the current runtime. Each public action runs
 * inside Runtime::input, so an End in any handler stops that action and later actions do nothing.
 * Key actions raise KeyDown, KeyPress and KeyUp through the runtime, then apply what the handlers
 * let through to the focused text box, check box, button, list or scroll bar. Mouse actions
 * require a reachable control, move the focus or activate its window, and raise the mouse and
 * click events. Characters that have no byte in the one-byte text go into path boxes or are
 * refused with a message.
 */
#include "platform/forms/user.h"

#include "platform/files/file_names.h"

#include <algorithm>

#include "platform/forms/runtime.h"

namespace brevan::forms::user {

namespace {

Runtime& rt() { return Runtime::current(); }

// Loads the window first, which may run its load handlers, then requires the window to be loaded,
// visible and enabled and the control to be shown and enabled.
bool reachable(Control& c) {
    Window& w = c.window();
    w.load();
    return w.isLoaded() && w.props().visible && w.props().enabled && c.shown() && c.common().enabled;
}

// The character reaches the control after the KeyPress handlers let it through.
void apply(Control* c, int ascii) {
    if (!c || ascii == 0) return;
    switch (c->kind()) {
        case Kind::TextBox: {
            auto* t = static_cast<TextBox*>(c);
            const auto& p = t->props();
            if (p.locked) return;
            std::string text = p.text;
            int start = p.selStart, len = p.selLength;
            // Backspace with no selection deletes the character before the caret: text "abc" with
            // caret 3 becomes "ab" with caret 2; with a selection it deletes only the selection.
            if (ascii == keys::Back) {
                if (len == 0 && start > 0) {
                    --start;
                    len = 1;
                }
                text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
            } else {
                std::string ins;
                if (ascii == keys::Return) {
                    if (!p.multiLine) return;
                    ins = "\r\n";
                } else if (ascii < 32) {
                    return;
                } else {
                    ins = std::string(1, static_cast<char>(ascii));
                }
                int after = static_cast<int>(text.size()) - len + static_cast<int>(ins.size());
                // Refuses a character that would make the text longer than maxLength: with
                // maxLength 5, "abcde" and no selection, after is 6 and nothing changes; a
                // selection being replaced frees its length.
                if (p.maxLength > 0 && after > p.maxLength) return;
                text = text.substr(0, static_cast<std::size_t>(start)) + ins +
                       text.substr(static_cast<std::size_t>(start) + static_cast<std::size_t>(len));
                start += static_cast<int>(ins.size());
            }
            // The selection is zeroed before the text changes and set after, so in between it
            // never points past the new text.
            t->userSelected(0, 0);
            t->userEdited(text);
            t->userSelected(start, 0);
            if (t->sink) t->sink(Prop::Text);
            return;
        }
        case Kind::CheckBox:
            if (ascii == keys::Space) static_cast<CheckBox*>(c)->userClick();
            return;
        case Kind::CommandButton:
            if ((ascii == keys::Space || ascii == keys::Return) && c->onClick) c->onClick();
            return;
        default:
            return;
    }
}

void stroke(int keyCode, int shift, int ascii) {
    Window* w = rt().activeWindow();
    if (!w) return;
    Control* target = rt().focusedControl();
    // The target is taken before KeyDown and a handler may clear keyCode by reference: the change
    // reaches KeyUp, and a zero skips KeyUp altogether.
    if (keyCode) rt().keyDown(keyCode, shift);
    if (ascii) {
        rt().keyPress(ascii);
        // KeyPress handlers may change or zero ascii; what is left goes to the control focused
        // before the keys, if it can still take focus.
        if (!rt().ended() && target && target->canTakeFocus()) apply(target, ascii);
    }
    if (keyCode && !rt().ended()) rt().keyUp(keyCode, shift);
}

// Cycles the focus through the tab stops sorted by tabIndex, stable so that ties keep controls()
// order. With no focused stop in the ring it goes to the first. Shift steps back and wraps: with 3
// stops and the first focused, (0+3-1)%3 picks the third.
void tabOn(int shift) {
    Window* w = rt().activeWindow();
    if (!w) return;
    std::vector<Control*> ring;
    for (Control* c : w->controls())
        if (c->common().tabStop && c->canTakeFocus()) ring.push_back(c);
    if (ring.empty()) return;
    std::stable_sort(ring.begin(), ring.end(),
                     [](Control* a, Control* b) { return a->common().tabIndex < b->common().tabIndex; });
    auto it = std::find(ring.begin(), ring.end(), w->activeControl());
    std::size_t i = it == ring.end() ? 0 : static_cast<std::size_t>(it - ring.begin());
    std::size_t n = ring.size();
    std::size_t next = it == ring.end() ? 0 : (shift & ShiftMask) ? (i + n - 1) % n : (i + 1) % n;
    rt().moveFocus(*ring[next]);
}

}  // namespace

// The whole text is one input, so an End stops the characters after it. Tab only moves the focus
// and raises no key events. A byte with key code 0 from strokeFor raises KeyPress alone.
void type(std::string_view text) {
    rt().input([&] {
        for (char ch : text) {
            if (rt().ended()) return;
            auto s = keys::strokeFor(static_cast<unsigned char>(ch));
            if (ch == '\t') {
                tabOn(0);
                continue;
            }
            stroke(s.keyCode, s.shift, static_cast<unsigned char>(ch));
        }
    });
}

namespace {
// The press of a key without a character of its own, with what it does to
// the control with the focus (a text box's Delete and arrows, a list's or
// scroll bar's arrows). Answers the key code the handlers left.
int keyGoesDown(int keyCode, int shift) {
    Control* target = rt().focusedControl();
    int kc = keyCode;
    rt().keyDown(kc, shift);
    // A handler that zeroes the code leaves the control untouched.
    if (rt().ended() || !kc || !target || !target->canTakeFocus()) return kc;
    if (auto* l = dynamic_cast<ListBox*>(target)) {
        int i = l->props().listIndex;
        int n = static_cast<int>(l->props().count());
        // Arrows move the list index only within 0..count-1.
        if (kc == keys::Down && i + 1 < n) l->userSelect(i + 1);
        if (kc == keys::Up && i > 0) l->userSelect(i - 1);
    } else if (target->kind() == Kind::HScrollBar) {
        auto* b = static_cast<HScrollBar*>(target);
        if (kc == keys::Right) b->userScroll(b->props().value + b->props().smallChange, true);
        if (kc == keys::Left) b->userScroll(b->props().value - b->props().smallChange, true);
    } else if (target->kind() == Kind::TextBox) {
        auto* t = static_cast<TextBox*>(target);
        const auto& p = t->props();
        int n = static_cast<int>(p.text.size());
        if (kc == keys::Delete && !p.locked) {
            std::string text = p.text;
            int start = p.selStart, len = p.selLength;
            // Delete with no selection removes the character after the caret, and nothing at the
            // end of the text.
            if (len == 0 && start < n) len = 1;
            text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
            t->userSelected(0, 0);
            t->userEdited(text);
            t->userSelected(start, 0);
            if (t->sink) t->sink(Prop::Text);
        } else if (kc == keys::Left) {
            t->userSelected(std::max(0, p.selStart - 1), 0);
        } else if (kc == keys::Right) {
            // Right collapses the selection one past its end, capped at the text length: selStart
            // 2 and selLength 3 in a 10-byte text put the caret at 6.
            t->userSelected(std::min(n, p.selStart + p.selLength + 1), 0);
        } else if (kc == keys::Home) {
            t->userSelected(0, 0);
        } else if (kc == keys::End) {
            t->userSelected(n, 0);
        }
    }
    return kc;
}
}  // namespace

void pressKey(int keyCode, int shift) {
    rt().input([&] {
        int ascii = 0;
        // Only these keys carry a character of their own; the rest go through keyGoesDown, so a
        // text box, list or scroll bar moves, unless a menu has the focus.
        if (keyCode == keys::Return || keyCode == keys::Back || keyCode == keys::Escape) ascii = keyCode;
        // Ctrl+Enter types a line feed.
        if (keyCode == keys::Return && (shift & CtrlMask)) ascii = 10;
        // Tab moves the focus directly and raises no key events.
        if (keyCode == keys::Tab) {
            tabOn(shift);
            return;
        }
        Control* target = rt().focusedControl();
        if (!ascii && target && target->kind() != Kind::Menu) {
            int kc = keyGoesDown(keyCode, shift);
            if (!rt().ended()) rt().keyUp(kc, shift);
            return;
        }
        stroke(keyCode, shift, ascii);
    });
}

// Only KeyDown is raised; releaseKey raises the matching KeyUp as a separate input.
void holdKey(int keyCode, int shift) {
    rt().input([&] { keyGoesDown(keyCode, shift); });
}

void releaseKey(int keyCode, int shift) {
    rt().input([&] {
        int kc = keyCode;
        rt().keyUp(kc, shift);
    });
}

void pressEnter() { pressKey(keys::Return); }

void paste(std::string_view text) {
    rt().input([&] {
        Control* c = rt().focusedControl();
        if (!c || c->kind() != Kind::TextBox || !c->canTakeFocus()) return;
        auto* t = static_cast<TextBox*>(c);
        std::string kept;
        for (char ch : text) {
            int ascii = static_cast<unsigned char>(ch);
            // Line breaks bypass KeyPress and are kept only by multi-line boxes.
            if (ch == '\r' || ch == '\n') {
                if (!t->props().multiLine) continue;
                kept += ch;
                continue;
            }
            // Each other byte is offered to KeyPress handlers, which may change it; bytes below 32
            // afterwards, including zeroed ones, are dropped.
            rt().keyPress(ascii);
            if (rt().ended()) return;
            if (ascii >= 32) kept += static_cast<char>(ascii);
        }
        // Props are read after the handlers ran, so the selection and lock they left are used.
        const auto& p = t->props();
        if (p.locked) return;
        if (p.maxLength > 0) {
            // Room is the space left once the selection is removed: maxLength 8, 6 bytes and a
            // 2-byte selection give 4, so "abcdef" is cut to "abcd"; a negative room clamps to 0.
            int room = p.maxLength - (static_cast<int>(p.text.size()) - p.selLength);
            kept.resize(static_cast<std::size_t>(std::clamp(room, 0, static_cast<int>(kept.size()))));
        }
        const std::string& text = p.text;
        std::string out = text.substr(0, static_cast<std::size_t>(p.selStart)) + kept +
                          text.substr(static_cast<std::size_t>(p.selStart) + static_cast<std::size_t>(p.selLength));
        int caret = p.selStart + static_cast<int>(kept.size());
        t->userSelected(0, 0);
        t->userEdited(out);
        t->userSelected(caret, 0);
        if (t->sink) t->sink(Prop::Text);
    });
}

namespace {
// Characters the one-byte text has no byte for go into the focused path
// box at its selection (one Change); true when the box took them.
bool carryIntoPathBox(TextBox& t, std::u32string_view characters) {
    // The text is rebuilt as characters so that the new ones can be stored through textOf. The
    // caret lands at the output length minus the unchanged tail, which is past the inserted
    // characters.
    const auto& p = t.props();
    if (!p.holdsPath || p.locked) return false;
    const std::string& text = p.text;
    const auto start = static_cast<std::size_t>(p.selStart);
    const std::string after = text.substr(start + static_cast<std::size_t>(p.selLength));
    const std::u32string before = files::charactersOf(text.substr(0, start)) + std::u32string(characters);
    const std::string out = files::textOf(before + files::charactersOf(after));
    const int caret = static_cast<int>(out.size() - std::min(out.size(), after.size()));
    t.userSelected(0, 0);
    t.userEdited(out);
    t.userSelected(caret, 0);
    if (t.sink) t.sink(Prop::Text);
    return true;
}

TextBox* focusedTextBox() {
    Control* c = rt().focusedControl();
    if (!c || c->kind() != Kind::TextBox || !c->canTakeFocus()) return nullptr;
    return static_cast<TextBox*>(c);
}
}  // namespace

void typeCharacters(std::u32string_view text) {
    for (char32_t c : text) {
        if (rt().ended()) return;
        // A character with a byte is typed like any other; each one without a byte is its own
        // input, placed into a path box or refused.
        if (const int byte = files::byteOf(c); byte >= 0) {
            const char ch = static_cast<char>(byte);
            type(std::string_view(&ch, 1));
            continue;
        }
        rt().input([&] {
            TextBox* t = focusedTextBox();
            if (t && !carryIntoPathBox(*t, std::u32string_view(&c, 1))) rt().lettersRefused(*t, std::u32string(1, c));
        });
    }
}

void pasteCharacters(std::u32string_view text) {
    std::u32string outside;
    for (char32_t c : text)
        if (files::byteOf(c) < 0) outside += c;
    // Text whose characters all have bytes is an ordinary paste with KeyPress. Otherwise the whole
    // text goes into a path box as one edit without KeyPress, or the box names only the letters it
    // cannot keep.
    if (outside.empty()) {
        paste(files::textOf(text));
        return;
    }
    rt().input([&] {
        TextBox* t = focusedTextBox();
        if (t && !carryIntoPathBox(*t, text)) rt().lettersRefused(*t, outside);
    });
}

void focus(Control& c) {
    rt().input([&] {
        if (reachable(c)) rt().moveFocus(c);
    });
}

namespace {
void press(Control& c, int button) {
    // Only controls with a focus kind take the focus; for others the press just activates their
    // window.
    if (c.focusKind())
        rt().moveFocus(c);
    else
        rt().activate(c.window());
    if (rt().ended()) return;
    if (c.onMouseDown) c.onMouseDown(button, 0, 0.0, 0.0);
}
void release(Control& c, int button) {
    if (!rt().ended() && c.onMouseUp) c.onMouseUp(button, 0, 0.0, 0.0);
}
}  // namespace

void click(Control& c) {
    rt().input([&] {
        if (!reachable(c)) return;
        press(c, LeftButton);
        release(c, LeftButton);
        if (rt().ended()) return;
        switch (c.kind()) {
            case Kind::CheckBox:
                static_cast<CheckBox&>(c).userClick();
                break;
            case Kind::OptionButton:
                static_cast<OptionButton&>(c).userClick();
                break;
            case Kind::ListBox:
            case Kind::FileListBox:
            case Kind::DirListBox:
            case Kind::DriveListBox:
            // Lists and menus raise no Click here; clickItem and clickMenu handle them.
            case Kind::Menu:
                break;
            default:
                if (c.onClick) c.onClick();
        }
    });
}

void doubleClick(Control& c) {
    // The double-click is two inputs; the second checks reachability again because the click's
    // handlers may have hidden or disabled the control.
    click(c);
    rt().input([&] {
        if (reachable(c) && c.onDblClick) c.onDblClick();
    });
}

void rightClick(Control& c) {
    rt().input([&] {
        if (!reachable(c)) return;
        press(c, RightButton);
        release(c, RightButton);
    });
}

void mouseMove(Control& c, int buttons) {
    rt().input([&] {
        if (reachable(c) && c.onMouseMove) c.onMouseMove(buttons, 0, 0.0, 0.0);
    });
}

void clickItem(ListBox& list, int index) {
    rt().input([&] {
        // An index outside 0..count-1 is ignored before any event is raised.
        if (!reachable(list) || index < 0 || index >= static_cast<int>(list.props().count())) return;
        press(list, LeftButton);
        if (rt().ended()) return;
        list.userClickItem(index);
        release(list, LeftButton);
    });
}

void doubleClickItem(ListBox& list, int index) {
    clickItem(list, index);
    rt().input([&] {
        if (!reachable(list)) return;
        if (list.onDblClick) list.onDblClick();
        if (rt().ended()) return;
        // A directory list opens the item after its DblClick handler has run.
        if (list.kind() == Kind::DirListBox) static_cast<DirListBox&>(list).userOpenItem(index);
    });
}

void scrollTo(HScrollBar& bar, int value) {
    rt().input([&] {
        if (!reachable(bar)) return;
        rt().moveFocus(bar);
        // userScroll runs with false and then with true; the second call is skipped if the first
        // one ended the program.
        bar.userScroll(value, false);
        if (!rt().ended()) bar.userScroll(value, true);
    });
}

void clickMenu(Menu& menu) {
    rt().input([&] {
        Window& w = menu.window();
        w.load();
        if (!w.isLoaded()) return;
        bool inPopup = false;
        // An entry under the open pop-up may be clicked even when its window is hidden, and the
        // pop-up's own root need not be visible.
        for (Menu* m = menu.parentMenu(); m; m = m->parentMenu())
            if (m == rt().openPopup()) inPopup = true;
        if (!inPopup && !w.props().visible) return;
        // Every menu up to the pop-up root or the top must be enabled and visible.
        for (Menu* m = &menu; m; m = m->parentMenu()) {
            if (!m->common().enabled) return;
            if (!m->common().visible && !(inPopup && m == rt().openPopup())) return;
            if (m == rt().openPopup()) break;
        }
        // Pop-up entries do not activate their window; menu-bar entries do, before Click.
        if (!inPopup) rt().activate(w);
        if (!rt().ended() && menu.onClick) menu.onClick();
    });
}

void activate(Window& w) {
    rt().input([&] {
        if (w.isLoaded() && w.props().visible) rt().activate(w);
    });
}

void closeByTitleBar(Window& w) {
    rt().input([&] {
        if (!w.isLoaded()) return;
        rt().closeByTitleBar(w);
    });
}

}  // namespace brevan::forms::user
