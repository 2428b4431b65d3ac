// Two copies of the program taking off in one area and one room at once, as
// two estimators splitting a floor do on a shared data folder: each copy is
// this test program in a process of its own, typing its entries as a user
// does; every entry a copy took ends up in the files, and a copy killed in
// the middle of an entry leaves a whole file with every entry it took.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/takeoff/takeoff_lines.h"
#include "platform/files/file_lock.h"
#include "support/child_process.h"
#include "support/qt_program.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan {
namespace {

// What each copy is told by the test that starts it.
struct CopyRun {
    std::string data;     // the shared data folder, ending in "/"
    std::string copy;     // "B" or "C"
    std::string meeting;  // the folder where the copies wait for each other and count their entries
    std::string part;     // "takeoff" or "killed"
};

std::optional<CopyRun> copyRun() {
    const char* data = std::getenv("BREVAN_TAKEOFF_DATA");
    const char* copy = std::getenv("BREVAN_TAKEOFF_COPY");
    const char* meeting = std::getenv("BREVAN_TAKEOFF_MEETING");
    const char* part = std::getenv("BREVAN_TAKEOFF_PART");
    if (!data || !copy || !meeting || !part) return std::nullopt;
    return CopyRun{data, copy, meeting, part};
}

// Waits until the other copy has reached the same step.
bool meet(const CopyRun& run, const std::string& step) {
    std::ofstream(run.meeting + step + "-" + run.copy) << "here";
    const std::string other = run.meeting + step + "-" + (run.copy == "B" ? "C" : "B");
    for (int i = 0; i < 6000; ++i) {
        if (std::filesystem::exists(other)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// How many entries a copy took in a step, one line each, written as each is
// taken (so that a copy killed midway has told them).
void tellTaken(const CopyRun& run, const std::string& step) {
    std::ofstream(run.meeting + "taken-" + step + "-" + run.copy, std::ios::app) << "1\n";
}

int taken(const std::string& meeting, const std::string& step, const std::string& copy) {
    std::ifstream in(meeting + "taken-" + step + "-" + copy);
    int n = 0;
    std::string line;
    while (std::getline(in, line)) n += line == "1";
    return n;
}

std::string areaLine(const std::string& system, double quantity, const std::string& units) {
    return takeoff::areaRow(system, quantity, units) + "\r\n";
}

// One copy, started by the tests below as a process of its own: a mode of
// this test program, not one of its tests.
class OneCopyTakingOff : public testing::QtProgram {
public:
    void TestBody() override;

private:
    void openProject(const CopyRun& run);
    // Entries typed into the length box, each counted when the box empties
    // (the entry taken; one not taken stays in its box and says why).
    void enterLengths(const CopyRun& run, const std::string& step, const std::string& entry, int times,
                      forms::TextBox& box);
    void takeoff(const CopyRun& run);
    void killed(const CopyRun& run);
};

[[maybe_unused]] const bool kOneCopyRegistered = [] {
    if (!copyRun()) return false;
    ::testing::RegisterTest("SharedTakeoff", "OneCopyTakingOff", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> testing::QtProgram* { return new OneCopyTakingOff; });
    return true;
}();

void OneCopyTakingOff::openProject(const CopyRun& run) {
    std::string settings;
    for (const std::string& line :
         {std::string("07"), std::string("Pat"), std::string("Acme"), std::string("555"), run.data,
          std::string("000000255"), std::string("3"), std::string("1"), std::string(" 1 "), std::string("3")})
        settings += line + "\r\n";
    tmp.write("Program/Settings.brevan", settings);
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "07-2612001");
}

void OneCopyTakingOff::enterLengths(const CopyRun& run, const std::string& step, const std::string& entry, int times,
                                    forms::TextBox& box) {
    for (int i = 0; i < times; ++i) {
        ASSERT_TRUE(box.hasFocus());
        if (box.text().empty()) type(entry);
        type("\r");
        if (box.text().empty()) tellTaken(run, step);
    }
}

void OneCopyTakingOff::TestBody() {
    const std::optional<CopyRun> run = copyRun();
    ASSERT_TRUE(run) << "started only by the tests of SharedTakeoff";
    if (run->part == "takeoff") takeoff(*run);
    if (run->part == "killed") killed(*run);
}

void OneCopyTakingOff::takeoff(const CopyRun& run) {
    // Each save waits between reading the file and writing it, so that the
    // other copy's save would fall in between, were it not kept out.
    files::setReadWritePause(std::chrono::milliseconds(20));
    openProject(run);
    ASSERT_FALSE(HasFatalFailure());
    EstimateForm& estimate = forms::form<EstimateForm>();

    // Both copies on the base of Level 1.
    menu('e', 'n');
    ASSERT_TRUE(estimate.visible());
    type("Level 1\rBase\r");
    ASSERT_TRUE(meet(run, "row"));
    enterLengths(run, "row", run.copy == "B" ? "1" : "2", 12, estimate.eLength);
    ASSERT_FALSE(HasFatalFailure());
    type("\r\r");  // the next system, then the next area

    // One copy on the base of Level 2, the other on its paint at 8 ft.
    ASSERT_TRUE(estimate.Area.hasFocus());
    type(run.copy == "B" ? "Level 2\rBase\r" : "Level 2\rPaint\r8\r");
    ASSERT_TRUE(meet(run, "rows"));
    enterLengths(run, "rows", "3", 12, estimate.eLength);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(meet(run, "rows-entered"));
    // One more entry each, the copies in turn: each window then shows the
    // sums as the file holds them, the other copy's entries too.
    if (run.copy == "C") {
        ASSERT_TRUE(meet(run, "rows-b-again"));
    }
    enterLengths(run, "rows", "3", 1, estimate.eLength);
    std::ofstream(run.meeting + "rows-shown-" + run.copy) << estimate.AreaList.list(0) << "\n"
                                                          << estimate.AreaList.list(1) << "\n";
    if (run.copy == "B") {
        ASSERT_TRUE(meet(run, "rows-b-again"));
    }
    ASSERT_TRUE(meet(run, "rows-done"));

    // The room walk, both on room 101's wall line at its height of 8.
    backend.windowWidget(main())->activateWindow();
    testing::settle();
    menu('e', 'r');
    press(Qt::Key_T);
    RFSForm& schedule = forms::form<RFSForm>();
    ASSERT_TRUE(schedule.visible());
    ASSERT_EQ(schedule.Description.text(), "Wall");
    ASSERT_EQ(schedule.How.text(), "8");
    ASSERT_TRUE(meet(run, "walk"));
    enterLengths(run, "walk", "10", 8, schedule.Length);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(meet(run, "walk-done"));
}

void OneCopyTakingOff::killed(const CopyRun& run) {
    // A long moment between reading the area and writing it: the test kills
    // copy B in the middle of an entry.
    files::setReadWritePause(std::chrono::milliseconds(run.copy == "B" ? 150 : 10));
    openProject(run);
    ASSERT_FALSE(HasFatalFailure());
    EstimateForm& estimate = forms::form<EstimateForm>();
    menu('e', 'n');
    ASSERT_TRUE(estimate.visible());
    type("Level 1\rBase\r");
    ASSERT_TRUE(meet(run, "row"));
    if (run.copy == "B") {
        enterLengths(run, "row", "1", 400, estimate.eLength);
        return;
    }
    // Copy C takes 20 entries (an Enter that waited past the lock's time
    // keeps its entry, and the next takes it).
    for (int tries = 0; tries < 100 && taken(run.meeting, "row", run.copy) < 20; ++tries)
        enterLengths(run, "row", "1", 1, estimate.eLength);
}

// ---- the tests: two copies on one data folder ----

class SharedTakeoff : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.write("Brevan/Jobs.lst", "07-2612001   Harbor\r\n");
        tmp.write("Brevan/Descriptions.brevan", "Base\r\nPaint\r\nWall\r\n");
        for (auto [name, units] : {std::pair{"Base", "LF"}, std::pair{"Paint", "SF"}, std::pair{"Wall", "SF"}})
            tmp.write(std::string("Brevan/Systems/") + name + ".sys",
                      std::string(name) + "\r\n" + units + "\r\n1.00\r\n000255000\r\n\r\n\x01\r\n\r\n\r\n");
        tmp.write(project + "ATOs/Areas.brevan", "Level 1\r\nTrue\r\nLevel 2\r\nTrue\r\n");
        tmp.write(project + "ATOs/Level 1.ato", areaLine("Base", 0, "LF"));
        tmp.write(project + "ATOs/Level 2.ato", areaLine("Base", 0, "LF") + areaLine("Paint", 0, "SF"));
        tmp.write(project + "Rooms/Rooms.brevan", "101\r\nTrue\r\n");
        tmp.write(project + "Rooms/101.rfs", "8\r\n" + takeoff::roomRow("Wall", "N", "0", "SF") + "\r\n");
        for (const char* sub : {"Systems", "Plans", "PM"})
            std::filesystem::create_directories(data + "Projects/07-2612001/" + sub);
        std::filesystem::create_directories(meeting);
    }
    // Both copies, each running its part of OneCopyTakingOff.
    std::vector<pid_t> startCopies(const std::string& part) {
        std::vector<pid_t> copies;
        for (const char* copy : {"B", "C"}) {
            const pid_t pid =
                testing::spawnThisTest("SharedTakeoff.OneCopyTakingOff",
                                       {"BREVAN_TAKEOFF_DATA=" + data, std::string("BREVAN_TAKEOFF_COPY=") + copy,
                                        "BREVAN_TAKEOFF_MEETING=" + meeting, "BREVAN_TAKEOFF_PART=" + part});
            EXPECT_NE(pid, 0);
            copies.push_back(pid);
        }
        return copies;
    }
    static bool ended(pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    testing::TempFolder tmp;
    std::string data = tmp.path() + "Brevan/";
    std::string project = "Brevan/Projects/07-2612001/";
    std::string meeting = tmp.path() + "meet/";
};

TEST_F(SharedTakeoff, EveryEntryOfBothCopiesEndsInTheFiles) {
    for (pid_t pid : startCopies("takeoff")) EXPECT_TRUE(ended(pid)) << "a copy failed: see its output above";

    // One row of one area: 1 LF an entry from one copy, 2 LF from the other.
    EXPECT_GT(taken(meeting, "row", "B") + taken(meeting, "row", "C"), 0);
    EXPECT_EQ(tmp.read(project + "ATOs/Level 1.ato"),
              areaLine("Base", taken(meeting, "row", "B") + 2.0 * taken(meeting, "row", "C"), "LF"));

    // Two rows of one area: 3 LF of base, 3 x 8 SF of paint an entry.
    const std::string level2 = areaLine("Base", 3.0 * taken(meeting, "rows", "B"), "LF") +
                               areaLine("Paint", 24.0 * taken(meeting, "rows", "C"), "SF");
    EXPECT_EQ(tmp.read(project + "ATOs/Level 2.ato"), level2);
    // The copy that entered last shows both rows as the file holds them.
    EXPECT_EQ(tmp.read("meet/rows-shown-C"), takeoff::areaRow("Base", 3.0 * taken(meeting, "rows", "B"), "LF") + "\n" +
                                                 takeoff::areaRow("Paint", 24.0 * taken(meeting, "rows", "C"), "SF") +
                                                 "\n");

    // The walk on one line: 10 ft at 8 ft, 80 SF an entry.
    const int walked = taken(meeting, "walk", "B") + taken(meeting, "walk", "C");
    EXPECT_EQ(tmp.read(project + "Rooms/101.rfs"),
              "8\r\n" + takeoff::roomRow("Wall", "N", std::to_string(80 * walked), "SF") + "\r\n");
}

TEST_F(SharedTakeoff, ACopyKilledDuringAnEntryLeavesAWholeFileWithEveryEntryTaken) {
    std::vector<pid_t> copies = startCopies("killed");
    // Copy B is killed after a few entries, most likely between reading
    // the area and writing it.
    for (int i = 0; i < 6000 && taken(meeting, "row", "B") < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    ASSERT_EQ(::kill(copies[0], SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(copies[0], &status, 0), copies[0]);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(ended(copies[1])) << "the other copy goes on: see its output above";

    const int b = taken(meeting, "row", "B");
    const int c = taken(meeting, "row", "C");
    EXPECT_GE(b, 4);
    EXPECT_EQ(c, 20);
    // The entry B was making when it was killed is in the file or not; every
    // one it and C took is.
    const std::string file = tmp.read(project + "ATOs/Level 1.ato");
    EXPECT_TRUE(file == areaLine("Base", b + c, "LF") || file == areaLine("Base", b + c + 1, "LF"))
        << file << "B took " << b << ", C " << c;
}

}  // namespace
}  // namespace brevan
