/*
 * Converts system files to and from SystemData. systemOf reads the four head lines and the notes
 * up to the separator, skips two lines, and cuts the rest into twelve-line records;
 * writeSystemFile writes the same layout back. Each mode flag passes through its line with
 * flagLine and the FlagOf readers, which keep a line naming neither mode so it is written back
 * unchanged. loadSystem prefers the project's copy and falls back to the library's; saveSystem
 * writes both copies from the same data.
 */
#include "model/pricing/system_file.h"

#include <algorithm>
#include <iterator>

#include "common/data_paths.h"
#include "common/units.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"

namespace brevan::pricing {

using files::TextFile;

namespace {

// Lives for the whole program, so the reference record() returns past the end stays valid; it is
// nameless and whole.
const MaterialRecord kNoRecord;

// The lines files write the modes with.
constexpr std::string_view kUnitsPerOrderUnit = "upo";
constexpr std::string_view kOrderUnitsPerUnit = "opu";
constexpr std::string_view kUnitsPerManhour = "upm";
constexpr std::string_view kManhoursPerUnit = "mpu";

}  // namespace

const MaterialRecord& SystemData::record(std::size_t k) const { return k < records.size() ? records[k] : kNoRecord; }

// The match is exact and letter case counts: "UPO" is kept as a line naming neither mode.
ConversionFlag conversionFlagOf(std::string_view line) {
    if (line == kUnitsPerOrderUnit) return ConversionMode::UnitsPerOrderUnit;
    if (line == kOrderUnitsPerUnit) return ConversionMode::OrderUnitsPerUnit;
    return ConversionFlag::unknown(line);
}

LabourFlag labourFlagOf(std::string_view line) {
    if (line == kUnitsPerManhour) return LabourMode::UnitsPerManhour;
    if (line == kManhoursPerUnit) return LabourMode::ManhoursPerUnit;
    return LabourFlag::unknown(line);
}

std::string flagLine(const ConversionFlag& flag) {
    if (flag.is(ConversionMode::UnitsPerOrderUnit)) return std::string(kUnitsPerOrderUnit);
    if (flag.is(ConversionMode::OrderUnitsPerUnit)) return std::string(kOrderUnitsPerUnit);
    return flag.unknownLine();
}

std::string flagLine(const LabourFlag& flag) {
    if (flag.is(LabourMode::UnitsPerManhour)) return std::string(kUnitsPerManhour);
    if (flag.is(LabourMode::ManhoursPerUnit)) return std::string(kManhoursPerUnit);
    return flag.unknownLine();
}

// A line naming neither mode is lowered and read again: "UPM" gives UnitsPerManhour, while "x"
// still gives nothing.
std::optional<LabourMode> labourModeIgnoringCase(const LabourFlag& flag) {
    if (flag.mode()) return flag.mode();
    return labourFlagOf(lowerCase(flag.unknownLine())).mode();
}

// The order here must match the indices recordOf reads, or a save and reload would shift fields.
std::vector<std::string> recordLines(const MaterialRecord& r) {
    return {r.name,
            r.orderUnit,
            r.cost,
            r.conversion,
            flagLine(r.conversionMode),
            r.labour,
            flagLine(r.labourMode),
            r.waste,
            r.wage,
            r.reserved[0],
            r.reserved[1],
            r.reserved[2]};
}

MaterialRecord recordOf(std::span<const std::string> lines) {
    // Trimming to twelve keeps lines at most twelve, since recordsOf passes every line that
    // follows.
    if (lines.size() > kRecordLines) lines = lines.first(kRecordLines);
    auto line = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    MaterialRecord r;
    r.name = line(0);
    r.orderUnit = line(1);
    r.cost = line(2);
    r.conversion = line(3);
    r.conversionMode = conversionFlagOf(line(4));
    r.labour = line(5);
    r.labourMode = labourFlagOf(line(6));
    r.waste = line(7);
    r.wage = line(8);
    for (std::size_t i = 0; i < kReservedLines; ++i) r.reserved[i] = line(kRecordLines - kReservedLines + i);
    r.lines = lines.size();
    return r;
}

std::vector<MaterialRecord> recordsOf(std::span<const std::string> lines) {
    std::vector<MaterialRecord> records;
    // Ceiling division: 25 lines make 3 records, the last holding 1 line.
    records.reserve((lines.size() + kRecordLines - 1) / kRecordLines);
    for (std::size_t at = 0; at < lines.size(); at += kRecordLines) records.push_back(recordOf(lines.subspan(at)));
    return records;
}

std::vector<std::string> linesOf(const std::vector<MaterialRecord>& records) {
    std::vector<std::string> lines;
    for (const MaterialRecord& r : records) {
        std::vector<std::string> l = recordLines(r);
        lines.insert(lines.end(), std::make_move_iterator(l.begin()),
                     std::make_move_iterator(l.begin() + static_cast<std::ptrdiff_t>(std::min(r.lines, l.size()))));
    }
    return lines;
}

namespace {

// A system file's contents, from a file open for input.
SystemData systemOf(TextFile& f) {
    // A failed read gives an empty line, so a file shorter than its head leaves the missing head
    // fields empty.
    auto next = [&f] {
        std::string line;
        if (f.readLine(line) != files::kOk) line.clear();
        return line;
    };
    SystemData s;
    s.name = next();
    s.units = next();
    s.unitPrice = next();
    s.lineColor = next();
    std::string line;
    bool first = true;
    bool separator = false;
    while (!f.atEnd() && f.readLine(line) == files::kOk) {
        if (line == kSeparatorLine) {
            separator = true;
            break;
        }
        // Lines are joined with CR LF between them, with none before the first line or after the
        // last.
        if (!first) s.notes += "\r\n";
        s.notes += line;
        first = false;
    }
    if (separator) {
        (void)next();
        (void)next();
        std::vector<std::string> lines;
        while (!f.atEnd() && f.readLine(line) == files::kOk) lines.push_back(line);
        s.records = recordsOf(lines);
    }
    return s;
}

}  // namespace

std::optional<SystemData> readSystemFile(const std::string& path) {
    TextFile f;
    // Only a failed open gives nothing; a file cut short still gives whatever data it holds.
    if (f.open(path, TextFile::Mode::Input) != files::kOk) return std::nullopt;
    return systemOf(f);
}

SystemData parseSystemFile(std::string_view bytes) {
    TextFile f;
    (void)f.openBytes(bytes);
    return systemOf(f);
}

files::ErrorCode writeSystemFile(const std::string& path, SystemData& system) {
    TextFile f;
    // A nonzero code from opening is returned before anything is written.
    if (files::ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    for (const std::string* line : {&system.name, &system.units, &system.unitPrice, &system.lineColor, &system.notes})
        f.writeLine(*line);
    f.writeLine(kSeparatorLine);
    f.writeLine("");
    f.writeLine("");
    for (MaterialRecord& r : system.records) {
        if (r.name.empty()) continue;
        // The record in `system` itself is changed: made whole and its reserved lines emptied, so
        // the caller's data matches the file.
        r.lines = kRecordLines;
        r.reserved = {};
        for (const std::string& line : recordLines(r)) f.writeLine(line);
    }
    return f.close();
}

std::optional<std::string> librarySystemPath(std::string_view dataPath, std::string_view name) {
    return files::childPath(dataFile(dataPath, "Systems"), name, ".sys");
}

std::optional<std::string> systemInProject(std::string_view projectFolder, std::string_view name) {
    return files::childPath(std::string(projectFolder) + "/Systems", name, ".sys");
}

std::optional<std::string> projectSystemPath(const ProjectFolder& project, std::string_view name) {
    return systemInProject(project.path, name);
}

std::optional<SystemData> loadSystem(std::string_view dataPath, const std::optional<ProjectFolder>& project,
                                     std::string_view name) {
    // An empty name, or one made only of spaces, is a new system, and no file is tried.
    if (name.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    if (project) {
        // A project copy that cannot be read, or a name the project path refuses, falls through to
        // the library.
        if (std::optional<std::string> path = projectSystemPath(*project, name))
            if (std::optional<SystemData> s = readSystemFile(*path)) return s;
    }
    std::optional<std::string> path = librarySystemPath(dataPath, name);
    return path ? readSystemFile(*path) : std::nullopt;
}

SaveOutcome saveSystem(std::string_view dataPath, const std::optional<ProjectFolder>& projectFolder,
                       SystemData& system) {
    SaveOutcome out;
    if (system.name.empty()) return out;
    std::optional<std::string> library = librarySystemPath(dataPath, system.name);
    std::optional<std::string> project =
        projectFolder ? projectSystemPath(*projectFolder, system.name) : std::optional<std::string>();
    // Both paths are made before any write, so a name that either path refuses writes neither
    // copy.
    if (!library || (projectFolder && !project)) {
        out.badName = true;
        return out;
    }
    if (writeSystemFile(*library, system) != files::kOk) out.failed.push_back(*library);
    // Each copy's failure is recorded on its own; a failed library copy still lets the project
    // copy be written.
    if (project && writeSystemFile(*project, system) != files::kOk) out.failed.push_back(*project);
    return out;
}

}  // namespace brevan::pricing
