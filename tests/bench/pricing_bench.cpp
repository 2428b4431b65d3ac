// Loading and pricing the catalogue: 1,000 system files of 10 materials
// each, read from disk and given their estimated unit price.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "model/pricing/markups.h"
#include "model/pricing/system_file.h"
#include "model/pricing/unit_price.h"

namespace {

using namespace brevan;

// Writes 1,000 system files of 10 materials each into one temporary folder; paths keeps each
// file's path in the order written, and that is the list the benchmark reads back.
struct Catalogue {
    std::string folder;
    std::vector<std::string> paths;
    Catalogue() {
        folder = (std::filesystem::temp_directory_path() / "brevan-bench-systems").string();
        // The folder is emptied first, so it holds only the files written below.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (int s = 0; s < 1000; ++s) {
            pricing::SystemData system;
            system.name = "System " + std::to_string(s);
            // Every third system (s = 0, 3, 6, …) is in LF and the rest in SF, which gives 334 LF
            // and 666 SF.
            system.units = s % 3 == 0 ? "LF" : "SF";
            system.unitPrice = "0.00";
            system.lineColor = "255000000";
            system.notes = "first line\r\nsecond line";
            for (int m = 0; m < 10; ++m) {
                const std::string k = std::to_string(m + 1);
                // Twelve fields for recordOf. For m = 2 they are "Material 3", "BD", "3.75", "22",
                // "upo", "114", "upm", "2", "31.25" and three empty strings.
                const std::vector<std::string> lines{"Material " + k,
                                                     std::string("BD"),
                                                     k + ".75",
                                                     std::to_string(20 + m),
                                                     std::string(m % 2 ? "opu" : "upo"),
                                                     std::to_string(100 + 7 * m),
                                                     std::string(m % 3 ? "upm" : "mpu"),
                                                     std::to_string(m % 10),
                                                     std::string("31.25"),
                                                     std::string(),
                                                     std::string(),
                                                     std::string()};
                system.records.push_back(pricing::recordOf(lines));
            }
            paths.push_back(folder + "/" + system.name + ".sys");
            // A failed write aborts the whole program rather than timing a partial catalogue.
            if (pricing::writeSystemFile(paths.back(), system) != files::kOk) std::abort();
        }
    }
    // Runs at program exit for the static instance and deletes the folder and its files.
    ~Catalogue() { std::filesystem::remove_all(folder); }
};

void LoadAndPriceTheCatalogue(benchmark::State& state) {
    // Built on the first call only, before the timed loop, so writing the files is never part of
    // the measured time.
    static Catalogue catalogue;
    pricing::Markups markups{".1", ".07", ".15", ".2", ".08", ".1", ".05", ".06", ".07", ".01", ".02", ".03"};
    for (auto _ : state) {
        std::size_t priced = 0;
        for (const std::string& path : catalogue.paths) {
            std::optional<pricing::SystemData> system = pricing::readSystemFile(path);
            benchmark::DoNotOptimize(pricing::estimatedUnitPrice(system->records, markups));
            ++priced;
        }
        benchmark::DoNotOptimize(priced);
    }
    // One item per system file, matching the 1,000 paths read in each iteration.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(LoadAndPriceTheCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
