// The project's shared lists as the document holds them: the area list, the
// room list and the bottom-line items, each as this copy last read or wrote
// it and each change made from that to the file as it stands.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/project/project_document.h"
#include "platform/files/file_lock.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace brevan::project {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

const std::string kJob = "07-2612001";
const std::string kProject = "Projects/07-2612001/";

// One list of the project: its file, how the file holds two entries, and
// the document's read, held list and change of it.
struct SharedList {
    const char* what;
    std::string file;  // in the project's folder
    Change told;
    std::string entries[2];
    std::string fileText(const Lines& entries) const {
        std::string text;
        for (const std::string& entry : entries) text += entry + (told == Change::Items ? "\r\n" : "\r\nTrue\r\n");
        return text;
    }
    std::function<void(Document&)> read;
    std::function<const Lines&(Document&)> held;
    std::function<files::ListUpdate(Document&, const Lines&)> change;
};

std::vector<SharedList> sharedLists() {
    return {
        {"the area list",
         "ATOs/Areas.brevan",
         Change::AreaList,
         {"Lobby", "Level 1"},
         [](Document& d) { d.area().readList(); },
         [](Document& d) -> const Lines& { return d.area().list(); },
         [](Document& d, const Lines& mine) { return d.area().changeList(mine); }},
        {"the room list",
         "Rooms/Rooms.brevan",
         Change::RoomList,
         {"101", "102"},
         [](Document& d) { d.room().readList(); },
         [](Document& d) -> const Lines& { return d.room().list(); },
         [](Document& d, const Lines& mine) { return d.room().changeList(mine); }},
        {"the bottom-line items",
         "oItems.brevan",
         Change::Items,
         {"Permit                   12.50", "Bond                    100.00"},
         [](Document& d) { d.bottomLine().readItems(); },
         [](Document& d) -> const Lines& { return d.bottomLine().items(); },
         [](Document& d, const Lines& mine) { return d.bottomLine().changeItems(mine); }},
    };
}

class SharedLists : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"ATOs", "Rooms"}) std::filesystem::create_directories(data.path() + kProject + sub);
        d.open(data.path(), kJob);
        watch = d.observe([this](const Notice& n) { told.push_back(n.what); });
    }
    TempFolder data;
    Document d;
    std::vector<Change> told;
    Watch watch;
};

TEST_F(SharedLists, AChangeThatLeavesTheFileAsItIsIsHeldAndNotTold) {
    for (const SharedList& list : sharedLists()) {
        list.read(d);  // no file yet: empty
        // Another copy adds the entry this one adds next.
        const Lines onDisk = {list.entries[0]};
        data.write(kProject + list.file, list.fileText(onDisk));
        told.clear();
        const files::ListUpdate update = list.change(d, onDisk);
        EXPECT_EQ(update.code, files::kOk) << list.what;
        EXPECT_FALSE(update.written) << list.what;
        EXPECT_EQ(list.held(d), onDisk) << list.what << ": the list on disk";
        EXPECT_TRUE(told.empty()) << list.what << ": nothing written, nothing told";
        EXPECT_EQ(data.read(kProject + list.file), list.fileText(onDisk)) << list.what;
    }
}

TEST_F(SharedLists, AFailedChangeHoldsNothingNewAndTellsNothing) {
    for (const SharedList& list : sharedLists()) {
        const Lines asRead = {list.entries[0]};
        data.write(kProject + list.file, list.fileText(asRead));
        list.read(d);
        ASSERT_EQ(list.held(d), asRead) << list.what;
        told.clear();
        files::setLockTimeout(std::chrono::milliseconds(50));
        {
            testing::LockHeldElsewhere other(data.path() + kProject + list.file);
            ASSERT_TRUE(other.held()) << list.what;
            EXPECT_EQ(list.change(d, {list.entries[0], list.entries[1]}).code, files::kFileLocked) << list.what;
        }
        files::setLockTimeout(std::chrono::milliseconds(0));
        EXPECT_EQ(list.held(d), asRead) << list.what << ": the list as it was";
        EXPECT_TRUE(told.empty()) << list.what;
        EXPECT_EQ(data.read(kProject + list.file), list.fileText(asRead)) << list.what;
    }
}

// Two copies of the program on one data folder: each one's item goes into
// the file as it stands, made from the items as that copy last had them.
TEST_F(SharedLists, TheItemsOfTwoCopiesAllStayOnDisk) {
    const std::string base = "Permit                   12.50";
    const std::string mine = "Bond                    100.00";
    const std::string theirs = "Tape                      3.00";
    const std::string more = "Haul                     40.00";
    data.write(kProject + "oItems.brevan", base + "\r\n");
    Document other;
    other.open(data.path(), kJob);
    d.bottomLine().readItems();
    other.bottomLine().readItems();
    const files::ListUpdate first = d.bottomLine().changeItems({base, mine});
    ASSERT_TRUE(first.written);
    ASSERT_TRUE(other.bottomLine().changeItems({base, theirs}).written);
    EXPECT_EQ(other.bottomLine().items(), (Lines{base, mine, theirs})) << "as written";
    // The next item added to the items as this copy shows them: as it wrote
    // them, before the other copy's.
    Lines next = first.entries;
    next.push_back(more);
    ASSERT_TRUE(d.bottomLine().changeItems(next).written);
    const Lines all = {base, mine, theirs, more};
    EXPECT_EQ(data.read(kProject + "oItems.brevan"), base + "\r\n" + mine + "\r\n" + theirs + "\r\n" + more + "\r\n");
    EXPECT_EQ(d.bottomLine().items(), all);

    // Another project holds none of this one's items.
    d.close();
    EXPECT_TRUE(d.bottomLine().items().empty());
}

}  // namespace
}  // namespace brevan::project
