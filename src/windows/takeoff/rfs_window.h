#pragma once
// The room finish schedule ("Room Finish Schedule"): in entry mode the
// project's rooms with their finish lines (a system on a surface) and the
// room height; in the takeoff walk, every line of every room measured in
// turn (lengths, counts, lengths at the room height, ceilings and floors
// by their width).
#include <string>
#include <vector>

#include "platform/forms/window.h"
#include "model/project/project_document.h"
#include "model/takeoff/room_files.h"
#include "windows/takeoff/takeoff_entry_panel.h"

namespace brevan {

class RFSForm : public forms::Window {
public:
    RFSForm();

    forms::Label RoomLabel{*this, "RoomLabel"};
    forms::TextBox Room{*this, "Room"};  // the room's name, also its file name
    forms::Label RoomHint{*this, "RoomHint"};
    forms::Label DescriptionLabel{*this, "DescriptionLabel"};
    forms::TextBox Description{*this, "Description"};  // the line's system
    forms::Label DescriptionHint{*this, "DescriptionHint"};
    forms::Label AreaLabel{*this, "AreaLabel"};
    forms::TextBox Area{*this, "Area"};  // the line's surface
    forms::Label UnitsLabel{*this, "UnitsLabel"};
    forms::TextBox Units{*this, "Units"};  // the system's takeoff units, read-only
    forms::Label HOWLabel{*this, "HOWLabel"};
    forms::TextBox How{*this, "How"};  // the room height (in the walk also a width)
    forms::Label HOW1Label{*this, "HOW1Label"};
    forms::Label LengthLabel{*this, "LengthLabel"};
    forms::TextBox Length{*this, "Length"};  // a length or count of the walk
    forms::Label LengthHint{*this, "LengthHint"};
    forms::ListBox Lengths{*this, "Lengths"};                    // the entries made for the line (hidden)
    forms::ListBox RoomList{*this, "RoomList"};                  // shows the open room's lines
    forms::ListBox RoomsList{*this, "RoomsList"};                // drop-down of the project's rooms
    forms::ListBox DescriptionsList{*this, "DescriptionsList"};  // drop-down of the system names
    forms::ListBox AreaList{*this, "AreaList"};                  // drop-down of the surface names

    forms::Menu CopyRoom{*this, "CopyRoom", "&Copy Room"};
    forms::Menu PasteRoom{*this, "PasteRoom", "&Paste Room"};
    forms::Menu AutoRoom{*this, "AutoRoom", "&AutoRoom is OFF"};
    forms::Menu OST1{*this, "OST1", "&KVZ"};
    forms::Menu Exit{*this, "Exit", "E&xit"};
    forms::Menu RmsPopup{*this, "RmsPopup", "RmsPopup"};
    forms::Menu RmsDelete{RmsPopup, "RmsDelete", "Delete Room"};
    forms::Menu RmsCancel{RmsPopup, "RmsCancel", "Cancel"};
    forms::Menu RmList{*this, "RmList", "RmList"};
    forms::Menu RmListDelete{RmList, "RmListDelete", "Delete Description"};
    forms::Menu RmListInsert{RmList, "RmListInsert", "Insert Description"};
    forms::Menu RmListCancel{RmList, "RmListCancel", "Cancel"};

    // The window's mode: entry, or the takeoff walk.
    takeoff::ScheduleMode Flag() const { return flag_.get(); }
    void SetFlag(takeoff::ScheduleMode mode) { flag_ = mode; }
    // AutoRoom on or off; the menu's caption says which.
    void SetAutoRoom(bool on) { entry_.setAutoRoom(on); }

    void Init();
    // Empties the boxes and the room's lines: every command starts afresh,
    // never from the rooms of another project or an unfinished walk.
    void Clear();
    // A command starts on the window loaded before it: "Enter pricing
    // information first." is said once a command (the window's load and
    // its show both look for the system names).
    void NewCommand() { pricingAsked_ = false; }
    void LoadDescriptions();
    void LoadRooms() { entry_.loadNames(); }
    // Entry of rooms: no automatic room, the check box shown, the room box focused.
    void StartEntry();
    // The walk of the rooms: set up before the window shows, then begun
    // (rooms read, none selected, quantities taken off).
    void PrepareWalk();
    void BeginWalk(bool focusRoom);
    void LoadRoom();
    void SaveRoom();
    void LoadAreas();
    void SaveAreas();
    // The walk's step to the next line, the next room, or its end.
    void EstimateRFS();

    // A measurement from the plan, into the box its target names.
    void TakeMeasurement(const Measurement& measurement) { entry_.TakeMeasurement(measurement); }
    void FocusMeasurementBox(MeasurementTarget target) { entry_.FocusMeasurementBox(target); }

protected:
    void onLoad() override;
    void onActivate() override { Init(); }
    void onGotFocus() override { entry_.WindowGotFocus(); }
    void onKeyDown(int& keyCode, int) override { entry_.WindowKeyDown(keyCode); }
    void onKeyUp(int& keyCode, int) override { entry_.WindowKeyUp(keyCode); }
    void onDeactivate() override { entry_.WindowDeactivated(); }

private:
    void Layout();
    void Connect();
    // The handlers of the window's events.
    void RoomGotFocus();
    void RoomMouseMove(int buttons);
    void RoomEnter();
    void RoomPick();
    void DescriptionGotFocus();
    void DescriptionLostFocus();
    void DescriptionEnter();
    void SystemPick();
    void AreaGotFocus();
    void AreaEnter();
    void SurfacePick();
    void PlaceLine();
    void HowGotFocus();
    void HowEnter();
    void LineHandler();
    void LengthGotFocus();
    void LengthEnter();
    void PasteRoomClick();
    void ExitClick();
    void RmsDeleteClick();
    void RmListDeleteClick();
    void InsertOpenPlace(int at);
    // The open room's lines as the document holds them.
    const std::vector<takeoff::RoomLine>& Lines() const;
    int LineCount() const { return static_cast<int>(Lines().size()); }
    // The line selected in the list, or none.
    const takeoff::RoomLine* SelectedLine() const;
    // The list shows the document's lines, with this entry selected and the
    // top one shown.
    void ShowLines(int selected, int top);
    // After a change (the document's notice has shown the lines as the
    // room's file holds them): the line `selected` selected, silently, or
    // none.
    void SelectLine(int selected);
    // The room's height as the next save writes it; an empty height box
    // takes the height kept, unless told to stay as it is.
    std::string HeightToSave(bool fillEmptyBox = true);
    // A save that failed says so; a change held with no room open shows.
    void Report(const project::Saved& saved);

    TakeoffEntryPanel entry_;
    forms::Var<takeoff::ScheduleMode> flag_{*this, takeoff::ScheduleMode::None};
    forms::Var<bool> pricingAsked_{*this, false};  // said in this command
    forms::Var<std::string> copyHeight_{*this};    // the room height kept (from room to room with AutoRoom)
    // The surface names as this window last read or wrote them.
    forms::Var<SharedLines> surfacesOnDisk_{*this};
    forms::Var<int> currentRoomIndex_{*this, 0};
    forms::Var<int> currentLineIndex_{*this, 0};
    forms::Var<int> roomsTopIndex_{*this, 0};
    forms::Var<double> heightValue_{*this, 0.0};
};

}  // namespace brevan
