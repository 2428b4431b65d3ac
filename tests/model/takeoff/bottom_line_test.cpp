// Bottom-line items and the price adjustment.
#include "model/takeoff/bottom_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "model/takeoff/adjustment.h"

namespace brevan::takeoff {
namespace {

using testing::TempFolder;

// Project identifier resolved by projectFolderOf to Projects/07-2503001, the folder made by the
// test that uses it.
constexpr const char* kJob = "07-2503001";

// Builds the runs of blanks in the expected lines, so each column can be counted: "Permit" (6) +
// 19 + "12.50" (5) ends at column 30.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The name takes 20 columns and the price is right-aligned in the next 10; a longer price instead
// follows the name padded to 21 columns: "Permit" with "10000000.00" (11) gives 6 + 15 + 11 = 32.
TEST(ItemLine, PriceEndsInColumn30) {
    EXPECT_EQ(itemLine("Permit", "12.50"), "Permit" + blanks(19) + "12.50");
    EXPECT_EQ(itemLine("Permit", itemPriceText("1000")), "Permit" + blanks(17) + "1000.00");
    EXPECT_EQ(itemLine("", "5.00"), blanks(26) + "5.00");
    const std::string twenty = "Temporary Protection";
    EXPECT_EQ(itemLine(twenty, "1000000.00"), twenty + "1000000.00") << "exactly 30, no room for a blank";
    EXPECT_EQ(itemLine(twenty, "10000000.00"), twenty + " 10000000.00") << "longer: the price still ends it";
    EXPECT_EQ(itemLine("Permit", "1000000000000.00"), "Permit" + blanks(15) + "1000000000000.00")
        << "a long price starts after column 21";
    EXPECT_EQ(itemLine("Permit", "10000000.00"), "Permit" + blanks(15) + "10000000.00");
    EXPECT_EQ(itemLinePrice(itemLine("Permit", "1000000000000.00")), "1000000000000.00");
    EXPECT_EQ(itemLine(" Permit", "12.50"), itemLine("Permit", "12.50")) << "outer blanks of the name dropped";
    // kItemLineWidth is the length of a line whose price fits its columns, 30 here.
    EXPECT_EQ(itemLine("Permit", "12.50").size(), kItemLineWidth);
}

// itemPriceText gives two decimals with no zero before the point below one (".05"), keeps a minus
// sign, rounds "0.001" to ".00", and turns empty, unreadable or overflowing text ("1e999") into
// "0.00".
TEST(ItemLine, Prices) {
    struct Case {
        const char* typed;
        const char* money;
    };
    const Case cases[] = {{"12.5", "12.50"}, {"1000", "1000.00"}, {".05", ".05"},   {"abc", "0.00"},
                          {"", "0.00"},      {"-3", "-3.00"},     {"0.001", ".00"}, {"1e999", "0.00"}};
    for (const Case& c : cases) EXPECT_EQ(itemPriceText(c.typed), c.money) << c.typed;
}

// The name and price are read back from the same columns they were written in; a line too short to
// reach the price columns has an empty price.
TEST(ItemLine, ReadBackByColumn) {
    const std::string twenty = "Temporary Protection";
    const std::string line = itemLine(twenty, "1250.00");
    EXPECT_EQ(itemLineName(line), twenty);
    EXPECT_EQ(itemLinePrice(line), "1250.00");
    EXPECT_EQ(itemLineName(itemLine("Permit", "12.50")), "Permit");
    EXPECT_EQ(itemLinePrice(itemLine("Permit", "12.50")), "12.50");
    EXPECT_EQ(itemLineName("Bond"), "Bond");
    EXPECT_EQ(itemLinePrice("Bond"), "");
    EXPECT_EQ(itemLinePrice(""), "");
}

// putItemLine returns the index of the line it wrote: it replaces the line of an item with the
// same name, compared after dropping outer blanks, and otherwise appends.
TEST(ItemLine, APriceReplacesTheItemsLineInPlace) {
    std::vector<std::string> lines;
    EXPECT_EQ(putItemLine(lines, "Permit", "12.50"), 0u);
    EXPECT_EQ(putItemLine(lines, "Bond", "300.00"), 1u);
    EXPECT_EQ(putItemLine(lines, "Permit", "1000.00"), 0u);
    EXPECT_EQ(lines, (std::vector<std::string>{"Permit" + blanks(17) + "1000.00", "Bond" + blanks(20) + "300.00"}));
    EXPECT_EQ(putItemLine(lines, " Permit", "20.00"), 0u) << "a name picked with its leading blank";
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(putItemLine(lines, "", "5.00"), 2u) << "an item without a name has its own line";
    // A second item without a name replaces the first one's line rather than adding another.
    EXPECT_EQ(putItemLine(lines, "", "6.00"), 2u);
    EXPECT_EQ(findItemLine(lines, "Bond"), 1u);
    // findItemLine compares names with case, so "bond" is not found.
    EXPECT_EQ(findItemLine(lines, "bond"), std::nullopt);
}

// addKnownItem returns true when it adds; it stores the new name with a leading blank, so the
// typed "Dumpster" never equals what it stored and is added again, while " Dumpster" matches.
TEST(KnownItems, NewNamesGetALeadingBlank) {
    std::vector<std::string> names = {"Permit", "Bond"};
    EXPECT_FALSE(addKnownItem(names, "Permit"));
    EXPECT_TRUE(addKnownItem(names, "Dumpster"));
    EXPECT_TRUE(addKnownItem(names, "Dumpster")) << "the first addition no longer equals the typed name";
    EXPECT_FALSE(addKnownItem(names, " Dumpster"));
    EXPECT_EQ(names, (std::vector<std::string>{"Permit", "Bond", " Dumpster", " Dumpster"}));

    TempFolder data;
    // Items.brevan sits at the top of the data folder and is written with each name exactly as
    // held, leading blanks included.
    ASSERT_EQ(changeKnownItems(data.path(), {}, names).code, files::kOk);
    EXPECT_EQ(data.read("Items.brevan"), "Permit\r\nBond\r\n Dumpster\r\n Dumpster\r\n");
    // Reading the known items trims each line, so the stored " Dumpster" comes back as "Dumpster".
    EXPECT_EQ(readKnownItems(data.path()).entries,
              (std::vector<std::string>{"Permit", "Bond", "Dumpster", "Dumpster"}));

    data.write("Items.brevan", "Smith, Inc\r\n\"Big\" job \r\n");
    EXPECT_EQ(readKnownItems(data.path()).entries, (std::vector<std::string>{"Smith, Inc", "\"Big\" job"}))
        << "a comma or a quote stays part of the name";
    std::filesystem::remove(data / "Items.brevan");
    // A missing Items.brevan reads as an empty list.
    EXPECT_TRUE(readKnownItems(data.path()).entries.empty());
}

// oItems.brevan in the project folder holds the item lines as putItemLine built them, read back
// untrimmed, so the leading blanks of a nameless line survive.
TEST(ProjectItems, LinesAsWritten) {
    TempFolder data;
    std::filesystem::create_directories(data / "Projects/07-2503001");
    EXPECT_TRUE(readProjectItems(*brevan::projectFolderOf(data.path(), kJob)).missing());
    EXPECT_TRUE(readProjectItems(*brevan::projectFolderOf(data.path(), kJob)).entries.empty());

    std::vector<std::string> lines;
    putItemLine(lines, "Permit", "12.50");
    putItemLine(lines, "Smith, Inc", "99.00");
    putItemLine(lines, "", "5.00");
    ASSERT_EQ(changeProjectItems(*brevan::projectFolderOf(data.path(), kJob), {}, lines).code, files::kOk);
    const std::string bytes =
        "Permit" + blanks(19) + "12.50\r\nSmith, Inc" + blanks(15) + "99.00\r\n" + blanks(26) + "5.00\r\n";
    EXPECT_EQ(data.read("Projects/07-2503001/oItems.brevan"), bytes);
    ListLoad back = readProjectItems(*brevan::projectFolderOf(data.path(), kJob));
    EXPECT_EQ(back.entries, lines);
    EXPECT_EQ(itemLineName(back.entries[1]), "Smith, Inc");
    EXPECT_EQ(itemLineName(back.entries[2]), "") << "the columns of a line without a name hold";
    EXPECT_EQ(itemLinePrice(back.entries[2]), "5.00");

    const std::vector<std::string> before = lines;
    lines.erase(lines.begin());
    // The list before the change is passed along with the new one; afterwards the file holds only
    // the remaining lines.
    ASSERT_EQ(changeProjectItems(*brevan::projectFolderOf(data.path(), kJob), before, lines).code, files::kOk);
    EXPECT_EQ(readProjectItems(*brevan::projectFolderOf(data.path(), kJob)).entries, lines);

    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(data.path(), "").has_value());
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(data.path(), "").has_value());
    // An identifier whose folder does not exist still yields a folder value, but writing into it
    // fails with kPathNotFound.
    EXPECT_EQ(changeProjectItems(*brevan::projectFolderOf(data.path(), "07-2503999"), {}, lines).code,
              files::kPathNotFound);
}

// adjustmentText rounds to whole dollars, halves going up (249.5 to 250, -75.5 to -75), stops
// reading at the first character outside a number ("1,500" gives 1), and clamps huge values to the
// 32-bit range.
TEST(Adjustment, WholeDollarsOrZero) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"249.5", "250"}, {"249.49", "249"},      {"-75.5", "-75"},         {"-75.6", "-76"}, {"", "0.00"},
        {"0", "0.00"},    {"abc", "0.00"},        {"12abc", "12"},          {"0.00", "0.00"}, {"0.3", "0"},
        {"1,500", "1"},   {"9e99", "2147483647"}, {"-9e99", "-2147483648"},
    };
    // Text that reads as zero or not at all is stored as "0.00", whereas a nonzero amount that
    // rounds to zero ("0.3") is stored as "0".
    for (const Case& c : cases) EXPECT_EQ(adjustmentText(c.typed), c.stored) << c.typed;
}

// A missing file gives no text and kFileNotFound; saving writes the text and a CRLF.
TEST(Adjustment, OneLineReadAsAField) {
    TempFolder data;
    std::filesystem::create_directories(data / "Projects/07-2503001");
    AdjustmentLoad none = readAdjustment(*brevan::projectFolderOf(data.path(), kJob));
    EXPECT_FALSE(none.text.has_value());
    EXPECT_EQ(none.code, files::kFileNotFound);

    ASSERT_EQ(saveAdjustment(*brevan::projectFolderOf(data.path(), kJob), "250"), files::kOk);
    EXPECT_EQ(data.read("Projects/07-2503001/Adjustment.brevan"), "250\r\n");
    EXPECT_EQ(readAdjustment(*brevan::projectFolderOf(data.path(), kJob)).text, "250");

    struct Case {
        std::string file;
        std::string text;
    };
    // Only the first comma-separated field of the first line is taken, trimmed: " -75 , x" gives
    // "-75", and an empty file gives empty text rather than none.
    const Case cases[] = {{" -75 , x\r\n", "-75"}, {"0.00", "0.00"}, {"", ""}, {"\r\n", ""}};
    for (const Case& c : cases) {
        data.write("Projects/07-2503001/Adjustment.brevan", c.file);
        EXPECT_EQ(readAdjustment(*brevan::projectFolderOf(data.path(), kJob)).text, c.text) << c.file;
    }
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(data.path(), "").has_value());
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf(data.path(), "..").has_value());
    EXPECT_EQ(saveAdjustment(*brevan::projectFolderOf(data.path(), "07-2503999"), "1"), files::kPathNotFound);
}

}  // namespace
}  // namespace brevan::takeoff
