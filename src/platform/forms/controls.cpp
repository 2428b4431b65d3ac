/*
 * Implements the form controls: each keeps its properties in plain fields, reads them through
 * property() and changes them through setters. Those setters first call touch(), which outside
 * design loads the window on first use. They then store the value, report what changed to the
 * control's sink as a Prop and raise the control's events. Each control adds itself to its
 * window's list at construction, and lookups such as option-button groups walk that list.
 * keepDesign() and restoreDesign() copy the Control fields and each kind's own fields to a saved
 * set and back. Methods named user… take input that has already happened on screen, so most of
 * them skip touch(). The folder and file lists refill themselves from disk through replaceItems().
 */
#include "platform/forms/controls.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/units.h"
#include "platform/files/paths.h"
#include "platform/forms/runtime.h"
#include "platform/forms/window.h"

namespace brevan::forms {

namespace {

// Wraps the case-ignoring comparison in a function of two strings, so it can serve as the
// comparator for the sorts below and for finding a sorted list's insertion point.
bool lessNoCase(const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); }

// When the current folder cannot be read, "/" is used instead, so a folder or file list always
// starts in some folder.
std::string currentFolder() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string("/") : files::programName(p.string());
}

// The folder a path names on disk (names compared without regard to case),
// in the program's text, without a trailing "/".
std::string trimFolder(std::string_view p) {
    // Trailing slashes are cut but a lone "/" is kept: "/home/a//" becomes "/home/a", and "/"
    // stays "/" because of the size check.
    std::string s = files::programName(files::resolveFolderPath(p));
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

// The pattern is a list split at ';', with each piece trimmed of spaces and empty pieces skipped.
// For example, "*.txt; *.lst" matches "a.lst". The loop runs while start <= size so that a piece
// after the last ';' is still tried; an empty pattern matches nothing.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    std::size_t start = 0;
    while (start <= pattern.size()) {
        std::size_t end = pattern.find(';', start);
        if (end == std::string_view::npos) end = pattern.size();
        std::string_view one = pattern.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty() && files::wildcardMatch(one, name)) return true;
        // Moving one past the ';' ends the loop once the last piece is done, because start then
        // exceeds the size.
        start = end + 1;
    }
    return false;
}

// ---- Control ----------------------------------------------------------------

Control::Control(Container& parent, std::string name, Kind kind)
    : window_(&parent.window()), parent_(&parent), name_(std::move(name)), kind_(kind) {
    // The default tab order is the order of creation: the window's first control gets 0, the next
    // 1, and so on.
    c_.tabIndex = static_cast<int>(window_->controls_.size());
    window_->controls_.push_back(this);
}

Control::~Control() = default;

// Any use of a control outside design loads its window first. Setters call this before they store
// anything, so the window's load cannot overwrite the value just set.
void Control::touch() const {
    if (!window_->designing_ && !window_->loaded_) window_->load();
}

bool Control::live() const { return window_->live(); }

// With no sink set, a change stays in the fields and nothing else learns of it.
void Control::changed(Prop p) {
    if (sink) sink(p);
}

bool Control::visible() const { return property(c_.visible); }
void Control::setVisible(bool v) { setPropertyIfChanged(c_.visible, v, Prop::Visible); }
bool Control::enabled() const { return property(c_.enabled); }
void Control::setEnabled(bool e) { setPropertyIfChanged(c_.enabled, e, Prop::Enabled); }
int Control::left() const { return property(c_.left); }
int Control::top() const { return property(c_.top); }
int Control::width() const { return property(c_.width); }
int Control::height() const { return property(c_.height); }
void Control::setLeft(int v) { move(v, c_.top, c_.width, c_.height); }
void Control::setTop(int v) { move(c_.left, v, c_.width, c_.height); }
void Control::setWidth(int v) { move(c_.left, c_.top, v, c_.height); }
void Control::setHeight(int v) { move(c_.left, c_.top, c_.width, v); }
// Left and top are always taken, while a negative width or height keeps the current size. The
// single-side setters above pass the other three current values, so setLeft(100) changes only the
// left edge.
void Control::move(int left, int top, int width, int height) {
    touch();
    c_.left = left;
    c_.top = top;
    if (width >= 0) c_.width = width;
    if (height >= 0) c_.height = height;
    changed(Prop::Geometry);
    // A picture box raises onResize on every move, even one that changed only its position.
    if (kind_ == Kind::PictureBox) raise(static_cast<PictureBox*>(this)->onResize);
}
std::string Control::toolTip() const { return property(c_.toolTip); }
void Control::setToolTip(std::string_view t) { setProperty(c_.toolTip, t, Prop::ToolTip); }
Color Control::backColor() const { return property(c_.backColor); }
Color Control::foreColor() const { return property(c_.foreColor); }
void Control::setBackColor(Color c) { setProperty(c_.backColor, c, Prop::Colors); }
void Control::setForeColor(Color c) { setProperty(c_.foreColor, c, Prop::Colors); }
Font Control::font() const { return property(c_.font); }
void Control::setFont(const Font& f) { setProperty(c_.font, f, Prop::Font); }
void Control::setFontName(std::string_view n) { setProperty(c_.font.name, n, Prop::Font); }
void Control::setFontSize(double s) { setProperty(c_.font.size, s, Prop::Font); }
void Control::setFontBold(bool b) { setProperty(c_.font.bold, b, Prop::Font); }
int Control::tabIndex() const { return property(c_.tabIndex); }
// Tab order, tab stop and tag are stored without reporting a Prop to the sink.
void Control::setTabIndex(int i) {
    touch();
    c_.tabIndex = i;
}
bool Control::tabStop() const { return property(c_.tabStop); }
void Control::setTabStop(bool t) {
    touch();
    c_.tabStop = t;
}
std::string Control::tag() const { return property(c_.tag); }
void Control::setTag(std::string_view t) {
    touch();
    c_.tag = t;
}

// Nothing is stored: the request only reaches the sink as Prop::ZOrder, and refresh() below works
// the same way.
void Control::zOrder() {
    touch();
    changed(Prop::ZOrder);
}

void Control::refresh() {
    touch();
    changed(Prop::Refresh);
}

void Control::setFocus() {
    touch();
    // In design, focus is left where it is.
    if (!window_->designing_) window_->runtime_->moveFocus(*this);
}

bool Control::hasFocus() const { return window_->runtime_->focusedControl() == this; }

// The control counts as shown only when it and every container up the outer() chain are visible.
bool Control::shown() const {
    if (!c_.visible) return false;
    for (Container* c = parent_; c; c = c->outer())
        if (!c->containerVisible()) return false;
    return true;
}

// This needs a focusable kind and a window that is loaded, visible and enabled. The control must
// also be shown and enabled, and so must every enclosing container. It does not call touch(), so
// an unloaded window simply answers false.
bool Control::canTakeFocus() const {
    if (!focusKind() || !window_->loaded_ || !window_->p_.visible || !window_->p_.enabled) return false;
    if (!shown() || !c_.enabled) return false;
    for (Container* c = parent_; c; c = c->outer())
        if (!c->containerEnabled()) return false;
    return true;
}

// ---- TextBox ----------------------------------------------------------------

TextBox::TextBox(Container& parent, std::string name) : Control(parent, std::move(name), Kind::TextBox) {
    c_.backColor = colors::windowBackground;
    c_.foreColor = colors::windowText;
    c_.height = 285;
}
void TextBox::keepDesign() {
    Control::keepDesign();
    pDesign_ = p_;
}
void TextBox::restoreDesign() {
    Control::restoreDesign();
    p_ = pDesign_;
}

std::string TextBox::text() const { return property(p_.text); }
SharedText TextBox::sharedText() const { return property(p_.text); }
// Setting the same text again does nothing and raises no onChange.
void TextBox::setText(std::string_view t) {
    touch();
    if (p_.text == t) return;
    textSet(SharedText(t));
}
void TextBox::setSharedText(const SharedText& t) {
    touch();
    if (p_.text == t) {
        p_.text = t;  // one copy of the text, not two
        return;
    }
    textSet(t);
}
// The selection goes back to the start with length 0, since the old offsets may lie past the end
// of the new text. Prop::Text is reported before onChange is raised.
void TextBox::textSet(SharedText t) {
    p_.text = std::move(t);
    p_.selStart = 0;
    p_.selLength = 0;
    changed(Prop::Text);
    raise(onChange);
}
bool TextBox::multiLine() const { return property(p_.multiLine); }
void TextBox::setMultiLine(bool m) { setProperty(p_.multiLine, m, Prop::Style); }
int TextBox::maxLength() const { return property(p_.maxLength); }
// A negative maximum length is stored as 0.
void TextBox::setMaxLength(int n) { setProperty(p_.maxLength, std::max(0, n), Prop::MaxLength); }
bool TextBox::locked() const { return property(p_.locked); }
void TextBox::setLocked(bool l) { setProperty(p_.locked, l, Prop::Locked); }
bool TextBox::holdsPath() const { return property(p_.holdsPath); }
void TextBox::setHoldsPath(bool p) { setProperty(p_.holdsPath, p, Prop::Style); }
Align TextBox::alignment() const { return property(p_.alignment); }
void TextBox::setAlignment(Align a) { setProperty(p_.alignment, a, Prop::Style); }
bool TextBox::border() const { return property(p_.border); }
void TextBox::setBorder(bool b) { setProperty(p_.border, b, Prop::Style); }
int TextBox::scrollBars() const { return property(p_.scrollBars); }
void TextBox::setScrollBars(int s) { setProperty(p_.scrollBars, s, Prop::Style); }
int TextBox::selStart() const { return property(p_.selStart); }
int TextBox::selLength() const { return property(p_.selLength); }
// Returns selLength bytes from selStart; substr gives fewer when the text ends sooner.
std::string TextBox::selText() const {
    touch();
    return p_.text.str().substr(static_cast<std::size_t>(p_.selStart), static_cast<std::size_t>(p_.selLength));
}
void TextBox::setSelStart(int s) {
    touch();
    // The start is clamped to the text and the length cleared. With text "abc", setSelStart(9)
    // gives 3.
    p_.selStart = std::clamp(s, 0, static_cast<int>(p_.text.size()));
    p_.selLength = 0;
    changed(Prop::Selection);
}
void TextBox::setSelLength(int n) {
    touch();  // first: the window's load may change the text
    // The length is clamped to what lies after the start. With "abcdef" and selStart 4,
    // setSelLength(10) gives 2.
    p_.selLength = std::clamp(n, 0, static_cast<int>(p_.text.size()) - p_.selStart);
    changed(Prop::Selection);
}
// Replaces the selection and puts the caret after the inserted text. For example, with "hello",
// selStart 1 and selLength 3, inserting "ipp" gives "hippo" with selStart 4.
void TextBox::setSelText(std::string_view t) {
    touch();
    std::string after = p_.text;
    after.replace(static_cast<std::size_t>(p_.selStart), static_cast<std::size_t>(p_.selLength), t);
    p_.selStart += static_cast<int>(t.size());
    p_.selLength = 0;
    // Putting back identical text reports only the moved selection and raises no onChange.
    if (p_.text == after) {
        changed(Prop::Selection);
        return;
    }
    p_.text = std::move(after);
    changed(Prop::Text);
    changed(Prop::Selection);
    raise(onChange);
}
void TextBox::selectAll() {
    touch();
    p_.selStart = 0;
    p_.selLength = static_cast<int>(p_.text.size());
    changed(Prop::Selection);
}
// Takes text the user has typed: it reports no Prop and only raises onChange. It leaves the
// selection as it was.
void TextBox::userEdited(std::string_view newText) {
    if (p_.text == newText) return;
    p_.text = SharedText(newText);
    raise(onChange);
}
// Clamps the user's selection the same way as the setters, without reporting anything or raising
// an event.
void TextBox::userSelected(int start, int length) {
    int n = static_cast<int>(p_.text.size());
    p_.selStart = std::clamp(start, 0, n);
    p_.selLength = std::clamp(length, 0, n - p_.selStart);
}

// ---- Label, CommandButton -------------------------------------------------------

Label::Label(Container& parent, std::string name) : Control(parent, std::move(name), Kind::Label) {
    c_.height = 255;
    c_.tabStop = false;
}
void Label::keepDesign() {
    Control::keepDesign();
    pDesign_ = p_;
}
void Label::restoreDesign() {
    Control::restoreDesign();
    p_ = pDesign_;
}
std::string Label::caption() const { return property(p_.caption); }
void Label::setCaption(std::string_view c) { setProperty(p_.caption, c, Prop::Caption); }
Align Label::alignment() const { return property(p_.alignment); }
void Label::setAlignment(Align a) { setProperty(p_.alignment, a, Prop::Style); }
bool Label::autoSize() const { return property(p_.autoSize); }
void Label::setAutoSize(bool a) { setProperty(p_.autoSize, a, Prop::Style); }
bool Label::wordWrap() const { return property(p_.wordWrap); }
void Label::setWordWrap(bool w) { setProperty(p_.wordWrap, w, Prop::Style); }
bool Label::transparent() const { return property(p_.transparent); }
void Label::setTransparent(bool t) { setProperty(p_.transparent, t, Prop::Style); }
bool Label::border() const { return property(p_.border); }
void Label::setBorder(bool b) { setProperty(p_.border, b, Prop::Style); }

CommandButton::CommandButton(Container& parent, std::string name)
    : Control(parent, std::move(name), Kind::CommandButton) {}
void CommandButton::keepDesign() {
    Control::keepDesign();
    captionDesign_ = caption_;
}
void CommandButton::restoreDesign() {
    Control::restoreDesign();
    caption_ = captionDesign_;
}
std::string CommandButton::caption() const { return property(caption_); }
void CommandButton::setCaption(std::string_view c) { setProperty(caption_, c, Prop::Caption); }

// ---- CheckBox, OptionButton -------------------------------------------------------

CheckBox::CheckBox(Container& parent, std::string name) : Control(parent, std::move(name), Kind::CheckBox) {}
void CheckBox::keepDesign() {
    Control::keepDesign();
    captionDesign_ = caption_;
    valueDesign_ = value_;
}
void CheckBox::restoreDesign() {
    Control::restoreDesign();
    caption_ = captionDesign_;
    value_ = valueDesign_;
}
std::string CheckBox::caption() const { return property(caption_); }
void CheckBox::setCaption(std::string_view c) { setProperty(caption_, c, Prop::Caption); }
int CheckBox::value() const { return property(value_); }
// Only 0, 1 and 2 are accepted: anything else returns false and changes nothing. The same value
// returns true without an event, while a new value raises onClick as a click would.
bool CheckBox::setValue(int v) {
    touch();
    if (v < 0 || v > 2) return false;
    if (v == value_) return true;
    value_ = v;
    changed(Prop::Value);
    raise(onClick);
    return true;
}
void CheckBox::userClick() {
    // A click turns 1 into 0, and turns 0 or 2 into 1.
    value_ = value_ == 1 ? 0 : 1;
    changed(Prop::Value);
    raise(onClick);
}

OptionButton::OptionButton(Container& parent, std::string name)
    : Control(parent, std::move(name), Kind::OptionButton) {}
void OptionButton::keepDesign() {
    Control::keepDesign();
    captionDesign_ = caption_;
    valueDesign_ = value_;
}
void OptionButton::restoreDesign() {
    Control::restoreDesign();
    caption_ = captionDesign_;
    value_ = valueDesign_;
}
std::string OptionButton::caption() const { return property(caption_); }
void OptionButton::setCaption(std::string_view c) { setProperty(caption_, c, Prop::Caption); }
bool OptionButton::value() const { return property(value_); }
// Clearing touches only this button and raises no event. Setting it goes through select(true),
// which clears the others and raises onClick.
void OptionButton::setValue(bool v) {
    touch();
    if (!v) {
        if (value_) {
            value_ = false;
            changed(Prop::Value);
        }
        return;
    }
    select(true);
}
void OptionButton::userClick() { select(true); }
// A button that is already set does nothing. Otherwise every other option button with the same
// parent container is cleared, each reporting its own Value change, and only this button raises
// onClick.
void OptionButton::select(bool raiseClick) {
    if (value_) return;
    for (Control* c : window().controls()) {
        if (c == this || c->kind() != Kind::OptionButton || &c->parent() != &parent()) continue;
        auto* o = static_cast<OptionButton*>(c);
        if (o->value_) {
            o->value_ = false;
            o->changed(Prop::Value);
        }
    }
    value_ = true;
    changed(Prop::Value);
    if (raiseClick) raise(onClick);
}

// ---- Frame, PictureBox, Line --------------------------------------------------------

Frame::Frame(Container& parent, std::string name) : Control(parent, std::move(name), Kind::Frame) {
    c_.tabStop = false;
}
void Frame::keepDesign() {
    Control::keepDesign();
    captionDesign_ = caption_;
    borderDesign_ = border_;
}
void Frame::restoreDesign() {
    Control::restoreDesign();
    caption_ = captionDesign_;
    border_ = borderDesign_;
}
std::string Frame::caption() const { return property(caption_); }
void Frame::setCaption(std::string_view c) { setProperty(caption_, c, Prop::Caption); }
bool Frame::border() const { return property(border_); }
void Frame::setBorder(bool b) { setProperty(border_, b, Prop::Style); }

PictureBox::PictureBox(Container& parent, std::string name) : Control(parent, std::move(name), Kind::PictureBox) {}
void PictureBox::keepDesign() {
    Control::keepDesign();
    borderDesign_ = border_;
}
void PictureBox::restoreDesign() {
    Control::restoreDesign();
    border_ = borderDesign_;
}
bool PictureBox::border() const { return property(border_); }
void PictureBox::setBorder(bool b) { setProperty(border_, b, Prop::Style); }

Line::Line(Container& parent, std::string name) : Control(parent, std::move(name), Kind::Line) { c_.tabStop = false; }
void Line::keepDesign() {
    Control::keepDesign();
    pDesign_ = p_;
}
void Line::restoreDesign() {
    Control::restoreDesign();
    p_ = pDesign_;
}
int Line::x1() const { return property(p_.x1); }
int Line::y1() const { return property(p_.y1); }
int Line::x2() const { return property(p_.x2); }
int Line::y2() const { return property(p_.y2); }
void Line::setPoints(int x1, int y1, int x2, int y2) {
    touch();
    p_.x1 = x1;
    p_.y1 = y1;
    p_.x2 = x2;
    p_.y2 = y2;
    changed(Prop::Geometry);
}
int Line::borderWidth() const { return property(p_.borderWidth); }
void Line::setBorderWidth(int w) { setProperty(p_.borderWidth, w, Prop::Style); }
Color Line::borderColor() const { return property(p_.borderColor); }
void Line::setBorderColor(Color c) { setProperty(p_.borderColor, c, Prop::Colors); }

// ---- ListBox ----------------------------------------------------------------------

ListBox::ListBox(Container& parent, std::string name, Kind kind) : Control(parent, std::move(name), kind) {
    c_.backColor = colors::windowBackground;
    c_.foreColor = colors::windowText;
}
void ListBox::keepDesign() {
    Control::keepDesign();
    pDesign_ = p_;
}
void ListBox::restoreDesign() {
    Control::restoreDesign();
    p_ = pDesign_;
}

// The marks vector grows to the item count only when a mark is first written. While it stays
// empty, no item carries data or a check.
ListBox::Mark& ListBox::markOf(std::size_t entry) {
    if (p_.marks.size() != p_.count()) p_.marks.resize(p_.count());
    return p_.marks[entry];
}

// An index outside 0..count appends the item. In a sorted list it goes after every entry not above
// it, ignoring case, so equal texts land after those already there. For example, "banana" added to
// ["apple", "Pear"] goes in at 1. An index inside the range is used as given, even when sorted.
void ListBox::addItem(std::string_view text, int index) {
    touch();
    int n = static_cast<int>(p_.count());
    int at = index;
    if (index < 0 || index > n) {
        at = n;
        if (p_.sorted) {
            std::string t(text);
            at = 0;
            while (at < n && !lessNoCase(t, p_.text(static_cast<std::size_t>(at)))) ++at;
        }
    }
    SharedLines::Lines& texts = p_.texts.edit();
    texts.insert(texts.begin() + at, std::string(text));
    // A mark is inserted only while marks are in use, which keeps the marks lined up with the
    // texts.
    if (!p_.marks.empty()) p_.marks.insert(p_.marks.begin() + at, Mark{});
    // A current item at or after the insertion point moves down one place, so the same item stays
    // selected.
    if (p_.listIndex >= at) ++p_.listIndex;
    p_.newIndex = at;
    p_.changedIndex = at;
    changed(Prop::ItemInserted);
}
// newIndex is worked out before sorting: it counts the entries not above the last text, minus one,
// which is where the stable sort puts that text. For example, ["b", "a", "b"] gives 3 − 1 = 2.
// Empty texts leave newIndex as it was. Selection, top row and marks all start over.
void ListBox::setItems(SharedLines texts) {
    touch();
    if (!texts.empty()) {
        // where the last text added would have gone: after every entry not above it
        const std::string& last = texts.lines().back();
        p_.newIndex = static_cast<int>(texts.size()) - 1;
        if (p_.sorted)
            p_.newIndex = static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                                         [&](const std::string& t) { return !lessNoCase(last, t); })) -
                          1;
    }
    if (p_.sorted) {
        SharedLines::Lines& sorting = texts.edit();
        std::stable_sort(sorting.begin(), sorting.end(), lessNoCase);
    }
    p_.texts = std::move(texts);
    p_.marks.clear();
    p_.listIndex = -1;
    p_.topIndex = 0;
    changed(Prop::Items);
}
// An index out of range returns false. Removing the current item clears the selection, and a
// current item after it moves up one.
bool ListBox::removeItem(int index) {
    touch();
    if (index < 0 || index >= static_cast<int>(p_.count())) return false;
    SharedLines::Lines& texts = p_.texts.edit();
    texts.erase(texts.begin() + index);
    if (!p_.marks.empty()) p_.marks.erase(p_.marks.begin() + index);
    if (p_.listIndex == index)
        p_.listIndex = -1;
    else if (p_.listIndex > index)
        --p_.listIndex;
    int n = static_cast<int>(p_.count());
    // The top row is pulled back inside the shorter list; once the list is empty it is 0.
    if (p_.topIndex >= n) p_.topIndex = std::max(0, n - 1);
    p_.changedIndex = index;
    changed(Prop::ItemRemoved);
    return true;
}
void ListBox::clear() {
    touch();
    p_.texts = SharedLines();
    p_.marks.clear();
    p_.listIndex = -1;
    p_.topIndex = 0;
    changed(Prop::Items);
}
// Even this const read calls touch(), so a window's load fills the list before it is counted.
int ListBox::listCount() const {
    touch();
    return static_cast<int>(p_.count());
}
std::string ListBox::list(int index) const {
    touch();
    // An index out of range gives an empty string.
    if (index < 0 || index >= static_cast<int>(p_.count())) return {};
    return p_.text(static_cast<std::size_t>(index));
}
bool ListBox::setList(int index, std::string_view text) {
    touch();
    if (index < 0 || index >= static_cast<int>(p_.count())) return false;
    // The new text is not moved to its sorted place.
    p_.texts.edit()[static_cast<std::size_t>(index)] = text;
    p_.changedIndex = index;
    changed(Prop::ItemChanged);
    return true;
}
int ListBox::listIndex() const { return property(p_.listIndex); }
// -1 clears the selection. The same index returns true without an event, and a new one raises
// onClick.
bool ListBox::setListIndex(int index) {
    touch();
    if (index < -1 || index >= static_cast<int>(p_.count())) return false;
    if (index == p_.listIndex) return true;
    p_.listIndex = index;
    changed(Prop::ListIndex);
    raise(onClick);
    return true;
}
// Accepts the same range as setListIndex but never raises onClick, and it reports ListIndex even
// when nothing changed.
bool ListBox::selectSilently(int index) {
    touch();
    if (index < -1 || index >= static_cast<int>(p_.count())) return false;
    p_.listIndex = index;
    changed(Prop::ListIndex);
    return true;
}
int ListBox::topIndex() const { return property(p_.topIndex); }
void ListBox::setTopIndex(int index) {
    touch();  // first: the window's load may fill the list
    // For example, with 5 items setTopIndex(9) gives 4, and with none it gives 0.
    p_.topIndex = std::clamp(index, 0, std::max(0, static_cast<int>(p_.count()) - 1));
    changed(Prop::TopIndex);
}
// An index out of range gives 0.
std::int32_t ListBox::itemData(int index) const {
    touch();
    if (index < 0 || index >= static_cast<int>(p_.count())) return 0;
    return p_.mark(static_cast<std::size_t>(index)).data;
}
bool ListBox::setItemData(int index, std::int32_t data) {
    touch();
    if (index < 0 || index >= static_cast<int>(p_.count())) return false;
    markOf(static_cast<std::size_t>(index)).data = data;
    return true;
}
int ListBox::newIndex() const { return property(p_.newIndex); }
// With check boxes, this is the item's check mark; otherwise it is whether the item is the current
// one.
bool ListBox::selected(int index) const {
    touch();
    if (index < 0 || index >= static_cast<int>(p_.count())) return false;
    return p_.checkBoxes ? p_.mark(static_cast<std::size_t>(index)).checked : index == p_.listIndex;
}
// In check-box mode, a changed mark is reported and onItemCheck is raised with the index.
// Otherwise true selects the item through setListIndex, and false clears the selection only when
// this item is the current one.
bool ListBox::setSelected(int index, bool s) {
    touch();
    if (index < 0 || index >= static_cast<int>(p_.count())) return false;
    if (p_.checkBoxes) {
        if (p_.mark(static_cast<std::size_t>(index)).checked == s) return true;
        markOf(static_cast<std::size_t>(index)).checked = s;
        p_.changedIndex = index;
        changed(Prop::ItemChanged);
        raise(onItemCheck, index);
        return true;
    }
    if (s) return setListIndex(index);
    if (p_.listIndex == index) return setListIndex(-1);
    return true;
}
bool ListBox::checkBoxes() const { return property(p_.checkBoxes); }
void ListBox::setCheckBoxes(bool c) { setProperty(p_.checkBoxes, c, Prop::Style); }
bool ListBox::sorted() const { return property(p_.sorted); }
// Only the flag is stored: items already in the list keep their order, and only later addItem and
// setItems calls sort.
void ListBox::setSorted(bool s) {
    touch();
    p_.sorted = s;
}

// A click on a check-box list flips that item's mark and raises onItemCheck. Every click then
// makes the item current and raises onClick, even when it already was.
void ListBox::userClickItem(int index) {
    if (index < 0 || index >= static_cast<int>(p_.count())) return;
    if (p_.checkBoxes) {
        Mark& it = markOf(static_cast<std::size_t>(index));
        it.checked = !it.checked;
        p_.changedIndex = index;
        changed(Prop::ItemChanged);
        raise(onItemCheck, index);
    }
    p_.listIndex = index;
    changed(Prop::ListIndex);
    raise(onClick);
}
// Ignored when the index is out of range or already current.
void ListBox::userSelect(int index) {
    if (index < -1 || index >= static_cast<int>(p_.count()) || index == p_.listIndex) return;
    p_.listIndex = index;
    changed(Prop::ListIndex);
    raise(onClick);
}
// Only a negative top is corrected; nothing is reported.
void ListBox::userScrolled(int top) { p_.topIndex = std::max(0, top); }

// Always sorts, whatever the sorted flag says, and does not call touch(). The folder and file
// lists refill through this.
void ListBox::replaceItems(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end(), lessNoCase);
    p_.texts = SharedLines(std::move(texts));
    p_.marks.clear();
    p_.listIndex = -1;
    p_.topIndex = 0;
    changed(Prop::Items);
}

// ---- HScrollBar ---------------------------------------------------------------------

HScrollBar::HScrollBar(Container& parent, std::string name) : Control(parent, std::move(name), Kind::HScrollBar) {
    c_.height = 255;
}
void HScrollBar::keepDesign() {
    Control::keepDesign();
    pDesign_ = p_;
}
void HScrollBar::restoreDesign() {
    Control::restoreDesign();
    p_ = pDesign_;
}
int HScrollBar::min() const { return property(p_.min); }
int HScrollBar::max() const { return property(p_.max); }
int HScrollBar::value() const { return property(p_.value); }
bool HScrollBar::setValue(int v) {
    touch();
    // The range is accepted either way round: with min 10 and max 0, the values 0 to 10 are valid.
    if (v < std::min(p_.min, p_.max) || v > std::max(p_.min, p_.max)) return false;
    if (v == p_.value) return true;
    p_.value = v;
    changed(Prop::Value);
    raise(onChange);
    return true;
}
// Range is always reported. A value pushed out of the new range is pulled back and raises
// onChange; for example, value 80 with setMax(50) becomes 50.
void HScrollBar::clampValue() {
    int v = std::clamp(p_.value, std::min(p_.min, p_.max), std::max(p_.min, p_.max));
    changed(Prop::Range);
    if (v != p_.value) {
        p_.value = v;
        changed(Prop::Value);
        raise(onChange);
    }
}
void HScrollBar::setMin(int v) {
    touch();
    p_.min = v;
    clampValue();
}
void HScrollBar::setMax(int v) {
    touch();
    p_.max = v;
    clampValue();
}
int HScrollBar::smallChange() const { return property(p_.smallChange); }
int HScrollBar::largeChange() const { return property(p_.largeChange); }
void HScrollBar::setSmallChange(int v) { setProperty(p_.smallChange, v, Prop::Range); }
void HScrollBar::setLargeChange(int v) { setProperty(p_.largeChange, v, Prop::Range); }
// While the thumb is dragged, onScroll is raised only when the value moves, and no Prop is
// reported. On release, Value is reported if it differs from the last stored value, and onChange
// is always raised. A drag that ends on a value already reached mid-drag therefore reports no
// Value.
void HScrollBar::userScroll(int v, bool released) {
    v = std::clamp(v, std::min(p_.min, p_.max), std::max(p_.min, p_.max));
    bool differs = v != p_.value;
    p_.value = v;
    if (!released) {
        if (differs) raise(onScroll);
        return;
    }
    if (differs) changed(Prop::Value);
    raise(onChange);
}

// ---- drive, folder and file lists -------------------------------------------------

DriveListBox::DriveListBox(Container& parent, std::string name) : ListBox(parent, std::move(name), Kind::DriveListBox) {
    // The list holds a single "/" entry, already selected.
    p_.texts = SharedLines{"/"};
    p_.listIndex = 0;
}
void DriveListBox::keepDesign() {
    ListBox::keepDesign();
    driveDesign_ = drive_;
}
void DriveListBox::restoreDesign() {
    ListBox::restoreDesign();
    drive_ = driveDesign_;
}
std::string DriveListBox::drive() const { return property(drive_); }
// An empty name is refused. Any other text is stored without checking it on disk.
bool DriveListBox::setDrive(std::string_view d) {
    touch();
    if (d.empty()) return false;
    if (drive_ == d) return true;
    drive_ = d;
    changed(Prop::Path);
    raise(onChange);
    return true;
}

// Starts in the current folder and lists its subfolders right away.
DirListBox::DirListBox(Container& parent, std::string name)
    : ListBox(parent, std::move(name), Kind::DirListBox), path_(currentFolder()) {
    refresh();
}
void DirListBox::keepDesign() {
    ListBox::keepDesign();
    pathDesign_ = path_;
}
void DirListBox::restoreDesign() {
    ListBox::restoreDesign();
    path_ = pathDesign_;
    refresh();
}
std::string DirListBox::path() const { return property(path_); }
// The path is resolved and trimmed first. A folder that does not exist returns false, and the same
// folder returns true without refilling the list; a new one refills it and raises onChange.
bool DirListBox::setPath(std::string_view p) {
    touch();
    std::string folder = trimFolder(p);
    if (folder.empty() || !files::folderExists(folder)) return false;
    if (folder == path_) return true;
    path_ = folder;
    refresh();
    changed(Prop::Path);
    raise(onChange);
    return true;
}
// A negative index counts up from the path: -1 is the path itself, -2 its parent, and so on. For
// "/home/a/b", -2 gives "/home/a" and -4 gives "/". Going past the root, as -5 does, gives an
// empty string.
std::string DirListBox::list(int index) const {
    if (index >= 0) return ListBox::list(index);
    touch();
    std::string p = path_;
    for (int up = -1 - index; up > 0; --up) {
        if (p == "/") return {};
        auto slash = p.find_last_of('/');
        p = slash == 0 ? "/" : p.substr(0, slash);
    }
    return p;
}

// Counts the slashes: "/home/a/b" has 3, one per folder above it down to "/", and the root has
// none.
int DirListBox::ancestors() const {
    touch();
    if (path_ == "/") return 0;
    return static_cast<int>(std::count(path_.begin(), path_.end(), '/'));
}

// Opening an entry, or an ancestor by a negative index, moves the list there; an empty result is
// ignored.
void DirListBox::userOpenItem(int index) {
    std::string target = list(index);
    if (!target.empty()) setPath(target);
}
// Folders whose names begin with '.' are left out. Each entry is a full path, with no double slash
// under the root.
void DirListBox::refresh() {
    std::vector<std::string> names;
    for (const std::string& sub : files::listFolders(path_))
        if (sub.front() != '.') names.push_back(path_ == "/" ? "/" + sub : path_ + "/" + sub);
    replaceItems(std::move(names));
}

FileListBox::FileListBox(Container& parent, std::string name)
    : ListBox(parent, std::move(name), Kind::FileListBox), path_(currentFolder()) {
    refresh();
}
void FileListBox::keepDesign() {
    ListBox::keepDesign();
    pathDesign_ = path_;
    patternDesign_ = pattern_;
}
void FileListBox::restoreDesign() {
    ListBox::restoreDesign();
    path_ = pathDesign_;
    pattern_ = patternDesign_;
    refresh();
}
std::string FileListBox::path() const { return property(path_); }
// Works like the folder list's setPath but raises onPathChange.
bool FileListBox::setPath(std::string_view p) {
    touch();
    std::string folder = trimFolder(p);
    if (folder.empty() || !files::folderExists(folder)) return false;
    if (folder == path_) return true;
    path_ = folder;
    refresh();
    changed(Prop::Path);
    raise(onPathChange);
    return true;
}
std::string FileListBox::pattern() const { return property(pattern_); }
// The same pattern does nothing. A new one refills the list and raises onPatternChange, with no
// Prop reported.
void FileListBox::setPattern(std::string_view p) {
    touch();
    if (pattern_ == p) return;
    pattern_ = p;
    refresh();
    raise(onPatternChange);
}
std::string FileListBox::fileName() const { return list(listIndex()); }
// Only files that match the pattern are listed, sorted by replaceItems.
void FileListBox::refresh() { replaceItems(files::listFiles(path_, pattern_)); }

// ---- Menu -----------------------------------------------------------------------------

Menu::Menu(Window& window, std::string name, std::string_view caption)
    : Control(window, std::move(name), Kind::Menu), caption_(caption) {
    c_.tabStop = false;
}
// A submenu belongs to the menu's window and is appended to the parent's items in order of
// creation.
Menu::Menu(Menu& parent, std::string name, std::string_view caption)
    : Control(parent.window(), std::move(name), Kind::Menu), parentMenu_(&parent), caption_(caption) {
    c_.tabStop = false;
    parent.items_.push_back(this);
}
void Menu::keepDesign() {
    Control::keepDesign();
    captionDesign_ = caption_;
    checkedDesign_ = checked_;
}
void Menu::restoreDesign() {
    Control::restoreDesign();
    caption_ = captionDesign_;
    checked_ = checkedDesign_;
}
std::string Menu::caption() const { return property(caption_); }
void Menu::setCaption(std::string_view c) { setProperty(caption_, c, Prop::Caption); }
bool Menu::checked() const { return property(checked_); }
void Menu::setChecked(bool c) { setProperty(checked_, c, Prop::Value); }

}  // namespace brevan::forms
