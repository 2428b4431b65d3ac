// The pick lists and the markups files.
#include <gtest/gtest.h>

#include "model/pricing/catalogue_lists.h"
#include "model/pricing/markups.h"
#include "support/temp_folder.h"

namespace brevan::pricing {
namespace {

using testing::TempFolder;

TEST(CatalogueLists, EntriesLineForLineEmptyOnesKept) {
    TempFolder dir;
    // A missing list reads as no entries.
    EXPECT_TRUE(readList(dir / "Materials.brevan").empty()) << "missing";
    dir.write("Materials.brevan", "Board\r\n\r\nTape\r\n");
    // One entry per CR LF-ended line, with the empty middle line kept as an empty entry, and
    // writeList gives back the very same bytes.
    EXPECT_EQ(readList(dir / "Materials.brevan"), (std::vector<std::string>{"Board", "", "Tape"}));
    ASSERT_EQ(writeList(dir / "Copy.brevan", readList(dir / "Materials.brevan")), files::kOk);
    EXPECT_EQ(dir.read("Copy.brevan"), "Board\r\n\r\nTape\r\n");
}

TEST(CatalogueLists, TheSystemNamesAreNotWrittenWhileTheFirstIsEmpty) {
    TempFolder dir;
    dir.write("Descriptions.brevan", "Wall A\r\n");
    // While the new list's first entry is empty, the file is left as it was and the code is still
    // kOk.
    EXPECT_EQ(changeDescriptions(dir / "Descriptions.brevan", {"Wall A"}, {"", "Wall B"}).code, files::kOk);
    EXPECT_EQ(dir.read("Descriptions.brevan"), "Wall A\r\n");
    // Once the first entry is set, the whole new list is written in the order given.
    ASSERT_EQ(changeDescriptions(dir / "Descriptions.brevan", {"Wall A"}, {"Ceiling", "Wall A"}).code, files::kOk);
    EXPECT_EQ(dir.read("Descriptions.brevan"), "Ceiling\r\nWall A\r\n");
    // The last system deleted: the list is empty, and so is the file.
    ASSERT_EQ(changeDescriptions(dir / "Descriptions.brevan", {"Ceiling", "Wall A"}, {}).code, files::kOk);
    EXPECT_EQ(dir.read("Descriptions.brevan"), "");
}

// Each rate becomes the prefix plus its index, so "g" gives "g0", "g1" and so on, one distinct
// value per slot.
Markups filled(const std::string& prefix) {
    Markups m;
    for (std::size_t i = 0; i < kMarkupCount; ++i) m[i] = prefix + std::to_string(i);
    return m;
}

TEST(MarkupsFile, TheProjectsFileOrTheDataFoldersAndTheShortFileRule) {
    TempFolder data;
    std::filesystem::create_directories(data / "Projects/07-2612001");
    Markups m = filled("x");
    // With neither the project's file nor the data folder's file present, loadMarkups returns
    // false and leaves m untouched.
    EXPECT_FALSE(loadMarkups(data.path(), brevan::projectFolderOf(data.path(), ""), m)) << "neither file";
    EXPECT_EQ(m, filled("x")) << "kept as they were";

    // An empty job id saves to Markups.brevan in the data folder, and the first eight bytes show
    // one rate per CR LF line.
    ASSERT_EQ(saveMarkups(data.path(), brevan::projectFolderOf(data.path(), ""), filled("g")), files::kOk);
    EXPECT_EQ(data.read("Markups.brevan").substr(0, 8), "g0\r\ng1\r\n");
    ASSERT_TRUE(loadMarkups(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), m))
        << "a project without its own file reads the data folder's";
    EXPECT_EQ(m, filled("g"));

    // Saving for a job writes the project's own file; from then on that job reads its own rates,
    // while an empty job id still reads the data folder's.
    ASSERT_EQ(saveMarkups(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), filled("p")), files::kOk);
    EXPECT_TRUE(data.exists("Projects/07-2612001/Markups.brevan"));
    ASSERT_TRUE(loadMarkups(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), m));
    EXPECT_EQ(m, filled("p"));
    ASSERT_TRUE(loadMarkups(data.path(), brevan::projectFolderOf(data.path(), ""), m));
    EXPECT_EQ(m, filled("g"));

    // The file has only five lines, so the first five rates come from it and the fifth line,
    // ".05", which is LTX, is also given to every rate from LMU on.
    data.write("Projects/07-2612001/Markups.brevan", "1\r\n2\r\n3\r\n4\r\n.05\r\n");
    ASSERT_TRUE(loadMarkups(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), m));
    EXPECT_EQ(m[LTX], ".05");
    for (std::size_t i = LMU; i < kMarkupCount; ++i) EXPECT_EQ(m[i], ".05") << "the last line read, to the end";
    data.write("Projects/07-2612001/Markups.brevan", "");
    // An empty file still counts as found, so loadMarkups returns true and sets every rate to
    // empty text.
    ASSERT_TRUE(loadMarkups(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), m));
    for (const std::string& v : m) EXPECT_EQ(v, "") << "an empty file empties all twelve";
}

}  // namespace
}  // namespace brevan::pricing
