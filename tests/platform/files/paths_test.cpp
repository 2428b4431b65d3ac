/*
 * Checks the path helpers of brevan::files: which child names childPath refuses, splitting names
 * and converting separators, case-insensitive wildcards, folder creation and removal with their
 * error codes, and resolving a path given in any letter case to the spelling on disk. Each test
 * writes into its own TempFolder and passes the helpers paths built as dir / "relative". The Names
 * tests check conversion between the program's one-byte text and UTF-8 names on disk, including
 * across locales. The last test maps an errno value, together with the path involved, to a single
 * ErrorCode.
 */
#include "platform/files/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <tuple>
#include <string>
#include <vector>

#include "platform/files/error_codes.h"
#include "platform/files/file_names.h"
#include "platform/files/text_file.h"
#include "support/temp_folder.h"

namespace brevan::files {
namespace {

using brevan::testing::TempFolder;

// These names are refused even with an extension appended: the empty name, dot, dot-dot, names
// holding either separator, and names holding control characters. Names that only start with dots
// or hold dots, spaces, brackets or a byte above ASCII are accepted.
TEST(Paths, UnsafeNamesAreRefused) {
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../Jobs", "tab\there", "nl\n", "\x7F"})
        EXPECT_FALSE(childPath("/data/", bad, ".ato").has_value()) << '"' << bad << '"';
    for (const char* good : {"First Floor", "...", "..a", "Room 101 (east)", "\xC9tage", "a.b"})
        EXPECT_TRUE(childPath("/data/", good).has_value()) << good;
    // A folder with or without a trailing slash gives exactly one separator before the name, and
    // the extension is appended as given.
    EXPECT_EQ(childPath("/data/ATOs", "Lobby", ".ato"), "/data/ATOs/Lobby.ato");
    EXPECT_EQ(childPath("/data/ATOs/", "Lobby"), "/data/ATOs/Lobby");
}

// Both fileNameOf and folderOf split at the last slash or backslash. folderOf keeps that separator
// and gives an empty string when the path has none. nativeSeparators turns every backslash into a
// slash.
TEST(Paths, SplitsNamesWithEitherSeparator) {
    EXPECT_EQ(fileNameOf("/a/b/c.pdf"), "c.pdf");
    EXPECT_EQ(fileNameOf("C:\\Brevan\\Plans\\A1.pdf"), "A1.pdf");
    EXPECT_EQ(folderOf("/a/b/c.pdf"), "/a/b/");
    EXPECT_EQ(folderOf("plain"), "");
    EXPECT_EQ(nativeSeparators("Projects\\07-2612001\\JobNFO.brevan"), "Projects/07-2612001/JobNFO.brevan");
}

TEST(Paths, WildcardsIgnoreCase) {
    // Each case is a pattern, a name and the expected result. The pattern must cover the whole
    // name, so "*.ato" refuses a trailing ".bak". A '*' may match nothing, so "*.*" accepts a name
    // with no dot and "a.*" accepts "a". A '?' takes exactly one character, and letters compare
    // without regard to case.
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
    // makeFolder gives kOk only when it creates the folder. A folder that already exists gives
    // kPathFileAccess, whatever its letter case, and a missing parent gives kPathNotFound.
    EXPECT_EQ(makeFolder(dir / "Projects"), kOk);
    EXPECT_EQ(makeFolder(dir / "Projects"), kPathFileAccess);
    EXPECT_EQ(makeFolder(dir / "projects"), kPathFileAccess) << "the same folder in another case";
    EXPECT_EQ(makeFolder(dir / "Missing/Child"), kPathNotFound);
    // makeFolders creates every missing level and accepts a trailing slash.
    makeFolders(dir / "Deep/er/st/");
    EXPECT_TRUE(folderExists(dir / "Deep/er/st"));
    // "deep/ER/st" already exists as "Deep/er/st", so only "More" is created and no lowercase
    // "deep" appears beside the original.
    makeFolders(dir / "deep/ER/st/More");
    EXPECT_TRUE(folderExists(dir / "Deep/er/st/More")) << "existing folders are reused whatever their case";
    EXPECT_FALSE(dir.exists("deep"));

    dir.write("Projects/x.txt", "x");
    // A folder that still holds a file is refused with kPathFileAccess and keeps its contents. An
    // empty folder is removed through a lowercase spelling, and removing it again gives
    // kPathNotFound.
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
    // The folder part "Atos" resolves to "ATOs" and the pattern matches "Hall.ATO" too. Only
    // regular files directly in that folder are deleted, so a file in a subfolder and a folder
    // whose name matches both stay.
    EXPECT_EQ(deleteFiles(dir / "Atos/*.ato"), kOk);
    EXPECT_FALSE(dir.exists("ATOs/Lobby.ato"));
    EXPECT_FALSE(dir.exists("ATOs/Hall.ATO"));
    EXPECT_TRUE(dir.exists("ATOs/Areas.brevan"));
    EXPECT_TRUE(dir.exists("ATOs/Sub/Inner.ato"));
    EXPECT_TRUE(dir.exists("ATOs/Folder.ato/keep.txt"));
    // Once nothing is left to match, the same call gives kFileNotFound; a folder that is missing
    // gives kPathNotFound instead.
    EXPECT_EQ(deleteFiles(dir / "ATOs/*.ato"), kFileNotFound);
    EXPECT_EQ(deleteFiles(dir / "Nowhere/*.ato"), kPathNotFound);
    // deleteFile also resolves letter case, and once the file is gone any spelling of it gives
    // kFileNotFound.
    EXPECT_EQ(deleteFile(dir / "ATOs/areas.BREVAN"), kOk);
    EXPECT_EQ(deleteFile(dir / "ATOs/Areas.brevan"), kFileNotFound);
}

TEST(Folders, ListFilesAndFoldersSortedByPattern) {
    TempFolder dir;
    for (const char* name : {"b.pdf", "A.PDF", "c.txt", "d.Pdf", ".hidden.pdf"})
        dir.write(std::string("Plans/") + name, "");
    dir.write("Plans/zfolder.pdf/x", "");
    dir.write("Plans/Area 2/x", "");
    // listFiles leaves out folders and names starting with a dot. It sorts without regard to case,
    // so "A.PDF" comes before "b.pdf", and the folder "plans" resolves to "Plans".
    EXPECT_EQ(listFiles(dir / "plans", "*.pdf"), (std::vector<std::string>{"A.PDF", "b.pdf", "d.Pdf"}));
    // A pattern list separated by ';' and spaces takes a name that fits any one of its patterns,
    // and each name is listed once in the single sorted order.
    EXPECT_EQ(listFiles(dir / "Plans", "*.txt; *.pdf"), (std::vector<std::string>{"A.PDF", "b.pdf", "c.txt", "d.Pdf"}));
    // listFolders lists only subfolders, including "zfolder.pdf" whose name looks like a file.
    EXPECT_EQ(listFolders(dir / "Plans"), (std::vector<std::string>{"Area 2", "zfolder.pdf"}));
    // A missing folder lists as empty rather than failing.
    EXPECT_TRUE(listFiles(dir / "Nothing", "*").empty());
}

TEST(Folders, CopyTextFileLineByLine) {
    TempFolder dir;
    dir.write("from.sys", "Wall\n\x01\rlast");
    // copyTextFile finds the source in any case and splits it at LF or a lone CR. It writes each
    // line with CRLF, adding one after the unterminated last line, and passes the byte 0x01
    // through unchanged.
    EXPECT_EQ(copyTextFile(dir / "FROM.sys", dir / "to.sys"), kOk);
    EXPECT_EQ(dir.read("to.sys"), "Wall\r\n\x01\r\nlast\r\n");
    // A missing source gives kFileNotFound and creates no target; a missing target folder gives
    // kPathNotFound.
    EXPECT_EQ(copyTextFile(dir / "none.sys", dir / "to2.sys"), kFileNotFound);
    EXPECT_FALSE(dir.exists("to2.sys"));
    EXPECT_EQ(copyTextFile(dir / "from.sys", dir / "NoFolder/to.sys"), kPathNotFound);
}

TEST(Folders, ExistenceIgnoresCaseAndTellsFilesFromFolders) {
    TempFolder dir;
    dir.write("Systems/Wall Type A.sys", "");
    // fileExists is true only for a file and folderExists only for a folder, each matched in any
    // letter case, and an empty path names no file.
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
    // given is passed to resolvePath, resolved is the path expected back, and exists is the flag
    // resolvePath is expected to set.
    struct Case {
        std::string given, resolved;
        bool exists;
    };
    // In these cases exists is true only where the file name itself is given in its on-disk
    // spelling, whatever the folder's spelling. A missing component keeps its given spelling and
    // stops matching after it. A path that goes on past a file comes back as given, and a trailing
    // slash is kept.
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

// A component that must be a folder (one before another, or the last of a
// folder's path) matches a folder only: the program "brevan" beside its data
// folder "Brevan/" is never taken for it.
TEST(Folders, AFolderIsNeverMatchedByAFileOfItsName) {
    TempFolder dir;
    // On a case-sensitive file system a file "brevan" and a folder "Brevan" can sit side by side,
    // and only the file exists at first.
    dir.write("brevan", "the program");
    struct Case {
        std::string given, resolved;
    };
    // While only the file exists, each component that must be a folder keeps its given spelling
    // instead of matching the file. Only the bare "Brevan", which may name a file, resolves to
    // "brevan".
    const std::vector<Case> before = {
        {"Brevan/", "Brevan/"},
        {"Brevan/Project.num", "Brevan/Project.num"},
        {"BREVAN/Projects/", "BREVAN/Projects/"},
        {"Brevan", "brevan"},  // a path that may name a file takes the file
    };
    for (const Case& c : before) EXPECT_EQ(resolvePath(dir / c.given), dir / c.resolved) << c.given;
    EXPECT_FALSE(folderExists(dir / "Brevan"));
    EXPECT_FALSE(folderExists(dir / "Brevan/"));

    // makeFolder creates the folder "Brevan" beside the file rather than taking the file's name as
    // an existing entry, and the file keeps its contents.
    EXPECT_EQ(makeFolder(dir / "Brevan/"), kOk);
    makeFolders(dir / "Brevan/Projects/");
    EXPECT_TRUE(folderExists(dir / "brevan/projects"));
    EXPECT_EQ(dir.read("brevan"), "the program");
    struct stat st {};
    // stat on the exact spelling proves that a real folder was made as "Brevan/Projects" and not
    // under some other spelling.
    ASSERT_EQ(::stat((dir / "Brevan/Projects").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Folder components now resolve to the folder's spelling, while the bare name still resolves
    // to the file.
    const std::vector<Case> after = {
        {"brevan/Project.num", "Brevan/Project.num"},
        {"BREVAN/projects/", "Brevan/Projects/"},
        {"brevan", "brevan"},
    };
    for (const Case& c : after) EXPECT_EQ(resolvePath(dir / c.given), dir / c.resolved) << c.given;
    // Of the two entries of the same name, only the folder is listed as a folder.
    EXPECT_EQ(listFolders(dir.path()), std::vector<std::string>{"Brevan"});
}

// The program's one-byte text (Windows-1252) and the file system's UTF-8.
TEST(Names, ConvertBetweenTheProgramsTextAndTheFileSystems) {
    // Each pair is checked in both directions. ASCII stays as it is, each byte above 0x7F becomes
    // its UTF-8 sequence, and a whole path is converted component by component with its slashes
    // kept.
    const std::tuple<const char*, const char*> both[] = {
        {"Plain.sys", "Plain.sys"},
        {"W\xE4nd", "W\xC3\xA4nd"},
        {"Pl\xE4n \xFC.pdf", "Pl\xC3\xA4n \xC3\xBC.pdf"},
        {"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},
        {"\x81\x8D", "\xC2\x81\xC2\x8D"},  // bytes without a character keep their number
        {"/a/\xC9tage/x", "/a/\xC3\x89tage/x"},
    };
    for (auto [text, onDisk] : both) {
        EXPECT_EQ(systemName(text), onDisk) << text;
        EXPECT_EQ(programName(onDisk), text) << text;
    }
    // These pairs go only from disk to program. A component whose UTF-8 holds a character the text
    // cannot hold, or that is not valid UTF-8, comes back byte for byte. Each component is judged
    // separately, so one path may mix converted and carried components.
    const std::tuple<const char*, const char*> listed[] = {
        {"Plan\xE2\x9C\x93.pdf", "Plan\xE2\x9C\x93.pdf"},          // a character the text cannot hold:
        {"\xE8\xA8\x88\xE7\x94\xBB", "\xE8\xA8\x88\xE7\x94\xBB"},  // the name carried as on disk
        {"/B\xC3\xBCro/\xCE\xA9", "/B\xFCro/\xCE\xA9"},            // each component on its own
        {"W\xE4nd.sys", "W\xE4nd.sys"},                            // not UTF-8: its bytes as they are
        {"/a/W\xE4nd/\xC3\xA4", "/a/W\xE4nd/\xE4"},                // each component on its own
        {"\xC3\xA4\xC0\x80", "\xC3\xA4\xC0\x80"},                  // an overlong form is no UTF-8
        {"\xED\xA0\x80", "\xED\xA0\x80"},                          // nor a surrogate
        {"ab\xC3", "ab\xC3"},                                      // nor a character cut short
    };
    for (auto [onDisk, text] : listed) EXPECT_EQ(programName(onDisk), text) << onDisk;
}

// A name outside ASCII typed, listed and written: the same name, in UTF-8 on
// disk, whatever the locale. A name written one byte a character, or a path
// kept in UTF-8, is still found; a name the program's text cannot hold is
// listed with the stand-in and opens that file, or none.
TEST(Names, NamesOutsideAsciiAgreeWithTheFileSystemInAnyLocale) {
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        // A locale the system cannot set is skipped rather than failing the test.
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        TempFolder dir;
        TextFile out;
        // An output open in a folder that does not exist gives kPathNotFound. The folder is then
        // made and the same open succeeds.
        ASSERT_EQ(out.open(dir / "Systems/W\xE4nd.sys", TextFile::Mode::Output), kPathNotFound);
        ASSERT_EQ(makeFolder(dir / "Systems"), kOk);
        ASSERT_EQ(out.open(dir / "Systems/W\xE4nd.sys", TextFile::Mode::Output), kOk);
        ASSERT_EQ(out.writeLine("Wall"), kOk);
        ASSERT_EQ(out.close(), kOk);
        // The written name is stored in UTF-8 and its one-byte form is absent. listFiles still
        // reports it in the program's text, and fileExists finds it in another letter case, with
        // case ignored beyond ASCII as well.
        EXPECT_EQ(dir.read("Systems/W\xC3\xA4nd.sys"), "Wall\r\n") << "the name in UTF-8 on disk";
        EXPECT_FALSE(dir.exists("Systems/W\xE4nd.sys"));
        EXPECT_EQ(listFiles(dir / "Systems", "*.sys"), std::vector<std::string>{"W\xE4nd.sys"});
        EXPECT_TRUE(fileExists(dir / "SYSTEMS/w\xC4ND.SYS")) << "in any case";

        // one byte a character, as written before; a path kept in UTF-8
        dir.write("Old/R\xE4um.rfs", "old");
        // A file written directly under a one-byte name, which is not UTF-8, is listed under that
        // same name and found in either case. A path passed in UTF-8 reaches the earlier file too.
        EXPECT_EQ(listFiles(dir / "Old"), std::vector<std::string>{"R\xE4um.rfs"});
        EXPECT_TRUE(fileExists(dir / "Old/R\xE4um.rfs"));
        EXPECT_TRUE(fileExists(dir / "old/r\xC4UM.rfs"));
        EXPECT_TRUE(fileExists(dir / "Systems/W\xC3\xA4nd.sys"));
        dir.write("Pl\xC3\xA4ne/A.pdf", "plan");
        // A folder created under a UTF-8 name is listed in the program's text and sorted with the
        // others. Paths to it in either form, or in another case, all reach it.
        EXPECT_EQ(listFolders(dir.path()), (std::vector<std::string>{"Old", "Pl\xE4ne", "Systems"}));
        EXPECT_TRUE(fileExists(dir / "Pl\xE4ne/A.pdf"));
        EXPECT_TRUE(fileExists(dir / "Pl\xC3\xA4ne/A.pdf"));
        EXPECT_TRUE(folderExists(dir / "pl\xC4NE"));

        // characters the text cannot hold: the names carried as they are
        dir.write("Marks/Plan\xE2\x9C\x93.pdf", "check");
        dir.write("Marks/Other.pdf", "other");
        // A name holding a character the text cannot hold is listed byte for byte and sorted with
        // the rest, and the listed name opens that very file.
        EXPECT_EQ(listFiles(dir / "Marks", "*.pdf"), (std::vector<std::string>{"Other.pdf", "Plan\xE2\x9C\x93.pdf"}));
        TextFile in;
        std::string line;
        ASSERT_EQ(in.open(dir / "Marks/Plan\xE2\x9C\x93.pdf", TextFile::Mode::Input), kOk);
        ASSERT_EQ(in.readLine(line), kOk);
        EXPECT_EQ(line, "check");
        (void)in.close();
        // two names that a stand-in once showed alike: each opens its own
        dir.write("Marks/Plan?.pdf", "literal");
        dir.write("Marks/Plan\xE2\x9C\x97.pdf", "cross");
        // The pattern "plan*" matches in any case and lists a literal "?" name and both carried
        // names as three separate entries. Opening "Plan?.pdf" reads the literal file and not a
        // carried one.
        EXPECT_EQ(listFiles(dir / "Marks", "plan*"),
                  (std::vector<std::string>{"Plan?.pdf", "Plan\xE2\x9C\x93.pdf", "Plan\xE2\x9C\x97.pdf"}));
        ASSERT_EQ(in.open(dir / "Marks/Plan?.pdf", TextFile::Mode::Input), kOk);
        ASSERT_EQ(in.readLine(line), kOk);
        EXPECT_EQ(line, "literal");
        (void)in.close();
        // A carried name is also found when its ASCII letters are given in another case.
        EXPECT_TRUE(fileExists(dir / "Marks/plan\xE2\x9C\x97.PDF"));
        // a new file of a carried name takes that name on disk
        ASSERT_EQ(out.open(dir / "Marks/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3-Marked.pdf", TextFile::Mode::Output), kOk);
        ASSERT_EQ(out.close(), kOk);
        // The output open created the file under the carried bytes exactly as given, and the
        // earlier carried file keeps its contents.
        EXPECT_TRUE(dir.exists("Marks/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3-Marked.pdf"));
        EXPECT_EQ(dir.read("Marks/Plan\xE2\x9C\x93.pdf"), "check");
    }
    // The locale is set back to "C" so that later tests in the process do not run under the last
    // locale tried.
    std::setlocale(LC_ALL, "C");
}

// What a box shows of a path and keeps of one typed, and a path's line in a
// file: one byte a character where every character fits, UTF-8 where one
// does not; a hand-written line in UTF-8 reads as UTF-8.
TEST(Names, PathsCarriedThroughBoxesAndLines) {
    struct Case {
        std::u32string shown;  // the characters
        const char* text;      // the program's text
        const char* line;      // as its line is written
    };
    // textOf works component by component: a component whose characters all have a one-byte form
    // becomes those bytes, and any other component becomes UTF-8. lineOfPath judges the whole
    // path, so in the third case the first folder is UTF-8 in the line but one byte a character in
    // the text.
    const Case cases[] = {
        {U"/p/\u03A9 Wall", "/p/\xCE\xA9 Wall", "/p/\xCE\xA9 Wall"},
        {U"/p/\u017B\u00F3\u0142\u0107", "/p/\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "/p/\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87"},
        {U"/B\u00FCro/\u5E73\u9762\u56F3.pdf", "/B\xFCro/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.pdf",
         "/B\xC3\xBCro/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.pdf"},
        {U"/p/\u039A\u03AC\u03C4\u03BF\u03C8\u03B7 \u5E73\u9762.pdf",
         "/p/\xCE\x9A\xCE\xAC\xCF\x84\xCE\xBF\xCF\x88\xCE\xB7 \xE5\xB9\xB3\xE9\x9D\xA2.pdf",
         "/p/\xCE\x9A\xCE\xAC\xCF\x84\xCE\xBF\xCF\x88\xCE\xB7 \xE5\xB9\xB3\xE9\x9D\xA2.pdf"},
        {U"/p/Grundri\u00DF K\u00FCche.pdf",
         "/p/Grundri\xDF K\xFC"
         "che.pdf",
         "/p/Grundri\xDF K\xFC"
         "che.pdf"},
        {U"/p/Plan \u20AC.pdf", "/p/Plan \x80.pdf", "/p/Plan \x80.pdf"},
        {U"C:\\Plans\\A.pdf", "C:\\Plans\\A.pdf", "C:\\Plans\\A.pdf"},
    };
    // Each case is checked every way: characters to text and back, text to line and back, a line
    // written in UTF-8 by hand back to text, and the system name back to text.
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(c.shown), c.text) << c.text;
        EXPECT_EQ(charactersOf(c.text), c.shown) << c.text;
        EXPECT_EQ(lineOfPath(c.text), c.line) << c.text;
        EXPECT_EQ(pathFromLine(c.line), c.text) << c.text;
        EXPECT_EQ(pathFromLine(systemName(c.text)), c.text) << c.text << ": written in UTF-8 by hand";
        EXPECT_EQ(programName(systemName(c.text)), c.text) << c.text;
    }
    // a line of one byte a character reads so; "B\u00FCro" written either way is "B\u00FCro"
    EXPECT_EQ(pathFromLine("/home/B\xFCro Daten/"), "/home/B\xFCro Daten/");
    EXPECT_EQ(pathFromLine("/home/B\xC3\xBCro Daten/"), "/home/B\xFCro Daten/");
    // Bytes that do not form valid UTF-8 are read one byte a character.
    EXPECT_EQ(pathFromLine("/a/\xE9\xE8"), "/a/\xE9\xE8") << "not UTF-8";
    // holdsCarried is true only when some component of the text is carried in UTF-8; one-byte
    // text, even above 0x7F, does not count.
    EXPECT_FALSE(holdsCarried("/home/B\xFCro/Plan \x80.pdf"));
    EXPECT_TRUE(holdsCarried("/home/B\xFCro/\xCE\xA9"));
    // byteOf gives a character's one-byte value, or -1 when it has none, and utf8Of gives the
    // character's UTF-8 bytes.
    EXPECT_EQ(byteOf(U'\u20AC'), 0x80);
    EXPECT_EQ(byteOf(U'\u03A9'), -1);
    EXPECT_EQ(utf8Of(U'\u03A9'), "\xCE\xA9");
}

TEST(Folders, WildcardDeletesLeaveHiddenFiles) {
    TempFolder dir;
    dir.write("Plans/A-Marked.pdf", "plan");
    dir.write("Plans/.sync", "another program's");
    // Even "*.*" skips names starting with a dot, so the hidden file stays. "*" then finds nothing
    // it may delete and gives kFileNotFound.
    EXPECT_EQ(deleteFiles(dir / "Plans/*.*"), kOk);
    EXPECT_FALSE(dir.exists("Plans/A-Marked.pdf"));
    EXPECT_TRUE(dir.exists("Plans/.sync"));
    EXPECT_EQ(deleteFiles(dir / "Plans/*"), kFileNotFound);
}

TEST(Folders, OnlyRealFoldersDirectlyInsideTheirParentCount) {
    TempFolder dir;
    // The tree and the symbolic link are built with std::filesystem, so the test does not depend
    // on the helpers it checks.
    std::filesystem::create_directories(dir / "Data/Projects/07-2612001/Rooms");
    std::filesystem::create_directories(dir / "Outside");
    std::filesystem::create_directory_symlink(dir / "Outside", dir / "Data/Projects/07-2612002");
    // isFolderDirectlyIn accepts only a real folder exactly one level below the parent, in any
    // case, with or without a trailing slash on the parent. A link to a folder, a deeper folder, a
    // ".." path and a missing folder are refused.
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
    // ENOENT is the only case here whose code depends on the path. It gives kFileNotFound when the
    // containing folder exists in any case, or the path is empty, and kPathNotFound when the
    // folder is missing.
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
    // Several errno values share one code: EACCES and EROFS give kPermissionDenied, ENOSPC, EDQUOT
    // and EFBIG give kDiskFull, and zero gives kOk.
    for (const Case& c : cases) EXPECT_EQ(pathErrorCode(c.err, c.path), c.code) << c.err << " " << c.path;
}

}  // namespace
}  // namespace brevan::files
