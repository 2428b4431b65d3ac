#pragma once
// The main window: the program's start-up object, its menu bar in window
// mode 1, and (later) the project list and project information frame.
#include <optional>
#include <string>
#include <vector>

#include "platform/files/error_codes.h"
#include "model/project/project_document.h"
#include "platform/forms/window.h"

namespace brevan {

class Brevan : public forms::Window {
public:
    Brevan();

    // ---- project information ----
    forms::Frame JobNFOFrame{*this, "JobNFOFrame"};
    forms::Label JobIDLabel{JobNFOFrame, "JobIDLabel"};
    forms::TextBox JobID{JobNFOFrame, "JobID"};  // shows the open project's ID, "" for none; read-only
    forms::Label JobNameLabel{JobNFOFrame, "JobNameLabel"};
    forms::TextBox JobName{JobNFOFrame, "JobName"};
    forms::Label BidDateLabel{JobNFOFrame, "BidDateLabel"};
    forms::TextBox BidDate{JobNFOFrame, "BidDate"};
    forms::Label AddendaLabel{JobNFOFrame, "AddendaLabel"};
    forms::TextBox Addenda{JobNFOFrame, "Addenda"};
    forms::Label PhaseLabel{JobNFOFrame, "PhaseLabel"};
    forms::TextBox Phase{JobNFOFrame, "Phase"};
    forms::Label BidItemsLabel{JobNFOFrame, "BidItemsLabel"};
    forms::TextBox BidItems{JobNFOFrame, "BidItems"};
    forms::Label InclusionsLabel{JobNFOFrame, "InclusionsLabel"};
    forms::TextBox Inclusions{JobNFOFrame, "Inclusions"};
    forms::Label ExclusionsLabel{JobNFOFrame, "ExclusionsLabel"};
    forms::TextBox Exclusions{JobNFOFrame, "Exclusions"};
    forms::Label ArchitectLabel{JobNFOFrame, "ArchitectLabel"};
    forms::TextBox Architect{JobNFOFrame, "Architect"};
    forms::Label NotesLabel{JobNFOFrame, "NotesLabel"};
    forms::TextBox Notes{JobNFOFrame, "Notes"};
    forms::CommandButton Command1{JobNFOFrame, "Command1"};  // "Exit Project Information"
    forms::ListBox JobsList{JobNFOFrame, "JobsList"};        // the project list: ID, three blanks, name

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
    forms::Menu EnterRoomFinishSchedule{RoomFinishSchedule, "EnterRoomFinishSchedule", "&Enter Room Finish Schedule"};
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
    void ApplyMode1(ModeFrom from);
    void ApplyMode2(ModeFrom from);

    // ---- project list and numbering ----
    // Puts the next project identifier into JobID. False (with a message)
    // when this month's numbers are used up; JobID then stays as it was.
    bool LoadProjectNumber();
    // Writes JobID into "Project.num" (never a lower number than the one
    // there). A failure is reported to the user and returned.
    files::ErrorCode SaveProjectNumber();  // the open identifier
    void LoadJobsList();
    // Completes a pending create: adds the project's entry at the top of
    // "Jobs.lst" as it is on disk now, stores the number and makes the
    // project's folders, all or nothing. False (reported) when it failed.
    [[nodiscard]] bool SaveJobsList();

    // ---- project information and lock flag ----
    // Reads the open project's information again (the document's read) and
    // shows the project as opened.
    void LoadJobNFO();
    // Shows the project the document opened: the main or plan window by the
    // mode, the plan view where the project left it, the blank plan for a
    // project without one.
    void ShowProjectOpened();
    // Opens the project of this identifier (none: "") in the data folder of
    // the settings; the identifier box shows it once the document says so.
    static void SetProject(const std::string& id);
    // False when the project is locked or the save failed (both reported).
    bool SaveJobNFO();
    // Stores the open project's lock flag. Returns the file error code; the
    // caller tells the user.
    [[nodiscard]] files::ErrorCode SaveLocked();
    // Reads the open project's lock flag: only "True" locks it.
    void LoadLocked();

    // The project's folder, "" when no project is open.

    // ---- project commands ----
    // The plan window's twins (fromPlan) show this window, owned by the
    // plan window, wherever the estimator has to pick a project or type its
    // information: in window mode 2 it is hidden otherwise.
    void NewProjectClick(bool fromPlan = false);
    void Command1Click();
    void OpenProjectClick(bool fromPlan = false);
    void JobsListClick();
    void ClearProjectClick(bool fromPlan = false);
    void ProjectInformationClick(bool fromPlan = false);
    void LockProjectClick();
    void CopyProjectClick(bool fromPlan = false);
    void PasteProjectClick();
    void DeleteProjectClick();
    // With no project open, a command that needs one shows the project list
    // (or hides it when it is showing), re-read from "Jobs.lst". Opening
    // also shows this window owned by the plan window when it shows the
    // list; ClosingAndOpening also hides it when it hides the list.
    enum class ListManner { ListAlone, Opening, ClosingAndOpening };
    void ToggleJobsList(ListManner manner);
    void ProjectListFallback() { ToggleJobsList(ListManner::ListAlone); }
    // The information frame shown with the name box focused, to start a project.
    void StartProjectInformation();
    // The project list box shown (as it stands).
    void ShowProjectListBox() { JobsList.setVisible(true); }
    // The bid date box focused, where the information shows.
    void FocusBidDateIfShown();

    // ---- ending the program ----
    // Closes the windows in a fixed order and ends the program.
    [[noreturn]] void endit();

protected:
    void onInitialize() override;
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    // The menus and caption of a window mode: the estimating window's own
    // (true), or the plan window's, where this window is the project list.
    void TakeModeForm(bool estimating);
    // The open project's identifier (the box JobID shows it).
    static const std::string& OpenId();
    // The open project's document follows the information boxes.
    // The box of a field of the project information; the boxes refilled from
    // the document (one field by its name, or all); what they hold.
    forms::TextBox& InformationBox(project::InfoField field);
    void ShowInformation(std::string_view field);
    ProjectInfo TypedInformation();
    // The name the selected list entry gives the project, none where the
    // entry is too short to hold one.
    std::optional<std::string> ListedName() const;

public:
    // The fields as they stand become the information the document holds
    // (for a report of them, or the name shown elsewhere).
    void HandInformation();

private:
    // Creates "Project.num" when it is missing.
    void StartProjectNumbering();
    void LayoutProjectFields();
    void ConnectProjectCommands();
    void EmptyInformationFields();
    void ShowJobsList(SharedLines entries);  // (shared with the list, not copied)
    void ReportJobsListFailure(files::ErrorCode rc);

    // The identifier LoadProjectNumber gave a create that is not saved yet:
    // only the save that completes it adds the list entry and the folders.
    forms::Var<std::string> pendingCreate_{*this};

    std::optional<project::Watch> watching_;
};

// Closes every loaded window but keep, the most recently loaded first.
void UnloadOtherForms(forms::Window& keep);

}  // namespace brevan
