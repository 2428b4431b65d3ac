/*
 * Checks paths joined onto the data folder, the project identifiers that give no project folder,
 * the name of a plan's marked copy, and the text of a project identifier. The marked copy name
 * drops any folder part of the plan's path, whether it is written with slashes or backslashes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "common/data_paths.h"

namespace brevan {
namespace {

TEST(DataPaths, DataFolderPlusRelativePath) {
    EXPECT_EQ(dataFile("/home/u/Brevan/", "Jobs.lst"), "/home/u/Brevan/Jobs.lst");
    EXPECT_EQ(projectFolder("/home/u/Brevan/", "07-2612001"), "/home/u/Brevan/Projects/07-2612001");
    // An empty or dot-only identifier, either slash or a line end inside it gives no folder.
    for (const char* unsafe : {"", ".", "..", "../..", "07/2612001", "07\\2612001", "07-26\n12001"})
        EXPECT_EQ(projectFolder("/home/u/Brevan/", unsafe), std::nullopt) << unsafe;
}

TEST(MarkedCopy, EveryTrailingPdfThenEveryTrailingMarkedThenOnePdfMore) {
    // A worked trace for "B.pdf-Marked.pdf": the trailing ".pdf" goes, then the trailing
    // "-Marked", then one ".pdf" more, which leaves "B", to which "-Marked.pdf" is added; a name
    // with nothing left, such as ".pdf", gives an empty name.
    const std::pair<const char*, const char*> names[] = {
        {"A.pdf", "A-Marked.pdf"},
        {"A-Marked.pdf", "A-Marked.pdf"},
        {"A.PDF.pdf", "A-Marked.pdf"},
        {"A-Marked-Marked.pdf", "A-Marked.pdf"},
        {"Sheet.pdf.PDF", "Sheet-Marked.pdf"},
        {"B.pdf-Marked.pdf", "B-Marked.pdf"},
        {"A-marked.pdf", "A-marked-Marked.pdf"},  // "-Marked" goes in its own case only
        {"north.wing.pdf", "north.wing-Marked.pdf"},
        {"A101.Pdf", "A101-Marked.pdf"},
        {"Plan", "Plan-Marked.pdf"},
        {"/home/u/Plans/A.PDF.pdf", "A-Marked.pdf"},
        {"C:\\Plans\\Sheet.pdf.PDF", "Sheet-Marked.pdf"},
        {"Pl\xE4n.pdf", "Pl\xE4n-Marked.pdf"},
        {".pdf", ""},
        {"/Plans/-Marked.pdf", ""},
    };
    for (const auto& [plan, copy] : names) {
        EXPECT_EQ(markedCopyName(plan), copy) << plan;
        // An empty name means no copy, so only a named copy has to pass as a marked copy.
        if (*copy) {
            EXPECT_TRUE(isMarkedCopyName(copy)) << copy;
        }
    }
    // "-Marked" must match its case exactly, while the ".pdf" after it may be in any case and must
    // end the name.
    for (const char* name : {"A-Marked.PDF", "a b-Marked.pdf", "A.PDF-Marked.pdf"}) EXPECT_TRUE(isMarkedCopyName(name));
    for (const char* name : {"A.pdf", "A-marked.pdf", "A-Marked.pdf.txt", "A-Marked"})
        EXPECT_FALSE(isMarkedCopyName(name)) << name;
}

// The sequence is padded to at least three digits, and the identifier joins estimator, year and
// month, and sequence.
TEST(ProjectIdentifier, EstimatorYearMonthSequence) {
    EXPECT_EQ(sequenceText(2), "002");
    EXPECT_EQ(sequenceText(10), "010");
    EXPECT_EQ(sequenceText(999), "999");
    EXPECT_EQ(sequenceText(1000), "1000");
    EXPECT_EQ(sequenceText(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(makeJobId("07", "2612", 12), "07-2612012");
    EXPECT_EQ(makeJobId("7", "2612", 12), "7-2612012");
}

}  // namespace
}  // namespace brevan
