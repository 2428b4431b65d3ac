// Every report made from a project whose files are the input: the takeoff
// sum, both recaps, the breakdown, the bill of materials and both copies of
// the work sheet, then every line of the office copy ticked and unticked.
// Input: "Areas.brevan", an area file "Area.ato", "Rooms.brevan", a room file
// "Room.rfs", a system file "Wall.sys" and "Markups.brevan", "\n--\n"
// between them. No report line holds a line break, and the amounts of
// ticked lines come back off the total when they are unticked.
//
// The reports read the project from memory (the reader's file source), each
// file by the path the program reads it at, in any letter case as on disk:
// nothing is written, and an input takes a fraction of a millisecond.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "common/data_paths.h"
#include "fuzz_support.h"
#include "model/pricing/markups.h"
#include "model/pricing/system_file.h"
#include "model/takeoff/adjustment.h"
#include "model/takeoff/area_files.h"
#include "model/takeoff/bottom_line.h"
#include "model/takeoff/room_files.h"
#include "model/reports/completion.h"
#include "model/reports/report_request.h"

namespace {

void checkLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) CHECK(line.find_first_of("\r\n") == std::string::npos);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The project's files, by their paths in any letter case: the bytes are
// views of the input (which outlives the input's reports).
class Files final : public brevan::takeoff::FileSource {
public:
    void put(std::string path, std::string_view bytes) { files_.emplace_back(std::move(path), bytes); }
    void set(std::size_t i, std::string_view bytes) { files_[i].second = bytes; }
    std::optional<std::string_view> bytes(const std::string& path) const override {
        for (const auto& [name, bytes] : files_)
            if (sameIgnoringCase(name, path)) return bytes;
        return std::nullopt;
    }

private:
    std::vector<std::pair<std::string, std::string_view>> files_;
};

// The files an input gives.
constexpr std::size_t kParts = 6;

// Where the reader looks for each file the input gives, and for the data
// folder's markups, the items (none) and the adjustment.
struct Paths {
    std::vector<std::string> parts;
    std::string dataMarkups, items, adjustment;
};
Paths pathsOf(const brevan::fuzz::Project& p) {
    using namespace brevan;
    const ProjectFolder folder = *projectFolderOf(p.dataPath, p.job);
    Paths paths;
    paths.parts = {takeoff::areasListPath(folder),
                   *takeoff::areaFilePath(folder, "Area"),
                   takeoff::roomsListPath(folder),
                   *takeoff::roomFilePath(folder, "Room"),
                   *pricing::systemInProject(folder.path, "Wall"),
                   pricing::markupsPath(p.dataPath, folder)};
    paths.dataMarkups = dataFile(p.dataPath, "Markups.brevan");
    paths.items = takeoff::projectItemsPath(folder);
    paths.adjustment = takeoff::adjustmentPath(folder);
    return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    using namespace brevan::reports;
    std::string_view rest = fuzz::asText(data, size);
    static const fuzz::Project p;
    // The input's files first, then the data folder's markups and the
    // project's bottom-line items (none) and adjustment; made once, each
    // input's parts put in place of the last input's (a part the input does
    // not reach is an empty file).
    static const std::shared_ptr<Files> files = [] {
        auto made = std::make_shared<Files>();
        const Paths paths = pathsOf(p);
        for (const std::string& path : paths.parts) made->put(path, {});
        made->put(paths.dataMarkups, fuzz::kMarkups);
        made->put(paths.items, "");
        made->put(paths.adjustment, "0\r\n");
        return made;
    }();
    for (std::size_t i = 0; i < kParts; ++i) files->set(i, fuzz::nextPart(rest));

    // One reader for every report, as the report window has the document's.
    takeoff::ProjectReader reader(p.dataPath, p.job);
    reader.readFrom(files);
    // Each report as the report window asks for it.
    for (ReportKind kind : {ReportKind::Quantities, ReportKind::BreakDown, ReportKind::BillOfMaterials}) {
        ReportRequest request;
        request.kind = kind;
        checkLines(buildReport(request, reader).lines);
    }
    for (RecapKind recap : {RecapKind::Overview, RecapKind::Detailed}) {
        ReportRequest request;
        request.kind = ReportKind::Recap;
        request.recap = recap;
        checkLines(buildReport(request, reader).lines);
    }
    for (WorkSheetCopy copy : {WorkSheetCopy::Field, WorkSheetCopy::Office}) {
        ReportRequest request;
        request.kind = ReportKind::WorkSheet;
        request.copy = copy;
        const Report report = buildReport(request, reader);
        const WorkSheet& sheet = report.sheet;
        checkLines(report.lines);
        CHECK(report.lines.size() == sheet.lines.size());
        CHECK(sheet.lines.size() >= 9 && report.lines[0] == "Project Manager");
        if (copy != WorkSheetCopy::Office) continue;
        Completion completion;
        completion.reset(sheet);
        bool finite = std::isfinite(sheet.totalSum);
        for (const WorkSheetLine& line : sheet.lines) {
            const bool kept = completion.tick(line);
            CHECK(kept == (line.kind == LineKind::Material || line.kind == LineKind::Labour));
            finite = finite && std::isfinite(line.money);
        }
        for (const WorkSheetLine& line : sheet.lines) completion.untick(line);
        // whole dollars add and subtract exactly while they stay small
        if (finite && std::fabs(sheet.totalSum) < 1e12) CHECK(completion.boxes().tc == completedText(0));
    }
    return 0;
}
