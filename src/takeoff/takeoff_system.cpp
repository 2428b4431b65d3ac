/*
 * Helpers both takeoff windows share: making a system current pushes its colour into the plan
 * viewer, the catalogue's system names are reordered and saved through saveListChange, and entry
 * rows are laid out in a fixed column.
 */
#include "takeoff/takeoff_system.h"

#include "app/messages.h"
#include "app/plan_window_port.h"
#include "app/shell.h"
#include "app/text_rules.h"
#include "common/colour.h"
#include "takeoff/model/takeoff_files.h"

namespace brevan {

std::optional<std::string> makeSystemCurrent(const std::string& name) {
    const takeoff::SystemLoad load = takeoff::loadTakeoffSystem(appSettings().dataPath, shell::projectId(), name);
    std::optional<std::string> units;
    std::string colour;
    // Without a head, units stay empty and the colour stays "", so takeoffLineColor falls back on
    // the settings' line colour.
    if (load.head) {
        units = load.head->units;
        colour = load.head->lineColor;
    }
    AppState& state = appState();
    state.lineColor = takeoff::takeoffLineColor(colour, appSettings().lineColor);
    if (viewer::PlanView* view = shell::planWindow().PlanViewer()) {
        // Pen and mark colour change only when penColour yields one; unit system 0 and "feet" are
        // set whenever a viewer exists.
        if (std::optional<Rgb> pen = takeoff::penColour(state.lineColor)) {
            view->setPenColor(packRgb(*pen));
            view->setMarkColor(packRgb(*pen));
        }
        view->setUnitSystem(0);
        view->setUnitName("feet");
    }
    return units;
}

void setPlanDrawMode(int mode) {
    if (viewer::PlanView* view = shell::planWindow().PlanViewer()) view->setDrawMode(mode);
}

void saveSystemNames(std::vector<std::string>& names, std::vector<std::string>& base, forms::ListBox& list) {
    const std::string dataPath = appSettings().dataPath;
    saveListChange(
        names, base,
        [&](const std::vector<std::string>& from, const std::vector<std::string>& to) {
            return takeoff::changeDescriptions(dataPath, from, to);
        },
        takeoff::descriptionsPath(dataPath), &list);
}

std::string pickSystemName(forms::ListBox& list, std::vector<std::string>& names, std::vector<std::string>& base,
                           int picked) {
    // The name is read before the reorder moves it. Example: names A, B, C with 2 picked become C,
    // A, B, and C is returned; a pick beyond names moves nothing.
    const std::string name = list.list(picked);
    if (picked >= 0 && static_cast<std::size_t>(picked) < names.size())
        takeoff::moveToTop(names, static_cast<std::size_t>(picked));
    fillList(list, names);
    saveSystemNames(names, base, list);
    return name;
}

void layoutEntryRows(std::initializer_list<EntryRow> rows, EntryColumns columns) {
    const forms::Font label{"MS Sans Serif", 9.75};
    const forms::Font bold{"MS Sans Serif", 9.75, true};
    const forms::Font hint{"MS Sans Serif", 8.25};
    // Example for the name row at top 120: label at 150 and 285 high, box from 120 to 465, hint
    // from 480 to 720.
    for (const EntryRow& r : rows) {
        r.label->setCaption(r.caption);
        r.label->setFont(label);
        r.label->setAlignment(forms::Align::Right);
        r.label->move(60, r.top + 30, columns.labelWidth, 285);
        r.box->setFont(bold);
        r.box->setMaxLength(r.maxLength);
        r.box->move(columns.boxLeft, r.top, r.width, 345);
        if (r.hint) {
            r.hint->setCaption(r.hintText);
            r.hint->setFont(hint);
            r.hint->move(columns.boxLeft, r.top + 360, columns.hintWidth, 240);
        }
    }
}

}  // namespace brevan
