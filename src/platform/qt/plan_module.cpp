// The plan module's entry (built into "brevan-plans.so", not the program).
#include "platform/qt/plan_module.h"

#include "platform/qt/plan_viewer.h"

extern "C" __attribute__((visibility("default"))) brevan::viewer::PlanView* brevanMakePlanView(
    brevan::forms::PictureBox* drawing, brevan::forms::PictureBox* thumbnails) {
    if (!drawing || !thumbnails) return nullptr;
    return brevan::qt::makePlanView(*drawing, *thumbnails).release();
}
