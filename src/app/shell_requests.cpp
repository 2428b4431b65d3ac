// The requests of shell.h, for the windows: those that need no window are
// answered here; the others go to the shell installed by the program.
#include <cstdio>
#include <cstdlib>

#include "app/plan_window_port.h"
#include "app/shell.h"
#include "app/shell_interface.h"
#include "platform/forms/runtime.h"
#include "platform/services/services.h"
#include "project/project_document.h"

namespace brevan {

// Each call asks the runtime current at that moment for the object, so a program and a test
// program, each with its own runtime, reach their own state; nothing is cached here.
AppState& appState() { return forms::Runtime::current().programObject<AppState>(); }
AppSettings& appSettings() { return forms::Runtime::current().programObject<AppSettings>(); }

namespace shell {

namespace {
// The shell that the forwarding requests reach: null until install is called, and pointing at the
// installed object without owning it.
Shell* installed = nullptr;

// Every forwarding request below goes through here, so a request made before install stops the
// program with a message on stderr instead of following a null pointer.
Shell& program() {
    if (!installed) {
        std::fputs("brevan: no program shell installed (link brevan_shell)\n", stderr);
        std::abort();
    }
    return *installed;
}
}  // namespace

// A later call replaces the earlier shell without any check; only the address is kept, so impl
// must stay alive while requests can still arrive.
void install(Shell& impl) { installed = &impl; }

// Answered here without the shell: an unlocked project gives false and no message; a locked one
// shows the message and gives true, so the caller can stop its action.
bool projectLocked() {
    if (!appState().projectLocked) return false;
    services::msgBox("Project is locked.");
    return true;
}

// Read from the open project document, not from the shell, so it works with no shell installed.
std::string projectId() { return project::openProject().id(); }

// From here on, each request passes its arguments unchanged to the installed shell and returns
// whatever the shell returns.
void showMainWindow(bool focus) { program().showMainWindow(focus); }
void toggleSettings(forms::Window& owner) { program().toggleSettings(owner); }
void togglePricing(forms::Window* owner) { program().togglePricing(owner); }
void showPricingWithName(const std::string& name) { program().showPricingWithName(name); }
void showProjectInformationInstead(forms::Window& takeoffWindow) {
    program().showProjectInformationInstead(takeoffWindow);
}
void showDocumentation(forms::Window& owner) { program().showDocumentation(owner); }
void refreshReport() { program().refreshReport(); }
void watchForReportChanges() { program().watchForReportChanges(); }
void endProgram() {
    program().endProgram();
    // The interface's endProgram is [[noreturn]]; the abort keeps this function from returning
    // even if an implementation's endProgram did return.
    std::abort();  // not reached: the shell's endProgram ends the program
}

void enterRoomFinishSchedule() { program().enterRoomFinishSchedule(); }
void takeOffRoomFinishSchedule(From from) { program().takeOffRoomFinishSchedule(from); }
void nonFinishScheduleItems(From from) { program().nonFinishScheduleItems(from); }
void priceAdjustment(From from) { program().priceAdjustment(from); }
void bottomLineItems(From from) { program().bottomLineItems(from); }
void projectInformationReport() { program().projectInformationReport(); }
void quantitiesReport(From from) { program().quantitiesReport(from); }
void recapReport(bool detailed) { program().recapReport(detailed); }
void breakDownReport() { program().breakDownReport(); }
void billOfMaterialReport(From from) { program().billOfMaterialReport(from); }
void officeCopy(From from) { program().officeCopy(from); }
void fieldCopy(From from) { program().fieldCopy(from); }
void openProject(From from) { program().openProject(from); }
void clearProject(From from) { program().clearProject(from); }
void newProject(From from) { program().newProject(from); }
void projectInformation(From from) { program().projectInformation(from); }
void copyProject(From from) { program().copyProject(from); }
void pasteProject() { program().pasteProject(); }
void deleteProject() { program().deleteProject(); }

void placeReportAndPricingWindows() { program().placeReportAndPricingWindows(); }
void startPricing() { program().startPricing(); }
void loadSettings() { program().loadSettings(); }

void placeWindows() { program().placeWindows(); }
void loadProjectInfo() { program().loadProjectInfo(); }
bool saveProjectInfo() { return program().saveProjectInfo(); }
std::string projectName() { return program().projectName(); }
ProjectInfo projectFields() { return program().projectFields(); }
forms::TextBox* takeoffEntryBox(MeasurementTarget target) { return program().takeoffEntryBox(target); }
int sampleLineWidth() { return program().sampleLineWidth(); }
// These references are to objects the installed shell holds, so they last only as long as those
// objects do.
forms::Window& reportWindow() { return program().reportWindow(); }
PlanWindowPort& planWindow() { return program().planWindow(); }

void clearReport() { program().clearReport(); }
void hideProjectFileCommand() { program().hideProjectFileCommand(); }
void mainWindowAfterReports() { program().mainWindowAfterReports(); }
std::string projectFolder() { return program().projectFolder(); }

}  // namespace shell
}  // namespace brevan
