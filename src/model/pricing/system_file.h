#pragma once
// A building system of the catalogue and its file ("Systems/<name>.sys", in
// the data folder's library and in a project): the name, the takeoff units,
// the unit price, the colour, the notes, a separator line holding the single
// byte 0x01, two empty lines, then twelve lines for every material.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_paths.h"
#include "platform/files/error_codes.h"

namespace brevan::pricing {

// Lines of one material record in a system file.
inline constexpr std::size_t kRecordLines = 12;
// The last three lines of a record are reserved.
inline constexpr std::size_t kReservedLines = 3;
// The separator line between the notes and the materials.
inline constexpr std::string_view kSeparatorLine = "\x01";

// What a record's conversion quantity counts: takeoff units per order unit
// (the cost per takeoff unit is the cost divided by it) or order units per
// takeoff unit (multiplied by it).
enum class ConversionMode { UnitsPerOrderUnit, OrderUnitsPerUnit };
// What its labour quantity counts: takeoff units per manhour (the wage is
// divided by it) or manhours per takeoff unit (multiplied by it).
enum class LabourMode { UnitsPerManhour, ManhoursPerUnit };

// A record's conversion or labour mode as its line gives it: one of the two
// modes, or, in a file changed by hand, a line that names neither. That line
// is kept to be written back as it was read; it is neither mode, and each
// reader of the record says what it makes of it.
template <typename Mode>
class ModeFlag {
public:
    ModeFlag() = default;                 // an empty line
    ModeFlag(Mode mode) : mode_(mode) {}  // a mode is a flag: not explicit
    // A line that names neither mode (the readers of the files make these).
    static ModeFlag unknown(std::string_view line) {
        ModeFlag f;
        f.unknown_ = line;
        return f;
    }

    std::optional<Mode> mode() const { return mode_; }
    bool is(Mode mode) const { return mode_ == mode; }
    // The line as read when it names neither mode ("" otherwise).
    const std::string& unknownLine() const { return unknown_; }

    bool operator==(const ModeFlag&) const = default;

private:
    std::optional<Mode> mode_;
    std::string unknown_;
};
using ConversionFlag = ModeFlag<ConversionMode>;
using LabourFlag = ModeFlag<LabourMode>;

// A material and its labour, one line a field in a system file.
struct MaterialRecord {
    std::string name;  // at most 12 characters; a record without one is no material
    std::string orderUnit;
    std::string cost;        // per order unit, money text
    std::string conversion;  // a number as typed
    ConversionFlag conversionMode;
    std::string labour;  // a number as typed
    LabourFlag labourMode;
    std::string waste;  // percent
    std::string wage;   // per manhour, money text
    // Kept as read until a save of the system file writes them empty.
    std::array<std::string, kReservedLines> reserved;
    // How many of its lines the file held: fewer than twelve for the last
    // record of a system file that ends inside it (the fields past them are
    // empty), and for a material file's record. A record that is edited, or
    // saved to a system file, is whole again.
    std::size_t lines = kRecordLines;

    bool operator==(const MaterialRecord&) const = default;
};

// The twelve lines of a record in a file: a short record's missing lines
// empty, a flag naming neither mode as it was read.
std::vector<std::string> recordLines(const MaterialRecord& record);
// The record that lines make (the first twelve; fewer make a short record).
MaterialRecord recordOf(std::span<const std::string> lines);
// The records of the lines that follow a system file's head, twelve lines
// each, the last as far as the lines go; and back again, a short record
// giving the lines it holds.
std::vector<MaterialRecord> recordsOf(std::span<const std::string> lines);
std::vector<std::string> linesOf(const std::vector<MaterialRecord>& records);

// The flag a line gives and the line a flag is written as.
ConversionFlag conversionFlagOf(std::string_view line);
LabourFlag labourFlagOf(std::string_view line);
std::string flagLine(const ConversionFlag& flag);
std::string flagLine(const LabourFlag& flag);
// The labour mode a flag names when letter case is not counted (a blank
// Enter in the labour box reads it so).
std::optional<LabourMode> labourModeIgnoringCase(const LabourFlag& flag);

struct SystemData {
    std::string name;
    std::string units;      // the takeoff unit code
    std::string unitPrice;  // empty or zero: priced from its materials and labour
    std::string lineColor;  // "RRRGGGBBB", "" or "NoColor"
    std::string notes;      // lines joined by CR LF
    // The materials in file order. A file that ends inside a record leaves
    // the last one short.
    std::vector<MaterialRecord> records;

    // Record k; an empty record past the end.
    const MaterialRecord& record(std::size_t k) const;

    bool operator==(const SystemData&) const = default;
};

// Reads a system file whole. Nothing when it cannot be opened. A file
// without a separator line gives every line after the colour as notes and
// no materials.
std::optional<SystemData> readSystemFile(const std::string& path);
// The same from a system file's bytes in memory.
SystemData parseSystemFile(std::string_view bytes);

// The lines writeSystemFile writes, each to be ended by CR LF; records are
// made whole and nameless ones left out, in `system` too, as it does.
std::vector<std::string> systemFileLines(SystemData& system);

// Writes a system file. Records whose name is empty are left out; every
// record written is made whole and its reserved lines emptied in `system` too.
[[nodiscard]] files::ErrorCode writeSystemFile(const std::string& path, SystemData& system);

// "<data>/Systems/<name>.sys" and "<project>/Systems/<name>.sys"; nothing
// for a name that cannot stand in a path.
std::optional<std::string> librarySystemPath(std::string_view dataPath, std::string_view name);
std::optional<std::string> projectSystemPath(const ProjectFolder& project, std::string_view name);
// The project's copy from the project's folder ("<data>/Projects/<id>").
std::optional<std::string> systemInProject(std::string_view projectFolder, std::string_view name);

// The system of that name as the catalogue finds it: the open project's
// copy (project: the open project's folder, none without one), else the
// library's (also when the project has none). Nothing when neither can be
// read: the name is a new system.
std::optional<SystemData> loadSystem(std::string_view dataPath, const std::optional<ProjectFolder>& project,
                                     std::string_view name);

struct SaveOutcome {
    bool badName = false;             // the name cannot be a file name: nothing written
    std::vector<std::string> failed;  // the copies that could not be written
};
// Writes the library copy and, with a project's folder given, the project
// copy, line for line the same. A copy that fails does not stop the other.
// An empty name writes nothing.
SaveOutcome saveSystem(std::string_view dataPath, const std::optional<ProjectFolder>& project, SystemData& system);

}  // namespace brevan::pricing
