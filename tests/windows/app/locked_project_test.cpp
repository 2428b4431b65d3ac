// A locked project refuses every command that would change it, from either
// window: the command says "Project is locked." once, writes nothing and
// shows none of its windows.
#include <map>

#include "support/app_fixture.h"
#include "windows/takeoff/adjustment_window.h"
#include "windows/takeoff/bottom_line_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::type;

// One value for each command a test case gives; give() maps each one to the menu that carries it.
enum class Command {
    Pricing,
    EnterRoomFinishSchedule,
    TakeOffRoomFinishSchedule,
    NonFinishScheduleItems,
    BottomLineItems,
    PriceAdjustment,
    DeleteProject,
    PasteProject,     // into the locked project, another one copied
    InformationSave,  // a field changed, "Exit Project Information"
    PlanScale,        // a scale chosen in the plan window
};

// One parameter set: the gtest name of the case, the settings mode it starts in, and the command
// it gives.
struct LockedCase {
    const char* name;
    const char* mode;  // "1": the main window's menus; "2": the plan window's
    Command command;
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const LockedCase& c) { return os << c.name; }

class LockedProject : public AppTest, public ::testing::WithParamInterface<LockedCase> {
protected:
    void SetUp() override {
        // The mode chooses which window's menus give() and openFromList() use.
        writeSettingsFor(data, GetParam().mode);
        start();
        // Both project folders, with every subfolder, exist before any command runs.
        for (const char* id : {"07-2503001", "07-2503002"})
            for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
                std::filesystem::create_directories(data + "Projects/" + id + sub);
        // "Second" is listed first, so index 0 opens 07-2503002 and index 1 opens 07-2503001.
        tmp.write("Data/Brevan/Jobs.lst", "07-2503002   Second\r\n07-2503001   First\r\n");
        tmp.write("Data/Brevan/Projects/07-2503001/JobNFO.brevan", "07-2503001\r\nFirst\r\n");
        tmp.write("Data/Brevan/Projects/07-2503002/JobNFO.brevan", "07-2503002\r\nSecond\r\n");
        tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Rooms.brevan", "101\r\n");
        tmp.write("Data/Brevan/Projects/07-2503001/Rooms/101.rfs", "8,Wall,N,80\r\n");
        tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Areas.brevan", "Lobby\r\n");
        // The paste case needs a project copied beforehand. "First" is opened and copied while
        // still unlocked, before "Second" is opened and locked.
        if (GetParam().command == Command::PasteProject) {
            openFromList(1);  // "First", copied
            clickMenu(copyMenu());
        }
        openFromList(0);  // "Second", held in both rows of the list
        ASSERT_EQ(main().JobID.text(), "07-2503002");
        // Locked through the document, not a menu, so no lock command's message or file write
        // enters the checks.
        run([&] { project::openProject().lock(true); });
        ASSERT_TRUE(project::openProject().locked());
        // Earlier messages are dropped, so the test sees only what the command itself says.
        messages.clear();
        // A byte-for-byte snapshot of the folder, compared after the command to prove that nothing
        // was written.
        before_ = files();
    }

    bool planWindow() const { return std::string(GetParam().mode) == "2"; }
    forms::Menu& copyMenu() { return planWindow() ? ost().CopyProject : main().CopyProject; }
    void openFromList(int index) {
        clickMenu(planWindow() ? ost().OpenProject : main().OpenProject);
        ASSERT_TRUE(main().JobsList.visible());
        clickItem(main().JobsList, index);
    }

    // Gives one command from the window the mode names, choosing the plan window's menu when
    // planWindow() is true.
    void give(Command c) {
        Brevan& m = main();
        OST& o = ost();
        const bool plan = planWindow();
        switch (c) {
            case Command::Pricing:
                return clickMenu(plan ? o.Pricing2 : m.Pricing2);
            case Command::EnterRoomFinishSchedule:
                return clickMenu(plan ? o.EnterRFS : m.EnterRoomFinishSchedule);
            case Command::TakeOffRoomFinishSchedule:
                return clickMenu(plan ? o.TakeoffRFS : m.TakeOffRoomFinishSchedule);
            case Command::NonFinishScheduleItems:
                return clickMenu(plan ? o.NRFS : m.NonFinishScheduleItems);
            case Command::BottomLineItems:
                return clickMenu(plan ? o.BottomLine1 : m.BottomLineItems);
            case Command::PriceAdjustment:
                return clickMenu(plan ? o.PriceAdjustment : m.PriceAdjustment);
            case Command::DeleteProject:
                // Yes is queued so that a refusal can only come from the lock, not from a No to
                // the delete question.
                messages.answer(services::Answer::Yes);
                return clickMenu(plan ? o.DeleteProject : m.DeleteProject);
            case Command::PasteProject:
                return clickMenu(plan ? o.PasteProject : m.PasteProject);
            case Command::InformationSave:
                clickMenu(plan ? o.ProjectInformation : m.ProjectInformation);
                // The typed date must land in a field of the information frame. Focus is moved to
                // BidDate only when it is not there already.
                if (!m.BidDate.hasFocus()) run([&] { m.BidDate.setFocus(); });
                type("June 4\r");
                return click(m.Command1);
            case Command::PlanScale:
                // The scale is chosen only from the plan window; the main window has no such menu
                // here.
                return clickMenu(o.Quarter);
        }
    }

    // Every file of the test's folders with its bytes.
    std::map<std::string, std::string> files() {
        std::map<std::string, std::string> all;
        // Files only: folders are skipped, so creating an empty folder would not show up as a
        // difference.
        for (const auto& e : std::filesystem::recursive_directory_iterator(tmp.path()))
            if (e.is_regular_file())
                all[e.path().string()] = tmp.read(e.path().lexically_relative(tmp.path()).string());
        return all;
    }
    std::map<std::string, std::string> before_;
};

TEST_P(LockedProject, SaysSoOnceWritesNothingAndShowsNothing) {
    give(GetParam().command);
    // Exactly one message, with this text; a second message or a different one fails.
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Project is locked."});
    EXPECT_EQ(files(), before_) << "nothing is written";
    EXPECT_EQ(main().JobID.text(), "07-2503002") << "the project stays open";
    EXPECT_TRUE(project::openProject().locked());
    // The schedule window must never even be created. The other windows may exist from earlier, so
    // they are checked only for being hidden.
    EXPECT_FALSE(runtime->exists<RFSForm>()) << "the schedule is never opened";
    if (runtime->exists<Pricing>()) {
        EXPECT_FALSE(forms::form<Pricing>().visible());
    }
    if (runtime->exists<EstimateForm>()) {
        EXPECT_FALSE(forms::form<EstimateForm>().visible());
    }
    if (runtime->exists<BottomLine>()) {
        EXPECT_FALSE(forms::form<BottomLine>().visible());
    }
    if (runtime->exists<AdjustmentForm>()) {
        EXPECT_FALSE(forms::form<AdjustmentForm>().visible());
    }
}

// Pricing and the schedule's and areas' takeoff check the lock before they
// look for an open project; the items and the adjustment look for the
// project first.
const LockedCase kCases[] = {
    {"MainPricing", "1", Command::Pricing},
    {"MainEnterRoomFinishSchedule", "1", Command::EnterRoomFinishSchedule},
    {"MainTakeOffRoomFinishSchedule", "1", Command::TakeOffRoomFinishSchedule},
    {"MainNonFinishScheduleItems", "1", Command::NonFinishScheduleItems},
    {"MainBottomLineItems", "1", Command::BottomLineItems},
    {"MainPriceAdjustment", "1", Command::PriceAdjustment},
    {"MainDeleteProject", "1", Command::DeleteProject},
    {"MainPasteProject", "1", Command::PasteProject},
    {"MainInformationSave", "1", Command::InformationSave},
    {"PlanPricing", "2", Command::Pricing},
    {"PlanEnterRoomFinishSchedule", "2", Command::EnterRoomFinishSchedule},
    {"PlanTakeOffRoomFinishSchedule", "2", Command::TakeOffRoomFinishSchedule},
    {"PlanNonFinishScheduleItems", "2", Command::NonFinishScheduleItems},
    {"PlanBottomLineItems", "2", Command::BottomLineItems},
    {"PlanPriceAdjustment", "2", Command::PriceAdjustment},
    {"PlanDeleteProject", "2", Command::DeleteProject},
    {"PlanInformationSave", "2", Command::InformationSave},
    {"PlanScale", "2", Command::PlanScale},
};

// Each case runs under its own name, for example "EveryCommand/LockedProject.PlanScale/…".
INSTANTIATE_TEST_SUITE_P(EveryCommand, LockedProject, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevan::testing
