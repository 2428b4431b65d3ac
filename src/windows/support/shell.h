#pragma once
// What the windows ask of the program as a whole. Windows of one part of
// the program reach the others' windows only through the shell, and keep the
// program's shared state in the typed objects below, not in hidden boxes.
//
// A request is declared once, as a member of Shell below, and carried out
// once, by the program's shell (shell/program_shell.cpp), which knows every window and
// installs itself when the program (or a test program) starts. So no window
// library needs another's, and none needs the shell's implementation to link.
#include <string>

#include "model/app/app_state.h"
#include "model/app/project_info.h"
#include "model/app/settings_model.h"
#include "model/pricing/catalogue.h"

namespace brevan::forms {
class Window;
class TextBox;
}  // namespace brevan::forms

namespace brevan {

class PlanWindowPort;

// The program's working state and its settings, for the program's lifetime.
AppState& appState();
// The settings as a command reads them: what is typed in the settings window
// and not yet taken is handed over first (SettingsModel::takeTyped).
const AppSettings& appSettings();
// The settings as the model object that changes them by command and tells.
// The open project's document follows its data path: a data path taken is
// the document's data folder at once.
SettingsModel& settingsModel();

namespace pricing {
// The catalogue as the model object that changes it by command and tells.
Catalogue& catalogue();
}  // namespace pricing

namespace project {
class Document;
// The open project as the model object that changes it by command and tells
// (model/project/project_document.h), made with its data folder the
// settings' data path.
Document& openProject();
}  // namespace project

namespace shell {

// True when the open project is locked; the user has then been told
// "Project is locked.".
bool projectLocked();
// The open project's ID, "" when none is open.
std::string projectId();
// The data folder: the document's, kept in step with the settings' data
// path (its own markups and systems stand when no project is open), a path
// typed and not yet taken handed over first. Every window reads the data
// folder's files from here.
const std::string& dataFolder();

// The main window's commands and their twins in the plan window. The plan
// window's twins test the lock before anything else and show what they open
// owned by the plan window; with no project open some of them bring up the
// project information or start a new project.
enum class From { MainWindow, PlanWindow };

class Shell {
public:
    virtual ~Shell() = default;

    // Shows the main window of the mode in force (the estimating window or the
    // plan window) and gives it the focus when asked.
    virtual void showMainWindow(bool focus = false) = 0;
    // Shows the settings window owned by owner, or hides it when it shows.
    virtual void toggleSettings(forms::Window& owner) = 0;
    // The window mode chosen in the settings window (1 "On Site Takeoff", 2
    // "Online Plans"), stored already: the main window takes it on.
    virtual void applyChosenMode(int mode) = 0;
    // Shows the pricing window (owned by owner when one is given) or hides it
    // when it shows; a locked project is said so and left as it is.
    virtual void togglePricing(forms::Window* owner = nullptr) = 0;
    // The pricing window with a system name the catalogue lacks, in its name box.
    virtual void showPricingWithName(const std::string& name) = 0;
    // A takeoff window needs an open project: the main window shows the
    // project information instead.
    virtual void showProjectInformationInstead(forms::Window& takeoffWindow) = 0;
    // Shows the documentation window owned by owner.
    virtual void showDocumentation(forms::Window& owner) = 0;
    // The report refresh after every change that affects prices: with
    // "AutoUpdate Reports" ticked and the report window showing, rebuilds the
    // report shown, keeping the report list's scroll position.
    virtual void refreshReport() = 0;
    // The report shown observes the open project and the catalogue: a saved
    // change that can alter it rebuilds it (see refreshReport). Called at start-up.
    virtual void watchForReportChanges() = 0;
    // Closes the windows in the program's order and ends it.
    [[noreturn]] virtual void endProgram() = 0;

    // ---- the main window's commands and their twins in the plan window ----
    // Enter Room Finish Schedule and TakeOff Room Finish Schedule: the room
    // finish schedule window in entry mode, or its takeoff walk.
    virtual void enterRoomFinishSchedule() = 0;
    virtual void takeOffRoomFinishSchedule(From from = From::MainWindow) = 0;
    // Non Finish Schedule Items: the takeoff by areas (owned by the plan window)
    // for an open project that is not locked; with none, the main window (from
    // the plan window: a new project).
    virtual void nonFinishScheduleItems(From from = From::MainWindow) = 0;
    // Price Adjustment: with a project open and not locked, the adjustment window.
    virtual void priceAdjustment(From from = From::MainWindow) = 0;
    // Bottom Line Items: with a project open and not locked, shows the items
    // window (owned by the plan window), or hides it when it shows.
    virtual void bottomLineItems(From from = From::MainWindow) = 0;
    // The reports: with no project open, the project list instead.
    virtual void projectInformationReport() = 0;
    virtual void quantitiesReport(From from = From::MainWindow) = 0;
    virtual void recapReport(bool detailed) = 0;
    virtual void breakDownReport() = 0;
    virtual void billOfMaterialReport(From from = From::MainWindow) = 0;
    virtual void officeCopy(From from = From::MainWindow) = 0;
    virtual void fieldCopy(From from = From::MainWindow) = 0;
    // The project commands of the plan window's "Projects" menu.
    virtual void openProject(From from) = 0;
    virtual void clearProject(From from) = 0;
    virtual void newProject(From from) = 0;
    virtual void projectInformation(From from) = 0;
    virtual void copyProject(From from) = 0;
    virtual void pasteProject() = 0;
    virtual void deleteProject() = 0;

    // ---- the start-up ----
    // The report window's right edge 300 twips from the screen's, its top and
    // the pricing window's a quarter of their heights from the screen's top.
    virtual void placeReportAndPricingWindows() = 0;
    // The pricing window's start-up: its lists and the markups.
    virtual void startPricing() = 0;
    // Loads the settings window, which reads the settings; reads them again
    // when that left no data folder.
    virtual void loadSettings() = 0;

    // ---- the project store, for the plan window ----
    // Runs the start-up again, which then only places the report and pricing
    // windows (the plan window's load).
    virtual void placeWindows() = 0;
    virtual void loadProjectInfo() = 0;
    virtual bool saveProjectInfo() = 0;
    virtual std::string projectName() = 0;
    // The project information as the main window shows it now (the open
    // project's document holds it).
    virtual ProjectInfo projectFields() = 0;
    // A measurement from the plan for the takeoff box its target names (the
    // area takeoff's length or height, the room height, the room takeoff's
    // length): that window writes it into its box and gives the box the
    // focus when the window shows. Any other target takes none.
    virtual void handMeasurement(const Measurement& measurement) = 0;
    // Back from the plan to the takeoff box the target names (Enter on the plan).
    virtual void focusMeasurementBox(MeasurementTarget target) = 0;
    // The report window, as the owner of windows shown over it.
    virtual forms::Window& reportWindow() = 0;
    // The plan window, through what the other windows need of it.
    virtual PlanWindowPort& planWindow() = 0;

    // ---- the report window, for the project commands ----
    // Empties the report shown and hides the report window.
    virtual void clearReport() = 0;
    // Hides the report window's "Brevan PM" command.
    virtual void hideProjectFileCommand() = 0;
    // Leaving the report window: the main window shows again in window mode 1
    // and is hidden in window mode 2.
    virtual void mainWindowAfterReports() = 0;
};

// The shell the program installed. A request made with none installed ends
// the program with a message naming the library to link.
Shell& program();
// Makes impl the shell that program() hands out (it must outlive every request).
void install(Shell& impl);

}  // namespace shell
}  // namespace brevan
