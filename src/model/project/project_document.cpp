/*
 * Carries out the document's changes of identity, information, lock and plan state. open, create
 * and setDataFolder hand over what windows hold for the project before the identifier moves, tell
 * the parts, and only then tell observers. readFiles gathers the information, plan and lock flag
 * before anything is told. Every plan setter goes through changePlan, which tells PlanView only
 * when the whole state differs. File writes of the parts go through edit, which writes, then
 * takes, then tells.
 */
#include "model/project/project_document.h"

#include <algorithm>
#include <optional>

#include "common/data_paths.h"
#include "common/text.h"
#include "model/app/project_files.h"
#include "model/plan/plan_files.h"
#include "platform/files/paths.h"

namespace brevan::project {

namespace {
// What opening a project reads of it, with what the document holds now for
// what its files do not say.
struct Read {
    Document::OpenRead found;
    ProjectInfo info;
    PlanState plan;
    // True only where the project's lock flag reads exactly "True".
    bool locked = false;
};

Read readFiles(const Document& document, const std::optional<std::string>& listedName) {
    Read read;
    const std::optional<std::string> folder = document.folder();
    // Without a folder for the identifier, the folder reported is the path it would have had.
    read.found.folder = folder ? *folder : document.dataFolder() + "Projects/" + document.id();
    read.found.folderMissing = !folder || !files::folderExists(*folder);
    const std::optional<ProjectInfo> info =
        folder ? readProjectInfo(*folder + "/JobNFO.brevan") : std::optional<ProjectInfo>();
    read.found.informationRead = info.has_value();
    // The plan shown stays where the project records none: a file without
    // a plan keeps the page, zoom and scale shown.
    read.plan = document.plan();
    if (info) {
        read.info = *info;
        const PlanState recorded = planStateOf(*info);
        // The location always comes from the file, even when empty. A file recording no plan
        // therefore clears the location but keeps the page, zoom and scale shown. A file recording
        // one replaces the whole state.
        read.plan.location = recorded.location;
        if (!recorded.location.empty()) read.plan = recorded;
        // The list's name stands where it is another than the file's.
        if (listedName && trimmed(*listedName) != info->jobName) read.info.jobName = *listedName;
    } else {
        // No file read: every field is empty except the bid items held, and the name is the list's
        // or "".
        read.info.bidItems = document.information().bidItems;
        read.info.jobName = listedName.value_or(std::string());
    }
    const std::optional<ProjectFolder> project = document.projectFolder();
    read.locked = project && store::readLockFlag(*project) == "True";
    return read;
}

}  // namespace

void Document::setDataFolder(std::string dataFolder) {
    if (dataFolder == dataFolder_) return;
    // The project open is the old folder's: closed there, it writes nothing
    // into a project of the same identifier in the new one.
    if (isOpen()) close();
    dataFolder_ = std::move(dataFolder);
    reader_.setProject(dataFolder_, id_);
}

Document::OpenRead Document::open(std::string dataFolder, std::string id,
                                  const std::optional<std::string>& listedName) {
    // Same project in the same folder: nothing is handed over or told, and every field of the
    // answer keeps its default.
    if (id == id_ && dataFolder == dataFolder_) return {};
    // Refused before the hand-over, so nothing typed is saved and no state changes.
    if (!id.empty() && !projectFolderOf(dataFolder, id)) {
        OpenRead refused;
        refused.refused = true;
        return refused;
    }
    // None to none in another folder: the data folder's name only.
    const bool none = id.empty() && id_.empty();
    // The hand-over runs while the old identifier is still current, so what it saves lands in the
    // old project.
    if (!none) handOver();
    dataFolder_ = std::move(dataFolder);
    id_ = std::move(id);
    reader_.setProject(dataFolder_, id_);
    if (none) return {};
    // The parts drop what belonged to the old project before any observer is told.
    room_.projectChanged();  // a room belongs to its project
    area_.projectChanged();
    bottomLine_.projectChanged();
    // Closing leaves the information and plan as held, and only Closed is told.
    if (id_.empty()) {
        tell(Change::Closed);
        return {};
    }
    // Everything the windows show of the project is read before they hear
    // of it: an observer never sees the new identifier beside the last
    // project's information.
    Read read = readFiles(*this, listedName);
    // Only the nine fields are replaced. Opened is the single notice: no InformationSet, PlanView
    // or Lock is told here.
    for (InfoField f : kInfoFields) infoField(info_, f) = std::move(infoField(read.info, f));
    plan_ = std::move(read.plan);
    locked_ = read.locked;
    tell(Change::Opened);
    return read.found;
}

void Document::create(std::string dataFolder, std::string id) {
    // (the same identifier in another data folder is another project)
    const bool another = id != id_ || (!id_.empty() && dataFolder != dataFolder_);
    if (another) handOver();
    dataFolder_ = std::move(dataFolder);
    id_ = std::move(id);
    reader_.setProject(dataFolder_, id_);
    locked_ = false;
    PlanState plan;
    plan.scale.unit = plan_.scale.unit;  // the unit label stays for the next plan
    plan_ = std::move(plan);
    // Same identifier again: the lock and plan are reset quietly, with no PlanView.
    if (!another) return;
    room_.projectChanged();
    area_.projectChanged();
    bottomLine_.projectChanged();
    tell(id_.empty() ? Change::Closed : Change::Opened);
}

// Unlike open, each part is applied through its setter, so InformationSet, PlanView and Lock are
// told only for what differs.
Document::OpenRead Document::readInformation(const std::optional<std::string>& listedName) {
    if (id_.empty()) return {};
    Read read = readFiles(*this, listedName);
    setInformation(read.info);
    changePlan(std::move(read.plan));
    if (read.locked != locked_) {
        locked_ = read.locked;
        tell(Change::Lock);
    }
    return read.found;
}

Saved Document::lock(bool locked) {
    const std::optional<ProjectFolder> project = projectFolder();
    // No folder: the message names the lock file as it would have been.
    if (!project) return Saved{files::kBadFileName, dataFolder_ + "Projects/" + id_ + "Locked.brevan"};
    const std::string path = store::lockFilePath(*project);
    // The flag is written even when it already matches. Lock is told only when the held value
    // changes.
    const ErrorCode rc = store::saveLockFlag(*project, locked ? "True" : "False");
    if (rc != files::kOk) return Saved{rc, path};
    const bool changed = locked != locked_;
    locked_ = locked;
    if (changed) tell(Change::Lock);
    return Saved{files::kOk, path};
}

void Document::readLock() {
    const std::optional<ProjectFolder> project = projectFolder();
    const bool locked = project && store::readLockFlag(*project) == "True";
    if (locked == locked_) return;
    locked_ = locked;
    tell(Change::Lock);
}

void Document::setScroll(const std::array<double, 3>& scroll) {
    PlanState plan = plan_;
    plan.scroll = scroll;
    changePlan(std::move(plan));
}

// Equality includes the kept page and zoom texts, so "03/12" and "3/12" count as a change.
void Document::changePlan(PlanState plan) {
    if (plan == plan_) return;
    plan_ = std::move(plan);
    tell(Change::PlanView);
}

void Document::setPlanLocation(std::string path) {
    PlanState plan = plan_;
    plan.location = std::move(path);
    changePlan(std::move(plan));
}

void Document::setPage(PlanPage page) {
    PlanState plan = plan_;
    plan.page = std::move(page);
    changePlan(std::move(plan));
}

void Document::setZoom(ZoomLevel zoom) {
    PlanState plan = plan_;
    plan.zoom = std::move(zoom);
    changePlan(std::move(plan));
}

void Document::setScale(Scale scale) {
    PlanState plan = plan_;
    plan.scale = std::move(scale);
    changePlan(std::move(plan));
}

// The location, page, zoom, paper length and feet all become empty; the unit label is copied over.
void Document::clearPlan() {
    PlanState plan;
    plan.scale.unit = plan_.scale.unit;
    changePlan(std::move(plan));
}

void Document::handOver() {
    // A hand-over saves through the document, which may ask again: the
    // step under way is the one.
    if (handingOver_) return;
    // The flag is cleared when step leaves scope, even on an exception.
    struct Step {
        bool& on;
        explicit Step(bool& flag) : on(flag) { on = true; }
        ~Step() { on = false; }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
    } step(handingOver_);
    // one forgotten meanwhile (its window gone) is not asked
    handOvers_.tell();
}

// The name is copied into the notice, so the caller's view need not outlive it.
void Document::tell(Change what, std::string_view name) { Observed::tell(Notice{what, std::string(name)}); }

std::optional<std::string> Document::folder() const {
    if (id_.empty()) return std::nullopt;
    return brevan::projectFolder(dataFolder_, id_);
}

std::optional<ProjectFolder> Document::projectFolder() const {
    if (id_.empty()) return std::nullopt;
    return projectFolderOf(dataFolder_, id_);
}

// Uses the identifier held and changes nothing in the document.
Creation Document::createFiles(std::string_view name, std::string_view estimator, std::string_view date) const {
    return createProject(dataFolder_, id_, name, estimator, date);
}

ErrorCode Document::storeNumber() const { return store::saveProjectNumber(dataFolder_, id_); }

// The hand-over runs before the files go; no notice is told here.
Deletion Document::deleteFiles() {
    handOver();
    return deleteProject(dataFolder_, id_);
}

std::vector<std::string> Document::pasteFiles(const std::string& sourceFolder, std::string_view name) {
    handOver();
    const std::optional<std::string> target = folder();
    // The Pasted notice is skipped on this path.
    if (!target) return {dataFolder_ + "Projects/" + id_};  // nothing copied: the whole folder failed
    std::vector<std::string> failed = copyProjectFiles(sourceFolder, *target, id_, name);
    // Told even where some files failed to copy.
    tell(Change::Pasted);
    return failed;
}

// Built from strings alone, so it names a file even where the identifier names no folder.
std::string Document::messagePath(std::string_view relative) const {
    std::string path(dataFolder_);
    path += "Projects/";
    path += id_;
    path += '/';
    path += relative;
    return path;
}

const char* infoFieldName(InfoField field) {
    // Indexed by the enum's value, so this order must follow InfoField's.
    static const char* const names[] = {"Name",       "BidDate",    "Addenda",   "Phase", "BidItems",
                                        "Inclusions", "Exclusions", "Architect", "Notes"};
    return names[static_cast<int>(field)];
}

namespace {
// One switch serves both overloads: for a const record, auto& deduces a const reference.
template <class Info>
auto& fieldOf(Info& info, InfoField field) {
    switch (field) {
        case InfoField::Name:
            return info.jobName;
        case InfoField::BidDate:
            return info.bidDate;
        case InfoField::Addenda:
            return info.addenda;
        case InfoField::Phase:
            return info.phase;
        case InfoField::BidItems:
            return info.bidItems;
        case InfoField::Inclusions:
            return info.inclusions;
        case InfoField::Exclusions:
            return info.exclusions;
        case InfoField::Architect:
            return info.architect;
        case InfoField::Notes:
            // Notes, and any value outside the enum, answers the notes field.
            break;
    }
    return info.notes;
}
}  // namespace

std::string& infoField(ProjectInfo& info, InfoField field) { return fieldOf(info, field); }
const std::string& infoField(const ProjectInfo& info, InfoField field) { return fieldOf(info, field); }

namespace {

// Whether the nine fields agree.
bool sameFields(const ProjectInfo& a, const ProjectInfo& b) {
    // Members beyond the nine fields, such as the identifier and plan lines, are not compared.
    for (InfoField f : kInfoFields)
        if (infoField(a, f) != infoField(b, f)) return false;
    return true;
}
}  // namespace

void Document::setInformation(const ProjectInfo& info) {
    // Equal fields tell nothing.
    if (sameFields(info, info_)) return;
    for (InfoField f : kInfoFields) infoField(info_, f) = infoField(info, f);
    tell(Change::InformationSet);
}

void Document::setInformation(InfoField field, std::string text) {
    std::string& held = infoField(info_, field);
    if (held == text) return;
    held = std::move(text);
    tell(Change::InformationSet, infoFieldName(field));
}

// Tells InformationSet only when some field other than the bid items was set.
void Document::emptyInformation() {
    ProjectInfo empty;
    empty.bidItems = info_.bidItems;
    setInformation(empty);
}

Saved Document::edit(std::string_view fileInProject, Change what, std::string_view name,
                     const std::function<Written(const ProjectFolder&)>& write, const std::function<void()>& take) {
    const std::optional<ProjectFolder> project = projectFolder();
    // No folder: write is never called.
    if (!project) return Saved{files::kBadFileName, messagePath(fileInProject)};
    Written written = write(*project);
    if (written.code != files::kOk) return Saved{written.code, std::move(written.path)};
    // take runs before the notice, so observers read the new state. With changed false it still
    // runs, but nobody is told.
    if (take) take();
    if (written.changed) tell(what, name);
    return Saved{files::kOk, std::move(written.path)};
}

Saved Document::saveInformation(ProjectInfo info, const PlanState& plan) {
    // The identifier and plan lines go into the record before the write, so the file holds them.
    info.jobId = id_;
    recordPlan(plan, info);
    return edit(
        "JobNFO.brevan", Change::Information, {},
        [&](const ProjectFolder& project) {
            const std::string path = project.path + "/JobNFO.brevan";
            return Written{writeProjectInfo(path, info), path};
        },
        [&] {
            // What the file holds now is the document's.
            for (InfoField f : kInfoFields) infoField(info_, f) = std::move(infoField(info, f));
            // PlanView, if told, comes before the Information notice that edit tells.
            changePlan(plan);
        });
}

namespace {
// Used both under the project folder and in messages.
const char* const kPlanNotes = "Plans/PlanNotes.brevan";
}  // namespace

std::string Document::readPlanNotes() const {
    const std::optional<std::string> project = folder();
    return project ? plan::readPlanNotes(*project + "/" + kPlanNotes) : std::string();
}

// Written outside edit, so no notice follows a save.
Saved Document::savePlanNotes(const std::string& notes) {
    const std::optional<std::string> project = folder();
    if (!project) return Saved{files::kBadFileName, messagePath(kPlanNotes)};
    std::string path = *project + "/" + kPlanNotes;
    const ErrorCode code = plan::writePlanNotes(path, notes);
    return Saved{code, std::move(path)};
}

}  // namespace brevan::project
