#pragma once
// The plan view on Qt: Poppler draws the pages (in tiles, on worker
// threads), the viewer draws the marks over them, and the plan document
// (pages, marks, measuring, saving) is the model behind it. It fills the
// plan window's drawing box and thumbnails box.
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/viewer/plan_view.h"

class QWidget;

namespace brevan::qt {

// A plan view drawn into the widgets of the two picture boxes (which must
// have widgets already: the window is loaded).
std::unique_ptr<viewer::PlanView> makePlanView(forms::PictureBox& drawing, forms::PictureBox& thumbnails);

// For tests: the widget the pages are drawn on (its viewport takes the mouse).
QWidget* planCanvasOf(viewer::PlanView& view);
// For tests: the page thumbnails' list, and waiting until every render asked
// for has come (and been delivered).
QWidget* planThumbnailsOf(viewer::PlanView& view);
void waitForPlanRenders(viewer::PlanView& view);
// For tests: what the view's renderer did for the plan open: Poppler
// documents parsed, pages (or parts) rendered, bytes of tiles in its cache.
struct PlanRenderCounts {
    int documentsParsed = 0;
    int renders = 0;
    long long tileBytes = 0;
};
PlanRenderCounts planRenderCountsOf(viewer::PlanView& view);
// For tests and benchmarks: runs once, after the first paint that shows
// the plan's own pixels at the view's zoom (not only a stand-in).
void whenPlanPixelsShown(viewer::PlanView& view, std::function<void()> shown);

}  // namespace brevan::qt
