// Hostile project lists and names, saves that fail, and other copies of the
// program changing the project list: nothing outside a project folder is
// touched, every failed save is reported and keeps the old file.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/app_fixture.h"
#include "model/app/project_files.h"
#include "support/child_process.h"
#include "support/last_message.h"

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

namespace fs = std::filesystem;
using forms::user::click;
using forms::user::clickItem;
using forms::user::clickMenu;
using forms::user::type;

// Every file below a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string& top) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // The error_code overloads report failures through ec instead of throwing; a construction that
    // fails leaves the end iterator, so a missing top gives an empty map.
    for (auto it = fs::recursive_directory_iterator(top, fs::directory_options::none, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A link is stored as the word "link" and never entered, so a link's target counts only
        // where it lies under top itself, and a new link shows even when its target is unchanged.
        if (it->is_symlink(ec)) {
            it.disable_recursion_pending();
            files[it->path().string()] = "link";
            continue;
        }
        // Folders and other non-regular entries are keyed by their path plus "/", with an empty
        // value, so an empty folder made or removed still changes the map and never shares a key
        // with a file.
        if (!it->is_regular_file(ec)) {
            files[it->path().string() + "/"] = "";
            continue;
        }
        // A binary read keeps every byte, CR LF included, so a rewrite that changes only line
        // endings still differs.
        std::ifstream in(it->path(), std::ios::binary);
        files[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Every test here starts the program with settings written for the data folder and a small PDF
// placed in the program folder before start().
class Safety : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        tmp.write("Program/Blank.pdf", "%PDF-1.4");
        start();
    }
    // Types keys into whatever has focus after the New Project menu, then clicks Command1; callers
    // end the keys with "\r".
    void NewProjectClick(const std::string& keys) {
        clickMenu(main().NewProject);
        type(keys);
        click(main().Command1);
    }
    // True when any recorded message holds part as a substring, so a test checks a phrase without
    // depending on the rest of the wording.
    bool saidSomethingWith(const std::string& part) {
        for (const std::string& t : messages.texts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

// Entries of "Jobs.lst" whose identifier part would lead out of "Projects".
TEST_F(Safety, HostileListEntriesReachNothingOutsideTheProjectFolders) {
    // Each identifier is padded with spaces to ten characters, the length of "07-2503001", so its
    // line has a real entry's layout: ".." becomes ".." and eight spaces, then "   Victim".
    const std::string hostile[] = {"..", "../..", ".", "../Brevan", "..\\..", "07/../../", "Pro\x01jects"};
    for (const std::string& id : hostile) {
        SCOPED_TRACE(id);
        // The canary, a file beside the project folders and a real project are rewritten every
        // round, so each round starts from the same tree and takes its own snapshot.
        tmp.write("canary.txt", "outside the data folder\r\n");
        tmp.write("Data/Brevan/Projects/keep.txt", "beside the projects\r\n");
        tmp.write("Data/Brevan/Projects/07-2503001/JobNFO.brevan", "07-2503001\r\nReal\r\n");
        std::string padded = id;
        padded.resize(10, ' ');
        tmp.write("Data/Brevan/Jobs.lst", padded + "   Victim\r\n07-2503001   Real\r\n");
        // Taken over the whole test folder, so a write or delete even outside the data folder
        // fails the final comparison.
        const auto before = snapshot(tmp.path());

        // The user opens the entry, then tries every command that writes,
        // copies or deletes.
        clickMenu(main().OpenProject);
        ASSERT_TRUE(main().JobsList.visible());
        clickItem(main().JobsList, 0);
        // Opening the entry is refused at once: no identifier reaches JobID, and the user is told.
        EXPECT_EQ(main().JobID.text(), "");
        EXPECT_TRUE(saidSomethingWith("is not a project ID"));
        clickMenu(main().CopyProject);
        clickMenu(main().LockProject);
        clickMenu(main().DeleteProject);

        // Should the identifier reach the document some other way (the
        // document opens no such identifier; a project being made holds the
        // number it was given), the commands still refuse it.
        run([&] {
            // Puts the identifier straight into the open document, past the list's check, so the
            // commands below are tested against it on their own.
            project::openProject().createHere(id);
            main().JobName.setText("Victim");
        });
        // Answers Yes to the delete's question, so any refusal comes from the identifier, not from
        // the user.
        messages.answer(services::Answer::Yes);
        clickMenu(main().DeleteProject);
        clickMenu(main().LockProject);
        clickMenu(main().ProjectInformation);
        click(main().Command1);
        clickMenu(main().CopyProject);
        // The real project is opened before Paste, so a paste of what was copied from the hostile
        // one would land in its folder and show in the snapshot.
        run([&] { main().SetProject("07-2503001"); });
        clickMenu(main().PasteProject);

        EXPECT_EQ(snapshot(tmp.path()), before);
        // Closes the project so the next identifier is tried with none open.
        run([&] { main().ClearProjectClick(); });
    }
}

TEST_F(Safety, DeleteLeavesALinkedProjectFolderAndItsTarget) {
    tmp.write("Elsewhere/Rooms/lobby.rfs", "precious\r\n");
    tmp.write("Elsewhere/JobNFO.brevan", "07-2503001\r\nLinked\r\n");
    // create_directory_symlink needs the Projects folder to exist first.
    fs::create_directories(data + "Projects");
    fs::create_directory_symlink(tmp.path() + "Elsewhere", data + "Projects/07-2503001");
    tmp.write("Data/Brevan/Jobs.lst", "07-2503001   Linked\r\n");
    // Only the link's target is snapshot: its files must come through the refused delete
    // unchanged.
    const auto before = snapshot(tmp.path() + "Elsewhere");

    clickMenu(main().OpenProject);
    clickItem(main().JobsList, 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    messages.answer(services::Answer::Yes);
    clickMenu(main().DeleteProject);

    EXPECT_EQ(snapshot(tmp.path() + "Elsewhere"), before);
    EXPECT_TRUE(saidSomethingWith("It was not deleted."));
    EXPECT_EQ(main().JobID.text(), "07-2503001") << "a refused delete leaves the project open";
}

TEST_F(Safety, ADeleteThatLeavesTheFolderKeepsTheEntryAndSaysWhatStayed) {
    NewProjectClick("Partly Linked\r");
    tmp.write("Elsewhere/Sheet.pdf", "%PDF-1.4 not ours\n");
    // fs::remove deletes the new project's Plans folder only when it is empty; a link to an
    // outside folder then takes its place.
    fs::remove(data + "Projects/07-2503001/Plans");
    fs::create_directory_symlink(tmp.path() + "Elsewhere", data + "Projects/07-2503001/Plans");
    tmp.write("Data/Brevan/Projects/07-2503001/Rooms/Lobby.rfs", "9\r\n");
    // Lists saved by the program leave their lock file: it is no reason to stay.
    clickMenu(main().EnterRoomFinishSchedule);
    messages.answer(services::Answer::Yes);
    clickMenu(main().DeleteProject);
    EXPECT_TRUE(saidSomethingWith("was not deleted completely")) << lastMessage(messages);
    EXPECT_TRUE(saidSomethingWith("Plans/")) << lastMessage(messages);
    // Position 0 means the entry is still the list's first line.
    EXPECT_EQ(read("Jobs.lst").find("07-2503001"), 0u) << "the project is still listed: " << read("Jobs.lst");
    EXPECT_EQ(tmp.read("Elsewhere/Sheet.pdf"), "%PDF-1.4 not ours\n");
    // What does not lie behind the link is removed even by the partial delete.
    EXPECT_FALSE(exists("Projects/07-2503001/Rooms/Lobby.rfs"));
    EXPECT_EQ(main().JobID.text(), "07-2503001") << "the project stays open";

    // The link gone, the next delete removes folder and entry, lock files too.
    fs::remove(data + "Projects/07-2503001/Plans");
    // A hidden lock file of the program's own must not stop the delete, unlike the other program's
    // hidden file in DeleteKeepsHiddenFilesOfOtherPrograms.
    tmp.write("Data/Brevan/Projects/07-2503001/ATOs/.brevan.lock", "");
    messages.answer(services::Answer::Yes);
    clickMenu(main().DeleteProject);
    EXPECT_FALSE(fs::exists(data + "Projects/07-2503001"));
    EXPECT_EQ(read("Jobs.lst").find("07-2503001"), std::string::npos);
}

TEST_F(Safety, DeleteThatRemovedNothingKeepsTheProjectOpen) {
    tmp.write("Data/Brevan/Jobs.lst", "07-2503001   Gone Already\r\n");
    fs::create_directories(data + "Projects/07-2503001");
    clickMenu(main().OpenProject);
    clickItem(main().JobsList, 0);
    // Another copy of the program deletes it meanwhile.
    fs::remove_all(data + "Projects/07-2503001");
    tmp.write("Data/Brevan/Jobs.lst", "");
    messages.answer(services::Answer::Yes);
    clickMenu(main().DeleteProject);
    EXPECT_EQ(lastMessage(messages), "Nothing of project 07-2503001 could be deleted.");
    EXPECT_EQ(main().JobID.text(), "07-2503001");
    // The name still shown is the one read from the list at open, though the list on disk is now
    // empty.
    EXPECT_EQ(main().JobName.text(), "Gone Already");
}

TEST_F(Safety, DeleteKeepsHiddenFilesOfOtherPrograms) {
    NewProjectClick("Hidden\r");
    tmp.write("Data/Brevan/Projects/07-2503001/Plans/.sync-state", "another program's\r\n");
    messages.answer(services::Answer::Yes);
    clickMenu(main().DeleteProject);
    EXPECT_EQ(read("Projects/07-2503001/Plans/.sync-state"), "another program's\r\n");
    EXPECT_FALSE(exists("Projects/07-2503001/JobNFO.brevan"));
}

// ---- saves that fail ----

struct SaverCase {
    const char* name;
    // Joined to tmp.path() in check, so every case names it from the test folder down.
    std::string file;      // data-relative, or "Program/..." for the program folder
    // Made 0555 under the Unprivileged limit only, then set back to 0755 after each case.
    std::string readOnly;  // the folder made read-only (relative to the test folder)
    std::function<void()> act;
};

class FailingSaves : public Safety {
protected:
    void openFirstProject() {
        clickMenu(main().OpenProject);
        clickItem(main().JobsList, 0);
    }
    // Five savers, each with the file it writes, the folder to make read-only and the clicks that
    // save; 07-2503001 is the project prepare makes.
    std::vector<SaverCase> cases() {
        return {
            {"settings", "Program/Settings.brevan", "Program",
             [this] {
                 forms::user::clickMenu(main().Settings1);
                 forms::user::focus(settings().EstimatorName);
                 forms::user::type("Changed Name");
                 forms::user::click(settings().Command1);
             }},
            {"project information", "Data/Brevan/Projects/07-2503001/JobNFO.brevan", "Data/Brevan/Projects/07-2503001",
             [this] {
                 openFirstProject();
                 forms::user::clickMenu(main().ProjectInformation);
                 forms::user::type("Changed date");
                 forms::user::click(main().Command1);
             }},
            {"project list", "Data/Brevan/Jobs.lst", "Data/Brevan",
             [this] {
                 forms::user::clickMenu(main().NewProject);
                 forms::user::type("New One\r");
                 forms::user::click(main().Command1);
             }},
            {"lock flag", "Data/Brevan/Projects/07-2503001Locked.brevan", "Data/Brevan/Projects",
             [this] {
                 openFirstProject();
                 forms::user::clickMenu(main().LockProject);
             }},
            {"plan folders", "Data/Brevan/Plans/Path.brev", "Data/Brevan/Plans",
             [this] {
                 openFirstProject();
                 // Called directly, not through a menu; it writes the plan folders file.
                 ost().LoadPDF();
             }},
        };
    }
    // Makes project 07-2503001 plus old copies of the plan folders file and lock flag, so every
    // case has an old file to keep; the creation's messages are cleared so they cannot satisfy a
    // check.
    void prepare() {
        NewProjectClick("Existing\r");
        messages.clear();
        tmp.write("Data/Brevan/Plans/Path.brev", "old folders\r\n");
        tmp.write("Data/Brevan/Projects/07-2503001Locked.brevan", "False\r\n");
    }
    // Runs the case in a child process under the limit and checks there
    // that the user was told, the old file kept and the window left as it was.
    std::string check(const SaverCase& c, ChildLimit limit) {
        const std::string file = tmp.path() + c.file;
        // Read in the parent before any permission change, as the reference the child compares
        // with.
        const std::string old = tmp.read(c.file);
        if (limit == ChildLimit::Unprivileged) {
            // The tree is first opened for reading so the child can still read it; then the case's
            // folder becomes read-and-enter only, for example Data/Brevan for the project list.
            openTreeForReading(tmp.path());
            ::chmod((tmp.path() + c.readOnly).c_str(), 0555);
        }
        // The checks run in the child under the limit; each failure appends a phrase, so an empty
        // report means the case passed and a non-empty one says how it failed.
        std::string report = inChild(limit, [&]() -> std::string {
            std::string r;
            c.act();
            // The message must name the full path as files::spelledPath spells it.
            if (!saidSomethingWith("Could not write " + files::spelledPath(file) + "."))
                r += "no message naming the file; ";
            if (tmp.read(c.file) != old) r += "the old file changed; ";
            // Any file in the same folder whose name starts with "." and the file's name, such as
            // ".Jobs.lst" followed by anything, counts as a leftover temporary.
            for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
                if (e.path().filename().string().rfind("." + fs::path(file).filename().string(), 0) == 0)
                    r += "a temporary was left; ";
            return r;
        });
        ::chmod((tmp.path() + c.readOnly).c_str(), 0755);
        return report;
    }
};

TEST_F(FailingSaves, AReadOnlyFolderIsReportedAndKeepsTheOldFile) {
    prepare();
    // c.name marks which saver failed; its report lists what went wrong.
    for (const SaverCase& c : cases()) EXPECT_EQ(check(c, ChildLimit::Unprivileged), "") << c.name;
}

TEST_F(FailingSaves, AWriteThatFailsPartwayIsReportedAndKeepsTheOldFile) {
    prepare();
    for (const SaverCase& c : cases()) EXPECT_EQ(check(c, ChildLimit::FileSize), "") << c.name;
}

TEST_F(FailingSaves, AFileSizeLimitIsReportedLikeAFullDisk) {
    // The program itself keeps the limit's signal from ending it mid-save.
    prepare();
    for (const SaverCase& c : cases()) EXPECT_EQ(check(c, ChildLimit::FileSizeAsTheProgramSetIt), "") << c.name;
}

TEST_F(FailingSaves, TheWindowsStayAsTheyWere) {
    prepare();
    // Settings: the window stays open with what was typed.
    ::chmod(program.c_str(), 0444 | 0111);
    openTreeForReading(tmp.path());
    std::string report = inChild(ChildLimit::Unprivileged, [&]() -> std::string {
        std::string r;
        clickMenu(main().Settings1);
        forms::user::focus(settings().EstimatorName);
        type("Kept");
        click(settings().Command1);
        if (!settings().visible()) r += "the settings window closed; ";
        if (settings().EstimatorName.text() != "Kept") r += "the typed name is gone; ";
        return r;
    });
    ::chmod(program.c_str(), 0755);
    EXPECT_EQ(report, "");

    // Project information: the frame stays with the typed text.
    ::chmod((data + "Projects/07-2503001").c_str(), 0555);
    report = inChild(ChildLimit::Unprivileged, [&]() -> std::string {
        std::string r;
        openFirstProject();
        clickMenu(main().ProjectInformation);
        type("Kept date");
        click(main().Command1);
        if (!main().JobNFOFrame.visible()) r += "the information frame closed; ";
        if (main().BidDate.text() != "Kept date") r += "the typed date is gone; ";
        return r;
    });
    ::chmod((data + "Projects/07-2503001").c_str(), 0755);
    EXPECT_EQ(report, "");
}

// ---- creating a project ----

TEST_F(Safety, ACreateThatCannotStoreItsEntryLeavesNothing) {
    // Jobs.lst itself is made read-only, so creation fails at its entry; the number file is read
    // first to show it is not advanced.
    tmp.write("Data/Brevan/Jobs.lst", "07-2502004   Older\r\n");
    ::chmod((data + "Jobs.lst").c_str(), 0444);
    const std::string number = read("Project.num");
    NewProjectClick("Orphan\r");
    EXPECT_TRUE(saidSomethingWith("Jobs.lst"));
    EXPECT_EQ(read("Jobs.lst"), "07-2502004   Older\r\n");
    EXPECT_EQ(read("Project.num"), number) << "the number is not used up";
    EXPECT_FALSE(exists("Projects/07-2503001"));
    EXPECT_TRUE(main().JobNFOFrame.visible()) << "the information stays to try again";
}

TEST_F(Safety, ACreateThatCannotStoreItsNumberLeavesNothing) {
    tmp.write("Data/Brevan/Jobs.lst", "07-2502004   Older\r\n");
    // Read before the chmod, which makes only Project.num unwritable.
    const std::string number = read("Project.num");
    ::chmod((data + "Project.num").c_str(), 0444);
    NewProjectClick("Orphan\r");
    EXPECT_TRUE(saidSomethingWith("Project.num"));
    EXPECT_EQ(read("Jobs.lst"), "07-2502004   Older\r\n");
    EXPECT_EQ(read("Project.num"), number);
    EXPECT_FALSE(exists("Projects/07-2503001"));
}

TEST_F(Safety, ACreateThatCannotMakeItsFoldersLeavesNoEntryAndNoNumber) {
    tmp.write("Data/Brevan/Jobs.lst", "07-2502004   Older\r\n");
    const std::string number = read("Project.num");
    // A file stands where the project's "Rooms" folder goes.
    clickMenu(main().NewProject);
    const std::string id = main().JobID.text();
    // Net result of these four steps: a plain file where the project folder goes, so neither that
    // folder nor its Rooms can be made.
    tmp.write("Data/Brevan/Projects/" + id + "/Rooms", "in the way");
    fs::remove(data + "Projects/" + id + "/Rooms");
    fs::remove(data + "Projects/" + id);
    tmp.write("Data/Brevan/Projects/" + id, "a file, not a folder");
    type("Blocked\r");
    click(main().Command1);
    EXPECT_TRUE(saidSomethingWith("Could not create the folder"));
    EXPECT_EQ(read("Jobs.lst"), "07-2502004   Older\r\n");
    EXPECT_EQ(read("Project.num"), number);
    // The blocking file is left as it was, neither removed nor overwritten.
    EXPECT_EQ(tmp.read("Data/Brevan/Projects/" + id), "a file, not a folder");
}

// ---- another copy of the program ----

TEST_F(Safety, AnotherCopysChangesToTheListAreKept) {
    tmp.write("Data/Brevan/Jobs.lst", "07-2502004   Older\r\n");
    // This copy reads the list here, before the other copy rewrites it.
    clickMenu(main().OpenProject);  // this copy reads the list
    clickMenu(main().OpenProject);
    // Another estimator's copy adds a project meanwhile.
    tmp.write("Data/Brevan/Jobs.lst", "11-2503001   Theirs\r\n07-2502004   Older\r\n");
    NewProjectClick("Ours\r");
    // The new entry goes on top of the file as it stands on disk, so the other copy's "Theirs"
    // line is kept; saving this copy's earlier read would have lost it.
    EXPECT_EQ(read("Jobs.lst"), "07-2503001   Ours\r\n11-2503001   Theirs\r\n07-2502004   Older\r\n");

    // ... and another one while this copy deletes its project.
    tmp.write("Data/Brevan/Jobs.lst",
              "11-2503003   Later\r\n07-2503001   Ours\r\n11-2503001   Theirs\r\n07-2502004   Older\r\n");
    messages.answer(services::Answer::Yes);
    clickMenu(main().DeleteProject);
    // Only this copy's line is removed; "Later", added meanwhile, stays.
    EXPECT_EQ(read("Jobs.lst"), "11-2503003   Later\r\n11-2503001   Theirs\r\n07-2502004   Older\r\n");
    EXPECT_FALSE(exists("Projects/07-2503001"));
}

// ---- numbers read from files ----

TEST_F(Safety, HugeNumbersInTheInformationFileAreHeldInRange) {
    tmp.write("Data/Brevan/Jobs.lst", "07-2503001   Huge\r\n");
    // After the identifier, name and blank lines come a marked plan's path and five values that
    // are out of int range or no number at all.
    tmp.write(
        "Data/Brevan/Projects/07-2503001/JobNFO.brevan",
        "07-2503001\r\nHuge\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + data +
            "Projects/07-2503001/Plans/A-Marked.pdf\r\n1e400/2\r\n-1e300\r\n 9e99 \r\n-nan \r\n 1e19 \r\n\r\n\r\n\r\n");
    // The settings are rewritten and the runtime rebuilt, so the program starts again and reads
    // them; reset destroys the old runtime before the new one is made.
    writeSettingsFor(data, "2");
    runtime.reset();
    runtime = std::make_unique<forms::Runtime>();
    start();
    // The list click, as the plan window's project list makes it.
    run([&] {
        main().LoadJobsList();
        main().JobsList.setListIndex(0);
    });
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    auto* view = ost().Plotik();
    // The view must exist before its positions are read.
    ASSERT_NE(view, nullptr);
    // Whatever the file held, each position stays inside int's range: the maximum at 0 and 2, zero
    // at 1.
    EXPECT_EQ(view->scrollPosition(0), std::numeric_limits<int>::max());
    EXPECT_EQ(view->scrollPosition(1), 0);
    EXPECT_EQ(view->scrollPosition(2), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace brevan::testing
