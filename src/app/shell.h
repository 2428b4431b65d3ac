#pragma once
// What the windows ask of the program as a whole. Windows of one part of
// the program reach the others' windows only through these, and keep the
// program's shared state in the typed objects below, not in hidden boxes.
#include <string>

#include "app/model/app_state.h"
#include "app/model/project_info.h"

namespace brevan::forms {
class Window;
class TextBox;
}  // namespace brevan::forms

namespace brevan {

// The program's working state and its settings, for the program's lifetime.
AppState& appState();
AppSettings& appSettings();

namespace shell {

// Shows the main window of the mode in force (the estimating window or the
// plan window) and gives it the focus when asked.
void showMainWindow(bool focus = false);
// Shows the settings window owned by owner, or hides it when it shows.
void toggleSettings(forms::Window& owner);
// Shows the pricing window (owned by owner when one is given) or hides it
// when it shows; a locked project is said so and left as it is.
void togglePricing(forms::Window* owner = nullptr);
// The pricing window with a system name the catalogue lacks, in its name box.
void showPricingWithName(const std::string& name);
// A takeoff window needs an open project: the main window shows the
// project information instead.
void showProjectInformationInstead(forms::Window& takeoffWindow);
// Shows the documentation window owned by owner.
void showDocumentation(forms::Window& owner);
// The report refresh after every change that affects prices: with
// "AutoUpdate Reports" ticked and the report window showing, rebuilds the
// report shown, keeping the report list's scroll position.
void refreshReport();
// The report shown observes the open project and the catalogue: a saved
// change that can alter it rebuilds it (see refreshReport). Called at start-up.
void watchForReportChanges();
// True when the open project is locked; the user has then been told
// "Project is locked.".
bool projectLocked();
// Closes the windows in the program's order and ends it.
[[noreturn]] void endProgram();

// ---- the main window's commands and their twins in the plan window ----
// The plan window's twins test the lock before anything else and show what
// they open owned by the plan window; with no project open some of them
// bring up the project information or start a new project.
enum class From { MainWindow, PlanWindow };
// Enter Room Finish Schedule and TakeOff Room Finish Schedule: the room
// finish schedule window in entry mode, or its takeoff walk.
void enterRoomFinishSchedule();
void takeOffRoomFinishSchedule(From from = From::MainWindow);
// Non Finish Schedule Items: the takeoff by areas (owned by the plan window)
// for an open project that is not locked; with none, the main window (from
// the plan window: a new project).
void nonFinishScheduleItems(From from = From::MainWindow);
// Price Adjustment: with a project open and not locked, the adjustment window.
void priceAdjustment(From from = From::MainWindow);
// Bottom Line Items: with a project open and not locked, shows the items
// window (owned by the plan window), or hides it when it shows.
void bottomLineItems(From from = From::MainWindow);
// The reports: with no project open, the project list instead.
void projectInformationReport();
void quantitiesReport(From from = From::MainWindow);
void recapReport(bool detailed);
void breakDownReport();
void billOfMaterialReport(From from = From::MainWindow);
void officeCopy(From from = From::MainWindow);
void fieldCopy(From from = From::MainWindow);
// The project commands of the plan window's "Projects" menu.
void openProject(From from);
void clearProject(From from);
void newProject(From from);
void projectInformation(From from);
void copyProject(From from);
void pasteProject();
void deleteProject();

// ---- the start-up ----
// The report window's right edge 300 twips from the screen's, its top and
// the pricing window's a quarter of their heights from the screen's top.
void placeReportAndPricingWindows();
// The pricing window's start-up: its lists and the markups.
void startPricing();
// Loads the settings window, which reads the settings; reads them again
// when that left no data folder.
void loadSettings();

// ---- the project store, for the plan window ----
// Runs the start-up again, which then only places the report and pricing
// windows (the plan window's load).
void placeWindows();
void loadProjectInfo();
bool saveProjectInfo();
std::string projectName();
// The project information as the main window shows it now (the open
// project's document holds it).
ProjectInfo projectFields();
// The open project's ID, "" when none is open.
std::string projectId();
// The takeoff entry box that a measurement target names ("EL" the area
// takeoff's length, "EH" its height, "RH" the room height, "RL" the room
// takeoff's length); null for any other target.
forms::TextBox* takeoffEntryBox(MeasurementTarget target);
// The width in pixels of the settings' sample line (the default line width).
int sampleLineWidth();
// The report window, as the owner of windows shown over it.
forms::Window& reportWindow();

// ---- the report window, for the project commands ----
// Empties the report shown and hides the report window.
void clearReport();
// Hides the report window's "Brevan PM" command.
void hideProjectFileCommand();
// Leaving the report window: the main window shows again in window mode 1
// and is hidden in window mode 2.
void mainWindowAfterReports();
// The open project's folder, "" when none is open.
std::string projectFolder();

}  // namespace shell
}  // namespace brevan
