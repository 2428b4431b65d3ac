// The reports of a large project: rooms of eight finish lines, areas of ten
// rows, 150 systems of four materials (a fifth of them unit-priced),
// bottom-line items and an adjustment, read from disk and priced whole.
//
//   bench_reports                      times the recap at 250, 500 and 1,000 rooms,
//                                      each other report at 1,000 rooms, the office
//                                      copy at 250, 1,000 and 4,000 rooms (with the
//                                      heap it holds), and the refresh after one
//                                      takeoff entry
//   bench_reports --generate DIR N     writes the project of N rooms into the data folder DIR
//
// The projects are written once into BREVAN_BENCH_DIR (default: the temporary
// folder), where tools/bench-reports.sh reads the same files with cat. Each
// benchmark reads its project through one reader, as the program reads the
// open project through the document's, so a report made again reads only
// the files changed since.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/text_file.h"
#include "model/pricing/system_file.h"
#include "model/reports/report_request.h"
#include "model/project/project_document.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/project_reader.h"
#include "model/takeoff/takeoff_lines.h"

namespace {

using namespace brevan;

constexpr const char* kJob = "26-2612001";
constexpr int kAreas = 200;
constexpr int kSystems = 150;

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    for (const std::string& line : lines) {
        std::fputs(line.c_str(), f);
        std::fputs("\r\n", f);
    }
    if (std::fclose(f) != 0) std::abort();
}

std::string systemName(int s) { return "System " + std::to_string(s); }
std::string systemUnits(int s) { return s % 3 == 0 ? "LF" : "SF"; }

// The project of `rooms` rooms in the data folder `data`.
void generate(const std::filesystem::path& data, int rooms) {
    const std::filesystem::path project = data / "Projects" / kJob;
    std::filesystem::remove_all(project);
    std::vector<std::string> names;
    for (int r = 0; r < rooms; ++r) {
        const std::string room = "R" + std::to_string(100 + r);
        names.push_back(room);
        names.emplace_back("True");
        std::vector<std::string> lines = {"9"};
        for (int k = 0; k < 8; ++k) {
            const int s = (r * 8 + k) % kSystems;
            lines.push_back(takeoff::roomRow(systemName(s), k < 6 ? "N" : "CLNG", std::to_string(40 + (r + k) % 200),
                                             systemUnits(s)));
        }
        writeLines(project / "Rooms" / (room + ".rfs"), lines);
    }
    writeLines(project / "Rooms" / "Rooms.brevan", names);

    names.clear();
    for (int a = 0; a < kAreas; ++a) {
        const std::string area = "Area " + std::to_string(a);
        names.push_back(area);
        names.emplace_back("True");
        std::vector<std::string> rows;
        rows.reserve(10);
        for (int k = 0; k < 10; ++k) {
            const int s = (a * 10 + k * 7) % kSystems;
            rows.push_back(takeoff::areaRow(systemName(s), 100 + (a * k) % 900, systemUnits(s)));
        }
        writeLines(project / "ATOs" / (area + ".ato"), rows);
    }
    writeLines(project / "ATOs" / "Areas.brevan", names);

    std::filesystem::create_directories(project / "Systems");
    for (int s = 0; s < kSystems; ++s) {
        pricing::SystemData system;
        system.name = systemName(s);
        system.units = systemUnits(s);
        system.unitPrice = s % 5 == 0 ? "2.35" : "0";
        system.lineColor = "255000000";
        system.notes = "synthetic";
        for (int m = 0; m < 4; ++m) {
            const std::string k = std::to_string(m + 1);
            const std::vector<std::string> lines{"Material " + k,
                                                 std::string("BD"),
                                                 k + ".75",
                                                 std::to_string(20 + m),
                                                 std::string(m % 2 ? "opu" : "upo"),
                                                 std::to_string(100 + 7 * m),
                                                 std::string(m % 3 ? "upm" : "mpu"),
                                                 std::to_string(m * 3),
                                                 std::string("31.25"),
                                                 std::string(),
                                                 std::string(),
                                                 std::string()};
            system.records.push_back(pricing::recordOf(lines));
        }
        if (pricing::writeSystemFile((project / "Systems" / (system.name + ".sys")).string(), system) != files::kOk)
            std::abort();
    }
    writeLines(project / "Markups.brevan",
               {".02", ".0825", ".1", ".15", "0", ".1", ".05", "0", ".1", ".03", "0", ".02"});
    writeLines(project / "oItems.brevan", {"Dumpster               1500.50", "Permit                    350.00"});
    writeLines(project / "Adjustment.brevan", {"-250"});
}

std::filesystem::path benchFolder() {
    const char* dir = std::getenv("BREVAN_BENCH_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "brevan-bench-reports";
}

// A report made as the report window makes it.
reports::Report made(takeoff::ProjectReader& reader, reports::ReportKind kind,
                     reports::WorkSheetCopy copy = reports::WorkSheetCopy::Field) {
    reports::ReportRequest request;
    request.kind = kind;
    request.copy = copy;
    return reports::buildReport(request, reader);
}

// The I/O floor in the program itself: every file of the project opened
// and read whole, as many files as the reports read.
void ReadFiles(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const std::filesystem::path data = benchFolder() / ("rooms-" + std::to_string(rooms));
    if (!std::filesystem::exists(data / "Projects" / kJob / "Markups.brevan")) generate(data, rooms);
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        if (entry.is_regular_file()) paths.push_back(entry.path().string());
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const std::string& path : paths) {
            std::FILE* f = std::fopen(path.c_str(), "rb");
            if (!f) std::abort();
            for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) bytes += n;
            std::fclose(f);
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// The office copy as the report window makes it: each line's text is
// written into the report's lines (the list's), the sheet keeps each line's
// kind and money. The heap the sheet and the lines hold when the copy is
// shown is counted too.
void OfficeCopy(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const std::filesystem::path data = benchFolder() / ("rooms-" + std::to_string(rooms));
    if (!std::filesystem::exists(data / "Projects" / kJob / "Markups.brevan")) generate(data, rooms);
    takeoff::ProjectReader reader(data.string() + "/", kJob);
    double heldMB = 0;
    std::size_t count = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        const reports::Report copy = made(reader, reports::ReportKind::WorkSheet, reports::WorkSheetCopy::Office);
        benchmark::DoNotOptimize(copy.lines.data());
        benchmark::DoNotOptimize(copy.sheet.lines.data());
        heldMB = static_cast<double>(mallinfo2().uordblks - before) / 1e6;
        count = copy.lines.size();
    }
    state.counters["lines"] = static_cast<double>(count);
    state.counters["held_MB"] = heldMB;
}
// (first: the table's columns are those of the first benchmark run)
BENCHMARK(OfficeCopy)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFiles)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void Recap(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const std::filesystem::path data = benchFolder() / ("rooms-" + std::to_string(rooms));
    generate(data, rooms);
    takeoff::ProjectReader reader(data.string() + "/", kJob);
    std::size_t lines = 0;
    for (auto _ : state) {
        const reports::Report recap = made(reader, reports::ReportKind::Recap);
        lines = recap.lines.size();
        benchmark::DoNotOptimize(recap.lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(Recap)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// One report of the project of 1,000 rooms.
void Report(benchmark::State& state, reports::ReportKind kind) {
    const std::filesystem::path data = benchFolder() / "rooms-1000";
    if (!std::filesystem::exists(data / "Projects" / kJob / "Markups.brevan")) generate(data, 1000);
    const std::string dataPath = data.string() + "/";
    takeoff::ProjectReader reader(dataPath, kJob);
    for (auto _ : state) {
        const reports::Report report = made(reader, kind);
        benchmark::DoNotOptimize(report.lines.data());
    }
}
void Quantities(benchmark::State& state) { Report(state, reports::ReportKind::Quantities); }
void BreakDown(benchmark::State& state) { Report(state, reports::ReportKind::BreakDown); }
void BillOfMaterials(benchmark::State& state) { Report(state, reports::ReportKind::BillOfMaterials); }
// One takeoff entry saved through the document as the takeoff by areas
// saves it (the area's file read again and written anew under the folder's
// lock), then the recap made again from the document's reader, as the
// refresh does with the recap shown.
void RefreshAfterATakeoffEntry(benchmark::State& state) {
    const std::filesystem::path data = benchFolder() / "rooms-1000";
    if (!std::filesystem::exists(data / "Projects" / kJob / "Markups.brevan")) generate(data, 1000);
    project::Document document;
    document.open(data.string() + "/", kJob);
    document.area().open("Area 0");
    if (document.area().rows().empty()) std::abort();
    std::size_t entry = 0;
    for (auto _ : state) {
        const std::size_t at = entry++ % document.area().rows().size();
        const takeoff::AreaRow& row = document.area().rows()[at];
        const takeoff::AreaEntry typed{row.system, row.units.str(), "1", "9"};
        if (!document.area().enterQuantity(at, typed).ok()) std::abort();
        const reports::Report recap = made(document.reader(), reports::ReportKind::Recap);
        benchmark::DoNotOptimize(recap.lines.data());
    }
}
// One Enter of the room finish schedule's walk: an entry into one line of a
// room through the document (the file read again and written under the
// folder's lock, as the walk saves), then the recap shown made
// again, at 1,000 and 4,000 rooms. "save" is the time to the file on disk,
// "total" with the recap.
void RefreshAfterARoomEntry(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const std::filesystem::path data = benchFolder() / ("rooms-" + std::to_string(rooms));
    if (!std::filesystem::exists(data / "Projects" / kJob / "Markups.brevan")) generate(data, rooms);
    project::Document document;
    document.open(data.string() + "/", kJob);
    // the recap was shown before the entry
    benchmark::DoNotOptimize(made(document.reader(), reports::ReportKind::Recap).lines.data());
    // The walk's Enter: the entry added to a line of the room as its file
    // holds it, under the folder's lock, the room written whole.
    document.room().open("R150");
    if (document.room().lines().empty()) std::abort();
    std::size_t entry = 0;
    double saveSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t at = entry++ % document.room().lines().size();
        const takeoff::RoomLine& line = document.room().lines()[at];
        const takeoff::RoomEntry typed{line.system, line.surface, line.units, "1", "9"};
        if (!document.room().enterQuantity(at, typed, "9").ok()) std::abort();
        saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const reports::Report recap = made(document.reader(), reports::ReportKind::Recap);
        benchmark::DoNotOptimize(recap.lines.data());
    }
    state.counters["save_ms"] = benchmark::Counter(saveSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(RefreshAfterARoomEntry)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

BENCHMARK(Quantities)->Unit(benchmark::kMillisecond);
BENCHMARK(BreakDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BillOfMaterials)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshAfterATakeoffEntry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--generate") {
        generate(argv[2], std::atoi(argv[3]));
        return 0;
    }
    // The allocator's own thresholds held fixed: otherwise it gives memory
    // back to the system after some runs and not others (depending on the
    // sizes freed before), and a report's time swings with the page faults
    // of taking it again.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
