// Loading the plan module on first use.
#include <dlfcn.h>

#include <map>

#include "platform/qt/plan_module.h"
#include "platform/services/services.h"

namespace brevan::qt {

namespace {

using MakePlanView = brevan::viewer::PlanView* (*)(brevan::forms::PictureBox*, brevan::forms::PictureBox*);

// The outcome of one attempt at a path: make is null exactly when error says why.
struct Loaded {
    MakePlanView make = nullptr;
    std::string error;
};

Loaded& load(const std::string& path) {
    static std::map<std::string, Loaded> modules;  // loaded once, never unloaded
    // The entry is added before the attempt, so a path that failed is not retried and later calls
    // get the same error.
    auto [it, fresh] = modules.try_emplace(path);
    if (!fresh) return it->second;
    Loaded& m = it->second;
    // RTLD_NOW resolves every symbol now, so a missing dependency fails here rather than at a
    // later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        m.error = why ? why : path + ": not loaded";
        return m;
    }
    m.make = reinterpret_cast<MakePlanView>(::dlsym(handle, "brevanMakePlanView"));
    if (!m.make) m.error = path + ": not a plan module";
    return m;
}

}  // namespace

std::string loadPlanModule(const std::string& path) { return load(path).error; }

std::unique_ptr<viewer::PlanView> planViewFromModule(forms::PictureBox& drawing, forms::PictureBox& thumbnails) {
    // Static, so the message box shows at most once per process, however many plan windows fail.
    static bool told = false;
    const std::string path = services::programFolder() + "/" + kPlanModule;
    Loaded& m = load(path);
    if (!m.make) {
        if (!told) {
            told = true;
            services::msgBox("Plans cannot be shown: the plan viewer could not be loaded.\r\n" + m.error);
        }
        return nullptr;
    }
    // Takes ownership of the view the module's factory released.
    return std::unique_ptr<viewer::PlanView>(m.make(&drawing, &thumbnails));
}

}  // namespace brevan::qt
