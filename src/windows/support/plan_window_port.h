#pragma once
// What the main window and the project store need of the plan window: what
// it shows of the project's plan (the open project's document holds the
// plan state it shows: project::openProject().plan()), its plan view, and
// its part in the window modes. The plan window implements it;
// shell::program().planWindow() hands it out.
#include <string>

#include "model/app/app_state.h"
#include "platform/forms/window.h"
#include "platform/viewer/plan_view.h"

namespace brevan {

class PlanWindowPort {
public:
    virtual ~PlanWindowPort() = default;
    virtual forms::Window& AsWindow() = 0;

    // Shows the plan (full path), the page ("3/12"), the zoom level; each
    // as the user could have typed it, so the window does what it does then.
    virtual void ShowPlanLocation(const std::string& path) = 0;
    virtual void ShowPage(const std::string& page) = 0;
    virtual void ShowZoomLevel(const std::string& zoom) = 0;
    // Empties the scale's three boxes, then shows the numerator, the feet per
    // scale unit and the unit label.
    virtual void ShowScale(const std::string& numerator, const std::string& feet, const std::string& unit) = 0;
    // Forgets the plan shown: the scale, the zoom, the plan and the page, in that order.
    virtual void ClearPlanState() = 0;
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
