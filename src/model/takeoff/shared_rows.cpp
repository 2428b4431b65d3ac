#include "model/takeoff/shared_rows.h"

#include <algorithm>
#include <utility>

#include "common/units.h"
#include "model/takeoff/area_files.h"
#include "platform/files/file_lock.h"

namespace brevan::takeoff {

namespace {

bool sameAreaRow(const AreaRow& a, const AreaRow& b) { return a.blank == b.blank && a.system == b.system; }

// A place kept open in the room (no line of its file; a line of blanks read
// from the file is a line).
bool keptOpen(const RoomLine& line) { return line.isOpenPlace() && line.asRead.empty(); }

bool sameRoomLine(const RoomLine& a, const RoomLine& b) {
    return !keptOpen(a) && !keptOpen(b) && a.system == b.system && a.surface == b.surface;
}

// The row of the file that held row i stands for: of the same kind, with as
// many of that kind before it. None when the file holds fewer.
template <class Row, class Same>
std::optional<std::size_t> counterpart(const std::vector<Row>& held, std::size_t i, const std::vector<Row>& onDisk,
                                       Same same) {
    if (i >= held.size()) return std::nullopt;
    std::size_t rank = 0;
    for (std::size_t k = 0; k < i; ++k)
        if (same(held[k], held[i])) ++rank;
    for (std::size_t k = 0; k < onDisk.size(); ++k)
        if (same(onDisk[k], held[i]) && rank-- == 0) return k;
    return std::nullopt;
}

// Where a row put in above held row i goes in the file: above that row's
// counterpart, else below the nearest row above it that the file still
// holds, else at the top; at the end for a row put in after the last.
template <class Row, class Same>
std::size_t placeAbove(const std::vector<Row>& held, std::size_t i, const std::vector<Row>& onDisk, Same same) {
    if (i >= held.size()) return onDisk.size();
    if (const std::optional<std::size_t> k = counterpart(held, i, onDisk, same)) return *k;
    for (std::size_t j = i; j-- > 0;)
        if (const std::optional<std::size_t> k = counterpart(held, j, onDisk, same)) return *k + 1;
    return 0;
}

// Rows added as one more whatever the file holds: Insert System's blank row,
// a place kept open.
bool alwaysAdded(const AreaRow& row) { return row.blank; }
bool alwaysAdded(const RoomLine& line) { return keptOpen(line); }

// The row of the file that a row added to the held rows already is: one of
// the same system (a room's line: system and surface) beyond those held.
template <class Row, class Same>
std::optional<std::size_t> sameAddition(const std::vector<Row>& held, const Row& row, const std::vector<Row>& onDisk,
                                        Same same) {
    if (alwaysAdded(row)) return std::nullopt;
    std::vector<Row> withRow = held;
    withRow.push_back(row);
    return counterpart(withRow, held.size(), onDisk, same);
}

// The row of the file that a change to held row i changes: its counterpart;
// a row the file no longer holds comes back at the end; a place held open
// (no row of the file) is filled where it stood.
template <class Row, class Same>
std::size_t placeOfChange(const std::vector<Row>& held, std::size_t i, std::vector<Row>& onDisk, Same same,
                          bool heldOpen) {
    if (const std::optional<std::size_t> k = counterpart(held, i, onDisk, same)) return *k;
    const std::size_t at = heldOpen ? placeAbove(held, i, onDisk, same) : onDisk.size();
    onDisk.insert(onDisk.begin() + static_cast<std::ptrdiff_t>(at), Row{});
    return at;
}

// The rows with one change made: Whole and None aside, alike for areas and
// rooms. `changed` makes the changed row from the file's row it replaces.
template <class Row, class Same, class Changed>
std::optional<std::size_t> editRows(RowEditKind kind, std::size_t at, const Row& row, const std::vector<Row>& held,
                                    std::vector<Row>& onDisk, Same same, bool heldOpen, Changed changed) {
    switch (kind) {
        case RowEditKind::Entry:
        case RowEditKind::Set: {
            if (at >= held.size()) return std::nullopt;
            const std::size_t k = placeOfChange(held, at, onDisk, same, heldOpen);
            onDisk[k] = kind == RowEditKind::Entry ? changed(onDisk[k]) : row;
            return k;
        }
        case RowEditKind::Insert: {
            // A system's row the other copy added meanwhile is not added twice.
            if (const std::optional<std::size_t> k = sameAddition(held, row, onDisk, same)) return *k;
            const std::size_t k = placeAbove(held, at, onDisk, same);
            onDisk.insert(onDisk.begin() + static_cast<std::ptrdiff_t>(k), row);
            return k;
        }
        case RowEditKind::Remove:
            if (const std::optional<std::size_t> k = counterpart(held, at, onDisk, same))
                onDisk.erase(onDisk.begin() + static_cast<std::ptrdiff_t>(*k));
            return std::nullopt;
        case RowEditKind::None:
        case RowEditKind::Whole:
            break;
    }
    return std::nullopt;
}

}  // namespace

FileBeforeChange fileBeforeChange(ErrorCode openCode, ErrorCode readCode) {
    if (openCode == files::kFileNotFound || openCode == files::kPathNotFound) return FileBeforeChange::Missing;
    if (openCode != files::kOk) return FileBeforeChange::Refused;
    if (readCode == files::kOk || readCode == files::kInputPastEnd) return FileBeforeChange::Read;
    return FileBeforeChange::Refused;
}

AreaEdited editAreaRows(const AreaEdit& edit, const std::vector<AreaRow>& held, std::vector<AreaRow> onDisk) {
    if (edit.kind == RowEditKind::Whole) return AreaEdited{edit.rows, std::nullopt};
    const bool heldOpen = false;  // an area's blank row is a row of its file
    auto entered = [&](const AreaRow& inFile) {
        const AreaEntry& e = edit.entry;
        const double quantity = areaTakeoffQuantity(unitClass(e.units), inFile.quantity, e.entry, e.height);
        return makeAreaRow(e.system, quantity, e.units);
    };
    const std::optional<std::size_t> at =
        editRows(edit.kind, edit.at, edit.row, held, onDisk, sameAreaRow, heldOpen, entered);
    return AreaEdited{std::move(onDisk), at};
}

AreaFileUpdate changeAreaFile(const ProjectFolder& folder, std::string_view area, const AreaEdit& edit,
                              const std::vector<AreaRow>& held) {
    AreaFileUpdate update;
    const std::optional<std::string> path = areaFilePath(folder, area);
    if (!path) {
        update.code = files::kBadFileName;
        return update;
    }
    files::FolderLock lock;
    if ((update.code = lock.lock(*path))) return update;
    ListLoad read = readAreaFile(folder, area);
    const FileBeforeChange before = fileBeforeChange(read.openCode, read.readCode);
    if (before == FileBeforeChange::Refused) {
        update.code = read.code();
        return update;
    }
    // A file that is not there holds nothing another copy wrote (a copy
    // that removes every row writes the file empty): the rows held stand.
    std::vector<AreaRow> onDisk;
    if (before == FileBeforeChange::Missing) onDisk = held;
    onDisk.reserve(read.entries.size() + 1);
    for (std::string& line : read.entries) onDisk.push_back(parseAreaRow(std::move(line)));
    files::readWritePause();
    update.edited = editAreaRows(edit, held, std::move(onDisk));
    // Each row as its line reads back.
    update.lines.reserve(update.edited.rows.size());
    for (AreaRow& row : update.edited.rows) {
        update.lines.push_back(areaRowText(row));
        row = parseAreaRow(update.lines.back());
    }
    update.code = saveAreaFile(folder, area, update.lines);
    return update;
}

RoomEdited editRoomLines(const RoomEdit& edit, const std::vector<RoomLine>& held, const RoomFile& onDisk) {
    RoomEdited edited{edit.height, {}, std::nullopt};
    if (edit.kind == RowEditKind::Whole) {
        edited.lines = edit.lines;
        return edited;
    }
    std::vector<RoomLine> lines = parseRoomLines(onDisk.rows);
    // The lines as this copy alone would have them, for its places kept open.
    std::vector<RoomLine> mine = held;
    const bool heldOpen = edit.at < held.size() && keptOpen(held[edit.at]);
    switch (edit.kind) {
        case RowEditKind::Entry:
        case RowEditKind::Set:
            if (edit.at < mine.size())
                mine[edit.at] = edit.kind == RowEditKind::Set
                                    ? edit.line
                                    : roomLine(edit.entry.system, edit.entry.surface, "0", edit.entry.units);
            break;
        case RowEditKind::Insert:
            mine.insert(mine.begin() + static_cast<std::ptrdiff_t>(std::min(edit.at, mine.size())), edit.line);
            break;
        case RowEditKind::Remove:
            if (edit.at < mine.size()) mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(edit.at));
            break;
        case RowEditKind::None:
        case RowEditKind::Whole:
            break;
    }
    std::optional<std::size_t> at;
    if (!(edit.kind == RowEditKind::Insert && keptOpen(edit.line))) {
        auto entered = [&](const RoomLine& inFile) {
            const RoomEntry& e = edit.entry;
            const double quantity = roomTakeoffQuantity(unitClass(e.units), inFile.quantity, e.entry, e.height);
            return roomLine(e.system, e.surface, roomQuantityText(quantity), e.units);
        };
        at = editRows(edit.kind, edit.at, edit.line, held, lines, sameRoomLine, heldOpen, entered);
    }
    // A line set to a place kept open is no line of the file.
    auto open = [](const RoomLine& l) { return keptOpen(l); };
    if (at && keptOpen(lines[*at])) at.reset();
    if (at)
        *at -= static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(*at), open));
    lines.erase(std::remove_if(lines.begin(), lines.end(), open), lines.end());
    // This copy's places kept open, where they stand among its lines.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!keptOpen(mine[i])) continue;
        const std::size_t place = std::min(i, lines.size());
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), RoomLine{});
        if (at && place <= *at) ++*at;
    }
    edited.lines = std::move(lines);
    edited.at = at;
    return edited;
}

RoomFileUpdate changeRoomFile(const ProjectFolder& folder, std::string_view room, const RoomEdit& edit,
                              const std::vector<RoomLine>& held) {
    RoomFileUpdate update;
    const std::optional<std::string> path = roomFilePath(folder, room);
    if (!path) {
        update.code = files::kBadFileName;
        return update;
    }
    files::FolderLock lock;
    if ((update.code = lock.lock(*path))) return update;
    RoomLoad read = readRoomFile(path);
    // Without a room the code is the open's, with one the read's.
    const FileBeforeChange before =
        read.room ? fileBeforeChange(files::kOk, read.code) : fileBeforeChange(read.code, files::kOk);
    if (before == FileBeforeChange::Refused) {
        update.code = read.code;
        return update;
    }
    // A file that is not there: the lines held stand (see changeAreaFile).
    RoomFile onDisk;
    if (read.room) {  // read (a missing file gives none)
        onDisk = std::move(*read.room);
    } else {
        for (const RoomLine& line : held)
            if (std::string text = roomLineText(line); !text.empty()) onDisk.rows.push_back(std::move(text));
    }
    files::readWritePause();
    update.edited = editRoomLines(edit, held, onDisk);
    const std::vector<std::string> rows = roomLineTexts(update.edited.lines);
    update.lines = roomFileLines(update.edited.height, rows);
    update.code = saveRoomFile(folder, room, update.edited.height, rows);
    return update;
}

}  // namespace brevan::takeoff
