/*
 * Hands a report request to the builder for its kind and shares one ReportSystems across the
 * build, so each system file is read once and its colour collected.
 */
#include "model/reports/report_request.h"

#include "model/pricing/markups.h"
#include "model/reports/bill_of_materials.h"
#include "model/reports/breakdown.h"
#include "model/reports/takeoff_summation.h"

namespace brevan::reports {

Report buildReport(const ReportRequest& request, takeoff::ProjectReader& project, std::vector<std::string> reused) {
    Report report;
    ReportSystems systems(project);
    switch (request.kind) {
        case ReportKind::Quantities:
            report.lines = quantitiesLines(takeoffSum(project));
            break;
        case ReportKind::Recap:
            report.lines = recapSheet(project, request.recap, systems);
            break;
        case ReportKind::WorkSheet: {
            pricing::Markups markups;
            // The markups are read from the project only when a work sheet is asked for.
            project.markups(markups);
            // Each line's text is written once, into the report's lines (into
            // those handed back first).
            report.lines = std::move(reused);
            report.sheet = workSheet(project, markups, request.copy, systems, report.lines);
            break;
        }
        case ReportKind::BreakDown:
            report.lines = breakdownLines(breakdown(costInputs(project), systems));
            break;
        case ReportKind::BillOfMaterials:
            report.lines = billOfMaterials(project, systems);
            break;
    }
    // The quantities builder is never given the systems, so a quantities report comes back with no
    // colours.
    report.colours = systems.colours();
    return report;
}

}  // namespace brevan::reports
