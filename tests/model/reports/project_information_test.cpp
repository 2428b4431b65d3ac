// The project information report and the project-manager file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/project_information.h"
#include "model/reports/project_manager_file.h"
#include "support/temp_folder.h"

namespace brevan::reports {
namespace {

using Lines = std::vector<std::string>;

// Every case sets only the notes, so the 18 lines before the notes stay fixed and only the tail
// after them changes.
TEST(ProjectInformation, EveryValueFromColumn26AndTheNotesALineEach) {
    // The third field is left empty, so the BidDate line ends with its padded label and no value;
    // the last field, the notes, is set in each case.
    ProjectFields f{"07-2503001", "Harbor School", "", "Bid", "1-3", "Board", "Paint", "Ames & Co", ""};
    // Values begin in column 26. Each label, with its two leading blanks, is padded to 25
    // characters, and a note line with no label is indented by the same 25 blanks.
    const std::string indent(25, ' ');
    // Six blanks, then "Notes:", then 13 blanks: 25 characters, the same width as the other
    // labels.
    const std::string label = "      Notes:             ";
    struct Case {
        const char* notes;
        Lines tail;  // from line 19
    };
    // Notes are split at CRLF. When there is a break, the first piece goes on the label line:
    // "first\r\nsecond" gives label+"first", then indent+"second". Without a break, the label
    // stands alone and the whole text goes on the next line. A trailing CRLF leaves one empty
    // indented line.
    const Case cases[] = {
        {"first\r\nsecond", {label + "first", indent + "second"}},
        {"one line", {label, indent + "one line"}},
        {"", {label, indent}},
        {"ends\r\n", {label + "ends", indent}},
        {"a\r\nb\r\nc", {label + "a", indent + "b", indent + "c"}},
    };
    for (const Case& c : cases) {
        f.notes = c.notes;
        Lines expected = {"  Project Information",
                          "",
                          "  Project ID Number:     07-2503001",
                          "",
                          "  Project Name           Harbor School",
                          "",
                          "  BidDate:               ",
                          "",
                          "  Phase Of Project:      Bid",
                          "",
                          "  Addenda Received:      1-3",
                          "",
                          "  Inclusions:            Board",
                          "",
                          "  Exclusions:            Paint",
                          "",
                          "  Architect:             Ames & Co",
                          ""};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        // The notes are streamed with the result so a failure names its case.
        EXPECT_EQ(projectInformationLines(f), expected) << c.notes;
    }
}

TEST(ProjectManagerFile, NameAndLines) {
    // The path is the folder, then the ID, a blank, the name and ".brevan".
    EXPECT_EQ(projectManagerFilePath("/d/", "07-2503001", "Harbor School"), "/d/07-2503001 Harbor School.brevan");
    // A name with separators stays in the data folder.
    EXPECT_EQ(projectManagerFilePath("/d/", "07-2503001", "../../etc/x\\y"), "/d/07-2503001 ..-..-etc-x-y.brevan");
    // An empty ID or an ID of ".." gives no path at all.
    EXPECT_EQ(projectManagerFilePath("/d/", "", "Harbor"), std::nullopt);
    EXPECT_EQ(projectManagerFilePath("/d/", "..", "Harbor"), std::nullopt);

    // The first line handed in does not appear. The ID, padded to 20 columns, and the name take
    // its place, and each line is followed by "False".
    EXPECT_EQ(projectManagerFileLines("07-2503001", "Harbor", {"BreakDown", "", "Total"}),
              (Lines{"07-2503001          Harbor", "False", "", "False", "Total", "False"}));
    // An empty list still gives the ID-and-name line and its "False".
    EXPECT_EQ(projectManagerFileLines("07-2503001", "Harbor", {}), (Lines{"07-2503001          Harbor", "False"}));

    testing::TempFolder tmp;
    ASSERT_EQ(writeProjectManagerFile(tmp.path() + "pm.brevan", {"a", "False"}), files::kOk);
    // Every line is written with CRLF after it, the last one too.
    EXPECT_EQ(tmp.read("pm.brevan"), "a\r\nFalse\r\n");
    // The folder is not created, so writing into a missing folder returns a code other than kOk.
    EXPECT_NE(writeProjectManagerFile(tmp.path() + "missing/pm.brevan", {"a"}), files::kOk);
}

}  // namespace
}  // namespace brevan::reports
