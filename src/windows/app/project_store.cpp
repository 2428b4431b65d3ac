// The main window's project store: the project list "Jobs.lst", the
// numbering in "Project.num", the project information file "JobNFO.brevan"
// and the lock flag beside the project folder.
#include <algorithm>
#include <array>

#include "windows/app/main_window.h"
#include "windows/support/messages.h"
#include "model/app/project_files.h"
#include "model/app/project_info.h"
#include "windows/support/plan_window_port.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/data_paths.h"
#include "common/numbers.h"
#include "platform/files/paths.h"
#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "platform/services/services.h"
#include "model/project/project_document.h"
#include "model/project/project_store.h"

namespace brevan {

using forms::form;

namespace {

const std::string& dataPath() { return shell::dataFolder(); }

struct Field {
    forms::Label* label;
    const char* caption;
    forms::TextBox* box;
    int maxLength;
    int width;
};

}  // namespace

void Brevan::LayoutProjectFields() {
    const forms::Font bold12{"MS Sans Serif", 12, true};
    JobNFOFrame.setCaption("Project Information");
    JobNFOFrame.setFont(bold12);
    JobNFOFrame.move(120, 60, 10395, 7035);
    JobNFOFrame.setVisible(false);

    const Field fields[] = {
        {&JobIDLabel, "Project ID:", &JobID, 10, 1800},
        {&JobNameLabel, "Project Name:", &JobName, 25, 4800},
        {&BidDateLabel, "Bid Date:", &BidDate, 20, 3900},
        {&AddendaLabel, "Addenda Received:", &Addenda, 20, 3900},
        {&PhaseLabel, "Phase of Project:", &Phase, 20, 3900},
        {&BidItemsLabel, "Bid Items", &BidItems, 50, 7200},
        {&InclusionsLabel, "Inclusions:", &Inclusions, 50, 7200},
        {&ExclusionsLabel, "Exclusions:", &Exclusions, 50, 7200},
        {&ArchitectLabel, "Architect:", &Architect, 20, 3900},
        {&NotesLabel, "Notes:", &Notes, 0, 7200},
    };
    int top = 480;
    for (const Field& f : fields) {
        f.label->setCaption(f.caption);
        f.label->setFont(bold12);
        f.label->setAlignment(forms::Align::Right);
        f.label->move(120, top + 30, 2760, 345);
        f.box->setFont(bold12);
        f.box->move(3000, top, f.width, 405);
        f.box->setMaxLength(f.maxLength);
        top += 480;
    }
    // A field is taken as the user leaves it: the document holds it from then.
    for (project::InfoField f : project::kInfoFields) {
        forms::TextBox& box = InformationBox(f);
        box.onLostFocus = [this, f] { project::openProject().setInformation(f, InformationBox(f).text()); };
    }
    JobID.setLocked(true);
    Notes.setMultiLine(true);
    Notes.setScrollBars(2);
    Notes.setHeight(1500);
    Command1.setCaption("Exit Project Information");
    Command1.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    Command1.move(3840, 6420, 2700, 450);
    JobsList.setFont(forms::Font{"MS Gothic", 12});
    JobsList.move(3000, 960, 7200, 5280);
    JobsList.setVisible(false);

    // Enter moves through the fields; each selects its text on focus.
    forms::TextBox* ring[] = {&JobName, &BidDate, &Addenda, &Phase, &BidItems, &Inclusions, &Exclusions, &Architect};
    for (std::size_t i = 0; i < std::size(ring); ++i) {
        selectAllOnFocus(*ring[i]);
        forms::Control& next = i + 1 < std::size(ring) ? static_cast<forms::Control&>(*ring[i + 1]) : Notes;
        enterMovesTo(*ring[i], next);
    }
    // The name becomes part of a list entry and of a file name.
    JobName.onKeyPress = [this](int& key) {
        nameKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            BidDate.setFocus();
        }
    };
    // Enter leaves the notes; Ctrl+Enter (a line feed) starts a new line.
    Notes.onKeyDown = [](int& keyCode, int) {
        if (keyCode == forms::keys::Return) keyCode = 0;
    };
    Notes.onKeyPress = [this](int& key) {
        if (key == forms::keys::Return) {
            key = 0;
            JobName.setFocus();
        } else if (key == 10) {
            key = forms::keys::Return;
        }
    };
}

const std::string& Brevan::OpenId() { return project::openProject().id(); }

void Brevan::SetProject(const std::string& id) {
    // An identifier has at most ten characters, however it was made.
    project::openProject().openHere(id.substr(0, std::min(id.size(), kJobIdLength)));
}

forms::TextBox& Brevan::InformationBox(project::InfoField field) {
    using project::InfoField;
    switch (field) {
        case InfoField::Name:
            return JobName;
        case InfoField::BidDate:
            return BidDate;
        case InfoField::Addenda:
            return Addenda;
        case InfoField::Phase:
            return Phase;
        case InfoField::BidItems:
            return BidItems;
        case InfoField::Inclusions:
            return Inclusions;
        case InfoField::Exclusions:
            return Exclusions;
        case InfoField::Architect:
            return Architect;
        case InfoField::Notes:
            break;
    }
    return Notes;
}

void Brevan::ShowInformation(std::string_view field) {
    const ProjectInfo& info = project::openProject().information();
    for (project::InfoField f : project::kInfoFields)
        if (field.empty() || field == project::infoFieldName(f)) InformationBox(f).setText(project::infoField(info, f));
}

void Brevan::HandInformation() { project::openProject().setInformation(TypedInformation()); }

ProjectInfo Brevan::TypedInformation() {
    ProjectInfo info;
    for (project::InfoField f : project::kInfoFields) project::infoField(info, f) = InformationBox(f).text();
    return info;
}

// ---------------------------------------------------------------------------
// Project numbering

bool Brevan::LoadProjectNumber() {
    const project::Numbering number =
        project::nextProjectNumber(dataPath(), appSettings().estimatorNumber, services::dateText());
    switch (number.result) {
        case project::Numbering::Result::NotLocked:
            reportSaveFailure(store::projectNumberPath(dataPath()), number.code);
            return false;
        case project::Numbering::Result::Exhausted:
            services::msgBox("All project numbers of " + leftOf(number.yearMonth, 2) + "/" +
                             rightOf(number.yearMonth, 2) +
                             " have been given.\rNo project can be created until next month.");
            return false;
        case project::Numbering::Result::Given:
            break;
    }
    if (number.stored && number.storeCode != files::kOk)
        reportSaveFailure(store::projectNumberPath(dataPath()), number.storeCode);
    // What is typed stays the new project's (its boxes are refilled from the
    // document when its identifier is told).
    HandInformation();
    project::openProject().createHere(number.id);
    pendingCreate_ = OpenId();
    return true;
}

files::ErrorCode Brevan::SaveProjectNumber() {
    files::ErrorCode rc = project::openProject().storeNumber();
    if (rc != files::kOk) reportSaveFailure(store::projectNumberPath(dataPath()), rc);
    return rc;
}

// ---------------------------------------------------------------------------
// Project list

void Brevan::ShowJobsList(SharedLines entries) { JobsList.setItems(std::move(entries)); }

void Brevan::LoadJobsList() {
    store::JobsList list = store::readJobsList(dataPath());
    ShowJobsList(std::move(list.entries));
}

void Brevan::ReportJobsListFailure(files::ErrorCode rc) {
    if (rc == files::kDeviceIOError && !store::readJobsList(dataPath()).whole)
        services::msgBox("The project list \"Jobs.lst\" could not be read, so it was not saved.");
    else
        reportSaveFailure(store::jobsListPath(dataPath()), rc);
}

bool Brevan::SaveJobsList() {
    if (JobName.text().empty() || OpenId().empty()) return true;
    // Only a create changes the list here (a delete removes its entry
    // itself); the list on disk is never written back from an older read.
    if (appState().lastOperation != ProjectOperation::Create || pendingCreate_.get() != OpenId()) return true;

    // What is typed is the new project's information.
    HandInformation();
    const std::string data = dataPath();  // NOLINT(performance-unnecessary-copy-initialization)
    const project::Creation made =
        project::openProject().createFiles(JobName.text(), appSettings().estimatorNumber, services::dateText());
    // A number taken meanwhile by another copy: this project has the next.
    if (!made.taken.empty()) {
        if (made.numbering.stored && made.numbering.storeCode != files::kOk)
            reportSaveFailure(store::projectNumberPath(data), made.numbering.storeCode);
        project::openProject().createHere(made.id);
        pendingCreate_ = made.id;
    }
    using Result = project::Creation::Result;
    switch (made.result) {
        case Result::NotLocked:
            reportSaveFailure(store::jobsListPath(data), made.code);
            return false;
        case Result::NotNumbered:
            if (made.numbering.result == project::Numbering::Result::NotLocked)
                reportSaveFailure(store::projectNumberPath(data), made.numbering.code);
            else
                services::msgBox("All project numbers of " + leftOf(made.numbering.yearMonth, 2) + "/" +
                                 rightOf(made.numbering.yearMonth, 2) +
                                 " have been given.\rNo project can be created until next month.");
            return false;
        case Result::BadIdentifier:
            reportBadProjectId(made.id);
            return false;
        case Result::ListNotWritten:
            ReportJobsListFailure(made.code);
            return false;
        case Result::NumberNotSaved:
            reportSaveFailure(store::projectNumberPath(data), made.code);
            return false;
        case Result::FolderNotMade:
            services::msgBox("Could not create the folder " + files::spelledPath(made.failedFolder) + ".");
            return false;
        case Result::Created:
            break;
    }
    pendingCreate_ = std::string();
    ShowJobsList(made.listShown);
    // Said once the project is made: the user reads it at leisure.
    if (!made.taken.empty())
        services::msgBox("Project " + made.taken + " was taken meanwhile by another copy of Brevan: this project is " +
                         made.id + ".");
    return true;
}

// ---------------------------------------------------------------------------
// Project information

std::optional<std::string> Brevan::ListedName() const {
    // The name is taken as the selected list entry has it; an entry shorter
    // than 13 characters takes the file's name.
    const int index = JobsList.listIndex();
    const std::string selected = index >= 0 ? JobsList.list(index) : std::string();
    if (selected.size() < 13) return std::nullopt;
    return selected.substr(13);
}

void Brevan::LoadJobNFO() {
    AppState& state = appState();
    const bool loading = state.loadingProjectInfo;
    state.loadingProjectInfo = true;
    JobNFOFrame.setVisible(false);
    services::doEvents();
    const bool read = !OpenId().empty() && project::openProject().readInformation(ListedName()).informationRead;
    state.loadingProjectInfo = loading;
    // A project without its information file leaves the windows as they are.
    if (read) ShowProjectOpened();
}

void Brevan::ShowProjectOpened() {
    PlanWindowPort& plan = shell::program().planWindow();
    forms::Window& ost = plan.AsWindow();
    AppState& state = appState();
    // Nothing is saved while the project is put on show (an open inside
    // another's guard stays guarded).
    const bool loading = state.loadingProjectInfo;
    state.loadingProjectInfo = true;
    project::Document& document = project::openProject();

    const bool mode2 = state.mode == WindowMode::OnlinePlans;
    if (state.mode == WindowMode::OnSiteTakeoff) {
        ost.hide();
        show();
    }
    if (mode2) {
        ost.show();
        hide();
    }

    // The plan's state is the project's, which the plan window shows; in
    // "Online Plans" the plan view is put where the project left it.
    const project::PlanState& shown = document.plan();
    viewer::PlanView* view = plan.PlanViewer();
    if (!shown.location.empty()) {
        if (mode2 && view) {
            view->setCurrentPage(shown.page.number());
            view->setZoomPercent(roundToInt((shown.zoom.level() * 0.1 + 0.3) * 100));
            for (int bar = 0; bar < 3; ++bar)
                view->setScrollPosition(bar, roundToInt(shown.scroll[static_cast<std::size_t>(bar)]));
        }
    } else if (view) {
        plan.OpenBlankPlan();
    }

    state.loadingProjectInfo = loading;

    if (!shown.location.empty()) {
        plan.HidePlanBrowser();
        if (state.lastOperation == ProjectOperation::OpenFromPlan) {
            plan.LoadPlanNotes();
            hide();
        }
    }
}

bool Brevan::SaveJobNFO() {
    if (appState().loadingProjectInfo) return true;
    if (shell::projectLocked()) return false;
    if (OpenId().empty() || JobName.text().empty()) return true;
    const std::optional<std::string> folder = project::openProject().folder();
    if (!folder) {
        reportBadProjectId(OpenId());
        return false;
    }

    PlanWindowPort& planWindow = shell::program().planWindow();
    project::Document& document = project::openProject();
    // The plan state saved with the information: the document takes it
    // only once the file is written.
    project::PlanState shown = document.plan();
    if (const std::string plan = shown.location; !plan.empty()) {
        // The plan is recorded as the project's own marked copy, in the
        // spelling the folders have on disk, once that copy exists: until
        // then the plan keeps its own path, so a project reopened before
        // its copy is made still finds its plan.
        const std::string name = markedCopyName(plan);
        const std::string marked = name.empty() ? plan : files::spelledPath(*folder + "/Plans/") + name;
        if (marked != plan && (files::fileExists(marked) || !files::fileExists(plan))) shown.location = marked;
    }

    // What the boxes hold is the information the user leaves.
    // The scroll positions are the plan view's.
    if (viewer::PlanView* view = planWindow.PlanViewer()) {
        for (int bar = 0; bar < 3; ++bar) shown.scroll[static_cast<std::size_t>(bar)] = view->scrollPosition(bar);
    }
    // A save that fails leaves the document as it was, and the boxes as typed.
    const project::Saved saved = document.saveInformation(TypedInformation(), shown);
    if (!saved.ok()) {
        reportSaveFailure(saved.path);
        return false;
    }
    return true;
}

files::ErrorCode Brevan::SaveLocked() {
    if (OpenId().empty()) return files::kBadFileName;
    return project::openProject().lock(project::openProject().locked()).code;
}

void Brevan::LoadLocked() { project::openProject().readLock(); }

}  // namespace brevan
