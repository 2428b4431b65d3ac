#pragma once
// The program's working state that every window reads and writes: the
// window mode in force, the last project operation, the measurement target,
// the guard of the project information loader, and the settings.
#include <string>

namespace brevan {

// Which window is the program's main window: "On Site Takeoff" (the
// estimating window) or "Online Plans" (the plan window). Stored as "1"/"2".
enum class WindowMode { Unset, OnSiteTakeoff, OnlinePlans };

// The last project command: it decides whether leaving the project
// information completes a new project.
enum class ProjectOperation { None, Create, Open, Delete, OpenFromPlan };

// The takeoff box that takes the next measurement from the plan: the area
// window's length or height, the schedule window's height or length; the
// schedule's room name and system boxes take none, but are told apart.
enum class MeasurementTarget { None, AreaLength, AreaHeight, RoomHeight, RoomLength, RoomName, RoomSystem };

// What the plan hands to the takeoff box that takes it: a line's length in
// feet, or the number of marks counted.
struct Measurement {
    MeasurementTarget target = MeasurementTarget::None;
    bool isCount = false;
    double feet = 0;
    int count = 0;
};

struct AppState {
    std::string programFolder;  // the folder of the executable, without a trailing "/"
    WindowMode mode = WindowMode::Unset;
    ProjectOperation lastOperation = ProjectOperation::None;
    bool detailedRecap = false;
    // Colour of new measurement lines (nine digits).
    std::string lineColor;
    // Which takeoff box takes the next measurement from the plan.
    MeasurementTarget measurementTarget = MeasurementTarget::None;
    // True while the project information file is being read: saving it
    // meanwhile does nothing, whoever asks.
    bool loadingProjectInfo = false;
    // The report list's scroll position, kept across a refresh.
    int topOfReport = 0;
    // True while the plan window's load runs the start-up again, which then
    // only places windows; the room finish schedule's Exit also sets it.
    bool placingWindowsOnly = false;
    // The project marked by Copy Project ("" none).
    std::string copiedProject;
};

// The settings' values (SettingsModel holds them and changes them by
// command); "Settings.brevan" stores them.
struct AppSettings {
    std::string estimatorNumber = "00";  // two digits, the start of every project ID
    std::string estimatorName;
    std::string companyName;
    std::string telephone;
    std::string dataPath;     // the data folder, ending in "/"
    int autoUpdate = 1;       // "AutoUpdate Reports": 0, 1 (or 2, greyed)
    std::string lineColor;    // the default line colour (nine digits)
    int lineWidth = 3;        // the default line width
    std::string mode = "1";   // the window mode stored: "1", "2" or "" (no option selected)
    std::string scale = "3";  // the scale stored: "3" U.S., "4" metric, or ""
};

}  // namespace brevan
