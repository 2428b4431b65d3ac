// "JobNFO.brevan" read and written without windows.
#include "model/app/project_info.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace brevan {
namespace {

using testing::TempFolder;

TEST(ProjectInfoFile, WithAPlanTheScaleAndScrollLinesStandBeforeTheNotes) {
    TempFolder dir;
    // Texts given as std::string: assigning literals trips a false warning of GCC 12.
    ProjectInfo info;
    info.jobId = std::string("07-2612001");
    info.jobName = std::string("Harbor");
    info.bidDate = std::string("Jan 9");
    info.architect = std::string("R. Lee");
    info.planLocation = std::string("/d/Projects/07-2612001/Plans/A101-Marked.pdf");
    info.pageText = std::string("3/12");
    info.zoomLevel = std::string("4");
    info.scrollPositions = {120, -15, 0};
    info.scale1 = std::string("1/4");
    info.scale2 = std::string("8");
    info.scaleUnit = std::string("\" = '");
    info.notes = std::string("first\r\n\r\nsecond");
    ASSERT_EQ(writeProjectInfo(dir / "JobNFO.brevan", info), files::kOk);
    EXPECT_EQ(dir.read("JobNFO.brevan"),
              "07-2612001\r\nHarbor\r\nJan 9\r\n\r\n\r\n\r\n\r\n\r\nR. Lee\r\n"
              "/d/Projects/07-2612001/Plans/A101-Marked.pdf\r\n3/12\r\n4\r\n 120 \r\n-15 \r\n 0 \r\n1/4\r\n8\r\n"
              "\" = '\r\nfirst\r\n\r\nsecond\r\n");

    std::optional<ProjectInfo> back = readProjectInfo(dir / "JobNFO.brevan");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->planLocation, info.planLocation);
    EXPECT_EQ(back->scrollPositions, info.scrollPositions);
    EXPECT_EQ(back->scaleUnit, info.scaleUnit);
    EXPECT_EQ(back->notes, "\r\nfirst\r\nsecond") << "empty note lines are dropped; each line comes after a break";
}

TEST(ProjectInfoFile, WithoutAPlanTheNotesFollowTheEmptyPlanLine) {
    TempFolder dir;
    dir.write("JobNFO.brevan", "07-2612001\r\nHarbor\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nnote one\r\n");
    std::optional<ProjectInfo> info = readProjectInfo(dir / "JobNFO.brevan");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->planLocation, "");
    EXPECT_EQ(info->pageText, "");
    EXPECT_EQ(info->notes, "\r\nnote one");

    // A file that ends early: what is missing reads as empty.
    dir.write("JobNFO.brevan", "07-2612001\r\nHarbor\r\nJan 9");
    info = readProjectInfo(dir / "JobNFO.brevan");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->bidDate, "Jan 9");
    EXPECT_EQ(info->architect, "");
    EXPECT_EQ(info->notes, "");
    EXPECT_FALSE(readProjectInfo(dir / "missing.brevan").has_value());
}

}  // namespace
}  // namespace brevan
