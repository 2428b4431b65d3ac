// The room open in the room finish schedule: its height and lines as on
// disk, each change made to the file as it stands (another copy may have
// changed it) and written at once; and the room list.
#include "model/project/open_room.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/text.h"
#include "model/project/open_rows_members.h"
#include "model/takeoff/room_files.h"
#include "model/takeoff/shared_rows.h"

namespace brevan::project {

// This explicit instantiation pairs with the extern template in open_room.h, compiling the
// OpenRows members once for rooms.
template class OpenRows<RoomRows>;

// Unlike an area, a name of only whitespace also counts as no room open.
bool RoomRows::noneOpen(const std::string& name) { return isBlank(name); }

// Without a project, nothing is read and the code is kBadFileName. held is touched only when a
// room was found, so a missing file leaves held as it was, and found reports the same test.
RoomOpened RoomRows::read(const std::optional<ProjectFolder>& project, std::string_view name, Held& held) {
    takeoff::RoomLoad read;
    if (project)
        read = takeoff::readRoomFile(*project, name);
    else
        read.code = files::kBadFileName;
    if (read.room) {
        held.height = std::move(read.room->height);
        held.lines = takeoff::parseRoomLines(read.room->rows);
    }
    return RoomOpened{read.room.has_value(), read.code};
}

// This rebuilds the file the held lines would make, with the edit's height and with lines whose
// text is empty left out, and then edits the lines against it as though it were on disk.
takeoff::RoomEdited RoomRows::alone(const Edit& edit, const Held& held) {
    takeoff::RoomFile file{edit.height, {}};
    for (const takeoff::RoomLine& line : held.lines)
        if (std::string text = takeoff::roomLineText(line); !text.empty()) file.rows.push_back(std::move(text));
    return takeoff::editRoomLines(edit, held.lines, file);
}

// The room's own wrapper hands only held.lines to changeRoomFile, since the height travels in the
// edit.
takeoff::RoomFileUpdate RoomRows::changeFile(const ProjectFolder& project, std::string_view name, const Edit& edit,
                                             const Held& held) {
    return takeoff::changeRoomFile(project, name, edit, held.lines);
}

// An edit of kind None at position 0 changes no line, so only the height is saved.
Saved OpenRoom::setHeight(std::string_view height) {
    return change(takeoff::RoomEdit{takeoff::RowEditKind::None, 0, {}, {}, {}, std::string(height)});
}

// An index out of range still saves the height given, through setHeight, rather than doing
// nothing.
Saved OpenRoom::setLine(std::size_t at, takeoff::RoomLine line, std::string_view height) {
    if (at >= lines().size()) return setHeight(height);
    return change(takeoff::RoomEdit{takeoff::RowEditKind::Set, at, std::move(line), {}, {}, std::string(height)});
}

// An index out of range returns a default Saved, and unlike setLine the height is not saved
// either.
Saved OpenRoom::enterQuantity(std::size_t at, takeoff::RoomEntry entry, std::string_view height) {
    if (at >= lines().size()) return Saved{};
    return change(takeoff::RoomEdit{takeoff::RowEditKind::Entry, at, {}, std::move(entry), {}, std::string(height)});
}

// The position is clamped to the line count: at 7 with 3 lines inserts at 3, which appends.
Saved OpenRoom::insertLine(std::size_t at, takeoff::RoomLine line, std::string_view height) {
    return change(takeoff::RoomEdit{
        takeoff::RowEditKind::Insert, std::min(at, lines().size()), std::move(line), {}, {}, std::string(height)});
}

Saved OpenRoom::appendLine(takeoff::RoomLine line, std::string_view height) {
    return insertLine(lines().size(), std::move(line), height);
}

// As with setLine, an index out of range saves only the height.
Saved OpenRoom::removeLine(std::size_t at, std::string_view height) {
    if (at >= lines().size()) return setHeight(height);
    return change(takeoff::RoomEdit{takeoff::RowEditKind::Remove, at, {}, {}, {}, std::string(height)});
}

// A Whole edit replaces every line and ignores the position of 0.
Saved OpenRoom::replaceLines(std::vector<takeoff::RoomLine> lines, std::string_view height) {
    return change(takeoff::RoomEdit{takeoff::RowEditKind::Whole, 0, {}, {}, std::move(lines), std::string(height)});
}

}  // namespace brevan::project
