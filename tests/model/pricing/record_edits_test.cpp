// The edits the material entry makes to a system's records, without
// windows: takeoff units SF, order unit BOX, system Wall A.
#include "model/pricing/record_edits.h"

#include <gtest/gtest.h>

#include "model/pricing/material_file.h"

namespace brevan::pricing {
namespace {

using Items = std::vector<std::string>;

// Short names matching the flag words a record stores.
constexpr ConversionMode upo = ConversionMode::UnitsPerOrderUnit;
constexpr ConversionMode opu = ConversionMode::OrderUnitsPerUnit;
constexpr LabourMode upm = LabourMode::UnitsPerManhour;
constexpr LabourMode mpu = LabourMode::ManhoursPerUnit;

// A whole record in stored order: name, order unit, cost, conversion value, conversion flag,
// labour value, labour flag, waste, wage, then three reserved lines that all get the same text
// here.
Items record(const std::string& name, const std::string& conversionMode = "upo", const std::string& labourMode = "upm",
             const std::string& reserved = "") {
    return {name, "BD", "12.50", "32", conversionMode, "400", labourMode, "5", "28.00", reserved, reserved, reserved};
}

// Joins records into the flat line list that recordsOf splits back into records of kRecordLines.
Items join(std::initializer_list<Items> records) {
    Items out;
    for (const Items& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// The seven box values, without flags: name, order unit, cost, conversion value, labour value,
// waste, wage. A commit places the flags between them from the prompts' wording.
const RecordEntry kTape{"Tape", "RL", "3.10", "500", "0.5", "10", "31.00"};

Prompts worded(std::string upo, std::string mnhr) {
    Prompts p;
    p.upo = std::move(upo);
    p.mnhr = std::move(mnhr);
    return p;
}

// SF units, system Wall A and material Tape, with an RL order unit unless another is given.
PromptValues values(std::string orderUnit = "RL") {
    return PromptValues{"SF", std::move(orderUnit), "Wall A", "Tape", {}, {}};
}

TEST(RecordEdits, CommitWritesTheEntryWithTheModesThePromptsName) {
    struct Case {
        const char* what;
        Items before;
        std::size_t row;
        Prompts p;
        std::size_t start;
        Items after;
    };
    const Items board = record("Board", "opu", "mpu", "x");
    // A prompt ending in the order unit RL gives upo, and one ending in SF gives opu. A labour
    // prompt without "Manhour:" gives mpu. A prompt naming neither unit keeps the stored record's
    // flag. A row past the last record appends a new record with empty reserved lines. A short
    // five-line record is padded to twelve lines and keeps its opu flag. Records on either side of
    // the edited row stay as they were.
    const Case cases[] = {
        {"a stored record whose prompt ends in the order unit takes upo",
         join({board}),
         0,
         worded("How many SF per RL", "How many per Manhour:"),
         0,
         {"Tape", "RL", "3.10", "500", "upo", "0.5", "upm", "10", "31.00", "x", "x", "x"}},
        {"ending in the takeoff units gives opu, the labour prompt without Manhour: mpu",
         join({board}),
         0,
         worded("How many RL(s) per SF", "Manhours per SF of Wall A:"),
         0,
         {"Tape", "RL", "3.10", "500", "opu", "0.5", "mpu", "10", "31.00", "x", "x", "x"}},
        {"a stored record keeps its mode when the prompt names neither unit",
         join({record("Board", "opu")}),
         0,
         worded(" ", "How many per Manhour:"),
         0,
         {"Tape", "RL", "3.10", "500", "opu", "0.5", "upm", "10", "31.00", "", "", ""}},
        {"a new record takes the mode its prompt's form was written for", join({board}), 1,
         worded("RL(s) per SF:", "How many per Manhour:"), 12,
         join({board, {"Tape", "RL", "3.10", "500", "opu", "0.5", "upm", "10", "31.00", "", "", ""}})},
        {"a new record in the form of neither is upo",
         {},
         0,
         worded("How many Wall A per RL:", "Manhours"),
         0,
         {"Tape", "RL", "3.10", "500", "upo", "0.5", "mpu", "10", "31.00", "", "", ""}},
        {"a short last record is made whole, its other items kept",
         Items{"Old", "BD", "1.00", "2", "opu"},
         0,
         worded(" ", "How many per Manhour:"),
         0,
         {"Tape", "RL", "3.10", "500", "opu", "0.5", "upm", "10", "31.00", "", "", ""}},
        {"the record between two others is written in place",
         join({record("A"), record("B", "opu", "mpu", "r"), record("C")}), 1,
         worded("How many SF per RL", "How many per Manhour:"), 12,
         join({record("A"),
               {"Tape", "RL", "3.10", "500", "upo", "0.5", "upm", "10", "31.00", "r", "r", "r"},
               record("C")})},
    };
    for (const Case& c : cases) {
        std::vector<MaterialRecord> records = recordsOf(c.before);
        const MaterialRecord& committed = commitRecord(records, c.row, kTape, c.p, values());
        // commitRecord returns a reference into the vector itself, and start / kRecordLines is the
        // index of the record it must point at, so 12 means record 1.
        EXPECT_EQ(&committed, &records.at(c.start / kRecordLines)) << c.what;
        EXPECT_EQ(linesOf(records), c.after) << c.what;
    }
}

TEST(RecordEdits, DeleteAndInsertMoveWholeRecords) {
    std::vector<MaterialRecord> records = recordsOf(join({record("A"), record("B"), record("C")}));
    // Three records leave index 3 for the new-material row, so nothing is deleted and all 36 lines
    // stay.
    EXPECT_FALSE(deleteRecord(records, 3)) << "the new-material row has no record";
    EXPECT_EQ(linesOf(records).size(), 36u);
    EXPECT_TRUE(deleteRecord(records, 1));
    EXPECT_EQ(linesOf(records), join({record("A"), record("C")}));

    // insertRecord puts an all-empty twelve-line record at the index, shifting C down.
    insertRecord(records, 1);
    EXPECT_EQ(linesOf(records), join({record("A"), Items(kRecordLines), record("C")}));
    // Index 7 is past the three records, so the empty record is appended and there are four
    // records of twelve lines, 48 in all.
    insertRecord(records, 7);
    const Items items = linesOf(records);
    EXPECT_EQ(items.size(), 48u) << "past the end: appended";
    EXPECT_EQ(Items(items.end() - 12, items.end()), Items(kRecordLines));

    // The last record has only two lines, and deleting it removes exactly those two.
    std::vector<MaterialRecord> shortLast = recordsOf(join({record("A"), {"B", "BD"}}));
    EXPECT_TRUE(deleteRecord(shortLast, 1)) << "a short last record goes as far as it reaches";
    EXPECT_EQ(linesOf(shortLast), record("A"));
}

TEST(RecordEdits, ABlankEnterSwitchesTheModes) {
    // The conversion flag counts as upo only when written exactly "upo", so "UPO" and "" switch to
    // upo. The labour flag upm is matched in any letter case, so "UPM" and "Upm" switch to mpu,
    // while "mpu" and "" switch to upm.
    const std::pair<const char*, ConversionMode> conversions[] = {{"upo", opu}, {"opu", upo}, {"", upo}, {"UPO", upo}};
    for (const auto& [from, to] : conversions) EXPECT_EQ(switchedConversionMode(conversionFlagOf(from)), to) << from;
    const std::pair<const char*, LabourMode> labours[] = {
        {"upm", mpu}, {"UPM", mpu}, {"Upm", mpu}, {"mpu", upm}, {"", upm}};
    for (const auto& [from, to] : labours) EXPECT_EQ(switchedLabourMode(labourFlagOf(from)), to) << from;
}

TEST(RecordEdits, ABlankEnterOnAStoredRecordSwitchesItsFlag) {
    struct Case {
        Items lines;
        ConversionMode conversion;
        LabourMode labour;
    };
    // Each flag switches by the same rules as above. The two-line record has neither flag, so it
    // gets upo and upm and is padded to kRecordLines with its name kept.
    const Case cases[] = {
        {record("Board"), opu, mpu},
        {record("Board", "opu", "mpu"), upo, upm},
        {record("Board", "UPO", "UPM"), upo, mpu},
        {{"Board", "BD"}, upo, upm},  // cut short before its flags
    };
    for (const Case& c : cases) {
        MaterialRecord r = recordOf(c.lines);
        switchConversionMode(r);
        switchLabourMode(r);
        EXPECT_EQ(r.conversionMode, c.conversion) << c.lines.size();
        EXPECT_EQ(r.labourMode, c.labour) << c.lines.size();
        EXPECT_EQ(r.lines, kRecordLines) << "a switched record is whole";
        EXPECT_EQ(r.name, "Board");
    }
}

TEST(RecordEdits, TheMaterialListHasARowForANewMaterialUnlessTheLastRecordIsShort) {
    struct Case {
        const char* what;
        Items lines;
        Items rows;
    };
    // One row per record name, plus a blank row for a new material only when the last record is
    // whole. A lone empty line is a short record whose own name is blank, so no extra row follows
    // it.
    const Case cases[] = {
        {"no materials", {}, {""}},
        {"whole records", join({record("A"), record("B")}), {"A", "B", ""}},
        {"a short last record ends the list", join({record("A"), {"B", "BD"}}), {"A", "B"}},
        {"a stray empty line is a short record with a blank row", join({record("A"), {""}}), {"A", ""}},
    };
    for (const Case& c : cases) {
        SystemData s;
        s.records = recordsOf(c.lines);
        EXPECT_EQ(materialListRows(s), c.rows) << c.what;
    }
}

TEST(RecordEdits, AMaterialFileGivesOnlyTheModesItKnows) {
    struct Case {
        Items lines;
        std::optional<ConversionMode> conversion;
        std::optional<LabourMode> labour;
    };
    // The conversion flag comes from the fifth line and the labour flag from the seventh, each on
    // its own. Only the exact lower-case words count, so "UPO" and "x" give nothing, and a line
    // the record lacks gives nothing.
    const Case cases[] = {
        {{"Tape", "RL", "3.10", "500", "opu", "0.5", "mpu", "10", "31.00"}, opu, mpu},
        {{"Tape", "RL", "3.10", "500", "upo", "0.5", "upm"}, upo, upm},
        {{"Tape", "RL", "3.10", "500", "UPO", "0.5", "x"}, std::nullopt, std::nullopt},
        {{"Tape", "RL", "3.10", "500", "upo", "0.5"}, upo, std::nullopt},
        {{"Tape", "RL", "3.10", "500"}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const FiledModes m = filedModes(recordOf(c.lines));
        EXPECT_EQ(m.conversion, c.conversion) << c.lines.size();
        EXPECT_EQ(m.labour, c.labour) << c.lines.size();
    }
}

TEST(RecordEdits, MaterialFileLinesFromARecordOrTheBoxes) {
    SystemData s;
    s.records = recordsOf(join({record("Board", "opu", "mpu", "x")}));
    // A material file takes a record's first nine lines and drops the three reserved ones.
    EXPECT_EQ(materialFileLines(s.record(0)), Items({"Board", "BD", "12.50", "32", "opu", "400", "mpu", "5", "28.00"}));
    EXPECT_EQ(entryOf(s, 0), (RecordEntry{"Board", "BD", "12.50", "32", "400", "5", "28.00"}));
    // entryOf gives the record's box values, and a row past the last record gives an all-empty
    // entry.
    EXPECT_EQ(entryOf(s, 1), RecordEntry{}) << "past the end: empty boxes";

    // enteredMaterial sets the flags from the prompts and the takeoff units: "SF per " gives upo
    // and "RL(s) per SF" gives opu, while "Manhours per SF:" gives mpu and "How many per Manhour:"
    // gives upm.
    EXPECT_EQ(materialFileLines(enteredMaterial(kTape, worded("SF per ", "Manhours per SF:"), "SF")),
              Items({"Tape", "RL", "3.10", "500", "upo", "0.5", "mpu", "10", "31.00"}));
    EXPECT_EQ(materialFileLines(enteredMaterial(kTape, worded("RL(s) per SF", "How many per Manhour:"), "SF")),
              Items({"Tape", "RL", "3.10", "500", "opu", "0.5", "upm", "10", "31.00"}));
}

}  // namespace
}  // namespace brevan::pricing
