// Shared list files: one copy's change applied to what another copy wrote
// meanwhile, under a lock that another process can hold.
#include "platform/files/list_change.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "platform/files/file_lock.h"
#include "platform/files/text_file.h"
#include "support/temp_folder.h"

namespace brevan::files {
namespace {

using brevan::testing::TempFolder;

TEST(ListChange, OneCopysChangeLandsOnWhatAnotherCopyWrote) {
    struct Case {
        const char* what;
        Lines base, mine, onDisk, expected;
    };
    const Case cases[] = {
        {"added at the end", {"A"}, {"A", "B"}, {"A", "C"}, {"A", "C", "B"}},
        {"added at the top", {"A"}, {"B", "A"}, {"A", "C"}, {"B", "A", "C"}},
        {"added to an empty list", {}, {"B"}, {"C"}, {"B", "C"}},
        {"inserted after its neighbour", {"A", "Z"}, {"A", "B", "Z"}, {"Y", "A", "Z"}, {"Y", "A", "B", "Z"}},
        {"added twice is listed once", {"A"}, {"A", "B"}, {"A", "B"}, {"A", "B"}},
        {"removed", {"A", "B", "C"}, {"A", "C"}, {"A", "B", "C", "D"}, {"A", "C", "D"}},
        {"removed by the other copy too", {"A", "B"}, {"A"}, {"A"}, {"A"}},
        {"renamed in its place", {"A", "B", "C"}, {"A", "X", "C"}, {"D", "A", "B", "C"}, {"D", "A", "X", "C"}},
        {"renamed after the other copy removed it", {"A", "B"}, {"A", "X"}, {"A"}, {"A", "X"}},
        {"moved to the top", {"A", "B", "C"}, {"C", "A", "B"}, {"A", "B", "D", "C"}, {"C", "A", "B", "D"}},
        {"moved after the other copy removed it", {"A", "B"}, {"B", "A"}, {"A"}, {"A"}},
        {"nothing changed", {"A"}, {"A"}, {"A", "C"}, {"A", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The change from base to mine is replayed on the file as another copy left it. An
        // insertion follows its neighbour (Y A B Z); an addition already present is listed once; a
        // rename whose entry is gone is appended; a move whose entry is gone does nothing.
        EXPECT_EQ(applyChange(describeChange(c.base, c.mine), c.onDisk, c.mine), c.expected);
    }
}

TEST(ListChange, TheChangesNamed) {
    // Append, Insert, Remove, Replace and MoveToTop each cover one change, and more than one
    // change is Whole.
    EXPECT_EQ(describeChange({"A"}, {"A", "B"}).kind, ListChange::Kind::Append);
    EXPECT_EQ(describeChange({"A"}, {"B", "A"}).kind, ListChange::Kind::Insert);
    EXPECT_EQ(describeChange({"A", "B"}, {"B"}).kind, ListChange::Kind::Remove);
    EXPECT_EQ(describeChange({"A", "B"}, {"A", "C"}).kind, ListChange::Kind::Replace);
    EXPECT_EQ(describeChange({"A", "B", "C"}, {"C", "A", "B"}).kind, ListChange::Kind::MoveToTop);
    // More than one change at once is written as it stands.
    EXPECT_EQ(describeChange({"A", "B"}, {"C", "D", "E"}).kind, ListChange::Kind::Whole);
}

// Lines are read until the end or the first failed read, and a file that cannot be opened gives an
// empty list.
Lines readFile(const std::string& path) {
    Lines lines;
    TextFile f;
    if (f.open(path, TextFile::Mode::Input) != kOk) return lines;
    std::string line;
    while (!f.atEnd() && f.readLine(line) == kOk) lines.push_back(line);
    return lines;
}

// The reader lambda reads the file as it is on disk; the writer rewrites every entry and returns
// the open error or the result of close.
ListUpdate save(const std::string& path, const Lines& base, const Lines& mine) {
    return updateSharedList(
        path, base, mine,
        [&](Lines& entries) {
            entries = readFile(path);
            return true;
        },
        [&](const Lines& entries) {
            TextFile f;
            if (ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
            for (const std::string& e : entries) f.writeLine(e);
            return f.close();
        });
}

// Both copies read "AArea". The second save replays its append on what the first wrote, so both
// additions remain, and second.entries is the merged list.
TEST(SharedList, TwoCopiesAddingFromTheSameReadKeepBoth) {
    TempFolder dir;
    dir.write("Areas.brevan", "AArea\r\n");
    const Lines read = {"AArea"};  // what both copies read
    ListUpdate first = save(dir / "Areas.brevan", read, {"AArea", "BArea"});
    ASSERT_EQ(first.code, kOk);
    ListUpdate second = save(dir / "Areas.brevan", read, {"AArea", "CArea"});
    ASSERT_EQ(second.code, kOk);
    EXPECT_EQ(second.entries, (Lines{"AArea", "BArea", "CArea"})) << "the second copy shows what is on disk";
    EXPECT_EQ(dir.read("Areas.brevan"), "AArea\r\nBArea\r\nCArea\r\n");
}

TEST(SharedList, ALockHeldByAnotherProcessPastTheTimeoutWritesNothing) {
    TempFolder dir;
    dir.write("Descriptions.brevan", "SysA\r\n");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child takes an exclusive flock on the folder's lock file and writes a byte to the pipe
    // only once it holds the lock, then sleeps for 3 s.
    const pid_t holder = ::fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        // Another copy of the program, in the middle of its own save.
        const int fd = ::open((dir / std::string(kLockFileName)).c_str(), O_RDWR | O_CREAT, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        ::sleep(3);
        ::_exit(0);
    }
    char c = 0;
    // Blocking on that byte makes sure the lock is held before the save starts.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    setLockTimeout(std::chrono::milliseconds(300));
    const ListUpdate update = save(dir / "Descriptions.brevan", {"SysA"}, {"SysB", "SysA"});
    // The timeout is set back before any check runs, so a failed expectation cannot leave 300 ms
    // in force.
    setLockTimeout(std::chrono::milliseconds(0));
    ::kill(holder, SIGTERM);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(update.code, kFileLocked);
    EXPECT_FALSE(update.written);
    EXPECT_EQ(dir.read("Descriptions.brevan"), "SysA\r\n");
    // Once the other copy is done, the same save goes through.
    EXPECT_EQ(save(dir / "Descriptions.brevan", {"SysA"}, {"SysB", "SysA"}).code, kOk);
    EXPECT_EQ(dir.read("Descriptions.brevan"), "SysB\r\nSysA\r\n");
}

TEST(SharedList, TheLockIsReentrantWithinTheProgram) {
    TempFolder dir;
    FolderLock outer;
    // This program already holds the folder lock, so a save within the 200 ms timeout has to
    // succeed without waiting on that lock.
    ASSERT_EQ(outer.lock(dir / "Jobs.lst"), kOk);
    setLockTimeout(std::chrono::milliseconds(200));
    // A save made while the data folder is locked by this program (a new
    // project's entry) does not wait on itself.
    EXPECT_EQ(save(dir / "Jobs.lst", {}, {"07-2612001   New"}).code, kOk);
    setLockTimeout(std::chrono::milliseconds(0));
    EXPECT_EQ(dir.read("Jobs.lst"), "07-2612001   New\r\n");
}

TEST(SharedList, AFileThatCannotBeReadWholeIsNotWrittenBack) {
    TempFolder dir;
    dir.write("Materials.brevan", "Board\r\n");
    // A reader that returns false stops the update: the code is not kOk, the writer is never
    // called, and the file stays as it was.
    const ListUpdate update = updateSharedList(
        dir / "Materials.brevan", {"Board"}, {"Board", "Stud"}, [](Lines&) { return false; },
        [](const Lines&) { return kOk; });
    EXPECT_NE(update.code, kOk);
    EXPECT_FALSE(update.written);
    EXPECT_EQ(dir.read("Materials.brevan"), "Board\r\n");
}

TEST(SharedList, AChangeThatLeavesTheListAsOnDiskWritesNothing) {
    TempFolder dir;
    dir.write("Materials.brevan", "Board\r\nTape\r\n");
    int writes = 0;
    // The writer only counts its calls, so writes shows whether updateSharedList chose to write.
    const auto update = [&](const Lines& base, const Lines& mine) {
        return updateSharedList(
            dir / "Materials.brevan", base, mine,
            [&](Lines& entries) {
                entries = readFile(dir / "Materials.brevan");
                return true;
            },
            [&](const Lines&) { return ++writes, kOk; });
    };
    // This copy adds what another copy added meanwhile; it removes what is gone.
    const ListUpdate added = update({"Tape"}, {"Tape", "Board"});
    EXPECT_EQ(added.code, kOk);
    EXPECT_FALSE(added.written);
    EXPECT_EQ(added.entries, (Lines{"Board", "Tape"})) << "the list as it stands";
    EXPECT_EQ(update({"Board", "Tape", "Stud"}, {"Board", "Tape"}).written, false);
    EXPECT_EQ(writes, 0);
    // A real change is written; so is a list whose file is missing.
    EXPECT_TRUE(update({"Board", "Tape"}, {"Board", "Tape", "Stud"}).written);
    std::filesystem::remove(dir / "Materials.brevan");
    // With the file removed the reader gives an empty list, yet the update still writes, so writes
    // reaches 2.
    EXPECT_TRUE(update({}, {}).written);
    EXPECT_EQ(writes, 2);
}

}  // namespace
}  // namespace brevan::files
