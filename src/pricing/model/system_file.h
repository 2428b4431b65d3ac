#pragma once
// A building system of the catalogue and its file ("Systems/<name>.sys", in
// the data folder's library and in a project): the name, the takeoff units,
// the unit price, the colour, the notes, a separator line holding the single
// byte 0x01, two empty lines, then twelve lines for every material.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"

namespace brevan::pricing {

// Items of one material in the system's item list.
inline constexpr std::size_t kRecordItems = 12;
// The separator line between the notes and the materials.
inline constexpr std::string_view kSeparatorLine = "\x01";

// A material and its labour: the first nine of its twelve items (the last
// three are reserved and always written empty).
struct MaterialRecord {
    std::string name;  // at most 12 characters
    std::string orderUnit;
    std::string cost;            // per order unit, money text
    std::string conversion;      // a number as typed
    std::string conversionMode;  // "upo": takeoff units per order unit; "opu": order units per takeoff unit
    std::string labour;          // a number as typed
    std::string labourMode;      // "upm": takeoff units per manhour; "mpu": manhours per takeoff unit
    std::string waste;           // percent
    std::string wage;            // per manhour, money text
};

struct SystemData {
    std::string name;
    std::string units;      // the takeoff unit code
    std::string unitPrice;  // empty or zero: priced from its materials and labour
    std::string lineColor;  // "RRRGGGBBB", "" or "NoColor"
    std::string notes;      // lines joined by CR LF
    // The materials, kRecordItems items each, one after another. A file
    // that ends inside a record leaves that record short.
    std::vector<std::string> items;

    // How many records the items start (the last may be short).
    std::size_t recordCount() const { return (items.size() + kRecordItems - 1) / kRecordItems; }
    // Record k; items past the end read empty.
    MaterialRecord record(std::size_t k) const;
    // Item i; empty past the end.
    const std::string& item(std::size_t i) const;

    bool operator==(const SystemData&) const = default;
};

// Reads a system file whole. Nothing when it cannot be opened. A file
// without a separator line gives every line after the colour as notes and
// no materials.
std::optional<SystemData> readSystemFile(const std::string& path);

// Writes a system file. Records whose name is empty are left out; the
// reserved items of every record written are emptied in `system` too.
[[nodiscard]] files::ErrorCode writeSystemFile(const std::string& path, SystemData& system);

// "<data>/Systems/<name>.sys" and "<data>/Projects/<id>/Systems/<name>.sys";
// nothing for a name or identifier that cannot stand in a path.
std::optional<std::string> librarySystemPath(std::string_view dataPath, std::string_view name);
std::optional<std::string> projectSystemPath(std::string_view dataPath, std::string_view jobId, std::string_view name);

// The system of that name as the catalogue finds it: the open project's
// copy, else the library's (also when the project has none). Nothing when
// neither can be read: the name is a new system.
std::optional<SystemData> loadSystem(std::string_view dataPath, std::string_view jobId, std::string_view name);

struct SaveOutcome {
    bool badName = false;             // the name cannot be a file name: nothing written
    std::vector<std::string> failed;  // the copies that could not be written
};
// Writes the library copy and, with a project open (jobId not empty), the
// project copy, line for line the same. A copy that fails does not stop
// the other. An empty name writes nothing.
SaveOutcome saveSystem(std::string_view dataPath, std::string_view jobId, SystemData& system);

}  // namespace brevan::pricing
