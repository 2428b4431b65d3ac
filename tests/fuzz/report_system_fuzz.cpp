// A project's system file as the reports read it. Input: the system file of
// "Sys", which an area's rows name beside "Missing" (no file). Whatever it
// holds, its records are the lines after the separator and the two lines
// that follow it, and every report that prices or walks the rows tells the
// colour of "Sys" alone, as its file holds it, when the file could be read.
#include <cstdio>

#include "fuzz_support.h"
#include "model/pricing/system_file.h"
#include "model/reports/report_request.h"
#include "model/reports/report_systems.h"
#include "model/takeoff/takeoff_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::reports;
    const fuzz::Project p;
    // The project's folder is made once, with an area of rows of both
    // systems and markups; each input's file replaces the last input's (the
    // other system stays missing).
    static const bool made = [&p] {
        fuzz::resetScratch();
        fuzz::writeFile(p.folder + "ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
        fuzz::writeFile(p.folder + "ATOs/Lobby.ato",
                        fuzz::fileText({takeoff::areaRow("Sys", 100, "SF"), takeoff::areaRow("Missing", 20, "LF"),
                                        takeoff::areaRow("Sys", 50, "SF")}));
        // (a file that is not there is looked for in every spelling, for
        // each report: the project has each one)
        fuzz::writeFile(p.folder + "Rooms/Rooms.brevan", "");
        fuzz::writeFile(p.folder + "Markups.brevan", fuzz::kMarkups);
        fuzz::writeFile(p.folder + "oItems.brevan", "");
        fuzz::writeFile(p.folder + "Adjustment.brevan", "0\r\n");
        return true;
    }();
    (void)made;
    const std::string_view bytes = fuzz::asText(data, size);
    fuzz::writeFile(p.folder + "Systems/Sys.sys", bytes);

    takeoff::ProjectReader reader(p.dataPath, p.job);
    ReportSystems systems(reader);
    const ReportSystem& sys = systems.system("Sys");
    if (bytes.find('\x01') == std::string_view::npos) CHECK(sys.records.empty());
    for (const std::string& line : pricing::linesOf(sys.records))
        CHECK(line.find_first_of("\r\n") == std::string::npos);
    const ReportSystem& missing = systems.system("Missing");
    CHECK(!missing.read && missing.records.empty() && missing.units.empty() && missing.unitPrice.empty());

    const SystemColours told = sys.read ? SystemColours{{"Sys", sys.lineColor}} : SystemColours{};
    for (const ReportRequest& request :
         {ReportRequest{ReportKind::Recap, RecapKind::Detailed, WorkSheetCopy::Field},
          ReportRequest{ReportKind::BreakDown, RecapKind::Overview, WorkSheetCopy::Field},
          ReportRequest{ReportKind::BillOfMaterials, RecapKind::Overview, WorkSheetCopy::Field},
          ReportRequest{ReportKind::WorkSheet, RecapKind::Overview, WorkSheetCopy::Office}}) {
        const Report report = buildReport(request, reader);
        CHECK(!report.lines.empty());
        for (const std::string& line : report.lines) CHECK(line.find_first_of("\r\n") == std::string::npos);
        CHECK(report.colours == told);
    }
    return 0;
}
