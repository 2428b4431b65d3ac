#pragma once
// The rows of an area or a room that several copies of the program take off
// into at once. A copy holds the rows as it last read or wrote them; its
// user's one change (an entry added to a row, a row set, inserted or
// removed, the rows pasted, a room's height) is applied to the file as it
// stands on disk, under its folder's lock: read again, changed, written
// whole. An entry adds its own quantity to the row as the file holds it, so
// what another copy entered meanwhile stays.
//
// A row of the file is the held row it stands for when it is of the same
// system (a room's line: the same system and surface) and has as many rows
// of that system before it: the first row of a system is the first one,
// wherever another copy has moved it. A row the other copy removed
// meanwhile comes back at the end when this copy changes it; a row the
// other copy added stays where it stands.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/takeoff/room_files.h"
#include "model/takeoff/takeoff_files.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan::takeoff {

// What a change does to the rows.
enum class RowEditKind {
    None,    // nothing: the rows as the file holds them (a room: with this height)
    Entry,   // a quantity entered into row `at`
    Set,     // row `at` becomes `row`
    Insert,  // `row` goes in above row `at` (at the end when `at` is the number of rows)
    Remove,  // row `at` goes
    Whole,   // the rows become `rows` (Paste)
};

// How an area's or a room's file, read again before a change, stands; one
// rule for both. A file that is not there (nor its folder) holds nothing
// another copy wrote: the rows held stand, and the change is made to them.
// A file read to its end is changed; a read past its end (an empty room
// file has no height line to read) left nothing of it unread, so it counts
// as read. Any other failure, to open the file or to read it, leaves it as
// it is, unwritten (the change answers that code).
enum class FileBeforeChange { Missing, Read, Refused };
FileBeforeChange fileBeforeChange(ErrorCode openCode, ErrorCode readCode);

// ---- an area's rows ----------------------------------------------------------
// An entry: the row takes `system` and `units` and, as its quantity, the
// takeoff by areas' sum of the quantity in the file and this entry (entry
// times height for area units).
struct AreaEntry {
    std::string system;
    std::string units;
    std::string entry;
    std::string height;
};
struct AreaEdit {
    RowEditKind kind = RowEditKind::None;
    std::size_t at = 0;
    AreaRow row;                // Set, Insert
    AreaEntry entry;            // Entry
    std::vector<AreaRow> rows;  // Whole
};
struct AreaEdited {
    std::vector<AreaRow> rows;      // the rows with the change made
    std::optional<std::size_t> at;  // where the row changed or added stands, if one did
};
// The change made to the rows on disk; `held` are the rows the change was
// made on (the edit's `at` is a place among them). Made on the held rows
// themselves, it is the change as this copy alone would make it.
AreaEdited editAreaRows(const AreaEdit& edit, const std::vector<AreaRow>& held, std::vector<AreaRow> onDisk);

// A change that went through the file: the code (kFileLocked when another
// copy kept the lock past the wait: then nothing was read or written), the
// rows as written and the lines of the file.
struct AreaFileUpdate {
    ErrorCode code = files::kOk;
    AreaEdited edited;
    std::vector<std::string> lines;
    bool ok() const { return code == files::kOk; }
};
// Under the lock of the area's folder: the area's file read again (a
// missing file has no rows; one that cannot be read whole is not written),
// the change made to it, the file written whole.
AreaFileUpdate changeAreaFile(const ProjectFolder& folder, std::string_view area, const AreaEdit& edit,
                              const std::vector<AreaRow>& held);

// ---- a room's lines ----------------------------------------------------------
// An entry in the walk: the line takes `system`, `surface` and `units` and,
// as its quantity, the walk's sum of the quantity in the file and this entry.
struct RoomEntry {
    std::string system;
    std::string surface;
    std::string units;
    std::string entry;
    std::string height;  // the height or width the entry is multiplied by (area units)
};
struct RoomEdit {
    RowEditKind kind = RowEditKind::None;
    std::size_t at = 0;
    RoomLine line;                // Set, Insert (a place kept open is this copy's alone)
    RoomEntry entry;              // Entry
    std::vector<RoomLine> lines;  // Whole
    std::string height;           // the room's height line, set by every change
};
struct RoomEdited {
    std::string height;
    // The lines with the change made, this copy's places kept open where
    // they stood among its lines.
    std::vector<RoomLine> lines;
    std::optional<std::size_t> at;
};
// The change made to the room's file as read (its lines hold no place kept
// open); `held` are the lines the change was made on, places kept open
// included.
RoomEdited editRoomLines(const RoomEdit& edit, const std::vector<RoomLine>& held, const RoomFile& onDisk);

struct RoomFileUpdate {
    ErrorCode code = files::kOk;
    RoomEdited edited;
    std::vector<std::string> lines;  // the file's lines, the height line first
    bool ok() const { return code == files::kOk; }
};
// Under the lock of the room's folder: the room's file read again, the
// change made to it, the file written whole.
RoomFileUpdate changeRoomFile(const ProjectFolder& folder, std::string_view room, const RoomEdit& edit,
                              const std::vector<RoomLine>& held);

}  // namespace brevan::takeoff
