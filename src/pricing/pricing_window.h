#pragma once
// The pricing window: the catalogue of priced building systems, with the
// project markups and the estimated unit price of the system shown.
#include <array>
#include <string>

#include "platform/forms/window.h"
#include "pricing/model/markups.h"

namespace brevan {

class Pricing : public forms::Window {
public:
    Pricing();

    // ---- the system ----
    forms::Frame FramePricing{*this, "FramePricing"};  // every field of the system
    forms::Label Label1{FramePricing, "Label1"};       // "Pricing"
    forms::TextBox Description{FramePricing, "Description"};  // the system name
    forms::Frame LandMFrame{FramePricing, "LandMFrame"};      // labour-and-material entry
    forms::Label Label19{FramePricing, "Label19"};            // "  Estimated Unit Price"
    forms::TextBox EUP{FramePricing, "EUP"};                  // the estimated unit price, read-only
    forms::TextBox TotalBL{*this, "TotalBL"};                 // a total the breakdown writes; hidden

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

    // The window's start-up: runs when the window object is first created,
    // and again from the main window's start-up.
    void Init();

    // The pick lists from their files.
    void LoadDescriptions();
    void LoadMaterials();
    void LoadOrderUnits();
    // The takeoff-unit list has no file to read.
    void LoadUnits() {}

    // The twelve markups from the open project's file (or the data
    // folder's), into the boxes.
    void LoadMarkups();
    // Shows the window owned by the report window, writes the markups, then
    // refreshes the report and, while materials are being entered, the
    // estimated unit price.
    void SaveMarkups();
    // The estimated unit price of the system held, with the markups read again.
    void MakeEUP();

    // The report refresh: with "AutoUpdate Reports" ticked and the report
    // window showing, rebuilds the report shown from what was just saved,
    // keeping the report list's scroll position.
    void printReport();

protected:
    void onInitialize() override { Init(); }
    void onLoad() override;

private:
    void LayoutMarkups();
    void MarkupsClick();
    void ExitMarkupsClick();
    void MarkupKeyPress(std::size_t box, int& key);
};

}  // namespace brevan
