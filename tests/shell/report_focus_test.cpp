// The report shown is made again after every takeoff entry, on the real Qt
// backend: the keyboard stays with the window the user types in, whatever
// report is shown, so every length typed lands.
#include "platform/forms/user.h"
#include "support/qt_program.h"
#include "model/reports/project_fixture.h"
#include "windows/reports/report_window.h"
#include "windows/takeoff/estimate_window.h"

namespace brevan {
namespace {

class ReportFocus : public testing::QtProgram {
protected:
    // The priced project of the recap tests, its systems in the catalogue
    // too, opened from the list; "AutoUpdate Reports" on.
    void SetUp() override {
        const std::string data = "home/Brevan/";
        reports::fixture::writeProject(tmp, data);
        tmp.write(data + "Jobs.lst", "07-2503001   Harbor School\r\n");
        tmp.write(data + "Descriptions.brevan", "Drywall\r\nPaint\r\nCaulk\r\nSealant\r\n");
        for (const char* system : {"Drywall", "Paint", "Caulk", "Sealant"})
            tmp.write(data + "Systems/" + system + ".sys",
                      tmp.read(data + reports::fixture::kProject + "Systems/" + system + ".sys"));
        writeSettings("1");
        start();
        menu('p', 'o');
        clickRow(backend.widget(main().JobsList), 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
    }
    std::string area() { return tmp.read("home/Brevan/" + reports::fixture::kProject + "ATOs/Lobby.ato"); }
    // Whether the area's rows hold a quantity of `sf` SF.
    bool holds(int sf) {
        std::string quantity(" ");
        quantity.append(std::to_string(sf));
        quantity.append(" SF");
        return area().find(quantity) != std::string::npos;
    }
};

TEST_F(ReportFocus, TwoTakeoffEntriesWithAReportShownBothLand) {
    // Reports > Project Manager > Office Copy, then Estimate > Non Finish
    // Schedule Items, each clicked in the main window's menu.
    backend.input([&] { forms::user::clickMenu(main().oCopy); });
    testing::settle();
    Reports& reports = forms::form<Reports>();
    ASSERT_TRUE(reports.visible());
    backend.input([&] { forms::user::clickMenu(main().NonFinishScheduleItems); });
    testing::settle();
    EstimateForm& areas = forms::form<EstimateForm>();
    ASSERT_TRUE(areas.visible());
    // An area, a system, a height of 10, then two lengths of 5: the Drywall
    // row of 400 SF takes 50 SF twice.
    type("Lobby\rDrywall\r10\r5\r");
    EXPECT_TRUE(holds(450)) << area();
    type("5\r");
    EXPECT_TRUE(holds(500)) << "the second length was lost: " << area();
    EXPECT_TRUE(reports.visible()) << "the report still shows";

    // Whatever report is shown: it is shown from the main window's menu,
    // the user clicks back into the length and types two lengths.
    struct Shown {
        const char* what;
        forms::Menu Brevan::*report;
    };
    const Shown cases[] = {
        {"the field copy", &Brevan::fCopy},
        {"the recap", &Brevan::RecapSheet},
        {"the quantities", &Brevan::Quantities},
        {"the breakdown", &Brevan::BreakDown},
        {"the bill of materials", &Brevan::BillOfMaterial},
        {"the office copy", &Brevan::oCopy},
    };
    int quantity = 500;
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.what);
        backend.input([&] { forms::user::clickMenu(main().*c.report); });
        testing::settle();
        ASSERT_TRUE(reports.visible());
        // (a click into a window activates it, as a window manager does)
        backend.windowWidget(areas)->activateWindow();
        testing::settle();
        click(backend.widget(areas.eLength));
        type("5\r");
        quantity += 50;
        EXPECT_TRUE(holds(quantity)) << area();
        type("5\r");
        quantity += 50;
        EXPECT_TRUE(holds(quantity)) << "the second length was lost: " << area();
    }
}

}  // namespace
}  // namespace brevan
