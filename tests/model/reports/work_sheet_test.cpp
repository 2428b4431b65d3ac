// The project-manager work sheet over small project folders: both copies,
// line for line, and the quantities and money of single material records.
#include "model/reports/work_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/project_fixture.h"

namespace brevan::reports {
namespace {

using namespace fixture;

// A material record with its name and order unit.
Lines material(const std::string& name, const std::string& unit, const std::string& cost, const std::string& conversion,
               const std::string& conversionMode, const std::string& labour, const std::string& labourMode,
               const std::string& waste, const std::string& wage) {
    return {name, unit, cost, conversion, conversionMode, labour, labourMode, waste, wage, "", "", ""};
}

// A system file with its own colour.
std::string coloured(const std::string& name, const std::string& units, const std::string& unitPrice,
                     const std::string& colour, const std::vector<Lines>& records) {
    Lines lines = {name, units, unitPrice, colour, "\x01", "", ""};
    for (const Lines& r : records) lines.insert(lines.end(), r.begin(), r.end());
    return file(lines);
}

std::string roomRowOn(const std::string& system, const std::string& surface, const std::string& quantity,
                      const std::string& units) {
    return padded(system, 21) + padded(surface, 11) + rightAligned(quantity, 14) + " " + units;
}

// The room example: room 101, row Gyp Wall on NORTH, 120 SF. Gyp Board,
// SHT at 12.50, 32 SF a sheet ("upo"), 40 SF an hour ("upm"), waste 10,
// wage 35.
//   q = 120 / 32 = 3.75, + 10 / 100 x 3.75 = 4.125; room rows cut:
//   Int(412.5) = 412 -> 4.12.  h = 120 / 40 = 3 -> 3.00.
//   Material: c = 4.12 x 12.5 = 51.5; markups 3 x 5.15 = 15.45;
//   Int(51.5 + 15.45 + .9) = Int(67.85) = 67.
//   Labour: l = 3 x 35 = 105; 105 + 3 x 10.5 = 136.5; Int(137) = 137.
//   Row 204; manhours Int(3 + .9) = 3.
void writeRoomExample(const TempFolder& data) {
    data.write(kProject + "Rooms/Rooms.brevan", file({"101", "True"}));
    data.write(kProject + "Rooms/101.rfs", file({"8", roomRowOn("Gyp Wall", "NORTH", "120", "SF")}));
    data.write(kProject + "Systems/Gyp Wall.sys",
               coloured("Gyp Wall", "SF", "0", "000128255",
                        {material("Gyp Board", "SHT", "12.50", "32", "upo", "40", "upm", "10", "35")}));
}

// The area example: area Lobby, row Acoustic Tile 850 SF. ACT 2x4, CTN at
// 60, 48 SF a carton ("upo"), waste 5, 200 SF an hour ("upm"), wage 35.
//   q = 850 / 48 = 17.708333..., + 5 / 100 x q = 18.59375; area rows
//   round: Int(1859.375 + .5) = 1859 -> 18.59.  h = 850 / 200 = 4.25.
//   Material: c = 18.59 x 60 = 1115.4; markups 3 x 111.54 = 334.62;
//   Int(1115.4 + 334.62 + .9) = Int(1450.92) = 1450.
//   Labour: l = Int(4.25 x 35 + .5) = Int(149.25) = 149;
//   m = Int(3 x 14.9 + .5) = Int(45.2) = 45; 149 + 45 = 194.
//   Row 1644; manhours Int(4.25 + .9) = 5.
void writeAreaExample(const TempFolder& data) {
    data.write(kProject + "ATOs/Areas.brevan", file({"Lobby", "True"}));
    data.write(kProject + "ATOs/Lobby.ato", file({areaRow("Acoustic Tile", "850", "SF")}));
    data.write(kProject + "Systems/Acoustic Tile.sys",
               coloured("Acoustic Tile", "SF", "0", "000255000",
                        {material("ACT 2x4", "CTN", "60", "48", "upo", "200", "upm", "5", "35")}));
}

std::vector<std::string> texts(const WorkSheet& sheet) {
    std::vector<std::string> out;
    for (const WorkSheetLine& line : sheet.lines) out.push_back(line.text);
    return out;
}

using Built = BuiltSheet;
Built build(const TempFolder& data, WorkSheetCopy copy) { return workSheetOf(data, copy); }

TEST(WorkSheet, RoomExampleBothCopies) {
    TempFolder data;
    writeRoomExample(data);

    const Built office = build(data, WorkSheetCopy::Office);
    EXPECT_EQ(texts(office.sheet),
              (Lines{
                  "Project Manager",
                  "Office Copy",
                  "",
                  "101",
                  "   Gyp Wall             NORTH                 120 SF                      204.00",
                  "     Gyp Board                      4.12 SHT(s)           67.00",
                  "     Labor                          3.00 Manhours        137.00",
                  "",
                  "_______________________________________________________________",
                  "",
                  "",
                  "   This project will take 3 manhours to complete",
                  "   excluding all unit priced descriptions and quantities.",
                  "",
              }));
    EXPECT_EQ(office.sheet.totalSum, 204);
    EXPECT_EQ(office.sheet.labourSum, 137);
    EXPECT_EQ(office.sheet.materialSum, 67);
    EXPECT_EQ(office.sheet.hoursSum, 3);
    EXPECT_EQ(workSheetTotalText(office.sheet.totalSum), "204");
    EXPECT_EQ(workSheetTotalText(office.sheet.labourSum), "137");
    EXPECT_EQ(workSheetTotalText(office.sheet.materialSum), "67");
    EXPECT_EQ(office.colours, (SystemColours{{"Gyp Wall", "000128255"}}));

    // The field copy: no money, the room part's lines open with a place
    // to tick them off, and the closing sentences stand under its rule.
    const Built field = build(data, WorkSheetCopy::Field);
    EXPECT_EQ(texts(field.sheet), (Lines{
                                      "Project Manager",
                                      "Field Copy",
                                      "",
                                      "101",
                                      "   Gyp Wall             NORTH                 120 SF",
                                      "___  Gyp Board                      4.12 SHT(s)  ",
                                      "___  Labor                          3.00 Manhours",
                                      "",
                                      "_______________________________________________________________",
                                      "",
                                      "",
                                      "   This project will take 3 manhours to complete",
                                      "   excluding all unit priced descriptions and quantities.",
                                      "",
                                  }));
    EXPECT_EQ(field.sheet.totalSum, 0);
    EXPECT_EQ(field.sheet.hoursSum, 3);
    EXPECT_EQ(field.sheet.lines[5].kind, LineKind::Material);
    EXPECT_EQ(field.sheet.lines[6].kind, LineKind::Labour);
    EXPECT_EQ(field.colours, (SystemColours{{"Gyp Wall", "000128255"}}));
}

TEST(WorkSheet, AreaExampleBothCopies) {
    TempFolder data;
    writeAreaExample(data);

    const Built office = build(data, WorkSheetCopy::Office);
    EXPECT_EQ(texts(office.sheet), (Lines{
                                       "Project Manager",
                                       "Office Copy",
                                       "",
                                       "Lobby",
                                       "   Acoustic Tile                 850     SF                   1644.00",
                                       "     ACT 2x4                   18.59 CTN(s)         1450.00",
                                       "     Labor                      4.25 Manhours        194.00",
                                       "",
                                       "_______________________________________________________________",
                                       "",
                                       "",
                                       "   This project will take 5 manhours to complete",
                                       "   excluding all unit priced descriptions and quantities.",
                                       "",
                                   }));
    EXPECT_EQ(office.sheet.totalSum, 1644);
    EXPECT_EQ(office.sheet.labourSum, 194);
    EXPECT_EQ(office.sheet.materialSum, 1450);
    EXPECT_EQ(office.sheet.lines[5].money, 1450);
    EXPECT_EQ(office.sheet.lines[6].money, 194);
    EXPECT_EQ(office.colours, (SystemColours{{"Acoustic Tile", "000255000"}}));

    // The area part of the field copy has no tick places: 5 blanks.
    const Built field = build(data, WorkSheetCopy::Field);
    const Lines lines = texts(field.sheet);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[4], "   Acoustic Tile                 850     SF");
    EXPECT_EQ(lines[5], "     ACT 2x4                   18.59 CTN(s)");
    EXPECT_EQ(lines[6], "     Labor                      4.25 Manhours");
    EXPECT_EQ(lines[11], "   This project will take 5 manhours to complete");
}

// Kitchen (a room) and Hall (an area), markups .1 as above.
//   Tape: Labor Tape, RL at 3, 100 LF a roll ("upo"), labour 0 ("upm"),
//         waste 0, wage 35; Primer, GAL at 0, conversion 0 ("upo"),
//         50 LF an hour ("upm"), waste 0, wage 40.
//   Kitchen Tape 50 LF:
//     Labor Tape q = .5 -> .50; c = 1.5, markups 3 x .15; Int(2.85) = 2.
//       h = 50 / 0 -> 0: .00, labour 0.
//     Primer q = 50 / 0 -> 0: .00, money Int(0 + .9) = 0.
//       h = 1 -> 1.00; l = 40, 40 + 3 x 4 = 52, Int(52.5) = 52.
//     Row 2 + 52 = 54.
//   Kitchen Paint 200 SF: unit price 1.5: no lines under it, no row total.
//   Kitchen Ghost 10 EA: no system file: row total 0.00.
//   Hall: a blank line and a short line (passed over), Tape 30 LF:
//     Labor Tape q = .3: Int(30 + .5) = 30 -> .30; c = .9, markups
//       3 x .09; Int(.9 + .27 + .9) = Int(2.07) = 2. Labour 0.
//     Primer .00, 0; h = 30 / 50 = .6 -> .60; l = Int(24 + .5) = 24,
//       m = Int(3 x 2.4 + .5) = Int(7.7) = 7; 31.
//     Row 2 + 31 = 33.
//   Material 2 + 0 + 2 + 0 = 4 (Labor Tape is a material); labour
//   0 + 52 + 0 + 31 = 83; total 87. Hours 1 + .6 = 1.6 -> Int(2.5) = 2.
void writeMixedProject(const TempFolder& data) {
    data.write(kProject + "Rooms/Rooms.brevan", file({"Kitchen", "True"}));
    data.write(kProject + "Rooms/Kitchen.rfs",
               file({"9", roomRowOn("Tape", "EAST", "50", "LF"), roomRowOn("Paint", "SOUTH", "200", "SF"),
                     roomRowOn("Ghost", "WEST", "10", "EA")}));
    data.write(kProject + "ATOs/Areas.brevan", file({"Hall", "True"}));
    data.write(kProject + "ATOs/Hall.ato", file({"", areaRow("Tape", "30", "LF"), "Tape"}));
    data.write(kProject + "Systems/Tape.sys",
               coloured("Tape", "LF", "0", "000000255",
                        {material("Labor Tape", "RL", "3", "100", "upo", "0", "upm", "0", "35"),
                         material("Primer", "GAL", "0", "0", "upo", "50", "upm", "0", "40")}));
    data.write(kProject + "Systems/Paint.sys",
               coloured("Paint", "SF", "1.5", "255255000",
                        {material("Paint", "GAL", "30", "350", "upo", "150", "upm", "0", "35")}));
}

TEST(WorkSheet, KindsZeroMoneyUnitPriceAndBlankAreaLines) {
    TempFolder data;
    writeMixedProject(data);
    const Built office = build(data, WorkSheetCopy::Office);
    EXPECT_EQ(texts(office.sheet),
              (Lines{
                  "Project Manager",
                  "Office Copy",
                  "",
                  "Kitchen",
                  "   Tape                 EAST                   50 LF                       54.00",
                  "     Labor Tape                      .50 RL(s)             2.00",
                  "     Labor                           .00 Manhours           .00",
                  "     Primer                          .00 GAL(s)             .00",
                  "     Labor                          1.00 Manhours         52.00",
                  "   Paint                SOUTH                 200 SF     Unit price item",
                  "   Ghost                WEST                   10 EA                        0.00",
                  "",
                  "Hall",
                  "   Tape                           30     LF                     33.00",
                  "     Labor Tape                  .30 RL(s)             2.00",
                  "     Labor                       .00 Manhours           .00",
                  "     Primer                      .00 GAL(s)             .00",
                  "     Labor                       .60 Manhours         31.00",
                  "",
                  "_______________________________________________________________",
                  "",
                  "",
                  "   This project will take 2 manhours to complete",
                  "   excluding all unit priced descriptions and quantities.",
                  "",
              }));
    using K = LineKind;
    const std::vector<K> kinds = {K::Other,    K::Other,  K::Other,    K::Other,  K::Row,   K::Material, K::Labour,
                                  K::Material, K::Labour, K::Row,      K::Row,    K::Other, K::Other,    K::Row,
                                  K::Material, K::Labour, K::Material, K::Labour, K::Other, K::Other,    K::Other,
                                  K::Other,    K::Other,  K::Other,    K::Other};
    ASSERT_EQ(office.sheet.lines.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(office.sheet.lines[i].kind, kinds[i]) << i;
    EXPECT_EQ(office.sheet.lines[5].money, 2);  // Labor Tape, a material
    EXPECT_EQ(office.sheet.lines[8].money, 52);
    EXPECT_EQ(office.sheet.materialSum, 4);
    EXPECT_EQ(office.sheet.labourSum, 83);
    EXPECT_EQ(office.sheet.totalSum, 87);
    EXPECT_DOUBLE_EQ(office.sheet.hoursSum, 1.6);
    // The systems read, in the order the rows first name them (Kitchen's
    // Ghost has no file, so no colour).
    EXPECT_EQ(office.colours, (SystemColours{{"Tape", "000000255"}, {"Paint", "255255000"}}));
}

TEST(WorkSheet, NoRoomsOrAreasGivesTitleAndClosingLinesOnly) {
    TempFolder data;
    data.write(kProject + "Markups.brevan", file(Lines(12, "0")));
    for (WorkSheetCopy copy : {WorkSheetCopy::Office, WorkSheetCopy::Field}) {
        const Built b = build(data, copy);
        EXPECT_EQ(texts(b.sheet), (Lines{
                                      "Project Manager",
                                      copy == WorkSheetCopy::Office ? "Office Copy" : "Field Copy",
                                      "",
                                      "_______________________________________________________________",
                                      "",
                                      "",
                                      "   This project will take 0 manhours to complete",
                                      "   excluding all unit priced descriptions and quantities.",
                                      "",
                                  }));
        EXPECT_EQ(workSheetTotalText(b.sheet.totalSum), "0");
        EXPECT_EQ(workSheetTotalText(b.sheet.labourSum), "0");
        EXPECT_EQ(workSheetTotalText(b.sheet.materialSum), "0");
    }
}

// One material record for one row: the quantities shown (in hundredths) and
// the money of the office copy.
TEST(WorkSheetQuantities, CutRoundModesAndZeroDivisors) {
    struct Case {
        const char* what;
        Lines record;
        double takeoff;
        bool roomRow;
        double quantity, manhours;
    };
    const std::vector<Case> cases = {
        // 120 / 32 = 3.75 + .375 = 4.125: a room row cuts to 412, an area row rounds to 413.
        {"room row cuts", material("M", "SHT", "1", "32", "upo", "40", "upm", "10", "0"), 120, true, 412, 300},
        {"area row rounds", material("M", "SHT", "1", "32", "upo", "40", "upm", "10", "0"), 120, false, 413, 300},
        // 850 / 48 + 5 % = 18.59375 -> 1859 both ways.
        {"area example", material("M", "CTN", "1", "48", "upo", "200", "upm", "5", "0"), 850, false, 1859, 425},
        {"room row of the area example", material("M", "CTN", "1", "48", "upo", "200", "upm", "5", "0"), 850, true,
         1859, 425},
        // 10 x .5 = 5 units; 10 x .02 = .2 h.
        {"opu and mpu multiply", material("M", "EA", "1", ".5", "opu", ".02", "mpu", "0", "0"), 10, true, 500, 20},
        // Any other mode leaves the takeoff quantity: 7 (+ 10 % = 7.7) and 7 h.
        {"other modes leave the quantity", material("M", "EA", "1", "3", "x", "3", "", "10", "0"), 7, true, 770, 700},
        // Dividing by 0 gives 0.
        {"zero divisors", material("M", "EA", "1", "0", "upo", "0", "upm", "10", "0"), 50, false, 0, 0},
        // .05 of a unit: 5 hundredths.
        {"under one unit", material("M", "EA", "1", "20", "upo", "1", "upm", "0", "0"), 1, true, 5, 100},
    };
    for (const Case& c : cases) {
        const WorkSheetQuantities shown =
            workSheetQuantities(materialFigures(pricing::recordOf(c.record)), c.takeoff, c.takeoff, c.roomRow);
        EXPECT_EQ(shown.quantity, c.quantity) << c.what;
        EXPECT_EQ(shown.manhours, c.manhours) << c.what;
    }
}

TEST(WorkSheetMoney, MaterialAndLabourOfRoomAndAreaRows) {
    pricing::Markups m = tenPercent();
    const MarkupRates rates = markupRates(m);
    struct Case {
        const char* what;
        Lines record;
        WorkSheetQuantities shown;
        bool roomRow;
        double material, labour;
    };
    const std::vector<Case> cases = {
        {"room example", material("M", "SHT", "12.50", "", "", "", "", "", "35"), {412, 300}, true, 67, 137},
        {"area example", material("M", "CTN", "60", "", "", "", "", "", "35"), {1859, 425}, false, 1450, 194},
        // Labour 4.25 h at 35 on a room row: 148.75 + 3 x 14.875 = 193.375,
        // Int(193.875) = 193 (the area row rounds apart: 194).
        {"room row rounds labour once",
         material("M", "CTN", "60", "", "", "", "", "", "35"),
         {1859, 425},
         true,
         1450,
         193},
        // Cost 0: Int(.9) = 0.
        {"zero cost", material("M", "EA", "0", "", "", "", "", "", "0"), {500, 0}, true, 0, 0},
    };
    for (const Case& c : cases) {
        const WorkSheetMoney money =
            workSheetMoney(materialFigures(pricing::recordOf(c.record)), c.shown, rates, c.roomRow);
        EXPECT_EQ(money.material, c.material) << c.what;
        EXPECT_EQ(money.labour, c.labour) << c.what;
    }
}

}  // namespace
}  // namespace brevan::reports
