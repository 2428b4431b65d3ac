#pragma once
// The pricing window's labour and material panel: the list of the system's
// materials and the entry of one material with its order unit, cost,
// conversion, labour, waste and wage rate; its material file; the prompts
// that word the entry. A committed entry becomes a record of the system the
// catalogue holds. The window keeps the controls.
#include <functional>
#include <optional>
#include <string>

#include "model/pricing/prompts.h"
#include "model/pricing/record_edits.h"
#include "model/pricing/system_file.h"
#include "platform/forms/window.h"

namespace brevan {

class Pricing;

class PricingMaterialPanel {
public:
    explicit PricingMaterialPanel(Pricing& window);
    PricingMaterialPanel(const PricingMaterialPanel&) = delete;
    PricingMaterialPanel& operator=(const PricingMaterialPanel&) = delete;

    // Wires the material boxes and lists to their handlers.
    void connect();

    // The material named in Material from its file, with the prompts' wording.
    void LoadMaterial();
    // Writes the material file: from the record committed when given (its
    // first nine fields), from the boxes otherwise.
    void SaveMaterial(const pricing::MaterialRecord* record = nullptr);
    // Empties the seven material boxes.
    void ClearSomeStuff();
    // Words the conversion and labour prompts after the current record.
    void SetUpoUpm();
    // Shows the current record in the material boxes.
    void ShowSystem();
    // The prompts as `rule` words them from their present wording and the boxes.
    void rewordPrompts(const std::function<void(pricing::Prompts&, const pricing::PromptValues&)>& rule);

private:
    void MaterialGotFocus();
    void MaterialChange();
    void MaterialEnter();
    void MaterialLostFocus();
    void MaterialListClick();
    void MaterialListMouseDown(int button);
    void MaterialDeleteClick();
    void MaterialInsertClick();
    void OrderUnitsClick();
    void OrderUnitsGotFocus();
    void OrderUnitsEnter();
    void OrderUnitsLostFocus();
    void OrderUnitsListGotFocus();
    void PriceGotFocus();
    void PriceEnter();
    void UPOEnter();
    void MnhrPOEnter();
    void MnhrPOLostFocus();
    void WageRateLostFocus();
    void Commit();
    // The seven material boxes as typed, and shown from an entry.
    pricing::RecordEntry enteredRecord() const;
    void showRecord(const pricing::RecordEntry& entry);

    // The prompts' texts as the labels show them, and the values they are made of.
    pricing::Prompts prompts() const;
    void showPrompts(const pricing::Prompts& p);
    pricing::PromptValues promptValues() const;
    // The selected material row, or -1; whether a record stands behind it.
    int currentRow() const;
    bool currentRecordStored() const;

    Pricing& w_;
    forms::Var<std::string> materialLoaded_;  // "yes" once a material file was loaded
    // The conversion and labour modes of the material file the new record
    // was filled in from; nothing when none (or the file names neither).
    forms::Var<std::optional<pricing::ConversionMode>> filedConversion_;
    forms::Var<std::optional<pricing::LabourMode>> filedLabour_;
};

}  // namespace brevan
