#include "platform/files/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/error_codes.h"
#include "support/temp_folder.h"

namespace brevan::files {
namespace {

using brevan::testing::TempFolder;

TEST(Paths, UnsafeNamesAreRefused) {
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../Jobs", "tab\there", "nl\n", "\x7F"})
        EXPECT_FALSE(childPath("/data/", bad, ".ato").has_value()) << '"' << bad << '"';
    for (const char* good : {"First Floor", "...", "..a", "Room 101 (east)", "\xC9tage", "a.b"})
        EXPECT_TRUE(childPath("/data/", good).has_value()) << good;
    EXPECT_EQ(childPath("/data/ATOs", "Lobby", ".ato"), "/data/ATOs/Lobby.ato");
    EXPECT_EQ(childPath("/data/ATOs/", "Lobby"), "/data/ATOs/Lobby");
}

TEST(Paths, SplitsNamesWithEitherSeparator) {
    EXPECT_EQ(fileNameOf("/a/b/c.pdf"), "c.pdf");
    EXPECT_EQ(fileNameOf("C:\\Brevan\\Plans\\A1.pdf"), "A1.pdf");
    EXPECT_EQ(folderOf("/a/b/c.pdf"), "/a/b/");
    EXPECT_EQ(folderOf("plain"), "");
    EXPECT_EQ(nativeSeparators("Projects\\07-2612001\\JobNFO.brevan"), "Projects/07-2612001/JobNFO.brevan");
}

TEST(Paths, WildcardsIgnoreCase) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"*.ato", "Lobby.ATO", true}, {"*.ato", "Lobby.ato.bak", false},
        {"*", "anything", true},      {"?.pdf", "A.pdf", true},
        {"?.pdf", "AB.pdf", false},   {"*-Marked.pdf", "A1-marked.PDF", true},
        {"a*b*c", "aXXbYYc", true},   {"a*b*c", "aXXbYY", false},
        {"*.*", "noext", true},       {"a.*", "a", true},
        {"a.*", "ab", false},
    };
    for (auto [pattern, name, match] : cases) EXPECT_EQ(wildcardMatch(pattern, name), match) << pattern << " " << name;
}

TEST(Folders, CreateRemoveAndTheirCodes) {
    TempFolder dir;
    EXPECT_EQ(makeFolder(dir / "Projects"), kOk);
    EXPECT_EQ(makeFolder(dir / "Projects"), kPathFileAccess);
    EXPECT_EQ(makeFolder(dir / "projects"), kPathFileAccess) << "the same folder in another case";
    EXPECT_EQ(makeFolder(dir / "Missing/Child"), kPathNotFound);
    makeFolders(dir / "Deep/er/st/");
    EXPECT_TRUE(folderExists(dir / "Deep/er/st"));
    makeFolders(dir / "deep/ER/st/More");
    EXPECT_TRUE(folderExists(dir / "Deep/er/st/More")) << "existing folders are reused whatever their case";
    EXPECT_FALSE(dir.exists("deep"));

    dir.write("Projects/x.txt", "x");
    EXPECT_EQ(removeFolder(dir / "Projects"), kPathFileAccess);
    EXPECT_TRUE(fileExists(dir / "Projects/x.txt"));
    EXPECT_EQ(removeFolder(dir / "Deep/er/st/more"), kOk);
    EXPECT_EQ(removeFolder(dir / "Deep/er/st/more"), kPathNotFound);
}

TEST(Folders, DeleteByWildcardStaysInOneFolder) {
    TempFolder dir;
    dir.write("ATOs/Lobby.ato", "");
    dir.write("ATOs/Hall.ATO", "");
    dir.write("ATOs/Areas.brevan", "keep");
    dir.write("ATOs/Sub/Inner.ato", "keep");
    dir.write("ATOs/Folder.ato/keep.txt", "keep");
    EXPECT_EQ(deleteFiles(dir / "Atos/*.ato"), kOk);
    EXPECT_FALSE(dir.exists("ATOs/Lobby.ato"));
    EXPECT_FALSE(dir.exists("ATOs/Hall.ATO"));
    EXPECT_TRUE(dir.exists("ATOs/Areas.brevan"));
    EXPECT_TRUE(dir.exists("ATOs/Sub/Inner.ato"));
    EXPECT_TRUE(dir.exists("ATOs/Folder.ato/keep.txt"));
    EXPECT_EQ(deleteFiles(dir / "ATOs/*.ato"), kFileNotFound);
    EXPECT_EQ(deleteFiles(dir / "Nowhere/*.ato"), kPathNotFound);
    EXPECT_EQ(deleteFile(dir / "ATOs/areas.BREVAN"), kOk);
    EXPECT_EQ(deleteFile(dir / "ATOs/Areas.brevan"), kFileNotFound);
}

TEST(Folders, ListFilesAndFoldersSortedByPattern) {
    TempFolder dir;
    for (const char* name : {"b.pdf", "A.PDF", "c.txt", "d.Pdf", ".hidden.pdf"})
        dir.write(std::string("Plans/") + name, "");
    dir.write("Plans/zfolder.pdf/x", "");
    dir.write("Plans/Area 2/x", "");
    EXPECT_EQ(listFiles(dir / "plans", "*.pdf"), (std::vector<std::string>{"A.PDF", "b.pdf", "d.Pdf"}));
    EXPECT_EQ(listFiles(dir / "Plans", "*.txt; *.pdf"), (std::vector<std::string>{"A.PDF", "b.pdf", "c.txt", "d.Pdf"}));
    EXPECT_EQ(listFolders(dir / "Plans"), (std::vector<std::string>{"Area 2", "zfolder.pdf"}));
    EXPECT_TRUE(listFiles(dir / "Nothing", "*").empty());
}

TEST(Folders, CopyTextFileLineByLine) {
    TempFolder dir;
    dir.write("from.sys", "Wall\n\x01\rlast");
    EXPECT_EQ(copyTextFile(dir / "FROM.sys", dir / "to.sys"), kOk);
    EXPECT_EQ(dir.read("to.sys"), "Wall\r\n\x01\r\nlast\r\n");
    EXPECT_EQ(copyTextFile(dir / "none.sys", dir / "to2.sys"), kFileNotFound);
    EXPECT_FALSE(dir.exists("to2.sys"));
    EXPECT_EQ(copyTextFile(dir / "from.sys", dir / "NoFolder/to.sys"), kPathNotFound);
}

TEST(Folders, ExistenceIgnoresCaseAndTellsFilesFromFolders) {
    TempFolder dir;
    dir.write("Systems/Wall Type A.sys", "");
    EXPECT_TRUE(fileExists(dir / "SYSTEMS/wall type a.SYS"));
    EXPECT_FALSE(fileExists(dir / "Systems"));
    EXPECT_TRUE(folderExists(dir / "systems"));
    EXPECT_FALSE(folderExists(dir / "Systems/Wall Type A.sys"));
    EXPECT_FALSE(fileExists(""));
}

// Each component reaches an entry in any spelling, whichever components
// are spelled otherwise; a component not there keeps the spelling given.
TEST(Folders, APathResolvesToTheSpellingOnDisk) {
    TempFolder dir;
    dir.write("Systems/Wall Type A.sys", "");
    struct Case {
        std::string given, resolved;
        bool exists;
    };
    const std::vector<Case> cases = {
        {"Systems/Wall Type A.sys", "Systems/Wall Type A.sys", true},
        {"Systems/wall type a.SYS", "Systems/Wall Type A.sys", false},
        {"SYSTEMS/wall type a.SYS", "Systems/Wall Type A.sys", false},
        {"SYSTEMS/Wall Type A.sys", "Systems/Wall Type A.sys", true},
        {"Systems/Missing.sys", "Systems/Missing.sys", false},
        {"systems/missing.sys", "Systems/missing.sys", false},
        {"Missing/wall type a.sys", "Missing/wall type a.sys", false},
        {"Systems/Wall Type A.sys/inside", "Systems/Wall Type A.sys/inside", false},
        {"systems/", "Systems/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        struct stat status {};
        bool exists = false;
        EXPECT_EQ(resolvePath(dir / c.given, &status, &exists), dir / c.resolved);
        EXPECT_EQ(exists, c.exists);
    }
}

TEST(Folders, WildcardDeletesLeaveHiddenFiles) {
    TempFolder dir;
    dir.write("Plans/A-Marked.pdf", "plan");
    dir.write("Plans/.sync", "another program's");
    EXPECT_EQ(deleteFiles(dir / "Plans/*.*"), kOk);
    EXPECT_FALSE(dir.exists("Plans/A-Marked.pdf"));
    EXPECT_TRUE(dir.exists("Plans/.sync"));
    EXPECT_EQ(deleteFiles(dir / "Plans/*"), kFileNotFound);
}

TEST(Folders, OnlyRealFoldersDirectlyInsideTheirParentCount) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "Data/Projects/07-2612001/Rooms");
    std::filesystem::create_directories(dir / "Outside");
    std::filesystem::create_directory_symlink(dir / "Outside", dir / "Data/Projects/07-2612002");
    EXPECT_TRUE(isFolderDirectlyIn(dir / "Data/Projects/07-2612001", dir / "Data/Projects"));
    EXPECT_TRUE(isFolderDirectlyIn(dir / "data/projects/07-2612001", dir / "Data/Projects/"));
    EXPECT_FALSE(isFolderDirectlyIn(dir / "Data/Projects/07-2612002", dir / "Data/Projects")) << "a link";
    EXPECT_FALSE(isFolderDirectlyIn(dir / "Data/Projects/07-2612001/Rooms", dir / "Data/Projects")) << "deeper";
    EXPECT_FALSE(isFolderDirectlyIn(dir / "Data/Projects/..", dir / "Data/Projects"));
    EXPECT_FALSE(isFolderDirectlyIn(dir / "Data/Projects/07-2612003", dir / "Data/Projects")) << "missing";
}

TEST(ErrorCodes, EachErrorHasOneCodeWhereverItHappens) {
    TempFolder dir;
    dir.write("ATOs/Areas.brevan", "");
    struct Case {
        int err;
        std::string path;
        ErrorCode code;
    } cases[] = {
        {ENOENT, dir / "ATOs/Lobby.ato", kFileNotFound},  // the folder is there
        {ENOENT, dir / "atos/Lobby.ato", kFileNotFound},  // in any letter case
        {ENOENT, dir / "Rooms/101.rfs", kPathNotFound},   // the folder is missing too
        {ENOENT, "", kFileNotFound},
        {ENOTDIR, dir / "ATOs/Areas.brevan/x", kPathNotFound},
        {EACCES, dir / "ATOs/Areas.brevan", kPermissionDenied},
        {EROFS, dir / "ATOs/Areas.brevan", kPermissionDenied},
        {ENOSPC, "", kDiskFull},
        {EDQUOT, "", kDiskFull},
        {EFBIG, "", kDiskFull},  // a file-size limit
        {EEXIST, "", kFileAlreadyExists},
        {EIO, "", kDeviceIOError},
        {ENAMETOOLONG, "", kBadFileName},
        {EISDIR, "", kPathFileAccess},
        {0, "", kOk},
    };
    for (const Case& c : cases) EXPECT_EQ(errorCode(c.err, c.path), c.code) << c.err << " " << c.path;
}

}  // namespace
}  // namespace brevan::files
