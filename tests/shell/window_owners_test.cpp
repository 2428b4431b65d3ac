// Which window stays above which, on the real Qt backend (offscreen): every
// window a menu command shows owned by the plan window is a dialog of the
// plan window's real window for the window system (so that X11 gives it
// WM_TRANSIENT_FOR and the window manager keeps it above the plan window), in
// both window modes, also after either window is closed by its title bar and
// made again, and after the mode is switched. Beside that, the boxes' right
// button and Tab, and the main window made again in the plan window's mode.
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "model/reports/project_fixture.h"
#include "support/qt_program.h"
#include "windows/app/docs_window.h"
#include "windows/app/settings_window.h"
#include "windows/pricing/pricing_window.h"
#include "windows/reports/report_window.h"
#include "windows/takeoff/bottom_line_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan {
namespace {

using testing::settle;

class WindowOwners : public testing::QtProgram {
protected:
    // The priced project of the report tests, listed, with the systems the
    // schedule offers.
    void writeProject(const std::string& mode) {
        writeSettings(mode);
        reports::fixture::writeProject(tmp, "home/Brevan/");
        tmp.write("home/Brevan/Jobs.lst", "07-2503001   Harbor School\r\n");
        tmp.write("home/Brevan/Descriptions.brevan", "Drywall\r\nPaint\r\n");
    }
    OST& plan() { return forms::form<OST>(); }
    // A command of a menu, chosen.
    void choose(const forms::Menu& command) {
        QAction* action = backend.action(command);
        ASSERT_NE(action, nullptr) << command.name();
        action->trigger();
        settle();
    }
    // The window's close button.
    void closeByTitleBar(forms::Window& w) {
        QWidget* real = backend.windowWidget(w);
        ASSERT_NE(real, nullptr) << w.name();
        real->close();
        settle();
    }
    void openProjectFromThePlanWindow() {
        choose(plan().OpenProject);
        clickRow(backend.widget(main().JobsList), 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
    }

    // Whether w shows as the window system's dialog of owner's real window.
    ::testing::AssertionResult aboveItsOwner(forms::Window& w, forms::Window& owner) {
        if (w.owner() != &owner)
            return ::testing::AssertionFailure() << w.name() << " is not owned by " << owner.name();
        QWidget* real = backend.windowWidget(w);
        QWidget* theirs = backend.windowWidget(owner);
        if (!real || !theirs) return ::testing::AssertionFailure() << "no real window";
        if (!real->isVisible()) return ::testing::AssertionFailure() << w.name() << " does not show";
        if (!real->windowHandle() || real->windowHandle()->transientParent() != theirs->windowHandle())
            return ::testing::AssertionFailure() << w.name() << " has no transient parent " << owner.name();
        if (real->windowType() != Qt::Dialog)
            return ::testing::AssertionFailure() << w.name() << " is no dialog: the window manager does not see it";
        if (!(real->windowFlags() & Qt::WindowMinMaxButtonsHint) || !(real->windowFlags() & Qt::WindowCloseButtonHint))
            return ::testing::AssertionFailure() << w.name() << " lost a window's buttons";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult onItsOwn(forms::Window& w) {
        QWidget* real = backend.windowWidget(w);
        if (!real) return ::testing::AssertionFailure() << "no real window";
        if (real->windowType() != Qt::Window || (real->windowHandle() && real->windowHandle()->transientParent()))
            return ::testing::AssertionFailure() << w.name() << " is still a dialog of another window";
        return ::testing::AssertionSuccess();
    }
};

struct Shown {
    const char* command;
    std::function<const forms::Menu&()> menu;
    std::function<forms::Window&()> window;
};

TEST_F(WindowOwners, ThePlanWindowsCommandsShowTheirWindowsAboveItAlsoWhenMadeAgain) {
    writeProject("2");
    start();
    openProjectFromThePlanWindow();
    const std::vector<Shown> commands = {
        {"Pricing", [&]() -> const forms::Menu& { return plan().Pricing2; },
         []() -> forms::Window& { return forms::form<Pricing>(); }},
        {"Enter Room Finish Schedule", [&]() -> const forms::Menu& { return plan().EnterRFS; },
         []() -> forms::Window& { return forms::form<RFSForm>(); }},
        {"Non Room Finish Schedule Items", [&]() -> const forms::Menu& { return plan().NRFS; },
         []() -> forms::Window& { return forms::form<EstimateForm>(); }},
        {"Bottom Line Items", [&]() -> const forms::Menu& { return plan().BottomLine1; },
         []() -> forms::Window& { return forms::form<BottomLine>(); }},
        {"Recap Overview", [&]() -> const forms::Menu& { return plan().Recap; },
         []() -> forms::Window& { return forms::form<Reports>(); }},
        {"Settings", [&]() -> const forms::Menu& { return plan().Settings1; },
         []() -> forms::Window& { return forms::form<Settings>(); }},
        {"Documentation", [&]() -> const forms::Menu& { return plan().Documentation; },
         []() -> forms::Window& { return forms::form<Docs>(); }},
        {"Open Project", [&]() -> const forms::Menu& { return plan().OpenProject; },
         [&]() -> forms::Window& { return main(); }},
    };
    for (int time = 0; time < 2; ++time) {
        for (const Shown& c : commands) {
            choose(c.menu());
            EXPECT_TRUE(aboveItsOwner(c.window(), plan())) << c.command << (time ? ", made again" : "");
        }
        // Each closed by its title bar: made again by its command.
        for (const Shown& c : commands) closeByTitleBar(c.window());
    }
}

TEST_F(WindowOwners, TheMainWindowAndItsCommandsWindowsStayAboveThePlanWindowAfterTheModeSwitchAndItsRemaking) {
    writeProject("2");
    start();
    openProjectFromThePlanWindow();
    choose(plan().NRFS);
    EstimateForm& areas = forms::form<EstimateForm>();
    ASSERT_TRUE(aboveItsOwner(areas, plan()));
    // "On Site Takeoff": the main window is shown owned by the plan window,
    // and the takeoff window keeps its place above it.
    choose(plan().Settings1);
    Settings& settings = forms::form<Settings>();
    click(backend.widget(settings.Option1));
    ASSERT_EQ(appState().mode, WindowMode::OnSiteTakeoff);
    EXPECT_TRUE(aboveItsOwner(main(), plan()));
    EXPECT_TRUE(aboveItsOwner(areas, plan()));
    EXPECT_FALSE(backend.windowWidget(plan())->isVisible());

    // The main window's commands show theirs owned by the plan window too.
    choose(main().EnterRoomFinishSchedule);
    EXPECT_TRUE(aboveItsOwner(forms::form<RFSForm>(), plan()));
    choose(main().RecapSheet);
    EXPECT_TRUE(aboveItsOwner(forms::form<Reports>(), plan()));

    // "&KVZ": the plan window shows below the main window. Closed by its
    // title bar and made again by "&KVZ", it owns again the windows it owned.
    clickBar(main().OST1);
    ASSERT_TRUE(backend.windowWidget(plan())->isVisible());
    EXPECT_TRUE(aboveItsOwner(main(), plan()));
    closeByTitleBar(plan());
    ASSERT_FALSE(plan().isLoaded());
    EXPECT_TRUE(onItsOwn(main()));
    EXPECT_TRUE(onItsOwn(areas));
    clickBar(main().OST1);
    ASSERT_TRUE(plan().isLoaded());
    for (forms::Window* w : std::initializer_list<forms::Window*>{&main(), &areas, &forms::form<RFSForm>()})
        EXPECT_TRUE(aboveItsOwner(*w, plan())) << w->name() << " after the plan window was made again";
}

TEST_F(WindowOwners, InOnSiteTakeoffTheMainWindowFollowsThePlanWindowWhenItIsFirstMade) {
    writeProject("1");
    start();
    EXPECT_EQ(main().owner(), &plan());
    EXPECT_FALSE(backend.isReal(plan()));
    clickBar(main().OST1);
    EXPECT_TRUE(aboveItsOwner(main(), plan()));
    EXPECT_EQ(main().caption(), "Estimating Beta 1.4");
}

TEST_F(WindowOwners, TheMainWindowMadeAgainInOnlinePlansIsTheProjectList) {
    writeProject("2");
    start();
    choose(plan().OpenProject);
    ASSERT_TRUE(main().visible());
    EXPECT_EQ(backend.windowWidget(main())->windowTitle(), QStringLiteral("Projects"));
    closeByTitleBar(main());
    ASSERT_FALSE(main().isLoaded());
    choose(plan().OpenProject);
    ASSERT_TRUE(main().visible());
    QWidget* shown = backend.windowWidget(main());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Projects"));
    for (const forms::Menu* m : {&main().Project, &main().Pricing2, &main().Estimate, &main().Reports1,
                                 &main().Settings1, &main().Docs1, &main().Exit, &main().OST1})
        EXPECT_FALSE(backend.action(*m)->isVisible()) << m->name() << " shows in the project list";
    EXPECT_TRUE(aboveItsOwner(main(), plan()));
    // Its list opens a project as before.
    clickRow(backend.widget(main().JobsList), 0);
    EXPECT_EQ(main().JobID.text(), "07-2503001");
}

// The right button on a box: pressed, the pointer moved a little as a hand
// does, released, all through the window system as the user's.
class RightButton : public WindowOwners {
protected:
    void SetUp() override {
        // Any menu that pops up while the button is used (the toolkit's own
        // opens while the press is handled and waits for a choice) is noted
        // and closed.
        watch_.setInterval(20);
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++toolkitMenus;
                popup->close();
            }
        });
        watch_.start();
        backend.popupChooser = [this](forms::Menu& m) {
            asked.push_back(&m);
            return pick;
        };
    }
    void rightButtonOn(QWidget* box) {
        QWindow* window = box->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint at = box->mapTo(box->window(), box->rect().center());
        QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
        settle();
        QTest::mouseMove(window, at + QPoint(2, 1));
        settle();
        QTest::mouseMove(window, at + QPoint(3, 2));
        settle();
        QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at + QPoint(3, 2));
        settle();
    }
    int toolkitMenus = 0;
    std::vector<forms::Menu*> asked;
    forms::Menu* pick = nullptr;

private:
    QTimer watch_;
};

TEST_F(RightButton, TheRoomNamesPopUpDeletesTheRoom) {
    writeProject("1");
    tmp.write("home/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "101\r\nTrue\r\n102\r\nTrue\r\n");
    tmp.write("home/Brevan/Projects/07-2503001/Rooms/102.rfs", "9\r\n");
    start();
    choose(main().OpenProject);
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    choose(main().EnterRoomFinishSchedule);
    RFSForm& schedule = forms::form<RFSForm>();
    ASSERT_TRUE(schedule.visible());
    type("102\r");
    ASSERT_EQ(schedule.How.text(), "9");
    pick = &schedule.RmsDelete;
    click(backend.widget(schedule.Room));
    rightButtonOn(backend.widget(schedule.Room));
    EXPECT_EQ(toolkitMenus, 0) << "the box's own edit menu opened";
    ASSERT_FALSE(asked.empty()) << "no pop-up of the room name";
    EXPECT_EQ(asked.front(), &schedule.RmsPopup);
    std::vector<std::string> rooms;
    rooms.reserve(static_cast<std::size_t>(schedule.RoomsList.listCount()));
    for (int i = 0; i < schedule.RoomsList.listCount(); ++i) rooms.push_back(schedule.RoomsList.list(i));
    EXPECT_EQ(rooms, std::vector<std::string>{"101"});
    EXPECT_EQ(tmp.read("home/Brevan/Projects/07-2503001/Rooms/Rooms.brevan").find("102"), std::string::npos);
}

TEST_F(RightButton, EveryBoxWithAPopUpOfItsOwnShowsThatAndNeverTheToolkitsMenu) {
    writeProject("1");
    start();
    choose(main().OpenProject);
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    choose(main().NonFinishScheduleItems);
    EstimateForm& areas = forms::form<EstimateForm>();
    ASSERT_TRUE(areas.visible());
    type("Lobby\r");
    choose(main().Pricing2);
    Pricing& pricing = forms::form<Pricing>();
    ASSERT_TRUE(pricing.visible());
    click(backend.widget(pricing.Description));
    type("Drywall");
    struct Box {
        forms::TextBox* box;
        forms::Menu* popup;  // none: blank, it shows nothing
    };
    const Box boxes[] = {
        {&areas.Area, &areas.EditAreas},
        {&areas.eDescription, nullptr},
        {&pricing.Description, &pricing.SystemMenu},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box->name());
        asked.clear();
        toolkitMenus = 0;
        rightButtonOn(backend.widget(*b.box));
        EXPECT_EQ(toolkitMenus, 0) << "the toolkit's edit menu opened";
        if (b.popup) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked.front(), b.popup);
        } else {
            EXPECT_TRUE(asked.empty());
        }
    }
}

TEST_F(WindowOwners, TabLeavesEitherNotesBoxAsTyped) {
    writeProject("1");
    start();
    choose(main().OpenProject);
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    menu('p', 'r');  // Project > Project Information
    clickBar(main().OST1);
    click(backend.widget(plan().Command3));  // "Plan Notes"
    ASSERT_TRUE(plan().PlanNotes.visible());
    struct Notes {
        forms::Window& window;
        forms::TextBox& box;
    };
    for (const Notes& n : {Notes{main(), main().Notes}, Notes{plan(), plan().PlanNotes}}) {
        SCOPED_TRACE(n.box.name());
        backend.windowWidget(n.window)->activateWindow();
        settle();
        click(backend.widget(n.box));
        ASSERT_TRUE(n.box.hasFocus());
        type("first");
        press(Qt::Key_Tab);
        EXPECT_FALSE(n.box.hasFocus());
        EXPECT_NE(QApplication::focusWidget(), backend.widget(n.box));
        const std::string text = n.box.text();
        EXPECT_TRUE(text.size() >= 5 && text.compare(text.size() - 5, 5, "first") == 0) << text;
        EXPECT_EQ(text.find('\t'), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace brevan
