// The cost model's loaders of the bottom-line items and the adjustment over
// small project folders.
#include "model/reports/report_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace brevan::reports {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

constexpr const char* kJob = "07-2503001";
// The project's files lie in Projects/<job>/ under the data folder.
const std::string kProject = "Projects/07-2503001/";

TEST(LoadoiList, WholeTrimmedLinesACommaStays) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    ReportInputs in;
    // A value left from before checks that a missing file clears the list instead of leaving it
    // unchanged.
    in.oiList = {"stale"};
    loadoiList(in, project);
    EXPECT_TRUE(in.oiList.empty());

    // Lines are trimmed at both ends; the comma and the spacing inside a line are kept.
    data.write(kProject + "oItems.brevan", "  Permit, city          150.00  \r\nBond                   75.50\r\n");
    loadoiList(in, project);
    EXPECT_EQ(in.oiList, (Lines{"Permit, city          150.00", "Bond                   75.50"}));
}

// The amount is the number that ends the line once trailing blanks are dropped. A line with no
// such number, a blank line or an empty line gives 0, and "-.05" reads as -0.05.
TEST(ItemAmount, TheNumberThatEndsTheLine) {
    struct Case {
        std::string line;
        double amount;
    };
    const std::vector<Case> cases = {
        {"Bond                   75.50", 75.5},
        {"A very long item name beyond twenty 12345.67", 12345.67},
        {"Dumpster rental for the whole job   1250.00   ", 1250},
        {"Permit, city          150.00", 150},
        {"                        -.05", -0.05},
        {"99.00", 99},
        {"No price", 0},
        {"   ", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(itemAmount(c.line), c.amount) << "[" << c.line << "]";
}

TEST(LoadAdj, OneValueOrNoneAndMissingHidesTheWindow) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Adjustment.brevan", "-250.00\r\n");
    ReportInputs in;
    // false is returned when the adjustment file was read, and its text is kept as written.
    EXPECT_FALSE(loadAdj(in, project));
    EXPECT_EQ(in.adjustment, "-250.00");

    TempFolder other;
    other.write("Projects/07-2503002/Markups.brevan", "0\r\n");
    takeoff::ProjectReader another(other.path(), "07-2503002");
    // A project folder without an adjustment file returns true and empties the value.
    EXPECT_TRUE(loadAdj(in, another));
    EXPECT_EQ(in.adjustment, "") << "not the last project's";

    in.adjustment = "stale";
    // The job ".." returns false, yet the value is still emptied.
    takeoff::ProjectReader unsafe(data.path(), "..");
    EXPECT_FALSE(loadAdj(in, unsafe));
    EXPECT_EQ(in.adjustment, "");
}

}  // namespace
}  // namespace brevan::reports
