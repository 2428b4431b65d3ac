/*
 * Runs the Estimating window, where the user picks an area, then a system, then enters heights and
 * lengths that add up in that system's row of the area's list. The shared controls are handed to
 * entry_, a panel that does the common layout, name lists and row editing. This class wires the
 * control events and does the area-specific steps. An area's rows are read through
 * takeoff::readAreaFile and written through project::openProject().saveArea. For area units, focus
 * moves from Area to eDescription, then Hite, then eLength, and appState's measurement target
 * records which box a plan-window measurement fills.
 */
#include "takeoff/estimate_window.h"

#include "app/messages.h"
#include "app/plan_window_port.h"
#include "app/shell.h"
#include "project/project_document.h"
#include "app/text_rules.h"
#include "common/units.h"
#include "platform/services/services.h"
#include "takeoff/model/area_files.h"
#include "takeoff/model/system_lookup.h"
#include "takeoff/model/takeoff_lines.h"

namespace brevan {

// entry_ gets the shared controls, the hooks for the project's areas-list file and the wording it
// shows; Layout and Connect then give it the labels and the handlers for its events.
EstimateForm::EstimateForm()
    : Window("EstimateForm"),
      entry_({*this, Area, AreasList, eDescription, DescriptionsList, Units, Hite, eLength, Lengths, AreaList, CopyArea,
              AutoRoom, OST1, SystemInsert},
             {.read = takeoff::readAreasList,
              .path = takeoff::areasListPath,
              .change = &project::Document::changeAreas,
              .fileInProject = "ATOs/Areas.brevan"},
             {.nameKind = "an area",
              .systemNotFound = " Not Found",
              .systemKeysCloseDropDown = false,
              .lengthTakesNumbersOnly = true}) {
    setCaption("Estimating");
    move(0, 0, 6000, 6030);
    Layout();
    Connect();
}

void EstimateForm::Layout() {
    entry_.Layout({AreaLabel, AreaHint, DescriptionLabel, DescriptionHint, UnitsLabel, HiteLabel, HiteHint, LengthLabel,
                   LengthHint},
                  {"Area:", "Leave blank and press Enter for new Area", 4100});
    // AreaList gets its own place, and the two menus stay hidden, appearing only through
    // popupMenu.
    AreaList.move(60, 3180, 5820, 2040);
    EditAreas.setVisible(false);
    EditArea.setVisible(false);
}

void EstimateForm::onLoad() { setKeyPreview(true); }

void EstimateForm::Connect() {
    // The panel raises these on its own events: each box's Enter comes back to the matching method
    // here, and saveRows to SaveArea.
    entry_.Connect({.init = [this] { Init(); },
                    .nameEnter = [this] { AreaEnter(); },
                    .systemEnter = [this] { DescriptionEnter(); },
                    .heightEnter = [this] { HiteEnter(); },
                    .lengthEnter = [this] { LengthEnter(); },
                    .saveRows = [this] { SaveArea(); }});
    Area.onGotFocus = [this] { AreaGotFocus(); };
    // Losing focus hides the dropdown, so only the box with focus shows its list.
    Area.onLostFocus = [this] { AreasList.setVisible(false); };
    Area.onClick = [this] { AreaClick(); };
    Area.onMouseDown = [this](int button, int, double, double) { AreaMouseDown(button); };
    AreasList.onGotFocus = [this] { AreasListRemember(); };
    AreasList.onClick = [this] { AreasListClick(); };
    AreasList.onMouseDown = [this](int button, int, double, double) { AreaMouseDown(button); };
    eDescription.onGotFocus = [this] { DescriptionGotFocus(); };
    eDescription.onLostFocus = [this] { DescriptionsList.setVisible(false); };
    eDescription.onMouseDown = [this](int button, int, double, double) { DescriptionMouseDown(button); };
    DescriptionsList.onClick = [this] {
        // Focus returns to the description box only when the panel accepts the pick.
        if (entry_.pickSystem()) eDescription.setFocus();
    };
    AreaList.onClick = [this] { AreaRowClick(); };
    AreaList.onMouseDown = [this](int button, int, double, double) { AreaRowMouseDown(button); };
    Hite.onGotFocus = [this] { HiteGotFocus(); };
    eLength.onGotFocus = [this] { LengthGotFocus(); };
    PasteArea.onClick = [this] { PasteAreaClick(); };
    Exit.onClick = [this] { ExitClick(); };
    AreasDelete.onClick = [this] { AreasDeleteClick(); };
    SystemDelete.onClick = [this] { SystemDeleteClick(); };
}

// ---------------------------------------------------------------------------
// Start-up and the window's own events

void EstimateForm::Open(forms::Window& owner) {
    // Reset for each command, so LoadDescriptions may warn about missing pricing once more.
    pricingAsked_ = false;
    show(owner);
}

void EstimateForm::Init() {
    // Showing the window again below activates it, which would start this
    // over: once is enough.
    if (initializing_.get()) return;
    initializing_ = true;
    LoadDescriptions();
    entry_.loadNames();
    show();
    Area.setFocus();
    initializing_ = false;
}

// ---------------------------------------------------------------------------
// Files

void EstimateForm::LoadDescriptions() {
    const takeoff::ListLoad read = takeoff::readDescriptions(appSettings().dataPath);
    if (read.missing()) return;  // the list keeps what it held
    entry_.showSystemNames(read.entries);
    // A file that was found but holds no system names means no pricing exists yet.
    if (entry_.systemNames().empty()) {
        // Once per command: the window is activated again when the message
        // closes, and asking again then would keep the user from Pricing.
        if (!pricingAsked_.get()) {
            pricingAsked_ = true;
            services::msgBox("Enter pricing information first.");
            hide();
        }
    }
}

void EstimateForm::LoadArea() {
    // The selected row is restored after the reload only if it still exists; for example, index 3
    // comes back only when the reload gives at least 4 rows.
    const int remembered = AreaList.listIndex();
    AreaList.clear();
    const takeoff::ListLoad read = takeoff::readAreaFile(appSettings().dataPath, shell::projectId(), Area.text());
    // If the file did not open, the list stays empty.
    if (!read.opened()) return;
    fillList(AreaList, read.entries);
    // A read that opened but ended with an error code keeps the rows read so far and drops the old
    // selection.
    if (read.readCode != files::kOk) return;
    if (remembered >= 0 && remembered < AreaList.listCount()) AreaList.setListIndex(remembered);
}

void EstimateForm::SaveArea() {
    if (isBlank(Area.text())) return;  // no area: nothing to save
    const std::string dataPath = appSettings().dataPath;
    // All of AreaList's rows are handed to the document under the area's name; on failure only the
    // path is reported, and the list keeps its rows.
    const project::Saved saved = project::openProject().saveArea(dataPath, Area.text(), listEntries(AreaList));
    if (!saved.ok()) reportSaveFailure(saved.path);
}

// ---------------------------------------------------------------------------
// The area

void EstimateForm::AreaGotFocus() {
    AreasList.setTopIndex(areasTop_.get());
    const MeasurementTarget target = appState().measurementTarget;
    // With a system named and a length being measured, focus that comes back to Area goes straight
    // on to the length box.
    if (!isBlank(eDescription.text()) && target == MeasurementTarget::AreaLength) {
        eLength.setFocus();
        return;
    }
    // Unlike the length case this does not return, so the code below still selects Area, reloads
    // the names and shows the list.
    if (!isBlank(eDescription.text()) && target == MeasurementTarget::AreaHeight) Hite.setFocus();
    Area.selectAll();
    entry_.loadNames();
    AreasList.setVisible(true);
}

void EstimateForm::AreaClick() {
    AreasList.setVisible(!AreasList.visible());
    AreasList.setTopIndex(areasTop_.get());
}

void EstimateForm::AreaMouseDown(int button) {
    if (button == forms::RightButton && !isBlank(Area.text())) popupMenu(EditAreas);
}

void EstimateForm::AreaEnter() {
    // Enter on a blank Area closes the window.
    if (isBlank(Area.text())) {
        hide();
        return;
    }
    if (entry_.refusesName()) return;
    entry_.listName(TakeoffEntryPanel::NameMatch::AnyCaseTakesListed);
    LoadArea();
    eDescription.setFocus();
}

void EstimateForm::AreasListRemember() {
    // The index and scroll position are kept so later focus changes can put the areas list back
    // where it was.
    areasIndex_ = AreasList.listIndex();
    areasTop_ = AreasList.topIndex();
}

void EstimateForm::AreasListClick() {
    AreasListRemember();
    // A click that leaves nothing selected keeps the remembered state and loads nothing.
    if (AreasList.listIndex() < 0) return;
    Area.setText(AreasList.list(AreasList.listIndex()));
    LoadArea();
    AreasList.setVisible(false);
    eDescription.setFocus();
}

void EstimateForm::AreasDeleteClick() {
    if (isBlank(Area.text())) return;
    // The search runs from the end, and the first match found is removed; the area's rows are then
    // cleared from view and the names are saved.
    for (int i = AreasList.listCount() - 1; i >= 0; --i) {
        if (AreasList.list(i) != Area.text()) continue;
        AreasList.removeItem(i);
        Area.setText("");
        AreaList.clear();
        entry_.saveNames();
        AreasList.setVisible(true);
        Area.setFocus();
        return;
    }
}

// ---------------------------------------------------------------------------
// The system and the area's rows

void EstimateForm::DescriptionGotFocus() {
    eDescription.selectAll();
    // System names are reloaded only when the list is empty or starts with an empty line.
    if (DescriptionsList.listCount() == 0 || DescriptionsList.list(0).empty()) LoadDescriptions();
    DescriptionsList.setVisible(true);
}

void EstimateForm::DescriptionMouseDown(int button) {
    if (button == forms::RightButton && !isBlank(eDescription.text())) popupMenu(EditArea);
}

void EstimateForm::DescriptionEnter() {
    DescriptionsList.setVisible(false);
    const std::string name = eDescription.text();
    // Enter on an empty system name: with auto-room on, the panel moves to the next room name and
    // its rows load; otherwise the entry boxes clear and focus goes back to Area.
    if (name.empty()) {
        if (entry_.autoRoom()) {
            entry_.nextAutoRoomName();
            entry_.listName(TakeoffEntryPanel::NameMatch::AnyCaseTakesListed);
            LoadArea();
            eDescription.setFocus();
        } else {
            for (forms::TextBox* box : {&eDescription, &Units, &eLength, &Hite, &Area}) box->setText("");
            Area.setFocus();
        }
        return;
    }
    const std::vector<std::string> names = entry_.systemNames();
    // An unknown name is reported and passed to the panel, and no row changes.
    if (!takeoff::findName(names, name)) {
        entry_.systemNotFound(name);
        entry_.systemNameAdded(name, names);
        return;
    }
    const std::vector<std::string> current = listEntries(AreaList);
    const std::size_t i = takeoff::findSystemRow(current, name);
    // findSystemRow's index picks the case: a non-blank row it found is selected and saved, and
    // height comes next; an index equal to the row count means no row, so one is appended;
    // otherwise the index points at a blank row.
    if (i < current.size() && !isBlank(current[i])) {
        entry_.loadSystem();
        AreaList.setListIndex(static_cast<int>(i));
        SaveArea();
        Hite.setFocus();
    } else if (i == current.size()) {
        entry_.loadSystem();
        AreaList.addItem(takeoff::newAreaRow(name, Units.text()));
        // The new row is selected but not saved here; the next length entry's SaveArea stores it.
        AreaList.setListIndex(AreaList.listCount() - 1);
    } else {
        // The blank row Insert System kept: the new system takes it, and the
        // entries go there, not into the row below.
        entry_.loadSystem();
        AreaList.setList(static_cast<int>(i), takeoff::newAreaRow(name, Units.text()));
        AreaList.setListIndex(static_cast<int>(i));
    }
    entry_.loadSystem();
    const UnitClass units = unitClass(Units.text());
    // Linear and count units skip the height box and go straight to length; area units leave focus
    // where the branch above put it.
    if (units == UnitClass::Linear || units == UnitClass::Count) {
        LengthLabel.setCaption(units == UnitClass::Linear ? "Length:" : "How many:");
        setPlanDrawMode(units == UnitClass::Linear ? 1 : 2);
        eLength.setFocus();
    }
}

void EstimateForm::AreaRowClick() {
    const int selected = AreaList.listIndex();
    // A click off the rows or on a blank row does nothing.
    if (selected < 0 || isBlank(AreaList.list(selected))) return;
    eDescription.setText(takeoff::areaRowSystem(AreaList.list(selected)));
    AreasList.setVisible(false);
    entry_.loadSystem();
    // Area units go to height first; count and linear units go straight to length.
    switch (unitClass(Units.text())) {
        case UnitClass::Area:
            LengthLabel.setCaption("Length:");
            setPlanDrawMode(1);
            Hite.setFocus();
            break;
        case UnitClass::Count:
            setPlanDrawMode(2);
            LengthLabel.setCaption("How Many");
            eLength.setFocus();
            break;
        case UnitClass::Linear:
            setPlanDrawMode(1);
            LengthLabel.setCaption("Length");
            eLength.setFocus();
            break;
    }
}

void EstimateForm::AreaRowMouseDown(int button) {
    if (button == forms::RightButton) popupMenu(EditArea);
}

void EstimateForm::SystemDeleteClick() {
    // If nothing was removed, nothing is saved.
    if (!entry_.removeSelectedRow()) return;
    SaveArea();
    eDescription.setText("");
    eDescription.setFocus();
}

// ---------------------------------------------------------------------------
// Heights and lengths

void EstimateForm::HiteGotFocus() {
    // Marks height as the target, so handMeasurement sends a plan-window measurement of AreaHeight
    // to this window.
    appState().measurementTarget = MeasurementTarget::AreaHeight;
    Hite.selectAll();
    areasIndex_ = AreasList.listIndex();
    AreasList.setTopIndex(areasTop_.get());
    PlanWindowPort& plan = shell::planWindow();
    plan.ShowReleased();
    plan.ClearDistance();
}

void EstimateForm::HiteEnter() {
    // A nonzero height moves on to length; a zero height clears the system, length and units and
    // sends focus back to the system box.
    if (takeoff::entryValue(Hite.text()) != 0) {
        setPlanDrawMode(0);
        shell::planWindow().ClearDistanceText();
        eLength.setFocus();
        return;
    }
    for (forms::TextBox* box : {&eLength, &eDescription, &Units}) box->setText("");
    Lengths.clear();
    eDescription.setFocus();
}

void EstimateForm::LengthGotFocus() {
    // Marks length as the target for plan-window measurements.
    appState().measurementTarget = MeasurementTarget::AreaLength;
    Lengths.setVisible(false);
    eLength.selectAll();
    // The remembered area shows highlighted again; selected silently, it
    // never opens another area while the entry goes on.
    AreasList.selectSilently(areasIndex_.get() < AreasList.listCount() ? areasIndex_.get() : -1);
    AreasList.setTopIndex(areasTop_.get());
}

void EstimateForm::LengthEnter() {
    const UnitClass units = unitClass(trimmed(Units.text()));
    // A zero length ends the run of lengths: if the panel's lengthsEnded answers false, focus
    // returns to the system box.
    if (takeoff::entryValue(eLength.text()) == 0) {
        setPlanDrawMode(0);
        if (!entry_.lengthsEnded(units)) eDescription.setFocus();
        return;
    }
    const int selected = AreaList.listIndex();
    if (selected < 0) return;  // no row to add to: the entry stays in its box
    const double current = takeoff::areaRowQuantity(AreaList.list(selected));
    // The row's current total and this entry, with the height, give the new quantity, and the
    // selected row is rewritten with it.
    const double quantity = takeoff::areaTakeoffQuantity(units, current, eLength.text(), Hite.text());
    AreaList.setList(selected, takeoff::areaRow(eDescription.text(), quantity, trimmed(Units.text())));
    if (units != UnitClass::Area) shell::planWindow().ClearDistanceText();
    entry_.addLengthsEntry(units);
    setPlanDrawMode(0);
    eLength.setText("");
    // Each length saves the area file and then the plan window, and the box is cleared for the
    // next entry.
    SaveArea();
    shell::planWindow().SaveIt();
    eLength.setFocus();
}

// ---------------------------------------------------------------------------
// The menus

void EstimateForm::PasteAreaClick() {
    // If nothing was pasted, nothing is saved.
    if (!entry_.pasteRows()) return;
    SaveArea();
    // The last row is selected, and height is the next entry.
    if (AreaList.listCount() > 0) AreaList.setListIndex(AreaList.listCount() - 1);
    Hite.setFocus();
}

void EstimateForm::ExitClick() {
    // Area, height, length and the rows are cleared; the system and units boxes keep their text.
    for (forms::TextBox* box : {&Area, &Hite, &eLength}) box->setText("");
    AreaList.clear();
    hide();
}

}  // namespace brevan
