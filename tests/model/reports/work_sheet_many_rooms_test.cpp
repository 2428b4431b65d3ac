// The work sheet of a project of many rooms, large enough to be written on
// several threads: every room's lines stand where they stand in the sheet of
// that room alone, the areas' lines follow them, and the totals, the
// systems' colours and the system read last are those of the rooms one by
// one. The amounts and manhours are whole numbers, so that their sums do not
// depend on the order they are added in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/project_fixture.h"
#include "model/reports/report_request.h"
#include "model/reports/work_sheet.h"

namespace brevan::reports {
namespace {

using namespace fixture;

constexpr int kPatterns = 5;
constexpr int kRooms = 720;  // 12 lines a room: past the 8,192 lines one thread writes alone
constexpr std::size_t kRoomLines = 12;
constexpr std::size_t kTitleLines = 3;

// Room i's name (built by appending: GCC 12 warns wrongly of "R" + text).
std::string roomName(int i) {
    std::string name = "R";
    name += std::to_string(i);
    return name;
}

// The rows of a room of pattern p: a priced row, a unit priced one, one
// whose system is missing and one of two records (whole manhours each).
std::string roomFile(int p) {
    return file({"8", roomRow("Drywall", std::to_string(160 + 80 * p), "SF"), roomRow("Paint", "101", "SF"),
                 roomRow("Ghost", "3", "SF"), roomRow("Sealant", std::to_string(50 + 50 * p), "LF")});
}

// The project of writeProject with `rooms` rooms, room i of pattern i % 5.
void writeRooms(const TempFolder& data, int rooms) {
    writeProject(data);
    Lines list;
    for (int i = 0; i < rooms; ++i) {
        const std::string name = roomName(i);
        list.push_back(name);
        list.push_back("True");
        std::string path = kProject + "Rooms/";
        path += name;
        path += ".rfs";
        data.write(path, roomFile(i % kPatterns));
    }
    data.write(kProject + "Rooms/Rooms.brevan", file(list));
}
// The same project with one room only, of pattern p.
void writeRoomAlone(const TempFolder& data, int p) {
    writeProject(data);
    data.write(kProject + "Rooms/Rooms.brevan", file({"Alone", "True"}));
    data.write(kProject + "Rooms/Alone.rfs", roomFile(p));
}

struct Sheet {
    WorkSheet sheet;
    std::vector<std::string> texts;
    std::vector<pricing::MaterialRecord> lastSystem;  // the records of the system read last
};
// The sheet as buildReport makes it: each line's text written into the
// report's lines.
Sheet sheetOf(const TempFolder& data, WorkSheetCopy copy) {
    takeoff::ProjectReader project(data.path(), kJob);
    Sheet s;
    ReportSystems systems(project);
    s.sheet = workSheet(project, tenPercent(), copy, systems, s.texts);
    if (const ReportSystem* last = systems.lastRead()) s.lastSystem = last->records;
    return s;
}

TEST(WorkSheetOfManyRooms, EveryRoomsLinesStandWhereTheSheetOfThatRoomAlonePutsThem) {
    for (WorkSheetCopy copy : {WorkSheetCopy::Office, WorkSheetCopy::Field}) {
        SCOPED_TRACE(copy == WorkSheetCopy::Office ? "office copy" : "field copy");
        // One sheet of one room for each pattern, and one of no room.
        Sheet none;
        {
            TempFolder data;
            writeRooms(data, 0);
            none = sheetOf(data, copy);
        }
        std::vector<Sheet> alone;
        for (int p = 0; p < kPatterns; ++p) {
            TempFolder data;
            writeRoomAlone(data, p);
            alone.push_back(sheetOf(data, copy));
            ASSERT_EQ(alone.back().texts.size(), none.texts.size() + kRoomLines);
        }

        TempFolder data;
        writeRooms(data, kRooms);
        const Sheet many = sheetOf(data, copy);
        ASSERT_EQ(many.texts.size(), kTitleLines + kRooms * kRoomLines + none.texts.size() - kTitleLines);
        ASSERT_EQ(many.sheet.lines.size(), many.texts.size());

        double hours = none.sheet.hoursSum, total = none.sheet.totalSum, labour = none.sheet.labourSum,
               material = none.sheet.materialSum;
        for (int i = 0; i < kRooms; ++i) {
            const Sheet& one = alone[static_cast<std::size_t>(i % kPatterns)];
            for (std::size_t k = 0; k < kRoomLines; ++k) {
                const std::size_t at = kTitleLines + static_cast<std::size_t>(i) * kRoomLines + k;
                const std::string expected = k == 0 ? roomName(i) : one.texts[kTitleLines + k];
                ASSERT_EQ(many.texts[at], expected) << "room " << i << ", line " << k;
                ASSERT_EQ(many.sheet.lines[at].kind, one.sheet.lines[kTitleLines + k].kind) << i << " " << k;
                ASSERT_EQ(many.sheet.lines[at].money, one.sheet.lines[kTitleLines + k].money) << i << " " << k;
            }
            hours += one.sheet.hoursSum - none.sheet.hoursSum;
            total += one.sheet.totalSum - none.sheet.totalSum;
            labour += one.sheet.labourSum - none.sheet.labourSum;
            material += one.sheet.materialSum - none.sheet.materialSum;
        }
        // the areas and the closing lines, as in the sheet of no room (but
        // the manhours)
        for (std::size_t k = kTitleLines; k < none.texts.size(); ++k) {
            const std::size_t at = kTitleLines + kRooms * kRoomLines + k - kTitleLines;
            if (none.texts[k].find("manhours to complete") == std::string::npos) {
                EXPECT_EQ(many.texts[at], none.texts[k]) << k;
                EXPECT_EQ(many.sheet.lines[at].kind, none.sheet.lines[k].kind) << k;
                EXPECT_EQ(many.sheet.lines[at].money, none.sheet.lines[k].money) << k;
            }
        }
        EXPECT_GT(hours, none.sheet.hoursSum);
        EXPECT_EQ(many.sheet.hoursSum, hours);
        EXPECT_EQ(many.sheet.totalSum, total);
        EXPECT_EQ(many.sheet.labourSum, labour);
        EXPECT_EQ(many.sheet.materialSum, material);
        EXPECT_EQ(
            many.texts[many.texts.size() - 3],
            "   This project will take " + std::to_string(static_cast<long long>(hours)) + " manhours to complete");
        // the system read last is the last row's that could be read (the
        // missing Ghost's comes after it)
        EXPECT_EQ(many.lastSystem, none.lastSystem);
        ASSERT_EQ(many.lastSystem.size(), 2u);
    }
}

TEST(WorkSheetOfManyRooms, TheSystemsColoursAreToldInTheOrderTheRowsFirstNameThem) {
    TempFolder data;
    writeRooms(data, kRooms);
    data.write(kProject + "Systems/Paint.sys",
               file({"Paint", "SF", "2.35", "000000255", "a note", "\x01", "",   "", "Mat", "EA",
                     "1",     "1",  "opu",  "1",         "mpu",    "0",    "30", "", "",    ""}));
    takeoff::ProjectReader project(data.path(), kJob);
    ReportRequest request;
    request.kind = ReportKind::WorkSheet;
    request.copy = WorkSheetCopy::Office;
    const Report report = buildReport(request, project);
    EXPECT_EQ(report.colours,
              (SystemColours{
                  {"Drywall", "255000000"}, {"Paint", "000000255"}, {"Sealant", "255000000"}, {"Caulk", "255000000"}}));
    EXPECT_EQ(report.lines.size(), report.sheet.lines.size());
}

}  // namespace
}  // namespace brevan::reports
