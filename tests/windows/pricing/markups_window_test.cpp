// The pricing window's markups: the "&Markups" command, the twelve boxes
// with their Enter order, "Exit Markups", and the estimated unit price box.
#include <chrono>
#include <filesystem>

#include "model/project/project_document.h"
#include "support/app_fixture.h"
#include "support/last_message.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickMenu;
using forms::user::type;

// Each test starts the program with settings written for the data folder and no project open, so
// Markups.brevan is read and written in the data folder until a test opens a project.
class MarkupsWindow : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
    }
    Pricing& pricing() { return forms::form<Pricing>(); }
    // Indexes the MarkupBox array by a pricing::Markup value, so the tests name boxes MOH to MIMU
    // rather than by number.
    forms::TextBox& box(pricing::Markup m) { return pricing().MarkupBox[m]; }
    // The Pricing menu of the main window shows the window; its Markups
    // command shows the frame.
    void openMarkups() {
        // The window is shown from code, then the Markups command is clicked as a user would, and
        // that click is what shows the frame; an ASSERT failing in this helper returns from the
        // helper only.
        run([&] { pricing().show(); });
        clickMenu(pricing().Markups);
        ASSERT_TRUE(pricing().MarkupsFrame.visible());
    }
    // Builds a file's expected text: every value ends in CRLF, so an empty value is a bare line;
    // lines({".1", ""}) gives ".1\r\n\r\n".
    static std::string lines(std::initializer_list<const char*> values) {
        std::string out;
        for (const char* v : values) out += std::string(v) + "\r\n";
        return out;
    }
};

TEST_F(MarkupsWindow, TheBoxesAndTheirCaptions) {
    const char* captions[] = {"Material Overhead :",    "Material Tax :",    "Material Markup:",
                              "Labor Overhead :",       "Laborl Tax :",      "Labor Markup:",
                              "Bottom Line Overhead :", "Bottom Line Tax :", "Bottom Line Markup :",
                              "Misc. Overhead :",       "Misc. Tax :",       "Misc. Markup:"};
    const char* names[] = {"MOH", "MTX", "MMU", "LOH", "LTX", "LMU", "BLOH", "BLTX", "BLMU", "MIOH", "MITX", "MIMU"};
    // The loop reads captions[i] and names[i] for each of the kMarkupCount boxes, so both arrays
    // list one entry per markup, in box order.
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) {
        EXPECT_EQ(pricing().MarkupLabel[i].caption(), captions[i]);
        EXPECT_EQ(pricing().MarkupBox[i].name(), names[i]);
        EXPECT_EQ(pricing().MarkupBox[i].maxLength(), 5);
    }
    EXPECT_FALSE(pricing().MarkupsFrame.visible()) << "hidden at start";
    EXPECT_EQ(pricing().ExitMarkups.caption(), "Exit Markups");
    EXPECT_EQ(pricing().Label19.caption(), "  Estimated Unit Price");
    // EUP starts locked and hidden; a system begun without a unit price shows it.
    EXPECT_TRUE(pricing().EUP.locked());
    EXPECT_FALSE(pricing().EUP.visible());
}

TEST_F(MarkupsWindow, EnterStoresEveryRateAndMovesOnInACycle) {
    openMarkups();
    EXPECT_TRUE(box(pricing::MOH).hasFocus());
    // Five rates with an Enter after each move the focus from MOH through MTX, MMU, LOH and LTX to
    // LMU, the sixth box.
    type(".10\r.07\r.15\r.2\r.08\r");
    EXPECT_TRUE(box(pricing::LMU).hasFocus());
    // The file holds twelve lines even now: the seven boxes not yet filled are written as empty
    // lines.
    EXPECT_EQ(read("Markups.brevan"), lines({".10", ".07", ".15", ".2", ".08", "", "", "", "", "", "", ""}))
        << "no project open: the data folder's file; reaching LMU stored it too";
    // Seven more rates fill LMU to MIMU; the seventh Enter, in MIMU, wraps the focus back to MOH.
    type(".1\r.05\r.06\r.07\r.01\r.02\r.03\r");
    EXPECT_TRUE(box(pricing::MOH).hasFocus()) << "Enter in MIMU goes back to MOH";
    EXPECT_EQ(read("Markups.brevan"),
              lines({".10", ".07", ".15", ".2", ".08", ".1", ".05", ".06", ".07", ".01", ".02", ".03"}));
    EXPECT_EQ(pricing::catalogue().markups()[pricing::MIMU], ".03");

    // The focus is on MOH again, so this text becomes the first line; substr(0, 5) covers "abc"
    // and its CRLF.
    type("abc\r");
    EXPECT_EQ(read("Markups.brevan").substr(0, 5), "abc\r\n") << "any text is stored as typed";
    click(pricing().ExitMarkups);
    EXPECT_FALSE(pricing().MarkupsFrame.visible());
    EXPECT_TRUE(pricing().visible()) << "the system frame shows, so the window stays";
}

TEST_F(MarkupsWindow, AProjectReadsTheDataFoldersRatesUntilItHasItsOwn) {
    // The data folder's file holds 1 to 12 and the project folder is created empty, so the project
    // starts on these rates and its first Enter writes the project's own file with the other
    // eleven copied.
    tmp.write("Data/Brevan/Markups.brevan", lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    std::filesystem::create_directories(data + "Projects/07-2503001");
    run([&] { main().SetProject("07-2503001"); });
    openMarkups();
    EXPECT_EQ(box(pricing::MIMU).text(), "12");
    type("0\r");
    EXPECT_EQ(read("Projects/07-2503001/Markups.brevan"),
              lines({"0", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(read("Markups.brevan").substr(0, 3), "1\r\n") << "the data folder's copy is kept";

    // A short project file: the rest take its last line.
    tmp.write("Data/Brevan/Projects/07-2503001/Markups.brevan", lines({".1", ".2", ".3", ".4", ".5"}));
    // Five lines for twelve boxes: LTX, the fifth box, takes the fifth line .5, and the seven
    // boxes after it repeat it.
    run([&] { pricing().LoadMarkups(); });
    for (std::size_t i = pricing::LTX; i < pricing::kMarkupCount; ++i) EXPECT_EQ(pricing().MarkupBox[i].text(), ".5");
}

// A load finds the file as the last one left it: still, a rate typed and
// not stored goes back to the file's, and a file changed since is read.
TEST_F(MarkupsWindow, ALoadOfAnUnchangedFileStillSetsBackARateNotStored) {
    const std::string file = data + "Markups.brevan";
    // Written long ago, as such a file is: its times tell it unchanged.
    const auto writtenLongAgo = [&] {
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };
    // Both files in this test have the same size, 1 to 9 and a to i one character each, 10 to 12
    // and jj to ll two each, and both get their time set an hour back, so neither size nor time
    // tells them apart.
    tmp.write("Data/Brevan/Markups.brevan", lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    writtenLongAgo();
    openMarkups();
    EXPECT_EQ(box(pricing::MOH).text(), "1");
    type("9");
    forms::user::focus(box(pricing::MTX));  // the rate is taken as its box is left, not stored
    EXPECT_EQ(pricing::catalogue().markups()[pricing::MOH], "9");
    // Leaving the box put 9 into the catalogue only; the file still holds 1, which this load
    // brings back into both the box and the catalogue.
    run([&] { pricing().LoadMarkups(); });
    EXPECT_EQ(box(pricing::MOH).text(), "1") << "not stored: the file's rate again";
    EXPECT_EQ(pricing::catalogue().markups()[pricing::MOH], "1");

    // The same size, another text, its time set back as well.
    tmp.write("Data/Brevan/Markups.brevan", lines({"a", "b", "c", "d", "e", "f", "g", "h", "i", "jj", "kk", "ll"}));
    writtenLongAgo();
    run([&] { pricing().LoadMarkups(); });
    EXPECT_EQ(box(pricing::MOH).text(), "a");
    EXPECT_EQ(pricing::catalogue().markups()[pricing::MIMU], "ll");
}

TEST_F(MarkupsWindow, TheMarkupsCommandTogglesAndExitHidesAWindowWithoutItsSystemFrame) {
    openMarkups();
    // A second click on the command hides the frame the first click showed; the third shows it
    // again.
    clickMenu(pricing().Markups);
    EXPECT_FALSE(pricing().MarkupsFrame.visible());
    clickMenu(pricing().Markups);
    // With the system frame hidden, Exit Markups hides the whole window, where with it visible
    // only the markups frame goes; the exit also leaves Markups.brevan in the data folder.
    run([&] { pricing().FramePricing.setVisible(false); });
    click(pricing().ExitMarkups);
    EXPECT_FALSE(pricing().visible());
    EXPECT_TRUE(exists("Markups.brevan"));
}

TEST_F(MarkupsWindow, AFailedSaveSaysSoAndKeepsTheOldFile) {
    tmp.write("Data/Brevan/Markups.brevan", lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    ::chmod((data + "Markups.brevan").c_str(), 0444);
    openMarkups();
    // The file is read-only, so the save this Enter starts fails: a message naming the path is
    // shown and the first line stays 1.
    type("9\r");
    EXPECT_EQ(lastMessage(messages), "Could not write " + data + "Markups.brevan.");
    EXPECT_EQ(read("Markups.brevan").substr(0, 3), "1\r\n");
}

TEST_F(MarkupsWindow, TheEstimateReadsTheRatesAgain) {
    tmp.write("Data/Brevan/Markups.brevan", lines({"0.1", "", "", "", "", "", "", "", "", "0.05", "", ""}));
    run([&] {
        // recordsOf turns the twelve fields into one material record; MakeEUP reads the rates from
        // the file at this call, though the markups frame was never opened.
        pricing::catalogue().setRecords(pricing::recordsOf(
            std::vector<std::string>{"Board", "BD", "10", "100", "upo", "50", "upm", "5", "25", "", "", ""}));
        pricing().MakeEUP();
    });
    EXPECT_EQ(pricing().EUP.text(), ".645");
    run([&] {
        // With no material records the estimate is the text 0.
        pricing::catalogue().setRecords({});
        pricing().MakeEUP();
    });
    EXPECT_EQ(pricing().EUP.text(), "0");
}

TEST_F(MarkupsWindow, AnotherProjectOrNoneOpenedElsewhereShowsItsRates) {
    tmp.write("Data/Brevan/Markups.brevan", lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    for (const char* id : {"07-2503001", "07-2503002"}) std::filesystem::create_directories(data + "Projects/" + id);
    // Project 07-2503002 has a one-line file, so all twelve of its boxes show .5; 07-2503001 has
    // none and shows the data folder's rates.
    tmp.write("Data/Brevan/Projects/07-2503002/Markups.brevan", lines({".5"}));
    run([&] { main().SetProject("07-2503001"); });
    openMarkups();
    EXPECT_EQ(box(pricing::MIMU).text(), "12");
    // Opened by the document's command, not by the window.
    run([&] { project::openProject().open(data, "07-2503002"); });
    EXPECT_EQ(box(pricing::MOH).text(), ".5");
    EXPECT_EQ(box(pricing::MIMU).text(), ".5") << "the project's own rates";
    run([&] { project::openProject().close(); });
    EXPECT_EQ(box(pricing::MIMU).text(), "12") << "none open: the data folder's rates";
}

}  // namespace
}  // namespace brevan::testing
