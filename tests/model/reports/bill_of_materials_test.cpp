// The bill of materials over small projects.
#include "model/reports/bill_of_materials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/reports/project_fixture.h"
#include "model/reports/report_request.h"

namespace brevan::reports {
namespace {

using namespace fixture;

Lines billOf(const TempFolder& data) {
    takeoff::ProjectReader project(data.path(), kJob);
    ReportRequest request;
    request.kind = ReportKind::BillOfMaterials;
    return buildReport(request, project).lines;
}

Lines rec(const std::string& name, const std::string& units, const std::string& conversion, const std::string& mode,
          const std::string& waste) {
    return {name, units, "1", conversion, mode, "1", "upm", waste, "30", "", "", ""};
}

// Board is used by Wall (room 101: 1000 SF) and by Ceiling (area Lobby:
// 200 SF), upo 32 with 10 % waste: 34.375 + 6.875 = 41.25 -> 42 sheets, in
// Ceiling's units (met last). Mud: 1000 / 500 = 2, with 5 % 2.1 -> 3.
// Tape, in Ceiling alone: opu .01 x 200 = 2, with 2.5 % 2.05 -> 2. board
// (lower case) is a line of its own: 200. Paint is unit-priced and still
// counts its record (opu 0: 0 -> 1). The area's zero row still gets its
// materials (Trim: 0 -> 1).
void writeBillProject(const TempFolder& data) {
    data.write(kProject + "Rooms/Rooms.brevan", file({"101", "True"}));
    data.write(kProject + "Rooms/101.rfs", file({"9", roomRow("Wall", "1000", "SF"), roomRow("Paint", "50", "SF")}));
    data.write(kProject + "ATOs/Areas.brevan", file({"Lobby", "True"}));
    data.write(kProject + "ATOs/Lobby.ato", file({areaRow("Ceiling", "200", "SF"), areaRow("Edge", "0", "LF")}));
    data.write(
        kProject + "Systems/Wall.sys",
        systemFile("Wall", "SF", "0", {rec("Board", "BD", "32", "upo", "10"), rec("Mud", "BX", "500", "upo", "5")}));
    data.write(kProject + "Systems/Ceiling.sys",
               systemFile("Ceiling", "SF", "0",
                          {rec("Board", "SHT", "32", "upo", "10"), rec("Tape", "RL", ".01", "opu", "2.5"),
                           rec("board", "bd", "1", "opu", "0")}));
    data.write(kProject + "Systems/Paint.sys",
               systemFile("Paint", "SF", "2.35", {rec("Primer", "GAL", "0", "opu", "0")}));
    data.write(kProject + "Systems/Edge.sys", systemFile("Edge", "LF", "0", {rec("Trim", "PC", "10", "upo", "0")}));
}

TEST(BillOfMaterials, SumsEveryRowByMaterialName) {
    TempFolder data;
    writeBillProject(data);
    const Lines expected = {
        "Bill Of Materials",
        "",
        "     Board                        42  SHT       ____________",
        "",
        "     Mud                           3  BX        ____________",
        "",
        "     Primer                        1  GAL       ____________",
        "",
        "     Tape                          2  RL        ____________",
        "",
        "     board                       200  bd        ____________",
        "",
        "     Trim                          1  PC        ____________",
        "",
    };
    EXPECT_EQ(billOf(data), expected);
}

TEST(BillOfMaterials, NothingTakenOffGivesTheTitleAlone) {
    TempFolder data;
    EXPECT_EQ(billOf(data), (Lines{"Bill Of Materials", ""}));
}

// A room row whose quantity is wider than the last ten columns of its field
// is read whole, as the takeoff sum reads it (12345678901 sheets, not 2345678901).
TEST(BillOfMaterials, QuantitiesComeFromTheTakeoffColumns) {
    TempFolder data;
    data.write(kProject + "Rooms/Rooms.brevan", file({"101", "True"}));
    data.write(kProject + "Rooms/101.rfs", file({"9", roomRow("Wall", "12345678901", "SF")}));
    data.write(kProject + "Systems/Wall.sys", systemFile("Wall", "SF", "0", {rec("Board", "BD", "1", "opu", "0")}));
    EXPECT_EQ(billOf(data)[2], "     Board                12345678901  BD        ____________");
}

}  // namespace
}  // namespace brevan::reports
