#pragma once
// What the main window and the project store need of the plan window: its
// plan view, what it shows beside the plan, and its part in the window
// modes. The plan it shows, its page, zoom and scale are the open project's
// (project::openProject().plan()): a change there is given to the document,
// and the plan window shows it from the document's notice. The plan window
// implements it; shell::program().planWindow() hands it out.
#include <string>

#include "model/app/app_state.h"
#include "platform/forms/window.h"
#include "platform/viewer/plan_view.h"

namespace brevan {

class PlanWindowPort {
public:
    virtual ~PlanWindowPort() = default;
    virtual forms::Window& AsWindow() = 0;

    virtual void ShowProjectName(const std::string& name) = 0;
    // The plan view no longer measures ("Released").
    virtual void ShowReleased() = 0;
    // The last distance measured is no longer shown.
    virtual void ClearDistanceText() = 0;
    // Forgets the distance measured so far.
    virtual void ClearDistance() = 0;
    // Saves the marked plan into the project, then the project information.
    virtual void SaveIt() = 0;

    // The plan view, null before the window loads.
    virtual viewer::PlanView* PlanViewer() = 0;
    // Shows the program folder's empty plan (loading the window first).
    virtual void OpenBlankPlan() = 0;
    // Loads the plan the open project's plan state names and records it.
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
