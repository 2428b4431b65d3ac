#pragma once
// The pricing window: the catalogue of priced building systems. The
// estimator picks or types a system, its takeoff units, and either a unit
// price or its materials with their labour; the window shows the estimated
// unit price and keeps the project markups.
#include <array>
#include <string>

#include "platform/forms/window.h"
#include "model/pricing/markups.h"
#include "windows/pricing/pricing_markups.h"
#include "windows/pricing/pricing_materials.h"
#include "windows/pricing/pricing_system.h"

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

    // The twelve markups from the open project's file (or the data
    // folder's), into the boxes (see PricingMarkupPanel::LoadMarkups).
    void LoadMarkups() { markupPanel_.LoadMarkups(); }
    // The estimated unit price of the system held, with the markups read again.
    void MakeEUP() { markupPanel_.MakeEUP(); }
    // A system name put in the description box, focused there (the name a
    // takeoff window could not find).
    void StartSystemNamed(const std::string& name);

protected:
    void onInitialize() override { Init(); }
    void onLoad() override;
    void onUnload(bool& cancel) override;

private:
    friend class PricingSystemPanel;
    friend class PricingMaterialPanel;
    friend class PricingMarkupPanel;

    // The window's making (pricing_window.cpp).
    void LayoutSystem();
    void LayoutMaterials();
    void LayoutMarkups();
    void LayoutCommands();
    void ConnectCommands();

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

    // The panels: the system (pricing_system.cpp), its labour and
    // materials (pricing_materials.cpp) and the markups
    // (pricing_markups.cpp). Each wires its controls' events and holds
    // its working values; they reach each other through the window.
    PricingSystemPanel systemPanel_{*this};
    PricingMaterialPanel materialPanel_{*this};
    PricingMarkupPanel markupPanel_{*this};
};

}  // namespace brevan
