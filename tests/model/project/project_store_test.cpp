// The project files no window owns: a project deleted from the data folder
// (folders, then its list entry) and one project's files copied into another.
#include "model/project/project_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/paths.h"
#include "support/temp_folder.h"

namespace brevan::project {
namespace {

using testing::TempFolder;
using Result = Deletion::Result;

TEST(ProjectStoreModel, ADeleteRemovesFoldersThenTheEntryAndSaysWhatStayed) {
    TempFolder data;
    const std::string projects = data.path() + "Projects/";
    for (const char* sub : {"ATOs", "Plans"}) std::filesystem::create_directories(projects + "07-2612001/" + sub);
    data.write("Projects/07-2612001/ATOs/Lobby.ato", "Base\r\n");
    data.write("Projects/07-2612001/Plans/.A101-Marked.pdf.lock", "");  // the program's own lock
    data.write("Jobs.lst", "07-2612002   Other\r\n07-2612001   Harbor\r\n");
    Deletion done = deleteProject(data.path(), "07-2612001");
    EXPECT_EQ(done.result, Result::Deleted);
    EXPECT_FALSE(files::folderExists(projects + "07-2612001"));
    EXPECT_EQ(data.read("Jobs.lst"), "07-2612002   Other\r\n");
    EXPECT_EQ(done.listShown, (std::vector<std::string>{"07-2612002   Other"}));

    // A folder that is not ours to empty keeps the project and its entry.
    std::filesystem::create_directories(projects + "07-2612002/Rooms/Mine");
    done = deleteProject(data.path(), "07-2612002");
    EXPECT_EQ(done.result, Result::Incomplete);
    EXPECT_FALSE(done.remaining.empty());
    EXPECT_EQ(data.read("Jobs.lst"), "07-2612002   Other\r\n");

    EXPECT_EQ(deleteProject(data.path(), "07-2612009").result, Result::NothingThere);
    EXPECT_EQ(deleteProject(data.path(), "..").result, Result::Refused);
}

TEST(ProjectStoreModel, ACopyTakesTheTextFilesAndRenamesTheInformation) {
    TempFolder data;
    const std::string from = data.path() + "Projects/07-2612001";
    const std::string to = data.path() + "Projects/07-2612002";
    for (const char* sub : {"/ATOs", "/Rooms", "/Systems"}) {
        std::filesystem::create_directories(from + sub);
        std::filesystem::create_directories(to + sub);
    }
    data.write("Projects/07-2612001/JobNFO.brevan", "07-2612001\r\nHarbor\r\nMay 1\r\n");
    data.write("Projects/07-2612001/ATOs/Lobby.ato", "Base\r\n");
    const std::vector<std::string> failed = copyProjectFiles(from, to, "07-2612002", "Pier");
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(data.read("Projects/07-2612002/JobNFO.brevan"), "07-2612002\r\nPier\r\nMay 1\r\n");
    EXPECT_EQ(data.read("Projects/07-2612002/ATOs/Lobby.ato"), "Base\r\n");
    // A target folder that is missing: every file is named as failed.
    std::filesystem::remove_all(to + "/ATOs");
    EXPECT_EQ(copyProjectFiles(from, to, "07-2612002", "Pier"), (std::vector<std::string>{"ATOs/Lobby.ato"}));
}

}  // namespace
}  // namespace brevan::project
