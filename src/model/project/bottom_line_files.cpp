// The open project's bottom-line items and price adjustment, read and saved
// in its folder and told through the document's notices.
#include "model/project/bottom_line_files.h"

#include <optional>

#include "model/project/project_document.h"
#include "model/takeoff/bottom_line.h"

namespace brevan::project {

// The entries read replace items_ whatever the open and read codes report, so this read becomes
// the base that changeItems compares mine against.
takeoff::ListLoad BottomLine::readItems() {
    takeoff::ListLoad read = takeoff::readInFolder(document_.projectFolder(), takeoff::readProjectItems);
    items_ = read.entries;
    return read;
}

// Without a project folder this still answers through readAdjustmentFile with no file, so callers
// always get an AdjustmentLoad to inspect rather than a special case.
takeoff::AdjustmentLoad BottomLine::readAdjustment() const {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    return project ? takeoff::readAdjustment(*project) : takeoff::readAdjustmentFile(std::nullopt);
}

// The starting value is what is returned when the write callback never runs: kBadFileName, mine as
// the entries and nothing written. The write callback changes the file from items_ to mine; the
// second callback moves the entries written into items_, and edit decides whether it runs.
files::ListUpdate BottomLine::changeItems(const std::vector<std::string>& mine) {
    files::ListUpdate update{files::kBadFileName, mine, false};  // (no project: nothing written)
    document_.edit(
        "oItems.brevan", Change::Items, {},
        [&](const ProjectFolder& project) {
            update = takeoff::changeProjectItems(project, items_, mine);
            return Document::Written{update.code, takeoff::projectItemsPath(project), update.written};
        },
        [&] { items_ = update.entries; });
    return update;
}

// The empty after-write callback means nothing here is held: the adjustment lives only in its
// file.
Saved BottomLine::saveAdjustment(std::string_view amount) {
    return document_.edit(
        "Adjustment.brevan", Change::Adjustment, {},
        [&](const ProjectFolder& project) {
            return Document::Written{takeoff::saveAdjustment(project, amount), takeoff::adjustmentPath(project)};
        },
        {});
}

}  // namespace brevan::project
