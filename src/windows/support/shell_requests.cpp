// The shell's requests that need no window, and the shell the program installed.
#include <cstdio>
#include <cstdlib>

#include "windows/support/plan_window_port.h"
#include "windows/support/shell.h"
#include "platform/forms/runtime.h"
#include "platform/services/services.h"
#include "model/project/project_document.h"

namespace brevan {

AppState& appState() { return forms::Runtime::current().programObject<AppState>(); }
namespace {
// The settings of one run of the program. The document's data folder follows
// the data path each time a command changes it; the plan's line colour is
// the default line colour each time the file is read.
struct ProgramSettings {
    ProgramSettings() = default;
    ProgramSettings(const ProgramSettings&) = delete;
    ProgramSettings& operator=(const ProgramSettings&) = delete;
    SettingsModel model;
    Watch watch{model, [this](Setting which) {
                    if (which == Setting::DataPath) useDataFolder(model.values().dataPath);
                    if (which == Setting::FileRead) appState().lineColor = model.values().lineColor;
                }};
    // A project belongs to the data folder it was opened from: before
    // another folder is used, the open project is cleared as Clear Project
    // clears it (what is typed for it handed over into it first), and the
    // plan window names none.
    static void useDataFolder(const std::string& folder) {
        project::Document& document = project::openProject();
        if (folder == document.dataFolder()) return;
        if (document.isOpen()) {
            shell::program().clearProject(shell::From::MainWindow);
            shell::program().planWindow().ShowProjectName("");
        }
        document.setDataFolder(folder);
    }
};

// The open project of one run of the program: its data folder is the
// settings' data path from the start (the settings are made before it is
// done, and so go after it).
struct ProgramDocument {
    project::Document document;
    ProgramDocument() { document.setDataFolder(settingsModel().values().dataPath); }
};
}  // namespace

SettingsModel& settingsModel() { return forms::Runtime::current().programObject<ProgramSettings>().model; }
const AppSettings& appSettings() {
    SettingsModel& model = settingsModel();
    model.takeTyped();
    return model.values();
}
project::Document& project::openProject() {
    return forms::Runtime::current().programObject<ProgramDocument>().document;
}
pricing::Catalogue& pricing::catalogue() { return forms::Runtime::current().programObject<Catalogue>(); }

namespace shell {

namespace {
Shell* installed = nullptr;
}  // namespace

Shell& program() {
    if (!installed) {
        std::fputs("brevan: no program shell installed (link brevan_shell)\n", stderr);
        std::abort();
    }
    return *installed;
}

void install(Shell& impl) { installed = &impl; }

bool projectLocked() {
    if (!project::openProject().locked()) return false;
    services::msgBox("Project is locked.");
    return true;
}

std::string projectId() { return project::openProject().id(); }

const std::string& dataFolder() {
    (void)appSettings();  // a data path typed and not yet taken is handed over first
    return project::openProject().dataFolder();
}

}  // namespace shell
}  // namespace brevan
