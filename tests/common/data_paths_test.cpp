#include <gtest/gtest.h>

#include <limits>

#include "common/data_paths.h"

namespace brevan {
namespace {

TEST(DataPaths, DataFolderPlusRelativePath) {
    EXPECT_EQ(dataFile("/home/u/Brevan/", "Jobs.lst"), "/home/u/Brevan/Jobs.lst");
    EXPECT_EQ(projectFolder("/home/u/Brevan/", "07-2612001"), "/home/u/Brevan/Projects/07-2612001");
    for (const char* unsafe : {"", ".", "..", "../..", "07/2612001", "07\\2612001", "07-26\n12001"})
        EXPECT_EQ(projectFolder("/home/u/Brevan/", unsafe), std::nullopt) << unsafe;
}

TEST(ProjectIdentifier, EstimatorYearMonthSequence) {
    EXPECT_EQ(sequenceText(2), "002");
    EXPECT_EQ(sequenceText(10), "010");
    EXPECT_EQ(sequenceText(999), "999");
    EXPECT_EQ(sequenceText(1000), "1000");
    EXPECT_EQ(sequenceText(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(makeJobId("07", "2612", 12), "07-2612012");
    EXPECT_EQ(makeJobId("7", "2612", 12), "7-2612012");
}

}  // namespace
}  // namespace brevan
