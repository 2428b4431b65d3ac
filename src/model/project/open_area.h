#pragma once
// The open project's areas, as the takeoff by areas edits them: the area
// list, and the area open with its rows as on disk. The document holds it
// (openProject().area()); its changes are told through the document's
// notices (Area, AreaList), once the file is written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/project/open_rows.h"
#include "model/project/project_notices.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/project_reader.h"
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

// The area as OpenRows holds it (open_rows.h): its rows, in the project's
// "ATOs" folder. An area is open when it has a name.
struct AreaRows {
    using Held = std::vector<takeoff::AreaRow>;
    using Edit = takeoff::AreaEdit;
    using Edited = takeoff::AreaEdited;
    using FileUpdate = takeoff::AreaFileUpdate;
    using Opened = AreaLoad;
    static constexpr const char* kFolder = "ATOs";
    static constexpr const char* kListFile = "Areas.brevan";
    static constexpr const char* kExtension = ".ato";
    static constexpr Change kListChanged = Change::AreaList;
    static constexpr Change kRowsChanged = Change::Area;

    static constexpr auto readList = &takeoff::readAreasList;
    static constexpr auto changeList = &takeoff::changeAreasList;
    static constexpr auto listPath = &takeoff::areasListPath;
    static constexpr auto filePath = &takeoff::areaFilePath;
    static constexpr auto changeFile = &takeoff::changeAreaFile;
    static constexpr auto fed = &takeoff::ProjectReader::wroteArea;  // the reader handed what was written

    static bool noneOpen(const std::string& name) { return name.empty(); }
    // The file's rows into `held`: none when the file cannot be opened (a
    // new area has no file yet) or there is no project, the rows before a
    // read that failed.
    static AreaLoad read(const std::optional<ProjectFolder>& project, std::string_view name, Held& held);
    // The change made to the held rows alone, each row as its line reads
    // back.
    static Edited alone(const Edit& edit, const Held& held);
    static void take(Held& held, Edited&& edited) { held = std::move(edited.rows); }
};

extern template class OpenRows<AreaRows>;  // (open_area.cpp)

class OpenArea : public OpenRows<AreaRows> {
public:
    explicit OpenArea(Document& document) : OpenRows(document) {}

    // ---- the area list and any area's rows (nothing written without a
    // project open): readList, list, changeList (open_rows.h) ----

    // ---- the area open: name ("" when none is open), open, close,
    // projectChanged (open_rows.h) ----
    const std::vector<takeoff::AreaRow>& rows() const { return held(); }  // as on disk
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
};

}  // namespace brevan::project
