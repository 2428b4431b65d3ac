#pragma once
// The plan window: shows the open project's PDF plan through the plan view,
// carries the boxes the project information file records, and in window
// mode 2 the program's menus.
#include <functional>
#include <memory>

#include "platform/forms/window.h"
#include "platform/viewer/plan_view.h"

namespace brevan {

class OST : public forms::Window {
public:
    OST();
    ~OST() override;

    // ---- top bar ----
    forms::TextBox PlanLocation{*this, "PlanLocation"};
    forms::Label PlanLocationLabel{*this, "PlanLocationLabel"};
    forms::TextBox ProjectName{*this, "ProjectName"};
    forms::Label ProjectNameLabel{*this, "ProjectNameLabel"};
    forms::TextBox PageText{*this, "PageText"};
    forms::Label PageLabel{*this, "PageLabel"};
    forms::TextBox ZoomLevel{*this, "ZoomLevel"};
    forms::Label ZoomLabel{*this, "ZoomLabel"};
    forms::TextBox Text3{*this, "Text3"};
    forms::TextBox Scale1{*this, "Scale1"};
    forms::TextBox Text5{*this, "Text5"};
    forms::TextBox Scale2{*this, "Scale2"};
    forms::Label ScaleLabel{*this, "ScaleLabel"};
    forms::TextBox Mode{*this, "Mode"};
    forms::Label ModeLabel{*this, "ModeLabel"};
    forms::TextBox DistanceText{*this, "DistanceText"};
    forms::Label DistanceLabel{*this, "DistanceLabel"};
    forms::CommandButton Command3{*this, "Command3"};
    forms::CommandButton Command2{*this, "Command2"};

    // ---- plan, browser, notes ----
    forms::PictureBox picPdfThumbnails{*this, "picPdfThumbnails"};
    forms::PictureBox picPlotik{*this, "picPlotik"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::DriveListBox Drive1{Frame1, "Drive1"};
    forms::DirListBox Dir1{Frame1, "Dir1"};
    forms::FileListBox File1{Frame1, "File1"};
    forms::TextBox PlanNotes{*this, "PlanNotes"};
    forms::TextBox LoadingJobNFO{*this, "LoadingJobNFO"};

    // ---- menu bar ----
    forms::Menu ProjectS{*this, "ProjectS", "P&rojects"};
    forms::Menu Pricing2{*this, "Pricing2", "Pricing"};
    forms::Menu Estimate{*this, "Estimate", "&Estimate"};
    forms::Menu Reports1{*this, "Reports1", "Repor&ts"};
    forms::Menu Spacer1{*this, "Spacer1"};
    forms::Menu Spacer2{*this, "Spacer2"};
    forms::Menu ZoomOut{*this, "ZoomOut", "Zoom &Out"};
    forms::Menu ZoomIn{*this, "ZoomIn", "Zoom I&n"};
    forms::Menu Scale{*this, "Scale", "          S&cale           "};
    forms::Menu Files{*this, "Files", " &Files"};
    forms::Menu Save{*this, "Save", "&Save"};
    forms::Menu Print{*this, "Print", "&Print"};
    forms::Menu Spacer3{*this, "Spacer3"};
    forms::Menu Documentation{*this, "Documentation", "D&ocumentation"};
    forms::Menu Settings1{*this, "Settings1", "&Settings"};
    forms::Menu Exit{*this, "Exit", "E&xit"};

    // The plan view, created when the window loads.
    viewer::PlanView* Plotik() { return plotik_.get(); }

    // Makes the plan view of each load (the real viewer in the program, a
    // headless one by default).
    using ViewerFactory =
        std::function<std::unique_ptr<viewer::PlanView>(forms::PictureBox& drawing, forms::PictureBox& thumbnails)>;
    static void setViewerFactory(ViewerFactory factory);

    // Reads the plan browser's folders from "Plans/Path.brev".
    void LoadPath();
    // Writes the plan browser's folders to "Plans/Path.brev"; a failure is
    // reported to the user.
    bool SavePath();
    // Loads the plan named in PlanLocation (in window mode 2; mode 1 keeps
    // the plan shown) and records it in the project information.
    void LoadPDF();
    // Shows the program folder's empty plan "Blank.pdf" (a project without
    // a plan of its own).
    void openBlankPlan();
    // Fills PlanNotes from the open project's "Plans/PlanNotes.brevan".
    void LoadPlanNotes();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void onUnload(bool& cancel) override;
    void onResize() override;

private:
    void exitCommand();
    std::unique_ptr<viewer::PlanView> plotik_;
    forms::Var<double> zoom_{*this, 1.0};
};

}  // namespace brevan
