// The plan viewer's speed on large sheets. Three ways to run it (see
// tools/bench-plans.sh, which runs all of them side by side with pdftoppm
// and cp):
//   bench_plans generate DIR        writes the synthetic plans into DIR
//   bench_plans paint FILE fit|300  one whole process: opens the plan and
//                                   renders what a 1280 x 1024 view shows,
//                                   as the view does for a page or zoom it
//                                   shows anew (one image of the view)
//   bench_plans save FILE OUT       sets one mark and saves it into the
//                                   marked copy OUT: when OUT is there, as a
//                                   reopened project does (opens OUT, appends
//                                   the mark in place); else the first save,
//                                   which makes OUT from FILE
//   bench_plans [benchmark flags]   in-process timings (Google Benchmark) of
//                                   the plans in $BREVAN_PLANS
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRect>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/plan_sheets.h"
#include "platform/qt/plan_renderer.h"
#include "platform/viewer/plan_document.h"

namespace {

using brevan::qt::PlanRenderer;

constexpr int kViewWidth = 1280, kViewHeight = 1024;
constexpr double kSheetWidth = 36 * 72, kSheetHeight = 24 * 72;

// The scale (pixels a point) of "fit" and of a zoom percent, as the viewer
// has them (100 % is 96 pixels an inch).
double scaleOf(const std::string& zoom) {
    if (zoom == "fit") return std::min(kViewWidth / kSheetWidth, kViewHeight / kSheetHeight);
    return std::atof(zoom.c_str()) / 100.0 * 96.0 / 72.0;
}

// Renders what a view of the page's middle shows, as the view asks for it
// when it shows a page or zoom anew, and waits for it.
int paint(PlanRenderer& r, double scale) {
    const int milli = static_cast<int>(std::lround(scale * 1000));
    const double s = milli / 1000.0;
    const int pw = static_cast<int>(std::ceil(kSheetWidth * s)), ph = static_cast<int>(std::ceil(kSheetHeight * s));
    QRect view((pw - kViewWidth) / 2, (ph - kViewHeight) / 2, kViewWidth, kViewHeight);
    view = view.intersected(QRect(0, 0, pw, ph));
    int pixels = 0;
    r.requestView(0, milli, view, [&pixels](QImage image) { pixels = image.width() * image.height(); });
    r.waitForIdle();
    return pixels;
}

std::string plansFolder() {
    const char* d = std::getenv("BREVAN_PLANS");
    return d ? std::string(d) + "/" : std::string();
}

// A page of the plan painted at a zoom ("fit" or a percentage), from a
// renderer opened anew each time.
void PaintAt(benchmark::State& state, const char* file, const char* zoom) {
    const std::string path = plansFolder() + file;
    for (auto _ : state) {
        PlanRenderer r;
        if (!r.open(path)) {
            state.SkipWithError("no plan: run tools/bench-plans.sh");
            return;
        }
        benchmark::DoNotOptimize(paint(r, scaleOf(zoom)));
    }
}
void FirstPaintAtFit(benchmark::State& state, const char* file) { PaintAt(state, file, "fit"); }
void ViewportAt300(benchmark::State& state, const char* file) { PaintAt(state, file, "300"); }

// One mark saved into the marked copy, as the program saves it once the
// copy is made: appended in place and flushed.
void SaveAfterOneMark(benchmark::State& state, const char* file) {
    const std::string path = plansFolder() + file;
    const std::string out = path + ".marked.pdf";
    brevan::viewer::PlanDocument doc;
    std::string error;
    if (!doc.open(path, error)) {
        state.SkipWithError("no plan: run tools/bench-plans.sh");
        return;
    }
    doc.addLine(0, {100, 100}, {500, 100}, 0x0000FF, 2);
    if (!doc.saveAs(out, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        doc.addLine(0, {100, 100}, {500, 100}, 0x0000FF, 2);
        if (!doc.saveAs(out, error)) state.SkipWithError(error.c_str());
    }
    std::remove(out.c_str());
}

BENCHMARK_CAPTURE(FirstPaintAtFit, medium, "medium.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FirstPaintAtFit, dense, "dense.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ViewportAt300, medium, "medium.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ViewportAt300, dense, "dense.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SaveAfterOneMark, plan_1MB, "plan-1MB.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SaveAfterOneMark, plan_20MB, "plan-20MB.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SaveAfterOneMark, plan_100MB, "plan-100MB.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();

bool write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    using brevan::bench::planPdf;
    using brevan::bench::Sheet;
    if (command == "generate" && argc == 3) {
        const std::string dir = std::string(argv[2]) + "/";
        bool ok = write(dir + "medium.pdf", planPdf(Sheet::Medium)) && write(dir + "dense.pdf", planPdf(Sheet::Dense));
        for (int mb : {1, 20, 100})
            ok = ok &&
                 write(dir + "plan-" + std::to_string(mb) + "MB.pdf", planPdf(Sheet::Dense, std::size_t(mb) << 20));
        return ok ? 0 : 1;
    }
    if (command == "paint" && argc == 4) {
        PlanRenderer r;
        if (!r.open(argv[2])) return 1;
        paint(r, scaleOf(argv[3]));
        return 0;
    }
    if (command == "save" && argc == 4) {
        // onto a marked copy there: opened as a reopened project opens it
        const std::string marked = argv[3];
        const bool there = std::filesystem::exists(marked);
        brevan::viewer::PlanDocument doc;
        std::string error;
        if (!doc.open(there ? marked : std::string(argv[2]), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        doc.addLine(0, {100, 100}, {500, 100}, 0x0000FF, 2);
        if (doc.saveAs(marked, error)) return 0;
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
