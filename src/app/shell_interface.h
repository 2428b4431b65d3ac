#pragma once
// The program's side of shell.h. The requests of shell.h are defined in the
// window-support library and forward to the shell installed here; the one
// that knows every window (app/shell.cpp) installs itself when the program
// (or a test program) starts. So no window library needs another's, and
// none needs the shell's implementation to link.
#include <string>

#include "app/shell.h"

namespace brevan {

class PlanWindowPort;

namespace shell {

class Shell {
public:
    virtual ~Shell() = default;

    virtual void showMainWindow(bool focus) = 0;
    virtual void toggleSettings(forms::Window& owner) = 0;
    virtual void togglePricing(forms::Window* owner) = 0;
    virtual void showPricingWithName(const std::string& name) = 0;
    virtual void showProjectInformationInstead(forms::Window& takeoffWindow) = 0;
    virtual void showDocumentation(forms::Window& owner) = 0;
    virtual void refreshReport() = 0;
    virtual void watchForReportChanges() = 0;
    [[noreturn]] virtual void endProgram() = 0;

    virtual void enterRoomFinishSchedule() = 0;
    virtual void takeOffRoomFinishSchedule(From from) = 0;
    virtual void nonFinishScheduleItems(From from) = 0;
    virtual void priceAdjustment(From from) = 0;
    virtual void bottomLineItems(From from) = 0;
    virtual void projectInformationReport() = 0;
    virtual void quantitiesReport(From from) = 0;
    virtual void recapReport(bool detailed) = 0;
    virtual void breakDownReport() = 0;
    virtual void billOfMaterialReport(From from) = 0;
    virtual void officeCopy(From from) = 0;
    virtual void fieldCopy(From from) = 0;
    virtual void openProject(From from) = 0;
    virtual void clearProject(From from) = 0;
    virtual void newProject(From from) = 0;
    virtual void projectInformation(From from) = 0;
    virtual void copyProject(From from) = 0;
    virtual void pasteProject() = 0;
    virtual void deleteProject() = 0;

    virtual void placeReportAndPricingWindows() = 0;
    virtual void startPricing() = 0;
    virtual void loadSettings() = 0;

    virtual void placeWindows() = 0;
    virtual void loadProjectInfo() = 0;
    virtual bool saveProjectInfo() = 0;
    virtual std::string projectName() = 0;
    virtual ProjectInfo projectFields() = 0;
    virtual forms::TextBox* takeoffEntryBox(MeasurementTarget target) = 0;
    virtual int sampleLineWidth() = 0;
    virtual forms::Window& reportWindow() = 0;
    virtual PlanWindowPort& planWindow() = 0;

    virtual void clearReport() = 0;
    virtual void hideProjectFileCommand() = 0;
    virtual void mainWindowAfterReports() = 0;
    virtual std::string projectFolder() = 0;
};

// Makes impl the shell that the requests of shell.h reach (it must outlive
// every request). A request made with none installed ends the program with a
// message naming the library to link.
void install(Shell& impl);

}  // namespace shell
}  // namespace brevan
