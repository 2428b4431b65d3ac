#pragma once
// The plan window: shows the open project's PDF plan through the plan view,
// shows the open project's plan state (the document's plan(): location,
// page, zoom, scale) in its boxes, and in window mode 2 carries the
// program's menus.
#include <functional>
#include <memory>
#include <optional>

#include "model/project/project_document.h"
#include "windows/support/plan_window_port.h"
#include "platform/forms/window.h"
#include "platform/viewer/plan_view.h"

namespace brevan {

class OST : public forms::Window, public PlanWindowPort, private viewer::PlanViewEvents {
public:
    OST();
    ~OST() override;

    // ---- top bar ----
    forms::TextBox PlanLocation{*this, "PlanLocation"};  // the plan shown, full path (Enter opens one typed)
    forms::Label PlanLocationLabel{*this, "PlanLocationLabel"};
    forms::TextBox ProjectName{*this, "ProjectName"};  // the open project's name
    forms::Label ProjectNameLabel{*this, "ProjectNameLabel"};
    forms::TextBox PageText{*this, "PageText"};  // page "/" page count
    forms::Label PageLabel{*this, "PageLabel"};
    forms::TextBox ZoomLevel{*this, "ZoomLevel"};  // the zoom level
    forms::Label ZoomLabel{*this, "ZoomLabel"};
    forms::TextBox Text3{*this, "Text3"};    // the frame behind the scale boxes
    forms::TextBox Scale1{*this, "Scale1"};  // the scale's numerator
    forms::TextBox Text5{*this, "Text5"};    // the scale's unit label
    forms::TextBox Scale2{*this, "Scale2"};  // feet per scale unit
    forms::Label ScaleLabel{*this, "ScaleLabel"};
    forms::TextBox Mode{*this, "Mode"};  // what the plan view is doing ("Loading", ...)
    forms::Label ModeLabel{*this, "ModeLabel"};
    forms::TextBox DistanceText{*this, "DistanceText"};  // the last measurement
    forms::Label DistanceLabel{*this, "DistanceLabel"};
    forms::CommandButton Command3{*this, "Command3"};  // "Plan Notes"
    forms::CommandButton Command2{*this, "Command2"};  // "Remove Last Mark"

    // ---- plan, browser, notes ----
    forms::PictureBox picPdfThumbnails{*this, "picPdfThumbnails"};  // the plan view's page thumbnails
    forms::PictureBox picPlotik{*this, "picPlotik"};                // the plan view's drawing
    forms::Frame Frame1{*this, "Frame1"};                           // the plan browser
    forms::DriveListBox Drive1{Frame1, "Drive1"};
    forms::DirListBox Dir1{Frame1, "Dir1"};
    forms::FileListBox File1{Frame1, "File1"};
    forms::TextBox PlanNotes{*this, "PlanNotes"};  // the project's plan notes

    // ---- menu bar ----
    forms::Menu ProjectS{*this, "ProjectS", "P&rojects"};
    forms::Menu Pricing2{*this, "Pricing2", "Pricing"};
    forms::Menu Estimate{*this, "Estimate", "&Estimate"};
    forms::Menu Reports1{*this, "Reports1", "Repor&ts"};
    // In window mode 2 this window carries the program's commands.
    forms::Menu OpenProject{ProjectS, "OpenProject", "&Open Project"};
    forms::Menu ClearProject{ProjectS, "ClearProject", "&Clear Project"};
    forms::Menu NewProject{ProjectS, "NewProject", "Cr&eate Project"};
    forms::Menu ProjectInformation{ProjectS, "ProjectInformation", "&Project Information"};
    forms::Menu CopyProject{ProjectS, "CopyProject", "Copy P&roject"};
    forms::Menu PasteProject{ProjectS, "PasteProject", "P&aste Project"};
    forms::Menu DeleteProject{ProjectS, "DeleteProject", "&Delete Project"};
    forms::Menu RFS{Estimate, "RFS", "&Room Finish Schedule"};
    forms::Menu EnterRFS{RFS, "EnterRFS", "&Enter Room Finish Schedule"};
    forms::Menu TakeoffRFS{RFS, "TakeoffRFS", "&Takeoff Room Finish Schedule"};
    forms::Menu NRFS{Estimate, "NRFS", "&Non Room Finish Schedule Items"};
    forms::Menu BottomLine1{Estimate, "BottomLine1", "&Bottom Line Items"};
    forms::Menu PriceAdjustment{Estimate, "PriceAdjustment", "&Price Adjustment"};
    forms::Menu ProjectNFO{Reports1, "ProjectNFO", "Pr&oject Information"};
    forms::Menu Quantities{Reports1, "Quantities", "&Quantities"};
    forms::Menu Recaps{Reports1, "Recaps", "&Recaps"};
    forms::Menu Recap{Recaps, "Recap", "&Recap Overview"};
    forms::Menu DetailedRecap{Recaps, "DetailedRecap", "&Detailed Recap"};
    forms::Menu BreakDown{Reports1, "BreakDown", "&BreakDown"};
    forms::Menu BillofMaterial{Reports1, "BillofMaterial", "Bill of &Material"};
    forms::Menu ProjectManager{Reports1, "ProjectManager", "&Project Manager"};
    forms::Menu oCopy{ProjectManager, "oCopy", "&Office Copy"};
    forms::Menu fCopy{ProjectManager, "fCopy", "&Field Copy"};
    forms::Menu ProjectSupport{ProjectManager, "ProjectSupport", "&PM Support"};
    forms::Menu PMOFile{ProjectSupport, "PMOFile", "&Build PMO File"};  // offered, never enabled
    forms::Menu PMFFile{ProjectSupport, "PMFFile", "&Build PMF File"};
    forms::Menu Spacer1{*this, "Spacer1"};  // blank captions that push the plan commands right
    forms::Menu Spacer2{*this, "Spacer2"};
    forms::Menu ZoomOut{*this, "ZoomOut", "Zoom &Out"};
    forms::Menu ZoomIn{*this, "ZoomIn", "Zoom I&n"};
    forms::Menu Scale{*this, "Scale", "          S&cale           "};
    forms::Menu Sixteenth{Scale, "Sixteenth", "1/16\""};
    forms::Menu ThirtySecond{Scale, "ThirtySecond", "3/32\""};
    forms::Menu Eighth{Scale, "Eighth", "1/8\""};
    forms::Menu ThreeSixteenth{Scale, "ThreeSixteenth", "3/16\""};
    forms::Menu Quarter{Scale, "Quarter", "1/4\""};
    forms::Menu ThreeEighth{Scale, "ThreeEighth", "3/8\""};
    forms::Menu Half{Scale, "Half", "1/2\""};
    forms::Menu ThreeQuarters{Scale, "ThreeQuarters", "3/4\""};
    forms::Menu Inch{Scale, "Inch", "1\""};
    forms::Menu OneOneHalf{Scale, "OneOneHalf", "1 1/2\""};
    forms::Menu OneThreeQuarters{Scale, "OneThreeQuarters", "1 3/4\""};
    forms::Menu ThreeInch{Scale, "ThreeInch", "3\""};
    forms::Menu Twenty{Scale, "Twenty", "1\"=20'"};
    forms::Menu OneHundred{Scale, "OneHundred", "1\"=100'"};
    forms::Menu TwoHundred{Scale, "TwoHundred", "1\"=200'"};
    forms::Menu Files{*this, "Files", " &Files"};
    forms::Menu Save{*this, "Save", "&Save"};
    forms::Menu Print{*this, "Print", "&Print"};
    forms::Menu Spacer3{*this, "Spacer3"};
    forms::Menu Documentation{*this, "Documentation", "D&ocumentation"};
    forms::Menu Settings1{*this, "Settings1", "&Settings"};
    forms::Menu Exit{*this, "Exit", "E&xit"};

    // The plan view of the loaded window, made when the window first becomes
    // a real one or on first use (null when not loaded).
    viewer::PlanView* Plotik();

    // Makes the plan view of each load. The host sets it before the window
    // first loads (the program its viewer, tests a headless one).
    using ViewerFactory =
        std::function<std::unique_ptr<viewer::PlanView>(forms::PictureBox& drawing, forms::PictureBox& thumbnails)>;
    static void setViewerFactory(ViewerFactory factory);

    // Reads the plan browser's folders from "Plans/Path.brev"; a missing
    // file leaves the browser where it is.
    void LoadPath();
    // Writes the plan browser's folders to "Plans/Path.brev"; a failure is
    // reported to the user.
    bool SavePath();
    // Loads the plan the open project's plan state names (in window mode 2;
    // mode 1 keeps the plan shown) and records it in the project information.
    void LoadPDF() override;
    // Shows the program folder's empty plan "Blank.pdf" (a project without
    // a plan of its own); the window loads when it is not loaded.
    void OpenBlankPlan() override;
    // Fills PlanNotes from the open project's "Plans/PlanNotes.brevan" (a
    // project without notes shows an empty box). Notes changed and not yet
    // saved are saved first, to the project they were read for.
    void LoadPlanNotes() override;
    // Writes PlanNotes to the open project's notes file, making the
    // project's "Plans" folder when it is missing.
    void SavePlanNotes();

    // ---- what the main window and the project store use ----
    forms::Window& AsWindow() override { return *this; }
    void ShowProjectName(const std::string& name) override { ProjectName.setText(name); }
    void ShowReleased() override { Mode.setText("Released"); }
    void ClearDistanceText() override { DistanceText.setText(""); }
    void ClearDistance() override;
    void SaveIt() override;
    // The marked copy of a plan location in the open project's "Plans"
    // folder, named by markedCopyName; empty when it cannot name a file there.
    std::string MarkedPlanPath(const std::string& planLocation) const;
    viewer::PlanView* PlanViewer() override { return Plotik(); }
    void HidePlanBrowser() override { Frame1.setVisible(false); }
    void HidePlanNotes() override { PlanNotes.setVisible(false); }
    void BrowseFolder(const std::string& folder) override { Dir1.setPath(folder); }
    void ShowMenusFor(WindowMode mode) override;

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void onUnload(bool& cancel) override;
    void onResize() override;
    void onKeyDown(int& keyCode, int shift) override;

private:
    void ExitClick();
    // ---- the browser and the plan menus ----
    void FilesClick();
    void File1Click();
    void File1DblClick();
    void SaveClick();
    void PlanNotesClick();
    void InfoClick();
    // The viewer saves the plan with its marks to path; what went wrong, or
    // what the save has to tell, is shown. False when nothing was saved.
    bool SavePlanAs(const std::string& path);
    // Makes the open project's marked copy of the plan shown when there is
    // none yet.
    void WriteMarkedCopy();
    // The project's "Plans" folder, made when it is missing ("" without a
    // project, or when it cannot be made: then the user is told).
    std::string PlansFolder();
    // ---- page, zoom and scroll ----
    void ZoomInClick();
    void ZoomOutClick();
    void PageTextKeyPress(int& keyAscii);
    void ZoomLevelKeyPress(int& keyAscii);
    // Writes the project information after a change of the view (page,
    // zoom, scroll, scale). A locked project is said to be locked once per
    // user action, however many of these one action makes.
    void SaveView();
    // A new user action: the locked project may be reported again.
    void UserAction() { lockedReported_ = false; }
    // The project, estimate and report commands of window mode 2.
    void ConnectProgramCommands();
    // The scale menu: the scale's two numbers, and the inch label.
    void SetScale(const std::string& paper, const std::string& feet, bool inchLabel);
    // A scale typed into Scale1 and Scale2 becomes the project's on Enter,
    // when the box is left, and as the window exits or closes.
    void ScaleKeyPress(int& keyAscii);
    void TakeTypedScale();
    // Before the open project changes: a scale typed and not taken becomes
    // the project's (its change asks for the project-information save), and
    // notes typed and not written go to their project's file.
    void HandOverTyped();

    // ---- the open project's plan state in the boxes ----
    // What the document tells: the boxes show the plan state; a change of
    // the page, zoom or scale is saved with the project information, and a
    // unit label chooses the plan view's units.
    void PlanStateNotice(const project::Notice& notice);
    // Fills every box that shows part of the plan state.
    void ShowPlanState();
    // Fills the boxes whose part of the plan state changed since they were
    // filled, and does what each change asks.
    void ShowPlanChanges();
    void PageShown();
    void ZoomShown();
    void ScaleShown();
    void UnitLabelShown();
    void PlotikMouseDown(int button);
    void RemoveLastMarkClick();
    void PlotikKeyPress(int& keyAscii);

    // ---- the plan view's events ----
    void lineMeasured(double& length, std::string& units, bool isVirtualLine) override;
    void modeChanged(int newMode, int oldMode) override;
    void lineStarting() override;
    // The pen of the lines measured: the default line colour and width of
    // the settings as they are now.
    void ApplyPen();
    void circleCountChanged(int circleCount) override;
    void pageChanged(int newPage, int oldPage) override;
    void scrolled(int scrollBarType) override;
    bool zoomWheel(int steps) override;

    std::unique_ptr<viewer::PlanView> plotik_;
    bool viewerToMake_ = false;
    // The loaded window observes the open project; the plan state its boxes
    // were last filled with tells which of them a notice changes.
    std::optional<project::Watch> planWatch_;
    std::optional<project::BeforeChange> beforeChange_;
    project::PlanState shownPlan_;
    forms::Var<double> zoom_{*this, 1.0};
    forms::Var<std::string> markedPlanPath_{*this, std::string()};
    forms::Var<bool> lockedReported_{*this, false};
    // The blank plan stands in for a plan that could not be read.
    forms::Var<bool> unreadablePlan_{*this, false};
    // LoadPDF is under way: the view it moves while the plan opens (its
    // zoom, then the project's page, zoom and scroll read back) is no
    // scroll of the user's, and is saved once, at its end.
    bool loadingPlan_ = false;
    // The folder of the project whose notes the box was filled from, and
    // whether the box has changed since it was read or written.
    forms::Var<std::string> notesFor_{*this, std::string()};
    forms::Var<bool> notesChanged_{*this, false};
    forms::Var<bool> fillingNotes_{*this, false};
};

}  // namespace brevan
