// The plan window's part in the start-up: its load, its browser folders and
// its Exit in each window mode.
#include <algorithm>

#include "app/app_fixture.h"

namespace brevan::testing {
namespace {

using forms::user::clickMenu;

bool isLoaded(const std::string& name) {
    const auto& loaded = forms::Runtime::current().loadedWindows();
    return std::any_of(loaded.begin(), loaded.end(), [&](forms::Window* w) { return w->name() == name; });
}

using PlanWindow = AppTest;

TEST_F(PlanWindow, ModeOnePlanWindowExitOnlyHidesIt) {
    start();
    ost().show();
    clickMenu(ost().Exit);  // in mode 1 the plan window's Exit stays reachable
    EXPECT_FALSE(ost().visible());
    EXPECT_FALSE(runtime->ended());
}

TEST_F(PlanWindow, ReloadingThePlanWindowOnlyPlacesWindowsAgain) {
    start();
    Reports& reports = forms::form<Reports>();
    runtime->input([&] {
        reports.move(10, 20);
        forms::form<Pricing>().setTop(5);
        state().lineColor = "000255000";
        main().JobID.setText("07-2503001");
    });
    forms::user::closeByTitleBar(ost());
    EXPECT_FALSE(isLoaded("OST"));
    runtime->input([&] { ost().PlanLocation.text(); });
    EXPECT_EQ(reports.left(), 15360 - 9465 - 300);
    EXPECT_EQ(reports.top(), 1653);
    EXPECT_EQ(forms::form<Pricing>().top(), 2512);
    EXPECT_EQ(state().lineColor, "255000000");
    EXPECT_FALSE(state().loadingProjectInfo);
    EXPECT_FALSE(state().placingWindowsOnly);
    EXPECT_EQ(main().JobID.text(), "07-2503001") << "nothing but placement runs";
}

TEST_F(PlanWindow, ThePlanWindowLoadReadsTheBrowserFolders) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    tmp.write("Data/Brevan/Plans/Path.brev", tmp.path() + "Sheets\r\n" + tmp.path() + "Sheets/A\r\n");
    tmp.write("Sheets/A/A101.pdf", "%PDF");
    start();
    // The start-up points the browser at the program folder after the load read it.
    EXPECT_EQ(ost().Dir1.path(), program);
    forms::user::closeByTitleBar(ost());
    runtime->input([&] { ost().Mode.text(); });
    EXPECT_EQ(ost().Dir1.path(), tmp.path() + "Sheets");
    EXPECT_EQ(ost().File1.path(), tmp.path() + "Sheets/A");
}

}  // namespace
}  // namespace brevan::testing
