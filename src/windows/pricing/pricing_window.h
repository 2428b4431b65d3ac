#pragma once
// The pricing window: the catalogue of priced building systems. The
// estimator picks or types a system, its takeoff units, and either a unit
// price or its materials with their labour; the window shows the estimated
// unit price and keeps the project markups.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/project/project_document.h"
#include "platform/forms/window.h"
#include "model/pricing/catalogue.h"
#include "model/pricing/markups.h"
#include "model/pricing/prompts.h"
#include "model/pricing/record_edits.h"
#include "model/pricing/system_file.h"
#include "windows/support/shell.h"

namespace brevan {

class Pricing : public forms::Window {
public:
    Pricing();

    // ---- the system ----
    forms::Frame FramePricing{*this, "FramePricing"};  // every field of the system
    forms::Label Label1{FramePricing, "Label1"};       // "Pricing"
    forms::Label LabelDescription{FramePricing, "LabelDescription"};
    forms::TextBox Description{FramePricing, "Description"};  // the system name, also its file name
    forms::Label LabelUnits{FramePricing, "LabelUnits"};
    forms::TextBox Units{FramePricing, "Units"};  // the takeoff unit code
    forms::Label LabelUnitPrice{FramePricing, "LabelUnitPrice"};
    forms::TextBox UnitPrice{FramePricing, "UnitPrice"};        // blank or zero: priced from labour and material
    forms::Label Label3{FramePricing, "Label3"};                // the unit price's hint
    forms::Label Label19{FramePricing, "Label19"};              // "  Estimated Unit Price"
    forms::TextBox EUP{FramePricing, "EUP"};                    // the estimated unit price, read-only
    forms::CommandButton Command1{FramePricing, "Command1"};    // "Notes"
    forms::CommandButton Command2{FramePricing, "Command2"};    // "Color"
    forms::TextBox PricingNotes{FramePricing, "PricingNotes"};  // the system's notes (hidden)
    forms::Line Line1{FramePricing, "Line1"};                   // the system's line colour
    forms::Frame ColorFrame{FramePricing, "ColorFrame"};        // the colour palette (hidden)
    // The palette's swatches: a click gives the system that colour.
    std::array<forms::Label, 15> Swatch{
        forms::Label{ColorFrame, "iRed"},    forms::Label{ColorFrame, "iGreen"},  forms::Label{ColorFrame, "iBlue"},
        forms::Label{ColorFrame, "iYellow"}, forms::Label{ColorFrame, "iPurple"}, forms::Label{ColorFrame, "iDkGreen"},
        forms::Label{ColorFrame, "iLtGrn"},  forms::Label{ColorFrame, "iViolet"}, forms::Label{ColorFrame, "iOrange"},
        forms::Label{ColorFrame, "iNavy"},   forms::Label{ColorFrame, "iTeal"},   forms::Label{ColorFrame, "iAqua"},
        forms::Label{ColorFrame, "iBrown"},  forms::Label{ColorFrame, "iLtBlue"}, forms::Label{ColorFrame, "iMaroon"}};
    forms::Label Label20{ColorFrame, "Label20"};  // the palette's footer: no colour of the system's own
    forms::ListBox DescriptionsList{FramePricing, "DescriptionsList"};  // drop-down of the system names
    forms::ListBox UnitsList{FramePricing, "UnitsList"};                // drop-down of unit codes (stays empty)

    // ---- labour and material ----
    forms::Frame LandMFrame{FramePricing, "LandMFrame"};
    forms::ListBox MaterialList{LandMFrame, "MaterialList"};  // a row per material and the new-material row
    forms::Label LabelMaterial{LandMFrame, "LabelMaterial"};
    forms::TextBox Material{LandMFrame, "Material"};
    forms::Label Label18{LandMFrame, "Label18"};  // "Leave blank and press Enter to finish."
    forms::Label LabelOrderUnits{LandMFrame, "LabelOrderUnits"};
    forms::TextBox OrderUnits{LandMFrame, "OrderUnits"};
    forms::Label LabelPrice{LandMFrame, "LabelPrice"};  // the cost prompt
    forms::TextBox Price{LandMFrame, "Price"};          // cost per order unit
    forms::Label LabelUPO{LandMFrame, "LabelUPO"};      // the conversion prompt
    forms::TextBox UPO{LandMFrame, "UPO"};              // the conversion quantity
    forms::Label Label5{LandMFrame, "Label5"};          // the conversion hint
    forms::Label LabelMnhr{LandMFrame, "LabelMnhr"};    // the labour prompt
    forms::TextBox MnhrPO{LandMFrame, "MnhrPO"};        // the labour quantity
    forms::Label Label8{LandMFrame, "Label8"};          // the labour hint
    forms::Label Label4{LandMFrame, "Label4"};          // "Waste %:"
    forms::TextBox Waste{LandMFrame, "Waste"};
    forms::Label Label7{LandMFrame, "Label7"};  // "Wage Rate:"
    forms::TextBox WageRate{LandMFrame, "WageRate"};
    forms::ListBox MaterialsList{LandMFrame, "MaterialsList"};  // drop-down of the known material names
    forms::ListBox oUnitsList{LandMFrame, "oUnitsList"};        // drop-down of the known order units
    forms::ListBox WagesList{LandMFrame, "WagesList"};          // drop-down of this run's wage rates
    forms::TextBox TotalBL{*this, "TotalBL"};                   // a total the breakdown writes; hidden

    // ---- export and import ----
    forms::Frame IEFrame{*this, "IEFrame"};  // the browser of the exchange files
    forms::DriveListBox Drive1{IEFrame, "Drive1"};
    forms::DirListBox Dir1{IEFrame, "Dir1"};     // a key pressed here exports into its folder
    forms::FileListBox File1{IEFrame, "File1"};  // a click imports the file
    forms::Label IELabel{IEFrame, "IELabel"};    // "Import System"

    // ---- the markups ----
    forms::Frame MarkupsFrame{*this, "MarkupsFrame"};
    forms::Label MarkupsTitle{MarkupsFrame, "MarkupsTitle"};  // "Markups"
    std::array<forms::Label, pricing::kMarkupCount> MarkupLabel{
        forms::Label{MarkupsFrame, "LabelMOH"},  forms::Label{MarkupsFrame, "LabelMTX"},
        forms::Label{MarkupsFrame, "LabelMMU"},  forms::Label{MarkupsFrame, "LabelLOH"},
        forms::Label{MarkupsFrame, "LabelLTX"},  forms::Label{MarkupsFrame, "LabelLMU"},
        forms::Label{MarkupsFrame, "LabelBLOH"}, forms::Label{MarkupsFrame, "LabelBLTX"},
        forms::Label{MarkupsFrame, "LabelBLMU"}, forms::Label{MarkupsFrame, "LabelMIOH"},
        forms::Label{MarkupsFrame, "LabelMITX"}, forms::Label{MarkupsFrame, "LabelMIMU"}};
    // The twelve rates in the order of the markups file: MOH, MTX, MMU,
    // LOH, LTX, LMU, BLOH, BLTX, BLMU, MIOH, MITX, MIMU.
    std::array<forms::TextBox, pricing::kMarkupCount> MarkupBox{
        forms::TextBox{MarkupsFrame, "MOH"},  forms::TextBox{MarkupsFrame, "MTX"},
        forms::TextBox{MarkupsFrame, "MMU"},  forms::TextBox{MarkupsFrame, "LOH"},
        forms::TextBox{MarkupsFrame, "LTX"},  forms::TextBox{MarkupsFrame, "LMU"},
        forms::TextBox{MarkupsFrame, "BLOH"}, forms::TextBox{MarkupsFrame, "BLTX"},
        forms::TextBox{MarkupsFrame, "BLMU"}, forms::TextBox{MarkupsFrame, "MIOH"},
        forms::TextBox{MarkupsFrame, "MITX"}, forms::TextBox{MarkupsFrame, "MIMU"}};
    std::array<forms::Line, 3> MarkupsLine{forms::Line{MarkupsFrame, "MarkupsLine1"},
                                           forms::Line{MarkupsFrame, "MarkupsLine2"},
                                           forms::Line{MarkupsFrame, "MarkupsLine3"}};
    forms::CommandButton ExitMarkups{MarkupsFrame, "ExitMarkups"};  // "Exit Markups"

    // ---- menu bar ----
    forms::Menu Markups{*this, "Markups", "&Markups"};
    forms::Menu CopySystem{*this, "CopySystem", "&Copy System"};
    forms::Menu PasteSystem{*this, "PasteSystem", "&Paste System"};
    forms::Menu ImportSystem{*this, "ImportSystem", "&Import System"};
    forms::Menu ExportSystem{*this, "ExportSystem", "&ExportSystem"};
    forms::Menu PrintSystem{*this, "PrintSystem", "P&rint System"};
    forms::Menu Xit{*this, "Xit", "E&xit"};
    // The system-name box's pop-up menu.
    forms::Menu SystemMenu{*this, "SystemMenu", "SystemMenu"};
    forms::Menu SystemDelete{SystemMenu, "SystemDelete", "Delete System"};
    forms::Menu SystemCancel{SystemMenu, "SystemCancel", "Cancel"};
    // The material list's pop-up menu.
    forms::Menu MaterialMenu{*this, "MaterialMenu", "MaterialMenu"};
    forms::Menu MaterialDelete{MaterialMenu, "MaterialDelete", "Delete Material"};
    forms::Menu MaterialInsert{MaterialMenu, "MaterialInsert", "Insert Material"};
    forms::Menu MaterialCancel{MaterialMenu, "MaterialCancel", "Cancel"};

    // The window's start-up: runs when the window object is first created,
    // and again from the main window's start-up.
    void Init();

    // The pick lists from and to their files.
    void LoadDescriptions();
    void SaveDescriptions();
    void LoadMaterials();
    void SaveMaterials();
    void LoadOrderUnits();
    void SaveOrderUnits();
    void SaveWagesList();
    // The takeoff-unit list has no file to read.
    void LoadUnits() {}

    // The system named in Description into the window: the open project's
    // copy, else the library's; a name without a file starts a new system.
    void LoadSystem();
    // Writes the system shown to the library and, with a project open, to
    // the project; then refreshes the estimate and the report.
    void SaveSystem();
    // The material named in Material from its file, with the prompts' wording.
    void LoadMaterial();
    // Writes the material file: from the record committed when given (its
    // first nine fields), from the boxes otherwise.
    void SaveMaterial(const pricing::MaterialRecord* record = nullptr);

    // The twelve markups from the open project's file (or the data
    // folder's), into the boxes. Nothing is read again while the file and
    // the boxes are as the last load left them.
    void LoadMarkups();
    // A system name put in the description box, focused there (the name a
    // takeoff window could not find).
    void StartSystemNamed(const std::string& name);
    // Shows the window owned by the report window, writes the markups, then
    // refreshes the report and, while materials are being entered, the
    // estimated unit price.
    void SaveMarkups();
    // The estimated unit price of the system held, with the markups read again.
    void MakeEUP();

    // Empties the system and material boxes and hides the estimate.
    void ClearStuff();
    // Empties the seven material boxes.
    void ClearSomeStuff();
    // Back to the material name while materials are being entered.
    void EndSystem();
    // Words the conversion and labour prompts after the current record.
    void SetUpoUpm();
    // Shows the current record in the material boxes.
    void ShowSystem();

protected:
    void onInitialize() override { Init(); }
    void onLoad() override;
    void onUnload(bool& cancel) override;

private:
    // The window's making (pricing_window.cpp).
    void LayoutSystem();
    void LayoutMaterials();
    void LayoutMarkups();
    void LayoutCommands();
    void ConnectSystem();
    void ConnectMaterials();
    void ConnectMarkups();
    void ConnectCommands();

    // The system's handlers (pricing_system.cpp).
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
    void NotesClick();
    // A swatch's click: the system takes its colour text.
    void SwatchClick(const std::string& colourText);
    void NoColourClick();
    // The sample line in a colour text's colour, or without a colour.
    void ColourLine1(const std::string& colourText);
    void ShowLabourAndMaterial(bool shown);

    // The materials' handlers (pricing_materials.cpp).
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

    // The markups' handlers (pricing_markups.cpp).
    void MarkupsClick();
    void ExitMarkupsClick();
    void MarkupGotFocus(std::size_t box);
    void MarkupKeyPress(std::size_t box, int& key);

    // The menu commands (pricing_commands.cpp).
    void DescriptionMouseDown(int button);
    void SystemDeleteClick();
    void CopySystemClick();
    void PasteSystemClick();
    void PrintSystemClick();
    void XitClick();
    void ExportSystemClick();
    void ImportSystemClick();
    void Export();
    void Import();
    // Writes a material file for every record and lists the materials.
    void SaveImportedMaterial();

    // What the boxes hold of the system and the markups is handed to the
    // catalogue when an entry is taken (Enter, leaving the box, a click,
    // Exit) and before a command that reads the catalogue: one command a
    // field or a rate.
    forms::TextBox* BoxOf(pricing::SystemField field);
    void TakeField(pricing::SystemField field);
    void HandSystem();
    void TakeMarkup(std::size_t box);
    void HandMarkups();
    // The boxes refilled from a catalogue notice, whatever command made it.
    void ShowCatalogue(const pricing::CatalogueNotice& notice);

    // The prompts' texts as the labels show them, and the values they are made of.
    pricing::Prompts prompts() const;
    void showPrompts(const pricing::Prompts& p);
    // The prompts as `rule` words them from their present wording and the boxes.
    void rewordPrompts(const std::function<void(pricing::Prompts&, const pricing::PromptValues&)>& rule);
    pricing::PromptValues promptValues() const;
    // The selected material row, or -1; whether a record stands behind it.
    int currentRow() const;
    bool currentRecordStored() const;

    // The markups file as the last load found it, and the rates it gave.
    forms::Var<pricing::MarkupsFileState> markupsRead_{*this};
    forms::Var<pricing::Markups> markupsAsRead_{*this};
    forms::Var<std::string> materialLoaded_{*this};  // "yes" once a material file was loaded
    // The system as it was loaded or last saved: what is on disk.
    forms::Var<std::optional<pricing::SystemData>> systemAsShown_{*this};
    // The conversion and labour modes of the material file the new record
    // was filled in from; nothing when none (or the file names neither).
    forms::Var<std::optional<pricing::ConversionMode>> filedConversion_{*this};
    forms::Var<std::optional<pricing::LabourMode>> filedLabour_{*this};
    // Another project opened, or none, wherever that was done: its markups.
    project::Watch watch_{project::openProject(), [this](const project::Notice& notice) {
                              if (notice.projectChanged() && isLoaded()) LoadMarkups();
                          }};
    pricing::CatalogueWatch catalogueWatch_{pricing::catalogue(),
                                            [this](const pricing::CatalogueNotice& n) { ShowCatalogue(n); }};
};

}  // namespace brevan
