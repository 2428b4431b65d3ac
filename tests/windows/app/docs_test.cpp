/*
 * Tests of the Docs window on the program's start-up. The DocsWindow fixture writes settings with
 * a data folder and a window mode, starts the program and shows Docs through the runtime's input.
 * shownLines reads back every row of DocList, so a test can compare a whole shown topic at once.
 * The topic tests write their topic files under the temporary Program folder before opening. The
 * last test instead reads the real topic files copied beside the program.
 */
#include "support/app_fixture.h"
#include "windows/app/docs_window.h"

namespace brevan::testing {
namespace {

using forms::user::clickItem;
using forms::user::clickMenu;

class DocsWindow : public AppTest {
protected:
    // The mode ("1" or "2") decides which window Exit and the title bar return to: main() for "1",
    // ost() for "2", as the tests below check.
    void open(const std::string& mode = "1") {
        writeSettingsFor(tmp.path() + "Data/Brevan/", mode);
        start();
        runtime->input([] { forms::form<Docs>().show(); });
    }
    Docs& docs() { return forms::form<Docs>(); }
    // Reads through list(i) up to listCount(), so an empty or missing topic file gives an empty
    // vector.
    std::vector<std::string> shownLines() {
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(docs().DocList.listCount()));
        for (int i = 0; i < docs().DocList.listCount(); ++i) lines.push_back(docs().DocList.list(i));
        return lines;
    }
};

TEST_F(DocsWindow, ListsTheTopicsIndentedByLevel) {
    open();
    ASSERT_EQ(docs().MenuList.listCount(), 43);
    EXPECT_EQ(docs().MenuList.list(0), "Mission Statement");
    EXPECT_EQ(docs().MenuList.list(3), "     Open Project");
    EXPECT_EQ(docs().MenuList.list(21), "          Enter Room Finish Schedule");
    EXPECT_EQ(docs().MenuList.list(42), "Exit");
    EXPECT_TRUE(docs().DocText.visible());
    EXPECT_EQ(docs().DocText.text(), "");
    EXPECT_FALSE(docs().DocList.visible());
}

TEST_F(DocsWindow, ShowsATopicLineByLine) {
    // Only these three topics get files; by the expectations below, rows 1, 6 and 27 show them,
    // and row 0 has none.
    tmp.write("Program/Docs/StartDocs.brevan", "Welcome\r\n\r\nSet the estimator number first.\r\n");
    tmp.write("Program/Docs/ProjectInformationDocs.brevan", "Info\n");
    tmp.write("Program/Docs/SettingsDocs.brevan", "");
    open();
    clickItem(docs().MenuList, 1);
    EXPECT_FALSE(docs().DocText.visible());
    EXPECT_TRUE(docs().DocList.visible());
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Welcome", "", "Set the estimator number first."}));
    clickItem(docs().MenuList, 1);  // the same topic again: shown once
    EXPECT_EQ(shownLines().size(), 3u);

    clickItem(docs().MenuList, 0);  // no file: an empty list, shown all the same
    EXPECT_TRUE(shownLines().empty());
    EXPECT_TRUE(docs().DocList.visible());
    clickItem(docs().MenuList, 41);  // an empty file
    EXPECT_TRUE(shownLines().empty());

    clickItem(docs().MenuList, 6);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Info"}));
    clickItem(docs().MenuList, 27);  // the report topic of the same name
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Info"}));
}

TEST_F(DocsWindow, ExitReturnsToTheWindowOfTheMode) {
    open("2");
    clickMenu(docs().ExitDocs);
    EXPECT_FALSE(docs().visible());
    EXPECT_TRUE(ost().visible());
    EXPECT_EQ(forms::Runtime::current().activeWindow(), &ost());
    EXPECT_FALSE(main().visible());
}

TEST_F(DocsWindow, ClosingByTheTitleBarReturnsToo) {
    open("1");
    // A topic is picked first so that DocList shows; DocText being visible after the close means
    // the window was loaded again.
    clickItem(docs().MenuList, 2);
    forms::user::closeByTitleBar(docs());
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(forms::Runtime::current().activeWindow(), &main());
    EXPECT_EQ(docs().DocText.visible(), true) << "loaded afresh";
}

TEST_F(DocsWindow, TheMenuTogglesTheWindow) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    start();
    clickMenu(main().Docs1);
    EXPECT_TRUE(docs().visible());
    clickMenu(main().Docs1);
    EXPECT_FALSE(docs().visible());
}

// Has no fixture: it reads the files from BREVAN_PROGRAM_DIR. The ASSERT ends the test at the
// first topic file that will not open.
TEST(DocsFiles, EveryTopicHasItsFileInTheProgramFolder) {
    // The build copies the topic files next to the program.
    for (const Docs::Topic& t : Docs::kTopics) {
        const std::string path = std::string(BREVAN_PROGRAM_DIR) + "/Docs/" + t.file;
        EXPECT_TRUE(files::fileExists(path)) << t.file;
        files::TextFile f;
        ASSERT_EQ(f.open(path, files::TextFile::Mode::Input), files::kOk) << t.file;
        std::string line;
        int lines = 0;
        while (!f.atEnd() && f.readLine(line) == files::kOk) ++lines;
        EXPECT_GT(lines, 5) << t.file;
    }
}

}  // namespace
}  // namespace brevan::testing
