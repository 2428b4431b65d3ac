#pragma once
// A report asked for, and the report made: the report window asks for one
// by what it is (its kind, the copy of the project-manager work sheet, the
// kind of recap) and keeps what comes back: the report's lines, what each
// line of a work sheet is, and the colours of the systems read. Making a
// report changes nothing else of the program.
#include <string>
#include <vector>

#include "model/reports/recap_sheet.h"
#include "model/reports/report_systems.h"
#include "model/reports/work_sheet.h"
#include "model/takeoff/project_reader.h"

namespace brevan::reports {

enum class ReportKind { Quantities, Recap, WorkSheet, BreakDown, BillOfMaterials };

struct ReportRequest {
    ReportKind kind = ReportKind::Quantities;
    RecapKind recap = RecapKind::Overview;      // of a recap
    WorkSheetCopy copy = WorkSheetCopy::Field;  // of a work sheet
    bool operator==(const ReportRequest&) const = default;
};

struct Report {
    std::vector<std::string> lines;  // title first
    // A work sheet: what each line is and its money, and the copy's totals
    // (the lines' texts are in `lines`); empty for other reports.
    WorkSheet sheet;
    SystemColours colours;  // the systems read, in the order first read
};

// The report asked for, of the project `project` reads. The lines of a
// report made before may be handed back (`reused`): a work sheet writes its
// lines into their texts rather than into new ones, so a report made again
// takes the memory the one before held without giving it back and asking
// for it anew, line by line.
Report buildReport(const ReportRequest& request, takeoff::ProjectReader& project, std::vector<std::string> reused = {});

}  // namespace brevan::reports
