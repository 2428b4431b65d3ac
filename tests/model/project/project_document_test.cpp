// The open project as a document: what its observers hear, and that they
// hear it only once the change is on disk.
#include "model/project/project_document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace brevan::project {
namespace {

using testing::TempFolder;

struct Heard {
    std::vector<std::string> notices;
    std::size_t key = 0;
    explicit Heard(Document& d) {
        key = d.observe([this](const Notice& n) {
            static const char* const names[] = {"Opened",   "Closed", "Information", "AreaList",  "Area",
                                                "RoomList", "Room",   "Items",       "Adjustment"};
            notices.push_back(std::string(names[static_cast<int>(n.what)]) + (n.name.empty() ? "" : " " + n.name));
        });
    }
};

TEST(ProjectDocument, EachSavedChangeIsToldWithWhatChanged) {
    TempFolder data;
    for (const char* sub : {"ATOs", "Rooms"})
        std::filesystem::create_directories(data.path() + "Projects/07-2612001/" + sub);
    Document d;
    Heard heard(d);
    d.open(data.path(), "07-2612001");
    d.open(data.path(), "07-2612001");  // the same project: nothing to tell
    EXPECT_TRUE(d.saveArea("Lobby", {"Base                             19 LF"}).ok());
    EXPECT_TRUE(d.changeAreas({}, {"Lobby"}).written);
    EXPECT_TRUE(d.saveRoom("101", "8", {"Base                 N                       0 LF"}).ok());
    EXPECT_TRUE(d.changeRooms({}, {"101"}).written);
    EXPECT_TRUE(d.changeItems({}, {"Permit                   12.50"}).written);
    EXPECT_TRUE(d.saveAdjustment("250").ok());
    d.open(data.path(), "");
    EXPECT_EQ(heard.notices, (std::vector<std::string>{"Opened", "Area Lobby", "AreaList", "Room 101", "RoomList",
                                                       "Items", "Adjustment", "Closed"}));
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Lobby.ato"), "Base                             19 LF\r\n");
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Areas.brevan"), "Lobby\r\nTrue\r\n");
    EXPECT_EQ(data.read("Projects/07-2612001/Adjustment.brevan"), "250\r\n");

    // A forgotten observer hears nothing more.
    d.forget(heard.key);
    d.open(data.path(), "07-2612001");
    EXPECT_EQ(heard.notices.size(), 8u);
}

TEST(ProjectDocument, AFailedSaveTellsNothing) {
    TempFolder data;  // no project folder: nothing can be written
    Document d;
    d.open(data.path(), "07-2612001");
    Heard heard(d);
    const Saved area = d.saveArea("Lobby", {"Base 1 LF"});
    EXPECT_FALSE(area.ok());
    EXPECT_EQ(area.path, data.path() + "Projects/07-2612001/ATOs/Lobby.ato") << "the file it tried";
    EXPECT_FALSE(d.saveRoom("101", "8", {}).ok());
    // A name that cannot stand in a path is named as the file would be.
    EXPECT_EQ(d.saveArea("..", {"Base 1 LF"}).path, data.path() + "Projects/07-2612001/ATOs/...ato");
    EXPECT_FALSE(d.changeAreas({}, {"Lobby"}).written);
    EXPECT_TRUE(heard.notices.empty());
}

TEST(ProjectDocument, TheInformationHeldIsToldOnlyWhenItChanges) {
    Document d;
    std::vector<std::string> heard;
    d.observe([&](const Notice& n) {
        if (n.what == Change::InformationSet) heard.push_back(n.name.empty() ? "all" : n.name);
    });
    ProjectInfo info;
    info.jobName = "Harbor";
    info.bidItems = "Walls";
    d.setInformation(info);
    d.setInformation(info);  // the same: nothing to tell
    d.setInformation(InfoField::Architect, "Arch");
    d.setInformation(InfoField::Architect, "Arch");
    EXPECT_EQ(d.information().architect, "Arch");
    d.emptyInformation();
    EXPECT_EQ(heard, (std::vector<std::string>{"all", "Architect", "all"}));
    EXPECT_EQ(d.information().jobName, "");
    EXPECT_EQ(d.information().architect, "");
    EXPECT_EQ(d.information().bidItems, "Walls") << "the bid items carry over to the next project";
}

}  // namespace
}  // namespace brevan::project
