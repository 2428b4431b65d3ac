#include "support/app_fixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/colour.h"
#include "platform/forms/keys.h"

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::focus;
using forms::user::type;

class SettingsWindow : public AppTest {
protected:
    // Starts the program and opens the settings window as its menu does.
    void open() {
        start();
        forms::user::clickMenu(main().Settings1);
        ASSERT_TRUE(settings().visible());
    }
    std::vector<std::string> fileLines() const {
        std::vector<std::string> lines;
        std::string bytes = settingsFile();
        std::size_t start = 0, end;
        while ((end = bytes.find("\r\n", start)) != std::string::npos) {
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
        return lines;
    }
};

TEST_F(SettingsWindow, FirstExitWritesTheDefaults) {
    open();
    click(settings().Command1);
    EXPECT_FALSE(settings().visible());
    std::string expected = "00\r\n\r\n\r\n\r\n" + defaultData + "\r\n\r\n3\r\n1\r\n 1 \r\n3\r\n";
    for (int i = 0; i < 11; ++i) expected += "\r\n";
    EXPECT_EQ(settingsFile(), expected);
}

TEST_F(SettingsWindow, ASettingIsTakenWhenItsBoxIsLeftAndShownWhoeverChangesIt) {
    open();
    focus(settings().EstimatorName);
    type("Kim");
    // (the settings as they stand: a command's read would hand the box over)
    const AppSettings& held = settingsModel().values();
    EXPECT_EQ(held.estimatorName, "") << "typed, not yet taken";
    type("\r");  // Enter leaves the box
    EXPECT_EQ(held.estimatorName, "Kim");
    focus(settings().EstimatorNumber);
    type("4");
    EXPECT_EQ(held.estimatorNumber, "00");
    focus(settings().Telephone);
    EXPECT_EQ(held.estimatorNumber, "04") << "taken as the box made it when left";

    // Changed by a command, not by the window: the window shows it.
    run([] {
        settingsModel().change(Setting::CompanyName, "Acme Walls");
        settingsModel().changeAutoUpdate(0);
    });
    EXPECT_EQ(settings().CompanyName.text(), "Acme Walls");
    EXPECT_EQ(settings().AutoCheck.value(), 0);
    std::vector<Setting> heard;
    Watch watch(settingsModel(), [&](Setting which) { heard.push_back(which); });
    run([] { settingsModel().change(Setting::CompanyName, "Acme Walls"); });  // the same: nothing to tell
    click(settings().Command1);
    watch.forget();
    EXPECT_TRUE(heard.empty()) << "Exit takes what is taken already: nothing changed";
    EXPECT_EQ(fileLines().at(2), "Acme Walls");
}

// Each setting changed by its command, not by the window, shows in its own
// box, and only there.
TEST_F(SettingsWindow, EverySettingChangedByItsCommandShowsInItsBoxOnly) {
    open();
    const auto boxes = [this] {
        Settings& w = settings();
        return std::vector<std::string>{w.EstimatorNumber.text(), w.EstimatorName.text(),
                                        w.CompanyName.text(),     w.Telephone.text(),
                                        w.DataPath.text(),        std::to_string(w.AutoCheck.value())};
    };
    struct Case {
        Setting which;
        std::string text;  // for AutoUpdate, its number
        std::size_t box;   // its place in boxes()
    };
    const Case cases[] = {
        {Setting::EstimatorNumber, "42", 0},
        {Setting::EstimatorName, "Lee Estimator", 1},
        {Setting::CompanyName, "Acme Walls", 2},
        {Setting::Telephone, "555-0199", 3},
        {Setting::DataPath, tmp.path() + "Other/Brevan/", 4},
        {Setting::AutoUpdate, "0", 5},
        {Setting::AutoUpdate, "2", 5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = boxes();
        ASSERT_NE(expected[c.box], c.text) << c.text;
        expected[c.box] = c.text;
        run([&] {
            if (c.which == Setting::AutoUpdate)
                settingsModel().changeAutoUpdate(c.text == "2" ? 2 : 0);
            else
                settingsModel().change(c.which, c.text);
        });
        EXPECT_EQ(boxes(), expected) << c.text;
    }
}

// The plan's line colour and width are settings as the others: a swatch
// clicked or the bar moved is taken by their commands (whoever observes the
// settings hears it), and a command shows in the sample line.
TEST_F(SettingsWindow, TheLineColourAndWidthAreTakenByTheirCommandsAndShowInTheSampleLine) {
    open();
    Settings& s = settings();
    std::vector<Setting> heard;
    Watch watch(settingsModel(), [&heard](Setting which) { heard.push_back(which); });

    click(s.Swatch[1]);  // Green
    click(s.Swatch[2]);  // Blue
    EXPECT_EQ(appSettings().lineColor, "000000255");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Setting::LineColor), 2);

    const int width = s.Line1.borderWidth() == 5 ? 4 : 5;  // within the bar's range, 2 to 6
    forms::user::scrollTo(s.HScroll1, width);
    EXPECT_EQ(appSettings().lineWidth, width);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Setting::LineWidth), 1);

    run([] {
        settingsModel().change(Setting::LineColor, "000255000");
        settingsModel().changeLineWidth(3);
    });
    EXPECT_EQ(s.Line1.borderColor(), packRgb(Rgb{0, 255, 0}));
    EXPECT_EQ(s.Line1.borderWidth(), 3);
    EXPECT_EQ(s.HScroll1.value(), 3);
    watch.forget();

    click(s.Command1);  // Exit Settings writes what the commands took
    const std::vector<std::string> lines = fileLines();
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[5], "000255000");
    EXPECT_EQ(lines[6], "3");
}

TEST_F(SettingsWindow, EnterRingAndEstimatorNumberRules) {
    open();
    Settings& s = settings();
    focus(s.EstimatorNumber);
    type("2a5/0\r");  // letters and signs are dropped
    EXPECT_EQ(s.EstimatorNumber.text(), "99");
    EXPECT_TRUE(s.EstimatorName.hasFocus());
    type("Pat\r");
    EXPECT_TRUE(s.CompanyName.hasFocus());
    type("Acme, Inc. \"Walls\"\r");
    EXPECT_EQ(s.CompanyName.text(), "Acme, Inc. \"Walls\"") << "the name boxes take every key";
    EXPECT_TRUE(s.Telephone.hasFocus());
    type("\r");
    EXPECT_TRUE(s.DataPath.hasFocus());
    EXPECT_EQ(s.DataPath.selLength(), static_cast<int>(s.DataPath.text().size())) << "selects all on focus";
    type("\r");
    EXPECT_TRUE(s.EstimatorNumber.hasFocus());

    type("5\t");
    EXPECT_EQ(s.EstimatorNumber.text(), "05");
    focus(s.EstimatorNumber);
    type("\b\b\t");
    EXPECT_EQ(s.EstimatorNumber.text(), "00");
}

TEST_F(SettingsWindow, DataPathGetsItsBrevanFolderWhenLeft) {
    open();
    Settings& s = settings();
    struct Case {
        std::string typed;  // ending in the key that leaves: Tab or Enter
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {tmp.path() + "Work\t", tmp.path() + "Work/Brevan/", "a Brevan folder is added"},
        {tmp.path() + "work/brevan/\t", tmp.path() + "work/brevan/", "the end is compared without case"},
        {tmp.path() + "Bids\r", tmp.path() + "Bids/Brevan/", "Enter too"},
        {"\b\t", program + "/Brevan/", "a blank box becomes the program folder's Brevan"},
    };
    (void)files::makeFolder(tmp.path() + "Bids");
    for (const Case& c : cases) {
        focus(s.DataPath);
        forms::user::pressKey(forms::keys::Delete);  // the focus selected it all
        type(c.typed);
        EXPECT_EQ(s.DataPath.text(), c.path) << c.why;
        EXPECT_EQ(appSettings().dataPath, c.path) << "the program uses it at once";
    }
    EXPECT_TRUE(files::folderExists(tmp.path() + "Work/Brevan"));
    EXPECT_FALSE(files::folderExists(tmp.path() + "Work/Brevan/Projects")) << "leaving makes the chain only";
    EXPECT_TRUE(files::folderExists(tmp.path() + "Bids/Brevan/Projects")) << "Enter makes the data folders";
}

TEST_F(SettingsWindow, ADataPathTakenIsTheFolderOfTheNextReadAndSave) {
    // Two data folders alike but for their project lists and the price of
    // one material; the project is open from the first when the path changes.
    const std::string other = tmp.path() + "Other/Brevan/";
    const std::string id = "07-2503001";
    for (const std::string& folder : {data, other}) {
        for (const char* sub : {"Systems", "Plans", "Projects/07-2503001/Systems"})
            std::filesystem::create_directories(folder + sub);
        tmp.write(folder.substr(tmp.path().size()) + "Materials.brevan", "Board\r\n");
    }
    tmp.write("Data/Brevan/Jobs.lst", id + "   First\r\n");
    tmp.write("Other/Brevan/Jobs.lst", id + "   First\r\n07-2503002   Second\r\n");
    tmp.write("Data/Brevan/Systems/Board.mat", "Board\r\nBD\r\n12.50\r\n32\r\nupo\r\n400\r\nupm\r\n5\r\n28.00\r\n");
    tmp.write("Other/Brevan/Systems/Board.mat", "Board\r\nBD\r\n99.00\r\n32\r\nupo\r\n400\r\nupm\r\n5\r\n28.00\r\n");
    writeSettingsFor(data, "1");
    start();
    openFirstProject();

    clickMenu(main().Settings1);
    Settings& s = settings();
    focus(s.DataPath);
    forms::user::pressKey(forms::keys::Delete);  // the focus selected it all
    type(other + "\r");
    click(s.Command1);
    EXPECT_EQ(project::openProject().dataFolder(), other) << "the document follows the data path taken";

    // The project list is the new folder's.
    clickMenu(main().OpenProject);
    ASSERT_TRUE(main().JobsList.visible());
    ASSERT_EQ(main().JobsList.listCount(), 2);
    EXPECT_EQ(main().JobsList.list(1), "07-2503002   Second");
    clickItem(main().JobsList, 0);
    ASSERT_EQ(main().JobID.text(), id);

    // A material looked up and a system saved: the new folder's files.
    clickMenu(main().Pricing2);
    Pricing& pricing = forms::form<Pricing>();
    ASSERT_TRUE(pricing.visible());
    focus(pricing.Description);
    type("Wall A\rSF\r\r");
    ASSERT_TRUE(pricing.Material.hasFocus());
    type("Board\r");
    EXPECT_EQ(pricing.Price.text(), "99.00") << "the material file of the data path taken";
    EXPECT_TRUE(tmp.exists("Other/Brevan/Systems/Wall A.sys"));
    EXPECT_TRUE(tmp.exists("Other/Brevan/Projects/07-2503001/Systems/Wall A.sys")) << "the open project's copy";
    EXPECT_FALSE(exists("Systems/Wall A.sys"));
    EXPECT_FALSE(exists("Projects/07-2503001/Systems/Wall A.sys"));
}

TEST_F(SettingsWindow, ExitSettingsMakesTheProgramFoldersDataFolders) {
    open();
    Settings& s = settings();
    runtime->input([&] { s.DataPath.setText(program + "/Brevan/"); });
    click(s.Command1);
    EXPECT_TRUE(files::folderExists(program + "/Brevan/Projects"));
    EXPECT_TRUE(files::folderExists(program + "/Brevan/Plans"));
}

TEST_F(SettingsWindow, ReadsEveryLineBack) {
    writeSettings({"07", "Pat", "Acme", "555-0100", tmp.path() + "Data/Brevan/", "000150000", "5", "1", " 0 ", "4"});
    open();
    Settings& s = settings();
    EXPECT_EQ(s.EstimatorNumber.text(), "07");
    EXPECT_EQ(s.EstimatorName.text(), "Pat");
    EXPECT_EQ(s.CompanyName.text(), "Acme");
    EXPECT_EQ(s.Telephone.text(), "555-0100");
    EXPECT_EQ(s.DataPath.text(), tmp.path() + "Data/Brevan/");
    EXPECT_EQ(appSettings().lineColor, "000150000");
    EXPECT_EQ(state().lineColor, "000150000");
    EXPECT_EQ(s.Line1.borderColor(), forms::colors::rgb(0, 150, 0));
    EXPECT_EQ(s.Line1.borderWidth(), 5);
    EXPECT_EQ(s.HScroll1.value(), 5);
    EXPECT_TRUE(s.Option1.value());
    EXPECT_EQ(s.AutoCheck.value(), 0);
    EXPECT_TRUE(s.Option4.value());
    EXPECT_FALSE(s.Option3.value());

    click(s.Command1);
    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
              (std::vector<std::string>{"07", "Pat", "Acme", "555-0100", tmp.path() + "Data/Brevan/", "000150000", "5",
                                        "1", " 0 ", "4"}));
}

TEST_F(SettingsWindow, OddColourAndWidthLines) {
    struct Case {
        std::string colour, width;
        std::string storedColour;
        forms::Color lineColour;
        int lineWidth, bar;
    };
    const Case cases[] = {
        {"1234", "3", "255000000", forms::colors::rgb(255, 0, 0), 3, 3},
        {"999000000", "3", "999000000", forms::colors::rgb(255, 0, 0), 3, 3},
        {"000000255", "8", "000000255", forms::colors::rgb(0, 0, 255), 8, 2},
        {"000000255", "wide", "000000255", forms::colors::rgb(0, 0, 255), 3, 2},
    };
    for (const auto& c : cases) {
        runtime.reset();
        runtime = std::make_unique<forms::Runtime>();
        writeSettings({"07", "", "", "", tmp.path() + "Data/Brevan/", c.colour, c.width, "1", " 1 ", "3"});
        open();
        EXPECT_EQ(appSettings().lineColor, c.storedColour) << c.colour;
        EXPECT_EQ(state().lineColor, c.storedColour) << c.colour;
        EXPECT_EQ(settings().Line1.borderColor(), c.lineColour) << c.colour;
        EXPECT_EQ(settings().Line1.borderWidth(), c.lineWidth) << c.width;
        EXPECT_EQ(settings().HScroll1.value(), c.bar) << c.width;
    }
}

TEST_F(SettingsWindow, AShortFileReadsFromTheBuffer) {
    // A file that ends after line 5: the colour line reads the data path
    // again (not nine long, so red); width and mode lines read nothing.
    writeSettings({"07", "Pat", "Acme", "555", tmp.path() + "Data/Brevan/"});
    open();
    Settings& s = settings();
    EXPECT_EQ(appSettings().lineColor, "255000000");
    EXPECT_FALSE(s.Option1.value());
    EXPECT_FALSE(s.Option2.value());
    EXPECT_FALSE(s.Option3.value());
    EXPECT_EQ(modeText(), "1") << "the start-up treats no mode as mode 1";
    click(s.Command1);
    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[7], "") << "the mode line keeps its place, empty";
    EXPECT_EQ(lines[8], " 1 ");
    EXPECT_EQ(lines[9], "");
}

TEST_F(SettingsWindow, AFileEndingBeforeTheDataPathNeverLeavesItBlank) {
    writeSettings({"07", "Pat"});
    open();
    EXPECT_EQ(settings().EstimatorName.text(), "Pat");
    EXPECT_EQ(settings().CompanyName.text(), "Pat") << "a read past the end leaves the buffer as it was";
    EXPECT_EQ(settings().DataPath.text(), program + "/");
    EXPECT_TRUE(files::folderExists(program + "/Projects"))
        << "data folders go to the program folder, not the working folder";
}

TEST_F(SettingsWindow, AFileThatCannotBeOpenedChangesNothing) {
    files::makeFolders(program + "/Settings.brevan");  // a folder in the file's place
    open();
    EXPECT_EQ(settings().EstimatorNumber.text(), "00");
    EXPECT_EQ(settings().DataPath.text(), defaultData);
    EXPECT_TRUE(settings().Option1.value());
}

TEST_F(SettingsWindow, AnEmptyDataPathLineReadsAsTheProgramFolder) {
    writeSettings({"07", "", "", "", "", "255000000", "3", "1", " 1 ", "3"});
    open();
    EXPECT_EQ(settings().DataPath.text(), program + "/");
    // Exit Settings stores the program folder, as the saver stores a blank
    // path: the data folder stays where it was.
    click(settings().Command1);
    EXPECT_EQ(fileLines()[4], program + "/");
    EXPECT_EQ(project::openProject().dataFolder(), program + "/");
    EXPECT_FALSE(files::folderExists(program + "/Brevan"));

    // Read back after a restart, the line is no longer blank: like any stored
    // path, Exit Settings then gives it its Brevan folder; so does the box
    // left (a blank line's path, entered and left, too).
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    writeSettings({"07", "", "", "", "", "255000000", "3", "1", " 1 ", "3"});
    open();
    focus(settings().DataPath);
    focus(settings().EstimatorNumber);
    EXPECT_EQ(settings().DataPath.text(), program + "/Brevan/");
    click(settings().Command1);
    EXPECT_EQ(fileLines()[4], program + "/Brevan/");
}

TEST_F(SettingsWindow, TheDataPathReadIsTakenAsStoredOrRefused) {
    // The program starts in a working folder of its own, so that folders a
    // relative path would make there are seen.
    const std::string work = tmp.path() + "work";
    ASSERT_TRUE(std::filesystem::create_directories(work));
    const WorkingFolder inWork(work);
    struct Case {
        std::string line;
        std::string path;   // what the program takes
        std::string saved;  // what Exit Settings stores: the path as the window's rule makes it
        bool refused;
    };
    const Case cases[] = {
        {tmp.path() + "Office/mydata", tmp.path() + "Office/mydata/", tmp.path() + "Office/mydata/Brevan/", false},
        {tmp.path() + "Office/mydata/", tmp.path() + "Office/mydata/", tmp.path() + "Office/mydata/Brevan/", false},
        {tmp.path() + "Office/Brevan", tmp.path() + "Office/Brevan/", tmp.path() + "Office/Brevan/", false},
        {"mydata", defaultData, defaultData, true},
        {"Brevan/", defaultData, defaultData, true},
        {"/", defaultData, defaultData, true},
        {std::string("\x1b[Brevan\x01"), defaultData, defaultData, true},
    };
    for (const Case& c : cases) {
        runtime.reset();
        runtime = std::make_unique<forms::Runtime>();
        messages.clear();
        writeSettingsFor(c.line, "1");
        open();
        EXPECT_EQ(settings().DataPath.text(), c.path) << c.line;
        EXPECT_EQ(appSettings().dataPath, c.path) << c.line;
        EXPECT_TRUE(files::folderExists(c.path + "Projects")) << c.line;
        if (c.refused) {
            ASSERT_EQ(messages.texts().size(), 1u) << "told once: " << c.line;
            EXPECT_EQ(messages.texts()[0], "The data path \"" + c.line +
                                               "\" in Settings.brevan is not a full folder path. The data folder " +
                                               defaultData + " is used instead.");
        } else {
            EXPECT_TRUE(messages.texts().empty()) << c.line;
        }
        EXPECT_TRUE(std::filesystem::is_empty(work)) << "nothing made in the working folder: " << c.line;
        click(settings().Command1);
        EXPECT_EQ(fileLines().at(4), c.saved) << "Exit Settings stores the path as the window's rule makes it";
    }
    EXPECT_FALSE(files::fileExists(tmp.path() + "Office/mydataProject.num"));
    EXPECT_FALSE(files::folderExists(tmp.path() + "Office/mydataProjects"));
}

// A data path typed is held to the rule a line read is. One that is no full
// folder path is refused by every command that takes it (Enter, leaving the
// box, Exit Settings, a command that reads the settings), with the message a
// line read gets: nothing is made of it, the path in force stays and shows
// in the box, and it is never saved. A full path and a blank box are taken
// by their rules.
TEST_F(SettingsWindow, ATypedDataPathThatIsNoFullFolderPathIsRefusedByEveryCommand) {
    // The program works in a folder of its own, so that folders a relative
    // path would make there are seen.
    const std::string work = tmp.path() + "work";
    ASSERT_TRUE(std::filesystem::create_directories(work));
    const WorkingFolder inWork(work);
    const std::vector<PathTaking> ways = typedPathTakings("Create Project", &Brevan::NewProject);
    struct Case {
        std::string typed;
        std::string path;  // the data path in force after it; "" where it is refused
    };
    const Case cases[] = {
        {"abc", ""},
        {"Brevan/", ""},
        {"abc\\Brevan", ""},
        {tmp.path() + "Typed", tmp.path() + "Typed/Brevan/"},
        {"", program + "/Brevan/"},
    };
    for (const PathTaking& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": \"" + c.typed + "\"");
            runtime.reset();
            runtime = std::make_unique<forms::Runtime>();
            messages.clear();
            writeSettingsFor(data, "1");
            open();
            focus(settings().DataPath);
            forms::user::pressKey(forms::keys::Delete);  // the focus selected it all
            type(c.typed);
            way.take();
            const std::string taken = c.path.empty() ? data : c.path;
            EXPECT_EQ(settingsModel().values().dataPath, taken);
            EXPECT_EQ(project::openProject().dataFolder(), taken);
            EXPECT_EQ(settings().DataPath.text(), taken) << "the box shows the path in force";
            if (c.path.empty()) {
                EXPECT_EQ(messages.texts(), std::vector<std::string>{"The data path \"" + c.typed +
                                                                     "\" is not a full folder path. The data folder " +
                                                                     data + " is used instead."});
            } else {
                EXPECT_EQ(messages.texts(), std::vector<std::string>{});
            }
            EXPECT_TRUE(std::filesystem::is_empty(work)) << "nothing made in the working folder";
            if (!settings().visible()) clickMenu(main().Settings1);
            click(settings().Command1);
            EXPECT_EQ(fileLines().at(4), taken) << "saved: the path in force";
        }
    }
}

TEST_F(SettingsWindow, SwatchesSetTheDefaultLineColourOnly) {
    open();
    Settings& s = settings();
    const std::string before = state().lineColor;
    click(s.Swatch[6]);  // Violet
    EXPECT_EQ(appSettings().lineColor, "240150255");
    EXPECT_EQ(s.Line1.borderColor(), forms::colors::rgb(240, 150, 255));
    EXPECT_EQ(s.Swatch[6].backColor(), forms::colors::rgb(220, 150, 255));
    EXPECT_EQ(state().lineColor, before);
    click(s.Swatch[11]);  // Brown
    EXPECT_EQ(appSettings().lineColor, "139069013");
    forms::user::scrollTo(s.HScroll1, 6);
    EXPECT_EQ(s.Line1.borderWidth(), 6);
    click(s.Command1);
    EXPECT_EQ(fileLines()[5], "139069013");
    EXPECT_EQ(fileLines()[6], "6");
}

TEST_F(SettingsWindow, ClosingByTheTitleBarLosesEditsAndRereadsTheFile) {
    writeSettingsFor(tmp.path() + "Data/Brevan/", "1");
    open();
    focus(settings().EstimatorName);
    type("Someone Else");
    forms::user::closeByTitleBar(settings());
    EXPECT_EQ(settings().EstimatorName.text(), "Pat Estimator");
    EXPECT_EQ(settingsFile().substr(0, 4), "07\r\n") << "nothing was saved";
}

// A command reads a setting as its box shows it, the box typed and not yet
// left: the estimator number as typed (one digit shows the settings), a data
// path by the rule of leaving its box (its final "/", its Brevan folder, its
// folders).
TEST_F(SettingsWindow, ACommandReadsWhatIsTypedInASettingsBoxNotYetLeft) {
    struct Case {
        std::string number;  // typed over 07, no Tab
        std::string id;      // the new project's ID
        bool settingsAgain;  // Create shows the settings instead of the information
    };
    const Case cases[] = {{"09", "09-2503001", false}, {"9", "9-2503001", true}};
    for (const Case& c : cases) {
        runtime.reset();
        runtime = std::make_unique<forms::Runtime>();
        writeSettingsFor(data, "1");
        open();
        focus(settings().EstimatorNumber);  // the focus selects it all
        type(c.number);
        forms::user::activate(main());  // a click on the main window leaves no box
        clickMenu(main().NewProject);
        EXPECT_EQ(main().JobID.text(), c.id) << c.number;
        EXPECT_EQ(settings().EstimatorNumber.text(), c.number) << "the box as typed";
        EXPECT_EQ(main().JobNFOFrame.visible(), !c.settingsAgain) << c.number;
        EXPECT_EQ(settings().EstimatorNumber.hasFocus(), c.settingsAgain) << c.number;
    }

    // A data path typed, then a command that reads it: the path as leaving
    // the box makes it, its folders made.
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    writeSettingsFor(data, "1");
    open();
    focus(settings().DataPath);
    forms::user::pressKey(forms::keys::Delete);
    type(tmp.path() + "Deep/Er");
    forms::user::activate(main());
    clickMenu(main().OpenProject);
    EXPECT_EQ(settings().DataPath.text(), tmp.path() + "Deep/Er/Brevan/") << "as leaving the box makes it";
    EXPECT_EQ(project::openProject().dataFolder(), tmp.path() + "Deep/Er/Brevan/");
    EXPECT_TRUE(files::folderExists(tmp.path() + "Deep/Er/Brevan")) << "with its folders";

    // Typed, then a project made: the project is the new folder's.
    std::filesystem::create_directories(tmp.path() + "Other/Brevan/Projects");
    focus(settings().Telephone);
    focus(settings().DataPath);
    forms::user::pressKey(forms::keys::Delete);
    type(tmp.path() + "Other");
    forms::user::activate(main());
    clickMenu(main().NewProject);
    focus(main().JobName);
    type("Harbor View");
    click(main().Command1);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{});
    EXPECT_EQ(tmp.read("Other/Brevan/Jobs.lst"), "07-2503001   Harbor View\r\n");
    EXPECT_TRUE(files::folderExists(tmp.path() + "Other/Brevan/Projects/07-2503001"));
    EXPECT_FALSE(exists("Jobs.lst")) << "nothing in the old data folder";
    EXPECT_FALSE(tmp.exists("OtherJobs.lst")) << "nothing beside the folder";
}

// Closed by its title bar, the window's edits are lost even where they were
// taken: the settings in force are the file's, read again at the next use.
TEST_F(SettingsWindow, ClosedByItsTitleBarTheSettingsInForceAreTheFiles) {
    writeSettingsFor(data, "1");
    open();
    focus(settings().EstimatorNumber);
    type("42\t");
    focus(settings().DataPath);
    forms::user::pressKey(forms::keys::Delete);
    type(tmp.path() + "Other\t");
    ASSERT_EQ(project::openProject().dataFolder(), tmp.path() + "Other/Brevan/") << "taken";
    forms::user::closeByTitleBar(settings());
    EXPECT_EQ(project::openProject().dataFolder(), data) << "the file's at once";
    EXPECT_FALSE(settings().isLoaded());

    // The file changed meanwhile: the next use reads it as it is now.
    writeSettingsFor(data, "1");
    tmp.write("Program/Settings.brevan", "08" + settingsFile().substr(2));
    clickMenu(main().NewProject);
    EXPECT_EQ(main().JobID.text(), "08-2503001");
    EXPECT_TRUE(settings().isLoaded()) << "the next use loaded the window";
    EXPECT_FALSE(settings().visible());
    EXPECT_EQ(settings().EstimatorNumber.text(), "08");
    EXPECT_EQ(settings().DataPath.text(), data);
    EXPECT_EQ(settingsFile().substr(0, 4), "08\r\n") << "nothing was saved";
}

}  // namespace
}  // namespace brevan::testing
