// Opening a project: the document reads it whole and then tells every window,
// so no window shows one project's identifier beside another's information,
// and an open writes nothing.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "model/project/project_document.h"
#include "windows/reports/report_window.h"

namespace brevan::testing {
namespace {

using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::type;

// An information file: identifier, name, bid date, addenda, phase, bid
// items, inclusions, exclusions, architect, then the plan lines (none) and
// the notes.
std::string informationFile(const std::string& id, const std::string& tag) {
    // For a tag such as "Beta" this yields "Beta Hall", "Beta date", "Beta addenda" and so on, the
    // strings the report checks look for; the bid items line is always "Walls", whatever the tag.
    return id + "\r\n" + tag + " Hall\r\n" + tag + " date\r\n" + tag + " addenda\r\n" + tag + " phase\r\nWalls\r\n" +
           tag + " in\r\n" + tag + " out\r\n" + tag + " architect\r\n\r\n\r\n" + tag + " note\r\n";
}

class ProjectOpen : public AppTest {
protected:
    const std::string a = "07-2503001";
    const std::string b = "07-2503002";

    // Settings and the blank PDF are written before start(); each test makes its projects and the
    // Jobs.lst list afterwards, before it opens anything.
    void SetUp() override {
        writeSettingsFor(data, "1");
        tmp.write("Program/Blank.pdf", "%PDF-1.4");
        start();
    }
    void makeProject(const std::string& id, const std::string& tag) {
        // The empty entry makes the project folder itself, so it exists even if every subfolder
        // call were dropped.
        for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
            std::filesystem::create_directories(data + "Projects/" + id + sub);
        tmp.write("Data/Brevan/Projects/" + id + "/JobNFO.brevan", informationFile(id, tag));
    }
    // Entry 0 of the list is a and entry 1 is b; each identifier is followed by three spaces and
    // the name.
    void listBoth() { tmp.write("Data/Brevan/Jobs.lst", a + "   Alpha Hall\r\n" + b + "   Beta Hall\r\n"); }
    // Project > Open Project, then a click on the entry.
    void openFromList(int index) {
        clickMenu(main().OpenProject);
        // ASSERT here only leaves this helper, so a failed check still lets the calling test run
        // on.
        ASSERT_TRUE(main().JobsList.visible());
        clickItem(main().JobsList, index);
    }
    // Each Reporter line is joined with a newline so a single find can search the whole report.
    std::string reportText() {
        std::string text;
        Reports& reports = forms::form<Reports>();
        for (int i = 0; i < reports.Reporter.listCount(); ++i) text += reports.Reporter.list(i) + "\n";
        return text;
    }
    // The eight boxes in a fixed order; bid items are not among them, which is why an empty
    // project compares as its name followed by seven empty strings.
    std::vector<std::string> infoBoxes() {
        return {main().JobName.text(),    main().BidDate.text(),    main().Addenda.text(),   main().Phase.text(),
                main().Inclusions.text(), main().Exclusions.text(), main().Architect.text(), main().Notes.text()};
    }
};

TEST_F(ProjectOpen, TheInformationReportShowsOnlyTheProjectOpenedAnywhere) {
    makeProject(a, "Alpha");
    makeProject(b, "Beta");
    listBoth();
    // With autoUpdate on, the report opened below is expected to follow the later open by itself.
    settingsModel().values().autoUpdate = 1;
    openFromList(0);
    clickMenu(main().ProjectNFO);
    ASSERT_NE(reportText().find("Alpha architect"), std::string::npos) << reportText();

    // A field of A typed and not yet taken (the focus stays in its box).
    clickMenu(main().ProjectInformation);
    // Project Information must leave the focus in the bid date box, so the typed text stays in the
    // box and is never taken.
    ASSERT_TRUE(main().BidDate.hasFocus());
    type("typed for Alpha");

    // B opened by the document's own command, not by the list.
    run([&] { project::openProject().open(data, b); });
    const std::string report = reportText();
    EXPECT_NE(report.find(b), std::string::npos) << report;
    for (const char* beta :
         {"Beta Hall", "Beta date", "Beta phase", "Beta addenda", "Beta in", "Beta out", "Beta architect", "Beta note"})
        EXPECT_NE(report.find(beta), std::string::npos) << beta << "\n" << report;
    // The typed text also contains "Alpha", so this one check already covers both A's stored
    // fields and what was typed.
    EXPECT_EQ(report.find("Alpha"), std::string::npos) << report;
    EXPECT_EQ(report.find("typed for Alpha"), std::string::npos) << report;
    EXPECT_EQ(main().JobID.text(), b);
    EXPECT_EQ(main().BidDate.text(), "Beta date");
    EXPECT_EQ(main().Architect.text(), "Beta architect");
}

TEST_F(ProjectOpen, TheDocumentTellsTheOpenOnceWithEverythingRead) {
    makeProject(a, "Alpha");
    makeProject(b, "Beta");
    // The lock file sits beside the project folders, named by the identifier followed by
    // Locked.brevan, and holds True.
    tmp.write("Data/Brevan/Projects/" + b + "Locked.brevan", "True\r\n");
    listBoth();
    openFromList(0);
    // What an observer finds when it hears of B: B's information and lock.
    std::vector<std::string> seen;
    // The watch records, for each notice, the change kind, the identifier, the bid date and the
    // lock state read from the document at that moment; a notice sent before the read is complete
    // would record stale or empty values.
    project::Watch watch(project::openProject(), [&](const project::Notice& notice) {
        const project::Document& document = project::openProject();
        seen.push_back(std::to_string(static_cast<int>(notice.what)) + " " + document.id() + " " +
                       document.information().bidDate + " " + (document.locked() ? "locked" : "open"));
    });
    openFromList(1);
    ASSERT_FALSE(seen.empty());
    // For example, "<Opened as int> 07-2503002 Beta date locked": B's identifier, its bid date and
    // its lock are all in place at the very first notice.
    EXPECT_EQ(seen.front(), std::to_string(static_cast<int>(project::Change::Opened)) + " " + b + " Beta date locked");
    const std::string opened = std::to_string(static_cast<int>(project::Change::Opened)) + " ";
    // rfind with position 0 is a prefix test; notices of other kinds may come, but exactly one
    // Opened notice must.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [&](const std::string& s) { return s.rfind(opened, 0) == 0; }), 1)
        << "one notice for one open";
}

// The open project is an object of the program's run: what one run opened,
// typed and showed of a project is not there when the program starts again.
TEST_F(ProjectOpen, TheNextRunOfTheProgramStartsWithNoProject) {
    makeProject(a, "Alpha");
    // The ATO file gives the project an area named Lobby for the document to open.
    tmp.write("Data/Brevan/Projects/" + a + "/ATOs/Lobby.ato", "Base\r\n");
    tmp.write("Data/Brevan/Jobs.lst", a + "   Alpha Hall\r\n");
    openFromList(0);
    run([] {
        project::Document& document = project::openProject();
        document.setInformation(project::InfoField::Notes, "typed");
        document.setPlanLocation("/plans/A101.pdf");
        document.setScale(project::Scale{"1/4", "1", "u"});
        document.area().open("Lobby");
    });
    {
        project::Document& first = project::openProject();
        ASSERT_EQ(first.id(), a);
        ASSERT_EQ(first.information().notes, "typed");
        ASSERT_FALSE(first.plan().location.empty());
        ASSERT_EQ(first.plan().scale.paper, "1/4");
        ASSERT_EQ(first.area().name(), "Lobby");
    }

    // Replacing the runtime stands for a new run of the program, so the document fetched next must
    // start empty.
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    project::Document& next = project::openProject();
    EXPECT_EQ(next.id(), "");
    EXPECT_EQ(next.information().jobName, "");
    EXPECT_EQ(next.information().notes, "");
    // informationFile wrote "Walls" as the bid items, so an empty value shows that nothing carried
    // over from the earlier run.
    EXPECT_EQ(next.information().bidItems, "") << "the bid items carry over within a run only";
    EXPECT_TRUE(next.plan() == project::PlanState{})
        << "plan " << next.plan().location << ", scale " << next.plan().scale.paper;
    EXPECT_EQ(next.area().name(), "");
    EXPECT_EQ(next.dataFolder(), defaultData) << "the settings' first data path, until the file is read";
    // Only now are the settings read and the windows shown; the main window must show no project.
    start();
    EXPECT_EQ(main().JobID.text(), "");
    EXPECT_EQ(main().JobName.text(), "");
}

TEST_F(ProjectOpen, OpeningInOnSiteTakeoffWritesNothingOverThePlanState) {
    makeProject(a, "Alpha");
    // The plan lines here hold padded numbers such as " 299 " and "-15 "; the exact comparison
    // below fails if an open rewrites the file, even with the same values reformatted.
    const std::string plan = data + "Projects/" + a + "/Plans/A101-Marked.pdf";
    tmp.write("Data/Brevan/Projects/" + a + "/Plans/A101-Marked.pdf", "%PDF-1.4");
    const std::string stored =
        a + "\r\nAlpha Hall\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + plan +
        "\r\n2/3\r\n3\r\n 299 \r\n-15 \r\n 7.5 \r\n1/4\r\n1\r\n\" =             '\r\n\r\nnote\r\n";
    tmp.write("Data/Brevan/Projects/" + a + "/JobNFO.brevan", stored);
    tmp.write("Data/Brevan/Jobs.lst", a + "   Alpha Hall\r\n");
    openFromList(0);
    EXPECT_EQ(read("Projects/" + a + "/JobNFO.brevan"), stored);
    // Opened again, it still reads as stored.
    openFromList(0);
    EXPECT_EQ(read("Projects/" + a + "/JobNFO.brevan"), stored);
}

TEST_F(ProjectOpen, AListedProjectWithoutItsInformationOpensEmptyNotWithTheLastOnes) {
    makeProject(a, "Alpha");
    // B's folder exists, its information file does not; C's folder is gone.
    std::filesystem::create_directories(data + "Projects/" + b + "/ATOs");
    const std::string c = "07-2503003";
    tmp.write("Data/Brevan/Jobs.lst", a + "   Alpha Hall\r\n" + b + "   Beta Hall\r\n" + c + "   Gamma Hall\r\n");
    openFromList(0);
    ASSERT_EQ(main().Architect.text(), "Alpha architect");

    openFromList(1);
    EXPECT_EQ(main().JobID.text(), b);
    // The name comes from B's list entry; every other box is emptied instead of keeping A's
    // values.
    EXPECT_EQ(infoBoxes(), (std::vector<std::string>{"Beta Hall", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(messages.texts().empty()) << "its folder is there: nothing to say";
    // Exit Project Information writes B's own information, nothing of A's.
    clickMenu(main().ProjectInformation);
    click(main().Command1);
    const std::string written = read("Projects/" + b + "/JobNFO.brevan");
    // A prefix test: the written file must begin with B's identifier and then its name.
    EXPECT_EQ(written.rfind(b + "\r\nBeta Hall\r\n", 0), 0u) << written;
    EXPECT_EQ(written.find("Alpha"), std::string::npos) << written;

    openFromList(0);
    // Clearing here means only the message from opening C is counted.
    messages.clear();
    openFromList(2);
    EXPECT_EQ(main().JobID.text(), c);
    EXPECT_EQ(infoBoxes(), (std::vector<std::string>{"Gamma Hall", "", "", "", "", "", "", ""}));
    ASSERT_EQ(messages.texts().size(), 1u);
    // The one message must name C's missing project folder.
    EXPECT_NE(messages.texts()[0].find(data + "Projects/" + c), std::string::npos) << messages.texts()[0];
    EXPECT_FALSE(files::folderExists(data + "Projects/" + c)) << "an open makes nothing";
}

}  // namespace
}  // namespace brevan::testing
