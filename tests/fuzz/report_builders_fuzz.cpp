// Every report made from a project whose files are the input: the takeoff
// sum, both recaps, the breakdown, the bill of materials and both copies of
// the work sheet, then every line of the office copy ticked and unticked.
// Input: "Areas.brevan", an area file "Area.ato", "Rooms.brevan", a room file
// "Room.rfs", a system file "Wall.sys" and "Markups.brevan", "\n--\n"
// between them. No report line holds a line break, and the amounts of
// ticked lines come back off the total when they are unticked.
#include <cmath>

#include "fuzz_support.h"
#include "model/reports/bill_of_materials.h"
#include "model/reports/breakdown.h"
#include "model/reports/completion.h"
#include "model/reports/recap_sheet.h"
#include "model/reports/takeoff_summation.h"
#include "model/reports/work_sheet.h"

namespace {

void checkLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) CHECK(line.find_first_of("\r\n") == std::string::npos);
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
    // The data folder is made once, with its markups and the project's
    // bottom-line items (none) and adjustment (a file that is not there is
    // looked for in every spelling each time a report is made); each input's
    // files replace the last input's, and no report writes.
    static const bool made = [&dataPath, &project] {
        fuzz::resetScratch();
        fuzz::writeFile(dataPath + "Markups.brevan", fuzz::kMarkups);
        fuzz::writeFile(project + "oItems.brevan", "");
        fuzz::writeFile(project + "Adjustment.brevan", "0\r\n");
        return true;
    }();
    (void)made;
    fuzz::writeParts(rest, {project + "ATOs/Areas.brevan", project + "ATOs/Area.ato", project + "Rooms/Rooms.brevan",
                            project + "Rooms/Room.rfs", project + "Systems/Wall.sys", project + "Markups.brevan"});

    // One reader for every report, as the report window has the document's.
    takeoff::ProjectReader reader(dataPath, job);
    std::string lineColor;
    {
        ReportInputs in;
        checkLines(quantities(in, reader));
    }
    for (RecapKind kind : {RecapKind::Overview, RecapKind::Detailed}) {
        ReportInputs in;
        checkLines(recapSheet(in, reader, kind, lineColor));
    }
    {
        ReportInputs in;
        pricing::Markups markups;
        checkLines(breakdownLines(makeBreak(in, reader, markups, lineColor)));
    }
    {
        ReportInputs in;
        checkLines(billOfMaterials(in, reader, lineColor));
    }
    pricing::Markups markups;
    reader.markups(markups);
    for (WorkSheetCopy copy : {WorkSheetCopy::Field, WorkSheetCopy::Office}) {
        ReportInputs in;
        const WorkSheet sheet = workSheet(in, reader, markups, copy, lineColor);
        CHECK(sheet.lines.size() >= 9 && sheet.lines[0].text == "Project Manager");
        for (const WorkSheetLine& line : sheet.lines) CHECK(line.text.find_first_of("\r\n") == std::string::npos);
        if (copy != WorkSheetCopy::Office) continue;
        Completion completion;
        completion.reset(sheet);
        bool finite = std::isfinite(sheet.totalSum);
        for (const WorkSheetLine& line : sheet.lines) {
            const bool kept = completion.tick(line);
            CHECK(kept == (line.kind == LineKind::Material || line.kind == LineKind::Labour));
            finite = finite && std::isfinite(completion.completeSum());
        }
        for (const WorkSheetLine& line : sheet.lines) completion.untick(line);
        // whole dollars add and subtract exactly while they stay small
        if (finite && std::fabs(sheet.totalSum) < 1e12) CHECK(completion.completeSum() == 0);
    }
    return 0;
}
