// The area open in the takeoff by areas: its rows as on disk, each change
// made to the file as it stands (another copy may have changed it) and
// written at once.
#include <utility>

#include "model/project/project_document.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/shared_rows.h"

namespace brevan::project {

Document::AreaLoad Document::openArea(std::string_view name) {
    const std::optional<ProjectFolder> project = projectFolder();
    takeoff::ListLoad read;
    if (project)
        read = takeoff::readAreaFile(*project, name);
    else
        read.openCode = files::kBadFileName;
    area_.name = std::string(name);
    area_.rows.clear();
    for (std::string& line : read.entries) area_.rows.push_back(takeoff::parseAreaRow(std::move(line)));
    return AreaLoad{read.openCode, read.readCode};
}

void Document::closeArea() { area_ = Area{}; }

Saved Document::changeOpenArea(const takeoff::AreaEdit& edit) {
    if (area_.name.empty()) {
        // Nothing to save: the rows change as this copy alone would have them.
        takeoff::AreaEdited edited = takeoff::editAreaRows(edit, area_.rows, area_.rows);
        for (takeoff::AreaRow& row : edited.rows) row = takeoff::parseAreaRow(takeoff::areaRowText(row));
        area_.rows = std::move(edited.rows);
        return Saved{files::kOk, {}, edited.at};
    }
    const std::optional<ProjectFolder> project = projectFolder();
    takeoff::AreaFileUpdate update;
    if (project)
        update = takeoff::changeAreaFile(*project, area_.name, edit, area_.rows);
    else
        update.code = files::kBadFileName;
    const std::optional<std::string> path = project ? takeoff::areaFilePath(*project, area_.name) : std::nullopt;
    Saved saved{update.code, path ? *path : messagePath("ATOs/" + area_.name + ".ato"), update.edited.at};
    // A change not written leaves the rows as they were.
    if (!saved.ok()) return saved;
    // The rows as the file now holds them, before the observers hear of them.
    area_.rows = std::move(update.edited.rows);
    reader_.wroteArea(area_.name, update.lines);
    tell(Change::Area, area_.name);
    return saved;
}

Saved Document::saveOpenArea() { return changeOpenArea(takeoff::AreaEdit{}); }

Saved Document::setAreaRow(std::size_t i, const takeoff::AreaRow& row) {
    if (i >= area_.rows.size()) return Saved{};
    return changeOpenArea(takeoff::AreaEdit{takeoff::RowEditKind::Set, i, row, {}, {}});
}

Saved Document::enterAreaQuantity(std::size_t i, takeoff::AreaEntry entry) {
    if (i >= area_.rows.size()) return Saved{};
    return changeOpenArea(takeoff::AreaEdit{takeoff::RowEditKind::Entry, i, {}, std::move(entry), {}});
}

Saved Document::insertAreaRow(std::size_t i, const takeoff::AreaRow& row) {
    if (i > area_.rows.size()) return Saved{};
    return changeOpenArea(takeoff::AreaEdit{takeoff::RowEditKind::Insert, i, row, {}, {}});
}

Saved Document::appendAreaRow(const takeoff::AreaRow& row) { return insertAreaRow(area_.rows.size(), row); }

Saved Document::removeAreaRow(std::size_t i) {
    if (i >= area_.rows.size()) return Saved{};
    return changeOpenArea(takeoff::AreaEdit{takeoff::RowEditKind::Remove, i, {}, {}, {}});
}

Saved Document::replaceAreaRows(const std::vector<takeoff::AreaRow>& rows) {
    return changeOpenArea(takeoff::AreaEdit{takeoff::RowEditKind::Whole, 0, {}, {}, rows});
}

}  // namespace brevan::project
