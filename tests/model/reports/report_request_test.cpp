// Reports asked for by what they are, over the small priced project of the
// cost model tests (its working is in project_fixture.h): the lines, what
// each line of a work sheet is, and the colours of the systems read.
#include "model/reports/report_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/project_fixture.h"

namespace brevan::reports {
namespace {

using namespace fixture;

// The fixture project, each system in a colour of its own.
void writeColouredProject(const TempFolder& data) {
    writeProject(data);
    for (const auto& [name, colour] : std::vector<std::pair<std::string, std::string>>{
             {"Drywall", "000000255"}, {"Paint", "000255000"}, {"Caulk", "NoColor"}, {"Sealant", "255000000"}}) {
        std::string path = kProject;
        path.append("Systems/").append(name).append(".sys");
        std::string text = data.read(path);
        const std::size_t at = text.find("255000000");
        ASSERT_NE(at, std::string::npos) << name;
        text.replace(at, 9, colour);
        data.write(path, text);
    }
}

TEST(BuildReport, EachKindItsLinesAndTheColoursOfTheSystemsItRead) {
    TempFolder data;
    ASSERT_NO_FATAL_FAILURE(writeColouredProject(data));
    takeoff::ProjectReader project(data.path(), kJob);
    const SystemColours recapped = {{"Drywall", "000000255"}, {"Paint", "000255000"}, {"Sealant", "255000000"}};
    // Every row's system, rooms first: Ghost has no file, so no colour.
    const SystemColours walked = {
        {"Drywall", "000000255"}, {"Paint", "000255000"}, {"Caulk", "NoColor"}, {"Sealant", "255000000"}};
    struct Case {
        const char* what;
        ReportRequest request;
        std::string title, line2;
        SystemColours colours;
    };
    const std::vector<Case> cases = {
        {"quantities", {ReportKind::Quantities}, "Quantities", "Drywall                     1000 SF", {}},
        {"recap",
         {ReportKind::Recap, RecapKind::Overview},
         "Recap Sheet",
         "  Drywall                        1000 SF   EUP      .83        836.00",
         recapped},
        {"detailed recap",
         {ReportKind::Recap, RecapKind::Detailed},
         "Recap Sheet",
         "  Drywall                        1000 SF   EUP      .83        836.00",
         recapped},
        {"breakdown",
         {ReportKind::BreakDown},
         "BreakDown",
         "Total Bid Price:                                              $ 2403.00",
         recapped},
        {"bill of materials",
         {ReportKind::BillOfMaterials},
         "Bill Of Materials",
         "     Mat                         161  EA        ____________",
         walked},
        {"field copy",
         {ReportKind::WorkSheet, RecapKind::Overview, WorkSheetCopy::Field},
         "Project Manager",
         "",
         walked},
        {"office copy",
         {ReportKind::WorkSheet, RecapKind::Overview, WorkSheetCopy::Office},
         "Project Manager",
         "",
         walked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Report report = buildReport(c.request, project);
        ASSERT_GT(report.lines.size(), 2u);
        EXPECT_EQ(report.lines[0], c.title);
        EXPECT_EQ(report.lines[2], c.line2);
        EXPECT_EQ(report.colours, c.colours);
        if (c.request.kind != ReportKind::WorkSheet) {
            EXPECT_TRUE(report.sheet.lines.empty());
            continue;
        }
        // The work sheet: its lines' texts in the report, what each is in
        // the sheet, line for line.
        const bool office = c.request.copy == WorkSheetCopy::Office;
        EXPECT_EQ(report.lines[1], office ? "Office Copy" : "Field Copy");
        ASSERT_EQ(report.sheet.lines.size(), report.lines.size());
        EXPECT_EQ(report.lines[3], "101");
        EXPECT_EQ(report.sheet.lines[4].kind, LineKind::Row) << report.lines[4];
        EXPECT_EQ(report.lines[4].substr(0, 10), "   Drywall");
        EXPECT_EQ(report.sheet.lines[5].kind, LineKind::Material) << report.lines[5];
        EXPECT_EQ(report.sheet.lines[6].kind, LineKind::Labour) << report.lines[6];
        EXPECT_EQ(report.sheet.totalSum > 0, office);
    }
}

// Lines handed back to be written over give the report a fresh build gives,
// whether they were more, fewer or longer than its own.
TEST(BuildReport, LinesHandedBackAreWrittenOverIntoTheSameReport) {
    TempFolder data;
    ASSERT_NO_FATAL_FAILURE(writeColouredProject(data));
    takeoff::ProjectReader project(data.path(), kJob);
    for (const WorkSheetCopy copy : {WorkSheetCopy::Field, WorkSheetCopy::Office}) {
        const ReportRequest request{ReportKind::WorkSheet, RecapKind::Overview, copy};
        const std::vector<std::string> fresh = buildReport(request, project).lines;
        ASSERT_GT(fresh.size(), 4u);
        const std::vector<std::vector<std::string>> handedBack = {
            fresh,
            std::vector<std::string>(fresh.size() * 3, std::string(300, '#')),
            std::vector<std::string>(2, "short"),
        };
        for (const std::vector<std::string>& reused : handedBack) {
            SCOPED_TRACE(reused.size());
            EXPECT_EQ(buildReport(request, project, reused).lines, fresh);
        }
    }
}

TEST(BuildReport, AProjectWithoutFilesGivesTheTitlesAndReadsNoSystem) {
    TempFolder data;
    takeoff::ProjectReader project(data.path(), kJob);
    for (const ReportKind kind : {ReportKind::Quantities, ReportKind::Recap, ReportKind::WorkSheet,
                                  ReportKind::BreakDown, ReportKind::BillOfMaterials}) {
        const Report report = buildReport(ReportRequest{kind}, project);
        ASSERT_FALSE(report.lines.empty()) << static_cast<int>(kind);
        EXPECT_FALSE(report.lines[0].empty()) << static_cast<int>(kind);
        EXPECT_TRUE(report.colours.empty()) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace brevan::reports
