// Completion tracking on the office copy: ticking and unticking its lines
// and the texts of the completion boxes.
#include "model/reports/completion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/reports/project_fixture.h"

namespace brevan::reports {

// For readable failures.
inline bool operator==(const CompletionBoxes& a, const CompletionBoxes& b) {
    return a.tc == b.tc && a.lc == b.lc && a.mc == b.mc && a.pc == b.pc && a.lp == b.lp && a.mp == b.mp;
}
inline std::ostream& operator<<(std::ostream& os, const CompletionBoxes& b) {
    return os << "tc " << b.tc << " lc " << b.lc << " mc " << b.mc << " pc " << b.pc << " lp " << b.lp << " mp "
              << b.mp;
}

namespace {

using namespace fixture;

// The boxes of a window that has built no copy yet, and after the first build.
const CompletionBoxes kCleared{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};

// The room example's office copy: room 101, Gyp Wall 120 SF; Gyp Board
// 4.12 SHT, money Int(51.5 + 15.45 + .9) = 67; labour 3.00 h,
// Int(105 + 31.5 + .5) = 137. TotalSum 204, LaborSum 137, MaterialSum 67.
// Lines: 0-2 titles, 3 "101", 4 the row, 5 material, 6 labour, 7 "",
// 8 the rule, then the closing lines.
WorkSheet roomExampleOffice(const TempFolder& data) {
    data.write(kProject + "Rooms/Rooms.brevan", file({"101", "True"}));
    data.write(kProject + "Rooms/101.rfs",
               file({"8", padded("Gyp Wall", 21) + padded("NORTH", 11) + rightAligned("120", 14) + " SF"}));
    data.write(kProject + "Systems/Gyp Wall.sys",
               file({"Gyp Wall", "SF", "0", "255000000", "\x01", "", "", "Gyp Board", "SHT", "12.50", "32", "upo", "40",
                     "upm", "10", "35", "", "", ""}));
    return workSheetOf(data, WorkSheetCopy::Office).sheet;
}

TEST(Completion, TickMaterialTickLabourUntickLabourUntickMaterial) {
    TempFolder data;
    const WorkSheet sheet = roomExampleOffice(data);
    ASSERT_EQ(sheet.lines[5].kind, LineKind::Material);
    ASSERT_EQ(sheet.lines[6].kind, LineKind::Labour);

    Completion completion;
    completion.reset(sheet);
    EXPECT_EQ(completion.boxes(), kCleared);
    EXPECT_EQ(completion.boxes().tc, completedText(0));

    enum Action { Tick, Untick };
    struct Step {
        const char* what;
        Action action;
        std::size_t line;
        double completeSum;
        CompletionBoxes boxes;  // tc, lc, mc, pc, lp, mp
    };
    const std::vector<Step> steps = {
        // 67 x 100 / 204 = 32.843...: Int(3284.3) = 3284; 67 x 100 / 67 = 100.
        {"tick material", Tick, 5, 67, {"67.00", "0.00", "67.00", "32.84", "0.00", "100.00"}},
        // 204 of 204; 137 of 137; the material percentage worked out again.
        {"tick labour", Tick, 6, 204, {"204.00", "137.00", "67.00", "100.00", "100.00", "100.00"}},
        // An untick writes the overall percentage to thousandths: 67 x 100 /
        // 204 x 1000 = 32843.1...; the labour percentage worked out again.
        {"untick labour", Untick, 6, 67, {"67.00", "0.00", "67.00", "32.843", ".00", "100.00"}},
        {"untick material", Untick, 5, 0, {"0.00", "0.00", "0.00", ".000", ".00", ".00"}},
    };
    for (const Step& s : steps) {
        if (s.action == Tick)
            EXPECT_TRUE(completion.tick(sheet.lines[s.line])) << s.what;
        else
            completion.untick(sheet.lines[s.line]);
        EXPECT_EQ(completion.boxes().tc, completedText(s.completeSum)) << s.what;
        EXPECT_EQ(completion.boxes(), s.boxes) << s.what;
    }
}

TEST(Completion, ClicksOnLinesThatAreNotPricedKeepNoTickAndChangeNothing) {
    TempFolder data;
    const WorkSheet sheet = roomExampleOffice(data);
    Completion completion;
    completion.reset(sheet);
    ASSERT_TRUE(completion.tick(sheet.lines[5]));
    const CompletionBoxes afterTick = completion.boxes();

    std::size_t others = 0;
    for (const WorkSheetLine& line : sheet.lines) {
        if (line.kind == LineKind::Material || line.kind == LineKind::Labour) continue;
        ++others;
        EXPECT_FALSE(completion.tick(line)) << line.text;
        completion.untick(line);
        EXPECT_EQ(completion.boxes(), afterTick) << line.text;
        EXPECT_EQ(completion.boxes().tc, completedText(67)) << line.text;
    }
    // Titles, the room name, the row line (which ends in money too), the
    // empty line, the rule and the closing lines.
    EXPECT_EQ(others, sheet.lines.size() - 2);
}

// The kind of a line is the one recorded when it was built: a material
// named "Labor Tape" is a material when ticked and when unticked.
TEST(Completion, AMaterialNamedLaborTapeIsAMaterial) {
    WorkSheet sheet;
    sheet.lines = {
        {"     Labor Tape                      .50 RL(s)             2.00", LineKind::Material, 2},
        {"     Labor                          1.00 Manhours         52.00", LineKind::Labour, 52},
    };
    // MaterialSum 2 + 2 (another row's), LaborSum 52 + 31, TotalSum 87.
    sheet.materialSum = 4;
    sheet.labourSum = 83;
    sheet.totalSum = 87;

    Completion completion;
    completion.reset(sheet);
    // 2 x 100 / 87 = 2.2988...: 229; 2 x 100 / 4 = 50.
    EXPECT_TRUE(completion.tick(sheet.lines[0]));
    EXPECT_EQ(completion.boxes(), (CompletionBoxes{"2.00", "0.00", "2.00", "2.29", "0.00", "50.00"}));
    // 54 x 100 / 87 = 62.068...: 6206; 52 x 100 / 83 = 62.650...: 6265.
    EXPECT_TRUE(completion.tick(sheet.lines[1]));
    EXPECT_EQ(completion.boxes(), (CompletionBoxes{"54.00", "52.00", "2.00", "62.06", "62.65", "50.00"}));
    // 52 x 100 / 87 = 59.770...: 59770 thousandths.
    completion.untick(sheet.lines[0]);
    EXPECT_EQ(completion.boxes(), (CompletionBoxes{"52.00", "52.00", "0.00", "59.770", "62.65", ".00"}));
    completion.untick(sheet.lines[1]);
    EXPECT_EQ(completion.boxes(), (CompletionBoxes{"0.00", "0.00", "0.00", ".000", ".00", ".00"}));
}

// A percentage whose divisor is 0 is not worked out: the box keeps its
// number, written again as hundredths text ("0.00" turns into ".00"). With
// no money at all, a tick writes Percentage Complete as ".00" and an untick
// as "0.00"; with money, an untick writes it to thousandths.
TEST(Completion, ZeroTotalsKeepTheirPercentagesInTheTickForm) {
    struct Case {
        const char* what;
        WorkSheet sheet;
        std::size_t line;
        CompletionBoxes ticked, unticked;
    };
    std::vector<Case> cases;
    {
        // Every priced line at zero money: TotalSum 0.
        WorkSheet s;
        s.lines = {{"     M", LineKind::Material, 0}, {"     Labor", LineKind::Labour, 0}};
        cases.push_back({"all money zero: material",
                         s,
                         0,
                         {"0.00", "0.00", "0.00", ".00", "0.00", ".00"},
                         {"0.00", "0.00", "0.00", "0.00", "0.00", ".00"}});
        cases.push_back({"all money zero: labour",
                         s,
                         1,
                         {"0.00", "0.00", "0.00", ".00", ".00", ".00"},
                         {"0.00", "0.00", "0.00", "0.00", ".00", ".00"}});
    }
    {
        // Material 10, no labour money: LaborSum 0.
        WorkSheet s;
        s.lines = {{"     M", LineKind::Material, 10}, {"     Labor", LineKind::Labour, 0}};
        s.totalSum = 10;
        s.materialSum = 10;
        cases.push_back({"no labour money: labour",
                         s,
                         1,
                         {"0.00", "0.00", "0.00", ".00", ".00", ".00"},
                         {"0.00", "0.00", "0.00", ".000", ".00", ".00"}});
        cases.push_back({"no labour money: material",
                         s,
                         0,
                         {"10.00", "0.00", "10.00", "100.00", "0.00", "100.00"},
                         {"0.00", "0.00", "0.00", ".000", "0.00", ".00"}});
    }
    for (const Case& c : cases) {
        Completion completion;
        completion.reset(c.sheet);
        EXPECT_EQ(completion.boxes(), kCleared) << c.what;
        EXPECT_TRUE(completion.tick(c.sheet.lines[c.line])) << c.what;
        EXPECT_EQ(completion.boxes(), c.ticked) << c.what;
        completion.untick(c.sheet.lines[c.line]);
        EXPECT_EQ(completion.boxes(), c.unticked) << c.what;
    }
}

// A new build clears the ticks and the completed amounts; the percentage
// boxes keep what the last copy's ticks wrote until the next tick.
TEST(Completion, ResetAfterTicksStartsAgain) {
    TempFolder data;
    const WorkSheet sheet = roomExampleOffice(data);
    Completion completion;
    completion.reset(sheet);
    completion.tick(sheet.lines[5]);
    completion.tick(sheet.lines[6]);
    completion.reset(sheet);
    EXPECT_EQ(completion.boxes(), (CompletionBoxes{"0.00", "0.00", "0.00", "100.00", "100.00", "100.00"}));
    EXPECT_EQ(completion.boxes().tc, completedText(0));
    // The first tick after the build counts from zero.
    EXPECT_TRUE(completion.tick(sheet.lines[6]));
    // 137 x 100 / 204 = 67.156...: 6715.
    EXPECT_EQ(completion.boxes(), (CompletionBoxes{"137.00", "137.00", "0.00", "67.15", "100.00", ".00"}));

    // A copy without labour money after it: the labour percentage is not
    // worked out and keeps its number.
    WorkSheet noLabour;
    noLabour.lines = {{"     M", LineKind::Material, 40}, {"     Labor", LineKind::Labour, 0}};
    noLabour.totalSum = 100;
    noLabour.materialSum = 100;
    completion.reset(noLabour);
    EXPECT_TRUE(completion.tick(noLabour.lines[1]));
    EXPECT_EQ(completion.boxes(), (CompletionBoxes{"0.00", "0.00", "0.00", ".00", "100.00", ".00"}));
}

TEST(CompletionTexts, CompletedAmountsSharesAndThousandths) {
    EXPECT_EQ(completedText(67), "67.00");
    EXPECT_EQ(completedText(0), "0.00");
    EXPECT_EQ(completedText(1644), "1644.00");
    struct Share {
        double part, whole;
        const char* shown;
        const char* text;
    };
    const std::vector<Share> shares = {
        {67, 67, "0.00", "100.00"}, {0, 67, "0.00", ".00"}, {1, 3, "0.00", "33.33"},  {52, 83, "0.00", "62.65"},
        {1, 2000, "0.00", ".05"},   {5, 0, "0.00", ".00"},  {5, 0, "40.00", "40.00"}, {5, 0, ".00", ".00"},
    };
    for (const Share& s : shares)
        EXPECT_EQ(sharePercentText(s.part, s.whole, s.shown), s.text) << s.part << "/" << s.whole << " " << s.shown;
    struct Thousandths {
        double value;
        const char* text;
    };
    const std::vector<Thousandths> thousandths = {
        {32843, "32.843"}, {52611, "52.611"}, {500, ".500"}, {5, ".005"}, {0, ".000"}, {100000, "100.000"},
    };
    for (const Thousandths& t : thousandths) EXPECT_EQ(thousandthsText(t.value), t.text) << t.value;
}

}  // namespace
}  // namespace brevan::reports
