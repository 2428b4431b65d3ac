#pragma once
// What the open area and the open room have in common: a list of names in
// the project's folder ("ATOs/Areas.brevan", "Rooms/Rooms.brevan"), and
// one of them open, its file ("ATOs/<area>.ato", "Rooms/<room>.rfs") as
// this copy last read or wrote it. Each change goes through the document's
// one door (see Document::edit): made to the file as it stands on disk
// under the folder's lock (another copy of the program may have changed
// it), held only once written, then told.
//
// A Kind names what differs between the two: the row type and what is held
// of an open file, the edit and its answers, the list's and the file's read
// and change functions, the folder and the extension, the reader fed with
// what was written and the two notices. open_area.h and open_room.h give
// the two kinds; the members are in open_rows_members.h, for the two .cpp
// files that instantiate them.
#include <string>
#include <string_view>
#include <vector>

#include "model/project/project_notices.h"
#include "model/takeoff/takeoff_files.h"
#include "platform/files/list_change.h"

namespace brevan::project {

class Document;

template <class Kind>
class OpenRows {
public:
    OpenRows(const OpenRows&) = delete;
    OpenRows& operator=(const OpenRows&) = delete;

    // ---- the list (nothing read or written without a project open) ----
    // The list read: it becomes the list as last read, the base of the next
    // change.
    takeoff::ListLoad readList();
    // The list as this copy last read or wrote it ("" entries none).
    const std::vector<std::string>& list() const { return list_; }
    // The list changed from list() to mine, made to the file as it stands
    // (another copy may have changed it); once written, list() is the list
    // as written, and observers hear the list's notice. A change that leaves
    // the list as on disk writes nothing and tells nothing (list() is then
    // the list on disk); one that fails leaves list() as it was.
    files::ListUpdate changeList(const std::vector<std::string>& mine);

    // ---- the one open ----
    const std::string& name() const { return name_; }
    // Reads its file: what it holds becomes the one open's (nothing when
    // the file cannot be opened: a new one has no file yet). Nothing is
    // told: nothing changed on disk.
    typename Kind::Opened open(std::string_view name);
    // None open, nothing of it held (nothing is saved).
    void close() {
        name_.clear();
        held_ = {};
    }
    // Another project (or none) is open: nothing of the last one is held.
    void projectChanged() {
        close();
        list_.clear();
    }

protected:
    explicit OpenRows(Document& document) : document_(document) {}
    ~OpenRows() = default;

    // What is held of the one open, as its file holds it.
    const typename Kind::Held& held() const { return held_; }
    // The change made to the open file as it stands, through the document's
    // door: once written, what is held is what the file holds, the reader
    // is fed the file's lines and observers hear the rows' notice with the
    // name. A save that fails changes nothing held, tells nothing and
    // answers the file it tried. With none open (Kind::noneOpen) nothing is
    // written and nothing told: the change is held as this copy alone makes
    // it (Kind::alone), with the path empty. Saved::row: where the row
    // changed or added stands.
    Saved change(const typename Kind::Edit& edit);

private:
    Document& document_;
    std::vector<std::string> list_;  // the list as last read or written
    std::string name_;
    typename Kind::Held held_;
};

}  // namespace brevan::project
