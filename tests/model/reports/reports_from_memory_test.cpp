// The reports of a project whose files the reader takes from memory (a file
// source) are the reports of the same files on disk, line for line, and a
// file the source does not hold reads as a file not found. The data folder
// is gone before the memory is read: nothing is read from the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/reports/project_fixture.h"
#include "model/reports/report_request.h"

namespace brevan::reports {
namespace {

using namespace fixture;

class Files final : public takeoff::FileSource {
public:
    std::map<std::string, std::string> files;
    std::optional<std::string_view> bytes(const std::string& path) const override {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return std::string_view(it->second);
    }
};

std::vector<ReportRequest> everyReport() {
    std::vector<ReportRequest> all;
    for (ReportKind kind : {ReportKind::Quantities, ReportKind::BreakDown, ReportKind::BillOfMaterials}) {
        ReportRequest r;
        r.kind = kind;
        all.push_back(r);
    }
    for (RecapKind recap : {RecapKind::Overview, RecapKind::Detailed}) {
        ReportRequest r;
        r.kind = ReportKind::Recap;
        r.recap = recap;
        all.push_back(r);
    }
    for (WorkSheetCopy copy : {WorkSheetCopy::Field, WorkSheetCopy::Office}) {
        ReportRequest r;
        r.kind = ReportKind::WorkSheet;
        r.copy = copy;
        all.push_back(r);
    }
    return all;
}

TEST(ReportsFromMemory, EveryReportIsTheReportOfTheSameFilesOnDisk) {
    auto files = std::make_shared<Files>();
    std::vector<Report> fromDisk;
    std::string dataPath;
    {
        TempFolder data;
        dataPath = data.path();
        writeProject(data);
        data.write("Markups.brevan", file({".2", ".2", ".2", ".2", ".2", ".2", ".2", ".2", ".2", ".2", ".2", ".2"}));
        takeoff::ProjectReader disk(data.path(), kJob);
        for (const ReportRequest& request : everyReport()) fromDisk.push_back(buildReport(request, disk));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
            if (entry.is_regular_file())
                files->files[entry.path().string()] = data.read(entry.path().lexically_relative(data.path()).string());
    }
    ASSERT_FALSE(std::filesystem::exists(dataPath));
    ASSERT_FALSE(files->files.empty());

    takeoff::ProjectReader memory(dataPath, kJob);
    memory.readFrom(files);
    const std::vector<ReportRequest> all = everyReport();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        const Report made = buildReport(all[i], memory);
        EXPECT_GT(made.lines.size(), 3u);
        EXPECT_EQ(made.lines, fromDisk[i].lines);
        EXPECT_EQ(made.colours, fromDisk[i].colours);
        EXPECT_EQ(made.sheet.totalSum, fromDisk[i].sheet.totalSum);
    }
    // the project's markups when it has them, else the data folder's
    pricing::Markups markups;
    ASSERT_TRUE(memory.markups(markups));
    EXPECT_EQ(markups[pricing::MTX], ".05");
    const std::string projectMarkups = dataPath + kProject + "Markups.brevan";
    ASSERT_EQ(files->files.erase(projectMarkups), 1u);
    memory.readFrom(files);
    ASSERT_TRUE(memory.markups(markups));
    EXPECT_EQ(markups[pricing::MTX], ".2");
    // what is made of a file is kept while the source is read
    const std::size_t parsed = memory.filesParsed();
    (void)buildReport(all.back(), memory);
    const std::size_t once = memory.filesParsed() - parsed;
    EXPECT_GT(once, 0u);
    (void)buildReport(all.back(), memory);
    EXPECT_EQ(memory.filesParsed() - parsed, once);
    // a file the source does not hold is a file not found
    EXPECT_EQ(memory.areaRows("Nowhere")->openCode, files::kFileNotFound);
    EXPECT_TRUE(memory.areaRows("Nowhere")->entries.empty());
    EXPECT_EQ(memory.roomRows("Nowhere")->code, files::kFileNotFound);
    EXPECT_FALSE(*memory.system("Ghost"));
    EXPECT_TRUE(*memory.system("Drywall"));
}

}  // namespace
}  // namespace brevan::reports
