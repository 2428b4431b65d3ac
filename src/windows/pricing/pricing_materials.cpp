// The materials of a system: the entry of a material and its labour, its
// record in the system, its material file, and the prompts that word it.
#include "windows/pricing/pricing_materials.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "windows/pricing/pricing_panel_keys.h"
#include "windows/pricing/pricing_window.h"
#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/money.h"
#include "common/numbers.h"
#include "common/units.h"
#include "platform/services/services.h"
#include "model/pricing/material_file.h"
#include "model/pricing/record_edits.h"

namespace brevan {

using pricing::catalogue;
using pricing_keys::enterPressed;
using pricing_keys::pickInto;

namespace {

// Adds an entry a pick list lacks (letter case counting) and shows the list
// in its drop-down. Answers whether it was added, and so is to be saved.
// A material is known by its name in any letter case, as its file is.
enum class Case { Matters, Ignored };
// Compares exactly, or ignoring letter case with Case::Ignored. For example, with the list
// {"Brick"} and the entry "brick", Ignored answers false, while Matters appends "brick" and
// refills the box.
bool addIfNew(std::vector<std::string>& list, forms::ListBox& box, const std::string& entry,
              Case letterCase = Case::Matters) {
    const auto same = [&](const std::string& e) {
        return letterCase == Case::Ignored ? equalsIgnoringCase(e, entry) : e == entry;
    };
    // On a duplicate neither the vector nor the box changes, so the caller has nothing to save.
    if (std::any_of(list.begin(), list.end(), same)) return false;
    list.push_back(entry);
    // The box is refilled from the whole vector, so its entries keep the vector's order with the
    // new one last.
    fillList(box, list);
    return true;
}

}  // namespace

PricingMaterialPanel::PricingMaterialPanel(Pricing& window)
    : w_(window), materialLoaded_(window), filedConversion_(window), filedLabour_(window) {}

// ---------------------------------------------------------------------------
// The material file

void PricingMaterialPanel::LoadMaterial() {
    // Set before any file is found, so even a name with no readable file marks a load as tried;
    // MaterialEnter tests this flag, and no shown code sets it back.
    materialLoaded_ = std::string("yes");
    std::optional<std::string> path = pricing::materialPath(shell::dataFolder(), w_.Material.text());
    // With no usable path or no readable file, the boxes keep whatever was typed.
    if (!path) return;
    const std::optional<pricing::MaterialRecord> read = pricing::readMaterialFile(*path);
    if (!read) return;
    // A short file fills the boxes as far as its lines go.
    const pricing::MaterialRecord& r = *read;
    // Pairs the first four boxes with their record fields so a loop can stop at the file's line
    // count. For example, r.lines == 2 sets Material and OrderUnits and leaves Price and UPO as
    // they were.
    const std::pair<forms::TextBox*, const std::string*> first[] = {
        {&w_.Material, &r.name}, {&w_.OrderUnits, &r.orderUnit}, {&w_.Price, &r.cost}, {&w_.UPO, &r.conversion}};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i >= r.lines) return;
        first[i].first->setText(*first[i].second);
    }
    // Each later line count unlocks one more step: 5 the modes, 6 the labour, 7 the labour
    // wording, 8 the waste and 9 the wage.
    if (r.lines < 5) return;
    const pricing::FiledModes filed = pricing::filedModes(r);
    // A mode the file does not carry leaves the remembered one alone; MaterialChange has already
    // cleared both when the name was typed.
    if (filed.conversion) filedConversion_ = filed.conversion;
    if (filed.labour) filedLabour_ = filed.labour;
    // The conversion wording is rebuilt from the filed mode, which may be empty.
    rewordPrompts([&](pricing::Prompts& p, const pricing::PromptValues& v) {
        pricing::conversionFromMaterialFile(p, v, filed.conversion);
    });
    if (r.lines < 6) return;
    w_.MnhrPO.setText(r.labour);
    if (r.lines < 7) return;
    // Reworded only after MnhrPO holds the filed labour, so the rule sees the filed mode with the
    // filed value in place.
    rewordPrompts([&](pricing::Prompts& p, const pricing::PromptValues& v) {
        pricing::labourFromMaterialFile(p, v, filed.labour);
    });
    if (r.lines < 8) return;
    w_.Waste.setText(r.waste);
    if (r.lines < 9) return;
    w_.WageRate.setText(r.wage);
}

// Without a record, the file gets a material built from the seven boxes, the current wording and
// the system's unit; Commit passes its committed record for a listed row and nothing for a new
// one.
void PricingMaterialPanel::SaveMaterial(const pricing::MaterialRecord* record) {
    std::optional<std::string> path = pricing::materialPath(shell::dataFolder(), w_.Material.text());
    if (!path) return;  // a name that is no file name gives no file
    // The file takes the record as committed, its conversion and labour
    // modes too: the material typed again elsewhere is priced the same.
    const pricing::MaterialRecord material =
        record ? *record : pricing::enteredMaterial(enteredRecord(), prompts(), w_.Units.text());
    // A failed write is reported with its path and nothing else is undone.
    if (pricing::writeMaterialFile(*path, material) != files::kOk) reportSaveFailure(*path);
}

// Gathers the seven boxes in RecordEntry's order; showRecord writes the same seven back, so the
// two are inverses.
pricing::RecordEntry PricingMaterialPanel::enteredRecord() const {
    Pricing& self = w_;
    return pricing::RecordEntry{self.Material.text(), self.OrderUnits.text(), self.Price.text(),   self.UPO.text(),
                                self.MnhrPO.text(),   self.Waste.text(),      self.WageRate.text()};
}

// An empty RecordEntry blanks all seven boxes, which is how ClearSomeStuff works; the prompts are
// left as they are.
void PricingMaterialPanel::showRecord(const pricing::RecordEntry& e) {
    w_.Material.setText(e.material);
    w_.OrderUnits.setText(e.orderUnit);
    w_.Price.setText(e.cost);
    w_.UPO.setText(e.conversion);
    w_.MnhrPO.setText(e.labour);
    w_.Waste.setText(e.waste);
    w_.WageRate.setText(e.wage);
}

// ---------------------------------------------------------------------------
// Prompts

pricing::Prompts PricingMaterialPanel::prompts() const {
    // Gathers every caption and tooltip that a prompt rule may reword; showPrompts writes back
    // exactly these nine.
    Pricing& self = w_;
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

// Every rewording is a read, change and write of all nine prompts. A rule therefore starts from
// the wording on screen and only has to change what it means to, and fields it leaves alone are
// written back unchanged.
void PricingMaterialPanel::rewordPrompts(
    const std::function<void(pricing::Prompts&, const pricing::PromptValues&)>& rule) {
    pricing::Prompts p = prompts();
    rule(p, promptValues());
    showPrompts(p);
}

void PricingMaterialPanel::showPrompts(const pricing::Prompts& p) {
    w_.LabelPrice.setCaption(p.price);
    w_.LabelUPO.setCaption(p.upo);
    w_.LabelMnhr.setCaption(p.mnhr);
    w_.Label5.setCaption(p.hint5);
    w_.Label8.setCaption(p.hint8);
    w_.UPO.setToolTip(p.upoTip);
    w_.MnhrPO.setToolTip(p.mnhrTip);
    w_.Material.setToolTip(p.materialTip);
    w_.OrderUnits.setToolTip(p.orderUnitTip);
}

// listIndex is negative when no row of the material list is selected.
int PricingMaterialPanel::currentRow() const { return w_.MaterialList.listIndex(); }

// A row past the end of the system's records is not stored. For example, with 3 records and a 4th
// blank row selected, row 3 answers false.
bool PricingMaterialPanel::currentRecordStored() const {
    const int row = currentRow();
    return row >= 0 && static_cast<std::size_t>(row) < catalogue().system().records.size();
}

// The four texts are read from the boxes. The modes come from the stored record when there is one,
// otherwise from the modes remembered from the last material file, either of which may be empty.
pricing::PromptValues PricingMaterialPanel::promptValues() const {
    Pricing& self = w_;
    pricing::PromptValues v{
        self.Units.text(), self.OrderUnits.text(), self.Description.text(), self.Material.text(), {}, {}};
    if (currentRecordStored()) {
        const pricing::MaterialRecord& r = catalogue().system().records[static_cast<std::size_t>(currentRow())];
        v.conversionMode = r.conversionMode.mode();
        v.labourMode = r.labourMode.mode();
    } else {
        // A new record filled in from its material file keeps that file's modes.
        v.conversionMode = filedConversion_.get();
        v.labourMode = filedLabour_.get();
    }
    return v;
}

// Brings the price, conversion and labour wording in line with the current modes; most entry steps
// end with it.
void PricingMaterialPanel::SetUpoUpm() { rewordPrompts(pricing::setUpoUpm); }

// Does nothing without a selected row; otherwise shows that row's entry and rewords to match its
// modes.
void PricingMaterialPanel::ShowSystem() {
    const int row = currentRow();
    if (row < 0) return;
    showRecord(pricing::entryOf(catalogue().system(), static_cast<std::size_t>(row)));
    SetUpoUpm();
}

void PricingMaterialPanel::ClearSomeStuff() { showRecord(pricing::RecordEntry{}); }

// ---------------------------------------------------------------------------
// Material and labour entry

void PricingMaterialPanel::MaterialGotFocus() {
    // No system yet: focus goes back to Description and nothing else is touched.
    if (w_.Description.text().empty()) {
        w_.FramePricing.setVisible(true);
        w_.Description.setFocus();
        return;
    }
    // When both Material and OrderUnits are blank, Waste and WageRate are blanked too, so a blank
    // entry starts fully empty.
    if (w_.OrderUnits.text().empty() && w_.Material.text().empty()) {
        w_.Waste.setText("");
        w_.WageRate.setText("");
    }
    w_.Material.selectAll();
    w_.FramePricing.setVisible(true);
    // Rewords with materialFocusPrompts, passing 0.
    rewordPrompts([&](pricing::Prompts& p, const pricing::PromptValues& v) { pricing::materialFocusPrompts(p, v, 0); });
    w_.Label5.setVisible(true);
    w_.Label8.setVisible(true);
    // An empty list gets one blank row, selected, so from here on listIndex is 0 rather than
    // negative.
    if (w_.MaterialList.listCount() == 0) {
        w_.MaterialList.addItem("");
        w_.MaterialList.setListIndex(0);
    }
    // The tooltip numbers rows from one: row 0 gives 1.
    if (w_.MaterialList.listIndex() >= 0)
        w_.Material.setToolTip(
            pricing::materialTooltip(static_cast<std::size_t>(w_.MaterialList.listIndex()) + 1, w_.Description.text()));
}

// Any edit to the name drops the filed modes, because they came from the file of the name as it
// was.
void PricingMaterialPanel::MaterialChange() {
    filedConversion_ = std::nullopt;
    filedLabour_ = std::nullopt;
    // The box is written only when characters were actually removed, so a second pass through this
    // handler finds nothing to change.
    const std::string clean = withoutNameCharacters(w_.Material.text());
    if (clean != w_.Material.text()) w_.Material.setText(clean);
}

void PricingMaterialPanel::MaterialEnter() {
    pricing::Catalogue& c = catalogue();
    // A blank name clears the records, the list, the notes and the line colour in both the
    // catalogue and the window, then sends focus back to Description.
    if (w_.Material.text().empty()) {
        // A blank name ends the system; nothing is saved.
        w_.systemPanel_.ClearStuff();
        w_.MaterialsList.setVisible(false);
        c.setRecords({});
        w_.MaterialList.clear();
        w_.systemPanel_.ShowLabourAndMaterial(false);
        w_.CopySystem.setEnabled(false);
        w_.PricingNotes.setVisible(false);
        w_.PricingNotes.setText("");
        c.setField(pricing::SystemField::Notes, "");
        // The colour goes with the sample: the next new system has none
        // until one is picked.
        c.setField(pricing::SystemField::LineColor, "");
        // The sample line's border takes the colour frame's back colour.
        w_.Line1.setBorderColor(w_.ColorFrame.backColor());
        w_.Description.setFocus();
        w_.ColorFrame.setVisible(false);
        return;
    }
    // The file fills the boxes here only when the other six are all blank and the name is already
    // a known material (in any letter case), so typed values are not overwritten.
    const bool othersEmpty = w_.OrderUnits.text().empty() && w_.Price.text().empty() && w_.UPO.text().empty() &&
                             w_.MnhrPO.text().empty() && w_.Waste.text().empty() && w_.WageRate.text().empty();
    const std::vector<std::string>& materials = c.lists().materials;
    const bool known = std::any_of(materials.begin(), materials.end(),
                                   [&](const std::string& m) { return equalsIgnoringCase(m, w_.Material.text()); });
    if (othersEmpty && known) LoadMaterial();
    const int row = w_.MaterialList.listIndex();
    // Once any load has been tried, a new row (none selected, or a blank one) is filled from the
    // file even when other boxes hold text; together with the test above, both loads can run on
    // one Enter.
    if (materialLoaded_.get() == "yes" && (row < 0 || w_.MaterialList.list(row).empty())) LoadMaterial();
    // Known materials ignore letter case: with "brick" listed, "Brick" is not added and nothing is
    // saved.
    if (addIfNew(c.lists().materials, w_.MaterialsList, w_.Material.text(), Case::Ignored)) w_.SaveMaterials();
    w_.MaterialsList.setVisible(false);
    w_.OrderUnits.setFocus();
}

// With a blank name, focus returns to a visible Description only when nothing is picked in the
// drop-down; otherwise the name joins the material list as on Enter.
void PricingMaterialPanel::MaterialLostFocus() {
    if (w_.Material.text().empty()) {
        w_.MaterialsList.setVisible(false);
        if (w_.MaterialsList.listIndex() < 0 && w_.Description.visible()) w_.Description.setFocus();
        return;
    }
    if (addIfNew(catalogue().lists().materials, w_.MaterialsList, w_.Material.text(), Case::Ignored))
        w_.SaveMaterials();
    w_.MaterialsList.setVisible(false);
}

// Shows the picked row's entry and clears Waste and WageRate when that row has no name, then
// returns focus to Material.
void PricingMaterialPanel::MaterialListClick() {
    const int row = currentRow();
    if (row < 0) return;
    showRecord(pricing::entryOf(catalogue().system(), static_cast<std::size_t>(row)));
    if (w_.Material.text().empty()) {
        w_.Waste.setText("");
        w_.WageRate.setText("");
    }
    w_.Material.setFocus();
    SetUpoUpm();
}

void PricingMaterialPanel::MaterialListMouseDown(int button) {
    // The menu opens only for a right click with a row selected.
    if (button != forms::RightButton || w_.MaterialList.listIndex() < 0) return;
    w_.MaterialList.setEnabled(false);
    w_.MaterialList.setEnabled(true);
    w_.popupMenu(w_.MaterialMenu);
}

// The catalogue answers false for a row without a record, and the list item is removed only after
// it agrees.
void PricingMaterialPanel::MaterialDeleteClick() {
    const int row = w_.MaterialList.listIndex();
    if (row < 0) return;
    // The new-material row has no record behind it: nothing to delete.
    if (!catalogue().deleteRecord(static_cast<std::size_t>(row))) return;
    w_.MaterialList.removeItem(row);
    // The selection stays at the same index, which is now the next row. For example, deleting row
    // 2 of 3 leaves 2 rows, and since 2 is not less than 2, nothing is selected.
    if (row < w_.MaterialList.listCount()) w_.MaterialList.setListIndex(row);
    w_.systemPanel_.SaveSystem();
}

// A blank record and a blank list row go in at the selected index and the new row stays selected;
// nothing is saved until it is committed.
void PricingMaterialPanel::MaterialInsertClick() {
    const int row = w_.MaterialList.listIndex();
    if (row < 0) return;
    catalogue().insertRecord(static_cast<std::size_t>(row));
    w_.MaterialList.addItem("", row);
    w_.MaterialList.setListIndex(row);
}

void PricingMaterialPanel::OrderUnitsClick() {
    // With rows but no selection, the last row is selected before the drop-down is toggled.
    if (w_.MaterialList.listIndex() < 0 && w_.MaterialList.listCount() > 0)
        w_.MaterialList.setListIndex(w_.MaterialList.listCount() - 1);
    w_.oUnitsList.setVisible(!w_.oUnitsList.visible());
}

void PricingMaterialPanel::OrderUnitsGotFocus() {
    w_.OrderUnits.selectAll();
    // Each entry gets 300 units of height, so 5 order units give 1500.
    w_.oUnitsList.setHeight(300 * w_.oUnitsList.listCount());
    rewordPrompts(pricing::orderUnitFocusPrompts);
}

void PricingMaterialPanel::OrderUnitsLostFocus() {
    w_.oUnitsList.setVisible(false);
    SetUpoUpm();
}

void PricingMaterialPanel::OrderUnitsListGotFocus() {
    w_.oUnitsList.setHeight(300 * w_.oUnitsList.listCount());
    w_.oUnitsList.setVisible(true);
}

// A blank order unit is ignored. One equal to the system's unit, ignoring case, is refused with a
// message after orderUnitEntered has already reworded the prompts.
void PricingMaterialPanel::OrderUnitsEnter() {
    if (isBlank(w_.OrderUnits.text())) return;
    rewordPrompts(pricing::orderUnitEntered);
    const std::string ou = w_.OrderUnits.text();
    if (equalsIgnoringCase(ou, w_.Units.text())) {
        services::msgBox("The term \"" + ou + "\" Can't be used.\r\n\r\n" + ou + " is being used as the unit for " +
                         w_.Description.text());
        return;
    }
    // Order units keep letter case: "Box" and "box" are both kept.
    if (addIfNew(catalogue().lists().orderUnits, w_.oUnitsList, ou)) w_.SaveOrderUnits();
    w_.oUnitsList.setVisible(false);
    rewordPrompts(pricing::orderUnitAccepted);
    SetUpoUpm();
    w_.Price.setFocus();
}

void PricingMaterialPanel::PriceGotFocus() {
    w_.Price.selectAll();
    rewordPrompts(pricing::costFocusPrompts);
}

void PricingMaterialPanel::PriceEnter() {
    // The price is rewritten as money text before focus moves on.
    w_.Price.setText(moneyTextOf(w_.Price.text()));
    w_.UPO.setFocus();
}

// A value moves on to MnhrPO. Enter on an empty box instead switches the conversion mode, in the
// stored record or else in the remembered filed mode, and focus stays in UPO.
void PricingMaterialPanel::UPOEnter() {
    if (!w_.UPO.text().empty()) {
        w_.MnhrPO.setFocus();
        return;
    }
    w_.UPO.setToolTip("");
    if (currentRecordStored()) {
        catalogue().switchConversionMode(static_cast<std::size_t>(currentRow()));
    } else {
        if (const std::optional<pricing::ConversionMode> filed = filedConversion_.get())
            filedConversion_ = pricing::switchedConversionMode(*filed);
        // A new record's wording is switched whether or not a filed mode was remembered.
        rewordPrompts(pricing::switchNewConversion);
    }
    SetUpoUpm();
}

// A value moves on to Waste unless it reads as zero, in which case focus comes back. Enter on an
// empty box switches the labour mode, of the record or of the remembered filed mode.
void PricingMaterialPanel::MnhrPOEnter() {
    if (!w_.MnhrPO.text().empty()) {
        w_.Waste.setFocus();
        if (numericValue(w_.MnhrPO.text()) == 0) w_.MnhrPO.setFocus();
        return;
    }
    if (currentRecordStored()) {
        catalogue().switchLabourMode(static_cast<std::size_t>(currentRow()));
    } else if (const std::optional<pricing::LabourMode> filed = filedLabour_.get()) {
        filedLabour_ = pricing::switchedLabourMode(*filed);
    }
    SetUpoUpm();
    // Focus goes to Waste and straight back, so the box is left and entered again after the
    // switch.
    w_.Waste.setFocus();
    w_.MnhrPO.setFocus();
}

// The empty box toggles between wordings. A "How many…" or unit-led prompt turns to
// labourManhoursForm, a "Manhours…" prompt to labourPerManhourForm, and any other case moves on to
// Waste as Enter does.
void PricingMaterialPanel::MnhrPOLostFocus() {
    const std::string prompt = w_.LabelMnhr.caption();
    const bool empty = w_.MnhrPO.text().empty();
    if ((pricing::beginsWith(prompt, "How many") || pricing::beginsWith(prompt, w_.Units.text())) && empty) {
        rewordPrompts(pricing::labourManhoursForm);
        return;
    }
    if (!pricing::beginsWith(prompt, "Manhours") || !empty) {
        w_.Waste.setFocus();
        if (numericValue(w_.MnhrPO.text()) == 0) w_.MnhrPO.setFocus();
        return;
    }
    rewordPrompts(pricing::labourPerManhourForm);
}

void PricingMaterialPanel::WageRateLostFocus() {
    w_.WagesList.setVisible(false);
    // Only a change is saved: leaving the box of a system looked at writes
    // nothing (a project's copy would overwrite the catalogue's).
    w_.systemPanel_.HandSystem();
    // The comparison runs after HandSystem, so the shown system is compared with the catalogue's
    // as it now stands.
    if (w_.systemPanel_.systemAsShown() != catalogue().system()) w_.systemPanel_.SaveSystem();
}

// Enter in WageRate. The wage is made money text first, so the file, the wages list and the record
// all get the same text.
void PricingMaterialPanel::Commit() {
    w_.WageRate.setText(moneyTextOf(w_.WageRate.text()));
    w_.WagesList.setVisible(false);
    const int row = w_.MaterialList.listIndex();
    // With no row selected, the material file is written from the boxes, the system is saved, the
    // boxes are cleared and the estimated unit price is remade; no record is committed.
    if (row < 0) SaveMaterial();
    pricing::Catalogue& c = catalogue();
    // Wages keep letter case and are saved only when new.
    if (addIfNew(c.lists().wages, w_.WagesList, w_.WageRate.text())) w_.SaveWagesList();
    if (row < 0) {
        w_.systemPanel_.SaveSystem();
        ClearSomeStuff();
        w_.markupPanel_.MakeEUP();
        w_.Material.setFocus();
        return;
    }
    // The catalogue builds the record from the boxes, the wording and the modes; the material file
    // and the list row then take that same record and its name.
    const pricing::MaterialRecord committed =
        c.commitRecord(static_cast<std::size_t>(row), enteredRecord(), prompts(), promptValues());
    SaveMaterial(&committed);
    w_.MaterialList.setList(row, committed.name);
    w_.systemPanel_.SaveSystem();
    // Moves on to the next row and shows it when one follows.
    if (row < w_.MaterialList.listCount() - 1) {
        w_.MaterialList.setListIndex(row + 1);
        ShowSystem();
    }
    // The list always ends with a blank row. If the last row holds a name, a blank one is appended
    // and selected; this replaces the selection made just above. For example, committing row 0 of
    // A, B moves to B and then to a new row 2.
    const int last = w_.MaterialList.listCount() - 1;
    if (!w_.MaterialList.list(last).empty()) {
        w_.MaterialList.addItem("");
        w_.MaterialList.setListIndex(last + 1);
    }
    w_.Material.setFocus();
}

// ---------------------------------------------------------------------------
// The wiring: a control's event to its handler

void PricingMaterialPanel::connect() {
    w_.Material.onClick = [this] { w_.MaterialsList.setVisible(!w_.MaterialsList.visible()); };
    w_.Material.onGotFocus = [this] { MaterialGotFocus(); };
    w_.Material.onChange = [this] { MaterialChange(); };
    // nameKeys filters the key before Enter is tested.
    w_.Material.onKeyPress = [this](int& key) {
        nameKeys(key);
        if (enterPressed(key)) MaterialEnter();
    };
    w_.Material.onLostFocus = [this] { MaterialLostFocus(); };
    // A pick from the material drop-down goes to Material with LoadMaterial passed to pickInto as
    // its follow-up.
    w_.MaterialsList.onClick = [this] { pickInto(w_.MaterialsList, w_.Material, [this] { LoadMaterial(); }); };
    w_.MaterialList.onClick = [this] { MaterialListClick(); };
    w_.MaterialList.onMouseDown = [this](int button, int, double, double) { MaterialListMouseDown(button); };
    w_.MaterialDelete.onClick = [this] { MaterialDeleteClick(); };
    w_.MaterialInsert.onClick = [this] { MaterialInsertClick(); };

    w_.OrderUnits.onClick = [this] { OrderUnitsClick(); };
    w_.OrderUnits.onGotFocus = [this] { OrderUnitsGotFocus(); };
    w_.OrderUnits.onKeyPress = [this](int& key) {
        if (enterPressed(key)) OrderUnitsEnter();
    };
    w_.OrderUnits.onLostFocus = [this] { OrderUnitsLostFocus(); };
    w_.oUnitsList.onClick = [this] { pickInto(w_.oUnitsList, w_.OrderUnits); };
    w_.oUnitsList.onGotFocus = [this] { OrderUnitsListGotFocus(); };

    w_.Price.onGotFocus = [this] { PriceGotFocus(); };
    w_.Price.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (enterPressed(key)) PriceEnter();
    };
    // However Price is left, focus moves to UPO.
    w_.Price.onLostFocus = [this] { w_.UPO.setFocus(); };

    w_.UPO.onGotFocus = [this] { w_.UPO.selectAll(); };
    w_.UPO.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (enterPressed(key)) UPOEnter();
    };
    w_.MnhrPO.onGotFocus = [this] { w_.MnhrPO.selectAll(); };
    w_.MnhrPO.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (enterPressed(key)) MnhrPOEnter();
    };
    w_.MnhrPO.onLostFocus = [this] { MnhrPOLostFocus(); };
    w_.Waste.onGotFocus = [this] { w_.Waste.selectAll(); };
    w_.Waste.onKeyPress = [this](int& key) {
        // Waste passes false to numberKeys, unlike the other number boxes.
        numberKeys(key, false);
        if (enterPressed(key)) w_.WageRate.setFocus();
    };
    w_.WageRate.onClick = [this] { w_.WagesList.setVisible(!w_.WagesList.visible()); };
    w_.WageRate.onGotFocus = [this] { w_.WageRate.selectAll(); };
    w_.WageRate.onKeyPress = [this](int& key) {
        numberKeys(key);
        // Enter in the wage box commits the whole entry.
        if (enterPressed(key)) Commit();
    };
    w_.WageRate.onLostFocus = [this] { WageRateLostFocus(); };
    w_.WagesList.onClick = [this] { pickInto(w_.WagesList, w_.WageRate); };
}

}  // namespace brevan
