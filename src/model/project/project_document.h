#pragma once
// The open project as one document: which project is open, and every change
// made to its files through it. Windows show it and write the user's edits
// into it; whatever depends on the project (the report shown, say) observes
// it instead of being called by each window that saves something.
//
// The document itself holds the project's identity (open, create, close),
// its information, lock and plan state. The open area, the open room, the
// bottom line and the catalogue's files are objects of their own that it
// holds and hands out (area(), room(), bottomLine(), catalogueFiles():
// open_area.h, open_room.h, bottom_line_files.h, catalogue_files.h); their
// changes are told through the document's notices.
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
#include <utility>
#include <vector>

#include "common/data_paths.h"
#include "common/observers.h"
#include "model/app/project_info.h"
#include "model/project/bottom_line_files.h"
#include "model/project/catalogue_files.h"
#include "model/project/open_area.h"
#include "model/project/open_room.h"
#include "model/project/plan_state.h"
#include "model/project/project_notices.h"
#include "model/project/project_store.h"
#include "model/takeoff/project_reader.h"
#include "platform/files/error_codes.h"

namespace brevan::project {

using files::ErrorCode;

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

// Observers (observe, each held by the Watch it answers) are called in the
// order they came, after the change is on disk.
class Document : public Observed<const Notice&> {
public:
    // ---- the data folder ----
    // The data folder the settings name (ending in a separator), the one
    // every file of the data folder and of the open project is read from and
    // written to. The program keeps it in step with the settings: a data
    // path taken by the settings' command is the folder of the next read or
    // save. A project belongs to the data folder it was opened from: one
    // open when the folder changes is closed first (close: what is typed for
    // it is handed over into it, then observers hear Closed).
    const std::string& dataFolder() const { return dataFolder_; }
    void setDataFolder(std::string dataFolder);

    // ---- which project is open ----
    // What opening a project found of it.
    struct OpenRead {
        bool informationRead = false;  // its "JobNFO.brevan" was read
        bool folderMissing = false;    // its folder does not exist
        std::string folder;            // the folder looked for
        bool refused = false;          // the identifier cannot name a project folder: nothing opened
    };
    // Opens the project of this identifier in this data folder (ending in a
    // separator; it becomes the data folder held), or none with an
    // identifier of "". Its information, lock flag and plan state are read first
    // (readInformation), then observers hear Opened, once; Closed for none,
    // and nothing when both stay. The same identifier in another data
    // folder is another project. The area and room open belong to the
    // project they were opened in. listedName: see readInformation. An
    // identifier that cannot name a folder of the data folder's "Projects"
    // (the project list is a file anyone can edit) is refused: nothing
    // changes, nobody is told.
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
    // hand-over is registered for as long as it holds the Watch answered
    // (BeforeChange). Only the document asks for the hand-overs.
    [[nodiscard]] brevan::Watch registerHandOver(std::function<void()> handOver) {
        return brevan::Watch(handOvers_, std::move(handOver));
    }
    // Every hand-over registered, in the order they came (once, however
    // many changes a hand-over itself sets off).
    void handOver();

    // ---- the project information and plan notes, saved ----
    // The information as the user left it (its nine fields) with the plan
    // state given, written to the open project's "JobNFO.brevan" under its
    // identifier. Only once the file is written does the document take them:
    // the nine fields become the information held (not told as
    // InformationSet), the plan state the plan shown (PlanView told when it
    // changed), then observers hear Information. A save that fails changes
    // nothing, tells nothing and answers the file it tried (kBadFileName
    // where the project has no folder).
    Saved saveInformation(ProjectInfo info, const PlanState& plan);
    // The open project's plan notes ("Plans/PlanNotes.brevan"): "" with
    // none open, no folder for it or no notes file.
    std::string readPlanNotes() const;
    // The plan notes, written whole to the open project's notes file (its
    // "Plans" folder is the caller's to make). Nobody is told: only the plan
    // window shows them. A save that fails answers the file it tried
    // (kBadFileName where the project has no folder).
    Saved savePlanNotes(const std::string& notes);

    // ---- the open project's parts, each an object of its own ----
    // The area open in the takeoff by areas, and the area list.
    OpenArea& area() { return area_; }
    const OpenArea& area() const { return area_; }
    // The room open in the room finish schedule, and the room list.
    OpenRoom& room() { return room_; }
    const OpenRoom& room() const { return room_; }
    // The bottom-line items and the price adjustment.
    BottomLine& bottomLine() { return bottomLine_; }
    // The catalogue's files: the open project's copies, else the data folder's.
    CatalogueFiles& catalogueFiles() { return catalogueFiles_; }

    // A file of the open project as a message names it: "<data>Projects/<id>/<relative>".
    std::string messagePath(std::string_view relative) const;

    // ---- the open project's files as the reports read them ----
    // The reader of the open project's files (it follows open()); what the
    // open area and room save of their rows they hand the reader too, so a
    // report does not read them again.
    takeoff::ProjectReader& reader() { return reader_; }

private:
    takeoff::ProjectReader reader_;

    // What an edit wrote of one of the open project's files: the code,
    // where it wrote (the file a message names), and whether the file
    // changed (a shared list's change that leaves the list as on disk
    // writes nothing).
    struct Written {
        ErrorCode code = files::kOk;
        std::string path;
        bool changed = true;
    };
    // The one door of an edit of the open project's files, in one order:
    // with no folder for the project nothing is written (fileInProject
    // names the file refused); else `write` writes the file (under the
    // folder's lock where other copies share it); only once it is on disk
    // does the document take what was written (`take`: the part's state, the
    // reader fed) and, when the file changed, its observers hear `what`
    // once. A write that fails changes nothing and tells nobody.
    Saved edit(std::string_view fileInProject, Change what, std::string_view name,
               const std::function<Written(const ProjectFolder&)>& write, const std::function<void()>& take);

    void tell(Change what, std::string_view name = {});
    void changePlan(PlanState plan);

    std::string dataFolder_;
    std::string id_;
    bool locked_ = false;
    PlanState plan_;
    ProjectInfo info_;
    ObserverList<> handOvers_;
    bool handingOver_ = false;

    // The parts tell through the document's notices.
    template <class Kind>
    friend class OpenRows;
    friend class BottomLine;
    OpenArea area_{*this};
    OpenRoom room_{*this};
    BottomLine bottomLine_{*this};
    CatalogueFiles catalogueFiles_{*this};
};

// The program's open project is an object of the program's run, as the
// catalogue and the settings are: openProject() (windows/support/shell.h).

// Observes a document for as long as it lives (a window's observer goes with
// the window).
using Watch = brevan::Watch;

// A window's hand-over of what is typed and not yet taken, asked for before
// each change of the open project for as long as it lives.
class BeforeChange : public brevan::Watch {
public:
    BeforeChange(Document& document, std::function<void()> handOver)
        : brevan::Watch(document.registerHandOver(std::move(handOver))) {}
};

}  // namespace brevan::project
