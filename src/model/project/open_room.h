#pragma once
// The open project's rooms, as the room finish schedule edits them: the room
// list, and the room open with its height line and lines as on disk. The
// document holds it (openProject().room()); its changes are told through
// the document's notices (Room, RoomList), once the file is written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/project/open_rows.h"
#include "model/project/project_notices.h"
#include "model/takeoff/room_files.h"
#include "model/takeoff/project_reader.h"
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

// What is held of the room open: its height line and lines, places kept
// open included.
struct RoomHeld {
    std::string height;
    std::vector<takeoff::RoomLine> lines;
};

// The room as OpenRows holds it (open_rows.h), in the project's "Rooms"
// folder. A room is open when its name is not blank.
struct RoomRows {
    using Held = RoomHeld;
    using Edit = takeoff::RoomEdit;
    using Edited = takeoff::RoomEdited;
    using FileUpdate = takeoff::RoomFileUpdate;
    using Opened = RoomOpened;
    static constexpr const char* kFolder = "Rooms";
    static constexpr const char* kListFile = "Rooms.brevan";
    static constexpr const char* kExtension = ".rfs";
    static constexpr Change kListChanged = Change::RoomList;
    static constexpr Change kRowsChanged = Change::Room;

    static constexpr auto readList = &takeoff::readRoomsList;
    static constexpr auto changeList = &takeoff::changeRoomsList;
    static constexpr auto listPath = &takeoff::roomsListPath;
    static constexpr auto filePath = &takeoff::roomFilePath;
    static constexpr auto fed = &takeoff::ProjectReader::wroteRoom;  // the reader handed what was written

    static bool noneOpen(const std::string& name);
    // The file's height and lines into `held` (empty lines left out).
    static RoomOpened read(const std::optional<ProjectFolder>& project, std::string_view name, Held& held);
    // The change made to the held lines alone, as to a file that holds them
    // (empty lines are never stored).
    static Edited alone(const Edit& edit, const Held& held);
    static FileUpdate changeFile(const ProjectFolder& project, std::string_view name, const Edit& edit,
                                 const Held& held);
    static void take(Held& held, Edited&& edited) {
        held.height = std::move(edited.height);
        held.lines = std::move(edited.lines);
    }
};

extern template class OpenRows<RoomRows>;  // (open_room.cpp)

class OpenRoom : public OpenRows<RoomRows> {
public:
    explicit OpenRoom(Document& document) : OpenRows(document) {}

    // ---- the room list and any room's rows (nothing written without a
    // project open): readList, list, changeList (open_rows.h) ----

    // ---- the room open: its name (also its file's; "" or blank when none
    // is open), open, close, projectChanged (open_rows.h); its height line
    // and lines, places kept open included ----
    const std::string& height() const { return held().height; }
    const std::vector<takeoff::RoomLine>& lines() const { return held().lines; }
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
};

}  // namespace brevan::project
