/*
 * Builds the main window and runs the program's start-up. The constructor hides the state boxes
 * and some menus and wires the menu commands, and onInitialize then calls Init. Init places the
 * report and pricing windows. Unless DriveBy is "True", it also loads the settings, starts
 * pricing, makes the data folders and project numbering, and applies window mode 1 or 2 from the
 * state window's GUIText. Mode 1 puts the menu bar on this window and hides the plan window; mode
 * 2 moves the menus to the plan window and hides this one.
 */
#include "app/brevan.h"

#include <algorithm>

#include "app/docs.h"
#include "app/form11.h"
#include "app/messages.h"
#include "app/model/project_files.h"
#include "app/settings.h"
#include "common/date_text.h"
#include "platform/files/paths.h"
#include "platform/forms/runtime.h"
#include "platform/services/services.h"
#include "plan/ost.h"
#include "pricing/pricing.h"
#include "reports/reports.h"

namespace brevan {

using forms::form;

Brevan::Brevan() : Window("Brevan") {
    setCaption("Estimating Beta 1.4");
    move(0, 0, 10755, 8520);

    // These controls start hidden: the header's fields among them carry state between calls, not
    // user input.
    for (forms::Control* hidden : std::initializer_list<forms::Control*>{&DriveBy, &Locked, &TopOfReport, &CopyJobID, &File1})
        hidden->setVisible(false);
    layoutProjectFields();
    connectProjectCommands();

    // These three menus are hidden and also disabled, unlike the six below, which are only hidden.
    for (forms::Menu* m : {&UnitsPricing, &Markups, &BillOfLabor}) {
        m->setVisible(false);
        m->setEnabled(false);
    }
    for (forms::Menu* m : {&Proposal, &Drawings, &LoadDRawings, &ViewDrawings, &CopySystem, &PasteSystem})
        m->setVisible(false);

    // Toggles the settings window; when shown, it is owned by the plan window, not by this one.
    Settings1.onClick = [] {
        Settings& settings = form<Settings>();
        if (settings.visible()) {
            settings.hide();
        } else {
            settings.show(form<OST>());
        }
    };

    // Flips the documentation window's visibility without giving it an owner.
    Docs1.onClick = [] {
        Docs& docs = form<Docs>();
        docs.setVisible(!docs.visible());
    };
    // Shows the plan window with its notes panel hidden and moves the focus there; this window is
    // left as it is.
    OST1.onClick = [] {
        OST& ost = form<OST>();
        ost.setVisible(true);
        ost.PlanNotes.setVisible(false);
        ost.setFocus();
    };

    // What Exit does depends on the window mode. With "1" the program ends; with "2" this window
    // hides and the plan window shows; any other GUIText value does nothing.
    Exit.onClick = [this] {
        if (form11().GUIText.text() == "1") services::end();
        if (form11().GUIText.text() == "2") {
            hide();
            form<OST>().setVisible(true);
        }
    };
}

void Brevan::onInitialize() { Init(); }

void Brevan::Init() {
    const services::Screen& screen = services::screen();
    // Placement of the report and pricing windows. The first use of the
    // pricing window runs its start-up, which may load the settings and apply
    // a stored window mode, which loads the plan window, whose load runs this
    // start-up again with DriveBy "True" (placement only).
    Reports& reports = form<Reports>();
    // Right edge 300 twips in from the screen's: a screen 19200 wide and a report 9000 wide give a
    // left of 9900.
    reports.setLeft(screen.widthTwips() - reports.width() - 300);
    Pricing& pricing = form<Pricing>();
    // Each top is a quarter of that window's own height, e.g. 6000 tall gives a top of 1500.
    pricing.setTop(pricing.height() / 4);
    reports.setTop(reports.height() / 4);
    // A placing-only pass stops here, so the re-entrant start-up loads no settings, pricing or
    // mode a second time.
    if (DriveBy.text() == "True") return;

    Form11& state = form11();
    Settings& settings = form<Settings>();
    // The program folder is recorded in the shared state window for other windows to read.
    state.zDir.setText(services::programFolder());
    settings.LoadSettings();
    pricing.Init();

    // Every folder of the data path, then the data folders and the numbering.
    const std::string dataPath = settings.DataPath.text();
    // The chain is requested for any path, empty included; the data folders are made only for a
    // non-empty path.
    Settings::createFolderChain(dataPath);
    if (!dataPath.empty()) Settings::createDataFolders(dataPath);
    startProjectNumbering();

    // No project is open and none is locked. DriveBy goes back to "False" so a later Init runs the
    // full start-up again.
    JobID.setText("");
    Locked.setText("False");
    settings.move(8045, 2000);
    DriveBy.setText("False");
    form<OST>().Dir1.setPath(services::programFolder());

    // Only "2" selects mode 2; any other value, "" included, falls to mode 1, which writes "1"
    // back.
    if (state.GUIText.text() == "2") {
        applyMode2(ModeFrom::Startup);
    } else {
        applyMode1(ModeFrom::Startup);
    }
}

// Starts the numbering in the data folder with today's date text; a result other than files::kOk
// is reported with the number file's path.
void Brevan::startProjectNumbering() {
    const std::string dataPath = form<Settings>().DataPath.text();
    if (dataPath.empty()) return;  // no data folder: nothing to number
    if (store::startProjectNumbering(dataPath, services::dateText()) != files::kOk)
        reportSaveFailure(store::projectNumberPath(dataPath));
}

// Records "1" in GUIText and strips the plan window to a takeoff view captioned "Digital Plan
// Takeoff". Every menu of this window's bar is shown here, along with the plan menu.
void Brevan::applyMode1(ModeFrom from) {
    Form11& state = form11();
    state.GUIText.setText("1");
    OST& ost = form<OST>();
    for (forms::Menu* m : {&ost.ProjectS, &ost.Pricing2, &ost.Estimate, &ost.Reports1, &ost.Settings1, &ost.Spacer1})
        m->setVisible(false);
    ost.Spacer2.setVisible(true);
    ost.Documentation.setVisible(false);
    ost.setCaption("Digital Plan Takeoff");

    for (forms::Menu* m : {&Project, &Pricing2, &Estimate, &Reports1, &Settings1, &Docs1, &Exit})
        m->setVisible(true);
    setCaption("Estimating Beta 1.4");
    OST1.setVisible(true);

    // This window is shown owned by the plan window, and then the plan window itself hides,
    // leaving only this one on screen.
    show(ost);
    ost.hide();

    // At start-up this window takes the focus; after an option change, a showing settings window
    // is shown again with this window as its owner.
    if (from == ModeFrom::Startup) {
        setFocus();
    } else {
        Settings& settings = form<Settings>();
        if (settings.visible()) settings.show(*this);
    }
}

// Records "2", gives the plan window the full menu set with Documentation and Exit and its own
// caption, hides every menu here, then hides this window and shows the plan window.
void Brevan::applyMode2(ModeFrom from) {
    Form11& state = form11();
    state.GUIText.setText("2");
    OST& ost = form<OST>();
    for (forms::Menu* m : {&ost.ProjectS, &ost.Pricing2, &ost.Estimate, &ost.Reports1, &ost.Settings1,
                           &ost.Documentation, &ost.Exit, &ost.Spacer1})
        m->setVisible(true);
    ost.Spacer2.setVisible(false);
    ost.setCaption("Digital Blueloft Beta 1.4");

    for (forms::Menu* m : {&Project, &Pricing2, &Estimate, &Reports1, &Settings1, &Docs1, &Exit, &OST1})
        m->setVisible(false);
    setCaption("Projects");

    hide();
    ost.show();
    // Only at start-up does the plan window take the focus.
    if (from == ModeFrom::Startup) ost.setFocus();
}

// cancel is never set here, so the unload always goes on.
void Brevan::onQueryUnload(bool&, forms::UnloadMode mode) {
    // Closing the main window by its title bar in mode 1 closes every other
    // window first, so the program ends with it.
    if (mode == forms::UnloadMode::TitleBar && form11().GUIText.text() == "1")
        UnloadOtherForms(*this);
}

void UnloadOtherForms(forms::Window& keep) {
    // The list is copied, since each unload changes the runtime's own list during the walk.
    std::vector<forms::Window*> loaded = forms::Runtime::current().loadedWindows();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        forms::Window* w = *it;
        if (w == &keep) continue;
        // An earlier unload may already have taken this window down, so the current list is
        // checked before unloading it.
        const auto& now = forms::Runtime::current().loadedWindows();
        if (std::find(now.begin(), now.end(), w) == now.end()) continue;  // gone already
        w->unload();
    }
}

// Unloads by name in kOrder, the plan window and this window last; names that are not loaded are
// skipped. The list is read again for each name because each unload changes it.
void Brevan::endit() {
    static constexpr const char* kOrder[] = {"AdjustmentForm", "BottomLine", "Docs",    "EstimateForm",
                                             "Form11",         "Pricing",    "Reports", "RFSForm",
                                             "Settings",       "OST",        "Brevan"};
    for (const char* name : kOrder) {
        const auto& loaded = forms::Runtime::current().loadedWindows();
        auto it = std::find_if(loaded.begin(), loaded.end(), [name](forms::Window* w) { return w->name() == name; });
        if (it != loaded.end()) (*it)->unload();
    }
    // Reached only after every listed window has had its unload.
    services::end();
}

}  // namespace brevan
