#pragma once
// What the report builders read of the open project, typed: the area names
// and the project's systems, each system file read once a report however
// many rows name it. A builder hands back the colours of the systems it
// read; nothing else of the program changes when a report is made.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/pricing/system_file.h"
#include "model/takeoff/project_reader.h"

namespace brevan::reports {

// A system as the reports price it: its material records (in file order),
// takeoff units, unit price and colour. A system that could not be read is
// empty and not `read`.
struct ReportSystem {
    std::vector<pricing::MaterialRecord> records;
    std::string units, unitPrice, lineColor;
    bool read = false;
};

// The colour of a system a report read ("RRRGGGBBB", "" or "NoColor", as
// its file holds it).
struct SystemColour {
    std::string system;
    std::string colour;
    bool operator==(const SystemColour&) const = default;
};
using SystemColours = std::vector<SystemColour>;

class ReportSystems {
public:
    explicit ReportSystems(takeoff::ProjectReader& project) : project_(project) {}
    ReportSystems(const ReportSystems&) = delete;
    ReportSystems& operator=(const ReportSystems&) = delete;

    // The project's copy of the named system (never the library's), read
    // the first time it is asked for; an empty one when it cannot be read.
    // The answer lives as long as this does.
    const ReportSystem& system(const std::string& name);
    // Reads the named systems not yet read, on several threads at once, for
    // system() to take when they are asked for (which tells their colours,
    // in the order asked for, as always).
    void readAhead(const std::vector<std::string>& names);
    // The systems read, each once, in the order first asked for.
    const SystemColours& colours() const { return colours_; }
    // The system asked for last among those that could be read (none yet:
    // null).
    const ReportSystem* lastRead() const { return lastRead_; }

private:
    takeoff::ProjectReader& project_;
    std::map<std::string, ReportSystem, std::less<>> read_;
    std::map<std::string, std::shared_ptr<const std::optional<pricing::SystemData>>, std::less<>> readAhead_;
    SystemColours colours_;
    const ReportSystem* lastRead_ = nullptr;
};

// The area names: the first line of each pair of "ATOs/Areas.brevan";
// names that reach one file ("Lobby" and "LOBBY" on a disk that ignores
// case) count that file once, under the name met first.
std::vector<std::string> areaNames(takeoff::ProjectReader& project);

}  // namespace brevan::reports
