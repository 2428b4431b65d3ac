#pragma once
// The plan view lives in a module of its own beside the program
// ("brevan-plans.so" in the program folder): Poppler and qpdf, with the
// libraries they bring, are loaded only when the program first shows a plan,
// not at every start-up.
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/viewer/plan_view.h"

namespace brevan::qt {

// The module's file name in the program folder.
inline constexpr const char* kPlanModule = "brevan-plans.so";

// The plan window's viewer factory in the program: loads the module on first
// use and makes its plan view. When the module cannot be loaded the user is
// told once, and the plan window works without plans (null).
std::unique_ptr<viewer::PlanView> planViewFromModule(forms::PictureBox& drawing, forms::PictureBox& thumbnails);

// Loads the module at path (once per path) and says why when it cannot:
// empty when it loaded.
std::string loadPlanModule(const std::string& path);

}  // namespace brevan::qt

// The module's one entry: makePlanView, for a caller that cannot name C++
// functions across dlopen.
extern "C" brevan::viewer::PlanView* brevanMakePlanView(brevan::forms::PictureBox* drawing,
                                                        brevan::forms::PictureBox* thumbnails);
