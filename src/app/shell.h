#pragma once
// What the windows ask of the program as a whole. Windows of one part of
// the program reach the others' windows only through these, and keep the
// program's shared state in the typed objects below, not in hidden boxes.
#include <string>

#include "app/model/app_state.h"

namespace brevan::forms {
class Window;
class TextBox;
}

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
// True when the open project is locked; the user has then been told
// "Project is locked.".
bool projectLocked();
// Closes the windows in the program's order and ends it.
[[noreturn]] void endProgram();

// ---- the main window's commands (the plan window's twins use them too) ----
// Enter Room Finish Schedule and TakeOff Room Finish Schedule: the room
// finish schedule window in entry mode, or its takeoff walk.
void enterRoomFinishSchedule();
void takeOffRoomFinishSchedule();
// Non Finish Schedule Items: the takeoff by areas (owned by the plan window)
// for an open project that is not locked; with none, the main window.
void nonFinishScheduleItems();
// Price Adjustment: with a project open and not locked, the adjustment window.
void priceAdjustment();
// Bottom Line Items: with a project open and not locked, shows the items
// window (owned by the plan window), or hides it when it shows.
void bottomLineItems();
// The reports: with no project open, the project list instead.
void projectInformationReport();
void quantitiesReport();
void recapReport(bool detailed);
void breakDownReport();
void billOfMaterialReport();
void officeCopy();
void fieldCopy();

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
// The open project's ID, "" when none is open.
std::string projectId();
// The takeoff entry box that a measurement target names ("EL" the area
// takeoff's length, "EH" its height, "RH" the room height, "RL" the room
// takeoff's length); null for any other target.
forms::TextBox* takeoffEntryBox(const std::string& target);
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
