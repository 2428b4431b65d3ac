#include "windows/app/main_window.h"

#include <algorithm>

#include "windows/app/docs_window.h"
#include "windows/support/messages.h"
#include "model/app/data_folder.h"
#include "model/app/project_files.h"
#include "windows/app/settings_window.h"
#include "windows/support/shell.h"
#include "common/date_text.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "platform/forms/runtime.h"
#include "platform/services/services.h"
#include "model/project/project_document.h"
#include "windows/support/plan_window_port.h"

namespace brevan {

using forms::form;

Brevan::Brevan() : Window("Brevan") {
    // A new main window starts the program with no project open; its
    // identifier box shows the project open, whoever opened it.
    project::Document& document = project::openProject();
    document.close();
    document.setInformation(ProjectInfo{});
    watching_.emplace(document, [this](const project::Notice& notice) {
        if (notice.projectChanged()) JobID.setText(project::openProject().id());
        // A project opened was read whole before it was told: its fields
        // replace whatever the boxes held of the last one.
        if (notice.what == project::Change::Opened || notice.what == project::Change::InformationSet)
            ShowInformation(notice.name);
    });
    setCaption("Estimating Beta 1.4");
    move(0, 0, 10755, 8520);

    LayoutProjectFields();
    ConnectProjectCommands();

    for (forms::Menu* m : {&UnitsPricing, &Markups, &BillOfLabor}) {
        m->setVisible(false);
        m->setEnabled(false);
    }
    for (forms::Menu* m : {&Proposal, &Drawings, &LoadDRawings, &ViewDrawings, &CopySystem, &PasteSystem})
        m->setVisible(false);

    Settings1.onClick = [] { shell::program().toggleSettings(shell::program().planWindow().AsWindow()); };

    Pricing2.onClick = [] { shell::program().togglePricing(); };
    PriceAdjustment.onClick = [] { shell::program().priceAdjustment(); };
    BottomLineItems.onClick = [] { shell::program().bottomLineItems(); };
    NonFinishScheduleItems.onClick = [] { shell::program().nonFinishScheduleItems(); };
    EnterRoomFinishSchedule.onClick = [] { shell::program().enterRoomFinishSchedule(); };
    TakeOffRoomFinishSchedule.onClick = [] { shell::program().takeOffRoomFinishSchedule(); };
    ProjectNFO.onClick = [] { shell::program().projectInformationReport(); };
    Quantities.onClick = [] { shell::program().quantitiesReport(); };
    RecapSheet.onClick = [] { shell::program().recapReport(false); };
    DetailedRecap.onClick = [] { shell::program().recapReport(true); };
    BreakDown.onClick = [] { shell::program().breakDownReport(); };
    BillOfMaterial.onClick = [] { shell::program().billOfMaterialReport(); };
    oCopy.onClick = [] { shell::program().officeCopy(); };
    fCopy.onClick = [] { shell::program().fieldCopy(); };
    Docs1.onClick = [] {
        Docs& docs = form<Docs>();
        docs.setVisible(!docs.visible());
    };
    OST1.onClick = [] {
        forms::Window& ost = shell::program().planWindow().AsWindow();
        ost.setVisible(true);
        shell::program().planWindow().HidePlanNotes();
        ost.setFocus();
    };

    Exit.onClick = [this] {
        if (appState().mode == WindowMode::OnSiteTakeoff) services::end();
        if (appState().mode == WindowMode::OnlinePlans) {
            hide();
            shell::program().planWindow().AsWindow().setVisible(true);
        }
    };
}

void Brevan::onInitialize() { Init(); }

// Loaded again after it was closed (by its title bar in the plan window's
// mode), the window takes the form of the mode that stands, as start-up gave it.
void Brevan::onLoad() {
    if (appState().mode == WindowMode::OnlinePlans) TakeModeForm(false);
}

void Brevan::TakeModeForm(bool estimating) {
    for (forms::Menu* m : {&Project, &Pricing2, &Estimate, &Reports1, &Settings1, &Docs1, &Exit})
        m->setVisible(estimating);
    setCaption(estimating ? "Estimating Beta 1.4" : "Projects");
    OST1.setVisible(estimating);
}

void Brevan::Init() {
    // A file-size limit makes a save fail with a message, as a full disk does,
    // instead of ending the program in the middle of it.
    files::ignoreFileSizeSignal();
    shell::program().watchForReportChanges();
    // Placement of the report and pricing windows. The first use of the
    // pricing window runs its start-up, which may load the settings and apply
    // a stored window mode, which loads the plan window, whose load runs this
    // start-up again only to place them.
    shell::program().placeReportAndPricingWindows();
    AppState& state = appState();
    if (state.placingWindowsOnly) return;

    Settings& settings = form<Settings>();
    state.programFolder = services::programFolder();
    settings.LoadSettings();
    shell::program().startPricing();

    // Every folder of the data path, then the data folders and the numbering.
    const std::string& dataPath = shell::dataFolder();
    createFolderChain(dataPath);
    if (!dataPath.empty()) createDataFolders(dataPath);
    StartProjectNumbering();

    SetProject("");
    project::openProject().setLocked(false);
    settings.move(8045, 2000);
    state.placingWindowsOnly = false;
    shell::program().planWindow().BrowseFolder(services::programFolder());

    if (state.mode == WindowMode::OnlinePlans) {
        ApplyMode2(ModeFrom::Startup);
    } else {
        ApplyMode1(ModeFrom::Startup);
    }
}

void Brevan::StartProjectNumbering() {
    const std::string& dataPath = shell::dataFolder();
    if (dataPath.empty()) return;  // no data folder: nothing to number
    if (store::startProjectNumbering(dataPath, services::dateText()) != files::kOk)
        reportSaveFailure(store::projectNumberPath(dataPath));
}

void Brevan::ApplyMode1(ModeFrom from) {
    appState().mode = WindowMode::OnSiteTakeoff;
    PlanWindowPort& plan = shell::program().planWindow();
    forms::Window& ost = plan.AsWindow();
    plan.ShowMenusFor(WindowMode::OnSiteTakeoff);

    TakeModeForm(true);

    show(ost);
    ost.hide();

    if (from == ModeFrom::Startup) {
        setFocus();
    } else {
        // The windows the plan window owns that show (the takeoff and report
        // windows) stay in front of the main window that now stands for the
        // program, as they stood in front of the plan window.
        for (forms::Window* w : forms::Runtime::current().loadedWindows())
            if (w != this && w->owner() == &ost && w->visible()) w->zOrder();
        Settings& settings = form<Settings>();
        if (settings.visible()) settings.show(*this);
    }
}

void Brevan::ApplyMode2(ModeFrom from) {
    appState().mode = WindowMode::OnlinePlans;
    PlanWindowPort& plan = shell::program().planWindow();
    forms::Window& ost = plan.AsWindow();
    plan.ShowMenusFor(WindowMode::OnlinePlans);

    TakeModeForm(false);

    hide();
    ost.show();
    if (from == ModeFrom::Startup) {
        ost.setFocus();
    } else {
        // The settings window the mode was chosen in stays in front of the
        // plan window that now stands for the program, as it stood in front
        // of this one.
        Settings& settings = form<Settings>();
        if (settings.visible()) settings.show(ost);
    }
}

void Brevan::onQueryUnload(bool&, forms::UnloadMode mode) {
    // Closing the main window by its title bar in mode 1 closes every other
    // window first, so the program ends with it.
    if (mode == forms::UnloadMode::TitleBar && appState().mode == WindowMode::OnSiteTakeoff) UnloadOtherForms(*this);
}

void UnloadOtherForms(forms::Window& keep) {
    std::vector<forms::Window*> loaded = forms::Runtime::current().loadedWindows();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        forms::Window* w = *it;
        if (w == &keep) continue;
        const auto& now = forms::Runtime::current().loadedWindows();
        if (std::find(now.begin(), now.end(), w) == now.end()) continue;  // gone already
        w->unload();
    }
}

void Brevan::endit() {
    static constexpr const char* kOrder[] = {"AdjustmentForm", "BottomLine", "Docs",     "EstimateForm", "Pricing",
                                             "Reports",        "RFSForm",    "Settings", "OST",          "Brevan"};
    for (const char* name : kOrder) {
        const auto& loaded = forms::Runtime::current().loadedWindows();
        auto it = std::find_if(loaded.begin(), loaded.end(), [name](forms::Window* w) { return w->name() == name; });
        if (it != loaded.end()) (*it)->unload();
    }
    services::end();
}

}  // namespace brevan
