// Each takeoff window shows the project open, whoever opened it: another
// project opened, or none, by a command elsewhere refills the window shown.
#include "support/app_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "model/project/project_document.h"
#include "platform/forms/keys.h"
#include "windows/takeoff/adjustment_window.h"
#include "windows/takeoff/bottom_line_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan::testing {
namespace {

using forms::user::clickMenu;
using forms::user::type;

// Copies every entry in index order. The count is clamped at zero before the reserve, so a
// negative count reserves nothing instead of converting to a huge size, and the loop then runs no
// times.
std::vector<std::string> entries(const forms::ListBox& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(std::max(0, list.listCount())));
    for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i));
    return out;
}

// Two projects with the same area and room rows but different names, items and adjustments, so a
// window still showing the first project's data, or wrongly showing the second's, can be told
// apart by text alone.
class TakeoffWindowsFollowTheProject : public AppTest {
protected:
    void SetUp() override {
        // The settings are written before start() so the app starts with this data folder.
        writeSettingsFor(data, "1");
        start();
        const char* const area = "Base                             19 LF\r\n";
        // Room text: a height line " 8 ", then one finish row.
        const char* const room = " 8 \r\nBase                 N                       0 LF\r\n";
        // These identifiers match the Jobs.lst entries written below, so job list row 0 is
        // 07-2503001.
        project("07-2503001", "Lobby", area, "101", room, "Permit                   12.50\r\n", "-150\r\n");
        project("07-2503002", "Hall", area, "202", room, "Bond                    300.00\r\n", "75\r\n");
        tmp.write("Data/Brevan/Descriptions.brevan", "Base\r\n");
        tmp.write("Data/Brevan/Systems/Base.sys", "Base\r\nLF\r\n0.00\r\n000255000\r\n\r\n\x01\r\n\r\n\r\n");
        tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n07-2503002   Second\r\n");
        // The project is opened through the menu and job list, as a user would. The assert
        // confirms the first project is open before any test step runs.
        clickMenu(main().OpenProject);
        forms::user::clickItem(main().JobsList, 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
    }
    // Creates the project's subfolders and writes one area and one room. Each name is listed with
    // "True" in its index file, and the items and adjustment files are written verbatim.
    void project(const std::string& id, const std::string& areaName, const std::string& area,
                 const std::string& roomName, const std::string& room, const std::string& items,
                 const std::string& adjustment) {
        const std::string folder = "Data/Brevan/Projects/" + id + "/";
        for (const char* sub : {"Systems", "Rooms", "ATOs", "Plans", "PM"})
            std::filesystem::create_directories(tmp.path() + folder + sub);
        tmp.write(folder + "ATOs/Areas.brevan", areaName + "\r\nTrue\r\n");
        tmp.write(folder + "ATOs/" + areaName + ".ato", area);
        tmp.write(folder + "Rooms/Rooms.brevan", roomName + "\r\nTrue\r\n");
        tmp.write(folder + "Rooms/" + roomName + ".rfs", room);
        tmp.write(folder + "oItems.brevan", items);
        tmp.write(folder + "Adjustment.brevan", adjustment);
    }
};

// For each of four windows: show it in the first project, open the second project through the
// document, then close it, and check the window text after each step.
TEST_F(TakeoffWindowsFollowTheProject, AnotherProjectOrNoneOpenedElsewhereRefillsTheWindowShown) {
    struct Kind {
        const char* what;
        std::function<void()> show;          // by the menu, as the user does, in the first project
        std::function<std::string()> shown;  // what the window shows of the project
        // The exact text expected after showing the window in the first project. The second text
        // expects the area and room boxes emptied while their lists show the second project's
        // names.
        const char* first;
        const char* second;
    };
    // Appends "|" after each entry, so an empty list gives "" while a list holding one empty entry
    // gives "|".
    auto listed = [](const forms::ListBox& list) {
        std::string out;
        for (const std::string& e : entries(list)) out += e + "|";
        return out;
    };
    EstimateForm& areas = forms::form<EstimateForm>();
    RFSForm& rooms = forms::form<RFSForm>();
    const Kind kinds[] = {
        {"the takeoff by areas",
         [&] {
             clickMenu(main().NonFinishScheduleItems);
             type("Lobby\r");
         },
         [&] { return areas.Area.text() + ": " + listed(areas.AreasList) + " rows " + listed(areas.AreaList); },
         "Lobby: Lobby| rows Base                             19 LF|", ": Hall| rows "},
        {"the room finish schedule",
         [&] {
             clickMenu(main().EnterRoomFinishSchedule);
             type("101\r");
         },
         [&] {
             return rooms.Room.text() + ": " + listed(rooms.RoomsList) + " lines " +
                    std::to_string(rooms.RoomList.listCount());
         },
         "101: 101| lines 1", ": 202| lines 0"},
        {"the bottom-line items", [&] { clickMenu(main().BottomLineItems); },
         [&] { return listed(forms::form<BottomLine>().oiList); }, "Permit                   12.50|",
         "Bond                    300.00|"},
        {"the price adjustment", [&] { clickMenu(main().PriceAdjustment); },
         [&] { return forms::form<AdjustmentForm>().Adjustment.text(); }, "-150", "75"},
    };
    // Each kind reopens the first project itself, so the closed state the previous kind left does
    // not carry over and the order of kinds does not matter.
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        run([&] { project::openProject().open(data, "07-2503001"); });
        kind.show();
        EXPECT_EQ(kind.shown(), kind.first);
        // Another project, opened by the document's own command.
        run([&] { project::openProject().open(data, "07-2503002"); });
        EXPECT_EQ(kind.shown(), kind.second) << "the window shows the project now open";
        // None open.
        run([&] { project::openProject().close(); });
        // With no project open, the exact text is not fixed; it only has to hold none of the
        // second project's names or values.
        const std::string none = kind.shown();
        EXPECT_EQ(none.find("Hall"), std::string::npos) << none;
        EXPECT_EQ(none.find("202"), std::string::npos) << none;
        EXPECT_EQ(none.find("Bond"), std::string::npos) << none;
        EXPECT_EQ(none.find("75"), std::string::npos) << none;
    }
}

// Every file of a folder and its subfolders with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    // Keys are paths with the folder prefix cut off, so two copies of one tree compare equal as
    // maps. For example, ".../Projects/07-2503001/oItems.brevan" becomes "/oItems.brevan". Folders
    // are skipped, so only file contents are compared.
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().string().substr(folder.size())] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

// A project belongs to the data folder it was opened from. With an area and
// a room open, the data path changed to a folder that holds a project of the
// same identifier, by each command that takes a typed path, closes the
// project first: the entries that follow in the area and the room shown
// write nothing into the new folder's project, nor into the old one's.
TEST_F(TakeoffWindowsFollowTheProject, AChangeOfDataFolderClosesTheProjectAndWritesIntoNoOtherFolder) {
    // Ends with "/", matching the form dataFolder() is compared against below.
    const std::string second = tmp.path() + "Second/Brevan/";
    const std::vector<PathTaking> ways = typedPathTakings("a command that reads the path typed", &Brevan::OpenProject);
    // The whole scenario runs once for each way of taking the typed path.
    for (const PathTaking& way : ways) {
        SCOPED_TRACE(way.name);
        // The old runtime is destroyed before a new one is made, and SetUp runs again, so each way
        // starts from a freshly opened first project.
        runtime.reset();
        runtime = std::make_unique<forms::Runtime>();
        SetUp();
        // "Second" is rebuilt as a copy of "Data" on every pass, so it holds a project with the
        // same identifier and identical files.
        std::filesystem::remove_all(tmp.path() + "Second");
        std::filesystem::copy(tmp.path() + "Data", tmp.path() + "Second", std::filesystem::copy_options::recursive);
        EstimateForm& areas = forms::form<EstimateForm>();
        RFSForm& rooms = forms::form<RFSForm>();
        clickMenu(main().NonFinishScheduleItems);
        // Opens area Lobby and enters system Base, which leaves focus in the length box, as the
        // assert checks.
        type("Lobby\rBase\r");
        ASSERT_TRUE(areas.eLength.hasFocus());
        clickMenu(main().EnterRoomFinishSchedule);
        type("101\r");
        ASSERT_EQ(project::openProject().area().name(), "Lobby");
        ASSERT_EQ(project::openProject().room().name(), "101");
        ASSERT_EQ(main().JobName.text(), "First");
        // Snapshots of both folders' copies of the project, taken before the path changes, so the
        // end of the test can show that neither was written.
        const std::map<std::string, std::string> first = filesUnder(data + "Projects/07-2503001");
        const std::map<std::string, std::string> other = filesUnder(second + "Projects/07-2503001");

        clickMenu(main().Settings1);
        forms::user::focus(settings().DataPath);
        forms::user::pressKey(forms::keys::Delete);  // the focus selected it all
        type(second);
        // Applies the path typed into the settings' data path box.
        way.take();
        EXPECT_EQ(project::openProject().dataFolder(), second);
        EXPECT_EQ(project::openProject().id(), "") << "the project open was the old folder's";
        EXPECT_EQ(main().JobID.text(), "");
        EXPECT_EQ(main().JobName.text(), "") << "cleared as Clear Project clears it";

        // Entries in the area shown and in the room shown.
        forms::user::focus(areas.eLength);
        type("7\r");
        forms::user::focus(areas.Area);
        type("Lobby\rBase\r7\r");
        forms::user::focus(rooms.Description);
        // Base system, surface S, a blank system to end the lines, then height 9.
        type("Base\rS\r\r9\r");
        forms::user::focus(rooms.Room);
        type("101\rBase\rS\r\r9\r");
        EXPECT_EQ(filesUnder(second + "Projects/07-2503001"), other) << "nothing written into the new folder's";
        EXPECT_EQ(filesUnder(data + "Projects/07-2503001"), first) << "nor into the old folder's";
    }
}

}  // namespace
}  // namespace brevan::testing
