// The project store's files without any window.
#include "model/app/project_files.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "support/temp_folder.h"

namespace brevan::store {
namespace {

using brevan::testing::TempFolder;

// The identifier is added to the data path's Projects folder as it stands. The lock file sits
// beside that folder, named by the identifier followed by Locked.brevan, and not inside it.
TEST(ProjectFiles, PathsOnlyFromSafeIdentifiers) {
    EXPECT_EQ(brevan::projectFolderOf("/d/Brevan/", "07-2612001")->path, "/d/Brevan/Projects/07-2612001");
    EXPECT_EQ(lockFilePath(*brevan::projectFolderOf("/d/Brevan/", "07-2612001")),
              "/d/Brevan/Projects/07-2612001Locked.brevan");
    // These identifiers are empty, dot names, names that hold a separator of either kind, or names
    // with a control character. Each one must give no folder at all.
    for (const char* id : {"", ".", "..", "../x", "a/b", "a\\b", "a\x1f"}) {
        // No folder for the identifier: no file of the project is reached.
        EXPECT_FALSE(brevan::projectFolderOf("/d/Brevan/", id).has_value()) << id;
        // No folder for the identifier: no file of the project is reached.
        EXPECT_FALSE(brevan::projectFolderOf("/d/Brevan/", id).has_value()) << id;
    }
}

// entryText puts three blanks after a ten-character identifier. entryId cuts by position and drops
// the blanks after a shorter identifier. A text shorter than the identifier's width comes back
// whole.
TEST(ProjectFiles, EntriesAreCutByPosition) {
    EXPECT_EQ(entryText("07-2612001", "Harbor View"), "07-2612001   Harbor View");
    EXPECT_EQ(entryId("07-2612001   Harbor View"), "07-2612001");
    EXPECT_EQ(entryId("..           Up"), "..");
    EXPECT_EQ(entryId("short"), "short");
}

TEST(ProjectFiles, ListChangesApplyToTheFileAsItIsNow) {
    TempFolder data;
    std::vector<std::string> written;
    ASSERT_EQ(addJobsListEntry(data.path(), "07-2612001   First", &written), files::kOk);
    // The list is rewritten between the two adds. The second add must keep the line it finds
    // there, so each add reads the file afresh and does not build on the first add's result.
    data.write("Jobs.lst", "07-2612001   First\r\n11-2612002   Theirs\r\n");  // another copy of the program
    ASSERT_EQ(addJobsListEntry(data.path(), "07-2612003   Third", &written), files::kOk);
    // The new entry goes first, ahead of every line read from the file.
    EXPECT_EQ(data.read("Jobs.lst"), "07-2612003   Third\r\n07-2612001   First\r\n11-2612002   Theirs\r\n");
    // written holds the lines of the latest write only. That is three lines, not the four that
    // both writes would give if added together.
    EXPECT_EQ(written.size(), 3u);

    bool removed = false;
    ASSERT_EQ(removeJobsListEntry(data.path(), "07-2612001", removed, &written), files::kOk);
    EXPECT_TRUE(removed);
    EXPECT_EQ(data.read("Jobs.lst"), "07-2612003   Third\r\n11-2612002   Theirs\r\n");
    // Removing an identifier that is not listed still returns kOk; it only leaves removed false.
    ASSERT_EQ(removeJobsListEntry(data.path(), "07-2612009", removed), files::kOk);
    EXPECT_FALSE(removed);

    // A list that cannot be read whole is never written back.
    std::filesystem::remove(data / "Jobs.lst");
    // With a folder in the list's place the list cannot be read as a file, so whole is false. The
    // add then refuses, and the folder is not replaced by a file.
    std::filesystem::create_directories(data / "Jobs.lst");
    EXPECT_FALSE(readJobsList(data.path()).whole);
    EXPECT_NE(addJobsListEntry(data.path(), "07-2612004   Fourth"), files::kOk);
    EXPECT_TRUE(std::filesystem::is_directory(data / "Jobs.lst"));
}

TEST(ProjectFiles, TheNumberOnlyMovesForwardAndAFailedCreateGivesItBack) {
    TempFolder data;
    // The first number is made from the date's year and month, followed by 000. For example,
    // 03-14-2025 gives 2503000.
    ASSERT_EQ(startProjectNumbering(data.path(), "03-14-2025"), files::kOk);
    EXPECT_EQ(readProjectNumber(data.path()), "2503000");
    ASSERT_EQ(startProjectNumbering(data.path(), "04-01-2025"), files::kOk);
    EXPECT_EQ(readProjectNumber(data.path()), "2503000") << "an existing file is kept";
    ASSERT_EQ(saveProjectNumber(data.path(), "07-2503004"), files::kOk);
    // A saved number lower than the stored one is ignored. Here 2503002 comes after 2503004, so
    // 07-2503004 stays.
    ASSERT_EQ(saveProjectNumber(data.path(), "11-2503002"), files::kOk);
    EXPECT_EQ(readProjectNumber(data.path()), "07-2503004");
    // A withdraw puts the given fallback back only when the stored number is the one being
    // withdrawn. 07-2503009 is not stored, so nothing changes.
    withdrawProjectNumber(data.path(), "07-2503009", "2503000");
    EXPECT_EQ(readProjectNumber(data.path()), "07-2503004") << "another create moved it on";
    withdrawProjectNumber(data.path(), "07-2503004", "2503000");
    EXPECT_EQ(readProjectNumber(data.path()), "2503000");
}

TEST(ProjectFiles, FoldersAreMadeAllOrNothing) {
    TempFolder data;
    std::filesystem::create_directories(data / "Projects");
    std::string failed;
    ASSERT_EQ(createProjectFolders(data.path(), "07-2612001", failed), files::kOk);
    for (const char* sub : {"Systems", "Rooms", "ATOs", "Plans", "PM"})
        EXPECT_TRUE(std::filesystem::is_directory(data / ("Projects/07-2612001/" + std::string(sub)))) << sub;

    // A file already stands where the project folder goes. The create must fail, name that path in
    // failed, and leave the file's bytes untouched.
    data.write("Projects/07-2612002", "a file where the folder goes");
    EXPECT_NE(createProjectFolders(data.path(), "07-2612002", failed), files::kOk);
    EXPECT_EQ(failed, data / "Projects/07-2612002");
    EXPECT_EQ(data.read("Projects/07-2612002"), "a file where the folder goes");
}

TEST(ProjectFiles, DeleteStaysInsideTheProjectsFolder) {
    TempFolder data;
    data.write("Projects/07-2612001/JobNFO.brevan", "x");
    data.write("Projects/07-2612001/Rooms/Lobby.rfs", "x");
    data.write("Projects/07-2612001/Plans/.kept", "x");
    data.write("Outside/keep.txt", "x");
    // One link replaces a whole project folder and one replaces a subfolder inside a project. Both
    // point at Outside, which the deletes below must never reach.
    std::filesystem::create_directory_symlink(data / "Outside", data / "Projects/07-2612002");
    std::filesystem::create_directory_symlink(data / "Outside", data / "Projects/07-2612001/PM");

    DeleteOutcome out = deleteProjectFolder(data.path(), "07-2612001");
    EXPECT_TRUE(out.removedAnything);
    EXPECT_FALSE(out.refused);
    EXPECT_FALSE(data.exists("Projects/07-2612001/JobNFO.brevan"));
    EXPECT_FALSE(data.exists("Projects/07-2612001/Rooms"));
    EXPECT_TRUE(data.exists("Projects/07-2612001/Plans/.kept")) << "hidden files stay, and their folder";
    EXPECT_TRUE(data.exists("Outside/keep.txt")) << "a linked subfolder is not followed";

    // A project folder that is itself a link is refused outright, not just left unfollowed.
    out = deleteProjectFolder(data.path(), "07-2612002");
    EXPECT_TRUE(out.refused);
    EXPECT_TRUE(data.exists("Outside/keep.txt"));
    // Identifiers that name Projects itself, its parent, or a path that climbs out are all
    // refused.
    for (const char* id : {"..", ".", "../Projects"}) EXPECT_TRUE(deleteProjectFolder(data.path(), id).refused) << id;
    EXPECT_FALSE(deleteProjectFolder(data.path(), "07-2612009").removedAnything) << "nothing there";
}

// The locks and temporaries the program leaves in a project's folders keep
// no folder of it; a hidden file of anyone else's keeps its folder.
TEST(ProjectFiles, TheProgramsOwnLocksAndTemporariesDoNotStopADelete) {
    // own says whether the added file is one the delete may remove. When it is, nothing is left to
    // keep the project folder, so the whole folder goes.
    struct Case {
        const char* file;
        bool own;
    };
    const Case cases[] = {
        {"Plans/.A101-Marked.pdf.lock", true},  // a marked plan's lock
        {"Plans/.a101-marked.PDF.lock", true},
        {"Plans/.brevan.lock", true},  // a shared folder's lock
        {"Rooms/.brevan.lock", true},
        {".brevan.lock", true},
        {"Rooms/.Lobby.rfs.a1B2c3", true},           // a room's save in progress
        {".JobNFO.brevan.x9Y8z7", true},             // the information's
        {"Plans/A101-Marked.pdf.tmp-Qw3rTy", true},  // a marked plan written whole
        {"Plans/.notes.txt", false},                 // someone else's hidden file
        {"Plans/.A101.pdf.locked", false},
        {"Rooms/.Lobby.txt.a1B2c3", false},  // no file of ours under it
    };
    for (const Case& c : cases) {
        // A fresh data folder for each case, so files left by one case never decide another case's
        // outcome.
        TempFolder data;
        for (const char* sub : {"", "/Systems", "/Rooms", "/ATOs", "/Plans", "/PM"})
            std::filesystem::create_directories(data / ("Projects/07-2612001" + std::string(sub)));
        data.write("Projects/07-2612001/JobNFO.brevan", "x");
        data.write("Projects/07-2612001/Plans/A101-Marked.pdf", "%PDF");
        data.write("Projects/07-2612001/" + std::string(c.file), "x");

        const DeleteOutcome out = deleteProjectFolder(data.path(), "07-2612001");
        EXPECT_EQ(out.folderGone, c.own) << c.file;
        EXPECT_EQ(data.exists("Projects/07-2612001"), !c.own) << c.file;
        EXPECT_EQ(data.exists("Projects/07-2612001/" + std::string(c.file)), !c.own) << c.file;
        // The marked plan itself is removed in every case; only the added file decides whether the
        // folders stay.
        EXPECT_FALSE(data.exists("Projects/07-2612001/Plans/A101-Marked.pdf")) << c.file;
    }
}

TEST(ProjectFiles, OnlyAnExactTrueLocks) {
    TempFolder data;
    // A missing lock file reads as the text False, not as an error or an empty text.
    EXPECT_EQ(readLockFlag(*brevan::projectFolderOf(data.path(), "07-2612001")), "False") << "missing";
    // Projects is made first, because the lock file is written beside the project folder, inside
    // Projects.
    std::filesystem::create_directories(data / "Projects");
    ASSERT_EQ(saveLockFlag(*brevan::projectFolderOf(data.path(), "07-2612001"), "True"), files::kOk);
    // The flag is stored as a single line ending in CRLF.
    EXPECT_EQ(data.read("Projects/07-2612001Locked.brevan"), "True\r\n");
    EXPECT_EQ(readLockFlag(*brevan::projectFolderOf(data.path(), "07-2612001")), "True");
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(data.path(), "..").has_value());
}

}  // namespace
}  // namespace brevan::store
