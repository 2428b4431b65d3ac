#pragma once
// The open project as one document: which project is open, and every change
// made to its files through it. Windows show it and write the user's edits
// into it; whatever depends on the project (the report shown, say) observes
// it instead of being called by each window that saves something.
//
// The document saves at each change, as the program always has, through the
// model savers of the takeoff and the project information, and tells its
// observers what changed once the file is written.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_paths.h"
#include "common/observers.h"
#include "model/app/project_info.h"
#include "model/pricing/markups.h"
#include "model/pricing/system_file.h"
#include "model/project/plan_state.h"
#include "model/project/project_store.h"
#include "platform/files/error_codes.h"
#include "platform/files/list_change.h"
#include "model/takeoff/adjustment.h"
#include "model/takeoff/project_reader.h"
#include "model/takeoff/shared_rows.h"
#include "model/takeoff/system_lookup.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan::project {

using files::ErrorCode;

// What a notice is about.
enum class Change {
    Opened,          // another project is open (or a new one is being made)
    Closed,          // no project is open
    Information,     // the project information was saved
    AreaList,        // an area was added, renamed or removed
    Area,            // an area's rows (name: the area)
    RoomList,        // a room was added or removed
    Room,            // a room's height and lines (name: the room)
    Items,           // the bottom-line items
    Adjustment,      // the price adjustment
    PlanView,        // the plan shown, its page, zoom or scale
    InformationSet,  // the information held changed unsaved (read, emptied, one field given; name: the field)
    Lock,            // the project was locked or unlocked
    Pasted,          // another project's files were copied over the open project's
};

// A save's outcome: its code, and the file it wrote or tried (named as the
// project's file would be even where a name cannot stand in a path), for the
// message of a save that failed.
struct Saved {
    ErrorCode code = files::kOk;
    std::string path;
    // A change to the open area's rows or the open room's lines: where the
    // row it changed or added now stands among them (another copy may have
    // moved it), if it made one.
    std::optional<std::size_t> row = std::nullopt;
    bool ok() const { return code == files::kOk; }
};

// The fields of the project information the main window edits.
enum class InfoField { Name, BidDate, Addenda, Phase, BidItems, Inclusions, Exclusions, Architect, Notes };
inline constexpr InfoField kInfoFields[] = {InfoField::Name,       InfoField::BidDate,   InfoField::Addenda,
                                            InfoField::Phase,      InfoField::BidItems,  InfoField::Inclusions,
                                            InfoField::Exclusions, InfoField::Architect, InfoField::Notes};
// The field's name, as a notice of InformationSet names it.
const char* infoFieldName(InfoField field);
// The field of a record.
std::string& infoField(ProjectInfo& info, InfoField field);
const std::string& infoField(const ProjectInfo& info, InfoField field);

struct Notice {
    Change what;
    std::string name;  // the area or room, where there is one
    // Another project is open, or none: what a window shows of the last one goes.
    bool projectChanged() const { return what == Change::Opened || what == Change::Closed; }
};

// The room open in the room finish schedule: its name (also its file's),
// its height line and its lines, places kept open included.
struct Room {
    std::string name;  // "" (or blank) when no room is open
    std::string height;
    std::vector<takeoff::RoomLine> lines;
};

// What opening a room read: found when its file could be opened (a room
// without a file has no lines yet); the code of the last step that failed.
struct RoomOpened {
    bool found = false;
    ErrorCode code = files::kOk;
};

// Observers (observe, forget) are called in the order they came, after the
// change is on disk.
class Document : public Observed<const Notice&> {
public:
    // ---- the data folder ----
    // The data folder the settings name (ending in a separator), the one
    // every file of the data folder and of the open project is read from and
    // written to. The program keeps it in step with the settings: a data
    // path taken by the settings' command is the folder of the next read or
    // save. The open project stays open and its files are looked for in the
    // new folder (nobody is told: the identifier is the same).
    const std::string& dataFolder() const { return dataFolder_; }
    void setDataFolder(std::string dataFolder);

    // ---- which project is open ----
    // What opening a project found of it.
    struct OpenRead {
        bool informationRead = false;  // its "JobNFO.brevan" was read
        bool folderMissing = false;    // its folder does not exist
        std::string folder;            // the folder looked for
    };
    // Opens the project of this identifier in this data folder (ending in a
    // separator; it becomes the data folder held), or none with an
    // identifier of "". Its information, lock flag and plan state are read first
    // (readInformation), then observers hear Opened, once; Closed for none,
    // and nothing when both stay. The area and room open belong to the
    // project they were opened in. listedName: see readInformation.
    OpenRead open(std::string dataFolder, std::string id, const std::optional<std::string>& listedName = std::nullopt);
    // The same in the data folder held (dataFolder()).
    OpenRead openHere(std::string id, const std::optional<std::string>& listedName = std::nullopt) {
        return open(dataFolder_, std::move(id), listedName);
    }
    void close() { open(dataFolder_, {}); }
    // A project being made (Create): its identifier is given, nothing is read
    // (it has no files yet); it is unlocked and has no plan, and the
    // information stays as held. Observers hear Opened when the identifier
    // changed (also for another number of the same new project).
    void create(std::string dataFolder, std::string id);
    void createHere(std::string id) { create(dataFolder_, std::move(id)); }
    // Reads the open project's information file, lock flag and plan state
    // again. Where the file cannot be read the fields are emptied (the bid
    // items carry over, as for a new project): another project's
    // information never stands for this one's; the plan shown stays, as it
    // does where the file records none. The name is the
    // project list's (listedName) where the list gives one that differs from
    // the file's. Observers hear InformationSet, PlanView and Lock for what
    // changed.
    OpenRead readInformation(const std::optional<std::string>& listedName = std::nullopt);
    // The open project's identifier ("" when none is open).
    const std::string& id() const { return id_; }
    bool isOpen() const { return !id_.empty(); }
    // The open project's folder: none when no project is open or its
    // identifier cannot name a folder of the data folder.
    std::optional<std::string> folder() const;
    // The same as the model's file functions take it.
    std::optional<ProjectFolder> projectFolder() const;
    // The folder of another project of the data folder (the one copied, to
    // paste it): none for an identifier that cannot name a folder.
    std::optional<std::string> folderOf(std::string_view id) const;

    // ---- the open project in the project store (the data folder's list,
    // numbering and folders; see project_store.h) ----
    // Makes the project being made (create) in the data folder: its entry,
    // number and folders. The identifier held stays; the caller makes the
    // one the store gave (taken) current.
    Creation createFiles(std::string_view name, std::string_view estimator, std::string_view date) const;
    // Stores the open project's identifier as the last number given.
    ErrorCode storeNumber() const;
    // Deletes the open project's folders and list entry (it stays open:
    // the caller clears it). What is typed for it is handed over first.
    Deletion deleteFiles();
    // Copies another project's files (from its folder) into the open
    // project's folder, the information file taking this project's
    // identifier and the name given (copyProjectFiles). Answers the files
    // that failed; without a folder of its own nothing is copied and the
    // folder looked for is the one that failed. What is typed for the
    // project is handed over first; observers hear Pasted once the files
    // are copied.
    std::vector<std::string> pasteFiles(const std::string& sourceFolder, std::string_view name);

    // Whether the open project is locked (its lock flag says "True"): the
    // commands that change it then say "Project is locked." and stop.
    bool locked() const { return locked_; }
    // Held only (as read or made), not saved.
    void setLocked(bool locked) { locked_ = locked; }
    // Reads the open project's lock flag again (false with none open);
    // observers hear Lock when it changed.
    void readLock();
    // Locks or unlocks the open project: the flag beside its folder is
    // written, then observers hear Lock. A save that fails changes nothing
    // and answers the file it tried.
    Saved lock(bool locked);

    // The project information: name, bid date, addenda, phase, bid items,
    // inclusions, exclusions, architect and notes (the identifier is id();
    // the plan fields are plan()). The main window shows it and hands its
    // boxes over when it saves them; observers hear InformationSet when it
    // changes without a save (read from the file, emptied, one field given).
    const ProjectInfo& information() const { return info_; }
    // The whole record (read from the project's file).
    void setInformation(const ProjectInfo& info);
    // One field (its name in the notice).
    void setInformation(InfoField field, std::string text);
    // Every field empty but the bid items, which carry over to the next project.
    void emptyInformation();

    // The plan shown: its location, page, zoom level and scale. The plan
    // window gives these commands as a plan opens, its page turns, a zoom
    // level or scale is chosen or entered; the project store as it loads the
    // project's information file; the project commands as they clear the
    // project. Each tells observers PlanView once when it changed something,
    // and nothing when it did not; the plan window shows what they tell.
    const PlanState& plan() const { return plan_; }
    void setPlanLocation(std::string path);
    void setPage(PlanPage page);
    void setPage(int number, int count) { setPage(PlanPage(number, count)); }
    void setZoom(ZoomLevel zoom);
    void setZoom(double level) { setZoom(ZoomLevel(level)); }
    void setScale(Scale scale);
    // Where the plan view showing the project's plan is scrolled.
    void setScroll(const std::array<double, 3>& scroll);
    // No plan, page or zoom level, and no scale: the scale's numbers go,
    // its unit label stays for the next plan.
    void clearPlan();

    // ---- what is typed for the open project and not yet taken ----
    // Before the open project changes (another opened, none, a new one
    // made, its files pasted over or deleted), every window that holds
    // what was typed for it and not yet taken hands it over, in one step,
    // while the project it was typed for is still the open one: what its
    // box saves when it is left is saved into that project, the rest is
    // dropped (the notices that follow refill the boxes). open, create,
    // pasteFiles and deleteFiles ask for it themselves; a window's
    // hand-over is registered for as long as it holds one (BeforeChange).
    ObserverList<>& handOvers() { return handOvers_; }
    // Every hand-over registered, in the order they came (once, however
    // many changes a hand-over itself sets off).
    void handOver();

    // ---- changes, each saved at once in the open project's folder ----
    Saved saveArea(std::string_view area, const std::vector<std::string>& rows);
    files::ListUpdate changeAreas(const std::vector<std::string>& base, const std::vector<std::string>& mine);
    Saved saveRoom(std::string_view room, std::string_view height, const std::vector<std::string>& rows);
    files::ListUpdate changeRooms(const std::vector<std::string>& base, const std::vector<std::string>& mine);
    files::ListUpdate changeItems(const std::vector<std::string>& base, const std::vector<std::string>& mine);
    Saved saveAdjustment(std::string_view amount);
    // The information as the user left it (its nine fields become the
    // information held), with the plan fields given, written to path.
    ErrorCode saveInformation(const std::string& path, const ProjectInfo& info);
    // The plan notes, written whole to path (the open project's
    // "Plans/PlanNotes.brevan", or the file of the project they were read
    // for when another has opened since). Nobody is told: only the plan
    // window shows them.
    ErrorCode savePlanNotes(const std::string& path, const std::string& notes);

    // ---- the catalogue's files: the open project's copies, else the data folder's ----
    // The system of that name as the catalogue finds it: the open project's
    // copy, else the library's. Nothing for a new system.
    std::optional<pricing::SystemData> loadSystem(std::string_view name) const;
    // The file the catalogue reads the system from: the open project's copy
    // with one open, else the library's; nothing for a name (or identifier)
    // that cannot stand in a path.
    std::optional<std::string> systemPath(std::string_view name) const;
    // Writes the library copy and, with a project open, the project copy.
    // A project whose identifier cannot name a folder writes neither (bad
    // name). The catalogue's observers are told by the catalogue.
    pricing::SaveOutcome saveSystem(pricing::SystemData& system);
    // Deletes the file systemPath names, where there is one.
    void deleteSystem(std::string_view name);
    // The system of the takeoff windows: the project's copy, made from the
    // library's on first use (kBadFileName with no project or an identifier
    // that cannot name a folder).
    takeoff::SystemLoad loadTakeoffSystem(std::string_view name);
    // The twelve markups: the open project's file, else the data folder's
    // (see pricing::loadMarkups); the state of the file a load reads now.
    bool loadMarkups(pricing::Markups& markups, pricing::MarkupsFileState* read = nullptr) const;
    pricing::MarkupsFileState markupsFileState() const;
    // Writes the open project's file, else the data folder's; the path is
    // the file written or tried.
    Saved saveMarkups(const pricing::Markups& markups);
    // Whether an exchange file written to target would be the catalogue's
    // own file of the system (the library's or the open project's).
    bool exportReplacesOwnFile(std::string_view name, std::string_view target) const;

    // ---- reads of the open project's files (nothing read without one) ----
    takeoff::AdjustmentLoad readAdjustment() const;
    takeoff::ListLoad readItems() const;
    takeoff::ListLoad readAreaList() const;
    takeoff::ListLoad readRoomList() const;

    // ---- the room open in the room finish schedule ----
    const Room& room() const { return room_; }
    // Reads the room's file: its height and lines (empty lines left out).
    RoomOpened openRoom(std::string_view name);
    // No room open (nothing is saved).
    void closeRoom();
    // Each change to the room is made to its file as it stands on disk,
    // under the folder's lock (another copy of the program may have changed
    // it: see takeoff/shared_rows.h), and saved at once: the height given
    // (the room's height as of the change) and the lines, places kept open
    // left out; the room then holds the lines as the file does, and
    // observers hear Room. An index out of range changes no line (an insert
    // there appends). With no room open the lines change and nothing is
    // saved. A failed save (the lock not had in time: kFileLocked) keeps the
    // change, as the window shows it, and answers the file it tried.
    Saved setRoomLine(std::size_t at, takeoff::RoomLine line, std::string_view height);
    // An entry of the walk into line `at`: the quantity the file holds for
    // that line plus this entry. A failed save changes nothing: the entry
    // stays where it was typed.
    Saved enterRoomQuantity(std::size_t at, takeoff::RoomEntry entry, std::string_view height);
    Saved insertRoomLine(std::size_t at, takeoff::RoomLine line, std::string_view height);
    Saved appendRoomLine(takeoff::RoomLine line, std::string_view height);
    Saved removeRoomLine(std::size_t at, std::string_view height);
    // Every line at once (a room pasted).
    Saved replaceRoomLines(std::vector<takeoff::RoomLine> lines, std::string_view height);
    // The lines as they are, with this height.
    Saved setRoomHeight(std::string_view height);

    // ---- the area open in the takeoff by areas ----
    struct Area {
        std::string name;                    // "" when none is open
        std::vector<takeoff::AreaRow> rows;  // as on disk
    };
    struct AreaLoad {
        ErrorCode openCode = files::kOk;
        ErrorCode readCode = files::kOk;  // a read that failed after the open
        bool opened() const { return openCode == files::kOk; }
    };
    const Area& area() const { return area_; }
    // Reads the area's file: its rows become the open area's; none when the
    // file cannot be opened (a new area has no file yet), the rows before a
    // read that failed. Nothing is told: nothing changed on disk.
    AreaLoad openArea(std::string_view name);
    // No area open, its rows gone (also when another project opens).
    void closeArea();
    // Changes to the open area's rows, each made to the area's file as it
    // stands on disk, under the folder's lock (another copy of the program
    // may have changed it: see takeoff/shared_rows.h), and written at once;
    // the area then holds the rows as the file does, and observers hear Area
    // once the file is on disk. A row is kept as its line reads back (see
    // areaRowText). A save that fails (the lock not had in time: kFileLocked)
    // leaves the rows as they were and answers the file it tried. With no
    // area open the rows change and nothing is written; an index out of
    // range changes nothing.
    Saved saveOpenArea();  // the rows as the file holds them
    Saved setAreaRow(std::size_t i, const takeoff::AreaRow& row);
    // An entry into row i: the quantity the file holds for that row plus
    // this entry.
    Saved enterAreaQuantity(std::size_t i, takeoff::AreaEntry entry);
    Saved insertAreaRow(std::size_t i, const takeoff::AreaRow& row);  // i up to the number of rows
    Saved appendAreaRow(const takeoff::AreaRow& row);
    Saved removeAreaRow(std::size_t i);
    Saved replaceAreaRows(const std::vector<takeoff::AreaRow>& rows);  // Paste

    // A file of the open project as a message names it: "<data>Projects/<id>/<relative>".
    std::string messagePath(std::string_view relative) const;

    // ---- the open project's files as the reports read them ----
    // The reader of the open project's files (it follows open()); what the
    // document saves of an area's or a room's rows it hands the reader too,
    // so a report does not read them again.
    takeoff::ProjectReader& reader() { return reader_; }

private:
    takeoff::ProjectReader reader_;

    void tell(Change what, std::string_view name = {});
    void changePlan(PlanState plan);
    struct Read {
        OpenRead found;
        ProjectInfo info;
        PlanState plan;
        bool locked = false;
    };
    Read readFiles(const std::optional<std::string>& listedName) const;

    std::string dataFolder_;
    std::string id_;
    bool locked_ = false;
    PlanState plan_;
    ProjectInfo info_;
    Room room_;
    ObserverList<> handOvers_;
    bool handingOver_ = false;

    // The change made to the open area's or room's file as it stands.
    Saved changeOpenArea(const takeoff::AreaEdit& edit);
    Saved changeOpenRoom(const takeoff::RoomEdit& edit);
    Area area_;
};

// The program's open project.
Document& openProject();

// Observes a document for as long as it lives (a window's observer goes with
// the window).
using Watch = brevan::Watch<Document>;

// A window's hand-over of what is typed and not yet taken, asked for before
// each change of the open project for as long as it lives.
class BeforeChange : public brevan::Watch<ObserverList<>> {
public:
    BeforeChange(Document& document, std::function<void()> handOver)
        : brevan::Watch<ObserverList<>>(document.handOvers(), std::move(handOver)) {}
};

}  // namespace brevan::project
