// The plan viewer's speed on large sheets. Three ways to run it (see
// tools/bench-plans.sh, which runs all of them side by side with pdftoppm
// and cp):
//   bench_plans generate DIR        writes the synthetic plans into DIR
//   bench_plans paint FILE fit|300  one whole process: opens the plan and
//                                   renders what a 1280 x 1024 view shows
//   bench_plans save FILE OUT       sets one mark and saves it into the
//                                   marked copy OUT: when OUT is there, as a
//                                   reopened project does (opens OUT, appends
//                                   the mark in place); else the first save,
//                                   which makes OUT from FILE
//   bench_plans [benchmark flags]   in-process timings (Google Benchmark) of
//                                   the plans in $BREVAN_PLANS
// This process holds none of them: each verb is a module beside it
// (plan_save_bench.cpp, plan_paint_bench.cpp, plan_timings_bench.cpp) that
// brings only what it needs. A save then pays for the plan document and
// qpdf alone (the program saves marks from a process that is running
// already), and a paint for Qt's core and GUI and Poppler.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/plan_sheets.h"

namespace {

bool write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

int generate(const std::string& folder) {
    const std::string dir = folder + "/";
    using brevan::bench::planPdf;
    using brevan::bench::Sheet;
    bool ok = write(dir + "medium.pdf", planPdf(Sheet::Medium)) && write(dir + "dense.pdf", planPdf(Sheet::Dense)) &&
              write(dir + "lines.pdf", planPdf(Sheet::Lines)) && write(dir + "blank.pdf", planPdf(Sheet::Blank));
    for (int mb : {1, 20, 100})
        ok = ok && write(dir + "plan-" + std::to_string(mb) + "MB.pdf", planPdf(Sheet::Dense, std::size_t(mb) << 20));
    return ok ? 0 : 1;
}

// Runs a verb's module from this program's folder.
int runModule(const char* name, const char* entry, int argc, char** argv) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    const std::string module =
        std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path() / name;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* run = handle ? reinterpret_cast<int (*)(int, char**)>(::dlsym(handle, entry)) : nullptr;
    if (!run) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    return run(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "generate" && argc == 3) return generate(argv[2]);
    if (command == "save" && argc == 4) return runModule("bench_plans_save.so", "brevanPlanSave", argc, argv);
    if (command == "paint" && argc == 4) return runModule("bench_plans_paint.so", "brevanPlanPaint", argc, argv);
    return runModule("bench_plans_timings.so", "brevanPlanTimings", argc, argv);
}
