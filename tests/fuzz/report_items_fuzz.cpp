// The bottom-line items and the adjustment as the report side loads them.
// Input: "oItems.brevan" and "Adjustment.brevan", "\n--\n" between them.
// Every item line is one whole line without outer blanks, and its amount
// is a number. The recap of a project with these items and adjustment
// (and no takeoff) ends with its manhours, whatever they hold.
#include <cmath>
#include <cstdio>

#include "fuzz_support.h"
#include "model/reports/recap_sheet.h"
#include "model/reports/report_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::reports;
    fuzz::resetScratch();
    std::string_view rest = fuzz::asText(data, size);
    const fuzz::Project p;
    const std::string& dataPath = p.dataPath;
    const std::string& job = p.job;
    const std::string& project = p.folder;
    fuzz::writeParts(rest, {project + "oItems.brevan", project + "Adjustment.brevan"});

    takeoff::ProjectReader reader(dataPath, job);
    ReportInputs in;
    loadoiList(in, reader);
    for (const std::string& line : in.oiList) {
        CHECK(line.find_first_of("\r\n") == std::string::npos);
        CHECK(line.empty() || (line.front() != ' ' && line.back() != ' '));
        (void)itemAmount(line);
    }
    CHECK(!loadAdj(in, reader));
    std::string lineColor;
    ReportInputs recapInputs;
    const std::vector<std::string> recap = recapSheet(recapInputs, reader, RecapKind::Overview, lineColor);
    CHECK(recap.size() >= 8 && recap.front() == "Recap Sheet");
    CHECK(recap[recap.size() - 2] == "       excluding unit priced items.");
    for (const std::string& line : recap) CHECK(line.find_first_of("\r\n") == std::string::npos);
    // Another project, without an adjustment file.
    fuzz::writeFile(dataPath + "Projects/07-2503002/oItems.brevan", "");
    takeoff::ProjectReader another(dataPath, "07-2503002");
    CHECK(loadAdj(in, another) && in.adjustment.empty());
    return 0;
}
