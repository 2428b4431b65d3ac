// The one place that knows every window: the program-wide requests of
// shell.h carried out on the windows that serve them.
#include "app/shell.h"
#include "app/shell_interface.h"

#include "app/main_window.h"
#include "app/docs_window.h"
#include "app/plan_window_port.h"
#include "app/settings_window.h"
#include "common/numbers.h"
#include "plan/plan_window.h"
#include "platform/forms/runtime.h"
#include "pricing/catalogue.h"
#include "platform/services/services.h"
#include "pricing/pricing_window.h"
#include "reports/report_window.h"
#include "takeoff/adjustment_window.h"
#include "takeoff/bottom_line_window.h"
#include "takeoff/estimate_window.h"
#include "takeoff/rfs_window.h"
#include "project/project_document.h"

namespace brevan {

using forms::form;

namespace shell::impl {

// The mode picks the window: the estimating window in on-site takeoff, the plan window in online
// plans. Any other mode shows nothing and gives no focus.
void showMainWindow(bool focus) {
    forms::Window* main = nullptr;
    if (appState().mode == WindowMode::OnSiteTakeoff) main = &form<Brevan>();
    if (appState().mode == WindowMode::OnlinePlans) main = &form<OST>();
    if (!main) return;
    main->show();
    if (focus) main->setFocus();
}

void toggleSettings(forms::Window& owner) {
    Settings& settings = form<Settings>();
    if (settings.visible()) {
        settings.hide();
    } else {
        settings.show(owner);
    }
}

void showDocumentation(forms::Window& owner) { form<Docs>().show(owner); }

// The window is shown first, so the name box is visible when it takes the focus.
void showPricingWithName(const std::string& name) {
    Pricing& pricing = form<Pricing>();
    pricing.show();
    pricing.Description.setText(name);
    pricing.Description.setFocus();
}

// The main window is shown before the takeoff window hides; its project information frame then
// opens with the name box focused.
void showProjectInformationInstead(forms::Window& takeoffWindow) {
    Brevan& main = form<Brevan>();
    main.show();
    takeoffWindow.hide();
    main.JobNFOFrame.setVisible(true);
    main.JobName.setFocus();
}

// A locked project returns before any window changes. Otherwise a showing window hides, and a
// hidden one shows owned by owner, or unowned when owner is null.
void togglePricing(forms::Window* owner) {
    if (projectLocked()) return;
    Pricing& pricing = form<Pricing>();
    if (pricing.visible())
        pricing.hide();
    else if (owner)
        pricing.show(*owner);
    else
        pricing.setVisible(true);
}

// An autoUpdate of 0 turns the refresh off. The scroll position is kept in appState across the
// rebuild and restored only if the new list has more rows than it: a saved top of 40 with 25 rows
// after the rebuild is not restored.
void refreshReport() {
    if (appSettings().autoUpdate == 0) return;
    Reports& reports = form<Reports>();
    if (!reports.visible()) return;
    AppState& state = appState();
    state.topOfReport = reports.Reporter.topIndex();
    reports.RebuildShown();
    if (reports.Reporter.listCount() > state.topOfReport) reports.Reporter.setTopIndex(state.topOfReport);
}

// The static initialiser registers the observer on the first call only. Later calls skip it but
// assign the catalogue's saved handler again.
void watchForReportChanges() {
    // The document lives as long as the program: it is observed once.
    static const std::size_t watching = project::openProject().observe([](const project::Notice& notice) {
        // Opening, closing and plan-view changes leave the report alone. Other notices rebuild it
        // only while the forms runtime exists, so a notice during shutdown reaches no window.
        if (notice.what == project::Change::Opened || notice.what == project::Change::Closed ||
            notice.what == project::Change::PlanView)
            return;
        if (forms::Runtime::exists()) refreshReport();
    });
    (void)watching;
    pricing::catalogue().saved = [] { refreshReport(); };
}

// Delegates to the main window's fixed-order close.
[[noreturn]] void endProgram() { form<Brevan>().endit(); }

namespace {
// With no project open, the plan window's items and adjustment commands
// bring up the project information to start one.
void projectInformationToStart() {
    Brevan& main = form<Brevan>();
    main.setVisible(true);
    main.JobNFOFrame.setVisible(true);
    main.JobName.setFocus();
}
}  // namespace

// The two sources test in opposite order. The plan window's checks the lock and then for a
// project, opening the project information when none is open. The main window's checks for a
// project first, showing the project list when none is open, and then the lock.
void priceAdjustment(From from) {
    Brevan& main = form<Brevan>();
    if (from == From::PlanWindow) {
        if (projectLocked()) return;
        if (projectId().empty()) {
            projectInformationToStart();
            return;
        }
    } else {
        if (projectId().empty()) {
            main.JobsList.setVisible(true);
            return;
        }
        if (projectLocked()) return;
    }
    AdjustmentForm& adjustment = form<AdjustmentForm>();
    adjustment.setVisible(true);
    adjustment.Adjustment.setFocus();
    // Shown again, the box may have kept the focus of its last showing and
    // hear of no focus now: the amount is read for the open project all the same.
    adjustment.LoadAdj();
    adjustment.Adjustment.selectAll();
}

namespace {
// The schedule window for a command, loaded if it was not.
RFSForm& scheduleForCommand() {
    // Whether the schedule window was loaded is read before form<RFSForm>() can load it. Only a
    // window that was already loaded gets NewCommand.
    forms::Runtime& rt = forms::Runtime::current();
    const bool loadedBefore = rt.exists<RFSForm>() && rt.form<RFSForm>().isLoaded();
    RFSForm& rfs = form<RFSForm>();
    if (loadedBefore) rfs.NewCommand();
    return rfs;
}
}  // namespace

// The lock is tested before the project; with no project the main window's list fallback runs
// instead.
void enterRoomFinishSchedule() {
    if (projectLocked()) return;
    Brevan& main = form<Brevan>();
    if (projectId().empty()) {
        main.ProjectListFallback();
        return;
    }
    RFSForm& rfs = scheduleForCommand();
    rfs.Clear();
    rfs.SetFlag(takeoff::ScheduleMode::Entry);
    rfs.show(form<OST>());
    // Auto-room is switched off, but its box stays visible in entry mode.
    rfs.SetAutoRoom(false);
    rfs.AutoRoom.setVisible(true);
    rfs.Room.setFocus();
}

// From the main window the schedule window first goes through entry-mode setup and shows, then
// switches to walk mode; from the plan window only auto-room is turned off. Both then hide the
// lists, load the rooms, clear the room selection with index -1 and run EstimateRFS.
void takeOffRoomFinishSchedule(From from) {
    if (projectLocked()) return;
    Brevan& main = form<Brevan>();
    // With no project, only the plan window's path brings up the list; from the main window the
    // command simply ends.
    if (projectId().empty()) {
        // From the plan window: the project list, to pick the project to walk.
        if (from == From::PlanWindow) main.ToggleJobsList(Brevan::ListManner::Opening);
        return;
    }
    RFSForm& rfs = scheduleForCommand();
    rfs.Clear();
    if (from == From::MainWindow) {
        // The estimating window's command passes through entry mode first.
        rfs.SetFlag(takeoff::ScheduleMode::Entry);
        rfs.setVisible(true);
        rfs.SetAutoRoom(false);
        rfs.AutoRoom.setVisible(true);
        rfs.Room.setFocus();
    } else {
        rfs.SetAutoRoom(false);
    }
    rfs.SetFlag(takeoff::ScheduleMode::Walk);
    rfs.AutoRoom.setVisible(false);
    rfs.show(form<OST>());
    rfs.RoomsList.setVisible(false);
    rfs.DescriptionsList.setVisible(false);
    rfs.LoadRooms();
    rfs.RoomsList.selectSilently(-1);
    if (from == From::PlanWindow) rfs.Room.setFocus();
    rfs.EstimateRFS();
}

// With no project, the plan window's path starts a new project, while the main window's only shows
// the main window. Otherwise the area takeoff opens over the plan window.
void nonFinishScheduleItems(From from) {
    if (projectLocked()) return;
    Brevan& main = form<Brevan>();
    if (projectId().empty()) {
        if (from == From::PlanWindow)
            main.NewProjectClick(true);
        else
            main.setVisible(true);
        return;
    }
    form<EstimateForm>().Open(form<OST>());
}

// The test order matches priceAdjustment, but from the main window a missing project does nothing
// at all.
void bottomLineItems(From from) {
    if (from == From::PlanWindow) {
        if (projectLocked()) return;
        if (projectId().empty()) {
            projectInformationToStart();
            return;
        }
    } else {
        if (projectId().empty()) return;
        if (projectLocked()) return;
    }
    BottomLine& items = form<BottomLine>();
    // oiFrame is made visible before the toggle, so it is set whether the window ends up shown or
    // hidden.
    items.oiFrame.setVisible(true);
    if (items.visible()) {
        items.hide();
        return;
    }
    // Shown over the plan window; the item lists are loaded after showing, and the item box then
    // takes the focus.
    items.show(form<OST>());
    items.LoadItems();
    items.LoadoiList();
    items.Item.setFocus();
}

namespace {
// A report command's project test: with none open, the project list.
bool projectOpenElseList() {
    // Returns true when a project is open; otherwise it runs the list fallback and returns false.
    Brevan& main = form<Brevan>();
    if (!projectId().empty()) return true;
    main.ProjectListFallback();
    return false;
}
}  // namespace

// The project file command is hidden before the project test. With no project, the bid date box
// takes the focus if the fallback left it visible.
void projectInformationReport() {
    Reports& reports = form<Reports>();
    reports.MakeProjectFile.setVisible(false);
    Brevan& main = form<Brevan>();
    if (!projectId().empty()) {
        reports.ProjectInformation();
        return;
    }
    main.ProjectListFallback();
    if (main.BidDate.visible()) main.BidDate.setFocus();
}

// From the plan window the report window is owned by it; from the main window it is just made
// visible.
void quantitiesReport(From from) {
    if (!projectOpenElseList()) return;
    Reports& reports = form<Reports>();
    reports.MakeProjectFile.setVisible(false);
    if (from == From::PlanWindow)
        reports.show(form<OST>());
    else
        reports.setVisible(true);
    reports.Quantities();
}

void recapReport(bool detailed) {
    if (!projectOpenElseList()) return;
    Reports& reports = form<Reports>();
    reports.MakeProjectFile.setVisible(false);
    reports.show(form<OST>());
    // The choice is stored in the shared state before the recap is built.
    appState().detailedRecap = detailed;
    reports.MinimalRecapSheet();
}

void breakDownReport() { form<Reports>().BreakDown(); }

// With no project the list opens as Opening from the plan window and as ListAlone from the main
// window.
void billOfMaterialReport(From from) {
    Brevan& main = form<Brevan>();
    if (projectId().empty()) {
        main.ToggleJobsList(from == From::PlanWindow ? Brevan::ListManner::Opening : Brevan::ListManner::ListAlone);
        return;
    }
    Reports& reports = form<Reports>();
    reports.MakeProjectFile.setVisible(false);
    reports.setVisible(true);
    reports.BillofMaterial();
}

void officeCopy(From from) {
    if (!projectOpenElseList()) return;
    Reports& reports = form<Reports>();
    // The project file command is shown only for the main window's request; the markups load
    // before the report window shows.
    if (from == From::MainWindow) reports.MakeProjectFile.setVisible(true);
    form<Pricing>().LoadMarkups();
    if (from == From::PlanWindow)
        reports.show(form<OST>());
    else
        reports.setVisible(true);
    reports.setFocus();
    reports.SetOfficeCopy(true);
    reports.AreaRoomWP();
}

void fieldCopy(From from) {
    Reports& reports = form<Reports>();
    // The controls are hidden before the project test, so they stay hidden even when the project
    // list comes up instead. From the main window the report lists and frame are hidden as well.
    if (from == From::PlanWindow) {
        reports.MakeProjectFile.setVisible(false);
    } else {
        for (forms::Control* c : std::initializer_list<forms::Control*>{&reports.Reporter, &reports.Reporter1,
                                                                        &reports.Frame1, &reports.MakeProjectFile})
            c->setVisible(false);
    }
    if (!projectOpenElseList()) return;
    if (from == From::PlanWindow)
        reports.show(form<OST>());
    else
        reports.setVisible(true);
    reports.setFocus();
    reports.SetOfficeCopy(false);
    reports.AreaRoomWP();
}

// Each project command forwards to the main window's click handler, passing true when the plan
// window sent it.
void openProject(From from) { form<Brevan>().OpenProjectClick(from == From::PlanWindow); }
void clearProject(From from) { form<Brevan>().ClearProjectClick(from == From::PlanWindow); }
void newProject(From from) { form<Brevan>().NewProjectClick(from == From::PlanWindow); }
void projectInformation(From from) { form<Brevan>().ProjectInformationClick(from == From::PlanWindow); }
void copyProject(From from) { form<Brevan>().CopyProjectClick(from == From::PlanWindow); }
void pasteProject() { form<Brevan>().PasteProjectClick(); }
void deleteProject() { form<Brevan>().DeleteProjectClick(); }

// The same placement that Init makes at the start of each run.
void placeReportAndPricingWindows() {
    Reports& reports = form<Reports>();
    reports.setLeft(services::screen().widthTwips() - reports.width() - 300);
    Pricing& pricing = form<Pricing>();
    pricing.setTop(pricing.height() / 4);
    reports.setTop(reports.height() / 4);
}

void startPricing() { form<Pricing>().Init(); }

void loadSettings() {
    Settings& settings = form<Settings>();
    settings.load();
    // A second read runs only when the settings window's own load left the data path empty.
    if (appSettings().dataPath.empty()) settings.LoadSettings();
}

// placingWindowsOnly is true only for the duration of this Init call.
void placeWindows() {
    appState().placingWindowsOnly = true;
    form<Brevan>().Init();
    appState().placingWindowsOnly = false;
}

// The plan window is the object that serves as the plan window port.
PlanWindowPort& planWindow() { return form<OST>(); }

void clearReport() {
    Reports& reports = form<Reports>();
    // The report is emptied first, and then the window hides.
    reports.Reporter.clear();
    reports.hide();
}

void hideProjectFileCommand() { form<Reports>().MakeProjectFile.setVisible(false); }

void loadProjectInfo() { form<Brevan>().LoadJobNFO(); }
bool saveProjectInfo() { return form<Brevan>().SaveJobNFO(); }
// Modes other than these two leave the main window as it is.
void mainWindowAfterReports() {
    if (appState().mode == WindowMode::OnSiteTakeoff) form<Brevan>().show();
    if (appState().mode == WindowMode::OnlinePlans) form<Brevan>().hide();
}

// The document's information is copied, and then its jobId is overwritten with projectId(), so the
// ID comes from there and not from the document.
ProjectInfo projectFields() {
    ProjectInfo info = project::openProject().information();
    info.jobId = projectId();
    return info;
}

std::string projectName() { return project::openProject().information().jobName; }
forms::Window& reportWindow() { return form<Reports>(); }

// Area length and height come from the area takeoff window, and room height and length from the
// schedule window. Asking for them may load that window.
forms::TextBox* takeoffEntryBox(MeasurementTarget target) {
    switch (target) {
        case MeasurementTarget::AreaLength:
            return &form<EstimateForm>().eLength;
        case MeasurementTarget::AreaHeight:
            return &form<EstimateForm>().Hite;
        case MeasurementTarget::RoomHeight:
            return &form<RFSForm>().How;
        case MeasurementTarget::RoomLength:
            return &form<RFSForm>().Length;
        default:
            return nullptr;
    }
}

// The settings' sample line gives the default line width.
int sampleLineWidth() { return form<Settings>().Line1.borderWidth(); }
std::string projectFolder() { return form<Brevan>().ProjectFolder(); }

}  // namespace shell::impl

namespace shell {
namespace {
// The requests of shell.h carried out above, installed before main runs
// (brevan_shell is linked whole, so this registration is always there).
class ProgramShell final : public Shell {
public:
    void showMainWindow(bool focus) override { impl::showMainWindow(focus); }
    void toggleSettings(forms::Window& owner) override { impl::toggleSettings(owner); }
    void togglePricing(forms::Window* owner) override { impl::togglePricing(owner); }
    void showPricingWithName(const std::string& name) override { impl::showPricingWithName(name); }
    void showProjectInformationInstead(forms::Window& takeoffWindow) override {
        impl::showProjectInformationInstead(takeoffWindow);
    }
    void showDocumentation(forms::Window& owner) override { impl::showDocumentation(owner); }
    void refreshReport() override { impl::refreshReport(); }
    void watchForReportChanges() override { impl::watchForReportChanges(); }
    void enterRoomFinishSchedule() override { impl::enterRoomFinishSchedule(); }
    void takeOffRoomFinishSchedule(From from) override { impl::takeOffRoomFinishSchedule(from); }
    void nonFinishScheduleItems(From from) override { impl::nonFinishScheduleItems(from); }
    void priceAdjustment(From from) override { impl::priceAdjustment(from); }
    void bottomLineItems(From from) override { impl::bottomLineItems(from); }
    void projectInformationReport() override { impl::projectInformationReport(); }
    void quantitiesReport(From from) override { impl::quantitiesReport(from); }
    void recapReport(bool detailed) override { impl::recapReport(detailed); }
    void breakDownReport() override { impl::breakDownReport(); }
    void billOfMaterialReport(From from) override { impl::billOfMaterialReport(from); }
    void officeCopy(From from) override { impl::officeCopy(from); }
    void fieldCopy(From from) override { impl::fieldCopy(from); }
    void openProject(From from) override { impl::openProject(from); }
    void clearProject(From from) override { impl::clearProject(from); }
    void newProject(From from) override { impl::newProject(from); }
    void projectInformation(From from) override { impl::projectInformation(from); }
    void copyProject(From from) override { impl::copyProject(from); }
    void pasteProject() override { impl::pasteProject(); }
    void deleteProject() override { impl::deleteProject(); }
    void placeReportAndPricingWindows() override { impl::placeReportAndPricingWindows(); }
    void startPricing() override { impl::startPricing(); }
    void loadSettings() override { impl::loadSettings(); }
    void placeWindows() override { impl::placeWindows(); }
    void loadProjectInfo() override { impl::loadProjectInfo(); }
    bool saveProjectInfo() override { return impl::saveProjectInfo(); }
    std::string projectName() override { return impl::projectName(); }
    ProjectInfo projectFields() override { return impl::projectFields(); }
    forms::TextBox* takeoffEntryBox(MeasurementTarget target) override { return impl::takeoffEntryBox(target); }
    int sampleLineWidth() override { return impl::sampleLineWidth(); }
    forms::Window& reportWindow() override { return impl::reportWindow(); }
    PlanWindowPort& planWindow() override { return impl::planWindow(); }
    void clearReport() override { impl::clearReport(); }
    void hideProjectFileCommand() override { impl::hideProjectFileCommand(); }
    void mainWindowAfterReports() override { impl::mainWindowAfterReports(); }
    std::string projectFolder() override { return impl::projectFolder(); }
    [[noreturn]] void endProgram() override { impl::endProgram(); }
};

// One instance lives for the whole program. The comma expression lets install run inside a
// namespace-scope initialiser, which needs a value; installed itself is not read here.
ProgramShell programShell;
const bool installed = (install(programShell), true);
}  // namespace
}  // namespace shell
}  // namespace brevan
