// The area open in the takeoff by areas: its rows as on disk, each change
// made to the file as it stands (another copy may have changed it) and
// written at once; and the area list.
#include "model/project/open_area.h"

#include <optional>
#include <utility>

#include "model/project/open_rows_members.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/shared_rows.h"

namespace brevan::project {

// This explicit instantiation pairs with the extern template in open_area.h, so the OpenRows
// members from open_rows_members.h are compiled once, here.
template class OpenRows<AreaRows>;

// Parsed rows are appended to held, not assigned. Lines read before a failed read still become
// rows, and only the two codes are returned.
AreaLoad AreaRows::read(const std::optional<ProjectFolder>& project, std::string_view name, Held& held) {
    takeoff::ListLoad read = takeoff::readInFolder(
        project, [&](const ProjectFolder& folder) { return takeoff::readAreaFile(folder, name); });
    for (std::string& line : read.entries) held.push_back(takeoff::parseAreaRow(std::move(line)));
    return AreaLoad{read.openCode, read.readCode};
}

// The held rows serve as both the rows and the file base. Each result is then written as text and
// parsed back, so rows held without a project match what reading a saved file would give.
takeoff::AreaEdited AreaRows::alone(const Edit& edit, const Held& held) {
    takeoff::AreaEdited edited = takeoff::editAreaRows(edit, held, held);
    for (takeoff::AreaRow& row : edited.rows) row = takeoff::parseAreaRow(takeoff::areaRowText(row));
    return edited;
}

// An empty edit changes no row, so the change only brings the held rows to the file as it stands.
Saved OpenArea::save() { return change(takeoff::AreaEdit{}); }

// An index out of range returns a default Saved before any edit is built, so nothing is held or
// written.
Saved OpenArea::setRow(std::size_t i, const takeoff::AreaRow& row) {
    if (i >= rows().size()) return Saved{};
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Set, i, row, {}, {}});
}

Saved OpenArea::enterQuantity(std::size_t i, takeoff::AreaEntry entry) {
    if (i >= rows().size()) return Saved{};
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Entry, i, {}, std::move(entry), {}});
}

// Here i may equal the row count, which is how appendRow adds at the end.
Saved OpenArea::insertRow(std::size_t i, const takeoff::AreaRow& row) {
    if (i > rows().size()) return Saved{};
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Insert, i, row, {}, {}});
}

Saved OpenArea::appendRow(const takeoff::AreaRow& row) { return insertRow(rows().size(), row); }

Saved OpenArea::removeRow(std::size_t i) {
    if (i >= rows().size()) return Saved{};
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Remove, i, {}, {}, {}});
}

// A Whole edit ignores the index; 0 is only a placeholder position.
Saved OpenArea::replaceRows(const std::vector<takeoff::AreaRow>& rows) {
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Whole, 0, {}, {}, rows});
}

}  // namespace brevan::project
