// The open project as a document: what its observers hear, and that they
// hear it only once the change is on disk.
#include "model/project/project_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <utility>

#include "support/document_saves.h"
#include "support/temp_folder.h"

namespace brevan::project {
namespace {

using testing::saveAreaRows;
using testing::saveRoomLines;
using testing::TempFolder;

struct Heard {
    std::vector<std::string> notices;
    Watch watch;
    explicit Heard(Document& d) {
        watch = d.observe([this](const Notice& n) {
            static const char* const names[] = {"Opened",   "Closed", "Information", "AreaList",  "Area",
                                                "RoomList", "Room",   "Items",       "Adjustment"};
            notices.push_back(std::string(names[static_cast<int>(n.what)]) + (n.name.empty() ? "" : " " + n.name));
        });
    }
};

TEST(ProjectDocument, EachSavedChangeIsToldWithWhatChanged) {
    TempFolder data;
    for (const char* sub : {"ATOs", "Rooms"})
        std::filesystem::create_directories(data.path() + "Projects/07-2612001/" + sub);
    Document d;
    Heard heard(d);
    d.open(data.path(), "07-2612001");
    d.open(data.path(), "07-2612001");  // the same project: nothing to tell
    EXPECT_TRUE(saveAreaRows(d, "Lobby", {"Base                             19 LF"}).ok());
    EXPECT_TRUE(d.area().changeList({"Lobby"}).written);
    EXPECT_TRUE(saveRoomLines(d, "101", "8", {"Base                 N                       0 LF"}).ok());
    EXPECT_TRUE(d.room().changeList({"101"}).written);
    EXPECT_TRUE(d.bottomLine().changeItems({"Permit                   12.50"}).written);
    EXPECT_TRUE(d.bottomLine().saveAdjustment("250").ok());
    d.open(data.path(), "");
    EXPECT_EQ(heard.notices, (std::vector<std::string>{"Opened", "Area Lobby", "AreaList", "Room 101", "RoomList",
                                                       "Items", "Adjustment", "Closed"}));
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Lobby.ato"), "Base                             19 LF\r\n");
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Areas.brevan"), "Lobby\r\nTrue\r\n");
    EXPECT_EQ(data.read("Projects/07-2612001/Adjustment.brevan"), "250\r\n");

    // A forgotten observer hears nothing more.
    heard.watch.forget();
    d.open(data.path(), "07-2612001");
    EXPECT_EQ(heard.notices.size(), 8u);
}

TEST(ProjectDocument, AFailedSaveTellsNothing) {
    TempFolder data;  // no project folder: nothing can be written
    Document d;
    d.open(data.path(), "07-2612001");
    Heard heard(d);
    const Saved area = saveAreaRows(d, "Lobby", {"Base 1 LF"});
    EXPECT_FALSE(area.ok());
    EXPECT_EQ(area.path, data.path() + "Projects/07-2612001/ATOs/Lobby.ato") << "the file it tried";
    EXPECT_FALSE(saveRoomLines(d, "101", "8", {}).ok());
    // A name that cannot stand in a path is named as the file would be.
    EXPECT_EQ(saveAreaRows(d, "..", {"Base 1 LF"}).path, data.path() + "Projects/07-2612001/ATOs/...ato");
    EXPECT_FALSE(d.area().changeList({"Lobby"}).written);
    EXPECT_TRUE(heard.notices.empty());
}

TEST(ProjectDocument, TheInformationHeldIsToldOnlyWhenItChanges) {
    Document d;
    std::vector<std::string> heard;
    const Watch watch = d.observe([&](const Notice& n) {
        if (n.what == Change::InformationSet) heard.push_back(n.name.empty() ? "all" : n.name);
    });
    ProjectInfo info;
    info.jobName = "Harbor";
    info.bidItems = "Walls";
    d.setInformation(info);
    d.setInformation(info);  // the same: nothing to tell
    d.setInformation(InfoField::Architect, "Arch");
    d.setInformation(InfoField::Architect, "Arch");
    EXPECT_EQ(d.information().architect, "Arch");
    d.emptyInformation();
    EXPECT_EQ(heard, (std::vector<std::string>{"all", "Architect", "all"}));
    EXPECT_EQ(d.information().jobName, "");
    EXPECT_EQ(d.information().architect, "");
    EXPECT_EQ(d.information().bidItems, "Walls") << "the bid items carry over to the next project";
}

TEST(ProjectDocument, OpenReadsTheInformationLockAndPlanBeforeItTells) {
    TempFolder data;
    const std::string folder = "Projects/07-2612001/";
    std::filesystem::create_directories(data.path() + folder);
    data.write(folder + "JobNFO.brevan",
               "07-2612001\r\nHarbor\r\nMay 1\r\n\r\nBid\r\nWalls\r\n\r\n\r\nR. Lee\r\nC:\\A101.pdf\r\n2/3\r\n4\r\n"
               " 299 \r\n0 \r\n0 \r\n1/4\r\n1\r\nu\r\n\r\nnote\r\n");
    data.write("Projects/07-2612001Locked.brevan", "True\r\n");
    Document d;
    std::vector<std::string> heard;
    const Watch watch = d.observe([&](const Notice& n) {
        heard.push_back(std::to_string(static_cast<int>(n.what)) + " " + d.information().jobName + " " +
                        d.information().architect + " " + (d.locked() ? "locked " : "open ") + d.plan().page.text());
    });
    const Document::OpenRead found = d.open(data.path(), "07-2612001");
    EXPECT_TRUE(found.informationRead);
    EXPECT_FALSE(found.folderMissing);
    EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(static_cast<int>(Change::Opened)) +
                                               " Harbor R. Lee locked 2/3"}));
    EXPECT_EQ(d.plan().scroll[0], 299);
    EXPECT_EQ(d.plan().zoom.text(), "4");

    // The list's name stands where it differs from the file's.
    d.close();
    d.open(data.path(), "07-2612001", std::string("Harbor Two"));
    EXPECT_EQ(d.information().jobName, "Harbor Two");

    // A project whose folder is gone: nothing of the last one is kept but
    // the bid items, which carry over as they do to a new project.
    heard.clear();
    const Document::OpenRead gone = d.open(data.path(), "07-2612009", std::string("Gone"));
    EXPECT_TRUE(gone.folderMissing);
    EXPECT_FALSE(gone.informationRead);
    EXPECT_EQ(gone.folder, data.path() + "Projects/07-2612009");
    EXPECT_EQ(d.information().jobName, "Gone");
    EXPECT_EQ(d.information().architect, "");
    EXPECT_EQ(d.information().bidItems, "Walls");
    EXPECT_FALSE(d.locked());
    EXPECT_EQ(d.plan().location, "C:\\A101.pdf") << "the plan shown stays";
    EXPECT_EQ(heard.size(), 1u);
}

// The information is saved first and taken after: a write that fails
// leaves the information held, the plan state and the observers as they
// were; the same save written takes both and tells them.
TEST(ProjectDocument, AFailedInformationSaveChangesNothing) {
    TempFolder data;
    const std::string folder = "Projects/07-2612001/";
    std::filesystem::create_directories(data.path() + folder);
    const std::string file = "07-2612001\r\nHarbor\r\nMay 1\r\n\r\nBid\r\nWalls\r\n\r\n\r\nR. Lee\r\n" + data.path() +
                             "A101.pdf\r\n2/3\r\n4\r\n 299 \r\n0 \r\n0 \r\n1/4\r\n1\r\nu\r\n\r\nnote\r\n";
    data.write(folder + "JobNFO.brevan", file);
    Document d;
    d.open(data.path(), "07-2612001");
    const ProjectInfo before = d.information();
    const PlanState planBefore = d.plan();
    std::vector<Change> told;
    const Watch watch = d.observe([&](const Notice& n) { told.push_back(n.what); });

    ProjectInfo typed = before;
    typed.jobName = "Harbor View";
    typed.architect = "K. Oh";
    PlanState plan = planBefore;
    plan.location = data.path() + folder + "Plans/A101-Marked.pdf";
    plan.scroll = {120, 40, 0};
    // A folder in the file's place: the write cannot put the file there.
    std::filesystem::remove(data.path() + folder + "JobNFO.brevan");
    std::filesystem::create_directories(data.path() + folder + "JobNFO.brevan/held");
    const Saved failed = d.saveInformation(typed, plan);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.path, data.path() + folder + "JobNFO.brevan") << "the file it tried";
    EXPECT_EQ(d.information().jobName, "Harbor");
    EXPECT_EQ(d.information().architect, "R. Lee");
    EXPECT_TRUE(d.plan() == planBefore) << "the plan state as it was";
    EXPECT_TRUE(told.empty()) << "nothing told";

    std::filesystem::remove_all(data.path() + folder + "JobNFO.brevan");
    const Saved saved = d.saveInformation(typed, plan);
    EXPECT_TRUE(saved.ok());
    EXPECT_EQ(d.information().jobName, "Harbor View");
    EXPECT_EQ(d.information().architect, "K. Oh");
    EXPECT_TRUE(d.plan() == plan);
    EXPECT_EQ(told, (std::vector<Change>{Change::PlanView, Change::Information}));
    const std::optional<ProjectInfo> written = readProjectInfo(data.path() + folder + "JobNFO.brevan");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->jobId, "07-2612001");
    EXPECT_EQ(written->jobName, "Harbor View");
    EXPECT_EQ(written->planLocation, plan.location);
    EXPECT_EQ(written->scrollPositions[0], 120);

    // No project open: no file, nothing taken.
    d.close();
    EXPECT_EQ(d.saveInformation(typed, plan).code, files::kBadFileName);
}

TEST(ProjectDocument, LockingIsSavedThenTold) {
    TempFolder data;
    std::filesystem::create_directories(data.path() + "Projects/07-2612001");
    Document d;
    d.open(data.path(), "07-2612001");
    int told = 0;
    const Watch watch = d.observe([&](const Notice& n) { told += n.what == Change::Lock; });
    EXPECT_TRUE(d.lock(true).ok());
    EXPECT_TRUE(d.locked());
    EXPECT_EQ(data.read("Projects/07-2612001Locked.brevan"), "True\r\n");
    EXPECT_EQ(told, 1);
    // A flag that cannot be written changes nothing and is not told.
    std::filesystem::remove_all(data.path() + "Projects");
    const Saved failed = d.lock(false);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.path, data.path() + "Projects/07-2612001Locked.brevan");
    EXPECT_TRUE(d.locked());
    EXPECT_EQ(told, 1);
}

// A project belongs to the data folder it was opened from: when the data
// folder changes, the project open is closed (what is typed for it handed
// over while it is still open), and nothing of it, its area or its room
// reaches the project of the same identifier in the new folder.
TEST(ProjectDocument, TheDataFolderHeldIsWhereTheOpenProjectsFilesGo) {
    TempFolder data;
    const std::string first = data.path() + "First/";
    const std::string second = data.path() + "Second/";
    for (const std::string& folder : {first, second}) {
        std::filesystem::create_directories(folder + "Projects/07-2612001/ATOs");
        std::filesystem::create_directories(folder + "Projects/07-2612001/Rooms");
    }
    const std::string area = "Base                              5 LF\r\n";
    const std::string room = "8\r\nBase                 N                       5 LF\r\n";
    for (const char* folder : {"First/", "Second/"}) {
        data.write(std::string(folder) + "Projects/07-2612001/ATOs/Level 1.ato", area);
        data.write(std::string(folder) + "Projects/07-2612001/Rooms/101.rfs", room);
    }
    data.write("Second/Projects/07-2612001/JobNFO.brevan", "07-2612001\r\nSecond's\r\n");
    Document d;
    d.setDataFolder(first);
    d.openHere("07-2612001");
    ASSERT_TRUE(d.area().open("Level 1").opened());
    ASSERT_TRUE(d.room().open("101").found);
    std::vector<std::string> asked;  // the folder open at each hand-over
    BeforeChange handOver(d, [&] { asked.push_back(d.folder().value_or("none")); });
    Heard heard(d);
    EXPECT_TRUE(d.bottomLine().saveAdjustment("1").ok());
    d.setDataFolder(second);
    EXPECT_EQ(asked, std::vector<std::string>{first + "Projects/07-2612001"}) << "handed over into the old folder";
    EXPECT_EQ(d.id(), "") << "the project open is the old folder's: closed";
    EXPECT_EQ(d.area().name(), "");
    EXPECT_EQ(d.room().name(), "");
    // Nothing reaches the new folder's project of the same identifier.
    EXPECT_EQ(d.bottomLine().saveAdjustment("2").code, files::kBadFileName);
    EXPECT_TRUE(d.area().rows().empty());
    (void)d.area().enterQuantity(0, {"Base", "LF", "7", ""});
    EXPECT_FALSE(saveRoomLines(d, "101", "9", {}).ok());
    EXPECT_EQ(data.read("Second/Projects/07-2612001/ATOs/Level 1.ato"), area);
    EXPECT_EQ(data.read("Second/Projects/07-2612001/Rooms/101.rfs"), room);
    EXPECT_FALSE(data.exists("Second/Projects/07-2612001/Adjustment.brevan"));
    EXPECT_EQ(data.read("First/Projects/07-2612001/Adjustment.brevan"), "1\r\n");

    // Opened there, it is the new folder's project, read from its files.
    d.openHere("07-2612001");
    EXPECT_EQ(d.folder(), second + "Projects/07-2612001");
    EXPECT_EQ(d.information().jobName, "Second's");
    EXPECT_TRUE(d.bottomLine().saveAdjustment("2").ok());
    EXPECT_EQ(data.read("Second/Projects/07-2612001/Adjustment.brevan"), "2\r\n");
    EXPECT_EQ(d.bottomLine().readAdjustment().text, "2") << "read from the folder held now";
    // The same identifier opened in another folder is another project too.
    d.open(first, "07-2612001");
    EXPECT_EQ(d.information().jobName, "");
    EXPECT_EQ(d.bottomLine().readAdjustment().text, "1");
    d.close();
    EXPECT_EQ(d.dataFolder(), first) << "closing keeps the data folder";
    EXPECT_EQ(heard.notices,
              (std::vector<std::string>{"Adjustment", "Closed", "Opened", "Adjustment", "Opened", "Closed"}));
}

TEST(ProjectDocument, TheCataloguesFilesGoToTheOpenProjectAndTheDataFolder) {
    TempFolder data;
    std::filesystem::create_directories(data.path() + "Systems");
    std::filesystem::create_directories(data.path() + "Projects/07-2612001/Systems");
    Document d;
    d.setDataFolder(data.path());
    pricing::SystemData wall;
    wall.name = "Wall A";
    wall.units = "SF";
    wall.unitPrice = "2.50";
    EXPECT_TRUE(d.catalogueFiles().saveSystem(wall).failed.empty());
    EXPECT_TRUE(data.exists("Systems/Wall A.sys"));
    EXPECT_EQ(d.catalogueFiles().systemPath("Wall A"), data.path() + "Systems/Wall A.sys")
        << "no project: the library's";
    pricing::Markups markups;
    for (SharedText& m : markups) m = SharedText(std::string("0.10"));
    EXPECT_EQ(d.catalogueFiles().saveMarkups(markups).path, data.path() + "Markups.brevan");

    d.openHere("07-2612001");
    wall.unitPrice = "3.00";
    EXPECT_TRUE(d.catalogueFiles().saveSystem(wall).failed.empty());
    EXPECT_EQ(data.read("Projects/07-2612001/Systems/Wall A.sys"), data.read("Systems/Wall A.sys"));
    EXPECT_EQ(d.catalogueFiles().systemPath("Wall A"), data.path() + "Projects/07-2612001/Systems/Wall A.sys");
    EXPECT_EQ(d.catalogueFiles().loadSystem("Wall A")->unitPrice, "3.00");
    markups[pricing::MOH] = SharedText(std::string("0.25"));
    const Saved saved = d.catalogueFiles().saveMarkups(markups);
    EXPECT_TRUE(saved.ok());
    EXPECT_EQ(saved.path, data.path() + "Projects/07-2612001/Markups.brevan");
    pricing::Markups read;
    ASSERT_TRUE(d.catalogueFiles().loadMarkups(read));
    EXPECT_EQ(read[pricing::MOH], "0.25") << "the project's file first";
    EXPECT_EQ(data.read("Markups.brevan").substr(0, 6), "0.10\r\n") << "the data folder's stays";

    const std::string notes = data.path() + "Projects/07-2612001/Plans/PlanNotes.brevan";
    std::filesystem::create_directories(data.path() + "Projects/07-2612001/Plans");
    const Saved notesSaved = d.savePlanNotes("Check grid B");
    EXPECT_EQ(notesSaved.code, files::kOk);
    EXPECT_EQ(notesSaved.path, notes);
    EXPECT_EQ(data.read("Projects/07-2612001/Plans/PlanNotes.brevan"), "Check grid B\r\n");
    EXPECT_EQ(d.readPlanNotes(), "Check grid B");
    d.close();
    EXPECT_EQ(d.readPlanNotes(), "") << "no project: no notes";
    EXPECT_EQ(d.savePlanNotes("lost").code, files::kBadFileName);
    EXPECT_EQ(data.read("Projects/07-2612001/Plans/PlanNotes.brevan"), "Check grid B\r\n");
}

// A system, an area and a room named outside ASCII become files named in
// UTF-8 on disk, whatever the locale, and are read back by the same names;
// a file named one byte a character, as written before, is still read.
TEST(ProjectDocument, NamesOutsideAsciiBecomeFileNamesInUtf8) {
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        TempFolder data;
        for (const char* sub :
             {"Systems", "Projects/07-2612001/ATOs", "Projects/07-2612001/Rooms", "Projects/07-2612001/Systems"})
            std::filesystem::create_directories(data.path() + sub);
        Document d;
        d.open(data.path(), "07-2612001");
        pricing::SystemData wall;
        wall.name = "W\xE4nd";
        wall.units = "SF";
        wall.unitPrice = "2.50";
        EXPECT_TRUE(d.catalogueFiles().saveSystem(wall).failed.empty());
        EXPECT_TRUE(saveAreaRows(d, "B\xFChne", {"Base                             19 LF"}).ok());
        EXPECT_TRUE(d.area().changeList({"B\xFChne"}).written);
        EXPECT_TRUE(saveRoomLines(d, "B\xFCro", "8", {"Base                 N                       0 LF"}).ok());
        const std::string project = "Projects/07-2612001/";
        for (const char* onDisk :
             {"Systems/W\xC3\xA4nd.sys", "Projects/07-2612001/Systems/W\xC3\xA4nd.sys",
              "Projects/07-2612001/ATOs/B\xC3\xBChne.ato", "Projects/07-2612001/Rooms/B\xC3\xBCro.rfs"})
            EXPECT_TRUE(data.exists(onDisk)) << onDisk;
        for (const char* oneByte :
             {"Systems/W\xE4nd.sys", "Projects/07-2612001/ATOs/B\xFChne.ato", "Projects/07-2612001/Rooms/B\xFCro.rfs"})
            EXPECT_FALSE(data.exists(oneByte)) << oneByte;
        EXPECT_EQ(data.read(project + "ATOs/Areas.brevan"), "B\xFChne\r\nTrue\r\n") << "lists keep the text";

        EXPECT_EQ(d.catalogueFiles().loadSystem("W\xE4nd")->unitPrice, "2.50");
        ASSERT_TRUE(d.catalogueFiles().loadSystem("w\xC4ND")) << "in any case";
        EXPECT_EQ(d.catalogueFiles().loadSystem("w\xC4ND")->name, "W\xE4nd");
        EXPECT_TRUE(d.area().open("B\xFChne").opened());
        ASSERT_EQ(d.area().rows().size(), 1u);
        EXPECT_TRUE(d.room().open("B\xFCro").found);
        EXPECT_EQ(d.room().height(), "8");

        // named one byte a character by the version before
        data.write(project + "Systems/R\xE4um.sys", data.read(project + "Systems/W\xC3\xA4nd.sys"));
        EXPECT_EQ(d.catalogueFiles().loadSystem("R\xE4um")->unitPrice, "2.50");
    }
    std::setlocale(LC_ALL, "C");
}

TEST(ProjectDocument, NoProjectFileIsReachedWithoutAFolder) {
    TempFolder data;
    std::filesystem::create_directories(data.path() + "Systems");
    data.write("Systems/Paint.sys", "Paint\r\nSF\r\n1.50\r\n\r\n");
    // No project open, and a project being made whose identifier cannot
    // name a folder (an estimator number typed in the settings makes it).
    for (const char* id : {"", "..", "a/b"}) {
        Document d;
        d.setDataFolder(data.path());
        d.createHere(id);
        EXPECT_EQ(d.projectFolder().has_value(), false) << id;
        EXPECT_EQ(d.bottomLine().saveAdjustment("1").code, files::kBadFileName) << id;
        EXPECT_EQ(saveAreaRows(d, "Lobby", {"Base 1 LF"}).code, files::kBadFileName) << id;
        EXPECT_EQ(saveRoomLines(d, "101", "8", {}).code, files::kBadFileName) << id;
        EXPECT_EQ(d.area().changeList({"Lobby"}).code, files::kBadFileName) << id;
        EXPECT_EQ(d.room().changeList({"101"}).code, files::kBadFileName) << id;
        EXPECT_EQ(d.bottomLine().changeItems({"Permit"}).code, files::kBadFileName) << id;
        EXPECT_EQ(d.lock(true).code, files::kBadFileName) << id;
        EXPECT_EQ(d.bottomLine().readAdjustment().code, files::kBadFileName) << id;
        EXPECT_EQ(d.bottomLine().readItems().openCode, files::kBadFileName) << id;
        EXPECT_EQ(d.area().readList().openCode, files::kBadFileName) << id;
        EXPECT_EQ(d.room().readList().openCode, files::kBadFileName) << id;
        EXPECT_EQ(d.catalogueFiles().loadTakeoffSystem("Paint").code, files::kBadFileName) << id;
        EXPECT_EQ(d.room().open("101").code, files::kBadFileName) << id;
        EXPECT_EQ(d.area().open("Lobby").openCode, files::kBadFileName) << id;
        EXPECT_FALSE(d.pasteFiles(data.path() + "Systems", "Copy").empty()) << id << ": a paste into nothing fails";
    }
    // An open project that cannot have a folder saves no copy of a system,
    // not even the library's.
    Document d;
    d.setDataFolder(data.path());
    d.createHere("..");
    pricing::SystemData paint;
    paint.name = "Paint";
    paint.unitPrice = "9.99";
    EXPECT_TRUE(d.catalogueFiles().saveSystem(paint).badName);
    EXPECT_EQ(data.read("Systems/Paint.sys"), "Paint\r\nSF\r\n1.50\r\n\r\n");
    EXPECT_EQ(d.catalogueFiles().systemPath("Paint"), std::nullopt);
    d.catalogueFiles().deleteSystem("Paint");
    EXPECT_TRUE(data.exists("Systems/Paint.sys")) << "the library's copy is not the open project's";
    EXPECT_EQ(std::filesystem::exists(data.path() + "Adjustment.brevan"), false);
    EXPECT_EQ(std::filesystem::exists(data.path() + "Projects"), false) << "nothing made";
}

// The project list is a file anyone can edit: an identifier that cannot
// name a folder of "Projects" is not opened, and the project open stays,
// untold. A project being made with such an identifier has no folder, and
// its markups are written nowhere, not to the data folder's file.
TEST(ProjectDocument, AnIdentifierThatCannotNameAFolderIsRefused) {
    TempFolder data;
    std::filesystem::create_directories(data.path() + "Projects/07-2612001");
    data.write("Markups.brevan", "1\r\n");
    Document d;
    d.open(data.path(), "07-2612001");
    Heard heard(d);
    for (const char* id : {"..", ".", "a/b", "../07-2612001", "07\x01"}) {
        EXPECT_TRUE(d.openHere(id).refused) << id;
        EXPECT_TRUE(d.open(data.path() + "Other/", id).refused) << id;
        EXPECT_EQ(d.id(), "07-2612001") << id;
        EXPECT_EQ(d.dataFolder(), data.path()) << id;
    }
    EXPECT_TRUE(heard.notices.empty());
    EXPECT_FALSE(d.openHere("07-2612002").refused) << "a safe identifier opens, its folder there or not";
    EXPECT_FALSE(d.openHere("").refused) << "none: the project closes";

    pricing::Markups markups;
    markups.fill("0.5");
    d.createHere("..");
    const Saved saved = d.catalogueFiles().saveMarkups(markups);
    EXPECT_EQ(saved.code, files::kBadFileName);
    EXPECT_EQ(saved.path, data.path() + "Projects/../Markups.brevan") << "the file as a message names it";
    EXPECT_EQ(data.read("Markups.brevan"), "1\r\n") << "not the data folder's";
    d.close();
    EXPECT_TRUE(d.catalogueFiles().saveMarkups(markups).ok()) << "no project open: the data folder's";
    EXPECT_NE(data.read("Markups.brevan"), "1\r\n");
}

// Before the open project changes, each hand-over registered is asked
// once, while the project left is still the open one with its files in
// place; nothing is asked when the project stays.
TEST(ProjectDocument, WhatIsTypedIsHandedOverBeforeTheOpenProjectChanges) {
    TempFolder data;
    for (const char* id : {"07-2612001", "07-2612002"})
        std::filesystem::create_directories(data.path() + "Projects/" + id + "/Systems");
    data.write("Projects/07-2612002/Systems/Paint.sys", "Paint\r\nSF\r\n3.00\r\n\r\n");
    Document d;
    d.setDataFolder(data.path());
    std::vector<std::string> asked;  // the project open at each hand-over, and whether its folder was there
    std::vector<std::string> told;
    bool reopen = false;
    BeforeChange first(d, [&] {
        const std::optional<std::string> folder = d.folder();
        asked.push_back(d.id() + (folder && std::filesystem::exists(*folder) ? " here" : ""));
        // A change set off by a hand-over asks for none of its own.
        if (std::exchange(reopen, false)) d.openHere("07-2612002");
    });
    Watch watch(d, [&](const Notice& n) { told.push_back(n.what == Change::Pasted ? "Pasted" : "other"); });

    d.openHere("07-2612001");
    d.openHere("07-2612001");                          // the same: no change
    d.open(data.path() + "Elsewhere/", "07-2612001");  // another folder's project of the same identifier
    d.open(data.path(), "07-2612001");
    d.createHere("07-2612003");
    d.createHere("07-2612003");  // the same number
    d.openHere("07-2612001");
    EXPECT_EQ(d.pasteFiles(data.path() + "Projects/07-2612002", "First"), std::vector<std::string>{});
    EXPECT_EQ(told.back(), "Pasted") << "told once the files are copied";
    EXPECT_TRUE(data.exists("Projects/07-2612001/Systems/Paint.sys"));
    (void)d.deleteFiles();
    d.close();
    d.close();  // none to none: no change
    {
        BeforeChange gone(d, [&] { asked.push_back("a window gone"); });
    }
    reopen = true;
    d.openHere("07-2612009");
    EXPECT_EQ(d.id(), "07-2612009");
    EXPECT_EQ(asked, (std::vector<std::string>{"", "07-2612001 here", "07-2612001", "07-2612001 here", "07-2612003",
                                               "07-2612001 here", "07-2612001 here", "07-2612001", ""}));
    EXPECT_EQ(std::count(told.begin(), told.end(), "Pasted"), 1);
}

}  // namespace
}  // namespace brevan::project
