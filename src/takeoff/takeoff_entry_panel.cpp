/*
 * Wires a takeoff window's entry boxes to keys and clicks, and keeps the lists behind them.
 * Connect stores the caller's Steps and hooks each control's event to a handler here; the key
 * handlers filter the key, and Enter hands control to the matching step, which calls back into the
 * other methods to load and save names, pick and load systems, and clear boxes between entries.
 * Names and system names are each held twice, as shown and as last read from or written to disk,
 * so a save writes only the change between the two. Copied rows and height stay in window-bound
 * values until pasteRows puts them back.
 */
#include "takeoff/takeoff_entry_panel.h"

#include "app/messages.h"
#include "app/plan_window_port.h"
#include "app/shell.h"
#include "app/text_rules.h"
#include "common/data_paths.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "project/project_document.h"
#include "takeoff/model/system_lookup.h"
#include "takeoff/model/takeoff_lines.h"
#include "takeoff/takeoff_system.h"

namespace brevan {

// True only for the Return key, which it consumes by setting key to 0 so the box does not also
// take it; any other key passes through unchanged.
bool enterPressed(int& key) {
    if (key != forms::keys::Return) return false;
    key = 0;
    return true;
}

// Each held value is bound to the window; AutoRoom starts off.
TakeoffEntryPanel::TakeoffEntryPanel(Controls controls, NameList nameList, Manner manner)
    : c_(controls),
      nameList_(nameList),
      manner_(manner),
      autoRoom_(controls.window, false),
      namesOnDisk_(controls.window),
      systemNames_(controls.window),
      systemNamesOnDisk_(controls.window),
      copiedRows_(controls.window),
      copiedHeight_(controls.window) {}

void TakeoffEntryPanel::Layout(const Labels& labels, const Look& look) {
    // Each row gives label, caption, box, max length, top, width, hint label and hint text. Rows
    // stand 660 apart (120, 780, 1440, 2520) except units to height, 1440 to 1860: units has no
    // hint, and its 345-high box fits in those 420.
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
    // The units box is filled from the current system by loadSystem, not typed.
    c_.units.setLocked(true);
    // Each drop-down opens just under its box: 465 = 120 + 345 for names, 1125 = 780 + 345 for
    // systems. All start hidden, and clicks on the boxes toggle them.
    c_.names.move(1800, 465, 2520, 1800);
    c_.names.setVisible(false);
    c_.systems.move(1800, 1125, 2520, 1800);
    c_.systems.setVisible(false);
    c_.lengths.move(3060, 1860, 2100, 1200);
    c_.lengths.setVisible(false);
    c_.rows.setFont(forms::Font{"@MS Gothic", 9.75});
}

void TakeoffEntryPanel::Connect(Steps steps) {
    steps_ = std::move(steps);
    c_.name.onChange = [this] {
        // Strips the characters the name rules leave out; the text is set again only when
        // something was stripped.
        const std::string clean = withoutNameCharacters(c_.name.text());
        if (clean != c_.name.text()) c_.name.setText(clean);
    };
    c_.name.onKeyPress = [this](int& key) { NameKeyPress(key); };
    c_.system.onClick = [this] { c_.systems.setVisible(!c_.systems.visible()); };
    c_.system.onKeyPress = [this](int& key) { SystemKeyPress(key); };
    c_.units.onGotFocus = [this] { c_.units.selectAll(); };
    c_.height.onKeyPress = [this](int& key) { HeightKeyPress(key); };
    c_.length.onClick = [this] { c_.lengths.setVisible(!c_.lengths.visible()); };
    c_.length.onKeyPress = [this](int& key) { LengthKeyPress(key); };
    c_.copyRows.onClick = [this] { CopyRowsClick(); };
    // Each click flips the flag and the button's caption with it.
    c_.autoRoom.onClick = [this] { setAutoRoom(!autoRoom()); };
    c_.showPlan.onClick = [this] { ShowPlanClick(); };
    c_.insertRow.onClick = [this] { InsertRowClick(); };
}

void TakeoffEntryPanel::NameKeyPress(int& key) {
    nameKeys(key);
    // nameKeys filters the key first, so Enter reaches the step only if it survives the filter.
    if (enterPressed(key)) steps_.nameEnter();
}

void TakeoffEntryPanel::SystemKeyPress(int& key) {
    // Depending on the manner, any key typed in the system box closes its drop-down.
    if (manner_.systemKeysCloseDropDown) c_.systems.setVisible(false);
    if (enterPressed(key)) steps_.systemEnter();
}

void TakeoffEntryPanel::HeightKeyPress(int& key) {
    numberKeys(key);
    if (enterPressed(key)) steps_.heightEnter();
}

void TakeoffEntryPanel::LengthKeyPress(int& key) {
    // Height always takes numbers only; length does so only when the manner says.
    if (manner_.lengthTakesNumbersOnly) numberKeys(key);
    if (enterPressed(key)) steps_.lengthEnter();
}

void TakeoffEntryPanel::CopyRowsClick() {
    // A snapshot of the rows list and the height box; pasteRows restores both together.
    copiedRows_ = listEntries(c_.rows);
    copiedHeight_ = c_.height.text();
}

bool TakeoffEntryPanel::pasteRows() {
    // With nothing copied, or an empty list copied, rows and height stay as they are.
    if (copiedRows_.get().empty()) return false;
    fillList(c_.rows, copiedRows_.get());
    c_.height.setText(copiedHeight_.get());
    return true;
}

void TakeoffEntryPanel::ShowPlanClick() {
    forms::Window& plan = shell::planWindow().AsWindow();
    plan.show();
    plan.setFocus();
    // After the plan window takes focus, this window is raised again with zOrder.
    c_.window.zOrder();
}

void TakeoffEntryPanel::InsertRowClick() {
    const int selected = c_.rows.listIndex();
    // With no row selected nothing is inserted. Otherwise a blank row goes in at the selected
    // index, and the rows are saved.
    if (selected < 0) return;
    c_.rows.addItem("", selected);
    steps_.saveRows();
}

void TakeoffEntryPanel::WindowGotFocus() {
    // With no project open, the project information is shown instead of starting the takeoff.
    if (!shell::projectId().empty())
        steps_.init();
    else
        shell::showProjectInformationInstead(c_.window);
}

void TakeoffEntryPanel::WindowKeyUp(int keyCode) {
    if (keyCode != forms::keys::Delete) return;
    // Delete, on key up, removes the plan's last mark, only when a plan viewer exists.
    if (viewer::PlanView* view = shell::planWindow().PlanViewer()) view->removeLastMark();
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
    // What was read is kept as the base that saveNames measures the change from.
    namesOnDisk_ = nameList_.read(appSettings().dataPath, shell::projectId()).entries;
    fillList(c_.names, namesOnDisk_.get());
}

void TakeoffEntryPanel::saveNames() {
    const std::string dataPath = appSettings().dataPath;
    project::Document& document = project::openProject();
    // saveListChange writes the change from namesOnDisk_ to the list as shown, through the
    // document member this name list names. The path is the name list's own, or else the
    // document's path for fileInProject.
    const std::optional<std::string> path = nameList_.path(dataPath, document.id());
    saveListChange(
        c_.names, namesOnDisk_.get(), listEntries(c_.names),
        [&](const std::vector<std::string>& from, const std::vector<std::string>& to) {
            return (document.*nameList_.change)(dataPath, from, to);
        },
        path ? *path : document.messagePath(dataPath, nameList_.fileInProject));
}

// True, after a message, when the typed name fails isSafeName; false lets the caller go on.
bool TakeoffEntryPanel::refusesName() {
    // The name becomes a file name in the project's folder.
    const std::string name = c_.name.text();
    if (isSafeName(name)) return false;
    services::msgBox("\"" + name + "\" cannot be the name of " + manner_.nameKind + ".");
    return true;
}

// Returns the listed index of the typed name. Example: "kitchen" typed while the list holds
// "Kitchen", with AnyCaseTakesListed: the box becomes "Kitchen" and its index is returned. An
// unlisted name is added and saved, then searched for again.
int TakeoffEntryPanel::listName(NameMatch match) {
    const auto find = [&] {
        return match == NameMatch::ExactCase ? indexExactly(c_.names, c_.name.text())
                                             : indexIgnoringCase(c_.names, c_.name.text());
    };
    if (const int listed = find(); listed >= 0) {
        // A listed name typed in another letter case is that name (its file
        // is the same file on a disk that ignores case).
        if (match == NameMatch::AnyCaseTakesListed && c_.names.list(listed) != c_.name.text())
            c_.name.setText(c_.names.list(listed));
        return listed;
    }
    // Unlisted and unsafe: -1, with no message, unlike refusesName.
    if (!isSafeName(c_.name.text())) return -1;
    c_.names.addItem(c_.name.text());
    saveNames();
    // The list shows what is on disk now, another copy's names too.
    return find();
}

// ---------------------------------------------------------------------------
// The system names

void TakeoffEntryPanel::showSystemNames(const std::vector<std::string>& names) {
    // Both copies start equal, so the next save sees no change.
    systemNames_ = names;
    systemNamesOnDisk_ = names;
    fillList(c_.systems, names);
}

void TakeoffEntryPanel::saveSystemNames() {
    // Both vectors and the drop-down are passed by reference and updated to what was written.
    brevan::saveSystemNames(systemNames_.get(), systemNamesOnDisk_.get(), c_.systems);
}

bool TakeoffEntryPanel::pickSystem() {
    const int picked = c_.systems.listIndex();
    // No selection: false, and the system box keeps its text.
    if (picked < 0) return false;
    c_.system.setText(pickSystemName(c_.systems, systemNames_.get(), systemNamesOnDisk_.get(), picked));
    return true;
}

void TakeoffEntryPanel::systemNotFound(const std::string& name) {
    services::msgBox(name + manner_.systemNotFound);
    // After the message, pricing is shown with the name.
    shell::showPricingWithName(name);
}

void TakeoffEntryPanel::systemNameAdded(const std::string& name, std::vector<std::string> names) {
    // The new name goes to the top of the shown names and of the on-disk copy alike, so the next
    // save does not count it as a change.
    names.insert(names.begin(), name);
    systemNames_ = names;
    systemNamesOnDisk_->insert(systemNamesOnDisk_->begin(), name);
    fillList(c_.systems, names);
}

void TakeoffEntryPanel::loadSystem() {
    // Units are shown only when a copy was read; otherwise the units box keeps its last text,
    // though the colour is still applied.
    if (std::optional<std::string> units = makeSystemCurrent(c_.system.text())) c_.units.setText(*units);
}

// ---------------------------------------------------------------------------
// Entries

bool TakeoffEntryPanel::lengthsEnded(UnitClass units) {
    // Length, lengths drop-down and height are cleared every time. For area units the system and
    // the lengths list stay, height takes focus, and the result is true. For other units both are
    // cleared too, and the result is false.
    c_.length.setText("");
    c_.lengths.setVisible(false);
    c_.height.setText("");
    if (units == UnitClass::Area) {
        c_.height.setFocus();
        return true;
    }
    c_.system.setText("");
    c_.lengths.clear();
    return false;
}

void TakeoffEntryPanel::addLengthsEntry(UnitClass units) {
    // Area entries pair the height with the length; other units take the length alone.
    c_.lengths.addItem(units == UnitClass::Area ? takeoff::heightLengthsEntry(c_.height.text(), c_.length.text())
                                                : takeoff::lengthsEntry(c_.length.text()));
}

bool TakeoffEntryPanel::removeSelectedRow() {
    const int selected = c_.rows.listIndex();
    // No selection: false, and nothing is removed.
    if (selected < 0) return false;
    c_.rows.removeItem(selected);
    return true;
}

}  // namespace brevan
