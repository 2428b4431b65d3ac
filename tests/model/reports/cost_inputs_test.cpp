// What the cost model reads of the project's money files besides the
// takeoff (the bottom-line items and the adjustment), over small project
// folders, and the amount of an item line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/cost_model.h"
#include "support/temp_folder.h"

namespace brevan::reports {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

constexpr const char* kJob = "07-2503001";
const std::string kProject = "Projects/07-2503001/";

TEST(CostInputsItems, WholeTrimmedLinesACommaStays) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    EXPECT_TRUE(costInputs(project).items.empty());

    data.write(kProject + "oItems.brevan", "  Permit, city          150.00  \r\nBond                   75.50\r\n");
    EXPECT_EQ(costInputs(project).items, (Lines{"Permit, city          150.00", "Bond                   75.50"}));
}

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

TEST(CostInputsAdjustment, OneValueOrNone) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    data.write(kProject + "Adjustment.brevan", "-250.00\r\n");
    EXPECT_EQ(costInputs(project).adjustment, "-250.00");

    // Another project without an adjustment file: none, not the last
    // project's; the file reads as missing (the price adjustment window is
    // then hidden).
    TempFolder other;
    other.write("Projects/07-2503002/Markups.brevan", "0\r\n");
    takeoff::ProjectReader another(other.path(), "07-2503002");
    EXPECT_EQ(costInputs(another).adjustment, "") << "not the last project's";
    EXPECT_EQ(another.adjustment()->code, files::kFileNotFound);

    takeoff::ProjectReader unsafe(data.path(), "..");
    EXPECT_EQ(costInputs(unsafe).adjustment, "");
    EXPECT_NE(unsafe.adjustment()->code, files::kOk);
}

// The adjustment is the file's first value; a file that holds none gives
// none.
TEST(CostInputsAdjustment, TheFirstValueOfTheFile) {
    struct Case {
        const char* file;
        const char* adjustment;
    };
    const std::vector<Case> cases = {
        {"-250.00\r\n", "-250.00"}, {"1500", "1500"}, {"75,25\r\n", "75"},
        {"\"1,000\"\r\n", "1,000"}, {"", ""},         {"\r\n", ""},
    };
    for (const Case& c : cases) {
        TempFolder data;
        data.write(kProject + "Adjustment.brevan", c.file);
        takeoff::ProjectReader project(data.path(), kJob);
        EXPECT_EQ(costInputs(project).adjustment, c.adjustment) << "[" << c.file << "]";
    }
}

}  // namespace
}  // namespace brevan::reports
