// The takeoff windows' system lookup: the name list read as fields, the
// first-use copy into the project and a system file's head.
#include "model/takeoff/system_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace brevan::takeoff {
namespace {

using testing::TempFolder;

constexpr const char* kJob = "07-2503001";

TEST(Descriptions, ReadAsFields) {
    TempFolder data;
    // The expected entries show how the list is read: a line is split at each comma outside
    // quotes, so "Drywall, Level 5" gives two entries; blanks around a field are trimmed; a quoted
    // field keeps its comma; an empty line gives an empty entry; the last line needs no CR LF.
    data.write("Descriptions.brevan", "Paint\r\nDrywall, Level 5\r\n  Tape  \r\n\"Quoted, x\"\r\n\r\nLast");
    ListLoad names = readDescriptions(data.path());
    EXPECT_TRUE(names.opened());
    EXPECT_EQ(names.code(), files::kOk);
    EXPECT_EQ(names.entries,
              (std::vector<std::string>{"Paint", "Drywall", "Level 5", "Tape", "Quoted, x", "", "Last"}));
}

// Each way of failing reports differently. A missing file sets missing() and kFileNotFound. A file
// that is present but empty still opens. A folder in the file's place fails to open, yet is not
// counted as missing. A folder that does not exist gives kPathNotFound.
TEST(Descriptions, MissingEmptyAndUnreadable) {
    TempFolder data;
    ListLoad missing = readDescriptions(data.path());
    EXPECT_TRUE(missing.missing());
    EXPECT_EQ(missing.openCode, files::kFileNotFound);
    EXPECT_TRUE(missing.entries.empty());

    data.write("Descriptions.brevan", "");
    ListLoad empty = readDescriptions(data.path());
    EXPECT_TRUE(empty.opened());
    EXPECT_TRUE(empty.entries.empty()) << "present but empty: the windows say so";

    // A folder with the list's own name makes opening fail for some reason other than absence.
    std::filesystem::remove(data / "Descriptions.brevan");
    std::filesystem::create_directory(data / "Descriptions.brevan");
    ListLoad folder = readDescriptions(data.path());
    EXPECT_FALSE(folder.opened());
    EXPECT_FALSE(folder.missing()) << "another failure to open than a missing file";

    ListLoad noFolder = readDescriptions(data / "Nowhere/");
    EXPECT_EQ(noFolder.openCode, files::kPathNotFound);
}

// changeDescriptions gets the list as read and the list as changed, and the file is rewritten in
// the changed order.
TEST(Descriptions, SavedInOrderUnlessTheFirstIsBlank) {
    TempFolder data;
    data.write("Descriptions.brevan", "Base\r\nPaint\r\nTape\r\nDrywall\r\n");
    std::vector<std::string> names = readDescriptions(data.path()).entries;
    const std::vector<std::string> base = names;
    // Index 3 is "Drywall"; it goes to the front and the other entries keep their order.
    moveToTop(names, 3);
    EXPECT_EQ(names, (std::vector<std::string>{"Drywall", "Base", "Paint", "Tape"}));
    ASSERT_EQ(changeDescriptions(data.path(), base, names).code, files::kOk);
    EXPECT_EQ(data.read("Descriptions.brevan"), "Drywall\r\nBase\r\nPaint\r\nTape\r\n");

    // An empty list, or one whose first entry is empty or only blanks, is not saved. The call
    // still reports kOk, and the file keeps the order written before.
    for (const std::vector<std::string>& skipped :
         {std::vector<std::string>{}, std::vector<std::string>{"", "Paint"}, std::vector<std::string>{"  ", "Paint"}}) {
        EXPECT_EQ(changeDescriptions(data.path(), names, skipped).code, files::kOk);
        EXPECT_EQ(data.read("Descriptions.brevan"), "Drywall\r\nBase\r\nPaint\r\nTape\r\n");
    }
    EXPECT_NE(changeDescriptions(data / "Nowhere/", {}, names).code, files::kOk) << "a failed save is reported";
}

// findName needs an exact match, so "paint" finds index 2 rather than 0. findNameIgnoringCase
// returns the first entry equal apart from case, but it still needs the whole name, so "Bas" finds
// nothing.
TEST(Descriptions, Lookup) {
    const std::vector<std::string> names = {"Paint", "Drywall", "paint", "Base"};
    EXPECT_EQ(findName(names, "paint"), 2u);
    EXPECT_EQ(findName(names, "PAINT"), std::nullopt);
    EXPECT_EQ(findNameIgnoringCase(names, "PAINT"), 0u);
    EXPECT_EQ(findNameIgnoringCase(names, "base"), 3u);
    EXPECT_EQ(findNameIgnoringCase(names, "Bas"), std::nullopt);

    std::vector<std::string> list = {"A", "B", "C"};
    // Index 0 is already at the top and index 7 is past the end; neither changes the list, as the
    // check below shows.
    moveToTop(list, 0);
    moveToTop(list, 7);
    EXPECT_EQ(list, (std::vector<std::string>{"A", "B", "C"}));
    moveToTop(list, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"C", "A", "B"}));
}

// A data folder with a project and a library system.
struct Catalogue {
    TempFolder data;
    // The library's system file has a name, units with blanks around them, a price, a nine-digit
    // colour, a notes line and further lines, and its last line has no CR LF.
    const std::string library = "Paint\r\n  SF  \r\n1.25\r\n000255000\r\nnotes, kept  \r\n\x01\r\n\r\n\r\nPrimer";
    // The library copy goes under Systems/, and the project's Systems folder already exists, so a
    // first use has a place to write its copy.
    Catalogue() {
        data.write("Systems/Paint.sys", library);
        std::filesystem::create_directories(data / "Projects/07-2503001/Systems");
    }
};

// With no copy in the project, the library file is copied into the project's Systems folder,
// imported is set, and the head is read with its units trimmed to "SF". The copy equals the
// library text plus one CR LF, because the library's last line had none.
TEST(SystemLookup, FirstUseCopiesTheLibraryFileLineForLine) {
    Catalogue c;
    // kJob is a valid identifier, so projectFolderOf gives a folder and the optional can be
    // dereferenced.
    SystemLoad s = loadTakeoffSystem(c.data.path(), *brevan::projectFolderOf(c.data.path(), kJob), "Paint");
    EXPECT_TRUE(s.imported);
    EXPECT_EQ(s.code, files::kOk);
    ASSERT_TRUE(s.head.has_value());
    EXPECT_EQ(s.head->units, "SF");
    EXPECT_EQ(s.head->lineColor, "000255000");
    EXPECT_EQ(c.data.read("Projects/07-2503001/Systems/Paint.sys"), c.library + "\r\n")
        << "every line unchanged, each ended by CR LF";
}

// A project copy named "paint.sys" is found for "Paint" and used as it is. Nothing is imported,
// and no second file with the library's casing is written. Its empty fourth line gives an empty
// lineColor.
TEST(SystemLookup, TheProjectsCopyWinsAndIsNeverReplaced) {
    Catalogue c;
    const std::string ours = "Paint\r\nSY\r\n2.00\r\n\r\n\x01\r\n\r\n\r\n";
    c.data.write("Projects/07-2503001/Systems/paint.sys", ours);
    SystemLoad s = loadTakeoffSystem(c.data.path(), *brevan::projectFolderOf(c.data.path(), kJob), "Paint");
    EXPECT_FALSE(s.imported);
    ASSERT_TRUE(s.head.has_value());
    EXPECT_EQ(s.head->units, "SY") << "the project's copy, found without regard to case";
    EXPECT_EQ(s.head->lineColor, "");
    EXPECT_EQ(c.data.read("Projects/07-2503001/Systems/paint.sys"), ours);
    EXPECT_FALSE(c.data.exists("Projects/07-2503001/Systems/Paint.sys"));
}

// With no library file to copy, the result is kFileNotFound with no head, and no file is written.
// With the project's Systems folder removed, the copy cannot be written, so the result is
// kPathNotFound and the folder is not made again.
TEST(SystemLookup, NothingToReadWhenNoCopyCanBeMade) {
    Catalogue c;
    SystemLoad unknown = loadTakeoffSystem(c.data.path(), *brevan::projectFolderOf(c.data.path(), kJob), "Stucco");
    EXPECT_FALSE(unknown.head.has_value());
    EXPECT_FALSE(unknown.imported);
    EXPECT_EQ(unknown.code, files::kFileNotFound);
    EXPECT_FALSE(c.data.exists("Projects/07-2503001/Systems/Stucco.sys"));

    std::filesystem::remove_all(c.data / "Projects/07-2503001/Systems");
    SystemLoad noFolder = loadTakeoffSystem(c.data.path(), *brevan::projectFolderOf(c.data.path(), kJob), "Paint");
    EXPECT_FALSE(noFolder.head.has_value()) << "no copy written, the units not read";
    EXPECT_EQ(noFolder.code, files::kPathNotFound);
    EXPECT_FALSE(c.data.exists("Projects/07-2503001/Systems"));

    // importSystem on its own reports the same code as a lookup of the unknown name.
    EXPECT_EQ(importSystem(c.data.path(), *brevan::projectFolderOf(c.data.path(), kJob), "Stucco"),
              files::kFileNotFound);
}

// Each listed name is refused with kBadFileName by both the lookup and importSystem. The list has
// the empty name, dot, dot-dot, names with either kind of separator, and a name with a tab.
TEST(SystemLookup, NamesThatCannotBePathsAreRefused) {
    Catalogue c;
    c.data.write("Projects/Paint.sys", "Paint\r\nSF\r\n");
    for (const char* name : {"", ".", "..", "../Paint", "a/b", "a\\b", "tab\t"}) {
        SystemLoad s = loadTakeoffSystem(c.data.path(), *brevan::projectFolderOf(c.data.path(), kJob), name);
        EXPECT_EQ(s.code, files::kBadFileName) << name;
        EXPECT_FALSE(s.head.has_value()) << name;
        EXPECT_EQ(importSystem(c.data.path(), *brevan::projectFolderOf(c.data.path(), kJob), name), files::kBadFileName)
            << name;
    }
    for (const char* job : {"", "..", "a/b"}) {
        // No folder for the identifier: no file of the project is reached.
        EXPECT_FALSE(brevan::projectFolderOf(c.data.path(), job).has_value()) << job;
        // No folder for the identifier: no file of the project is reached.
        EXPECT_FALSE(brevan::projectFolderOf(c.data.path(), job).has_value()) << job;
    }
}

// The first four lines are read as name, units, unit price and line colour. Each is one field,
// with its blanks trimmed and any text after an unquoted comma dropped; a quoted field keeps its
// comma. A file that ends early still gives a head, with the missing fields empty and
// kInputPastEnd reported.
TEST(SystemHeadTest, FourLinesEachReadAsAField) {
    TempFolder dir;
    struct Case {
        std::string file;
        SystemHead head;
        ErrorCode code;
    };
    const Case cases[] = {
        {"Paint\r\nSF\r\n1.25\r\n000255000\r\nnotes\r\n", {"Paint", "SF", "1.25", "000255000"}, files::kOk},
        {" Paint , x\r\n  LF \r\n\"1,25\"\r\nNoColor\r\n", {"Paint", "LF", "1,25", "NoColor"}, files::kOk},
        {"Paint\r\nSF", {"Paint", "SF", "", ""}, files::kInputPastEnd},
        {"", {"", "", "", ""}, files::kInputPastEnd},
    };
    for (const Case& c : cases) {
        dir.write("s.sys", c.file);
        ErrorCode code = files::kOk;
        std::optional<SystemHead> head = readSystemHead(dir / "s.sys", &code);
        ASSERT_TRUE(head.has_value()) << c.file;
        EXPECT_EQ(head->name, c.head.name) << c.file;
        EXPECT_EQ(head->units, c.head.units) << c.file;
        EXPECT_EQ(head->unitPrice, c.head.unitPrice) << c.file;
        EXPECT_EQ(head->lineColor, c.head.lineColor) << c.file;
        EXPECT_EQ(code, c.code) << c.file;
    }
    // Without the code pointer, a missing file gives no head.
    EXPECT_FALSE(readSystemHead(dir / "none.sys").has_value());
}

// A nine-character colour is kept, while an empty one, "NoColor" or an eight-character one falls
// back to the default. penColour reads three digit groups as red, green and blue, so "999" and
// "300" both clamp to 255. It gives nothing for letters, a minus sign or fewer than nine
// characters.
TEST(SystemColour, NineCharactersOrTheDefault) {
    EXPECT_EQ(takeoffLineColor("", "255000000"), "255000000");
    EXPECT_EQ(takeoffLineColor("NoColor", "255000000"), "255000000");
    EXPECT_EQ(takeoffLineColor("00025500", "255000000"), "255000000");
    EXPECT_EQ(takeoffLineColor("000255000", "255000000"), "000255000");

    EXPECT_EQ(penColour("000255000"), (Rgb{0, 255, 0}));
    EXPECT_EQ(penColour("012034056"), (Rgb{12, 34, 56}));
    EXPECT_EQ(penColour("999000300"), (Rgb{255, 0, 255}));
    EXPECT_EQ(penColour("abc000000"), std::nullopt);
    EXPECT_EQ(penColour("-01000000"), std::nullopt);
    EXPECT_EQ(penColour("000255"), std::nullopt);
}

}  // namespace
}  // namespace brevan::takeoff
