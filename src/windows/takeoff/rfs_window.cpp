/*
 * The room finish schedule window lists the project's rooms in a drop-down; each room holds lines
 * that pair a system with a surface and carry a quantity, plus one room height. The name list,
 * system names, keys and plan measurements go through entry_, a TakeoffEntryPanel given the
 * document's room-list accessors in the constructor. A room's lines live in the project document's
 * room(); each change there returns a project::Saved, which Report turns into a failure message or
 * a redraw. Flag() picks the mode: in Entry the user types room, system, surface and height; in
 * Walk, EstimateRFS steps through every line of every room, asking for lengths.
 */
#include "windows/takeoff/rfs_window.h"

#include "windows/support/messages.h"
#include "windows/support/plan_window_port.h"
#include "windows/support/shell.h"
#include "model/project/project_document.h"
#include "windows/support/text_rules.h"
#include "common/numbers.h"
#include "common/units.h"
#include "platform/services/services.h"
#include "model/takeoff/room_files.h"
#include "model/takeoff/system_lookup.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan {

// The panel gets the window's controls, three accessors of the document's room-name list (read it,
// the list as read, change it to the window's list), the list's file within the project, and the
// room's wording and behaviour, such as a length box that is not limited to numbers.
RFSForm::RFSForm()
    : Window("RFSForm"),
      entry_({*this, Room, RoomsList, Description, DescriptionsList, Units, How, Length, Lengths, RoomList, CopyRoom,
              AutoRoom, OST1, RmListInsert},
             {.read = [](project::Document& document) { return document.room().readList(); },
              .asRead = [](const project::Document& document) -> const std::vector<std::string>& {
                  return document.room().list();
              },
              .change = [](project::Document& document,
                           const std::vector<std::string>& mine) { return document.room().changeList(mine); },
              .fileInProject = "Rooms/Rooms.brevan"},
             {.nameKind = "a room",
              .systemNotFound = " System Name Not Found",
              .systemKeysCloseDropDown = true,
              .lengthTakesNumbersOnly = false,
              .rowsNotice = project::Change::Room}) {
    setCaption("Room Finish Schedule");
    move(0, 0, 6600, 6600);
    Layout();
    Connect();
    // The rows callback reads Lines() on every call, so the panel always gets the lines as the
    // document holds them at that moment, not a copy taken here.
    entry_.keepRowsIn({.rows = [this] { return takeoff::roomLineTexts(Lines()); },
                       .insertOpenPlace = [this](int at) { InsertOpenPlace(at); }});
}

void RFSForm::Layout() {
    entry_.Layout({RoomLabel, RoomHint, DescriptionLabel, DescriptionHint, UnitsLabel, HOWLabel, HOW1Label, LengthLabel,
                   LengthHint},
                  {"Room:", "Leave blank and press Enter for new Room", 4600});
    // The surface box and its drop-down are laid out here; the panel lays out only the shared
    // labels.
    AreaLabel.setCaption("Area:");
    AreaLabel.setFont(DescriptionLabel.font());
    // The surface sits beside the units: the system's row keeps its hint.
    AreaLabel.setAlignment(forms::Align::Right);
    AreaLabel.move(2820, 1470, 600, 285);
    Area.setFont(Description.font());
    // A surface name is limited to ten characters.
    Area.setMaxLength(10);
    Area.move(3480, 1440, 1800, 345);
    AreaList.move(3480, 1785, 1800, 1200);
    // The surface drop-down stays hidden until the surface box gets the focus (AreaGotFocus).
    AreaList.setVisible(false);
    Lengths.setFont(forms::Font{"MS Sans Serif", 8.25, true});
    RoomList.move(60, 3240, 6360, 2640);
    // The two menus are hidden from the window's menu bar and are shown only as pop-ups on the
    // right button.
    RmsPopup.setVisible(false);
    RmList.setVisible(false);
}

void RFSForm::onLoad() {
    // Closing the room first makes ShowLines show no lines until a room is opened; key preview
    // lets the window's key handlers, which pass keys to the panel, see them first.
    project::openProject().room().close();  // the list starts empty
    Init();
    setKeyPreview(true);
}

void RFSForm::Connect() {
    // The panel calls back into these handlers on Enter in each box, when the rows must be saved,
    // and when they changed; the redraw keeps the current selection and scroll position.
    entry_.Connect({.init = [this] { Init(); },
                    .nameEnter = [this] { RoomEnter(); },
                    .systemEnter = [this] { DescriptionEnter(); },
                    .heightEnter = [this] { HowEnter(); },
                    .lengthEnter = [this] { LengthEnter(); },
                    .saveRows = [this] { SaveRoom(); },
                    .rowsChanged = [this] { ShowLines(RoomList.listIndex(), RoomList.topIndex()); }});
    Room.onGotFocus = [this] { RoomGotFocus(); };
    // Leaving the name box clears the target, so a later plan measurement does not go into it.
    Room.onLostFocus = [] { appState().measurementTarget = MeasurementTarget::None; };
    Room.onClick = [this] { RoomsList.setVisible(!RoomsList.visible()); };
    Room.onMouseMove = [this](int buttons, int, double, double) { RoomMouseMove(buttons); };
    RoomsList.onClick = [this] { RoomPick(); };
    RoomsList.onMouseMove = [this](int buttons, int, double, double) {
        if (buttons & forms::RightButton) popupMenu(RmsPopup);
    };
    Description.onGotFocus = [this] { DescriptionGotFocus(); };
    Description.onLostFocus = [this] { DescriptionLostFocus(); };
    DescriptionsList.onClick = [this] { SystemPick(); };
    Area.onGotFocus = [this] { AreaGotFocus(); };
    Area.onLostFocus = [this] { AreaList.setVisible(false); };
    Area.onKeyPress = [this](int& key) {
        if (enterPressed(key)) AreaEnter();
    };
    AreaList.onClick = [this] { SurfacePick(); };
    How.onGotFocus = [this] { HowGotFocus(); };
    Length.onGotFocus = [this] { LengthGotFocus(); };
    // The line selected when the list gets the focus is remembered; LoadRoom restores it after a
    // room is opened.
    RoomList.onGotFocus = [this] { currentLineIndex_ = RoomList.listIndex(); };
    RoomList.onClick = [this] { LineHandler(); };
    RoomList.onMouseDown = [this](int button, int, double, double) {
        if (button == forms::RightButton) popupMenu(RmList);
    };
    PasteRoom.onClick = [this] { PasteRoomClick(); };
    Exit.onClick = [this] { ExitClick(); };
    RmsDelete.onClick = [this] { RmsDeleteClick(); };
    RmListDelete.onClick = [this] { RmListDeleteClick(); };
}

// ---------------------------------------------------------------------------
// Start-up and the window's own events

void RFSForm::Init() {
    // With no system names nothing can be taken off, so the window hides and the main window
    // shows; LoadDescriptions may already have asked for pricing.
    LoadDescriptions();
    if (DescriptionsList.listCount() > 0) {
        LoadRooms();
        show();
        Room.setFocus();
    } else {
        shell::program().showMainWindow();
        hide();
    }
}

void RFSForm::Clear() {
    // Everything is reset: boxes emptied, room closed, list emptied and both remembered positions
    // back to zero.
    for (forms::TextBox* box : {&Room, &Description, &Units, &Area, &How, &Length}) box->setText("");
    project::openProject().room().close();
    ShowLines(-1, 0);
    Lengths.clear();
    currentRoomIndex_ = 0;
    currentLineIndex_ = 0;
}

// ---------------------------------------------------------------------------
// Files

void RFSForm::LoadDescriptions() {
    // The names are emptied first, so a failed read leaves none and Init then treats the window as
    // having no systems.
    entry_.showSystemNames({});
    takeoff::ListLoad read = takeoff::readDescriptions(shell::dataFolder());
    // The message shows only once (pricingAsked_ stays true afterwards), but the window hides on
    // every call.
    const auto askForPricing = [this] {
        if (!pricingAsked_.get()) services::msgBox("Enter pricing information first.");
        pricingAsked_ = true;
        hide();
    };
    if (!read.opened()) {
        // A missing file asks for pricing unless only windows are being placed (ExitClick sets
        // that); a file that would not open for another reason just leaves the list empty.
        if (read.missing() && !appState().placingWindowsOnly) askForPricing();
        return;
    }
    const bool none = read.entries.empty();
    entry_.showSystemNames(std::move(read.entries));
    // A read that opened but ended with an error keeps what it read and does not ask; only a
    // complete read that found no names asks.
    if (read.readCode != files::kOk) return;
    if (none) askForPricing();
}

void RFSForm::LoadRoom() {
    project::Document& document = project::openProject();
    const project::RoomOpened opened = document.room().open(Room.text());
    // A name with no room file shows an empty list and leaves the height box and the remembered
    // values as they were.
    if (!opened.found) {
        ShowLines(-1, 0);
        return;
    }
    const std::string& height = document.room().height();
    How.setText(height);
    // copyHeight_ keeps the stored height so HeightToSave can fall back on it.
    copyHeight_ = height;
    if (Flag() == takeoff::ScheduleMode::Entry) heightValue_ = takeoff::entryValue(height);
    int line = currentLineIndex_.get();
    if (line < 0 && LineCount() > 0) currentLineIndex_ = line = 0;
    ShowLines(line < LineCount() ? line : -1, 0);
}

void RFSForm::SaveRoom() {
    // Lines another copy changed meanwhile show as the room's file holds
    // them (the document's notice).
    Report(project::openProject().room().setHeight(HeightToSave()));
}

// The box text goes in as a copy; when roomHeightToSave changes that copy and fillEmptyBox is set,
// the box shows the changed text. PlaceLine passes false to leave the box alone until the line is
// selected.
std::string RFSForm::HeightToSave(bool fillEmptyBox) {
    std::string how = How.text();
    std::string height = takeoff::roomHeightToSave(Flag(), how, copyHeight_.get());
    if (fillEmptyBox && how != How.text()) How.setText(how);
    return height;
}

void RFSForm::Report(const project::Saved& saved) {
    // On failure the lines are not redrawn, so the list keeps what it showed before the change.
    if (!saved.ok()) {
        reportSaveFailure(saved.path, saved.code);
        return;
    }
    // The document's notice has shown the lines as written; with no room
    // open nothing was written or told, and the lines show as held.
    if (isBlank(project::openProject().room().name())) ShowLines(RoomList.listIndex(), RoomList.topIndex());
}

// ---------------------------------------------------------------------------
// The lines shown

const std::vector<takeoff::RoomLine>& RFSForm::Lines() const { return project::openProject().room().lines(); }

// Answers null when nothing is selected or the list index is past the document's lines, so callers
// never read outside Lines().
const takeoff::RoomLine* RFSForm::SelectedLine() const {
    const int selected = RoomList.listIndex();
    return selected >= 0 && selected < LineCount() ? &Lines()[static_cast<std::size_t>(selected)] : nullptr;
}

void RFSForm::ShowLines(int selected, int top) {
    RoomList.clear();
    for (const std::string& text : takeoff::roomLineTexts(Lines())) RoomList.addItem(text);
    if (selected >= 0) RoomList.selectSilently(selected);
    // After clear() the list is at its top, so a top of 0 needs no call.
    if (top > 0) RoomList.setTopIndex(top);
}

void RFSForm::SelectLine(int selected) {
    // Any index outside the lines clears the selection; for example SelectLine(LineCount() - 1)
    // with no lines selects nothing.
    if (selected >= 0 && selected < LineCount())
        RoomList.selectSilently(selected);
    else
        RoomList.selectSilently(-1);
}

void RFSForm::LoadAreas() {
    // The names as read are kept, so SaveAreas can write only what changed against them.
    surfacesOnDisk_ = SharedLines(takeoff::readSurfaceNames(shell::dataFolder()).entries);
    fillList(AreaList, surfacesOnDisk_.get());
}

void RFSForm::SaveAreas() {
    const std::string& dataPath = shell::dataFolder();
    // saveListChange gets the names as read, the names now in the drop-down, the writer and the
    // file's path.
    saveListChange(
        AreaList, surfacesOnDisk_.get(), listEntries(AreaList),
        [&](const std::vector<std::string>& from, const std::vector<std::string>& to) {
            return takeoff::changeSurfaceNames(dataPath, from, to);
        },
        takeoff::surfaceNamesPath(dataPath));
}

// ---------------------------------------------------------------------------
// The room

void RFSForm::RoomGotFocus() {
    // A plan measurement taken now goes to the room name; the room list is read again and scrolled
    // back to where RoomPick left it.
    appState().measurementTarget = MeasurementTarget::RoomName;
    Room.selectAll();
    LoadRooms();
    RoomsList.setTopIndex(roomsTopIndex_.get());
}

void RFSForm::RoomMouseMove(int buttons) {
    // Only the right button opens the rooms' pop-up menu.
    if (!(buttons & forms::RightButton)) return;
    Room.setEnabled(false);
    Room.setEnabled(true);
    popupMenu(RmsPopup);
}

void RFSForm::RoomEnter() {
    RoomsList.setVisible(false);
    // An empty name on Enter closes the window.
    if (Room.text().empty()) {
        hide();
        return;
    }
    if (entry_.refusesName()) return;
    // A room the list could not take stays in its box, for Enter to try again.
    const int listed = entry_.listName(TakeoffEntryPanel::NameMatch::AnyCase);
    if (listed == TakeoffEntryPanel::kNameNotSaved) return;
    currentRoomIndex_ = listed;
    LoadRoom();
    if (Description.visible()) Description.setFocus();
    // In Walk the first line is selected at once, which starts the entry for it.
    if (Flag() == takeoff::ScheduleMode::Walk && LineCount() > 0) RoomList.setListIndex(0);
}

void RFSForm::RoomPick() {
    roomsTopIndex_ = RoomsList.topIndex();
    const int picked = RoomsList.listIndex();
    currentRoomIndex_ = picked;
    // A pick outside the list gives an empty name, which LoadRoom then finds no room for.
    Room.setText(picked >= 0 ? RoomsList.list(picked) : std::string());
    RoomsList.setVisible(false);
    // In Walk, heightValue_ is the height in the box before the pick and is put back over the
    // height LoadRoom shows; in Entry it starts at 0 and LoadRoom sets it to the opened room's
    // height.
    heightValue_ = Flag() == takeoff::ScheduleMode::Entry ? 0.0 : takeoff::entryValue(How.text());
    LoadRoom();
    How.setText(numberText(heightValue_.get()));
    if (currentLineIndex_.get() >= LineCount()) currentLineIndex_ = 0;
    if (Flag() == takeoff::ScheduleMode::Entry) {
        Description.setFocus();
    } else if (Flag() == takeoff::ScheduleMode::Walk) {
        entry_.loadSystem();
        // Example: units "SF" with a zero height go to the height box first; units "LF" go
        // straight to the length box.
        if (upperCase(Units.text()) != "LF" && takeoff::entryValue(How.text()) == 0)
            How.setFocus();
        else
            Length.setFocus();
    }
}

void RFSForm::RmsDeleteClick() {
    if (Room.text().empty()) return;
    // Only a name matching exactly, case included, is removed from the drop-down.
    const int at = indexExactly(RoomsList, Room.text());
    if (at >= 0) RoomsList.removeItem(at);
    project::openProject().room().close();
    ShowLines(-1, 0);
    Room.setText("");
    // The panel writes the names now in the drop-down, without the deleted room.
    entry_.saveNames();
    RoomsList.setVisible(true);
}

// ---------------------------------------------------------------------------
// The lines: a system on a surface

void RFSForm::DescriptionGotFocus() {
    appState().measurementTarget = MeasurementTarget::RoomSystem;
    Description.selectAll();
    // System names are read again only when none are listed.
    if (DescriptionsList.listCount() == 0) LoadDescriptions();
}

void RFSForm::DescriptionLostFocus() {
    appState().measurementTarget = MeasurementTarget::None;
    DescriptionsList.setVisible(false);
}

void RFSForm::DescriptionEnter() {
    const std::string name = Description.text();
    if (name.empty()) {
        // An empty system on Enter moves on: to the room in Walk, to the height otherwise.
        if (Flag() == takeoff::ScheduleMode::Walk)
            Room.setFocus();
        else
            How.setFocus();
        return;
    }
    // The match ignores case, and the box then takes the list's spelling of the name.
    const int at = indexIgnoringCase(DescriptionsList, name);
    if (at < 0) {
        entry_.systemNotFound(name);
        return;
    }
    Description.setText(DescriptionsList.list(at));
    entry_.loadSystem();
    Area.setFocus();
}

void RFSForm::SystemPick() {
    if (!entry_.pickSystem()) return;
    DescriptionsList.setVisible(false);
    entry_.loadSystem();
    Area.setFocus();
}

void RFSForm::AreaGotFocus() {
    // The surface names are read again on each focus, so names another copy saved show up; the
    // caret goes to the end of the text.
    LoadAreas();
    Area.setSelStart(static_cast<int>(Area.text().size()));
    AreaList.setVisible(true);
}

void RFSForm::AreaEnter() {
    AreaList.setVisible(false);
    // A surface not yet listed (matched exactly, so another case counts as new) goes to the top of
    // the list and is saved.
    if (indexExactly(AreaList, Area.text()) < 0) {
        AreaList.addItem(Area.text(), 0);
        SaveAreas();
    }
    PlaceLine();
}

void RFSForm::SurfacePick() {
    const int picked = AreaList.listIndex();
    if (picked < 0) return;
    const std::string surface = AreaList.list(picked);
    Area.setText(surface);
    // The picked surface moves to the top, so the list keeps the most recent first; for example,
    // picking Ceiling from Wall, Floor, Ceiling saves Ceiling, Wall, Floor.
    std::vector<std::string> names = listEntries(AreaList);
    names.erase(names.begin() + picked);
    names.insert(names.begin(), surface);
    fillList(AreaList, names);
    SaveAreas();
    AreaList.setVisible(false);
    Area.setFocus();
    PlaceLine();
    DescriptionsList.setVisible(true);
}

void RFSForm::PlaceLine() {
    // A line needs its system: without one the system box asks for it.
    if (isBlank(Description.text())) {
        Description.setFocus();
        return;
    }
    project::Document& document = project::openProject();
    const std::vector<std::string> rows = takeoff::roomLineTexts(Lines());
    // p is the system's row among the lines as the document holds them, a blank row to reuse, or
    // rows.size() when there is neither.
    const std::size_t p = takeoff::findSystemRow(rows, Description.text());
    // Where the line stands among the lines as the room's file holds them.
    std::size_t placed = p;
    if (p < rows.size() && !isBlank(rows[p])) {
        // The system's line takes the surface and keeps its quantity.
        entry_.loadSystem();
        const takeoff::RoomLine line =
            takeoff::roomLine(Description.text(), Area.text(), Lines()[p].quantityText, Units.text());
        // The height box stays as it is until the line is selected (below).
        const project::Saved saved = document.room().setLine(p, line, HeightToSave(false));
        Report(saved);
        // The save answers where the line now stands; without an answer the line is taken to be at
        // p.
        placed = saved.row.value_or(p);
    } else {
        // The boxes are emptied only after the new line has taken their text.
        const takeoff::RoomLine line =
            takeoff::roomLine(Description.text(), Area.text(), takeoff::kNewRoomQuantity, Units.text());
        Description.setText("");
        Area.setText("");
        // A blank row at p takes the new line in its place; with none the line goes at the end.
        if (p < rows.size()) {
            const project::Saved saved = document.room().setLine(p, line, HeightToSave());
            Report(saved);
            placed = saved.row.value_or(p);
        } else {
            const project::Saved saved = document.room().appendLine(line, HeightToSave());
            Report(saved);
            placed = saved.row.value_or(p);
            SelectLine(LineCount() - 1);
        }
    }
    // Selecting the placed line starts its entry, as a click on it would.
    if (static_cast<int>(placed) < LineCount()) RoomList.setListIndex(static_cast<int>(placed));
    // Selecting the line may have emptied the height box: the save then
    // writes the height kept.
    if (const std::string height = HeightToSave(); height != document.room().height())
        Report(document.room().setHeight(height));
    Area.setText("");
    Description.setText("");
    Description.setFocus();
}

void RFSForm::RmListDeleteClick() {
    // With no line selected nothing is removed.
    const int selected = RoomList.listIndex();
    if (selected < 0) return;
    Description.setText("");
    Area.setText("");
    Description.setFocus();
    Report(project::openProject().room().removeLine(static_cast<std::size_t>(selected), HeightToSave()));
    SelectLine(-1);  // the selected line went
}

// A blank line goes in at `at`; a selection at or after it moves down one, for example selected 3
// with at 2 becomes 4, while at 5 it stays 3.
void RFSForm::InsertOpenPlace(int at) {
    const int selected = RoomList.listIndex();
    Report(project::openProject().room().insertLine(static_cast<std::size_t>(at), takeoff::RoomLine{}, HeightToSave()));
    SelectLine(selected >= at ? selected + 1 : selected);
}

// ---------------------------------------------------------------------------
// The room height

void RFSForm::HowGotFocus() {
    // A plan measurement now goes to the height; the other drop-downs hide and the room's entry in
    // the drop-down is selected again when its index is in range.
    appState().measurementTarget = MeasurementTarget::RoomHeight;
    How.selectAll();
    for (forms::ListBox* list : {&DescriptionsList, &AreaList, &Lengths}) list->setVisible(false);
    setPlanDrawMode(0);
    if (currentRoomIndex_.get() >= 0 && currentRoomIndex_.get() < RoomsList.listCount()) {
        RoomsList.setListIndex(currentRoomIndex_.get());
        How.setFocus();
    }
}

void RFSForm::HowEnter() {
    // In Walk a non-zero height moves on to the length; a zero height skips the line, saving the
    // room and going on to the next line of the walk.
    if (Flag() == takeoff::ScheduleMode::Walk) {
        if (takeoff::entryValue(How.text()) != 0) {
            Length.setFocus();
            return;
        }
        Lengths.clear();
        Lengths.setVisible(false);
        for (forms::TextBox* box : {&Description, &Units, &Area, &How}) box->setText("");
        SaveRoom();
        EstimateRFS();
        return;
    }
    // Otherwise the typed height becomes the kept height, and both the room and the plan are
    // saved.
    copyHeight_ = How.text();
    SaveRoom();
    shell::program().planWindow().SaveIt();
    // With AutoRoom on, the next name is made and listed exactly; if it cannot be saved the focus
    // goes back to the room name.
    if (entry_.autoRoom()) {
        entry_.nextAutoRoomName();
        const int listed = entry_.listName(TakeoffEntryPanel::NameMatch::ExactCase);
        if (listed == TakeoffEntryPanel::kNameNotSaved) {
            Room.setFocus();
            return;
        }
        currentRoomIndex_ = listed;
        LoadRoom();
        Description.setFocus();
        copyHeight_ = How.text();
        return;
    }
    // Without AutoRoom the window is reset for a new room name.
    Room.setText("");
    Room.setFocus();
    Lengths.clear();
    Lengths.setVisible(false);
    for (forms::TextBox* box : {&Description, &Units, &Area, &How}) box->setText("");
    project::openProject().room().close();
    ShowLines(-1, 0);
}

// ---------------------------------------------------------------------------
// The menus

void RFSForm::PasteRoomClick() {
    const std::optional<TakeoffEntryPanel::Copied> copied = entry_.copied();
    // Nothing has been copied: nothing changes.
    if (!copied) return;
    How.setText(copied->height);
    copyHeight_ = How.text();
    // The copied rows replace all the room's lines, and the copied height becomes both the box and
    // the kept height.
    Report(project::openProject().room().replaceLines(takeoff::parseRoomLines(copied->rows), HeightToSave()));
    RoomList.setTopIndex(0);
    SelectLine(LineCount() - 1);
}

void RFSForm::ExitClick() {
    Clear();
    hide();
    // From now on a missing system file does not ask for pricing (LoadDescriptions).
    appState().placingWindowsOnly = true;
}

// ---------------------------------------------------------------------------
// The takeoff walk

void RFSForm::EstimateRFS() {
    // Steps to the next line; past the last line of a room it opens the next room. A room's line
    // index is set to -1 so the loop's increment lands on 0, and rooms with no lines are passed
    // over.
    int r = RoomsList.listIndex();
    int l = RoomList.listIndex();
    for (;;) {
        ++l;
        currentLineIndex_ = l;
        if (l < LineCount()) break;
        l = -1;
        ++r;
        currentRoomIndex_ = r;
        // Past the last room the window goes back to the plan or the main window by mode; in any
        // other mode it just stays as it is.
        if (r >= RoomsList.listCount()) {
            // The walk is over: back to the main window of the mode.
            const WindowMode mode = appState().mode;
            if (mode == WindowMode::OnlinePlans) {
                shell::program().planWindow().AsWindow().show();
                hide();
            } else if (mode == WindowMode::OnSiteTakeoff) {
                hide();
                shell::program().showMainWindow(true);
            }
            return;
        }
        RoomsList.setListIndex(r);
        Room.setText(RoomsList.list(r));
        LoadRoom();
        if (LineCount() > 0) {
            RoomList.selectSilently(-1);
            RoomList.setListIndex(0);
        }
        currentLineIndex_ = -1;
    }
    RoomList.setListIndex(l);
    // An area system with no height asks for the height first; any other goes to the length.
    if (unitClass(Units.text()) == UnitClass::Area && takeoff::entryValue(How.text()) == 0)
        How.setFocus();
    else
        Length.setFocus();
}

void RFSForm::LineHandler() {
    currentLineIndex_ = RoomList.listIndex();
    const takeoff::RoomLine* line = SelectedLine();
    // A blank line, or no line, leaves the boxes as they are.
    if (!line || isBlank(takeoff::roomLineText(*line))) return;
    Description.setText(line->system);
    Area.setText(line->surface);
    entry_.loadSystem();
    RoomsList.setVisible(false);
    // A width surface takes its width in the height box, so the box is emptied and gets the focus.
    if (takeoff::isWidthSurface(Area.text())) {
        How.setText("");
        How.setFocus();
        return;
    }
    switch (unitClass(Units.text())) {
        case UnitClass::Linear:
            How.setText("");
            Length.setFocus();
            LengthLabel.setCaption("Length");
            setPlanDrawMode(1);
            return;
        // A count is entered as how many in the length box.
        case UnitClass::Count:
            How.setText("");
            Length.setFocus();
            LengthLabel.setCaption("How many");
            setPlanDrawMode(0);
            setPlanDrawMode(2);
            Length.setFocus();
            return;
        // An area line keeps the height shown and asks for it only when the box is empty.
        case UnitClass::Area:
            LengthLabel.setCaption("Length");
            setPlanDrawMode(1);
            if (How.text().empty())
                How.setFocus();
            else
                Length.setFocus();
            return;
    }
}

void RFSForm::LengthGotFocus() {
    // With the system box empty it takes the selected line's system, or stays empty with none
    // selected.
    if (Description.text().empty()) {
        const takeoff::RoomLine* line = SelectedLine();
        Description.setText(line ? line->system : std::string());
    }
    if (currentRoomIndex_.get() >= 0 && currentRoomIndex_.get() < RoomsList.listCount())
        RoomsList.setListIndex(currentRoomIndex_.get());
    appState().measurementTarget = MeasurementTarget::RoomLength;
    for (forms::ListBox* list : {&DescriptionsList, &AreaList, &Lengths}) list->setVisible(false);
    Length.selectAll();
    How.selectAll();
}

void RFSForm::LengthEnter() {
    const takeoff::RoomLine* selectedLine = SelectedLine();
    if (!selectedLine) return;  // no line to add to: nothing happens
    // A copy, because the pointer points into the document's lines, which the calls below can
    // change.
    const takeoff::RoomLine row = *selectedLine;
    const auto selected = static_cast<std::size_t>(RoomList.listIndex());
    Description.setText(row.system);
    const UnitClass units = unitClass(Units.text());
    // A zero length ends the entries for the line: unless the panel stops here, the room is saved
    // and the walk moves to the next line.
    if (takeoff::entryValue(Length.text()) == 0) {
        if (entry_.lengthsEnded(units)) return;
        Units.setText("");
        SaveRoom();
        EstimateRFS();
        return;
    }
    setPlanDrawMode(0);
    // For an area system the system is loaded again before the entry.
    if (units == UnitClass::Area) entry_.loadSystem();
    // The entry adds to the line as the room's file holds it now (another
    // copy may have added to it), and the lines show as the file holds them.
    // Not written: the entry stays in its box.
    const project::Saved saved = project::openProject().room().enterQuantity(
        selected, takeoff::RoomEntry{Description.text(), Area.text(), Units.text(), Length.text(), How.text()},
        HeightToSave());
    // A failed write keeps the entry in its box and the focus on it, so Enter can try again.
    if (!saved.ok()) {
        Report(saved);
        Length.setFocus();
        return;
    }
    entry_.addLengthsEntry(units);
    Length.setText("");
    if (units != UnitClass::Area) Length.setFocus();
    // The save answers where the line now stands; when it moved, the remembered line follows it.
    const int shown = saved.row ? static_cast<int>(*saved.row) : RoomList.listIndex();
    if (shown != RoomList.listIndex()) currentLineIndex_ = shown;
    SelectLine(shown);
    shell::program().planWindow().SaveIt();
    setPlanDrawMode(0);
    Length.setFocus();
}

void RFSForm::StartEntry() {
    // Entry starts with AutoRoom off and its menu shown.
    SetAutoRoom(false);
    AutoRoom.setVisible(true);
    Room.setFocus();
}

void RFSForm::PrepareWalk() {
    // The walk has no AutoRoom, so its menu hides.
    SetFlag(takeoff::ScheduleMode::Walk);
    AutoRoom.setVisible(false);
}

void RFSForm::BeginWalk(bool focusRoom) {
    RoomsList.setVisible(false);
    DescriptionsList.setVisible(false);
    LoadRooms();
    // With no room selected the walk starts from room index -1: past any lines already shown, it
    // opens the first room.
    RoomsList.selectSilently(-1);
    if (focusRoom) Room.setFocus();
    EstimateRFS();
}

}  // namespace brevan
