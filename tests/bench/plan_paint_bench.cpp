// bench_plans paint FILE fit|300: one whole process opens the plan and
// renders what a 1280 x 1024 view shows, as the view does for a page or zoom
// it shows anew (one image of the view). A module that bench_plans loads
// (see plan_bench.cpp): it brings Qt's core and GUI and Poppler, what the
// plan's rendering needs.
#include <QCoreApplication>

#include "bench/plan_paint.h"

extern "C" __attribute__((visibility("default"))) int brevanPlanPaint(int argc, char** argv) {
    if (argc != 4) return 2;
    QCoreApplication app(argc, argv);
    brevan::bench::PlanRenderer r;
    if (!r.open(argv[2])) return 1;
    brevan::bench::paint(r, brevan::bench::scaleOf(argv[3]));
    return 0;
}
