// The open project's bottom-line items and price adjustment, read and saved
// in its folder and told through the document's notices.
#include "model/project/bottom_line_files.h"

#include <optional>

#include "model/project/project_document.h"
#include "model/takeoff/bottom_line.h"

namespace brevan::project {

takeoff::ListLoad BottomLine::readItems() const {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    if (project) return takeoff::readProjectItems(*project);
    takeoff::ListLoad none;
    none.openCode = files::kBadFileName;
    return none;
}

takeoff::AdjustmentLoad BottomLine::readAdjustment() const {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    return project ? takeoff::readAdjustment(*project) : takeoff::readAdjustmentFile(std::nullopt);
}

files::ListUpdate BottomLine::changeItems(const std::vector<std::string>& base, const std::vector<std::string>& mine) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    if (!project) return files::ListUpdate{files::kBadFileName, mine, false};
    files::ListUpdate update = takeoff::changeProjectItems(*project, base, mine);
    if (update.written) document_.tell(Change::Items);
    return update;
}

Saved BottomLine::saveAdjustment(std::string_view amount) {
    return document_.edit(
        "Adjustment.brevan", Change::Adjustment, {},
        [&](const ProjectFolder& project) {
            return Document::Written{takeoff::saveAdjustment(project, amount), takeoff::adjustmentPath(project)};
        },
        {});
}

}  // namespace brevan::project
