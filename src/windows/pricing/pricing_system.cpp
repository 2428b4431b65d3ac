// The system: its name, takeoff units, unit price, colour and notes, loaded
// from and saved to its files, and the boxes that show it.
#include "windows/pricing/pricing_window.h"

#include <algorithm>

#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/money.h"
#include "common/numbers.h"
#include "common/units.h"
#include "platform/files/paths.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "windows/pricing/catalogue.h"
#include "model/pricing/record_edits.h"
#include "model/pricing/system_file.h"
#include "model/project/project_document.h"

namespace brevan {

using pricing::catalogue;

namespace {

// The colour a system's colour text gives its sample line: its first three
// characters, the three from the fourth and its last three, each read as a
// number, rounded and held within 0 to 255.
forms::Color systemLineColour(std::string_view text) {
    auto part = [](std::string_view t) { return std::clamp(roundToInt(numericValue(t)), 0, 255); };
    const std::string_view first = text.substr(0, std::min<std::size_t>(3, text.size()));
    const std::string_view middle = text.size() > 3 ? text.substr(3, 3) : std::string_view();
    const std::string_view last = text.substr(text.size() > 3 ? text.size() - 3 : 0);
    return forms::colors::rgb(part(first), part(middle), part(last));
}

}  // namespace

// ---------------------------------------------------------------------------
// The system and its files

void Pricing::LoadSystem() {
    if (isBlank(Description.text())) return;
    std::optional<pricing::SystemData> read = project::openProject().loadSystem(Description.text());
    if (!read) {
        // A new system: nothing is read, the fields keep what they hold.
        systemAsShown_ = std::nullopt;
        FramePricing.setVisible(true);
        Units.setFocus();
        return;
    }
    pricing::CatalogueState& c = catalogue();
    Description.setText(read->name);
    Units.setText(read->units);
    UnitPrice.setText(read->unitPrice);
    const bool fromMaterials = numericValue(UnitPrice.text()) == 0;
    ShowLabourAndMaterial(fromMaterials);
    c.system.lineColor = read->lineColor;
    ColourLine1(read->lineColor);
    PricingNotes.setText(read->notes);
    c.system.records = read->records;
    MaterialList.clear();
    for (const std::string& row : pricing::materialListRows(c.system)) MaterialList.addItem(row);
    MakeEUP();
    if (c.system.records.empty()) EUP.setText("0.00");
    CopySystem.setEnabled(true);
    systemAsShown_ = c.system;
    // The focus moves once everything is read, so the box that gets it sees
    // the whole system.
    if (fromMaterials)
        Material.setFocus();
    else
        UnitPrice.setFocus();
}

void Pricing::ColourLine1(const std::string& colourText) {
    if (!colourText.empty() && colourText != "NoColor")
        Line1.setBorderColor(systemLineColour(colourText));
    else
        Line1.setBorderColor(ColorFrame.backColor());
}

void Pricing::SaveSystem() {
    if (Description.text().empty()) return;
    pricing::SaveOutcome out = project::openProject().saveSystem(catalogue().system);
    if (out.badName)
        services::msgBox(std::string("\"").append(Description.text()) + "\" cannot be the name of a system file.");
    for (const std::string& path : out.failed) reportSaveFailure(path);
    if (out.failed.empty() && !out.badName) {
        systemAsShown_ = catalogue().system;
        if (catalogue().saved) catalogue().saved();
    }
    MakeEUP();
}

// ---------------------------------------------------------------------------
// System selection

void Pricing::DescriptionChange() {
    const std::string clean = withoutNameCharacters(Description.text());
    if (clean != Description.text()) {
        Description.setText(clean);
        return;
    }
    catalogue().system.name = clean;
}

void Pricing::DescriptionGotFocus() {
    LoadDescriptions();
    if (Description.text().empty()) ClearStuff();
    Description.selectAll();
}

void Pricing::DescriptionEnter() {
    DescriptionsList.setVisible(false);
    if (Description.text().empty()) {
        ClearStuff();
        hide();
        CopySystem.setEnabled(false);
        PasteSystem.setEnabled(false);
        return;
    }
    pricing::CatalogueState& c = catalogue();
    auto match = std::find_if(c.descriptions.begin(), c.descriptions.end(),
                              [&](const std::string& d) { return equalsIgnoringCase(d, Description.text()); });
    if (match != c.descriptions.end()) {
        Description.setText(*match);
    } else {
        c.descriptions.insert(c.descriptions.begin(), Description.text());
        fillList(DescriptionsList, c.descriptions);
        SaveDescriptions();
        // A name the list lacks but whose system file exists (an imported
        // system, say) is that system: it is loaded, not written over.
        std::optional<std::string> library = pricing::librarySystemPath(shell::dataFolder(), Description.text());
        if (!library || !files::fileExists(*library)) {
            Units.setFocus();
            return;
        }
    }
    LoadSystem();
    if (MaterialList.listCount() > 0) {
        MakeEUP();
        MaterialList.setListIndex(0);
    }
    if (numericValue(UnitPrice.text()) != 0) {
        Units.setFocus();
    } else {
        ShowLabourAndMaterial(true);
        Material.setFocus();
    }
}

void Pricing::DescriptionsListClick() {
    const int picked = DescriptionsList.listIndex();
    DescriptionsList.setVisible(false);
    if (picked < 0 || DescriptionsList.list(picked).empty()) return;
    Description.setText(DescriptionsList.list(picked));
    LoadSystem();
    if (MaterialList.listCount() > 0) MaterialList.setListIndex(0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&FramePricing, &LabelUnits, &Units, &Label3})
        c->setVisible(true);
    DescriptionsList.setVisible(false);
    DescriptionsList.selectSilently(-1);
    if (Units.text().empty()) {
        Units.setFocus();
        return;
    }
    if (numericValue(UnitPrice.text()) == 0) {
        ShowLabourAndMaterial(true);
        MakeEUP();
        Material.setFocus();
    } else {
        ShowLabourAndMaterial(false);
        UnitPrice.setFocus();
    }
}

void Pricing::UnitsGotFocus() {
    Units.selectAll();
    UnitsList.setHeight(300 * UnitsList.listCount());
    Units.setVisible(true);
    if (UnitsList.listCount() > 0) UnitsList.setVisible(true);
}

void Pricing::UnitsKeyPress(int& key) {
    if (key != forms::keys::Return) {
        UnitsList.setVisible(false);
        return;
    }
    key = 0;
    UnitsEnter();
}

void Pricing::UnitsLostFocus() {
    UnitsList.setVisible(false);
    if (Units.text().empty()) {
        Units.setFocus();
        return;
    }
    SetUnitsPrompts();
}

void Pricing::UnitsListClick() {
    if (UnitsList.listIndex() < 0) return;
    Units.setText(UnitsList.list(UnitsList.listIndex()));
    UnitsList.setVisible(false);
    UnitPrice.setFocus();
}

void Pricing::SetUnitsPrompts() { rewordPrompts(pricing::unitsPrompts); }

void Pricing::UnitsEnter() {
    if (MaterialList.listIndex() < 0 && MaterialList.listCount() > 0)
        MaterialList.setListIndex(MaterialList.listCount() - 1);
    if (Units.text().empty()) return;
    SetUnitsPrompts();
    UnitsList.setVisible(false);
    Label3.setVisible(true);
    UnitPrice.setFocus();
}

void Pricing::UnitPriceGotFocus() {
    UnitPrice.selectAll();
    DescriptionsList.setVisible(false);
}

void Pricing::UnitPriceEnter() {
    UnitPrice.setText(moneyTextOf(UnitPrice.text()));
    SaveSystem();
    if (numericValue(UnitPrice.text()) != 0) {
        ColorFrame.setVisible(true);
        return;
    }
    ShowLabourAndMaterial(true);
    MakeEUP();
    Material.setFocus();
}

void Pricing::UnitPriceLostFocus() {
    // Only a change is saved: a system looked at is not written back
    // (a project's copy would overwrite the catalogue's).
    if (!UnitPrice.text().empty() && systemAsShown_.get() != catalogue().system) SaveSystem();
}

void Pricing::ShowLabourAndMaterial(bool shown) {
    LandMFrame.setVisible(shown);
    EUP.setVisible(shown);
    Label19.setVisible(shown);
}

void Pricing::ClearStuff() {
    for (forms::TextBox* box :
         {&Description, &Units, &Material, &OrderUnits, &Price, &UPO, &MnhrPO, &Waste, &WageRate, &UnitPrice, &EUP})
        box->setText("");
    EUP.setVisible(false);
    Label19.setVisible(false);
}

void Pricing::EndSystem() {
    if (LandMFrame.visible()) Material.setFocus();
}

// ---------------------------------------------------------------------------
// Notes and colour

void Pricing::NotesClick() {
    if (PricingNotes.visible()) {
        PricingNotes.setVisible(false);
        if (!Description.text().empty()) SaveSystem();
    } else {
        PricingNotes.setVisible(true);
        PricingNotes.setFocus();
    }
}

void Pricing::SwatchClick(const std::string& colourText) {
    catalogue().system.lineColor = colourText;
    ColorFrame.setVisible(false);
    ColourLine1(colourText);
    SaveSystem();
    EndSystem();
}

void Pricing::NoColourClick() {
    // The palette's own face as a number: no nine-digit colour, so the
    // takeoff draws this system in the default line colour.
    const forms::Color face = ColorFrame.backColor();
    catalogue().system.lineColor = std::to_string(static_cast<std::int32_t>(face));
    ColorFrame.setVisible(false);
    Line1.setBorderColor(face);
}

}  // namespace brevan
