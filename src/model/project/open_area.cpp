// The area open in the takeoff by areas: its rows as on disk, each change
// made to the file as it stands (another copy may have changed it) and
// written at once; and the area list.
#include "model/project/open_area.h"

#include <optional>
#include <utility>

#include "model/project/project_document.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/shared_rows.h"

namespace brevan::project {

namespace {
takeoff::ListLoad nothingRead() {
    takeoff::ListLoad none;
    none.openCode = files::kBadFileName;
    return none;
}
}  // namespace

takeoff::ListLoad OpenArea::readList() {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    takeoff::ListLoad read = project ? takeoff::readAreasList(*project) : nothingRead();
    list_ = read.entries;
    return read;
}

files::ListUpdate OpenArea::changeList(const std::vector<std::string>& mine) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    if (!project) return files::ListUpdate{files::kBadFileName, mine, false};
    files::ListUpdate update = takeoff::changeAreasList(*project, list_, mine);
    if (update.code == files::kOk) list_ = update.entries;
    if (update.written) document_.tell(Change::AreaList);
    return update;
}

AreaLoad OpenArea::open(std::string_view name) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    takeoff::ListLoad read;
    if (project)
        read = takeoff::readAreaFile(*project, name);
    else
        read.openCode = files::kBadFileName;
    name_ = std::string(name);
    rows_.clear();
    for (std::string& line : read.entries) rows_.push_back(takeoff::parseAreaRow(std::move(line)));
    return AreaLoad{read.openCode, read.readCode};
}

void OpenArea::close() {
    name_.clear();
    rows_.clear();
}

Saved OpenArea::change(const takeoff::AreaEdit& edit) {
    if (name_.empty()) {
        // Nothing to save: the rows change as this copy alone would have them.
        takeoff::AreaEdited edited = takeoff::editAreaRows(edit, rows_, rows_);
        for (takeoff::AreaRow& row : edited.rows) row = takeoff::parseAreaRow(takeoff::areaRowText(row));
        rows_ = std::move(edited.rows);
        return Saved{files::kOk, {}, edited.at};
    }
    const std::string file = "ATOs/" + name_ + ".ato";
    takeoff::AreaFileUpdate update;
    Saved saved = document_.edit(
        file, Change::Area, name_,
        [&](const ProjectFolder& project) {
            update = takeoff::changeAreaFile(project, name_, edit, rows_);
            return Document::Written{update.code,
                                     takeoff::areaFilePath(project, name_).value_or(document_.messagePath(file))};
        },
        [&] {
            // The rows as the file now holds them, before the observers hear of them.
            rows_ = std::move(update.edited.rows);
            document_.reader().wroteArea(name_, update.lines);
        });
    saved.row = update.edited.at;
    return saved;
}

Saved OpenArea::save() { return change(takeoff::AreaEdit{}); }

Saved OpenArea::setRow(std::size_t i, const takeoff::AreaRow& row) {
    if (i >= rows_.size()) return Saved{};
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Set, i, row, {}, {}});
}

Saved OpenArea::enterQuantity(std::size_t i, takeoff::AreaEntry entry) {
    if (i >= rows_.size()) return Saved{};
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Entry, i, {}, std::move(entry), {}});
}

Saved OpenArea::insertRow(std::size_t i, const takeoff::AreaRow& row) {
    if (i > rows_.size()) return Saved{};
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Insert, i, row, {}, {}});
}

Saved OpenArea::appendRow(const takeoff::AreaRow& row) { return insertRow(rows_.size(), row); }

Saved OpenArea::removeRow(std::size_t i) {
    if (i >= rows_.size()) return Saved{};
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Remove, i, {}, {}, {}});
}

Saved OpenArea::replaceRows(const std::vector<takeoff::AreaRow>& rows) {
    return change(takeoff::AreaEdit{takeoff::RowEditKind::Whole, 0, {}, {}, rows});
}

}  // namespace brevan::project
