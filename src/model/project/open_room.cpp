// The room open in the room finish schedule: its height and lines as on
// disk, each change made to the file as it stands (another copy may have
// changed it) and written at once; and the room list.
#include "model/project/open_room.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/text.h"
#include "model/project/project_document.h"
#include "model/takeoff/room_files.h"
#include "model/takeoff/shared_rows.h"

namespace brevan::project {

takeoff::ListLoad OpenRoom::readList() {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    takeoff::ListLoad read;
    if (project)
        read = takeoff::readRoomsList(*project);
    else
        read.openCode = files::kBadFileName;
    list_ = read.entries;
    return read;
}

files::ListUpdate OpenRoom::changeList(const std::vector<std::string>& mine) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    if (!project) return files::ListUpdate{files::kBadFileName, mine, false};
    files::ListUpdate update = takeoff::changeRoomsList(*project, list_, mine);
    if (update.code == files::kOk) list_ = update.entries;
    if (update.written) document_.tell(Change::RoomList);
    return update;
}

RoomOpened OpenRoom::open(std::string_view name) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    takeoff::RoomLoad read;
    if (project)
        read = takeoff::readRoomFile(*project, name);
    else
        read.code = files::kBadFileName;
    name_ = std::string(name);
    height_.clear();
    lines_.clear();
    if (read.room) {
        height_ = std::move(read.room->height);
        lines_ = takeoff::parseRoomLines(read.room->rows);
    }
    return RoomOpened{read.room.has_value(), read.code};
}

void OpenRoom::close() {
    name_.clear();
    height_.clear();
    lines_.clear();
}

takeoff::RoomEdited OpenRoom::alone(const takeoff::RoomEdit& edit) const {
    takeoff::RoomFile held{edit.height, {}};
    for (const takeoff::RoomLine& line : lines_)
        if (std::string text = takeoff::roomLineText(line); !text.empty()) held.rows.push_back(std::move(text));
    return takeoff::editRoomLines(edit, lines_, held);
}

Saved OpenRoom::change(const takeoff::RoomEdit& edit) {
    // With no room open nothing is saved: the change as this copy alone
    // makes it.
    if (isBlank(name_)) {
        takeoff::RoomEdited edited = alone(edit);
        height_ = std::move(edited.height);
        lines_ = std::move(edited.lines);
        return Saved{files::kOk, {}, edited.at};
    }
    const std::string file = "Rooms/" + name_ + ".rfs";
    takeoff::RoomFileUpdate update;
    Saved saved = document_.edit(
        file, Change::Room, name_,
        [&](const ProjectFolder& project) {
            update = takeoff::changeRoomFile(project, name_, edit, lines_);
            return Document::Written{update.code,
                                     takeoff::roomFilePath(project, name_).value_or(document_.messagePath(file))};
        },
        [&] {
            // The room as its file now holds it, before the observers hear of it.
            height_ = std::move(update.edited.height);
            lines_ = std::move(update.edited.lines);
            document_.reader().wroteRoom(name_, update.lines);
        });
    saved.row = update.edited.at;
    return saved;
}

Saved OpenRoom::setHeight(std::string_view height) {
    return change(takeoff::RoomEdit{takeoff::RowEditKind::None, 0, {}, {}, {}, std::string(height)});
}

Saved OpenRoom::setLine(std::size_t at, takeoff::RoomLine line, std::string_view height) {
    if (at >= lines_.size()) return setHeight(height);
    return change(takeoff::RoomEdit{takeoff::RowEditKind::Set, at, std::move(line), {}, {}, std::string(height)});
}

Saved OpenRoom::enterQuantity(std::size_t at, takeoff::RoomEntry entry, std::string_view height) {
    if (at >= lines_.size()) return Saved{};
    return change(takeoff::RoomEdit{takeoff::RowEditKind::Entry, at, {}, std::move(entry), {}, std::string(height)});
}

Saved OpenRoom::insertLine(std::size_t at, takeoff::RoomLine line, std::string_view height) {
    return change(takeoff::RoomEdit{
        takeoff::RowEditKind::Insert, std::min(at, lines_.size()), std::move(line), {}, {}, std::string(height)});
}

Saved OpenRoom::appendLine(takeoff::RoomLine line, std::string_view height) {
    return insertLine(lines_.size(), std::move(line), height);
}

Saved OpenRoom::removeLine(std::size_t at, std::string_view height) {
    if (at >= lines_.size()) return setHeight(height);
    return change(takeoff::RoomEdit{takeoff::RowEditKind::Remove, at, {}, {}, {}, std::string(height)});
}

Saved OpenRoom::replaceLines(std::vector<takeoff::RoomLine> lines, std::string_view height) {
    return change(takeoff::RoomEdit{takeoff::RowEditKind::Whole, 0, {}, {}, std::move(lines), std::string(height)});
}

}  // namespace brevan::project
