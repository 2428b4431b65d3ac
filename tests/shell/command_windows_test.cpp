// Every window a menu command shows comes up on top with its focus, on the
// real Qt backend (offscreen), in both window modes: it is the active window
// for the runtime and for Qt, the keyboard focus is in the box its command
// names, it is owned as its command says, and it stands above the main window
// of the mode. The project has a plan, so the plan window has its real window
// (hidden in "On Site Takeoff") and the windows it owns are dialogs of it.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "model/reports/project_fixture.h"
#include "platform/qt/plan_viewer.h"
#include "support/qt_program.h"
#include "support/small_pdf.h"
#include "windows/app/docs_window.h"
#include "windows/app/settings_window.h"
#include "windows/pricing/pricing_window.h"
#include "windows/reports/report_window.h"
#include "windows/takeoff/adjustment_window.h"
#include "windows/takeoff/bottom_line_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan {
namespace {

using testing::settle;

// The owner a window made visible keeps: the one it had.
forms::Window* const kAsItWas = reinterpret_cast<forms::Window*>(1);

// A command, the window it shows, that window's owner (none: null) and the
// box that has the focus (none: the window keeps it itself).
struct Shows {
    const char* command;
    std::function<const forms::Menu&()> menu;
    std::function<forms::Window&()> window;
    std::function<forms::Window*()> owner;
    std::function<forms::Control*()> focus;
};

// What a window manager (and X11 without one) does as the active window
// goes: it hands the activation to the window on top of those left, and the
// program hears of that a moment later. The offscreen platform leaves that to
// the program; here it is done as a window system does it.
class FocusFallback final : public QObject {
public:
    explicit FocusFallback(qt::QtBackend& be) : be_(be) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* gone = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Hide || !gone || !gone->isWindow()) return false;
        const forms::Window* active = forms::Runtime::current().activeWindow();
        if (!active || !be_.isReal(*active) || be_.windowWidget(*active) != gone) return false;
        const forms::Window* next = nullptr;
        for (const forms::Window* w : be_.stacking())
            if (w != active) next = w;
        if (!next) return false;
        QPointer<QWidget> to = be_.windowWidget(*next);
        QTimer::singleShot(0, this, [to] {
            if (to && to->isVisible()) to->activateWindow();
        });
        return false;
    }

private:
    qt::QtBackend& be_;
};

class CommandWindows : public testing::QtProgram {
protected:
    FocusFallback fallback{backend};
    OST& plan() { return forms::form<OST>(); }
    // The priced project of the report tests, listed, with a plan of one page.
    void writeProject(const std::string& mode) {
        OST::setViewerFactory(qt::makePlanView);
        writeSettings(mode);
        reports::fixture::writeProject(tmp, "home/Brevan/");
        tmp.write("home/Brevan/Jobs.lst", "07-2503001   Harbor School\r\n");
        tmp.write("home/Brevan/Descriptions.brevan", "Drywall\r\nPaint\r\n");
        tmp.write("Sheets/A101.pdf", testing::smallPdf({{612, 792, 0}}));
        std::string info;
        for (const std::string& line :
             {std::string("07-2503001"), std::string("Harbor School"), std::string("12/01/2026"), std::string(),
              std::string(), std::string(), std::string(), std::string(), std::string(), tmp.path() + "Sheets/A101.pdf",
              std::string("1/1"), std::string("1"), std::string("0"), std::string("0"), std::string("0"),
              std::string("1"), std::string("10"), std::string("\""), std::string()})
            info += line + "\r\n";
        tmp.write("home/Brevan/Projects/07-2503001/JobNFO.brevan", info);
    }
    void choose(const forms::Menu& command) {
        QAction* action = backend.action(command);
        ASSERT_NE(action, nullptr) << command.name();
        action->trigger();
        settle();
    }
    void openProject(const forms::Menu& openCommand) {
        choose(openCommand);
        clickRow(backend.widget(main().JobsList), 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
        ASSERT_TRUE(backend.isReal(plan())) << "the plan is shown in no real window";
    }

    // w on top with the focus in box (or in itself), owned by owner, and
    // above every other window that shows but those it owns.
    ::testing::AssertionResult onTop(forms::Window& w, forms::Window* owner, forms::Control* box) {
        QWidget* real = backend.windowWidget(w);
        if (!w.visible() || !real || !real->isVisible()) return ::testing::AssertionFailure() << "it does not show";
        if (owner != kAsItWas && w.owner() != owner)
            return ::testing::AssertionFailure() << "owned by " << (w.owner() ? w.owner()->name() : "none")
                                                 << ", not by " << (owner ? owner->name() : "none");
        if (forms::Runtime::current().activeWindow() != &w)
            return ::testing::AssertionFailure()
                   << "the program's active window is "
                   << (forms::Runtime::current().activeWindow() ? forms::Runtime::current().activeWindow()->name()
                                                                : "none");
        if (QApplication::activeWindow() != real)
            return ::testing::AssertionFailure()
                   << "the window system's active window is "
                   << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                    : "none");
        QWidget* focus = QApplication::focusWidget();
        if (box) {
            if (w.activeControl() != box)
                return ::testing::AssertionFailure()
                       << "the focus is in " << (w.activeControl() ? w.activeControl()->name() : "nothing")
                       << ", not in " << box->name();
            if (focus != backend.widget(*box))
                return ::testing::AssertionFailure()
                       << "the keyboard is with " << (focus ? focus->objectName().toStdString() : "nothing")
                       << ", not with " << box->name();
        } else if (!focus || focus->window() != real) {
            return ::testing::AssertionFailure() << "the keyboard is in another window";
        }
        const std::vector<const forms::Window*> order = backend.stacking();
        const auto mine = std::find(order.begin(), order.end(), &w);
        if (mine == order.end()) return ::testing::AssertionFailure() << "it is in no stacking order";
        for (auto above = mine + 1; above != order.end(); ++above)
            if ((*above)->owner() != &w) return ::testing::AssertionFailure() << (*above)->name() << " stands above it";
        return ::testing::AssertionSuccess();
    }
    // After each command its window goes again, and the mode's main window
    // is active again.
    void putAway(forms::Window& w, forms::Window& mainOfMode) {
        backend.input([&] {
            if (&w != &mainOfMode) w.hide();
            mainOfMode.setFocus();
        });
        settle();
    }
};

template <class W>
std::function<forms::Window&()> window() {
    return []() -> forms::Window& { return forms::form<W>(); };
}

TEST_F(CommandWindows, InOnSiteTakeoffEveryCommandsWindowComesUpOnTopWithItsFocus) {
    writeProject("1");
    start();
    openProject(main().OpenProject);
    auto ost = [this]() -> forms::Window* { return &plan(); };
    auto none = []() -> forms::Window* { return nullptr; };
    auto asItWas = []() -> forms::Window* { return kAsItWas; };
    auto nothing = []() -> forms::Control* { return nullptr; };
    const std::vector<Shows> commands = {
        {"Pricing", [&]() -> const forms::Menu& { return main().Pricing2; }, window<Pricing>(), none,
         [] { return &forms::form<Pricing>().Description; }},
        {"Enter Room Finish Schedule", [&]() -> const forms::Menu& { return main().EnterRoomFinishSchedule; },
         window<RFSForm>(), ost, [] { return &forms::form<RFSForm>().Room; }},
        {"TakeOff Room Finish Schedule", [&]() -> const forms::Menu& { return main().TakeOffRoomFinishSchedule; },
         window<RFSForm>(), ost, [] { return &forms::form<RFSForm>().Length; }},
        {"Non Finish Schedule Items", [&]() -> const forms::Menu& { return main().NonFinishScheduleItems; },
         window<EstimateForm>(), ost, [] { return &forms::form<EstimateForm>().Area; }},
        {"Bottom Line Items", [&]() -> const forms::Menu& { return main().BottomLineItems; }, window<BottomLine>(), ost,
         [] { return &forms::form<BottomLine>().Item; }},
        {"Price Adjustment", [&]() -> const forms::Menu& { return main().PriceAdjustment; }, window<AdjustmentForm>(),
         none, [] { return &forms::form<AdjustmentForm>().Adjustment; }},
        {"Project Information", [&]() -> const forms::Menu& { return main().ProjectNFO; }, window<Reports>(), ost,
         nothing},
        {"Quantities", [&]() -> const forms::Menu& { return main().Quantities; }, window<Reports>(), asItWas, nothing},
        {"Recap Overview", [&]() -> const forms::Menu& { return main().RecapSheet; }, window<Reports>(), ost, nothing},
        {"Detailed Recap", [&]() -> const forms::Menu& { return main().DetailedRecap; }, window<Reports>(), ost,
         nothing},
        {"BreakDown", [&]() -> const forms::Menu& { return main().BreakDown; }, window<Reports>(), ost, nothing},
        {"Bill of Material", [&]() -> const forms::Menu& { return main().BillOfMaterial; }, window<Reports>(), asItWas,
         nothing},
        {"Office Copy", [&]() -> const forms::Menu& { return main().oCopy; }, window<Reports>(), asItWas, nothing},
        {"Field Copy", [&]() -> const forms::Menu& { return main().fCopy; }, window<Reports>(), asItWas, nothing},
        {"Settings", [&]() -> const forms::Menu& { return main().Settings1; }, window<Settings>(), ost, nothing},
        {"Documentation", [&]() -> const forms::Menu& { return main().Docs1; }, window<Docs>(), none, nothing},
        // the plan window comes up active, the main window it owns above it
        {"KVZ", [&]() -> const forms::Menu& { return main().OST1; }, window<OST>(), none, nothing},
    };
    for (int time = 0; time < 2; ++time)
        for (const Shows& c : commands) {
            choose(c.menu());
            EXPECT_TRUE(onTop(c.window(), c.owner(), c.focus())) << c.command << (time ? ", again" : "");
            putAway(c.window(), main());
        }
}

// A click on a window while the keyboard is elsewhere (on the root, after a
// window went, with no window manager) has Qt ask the window system for the
// clicked window itself; that answer can come after the command the click
// chose has shown its window and asked for it. It is no choice of the
// user's: the command's window stays on top with its focus.
TEST_F(CommandWindows, TheWindowSystemsLateAnswerToAClickLeavesTheCommandsWindowOnTop) {
    writeProject("1");
    start();
    openProject(main().OpenProject);
    for (const forms::Menu* command : {&main().EnterRoomFinishSchedule, &main().TakeOffRoomFinishSchedule,
                                       &main().NonFinishScheduleItems, &main().BottomLineItems}) {
        QWidget* clicked = backend.windowWidget(main());
        ASSERT_NE(clicked, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), clicked->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(clicked, &press);
        QAction* action = backend.action(*command);
        ASSERT_NE(action, nullptr);
        action->trigger();
        // the answer to Qt's own request for the window clicked, before the
        // answer to the program's request for the command's window
        QEvent answer(QEvent::WindowActivate);
        QApplication::sendEvent(clicked, &answer);
        settle();
        forms::Window* shown = forms::Runtime::current().activeWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown, &main()) << command->name() << ": the main window came over the command's window";
        EXPECT_TRUE(onTop(*shown, &plan(), nullptr)) << command->name();
        putAway(*shown, main());
    }
}

TEST_F(CommandWindows, InOnlinePlansEveryCommandsWindowComesUpOnTopWithItsFocus) {
    writeProject("2");
    start();
    openProject(plan().OpenProject);
    auto ost = [this]() -> forms::Window* { return &plan(); };
    auto asItWas = []() -> forms::Window* { return kAsItWas; };
    auto nothing = []() -> forms::Control* { return nullptr; };
    const std::vector<Shows> commands = {
        {"Pricing", [&]() -> const forms::Menu& { return plan().Pricing2; }, window<Pricing>(), ost,
         [] { return &forms::form<Pricing>().Description; }},
        {"Enter Room Finish Schedule", [&]() -> const forms::Menu& { return plan().EnterRFS; }, window<RFSForm>(), ost,
         [] { return &forms::form<RFSForm>().Room; }},
        {"Takeoff Room Finish Schedule", [&]() -> const forms::Menu& { return plan().TakeoffRFS; }, window<RFSForm>(),
         ost, [] { return &forms::form<RFSForm>().Length; }},
        {"Non Room Finish Schedule Items", [&]() -> const forms::Menu& { return plan().NRFS; }, window<EstimateForm>(),
         ost, [] { return &forms::form<EstimateForm>().Area; }},
        {"Bottom Line Items", [&]() -> const forms::Menu& { return plan().BottomLine1; }, window<BottomLine>(), ost,
         [] { return &forms::form<BottomLine>().Item; }},
        {"Price Adjustment", [&]() -> const forms::Menu& { return plan().PriceAdjustment; }, window<AdjustmentForm>(),
         asItWas, [] { return &forms::form<AdjustmentForm>().Adjustment; }},
        {"Project Information", [&]() -> const forms::Menu& { return plan().ProjectNFO; }, window<Reports>(), ost,
         nothing},
        {"Quantities", [&]() -> const forms::Menu& { return plan().Quantities; }, window<Reports>(), ost, nothing},
        {"Recap Overview", [&]() -> const forms::Menu& { return plan().Recap; }, window<Reports>(), ost, nothing},
        {"Detailed Recap", [&]() -> const forms::Menu& { return plan().DetailedRecap; }, window<Reports>(), ost,
         nothing},
        {"BreakDown", [&]() -> const forms::Menu& { return plan().BreakDown; }, window<Reports>(), ost, nothing},
        {"Bill of Material", [&]() -> const forms::Menu& { return plan().BillofMaterial; }, window<Reports>(), asItWas,
         nothing},
        {"Office Copy", [&]() -> const forms::Menu& { return plan().oCopy; }, window<Reports>(), ost, nothing},
        {"Field Copy", [&]() -> const forms::Menu& { return plan().fCopy; }, window<Reports>(), ost, nothing},
        {"Settings", [&]() -> const forms::Menu& { return plan().Settings1; }, window<Settings>(), ost, nothing},
        {"Documentation", [&]() -> const forms::Menu& { return plan().Documentation; }, window<Docs>(), ost, nothing},
    };
    for (int time = 0; time < 2; ++time)
        for (const Shows& c : commands) {
            choose(c.menu());
            EXPECT_TRUE(onTop(c.window(), c.owner(), c.focus())) << c.command << (time ? ", again" : "");
            putAway(c.window(), plan());
        }
    // The project's information: the main window, owned by the plan window.
    choose(plan().ProjectInformation);
    EXPECT_TRUE(onTop(main(), &plan(), &main().BidDate)) << "Project Information";
}

}  // namespace
}  // namespace brevan
