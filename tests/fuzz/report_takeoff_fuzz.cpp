// The takeoff as the report side loads it: the area list and each area's
// file, the room list and each room's file. Input: "Areas.brevan", an area
// file, "Rooms.brevan" and a room file, "\n--\n" between them; the area
// and room files are also reached by every name the lists give, which
// never leads outside the project's folders.
#include <cstdio>

#include "fuzz_support.h"
#include "model/reports/report_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::reports;
    fuzz::resetScratch();
    std::string_view rest = fuzz::asText(data, size);
    const fuzz::Project p;
    const std::string& dataPath = p.dataPath;
    const std::string& job = p.job;
    const std::string& project = p.folder;
    fuzz::writeParts(rest, {project + "ATOs/Areas.brevan", project + "ATOs/Area.ato", project + "Rooms/Rooms.brevan",
                            project + "Rooms/Room.rfs"});

    takeoff::ProjectReader reader(dataPath, job);
    ReportInputs in;
    loadAreas(in, reader);
    CHECK(in.errCode == files::kOk);
    in.areas.push_back("Area");
    for (in.walkIndex = 0; in.walkIndex <= in.areas.size(); ++in.walkIndex) {
        loadArea(in, reader);
        CHECK(in.errCode == files::kOk);
    }
    loadRooms(in, reader);
    CHECK(in.errCode == files::kOk);
    in.roomsList.push_back("Room");
    for (in.walkIndex = 0; in.walkIndex <= in.roomsList.size(); ++in.walkIndex) {
        loadRoom(in, reader);
        for (const std::string& row : in.roomList) CHECK(row.find_first_of("\r\n") == std::string::npos);
    }
    return 0;
}
