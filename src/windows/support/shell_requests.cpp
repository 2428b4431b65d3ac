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
SettingsModel& settingsModel() { return forms::Runtime::current().programObject<SettingsModel>(); }
AppSettings& appSettings() { return settingsModel().values(); }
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

const std::string& projectDataFolder() {
    const project::Document& document = project::openProject();
    return document.isOpen() ? document.dataFolder() : appSettings().dataPath;
}

}  // namespace shell
}  // namespace brevan
