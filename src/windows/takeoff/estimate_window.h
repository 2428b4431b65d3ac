#pragma once
// The takeoff by areas ("Estimating"): area by area, system by system, each
// length, count or height and length entered (typed or measured on the
// plan) adds to the quantity of the area's row for the system.
#include <string>
#include <vector>

#include "platform/forms/window.h"
#include "model/project/project_document.h"
#include "windows/takeoff/takeoff_entry_panel.h"

namespace brevan {

class EstimateForm : public forms::Window {
public:
    EstimateForm();

    forms::Label AreaLabel{*this, "AreaLabel"};
    forms::TextBox Area{*this, "Area"};  // the area's name, also its file name
    forms::Label AreaHint{*this, "AreaHint"};
    forms::Label DescriptionLabel{*this, "DescriptionLabel"};
    forms::TextBox eDescription{*this, "eDescription"};  // the system name
    forms::Label DescriptionHint{*this, "DescriptionHint"};
    forms::Label UnitsLabel{*this, "UnitsLabel"};
    forms::TextBox Units{*this, "Units"};  // the system's takeoff units, read-only
    forms::Label HiteLabel{*this, "HiteLabel"};
    forms::TextBox Hite{*this, "Hite"};  // height or width of an area row
    forms::Label HiteHint{*this, "HiteHint"};
    forms::Label LengthLabel{*this, "LengthLabel"};
    forms::TextBox eLength{*this, "eLength"};  // length or count
    forms::Label LengthHint{*this, "LengthHint"};
    forms::ListBox Lengths{*this, "Lengths"};                    // the entries made for the row (hidden)
    forms::ListBox AreaList{*this, "AreaList"};                  // shows the open area's rows (the document's)
    forms::ListBox AreasList{*this, "AreasList"};                // drop-down of the project's areas
    forms::ListBox DescriptionsList{*this, "DescriptionsList"};  // drop-down of the system names

    forms::Menu CopyArea{*this, "CopyArea", " &CopyArea"};
    forms::Menu PasteArea{*this, "PasteArea", " &PasteArea"};
    forms::Menu AutoRoom{*this, "AutoRoom", " &AutoRoom is Off"};
    forms::Menu OST1{*this, "OST1", "&KVZ"};
    forms::Menu Exit{*this, "Exit", "E&xit"};
    forms::Menu EditAreas{*this, "EditAreas", "EditAreas"};
    forms::Menu AreasDelete{EditAreas, "AreasDelete", "Delete Area"};
    forms::Menu AreasCancel{EditAreas, "AreasCancel", "Cancel"};
    forms::Menu EditArea{*this, "EditArea", "EditArea"};
    forms::Menu SystemDelete{EditArea, "SystemDelete", "Delete System"};
    forms::Menu SystemInsert{EditArea, "SystemInsert", "Insert System"};
    forms::Menu SystemCancel{EditArea, "SystemCancel", "Cancel"};

    // The command "Non Finish Schedule Items": shows the window, owned by owner.
    void Open(forms::Window& owner);
    // Reads the lists again, shows the window and puts the focus in Area.
    void Init();
    void LoadDescriptions();
    void LoadArea();
    void SaveArea();
    // AreaList shows the open area's rows, `selected` selected (silently)
    // and scrolled to `top`.
    void ShowRows(int selected, int top);

    // A measurement from the plan, into the box its target names.
    void TakeMeasurement(const Measurement& measurement) { entry_.TakeMeasurement(measurement); }
    void FocusMeasurementBox(MeasurementTarget target) { entry_.FocusMeasurementBox(target); }

protected:
    void onLoad() override;
    void onActivate() override { Init(); }
    void onGotFocus() override { entry_.WindowGotFocus(); }
    void onKeyDown(int& keyCode, int) override { entry_.WindowKeyDown(keyCode); }
    void onKeyUp(int& keyCode, int) override { entry_.WindowKeyUp(keyCode); }
    void onDeactivate() override { entry_.WindowDeactivated(); }

private:
    void Layout();
    void Connect();
    // The handlers of the window's events.
    void AreaGotFocus();
    void AreaClick();
    void AreaMouseDown(int button);
    void AreaEnter();
    void AreasListRemember();
    void AreasListClick();
    void DescriptionGotFocus();
    void DescriptionMouseDown(int button);
    void DescriptionEnter();
    void AreaRowClick();
    void AreaRowMouseDown(int button);
    void HiteGotFocus();
    void HiteEnter();
    void LengthGotFocus();
    void LengthEnter();
    void PasteAreaClick();
    void ExitClick();
    void AreasDeleteClick();
    void SystemDeleteClick();
    void InsertBlankRow(int selected);
    // A change of the rows written (the document's notice has shown them):
    // the row `selected` selected and the list scrolled to `top`; or a
    // failed save said (answers false).
    bool Written(const project::Saved& saved, int selected, int top);

    TakeoffEntryPanel entry_;
    forms::Var<int> areasIndex_{*this, 0};  // the remembered position of the areas' drop-down
    forms::Var<int> areasTop_{*this, 0};
    forms::Var<bool> pricingAsked_{*this, false};
    forms::Var<bool> initializing_{*this, false};  // "Enter pricing information first." shown for this command
};

}  // namespace brevan
