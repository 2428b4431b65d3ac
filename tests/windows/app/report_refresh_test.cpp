// The report shown and the changes that remake it: with "AutoUpdate
// Reports" on, every kind of change a user makes that the report reads is
// seen in the report shown at once; with it off, none is.
#include <algorithm>
#include <functional>

#include "support/app_fixture.h"
#include "windows/support/shell.h"
#include "model/pricing/catalogue_lists.h"
#include "model/reports/project_fixture.h"
#include "windows/takeoff/adjustment_window.h"
#include "windows/takeoff/bottom_line_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan::testing {
namespace {

using ReportRefresh = AppTest;

// The quantities of an area of 40 systems; each of quantity q.
void writeArea(TempFolder& tmp, int q) {
    std::string rows;
    for (int k = 0; k < 40; ++k) {
        std::string name = "S";
        name.append(std::to_string(k));
        const std::string quantity = std::to_string(q);
        rows.append(name).append(35 - name.size() - quantity.size(), ' ').append(quantity).append(" SF\r\n");
    }
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/Lobby.ato", rows);
}

TEST_F(ReportRefresh, RunsOnlyWithAutoUpdateAndTheReportWindowShowing) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    start();
    openFirstProject();
    writeArea(tmp, 10);
    Reports& reports = forms::form<Reports>();
    forms::user::clickMenu(main().Quantities);
    ASSERT_EQ(reports.Reporter.listCount(), 42);
    writeArea(tmp, 20);
    runtime->input([&] {
        reports.Reporter.setTopIndex(12);
        reports.hide();
        state().topOfReport = -1;
    });

    // The report window hidden: nothing happens.
    runtime->input([] { shell::program().refreshReport(); });
    EXPECT_EQ(state().topOfReport, -1);
    EXPECT_NE(reports.Reporter.list(2).find(" 10 SF"), std::string::npos);

    // Shown, but "AutoUpdate Reports" cleared: nothing happens.
    runtime->input([&] {
        reports.show();
        reports.Reporter.setTopIndex(12);
        settings().AutoCheck.setValue(0);
        shell::program().refreshReport();
    });
    EXPECT_EQ(state().topOfReport, -1);
    EXPECT_NE(reports.Reporter.list(2).find(" 10 SF"), std::string::npos);

    // Both: the report is made anew at the place it was scrolled to.
    runtime->input([&] {
        settings().AutoCheck.setValue(1);
        shell::program().refreshReport();
    });
    EXPECT_NE(reports.Reporter.list(2).find(" 20 SF"), std::string::npos) << "the report shown is made anew";
    EXPECT_EQ(reports.Reporter.topIndex(), 12) << "at the place it was scrolled to";
}

TEST_F(ReportRefresh, StartsWithOnlyTheReportListAndNoProjectManagerCommand) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    start();
    Reports& reports = forms::form<Reports>();
    EXPECT_FALSE(reports.MakeProjectFile.visible());
    EXPECT_EQ(reports.MakeProjectFile.caption(), "&Brevan PM");
    EXPECT_FALSE(reports.Reporter1.visible());
    EXPECT_FALSE(reports.Frame1.visible());
    EXPECT_EQ(reports.width(), 9465);
    EXPECT_EQ(reports.height(), 6615);
}

// ---- each kind of change, with "AutoUpdate Reports" on and off ----

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::type;

class ReportShownAfterAChange : public AppTest {
protected:
    // The program started anew on a data folder of its own (run), the
    // setting as the user saved it, the priced project of the recap tests
    // open, its systems in the catalogue too.
    void startOn(const std::string& run, bool autoUpdate) {
        runtime.reset();
        runtime = std::make_unique<forms::Runtime>();
        folder = run + "/Brevan/";
        reports::fixture::writeProject(tmp, folder);
        tmp.write(folder + "Jobs.lst", "07-2503001   Harbor School\r\n");
        tmp.write(folder + "Projects/07-2503001/JobNFO.brevan", "07-2503001\r\nHarbor School\r\nJan 9\r\n");
        tmp.write(folder + "Descriptions.brevan", "Drywall\r\nPaint\r\nCaulk\r\nSealant\r\n");
        for (const char* system : {"Drywall", "Paint", "Caulk", "Sealant"})
            tmp.write(folder + "Systems/" + system + ".sys",
                      tmp.read(folder + "Projects/07-2503001/Systems/" + system + ".sys"));
        std::vector<std::string> lines = {
            "07", "Pat Estimator", "Acme Drywall", "555-0100", tmp.path() + folder, "000000255", "3", "1"};
        lines.emplace_back(autoUpdate ? " 1 " : " 0 ");  // "AutoUpdate Reports"
        lines.emplace_back("3");
        lines.resize(21);
        writeSettings(lines);
        start();
        clickMenu(main().OpenProject);
        clickItem(main().JobsList, 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
    }
    std::string project(const std::string& file) { return tmp.read(folder + "Projects/07-2503001/" + file); }
    std::vector<std::string> shown() {
        std::vector<std::string> lines;
        Reports& reports = forms::form<Reports>();
        lines.reserve(static_cast<std::size_t>(std::max(0, reports.Reporter.listCount())));
        for (int i = 0; i < reports.Reporter.listCount(); ++i) lines.push_back(reports.Reporter.list(i));
        return lines;
    }

    std::string folder;
};

TEST_F(ReportShownAfterAChange, IsRemadeForEachKindOfChangeOnlyWithAutoUpdate) {
    struct Change {
        const char* what;
        forms::Menu Brevan::*report;  // the report shown meanwhile
        std::function<void()> make;
        // A takeoff entry: the system's summed quantity as the line of the
        // report that shows it has it, no line's before the change.
        const char* shows = nullptr;
    };
    const Change changes[] = {
        {"a length in an area", &Brevan::RecapSheet,
         [this] {
             clickMenu(main().NonFinishScheduleItems);
             type("Lobby\rDrywall\r10\r10\r");
             EXPECT_NE(project("ATOs/Lobby.ato").find(" 500 SF"), std::string::npos) << project("ATOs/Lobby.ato");
         },
         // Drywall: room 101 600 + Lobby 400 + 100 entered.
         " 1100 SF "},
        {"an area deleted", &Brevan::RecapSheet,
         [this] {
             clickMenu(main().NonFinishScheduleItems);
             EstimateForm& areas = forms::form<EstimateForm>();
             type("Hall\r");
             runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &areas.AreasDelete; };
             forms::user::rightClick(areas.Area);
             EXPECT_EQ(project("ATOs/Areas.brevan"), "Lobby\r\nTrue\r\n");
         }},
        {"a length in a room", &Brevan::RecapSheet,
         [this] {
             clickMenu(main().EnterRoomFinishSchedule);
             RFSForm& schedule = forms::form<RFSForm>();
             type("101\r");
             clickItem(schedule.RoomList, 0);  // Drywall on the walls, at a height of 8
             click(schedule.Length);
             type("10\r");
             EXPECT_NE(project("Rooms/101.rfs").find(" 680 SF"), std::string::npos) << project("Rooms/101.rfs");
         },
         // Drywall: room 101 600 + 80 entered + Lobby 400.
         " 1080 SF "},
        {"a room deleted", &Brevan::RecapSheet,
         [this] {
             clickMenu(main().EnterRoomFinishSchedule);
             RFSForm& schedule = forms::form<RFSForm>();
             type("101\r");
             runtime->popupChooser = [&](forms::Menu&) -> forms::Menu* { return &schedule.RmsDelete; };
             forms::user::mouseMove(schedule.Room, forms::RightButton);
             EXPECT_EQ(project("Rooms/Rooms.brevan"), "");
         }},
        {"a bottom-line item", &Brevan::RecapSheet,
         [this] {
             clickMenu(main().BottomLineItems);
             type("Permit\r120\r");
             EXPECT_NE(project("oItems.brevan").find("Permit"), std::string::npos) << project("oItems.brevan");
         }},
        {"the price adjustment", &Brevan::RecapSheet,
         [this] {
             clickMenu(main().PriceAdjustment);
             type("\b-100\r");
             EXPECT_EQ(project("Adjustment.brevan"), "-100\r\n");
         }},
        {"the project information", &Brevan::ProjectNFO,
         [this] {
             clickMenu(main().ProjectInformation);
             click(main().BidDate);
             type("\bFeb 2\r");
             click(main().Command1);  // Exit Project Information
             EXPECT_NE(project("JobNFO.brevan").find("\r\nFeb 2\r\n"), std::string::npos) << project("JobNFO.brevan");
         }},
        {"a system saved", &Brevan::RecapSheet,
         [this] {
             clickMenu(main().Pricing2);
             Pricing& pricing = forms::form<Pricing>();
             forms::user::focus(pricing.Description);
             type("Paint\r");
             ASSERT_TRUE(pricing.Units.hasFocus());
             type("\r");  // the units as they are, then the price
             type("\b3\r");
             EXPECT_EQ(project("Systems/Paint.sys").substr(0, 17), "Paint\r\nSF\r\n3.00\r\n");
         }},
        {"the markups", &Brevan::RecapSheet,
         [this] {
             clickMenu(main().Pricing2);
             Pricing& pricing = forms::form<Pricing>();
             clickMenu(pricing.Markups);
             ASSERT_TRUE(pricing.MarkupsFrame.visible());
             ASSERT_TRUE(pricing.MarkupBox[pricing::MOH].hasFocus());
             type("\b.2\r");
             EXPECT_EQ(project("Markups.brevan").substr(0, 5), ".2\r\n.");
         }},
    };
    int run = 0;
    for (const Change& change : changes) {
        for (const bool autoUpdate : {true, false}) {
            SCOPED_TRACE(std::string(change.what) + (autoUpdate ? ", AutoUpdate on" : ", AutoUpdate off"));
            ASSERT_NO_FATAL_FAILURE(startOn("Run" + std::to_string(run++), autoUpdate));
            clickMenu(main().*change.report);
            ASSERT_TRUE(forms::form<Reports>().visible());
            const std::vector<std::string> before = shown();
            change.make();
            const std::vector<std::string> after = shown();
            // What the report shown holds of a takeoff entry, not only that
            // it was made again.
            if (change.shows) {
                auto showsEntry = [&](const std::vector<std::string>& lines) {
                    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                        return line.rfind("  Drywall", 0) == 0 && line.find(change.shows) != std::string::npos;
                    });
                };
                EXPECT_FALSE(showsEntry(before));
                EXPECT_EQ(showsEntry(after), autoUpdate) << "the report shown after the entry";
            }
            // The report made anew from the files: the change is in it.
            clickMenu(main().*change.report);
            const std::vector<std::string> anew = shown();
            ASSERT_NE(anew, before) << "the report does not show the change";
            if (autoUpdate)
                EXPECT_EQ(after, anew) << "the report shown was not remade";
            else
                EXPECT_EQ(after, before) << "the report shown was remade";
        }
    }
}

// A change made by the catalogue's own commands, not by a window: the
// pricing window's boxes show it, and once it is saved the report shown is
// made again from the files.
TEST_F(ReportShownAfterAChange, TheCataloguesCommandsRefillThePricingWindowAndTheReportShown) {
    ASSERT_NO_FATAL_FAILURE(startOn("Run", true));
    const std::string projectFolder = tmp.path() + folder + "Projects/07-2503001/";
    clickMenu(main().Pricing2);
    Pricing& pricing = forms::form<Pricing>();
    forms::user::focus(pricing.Description);
    type("Paint\r");
    ASSERT_EQ(pricing.Units.text(), "SF");
    clickMenu(main().RecapSheet);
    const std::vector<std::string> before = shown();

    runtime->input([] {
        pricing::Catalogue& c = pricing::catalogue();
        c.setField(pricing::SystemField::UnitPrice, "3.00");
        c.setField(pricing::SystemField::Notes, "Two coats");
        c.setMarkup(pricing::MOH, SharedText(".2"));
    });
    EXPECT_EQ(pricing.UnitPrice.text(), "3.00");
    EXPECT_EQ(pricing.PricingNotes.text(), "Two coats");
    EXPECT_EQ(pricing.MarkupBox[pricing::MOH].text(), ".2");
    EXPECT_EQ(pricing.Description.text(), "Paint") << "a field not changed stays";
    EXPECT_EQ(shown(), before) << "nothing saved yet";

    // The system saved by the catalogue's command: the report shown is made again.
    runtime->input([&] {
        (void)pricing::catalogue().saveSystem([&](pricing::SystemData& system) {
            pricing::SaveOutcome out;
            if (pricing::writeSystemFile(projectFolder + "Systems/Paint.sys", system) != files::kOk)
                out.failed.push_back("Paint.sys");
            return out;
        });
    });
    ASSERT_EQ(project("Systems/Paint.sys").substr(0, 17), "Paint\r\nSF\r\n3.00\r\n");
    const std::vector<std::string> afterSystem = shown();
    clickMenu(main().RecapSheet);
    ASSERT_NE(shown(), before) << "the report does not show the change";
    EXPECT_EQ(afterSystem, shown()) << "the report shown was not remade after the system was saved";

    // The same for the markups.
    const std::vector<std::string> beforeMarkups = shown();
    runtime->input([&] {
        (void)pricing::catalogue().saveMarkups([&](const pricing::Markups& rates) {
            std::vector<std::string> lines;
            for (const SharedText& rate : rates) lines.push_back(rate.str());
            return pricing::writeList(projectFolder + "Markups.brevan", lines);
        });
    });
    ASSERT_EQ(project("Markups.brevan").substr(0, 4), ".2\r\n");
    const std::vector<std::string> afterMarkups = shown();
    clickMenu(main().RecapSheet);
    ASSERT_NE(shown(), beforeMarkups) << "the report does not show the change";
    EXPECT_EQ(afterMarkups, shown()) << "the report shown was not remade after the markups were saved";

    // A system read by the catalogue's command: every box of it shows it.
    runtime->input([] { pricing::catalogue().setSystem(pricing::SystemData{"Caulk", "LF", "1.25", "", "", {}}); });
    EXPECT_EQ(pricing.Description.text(), "Caulk");
    EXPECT_EQ(pricing.Units.text(), "LF");
    EXPECT_EQ(pricing.UnitPrice.text(), "1.25");
    EXPECT_EQ(pricing.PricingNotes.text(), "");
}

}  // namespace
}  // namespace brevan::testing
