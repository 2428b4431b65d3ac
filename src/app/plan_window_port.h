#pragma once
// What the main window and the project store need of the plan window: the
// boxes the project information file records, its plan view, and its part
// in the window modes. The plan window implements it; shell::planWindow()
// hands it out.
#include <string>

#include "app/model/app_state.h"
#include "platform/forms/controls.h"
#include "platform/forms/window.h"
#include "platform/viewer/plan_view.h"

namespace brevan {

class PlanWindowPort {
public:
    virtual ~PlanWindowPort() = default;
    virtual forms::Window& AsWindow() = 0;

    // The plan shown (full path), page ("3/12"), zoom level, the scale
    // (numerator, feet per scale unit, unit label) and the project's name.
    virtual forms::TextBox& PlanLocationBox() = 0;
    virtual forms::TextBox& PageTextBox() = 0;
    virtual forms::TextBox& ZoomLevelBox() = 0;
    virtual forms::TextBox& Scale1Box() = 0;
    virtual forms::TextBox& Scale2Box() = 0;
    virtual forms::TextBox& Text5Box() = 0;
    virtual forms::TextBox& ProjectNameBox() = 0;
    // What the plan view does ("Released", ...), and the last distance measured.
    virtual forms::TextBox& ModeBox() = 0;
    virtual forms::TextBox& DistanceTextBox() = 0;
    // Forgets the distance measured so far.
    virtual void ClearDistance() = 0;
    // Saves the marked plan into the project, then the project information.
    virtual void SaveIt() = 0;

    // The plan view, null before the window loads.
    virtual viewer::PlanView* PlanViewer() = 0;
    // Shows the program folder's empty plan.
    virtual void OpenBlankPlan() = 0;
    // Loads the plan named in the plan location and records it.
    virtual void LoadPDF() = 0;
    // Fills the plan notes from the open project.
    virtual void LoadPlanNotes() = 0;
    virtual void HidePlanBrowser() = 0;
    virtual void HidePlanNotes() = 0;
    // Points the plan browser at a folder.
    virtual void BrowseFolder(const std::string& folder) = 0;
    // The menus and caption the plan window has in a window mode.
    virtual void ShowMenusFor(WindowMode mode) = 0;
};

namespace shell {
PlanWindowPort& planWindow();
}

}  // namespace brevan
