#pragma once
// The wording of the material entry's prompts, hints and tooltips. The
// conversion prompt says whether a quantity is takeoff units per order unit
// or order units per takeoff unit, the labour prompt whether it is takeoff
// units per manhour or manhours per takeoff unit; for a material not stored
// yet the wording is where those modes live until the record is committed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/pricing/system_file.h"

namespace brevan::pricing {

// The values the texts are made of.
struct PromptValues {
    std::string units;      // U: the takeoff unit code
    std::string orderUnit;  // OU
    std::string system;     // S: the system name
    std::string material;   // M: the material name
    // The current record's conversion and labour modes (nothing when it is
    // not stored, or its flag names neither).
    std::optional<ConversionMode> conversionMode;
    std::optional<LabourMode> labourMode;
};

// The texts of the prompt labels, hints and tooltips.
struct Prompts {
    std::string price = "Cost per ";  // the cost prompt
    std::string upo = " ";            // the conversion prompt
    std::string mnhr;                 // the labour prompt
    std::string hint5, hint8;         // the conversion and labour hints
    std::string upoTip, mnhrTip, materialTip, orderUnitTip;
};

// "EA", "CT", "EACH" or "COUNT" in any case.
bool isCountCode(std::string_view code);
// "EA" or "CT" in any case (the labour prompts know no others).
bool isEaOrCt(std::string_view code);
// Whether text ends with tail, letter case counting (every text ends with "").
bool endsWith(std::string_view text, std::string_view tail);
bool beginsWith(std::string_view text, std::string_view head);

// Words both prompts after the current record's modes and their present wording.
void setUpoUpm(Prompts& p, const PromptValues& v);
// The wording the takeoff-units box gives the four prompts.
void unitsPrompts(Prompts& p, const PromptValues& v);
// The material box got the focus; row is the selected material row
// counting from 1 (0: none selected, the tooltip keeps its text).
void materialFocusPrompts(Prompts& p, const PromptValues& v, std::size_t row);
// "First material used in Wall A" ... "Material #21 used in Wall A".
std::string materialTooltip(std::size_t row, std::string_view system);
void orderUnitFocusPrompts(Prompts& p, const PromptValues& v);
// Enter with an order unit: appended to the conversion prompt (also when
// the unit is then refused) ...
void orderUnitEntered(Prompts& p, const PromptValues& v);
// ... and, once accepted, the cost prompt (then setUpoUpm).
void orderUnitAccepted(Prompts& p, const PromptValues& v);
void costFocusPrompts(Prompts& p, const PromptValues& v);
// A blank Enter in the conversion box of a material not stored yet.
void switchNewConversion(Prompts& p, const PromptValues& v);
// The labour box is left: its prompt takes the manhours form or the
// per-manhour form.
void labourManhoursForm(Prompts& p, const PromptValues& v);
void labourPerManhourForm(Prompts& p, const PromptValues& v);
// A material file's modes put into the wording (the order unit as read); a
// flag naming neither mode changes nothing.
void conversionFromMaterialFile(Prompts& p, const PromptValues& v, std::optional<ConversionMode> mode);
void labourFromMaterialFile(Prompts& p, const PromptValues& v, std::optional<LabourMode> mode);

// The modes a material file is written with: takeoff units per order unit
// when the conversion prompt begins with "How many" or with the takeoff
// units, else order units per takeoff unit; manhours per takeoff unit when
// the labour prompt begins with "Manhours", else takeoff units per manhour.
ConversionMode materialFileConversionFlag(const Prompts& p, std::string_view units);
LabourMode materialFileLabourFlag(const Prompts& p);

// The modes a commit stores: takeoff units per order unit when the
// conversion prompt ends with the order unit, order units per takeoff unit
// when it ends with the takeoff units (which wins); nothing when it ends
// with neither (a stored record keeps its mode).
std::optional<ConversionMode> committedConversionFlag(const Prompts& p, const PromptValues& v);
// For a new record whose conversion prompt ends with neither: the mode the
// prompt's form was written for.
ConversionMode newRecordConversionFlag(const Prompts& p, const PromptValues& v);
// Takeoff units per manhour when the labour prompt's last eight characters
// are "Manhour:", else manhours per takeoff unit.
LabourMode committedLabourFlag(const Prompts& p);

}  // namespace brevan::pricing
