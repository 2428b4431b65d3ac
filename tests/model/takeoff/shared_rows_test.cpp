// An area's rows and a room's lines changed by two copies of the program at
// once: each change is made to the file as it stands, so nothing another
// copy entered is lost, a row it removed comes back when this copy enters
// into it, a row it added stays, and a lock not had writes nothing.
#include "model/takeoff/shared_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/files/file_lock.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace brevan::takeoff {
namespace {

using testing::TempFolder;

// Parses each line into an AreaRow, so the cases can be written as row text.
std::vector<AreaRow> areaRows(const std::vector<std::string>& lines) {
    std::vector<AreaRow> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) rows.push_back(parseAreaRow(line));
    return rows;
}

// Turns rows back into text, so results can be compared with the row strings the cases list.
std::vector<std::string> texts(const std::vector<AreaRow>& rows) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const AreaRow& row : rows) out.push_back(areaRowText(row));
    return out;
}

// An Entry edit on the row at index `at` of the rows this copy holds. With a height, the amount
// added is length times height; with none, it is the length alone.
AreaEdit entry(std::size_t at, std::string system, std::string units, std::string length, std::string height = "") {
    AreaEdit edit;
    edit.kind = RowEditKind::Entry;
    edit.at = at;
    edit.entry = AreaEntry{std::move(system), std::move(units), std::move(length), std::move(height)};
    return edit;
}

// A Remove, Insert or Set edit at index `at` of the held rows, with the row it inserts or sets.
AreaEdit rowEdit(RowEditKind kind, std::size_t at, AreaRow row = {}) {
    AreaEdit edit;
    edit.kind = kind;
    edit.at = at;
    edit.row = std::move(row);
    return edit;
}

// The two rows both copies start from, held as index 0 and 1 in the table below.
const std::string base5 = areaRow("Base", 5, "LF");
const std::string paint100 = areaRow("Paint", 100, "SF");

TEST(SharedAreaRows, EachChangeIsMadeToTheRowsAsTheFileHoldsThem) {
    struct Case {
        const char* what;
        std::vector<std::string> onDisk;  // the file after the other copy's change
        AreaEdit edit;                    // this copy's, on the rows it holds: Base 5, Paint 100
        std::vector<std::string> rows;    // the rows written
        std::optional<std::size_t> at;
    };
    // Each entry adds to the file's quantity, not the held one: Base 9 plus 1 gives 10, not 6.
    // Paint 180 plus 10 × 8 gives 260. Paint 120 plus 2.4 × 5 gives 132 at index 2, where the
    // other copy moved it. A held row missing from the file is appended holding only this entry.
    // Removes and empty edits give no position, and a remove whose row is already gone changes
    // nothing.
    const std::vector<Case> cases = {
        {"an entry adds to what the other copy entered",
         {areaRow("Base", 9, "LF"), paint100},
         entry(0, "Base", "LF", "1"),
         {areaRow("Base", 10, "LF"), paint100},
         0},
        {"an area entry: length times height, added to the file's quantity",
         {base5, areaRow("Paint", 180, "SF")},
         entry(1, "Paint", "SF", "10", "8"),
         {base5, areaRow("Paint", 260, "SF")},
         1},
        {"the row is found by its system where the other copy moved it",
         {areaRow("Trim", 3, "LF"), base5, areaRow("Paint", 120, "SF")},
         entry(1, "Paint", "SF", "2.4", "5"),
         {areaRow("Trim", 3, "LF"), base5, areaRow("Paint", 132, "SF")},
         2},
        {"a row the other copy removed comes back at the end with this entry alone",
         {paint100, areaRow("Door", 2, "EA")},
         entry(0, "Base", "LF", "7"),
         {paint100, areaRow("Door", 2, "EA"), areaRow("Base", 7, "LF")},
         2},
        {"a row the other copy added stays when this copy removes one",
         {base5, paint100, areaRow("Door", 2, "EA")},
         rowEdit(RowEditKind::Remove, 1),
         {base5, areaRow("Door", 2, "EA")},
         std::nullopt},
        {"a row both removed is removed once", {base5}, rowEdit(RowEditKind::Remove, 1), {base5}, std::nullopt},
        {"a blank row goes in above its row where that row now stands",
         {areaRow("Trim", 3, "LF"), base5, paint100},
         rowEdit(RowEditKind::Insert, 1, blankAreaRow()),
         {areaRow("Trim", 3, "LF"), base5, "", paint100},
         2},
        {"a row added at the end goes after the other copy's",
         {base5, paint100, areaRow("Door", 2, "EA")},
         rowEdit(RowEditKind::Insert, 2, makeAreaRow("Wall", 0, "SF")),
         {base5, paint100, areaRow("Door", 2, "EA"), areaRow("Wall", 0, "SF")},
         3},
        {"a system's row the other copy added meanwhile is not added twice",
         {base5, areaRow("Wall", 40, "SF"), paint100},
         rowEdit(RowEditKind::Insert, 2, makeAreaRow("Wall", 0, "SF")),
         {base5, areaRow("Wall", 40, "SF"), paint100},
         1},
        {"a blank row is always one more",
         {base5, paint100, ""},
         rowEdit(RowEditKind::Insert, 2, blankAreaRow()),
         {base5, paint100, "", ""},
         3},
        {"a row set where the other copy removed it comes back at the end",
         {base5},
         rowEdit(RowEditKind::Set, 1, makeAreaRow("Paint", 0, "SF")),
         {base5, areaRow("Paint", 0, "SF")},
         1},
        {"nothing changed: the rows as the file holds them",
         {areaRow("Base", 12, "LF"), paint100},
         AreaEdit{},
         {areaRow("Base", 12, "LF"), paint100},
         std::nullopt},
    };
    // The same held rows stand for every case; editAreaRows gets the edit, the held rows and the
    // file's rows, and returns the rows to write with the edited row's new index.
    const std::vector<AreaRow> held = areaRows({base5, paint100});
    for (const Case& c : cases) {
        const AreaEdited edited = editAreaRows(c.edit, held, areaRows(c.onDisk));
        EXPECT_EQ(texts(edited.rows), c.rows) << c.what;
        EXPECT_EQ(edited.at, c.at) << c.what;
    }
}

TEST(SharedAreaRows, ARowOfASystemListedTwiceIsTheOneOfTheSameRank) {
    // Rows are matched by system and rank, not by position. Held index 2 is the second Base row,
    // which is index 4 in the file, so 1 + 4 gives Base 5 at index 4.
    const std::vector<AreaRow> held = areaRows({base5, "", areaRow("Base", 1, "LF"), ""});
    // The other copy put a blank row and a row of its own at the top.
    const std::vector<AreaRow> onDisk =
        areaRows({"", areaRow("Door", 2, "EA"), base5, "", areaRow("Base", 1, "LF"), ""});
    AreaEdited edited = editAreaRows(entry(2, "Base", "LF", "4"), held, onDisk);
    EXPECT_EQ(texts(edited.rows),
              (std::vector<std::string>{"", areaRow("Door", 2, "EA"), base5, "", areaRow("Base", 5, "LF"), ""}));
    EXPECT_EQ(edited.at, 4u);
    // The second blank row this copy holds is the file's second one.
    edited = editAreaRows(rowEdit(RowEditKind::Set, 3, makeAreaRow("Paint", 0, "SF")), held, onDisk);
    EXPECT_EQ(texts(edited.rows), (std::vector<std::string>{"", areaRow("Door", 2, "EA"), base5,
                                                            areaRow("Paint", 0, "SF"), areaRow("Base", 1, "LF"), ""}));
    EXPECT_EQ(edited.at, 3u);
}

TEST(SharedAreaRows, MadeOnTheRowsHeldItIsTheChangeOfOneCopyAlone) {
    // When the file holds just what this copy holds, each edit acts on the held rows directly: the
    // Base row at index 3 holds 2, and the entry of 2.5 is expected to show as Base 5.
    const std::vector<AreaRow> held = areaRows({base5, "", paint100, areaRow("Base", 2, "LF")});
    const std::vector<std::pair<AreaEdit, std::vector<std::string>>> cases = {
        {entry(3, "Base", "LF", "2.5"), {base5, "", paint100, areaRow("Base", 5, "LF")}},
        {rowEdit(RowEditKind::Insert, 0, blankAreaRow()), {"", base5, "", paint100, areaRow("Base", 2, "LF")}},
        {rowEdit(RowEditKind::Remove, 2), {base5, "", areaRow("Base", 2, "LF")}},
        {rowEdit(RowEditKind::Set, 1, makeAreaRow("Door", 0, "EA")),
         {base5, areaRow("Door", 0, "EA"), paint100, areaRow("Base", 2, "LF")}},
    };
    for (const auto& [edit, rows] : cases) EXPECT_EQ(texts(editAreaRows(edit, held, held).rows), rows);
    // A Whole edit replaces the file's rows with its own rows, whatever the file or the held rows
    // hold.
    AreaEdit whole;
    whole.kind = RowEditKind::Whole;
    whole.rows = areaRows({paint100});
    EXPECT_EQ(texts(editAreaRows(whole, held, areaRows({base5})).rows), std::vector<std::string>{paint100})
        << "Paste: the rows pasted";
}

// ---- rooms ----

RoomEdit roomEntry(std::size_t at, const std::string& system, const std::string& surface, const std::string& units,
                   const std::string& length, const std::string& height) {
    // A room entry at held index `at`; each edit also carries the height this copy gives, here
    // "8".
    RoomEdit edit;
    edit.kind = RowEditKind::Entry;
    edit.at = at;
    edit.entry = RoomEntry{system, surface, units, length, height};
    edit.height = "8";
    return edit;
}

// Room lines in text form, through roomLineTexts, so they compare with roomRow strings.
std::vector<std::string> texts(const std::vector<RoomLine>& lines) { return roomLineTexts(lines); }

// Room lines keyed by system and surface; Wall E starts at 0.
const std::string wallN = roomRow("Wall", "N", "80", "SF");
const std::string wallE = roomRow("Wall", "E", "0", "SF");
const std::string baseN = roomRow("Base", "N", "12.5", "LF");

TEST(SharedRoomLines, AnEntryAddsToTheLineOfItsSystemAndSurfaceAsTheFileHoldsIt) {
    // This copy holds: a place kept open, Wall N 80, Wall E 0, Base N 12.5.
    const std::vector<RoomLine> held = {RoomLine{}, parseRoomLine(wallN), parseRoomLine(wallE), parseRoomLine(baseN)};
    // The other copy entered 80 SF into Wall N and 2.25 LF into Base N.
    const RoomFile onDisk{"9", {roomRow("Wall", "N", "160", "SF"), wallE, roomRow("Base", "N", "14.75", "LF")}};
    // Wall N in the file holds 160; 10 × 8 = 80 brings it to 240. The empty place held at index 0
    // stays in the result, so the index is 1. The result's height is the edit's "8", not the
    // file's "9".
    RoomEdited edited = editRoomLines(roomEntry(1, "Wall", "N", "SF", "10", "8"), held, onDisk);
    EXPECT_EQ(texts(edited.lines), (std::vector<std::string>{"", roomRow("Wall", "N", "240", "SF"), wallE,
                                                             roomRow("Base", "N", "14.75", "LF")}));
    EXPECT_EQ(edited.at, 1u) << "counted with the place kept open";
    EXPECT_EQ(edited.height, "8") << "the height this copy gives";
    // Base N is linear: 14.75 plus 0.5 gives 15.25.
    edited = editRoomLines(roomEntry(3, "Base", "N", "LF", "0.5", "8"), held, onDisk);
    EXPECT_EQ(texts(edited.lines)[3], roomRow("Base", "N", "15.25", "LF")) << "a linear sum, not rounded";

    // A line the other copy removed comes back at the end, holding this entry alone.
    edited = editRoomLines(roomEntry(2, "Wall", "E", "SF", "12", "8"), held, RoomFile{"8", {wallN, baseN}});
    EXPECT_EQ(texts(edited.lines), (std::vector<std::string>{"", wallN, baseN, roomRow("Wall", "E", "96", "SF")}));
    EXPECT_EQ(edited.at, 3u);

    // A line the other copy added stays; this copy's removal takes its own line.
    RoomEdit remove;
    remove.kind = RowEditKind::Remove;
    remove.at = 2;
    remove.height = "8";
    const std::string door = roomRow("Door", "E", "2", "EA");
    // Removing held index 2 removes Wall E; the Door line, which only the file has, stays.
    edited = editRoomLines(remove, held, RoomFile{"8", {door, wallN, wallE, baseN}});
    EXPECT_EQ(texts(edited.lines), (std::vector<std::string>{"", door, wallN, baseN}));
}

TEST(SharedRoomLines, ALineTakesThePlaceKeptOpenAndTheOthersStay) {
    const std::vector<RoomLine> held = {parseRoomLine(wallN), RoomLine{}, parseRoomLine(baseN)};
    const std::string door = roomRow("Door", "E", "2", "EA");
    RoomEdit set;
    set.kind = RowEditKind::Set;
    set.at = 1;
    set.line = roomLine("Paint", "N", "0", "SF");
    set.height = "8";
    // The Set fills held index 1, the open place between Wall N and Base N, so it lands between
    // them in the file, after the other copy's Door, at index 2.
    const RoomEdited edited = editRoomLines(set, held, RoomFile{"8", {door, wallN, baseN}});
    EXPECT_EQ(texts(edited.lines), (std::vector<std::string>{door, wallN, roomRow("Paint", "N", "0", "SF"), baseN}));
    EXPECT_EQ(edited.at, 2u);
    // Made on the lines held, it is this copy's change alone.
    RoomEdit insert;
    insert.kind = RowEditKind::Insert;
    insert.at = 0;
    insert.height = "8";
    // The new blank goes in at 0 and the open place held between the two lines stays, giving "",
    // Wall N, "", Base N.
    const RoomEdited alone = editRoomLines(insert, held, RoomFile{"8", {wallN, baseN}});
    EXPECT_EQ(texts(alone.lines), (std::vector<std::string>{"", wallN, "", baseN}))
        << "places kept open where they were";
}

// ---- through the files ----

constexpr const char* kJob = "07-2612001";

class SharedFiles : public ::testing::Test {
protected:
    // Makes the ATOs and Rooms folders for the job before each test; folder() resolves the job's
    // project folder in the temporary data folder.
    void SetUp() override {
        for (const char* sub : {"ATOs", "Rooms"})
            std::filesystem::create_directories(data.path() + "Projects/" + kJob + "/" + sub);
    }
    ProjectFolder folder() const { return *projectFolderOf(data.path(), kJob); }
    TempFolder data;
};

TEST_F(SharedFiles, TwoCopiesEnteringInTurnEndAtTheSumOfTheirEntries) {
    data.write("Projects/07-2612001/ATOs/Level 1.ato", base5 + "\r\n" + paint100 + "\r\n");
    // Both copies read the area once and never again but through their saves.
    std::vector<AreaRow> b = areaRows({base5, paint100});
    std::vector<AreaRow> c = b;
    // Each copy saves against its own held rows and then takes the rows the save returns. Five
    // rounds of 1 LF bring Base from 5 to 10, and five rounds of 2 × 5 SF bring Paint from 100 to
    // 150, with neither copy losing the other's entries.
    for (int i = 0; i < 5; ++i) {
        AreaFileUpdate ub = changeAreaFile(folder(), "Level 1", entry(0, "Base", "LF", "1"), b);
        ASSERT_TRUE(ub.ok());
        b = ub.edited.rows;
        AreaFileUpdate uc = changeAreaFile(folder(), "Level 1", entry(1, "Paint", "SF", "2", "5"), c);
        ASSERT_TRUE(uc.ok());
        c = uc.edited.rows;
        EXPECT_EQ(uc.lines, texts(c)) << "the file's lines, for the reports";
    }
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Level 1.ato"),
              areaRow("Base", 10, "LF") + "\r\n" + areaRow("Paint", 150, "SF") + "\r\n");
    EXPECT_EQ(texts(c), (std::vector<std::string>{areaRow("Base", 10, "LF"), areaRow("Paint", 150, "SF")}))
        << "the other copy's entries show too";

    data.write("Projects/07-2612001/Rooms/101.rfs", "8\r\n" + wallN + "\r\n");
    // Both copies hold the wall line as read before either entered.
    const std::vector<RoomLine> held = {parseRoomLine(wallN)};
    // Both saves start from the same held Wall N 80, yet each adds its 10 × 8 = 80 to the file as
    // it stands: 80, then 160, then 240. The height line stays "8".
    RoomFileUpdate ur = changeRoomFile(folder(), "101", roomEntry(0, "Wall", "N", "SF", "10", "8"), held);
    ASSERT_TRUE(ur.ok());
    ur = changeRoomFile(folder(), "101", roomEntry(0, "Wall", "N", "SF", "10", "8"), held);
    ASSERT_TRUE(ur.ok());
    EXPECT_EQ(data.read("Projects/07-2612001/Rooms/101.rfs"), "8\r\n" + roomRow("Wall", "N", "240", "SF") + "\r\n");
    // The room's lines for the reports start with the height line.
    EXPECT_EQ(ur.lines, (std::vector<std::string>{"8", roomRow("Wall", "N", "240", "SF")}));
}

// One rule for an area's file and a room's: missing, the rows held stand;
// read to its end, or past it, it is changed; any other failure refuses.
TEST(FileBeforeChange, MissingReadOrRefused) {
    // Each case pairs the open code and the read code with the decision fileBeforeChange is
    // expected to make.
    struct Case {
        ErrorCode open, read;
        FileBeforeChange before;
    };
    const Case cases[] = {
        {files::kFileNotFound, files::kOk, FileBeforeChange::Missing},
        {files::kPathNotFound, files::kOk, FileBeforeChange::Missing},
        {files::kOk, files::kOk, FileBeforeChange::Read},
        {files::kOk, files::kInputPastEnd, FileBeforeChange::Read},
        {files::kOk, files::kDeviceIOError, FileBeforeChange::Refused},
        {files::kBadFileName, files::kOk, FileBeforeChange::Refused},
        {files::kPermissionDenied, files::kOk, FileBeforeChange::Refused},
    };
    for (const Case& c : cases) EXPECT_EQ(fileBeforeChange(c.open, c.read), c.before) << c.open << " " << c.read;
}

// An empty file is read past its end (a room's has no height line): it is
// changed, for an area as for a room; a missing one takes the rows held; a
// file that cannot be opened is left as it is.
TEST_F(SharedFiles, AnEmptyFileIsChangedAndOneThatCannotBeOpenedIsNot) {
    // An empty area file takes the inserted row. An empty room file has no height line, so the
    // edit's height "8" is written before the line.
    data.write("Projects/07-2612001/ATOs/Level 1.ato", "");
    data.write("Projects/07-2612001/Rooms/101.rfs", "");
    EXPECT_TRUE(changeAreaFile(folder(), "Level 1", rowEdit(RowEditKind::Insert, 0, parseAreaRow(base5)), {}).ok());
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Level 1.ato"), base5 + "\r\n");
    RoomEdit insert;
    insert.kind = RowEditKind::Insert;
    insert.line = parseRoomLine(wallN);
    insert.height = "8";
    EXPECT_TRUE(changeRoomFile(folder(), "101", insert, {}).ok());
    EXPECT_EQ(data.read("Projects/07-2612001/Rooms/101.rfs"), "8\r\n" + wallN + "\r\n");

    // Level 2 has no file, so the held Base row stands and the inserted Paint row follows it.
    EXPECT_TRUE(
        changeAreaFile(folder(), "Level 2", rowEdit(RowEditKind::Insert, 1, parseAreaRow(paint100)), areaRows({base5}))
            .ok());
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Level 2.ato"), base5 + "\r\n" + paint100 + "\r\n")
        << "missing: the rows held stand";
    EXPECT_TRUE(changeRoomFile(folder(), "102", insert, {}).ok());
    EXPECT_EQ(data.read("Projects/07-2612001/Rooms/102.rfs"), "8\r\n" + wallN + "\r\n");

    // A folder in the file's place cannot be read as one: nothing written.
    std::filesystem::create_directories(data.path() + "Projects/07-2612001/ATOs/Level 3.ato");
    std::filesystem::create_directories(data.path() + "Projects/07-2612001/Rooms/103.rfs");
    EXPECT_FALSE(changeAreaFile(folder(), "Level 3", rowEdit(RowEditKind::Insert, 0, parseAreaRow(base5)), {}).ok());
    EXPECT_FALSE(changeRoomFile(folder(), "103", insert, {}).ok());
    EXPECT_TRUE(std::filesystem::is_directory(data.path() + "Projects/07-2612001/Rooms/103.rfs"));
}

TEST_F(SharedFiles, ALockNotHadWritesNothing) {
    const std::string area = base5 + "\r\n";
    const std::string room = "8\r\n" + wallN + "\r\n";
    data.write("Projects/07-2612001/ATOs/Level 1.ato", area);
    data.write("Projects/07-2612001/Rooms/101.rfs", room);
    // A 50 ms lock timeout lets the saves below fail quickly while the locks are held.
    files::setLockTimeout(std::chrono::milliseconds(50));
    {
        // The area file and the room file are each locked through LockHeldElsewhere; held()
        // confirms both locks were taken before any save is tried.
        testing::LockHeldElsewhere atos(data.path() + "Projects/07-2612001/ATOs/Level 1.ato");
        testing::LockHeldElsewhere rooms(data.path() + "Projects/07-2612001/Rooms/101.rfs");
        ASSERT_TRUE(atos.held() && rooms.held());
        // Both saves return kFileLocked, and after the locks are released neither file has
        // changed.
        EXPECT_EQ(changeAreaFile(folder(), "Level 1", entry(0, "Base", "LF", "1"), areaRows({base5})).code,
                  files::kFileLocked);
        EXPECT_EQ(
            changeRoomFile(folder(), "101", roomEntry(0, "Wall", "N", "SF", "1", "8"), {parseRoomLine(wallN)}).code,
            files::kFileLocked);
    }
    // The timeout is set back to zero once the locks have gone out of scope.
    files::setLockTimeout(std::chrono::milliseconds(0));
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Level 1.ato"), area);
    EXPECT_EQ(data.read("Projects/07-2612001/Rooms/101.rfs"), room);
    // Free again, the same change is made.
    EXPECT_TRUE(changeAreaFile(folder(), "Level 1", entry(0, "Base", "LF", "1"), areaRows({base5})).ok());
    EXPECT_EQ(data.read("Projects/07-2612001/ATOs/Level 1.ato"), areaRow("Base", 6, "LF") + "\r\n");
}

}  // namespace
}  // namespace brevan::takeoff
