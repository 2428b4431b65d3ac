// The takeoff by areas' files written and read back byte for byte.
#include "model/takeoff/area_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan::takeoff {
namespace {

using testing::TempFolder;

// Project identifier that projectFolderOf resolves to the folder under Projects/ of the same name;
// each test dereferences the result, so the identifier must be one that resolves.
constexpr const char* kJob = "07-2503001";
// Relative path of the project's ATOs folder, where the areas list and each area's .ato file are
// written.
const std::string kAtos = "Projects/07-2503001/ATOs/";

struct Project {
    TempFolder data;
    // The ATOs folder is made up front because changeAreasList gives kPathNotFound when it is
    // absent, as the second test shows.
    Project() { std::filesystem::create_directories(data / kAtos); }
};

// changeAreasList writes each name followed by a line "True", all ending in CRLF, and
// readAreasList gives back only the names: {"Room 1", "Lobby"} becomes "Room
// 1\r\nTrue\r\nLobby\r\nTrue\r\n".
TEST(AreasList, NamesEachFollowedByTrue) {
    Project p;
    ASSERT_EQ(changeAreasList(*brevan::projectFolderOf(p.data.path(), kJob), {}, {"Room 1", "Lobby"}).code, files::kOk);
    EXPECT_EQ(p.data.read(kAtos + "Areas.brevan"), "Room 1\r\nTrue\r\nLobby\r\nTrue\r\n");
    EXPECT_EQ(readAreasList(*brevan::projectFolderOf(p.data.path(), kJob)).entries,
              (std::vector<std::string>{"Room 1", "Lobby"}));

    // The list is read two lines at a time, first line kept, so a last pair missing its "True"
    // still counts: three lines give two areas.
    p.data.write(kAtos + "Areas.brevan", "First\r\nTrue\r\nSecond\r\n");
    EXPECT_EQ(readAreasList(*brevan::projectFolderOf(p.data.path(), kJob)).entries,
              (std::vector<std::string>{"First", "Second"}))
        << "three lines: two areas";
    // Passing the old names and an empty new list leaves the file in place but empty, not removed.
    ASSERT_EQ(changeAreasList(*brevan::projectFolderOf(p.data.path(), kJob), {"First", "Second"}, {}).code, files::kOk);
    EXPECT_EQ(p.data.read(kAtos + "Areas.brevan"), "");
}

// An absent Areas.brevan and an absent ATOs folder both read as missing() with no entries, while a
// change into the absent folder fails rather than making it.
TEST(AreasList, AProjectWithoutAreas) {
    Project p;
    EXPECT_TRUE(readAreasList(*brevan::projectFolderOf(p.data.path(), kJob)).entries.empty());
    EXPECT_TRUE(readAreasList(*brevan::projectFolderOf(p.data.path(), kJob)).missing());
    std::filesystem::remove_all(p.data / kAtos);
    EXPECT_TRUE(readAreasList(*brevan::projectFolderOf(p.data.path(), kJob)).missing()) << "no ATOs folder";
    EXPECT_EQ(changeAreasList(*brevan::projectFolderOf(p.data.path(), kJob), {}, {"Room 1"}).code,
              files::kPathNotFound);
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(p.data.path(), "..").has_value());
}

// areaRow builds the fixed-column rows; an empty entry is a blank row and keeps its position in
// the file.
TEST(AreaFile, RowsAndBlankRowsInPlace) {
    Project p;
    const std::vector<std::string> rows = {areaRow("Paint", 1250, "SF"), "", areaRow("Base", 12, "LF"),
                                           areaRow("Paint Ceiling", 0, "SF")};
    ASSERT_EQ(saveAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "Room 1", rows), files::kOk);
    // Each row is followed by CRLF, so the blank row is just "\r\n" between its neighbours.
    const std::string bytes = rows[0] + "\r\n\r\n" + rows[2] + "\r\n" + rows[3] + "\r\n";
    EXPECT_EQ(p.data.read(kAtos + "Room 1.ato"), bytes);
    ListLoad back = readAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "Room 1");
    EXPECT_EQ(back.code(), files::kOk);
    EXPECT_EQ(back.entries, rows);
    // Saving what was read reproduces the same bytes, so a read-then-save round trip changes
    // nothing.
    ASSERT_EQ(saveAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "Room 1", back.entries), files::kOk);
    EXPECT_EQ(p.data.read(kAtos + "Room 1.ato"), bytes);

    // A row of only blanks is trimmed on saving and written as an empty line.
    ASSERT_EQ(saveAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "Room 2", {"   ", areaRow("Paint", 1, "SF")}),
              files::kOk);
    EXPECT_EQ(p.data.read(kAtos + "Room 2.ato"), "\r\n" + areaRow("Paint", 1, "SF") + "\r\n")
        << "a blank row is an empty line";
}

// On reading, each line is one row trimmed of outer blanks and tabs; commas and quotes are plain
// text, a lone CR or LF ends a line as CRLF does, a last line without an end is still a row, and
// an empty file has no rows.
TEST(AreaFile, EachLineIsOneRow) {
    Project p;
    struct Case {
        std::string file;
        std::vector<std::string> rows;
    };
    const std::string comma = "Paint, Semi-Gloss" + std::string(17, ' ') + "7 SF";
    const std::string quoted = "\"Best\" Paint" + std::string(22, ' ') + "7 SF";
    const Case cases[] = {
        {comma + "\r\n", {comma}},
        {quoted + "\r\n", {quoted}},
        {"  Base    12 LF  \r\n\t\r\n", {"Base    12 LF", ""}},
        {"Base" + std::string(30, ' ') + "7 \r\n", {"Base" + std::string(30, ' ') + "7"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\nb\rc", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        p.data.write(kAtos + "odd.ato", c.file);
        EXPECT_EQ(readAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "odd").entries, c.rows) << c.file;
    }
    // A row whose units are empty reads back ending at column 35 and keeps its quantity.
    p.data.write(kAtos + "odd.ato", areaRow("Base", 7, "") + "\r\n");
    EXPECT_EQ(parseAreaRow(readAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "odd").entries.at(0)).quantity,
              7);
}

// A name that is empty, "." or "..", or holds a slash or backslash, is refused with kBadFileName
// by both save and read.
TEST(AreaFile, MissingUnsafeAndFailedSaves) {
    Project p;
    ListLoad none = readAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "New Area");
    EXPECT_TRUE(none.entries.empty());
    EXPECT_EQ(none.openCode, files::kFileNotFound);
    for (const char* area : {"", ".", "..", "../Areas", "a/b", "a\\b"}) {
        EXPECT_EQ(saveAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), area, {"x"}), files::kBadFileName)
            << area;
        EXPECT_EQ(readAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), area).openCode, files::kBadFileName)
            << area;
    }
    // "../Areas" must not have been written one folder up, beside ATOs.
    EXPECT_FALSE(p.data.exists("Projects/07-2503001/Areas.ato"));

    ASSERT_EQ(saveAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "Lobby", {"x"}), files::kOk);
    // The area name is matched without regard to case: "LOBBY" finds the file saved as "Lobby".
    EXPECT_EQ(readAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "LOBBY").entries,
              std::vector<std::string>{"x"});
    ::chmod((p.data / (kAtos + "Lobby.ato")).c_str(), 0444);
    // With the file made read-only the save must fail and leave the previous contents in place.
    EXPECT_NE(saveAreaFile(*brevan::projectFolderOf(p.data.path(), kJob), "Lobby", {"y"}), files::kOk);
    EXPECT_EQ(p.data.read(kAtos + "Lobby.ato"), "x\r\n") << "the old file stays whole";
}

}  // namespace
}  // namespace brevan::takeoff
