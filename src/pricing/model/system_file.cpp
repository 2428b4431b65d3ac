/*
 * Reads and writes a system's text file and finds its library and project copies. The reader takes
 * four header lines, then gathers notes up to the separator line, skips the two lines after it and
 * keeps every remaining line as an item. The writer produces the same layout, but it drops records
 * whose name is empty and clears each record's reserved items. loadSystem prefers the project copy
 * and falls back to the library copy. saveSystem writes both copies from the same data.
 */
#include "pricing/model/system_file.h"

#include "common/data_paths.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"

namespace brevan::pricing {

using files::TextFile;

namespace {
// A static empty string lets item() return a reference even for an index past the end.
const std::string kEmpty;
}

const std::string& SystemData::item(std::size_t i) const { return i < items.size() ? items[i] : kEmpty; }

MaterialRecord SystemData::record(std::size_t k) const {
    // Record 1 reads items 12 to 20. Items 21 to 23 are the reserved ones and are not part of
    // MaterialRecord.
    const std::size_t at = k * kRecordItems;
    return MaterialRecord{item(at),     item(at + 1), item(at + 2), item(at + 3), item(at + 4),
                          item(at + 5), item(at + 6), item(at + 7), item(at + 8)};
}

std::optional<SystemData> readSystemFile(const std::string& path) {
    TextFile f;
    if (f.open(path, TextFile::Mode::Input) != files::kOk) return std::nullopt;
    auto next = [&f] {
        std::string line;
        // A failed read gives an empty line, so a header cut short leaves the later fields empty
        // and the read still succeeds.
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
        // Note lines are rejoined with CR LF, and the first line gets no leading break.
        if (!first) s.notes += "\r\n";
        s.notes += line;
        first = false;
    }
    // The two lines after the separator are read and thrown away. Without a separator the file has
    // no items.
    if (separator) {
        (void)next();
        (void)next();
        while (!f.atEnd() && f.readLine(line) == files::kOk) s.items.push_back(line);
    }
    return s;
}

files::ErrorCode writeSystemFile(const std::string& path, SystemData& system) {
    TextFile f;
    if (files::ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    for (const std::string* line : {&system.name, &system.units, &system.unitPrice, &system.lineColor, &system.notes})
        f.writeLine(*line);
    f.writeLine(kSeparatorLine);
    f.writeLine("");
    f.writeLine("");
    // Records are visited every twelfth item. A record whose name item is empty is skipped whole,
    // reserved items included.
    for (std::size_t at = 0; at < system.items.size(); at += kRecordItems) {
        if (system.items[at].empty()) continue;
        // A short last record is padded in the caller's data so that all twelve of its lines exist
        // to be written.
        if (system.items.size() < at + kRecordItems) system.items.resize(at + kRecordItems);
        // The reserved items 9 to 11 are cleared in `system` itself, which is why it is taken by
        // non-const reference.
        for (std::size_t i = 9; i < kRecordItems; ++i) system.items[at + i].clear();
        for (std::size_t i = 0; i < kRecordItems; ++i) f.writeLine(system.items[at + i]);
    }
    return f.close();
}

std::optional<std::string> librarySystemPath(std::string_view dataPath, std::string_view name) {
    return files::childPath(dataFile(dataPath, "Systems"), name, ".sys");
}

std::optional<std::string> projectSystemPath(std::string_view dataPath, std::string_view jobId, std::string_view name) {
    std::optional<std::string> folder = projectFolder(dataPath, jobId);
    if (!folder) return std::nullopt;
    return files::childPath(*folder + "/Systems", name, ".sys");
}

std::optional<SystemData> loadSystem(std::string_view dataPath, std::string_view jobId, std::string_view name) {
    // An empty name, or one of spaces only, is never looked up.
    if (name.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    if (!jobId.empty()) {
        // A project copy that is missing or unreadable falls through to the library copy.
        if (std::optional<std::string> path = projectSystemPath(dataPath, jobId, name))
            if (std::optional<SystemData> s = readSystemFile(*path)) return s;
    }
    std::optional<std::string> path = librarySystemPath(dataPath, name);
    return path ? readSystemFile(*path) : std::nullopt;
}

SaveOutcome saveSystem(std::string_view dataPath, std::string_view jobId, SystemData& system) {
    SaveOutcome out;
    if (system.name.empty()) return out;
    std::optional<std::string> library = librarySystemPath(dataPath, system.name);
    std::optional<std::string> project = jobId.empty() ? std::nullopt : projectSystemPath(dataPath, jobId, system.name);
    // Both paths are checked before anything is written, so a bad name never leaves one copy
    // written and the other not.
    if (!library || (!jobId.empty() && !project)) {
        out.badName = true;
        return out;
    }
    if (writeSystemFile(*library, system) != files::kOk) out.failed.push_back(*library);
    // The project copy is attempted even when the library copy failed, and each failure is listed
    // with its path.
    if (project && writeSystemFile(*project, system) != files::kOk) out.failed.push_back(*project);
    return out;
}

}  // namespace brevan::pricing
