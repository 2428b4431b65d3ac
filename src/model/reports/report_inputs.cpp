#include "model/reports/report_inputs.h"

#include <optional>

#include "common/numbers.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "model/pricing/system_file.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/bottom_line.h"
#include "model/takeoff/room_files.h"
#include "model/takeoff/takeoff_files.h"

namespace brevan::reports {

using files::TextFile;
using takeoff::ListReading;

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

void loadAreas(ReportInputs& in, std::string_view dataPath, std::string_view jobId) {
    in.areas.clear();
    // Names that reach one file ("Lobby" and "LOBBY" on a disk that ignores
    // case, or resolved to one file here) count that file once.
    std::vector<std::string> files;
    for (std::string& name : takeoff::readAreasList(dataPath, jobId).entries) {
        const std::optional<std::string> path = takeoff::areaFilePath(dataPath, jobId, name);
        std::string file = path ? files::resolvePath(*path) : std::string();
        bool counted = false;
        for (const std::string& f : files) counted = counted || (!file.empty() && f == file);
        if (counted) continue;
        files.push_back(std::move(file));
        in.areas.push_back(std::move(name));
    }
    in.errCode = files::kOk;
}

void loadRooms(ReportInputs& in, std::string_view dataPath, std::string_view jobId) {
    takeoff::ListLoad load = takeoff::readRoomsList(dataPath, jobId);
    in.roomsList = std::move(load.entries);
    in.errCode = load.openCode;
}

void loadArea(ReportInputs& in, std::string_view dataPath, std::string_view jobId) {
    const std::string name = entryAt(in.areas, in.walkIndex);
    in.area = takeoff::readListFile(takeoff::areaFilePath(dataPath, jobId, name), ListReading::Lines).entries;
    in.errCode = files::kOk;
}

void loadRoom(ReportInputs& in, std::string_view dataPath, std::string_view jobId) {
    in.roomList.clear();
    in.errCode = files::kOk;
    const std::optional<std::string> path = takeoff::roomFilePath(dataPath, jobId, entryAt(in.roomsList, in.walkIndex));
    if (!path) {
        in.errCode = files::kBadFileName;
        return;
    }
    TextFile f;
    if (files::ErrorCode rc = f.open(*path, TextFile::Mode::Input)) {
        in.errCode = rc;
        return;
    }
    std::string value;
    if (files::ErrorCode rc = f.readField(value)) in.errCode = rc;  // the room height, not a row
    while (!f.atEnd() && in.errCode == files::kOk) {
        if (files::ErrorCode rc = f.readLine(value)) {
            in.errCode = rc;
            break;
        }
        in.roomList.push_back(value);
    }
    (void)f.close();
}

std::string loadSystemName(const ReportInputs& in, std::string_view reporterTitle) {
    if (reporterTitle.empty() || isNamedSystemTitle(reporterTitle)) return in.systemName;
    return entryAt(in.description, in.walkIndex);
}

std::string loadSystem1Name(const ReportInputs& in, std::string_view reporter1Title, std::string_view reporterLine1) {
    if (isNamedSystemTitle(reporter1Title) || reporterLine1 == kFieldCopyLine) return in.systemName;
    return entryAt(in.description, in.walkIndex);
}

void loadSystemNamed(ReportInputs& in, std::string_view dataPath, std::string_view jobId, std::string_view name,
                     std::string& lineColor) {
    in.system.clear();
    in.errCode = files::kOk;
    const std::optional<std::string> path = pricing::projectSystemPath(dataPath, jobId, name);
    std::optional<pricing::SystemData> read = path ? pricing::readSystemFile(*path) : std::nullopt;
    if (!read) {
        in.sysUnits.clear();
        in.sysUnitPrice.clear();
        return;
    }
    in.sysUnits = std::move(read->units);
    in.sysUnitPrice = std::move(read->unitPrice);
    lineColor = std::move(read->lineColor);
    in.system = std::move(read->records);
}

const SystemsRead::Entry& SystemsRead::read(ReportInputs& in, std::string_view dataPath, std::string_view jobId,
                                            const std::string& name, std::string& lineColor) {
    auto [it, isNew] = read_.try_emplace(name);
    Entry& e = it->second;
    if (isNew) {
        // a line of a file never holds a line feed: still this after the
        // load, the file could not be read
        std::string colour = "\n";
        loadSystemNamed(in, dataPath, jobId, name, colour);
        e.system = std::move(in.system);
        in.system.clear();
        e.units = in.sysUnits;
        e.unitPrice = in.sysUnitPrice;
        e.read = colour != "\n";
        e.lineColor = colour;
    } else {
        in.sysUnits = e.units;
        in.sysUnitPrice = e.unitPrice;
    }
    if (e.read) lineColor = e.lineColor;
    return e;
}

void SystemsRead::load(ReportInputs& in, std::string_view dataPath, std::string_view jobId, const std::string& name,
                       std::string& lineColor) {
    in.system = read(in, dataPath, jobId, name, lineColor).system;
}

void loadSystem(ReportInputs& in, std::string_view dataPath, std::string_view jobId, std::string_view reporterTitle,
                std::string& lineColor) {
    loadSystemNamed(in, dataPath, jobId, loadSystemName(in, reporterTitle), lineColor);
}

void loadSystem1(ReportInputs& in, std::string_view dataPath, std::string_view jobId, std::string_view reporter1Title,
                 std::string_view reporterLine1, std::string& lineColor) {
    loadSystemNamed(in, dataPath, jobId, loadSystem1Name(in, reporter1Title, reporterLine1), lineColor);
}

void loadoiList(ReportInputs& in, std::string_view dataPath, std::string_view jobId) {
    takeoff::ListLoad load =
        takeoff::readListFile(takeoff::projectItemsPath(dataPath, jobId), ListReading::TrimmedLines);
    in.oiList = std::move(load.entries);
    in.errCode = load.code();
}

double itemAmount(std::string_view line) {
    const std::size_t end = line.find_last_not_of(" \t");
    if (end == std::string_view::npos) return 0;
    line = line.substr(0, end + 1);
    const std::size_t blank = line.find_last_of(" \t");
    return numericValue(blank == std::string_view::npos ? line : line.substr(blank + 1));
}

bool loadAdj(ReportInputs& in, std::string_view dataPath, std::string_view jobId) {
    const std::optional<std::string> path = takeoff::projectFile(dataPath, jobId, "Adjustment.brevan");
    in.adjustment.clear();
    if (!path) {
        in.errCode = files::kBadFileName;
        return false;
    }
    TextFile f;
    if (files::ErrorCode rc = f.open(*path, TextFile::Mode::Input)) {
        in.errCode = rc;
        return rc == files::kFileNotFound;
    }
    std::string value;
    if (files::ErrorCode rc = f.readField(value))
        in.errCode = rc;
    else
        in.adjustment = std::move(value);
    (void)f.close();
    return false;
}

}  // namespace brevan::reports
