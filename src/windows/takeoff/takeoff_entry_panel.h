#pragma once
// The entry column both takeoff windows have: the name of an area or room
// with the drop-down of the project's names, the system with the drop-down
// of the catalogue's names and the system's takeoff units, a height or
// width, a length or count with the entries made, and the rows they add to.
// The window keeps its controls under its own names; the panel wires the
// events that work alike in both windows, holds the lists as last read and
// the AutoRoom flag, and does with the boxes what both windows do.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/app/app_state.h"
#include "model/project/project_document.h"
#include "common/units.h"
#include "platform/files/list_change.h"
#include "platform/forms/window.h"
#include "model/takeoff/takeoff_files.h"

namespace brevan {

class TakeoffEntryPanel {
public:
    struct Controls {
        forms::Window& window;
        forms::TextBox& name;     // the area or room, also its file name
        forms::ListBox& names;    // drop-down of the project's areas or rooms
        forms::TextBox& system;   // the system name
        forms::ListBox& systems;  // drop-down of the system names
        forms::TextBox& units;    // the system's takeoff units, read-only
        forms::TextBox& height;   // height or width
        forms::TextBox& length;   // length or count
        forms::ListBox& lengths;  // the entries made (hidden)
        forms::ListBox& rows;     // the area's or room's rows
        forms::Menu& copyRows;    // the rows and the height, for Paste
        forms::Menu& autoRoom;
        forms::Menu& showPlan;   // "&KVZ": the plan window
        forms::Menu& insertRow;  // a blank row above the one selected
    };

    // The project's list of names: how the document reads and changes it,
    // and the file a failed save names.
    // The document holds the list as last read or written, the base of the
    // next change.
    struct NameList {
        std::function<takeoff::ListLoad(project::Document&)> read;
        std::function<const std::vector<std::string>&(const project::Document&)> asRead;
        std::function<files::ListUpdate(project::Document&, const std::vector<std::string>& mine)> change;
        const char* fileInProject;  // e.g. "ATOs/Areas.brevan"
    };

    // Where the two windows' alike events differ.
    struct Manner {
        const char* nameKind;          // "an area": "\"..\" cannot be the name of an area."
        const char* systemNotFound;    // after the name: " Not Found"
        bool systemKeysCloseDropDown;  // every key in the system box closes its drop-down
        bool lengthTakesNumbersOnly;   // the length box drops keys numberKeys drops
        project::Change rowsNotice;    // the notice of a change to the open area's or room's rows
    };

    // The window's own steps the shared events lead to.
    struct Steps {
        std::function<void()> init;  // the window gets the focus with a project open
        std::function<void()> nameEnter;
        std::function<void()> systemEnter;
        std::function<void()> heightEnter;
        std::function<void()> lengthEnter;
        std::function<void()> saveRows;  // the area's or room's file
        // The document's rows changed (rowsNotice), by whatever command: the
        // rows list shows them as the document now holds them.
        std::function<void()> rowsChanged;
    };

    TakeoffEntryPanel(Controls controls, NameList nameList, Manner manner);

    // Rows the open project's document keeps, the rows list only showing
    // them: Copy takes them from it, and Insert asks for the place kept open
    // above row `at` (the window writes it into the document, which saves).
    struct RowsKept {
        std::function<std::vector<std::string>()> rows;
        std::function<void(int at)> insertOpenPlace;
    };
    void keepRowsIn(RowsKept kept) { rowsKept_ = std::move(kept); }

    // The labels of the entry rows, and what differs in their layout.
    struct Labels {
        forms::Label& name;
        forms::Label& nameHint;
        forms::Label& system;
        forms::Label& systemHint;
        forms::Label& units;
        forms::Label& height;
        forms::Label& heightHint;
        forms::Label& length;
        forms::Label& lengthHint;
    };
    struct Look {
        const char* nameCaption;  // "Area:"
        const char* systemHint;   // "Leave blank and press Enter for new Area"
        int hintWidth;
    };
    // Lays the column out: the rows of labels, boxes and hints, the
    // drop-downs under their boxes, the entries list (hidden) and the rows'
    // type. Where the rows list stands is the window's.
    void Layout(const Labels& labels, const Look& look);

    // Wires the events alike in both windows: the name box's key filter and
    // Enter, the system box's Enter and drop-down, the units box, Enter in
    // the height and length boxes, the entries list, the plan window, AutoRoom
    // and the row inserted.
    void Connect(Steps steps);

    // A measurement from the plan: into the height box (area height, room
    // height) or the length box, which takes the focus when the window shows.
    // A line of no length (to a tenth) leaves an area's length or height box
    // as it was, and so does no count in the area's height box.
    void TakeMeasurement(const Measurement& measurement);
    void FocusMeasurementBox(MeasurementTarget target);

    // The window's own events.
    void WindowGotFocus();
    // Delete takes the plan's last mark away once a press and release:
    // on the release, and only when this window saw the press (a Delete
    // pressed on the plan, which hands the focus over here, is the plan
    // window's).
    void WindowKeyDown(int keyCode);
    void WindowKeyUp(int keyCode);
    void WindowDeactivated() { deletePressed_ = false; }

    // AutoRoom on or off; the menu's caption says which.
    bool autoRoom() const { return autoRoom_.get(); }
    void setAutoRoom(bool on);
    // The name box takes the next room's name ("Room 9" gives "Room10").
    void nextAutoRoomName();

    // ---- the project's names ----
    void loadNames();
    // Another project opened, or none, wherever that was done: the loaded
    // window shows its names, and no area or room open (empty name box and
    // rows). The open area's or room's rows changed: the loaded window shows
    // them (rowsChanged). Called once the window's controls are wired.
    void watchProject();
    // Says so when the list could not be written; answers whether it was.
    bool saveNames();
    // A name that cannot be a file name says so; answers whether it was refused.
    bool refusesName();
    enum class NameMatch {
        ExactCase,           // only the name as typed is the listed name
        AnyCase,             // in any letter case
        AnyCaseTakesListed,  // in any letter case, and the box takes the listed spelling
    };
    // The name in the name box listed: a safe name not listed yet is added
    // and saved. Answers its place in the list as saved, -1 for none, and
    // kNameNotSaved when the list could not be written (the list shows
    // what is on disk: nothing may be taken off into a name no list
    // holds, or the reports would never see it).
    static constexpr int kNameNotSaved = -2;
    int listName(NameMatch match);

    // ---- the system names ----
    const std::vector<std::string>& systemNames() const { return systemNames_.get(); }
    // The names as read: held, taken as the list on disk, and shown.
    void showSystemNames(SharedLines names);
    // Saves the system names in their order of use: the change since they
    // were last read or written goes into the list on disk, and the names and
    // the drop-down then show what was written. A failure says so.
    void saveSystemNames();
    // A click in the system drop-down: the name picked goes to the top of the
    // names, which are saved, and into the system box. Answers whether a name
    // was picked.
    bool pickSystem();
    // A name the catalogue does not have: says so and opens the pricing
    // window on it.
    void systemNotFound(const std::string& name);
    // A name the pricing window puts at the top of the list on disk: it
    // goes to the top of `names` (the system names as they were when the name
    // was entered), and of the list as on disk.
    void systemNameAdded(const std::string& name, std::vector<std::string> names);
    // The system named in the system box becomes current: its takeoff units.
    void loadSystem();

    // ---- entries ----
    // A blank or zero length ends the entries at this height: the length and
    // height boxes empty and the entries list hides. An area system then asks
    // for the next height (answers true); any other empties the system box
    // and the entries (answers false).
    bool lengthsEnded(UnitClass units);
    // The entry just added to the row goes into the entries list.
    void addLengthsEntry(UnitClass units);
    // Removes the row selected; answers false when none is.
    bool removeSelectedRow();
    // Paste: the rows and the height copied go into the boxes; answers false
    // when nothing was copied.
    bool pasteRows();
    // What Copy kept: the rows as their lines and the height; nothing when
    // nothing was copied.
    struct Copied {
        std::vector<std::string> rows;
        std::string height;
    };
    std::optional<Copied> copied() const;

private:
    void NameKeyPress(int& key);
    void SystemKeyPress(int& key);
    void HeightKeyPress(int& key);
    void LengthKeyPress(int& key);
    void CopyRowsClick();
    void ShowPlanClick();
    void InsertRowClick();

    Controls c_;
    NameList nameList_;
    Manner manner_;
    Steps steps_;
    RowsKept rowsKept_;
    forms::Var<bool> autoRoom_;
    bool deletePressed_ = false;  // a Delete pressed in this window, not yet released
    // The lists as this window last read or wrote them: a save applies the
    // change made since to the file as it is on disk (another copy of the
    // program may have changed it).
    // (the lists as read are shared with the boxes that show them)
    forms::Var<SharedLines> systemNames_;  // most recently used first
    forms::Var<SharedLines> systemNamesOnDisk_;
    forms::Var<std::vector<std::string>> copiedRows_;
    forms::Var<std::string> copiedHeight_;
    std::optional<project::Watch> watch_;
};

// Enter pressed: the key is dropped and true answered.
bool enterPressed(int& key);

// The plan viewer's drawing mode (0 none, 1 lengths, 2 counts), when a plan is shown.
void setPlanDrawMode(int mode);

}  // namespace brevan
