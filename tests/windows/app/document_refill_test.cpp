// The open project is shown by many windows at once. A change made by the
// document's own commands, not by any window, reaches every one of them:
// each window shown refills what it shows of the project.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "model/project/project_document.h"
#include "windows/pricing/pricing_window.h"
#include "windows/reports/report_window.h"
#include "windows/takeoff/adjustment_window.h"
#include "windows/takeoff/bottom_line_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan::testing {
namespace {

using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::type;

const std::string kInchLabel = "\" =             '";

// Joins every entry, each followed by "|", so an empty list gives "" and a list holding only
// "Lobby" gives "Lobby|". The expectations below count on that trailing bar.
std::string listed(const forms::ListBox& list) {
    std::string out;
    for (int i = 0; i < list.listCount(); ++i) out += list.list(i) + "|";
    return out;
}

// Two projects, A and B, differ in every file a window reads, so any window still showing A after
// B opens fails its check.
class DocumentShownEverywhere : public AppTest {
protected:
    const std::string a = "07-2503001";
    const std::string b = "07-2503002";

    DocumentShownEverywhere() { useViewerOf(12); }
    void SetUp() override {
        writeSettingsFor(data, "1");
        // A blank plan on disk, so a project whose plan is not found still has a file for the plan
        // window to show.
        tmp.write("Program/Blank.pdf", "%PDF-1.4");
        start();
        // Every file a window shows differs between the two projects; each
        // project's text carries its tag ("Alpha" or "Beta").
        project(a, "Alpha", "1/12", "4", "3/8", "Lobby", "101", "Permit                   12.50", "-150", ".11");
        // Every value here differs from A's line above, and each text carries "Beta" so leftovers
        // of B can be found after the close.
        project(b, "Beta", "5/9", "6", "1/4", "Hall", "202", "Bond                    300.00", "75", ".22");
        // The data folder's own markup rate. With no project open, the pricing window's markup box
        // is expected to show this ".33" rather than ".11" or ".22".
        tmp.write("Data/Brevan/Markups.brevan", ".33\r\n");
        tmp.write("Data/Brevan/Descriptions.brevan", "Base\r\n");
        tmp.write("Data/Brevan/Systems/Base.sys", "Base\r\nLF\r\n0.00\r\n000255000\r\n\r\n\x01\r\n\r\n\r\n");
        // A is the first entry and B the second, so clicking entry 0 in the project list opens A.
        tmp.write("Data/Brevan/Jobs.lst", a + "   Alpha Hall\r\n" + b + "   Beta Hall\r\n");
    }
    // Writes all of one project's files under its id's folder, with its tag and values as given.
    void project(const std::string& id, const std::string& tag, const std::string& page, const std::string& zoom,
                 const std::string& scale, const std::string& area, const std::string& room, const std::string& item,
                 const std::string& adjustment, const std::string& markup) {
        const std::string folder = "Data/Brevan/Projects/" + id + "/";
        // Every subfolder is made even when nothing is written into it.
        for (const char* sub : {"Systems", "Rooms", "ATOs", "Plans", "PM"})
            std::filesystem::create_directories(tmp.path() + folder + sub);
        // An absolute path under the data folder, the same string the plan window's PlanLocation
        // box is expected to show for this project.
        const std::string plan = data + "Projects/" + id + "/Plans/" + tag + "-Marked.pdf";
        tmp.write(folder + "Plans/" + tag + "-Marked.pdf", "%PDF");
        // Line order matters. The id comes first, the name "<tag> Hall" second, and the architect
        // ninth. The plan path, page and zoom follow, then three " 0 " lines, the scale's paper
        // value, "1" and kInchLabel. For A this gives page "1/12", zoom "4" and scale "3/8".
        tmp.write(folder + "JobNFO.brevan", id + "\r\n" + tag + " Hall\r\n\r\n\r\n\r\nWalls\r\n\r\n\r\n" + tag +
                                                " architect\r\n" + plan + "\r\n" + page + "\r\n" + zoom +
                                                "\r\n 0 \r\n 0 \r\n 0 \r\n" + scale + "\r\n1\r\n" + kInchLabel +
                                                "\r\n\r\n");
        // The area list names one area, and the .ato file beside it carries that name, so the
        // takeoff by areas lists just "Lobby" or "Hall".
        tmp.write(folder + "ATOs/Areas.brevan", area + "\r\nTrue\r\n");
        tmp.write(folder + "ATOs/" + area + ".ato", "Base                             19 LF\r\n");
        tmp.write(folder + "Rooms/Rooms.brevan", room + "\r\nTrue\r\n");
        tmp.write(folder + "Rooms/" + room + ".rfs", "8\r\nBase                 N                       0 LF\r\n");
        // One bottom-line item row, compared whole with its padding, as the oiList entry.
        tmp.write(folder + "oItems.brevan", item + "\r\n");
        tmp.write(folder + "Adjustment.brevan", adjustment + "\r\n");
        tmp.write(folder + "Markups.brevan", markup + "\r\n");
    }
    // Every line the report window lists, each ended by "\n". Only whether an architect's name
    // appears in it is checked.
    std::string reportText() {
        std::string text;
        const Reports& reports = forms::form<Reports>();
        for (int i = 0; i < reports.Reporter.listCount(); ++i) text += reports.Reporter.list(i) + "\n";
        return text;
    }
};

TEST_F(DocumentShownEverywhere, AProjectOpenedOrClosedByTheDocumentsCommandRefillsEveryWindowShowingIt) {
    // One row per window: how to read what it shows, what it must show for A and for B, and what
    // it must show once no project is open.
    struct Shown {
        const char* window;
        std::function<std::string()> text;  // what the window shows of the project
        std::string first, second;          // for project A, for project B
        // With none open, what the document still holds (its information and
        // plan stay until a command empties them); nothing for a window that
        // shows the project's files.
        std::function<std::string()> none = [] { return std::string(); };
    };
    // Taken once, before any project opens. The "none" readers below read it after the close to
    // learn what the document still holds.
    const project::Document& document = project::openProject();
    Pricing& pricing = forms::form<Pricing>();
    EstimateForm& areas = forms::form<EstimateForm>();
    RFSForm& rooms = forms::form<RFSForm>();
    BottomLine& items = forms::form<BottomLine>();
    AdjustmentForm& adjustment = forms::form<AdjustmentForm>();
    // Each reader is called after every step, so a window that misses one refill fails for that
    // step and names itself in the message.
    const std::vector<Shown> windows = {
        {"the main window's boxes",
         [&] { return main().JobID.text() + " " + main().JobName.text() + " " + main().Architect.text(); },
         a + " Alpha Hall Alpha architect", b + " Beta Hall Beta architect",
         [&] { return " " + document.information().jobName + " " + document.information().architect; }},
        {"the plan window's boxes",
         [&] {
             OST& w = ost();
             // Path, page, zoom and scale are joined with single spaces. A's row expects
             // "…/Alpha-Marked.pdf 1/12 4 3/8".
             return w.PlanLocation.text() + " " + w.PageText.text() + " " + w.ZoomLevel.text() + " " + w.Scale1.text();
         },
         data + "Projects/" + a + "/Plans/Alpha-Marked.pdf 1/12 4 3/8",
         data + "Projects/" + b + "/Plans/Beta-Marked.pdf 5/9 6 1/4",
         [&] {
             // After the close, the plan window is expected to show exactly what the document's
             // plan state still holds, whatever that is.
             const project::PlanState& plan = document.plan();
             return plan.location + " " + plan.page.text() + " " + plan.zoom.text() + " " + plan.scale.paper;
         }},
        {"the takeoff by areas", [&] { return listed(areas.AreasList); }, "Lobby|", "Hall|"},
        {"the room finish schedule", [&] { return listed(rooms.RoomsList); }, "101|", "202|"},
        {"the bottom-line items", [&] { return listed(items.oiList); }, "Permit                   12.50|",
         "Bond                    300.00|"},
        {"the price adjustment", [&] { return adjustment.Adjustment.text(); }, "-150", "75"},
        {"the pricing window's markups", [&] { return pricing.MarkupBox[pricing::MOH].text(); }, ".11", ".22",
         [] { return std::string(".33"); }},  // the data folder's rates
        {"the report shown",
         [&] {
             // Both tags are searched, so a report that still shows A after B opens gives "Alpha
             // Beta" and fails.
             const std::string text = reportText();
             return std::string(text.find("Alpha architect") != std::string::npos ? "Alpha " : "") +
                    (text.find("Beta architect") != std::string::npos ? "Beta" : "");
         },
         "Alpha ", "Beta"},
    };

    // Project A opened from the list, and every window shown by its command.
    clickMenu(main().OpenProject);
    // Entry 0 is A, as Jobs.lst is written in SetUp.
    clickItem(main().JobsList, 0);
    ASSERT_EQ(main().JobID.text(), a);
    // Each window of the table is shown before B opens. A window that is never shown would prove
    // nothing about the refill.
    clickMenu(main().NonFinishScheduleItems);
    type("Lobby\r");
    clickMenu(main().EnterRoomFinishSchedule);
    clickMenu(main().BottomLineItems);
    clickMenu(main().PriceAdjustment);
    // The pricing window is shown directly, and its Markups menu then fills the markup boxes.
    run([&] { pricing.show(); });
    clickMenu(pricing.Markups);
    clickMenu(main().ProjectNFO);
    ASSERT_TRUE(forms::form<Reports>().visible());
    // Check all windows for project A.
    for (const Shown& w : windows) EXPECT_EQ(w.text(), w.first) << w.window << ", project A from the list";

    // Project B opened by the document's own command.
    run([&] { project::openProject().open(data, b); });
    for (const Shown& w : windows) EXPECT_EQ(w.text(), w.second) << w.window << ", project B by the document";

    // None open: no window shows anything of B's files; what the document
    // still holds shows as it holds it.
    run([&] { project::openProject().close(); });
    EXPECT_EQ(main().JobID.text(), "");
    for (const Shown& w : windows) {
        const std::string none = w.text();
        EXPECT_EQ(none, w.none()) << w.window << " with none open";
        // Rows whose "none" is not empty show what the document still holds, which may rightly
        // include B's information. Only file-fed windows are searched for B's fragments.
        if (!w.none().empty()) continue;
        // "Hall|" rather than "Hall": the job name "Beta Hall" is in the document, but a listed
        // area entry "Hall|" would come only from B's files.
        for (const char* ofB : {"Beta", "Hall|", "202", "Bond", "75", ".22"})
            EXPECT_EQ(none.find(ofB), std::string::npos) << w.window << " with none open: " << none;
    }
}

// One part of the project changed by the document's command reaches the
// window that shows that part, and leaves the rest of each window alone.
TEST_F(DocumentShownEverywhere, APartChangedByTheDocumentsCommandRefillsTheWindowShowingIt) {
    clickMenu(main().OpenProject);
    clickItem(main().JobsList, 0);
    // A is open before any change is made.
    ASSERT_EQ(main().JobID.text(), a);
    struct Change {
        const char* what;
        std::function<void()> command;
        std::function<std::string()> shown;
        std::string after;
    };
    // The order matters: each expectation builds on the ones before. "Delta Hall Gamma" needs the
    // architect from the first change, and the plan change expects the page "7/12" set earlier.
    const Change changes[] = {
        {"an information field", [] { project::openProject().setInformation(project::InfoField::Architect, "Gamma"); },
         [&] { return main().Architect.text() + " " + main().JobName.text(); }, "Gamma Alpha Hall"},
        {"the whole information",
         [] {
             // Copy the whole information, change one field and set it back whole. The architect
             // "Gamma" set just before must survive.
             ProjectInfo info = project::openProject().information();
             info.jobName = "Delta Hall";
             project::openProject().setInformation(info);
         },
         [&] { return main().JobName.text() + " " + main().Architect.text(); }, "Delta Hall Gamma"},
        {"the page", [] { project::openProject().setPage(7, 12); }, [&] { return ost().PageText.text(); }, "7/12"},
        {"the zoom", [] { project::openProject().setZoom(2); }, [&] { return ost().ZoomLevel.text(); }, "2"},
        {"the scale",
         [] {
             // Paper, drawing and label parts. Scale1 and Scale2 are expected to show the first
             // two, "1/8 1".
             project::openProject().setScale({"1/8", "1", kInchLabel});
         },
         [&] { return ost().Scale1.text() + " " + ost().Scale2.text(); }, "1/8 1"},
        {"the plan", [] { project::openProject().setPlanLocation("/plans/Other.pdf"); },
         [&] { return ost().PlanLocation.text() + " " + ost().PageText.text(); }, "/plans/Other.pdf 7/12"},
    };
    for (const Change& c : changes) {
        run(c.command);
        // Each change is checked right after its own command runs, with the text as the window
        // shows it.
        EXPECT_EQ(c.shown(), c.after) << c.what;
    }
}

}  // namespace
}  // namespace brevan::testing
