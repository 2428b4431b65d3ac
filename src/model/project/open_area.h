#pragma once
// The open project's areas, as the takeoff by areas edits them: the area
// list, and the area open with its rows as on disk. The document holds it
// (openProject().area()); its changes are told through the document's
// notices (Area, AreaList), once the file is written.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/project/project_notices.h"
#include "model/takeoff/shared_rows.h"
#include "model/takeoff/takeoff_files.h"
#include "model/takeoff/takeoff_lines.h"
#include "platform/files/list_change.h"

namespace brevan::project {

class Document;

// What opening an area read.
struct AreaLoad {
    ErrorCode openCode = files::kOk;
    ErrorCode readCode = files::kOk;  // a read that failed after the open
    bool opened() const { return openCode == files::kOk; }
};

class OpenArea {
public:
    explicit OpenArea(Document& document) : document_(document) {}
    OpenArea(const OpenArea&) = delete;
    OpenArea& operator=(const OpenArea&) = delete;

    // ---- the area list and any area's rows (nothing written without a project open) ----
    // The list read: it becomes the list as last read, the base of the next
    // change.
    takeoff::ListLoad readList();
    // The list as this copy last read or wrote it ("" entries none).
    const std::vector<std::string>& list() const { return list_; }
    // The list changed from list() to mine, made to the file as it stands
    // (another copy may have changed it); once written, list() is the list
    // as written.
    files::ListUpdate changeList(const std::vector<std::string>& mine);

    // ---- the area open ----
    const std::string& name() const { return name_; }                    // "" when none is open
    const std::vector<takeoff::AreaRow>& rows() const { return rows_; }  // as on disk
    // Reads the area's file: its rows become the open area's; none when the
    // file cannot be opened (a new area has no file yet), the rows before a
    // read that failed. Nothing is told: nothing changed on disk.
    AreaLoad open(std::string_view name);
    // No area open, its rows gone (also when another project opens).
    void close();
    // Another project (or none) is open: nothing of the last one is held.
    void projectChanged() {
        close();
        list_.clear();
    }
    // Changes to the open area's rows, each made to the area's file as it
    // stands on disk, under the folder's lock (another copy of the program
    // may have changed it: see takeoff/shared_rows.h), and written at once;
    // the area then holds the rows as the file does, and observers hear Area
    // once the file is on disk. A row is kept as its line reads back (see
    // areaRowText). A save that fails (the lock not had in time: kFileLocked)
    // leaves the rows as they were and answers the file it tried. With no
    // area open the rows change and nothing is written; an index out of
    // range changes nothing.
    Saved save();  // the rows as the file holds them
    Saved setRow(std::size_t i, const takeoff::AreaRow& row);
    // An entry into row i: the quantity the file holds for that row plus
    // this entry.
    Saved enterQuantity(std::size_t i, takeoff::AreaEntry entry);
    Saved insertRow(std::size_t i, const takeoff::AreaRow& row);  // i up to the number of rows
    Saved appendRow(const takeoff::AreaRow& row);
    Saved removeRow(std::size_t i);
    Saved replaceRows(const std::vector<takeoff::AreaRow>& rows);  // Paste

private:
    // The change made to the open area's file as it stands.
    Saved change(const takeoff::AreaEdit& edit);

    Document& document_;
    std::vector<std::string> list_;  // the list as last read or written
    std::string name_;
    std::vector<takeoff::AreaRow> rows_;
};

}  // namespace brevan::project
