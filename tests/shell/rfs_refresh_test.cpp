// The room finish schedule and the report shown: a room line saved by the
// schedule's Enter makes the recap shown again (with "AutoUpdate Reports"
// on), as a takeoff entry does.
#include <QScrollBar>

#include "support/qt_program.h"
#include "model/reports/project_fixture.h"
#include "windows/reports/report_window.h"
#include "windows/takeoff/rfs_window.h"

namespace brevan {
namespace {

class RoomScheduleRefresh : public testing::QtProgram {};

TEST_F(RoomScheduleRefresh, ALengthEnteredInARoomRemakesTheRecapShown) {
    writeSettings("1");
    // The priced project of the recap tests: room 101 holds Drywall 600 SF
    // at a height of 8, the Lobby 400 SF more.
    reports::fixture::writeProject(tmp, "home/Brevan/");
    tmp.write("home/Brevan/Jobs.lst", "07-2503001   Harbor School\r\n");
    tmp.write("home/Brevan/Descriptions.brevan", "Drywall\r\nPaint\r\n");
    for (const char* system : {"Drywall", "Paint"})
        tmp.write(std::string("home/Brevan/Systems/") + system + ".sys",
                  tmp.read("home/Brevan/Projects/07-2503001/Systems/" + std::string(system) + ".sys"));
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    menu('t', 'r');
    press(Qt::Key_R);  // Reports > Recap > Recap Overview
    Reports& reports = forms::form<Reports>();
    auto* recap = qobject_cast<QAbstractItemView*>(backend.widget(reports.Reporter));
    ASSERT_NE(recap, nullptr);
    ASSERT_EQ(testing::rowText(recap, 2).toStdString(),
              "  Drywall                        1000 SF   EUP      .83        836.00");

    // Estimate > Room Finish Schedule > Enter Room Finish Schedule: room
    // 101, its Drywall line, a wall 10 long at the room's height of 8.
    backend.windowWidget(main())->activateWindow();
    testing::settle();
    menu('e', 'r');
    press(Qt::Key_E);
    RFSForm& schedule = forms::form<RFSForm>();
    ASSERT_TRUE(schedule.visible());
    type("101\r");
    ASSERT_EQ(schedule.RoomList.listCount(), 2);
    ASSERT_EQ(schedule.How.text(), "8");
    clickRow(backend.widget(schedule.RoomList), 0);
    click(backend.widget(schedule.Length));
    type("10\r");
    const std::string room = tmp.read("home/Brevan/Projects/07-2503001/Rooms/101.rfs");
    ASSERT_NE(room.find("680 SF"), std::string::npos) << room;

    // 1080 SF: the board 1080 / 32 = 33.75, with waste 37.125 -> 38 units.
    EXPECT_EQ(testing::rowText(recap, 2).toStdString().substr(0, 46), "  Drywall                        1080 SF   EUP");
    EXPECT_EQ(reports.Reporter.list(2).substr(0, 46), "  Drywall                        1080 SF   EUP");
}

}  // namespace
}  // namespace brevan
