#include "model/reports/report_inputs.h"

#include <optional>

#include "common/numbers.h"
#include "model/pricing/system_file.h"
#include "model/reports/report_systems.h"

namespace brevan::reports {

namespace {

// The entry at the walk position; empty past the end (an empty name opens
// nothing: the path builders refuse it).
std::string entryAt(const std::vector<std::string>& list, std::size_t at) {
    return at < list.size() ? list[at] : std::string();
}

bool isNamedSystemTitle(std::string_view title) {
    return title == kAreaRoomDetailedTitle || title == kProjectManagerTitle || title == kBillingHelpTitle ||
           title == kBillOfMaterialsTitle;
}

}  // namespace

void loadAreas(ReportInputs& in, takeoff::ProjectReader& project) {
    in.areas = areaNames(project);
    in.errCode = files::kOk;
}

void loadRooms(ReportInputs& in, takeoff::ProjectReader& project) {
    const std::shared_ptr<const takeoff::ListLoad> list = project.rooms();
    in.roomsList = list->entries;
    in.errCode = list->openCode;
}

void loadArea(ReportInputs& in, takeoff::ProjectReader& project) {
    in.area = project.areaRows(entryAt(in.areas, in.walkIndex))->entries;
    in.errCode = files::kOk;
}

void loadRoom(ReportInputs& in, takeoff::ProjectReader& project) {
    const std::shared_ptr<const takeoff::RoomRows> room = project.roomRows(entryAt(in.roomsList, in.walkIndex));
    in.roomList = room->rows;
    in.errCode = room->code;
}

std::string loadSystemName(const ReportInputs& in, std::string_view reporterTitle) {
    if (reporterTitle.empty() || isNamedSystemTitle(reporterTitle)) return in.systemName;
    return entryAt(in.description, in.walkIndex);
}

std::string loadSystem1Name(const ReportInputs& in, std::string_view reporter1Title, std::string_view reporterLine1) {
    if (isNamedSystemTitle(reporter1Title) || reporterLine1 == kFieldCopyLine) return in.systemName;
    return entryAt(in.description, in.walkIndex);
}

void loadSystemNamed(ReportInputs& in, takeoff::ProjectReader& project, std::string_view name, std::string& lineColor) {
    in.system.clear();
    in.errCode = files::kOk;
    const std::shared_ptr<const std::optional<pricing::SystemData>> read = project.system(name);
    if (!*read) {
        in.sysUnits.clear();
        in.sysUnitPrice.clear();
        return;
    }
    const pricing::SystemData& system = **read;
    in.sysUnits = system.units;
    in.sysUnitPrice = system.unitPrice;
    lineColor = system.lineColor;
    in.system = system.records;
}

void loadSystem(ReportInputs& in, takeoff::ProjectReader& project, std::string_view reporterTitle,
                std::string& lineColor) {
    loadSystemNamed(in, project, loadSystemName(in, reporterTitle), lineColor);
}

void loadSystem1(ReportInputs& in, takeoff::ProjectReader& project, std::string_view reporter1Title,
                 std::string_view reporterLine1, std::string& lineColor) {
    loadSystemNamed(in, project, loadSystem1Name(in, reporter1Title, reporterLine1), lineColor);
}

void loadoiList(ReportInputs& in, takeoff::ProjectReader& project) {
    const std::shared_ptr<const takeoff::ListLoad> items = project.items();
    in.oiList = items->entries;
    in.errCode = items->code();
}

double itemAmount(std::string_view line) {
    const std::size_t end = line.find_last_not_of(" \t");
    if (end == std::string_view::npos) return 0;
    line = line.substr(0, end + 1);
    const std::size_t blank = line.find_last_of(" \t");
    return numericValue(blank == std::string_view::npos ? line : line.substr(blank + 1));
}

bool loadAdj(ReportInputs& in, takeoff::ProjectReader& project) {
    const std::shared_ptr<const takeoff::AdjustmentLoad> read = project.adjustment();
    in.adjustment.clear();
    if (!read->text) {  // no file, or none that could be opened
        in.errCode = read->code;
        return read->code == files::kFileNotFound;
    }
    if (read->code != files::kOk)
        in.errCode = read->code;
    else
        in.adjustment = *read->text;
    return false;
}

}  // namespace brevan::reports
