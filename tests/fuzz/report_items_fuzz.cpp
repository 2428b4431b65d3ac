// The bottom-line items and the adjustment as the cost model reads them.
// Input: "oItems.brevan" and "Adjustment.brevan", "\n--\n" between them.
// Every item line is one whole line without outer blanks, and its amount
// is a number. The recap of a project with these items and adjustment
// (and no takeoff) ends with its manhours, whatever they hold.
#include <cmath>
#include <cstdio>

#include "fuzz_support.h"
#include "model/reports/cost_model.h"
#include "model/reports/report_request.h"

namespace {

// The data folder with another project, without an adjustment file, made
// once for the run: its adjustment reads as missing.
void anotherProjectOnce(const std::string& dataPath) {
    static const bool made = [&dataPath] {
        using namespace brevan;
        fuzz::writeFile(dataPath + "Projects/07-2503002/oItems.brevan", "");
        takeoff::ProjectReader another(dataPath, "07-2503002");
        CHECK(reports::costInputs(another).adjustment.empty() && another.adjustment()->code == files::kFileNotFound);
        return true;
    }();
    (void)made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::reports;
    std::string_view rest = fuzz::asText(data, size);
    const fuzz::Project p;
    const std::string& dataPath = p.dataPath;
    const std::string& job = p.job;
    const std::string& project = p.folder;
    // The project's folder is made once, with empty area and room lists (no
    // takeoff) and markups (a file that is not there is looked for in every
    // spelling, which took most of an input's time); each input's files
    // replace the last input's.
    static const bool reset = [&project, &dataPath] {
        fuzz::resetScratch();
        fuzz::writeFile(project + "ATOs/Areas.brevan", "");
        fuzz::writeFile(project + "Rooms/Rooms.brevan", "");
        const std::string_view markups = fuzz::kMarkups;
        fuzz::writeFile(project + "Markups.brevan", markups);
        fuzz::writeFile(dataPath + "Markups.brevan", markups);
        return true;
    }();
    (void)reset;
    anotherProjectOnce(dataPath);
    fuzz::writeParts(rest, {project + "oItems.brevan", project + "Adjustment.brevan"});

    takeoff::ProjectReader reader(dataPath, job);
    const CostInputs in = costInputs(reader);
    for (const std::string& line : in.items) {
        CHECK(line.find_first_of("\r\n") == std::string::npos);
        CHECK(line.empty() || (line.front() != ' ' && line.back() != ' '));
        (void)itemAmount(line);
    }
    CHECK(reader.adjustment()->code != files::kFileNotFound);
    const std::vector<std::string> recap = buildReport({ReportKind::Recap, RecapKind::Overview}, reader).lines;
    CHECK(recap.size() >= 8 && recap.front() == "Recap Sheet");
    CHECK(recap[recap.size() - 2] == "       excluding unit priced items.");
    for (const std::string& line : recap) CHECK(line.find_first_of("\r\n") == std::string::npos);
    return 0;
}
