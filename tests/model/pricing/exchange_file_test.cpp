// Exchange files and the print-out of a system.
#include "model/pricing/exchange_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace brevan::pricing {
namespace {

using testing::TempFolder;

// Three records of twelve lines each, the middle one entirely empty, so it has no name.
SystemData wallA() {
    SystemData s;
    s.name = std::string("Wall A");
    s.units = std::string("SF");
    s.unitPrice = std::string("0.00");
    s.lineColor = std::string("000000175");
    s.notes = std::string("kept at home");
    s.records = recordsOf(
        std::vector<std::string>{"Board", "BD", "12.50", "32",   "upo", "400", "upm", "5", "28.00", "", "", "",
                                 "",      "",   "",      "",     "",    "",    "",    "",  "",      "", "", "",
                                 "Tape",  "RL", "3.00",  ".002", "opu", ".01", "mpu", "0", "30.00", "", "", ""});
    return s;
}

// The file holds a seven-line head (name, units, price, colour, then three empty lines) and the
// twelve lines of each named record: 7 + 12 + 12 = 31 lines. The empty-named record and the notes
// are not written.
TEST(ExchangeFile, ThirtyOneLinesForTwoMaterialsAndBackAgain) {
    TempFolder dir;
    ASSERT_EQ(writeExchangeFile(dir / "Wall A.sys", wallA()), files::kOk);
    const std::string expected =
        "Wall A\r\nSF\r\n0.00\r\n000000175\r\n\r\n\r\n\r\n"
        "Board\r\nBD\r\n12.50\r\n32\r\nupo\r\n400\r\nupm\r\n5\r\n28.00\r\n\r\n\r\n\r\n"
        "Tape\r\nRL\r\n3.00\r\n.002\r\nopu\r\n.01\r\nmpu\r\n0\r\n30.00\r\n\r\n\r\n\r\n";
    EXPECT_EQ(dir.read("Wall A.sys"), expected) << "no notes, the nameless record left out";
    std::optional<SystemData> back = readExchangeFile(dir / "Wall A.sys");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "Wall A");
    EXPECT_EQ(back->lineColor, "000000175");
    EXPECT_EQ(back->notes, "");
    // Reading back gives two whole records, 24 lines, and the second keeps its opu flag as
    // OrderUnitsPerUnit.
    ASSERT_EQ(linesOf(back->records).size(), 24u);
    EXPECT_EQ(back->record(1).conversionMode, ConversionMode::OrderUnitsPerUnit);
}

TEST(ExchangeFile, ACataloguesSystemFileIsReadAsOne) {
    TempFolder dir;
    SystemData s = wallA();
    // writeSystemFile writes the catalogue's own form, which readExchangeFile must also accept.
    ASSERT_EQ(writeSystemFile(dir / "Wall A.sys", s), files::kOk);
    std::optional<SystemData> read = readExchangeFile(dir / "Wall A.sys");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(linesOf(read->records).size(), 24u) << "not the notes and the separator taken for items";
    // The first record is still Board and no notes are taken in; a missing file gives no system.
    EXPECT_EQ(read->record(0).name, "Board");
    EXPECT_EQ(read->notes, "");
    EXPECT_FALSE(readExchangeFile(dir / "missing.sys").has_value());
}

TEST(PrintedSystem, LabelsAndColumns) {
    const std::vector<std::string> lines = printedSystem(wallA());
    // Each value follows its label padded to a fixed column. A record's flags choose which
    // conversion and labour labels it prints, so Board's upo and upm and Tape's opu and mpu print
    // different label lines. The head is six lines, and each material is seven lines plus a blank,
    // even the one with no name.
    const std::vector<std::string> expected = {
        "",
        "System Name                   Wall A",
        "TakeOff Units                SF",
        "Unit Price                    0.00",
        "",
        "",
        "Material                      Board",
        "Order Units                   BD",
        "Cost per Order Unit           12.50",
        "TakeOff units per Order Unit  32",
        "TakeOff Units per Manhour     400",
        "Waste Percentage              5",
        "Wage Rate                     28.00",
        "",
        "Material                      ",
        "Order Units                   ",
        "Cost per Order Unit           ",
        "TakeOff units per Order Unit  ",
        "Manhours per TakeOff Unit    ",
        "Waste Percentage              ",
        "Wage Rate                     ",
        "",
        "Material                      Tape",
        "Order Units                   RL",
        "Cost per Order Unit           3.00",
        "Order Units per Takeoff Unit  .002",
        "Manhours per TakeOff Unit    .01",
        "Waste Percentage              0",
        "Wage Rate                     30.00",
        "",
    };
    EXPECT_EQ(lines, expected);
    SystemData priced = wallA();
    // With a unit price of "0.00" the materials are printed; "12.50" cuts the output to the
    // six-line head.
    priced.unitPrice = std::string("12.50");
    EXPECT_EQ(printedSystem(priced).size(), 6u) << "a system priced directly prints its head only";
}

}  // namespace
}  // namespace brevan::pricing
