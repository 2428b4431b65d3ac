// The plan module's entry (built into "brevan-plans.so", not the program).
#include "platform/qt/plan_module.h"

#include "platform/qt/plan_renderer.h"
#include "platform/qt/plan_viewer.h"

extern "C" __attribute__((visibility("default"))) brevan::viewer::PlanView* brevanMakePlanView(
    brevan::forms::PictureBox* drawing, brevan::forms::PictureBox* thumbnails) {
    if (!drawing || !thumbnails) return nullptr;
    return brevan::qt::makePlanView(*drawing, *thumbnails).release();
}

// For benchmarks of the program as it runs (tests/bench/plan_location_bench.cpp),
// which find them by name in the module loaded: the plan view's hooks of
// plan_viewer.h and plan_renderer.h.
extern "C" __attribute__((visibility("default"))) void brevanSetPlanStepHook(brevan::qt::PlanStepHook hook) {
    brevan::qt::setPlanStepHook(hook);
}

extern "C" __attribute__((visibility("default"))) void brevanWhenPlanPixelsShown(brevan::viewer::PlanView* view,
                                                                                 void (*shown)(void*), void* data) {
    if (view) brevan::qt::whenPlanPixelsShown(*view, [shown, data] { shown(data); });
}

extern "C" __attribute__((visibility("default"))) void brevanWaitForPlanRenders(brevan::viewer::PlanView* view) {
    if (view) brevan::qt::waitForPlanRenders(*view);
}
