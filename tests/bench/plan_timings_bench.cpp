// The plan viewer's in-process timings (Google Benchmark) of the plans in
// $BREVAN_PLANS: a module that bench_plans loads (see plan_bench.cpp).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/plan_paint.h"
#include "platform/viewer/plan_document.h"

namespace {

using brevan::bench::paint;
using brevan::bench::PlanRenderer;
using brevan::bench::scaleOf;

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

}  // namespace

extern "C" __attribute__((visibility("default"))) int brevanPlanTimings(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
