#include "model/project/project_document.h"

#include <algorithm>
#include <optional>

#include "common/text.h"
#include "model/takeoff/adjustment.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/bottom_line.h"
#include "model/takeoff/room_files.h"

namespace brevan::project {

void Document::setId(std::string id) {
    if (id == id_) return;
    id_ = std::move(id);
    room_ = Room{};  // a room belongs to its project
    closeArea();
    tell(id_.empty() ? Change::Closed : Change::Opened);
}

void Document::setPlan(const PlanState& plan) {
    if (plan == plan_) return;
    plan_ = plan;
    tell(Change::PlanView);
}

std::size_t Document::observe(Observer observer) {
    observers_.emplace_back(nextKey_, std::move(observer));
    return nextKey_++;
}

void Document::forget(std::size_t key) {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [key](const auto& o) { return o.first == key; }),
        observers_.end());
}

void Document::tell(Change what, std::string_view name) {
    const Notice notice{what, std::string(name)};
    // An observer may add or remove observers: the ones of this moment hear it.
    const auto now = observers_;
    for (const auto& [key, observer] : now) observer(notice);
}

std::string Document::messagePath(std::string_view dataPath, std::string_view relative) const {
    std::string path(dataPath);
    path += "Projects/";
    path += id_;
    path += '/';
    path += relative;
    return path;
}

Saved Document::saveArea(std::string_view dataPath, std::string_view area, const std::vector<std::string>& rows) {
    const ErrorCode rc = takeoff::saveAreaFile(dataPath, id_, area, rows);
    if (rc == files::kOk) tell(Change::Area, area);
    const std::optional<std::string> path = takeoff::areaFilePath(dataPath, id_, area);
    return Saved{rc, path ? *path : messagePath(dataPath, "ATOs/" + std::string(area) + ".ato")};
}

files::ListUpdate Document::changeAreas(std::string_view dataPath, const std::vector<std::string>& base,
                                        const std::vector<std::string>& mine) {
    files::ListUpdate update = takeoff::changeAreasList(dataPath, id_, base, mine);
    if (update.written) tell(Change::AreaList);
    return update;
}

Saved Document::saveRoom(std::string_view dataPath, std::string_view room, std::string_view height,
                         const std::vector<std::string>& rows) {
    const ErrorCode rc = takeoff::saveRoomFile(dataPath, id_, room, height, rows);
    if (rc == files::kOk) tell(Change::Room, room);
    const std::optional<std::string> path = takeoff::roomFilePath(dataPath, id_, room);
    return Saved{rc, path ? *path : messagePath(dataPath, "Rooms/" + std::string(room) + ".rfs")};
}

RoomOpened Document::openRoom(std::string_view dataPath, std::string_view name) {
    takeoff::RoomLoad read = takeoff::readRoomFile(dataPath, id_, name);
    room_ = Room{std::string(name), {}, {}};
    if (read.room) {
        room_.height = std::move(read.room->height);
        room_.lines = takeoff::parseRoomLines(read.room->rows);
    }
    return RoomOpened{read.room.has_value(), read.code};
}

void Document::closeRoom() { room_ = Room{}; }

Saved Document::setRoomHeight(std::string_view dataPath, std::string_view height) {
    room_.height = std::string(height);
    if (isBlank(room_.name)) return Saved{};  // no room: nothing to save
    return saveRoom(dataPath, room_.name, room_.height, takeoff::roomLineTexts(room_.lines));
}

Saved Document::setRoomLine(std::string_view dataPath, std::size_t at, takeoff::RoomLine line,
                            std::string_view height) {
    if (at < room_.lines.size()) room_.lines[at] = std::move(line);
    return setRoomHeight(dataPath, height);
}

Saved Document::insertRoomLine(std::string_view dataPath, std::size_t at, takeoff::RoomLine line,
                               std::string_view height) {
    room_.lines.insert(room_.lines.begin() + static_cast<std::ptrdiff_t>(std::min(at, room_.lines.size())),
                       std::move(line));
    return setRoomHeight(dataPath, height);
}

Saved Document::appendRoomLine(std::string_view dataPath, takeoff::RoomLine line, std::string_view height) {
    return insertRoomLine(dataPath, room_.lines.size(), std::move(line), height);
}

Saved Document::removeRoomLine(std::string_view dataPath, std::size_t at, std::string_view height) {
    if (at < room_.lines.size()) room_.lines.erase(room_.lines.begin() + static_cast<std::ptrdiff_t>(at));
    return setRoomHeight(dataPath, height);
}

Saved Document::replaceRoomLines(std::string_view dataPath, std::vector<takeoff::RoomLine> lines,
                                 std::string_view height) {
    room_.lines = std::move(lines);
    return setRoomHeight(dataPath, height);
}

files::ListUpdate Document::changeRooms(std::string_view dataPath, const std::vector<std::string>& base,
                                        const std::vector<std::string>& mine) {
    files::ListUpdate update = takeoff::changeRoomsList(dataPath, id_, base, mine);
    if (update.written) tell(Change::RoomList);
    return update;
}

files::ListUpdate Document::changeItems(std::string_view dataPath, const std::vector<std::string>& base,
                                        const std::vector<std::string>& mine) {
    files::ListUpdate update = takeoff::changeProjectItems(dataPath, id_, base, mine);
    if (update.written) tell(Change::Items);
    return update;
}

Saved Document::saveAdjustment(std::string_view dataPath, std::string_view amount) {
    const ErrorCode rc = takeoff::saveAdjustment(dataPath, id_, amount);
    if (rc == files::kOk) tell(Change::Adjustment);
    const std::optional<std::string> path = takeoff::adjustmentPath(dataPath, id_);
    return Saved{rc, path ? *path : messagePath(dataPath, "Adjustment.brevan")};
}

ErrorCode Document::saveInformation(const std::string& path, const ProjectInfo& info) {
    const ErrorCode rc = writeProjectInfo(path, info);
    if (rc == files::kOk) tell(Change::Information);
    return rc;
}

Document& openProject() {
    static Document document;
    return document;
}

}  // namespace brevan::project
