// Launch to plan pixels: the program's plan view, in a window whose drawing
// box is 1280 x 1024, opens a plan at the zoom that fits its first page and
// quits at the first paint that shows the page's own pixels.
//   bench_plan_window FILE
// Its reference is bench_bare_window (a bare Qt window's start-up to its
// first paint) plus pdftoppm of the page at the same resolution; see
// tools/bench-plans.sh.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"
#include "platform/qt/plan_viewer.h"
#include "platform/viewer/plan_document.h"

namespace {

using namespace brevan;

constexpr int kTwips = 15;  // a pixel at 96 dpi

class PlanWindowForBench final : public forms::Window {
public:
    PlanWindowForBench() : Window("PlanWindowForBench") { move(0, 0, (170 + 1300) * kTwips, 1044 * kTwips); }
    forms::PictureBox thumbnails{*this, "thumbnails"};
    forms::PictureBox drawing{*this, "drawing"};
};

std::string g_plan;
std::unique_ptr<viewer::PlanView> g_view;
int g_status = 1;

void start() {
    PlanWindowForBench& w = forms::form<PlanWindowForBench>();
    w.thumbnails.move(0, 0, 170 * kTwips, 1044 * kTwips);
    w.drawing.move(170 * kTwips, 0, 1300 * kTwips, 1044 * kTwips);
    w.show();
    g_view = qt::makePlanView(w.drawing, w.thumbnails);
    if (!g_view || !g_view->openFile(g_plan, "")) {
        std::fprintf(stderr, "%s\n", g_view ? g_view->openError().c_str() : "no plan view");
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    // the zoom that fits the first page into 1280 x 1024 (100 % is 96 pixels an inch)
    viewer::PlanDocument doc;
    std::string error;
    doc.open(g_plan, error);
    const double fit = std::min(1280 / doc.page(0).shownWidth(), 1024 / doc.page(0).shownHeight());
    g_view->setZoomPercent(static_cast<int>(std::floor(fit * 72 / 96 * 100)));
    qt::whenPlanPixelsShown(*g_view, [] {
        g_status = 0;
        QTimer::singleShot(0, qApp, [] {
            g_view.reset();
            QCoreApplication::exit(0);
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_plan_window FILE\n");
        return 2;
    }
    g_plan = argv[1];
    const int rc = qt::run(argc, argv, start);
    return rc == 0 ? g_status : rc;
}
