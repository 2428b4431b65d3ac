// The plan browser and the plan menus: " &Files", the folder and file
// lists, the remembered folders in "Plans/Path.brev", "&Save", "&Print" and
// the viewer's information.
#include <clocale>
#include <sstream>

#include "support/app_fixture.h"
#include "support/last_message.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::doubleClick;
using forms::user::doubleClickItem;
using forms::user::focus;
using forms::user::pressEnter;
using forms::user::type;

class PlanBrowser : public AppTest {
protected:
    PlanBrowser() { useViewerOf(14); }
    void startIn(const std::string& mode, bool withProject = true) {
        writeSettingsFor(data, mode);
        tmp.write("Sheets/North/A101.pdf", "%PDF");
        tmp.write("Sheets/North/A102.pdf", "%PDF");
        tmp.write("Sheets/North/Specs.txt", "not a plan");
        std::filesystem::create_directories(data + "Plans");
        start();
        if (!withProject) return;
        for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
            std::filesystem::create_directories(data + "Projects/07-2503001" + sub);
        tmp.write("Data/Brevan/Jobs.lst", "07-2503001   First\r\n");
        clickMenu(mode == "2" ? ost().OpenProject : main().OpenProject);
        clickItem(main().JobsList, 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
        run([&] { ost().show(); });
    }
    void SetUp() override { startIn("2"); }
    // Opens the browser and goes to the folder of the sheets.
    void browseSheets() {
        clickMenu(ost().Files);
        ASSERT_TRUE(ost().Frame1.visible());
        run([&] { ost().Dir1.setPath(tmp / "Sheets/North"); });
        ASSERT_EQ(ost().File1.listCount(), 3) << "every file is listed";
    }
    viewer::HeadlessPlanView& view() { return *static_cast<viewer::HeadlessPlanView*>(ost().Plotik()); }
    std::string marked(const std::string& name) { return data + "Projects/07-2503001/Plans/" + name; }
};

TEST_F(PlanBrowser, FilesAndADoubleClickOnThePlanLocationShowTheBrowser) {
    EXPECT_FALSE(ost().Frame1.visible());
    clickMenu(ost().Files);
    EXPECT_TRUE(ost().Frame1.visible());
    clickMenu(ost().Files);
    EXPECT_FALSE(ost().Frame1.visible());
    doubleClick(ost().PlanLocation);
    EXPECT_TRUE(ost().Frame1.visible());
}

TEST_F(PlanBrowser, AClickedFileIsOpenedAndTheFoldersAreRememberedExactly) {
    browseSheets();
    clickItem(ost().File1, 0);
    EXPECT_EQ(view().openedPath, tmp / "Sheets/North/A101.pdf");
    EXPECT_EQ(ost().PlanLocation.text(), marked("A101-Marked.pdf")) << "the project's plan";
    EXPECT_FALSE(ost().Frame1.visible());
    EXPECT_EQ(ost().ProjectName.text(), "First");
    EXPECT_EQ(ost().activeControl(), &ost().PlanLocation);
    EXPECT_EQ(read("Plans/Path.brev"), tmp / "Sheets/North" + "\r\n" + tmp / "Sheets/North" + "\r\n");

    // The folder list's click moves the file list only.
    clickMenu(ost().Files);
    run([&] { ost().Dir1.setPath(tmp / "Sheets"); });
    clickItem(ost().Dir1, 0);
    EXPECT_EQ(ost().File1.path(), tmp / "Sheets/North");
    EXPECT_EQ(ost().Dir1.path(), tmp / "Sheets");
    clickItem(ost().File1, 1);
    EXPECT_EQ(read("Plans/Path.brev"), tmp / "Sheets" + "\r\n" + tmp / "Sheets/North" + "\r\n");

    // The next load of the window goes back to them.
    forms::user::closeByTitleBar(main());
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    writeSettingsFor(data, "1");
    start();
    forms::user::closeByTitleBar(ost());
    run([&] { ost().Mode.text(); });
    EXPECT_EQ(ost().Dir1.path(), tmp / "Sheets");
    EXPECT_EQ(ost().File1.path(), tmp / "Sheets/North");
}

// The click puts the browser away, so the second press of a double click
// finds no list: a double click opens the plan as a click does.
TEST_F(PlanBrowser, ADoubleClickedFileIsOpenedAsAClickedOne) {
    browseSheets();
    doubleClickItem(ost().File1, 1);
    EXPECT_EQ(view().openedPath, tmp / "Sheets/North/A102.pdf");
    EXPECT_EQ(ost().PlanLocation.text(), marked("A102-Marked.pdf"));
    EXPECT_FALSE(ost().Frame1.visible());
}

// A plan named outside ASCII ("Plän ü.pdf", its name in UTF-8 on disk):
// listed by the browser as it is named, opened from the list and from the
// plan location typed, and copied into the project under its own name.
TEST_F(PlanBrowser, APlanNamedOutsideAsciiIsListedOpenedAndCopiedByItsName) {
    const std::string folder = tmp / "Sheets/Pl\xE4ne";  // the program's text
    const std::string plan = folder + "/Pl\xE4n \xFC.pdf";
    tmp.write("Sheets/Pl\xC3\xA4ne/Pl\xC3\xA4n \xC3\xBC.pdf", "%PDF");  // UTF-8 on disk
    clickMenu(ost().Files);
    run([&] { ost().Dir1.setPath(tmp / "Sheets"); });
    ASSERT_EQ(ost().Dir1.listCount(), 2);
    EXPECT_EQ(ost().Dir1.list(1), folder);
    clickItem(ost().Dir1, 1);
    EXPECT_EQ(ost().File1.path(), folder);
    ASSERT_EQ(ost().File1.listCount(), 1);
    EXPECT_EQ(ost().File1.list(0), "Pl\xE4n \xFC.pdf");
    clickItem(ost().File1, 0);
    EXPECT_EQ(view().openedPath, plan);
    EXPECT_EQ(ost().PlanLocation.text(), marked("Pl\xE4n \xFC-Marked.pdf"));
    EXPECT_EQ(tmp.read("Data/Brevan/Projects/07-2503001/Plans/Pl\xC3\xA4n \xC3\xBC-Marked.pdf"), "%PDF")
        << "the project's marked copy, its name in UTF-8";
    EXPECT_FALSE(tmp.exists("Data/Brevan/Projects/07-2503001/Plans/Pl\xE4n \xFC-Marked.pdf"));
    EXPECT_NE(read("Projects/07-2503001/JobNFO.brevan").find(marked("Pl\xE4n \xFC-Marked.pdf")), std::string::npos);
    EXPECT_EQ(read("Plans/Path.brev"), tmp / "Sheets" + "\r\n" + folder + "\r\n") << "as the program writes text";

    // typed into "Plan Location", with no project open: no copy is made
    clickMenu(ost().ClearProject);
    view().openedPath.clear();
    focus(ost().PlanLocation);
    run([&] { ost().PlanLocation.selectAll(); });
    type(plan);
    pressEnter();
    EXPECT_EQ(view().openedPath, plan);
    EXPECT_EQ(ost().PlanLocation.text(), plan);
    EXPECT_TRUE(messages.texts().empty()) << lastMessage(messages);
}

TEST_F(PlanBrowser, SaveWritesTheMarkedPlanIntoTheProjectAndPrintPrintsIt) {
    browseSheets();
    clickItem(ost().File1, 0);
    std::filesystem::remove_all(data + "Projects/07-2503001/Plans");
    clickMenu(ost().Save);
    ASSERT_EQ(view().savedPaths, std::vector<std::string>{marked("A101-Marked.pdf")});
    EXPECT_TRUE(std::filesystem::is_directory(data + "Projects/07-2503001/Plans")) << "made when missing";
    EXPECT_EQ(ost().PlanLocation.text(), marked("A101-Marked.pdf"));
    EXPECT_NE(read("Projects/07-2503001/JobNFO.brevan").find(marked("A101-Marked.pdf")), std::string::npos);
    clickMenu(ost().Print);
    EXPECT_EQ(view().printouts(), 1);
}

TEST_F(PlanBrowser, AMarkedPlanWhosePlansFolderCannotBeMadeIsReportedAndNotSaved) {
    browseSheets();
    clickItem(ost().File1, 0);
    std::filesystem::remove_all(data + "Projects/07-2503001/Plans");
    tmp.write("Data/Brevan/Projects/07-2503001/Plans", "in the way");
    clickMenu(ost().Save);
    run([&] { ost().SaveIt(); });
    EXPECT_TRUE(view().savedPaths.empty());
    ASSERT_GE(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown().back().text, "Could not create the folder " + data + "Projects/07-2503001/Plans.");
}

TEST_F(PlanBrowser, TheInformationMenuShowsTheViewersText) {
    run([&] { view().setInfoText("Brevan plan viewer"); });
    clickMenu(ost().Spacer1);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().back().text, "Brevan plan viewer");
}

// The project records the plan chosen as its marked copy; reopened before
// any mark, it shows that copy, made when the plan was chosen.
TEST_F(PlanBrowser, AProjectReopenedBeforeItsFirstMarkShowsItsPlan) {
    tmp.write("Sheets/North/A102.pdf", "%PDF A102");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"chosen in the browser",
         [&] {
             browseSheets();
             clickItem(ost().File1, 1);
         }},
        {"typed into the plan location",
         [&] {
             focus(ost().PlanLocation);
             run([&] { ost().PlanLocation.setText(""); });
             type(tmp / "Sheets/North/A102.pdf");
             pressEnter();
         }},
    };
    for (const auto& [way, choose] : ways) {
        std::filesystem::remove(marked("A102-Marked.pdf"));
        choose();
        EXPECT_EQ(view().openedPaths.back(), tmp / "Sheets/North/A102.pdf") << way;
        EXPECT_EQ(ost().PlanLocation.text(), marked("A102-Marked.pdf")) << way;
        EXPECT_EQ(read("Projects/07-2503001/Plans/A102-Marked.pdf"), "%PDF A102") << way << ": the copy is there";
        clickMenu(ost().OpenProject);
        clickItem(main().JobsList, 0);
        EXPECT_EQ(view().openedPath, marked("A102-Marked.pdf")) << way << ": the project's plan, not the blank one";
        EXPECT_EQ(ost().PlanLocation.text(), marked("A102-Marked.pdf")) << way;
        run([&] { view().openFile(program + "/Blank.pdf", ""); });
    }
    // a marked copy already there (another copy of the program made it) stays
    tmp.write("Data/Brevan/Projects/07-2503001/Plans/A102-Marked.pdf", "%PDF marks");
    browseSheets();
    clickItem(ost().File1, 1);
    EXPECT_EQ(read("Projects/07-2503001/Plans/A102-Marked.pdf"), "%PDF marks");
}

// A plan of two extensions (or a copy of a copy) has one marked copy: the
// copy written is the one recorded as line 10 of the project's information,
// shown, and opened when the project is opened again.
TEST_F(PlanBrowser, APlanOfTwoExtensionsIsFoundAgainAsItsMarkedCopy) {
    const std::pair<const char*, const char*> plans[] = {
        {"A.PDF.pdf", "A-Marked.pdf"},
        {"Sheet.pdf.PDF", "Sheet-Marked.pdf"},
        {"B.pdf-Marked.pdf", "B-Marked.pdf"},
        {"A-marked.pdf", "A-marked-Marked.pdf"},
    };
    for (const auto& [plan, copy] : plans) {
        tmp.write(std::string("Sheets/") + plan, std::string("%PDF ") + plan);
        focus(ost().PlanLocation);
        run([&] { ost().PlanLocation.setText(""); });
        type(tmp / "Sheets" + "/" + plan);
        pressEnter();
        EXPECT_EQ(read(std::string("Projects/07-2503001/Plans/") + copy), std::string("%PDF ") + plan)
            << plan << ": the copy written";
        std::vector<std::string> lines;
        std::istringstream info(read("Projects/07-2503001/JobNFO.brevan"));
        for (std::string line; std::getline(info, line);) lines.push_back(line.substr(0, line.find('\r')));
        ASSERT_GE(lines.size(), 10u) << plan;
        EXPECT_EQ(lines[9], marked(copy)) << plan << ": the copy recorded";
        EXPECT_EQ(ost().PlanLocation.text(), marked(copy)) << plan;

        run([&] { view().openFile(program + "/Blank.pdf", ""); });
        clickMenu(ost().OpenProject);
        clickItem(main().JobsList, 0);
        EXPECT_EQ(view().openedPath, marked(copy)) << plan << ": the copy opened again";
        EXPECT_EQ(ost().PlanLocation.text(), marked(copy)) << plan;
    }
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data + "Projects/07-2503001/Plans"))
        copies += entry.path().string().ends_with(".pdf") ? 1 : 0;
    EXPECT_EQ(copies, 4u) << "one copy a plan, none under another name";
}

// Plans of any name, typed into "Plan Location" or picked in the browser:
// each opens by its name on disk, its marked copy takes that name, the
// box, the list and line 10 of the project's information name it as it is
// (no "?" anywhere), and the project opens it again. In any locale.
TEST_F(PlanBrowser, APlanOfAnyNameOpensAndIsCopiedUnderItsOwnName) {
    struct Plan {
        const char* onDisk;  // UTF-8
        const char* text;    // in the program's text
        bool fits;           // its line one byte a character
    };
    const Plan plans[] = {
        {"\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3", "\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3", false},
        {"\xCE\x9A\xCE\xAC\xCF\x84\xCE\xBF\xCF\x88\xCE\xB7 \xE5\xB9\xB3\xE9\x9D\xA2",
         "\xCE\x9A\xCE\xAC\xCF\x84\xCE\xBF\xCF\x88\xCE\xB7 \xE5\xB9\xB3\xE9\x9D\xA2", false},
        {"Grundri\xC3\x9F K\xC3\xBC"
         "che",
         "Grundri\xDF K\xFC"
         "che",
         true},
        {"Plan \xE2\x82\xAC", "Plan \x80", true},
    };
    int round = 0;  // a folder of its own for each round: the browser lists it afresh
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        for (const Plan& plan : plans) {
            for (const char* way : {"typed", "picked in the browser"}) {
                SCOPED_TRACE(std::string(locale) + ", " + way + ": " + plan.onDisk);
                const std::string folder = "Named" + std::to_string(++round);
                std::filesystem::remove_all(data + "Projects/07-2503001/Plans");
                std::filesystem::create_directories(data + "Projects/07-2503001/Plans");
                tmp.write(folder + "/" + plan.onDisk + ".pdf", "%PDF named");
                const std::string path = tmp / folder + "/" + plan.text + ".pdf";
                const std::string copy = marked(std::string(plan.text) + "-Marked.pdf");
                if (std::string(way) == "typed") {
                    focus(ost().PlanLocation);
                    run([&] { ost().PlanLocation.setText(""); });
                    type(path);
                    pressEnter();
                } else {
                    clickMenu(ost().Files);
                    run([&] { ost().Dir1.setPath(tmp / folder); });
                    ASSERT_EQ(ost().File1.listCount(), 1);
                    EXPECT_EQ(ost().File1.list(0), std::string(plan.text) + ".pdf") << "listed by its name";
                    clickItem(ost().File1, 0);
                }
                EXPECT_EQ(view().openedPath, path);
                EXPECT_EQ(tmp.read("Data/Brevan/Projects/07-2503001/Plans/" + std::string(plan.onDisk) + "-Marked.pdf"),
                          "%PDF named")
                    << "the copy under the plan's name on disk";
                for (const auto& entry : std::filesystem::directory_iterator(data + "Projects/07-2503001/Plans"))
                    EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path();
                EXPECT_EQ(ost().PlanLocation.text(), copy);
                const std::string info = read("Projects/07-2503001/JobNFO.brevan");
                EXPECT_NE(info.find("\r\n" + (plan.fits ? copy : files::systemName(copy)) + "\r\n"), std::string::npos)
                    << info;
                run([&] { view().openFile(program + "/Blank.pdf", ""); });
                clickMenu(ost().OpenProject);
                clickItem(main().JobsList, 0);
                EXPECT_EQ(view().openedPath, copy) << "opened again";
                EXPECT_EQ(ost().PlanLocation.text(), copy);
            }
        }
    }
    std::setlocale(LC_ALL, "C");
}

// Letters the program's text cannot hold: "Plan Location" takes them, typed
// or pasted, as the name on disk; every other box refuses them, a paste
// holding one is not taken at all, and one message names them.
TEST_F(PlanBrowser, ALetterABoxCannotKeepIsRefusedAndAPathTakesIt) {
    const std::u32string plan = U"\u5E73\u9762\u56F3";
    const std::string onDisk = "\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3";
    tmp.write("Named/" + onDisk + ".pdf", "%PDF named");
    for (const char* way : {"typed", "pasted"}) {
        SCOPED_TRACE(way);
        std::filesystem::remove_all(data + "Projects/07-2503001/Plans");
        std::filesystem::create_directories(data + "Projects/07-2503001/Plans");
        focus(ost().PlanLocation);
        run([&] { ost().PlanLocation.setText(tmp / "Named/"); });
        run([&] { ost().PlanLocation.setSelStart(static_cast<int>(ost().PlanLocation.text().size())); });
        if (std::string(way) == "typed")
            forms::user::typeCharacters(plan + U".pdf");
        else
            forms::user::pasteCharacters(plan + U".pdf");
        EXPECT_EQ(ost().PlanLocation.text(), tmp / "Named/" + onDisk + ".pdf");
        pressEnter();
        EXPECT_EQ(view().openedPath, tmp / "Named/" + onDisk + ".pdf");
        EXPECT_EQ(tmp.read("Data/Brevan/Projects/07-2503001/Plans/" + onDisk + "-Marked.pdf"), "%PDF named");
        EXPECT_TRUE(messages.shown().empty());
    }

    // A name box: nothing of "\u03A9 Wall" pasted, "\u017B\u00F3\u0142\u0107" typed keeps "\u00F3" only.
    forms::TextBox& box = ost().ProjectName;
    focus(box);
    run([&] { box.setText(""); });
    forms::user::pasteCharacters(U"\u03A9 Wall");
    EXPECT_EQ(box.text(), "") << "a paste holding a letter the box cannot keep is not taken";
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("\"\xCE\xA9\""), std::string::npos) << messages.shown()[0].text;
    forms::user::typeCharacters(U"\u017B\u00F3\u0142\u0107\u0142");
    EXPECT_EQ(box.text(), "\xF3");
    ASSERT_EQ(messages.shown().size(), 4u) << "one message for each letter typed, each named once";
    EXPECT_NE(messages.shown()[1].text.find("\"\xC5\xBB\""), std::string::npos) << messages.shown()[1].text;
    forms::user::typeCharacters(U"\u0142");
    forms::user::typeCharacters(U"\u0107");
    EXPECT_EQ(messages.shown().size(), 4u) << "each letter named once while the box has the focus";
    EXPECT_EQ(box.text(), "\xF3");
}

// A project that names its plan where it lies (brought from elsewhere, or
// recorded before its copy could be made) never records a copy that is not
// there, so a reopened project never loses its plan.
TEST_F(PlanBrowser, APlanRecordedWithoutItsMarkedCopyIsNotRenamedToIt) {
    tmp.write("Sheets/North/A102.pdf", "%PDF A102");
    browseSheets();
    clickItem(ost().File1, 1);
    std::filesystem::remove(marked("A102-Marked.pdf"));
    std::string info = read("Projects/07-2503001/JobNFO.brevan");
    const std::size_t at = info.find(marked("A102-Marked.pdf"));
    ASSERT_NE(at, std::string::npos) << info;
    info.replace(at, marked("A102-Marked.pdf").size(), tmp / "Sheets/North/A102.pdf");
    tmp.write("Data/Brevan/Projects/07-2503001/JobNFO.brevan", info);
    // And the copy cannot be made: a file stands where its folder would be.
    std::filesystem::remove_all(data + "Projects/07-2503001/Plans");
    tmp.write("Data/Brevan/Projects/07-2503001/Plans", "in the way");
    for (int time = 1; time <= 2; ++time) {
        clickMenu(ost().OpenProject);
        clickItem(main().JobsList, 0);
        // The plan, or its copy made now: never the blank plan, and the
        // project records a file that is there.
        EXPECT_EQ(tmp.read(view().openedPath.substr(tmp.path().size())), "%PDF A102") << "opening " << time;
        EXPECT_TRUE(std::filesystem::exists(ost().PlanLocation.text())) << "opening " << time;
        EXPECT_NE(read("Projects/07-2503001/JobNFO.brevan").find(ost().PlanLocation.text()), std::string::npos)
            << "opening " << time;
    }
}

class PlanBrowserNoProject : public PlanBrowser {
protected:
    void SetUp() override { startIn("2", false); }
};

TEST_F(PlanBrowserNoProject, SaveWithNoProjectGoesUnderUnknownJobId) {
    browseSheets();
    clickItem(ost().File1, 0);
    EXPECT_EQ(view().openedPath, tmp / "Sheets/North/A101.pdf");
    clickMenu(ost().Save);
    const std::string path = data + "Projects/Unknown Job ID/Plans/A101-Marked.pdf";
    EXPECT_EQ(view().savedPaths, std::vector<std::string>{path});
    EXPECT_EQ(ost().PlanLocation.text(), path);
    EXPECT_TRUE(std::filesystem::is_directory(data + "Projects/Unknown Job ID/Plans")) << "made for the save";
    EXPECT_TRUE(messages.texts().empty());
}

// Where the folder cannot be made, the save says that the file could not be
// written, and writes nothing.
TEST_F(PlanBrowserNoProject, SaveWithNoProjectWhereItsFolderCannotBeMadeSaysSo) {
    tmp.write("Data/Brevan/Projects/Unknown Job ID", "a file where the folder goes");
    browseSheets();
    clickItem(ost().File1, 0);
    clickMenu(ost().Save);
    const std::string path = data + "Projects/Unknown Job ID/Plans/A101-Marked.pdf";
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(lastMessage(messages), "Could not write " + path + ".");
    EXPECT_TRUE(view().savedPaths.empty());
    EXPECT_EQ(ost().PlanLocation.text(), tmp / "Sheets/North/A101.pdf");
    EXPECT_EQ(read("Projects/Unknown Job ID"), "a file where the folder goes");
}

class PlanBrowserModeOne : public PlanBrowser {
protected:
    void SetUp() override { startIn("1"); }
};

TEST_F(PlanBrowserModeOne, AChosenFileOpensNothing) {
    const std::vector<std::string> before = view().openedPaths;
    browseSheets();
    clickItem(ost().File1, 0);
    EXPECT_EQ(view().openedPaths, before);
    EXPECT_TRUE(exists("Plans/Path.brev"));
}

}  // namespace
}  // namespace brevan::testing
