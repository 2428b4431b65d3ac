#pragma once
// The members of OpenRows (open_rows.h), for the .cpp file of each kind,
// which instantiates them (open_area.cpp, open_room.cpp): they go through
// the document, whose header holds both kinds.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "model/project/open_rows.h"
#include "model/project/project_document.h"

namespace brevan::project {

template <class Kind>
takeoff::ListLoad OpenRows<Kind>::readList() {
    takeoff::ListLoad read = takeoff::readInFolder(document_.projectFolder(), Kind::readList);
    list_ = read.entries;
    return read;
}

template <class Kind>
files::ListUpdate OpenRows<Kind>::changeList(const std::vector<std::string>& mine) {
    files::ListUpdate update{files::kBadFileName, mine, false};  // (no project: nothing written)
    document_.edit(
        std::string(Kind::kFolder) + "/" + Kind::kListFile, Kind::kListChanged, {},
        [&](const ProjectFolder& project) {
            update = Kind::changeList(project, list_, mine);
            return Document::Written{update.code, Kind::listPath(project), update.written};
        },
        [&] { list_ = update.entries; });
    return update;
}

template <class Kind>
typename Kind::Opened OpenRows<Kind>::open(std::string_view name) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    name_ = std::string(name);
    held_ = {};
    return Kind::read(project, name_, held_);
}

template <class Kind>
Saved OpenRows<Kind>::change(const typename Kind::Edit& edit) {
    if (Kind::noneOpen(name_)) {
        // Nothing to save, nothing on disk to tell of: the change as this
        // copy alone makes it.
        typename Kind::Edited edited = Kind::alone(edit, held_);
        const std::optional<std::size_t> at = edited.at;
        Kind::take(held_, std::move(edited));
        return Saved{files::kOk, {}, at};
    }
    const std::string file = std::string(Kind::kFolder) + "/" + name_ + Kind::kExtension;
    typename Kind::FileUpdate update;
    std::optional<std::size_t> at;
    Saved saved = document_.edit(
        file, Kind::kRowsChanged, name_,
        [&](const ProjectFolder& project) {
            update = Kind::changeFile(project, name_, edit, held_);
            at = update.edited.at;
            return Document::Written{update.code, Kind::filePath(project, name_).value_or(document_.messagePath(file))};
        },
        [&] {
            // What the file now holds, before the observers hear of it.
            Kind::take(held_, std::move(update.edited));
            (document_.reader().*Kind::fed)(name_, update.lines);
        });
    saved.row = at;
    return saved;
}

}  // namespace brevan::project
