/*
 * Builds the texts of the pricing window's material prompts (the conversion label upo, the labour
 * label mnhr, their tooltips and the blank-Enter hints hint5 and hint8) from the units, order
 * unit, system and material in PromptValues, and reads the conversion and labour modes back from
 * those labels. Each function answers one event of the entry boxes. Many decide by the label's
 * current ending, so the text one leaves behind steers the next, and the flag readers rely on the
 * exact forms built here.
 */
#include "model/pricing/prompts.h"

#include "common/text.h"
#include "common/units.h"

namespace brevan::pricing {

namespace {

// Index 0 is empty so a row number picks its ordinal directly; materialTooltip only indexes rows 1
// to 20.
constexpr const char* kOrdinals[] = {"",           "First",      "Second",     "Third",     "Fourth",    "Fifth",
                                     "Sixth",      "Seventh",    "Eighth",     "Ninth",     "Tenth",     "Eleventh",
                                     "Twelfth",    "Thirteenth", "Fourteenth", "Fifteenth", "Sixteenth", "Seventeenth",
                                     "Eighteenth", "Nineteenth", "Twentieth"};

std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out += p;
    return out;
}

const char* kLeaveBlank = "Leave blank and press Enter to use ";

}  // namespace

// Case is ignored: "ea", "Each" and "COUNT" all count.
bool isCountCode(std::string_view code) {
    const std::string u = upperCase(code);
    return u == "EA" || u == "CT" || u == "EACH" || u == "COUNT";
}

// The narrower test, used for the plain units and labour labels, knows only EA and CT.
bool isEaOrCt(std::string_view code) {
    const std::string u = upperCase(code);
    return u == "EA" || u == "CT";
}

// A tail longer than the text never matches, so substr is only called in range.
bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool beginsWith(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

// The blocks run in order, and each later one that holds overwrites what an earlier one set; with
// units EA, order unit BOX, system Wall A and mode OrderUnitsPerUnit, the third block replaces the
// second's label with "How many BOX(s) per EA Wall A:".
void setUpoUpm(Prompts& p, const PromptValues& v) {
    const std::string& U = v.units;
    const std::string& OU = v.orderUnit;
    const std::string& S = v.system;
    const std::string& M = v.material;
    // Blank labels first get default forms, which the tests below may replace.
    if (trimmed(p.upo).empty()) p.upo = concat({"How many per ", OU});
    if (trimmed(p.mnhr).empty()) p.mnhr = "How many per manhour";
    // The default "How many per BOX" ends in the order unit, so this block runs after a blank
    // label whatever the mode.
    if (endsWith(p.upo, OU) || v.conversionMode == ConversionMode::UnitsPerOrderUnit) {
        p.upo = concat({"How many ", U, " per ", OU});
        p.upoTip = concat({"How many ", U, " of ", S, " per ", OU, " of ", M});
        p.hint5 = concat({kLeaveBlank, OU, "(s) per ", U});
    }
    // This tests the label as the block above left it; that form ends in the order unit, so here
    // it is mostly the mode that decides.
    if (endsWith(p.upo, S) || v.conversionMode == ConversionMode::OrderUnitsPerUnit) {
        p.upo = concat({"How many ", OU, "(s) per ", U});
        p.upoTip = concat({"How many ", OU, "(s) of ", M, " per ", U, " of ", S});
        p.hint5 = concat({kLeaveBlank, U, " per ", OU});
    }
    if (v.conversionMode == ConversionMode::OrderUnitsPerUnit && isCountCode(U)) {
        p.upo = concat({"How many ", OU, "(s) per ", U, " ", S, ":"});
        p.upoTip = concat({"How many ", OU, "(s) of ", M, " per ", U, " ", S});
        p.hint5 = concat({kLeaveBlank, U, "(s) per ", OU});
    }
    if (v.conversionMode == ConversionMode::UnitsPerOrderUnit && isCountCode(U)) {
        p.mnhr = "How many per Manhour:";
        p.upo = concat({"How many ", S, " per ", OU, ":"});
        p.upoTip = concat({"How many ", S, "(s) per ", OU, " of ", M});
    }
    // Only the labour mode picks the manhour forms; with neither mode the labels from above stay.
    if (v.labourMode == LabourMode::ManhoursPerUnit) {
        p.mnhr = concat({"Manhours per ", U, " of ", S, ":"});
        p.hint8 = concat({kLeaveBlank, "how many ", U, " per Manhour"});
        p.mnhrTip = concat({"How many manhours per ", U, " of ", S});
    }
    if (v.labourMode == LabourMode::UnitsPerManhour) {
        p.mnhr = isEaOrCt(U) ? std::string("How many per Manhour:") : concat({U, " per Manhour:"});
        p.mnhrTip = concat({"How many ", U, " of ", S, " per manhour:"});
        p.hint8 = concat({kLeaveBlank, "Manhours per ", U});
    }
}

// Unlike setUpoUpm, this ignores the modes and the current labels and sets the plain forms for the
// units.
void unitsPrompts(Prompts& p, const PromptValues& v) {
    const bool count = isEaOrCt(v.units);
    p.hint5 = concat({kLeaveBlank, v.orderUnit, " per ", v.units});
    p.upo = count ? concat({"How many per ", v.orderUnit}) : concat({v.units, " per ", v.orderUnit});
    p.mnhr = count ? std::string("How many per Manhour:") : concat({v.units, " per Manhour:"});
    p.hint8 = concat({"Leave blank and press Enter to use manhours per", v.units, ":"});
}

std::string materialTooltip(std::size_t row, std::string_view system) {
    // Rows 1 to 20 get words, as "Third material used in Wall A"; any other row gets "Material #21
    // used in Wall A".
    if (row >= 1 && row <= 20) return concat({kOrdinals[row], " material used in ", system});
    return concat({"Material #", std::to_string(row), " used in ", system});
}

void materialFocusPrompts(Prompts& p, const PromptValues& v, std::size_t row) {
    p.hint5 = concat({kLeaveBlank, v.orderUnit, "(s) per ", v.units});
    p.hint8 = concat({kLeaveBlank, "Manhours per ", v.units});
    // Row 0 leaves the material tooltip as it was.
    if (row > 0) p.materialTip = materialTooltip(row, v.system);
}

void orderUnitFocusPrompts(Prompts& p, const PromptValues& v) {
    p.orderUnitTip = concat({"Order units used when ordering ", v.material, "."});
}

// The order unit is joined to the end of the current label with nothing between.
void orderUnitEntered(Prompts& p, const PromptValues& v) { p.upo += v.orderUnit; }

void orderUnitAccepted(Prompts& p, const PromptValues& v) { p.price = concat({"Cost per ", v.orderUnit, ":"}); }

void costFocusPrompts(Prompts& p, const PromptValues& v) {
    p.price = concat({"Cost per ", v.orderUnit, ":"});
    // A count order unit turns the conversion label to ask per takeoff unit: order unit EA with
    // units SF gives "How many per SF:".
    if (isCountCode(v.orderUnit)) {
        p.upo = concat({"How many per ", v.units, ":"});
        p.hint5 = concat({kLeaveBlank, v.units, " per ", v.orderUnit});
    }
}

// The label "SF per BOX" ends in the order unit and becomes "How many BOX(s) per SF Wall A". The
// second test reads that new label, so it fires afterwards only if the system name ends with the
// units.
void switchNewConversion(Prompts& p, const PromptValues& v) {
    const std::string& U = v.units;
    const std::string& OU = v.orderUnit;
    const std::string& S = v.system;
    const std::string& M = v.material;
    if (endsWith(p.upo, OU)) {
        p.upo = concat({"How many ", OU, "(s) per ", U, " ", S});
        p.hint5 = concat({kLeaveBlank, U, " per ", OU});
        p.upoTip = concat({"How many ", OU, "(s) of ", M, " per ", U, " ", S});
    }
    if (endsWith(p.upo, U)) {
        p.upo = concat({"How many ", U, " per ", OU});
        p.upoTip = concat({"How many ", U, " of ", S, " per ", OU, " of ", M});
        p.hint5 = concat({kLeaveBlank, U, "(s) per ", OU});
    }
}

void labourManhoursForm(Prompts& p, const PromptValues& v) {
    p.mnhr = concat({"Manhours per ", v.units, ":"});
    p.hint8 = isEaOrCt(v.units) ? concat({kLeaveBlank, "How many per manhour"})
                                : concat({kLeaveBlank, v.units, " per manhour"});
}

void labourPerManhourForm(Prompts& p, const PromptValues& v) {
    p.mnhr = isEaOrCt(v.units) ? std::string("How many per Manhour:") : concat({v.units, " per Manhour:"});
    p.hint8 = isEaOrCt(v.units) ? concat({kLeaveBlank, "How many per manhour"})
                                : concat({kLeaveBlank, v.units, " per manhour"});
}

// An empty mode leaves the label as it is; the conversion forms use the wider count test, the
// labour forms below the EA/CT one.
void conversionFromMaterialFile(Prompts& p, const PromptValues& v, std::optional<ConversionMode> mode) {
    if (mode == ConversionMode::UnitsPerOrderUnit)
        p.upo = isCountCode(v.units) ? concat({"How many per ", v.orderUnit, ":"})
                                     : concat({v.units, " per ", v.orderUnit, ":"});
    else if (mode == ConversionMode::OrderUnitsPerUnit)
        p.upo = isCountCode(v.orderUnit) ? concat({"How many per ", v.units, ":"})
                                         : concat({v.orderUnit, "(s) per ", v.units, ":"});
}

void labourFromMaterialFile(Prompts& p, const PromptValues& v, std::optional<LabourMode> mode) {
    if (mode == LabourMode::UnitsPerManhour)
        p.mnhr = isEaOrCt(v.units) ? std::string("How many per Manhour:") : concat({v.units, " per Manhour:"});
    else if (mode == LabourMode::ManhoursPerUnit)
        p.mnhr = concat({"Manhours per ", v.units, ":"});
}

// A label that starts "How many" or with the units is taken as units per order unit; any other,
// such as "BOX(s) per SF:", as order units per unit.
ConversionMode materialFileConversionFlag(const Prompts& p, std::string_view units) {
    return beginsWith(p.upo, "How many") || beginsWith(p.upo, units) ? ConversionMode::UnitsPerOrderUnit
                                                                     : ConversionMode::OrderUnitsPerUnit;
}

LabourMode materialFileLabourFlag(const Prompts& p) {
    return beginsWith(p.mnhr, "Manhours") ? LabourMode::ManhoursPerUnit : LabourMode::UnitsPerManhour;
}

// The units test runs second, so a label ending in both (units and order unit the same code) gives
// OrderUnitsPerUnit; a label ending in neither, such as one closed by ":", gives no mode.
std::optional<ConversionMode> committedConversionFlag(const Prompts& p, const PromptValues& v) {
    std::optional<ConversionMode> mode;
    if (endsWith(p.upo, v.orderUnit)) mode = ConversionMode::UnitsPerOrderUnit;
    if (endsWith(p.upo, v.units)) mode = ConversionMode::OrderUnitsPerUnit;
    return mode;
}

ConversionMode newRecordConversionFlag(const Prompts& p, const PromptValues& v) {
    // The forms that end in ":" (or in the system name) say their mode
    // before that end: "SF per BOX:" and "How many Wall A per BOX:" are
    // takeoff units per order unit, "BOX(s) per SF:" and "How many BOX(s)
    // per EA Wall A:" order units per takeoff unit.
    std::string_view t = p.upo;
    if (endsWith(t, ":")) t.remove_suffix(1);
    // The system-name form is checked first because it ends in the system, not a unit; requiring
    // "(s) per " tells it from any other label that happens to end in the system name.
    if (!v.system.empty() && endsWith(t, " " + v.system) && t.find("(s) per ") != std::string_view::npos)
        return ConversionMode::OrderUnitsPerUnit;
    // With the colon dropped, "BOX(s) per SF" ends in the units and not the order unit, so it is
    // order units per unit; every other label, including one ending in neither, is units per order
    // unit.
    if (endsWith(t, v.units) && !endsWith(t, v.orderUnit)) return ConversionMode::OrderUnitsPerUnit;
    return ConversionMode::UnitsPerOrderUnit;
}

LabourMode committedLabourFlag(const Prompts& p) {
    // Only a label ending exactly in "Manhour:", as the per-manhour forms build it, means units
    // per manhour; "Manhours per SF:" or any other text gives ManhoursPerUnit.
    return endsWith(p.mnhr, "Manhour:") ? LabourMode::UnitsPerManhour : LabourMode::ManhoursPerUnit;
}

}  // namespace brevan::pricing
