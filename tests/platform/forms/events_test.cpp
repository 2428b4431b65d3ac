// The events the windows rely on: Change, Click from code, silent selection,
// focus moves, key filters, MaxLength, refused values, menus.
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/runtime.h"
#include "platform/forms/sample_windows.h"
#include "platform/forms/user.h"
#include "platform/services/scripted.h"

namespace brevan {
namespace {

using sample::Entry;
using sample::journal;
using Lines = std::vector<std::string>;
namespace user = forms::user;

// Each test starts from a shown Entry window and an empty journal, so the expected lines hold only
// what the test itself caused.
class Events : public ::testing::Test {
protected:
    void SetUp() override {
        // The first clear drops notes left by an earlier test. The second, after show, drops the
        // Entry.Load and Entry.Activate notes that Entry's handlers write.
        journal().clear();
        e.show();
        journal().clear();
    }
    services::Doubles doubles;
    forms::Runtime rt;
    // Members are built in declaration order (doubles, then rt, then e), so form<Entry>() runs
    // only once the Runtime exists.
    Entry& e = forms::form<Entry>();
};

// The second "Room 1" raises nothing. The empty text gives "Name.Change " with a trailing space
// because the handler appends the text after the space.
TEST_F(Events, ChangeOnEveryTextChangeFromCodeButNotForTheSameText) {
    e.Name.setText("Room 1");
    e.Name.setText("Room 1");
    e.Name.setText("");
    EXPECT_EQ(journal(), (Lines{"Name.Change Room 1", "Name.Change "}));
}

// The second setListIndex(1) raises nothing. setSelected(2, true) on a plain list moves the index
// to 2 and raises Click 2, and -1 clears the selection with Click -1. With three entries, 3 is
// past the end.
TEST_F(Events, ListClickFromCodeOnlyWhenTheSelectionChanges) {
    for (const char* s : {"a", "b", "c"}) e.Items.addItem(s);
    journal().clear();
    e.Items.setListIndex(1);
    e.Items.setListIndex(1);
    EXPECT_TRUE(e.Items.setSelected(2, true));
    e.Items.setListIndex(-1);
    EXPECT_FALSE(e.Items.setListIndex(3));  // out of range: refused, nothing raised
    EXPECT_EQ(journal(), (Lines{"Items.Click 1", "Items.Click 2", "Items.Click -1"}));
    EXPECT_EQ(e.Items.listIndex(), -1);
}

// The silent selection becomes the value later calls compare with, so setListIndex(1) finds no
// change and only the move to 0 raises Click.
TEST_F(Events, SilentSelectionRaisesNothingAndLaterClicksCompareWithIt) {
    for (const char* s : {"a", "b"}) e.Items.addItem(s);
    journal().clear();
    e.Items.selectSilently(1);
    EXPECT_EQ(e.Items.listIndex(), 1);
    e.Items.setListIndex(1);
    EXPECT_TRUE(journal().empty());
    e.Items.setListIndex(0);
    EXPECT_EQ(journal(), Lines{"Items.Click 0"});
}

// Name holds the focus after show, so the first user click notes Name.LostFocus. A user click on
// the entry that is already selected still raises Click, unlike setListIndex from code.
TEST_F(Events, UserClickOnAnEntryRaisesOneClickEvenOnTheSelectedEntry) {
    for (const char* s : {"a", "b"}) e.Items.addItem(s);
    journal().clear();
    user::clickItem(e.Items, 1);
    user::clickItem(e.Items, 1);
    EXPECT_EQ(journal(), (Lines{"Name.LostFocus", "Items.Click 1", "Items.Click 1"}));
    EXPECT_EQ(e.activeControl(), &e.Items);
}

// Trace: "b" is selected at 1. Inserting "first" at 0 pushes it to 2, removing entry 0 brings it
// back to 1, and removing entry 1 removes the selected entry itself, so the index becomes -1.
TEST_F(Events, EntriesShiftTheSelectionWithoutEvents) {
    for (const char* s : {"a", "b", "c"}) e.Items.addItem(s);
    e.Items.setListIndex(1);
    journal().clear();
    e.Items.addItem("first", 0);
    EXPECT_EQ(e.Items.listIndex(), 2);
    e.Items.removeItem(0);
    EXPECT_EQ(e.Items.listIndex(), 1);
    e.Items.removeItem(1);
    EXPECT_EQ(e.Items.listIndex(), -1);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(e.Items.list(5), "");
    e.Items.setItemData(0, 42);
    EXPECT_EQ(e.Items.itemData(0), 42);
}

// All the entries set at once leave the list as clearing it and adding each
// entry would (a sorted list sorted the same way), without an event.
TEST_F(Events, EntriesSetAtOnceLeaveTheListAsAddingEachWould) {
    const std::vector<std::string> texts{"b", "A", "c", "a"};
    // Folds text, data, tick, index, top and newIndex into one string, so a single EXPECT_EQ
    // compares the whole list state.
    auto state = [&] {
        std::string s;
        for (int i = 0; i < e.Items.listCount(); ++i)
            s += e.Items.list(i) + " data " + std::to_string(e.Items.itemData(i)) +
                 (e.Items.selected(i) ? " ticked" : "") + ", ";
        return s + "index " + std::to_string(e.Items.listIndex()) + ", top " + std::to_string(e.Items.topIndex()) +
               ", new " + std::to_string(e.Items.newIndex());
    };
    // a list with entries, data, a tick, a selection and a scroll position
    auto used = [&] {
        // Leaves data 7 and a tick on "y", a silent selection of 2 and top 1: state that setItems
        // must discard, just as clear followed by addItem does.
        e.Items.clear();
        for (const char* s : {"x", "y", "z"}) e.Items.addItem(s);
        e.Items.setItemData(1, 7);
        e.Items.setSelected(1, true);
        e.Items.selectSilently(2);
        e.Items.setTopIndex(1);
    };
    // With check boxes on, selected(i) reads the tick, so state() also records ticks.
    e.Items.setCheckBoxes(true);
    for (bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "in order");
        e.Items.setSorted(sorted);
        used();
        e.Items.clear();
        for (const std::string& t : texts) e.Items.addItem(t);
        const std::string byAdding = state();
        // Dirties the list again so that setItems starts from the same used list that the
        // reference run cleared.
        used();
        journal().clear();
        e.Items.setItems(texts);
        EXPECT_EQ(state(), byAdding);
        EXPECT_TRUE(journal().empty());
    }
    EXPECT_EQ(e.Items.list(1), "a") << "sorted: after the entry it equals";
}

// A sorted list orders its entries without case by the program's one
// folding of the single-byte letters (Windows-1252), whatever the locale:
// "\xC9t\xE9" (Été) and "\xE9t\xE9" (été) are one name, both after
// "\xE9cole" (école), by each way of filling the list.
TEST_F(Events, ASortedListFoldsAccentedLettersAsNamesCompare) {
    // The escape is split from "cole" because a hex escape would otherwise take the following c as
    // one more hex digit.
    const std::string ete = "\xC9t\xE9", eteSmall = "\xE9t\xE9", ecole = std::string("\xE9") + "cole";
    const Lines texts{ete, "Zone", eteSmall, "area", ecole};
    // "area" before "Zone" shows that case is ignored. The two equal names keep their order of
    // adding, ete first.
    const Lines sorted{"area", "Zone", ecole, ete, eteSmall};
    auto entries = [&] {
        Lines out;
        for (int i = 0; i < e.Items.listCount(); ++i) out.push_back(e.Items.list(i));
        return out;
    };
    e.Items.setSorted(true);
    for (const std::string& t : texts) e.Items.addItem(t);
    EXPECT_EQ(entries(), sorted) << "added one by one";
    e.Items.setItems(texts);
    EXPECT_EQ(entries(), sorted) << "set at once";
    // Trace: adding one by one, the last text, ecole, lands after "area" and "Zone" and before
    // both equal names, at 2.
    EXPECT_EQ(e.Items.newIndex(), 2) << "where the last entry would have gone";
}

// A list filled with lines kept elsewhere shows those lines, not a copy of
// them; a change to either side leaves the other as it was.
TEST_F(Events, EntriesSetAtOnceShareTheCallersLinesUntilEitherChanges) {
    // One row: a change made after setItems, the entries the list must show afterwards and the
    // caller's lines afterwards.
    struct Change {
        const char* what;
        // Takes the caller's SharedLines so the last row can edit them; list-side rows ignore the
        // argument.
        std::function<void(SharedLines&)> apply;
        Lines listAfter, callerAfter;
    };
    const Lines texts{"one", "two", "three"};
    const std::vector<Change> changes = {
        {"an entry set", [&](SharedLines&) { e.Items.setList(1, "2"); }, {"one", "2", "three"}, texts},
        {"an entry added", [&](SharedLines&) { e.Items.addItem("four", 0); }, {"four", "one", "two", "three"}, texts},
        {"an entry removed", [&](SharedLines&) { e.Items.removeItem(0); }, {"two", "three"}, texts},
        {"the list cleared", [&](SharedLines&) { e.Items.clear(); }, {}, texts},
        {"the caller's lines changed", [](SharedLines& mine) { mine.edit()[0] = "1"; }, texts, {"1", "two", "three"}},
    };
    auto entries = [&] {
        Lines out;
        for (int i = 0; i < e.Items.listCount(); ++i) out.push_back(e.Items.list(i));
        return out;
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh SharedLines for each row, so an earlier row's edit can't carry into the next.
        SharedLines mine(texts);
        e.Items.setItems(mine);
        // Checks that the list holds the caller's lines themselves, not a copy, before either side
        // changes.
        EXPECT_TRUE(e.Items.props().texts.sharesWith(mine));
        c.apply(mine);
        EXPECT_EQ(entries(), c.listAfter);
        EXPECT_EQ(mine.lines(), c.callerAfter);
    }
    // a sorted list sorts a copy of its own
    e.Items.setSorted(true);
    // A sorted list must show "a", "b" while the caller still reads "b", "a", so here the lines
    // cannot stay shared.
    SharedLines mine(Lines{"b", "a"});
    e.Items.setItems(mine);
    EXPECT_EQ(entries(), (Lines{"a", "b"}));
    EXPECT_EQ(mine.lines(), (Lines{"b", "a"}));
}

// Focus stays on Items after the first click, so only one LostFocus is noted. Each user click
// toggles the tick on entry 0 and raises Click 0.
TEST_F(Events, CheckBoxListTicksAreTheSelectedFlags) {
    e.Items.setCheckBoxes(true);
    for (const char* s : {"a", "b"}) e.Items.addItem(s);
    journal().clear();
    user::clickItem(e.Items, 0);
    EXPECT_TRUE(e.Items.selected(0));
    user::clickItem(e.Items, 0);
    EXPECT_FALSE(e.Items.selected(0));
    e.Items.setSelected(1, true);  // a tick from code: no Click
    EXPECT_TRUE(e.Items.selected(1));
    EXPECT_EQ(journal(), (Lines{"Name.LostFocus", "Items.Click 0", "Items.Click 0"}));
}

// Trace: 199 raises Click and 200 changes nothing. 203 clears without an event and 204 raises
// Click again. The user click on One clears Two in Modes, and Metres clears Feet only inside
// Scale.
TEST_F(Events, OptionFromCodeRaisesClickOnChangeAndClearsItsGroupOnly) {
    e.Two.setValue(true);
    e.Two.setValue(true);
    EXPECT_FALSE(e.One.value());
    EXPECT_TRUE(e.Feet.value());  // another frame, another group
    e.Two.setValue(false);        // clearing raises nothing
    e.Two.setValue(true);
    user::click(e.One);
    user::click(e.Metres);
    EXPECT_FALSE(e.Feet.value());
    EXPECT_EQ(journal(), (Lines{"Two.Click", "Two.Click", "Name.LostFocus", "One.Click", "Metres.Click"}));
}

// The repeated setFocus at 213 and the setFocus on the already focused Name at 215 add nothing to
// the journal.
TEST_F(Events, FocusMovesRaiseLostFocusThenGotFocusAndNothingForTheFocusedControl) {
    e.Amount.setFocus();
    e.Amount.setFocus();
    user::focus(e.Name);
    e.Name.setFocus();
    EXPECT_EQ(journal(), (Lines{"Name.LostFocus", "Amount.GotFocus", "Amount.LostFocus", "Name.GotFocus"}));
}

// Inside's frame is hidden, Amount is first hidden and then disabled, and Hint is a label. None of
// these moves the focus, so Name keeps it with no events.
TEST_F(Events, FocusIntoAHiddenFrameOrAHiddenOrDisabledControlIsIgnored) {
    e.Inside.setFocus();
    e.Amount.setVisible(false);
    e.Amount.setFocus();
    e.Amount.setVisible(true);
    e.Amount.setEnabled(false);
    e.Amount.setFocus();
    e.Hint.setFocus();  // labels never take the focus
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(e.activeControl(), &e.Name);

    e.Hidden.setVisible(true);
    e.Inside.setFocus();
    EXPECT_EQ(journal(), (Lines{"Name.LostFocus", "Inside.GotFocus"}));
}

// The typed key reaches the window preview but not the hidden box: Name writes no KeyPress note
// and its text stays empty.
TEST_F(Events, HidingTheFocusedBoxMovesNoFocusAndKeysGoToTheWindow) {
    e.Name.setVisible(false);
    user::type("q");
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(e.activeControl(), &e.Name);
    EXPECT_EQ(e.previewed, "q");
    EXPECT_EQ(e.Name.text(), "");
    user::focus(e.Amount);
    // it held the focus until this real move
    EXPECT_EQ(journal(), (Lines{"Name.LostFocus", "Amount.GotFocus"}));
}

TEST_F(Events, ALostFocusHandlerThatTakesTheFocusBackKeepsIt) {
    // Replaces the sample handler: it still notes the loss, then pulls the focus back while Name
    // is empty.
    e.Name.onLostFocus = [this] {
        sample::note("Name.LostFocus");
        if (e.Name.text().empty()) e.Name.setFocus();
    };
    e.Amount.setFocus();
    // No Amount.GotFocus appears: the move to Amount does not complete once the handler takes the
    // focus back.
    EXPECT_EQ(journal(), (Lines{"Name.LostFocus", "Name.GotFocus"}));
    EXPECT_EQ(e.activeControl(), &e.Name);
}

TEST_F(Events, TypingRaisesKeyPressAndChangeAndAKeyPressHandlerDropsOrChangesKeys) {
    // '/' (47) reaches KeyPress but Name's filter sets it to 0, so no Change follows it.
    user::type("a/b");
    EXPECT_EQ(e.Name.text(), "ab");
    EXPECT_EQ(journal(),
              (Lines{"Name.KeyPress 97", "Name.Change a", "Name.KeyPress 47", "Name.KeyPress 98", "Name.Change ab"}));
    // Replaces Name's own filter and its notes; subtracting 32 turns an ASCII lower-case letter
    // into its capital.
    e.Name.onKeyPress = [](int& key) {
        if (key >= 'a' && key <= 'z') key -= 32;
    };
    user::type("cd");
    EXPECT_EQ(e.Name.text(), "abCD");
}

// "A" arrives with shift 1 and code 65. Delete gives KeyDown and KeyUp with code 46 but no
// KeyPress.
TEST_F(Events, KeyDownPressUpComeInOrderWithKeyCodeAndShift) {
    Lines keys;
    e.Name.onKeyPress = [&](int& k) { keys.push_back("press " + std::to_string(k)); };
    e.Name.onKeyDown = [&](int& k, int s) { keys.push_back("down " + std::to_string(k) + "/" + std::to_string(s)); };
    e.Name.onKeyUp = [&](int& k, int s) { keys.push_back("up " + std::to_string(k) + "/" + std::to_string(s)); };
    user::type("A");
    user::pressKey(forms::keys::Delete);
    EXPECT_EQ(keys, (Lines{"down 65/1", "press 65", "up 65/1", "down 46/0", "up 46/0"}));
}

// Entry::onKeyPress records '#' and then sets it to 0, so Name never receives it.
TEST_F(Events, TheWindowPreviewsKeysAndMayDropThemBeforeAnyBox) {
    user::type("x#y");
    EXPECT_EQ(e.previewed, "x#y");
    EXPECT_EQ(e.Name.text(), "xy");
}

// Trace: Enter in Name moves to Amount, and the x in "12.5x" fails Amount's filter. Enter in
// Amount then adds "Wall 12.5" and focuses Name, whose GotFocus selects its 4 characters.
TEST_F(Events, EnterActsThroughKeyPressAndMovesTheFocusOn) {
    user::type("Wall");
    user::pressEnter();
    user::type("12.5x");
    user::pressEnter();
    EXPECT_EQ(e.Items.list(0), "Wall 12.5");
    EXPECT_EQ(e.activeControl(), &e.Name);
    EXPECT_EQ(e.Name.selLength(), 4);  // its focus handler selected the text
    user::type("Z");                   // typing replaces the selection
    EXPECT_EQ(e.Name.text(), "Z");
}

// Trace: the box holds "12" with the caret at 2. The filter drops 'a' and '/' from the paste,
// leaving "345678", and the limit of 6 keeps only "3456".
TEST_F(Events, MaxLengthLimitsTypingAndPastingButNotCode) {
    e.Amount.setFocus();
    user::type("12345678");
    EXPECT_EQ(e.Amount.text(), "123456");
    e.Amount.setText("123456789");
    EXPECT_EQ(e.Amount.text(), "123456789");
    e.Amount.setText("12");
    e.Amount.setSelStart(2);
    user::paste("3a4/5678");  // the key filter applies to pasted text too
    EXPECT_EQ(e.Amount.text(), "123456");
}

// KeyPress 113 is raised for 'q', yet the locked box does not change. Only text set from code gets
// through.
TEST_F(Events, LockedBoxesRaiseKeyPressButKeepTheirText) {
    e.Name.setLocked(true);
    user::type("q");
    EXPECT_EQ(e.Name.text(), "");
    EXPECT_EQ(journal(), Lines{"Name.KeyPress 113"});
    e.Name.setText("set by code");
    EXPECT_EQ(e.Name.text(), "set by code");
}

// Trace: Left puts the caret between 'c' and 'd'. Back removes 'c', leaving the caret before 'd',
// and Delete removes 'd'.
TEST_F(Events, BackspaceAndDeleteEditAroundTheCaret) {
    user::type("abcd");
    user::pressKey(forms::keys::Left);
    user::pressKey(forms::keys::Back);
    EXPECT_EQ(e.Name.text(), "abd");
    user::pressKey(forms::keys::Delete);
    EXPECT_EQ(e.Name.text(), "ab");
}

// Entry starts Auto at 1, so setting 2 raises Click 2. The refused 3 and -1 leave it at 2, and the
// user click then moves it to 1.
TEST_F(Events, CheckBoxTakesZeroOneTwoAndRefusesOthers) {
    EXPECT_TRUE(e.Auto.setValue(2));
    EXPECT_FALSE(e.Auto.setValue(3));
    EXPECT_FALSE(e.Auto.setValue(-1));
    EXPECT_EQ(e.Auto.value(), 2);
    EXPECT_TRUE(e.Auto.setValue(2));  // unchanged: no Click
    user::click(e.Auto);
    EXPECT_EQ(journal(), (Lines{"Auto.Click 2", "Name.LostFocus", "Auto.Click 1"}));
}

// The sample range is 2 to 6: 7 and 1 are refused and the value stays 2, while 6 is accepted and
// raises Change 6.
TEST_F(Events, ScrollBarRefusesValuesOutsideItsRange) {
    EXPECT_FALSE(e.Width.setValue(7));
    EXPECT_FALSE(e.Width.setValue(1));
    EXPECT_EQ(e.Width.value(), 2);
    EXPECT_TRUE(e.Width.setValue(6));
    user::scrollTo(e.Width, 4);
    EXPECT_EQ(journal(), (Lines{"Width.Change 6", "Name.LostFocus", "Width.Change 4"}));
}

TEST_F(Events, MenusReachTheirHandlersOnlyWhenReachable) {
    user::clickMenu(e.Quit);
    EXPECT_EQ(journal(), Lines{"Quit.Click"});
    // Quit's handler hides the window.
    EXPECT_FALSE(e.visible());
    journal().clear();
    user::clickMenu(e.Quit);  // the window is hidden
    e.show();
    journal().clear();
    // With File disabled, Quit beneath it gets nothing. Delete lives under Edit, which is hidden
    // and opened only by popupMenu.
    e.File.setEnabled(false);
    user::clickMenu(e.Quit);
    user::clickMenu(e.Delete);  // in a pop-up that is not open
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(e.Spacer.caption(), std::string(20, ' '));
    // Entry declares eight menus, but only File, Spacer, Help and Edit have the window as parent,
    // giving 4.
    EXPECT_EQ(e.menus().size(), 4u);
}

TEST_F(Events, APopUpMenuRaisesTheClickOfThePickedEntry) {
    e.Items.addItem("a");
    // Receives the menu being opened and returns the entry to pick. The right click reaches
    // Items.onMouseDown, which calls popupMenu(Edit).
    rt.popupChooser = [this](forms::Menu& m) {
        EXPECT_EQ(&m, &e.Edit);
        return &e.Delete;
    };
    journal().clear();
    user::rightClick(e.Items);
    EXPECT_EQ(journal(), (Lines{"Name.LostFocus", "Delete.Click"}));
    EXPECT_EQ(rt.lastPopup(), &e.Edit);
}

// The mouse click moves the focus to Save, so space and Enter then go to the button and each raise
// Save.Click.
TEST_F(Events, ButtonsClickByMouseAndBySpaceOrEnter) {
    user::click(e.Save);
    user::type(" ");
    user::pressEnter();
    EXPECT_EQ(journal(), (Lines{"Name.LostFocus", "Save.Click", "Save.Click", "Save.Click"}));
}

TEST_F(Events, TabWalksTheControlsThatCanTakeTheFocus) {
    user::pressKey(forms::keys::Tab);
    EXPECT_EQ(e.activeControl(), &e.Amount);
    // Shift with Tab walks back from Amount to Name.
    user::pressKey(forms::keys::Tab, forms::ShiftMask);
    EXPECT_EQ(e.activeControl(), &e.Name);
}

}  // namespace
}  // namespace brevan
