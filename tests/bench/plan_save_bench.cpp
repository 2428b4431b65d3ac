// bench_plans save FILE OUT: one mark set and saved into the marked copy
// OUT. When OUT is there, as a reopened project saves (opens OUT, appends
// the mark in place); else the first save, which makes OUT from FILE. A
// module that bench_plans loads (see plan_bench.cpp): it brings the plan
// document and qpdf, what a save needs.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/viewer/plan_document.h"

extern "C" __attribute__((visibility("default"))) int brevanPlanSave(int argc, char** argv) {
    if (argc != 4) return 2;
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
