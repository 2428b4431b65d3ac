/*
 * Checks TextFile, which reads lines and comma-separated fields and writes lines ending in CRLF,
 * using files in a TempFolder and bytes held in memory. A TextFile is opened in Input, Output or
 * Append mode, used through readLine, readField, atEnd, writeLine and writeNumber, then closed,
 * and a second open before close is refused. Further tests cover saves: a save replaces the old
 * file only when close succeeds, leaves no temporary behind, and clears stale temporaries from
 * earlier runs. Other checks cover error codes, refused special files, and reading a file anew
 * once it has changed.
 */
#include "platform/files/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/files/paths.h"
#include "support/temp_folder.h"

namespace brevan::files {
namespace {

using brevan::testing::TempFolder;

// Reads until atEnd, expecting each readLine to succeed and one further read to give
// kInputPastEnd. Failures are reported through EXPECT, so the caller still gets the lines read and
// can compare them.
std::vector<std::string> readLines(const std::string& path) {
    TextFile f;
    EXPECT_EQ(f.open(path, TextFile::Mode::Input), kOk);
    std::vector<std::string> lines;
    std::string line;
    while (!f.atEnd()) {
        EXPECT_EQ(f.readLine(line), kOk);
        lines.push_back(line);
    }
    EXPECT_EQ(f.readLine(line), kInputPastEnd);
    EXPECT_EQ(f.close(), kOk);
    return lines;
}

// Bytes in memory read as a file holding them: the same lines and fields,
// read in turn, and the same end.
TEST(TextFile, ReadsBytesInMemoryAsAFileHoldingThem) {
    TempFolder dir;
    // The case with an embedded NUL gives its length as 12 ("nul" 3, NUL 1, "inside" 6, CRLF 2),
    // since a C string would stop at the NUL. The 70000-byte case checks a line longer than a read
    // buffer.
    const std::vector<std::string> cases = {
        "",
        "one\r\ntwo\nthree\rfour",
        "\"a, b\" , c ,d\r\n\r\n  e  \r\n",
        "\"open quote\r\nrunning on\r\n",
        std::string("nul\0inside\r\n", 12),
        "last line without an end",
        std::string(70000, 'x') + "\r\n,\r\n",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 40));
        dir.write("f.txt", bytes);
        TextFile disk, memory;
        ASSERT_EQ(disk.open(dir / "f.txt", TextFile::Mode::Input), kOk);
        ASSERT_EQ(memory.openBytes(bytes), kOk);
        // Field and line reads alternate on both readers, so mixing the two kinds of read must
        // keep them in step. The results and the text must agree at every step.
        int step = 0;
        while (!disk.atEnd()) {
            ASSERT_FALSE(memory.atEnd());
            std::string a, b;
            if (step++ % 2 == 0)
                EXPECT_EQ(disk.readField(a), memory.readField(b));
            else
                EXPECT_EQ(disk.readLine(a), memory.readLine(b));
            EXPECT_EQ(a, b);
        }
        EXPECT_TRUE(memory.atEnd());
        std::string rest;
        EXPECT_EQ(memory.readLine(rest), kInputPastEnd);
        // openBytes on a TextFile that is already open is refused in the same way as a second
        // open().
        EXPECT_EQ(memory.openBytes("again"), kFileAlreadyOpen);
        EXPECT_EQ(memory.close(), kOk);
    }
    TextFile memory;
    // The last line, which has no ending, is read whole, and the reader is then at its end.
    ASSERT_EQ(memory.openBytes("first\r\nsecond"), kOk);
    std::string line;
    EXPECT_EQ(memory.readLine(line), kOk);
    EXPECT_EQ(line, "first");
    EXPECT_EQ(memory.readLine(line), kOk);
    EXPECT_EQ(line, "second");
    EXPECT_TRUE(memory.atEnd());
}

TEST(TextFile, WritesLinesWithCrLfAndNumbersAsNumbers) {
    TempFolder dir;
    TextFile f;
    ASSERT_EQ(f.open(dir / "out.brevan", TextFile::Mode::Output), kOk);
    EXPECT_EQ(f.writeLine("Project"), kOk);
    EXPECT_EQ(f.writeLine(""), kOk);
    EXPECT_EQ(f.writeNumber(150), kOk);
    EXPECT_EQ(f.writeNumber(-2.5), kOk);
    EXPECT_EQ(f.writeNumber(0.75), kOk);
    EXPECT_EQ(f.close(), kOk);
    // Every line, the empty one included, ends in CRLF. writeNumber ends its own line: a leading
    // space where there is no minus sign, a trailing space, and no zero before the decimal point.
    // So 150 gives " 150 ", -2.5 gives "-2.5 " and 0.75 gives " .75 ".
    EXPECT_EQ(dir.read("out.brevan"), "Project\r\n\r\n 150 \r\n-2.5 \r\n .75 \r\n");
}

TEST(TextFile, ReadsEveryLineEndingWithoutInventingALastEmptyLine) {
    TempFolder dir;
    // A final line ending adds no empty line, but an ending that closes an empty line does. CR LF
    // counts as one ending and LF CR as two, so "\r\r\n\n" splits as CR, CRLF, LF into three empty
    // lines.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR are two endings
        {"\r\n", {""}},
        {"", {}},
        {"\x01\r\n\xE9t\xE9\r\n", {"\x01", "\xE9t\xE9"}},  // bytes kept one to one
        {"a\rb\nc\r\nd\re", {"a", "b", "c", "d", "e"}},    // every ending in one file
        {"\r\r\n\n", {"", "", ""}},
    };
    for (const auto& [bytes, expected] : cases) {
        dir.write("in.txt", bytes);
        EXPECT_EQ(readLines(dir / "in.txt"), expected) << '"' << bytes << '"';
        // The second read of the unchanged file is expected to come from memory, and it must give
        // the same lines.
        EXPECT_EQ(readLines(dir / "in.txt"), expected) << '"' << bytes << "\" read again (from memory)";
    }
    // Files larger than one read, of one endless line and with one at the end.
    const std::string endless(300000, 'x');
    // Each 300000-byte line must be joined across reads, whether it is the whole file, follows a
    // short line, or comes before one.
    const std::pair<std::string, std::vector<std::string>> large[] = {
        {endless, {endless}},
        {"a\r\n" + endless, {"a", endless}},
        {endless + "\r\nb", {endless, "b"}},
    };
    for (const auto& [bytes, expected] : large) {
        dir.write("in.txt", bytes);
        EXPECT_EQ(readLines(dir / "in.txt"), expected) << bytes.size() << " bytes";
    }
    // One file object read to its end, closed, then opened on another file.
    dir.write("first.txt", "one\rtwo\r\n");
    dir.write("second.txt", "three\r\nfour\r\n");
    // Reading "first.txt" to its end and closing must leave nothing that affects the next open, so
    // "second.txt" reads from its first line.
    TextFile f;
    std::string line;
    ASSERT_EQ(f.open(dir / "first.txt", TextFile::Mode::Input), kOk);
    while (!f.atEnd()) ASSERT_EQ(f.readLine(line), kOk);
    ASSERT_EQ(f.close(), kOk);
    ASSERT_EQ(f.open(dir / "second.txt", TextFile::Mode::Input), kOk);
    ASSERT_EQ(f.readLine(line), kOk);
    EXPECT_EQ(line, "three");
    ASSERT_EQ(f.readLine(line), kOk);
    EXPECT_EQ(line, "four");
    EXPECT_TRUE(f.atEnd());
}

TEST(TextFile, ReadsFieldsAsTheLoadersExpect) {
    TempFolder dir;
    dir.write("f.txt",
              "  plain value  \r\n"
              "a, b ,c\r\n"
              "\"quoted, with comma\"\r\n"
              "\"closed\" tail,next\r\n"
              "\r\n"
              "\tlast");
    TextFile f;
    ASSERT_EQ(f.open(dir / "f.txt", TextFile::Mode::Input), kOk);
    std::vector<std::string> fields;
    std::string field;
    while (!f.atEnd()) {
        ASSERT_EQ(f.readField(field), kOk);
        fields.push_back(field);
    }
    // readField trims spaces and tabs and splits at commas and at line ends. A quoted field is
    // taken whole with its commas, and text after the closing quote is dropped up to the next
    // comma. An empty line gives one empty field.
    EXPECT_EQ(fields, (std::vector<std::string>{"plain value", "a", "b", "c", "quoted, with comma", "closed", "next",
                                                "", "last"}));
    // After the end, both field reads and line reads give kInputPastEnd.
    EXPECT_EQ(f.readField(field), kInputPastEnd);
    EXPECT_EQ(f.readLine(field), kInputPastEnd);
}

// A file's last field or line, which runs to the end of the file, is read
// whole and as any other, however long: a large file's too.
TEST(TextFile, TheLastFieldOrLineRunsToTheEndOfTheFile) {
    // 1 << 20 is 1048576 bytes, large enough that the last field or line cannot fit in a single
    // read.
    const std::string endless(std::size_t{1} << 20, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> fields, lines;
    };
    // Each case gives the text, the fields readField returns and the lines readLine returns. A
    // comma at the very end adds no empty field, and an unclosed quote runs to the end of the
    // file.
    const std::vector<Case> cases = {
        {"a,  tail  ", {"a", "tail"}, {"a,  tail  "}},
        {"first\r\n  \tlast\t ", {"first", "last"}, {"first", "  \tlast\t "}},
        {"x,y,", {"x", "y"}, {"x,y,"}},
        {"\"open quote, to the end", {"open quote, to the end"}, {"\"open quote, to the end"}},
        {"one," + endless + " ", {"one", endless}, {"one," + endless + " "}},
        {endless, {endless}, {endless}},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        dir.write("f.txt", c.text);
        TextFile f;
        ASSERT_EQ(f.open(dir / "f.txt", TextFile::Mode::Input), kOk);
        std::vector<std::string> fields;
        std::string field;
        while (!f.atEnd()) {
            ASSERT_EQ(f.readField(field), kOk);
            fields.push_back(field);
        }
        EXPECT_TRUE(fields == c.fields);
        EXPECT_EQ(f.readField(field), kInputPastEnd);
        EXPECT_EQ(f.close(), kOk);
        EXPECT_TRUE(readLines(dir / "f.txt") == c.lines);
    }
}

TEST(TextFile, MissingFileAndMissingFolderHaveTheirOwnCodes) {
    TempFolder dir;
    TextFile f;
    // A missing file gives kFileNotFound, and a missing folder gives kPathNotFound for input and
    // output alike. dir.path() ends in a separator, as the concatenation in
    // OpensAFolderSpelledInAnotherCase shows, so like the empty path it names no file and gives
    // kBadFileName.
    EXPECT_EQ(f.open(dir / "nothing.brevan", TextFile::Mode::Input), kFileNotFound);
    EXPECT_EQ(f.open(dir / "NoFolder/nothing.brevan", TextFile::Mode::Input), kPathNotFound);
    EXPECT_EQ(f.open(dir / "NoFolder/new.brevan", TextFile::Mode::Output), kPathNotFound);
    EXPECT_EQ(f.open("", TextFile::Mode::Input), kBadFileName);
    EXPECT_EQ(f.open(dir.path(), TextFile::Mode::Input), kBadFileName);
    dir.write("Sub/x.txt", "x");
    // A path naming a folder gives kPathFileAccess in either mode, leaves the TextFile closed and
    // leaves the folder's contents in place.
    EXPECT_EQ(f.open(dir / "Sub", TextFile::Mode::Input), kPathFileAccess);
    EXPECT_EQ(f.open(dir / "Sub", TextFile::Mode::Output), kPathFileAccess);
    EXPECT_FALSE(f.isOpen());
    EXPECT_TRUE(dir.exists("Sub/x.txt"));
}

TEST(TextFile, WrongDirectionAndDoubleOpenAreRefused) {
    TempFolder dir;
    dir.write("a.txt", "line\r\n");
    TextFile f;
    ASSERT_EQ(f.open(dir / "a.txt", TextFile::Mode::Input), kOk);
    // A write on an input file, or a read on an output file, gives kBadFileMode and leaves the
    // file open, so the following close still gives kOk.
    EXPECT_EQ(f.writeLine("x"), kBadFileMode);
    EXPECT_EQ(f.open(dir / "a.txt", TextFile::Mode::Input), kFileAlreadyOpen);
    EXPECT_EQ(f.close(), kOk);
    ASSERT_EQ(f.open(dir / "b.txt", TextFile::Mode::Output), kOk);
    std::string s;
    EXPECT_EQ(f.readLine(s), kBadFileMode);
    EXPECT_EQ(f.close(), kOk);
}

TEST(TextFile, OpensAFolderSpelledInAnotherCase) {
    TempFolder dir;
    dir.write("Projects/07-2612001/ATOs/Areas.brevan", "First Floor\r\n");
    // Every component of the path resolves in any letter case, the file name included.
    EXPECT_EQ(readLines(dir / "PROJECTS/07-2612001/Atos/areas.BREVAN"), (std::vector<std::string>{"First Floor"}));

    // Writing through another spelling replaces the existing file, keeping its name.
    TextFile f;
    ASSERT_EQ(f.open(dir / "projects/07-2612001/atos/AREAS.brevan", TextFile::Mode::Output), kOk);
    f.writeLine("Second Floor");
    ASSERT_EQ(f.close(), kOk);
    EXPECT_EQ(dir.read("Projects/07-2612001/ATOs/Areas.brevan"), "Second Floor\r\n");
    EXPECT_FALSE(dir.exists("Projects/07-2612001/ATOs/AREAS.brevan"));

    // Stored paths with backslashes are read too.
    EXPECT_EQ(readLines(dir.path() + "Projects\\07-2612001\\ATOs\\Areas.brevan"),
              (std::vector<std::string>{"Second Floor"}));
}

// Append writes after the existing content, or creates the file when it is missing.
TEST(TextFile, AppendAddsToTheEndOrCreates) {
    TempFolder dir;
    dir.write("log.txt", "one\r\n");
    for (const char* name : {"log.txt", "new.txt"}) {
        TextFile f;
        ASSERT_EQ(f.open(dir / name, TextFile::Mode::Append), kOk);
        f.writeLine("two");
        ASSERT_EQ(f.close(), kOk);
    }
    EXPECT_EQ(dir.read("log.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(dir.read("new.txt"), "two\r\n");
}

TEST(TextFile, AnInterruptedSaveLeavesTheOldFile) {
    TempFolder dir;
    dir.write("Jobs.lst", "07-2612001   Old\r\n");
    {
        TextFile f;
        ASSERT_EQ(f.open(dir / "Jobs.lst", TextFile::Mode::Output), kOk);
        f.writeLine("07-2612002   Half written");
        // the saver never reaches close()
    }
    // The Output file was dropped at the end of its scope without close(), so what it wrote is
    // discarded. The old content stays and the folder holds only that one file.
    EXPECT_EQ(dir.read("Jobs.lst"), "07-2612001   Old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left";
}

TEST(TextFile, AFailedWriteLeavesTheOldFileAndReportsIt) {
    TempFolder dir;
    std::string old(3000, 'o');
    dir.write("big.brevan", old);
    // In a child process whose file size limit is 1000 bytes, a 4000-byte
    // save fails part-way; the saver goes on to close() as loaders do.
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process, and the child
    // must live on to reach close().
    if (pid == 0) {
        ignoreFileSizeSignal();
        rlimit lim{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        TextFile f;
        if (f.open(dir / "big.brevan", TextFile::Mode::Output) != kOk) _exit(2);
        // 40 lines of 98 bytes plus CRLF come to 4000 bytes, far past the 1000-byte limit.
        for (int i = 0; i < 40; ++i) f.writeLine(std::string(98, 'n'));
        // Exit code 2 means the open failed, 0 that close reported success and 1 that it reported
        // failure. _exit skips the test framework's exit handlers in the child.
        _exit(f.close() == kOk ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The parent expects a normal exit with code 1, the old 3000 bytes unchanged, and no other
    // file in the folder.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "close() must report the failed write";
    EXPECT_EQ(dir.read("big.brevan"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left";
}

TEST(TextFile, InputTakesRegularFilesOnlyAndNeverWaitsOnAPipe) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "Jobs.lst").c_str(), 0644), 0);
    // Nobody writes into the pipe: a reader that waited would hang here.
    TextFile f;
    // Input opens only regular files. Both a FIFO with no writer and the device /dev/null give
    // kPathFileAccess at once, and the TextFile stays closed.
    EXPECT_EQ(f.open(dir / "Jobs.lst", TextFile::Mode::Input), kPathFileAccess);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.open("/dev/null", TextFile::Mode::Input), kPathFileAccess);
    // Nor is a pipe replaced by a save.
    EXPECT_EQ(f.open(dir / "Jobs.lst", TextFile::Mode::Output), kPathFileAccess);
}

TEST(TextFile, AReadOnlyFileIsNotReplaced) {
    TempFolder dir;
    dir.write("Project.num", "07-2612004\r\n");
    ::chmod((dir / "Project.num").c_str(), 0444);
    TextFile f;
    // Refused by the file's own mark, whatever rights the program runs with.
    EXPECT_EQ(f.open(dir / "Project.num", TextFile::Mode::Output), kPermissionDenied);
    EXPECT_EQ(f.open(dir / "Project.num", TextFile::Mode::Append), kPermissionDenied);
    // Neither refused open changed the content.
    EXPECT_EQ(dir.read("Project.num"), "07-2612004\r\n");
}

TEST(TextFile, AFileChangedSinceItWasReadIsReadAnew) {
    TempFolder dir;
    dir.write("Rooms/101.rfs", "8\r\nBase 10 LF\r\n");
    const std::string path = dir / "Rooms/101.rfs";
    // Both versions are 14 bytes and written at once, so the change must be noticed even though
    // the size is the same.
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"8", "Base 10 LF"}));
    // Written over in place by another program, to the same size, at once.
    dir.write("Rooms/101.rfs", "9\r\nBase 20 LF\r\n");
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"9", "Base 20 LF"}));
    // Replaced as the program saves (a new file put in its place).
    TextFile f;
    ASSERT_EQ(f.open(path, TextFile::Mode::Output), kOk);
    f.writeLine("7");
    ASSERT_EQ(f.close(), kOk);
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"7"}));
    // An old file, unchanged, reads the same from memory; changed, anew.
    const struct timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimes(path.c_str(), past), 0);
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"7"}));
    // "6\r\n" has the same 3-byte size as "7\r\n", so only the new modification time tells the
    // rewritten file apart.
    dir.write("Rooms/101.rfs", "6\r\n");
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"6"}));
}

TEST(TextFile, TemporariesOfAKilledSaveGoAtTheNextSave) {
    TempFolder dir;
    dir.write("Jobs.lst", "old\r\n");
    dir.write(".Jobs.lst.a1B2c3", "left by a save that was killed");
    dir.write(".Jobs.lst.keep", "not a temporary of ours");
    dir.write(".Other.lst.a1B2c3", "another file's");
    // Left before this program started; a temporary made since may be
    // another copy's save in progress and stays.
    for (const char* name : {".Jobs.lst.a1B2c3", ".Jobs.lst.keep", ".Other.lst.a1B2c3"}) {
        // A modification time in the past marks these files as left before the program started.
        const struct timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimes((dir / name).c_str(), past), 0);
    }
    dir.write(".Jobs.lst.Zz9Yy8", "another copy's save in progress");
    TextFile f;
    // A save clears stale temporaries from its folder: hidden names made of a file name, a dot and
    // six characters, last changed before the program started. The suffix "keep" is not six
    // characters, and the recent ".Jobs.lst.Zz9Yy8" may be another copy's save, so both stay.
    ASSERT_EQ(f.open(dir / "Jobs.lst", TextFile::Mode::Output), kOk);
    f.writeLine("new");
    ASSERT_EQ(f.close(), kOk);
    EXPECT_FALSE(dir.exists(".Jobs.lst.a1B2c3"));
    EXPECT_TRUE(dir.exists(".Jobs.lst.keep"));
    EXPECT_FALSE(dir.exists(".Other.lst.a1B2c3")) << "a save clears its whole folder of them";
    EXPECT_TRUE(dir.exists(".Jobs.lst.Zz9Yy8"));
    EXPECT_EQ(dir.read("Jobs.lst"), "new\r\n");
}

TEST(TextFile, StaleTemporariesGoTheFirstTimeTheirFolderIsListed) {
    TempFolder dir;
    struct Case {
        const char* name;
        bool old, goes;
    } cases[] = {
        {".Areas.brevan.Old999", true, true},      // a list's save, killed
        {".101.RFS.Old111", true, true},           // any letter case
        {"A1-Marked.pdf.tmp-Ab12Cd", true, true},  // a marked plan's rewrite, killed
        {".Areas.brevan.Zz9Yy8", false, false},    // another copy's save in progress
        {".profile.backup", true, false},          // no file of ours
        {"A1.pdf.tmp-Ab12Cd", true, false},        // no marked plan's
        {"Areas.brevan.Old999", true, false},      // not hidden
        {".Areas.brevan.Old99", true, false},      // not mkstemp's six
    };
    const struct timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
    // Each case is written into ATOs, and those marked old get a modification time in the past so
    // that they predate this run.
    for (const Case& c : cases) {
        dir.write(std::string("ATOs/") + c.name, "x");
        if (c.old) {
            ASSERT_EQ(::utimes((dir / "ATOs/" + c.name).c_str(), past), 0);
        }
    }
    (void)listFiles(dir / "ATOs", "*.ato");
    for (const Case& c : cases) EXPECT_EQ(dir.exists(std::string("ATOs/") + c.name), !c.goes) << c.name;
    // Once a run: one left later in a folder already looked through stays
    // (it would be another copy's, made after this program started).
    dir.write("ATOs/.Late.ato.Ab12Cd", "x");
    ASSERT_EQ(::utimes((dir / "ATOs/.Late.ato.Ab12Cd").c_str(), past), 0);
    (void)listFolders(dir / "ATOs");
    EXPECT_TRUE(dir.exists("ATOs/.Late.ato.Ab12Cd"));
}

}  // namespace
}  // namespace brevan::files
