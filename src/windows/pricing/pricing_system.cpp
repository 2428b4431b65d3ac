// The system: its name, takeoff units, unit price, colour and notes, loaded
// from and saved to its files, and the boxes that show it.
#include "windows/pricing/pricing_system.h"

#include <algorithm>

#include "windows/pricing/pricing_panel_keys.h"
#include "windows/pricing/pricing_window.h"
#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/money.h"
#include "common/numbers.h"
#include "common/units.h"
#include "platform/files/paths.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "model/pricing/record_edits.h"
#include "model/pricing/system_file.h"
#include "model/project/project_document.h"

namespace brevan {

using pricing::catalogue;
using pricing_keys::enterPressed;

namespace {

// The colour a system's colour text gives its sample line: its first three
// characters, the three from the fourth and its last three, each read as a
// number, rounded and held within 0 to 255.
forms::Color systemLineColour(std::string_view text) {
    // Each part is read as a number, rounded and held within 0 to 255, so "300" gives 255. For a
    // nine-character text such as "255000128" the parts are "255", "000" and "128", giving
    // rgb(255, 0, 128). With fewer than nine characters the parts overlap: "12345" gives "123",
    // "45" and "345". A text of three characters or fewer is used whole for both the first and
    // last parts.
    auto part = [](std::string_view t) { return std::clamp(roundToInt(numericValue(t)), 0, 255); };
    const std::string_view first = text.substr(0, std::min<std::size_t>(3, text.size()));
    const std::string_view middle = text.size() > 3 ? text.substr(3, 3) : std::string_view();
    const std::string_view last = text.substr(text.size() > 3 ? text.size() - 3 : 0);
    return forms::colors::rgb(part(first), part(middle), part(last));
}

}  // namespace

// The watches tie the panel to its sources. Catalogue notices refill the boxes, project notices
// reload the system, and the before-change hook saves a unit price still being typed into the
// project it was typed for.
PricingSystemPanel::PricingSystemPanel(Pricing& window)
    : w_(window),
      systemAsShown_(window),
      catalogueWatch_(pricing::catalogue(), [this](const pricing::CatalogueNotice& n) { ShowCatalogue(n); }),
      projectWatch_(project::openProject(),
                    [this](const project::Notice& n) {
                        // Only a switch of project or a paste over its files reloads the system;
                        // every other project notice is ignored here.
                        if (n.projectChanged() || n.what == project::Change::Pasted) ShowForOpenProject();
                    }),
      beforeChange_(project::openProject(), [this] { HandOver(); }) {}

// ---------------------------------------------------------------------------
// The system and its files

void PricingSystemPanel::LoadSystem() {
    // A blank name loads nothing and leaves every box as it is.
    if (isBlank(w_.Description.text())) return;
    std::optional<pricing::SystemData> read = project::openProject().catalogueFiles().loadSystem(w_.Description.text());
    if (!read) {
        // A new system: nothing is read, the fields keep what they hold.
        systemAsShown_ = std::nullopt;
        w_.FramePricing.setVisible(true);
        w_.Units.setFocus();
        return;
    }
    // The focus goes to material entry when the price is zero, since such a system is priced from
    // its materials; otherwise it goes to the unit price.
    ShowSystemRead(*read);
    // The focus moves once everything is read, so the box that gets it sees
    // the whole system.
    if (numericValue(w_.UnitPrice.text()) == 0)
        w_.Material.setFocus();
    else
        w_.UnitPrice.setFocus();
}

void PricingSystemPanel::ShowSystemRead(const pricing::SystemData& read) {
    // The system read is the catalogue's; its notice fills the boxes, and
    // what they made of it (a name without the characters no name takes)
    // is taken back.
    pricing::Catalogue& c = catalogue();
    // The catalogue has to hold the system before HandSystem runs. Its notice fills the boxes
    // first, and HandSystem then hands their cleaned text back.
    c.setSystem(read);
    HandSystem();
    // The labour and material frame is shown only for a system with a zero unit price.
    ShowLabourAndMaterial(numericValue(w_.UnitPrice.text()) == 0);
    w_.MaterialList.clear();
    // The material list is rebuilt from the records of the system now held, not from what the list
    // showed before.
    for (const std::string& row : pricing::materialListRows(c.system())) w_.MaterialList.addItem(row);
    w_.markupPanel_.MakeEUP();
    // With no records the estimate box reads "0.00" whatever MakeEUP produced.
    if (c.system().records.empty()) w_.EUP.setText("0.00");
    w_.CopySystem.setEnabled(true);
    // Recorded after HandSystem, so it matches the catalogue exactly. Leaving the unit price box
    // unchanged then does not write the system back.
    systemAsShown_ = c.system();
}

void PricingSystemPanel::HandOver() {
    if (!w_.isLoaded()) return;
    // Only a unit price box holding the focus is handed over. Other typed text that was not taken
    // is dropped with the old project.
    if (w_.activeControl() == &w_.UnitPrice) UnitPriceLostFocus();
}

void PricingSystemPanel::ShowForOpenProject() {
    if (!w_.isLoaded()) return;
    // The system held, by the name taken (a name typed and not taken goes
    // with the rest of what is typed).
    const std::string name = catalogue().system().name;
    std::optional<pricing::SystemData> read;
    if (!isBlank(name)) read = project::openProject().catalogueFiles().loadSystem(name);
    if (!read) {
        ClearSystem();
        return;
    }
    // The row is read before ShowSystemRead empties and refills the list.
    const int row = w_.MaterialList.listIndex();
    ShowSystemRead(*read);
    // The material shown is the one of the same row, as the project has it.
    const int rows = w_.MaterialList.listCount();
    if (rows == 0) {
        w_.materialPanel_.ClearSomeStuff();
        return;
    }
    // The old row is held within the new list: row 5 of a three-row list becomes row 2, and no
    // selection (-1) becomes row 0.
    w_.MaterialList.selectSilently(std::clamp(row, 0, rows - 1));
    w_.materialPanel_.ShowSystem();
}

void PricingSystemPanel::ClearSystem() {
    // The empty system goes through the catalogue so its observers see the change; ClearStuff then
    // empties the boxes and hands their blanks back.
    catalogue().setSystem(pricing::SystemData{});
    ClearStuff();
    w_.MaterialList.clear();
    ShowLabourAndMaterial(false);
    w_.ColorFrame.setVisible(false);
    w_.PricingNotes.setVisible(false);
    w_.CopySystem.setEnabled(false);
    systemAsShown_ = std::nullopt;
}

void PricingSystemPanel::ColourLine1(const std::string& colourText) {
    // An empty text or "NoColor" shows the line in the palette's face colour; any other text goes
    // through systemLineColour.
    if (!colourText.empty() && colourText != "NoColor")
        w_.Line1.setBorderColor(systemLineColour(colourText));
    else
        w_.Line1.setBorderColor(w_.ColorFrame.backColor());
}

void PricingSystemPanel::SaveSystem() {
    // The boxes are handed over first so the catalogue writes what is shown; without a name
    // nothing is written.
    HandSystem();
    if (w_.Description.text().empty()) return;
    // The catalogue tells its observers (the report shown) once it is written.
    pricing::SaveOutcome out = catalogue().saveSystem(
        [](pricing::SystemData& system) { return project::openProject().catalogueFiles().saveSystem(system); });
    if (out.badName)
        services::msgBox(std::string("\"").append(w_.Description.text()) + "\" cannot be the name of a system file.");
    // Each path that could not be written is reported separately.
    for (const std::string& path : out.failed) reportSaveFailure(path);
    // The on-disk copy moves on only when every write succeeded and the name was accepted. After a
    // failure the system still differs, so leaving the unit price tries again.
    if (out.failed.empty() && !out.badName) systemAsShown_ = catalogue().system();
    // The estimate is refreshed whether or not the save succeeded.
    w_.markupPanel_.MakeEUP();
}

// ---------------------------------------------------------------------------
// The boxes and the catalogue

forms::TextBox* PricingSystemPanel::BoxOf(pricing::SystemField field) {
    switch (field) {
        case pricing::SystemField::Name:
            return &w_.Description;
        case pricing::SystemField::Units:
            return &w_.Units;
        case pricing::SystemField::UnitPrice:
            return &w_.UnitPrice;
        case pricing::SystemField::Notes:
            return &w_.PricingNotes;
        case pricing::SystemField::LineColor:
            // The line colour has no box, so null is returned. TakeField skips it, and
            // ShowCatalogue handles it before dereferencing.
            break;  // shown by the sample line
    }
    return nullptr;
}

void PricingSystemPanel::TakeField(pricing::SystemField field) {
    if (forms::TextBox* box = BoxOf(field)) catalogue().setField(field, box->text());
}

void PricingSystemPanel::HandSystem() {
    // The line colour is not among these; SwatchClick and NoColourClick set it in the catalogue
    // directly.
    for (pricing::SystemField field : {pricing::SystemField::Name, pricing::SystemField::Units,
                                       pricing::SystemField::UnitPrice, pricing::SystemField::Notes})
        TakeField(field);
}

void PricingSystemPanel::ShowCatalogue(const pricing::CatalogueNotice& notice) {
    if (!w_.isLoaded()) return;  // a window loaded afresh shows the catalogue as it loads
    const pricing::Catalogue& c = catalogue();
    const auto showField = [&](pricing::SystemField field) {
        if (field == pricing::SystemField::LineColor) {
            ColourLine1(c.system().lineColor);
            return;
        }
        forms::TextBox& box = *BoxOf(field);
        // A box already showing the value is left untouched.
        if (box.text() != c.field(field)) box.setText(c.field(field));
    };
    switch (notice.what) {
        case pricing::CatalogueChange::System:
            for (pricing::SystemField field :
                 {pricing::SystemField::Name, pricing::SystemField::Units, pricing::SystemField::UnitPrice,
                  pricing::SystemField::LineColor, pricing::SystemField::Notes})
                showField(field);
            break;
        case pricing::CatalogueChange::Field:
            showField(notice.field);
            break;
        // Markup changes, record changes and save notices leave the system boxes as they are.
        case pricing::CatalogueChange::Markups:  // the markups panel's
        case pricing::CatalogueChange::Records:
        case pricing::CatalogueChange::SystemSaved:
        case pricing::CatalogueChange::MarkupsSaved:
            break;
    }
}

// ---------------------------------------------------------------------------
// System selection

void PricingSystemPanel::DescriptionChange() {
    const std::string clean = withoutNameCharacters(w_.Description.text());
    // The box is rewritten only when something was stripped from it.
    if (clean != w_.Description.text()) w_.Description.setText(clean);
}

void PricingSystemPanel::DescriptionGotFocus() {
    w_.LoadDescriptions();
    // An empty name on entering the box clears the rest of the system with it.
    if (w_.Description.text().empty()) ClearStuff();
    w_.Description.selectAll();
}

void PricingSystemPanel::DescriptionEnter() {
    w_.DescriptionsList.setVisible(false);
    // Entering an empty name clears the boxes, hides the window, and disables copying and pasting
    // a system.
    if (w_.Description.text().empty()) {
        ClearStuff();
        w_.hide();
        w_.CopySystem.setEnabled(false);
        w_.PasteSystem.setEnabled(false);
        return;
    }
    std::vector<std::string>& names = catalogue().lists().descriptions;
    // The match ignores case. A name typed as "roof a" takes the list's spelling, such as "Roof
    // A", before it is handed over.
    auto match = std::find_if(names.begin(), names.end(),
                              [&](const std::string& d) { return equalsIgnoringCase(d, w_.Description.text()); });
    if (match != names.end()) {
        w_.Description.setText(*match);
        TakeField(pricing::SystemField::Name);
    } else {
        TakeField(pricing::SystemField::Name);
        // A new name goes to the front of the list, and the list is shown and saved with it.
        names.insert(names.begin(), w_.Description.text());
        fillList(w_.DescriptionsList, names);
        w_.SaveDescriptions();
        // A name the list lacks but whose system file exists (an imported
        // system, say) is that system: it is loaded, not written over.
        std::optional<std::string> library = pricing::librarySystemPath(shell::dataFolder(), w_.Description.text());
        // With no library file for the name, it starts a new system: nothing is loaded and the
        // units come next.
        if (!library || !files::fileExists(*library)) {
            w_.Units.setFocus();
            return;
        }
    }
    LoadSystem();
    if (w_.MaterialList.listCount() > 0) {
        w_.markupPanel_.MakeEUP();
        // After a load with materials, the first material row is selected.
        w_.MaterialList.setListIndex(0);
    }
    if (numericValue(w_.UnitPrice.text()) != 0) {
        w_.Units.setFocus();
    } else {
        ShowLabourAndMaterial(true);
        w_.Material.setFocus();
    }
}

void PricingSystemPanel::DescriptionsListClick() {
    const int picked = w_.DescriptionsList.listIndex();
    w_.DescriptionsList.setVisible(false);
    // The list is put away before the check, so a click on no row or an empty row still closes it.
    if (picked < 0 || w_.DescriptionsList.list(picked).empty()) return;
    w_.Description.setText(w_.DescriptionsList.list(picked));
    TakeField(pricing::SystemField::Name);
    LoadSystem();
    if (w_.MaterialList.listCount() > 0) w_.MaterialList.setListIndex(0);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&w_.FramePricing, &w_.LabelUnits, &w_.Units, &w_.Label3})
        c->setVisible(true);
    w_.DescriptionsList.setVisible(false);
    // The list is left with no selection.
    w_.DescriptionsList.selectSilently(-1);
    // A system without takeoff units asks for them before anything else.
    if (w_.Units.text().empty()) {
        w_.Units.setFocus();
        return;
    }
    if (numericValue(w_.UnitPrice.text()) == 0) {
        ShowLabourAndMaterial(true);
        w_.markupPanel_.MakeEUP();
        w_.Material.setFocus();
    } else {
        ShowLabourAndMaterial(false);
        w_.UnitPrice.setFocus();
    }
}

void PricingSystemPanel::UnitsGotFocus() {
    w_.Units.selectAll();
    // The list is sized at 300 per entry and shown only when it has entries.
    w_.UnitsList.setHeight(300 * w_.UnitsList.listCount());
    w_.Units.setVisible(true);
    if (w_.UnitsList.listCount() > 0) w_.UnitsList.setVisible(true);
}

void PricingSystemPanel::UnitsKeyPress(int& key) {
    // Any key but Return puts the units list away; Return is consumed and taken as Enter.
    if (key != forms::keys::Return) {
        w_.UnitsList.setVisible(false);
        return;
    }
    key = 0;
    UnitsEnter();
}

void PricingSystemPanel::UnitsLostFocus() {
    TakeField(pricing::SystemField::Units);
    w_.UnitsList.setVisible(false);
    // Units are required: leaving the box empty takes the focus straight back.
    if (w_.Units.text().empty()) {
        w_.Units.setFocus();
        return;
    }
    SetUnitsPrompts();
}

void PricingSystemPanel::UnitsListClick() {
    if (w_.UnitsList.listIndex() < 0) return;
    w_.Units.setText(w_.UnitsList.list(w_.UnitsList.listIndex()));
    TakeField(pricing::SystemField::Units);
    w_.UnitsList.setVisible(false);
    w_.UnitPrice.setFocus();
}

// The unitsPrompts rule rewords the material panel's prompts from their current wording and its
// boxes.
void PricingSystemPanel::SetUnitsPrompts() { w_.materialPanel_.rewordPrompts(pricing::unitsPrompts); }

void PricingSystemPanel::UnitsEnter() {
    TakeField(pricing::SystemField::Units);
    // With material rows but none selected, the last row is selected.
    if (w_.MaterialList.listIndex() < 0 && w_.MaterialList.listCount() > 0)
        w_.MaterialList.setListIndex(w_.MaterialList.listCount() - 1);
    if (w_.Units.text().empty()) return;
    SetUnitsPrompts();
    w_.UnitsList.setVisible(false);
    w_.Label3.setVisible(true);
    w_.UnitPrice.setFocus();
}

void PricingSystemPanel::UnitPriceGotFocus() {
    w_.UnitPrice.selectAll();
    w_.DescriptionsList.setVisible(false);
}

void PricingSystemPanel::UnitPriceEnter() {
    // The price is reformatted as money before being taken, so the catalogue and the saved file
    // hold the formatted text.
    w_.UnitPrice.setText(moneyTextOf(w_.UnitPrice.text()));
    TakeField(pricing::SystemField::UnitPrice);
    SaveSystem();
    // A priced system moves on to its colour. A zero price opens labour and material entry to
    // build the price from.
    if (numericValue(w_.UnitPrice.text()) != 0) {
        w_.ColorFrame.setVisible(true);
        return;
    }
    ShowLabourAndMaterial(true);
    w_.markupPanel_.MakeEUP();
    w_.Material.setFocus();
}

void PricingSystemPanel::UnitPriceLostFocus() {
    // Only a change is saved: a system looked at is not written back
    // (a project's copy would overwrite the catalogue's).
    HandSystem();
    // An empty price is never saved here. The comparison is between the on-disk copy and the
    // system held, and an absent on-disk copy always differs.
    if (!w_.UnitPrice.text().empty() && systemAsShown_.get() != catalogue().system()) SaveSystem();
}

void PricingSystemPanel::ShowLabourAndMaterial(bool shown) {
    w_.LandMFrame.setVisible(shown);
    w_.EUP.setVisible(shown);
    w_.Label19.setVisible(shown);
}

void PricingSystemPanel::ClearStuff() {
    // The material boxes are emptied too, though only the system's own fields below are handed to
    // the catalogue.
    for (forms::TextBox* box : {&w_.Description, &w_.Units, &w_.Material, &w_.OrderUnits, &w_.Price, &w_.UPO,
                                &w_.MnhrPO, &w_.Waste, &w_.WageRate, &w_.UnitPrice, &w_.EUP})
        box->setText("");
    // The system's name, units and price go with their boxes.
    for (pricing::SystemField field :
         {pricing::SystemField::Name, pricing::SystemField::Units, pricing::SystemField::UnitPrice})
        TakeField(field);
    w_.EUP.setVisible(false);
    w_.Label19.setVisible(false);
}

void PricingSystemPanel::EndSystem() {
    if (w_.LandMFrame.visible()) w_.Material.setFocus();
}

// ---------------------------------------------------------------------------
// Notes and colour

void PricingSystemPanel::NotesClick() {
    // Notes toggles. Putting the notes away takes their text and saves a named system; opening
    // them gives the box the focus.
    if (w_.PricingNotes.visible()) {
        w_.PricingNotes.setVisible(false);
        TakeField(pricing::SystemField::Notes);
        if (!w_.Description.text().empty()) SaveSystem();
    } else {
        w_.PricingNotes.setVisible(true);
        w_.PricingNotes.setFocus();
    }
}

void PricingSystemPanel::SwatchClick(const std::string& colourText) {
    // The colour reaches the catalogue before SaveSystem, so the saved system carries it.
    catalogue().setField(pricing::SystemField::LineColor, colourText);
    w_.ColorFrame.setVisible(false);
    ColourLine1(colourText);
    SaveSystem();
    EndSystem();
}

void PricingSystemPanel::NoColourClick() {
    // The palette's own face as a number: no nine-digit colour, so the
    // takeoff draws this system in the default line colour.
    const forms::Color face = w_.ColorFrame.backColor();
    // The face colour is stored as signed decimal text. It goes to disk with the next save of the
    // system, since nothing is saved here.
    catalogue().setField(pricing::SystemField::LineColor, std::to_string(static_cast<std::int32_t>(face)));
    w_.ColorFrame.setVisible(false);
    w_.Line1.setBorderColor(face);
}

// ---------------------------------------------------------------------------
// The wiring: a control's event to its handler

void PricingSystemPanel::connect() {
    w_.Description.onChange = [this] { DescriptionChange(); };
    // The notes are taken when their box is left (or put away by Notes).
    w_.PricingNotes.onLostFocus = [this] { TakeField(pricing::SystemField::Notes); };
    // A click on the frame brings it to the front.
    w_.FramePricing.onClick = [this] { w_.FramePricing.zOrder(); };

    w_.Description.onClick = [this] { w_.DescriptionsList.setVisible(!w_.DescriptionsList.visible()); };
    w_.Description.onGotFocus = [this] { DescriptionGotFocus(); };
    w_.Description.onLostFocus = [this] {
        w_.DescriptionsList.setVisible(false);
        TakeField(pricing::SystemField::Name);
    };
    w_.Description.onKeyPress = [this](int& key) {
        // nameKeys filters the key first; only a Return that comes through triggers
        // DescriptionEnter.
        nameKeys(key);
        if (enterPressed(key)) DescriptionEnter();
    };
    w_.DescriptionsList.onClick = [this] { DescriptionsListClick(); };

    w_.Units.onClick = [this] { w_.UnitsList.setVisible(!w_.UnitsList.visible()); };
    w_.Units.onGotFocus = [this] { UnitsGotFocus(); };
    w_.Units.onKeyPress = [this](int& key) { UnitsKeyPress(key); };
    w_.Units.onLostFocus = [this] { UnitsLostFocus(); };
    w_.UnitsList.onClick = [this] { UnitsListClick(); };

    w_.UnitPrice.onClick = [this] { w_.UnitPrice.setFocus(); };
    w_.UnitPrice.onGotFocus = [this] { UnitPriceGotFocus(); };
    w_.UnitPrice.onKeyPress = [this](int& key) {
        // Non-numeric keys are filtered out before the Return check, as for the name.
        numberKeys(key);
        if (enterPressed(key)) UnitPriceEnter();
    };
    w_.UnitPrice.onLostFocus = [this] { UnitPriceLostFocus(); };
}

}  // namespace brevan
