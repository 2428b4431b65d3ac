#pragma once
// The pricing window's system panel: the system's name with the drop-down
// of the catalogue's names, its takeoff units, unit price, colour and notes.
// It loads the system named into the catalogue and saves the system held,
// hands what its boxes hold to the catalogue when an entry is taken, and
// refills them from the catalogue's notices. The window keeps the controls.
#include <optional>
#include <string>

#include "model/pricing/catalogue.h"
#include "model/pricing/system_file.h"
#include "model/project/project_document.h"
#include "platform/forms/window.h"
#include "windows/support/shell.h"

namespace brevan {

class Pricing;

class PricingSystemPanel {
public:
    explicit PricingSystemPanel(Pricing& window);
    PricingSystemPanel(const PricingSystemPanel&) = delete;
    PricingSystemPanel& operator=(const PricingSystemPanel&) = delete;

    // Wires the system's boxes and lists to their handlers.
    void connect();

    // The system named in Description into the window: the open project's
    // copy, else the library's; a name without a file starts a new system.
    void LoadSystem();
    // Writes the system shown to the library and, with a project open, to
    // the project; then refreshes the estimate (the catalogue tells the
    // report shown).
    void SaveSystem();
    // Empties the system and material boxes and hides the estimate.
    void ClearStuff();
    // Back to the material name while materials are being entered.
    void EndSystem();
    void ShowLabourAndMaterial(bool shown);
    // The sample line in a colour text's colour, or without a colour.
    void ColourLine1(const std::string& colourText);

    // What the boxes hold of the system is handed to the catalogue when an
    // entry is taken (Enter, leaving the box, a click, Exit) and before a
    // command that reads the catalogue: one command a field.
    void TakeField(pricing::SystemField field);
    void HandSystem();

    // Notes shows the notes or puts them away; a swatch's click gives the
    // system its colour text; "No Color" the palette's face.
    void NotesClick();
    // A swatch's click: the system takes its colour text.
    void SwatchClick(const std::string& colourText);
    void NoColourClick();

    // The system as it was loaded or last saved: what is on disk.
    const std::optional<pricing::SystemData>& systemAsShown() const { return systemAsShown_.get(); }

private:
    void DescriptionChange();
    void DescriptionGotFocus();
    void DescriptionEnter();
    void DescriptionsListClick();
    void UnitsGotFocus();
    void UnitsKeyPress(int& key);
    void UnitsLostFocus();
    void UnitsListClick();
    void UnitsEnter();
    void SetUnitsPrompts();
    void UnitPriceGotFocus();
    void UnitPriceEnter();
    void UnitPriceLostFocus();

    forms::TextBox* BoxOf(pricing::SystemField field);
    // The boxes refilled from a catalogue notice, whatever command made it.
    void ShowCatalogue(const pricing::CatalogueNotice& notice);
    // A system read becomes the catalogue's and the window's (the focus stays).
    void ShowSystemRead(const pricing::SystemData& read);

    // ---- the open project ----
    // Before it changes: a unit price typed and not left is saved into the
    // project it was typed for, as leaving its box saves it; whatever else
    // is typed and not taken is dropped.
    void HandOver();
    // Another project open, none, or its files pasted over: the system held
    // as the catalogue finds it now (the project's copy, else the
    // library's), or none; the boxes show it, the focus stays where it is.
    void ShowForOpenProject();
    void ClearSystem();

    Pricing& w_;
    forms::Var<std::optional<pricing::SystemData>> systemAsShown_;
    pricing::CatalogueWatch catalogueWatch_;
    project::Watch projectWatch_;
    project::BeforeChange beforeChange_;
};

}  // namespace brevan
