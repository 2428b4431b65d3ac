// The room open in the room finish schedule, as the document holds it: read
// from its file, changed line by line, saved at each change byte for byte,
// and told to the observers once on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "model/project/project_document.h"
#include "support/temp_folder.h"
#include "model/takeoff/takeoff_lines.h"

namespace brevan::project {
namespace {

using takeoff::roomLine;
using takeoff::roomRow;
using testing::TempFolder;

// The room file sits at Projects/<id>/Rooms/<name>.rfs under the data folder, so saved.path is
// compared with data.path() + kRoom.
constexpr const char* kId = "07-2612001";
const std::string kRoom = std::string("Projects/") + kId + "/Rooms/101.rfs";

// Each test starts with the project's Rooms folder made and the document open on kId. Every notice
// lands in heard as "Room <name>" or "other <name>", so a test counts saves by counting entries.
class OpenRoom : public ::testing::Test {
protected:
    void SetUp() override {
        // The Rooms folder must exist before a save can write there; the failed-save test opens a
        // project without one.
        std::filesystem::create_directories(data.path() + "Projects/" + kId + "/Rooms");
        document.open(data.path(), kId);
        watch = document.observe(
            [this](const Notice& n) { heard.push_back((n.what == Change::Room ? "Room " : "other ") + n.name); });
    }
    std::string path() const { return data.path(); }
    // The texts of the room's lines as held.
    std::vector<std::string> texts() { return takeoff::roomLineTexts(document.room().lines()); }

    TempFolder data;
    Document document;
    std::vector<std::string> heard;
    // Members are destroyed in reverse order, so watch goes before heard and document, which the
    // observer reaches through this.
    Watch watch;
};

const std::string wall = roomRow("Wall", "N", "178", "SF");
const std::string base = roomRow("Base", "N", "1,246.75", "LF");
// Other spacing than roomRow gives: the test expects the text back as written, so lines are held
// as read, not rebuilt.
const std::string byHand = "Door  E  2 EA";  // a line written by hand, other spacing
// A line of spaces alone is kept as a line, while a truly empty line is dropped.
const std::string blanks = "     ";

TEST_F(OpenRoom, ItsFileIsReadAndWrittenAgainByteForByte) {
    // The height line keeps its spaces, " 8 ". An empty line sits between wall and byHand, and
    // open is expected to leave it out.
    data.write(kRoom, " 8 \r\n" + wall + "\r\n\r\n" + byHand + "\r\n" + blanks + "\r\n" + base + "\r\n");
    const RoomOpened opened = document.room().open("101");
    EXPECT_TRUE(opened.found);
    EXPECT_EQ(opened.code, files::kOk);
    EXPECT_EQ(document.room().name(), "101");
    EXPECT_EQ(document.room().height(), " 8 ");
    EXPECT_EQ(texts(), (std::vector<std::string>{wall, byHand, blanks, base})) << "empty lines left out";
    EXPECT_EQ(document.room().lines()[0].system, "Wall");
    // Index 3 is base because the empty line was dropped (wall, byHand, blanks, base). Its
    // "1,246.75" is read as 1246.75, comma and all.
    EXPECT_EQ(document.room().lines()[3].quantity, 1246.75);
    EXPECT_TRUE(heard.empty()) << "reading is no change";

    // Setting the same height still rewrites the file and tells once; the rewrite differs from the
    // original only by the dropped empty line.
    EXPECT_TRUE(document.room().setHeight(" 8 ").ok());
    EXPECT_EQ(data.read(kRoom), " 8 \r\n" + wall + "\r\n" + byHand + "\r\n" + blanks + "\r\n" + base + "\r\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"Room 101"}));
}

TEST_F(OpenRoom, EachChangeIsSavedAtOnceAndTold) {
    data.write(kRoom, "8\r\n" + wall + "\r\n" + byHand + "\r\n");
    ASSERT_TRUE(document.room().open("101").found);
    const std::string door = roomRow("Door", "E", "2", "EA");
    const std::string paint = roomRow("Paint Ceiling", "CLNG", "0", "SF");
    struct Step {
        const char* what;
        std::function<Saved()> change;
        std::string file;  // after the change
    };
    // The steps run in order, each on the file the step before left. Every change passes the
    // height to write with it, and file is the whole expected text.
    const Step steps[] = {
        {"a line's surface changes", [&] { return document.room().setLine(1, roomLine("Door", "E", "2", "EA"), "8"); },
         "8\r\n" + wall + "\r\n" + door + "\r\n"},
        {"a place kept open is held, not stored",
         [&] { return document.room().insertLine(0, takeoff::RoomLine{}, "8"); },
         "8\r\n" + wall + "\r\n" + door + "\r\n"},
        {"a line at the end", [&] { return document.room().appendLine(roomLine("Base", "N", "0", "LF"), "8"); },
         "8\r\n" + wall + "\r\n" + door + "\r\n" + roomRow("Base", "N", "0", "LF") + "\r\n"},
        {"the open place filled",
         [&] { return document.room().setLine(0, roomLine("Paint Ceiling", "CLNG", "0", "SF"), "8"); },
         "8\r\n" + paint + "\r\n" + wall + "\r\n" + door + "\r\n" + roomRow("Base", "N", "0", "LF") + "\r\n"},
        {"a line removed", [&] { return document.room().removeLine(1, "8"); },
         "8\r\n" + paint + "\r\n" + door + "\r\n" + roomRow("Base", "N", "0", "LF") + "\r\n"},
        {"the height with a change", [&] { return document.room().removeLine(2, "9"); },
         "9\r\n" + paint + "\r\n" + door + "\r\n"},
        {"a room pasted",
         [&] {
             // Pasted lines replace all held lines, byHand's spacing kept.
             return document.room().replaceLines(takeoff::parseRoomLines({byHand, wall}), "10");
         },
         "10\r\n" + byHand + "\r\n" + wall + "\r\n"},
        {"the height alone", [&] { return document.room().setHeight(""); }, "\r\n" + byHand + "\r\n" + wall + "\r\n"},
        {"an index beyond the lines changes none, and saves",
         [&] { return document.room().setLine(7, roomLine("Trim", "", "0", "LF"), "8"); },
         "8\r\n" + byHand + "\r\n" + wall + "\r\n"},
    };
    // Each step must add exactly one notice, even those that leave the file as it was.
    std::size_t told = 0;
    for (const Step& step : steps) {
        const Saved saved = step.change();
        EXPECT_TRUE(saved.ok()) << step.what;
        EXPECT_EQ(saved.path, data.path() + kRoom) << step.what;
        EXPECT_EQ(data.read(kRoom), step.file) << step.what;
        EXPECT_EQ(heard.size(), ++told) << step.what << ": one notice per save";
        EXPECT_EQ(heard.back(), "Room 101") << step.what;
    }
    EXPECT_EQ(document.room().height(), "8");
    EXPECT_EQ(texts(), (std::vector<std::string>{byHand, wall}));
}

// The second project has no folder, so open fails. The name is still set to "101" and the lines
// are empty.
TEST_F(OpenRoom, AFailedSaveNamesItsFileAndLeavesTheRoomAsItWas) {
    document.open(data.path(), "07-2612002");  // no folder: nothing can be written there
    const RoomOpened opened = document.room().open("101");
    EXPECT_FALSE(opened.found);
    EXPECT_NE(opened.code, files::kOk);
    EXPECT_EQ(document.room().name(), "101");
    EXPECT_TRUE(document.room().lines().empty());
    // Clears anything the project switch told, so only the append's notices count.
    heard.clear();
    const Saved saved = document.room().appendLine(roomLine("Wall", "N", "0", "SF"), "8");
    EXPECT_FALSE(saved.ok());
    // The path is still built from project and room name though nothing could be written there.
    EXPECT_EQ(saved.path, data.path() + "Projects/07-2612002/Rooms/101.rfs") << "the file it tried";
    EXPECT_TRUE(heard.empty()) << "nothing on disk: nothing told";
    EXPECT_TRUE(texts().empty()) << "a change the file does not hold is not held (as an area's)";
}

TEST_F(OpenRoom, WithNoRoomOpenNothingIsSaved) {
    data.write(kRoom, "8\r\n" + wall + "\r\n");
    ASSERT_TRUE(document.room().open("101").found);
    // Opening another project leaves no room open.
    document.open(data.path(), "07-2612002");
    EXPECT_EQ(document.room().name(), "") << "another project: no room open";
    EXPECT_TRUE(document.room().lines().empty());
    document.open(data.path(), kId);
    ASSERT_TRUE(document.room().open("101").found);
    document.room().close();
    EXPECT_TRUE(document.room().lines().empty());
    heard.clear();
    // With a blank or spaces-only name, a change is held and reported ok with an empty path, but
    // nothing is written or told. A size of 1 on the second pass shows open with a blank name
    // starts from no lines.
    for (const char* blank : {"", "  "}) {
        document.room().open(blank);
        const Saved saved = document.room().appendLine(roomLine("Base", "N", "0", "LF"), "9");
        EXPECT_TRUE(saved.ok());
        EXPECT_EQ(saved.path, "");
        EXPECT_EQ(texts().size(), 1u) << "the line is held";
    }
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(data.read(kRoom), "8\r\n" + wall + "\r\n");
    // No file named ".rfs" is made for the blank name.
    EXPECT_FALSE(data.exists(std::string("Projects/") + kId + "/Rooms/.rfs"));
}

// The room and the area open belong to their project: another opened, none,
// or a new one being made closes both, the room's height with its lines.
TEST_F(OpenRoom, AnotherProjectClosesTheRoomAndTheAreaOpen) {
    // The same room file serves every pass. Each pass reopens kId, room 101 and the area Lobby,
    // then makes one project change.
    data.write(kRoom, "8\r\n" + wall + "\r\n");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"another opened", [&] { document.open(path(), "07-2612002"); }},
        {"none", [&] { document.close(); }},
        {"a new one", [&] { document.create(path(), "07-2612003"); }},
    };
    for (const auto& [what, change] : changes) {
        document.open(path(), kId);
        ASSERT_TRUE(document.room().open("101").found) << what;
        // Lobby has no file, yet its name is set: the check is only that the area is open.
        document.area().open("Lobby");
        ASSERT_EQ(document.area().name(), "Lobby") << what;
        change();
        EXPECT_EQ(document.room().name(), "") << what;
        EXPECT_EQ(document.room().height(), "") << what;
        EXPECT_TRUE(document.room().lines().empty()) << what;
        EXPECT_EQ(document.area().name(), "") << what;
    }
}

}  // namespace
}  // namespace brevan::project
