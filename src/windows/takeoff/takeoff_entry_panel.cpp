/*
 * Gives both takeoff windows one shared entry column: the panel holds references to a window's
 * controls, wires their events to the window's Steps callbacks, and keeps the name, system-name
 * and copied-row lists in variables tied to that window. A typed name is matched against the
 * project's list and, if new, added and saved through the NameList callbacks. System names are
 * reordered by use and saved as a change against the list last read, so edits other copies made on
 * disk are merged. Plan measurements land in the height or length box, and a Delete press and
 * release removes the plan's last mark.
 */
#include "windows/takeoff/takeoff_entry_panel.h"

#include <utility>

#include "windows/support/messages.h"
#include "windows/support/plan_window_port.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/numbers.h"
#include "common/colour.h"
#include "common/data_paths.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "model/project/project_document.h"
#include "model/takeoff/system_lookup.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan {

namespace {

// The system named becomes current: its project copy (made from the
// library's on first use) gives the takeoff units, and its colour (or the
// settings' default) becomes the plan's pen and mark colour, in feet.
// Answers the takeoff units, or nothing when no copy could be read.
std::optional<std::string> makeSystemCurrent(const std::string& name) {
    const takeoff::SystemLoad load = project::openProject().catalogueFiles().loadTakeoffSystem(name);
    std::optional<std::string> units;
    std::string colour;
    // With no head read, the units stay empty so the caller leaves the units box alone, and the
    // empty colour is passed on with the settings' colour.
    if (load.head) {
        units = load.head->units;
        colour = load.head->lineColor;
    }
    AppState& state = appState();
    state.lineColor = takeoff::takeoffLineColor(colour, appSettings().lineColor);
    if (viewer::PlanView* view = shell::program().planWindow().PlanViewer()) {
        // When no pen colour can be made from the line colour, the pen and mark colours stay as
        // they were.
        if (std::optional<Rgb> pen = takeoff::penColour(state.lineColor)) {
            view->setPenColor(packRgb(*pen));
            view->setMarkColor(packRgb(*pen));
        }
        // The unit system and name are set whenever a viewer exists, even when the pen colour
        // could not be set.
        view->setUnitSystem(0);
        view->setUnitName("feet");
    }
    return units;
}

// The column of entry rows both takeoff windows have: a label right-aligned
// before its box, and a hint in small type under it.
struct EntryRow {
    forms::Label* label;
    const char* caption;
    forms::TextBox* box;
    int maxLength, top, width;
    forms::Label* hint;  // or none
    const char* hintText;
};
struct EntryColumns {
    int labelWidth;  // labels start at the left edge
    int boxLeft;     // boxes and hints start here
    int hintWidth;
};
// Each label sits 30 below its box's top, and each hint 360 below it, just under the 345-high box;
// for a box at 780 the label is at 810 and the hint at 1140.
void layoutEntryRows(std::initializer_list<EntryRow> rows, EntryColumns columns) {
    const forms::Font label{"MS Sans Serif", 9.75};
    const forms::Font bold{"MS Sans Serif", 9.75, true};
    const forms::Font hint{"MS Sans Serif", 8.25};
    for (const EntryRow& r : rows) {
        r.label->setCaption(r.caption);
        r.label->setFont(label);
        r.label->setAlignment(forms::Align::Right);
        // Every label starts at x 60 and is right-aligned, so its caption ends against the box
        // column.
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

}  // namespace

void setPlanDrawMode(int mode) {
    if (viewer::PlanView* view = shell::program().planWindow().PlanViewer()) view->setDrawMode(mode);
}

bool enterPressed(int& key) {
    // The key is zeroed through the reference, so the caller of the key handler sees 0 in place of
    // Return.
    if (key != forms::keys::Return) return false;
    key = 0;
    return true;
}

// Every Var is tied to the panel's window, like the window's own Vars.
TakeoffEntryPanel::TakeoffEntryPanel(Controls controls, NameList nameList, Manner manner)
    : c_(controls),
      nameList_(std::move(nameList)),
      manner_(manner),
      autoRoom_(controls.window, false),
      systemNames_(controls.window),
      systemNamesOnDisk_(controls.window),
      copiedRows_(controls.window),
      copiedHeight_(controls.window) {}

void TakeoffEntryPanel::Layout(const Labels& labels, const Look& look) {
    // The rows step down the column at 120, 780, 1440, 1860 and 2520, each box starting at x 1800.
    layoutEntryRows(
        {
            {&labels.name, look.nameCaption, &c_.name, 0, 120, 2520, &labels.nameHint,
             "Leave blank and press Enter to finish"},
            {&labels.system, "System Name:", &c_.system, 20, 780, 2520, &labels.systemHint, look.systemHint},
            {&labels.units, "TakeOff Units", &c_.units, 5, 1440, 900, nullptr, nullptr},
            {&labels.height, "Height or Width:", &c_.height, 11, 1860, 1320, &labels.heightHint,
             "Leave blank and press Enter for new Description"},
            {&labels.length, "Length:", &c_.length, 11, 2520, 1320, &labels.lengthHint,
             "Leave blank and press Enter for new Height"},
        },
        {1680, 1800, look.hintWidth});
    c_.name.setAlignment(forms::Align::Center);
    c_.units.setLocked(true);
    // The drop-downs open right under their boxes: names at 465 = 120 + 345, systems at 1125 = 780
    // + 345.
    c_.names.move(1800, 465, 2520, 1800);
    c_.names.setVisible(false);
    c_.systems.move(1800, 1125, 2520, 1800);
    c_.systems.setVisible(false);
    c_.lengths.move(3060, 1860, 2100, 1200);
    c_.lengths.setVisible(false);
    c_.rows.setFont(forms::Font{"@MS Gothic", 9.75});
}

void TakeoffEntryPanel::Connect(Steps steps) {
    // The steps are stored before watchProject starts, because the watch's callback calls
    // steps_.rowsChanged.
    steps_ = std::move(steps);
    watchProject();
    c_.name.onChange = [this] {
        const std::string clean = withoutNameCharacters(c_.name.text());
        // Writing only when stripping removed something means any change event raised by setText
        // finds nothing left to strip and ends there.
        if (clean != c_.name.text()) c_.name.setText(clean);
    };
    c_.name.onKeyPress = [this](int& key) { NameKeyPress(key); };
    // A click toggles the system drop-down rather than only opening it; the length box does the
    // same for the entries list.
    c_.system.onClick = [this] { c_.systems.setVisible(!c_.systems.visible()); };
    c_.system.onKeyPress = [this](int& key) { SystemKeyPress(key); };
    c_.units.onGotFocus = [this] { c_.units.selectAll(); };
    c_.height.onKeyPress = [this](int& key) { HeightKeyPress(key); };
    c_.length.onClick = [this] { c_.lengths.setVisible(!c_.lengths.visible()); };
    c_.length.onKeyPress = [this](int& key) { LengthKeyPress(key); };
    c_.copyRows.onClick = [this] { CopyRowsClick(); };
    c_.autoRoom.onClick = [this] { setAutoRoom(!autoRoom()); };
    c_.showPlan.onClick = [this] { ShowPlanClick(); };
    c_.insertRow.onClick = [this] { InsertRowClick(); };
}

void TakeoffEntryPanel::NameKeyPress(int& key) {
    // The name filter runs on every key first, then Enter ends the name.
    nameKeys(key);
    if (enterPressed(key)) steps_.nameEnter();
}

void TakeoffEntryPanel::SystemKeyPress(int& key) {
    if (manner_.systemKeysCloseDropDown) c_.systems.setVisible(false);
    if (enterPressed(key)) steps_.systemEnter();
}

void TakeoffEntryPanel::HeightKeyPress(int& key) {
    numberKeys(key);
    if (enterPressed(key)) steps_.heightEnter();
}

void TakeoffEntryPanel::LengthKeyPress(int& key) {
    if (manner_.lengthTakesNumbersOnly) numberKeys(key);
    if (enterPressed(key)) steps_.lengthEnter();
}

void TakeoffEntryPanel::CopyRowsClick() {
    // With RowsKept set, the rows come from the document rather than the list box; the height
    // box's text is kept alongside.
    copiedRows_ = rowsKept_.rows ? rowsKept_.rows() : listEntries(c_.rows).lines();
    copiedHeight_ = c_.height.text();
}

bool TakeoffEntryPanel::pasteRows() {
    // A copy with no rows counts as nothing copied, whatever height was kept; copied() answers
    // nothing in the same case.
    if (copiedRows_.get().empty()) return false;
    // Only the list and height box are filled here; nothing is saved.
    fillList(c_.rows, copiedRows_.get());
    c_.height.setText(copiedHeight_.get());
    return true;
}

std::optional<TakeoffEntryPanel::Copied> TakeoffEntryPanel::copied() const {
    if (copiedRows_.get().empty()) return std::nullopt;
    return Copied{copiedRows_.get(), copiedHeight_.get()};
}

void TakeoffEntryPanel::ShowPlanClick() {
    forms::Window& plan = shell::program().planWindow().AsWindow();
    plan.show();
    plan.setFocus();
    // The plan takes the focus first, then this window's z-order is set.
    c_.window.zOrder();
}

void TakeoffEntryPanel::InsertRowClick() {
    const int selected = c_.rows.listIndex();
    // With no row selected, nothing is inserted.
    if (selected < 0) return;
    if (rowsKept_.insertOpenPlace) {
        rowsKept_.insertOpenPlace(selected);
        return;
    }
    // The blank item goes in at the selected index, pushing the selected row down, and the file is
    // then written through saveRows.
    c_.rows.addItem("", selected);
    steps_.saveRows();
}

namespace {
bool heightTarget(MeasurementTarget target) {
    return target == MeasurementTarget::AreaHeight || target == MeasurementTarget::RoomHeight;
}
}  // namespace

void TakeoffEntryPanel::TakeMeasurement(const Measurement& measurement) {
    forms::TextBox& box = heightTarget(measurement.target) ? c_.height : c_.length;
    const std::string text =
        measurement.isCount ? std::to_string(measurement.count) : tenthsText(measurement.feet, false);
    const bool zeroTest = measurement.target == MeasurementTarget::AreaHeight ||
                          (measurement.target == MeasurementTarget::AreaLength && !measurement.isCount);
    if (!zeroTest || numericValue(text) != 0) box.setText(text);
    // The text is written even while the window is hidden; only the focus waits until it shows.
    if (c_.window.visible()) box.setFocus();
}

void TakeoffEntryPanel::FocusMeasurementBox(MeasurementTarget target) {
    forms::TextBox& box = heightTarget(target) ? c_.height : c_.length;
    if (c_.window.visible()) box.setFocus();
}

void TakeoffEntryPanel::WindowGotFocus() {
    // With no project open, init does not run and the window is handed over to the project
    // information.
    if (!shell::projectId().empty())
        steps_.init();
    else
        shell::program().showProjectInformationInstead(c_.window);
}

// Any other key down clears the flag, so Delete pressed, then another key, then Delete released
// removes no mark.
void TakeoffEntryPanel::WindowKeyDown(int keyCode) { deletePressed_ = keyCode == forms::keys::Delete; }

void TakeoffEntryPanel::WindowKeyUp(int keyCode) {
    if (keyCode != forms::keys::Delete || !deletePressed_) return;
    // The flag is cleared before the removal, so one press and release takes at most one mark.
    deletePressed_ = false;
    if (viewer::PlanView* view = shell::program().planWindow().PlanViewer()) view->removeLastMark();
}

// ---------------------------------------------------------------------------
// AutoRoom

void TakeoffEntryPanel::setAutoRoom(bool on) {
    autoRoom_ = on;
    c_.autoRoom.setCaption(on ? "AutoRoom is ON" : "AutoRoom is OFF");
}

void TakeoffEntryPanel::nextAutoRoomName() { c_.name.setText(takeoff::nextAutoRoomName(c_.name.text())); }

// ---------------------------------------------------------------------------
// The project's names

void TakeoffEntryPanel::loadNames() {
    // (the list shown before is not held at once with the list read anew)
    c_.names.clear();
    // The list is emptied before the read, so the old and new lists are not both held at once.
    fillList(c_.names, SharedLines(nameList_.read(project::openProject()).entries));
}

void TakeoffEntryPanel::watchProject() {
    // emplace replaces any earlier watch, so a second call leaves one subscription.
    watch_.emplace(project::openProject(), [this](const project::Notice& notice) {
        if (!c_.window.isLoaded()) return;
        // The rows the window shows are the document's, however they changed.
        if (notice.what == manner_.rowsNotice) {
            if (steps_.rowsChanged) steps_.rowsChanged();
            return;
        }
        if (!notice.projectChanged()) return;
        loadNames();
        c_.name.setText("");
        // Without RowsKept, the rows list empties on a project change.
        fillList(c_.rows, rowsKept_.rows ? rowsKept_.rows() : std::vector<std::string>{});
    });
}

bool TakeoffEntryPanel::saveNames() {
    project::Document& document = project::openProject();
    SharedLines asRead(nameList_.asRead(document));  // the document's base, shown where it fails
    // The change callback ignores the old list and hands the document the list box's full new
    // list; the document applies it against its own base.
    return saveListChange(
        c_.names, asRead, listEntries(c_.names),
        [&](const std::vector<std::string>&, const std::vector<std::string>& to) {
            return nameList_.change(document, to);
        },
        document.messagePath(nameList_.fileInProject));
}

bool TakeoffEntryPanel::refusesName() {
    // The name becomes a file name in the project's folder.
    const std::string name = c_.name.text();
    // isSafeName decides; the message names the kind from Manner, such as an area.
    if (isSafeName(name)) return false;
    services::msgBox("\"" + name + "\" cannot be the name of " + manner_.nameKind + ".");
    return true;
}

int TakeoffEntryPanel::listName(NameMatch match) {
    const auto find = [&] {
        return match == NameMatch::ExactCase ? indexExactly(c_.names, c_.name.text())
                                             : indexIgnoringCase(c_.names, c_.name.text());
    };
    // With "Lobby" listed and "lobby" typed, AnyCaseTakesListed changes the box to "Lobby" and
    // answers its place; ExactCase finds nothing and goes on to add "lobby".
    if (const int listed = find(); listed >= 0) {
        // A listed name typed in another letter case is that name (its file
        // is the same file on a disk that ignores case).
        if (match == NameMatch::AnyCaseTakesListed && c_.names.list(listed) != c_.name.text())
            c_.name.setText(c_.names.list(listed));
        return listed;
    }
    // An unsafe unlisted name answers -1 without a message; refusesName is the call that tells the
    // user.
    if (!isSafeName(c_.name.text())) return -1;
    // The name is appended before saving, so listEntries includes it in the change.
    c_.names.addItem(c_.name.text());
    if (!saveNames()) {
        // After a failed save the list goes back to the names as read, dropping the one just
        // added.
        fillList(c_.names, SharedLines(nameList_.asRead(project::openProject())));
        return kNameNotSaved;
    }
    // The list shows what is on disk now, another copy's names too.
    return find();
}

// ---------------------------------------------------------------------------
// The system names

void TakeoffEntryPanel::showSystemNames(SharedLines names) {
    // One SharedLines serves as the held names, the base on disk and the drop-down's contents.
    systemNames_ = names;
    systemNamesOnDisk_ = names;
    fillList(c_.systems, std::move(names));
}

void TakeoffEntryPanel::saveSystemNames() {
    const std::string& dataPath = shell::dataFolder();
    saveListChange(
        systemNames_.get(), systemNamesOnDisk_.get(),
        [&](const std::vector<std::string>& from, const std::vector<std::string>& to) {
            return takeoff::changeDescriptions(dataPath, from, to);
        },
        takeoff::descriptionsPath(dataPath), &c_.systems);
}

bool TakeoffEntryPanel::pickSystem() {
    const int picked = c_.systems.listIndex();
    if (picked < 0) return false;
    const std::string name = c_.systems.list(picked);
    // A picked entry past the held names is not moved, but the list is still refilled and saved.
    if (static_cast<std::size_t>(picked) < systemNames_->size())
        takeoff::moveToTop(systemNames_->edit(), static_cast<std::size_t>(picked));
    fillList(c_.systems, systemNames_.get());
    saveSystemNames();
    c_.system.setText(name);
    return true;
}

void TakeoffEntryPanel::systemNotFound(const std::string& name) {
    services::msgBox(name + manner_.systemNotFound);
    shell::program().showPricingWithName(name);
}

void TakeoffEntryPanel::systemNameAdded(const std::string& name, std::vector<std::string> names) {
    names.insert(names.begin(), name);
    systemNames_ = SharedLines(std::move(names));
    // The on-disk base gains the name too, so the base of the next save already holds it.
    SharedLines::Lines& onDisk = systemNamesOnDisk_->edit();
    onDisk.insert(onDisk.begin(), name);
    fillList(c_.systems, systemNames_.get());
}

void TakeoffEntryPanel::loadSystem() {
    // When no system copy could be read, the units box keeps its text.
    if (std::optional<std::string> units = makeSystemCurrent(c_.system.text())) c_.units.setText(*units);
}

// ---------------------------------------------------------------------------
// Entries

bool TakeoffEntryPanel::lengthsEnded(UnitClass units) {
    c_.length.setText("");
    c_.lengths.setVisible(false);
    c_.height.setText("");
    // An area system keeps its system name and entries list and asks only for a new height.
    if (units == UnitClass::Area) {
        c_.height.setFocus();
        return true;
    }
    c_.system.setText("");
    c_.lengths.clear();
    return false;
}

void TakeoffEntryPanel::addLengthsEntry(UnitClass units) {
    // Area entries pair the height with the length; other units record the length alone.
    c_.lengths.addItem(units == UnitClass::Area ? takeoff::heightLengthsEntry(c_.height.text(), c_.length.text())
                                                : takeoff::lengthsEntry(c_.length.text()));
}

bool TakeoffEntryPanel::removeSelectedRow() {
    const int selected = c_.rows.listIndex();
    if (selected < 0) return false;
    // Only the list item goes; writing the file is the caller's job.
    c_.rows.removeItem(selected);
    return true;
}

}  // namespace brevan
