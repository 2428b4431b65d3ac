// The wording of the material entry's prompts, with the examples the
// estimators know: takeoff units SF, order unit BOX, system Wall A,
// material Gypsum unless a case says otherwise.
#include "model/pricing/prompts.h"

#include <gtest/gtest.h>

namespace brevan::pricing {
namespace {

// Short names matching the flag words a record stores.
constexpr ConversionMode upo = ConversionMode::UnitsPerOrderUnit;
constexpr ConversionMode opu = ConversionMode::OrderUnitsPerUnit;
constexpr LabourMode upm = LabourMode::UnitsPerManhour;
constexpr LabourMode mpu = LabourMode::ManhoursPerUnit;

// SF units unless a case gives others, order unit BOX, system Wall A and material Gypsum, with
// both modes unset unless passed in.
PromptValues values(std::string units = "SF", std::optional<ConversionMode> f4 = {},
                    std::optional<LabourMode> f6 = {}) {
    return PromptValues{std::move(units), "BOX", "Wall A", "Gypsum", f4, f6};
}

// The modes a case names, for the messages of its checks.
std::string modes(const PromptValues& v) {
    std::string text = v.units;
    if (v.conversionMode) text += v.conversionMode == upo ? " upo" : " opu";
    if (v.labourMode) text += v.labourMode == upm ? " upm" : " mpu";
    return text;
}

TEST(Prompts, SetUpoUpmFromTheStoredFlags) {
    struct Case {
        PromptValues v;
        std::string upo, upoTip, hint5, mnhr, mnhrTip, hint8;
    };
    // With SF, upo names the takeoff units first and opu names the order unit first. With EA, the
    // system name is written in, and with EA and upo it takes the place of the units. The labour
    // tip and hint8 are set only when a labour mode is given. Lower-case "each" is worded like EA
    // for the conversion, but its labour prompt starts with "each" rather than "How many".
    const Case cases[] = {
        {values("SF", upo), "How many SF per BOX", "How many SF of Wall A per BOX of Gypsum",
         "Leave blank and press Enter to use BOX(s) per SF", "How many per manhour", "", ""},
        {values("SF", opu), "How many BOX(s) per SF", "How many BOX(s) of Gypsum per SF of Wall A",
         "Leave blank and press Enter to use SF per BOX", "How many per manhour", "", ""},
        {values("EA", opu), "How many BOX(s) per EA Wall A:", "How many BOX(s) of Gypsum per EA Wall A",
         "Leave blank and press Enter to use EA(s) per BOX", "How many per manhour", "", ""},
        {values("EA", upo), "How many Wall A per BOX:", "How many Wall A(s) per BOX of Gypsum",
         "Leave blank and press Enter to use BOX(s) per EA", "How many per Manhour:", "", ""},
        {values("SF", upo, mpu), "How many SF per BOX", "How many SF of Wall A per BOX of Gypsum",
         "Leave blank and press Enter to use BOX(s) per SF", "Manhours per SF of Wall A:",
         "How many manhours per SF of Wall A", "Leave blank and press Enter to use how many SF per Manhour"},
        {values("EA", opu, upm), "How many BOX(s) per EA Wall A:", "How many BOX(s) of Gypsum per EA Wall A",
         "Leave blank and press Enter to use EA(s) per BOX", "How many per Manhour:",
         "How many EA of Wall A per manhour:", "Leave blank and press Enter to use Manhours per EA"},
        {values("each", opu, upm), "How many BOX(s) per each Wall A:", "How many BOX(s) of Gypsum per each Wall A",
         "Leave blank and press Enter to use each(s) per BOX", "each per Manhour:",
         "How many each of Wall A per manhour:", "Leave blank and press Enter to use Manhours per each"},
    };
    // A fresh Prompts starts with every field empty, so a field setUpoUpm leaves alone compares
    // equal to "".
    for (const Case& c : cases) {
        Prompts p;
        setUpoUpm(p, c.v);
        EXPECT_EQ(p.upo, c.upo) << modes(c.v);
        EXPECT_EQ(p.upoTip, c.upoTip) << modes(c.v);
        EXPECT_EQ(p.hint5, c.hint5) << modes(c.v);
        EXPECT_EQ(p.mnhr, c.mnhr) << modes(c.v);
        EXPECT_EQ(p.mnhrTip, c.mnhrTip) << modes(c.v);
        EXPECT_EQ(p.hint8, c.hint8) << modes(c.v);
    }
}

TEST(Prompts, ANewMaterialsModeLivesInTheWording) {
    Prompts p;  // an empty conversion prompt and no flag
    // With no mode passed, setUpoUpm takes the mode from the current wording, and an empty
    // conversion prompt counts as the upo form.
    setUpoUpm(p, values());
    EXPECT_EQ(p.upo, "How many SF per BOX") << "the unit first, then the order unit";

    PromptValues noOrderUnit = values();
    noOrderUnit.orderUnit.clear();
    Prompts emptied;
    setUpoUpm(emptied, noOrderUnit);
    EXPECT_EQ(emptied.upo, "How many SF per ") << "an empty order unit always matches";

    // The takeoff units give "SF per " before an order unit is known; the
    // order unit's Enter appends it, and setUpoUpm words it.
    Prompts typed;
    PromptValues start = values();
    start.orderUnit.clear();
    // The prompts are built in the order the boxes are filled: units first, then the order unit
    // entered and accepted, then setUpoUpm; along the way the price prompt comes to name the order
    // unit.
    unitsPrompts(typed, start);
    EXPECT_EQ(typed.upo, "SF per ");
    orderUnitEntered(typed, values());
    orderUnitAccepted(typed, values());
    setUpoUpm(typed, values());
    EXPECT_EQ(typed.upo, "How many SF per BOX");
    EXPECT_EQ(typed.price, "Cost per BOX:");

    // A blank Enter switches the wording and back.
    switchNewConversion(typed, values());
    setUpoUpm(typed, values());
    EXPECT_EQ(typed.upo, "How many BOX(s) per SF");
    switchNewConversion(typed, values());
    setUpoUpm(typed, values());
    EXPECT_EQ(typed.upo, "How many SF per BOX");
}

TEST(Prompts, TheTakeoffUnitsAndTheCostBox) {
    Prompts p;
    // Lower-case "ea" is taken as EA here and gives the "How many per" forms, while "EACH" keeps
    // its own name.
    unitsPrompts(p, values("ea"));
    EXPECT_EQ(p.upo, "How many per BOX");
    EXPECT_EQ(p.mnhr, "How many per Manhour:");
    EXPECT_EQ(p.hint5, "Leave blank and press Enter to use BOX per ea");
    EXPECT_EQ(p.hint8, "Leave blank and press Enter to use manhours perea:");
    unitsPrompts(p, values("EACH"));
    EXPECT_EQ(p.upo, "EACH per BOX") << "the units box knows EA and CT only";

    PromptValues ea = values();
    ea.orderUnit = "EA";
    // When the order unit is EA, the price prompt names EA and the conversion prompt turns to "How
    // many per SF:".
    costFocusPrompts(p, ea);
    EXPECT_EQ(p.price, "Cost per EA:");
    EXPECT_EQ(p.upo, "How many per SF:");
}

TEST(Prompts, MaterialTooltipsCountInWordsToTwenty) {
    // Ordinal words run up to twentieth; from 21 on the tooltip writes "#" and the number.
    EXPECT_EQ(materialTooltip(1, "Wall A"), "First material used in Wall A");
    EXPECT_EQ(materialTooltip(3, "Wall A"), "Third material used in Wall A");
    EXPECT_EQ(materialTooltip(20, "Wall A"), "Twentieth material used in Wall A");
    EXPECT_EQ(materialTooltip(21, "Wall A"), "Material #21 used in Wall A");
    EXPECT_EQ(materialTooltip(30, "Wall A"), "Material #30 used in Wall A");
    Prompts p;
    p.materialTip = "kept";
    // materialTooltip counts from 1, and row 0 makes materialFocusPrompts leave the tip as it was.
    materialFocusPrompts(p, values(), 0);
    EXPECT_EQ(p.materialTip, "kept") << "no row selected";
}

TEST(Prompts, MaterialFilesWordThePrompts) {
    struct Case {
        std::string units, orderUnit, f5, f7, upo, mnhr;
    };
    // EA and CT units give "How many per" forms, while EACH only changes the labour prompt. CT as
    // the order unit with opu gives "How many per SF:". An unknown labour flag "x" leaves mnhr
    // untouched, which is why it starts as "kept".
    const Case cases[] = {
        {"SF", "BOX", "upo", "mpu", "SF per BOX:", "Manhours per SF:"},
        {"EA", "BOX", "upo", "upm", "How many per BOX:", "How many per Manhour:"},
        {"EACH", "BOX", "upo", "upm", "How many per BOX:", "EACH per Manhour:"},
        {"SF", "BOX", "opu", "upm", "BOX(s) per SF:", "SF per Manhour:"},
        {"SF", "CT", "opu", "x", "How many per SF:", "kept"},
    };
    for (const Case& c : cases) {
        Prompts p;
        p.mnhr = "kept";
        PromptValues v{c.units, c.orderUnit, "Wall A", "Gypsum", {}, {}};
        conversionFromMaterialFile(p, v, conversionFlagOf(c.f5).mode());
        labourFromMaterialFile(p, v, labourFlagOf(c.f7).mode());
        EXPECT_EQ(p.upo, c.upo) << c.units << " " << c.f5;
        EXPECT_EQ(p.mnhr, c.mnhr) << c.units << " " << c.f7;
    }
}

TEST(Prompts, TheFlagsACommitAndAMaterialFileTakeFromTheWording) {
    struct Case {
        std::string upo, mnhr;
        std::optional<ConversionMode> committed;
        ConversionMode newRecord, file;
        LabourMode labour, fileLabour;
    };
    // The reverse direction: reading modes back from the wording. committedConversionFlag gives a
    // mode only for the two "How many" forms that end in a unit, and none for the colon forms.
    // newRecordConversionFlag always gives a mode. In these cases materialFileConversionFlag gives
    // opu only for "BOX(s) per SF:". committedLabourFlag gives upm for the wordings ending in
    // "Manhour:" and mpu for the rest, including "How many per manhour", which
    // materialFileLabourFlag reads as upm.
    const Case cases[] = {
        {"How many SF per BOX", "SF per Manhour:", upo, upo, upo, upm, upm},
        {"How many BOX(s) per SF", "Manhours per SF:", opu, opu, upo, mpu, mpu},
        {"SF per BOX:", "Manhours per SF of Wall A:", std::nullopt, upo, upo, mpu, mpu},
        {"BOX(s) per SF:", "How many per Manhour:", std::nullopt, opu, opu, upm, upm},
        {"How many BOX(s) per SF Wall A:", "How many per manhour", std::nullopt, opu, upo, mpu, upm},
        {"How many Wall A per BOX:", "How many per Manhour:", std::nullopt, upo, upo, upm, upm},
    };
    for (const Case& c : cases) {
        Prompts p;
        p.upo = c.upo;
        p.mnhr = c.mnhr;
        EXPECT_EQ(committedConversionFlag(p, values()), c.committed) << c.upo;
        EXPECT_EQ(newRecordConversionFlag(p, values()), c.newRecord) << c.upo;
        EXPECT_EQ(materialFileConversionFlag(p, "SF"), c.file) << c.upo;
        EXPECT_EQ(committedLabourFlag(p), c.labour) << c.mnhr;
        EXPECT_EQ(materialFileLabourFlag(p), c.fileLabour) << c.mnhr;
    }
}

TEST(Prompts, LeavingTheLabourBox) {
    Prompts p;
    // The manhours form names the takeoff units in both the prompt and the hint.
    labourManhoursForm(p, values());
    EXPECT_EQ(p.mnhr, "Manhours per SF:");
    EXPECT_EQ(p.hint8, "Leave blank and press Enter to use SF per manhour");
    // With CT units the per-manhour form uses "How many per" in place of the unit name.
    labourPerManhourForm(p, values("CT"));
    EXPECT_EQ(p.mnhr, "How many per Manhour:");
    EXPECT_EQ(p.hint8, "Leave blank and press Enter to use How many per manhour");
}

}  // namespace
}  // namespace brevan::pricing
