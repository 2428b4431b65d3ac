// "JobNFO.brevan" read and written without windows.
#include "model/app/project_info.h"

#include <gtest/gtest.h>

#include <clocale>

#include "support/path_names.h"
#include "support/temp_folder.h"

namespace brevan {
namespace {

using brevan::testing::kPathNames;
using brevan::testing::PathName;

using testing::TempFolder;

// When there is a plan location, the page, zoom, three scroll positions, both scales and the scale
// unit follow it, and the notes come last.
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
    // Scroll positions are written with a trailing blank, plus a leading blank when not negative:
    // 120 becomes " 120 ", -15 becomes "-15 ", and 0 becomes " 0 ".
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
    // After the name come eight empty lines, from the bid date through an empty plan location. The
    // reader then takes the next line as notes, not as the page.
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
    // Only a missing file gives no value; a short file still gives one.
    EXPECT_FALSE(readProjectInfo(dir / "missing.brevan").has_value());
}

// Every field its own text, so that two fields written or read in each
// other's place show.
TEST(ProjectInfoFile, EveryFieldGoesToItsOwnLineAndComesBackFromIt) {
    TempFolder dir;
    ProjectInfo info;
    info.jobId = std::string("07-2612001");
    info.jobName = std::string("name");
    info.bidDate = std::string("bid date");
    info.addenda = std::string("addenda");
    info.phase = std::string("phase");
    info.bidItems = std::string("bid items");
    info.inclusions = std::string("inclusions");
    info.exclusions = std::string("exclusions");
    info.architect = std::string("architect");
    info.planLocation = std::string("/d/plan-Marked.pdf");
    info.pageText = std::string("2/5");
    info.zoomLevel = std::string("7");
    info.scrollPositions = {11, 22, 33};
    info.scale1 = std::string("1/8");
    info.scale2 = std::string("16");
    info.scaleUnit = std::string("\" = '");
    info.notes = std::string("notes");
    ASSERT_EQ(writeProjectInfo(dir / "JobNFO.brevan", info), files::kOk);
    EXPECT_EQ(dir.read("JobNFO.brevan"),
              "07-2612001\r\nname\r\nbid date\r\naddenda\r\nphase\r\nbid items\r\ninclusions\r\n"
              "exclusions\r\narchitect\r\n/d/plan-Marked.pdf\r\n2/5\r\n7\r\n 11 \r\n 22 \r\n 33 \r\n1/8\r\n16\r\n"
              "\" = '\r\nnotes\r\n");

    std::optional<ProjectInfo> back = readProjectInfo(dir / "JobNFO.brevan");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->jobId, info.jobId);
    EXPECT_EQ(back->jobName, info.jobName);
    EXPECT_EQ(back->bidDate, info.bidDate);
    EXPECT_EQ(back->addenda, info.addenda);
    EXPECT_EQ(back->phase, info.phase);
    EXPECT_EQ(back->bidItems, info.bidItems);
    EXPECT_EQ(back->inclusions, info.inclusions);
    EXPECT_EQ(back->exclusions, info.exclusions);
    EXPECT_EQ(back->architect, info.architect);
    EXPECT_EQ(back->planLocation, info.planLocation);
    EXPECT_EQ(back->pageText, info.pageText);
    EXPECT_EQ(back->zoomLevel, info.zoomLevel);
    EXPECT_EQ(back->scrollPositions, info.scrollPositions);
    EXPECT_EQ(back->scale1, info.scale1);
    EXPECT_EQ(back->scale2, info.scale2);
    EXPECT_EQ(back->scaleUnit, info.scaleUnit);
    EXPECT_EQ(back->notes, "\r\nnotes");
}

// The plan's location, line 10: a UTF-8 line reads as UTF-8, a line of one
// byte a character so; written one byte a character where it fits, else in
// UTF-8, and read back the same, in any locale.
TEST(ProjectInfoFile, ThePlansLocationReadsAsWrittenWhateverItsLetters) {
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        // A locale the system lacks is skipped, so only the locales that can be set are checked.
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        for (const PathName& name : kPathNames) {
            TempFolder dir;
            ProjectInfo info;
            info.jobId = std::string("07-2612001");
            info.planLocation = std::string(name.text);
            ASSERT_EQ(writeProjectInfo(dir / "JobNFO.brevan", info), files::kOk);
            const std::string written = dir.read("JobNFO.brevan");
            // name.fits chooses the expected bytes: the one-byte-a-character form where every
            // character fits, otherwise the UTF-8 form.
            EXPECT_NE(written.find(std::string("\r\n") + (name.fits ? name.text : name.utf8) + "\r\n"),
                      std::string::npos)
                << name.text;
            EXPECT_EQ(readProjectInfo(dir / "JobNFO.brevan")->planLocation, name.text) << name.text;
            // Both forms, written by hand, must read back as the same text, so the reader accepts
            // either encoding for the location.
            for (const char* line : {name.text, name.utf8}) {
                // Nine lines lead up to the location, and the page, zoom, scroll and scale lines
                // follow it. The location is therefore read from its place, not found by its
                // content.
                dir.write("Hand.brevan", std::string("07-2612001\r\nA\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n") + line +
                                             "\r\n1/1\r\n1\r\n0\r\n0\r\n0\r\n\r\n\r\n\r\n");
                EXPECT_EQ(readProjectInfo(dir / "Hand.brevan")->planLocation, name.text) << line;
            }
        }
    }
    // setlocale changes the whole process, so the C locale is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace brevan
