#pragma once
// The wording of the material entry's prompts, hints and tooltips. The
// conversion prompt says whether a quantity is takeoff units per order unit
// ("upo") or order units per takeoff unit ("opu"), the labour prompt whether
// it is takeoff units per manhour ("upm") or manhours per takeoff unit
// ("mpu"); for a material not stored yet the wording is where those modes
// live until the record is committed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brevan::pricing {

// The values the texts are made of.
struct PromptValues {
    std::string units;      // U: the takeoff unit code
    std::string orderUnit;  // OU
    std::string system;     // S: the system name
    std::string material;   // M: the material name
    std::string f4, f6;     // the current record's conversion and labour flags ("" when not stored)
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

// Words both prompts after the current record's flags and their present wording.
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
// A material file's flags put into the wording (the order unit as read).
void conversionFromMaterialFile(Prompts& p, const PromptValues& v, std::string_view flag);
void labourFromMaterialFile(Prompts& p, const PromptValues& v, std::string_view flag);

// The flags a material file is written with: "upo" when the conversion
// prompt begins with "How many" or with the takeoff units, else "opu";
// "mpu" when the labour prompt begins with "Manhours", else "upm".
std::string materialFileConversionFlag(const Prompts& p, std::string_view units);
std::string materialFileLabourFlag(const Prompts& p);

// The flags a commit stores: the conversion flag "upo" when the prompt ends
// with the order unit, "opu" when it ends with the takeoff units (which wins);
// nothing when it ends with neither (a stored record keeps its flag).
std::optional<std::string> committedConversionFlag(const Prompts& p, const PromptValues& v);
// For a new record whose conversion prompt ends with neither: the flag the
// prompt's form was written for.
std::string newRecordConversionFlag(const Prompts& p, const PromptValues& v);
// "upm" when the labour prompt's last eight characters are "Manhour:", else "mpu".
std::string committedLabourFlag(const Prompts& p);

}  // namespace brevan::pricing
