#include "takeoff/takeoff_system.h"

#include "app/plan_window_port.h"
#include "app/shell.h"
#include "common/colour.h"

namespace brevan {

std::optional<std::string> makeSystemCurrent(const std::string& name) {
    const takeoff::SystemLoad load = takeoff::loadTakeoffSystem(appSettings().dataPath, shell::projectId(), name);
    std::optional<std::string> units;
    std::string colour;
    if (load.head) {
        units = load.head->units;
        colour = load.head->lineColor;
    }
    AppState& state = appState();
    state.lineColor = takeoff::takeoffLineColor(colour, appSettings().lineColor);
    if (viewer::PlanView* view = shell::planWindow().PlanViewer()) {
        if (std::optional<Rgb> pen = takeoff::penColour(state.lineColor)) {
            view->setPenColor(packRgb(*pen));
            view->setMarkColor(packRgb(*pen));
        }
        view->setUnitSystem(0);
        view->setUnitName("feet");
    }
    return units;
}

}  // namespace brevan
