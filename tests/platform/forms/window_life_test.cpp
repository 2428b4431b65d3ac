// Creation on first use, loading when touched, re-entrant use during load,
// unloading back to design time, load order, showing and owners.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/forms/runtime.h"
#include "platform/forms/user.h"
#include "platform/forms/sample_windows.h"
#include "platform/services/scripted.h"

namespace brevan {
namespace {

using sample::Entry;
using sample::Helper;
using sample::journal;
using sample::Nested;

class WindowLife : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    services::Doubles doubles;
    forms::Runtime rt;
};

TEST_F(WindowLife, ReachingAWindowCreatesItButOnlyTouchingAControlLoadsIt) {
    Entry& e = forms::form<Entry>();
    EXPECT_EQ(e.initializations, 1);
    EXPECT_FALSE(e.isLoaded());
    EXPECT_TRUE(rt.loadedWindows().empty());
    EXPECT_EQ(&forms::form<Entry>(), &e);

    EXPECT_EQ(e.Name.text(), "");  // a read is a touch
    EXPECT_TRUE(e.isLoaded());
    EXPECT_EQ(e.loads, 1);
    EXPECT_EQ(journal(), std::vector<std::string>{"Entry.Load"});
    e.Name.setText("x");
    EXPECT_EQ(e.loads, 1);
    EXPECT_FALSE(e.visible());  // loaded windows start hidden
}

TEST_F(WindowLife, UseDuringItsOwnLoadReturnsTheSameLoadingWindow) {
    Helper& h = forms::form<Helper>();
    h.Go.caption();
    Nested& n = forms::form<Nested>();
    EXPECT_EQ(n.loads, 1);
    EXPECT_EQ(n.Seen.text(), "loading");
    EXPECT_EQ(h.State.text(), "seen by Nested, then loading");
    // registered before its load ran, so Helper comes first
    ASSERT_EQ(rt.loadedWindows().size(), 2u);
    EXPECT_EQ(rt.loadedWindows()[0], &h);
    EXPECT_EQ(rt.loadedWindows()[1], &n);
}

TEST_F(WindowLife, UnloadDiscardsFieldsAndTheNextUseLoadsAfresh) {
    Entry& e = forms::form<Entry>();
    e.Name.setText("Lobby");
    e.Items.addItem("a");
    e.Items.setListIndex(0);
    e.Auto.setValue(0);
    e.Two.setValue(true);
    e.Hidden.setVisible(true);
    e.Delete.setCaption("changed");
    e.setCaption("Other");
    e.entries = 5;
    e.show();
    forms::form<Helper>().Go.caption();

    forms::user::closeByTitleBar(e);
    EXPECT_FALSE(e.isLoaded());
    ASSERT_EQ(rt.loadedWindows().size(), 2u);  // Helper loaded Nested
    EXPECT_EQ(rt.loadedWindows()[0], &forms::form<Helper>());
    EXPECT_EQ(e.entries, 0);

    EXPECT_EQ(e.Name.text(), "");  // loads again
    EXPECT_EQ(e.loads, 2);
    EXPECT_EQ(e.initializations, 1);
    EXPECT_EQ(e.Items.listCount(), 0);
    EXPECT_EQ(e.Items.listIndex(), -1);
    EXPECT_EQ(e.Auto.value(), 1);
    EXPECT_TRUE(e.One.value());
    EXPECT_FALSE(e.Two.value());
    EXPECT_FALSE(e.Hidden.visible());
    EXPECT_EQ(e.Delete.caption(), "Delete Item");
    EXPECT_EQ(e.caption(), "Entry");
    EXPECT_FALSE(e.visible());
    EXPECT_EQ(rt.loadedWindows().back(), &e);  // now the most recently loaded
}

TEST_F(WindowLife, TitleBarCloseAndCodeUnloadRunTheHandlersAndMayBeCancelled) {
    Entry& e = forms::form<Entry>();
    e.show();
    e.refuseClose = true;
    journal().clear();
    forms::user::closeByTitleBar(e);
    EXPECT_TRUE(e.isLoaded());
    EXPECT_EQ(journal(), std::vector<std::string>{"Entry.QueryUnload title bar"});

    e.refuseClose = false;
    journal().clear();
    EXPECT_TRUE(e.unload());
    EXPECT_EQ(journal(), (std::vector<std::string>{"Entry.QueryUnload code", "Entry.Unload"}));
    EXPECT_FALSE(e.isLoaded());

    journal().clear();
    EXPECT_TRUE(e.unload());  // not loaded: nothing runs, nothing loads
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(e.isLoaded());
}

TEST_F(WindowLife, ShowActivatesAndFocusesTheFirstControlHideActivatesTheOwner) {
    Helper& h = forms::form<Helper>();
    Entry& e = forms::form<Entry>();
    h.show();
    journal().clear();
    e.show(h);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"Entry.Load", "Helper.Deactivate", "Entry.Activate", "Name.GotFocus"}));
    EXPECT_EQ(e.owner(), &h);
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.activeControl(), &e.Name);

    journal().clear();
    e.show(h);  // already shown and active: nothing again
    EXPECT_TRUE(journal().empty());

    // the owner hides: the owned window stays shown
    h.hide();
    EXPECT_TRUE(e.visible());
    EXPECT_FALSE(h.visible());

    h.show();
    journal().clear();
    e.hide();  // not active: nothing else moves
    EXPECT_TRUE(journal().empty());
    e.show(h);
    journal().clear();
    e.hide();
    EXPECT_EQ(journal(), std::vector<std::string>{"Helper.Activate"});
    EXPECT_TRUE(h.isActive());

    // coming back keeps the control that had the focus, without focus events
    journal().clear();
    forms::user::focus(e.Name);  // e is hidden: refused
    EXPECT_TRUE(journal().empty());
    e.show();
    EXPECT_EQ(e.owner(), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Helper.Deactivate", "Entry.Activate"}));
}

class Bare : public forms::Window {
public:
    Bare() : Window("Bare") { Title.setCaption("nothing to type into"); }
    forms::Label Title{*this, "Title"};
    int gotFocus = 0;

protected:
    void onGotFocus() override { ++gotFocus; }
};

TEST_F(WindowLife, AWindowWithoutAControlForTheFocusGetsItItself) {
    Bare& b = forms::form<Bare>();
    b.show();
    EXPECT_EQ(b.gotFocus, 1);
    EXPECT_EQ(b.activeControl(), nullptr);
    forms::form<Entry>().show();
    forms::user::activate(b);
    EXPECT_EQ(b.gotFocus, 2);
}

TEST_F(WindowLife, MaximisedStateAndTheInsideSize) {
    Entry& e = forms::form<Entry>();
    e.setWindowState(forms::WindowState::Maximized);
    EXPECT_EQ(e.windowState(), forms::WindowState::Maximized);
    EXPECT_GT(e.scaleHeight(), 0);
    EXPECT_LT(e.scaleHeight(), e.height());
    e.setWindowState(forms::WindowState::Minimized);
    EXPECT_EQ(e.scaleHeight(), 0);
}

TEST_F(WindowLife, EndStopsTheProgramAtOnceWithoutUnloadHandling) {
    Entry& e = forms::form<Entry>();
    e.show();
    journal().clear();
    forms::user::clickMenu(e.Stop);
    EXPECT_TRUE(rt.ended());
    EXPECT_TRUE(doubles.program.ended());
    EXPECT_EQ(journal(), std::vector<std::string>{"Stop.Click"});
    forms::user::type("abc");  // nothing runs after the end
    EXPECT_EQ(e.Name.props().text, "");
}

// A window whose owner closes loses it while the owner is gone, and is
// owned by it again when it loads again, if it still shows.
TEST_F(WindowLife, AnOwnedWindowTakesItsOwnerBackWhenTheOwnerLoadsAgain) {
    Helper& h = forms::form<Helper>();
    Entry& e = forms::form<Entry>();
    h.show();
    e.show(h);
    ASSERT_TRUE(rt.closeByTitleBar(h));
    EXPECT_EQ(e.owner(), nullptr);
    EXPECT_TRUE(e.visible());
    h.show();
    EXPECT_EQ(e.owner(), &h);

    // Hidden meanwhile, or shown on its own: it stays without.
    for (bool hidden : {true, false}) {
        ASSERT_TRUE(rt.closeByTitleBar(h));
        if (hidden)
            e.hide();
        else {
            e.hide();
            e.show();
        }
        h.show();
        EXPECT_EQ(e.owner(), nullptr) << (hidden ? "hidden" : "shown on its own");
        e.show(h);
    }
}

// Objects of the program and a window that say when they go.
struct Settings {
    ~Settings() { sample::note("Settings go"); }
};
struct Document {
    Document() { forms::Runtime::current().programObject<Settings>(); }  // made first, while this is made
    ~Document() { sample::note("Document goes"); }
};
struct Catalogue {
    ~Catalogue() { sample::note("Catalogue goes"); }
};
template <int N>
struct Numbered {
    ~Numbered() { sample::note(std::to_string(N)); }
};
template <int... N>
void makeInTurn(forms::Runtime& rt, std::integer_sequence<int, N...>) {
    (rt.programObject<Numbered<N>>(), ...);
}
class Shown : public forms::Window {
public:
    Shown() : Window("Shown") {}
    ~Shown() override { sample::note("Shown goes"); }
};

// A window may hold what it observes of the objects of the program until it
// goes: the windows go first, then the objects, the last made first, so an
// object made while another was being made (for it) outlives it.
TEST(ProgramObjects, TheWindowsGoFirstThenTheObjectsTheLastMadeFirst) {
    journal().clear();
    {
        const services::Doubles doubles;
        forms::Runtime rt;
        rt.programObject<Document>();
        forms::form<Shown>();
        rt.programObject<Catalogue>();
        rt.programObject<Settings>();
        EXPECT_TRUE(journal().empty());
    }
    EXPECT_EQ(journal(), (std::vector<std::string>{"Shown goes", "Catalogue goes", "Document goes", "Settings go"}));

    // However many there are.
    journal().clear();
    {
        forms::Runtime rt;
        makeInTurn(rt, std::make_integer_sequence<int, 24>());
    }
    std::vector<std::string> reverse;
    for (int n = 23; n >= 0; --n) reverse.push_back(std::to_string(n));
    EXPECT_EQ(journal(), reverse);
}

}  // namespace
}  // namespace brevan
