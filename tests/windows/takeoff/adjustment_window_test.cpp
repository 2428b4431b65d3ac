// The price adjustment window by keys: whole dollars, its file, and never
// another project's amount.
#include "support/app_fixture.h"
#include "support/last_message.h"
#include "windows/takeoff/adjustment_window.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::clickMenu;
using forms::user::type;

// Fixture with two project folders and a jobs list naming both, so rows 0 and 1 of the jobs list
// open 07-2503001 and 07-2503002.
class Adjustment : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
        for (const char* id : {"07-2503001", "07-2503002"})
            std::filesystem::create_directories(data + "Projects/" + id);
        tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n07-2503002   Second\r\n");
    }
    AdjustmentForm& window() { return forms::form<AdjustmentForm>(); }
    // Opens a project as a user does: the Open Project command, then a click on the row in the
    // jobs list.
    void open(int row) {
        clickMenu(main().OpenProject);
        forms::user::clickItem(main().JobsList, row);
    }
};

TEST_F(Adjustment, TypedAmountsAreStoredInWholeDollars) {
    open(0);
    // Each pair is the typed text and the file's contents after Enter. Halves round up: 249.5
    // gives 250 and -75.5 gives -75, while -75.6 gives -76. A leading number before letters is
    // kept, anything that reads as zero or nothing stores 0.00, and 1e99 is held to 2147483647.
    const std::pair<const char*, const char*> cases[] = {
        {"249.5", "250"}, {"249.49", "249"}, {"-75.5", "-75"}, {"-75.6", "-76"}, {"", "0.00"},
        {"0", "0.00"},    {"abc", "0.00"},   {"12abc", "12"},  {"0.00", "0.00"}, {"1e99", "2147483647"},
    };
    for (auto [typed, stored] : cases) {
        clickMenu(main().PriceAdjustment);
        ASSERT_TRUE(window().visible());
        ASSERT_TRUE(window().Adjustment.hasFocus());
        // A backspace starts each case so the amount shown from the last save is not typed onto.
        type(std::string("\b") + typed + "\r");
        EXPECT_EQ(read("Projects/07-2503001/Adjustment.brevan"), std::string(stored) + "\r\n") << typed;
        EXPECT_FALSE(window().visible()) << "Enter hides the window";
    }
}

TEST_F(Adjustment, TheBoxShowsTheOpenProjectsAmountOnly) {
    tmp.write("Data/Brevan/Projects/07-2503001/Adjustment.brevan", "-150\r\n");
    open(0);
    clickMenu(main().PriceAdjustment);
    EXPECT_EQ(window().Adjustment.text(), "-150");
    type("\r");
    open(1);  // a project without an adjustment
    clickMenu(main().PriceAdjustment);
    EXPECT_EQ(window().Adjustment.text(), "") << "not the other project's amount";
    type("\r");
    // Saving the empty box writes 0.00 for this project, as in the empty case above.
    EXPECT_EQ(read("Projects/07-2503002/Adjustment.brevan"), "0.00\r\n");
}

// The lock check: LockedProject (tests/windows/app/locked_project_test.cpp).
TEST_F(Adjustment, TheCommandNeedsAnOpenProject) {
    clickMenu(main().PriceAdjustment);
    EXPECT_FALSE(window().visible());
    EXPECT_TRUE(main().JobsList.visible()) << "no project: the list box shows";
    EXPECT_FALSE(main().JobNFOFrame.visible()) << "and nothing else";
    run([&] { main().JobsList.setVisible(false); });
    open(0);
    // The project number shows the open took before the command is tried again.
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    clickMenu(main().PriceAdjustment);
    EXPECT_TRUE(window().visible());
}

TEST_F(Adjustment, AFailedSaveSaysSo) {
    open(0);
    tmp.write("Data/Brevan/Projects/07-2503001/Adjustment.brevan", "5\r\n");
    ::chmod((data + "Projects/07-2503001/Adjustment.brevan").c_str(), 0444);
    clickMenu(main().PriceAdjustment);
    type("7\r");
    ASSERT_FALSE(messages.texts().empty()) << "the failed save says so";
    EXPECT_EQ(lastMessage(messages), "Could not write " + data + "Projects/07-2503001/Adjustment.brevan.");
    EXPECT_EQ(read("Projects/07-2503001/Adjustment.brevan"), "5\r\n");
}

}  // namespace
}  // namespace brevan::testing
