// The plan window's files and zoom and page numbers, without the window.
#include "model/plan/plan_files.h"

#include <gtest/gtest.h>

#include <clocale>

#include "support/path_names.h"
#include "support/temp_folder.h"

namespace brevan::plan {
namespace {

using brevan::testing::kPathNames;
using brevan::testing::PathName;

using brevan::testing::TempFolder;

// writeBrowserFolders puts the folders path on the first line and the files path on the second,
// each closed by CR LF, and readBrowserFolders gives them back in those two fields.
TEST(BrowserFoldersFile, IsTwoLinesEachEndingInCrLf) {
    TempFolder tmp;
    ASSERT_EQ(writeBrowserFolders(tmp / "Path.brev", "/plans", "/plans/north"), files::kOk);
    EXPECT_EQ(tmp.read("Path.brev"), "/plans\r\n/plans/north\r\n");
    const std::optional<BrowserFolders> read = readBrowserFolders(tmp / "Path.brev");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->folders, "/plans");
    EXPECT_EQ(read->files, "/plans/north");
}

// A missing file reads as no result at all, while a file holding one line with no break after it
// still gives folders and leaves files unset.
TEST(BrowserFoldersFile, MissingFileAndMissingLines) {
    TempFolder tmp;
    EXPECT_FALSE(readBrowserFolders(tmp / "Path.brev"));
    tmp.write("Path.brev", "/plans");
    const std::optional<BrowserFolders> one = readBrowserFolders(tmp / "Path.brev");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->folders, "/plans");
    EXPECT_FALSE(one->files) << "a line the file lacks is not read as empty";
}

TEST(BrowserFoldersFile, AFailedWriteKeepsTheOldFile) {
    TempFolder tmp;
    // The parent folder does not exist, so the write must report a code other than kOk and create
    // no file.
    EXPECT_NE(writeBrowserFolders(tmp / "None/Path.brev", "/a", "/b"), files::kOk);
    EXPECT_FALSE(tmp.exists("None/Path.brev"));
}

TEST(PlanNotesFile, TheTextRoundTripsByteForByte) {
    // Each case pairs the notes with their exact bytes on disk: the write adds one CR LF after the
    // text, even after empty text or text already ending in a break, and the read drops just that
    // one, so "" is stored as "\r\n".
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb", "a\r\nb\r\n"},
        {"", "\r\n"},
        {"one line", "one line\r\n"},
        {"ends in a break\r\n", "ends in a break\r\n\r\n"},
        {"\r\n\r\nblank lines before", "\r\n\r\nblank lines before\r\n"},
    };
    TempFolder tmp;
    for (const auto& [notes, bytes] : cases) {
        std::string text = notes;
        // Three rounds, each writing what the round before read back, show that repeated saves
        // neither add nor lose a break.
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(writePlanNotes(tmp / "PlanNotes.brevan", text), files::kOk);
            EXPECT_EQ(tmp.read("PlanNotes.brevan"), bytes) << "round " << round;
            text = readPlanNotes(tmp / "PlanNotes.brevan");
            EXPECT_EQ(text, notes) << "round " << round;
        }
    }
}

TEST(PlanNotesFile, LinesEndingLfOrCrAreReadAsLines) {
    TempFolder tmp;
    // A lone LF or a lone CR ends a line just as CR LF does and comes back as CR LF; the final "c"
    // has no break after it and gains none. A missing file reads as empty text.
    tmp.write("PlanNotes.brevan", "a\nb\rc");
    EXPECT_EQ(readPlanNotes(tmp / "PlanNotes.brevan"), "a\r\nb\r\nc");
    EXPECT_EQ(readPlanNotes(tmp / "Missing.brevan"), "");
}

TEST(ZoomAndPage, Numbers) {
    // The four levels shown fit 30 plus 10 per level, so level 10 gives 130.
    EXPECT_EQ(zoomPercent(1), 40);
    EXPECT_EQ(zoomPercent(10), 130);
    EXPECT_EQ(zoomPercent(12), 150);
    EXPECT_EQ(zoomPercent(14), 170);
    // 15 is brought down to 12; zero, negatives, empty text and non-numbers give 1; a fraction
    // stays as it is; "7x" gives its leading 7.
    const std::pair<const char*, double> typed[] = {
        {"15", 12}, {"0", 1}, {"-3", 1}, {"", 1}, {"abc", 1}, {"2.5", 2.5}, {"7x", 7}, {"12", 12},
    };
    for (const auto& [text, level] : typed) EXPECT_EQ(typedZoomLevel(text), level) << text;
    // A typed page takes the number before a slash, rounds a fraction (2.6 gives 3), and gives 0
    // for empty or non-numeric text.
    const std::pair<const char*, int> pages[] = {{"3/10", 3}, {"3", 3}, {"2.6", 3}, {"", 0}, {"x", 0}};
    for (const auto& [text, page] : pages) EXPECT_EQ(typedPage(text), page) << text;
}

// "Plans/Path.brev": its two folders are path lines (see the plan's location
// in "JobNFO.brevan").
TEST(BrowserFoldersFile, TheFoldersReadAsWrittenWhateverTheirLetters) {
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        // A locale the system cannot set is skipped rather than failed.
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        for (const PathName& name : kPathNames) {
            TempFolder tmp;
            ASSERT_EQ(writeBrowserFolders(tmp / "Path.brev", "/plans", name.text), files::kOk);
            // A name is written as its text when fits is set and as its utf8 form otherwise, and
            // either form read back gives the text.
            EXPECT_EQ(tmp.read("Path.brev"), std::string("/plans\r\n") + (name.fits ? name.text : name.utf8) + "\r\n");
            for (const char* line : {name.text, name.utf8}) {
                tmp.write("Path.brev", std::string(line) + "\r\n" + line + "\r\n");
                const std::optional<BrowserFolders> read = readBrowserFolders(tmp / "Path.brev");
                ASSERT_TRUE(read);
                EXPECT_EQ(read->folders, name.text) << line;
                EXPECT_EQ(read->files, name.text) << line;
            }
        }
    }
    // The locale is process-wide, so it is put back to "C" for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace brevan::plan
