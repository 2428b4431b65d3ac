// The main window's Project menu, the project list click and "Exit Project
// Information".
#include <string>
#include <vector>

#include "windows/app/main_window.h"
#include "windows/support/messages.h"
#include "model/app/project_files.h"
#include "windows/support/plan_window_port.h"
#include "windows/app/settings_window.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/data_paths.h"
#include "common/units.h"
#include "platform/files/paths.h"
#include "platform/forms/runtime.h"
#include "platform/services/services.h"
#include "model/project/project_document.h"
#include "model/project/project_store.h"

namespace brevan {

using forms::form;

// Each handler is a lambda that captures this, so the window must outlive its controls. Handlers
// that take fromPlan are called here with no argument.
void Brevan::ConnectProjectCommands() {
    OpenProject.onClick = [this] { OpenProjectClick(); };
    ClearProject.onClick = [this] { ClearProjectClick(); };
    NewProject.onClick = [this] { NewProjectClick(); };
    ProjectInformation.onClick = [this] { ProjectInformationClick(); };
    LockProject.onClick = [this] { LockProjectClick(); };
    CopyProject.onClick = [this] { CopyProjectClick(); };
    PasteProject.onClick = [this] { PasteProjectClick(); };
    DeleteProject.onClick = [this] { DeleteProjectClick(); };
    JobsList.onClick = [this] { JobsListClick(); };
    Command1.onClick = [this] { Command1Click(); };
}

// The typed boxes are handed to the document before it is emptied, so what was typed is recorded
// there first.
void Brevan::EmptyInformationFields() {
    // The bid items are not emptied: they carry over to the next project,
    // as they stand in their box.
    HandInformation();
    project::openProject().emptyInformation();
}

// The list is read again from disk on every toggle. When it is hidden, both list and frame close,
// and ClosingAndOpening also hides the main window. When it is shown, an empty list leaves both
// hidden. Only ListAlone keeps the main window from being shown over the plan window.
void Brevan::ToggleJobsList(ListManner manner) {
    LoadJobsList();
    if (JobsList.visible()) {
        JobsList.setVisible(false);
        JobNFOFrame.setVisible(false);
        if (manner == ListManner::ClosingAndOpening) hide();
    } else if (JobsList.listCount() > 0) {
        JobNFOFrame.setVisible(true);
        JobsList.setVisible(true);
        if (manner != ListManner::ListAlone) show(shell::program().planWindow().AsWindow());
    }
}

void Brevan::NewProjectClick(bool fromPlan) {
    // Create is recorded before anything else: SaveJobsList and Command1Click only make the files
    // for a project when the last operation is Create.
    appState().lastOperation = ProjectOperation::Create;
    if (!LoadProjectNumber()) return;
    // A project number has already been given by LoadProjectNumber when an estimator number that
    // is not exactly two characters sends the user to Settings.
    if (appSettings().estimatorNumber.size() != 2) {
        Settings& settings = form<Settings>();
        settings.show();
        settings.EstimatorNumber.setFocus();
        return;
    }
    EmptyInformationFields();
    project::openProject().setLocked(false);
    // A new project starts on the blank plan with no scale, as after Clear
    // Project: it never measures on, or records, the previous project's plan.
    project::openProject().clearPlan();
    shell::program().planWindow().OpenBlankPlan();
    shell::program().clearReport();
    // With the frame already open, the click closes it and opens the empty identifier, so the
    // number just given is dropped from the window.
    if (JobNFOFrame.visible()) {
        JobNFOFrame.setVisible(false);
        SetProject("");
    } else {
        JobsList.setVisible(false);
        JobNFOFrame.setVisible(true);
        if (fromPlan) show(shell::program().planWindow().AsWindow());
        JobName.setFocus();
    }
}

// The order matters. The list save makes the new project's files, then the information is saved,
// then the number is stored. Any failing step returns with the frame still shown.
void Brevan::Command1Click() {
    const AppState& state = appState();
    if (JobName.text().empty()) SetProject("");
    // A save that fails leaves the information showing, as it was (a locked
    // project is said so and left as it is).
    if (!SaveJobsList()) return;
    // A locked project's failed save does not stop the exit, so a locked project can still be
    // left.
    if (!SaveJobNFO() && !project::openProject().locked()) return;
    // The number is stored only for a create whose name was typed; an empty name has already
    // closed the project above.
    if (state.lastOperation == ProjectOperation::Create && !JobName.text().empty() && SaveProjectNumber() != files::kOk)
        return;
    JobNFOFrame.setVisible(false);
    hide();
    shell::program().planWindow().ShowProjectName(JobName.text());
    shell::program().showMainWindow();
}

void Brevan::OpenProjectClick(bool fromPlan) {
    // OpenFromPlan is kept apart from Open so ShowProjectOpened loads the plan notes and hides
    // this window afterwards.
    appState().lastOperation = fromPlan ? ProjectOperation::OpenFromPlan : ProjectOperation::Open;
    ToggleJobsList(fromPlan ? ListManner::ClosingAndOpening : ListManner::ListAlone);
}

void Brevan::JobsListClick() {
    const int index = JobsList.listIndex();
    // A negative index means nothing is selected.
    if (index < 0) return;
    const std::string entry = JobsList.list(index);
    // The document reads the project whole (information, lock, plan) and
    // then tells every window; the same project chosen again is read again.
    // The list is a file anyone can edit: the document refuses an entry
    // whose identifier cannot name a folder under "Projects", and it opens
    // nothing.
    const std::string id = store::entryId(entry);
    project::Document& document = project::openProject();
    project::Document::OpenRead found;
    found.refused = id.empty();  // an entry without an identifier names no project (nor does it close one)
    if (!found.refused)
        found = document.id() == id ? document.readInformation(ListedName()) : document.openHere(id, ListedName());
    if (found.refused) {
        reportBadProjectId(id);
        return;
    }
    JobsList.setVisible(false);
    JobNFOFrame.setVisible(false);
    PlanWindowPort& plan = shell::program().planWindow();
    forms::Window& ost = plan.AsWindow();
    appState().loadingProjectInfo = false;
    if (found.informationRead) ShowProjectOpened();
    // A listed project whose folder is gone opens empty; said once, here.
    if (found.folderMissing)
        services::msgBox("The folder of project " + id + " does not exist:\r" + found.folder +
                         "\rNothing of the project can be saved until it exists again.");
    plan.ShowProjectName(JobName.text());
    if (!project::openProject().plan().location.empty()) {
        // In "On Site Takeoff" the plan view does not show the plan: what it
        // shows is not written over the project's record by the open.
        const bool guard = appState().mode == WindowMode::OnSiteTakeoff;
        // Setting loadingProjectInfo makes SaveJobNFO return at once, so nothing LoadPDF triggers
        // writes the information file.
        if (guard) appState().loadingProjectInfo = true;
        plan.LoadPDF();
        if (guard) appState().loadingProjectInfo = false;
    }
    // In On Site Takeoff this window shows over the plan window, which is hidden; in Online Plans
    // the plan window shows and this window hides.
    if (appState().mode == WindowMode::OnSiteTakeoff) {
        show(ost);
        ost.hide();
    }
    if (appState().mode == WindowMode::OnlinePlans) {
        ost.show();
        hide();
    }
}

void Brevan::ClearProjectClick(bool fromPlan) {
    // The empty identifier is opened first, so the typed boxes handed over by
    // EmptyInformationFields go to no project before being emptied.
    SetProject("");
    EmptyInformationFields();
    project::openProject().setLocked(false);
    project::openProject().clearPlan();
    PlanWindowPort& plan = shell::program().planWindow();
    if (fromPlan) plan.ShowProjectName("");
    plan.OpenBlankPlan();
}

void Brevan::ProjectInformationClick(bool fromPlan) {
    shell::program().hideProjectFileCommand();
    // An empty name closes the project, so the next check returns. The frame toggles only for an
    // open project that has a name.
    if (JobName.text().empty()) SetProject("");
    if (OpenId().empty()) return;
    if (JobNFOFrame.visible()) {
        JobNFOFrame.setVisible(false);
    } else {
        JobNFOFrame.setVisible(true);
        if (fromPlan) show(shell::program().planWindow().AsWindow());
        // Focus is set only when this window is shown.
        if (visible()) BidDate.setFocus();
    }
}

void Brevan::LockProjectClick() {
    if (OpenId().empty()) return;
    project::Document& document = project::openProject();
    // The lock is flipped and written at once. A bad file name where the document has no project
    // folder is reported as a bad identifier; any other failure is reported with the path that
    // failed.
    const project::Saved saved = document.lock(!document.locked());
    if (saved.code == files::kBadFileName && !document.projectFolder())
        reportBadProjectId(OpenId());
    else if (!saved.ok())
        reportSaveFailure(saved.path);
}

void Brevan::CopyProjectClick(bool fromPlan) {
    // With no project open, Copy shows the project list instead so one can be opened.
    if (OpenId().empty()) {
        ToggleJobsList(fromPlan ? ListManner::ClosingAndOpening : ListManner::ListAlone);
        return;
    }
    // Only the identifier is kept; the files are read from its folder at paste time.
    appState().copiedProject = OpenId();
    services::msgBox("Project " + OpenId() + " has been copied.\r\rCreate a new project to paste this project into.");
}

void Brevan::PasteProjectClick() {
    // The checks run in this order: something copied, not the open project itself, a project open,
    // a source identifier that names a folder, a target folder that is known and exists, and a
    // project that is not locked. Each failure says why and pastes nothing.
    const std::string source = appState().copiedProject;
    if (source.empty()) {
        services::msgBox("No project copied.\r");
        return;
    }
    if (source == OpenId()) {
        services::msgBox("Create new project to paste " + source + " into.");
        return;
    }
    if (OpenId().empty()) {
        services::msgBox("No project is open to paste " + source + " into.\rOpen or create the project first.");
        return;
    }
    const std::optional<std::string> sourceFolder = brevan::projectFolder(project::openProject().dataFolder(), source);
    if (!sourceFolder) {
        reportBadProjectId(source);
        return;
    }
    const std::string target = project::openProject().folder().value_or(std::string());
    if (target.empty()) {
        reportBadProjectId(OpenId());
        return;
    }
    if (!files::folderExists(target)) {
        services::msgBox("The folder of project " + OpenId() + " does not exist.\rNothing was pasted.");
        return;
    }
    if (shell::projectLocked()) return;

    // The names that failed are returned; an empty vector means every file was copied. For
    // example, {"a","b"} is listed as "\ra\rb".
    const std::vector<std::string> failed = project::openProject().pasteFiles(*sourceFolder, JobName.text());
    if (failed.empty()) {
        services::msgBox(source + " has been copied into " + OpenId() + ".");
        return;
    }
    std::string list;
    for (const std::string& f : failed) list += "\r" + f;
    services::msgBox(source + " was not copied completely into " + OpenId() + ". These files failed:" + list);
}

void Brevan::DeleteProjectClick() {
    appState().lastOperation = ProjectOperation::Delete;
    if (shell::projectLocked()) return;
    if (JobName.text().empty() || OpenId().empty()) return;
    // Any answer but Yes cancels the delete.
    if (services::msgBox("Delete " + OpenId() + "\r" + JobName.text() + " ?", services::Buttons::YesNo) !=
        services::Answer::Yes)
        return;

    // The data folder is taken before deleting, for the messages below.
    const std::string dataPath = project::openProject().dataFolder();
    if (!project::openProject().folder()) {
        reportBadProjectId(OpenId());
        return;
    }
    const project::Deletion done = project::openProject().deleteFiles();
    using Result = project::Deletion::Result;
    // Only Deleted falls through to close the project; every other result returns with the project
    // still open.
    switch (done.result) {
        case Result::ListNotLocked:
            reportSaveFailure(store::jobsListPath(dataPath), done.code);
            return;
        case Result::Refused:
            services::msgBox("The folder of project " + OpenId() + " is not a project folder of " + dataPath +
                             "Projects.\rIt was not deleted.");
            return;
        case Result::Incomplete: {
            std::string stayed;
            for (const std::string& name : done.remaining) stayed += "\r" + name;
            services::msgBox("Project " + OpenId() +
                             " was not deleted completely: it stays in the list. These stayed:" + stayed);
            // The entry stays on disk, so the shown list is reloaded from the file.
            LoadJobsList();
            return;
        }
        case Result::ListNotWritten:
            ReportJobsListFailure(done.code);
            return;
        case Result::NothingThere:
            ShowJobsList(done.listShown);
            // Nothing was there to delete: the project stays open.
            services::msgBox("Nothing of project " + OpenId() + " could be deleted.");
            return;
        case Result::Deleted:
            ShowJobsList(done.listShown);
            break;
    }

    SetProject("");
    EmptyInformationFields();
    project::openProject().setLocked(false);
    shell::program().clearReport();
}

void Brevan::StartProjectInformation() {
    JobNFOFrame.setVisible(true);
    JobName.setFocus();
}

void Brevan::FocusBidDateIfShown() {
    // Focus goes to the bid date only while its box is shown.
    if (BidDate.visible()) BidDate.setFocus();
}

}  // namespace brevan
