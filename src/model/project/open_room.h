#pragma once
// The open project's rooms, as the room finish schedule edits them: the room
// list, and the room open with its height line and lines as on disk. The
// document holds it (openProject().room()); its changes are told through
// the document's notices (Room, RoomList), once the file is written.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/project/project_notices.h"
#include "model/takeoff/shared_rows.h"
#include "model/takeoff/takeoff_files.h"
#include "model/takeoff/takeoff_lines.h"
#include "platform/files/list_change.h"

namespace brevan::project {

class Document;

// What opening a room read: found when its file could be opened (a room
// without a file has no lines yet); the code of the last step that failed.
struct RoomOpened {
    bool found = false;
    ErrorCode code = files::kOk;
};

class OpenRoom {
public:
    explicit OpenRoom(Document& document) : document_(document) {}
    OpenRoom(const OpenRoom&) = delete;
    OpenRoom& operator=(const OpenRoom&) = delete;

    // ---- the room list and any room's rows (nothing written without a project open) ----
    // The list read: it becomes the list as last read, the base of the next
    // change.
    takeoff::ListLoad readList();
    // The list as this copy last read or wrote it ("" entries none).
    const std::vector<std::string>& list() const { return list_; }
    // The list changed from list() to mine, made to the file as it stands
    // (another copy may have changed it); once written, list() is the list
    // as written.
    files::ListUpdate changeList(const std::vector<std::string>& mine);

    // ---- the room open: its name (also its file's), height line and lines,
    // places kept open included ----
    const std::string& name() const { return name_; }  // "" (or blank) when no room is open
    const std::string& height() const { return height_; }
    const std::vector<takeoff::RoomLine>& lines() const { return lines_; }
    // Reads the room's file: its height and lines (empty lines left out).
    RoomOpened open(std::string_view name);
    // No room open (nothing is saved).
    void close();
    // Another project (or none) is open: nothing of the last one is held.
    void projectChanged() {
        close();
        list_.clear();
    }
    // Each change to the room is made to its file as it stands on disk,
    // under the folder's lock (another copy of the program may have changed
    // it: see takeoff/shared_rows.h), and saved at once: the height given
    // (the room's height as of the change) and the lines, places kept open
    // left out; the room then holds the lines as the file does, and
    // observers hear Room. An index out of range changes no line (an insert
    // there appends). With no room open the lines change and nothing is
    // saved. A failed save (the lock not had in time: kFileLocked) leaves
    // the lines as they were, as the area's rows, and answers the file it
    // tried.
    Saved setLine(std::size_t at, takeoff::RoomLine line, std::string_view height);
    // An entry of the walk into line `at`: the quantity the file holds for
    // that line plus this entry. A failed save changes nothing: the entry
    // stays where it was typed.
    Saved enterQuantity(std::size_t at, takeoff::RoomEntry entry, std::string_view height);
    Saved insertLine(std::size_t at, takeoff::RoomLine line, std::string_view height);
    Saved appendLine(takeoff::RoomLine line, std::string_view height);
    Saved removeLine(std::size_t at, std::string_view height);
    // Every line at once (a room pasted).
    Saved replaceLines(std::vector<takeoff::RoomLine> lines, std::string_view height);
    // The lines as they are, with this height.
    Saved setHeight(std::string_view height);

private:
    // The change made to the open room's file as it stands.
    Saved change(const takeoff::RoomEdit& edit);
    // The change as this copy alone makes it, held (nothing saved).
    takeoff::RoomEdited alone(const takeoff::RoomEdit& edit) const;

    Document& document_;
    std::vector<std::string> list_;  // the list as last read or written
    std::string name_;
    std::string height_;
    std::vector<takeoff::RoomLine> lines_;
};

}  // namespace brevan::project
