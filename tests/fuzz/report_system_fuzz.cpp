// A project's system file as the report side loads it, by both title
// rules. Input: the system file. Whatever it holds, the records are the
// lines after the separator and the two lines that follow it, and a file
// that opens always sets the colour.
#include <cstdio>

#include "fuzz_support.h"
#include "model/reports/report_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::reports;
    // The project's folder is made once; each input's file replaces the
    // last input's (the other system stays missing).
    static const bool made = [] {
        fuzz::resetScratch();
        return true;
    }();
    (void)made;
    const std::string_view bytes = fuzz::asText(data, size);
    const std::string dataPath = fuzz::scratch() + "Data/Brevan/";
    const std::string job = "07-2503001";
    fuzz::writeFile(dataPath + "Projects/" + job + "/Systems/Sys.sys", bytes);

    takeoff::ProjectReader reader(dataPath, job);
    ReportInputs in;
    in.description = {"Sys", "Missing"};
    in.systemName = "Sys";
    std::string lineColor = "kept";
    loadSystem(in, reader, "Recap Sheet", lineColor);
    CHECK(in.errCode == files::kOk);
    const std::vector<pricing::MaterialRecord> records = in.system;
    if (bytes.find('\x01') == std::string_view::npos) CHECK(records.empty());
    for (const std::string& line : pricing::linesOf(records)) CHECK(line.find_first_of("\r\n") == std::string::npos);

    lineColor = "kept";
    in.walkIndex = 1;
    loadSystem(in, reader, "Recap Sheet", lineColor);
    CHECK(in.system.empty() && in.sysUnits.empty() && in.sysUnitPrice.empty() && lineColor == "kept");

    loadSystem1(in, reader, "Project Manager", "", lineColor);
    CHECK(in.system == records);
    return 0;
}
