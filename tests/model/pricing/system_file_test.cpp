// System files written and read back without windows.
#include "model/pricing/system_file.h"

#include <gtest/gtest.h>

#include "model/pricing/exchange_file.h"
#include "support/temp_folder.h"

namespace brevan::pricing {
namespace {

using testing::TempFolder;

// Builds the twelve lines of one material record in file order: name, unit, cost, conversion,
// conversion flag, labour, labour flag, waste and wage as fixed test values, then three reserved
// lines that all take the one reserved argument.
std::vector<std::string> record(const std::string& name, const std::string& unit = "BD",
                                const std::string& reserved = "") {
    return {name, unit, "12.50", "32", "upo", "400", "upm", "5", "28.00", reserved, reserved, reserved};
}

// Pins the exact bytes of a save: the head lines (name, units, unit price, line colour, the notes'
// own lines, the separator line and two empty lines), then each named record's lines, every line
// ended by CR LF.
TEST(SystemFile, WrittenLineForLineWithTheSeparatorAndTrailingRecords) {
    TempFolder dir;
    SystemData s;
    s.name = std::string("Wall A");
    s.units = std::string("SF");
    s.unitPrice = std::string("0.00");
    s.lineColor = std::string("255000000");
    // Notes may hold line breaks and are written as they stand, so "first" and "second" become two
    // lines of the file and a read must find the end of the notes by the separator rather than by
    // a count.
    s.notes = std::string("first\r\nsecond");
    // The middle record has no name and should not reach the file; the first carries reserved
    // values so the test can show they are written empty.
    for (const auto& r : {record("Board", "BD", "x"), record(""), record("Tape", "RL")})
        s.records.push_back(recordOf(r));
    ASSERT_EQ(writeSystemFile(dir / "Wall A.sys", s), files::kOk);
    EXPECT_EQ(dir.read("Wall A.sys"),
              "Wall A\r\nSF\r\n0.00\r\n255000000\r\nfirst\r\nsecond\r\n\x01\r\n\r\n\r\n"
              "Board\r\nBD\r\n12.50\r\n32\r\nupo\r\n400\r\nupm\r\n5\r\n28.00\r\n\r\n\r\n\r\n"
              "Tape\r\nRL\r\n12.50\r\n32\r\nupo\r\n400\r\nupm\r\n5\r\n28.00\r\n\r\n\r\n\r\n")
        << "a record without a name is left out; the reserved items are written empty";
    // The write clears the reserved lines in the records it was given as well, so what is held in
    // memory matches what went to disk.
    EXPECT_EQ(s.records[0].reserved[0], "") << "and emptied in the list too";

    std::optional<SystemData> back = readSystemFile(dir / "Wall A.sys");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "Wall A");
    EXPECT_EQ(back->lineColor, "255000000");
    EXPECT_EQ(back->notes, "first\r\nsecond");
    // Two records come back, twelve lines each, so 24 lines; the nameless record was never written
    // and so is not read.
    EXPECT_EQ(linesOf(back->records).size(), 24u);
    // The index counts only the records in the file, so 1 is Tape, the second record written.
    EXPECT_EQ(back->record(1).name, "Tape");
    // The "upo" flag line is read into a typed conversion mode, not kept only as text.
    EXPECT_EQ(back->record(1).conversionMode, ConversionMode::UnitsPerOrderUnit);
    // An index past the last record gives an empty record instead of failing.
    EXPECT_EQ(back->record(5).name, "") << "past the end reads empty";

    // Saved and loaded again and again: nothing changes.
    for (int i = 0; i < 3; ++i) {
        // Writing and reading again three times must leave the bytes of the first save unchanged,
        // so a read followed by a write loses and adds nothing once the nameless record and
        // reserved values are gone.
        ASSERT_EQ(writeSystemFile(dir / "again.sys", *back), files::kOk);
        back = readSystemFile(dir / "again.sys");
        ASSERT_TRUE(back.has_value());
    }
    EXPECT_EQ(dir.read("again.sys"), dir.read("Wall A.sys"));
}

// With no line colour, no notes and no records the file is the fixed head alone: name, units,
// price, an empty colour line, one empty notes line, the separator line and two empty lines, eight
// in all.
TEST(SystemFile, EmptyNotesAndNoMaterialsMakeEightLines) {
    TempFolder dir;
    SystemData s;
    s.name = std::string("Paint");
    s.units = std::string("SF");
    s.unitPrice = std::string("1.25");
    ASSERT_EQ(writeSystemFile(dir / "Paint.sys", s), files::kOk);
    EXPECT_EQ(dir.read("Paint.sys"), "Paint\r\nSF\r\n1.25\r\n\r\n\r\n\x01\r\n\r\n\r\n");
    std::optional<SystemData> back = readSystemFile(dir / "Paint.sys");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->notes, "");
    EXPECT_TRUE(back->records.empty());
    EXPECT_EQ(back->records.size(), 0u);
}

// Files that writeSystemFile would not produce must still load; each case states the notes and
// record line count expected.
TEST(SystemFile, ShortAndOddFilesLoadWithTheirFallbacks) {
    TempFolder dir;
    struct Case {
        std::string file;
        std::string notes;
        std::size_t items;
        const char* why;
    };
    // Case one: with no separator line, after the price and the colour line the three remaining
    // empty lines are joined by CR LF into the notes "\r\n\r\n". Case four: a record cut off after
    // three lines still counts those three. Case five: lines ended by LF alone are read as well.
    const Case cases[] = {
        {"Ex\r\nSF\r\n2.00\r\n\r\n\r\n\r\n\r\n", "\r\n\r\n", 0, "no separator (an exchange file): all is notes"},
        {"Ex\r\nSF", "", 0, "a file ending after the units"},
        {"", "", 0, "an empty file"},
        {"Ex\r\nSF\r\n0\r\n\r\nn\r\n\x01\r\n\r\n\r\nBoard\r\nBD\r\n1.00\r\n", "n", 3, "a file ending inside a record"},
        {"Ex\nSF\n0\n\nn\n\x01\n", "n", 0, "LF line ends and nothing after the separator"},
    };
    for (const Case& c : cases) {
        dir.write("x.sys", c.file);
        std::optional<SystemData> s = readSystemFile(dir / "x.sys");
        ASSERT_TRUE(s.has_value()) << c.why;
        EXPECT_EQ(s->notes, c.notes) << c.why;
        EXPECT_EQ(linesOf(s->records).size(), c.items) << c.why;
        // parseSystemFile on the same bytes must equal the file read, so reading from a file adds
        // nothing beyond getting its bytes.
        EXPECT_EQ(parseSystemFile(c.file), *s) << c.why << ": the same read from the bytes in memory";
    }
    // A file that does not exist gives no value, while an empty file loads with empty fields.
    EXPECT_FALSE(readSystemFile(dir / "missing.sys").has_value());
}

// The lines of a file, each ended by CR LF.
std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last one included, gets its own CR LF, matching how the system file is
    // written.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// systemFileLines must give exactly the lines a save writes, so a caller can show or compare a
// save without touching disk.
TEST(SystemFile, TheLinesOfASaveAreTheFileWritten) {
    TempFolder dir;
    // The input has a record with a reserved value, a nameless record and a two-line "Tape" record
    // cut short at the end of the text.
    SystemData s = parseSystemFile(crlf({"Wall B", "SF", "0", "NoColor", "a", "b", "\x01", "", ""}) +
                                   crlf(record("Board", "BD", "kept?")) + crlf(record("")) + "Tape\r\nRL\r\n");
    ASSERT_EQ(s.records.size(), 3u);
    // The copy is passed to the write, so comparing it with s afterwards shows whether
    // systemFileLines changed s in the same way the write changed the copy.
    SystemData written = s;
    ASSERT_EQ(writeSystemFile(dir / "b.sys", written), files::kOk);
    const std::vector<std::string> lines = systemFileLines(s);
    EXPECT_EQ(crlf(lines), dir.read("b.sys"));
    // Two records are written: the nameless one is dropped and Tape is padded to a full record.
    EXPECT_EQ(lines.size(), 8u + 2 * kRecordLines) << "the nameless record left out, the short one made whole";
    ASSERT_GE(lines.size(), 8u + kRecordLines);
    EXPECT_EQ((std::vector<std::string>(lines.begin() + 8, lines.begin() + 8 + kRecordLines)),
              record("Board", "BD", ""))
        << "written with its reserved lines empty";
    EXPECT_EQ(s, written) << "the records are made whole and their reserved lines emptied alike";
}

// For each record layout, checks the typed flags and line count of the last record read, that
// linesOf gives back the lines exactly as read, and what an exchange export and a system save each
// write.
TEST(SystemFile, RecordsReadTypedAndWrittenBackAsRead) {
    TempFolder dir;
    using Lines = std::vector<std::string>;
    constexpr auto upo = ConversionMode::UnitsPerOrderUnit;
    constexpr auto opu = ConversionMode::OrderUnitsPerUnit;
    constexpr auto upm = LabourMode::UnitsPerManhour;
    constexpr auto mpu = LabourMode::ManhoursPerUnit;
    struct Case {
        const char* what;
        Lines lines;  // the records' lines after the head
        // the last record as read
        std::optional<ConversionMode> conversion;
        std::optional<LabourMode> labour;
        std::size_t lastLines;
        Lines saved, exported;  // the records' lines a save and an export write
    };
    const Lines tape = {"Tape", "RL", "3.00", ".5", "opu", ".01", "mpu", "0", "30.00", "", "", ""};
    // "UPO" in capitals and "x" match neither mode, so both modes read as none, while the text
    // stays as read.
    const Lines odd = {"Board", "BD", "1", "32", "UPO", "400", "x", "5", "28", "", "", ""};
    const Lines reserved = {"Board", "BD", "1", "32", "upo", "400", "upm", "5", "28", "r1", "r2", "r3"};
    const Lines cut = {"Pin", "PC", ".50", "2", "opu"};
    Lines cutWhole = cut;
    // Padding with empty strings to a full record is how a short last record is expected to be
    // written back.
    cutWhole.resize(kRecordLines);
    Lines afterTape = tape;
    afterTape.insert(afterTape.end(), cut.begin(), cut.end());
    Lines tapeAndCut = tape;
    tapeAndCut.insert(tapeAndCut.end(), cutWhole.begin(), cutWhole.end());
    // An empty line after a complete record starts a second record one line long with no name.
    Lines stray = tape;
    stray.emplace_back("");
    // Exports keep reserved lines as read while saves empty them; both pad a short last record and
    // both drop a nameless one.
    const Case cases[] = {
        {"order units per takeoff unit, manhours per takeoff unit", tape, opu, mpu, 12, tape, tape},
        {"takeoff units per order unit and per manhour",
         {"Board", "BD", "1", "32", "upo", "400", "upm", "5", "28", "", "", ""},
         upo,
         upm,
         12,
         {"Board", "BD", "1", "32", "upo", "400", "upm", "5", "28", "", "", ""},
         {"Board", "BD", "1", "32", "upo", "400", "upm", "5", "28", "", "", ""}},
        {"flags naming neither mode are neither, and kept as read", odd, std::nullopt, std::nullopt, 12, odd, odd},
        {"reserved lines: kept as read, emptied by a save",
         reserved,
         upo,
         upm,
         12,
         {"Board", "BD", "1", "32", "upo", "400", "upm", "5", "28", "", "", ""},
         reserved},
        {"a last record cut short: its flags as far as it goes, made whole when written", afterTape, opu, std::nullopt,
         5, tapeAndCut, tapeAndCut},
        {"a stray empty line after the records: a nameless short record, never written", stray, std::nullopt,
         std::nullopt, 1, tape, tape},
    };
    const std::string head = "Wall A\r\nSF\r\n0\r\n\r\n\r\n\x01\r\n\r\n\r\n";
    // The export head is the system head with the separator line left out, so an exchange file has
    // one line fewer before its records.
    const std::string exchangeHead = "Wall A\r\nSF\r\n0\r\n\r\n\r\n\r\n\r\n";
    for (const Case& c : cases) {
        dir.write("read.sys", head + crlf(c.lines));
        std::optional<SystemData> s = readSystemFile(dir / "read.sys");
        ASSERT_TRUE(s.has_value()) << c.what;
        ASSERT_FALSE(s->records.empty()) << c.what;
        const MaterialRecord& last = s->records.back();
        EXPECT_EQ(last.conversionMode.mode(), c.conversion) << c.what;
        EXPECT_EQ(last.labourMode.mode(), c.labour) << c.what;
        EXPECT_EQ(last.lines, c.lastLines) << c.what;
        EXPECT_EQ(linesOf(s->records), c.lines) << c.what << ": the records give back their lines";

        ASSERT_EQ(writeExchangeFile(dir / "exported.sys", *s), files::kOk) << c.what;
        EXPECT_EQ(dir.read("exported.sys"), exchangeHead + crlf(c.exported)) << c.what;
        ASSERT_EQ(writeSystemFile(dir / "saved.sys", *s), files::kOk) << c.what;
        EXPECT_EQ(dir.read("saved.sys"), head + crlf(c.saved)) << c.what;
    }
}

TEST(SystemFile, PathsOnlyForNamesThatCanBeFileNames) {
    // A library path is the data folder, then "Systems/", the name and ".sys"; a project path is
    // the same under the project's own folder.
    EXPECT_EQ(librarySystemPath("/d/Brevan/", "Wall A"), "/d/Brevan/Systems/Wall A.sys");
    EXPECT_EQ(projectSystemPath(*brevan::projectFolderOf("/d/Brevan/", "07-2612001"), "Wall A"),
              "/d/Brevan/Projects/07-2612001/Systems/Wall A.sys");
    // An empty name, "..", or a name holding a slash or a backslash gives no path in either place.
    for (const char* bad : {"", "..", "../../x", "a/b", "a\\b"}) {
        EXPECT_EQ(librarySystemPath("/d/Brevan/", bad), std::nullopt) << bad;
        EXPECT_EQ(projectSystemPath(*brevan::projectFolderOf("/d/Brevan/", "07-2612001"), bad), std::nullopt) << bad;
    }
    // No folder for the identifier: no file of the project is reached.
    EXPECT_FALSE(brevan::projectFolderOf("/d/Brevan/", "..").has_value());
}

// A save writes the library copy, and the project copy as well when a project folder is given; a
// load looks in the project first and then in the library.
TEST(SystemFile, LibraryAndProjectCopies) {
    TempFolder data;
    std::filesystem::create_directories(data / "Systems");
    std::filesystem::create_directories(data / "Projects/07-2612001/Systems");
    SystemData s;
    s.name = std::string("Wall A");
    s.units = std::string("SF");
    s.unitPrice = std::string("2.50");
    // projectFolderOf with an empty identifier gives no folder, which saveSystem takes to mean
    // that no project is open.
    EXPECT_TRUE(saveSystem(data.path(), brevan::projectFolderOf(data.path(), ""), s).failed.empty());
    EXPECT_TRUE(data.exists("Systems/Wall A.sys"));
    EXPECT_FALSE(data.exists("Projects/07-2612001/Systems/Wall A.sys")) << "no project open";

    s.unitPrice = std::string("3.00");
    EXPECT_TRUE(saveSystem(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), s).failed.empty());
    EXPECT_EQ(data.read("Projects/07-2612001/Systems/Wall A.sys"), data.read("Systems/Wall A.sys"));

    // The project copy is overwritten with a short file whose price differs, so the test can tell
    // which copy a load returned.
    data.write("Projects/07-2612001/Systems/Wall A.sys", "Wall A\r\nSF\r\n9.99\r\n");
    EXPECT_EQ(loadSystem(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), "Wall A")->unitPrice, "9.99")
        << "the project's copy first";
    EXPECT_EQ(loadSystem(data.path(), brevan::projectFolderOf(data.path(), ""), "Wall A")->unitPrice, "3.00");
    std::filesystem::remove(data / "Projects/07-2612001/Systems/Wall A.sys");
    EXPECT_EQ(loadSystem(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), "Wall A")->unitPrice, "3.00")
        << "else the library's";
    EXPECT_FALSE(loadSystem(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), "Ceiling").has_value())
        << "a new system";
    // A name of only spaces loads nothing.
    EXPECT_FALSE(loadSystem(data.path(), brevan::projectFolderOf(data.path(), ""), "  ").has_value());

    // A library copy that cannot be written does not stop the project's.
    std::filesystem::remove_all(data / "Systems");
    // With the library's Systems folder gone its write fails; failed names that path, and the
    // project copy is still written.
    SaveOutcome out = saveSystem(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), s);
    EXPECT_EQ(out.failed, std::vector<std::string>{data / "Systems/Wall A.sys"});
    EXPECT_TRUE(data.exists("Projects/07-2612001/Systems/Wall A.sys"));

    s.name = std::string("..");
    // A name that cannot form a file name sets badName, and no file is made in either folder.
    out = saveSystem(data.path(), brevan::projectFolderOf(data.path(), "07-2612001"), s);
    EXPECT_TRUE(out.badName);
    EXPECT_FALSE(data.exists("Projects/07-2612001/..sys"));
    EXPECT_FALSE(data.exists("..sys"));
}

}  // namespace
}  // namespace brevan::pricing
