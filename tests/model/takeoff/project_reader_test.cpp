// The project's files as the reports read them: each file made into rows
// once, and read again only when it has changed on disk.
#include "model/takeoff/project_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace brevan::takeoff {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

constexpr const char* kJob = "07-2612001";
const std::string kProject = "Projects/07-2612001/";

// A file changed within a second of being read could change again with the
// same times, so the reader keeps nothing of it until it has been quiet that
// long: the test waits for the file system's clock to pass that second.
void waitUntilSettled(const TempFolder& data, const Lines& files) {
    for (;;) {
        std::time_t latest = 0;
        for (const std::string& file : files) {
            struct stat st {};
            ASSERT_EQ(::stat((data / file).c_str(), &st), 0) << file;
            latest = std::max({latest, st.st_mtim.tv_sec, st.st_ctim.tv_sec});
        }
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (now.tv_sec > latest + 1) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

struct Read {
    Lines areas, lobby, rooms, room101, items;
    std::string adjustment, systemUnits, markup;
    bool operator==(const Read&) const = default;
};

Read readAll(ProjectReader& reader) {
    Read r;
    r.areas = reader.areas()->entries;
    r.lobby = reader.areaRows("Lobby")->entries;
    r.rooms = reader.rooms()->entries;
    r.room101 = reader.roomRows("101")->rows;
    r.items = reader.items()->entries;
    r.adjustment = reader.adjustment()->text.value_or("none");
    const auto system = reader.system("Base");
    r.systemUnits = *system ? (*system)->units : "none";
    pricing::Markups markups;
    r.markup = reader.markups(markups) ? std::string(markups[pricing::MOH]) : "none";
    return r;
}

// The project's files, and the data folder's markups (the project has none
// of its own at first).
const Lines kFiles = {kProject + "ATOs/Areas.brevan",  kProject + "ATOs/Lobby.ato",
                      kProject + "Rooms/Rooms.brevan", kProject + "Rooms/101.rfs",
                      kProject + "oItems.brevan",      kProject + "Adjustment.brevan",
                      kProject + "Systems/Base.sys",   "Markups.brevan"};

void writeProject(const TempFolder& data) {
    data.write(kProject + "ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    data.write(kProject + "ATOs/Lobby.ato", "Base                             19 LF\r\n");
    data.write(kProject + "Rooms/Rooms.brevan", "101\r\nTrue\r\n");
    data.write(kProject + "Rooms/101.rfs", "8\r\nBase                 N                      12 LF\r\n");
    data.write(kProject + "oItems.brevan", "Permit                   12.50\r\n");
    data.write(kProject + "Adjustment.brevan", "250\r\n");
    data.write(kProject + "Systems/Base.sys", "Base\r\nLF\r\n0\r\n255000000\r\n\x01\r\n\r\n\r\n");
    data.write("Markups.brevan", ".10\r\n");
}

TEST(ProjectReader, AFileIsReadAgainOnlyWhenItChangedOnDisk) {
    TempFolder data;
    writeProject(data);
    waitUntilSettled(data, kFiles);

    ProjectReader reader(data.path(), kJob);
    const Read first = readAll(reader);
    EXPECT_EQ(first.lobby, Lines{"Base                             19 LF"});
    EXPECT_EQ(first.room101, Lines{"Base                 N                      12 LF"});
    EXPECT_EQ(first.adjustment, "250");
    EXPECT_EQ(first.systemUnits, "LF");
    EXPECT_EQ(first.markup, ".10");
    EXPECT_EQ(reader.filesParsed(), kFiles.size());

    // Unchanged: every file is taken from what was made of it.
    EXPECT_EQ(readAll(reader), first);
    EXPECT_EQ(reader.filesParsed(), kFiles.size()) << "nothing read again";

    // Changed in place by another program: the area file grows, the room
    // file keeps its size (only its times change); and the project gets
    // markups of its own, which count from then on.
    data.write(kProject + "ATOs/Lobby.ato",
               "Base                             19 LF\r\nPaint                           400 SF\r\n");
    data.write(kProject + "Rooms/101.rfs", "8\r\nBase                 N                      13 LF\r\n");
    data.write(kProject + "Markups.brevan", ".20\r\n");
    waitUntilSettled(data, kFiles);
    const Read second = readAll(reader);
    EXPECT_EQ(second.lobby,
              (Lines{"Base                             19 LF", "Paint                           400 SF"}));
    EXPECT_EQ(second.room101, Lines{"Base                 N                      13 LF"});
    EXPECT_EQ(second.markup, ".20");
    EXPECT_EQ(second.areas, first.areas);
    EXPECT_EQ(second.items, first.items);
    EXPECT_EQ(reader.filesParsed(), kFiles.size() + 3) << "the three changed files, and only they";
    pricing::Markups markups;
    ASSERT_TRUE(reader.markups(markups));
    EXPECT_EQ(std::string(markups[pricing::MIMU]), ".20") << "a short file's last line fills the rest";
}

TEST(ProjectReader, FilesThatCannotBeReadKeepTheirCodes) {
    TempFolder data;
    ProjectReader reader(data.path(), kJob);
    EXPECT_EQ(reader.rooms()->openCode, files::kPathNotFound);
    EXPECT_EQ(reader.roomRows("..")->code, files::kBadFileName);
    EXPECT_FALSE(reader.adjustment()->text.has_value());
    EXPECT_FALSE(reader.system("Base")->has_value());
    pricing::Markups markups;
    markups.fill("kept");
    EXPECT_FALSE(reader.markups(markups));
    EXPECT_EQ(std::string(markups[pricing::MOH]), "kept");

    // Another project of the same reader: its own files.
    data.write("Projects/07-2612002/Adjustment.brevan", "-75\r\n");
    reader.setProject(data.path(), "07-2612002");
    EXPECT_EQ(reader.adjustment()->text, std::optional<std::string>("-75"));
}

}  // namespace
}  // namespace brevan::takeoff
