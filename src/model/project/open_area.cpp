// The area open in the takeoff by areas: its rows as on disk, each change
// written at once.
#include <utility>

#include "model/project/project_document.h"
#include "model/takeoff/area_files.h"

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

Saved Document::writeArea(std::vector<takeoff::AreaRow> rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (takeoff::AreaRow& row : rows) {
        lines.push_back(takeoff::areaRowText(row));
        row = takeoff::parseAreaRow(lines.back());
    }
    // The rows change before the observers hear of them, back again when
    // the file could not be written.
    std::vector<takeoff::AreaRow> before = std::exchange(area_.rows, std::move(rows));
    if (area_.name.empty()) return Saved{};
    Saved saved = saveArea(area_.name, lines);
    if (!saved.ok()) area_.rows = std::move(before);
    return saved;
}

Saved Document::saveOpenArea() { return writeArea(area_.rows); }

Saved Document::setAreaRow(std::size_t i, const takeoff::AreaRow& row) {
    if (i >= area_.rows.size()) return Saved{};
    std::vector<takeoff::AreaRow> rows = area_.rows;
    rows[i] = row;
    return writeArea(std::move(rows));
}

Saved Document::insertAreaRow(std::size_t i, const takeoff::AreaRow& row) {
    if (i > area_.rows.size()) return Saved{};
    std::vector<takeoff::AreaRow> rows = area_.rows;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), row);
    return writeArea(std::move(rows));
}

Saved Document::appendAreaRow(const takeoff::AreaRow& row) { return insertAreaRow(area_.rows.size(), row); }

Saved Document::removeAreaRow(std::size_t i) {
    if (i >= area_.rows.size()) return Saved{};
    std::vector<takeoff::AreaRow> rows = area_.rows;
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
    return writeArea(std::move(rows));
}

Saved Document::replaceAreaRows(const std::vector<takeoff::AreaRow>& rows) { return writeArea(rows); }

}  // namespace brevan::project
