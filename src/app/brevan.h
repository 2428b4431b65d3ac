#pragma once
// The main window: the program's start-up object, its menu bar in window
// mode 1, and (later) the project list and project information frame.
#include "platform/forms/window.h"

namespace brevan {

class Brevan : public forms::Window {
public:
    Brevan();

    // ---- fields start-up sets ----
    forms::TextBox DriveBy{*this, "DriveBy"};      // "True" while only placing windows
    forms::TextBox JobID{*this, "JobID"};          // "" = no project open; at most ten characters
    forms::TextBox Locked{*this, "Locked"};        // "True"/"False"
    forms::TextBox TopOfReport{*this, "TopOfReport"};  // report list scroll position kept across a refresh

    // ---- menu bar ----
    forms::Menu Project{*this, "Project", "&Project"};
    forms::Menu OpenProject{Project, "OpenProject", "&Open Project"};
    forms::Menu ClearProject{Project, "ClearProject", "&Clear Project"};
    forms::Menu NewProject{Project, "NewProject", "C&reate Project"};
    forms::Menu ProjectInformation{Project, "ProjectInformation", "&Project Information"};
    forms::Menu LockProject{Project, "LockProject", "&Lock/Unlock Project"};
    forms::Menu CopyProject{Project, "CopyProject", "&Copy Project"};
    forms::Menu PasteProject{Project, "PasteProject", "P&aste Project"};
    forms::Menu DeleteProject{Project, "DeleteProject", "&Delete Project"};
    forms::Menu Pricing2{*this, "Pricing2", "Pricing"};
    forms::Menu UnitsPricing{*this, "UnitsPricing", "&Unit Pricing"};
    forms::Menu Markups{*this, "Markups", "&Markups"};
    forms::Menu Estimate{*this, "Estimate", "&Estimate"};
    forms::Menu RoomFinishSchedule{Estimate, "RoomFinishSchedule", "&Room Finish Schedule"};
    forms::Menu EnterRoomFinishSchedule{RoomFinishSchedule, "EnterRoomFinishSchedule",
                                        "&Enter Room Finish Schedule"};
    forms::Menu TakeOffRoomFinishSchedule{RoomFinishSchedule, "TakeOffRoomFinishSchedule",
                                          "&TakeOff Room Finish Schedule"};
    forms::Menu NonFinishScheduleItems{Estimate, "NonFinishScheduleItems", "&Non Finish Schedule Items"};
    forms::Menu BottomLineItems{Estimate, "BottomLineItems", "&Bottom Line Items"};
    forms::Menu PriceAdjustment{Estimate, "PriceAdjustment", "&Price Adjustment"};
    forms::Menu Reports1{*this, "Reports1", "Repor&ts"};
    forms::Menu ProjectNFO{Reports1, "ProjectNFO", "Pr&oject Information"};
    forms::Menu Quantities{Reports1, "Quantities", "&Quantities"};
    forms::Menu Recap{Reports1, "Recap", "&Recap"};
    forms::Menu RecapSheet{Recap, "RecapSheet", "&Recap Overview"};
    forms::Menu DetailedRecap{Recap, "DetailedRecap", "&Detailed Recap"};
    forms::Menu BreakDown{Reports1, "BreakDown", "&BreakDown"};
    forms::Menu BillOfLabor{Reports1, "BillOfLabor", "Bill of &Labor"};
    forms::Menu BillOfMaterial{Reports1, "BillOfMaterial", "Bill of &Material"};
    forms::Menu ProjectManager{Reports1, "ProjectManager", "&Project Manager"};
    forms::Menu oCopy{ProjectManager, "oCopy", "&Office Copy"};
    forms::Menu fCopy{ProjectManager, "fCopy", "&Field Copy"};
    forms::Menu Proposal{Reports1, "Proposal", "Propo&sal"};
    forms::Menu Drawings{*this, "Drawings", "&Drawings"};
    forms::Menu LoadDRawings{Drawings, "LoadDRawings", "&Load Drawings"};
    forms::Menu ViewDrawings{Drawings, "ViewDrawings", "&View Drawings"};
    forms::Menu OST1{*this, "OST1", "&KVZ"};
    forms::Menu Settings1{*this, "Settings1", "&Settings"};
    forms::Menu Docs1{*this, "Docs1", "D&ocumentation"};
    forms::Menu Exit{*this, "Exit", "E&xit"};
    forms::Menu CopySystem{*this, "CopySystem", "&Copy System"};
    forms::Menu PasteSystem{*this, "PasteSystem", "P&aste System"};

    // ---- start-up and window modes ----
    void Init();
    enum class ModeFrom { Startup, Option };
    void applyMode1(ModeFrom from);
    void applyMode2(ModeFrom from);

    // ---- ending the program ----
    // Closes the windows in a fixed order and ends the program.
    [[noreturn]] void endit();

protected:
    void onInitialize() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void seedProjectNumber();
};

// Closes every loaded window but keep, the most recently loaded first.
void UnloadOtherForms(forms::Window& keep);

}  // namespace brevan
