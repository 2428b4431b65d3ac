// The one place that knows every window: the program-wide requests of
// shell.h carried out on the windows that serve them.
#include "windows/support/shell.h"

#include "windows/app/main_window.h"
#include "windows/app/docs_window.h"
#include "windows/support/plan_window_port.h"
#include "windows/app/settings_window.h"
#include "common/numbers.h"
#include "windows/plan/plan_window.h"
#include "platform/forms/runtime.h"
#include "platform/services/services.h"
#include "windows/pricing/pricing_window.h"
#include "windows/reports/report_window.h"
#include "windows/takeoff/adjustment_window.h"
#include "windows/takeoff/bottom_line_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"
#include "model/project/project_document.h"

namespace brevan {

using forms::form;

namespace shell {
namespace {

// With no project open, the plan window's items and adjustment commands
// bring up the project information to start one.
void projectInformationToStart() {
    Brevan& main = form<Brevan>();
    main.setVisible(true);
    main.StartProjectInformation();
}

// The plan window's items and adjustment commands: the lock first, then with
// no project open the project information to start one. Answers whether the
// command goes on.
bool readyFromPlanWindow() {
    if (projectLocked()) return false;
    if (!projectId().empty()) return true;
    projectInformationToStart();
    return false;
}

// The schedule window for a command, loaded if it was not.
RFSForm& scheduleForCommand() {
    forms::Runtime& rt = forms::Runtime::current();
    const bool loadedBefore = rt.exists<RFSForm>() && rt.form<RFSForm>().isLoaded();
    RFSForm& rfs = form<RFSForm>();
    if (loadedBefore) rfs.NewCommand();
    return rfs;
}

// The report shown follows the open project's saved changes for as long as
// the program runs (one of the run's objects, made at the start-up).
struct ReportRefresh {
    project::Watch watch{project::openProject(), [](const project::Notice& notice) {
                             // (A paste refreshes nothing: the report keeps what it shows.)
                             if (notice.projectChanged() || notice.what == project::Change::PlanView ||
                                 notice.what == project::Change::InformationSet ||
                                 notice.what == project::Change::Lock || notice.what == project::Change::Pasted)
                                 return;
                             program().refreshReport();
                         }};
};

// A report command's project test: with none open, the project list.
bool projectOpenElseList() {
    Brevan& main = form<Brevan>();
    if (!projectId().empty()) return true;
    main.ProjectListFallback();
    return false;
}

// The takeoff window whose box a measurement target names, handed to f
// (loaded if it was not); none for any other target.
template <class F>
void withTakeoffWindow(MeasurementTarget target, F f) {
    switch (target) {
        case MeasurementTarget::AreaLength:
        case MeasurementTarget::AreaHeight:
            f(form<EstimateForm>());
            return;
        case MeasurementTarget::RoomHeight:
        case MeasurementTarget::RoomLength:
            f(form<RFSForm>());
            return;
        default:
            return;
    }
}

// The requests of shell.h, carried out on the windows that serve them;
// installed before main runs (brevan_shell is linked whole, so this
// registration is always there).
class ProgramShell final : public Shell {
public:
    void showMainWindow(bool focus) override {
        forms::Window* main = nullptr;
        if (appState().mode == WindowMode::OnSiteTakeoff) main = &form<Brevan>();
        if (appState().mode == WindowMode::OnlinePlans) main = &form<OST>();
        if (!main) return;
        main->show();
        if (focus) main->setFocus();
    }

    void toggleSettings(forms::Window& owner) override {
        Settings& settings = form<Settings>();
        if (settings.visible()) {
            settings.hide();
        } else {
            settings.show(owner);
        }
    }
    void applyChosenMode(int mode) override {
        if (mode == 1)
            form<Brevan>().ApplyMode1(Brevan::ModeFrom::Option);
        else
            form<Brevan>().ApplyMode2(Brevan::ModeFrom::Option);
    }

    void showDocumentation(forms::Window& owner) override { form<Docs>().show(owner); }

    void showPricingWithName(const std::string& name) override {
        Pricing& pricing = form<Pricing>();
        pricing.show();
        pricing.StartSystemNamed(name);
    }

    void showProjectInformationInstead(forms::Window& takeoffWindow) override {
        Brevan& main = form<Brevan>();
        main.show();
        takeoffWindow.hide();
        main.StartProjectInformation();
    }

    void togglePricing(forms::Window* owner) override {
        if (projectLocked()) return;
        Pricing& pricing = form<Pricing>();
        if (pricing.visible())
            pricing.hide();
        else if (owner)
            pricing.show(*owner);
        else
            pricing.setVisible(true);
    }

    void refreshReport() override {
        if (appSettings().autoUpdate == 0) return;
        Reports& reports = form<Reports>();
        if (!reports.visible()) return;
        // What is typed in the project information and not yet taken goes
        // to the document before the report reads it.
        form<Brevan>().HandInformation();
        reports.RemakeShownInPlace();
    }

    void watchForReportChanges() override { forms::Runtime::current().programObject<ReportRefresh>(); }

    [[noreturn]] void endProgram() override { form<Brevan>().endit(); }

    void priceAdjustment(From from) override {
        Brevan& main = form<Brevan>();
        if (from == From::PlanWindow) {
            if (!readyFromPlanWindow()) return;
        } else {
            if (projectId().empty()) {
                main.ShowProjectListBox();
                return;
            }
            if (projectLocked()) return;
        }
        form<AdjustmentForm>().ShowForProject();
    }

    void enterRoomFinishSchedule() override {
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
        rfs.StartEntry();
    }

    void takeOffRoomFinishSchedule(From from) override {
        if (projectLocked()) return;
        Brevan& main = form<Brevan>();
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
            rfs.StartEntry();
        } else {
            rfs.SetAutoRoom(false);
        }
        rfs.PrepareWalk();
        rfs.show(form<OST>());
        rfs.BeginWalk(from == From::PlanWindow);
    }

    void nonFinishScheduleItems(From from) override {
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

    void bottomLineItems(From from) override {
        if (from == From::PlanWindow) {
            if (!readyFromPlanWindow()) return;
        } else {
            if (projectId().empty()) return;
            if (projectLocked()) return;
        }
        BottomLine& items = form<BottomLine>();
        items.ShowItemsFrame();
        if (items.visible()) {
            items.hide();
            return;
        }
        items.show(form<OST>());
        items.StartItems();
    }

    void projectInformationReport() override {
        Reports& reports = form<Reports>();
        reports.ShowProjectFileCommand(false);
        Brevan& main = form<Brevan>();
        if (!projectId().empty()) {
            // What is typed in the information and not yet taken is handed
            // over before the report reads the project's information.
            main.HandInformation();
            reports.ProjectInformation();
            return;
        }
        main.ProjectListFallback();
        main.FocusBidDateIfShown();
    }

    void quantitiesReport(From from) override {
        if (!projectOpenElseList()) return;
        Reports& reports = form<Reports>();
        reports.ShowProjectFileCommand(false);
        if (from == From::PlanWindow)
            reports.show(form<OST>());
        else
            reports.setVisible(true);
        reports.Quantities();
    }

    void recapReport(bool detailed) override {
        if (!projectOpenElseList()) return;
        Reports& reports = form<Reports>();
        reports.ShowProjectFileCommand(false);
        reports.show(form<OST>());
        appState().detailedRecap = detailed;
        reports.MinimalRecapSheet();
    }

    void breakDownReport() override { form<Reports>().BreakDown(); }

    void billOfMaterialReport(From from) override {
        Brevan& main = form<Brevan>();
        if (projectId().empty()) {
            main.ToggleJobsList(from == From::PlanWindow ? Brevan::ListManner::Opening : Brevan::ListManner::ListAlone);
            return;
        }
        Reports& reports = form<Reports>();
        reports.ShowProjectFileCommand(false);
        reports.setVisible(true);
        reports.BillofMaterial();
    }

    void officeCopy(From from) override {
        if (!projectOpenElseList()) return;
        Reports& reports = form<Reports>();
        if (from == From::MainWindow) reports.ShowProjectFileCommand(true);
        form<Pricing>().LoadMarkups();
        if (from == From::PlanWindow)
            reports.show(form<OST>());
        else
            reports.setVisible(true);
        reports.setFocus();
        reports.SetOfficeCopy(true);
        reports.AreaRoomWP();
    }

    void fieldCopy(From from) override {
        Reports& reports = form<Reports>();
        if (from == From::PlanWindow) {
            reports.ShowProjectFileCommand(false);
        } else {
            reports.HideEverything();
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

    void openProject(From from) override { form<Brevan>().OpenProjectClick(from == From::PlanWindow); }

    void clearProject(From from) override { form<Brevan>().ClearProjectClick(from == From::PlanWindow); }

    void newProject(From from) override { form<Brevan>().NewProjectClick(from == From::PlanWindow); }

    void projectInformation(From from) override { form<Brevan>().ProjectInformationClick(from == From::PlanWindow); }

    void copyProject(From from) override { form<Brevan>().CopyProjectClick(from == From::PlanWindow); }

    void pasteProject() override { form<Brevan>().PasteProjectClick(); }

    void deleteProject() override { form<Brevan>().DeleteProjectClick(); }

    void placeReportAndPricingWindows() override {
        Reports& reports = form<Reports>();
        reports.setLeft(services::screen().widthTwips() - reports.width() - 300);
        Pricing& pricing = form<Pricing>();
        pricing.setTop(pricing.height() / 4);
        reports.setTop(reports.height() / 4);
    }

    void startPricing() override { form<Pricing>().Init(); }

    void loadSettings() override {
        Settings& settings = form<Settings>();
        settings.load();
        if (appSettings().dataPath.empty()) settings.LoadSettings();
    }

    void placeWindows() override {
        appState().placingWindowsOnly = true;
        form<Brevan>().Init();
        appState().placingWindowsOnly = false;
    }

    PlanWindowPort& planWindow() override { return form<OST>(); }

    void clearReport() override { form<Reports>().ClearReport(); }

    void hideProjectFileCommand() override { form<Reports>().ShowProjectFileCommand(false); }

    void loadProjectInfo() override { form<Brevan>().LoadJobNFO(); }

    bool saveProjectInfo() override { return form<Brevan>().SaveJobNFO(); }

    void mainWindowAfterReports() override {
        if (appState().mode == WindowMode::OnSiteTakeoff) form<Brevan>().show();
        if (appState().mode == WindowMode::OnlinePlans) form<Brevan>().hide();
    }

    // The open project's information as the document holds it (the main
    // window hands over what is typed when it is taken).
    ProjectInfo projectFields() override {
        ProjectInfo info = project::openProject().information();
        info.jobId = projectId();
        return info;
    }

    // The name as it stands in the main window (handed over first, for the
    // command that asks for it).
    std::string projectName() override {
        form<Brevan>().HandInformation();
        return project::openProject().information().jobName;
    }

    forms::Window& reportWindow() override { return form<Reports>(); }

    void handMeasurement(const Measurement& measurement) override {
        withTakeoffWindow(measurement.target, [&](auto& window) { window.TakeMeasurement(measurement); });
    }

    void focusMeasurementBox(MeasurementTarget target) override {
        withTakeoffWindow(target, [&](auto& window) { window.FocusMeasurementBox(target); });
    }
};

ProgramShell programShell;
const bool installed = (install(programShell), true);

}  // namespace
}  // namespace shell
}  // namespace brevan
