// Two documents on one data folder, as two copies of the program have it:
// each one's takeoff entries go into the area's and the room's files as they
// stand, each shows the rows as the file holds them, the reports read the
// same, and a lock not had changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "model/project/project_document.h"
#include "platform/files/file_lock.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace brevan::project {
namespace {

using takeoff::areaRow;
using takeoff::roomRow;
using testing::TempFolder;

const std::string kJob = "07-2612001";
const std::string kArea = "Projects/07-2612001/ATOs/Level 1.ato";
const std::string kRoom = "Projects/07-2612001/Rooms/101.rfs";

// Returns the area rows as the document holds them, as text, to compare with areaRow output.
std::vector<std::string> rows(Document& d) {
    std::vector<std::string> out;
    for (const takeoff::AreaRow& row : d.area().rows()) out.push_back(takeoff::areaRowText(row));
    return out;
}

// Both documents open the same project, area and room. toldB and toldC count only Area and Room
// notices, each for its own document.
class TwoDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"/ATOs", "/Rooms"})
            std::filesystem::create_directories(data.path() + "Projects/" + kJob + sub);
        data.write(kArea, areaRow("Base", 0, "LF") + "\r\n" + areaRow("Paint", 0, "SF") + "\r\n");
        data.write(kRoom, "8\r\n" + roomRow("Wall", "N", "0", "SF") + "\r\n");
        for (Document* d : {&b, &c}) {
            d->open(data.path(), kJob);
            d->area().open("Level 1");
            d->room().open("101");
            (d == &b ? watchB : watchC) = d->observe([this, d](const Notice& n) {
                if (n.what == Change::Area || n.what == Change::Room) ++(d == &b ? toldB : toldC);
            });
        }
    }
    TempFolder data;
    Document b, c;
    int toldB = 0, toldC = 0;
    Watch watchB, watchC;
};

TEST_F(TwoDocuments, EntriesOfBothCopiesAddUpInTheFileAndShowInBoth) {
    // Five rounds: b adds 1 to Base; c adds 1 to Base and 3 x 8 = 24 to Paint. The file ends at
    // Base 10 and Paint 120.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(b.area().enterQuantity(0, takeoff::AreaEntry{"Base", "LF", "1", ""}).ok());
        EXPECT_TRUE(c.area().enterQuantity(0, takeoff::AreaEntry{"Base", "LF", "1", ""}).ok());
        EXPECT_TRUE(c.area().enterQuantity(1, takeoff::AreaEntry{"Paint", "SF", "3", "8"}).ok());
    }
    const std::vector<std::string> sums = {areaRow("Base", 10, "LF"), areaRow("Paint", 120, "SF")};
    EXPECT_EQ(data.read(kArea), sums[0] + "\r\n" + sums[1] + "\r\n");
    EXPECT_EQ(rows(c), sums);
    // b's last entry came in round 5, before c's: Base 5 + 4 = 9, Paint 4 x 24 = 96.
    EXPECT_EQ(rows(b), (std::vector<std::string>{areaRow("Base", 9, "LF"), areaRow("Paint", 96, "SF")}))
        << "as the file held them at b's last entry";
    EXPECT_TRUE(b.area().save().ok());
    EXPECT_EQ(rows(b), sums) << "saved again: as the file holds them";
    // b heard 5 entries plus the save, and c its 10 entries. Neither is told of the other's
    // writes.
    EXPECT_EQ(toldB, 6);
    EXPECT_EQ(toldC, 10);
    // The reports read what the file holds.
    const auto read = b.reader().areaRows("Level 1");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries, sums);

    // The room walk: both on the wall line at height 8, a length of 10 each.
    const takeoff::RoomEntry wall{"Wall", "N", "SF", "10", "8"};
    EXPECT_TRUE(b.room().enterQuantity(0, wall, "8").ok());
    EXPECT_TRUE(c.room().enterQuantity(0, wall, "8").ok());
    EXPECT_EQ(data.read(kRoom), "8\r\n" + roomRow("Wall", "N", "160", "SF") + "\r\n");
    EXPECT_EQ(takeoff::roomLineTexts(c.room().lines()), std::vector<std::string>{roomRow("Wall", "N", "160", "SF")});
}

TEST_F(TwoDocuments, ALockNotHadChangesNothingAndTheEntryIsNotTaken) {
    ASSERT_TRUE(b.area().enterQuantity(0, takeoff::AreaEntry{"Base", "LF", "4", ""}).ok());
    ASSERT_TRUE(b.room().enterQuantity(0, takeoff::RoomEntry{"Wall", "N", "SF", "10", "8"}, "8").ok());
    const std::string area = data.read(kArea);
    const std::string room = data.read(kRoom);
    const std::vector<std::string> shown = rows(b);
    const std::vector<std::string> lines = takeoff::roomLineTexts(b.room().lines());
    toldB = 0;
    // A short timeout makes the locked writes fail fast. It is set back to 0 after the scope has
    // released both locks.
    files::setLockTimeout(std::chrono::milliseconds(50));
    {
        testing::LockHeldElsewhere atos(data.path() + kArea);
        testing::LockHeldElsewhere rooms(data.path() + kRoom);
        ASSERT_TRUE(atos.held() && rooms.held());
        const Saved entered = b.area().enterQuantity(0, takeoff::AreaEntry{"Base", "LF", "4", ""});
        EXPECT_EQ(entered.code, files::kFileLocked);
        EXPECT_EQ(entered.path, data.path() + kArea) << "the file a message names";
        // Removing a row meets the same lock and is refused too.
        EXPECT_EQ(b.area().removeRow(1).code, files::kFileLocked);
        EXPECT_EQ(b.room().enterQuantity(0, takeoff::RoomEntry{"Wall", "N", "SF", "10", "8"}, "8").code,
                  files::kFileLocked);
    }
    files::setLockTimeout(std::chrono::milliseconds(0));
    EXPECT_EQ(data.read(kArea), area);
    EXPECT_EQ(data.read(kRoom), room);
    // Rows and lines as before show the refused entries were not held either.
    EXPECT_EQ(rows(b), shown);
    EXPECT_EQ(takeoff::roomLineTexts(b.room().lines()), lines) << "the entry not taken: the line as it was";
    EXPECT_EQ(toldB, 0);
}

}  // namespace
}  // namespace brevan::project
