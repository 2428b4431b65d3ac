// The materials of a system: the entry of a material and its labour, its
// record in the system, its material file, and the prompts that word it.
#include "windows/pricing/pricing_window.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/money.h"
#include "common/numbers.h"
#include "common/units.h"
#include "platform/services/services.h"
#include "windows/pricing/catalogue.h"
#include "model/pricing/material_file.h"
#include "model/pricing/record_edits.h"

namespace brevan {

using pricing::catalogue;

namespace {

// Adds an entry a pick list lacks (letter case counting) and shows the list
// in its drop-down. Answers whether it was added, and so is to be saved.
// A material is known by its name in any letter case, as its file is.
enum class Case { Matters, Ignored };
bool addIfNew(std::vector<std::string>& list, forms::ListBox& box, const std::string& entry,
              Case letterCase = Case::Matters) {
    const auto same = [&](const std::string& e) {
        return letterCase == Case::Ignored ? equalsIgnoringCase(e, entry) : e == entry;
    };
    if (std::any_of(list.begin(), list.end(), same)) return false;
    list.push_back(entry);
    fillList(box, list);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The material file

void Pricing::LoadMaterial() {
    materialLoaded_ = std::string("yes");
    std::optional<std::string> path = pricing::materialPath(shell::dataFolder(), Material.text());
    if (!path) return;
    const std::optional<pricing::MaterialRecord> read = pricing::readMaterialFile(*path);
    if (!read) return;
    // A short file fills the boxes as far as its lines go.
    const pricing::MaterialRecord& r = *read;
    const std::pair<forms::TextBox*, const std::string*> first[] = {
        {&Material, &r.name}, {&OrderUnits, &r.orderUnit}, {&Price, &r.cost}, {&UPO, &r.conversion}};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i >= r.lines) return;
        first[i].first->setText(*first[i].second);
    }
    if (r.lines < 5) return;
    const pricing::FiledModes filed = pricing::filedModes(r);
    if (filed.conversion) filedConversion_ = filed.conversion;
    if (filed.labour) filedLabour_ = filed.labour;
    rewordPrompts([&](pricing::Prompts& p, const pricing::PromptValues& v) {
        pricing::conversionFromMaterialFile(p, v, filed.conversion);
    });
    if (r.lines < 6) return;
    MnhrPO.setText(r.labour);
    if (r.lines < 7) return;
    rewordPrompts([&](pricing::Prompts& p, const pricing::PromptValues& v) {
        pricing::labourFromMaterialFile(p, v, filed.labour);
    });
    if (r.lines < 8) return;
    Waste.setText(r.waste);
    if (r.lines < 9) return;
    WageRate.setText(r.wage);
}

void Pricing::SaveMaterial(const pricing::MaterialRecord* record) {
    std::optional<std::string> path = pricing::materialPath(shell::dataFolder(), Material.text());
    if (!path) return;  // a name that is no file name gives no file
    // The file takes the record as committed, its conversion and labour
    // modes too: the material typed again elsewhere is priced the same.
    const pricing::MaterialRecord material =
        record ? *record : pricing::enteredMaterial(enteredRecord(), prompts(), Units.text());
    if (pricing::writeMaterialFile(*path, material) != files::kOk) reportSaveFailure(*path);
}

pricing::RecordEntry Pricing::enteredRecord() const {
    auto& self = const_cast<Pricing&>(*this);
    return pricing::RecordEntry{self.Material.text(), self.OrderUnits.text(), self.Price.text(),   self.UPO.text(),
                                self.MnhrPO.text(),   self.Waste.text(),      self.WageRate.text()};
}

void Pricing::showRecord(const pricing::RecordEntry& e) {
    Material.setText(e.material);
    OrderUnits.setText(e.orderUnit);
    Price.setText(e.cost);
    UPO.setText(e.conversion);
    MnhrPO.setText(e.labour);
    Waste.setText(e.waste);
    WageRate.setText(e.wage);
}

// ---------------------------------------------------------------------------
// Prompts

pricing::Prompts Pricing::prompts() const {
    auto& self = const_cast<Pricing&>(*this);
    pricing::Prompts p;
    p.price = self.LabelPrice.caption();
    p.upo = self.LabelUPO.caption();
    p.mnhr = self.LabelMnhr.caption();
    p.hint5 = self.Label5.caption();
    p.hint8 = self.Label8.caption();
    p.upoTip = self.UPO.toolTip();
    p.mnhrTip = self.MnhrPO.toolTip();
    p.materialTip = self.Material.toolTip();
    p.orderUnitTip = self.OrderUnits.toolTip();
    return p;
}

void Pricing::rewordPrompts(const std::function<void(pricing::Prompts&, const pricing::PromptValues&)>& rule) {
    pricing::Prompts p = prompts();
    rule(p, promptValues());
    showPrompts(p);
}

void Pricing::showPrompts(const pricing::Prompts& p) {
    LabelPrice.setCaption(p.price);
    LabelUPO.setCaption(p.upo);
    LabelMnhr.setCaption(p.mnhr);
    Label5.setCaption(p.hint5);
    Label8.setCaption(p.hint8);
    UPO.setToolTip(p.upoTip);
    MnhrPO.setToolTip(p.mnhrTip);
    Material.setToolTip(p.materialTip);
    OrderUnits.setToolTip(p.orderUnitTip);
}

int Pricing::currentRow() const { return const_cast<Pricing*>(this)->MaterialList.listIndex(); }

bool Pricing::currentRecordStored() const {
    const int row = currentRow();
    return row >= 0 && static_cast<std::size_t>(row) < catalogue().system.records.size();
}

pricing::PromptValues Pricing::promptValues() const {
    auto& self = const_cast<Pricing&>(*this);
    pricing::PromptValues v{
        self.Units.text(), self.OrderUnits.text(), self.Description.text(), self.Material.text(), {}, {}};
    if (currentRecordStored()) {
        const pricing::MaterialRecord& r = catalogue().system.records[static_cast<std::size_t>(currentRow())];
        v.conversionMode = r.conversionMode.mode();
        v.labourMode = r.labourMode.mode();
    } else {
        // A new record filled in from its material file keeps that file's modes.
        v.conversionMode = self.filedConversion_.get();
        v.labourMode = self.filedLabour_.get();
    }
    return v;
}

void Pricing::SetUpoUpm() { rewordPrompts(pricing::setUpoUpm); }

void Pricing::ShowSystem() {
    const int row = currentRow();
    if (row < 0) return;
    showRecord(pricing::entryOf(catalogue().system, static_cast<std::size_t>(row)));
    SetUpoUpm();
}

void Pricing::ClearSomeStuff() { showRecord(pricing::RecordEntry{}); }

// ---------------------------------------------------------------------------
// Material and labour entry

void Pricing::MaterialGotFocus() {
    if (Description.text().empty()) {
        FramePricing.setVisible(true);
        Description.setFocus();
        return;
    }
    if (OrderUnits.text().empty() && Material.text().empty()) {
        Waste.setText("");
        WageRate.setText("");
    }
    Material.selectAll();
    FramePricing.setVisible(true);
    rewordPrompts([&](pricing::Prompts& p, const pricing::PromptValues& v) { pricing::materialFocusPrompts(p, v, 0); });
    Label5.setVisible(true);
    Label8.setVisible(true);
    if (MaterialList.listCount() == 0) {
        MaterialList.addItem("");
        MaterialList.setListIndex(0);
    }
    if (MaterialList.listIndex() >= 0)
        Material.setToolTip(
            pricing::materialTooltip(static_cast<std::size_t>(MaterialList.listIndex()) + 1, Description.text()));
}

void Pricing::MaterialChange() {
    filedConversion_ = std::nullopt;
    filedLabour_ = std::nullopt;
    const std::string clean = withoutNameCharacters(Material.text());
    if (clean != Material.text()) Material.setText(clean);
}

void Pricing::MaterialEnter() {
    pricing::CatalogueState& c = catalogue();
    if (Material.text().empty()) {
        // A blank name ends the system; nothing is saved.
        ClearStuff();
        MaterialsList.setVisible(false);
        c.system.records.clear();
        MaterialList.clear();
        ShowLabourAndMaterial(false);
        CopySystem.setEnabled(false);
        PricingNotes.setVisible(false);
        PricingNotes.setText("");
        // The colour goes with the sample: the next new system has none
        // until one is picked.
        c.system.lineColor.clear();
        Line1.setBorderColor(ColorFrame.backColor());
        Description.setFocus();
        ColorFrame.setVisible(false);
        return;
    }
    const bool othersEmpty = OrderUnits.text().empty() && Price.text().empty() && UPO.text().empty() &&
                             MnhrPO.text().empty() && Waste.text().empty() && WageRate.text().empty();
    const bool known = std::any_of(c.materials.begin(), c.materials.end(),
                                   [&](const std::string& m) { return equalsIgnoringCase(m, Material.text()); });
    if (othersEmpty && known) LoadMaterial();
    const int row = MaterialList.listIndex();
    if (materialLoaded_.get() == "yes" && (row < 0 || MaterialList.list(row).empty())) LoadMaterial();
    if (addIfNew(c.materials, MaterialsList, Material.text(), Case::Ignored)) SaveMaterials();
    MaterialsList.setVisible(false);
    OrderUnits.setFocus();
}

void Pricing::MaterialLostFocus() {
    if (Material.text().empty()) {
        MaterialsList.setVisible(false);
        if (MaterialsList.listIndex() < 0 && Description.visible()) Description.setFocus();
        return;
    }
    if (addIfNew(catalogue().materials, MaterialsList, Material.text(), Case::Ignored)) SaveMaterials();
    MaterialsList.setVisible(false);
}

void Pricing::MaterialListClick() {
    const int row = currentRow();
    if (row < 0) return;
    showRecord(pricing::entryOf(catalogue().system, static_cast<std::size_t>(row)));
    if (Material.text().empty()) {
        Waste.setText("");
        WageRate.setText("");
    }
    Material.setFocus();
    SetUpoUpm();
}

void Pricing::MaterialListMouseDown(int button) {
    if (button != forms::RightButton || MaterialList.listIndex() < 0) return;
    MaterialList.setEnabled(false);
    MaterialList.setEnabled(true);
    popupMenu(MaterialMenu);
}

void Pricing::MaterialDeleteClick() {
    const int row = MaterialList.listIndex();
    if (row < 0) return;
    // The new-material row has no record behind it: nothing to delete.
    if (!pricing::deleteRecord(catalogue().system.records, static_cast<std::size_t>(row))) return;
    MaterialList.removeItem(row);
    if (row < MaterialList.listCount()) MaterialList.setListIndex(row);
    SaveSystem();
}

void Pricing::MaterialInsertClick() {
    const int row = MaterialList.listIndex();
    if (row < 0) return;
    pricing::insertRecord(catalogue().system.records, static_cast<std::size_t>(row));
    MaterialList.addItem("", row);
    MaterialList.setListIndex(row);
}

void Pricing::OrderUnitsClick() {
    if (MaterialList.listIndex() < 0 && MaterialList.listCount() > 0)
        MaterialList.setListIndex(MaterialList.listCount() - 1);
    oUnitsList.setVisible(!oUnitsList.visible());
}

void Pricing::OrderUnitsGotFocus() {
    OrderUnits.selectAll();
    oUnitsList.setHeight(300 * oUnitsList.listCount());
    rewordPrompts(pricing::orderUnitFocusPrompts);
}

void Pricing::OrderUnitsLostFocus() {
    oUnitsList.setVisible(false);
    SetUpoUpm();
}

void Pricing::OrderUnitsListGotFocus() {
    oUnitsList.setHeight(300 * oUnitsList.listCount());
    oUnitsList.setVisible(true);
}

void Pricing::OrderUnitsEnter() {
    if (isBlank(OrderUnits.text())) return;
    rewordPrompts(pricing::orderUnitEntered);
    const std::string ou = OrderUnits.text();
    if (equalsIgnoringCase(ou, Units.text())) {
        services::msgBox("The term \"" + ou + "\" Can't be used.\r\n\r\n" + ou + " is being used as the unit for " +
                         Description.text());
        return;
    }
    if (addIfNew(catalogue().orderUnits, oUnitsList, ou)) SaveOrderUnits();
    oUnitsList.setVisible(false);
    rewordPrompts(pricing::orderUnitAccepted);
    SetUpoUpm();
    Price.setFocus();
}

void Pricing::PriceGotFocus() {
    Price.selectAll();
    rewordPrompts(pricing::costFocusPrompts);
}

void Pricing::PriceEnter() {
    Price.setText(moneyTextOf(Price.text()));
    UPO.setFocus();
}

void Pricing::UPOEnter() {
    if (!UPO.text().empty()) {
        MnhrPO.setFocus();
        return;
    }
    UPO.setToolTip("");
    if (currentRecordStored()) {
        pricing::switchConversionMode(catalogue().system.records[static_cast<std::size_t>(currentRow())]);
    } else {
        if (const std::optional<pricing::ConversionMode> filed = filedConversion_.get())
            filedConversion_ = pricing::switchedConversionMode(*filed);
        rewordPrompts(pricing::switchNewConversion);
    }
    SetUpoUpm();
}

void Pricing::MnhrPOEnter() {
    if (!MnhrPO.text().empty()) {
        Waste.setFocus();
        if (numericValue(MnhrPO.text()) == 0) MnhrPO.setFocus();
        return;
    }
    if (currentRecordStored()) {
        pricing::switchLabourMode(catalogue().system.records[static_cast<std::size_t>(currentRow())]);
    } else if (const std::optional<pricing::LabourMode> filed = filedLabour_.get()) {
        filedLabour_ = pricing::switchedLabourMode(*filed);
    }
    SetUpoUpm();
    Waste.setFocus();
    MnhrPO.setFocus();
}

void Pricing::MnhrPOLostFocus() {
    const std::string prompt = LabelMnhr.caption();
    const bool empty = MnhrPO.text().empty();
    if ((pricing::beginsWith(prompt, "How many") || pricing::beginsWith(prompt, Units.text())) && empty) {
        rewordPrompts(pricing::labourManhoursForm);
        return;
    }
    if (!pricing::beginsWith(prompt, "Manhours") || !empty) {
        Waste.setFocus();
        if (numericValue(MnhrPO.text()) == 0) MnhrPO.setFocus();
        return;
    }
    rewordPrompts(pricing::labourPerManhourForm);
}

void Pricing::WageRateLostFocus() {
    WagesList.setVisible(false);
    // Only a change is saved: leaving the box of a system looked at writes
    // nothing (a project's copy would overwrite the catalogue's).
    if (systemAsShown_.get() != catalogue().system) SaveSystem();
}

void Pricing::Commit() {
    WageRate.setText(moneyTextOf(WageRate.text()));
    WagesList.setVisible(false);
    const int row = MaterialList.listIndex();
    if (row < 0) SaveMaterial();
    pricing::CatalogueState& c = catalogue();
    if (addIfNew(c.wages, WagesList, WageRate.text())) SaveWagesList();
    if (row < 0) {
        SaveSystem();
        ClearSomeStuff();
        MakeEUP();
        Material.setFocus();
        return;
    }
    const pricing::MaterialRecord committed = pricing::commitRecord(c.system.records, static_cast<std::size_t>(row),
                                                                    enteredRecord(), prompts(), promptValues());
    SaveMaterial(&committed);
    MaterialList.setList(row, committed.name);
    SaveSystem();
    if (row < MaterialList.listCount() - 1) {
        MaterialList.setListIndex(row + 1);
        ShowSystem();
    }
    const int last = MaterialList.listCount() - 1;
    if (!MaterialList.list(last).empty()) {
        MaterialList.addItem("");
        MaterialList.setListIndex(last + 1);
    }
    Material.setFocus();
}

}  // namespace brevan
