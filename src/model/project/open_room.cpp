// The room open in the room finish schedule: its height and lines as on
// disk, each change made to the file as it stands (another copy may have
// changed it) and written at once.
#include <algorithm>
#include <utility>

#include "common/text.h"
#include "model/project/project_document.h"
#include "model/takeoff/room_files.h"
#include "model/takeoff/shared_rows.h"

namespace brevan::project {

RoomOpened Document::openRoom(std::string_view name) {
    const std::optional<ProjectFolder> project = projectFolder();
    takeoff::RoomLoad read;
    if (project)
        read = takeoff::readRoomFile(*project, name);
    else
        read.code = files::kBadFileName;
    room_ = Room{std::string(name), {}, {}};
    if (read.room) {
        room_.height = std::move(read.room->height);
        room_.lines = takeoff::parseRoomLines(read.room->rows);
    }
    return RoomOpened{read.room.has_value(), read.code};
}

void Document::closeRoom() { room_ = Room{}; }

Saved Document::changeOpenRoom(const takeoff::RoomEdit& edit) {
    // The change as this copy alone makes it: what the room holds when
    // nothing could be saved (but an entry, which stays in its box).
    auto alone = [&] {
        takeoff::RoomFile held{edit.height, {}};
        for (const takeoff::RoomLine& line : room_.lines)
            if (std::string text = takeoff::roomLineText(line); !text.empty()) held.rows.push_back(std::move(text));
        return takeoff::editRoomLines(edit, room_.lines, held);
    };
    if (isBlank(room_.name)) {  // no room: nothing to save
        takeoff::RoomEdited edited = alone();
        room_.height = std::move(edited.height);
        room_.lines = std::move(edited.lines);
        return Saved{files::kOk, {}, edited.at};
    }
    const std::optional<ProjectFolder> project = projectFolder();
    takeoff::RoomFileUpdate update;
    if (project)
        update = takeoff::changeRoomFile(*project, room_.name, edit, room_.lines);
    else
        update.code = files::kBadFileName;
    const std::optional<std::string> path = project ? takeoff::roomFilePath(*project, room_.name) : std::nullopt;
    Saved saved{update.code, path ? *path : messagePath("Rooms/" + room_.name + ".rfs"), update.edited.at};
    if (!saved.ok()) {
        if (edit.kind == takeoff::RowEditKind::Entry) return saved;
        takeoff::RoomEdited edited = alone();
        room_.height = std::move(edited.height);
        room_.lines = std::move(edited.lines);
        return saved;
    }
    // The room as its file now holds it, before the observers hear of it.
    room_.height = std::move(update.edited.height);
    room_.lines = std::move(update.edited.lines);
    reader_.wroteRoom(room_.name, update.lines);
    tell(Change::Room, room_.name);
    return saved;
}

Saved Document::setRoomHeight(std::string_view height) {
    return changeOpenRoom(takeoff::RoomEdit{takeoff::RowEditKind::None, 0, {}, {}, {}, std::string(height)});
}

Saved Document::setRoomLine(std::size_t at, takeoff::RoomLine line, std::string_view height) {
    if (at >= room_.lines.size()) return setRoomHeight(height);
    return changeOpenRoom(
        takeoff::RoomEdit{takeoff::RowEditKind::Set, at, std::move(line), {}, {}, std::string(height)});
}

Saved Document::enterRoomQuantity(std::size_t at, takeoff::RoomEntry entry, std::string_view height) {
    if (at >= room_.lines.size()) return Saved{};
    return changeOpenRoom(
        takeoff::RoomEdit{takeoff::RowEditKind::Entry, at, {}, std::move(entry), {}, std::string(height)});
}

Saved Document::insertRoomLine(std::size_t at, takeoff::RoomLine line, std::string_view height) {
    return changeOpenRoom(takeoff::RoomEdit{
        takeoff::RowEditKind::Insert, std::min(at, room_.lines.size()), std::move(line), {}, {}, std::string(height)});
}

Saved Document::appendRoomLine(takeoff::RoomLine line, std::string_view height) {
    return insertRoomLine(room_.lines.size(), std::move(line), height);
}

Saved Document::removeRoomLine(std::size_t at, std::string_view height) {
    if (at >= room_.lines.size()) return setRoomHeight(height);
    return changeOpenRoom(takeoff::RoomEdit{takeoff::RowEditKind::Remove, at, {}, {}, {}, std::string(height)});
}

Saved Document::replaceRoomLines(std::vector<takeoff::RoomLine> lines, std::string_view height) {
    return changeOpenRoom(
        takeoff::RoomEdit{takeoff::RowEditKind::Whole, 0, {}, {}, std::move(lines), std::string(height)});
}

}  // namespace brevan::project
