// The bottom-line items window by keys and clicks.
#include "support/app_fixture.h"
#include "windows/takeoff/bottom_line_window.h"

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::type;

// Fixture opening the first project; items() reads that project's oItems.brevan, where each line
// is a name and a price padded so the price ends in column 30.
class BottomLineItems : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
        openFirstProject();
    }
    BottomLine& window() { return forms::form<BottomLine>(); }
    void openItems() {
        clickMenu(main().BottomLineItems);
        ASSERT_TRUE(window().visible());
        ASSERT_TRUE(window().Item.hasFocus());
    }
    std::string items() { return read("Projects/07-2503001/oItems.brevan"); }
};

TEST_F(BottomLineItems, PricesEndInColumnThirtyAndReplaceTheirLine) {
    openItems();
    type("Permit\r12.5\r");
    // Worked: "Permit" is 6 characters, then 19 blanks, then "12.50" at 5 characters, ending at
    // 30. The price 12.5 is written with two decimals.
    EXPECT_EQ(items(), "Permit" + std::string(19, ' ') + "12.50\r\n");
    EXPECT_EQ(read("Items.brevan"), " Permit\r\n") << "a new name is known with a leading blank";
    EXPECT_TRUE(window().Item.hasFocus());
    EXPECT_EQ(window().Item.text(), "");
    type("Permit\r1000\r");
    // A second price for the same name rewrites its line: 6 + 17 + 7 for "1000.00" still makes 30.
    EXPECT_EQ(items(), "Permit" + std::string(17, ' ') + "1000.00\r\n") << "replaced in place";
    // A comma stays inside a name, .05 keeps no leading zero, and a price of abc is stored as
    // 0.00.
    type("Cleanup, final\r.05\rBond\rabc\r");
    EXPECT_EQ(items(), "Permit" + std::string(17, ' ') + "1000.00\r\n" + "Cleanup, final" + std::string(13, ' ') +
                           ".05\r\nBond" + std::string(22, ' ') + "0.00\r\n");
    type("\r");  // an empty name leaves
    EXPECT_FALSE(window().visible());

    // Shown again, both lists come back from their files; the comma stays in its name.
    openItems();
    ASSERT_EQ(window().oiList.listCount(), 3);
    EXPECT_EQ(window().oiList.list(1), "Cleanup, final" + std::string(13, ' ') + ".05");
    ASSERT_EQ(window().ItemList.listCount(), 4);
    EXPECT_EQ(window().ItemList.list(0), "Permit") << "read back without the blank";
    EXPECT_EQ(window().ItemList.list(1), "Permit") << "the second addition of the same showing";
    EXPECT_EQ(window().ItemList.list(2), "Cleanup, final");
}

TEST_F(BottomLineItems, OneClickOnALinePicksItUp) {
    openItems();
    // Two lines, Permit then Bond, so list rows 0 and 1 are known.
    type("Permit\r12.5\rBond\r300\r");
    // A single click fills both boxes from the line and puts the focus on the price.
    clickItem(window().oiList, 0);
    EXPECT_EQ(window().Item.text(), "Permit");
    EXPECT_EQ(window().iPrice.text(), "12.50");
    clickItem(window().oiList, 1);
    EXPECT_EQ(window().Item.text(), "Bond");
    EXPECT_EQ(window().iPrice.text(), "300.00");
    EXPECT_TRUE(window().iPrice.hasFocus());
}

TEST_F(BottomLineItems, ALineIsPickedForANewPriceOrDeleted) {
    openItems();
    type("Permit\r12.5\rBond\r300\r");
    // Selecting without an event first means the click below lands on a line already selected.
    run([&] { window().oiList.selectSilently(1); });
    forms::user::click(window().oiList);  // a left click on the selected line
    EXPECT_EQ(window().Item.text(), "Bond");
    EXPECT_EQ(window().iPrice.text(), "300.00");
    EXPECT_TRUE(window().iPrice.hasFocus());
    // The backspace clears the shown price before 450 is typed; the list line keeps its column-30
    // end, 4 + 20 + 6.
    type("\b450\r");
    EXPECT_EQ(window().oiList.list(1), "Bond" + std::string(20, ' ') + "450.00");

    run([&] { window().oiList.selectSilently(0); });
    // The right click opens the EditList menu on the selected line, row 0 (Permit).
    forms::user::rightClick(window().oiList);
    ASSERT_TRUE(window().EditList.visible());
    clickItem(window().EditList, 0);  // Delete Item
    EXPECT_FALSE(window().EditList.visible());
    EXPECT_EQ(items(), "Bond" + std::string(20, ' ') + "450.00\r\n");
}

// The lock check: LockedProject (tests/windows/app/locked_project_test.cpp).
TEST_F(BottomLineItems, TheCommandToggles) {
    openItems();
    // The same command while the window shows hides it.
    clickMenu(main().BottomLineItems);
    EXPECT_FALSE(window().visible());
    // Clearing the project leaves no project open for the next command.
    clickMenu(main().ClearProject);
    clickMenu(main().BottomLineItems);
    EXPECT_FALSE(window().visible()) << "no project: nothing";
}

}  // namespace
}  // namespace brevan::testing
