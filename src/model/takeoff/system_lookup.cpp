/*
 * Finds and reads systems for the takeoff windows. The data folder's descriptions list is read as
 * fields and changed through the shared-list update, and names are searched and reordered in
 * memory. A system's head comes from the first four lines of its file, read from disk or from
 * bytes. loadTakeoffSystem reads the project's copy of a system; only when that copy is not found
 * does it copy the library's file in with importSystem and read again. penColour and
 * takeoffLineColor turn a system's colour text into the pen and the colour of new lines.
 */
#include "model/takeoff/system_lookup.h"

#include "common/text.h"
#include "common/units.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "model/pricing/catalogue_lists.h"
#include "model/pricing/system_file.h"

namespace brevan::takeoff {

using files::TextFile;

std::string descriptionsPath(std::string_view dataPath) { return dataFolderFile(dataPath, pricing::kDescriptionsFile); }

ListLoad readDescriptions(std::string_view dataPath) {
    return readListFile(descriptionsPath(dataPath), ListReading::Fields);
}

files::ListUpdate changeDescriptions(std::string_view dataPath, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine) {
    // An empty list, or one with a blank first entry, comes back as kOk without the file being
    // read or written, so such a list can never empty the names on disk.
    if (mine.empty() || isBlank(mine.front())) return files::ListUpdate{files::kOk, mine, false};
    return changeListFile(descriptionsPath(dataPath), ListReading::Fields, base, mine);
}

std::optional<std::size_t> findName(const std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return std::nullopt;
}

std::optional<std::size_t> findNameIgnoringCase(const std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoringCase(names[i], name)) return i;
    return std::nullopt;
}

void moveToTop(std::vector<std::string>& names, std::size_t index) {
    // Index 0 is already on top, and an index past the end moves nothing.
    if (index == 0 || index >= names.size()) return;
    // The entry is taken out before the erase so it survives it; erase then insert shifts the
    // earlier entries down by one, e.g. [a, b, c] with index 2 becomes [c, a, b].
    std::string moved = std::move(names[index]);
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(index));
    names.insert(names.begin(), std::move(moved));
}

ErrorCode importSystem(std::string_view dataPath, const ProjectFolder& project, std::string_view name) {
    std::optional<std::string> library = pricing::librarySystemPath(dataPath, name);
    std::optional<std::string> copy = pricing::projectSystemPath(project, name);
    // Both paths must be buildable: a name refused for either gives kBadFileName before any file
    // is opened.
    if (!library || !copy) return files::kBadFileName;
    return files::copyTextFile(*library, *copy);
}

namespace {

// The head of a system file open for input.
SystemHead systemHeadOf(TextFile& f, ErrorCode* code) {
    // Each value is the field at the start of its own line, so a comma in
    // the name cannot push the units into the wrong place.
    SystemHead head;
    // The four values are read in this order; a failed read stores its code, stops the loop and
    // leaves the later values empty, but the head is still returned with what was read.
    for (std::string* value : {&head.name, &head.units, &head.unitPrice, &head.lineColor}) {
        std::string line;
        if (ErrorCode rc = f.readLine(line)) {
            if (code) *code = rc;
            break;
        }
        *value = firstFieldOf(line);
    }
    (void)f.close();
    return head;
}

}  // namespace

std::optional<SystemHead> readSystemHead(const std::string& path, ErrorCode* code) {
    TextFile f;
    if (ErrorCode rc = f.open(path, TextFile::Mode::Input)) {
        if (code) *code = rc;
        return std::nullopt;
    }
    return systemHeadOf(f, code);
}

std::optional<SystemHead> parseSystemHead(std::string_view bytes, ErrorCode* code) {
    TextFile f;
    (void)f.openBytes(bytes);
    return systemHeadOf(f, code);
}

SystemLoad loadTakeoffSystem(std::string_view dataPath, const ProjectFolder& project, std::string_view name) {
    SystemLoad out;
    std::optional<std::string> copy = pricing::projectSystemPath(project, name);
    if (!copy) {
        out.code = files::kBadFileName;
        return out;
    }
    ErrorCode rc = files::kOk;
    out.head = readSystemHead(*copy, &rc);
    // Only a project copy that is not found is imported; any other failure stays the code, and a
    // copy that exists is never overwritten.
    if (!out.head && rc == files::kFileNotFound) {
        rc = importSystem(dataPath, project, name);
        if (rc == files::kOk) {
            out.imported = true;
            // Read again after the copy, so the head and the code come from the project copy just
            // written.
            out.head = readSystemHead(*copy, &rc);
        }
    }
    out.code = rc;
    return out;
}

std::string takeoffLineColor(std::string_view systemColour, std::string_view defaultColour) {
    // Only the length is tested here; penColour reads the nine characters as three parts of three.
    return std::string(systemColour.size() == 9 ? systemColour : defaultColour);
}

std::optional<Rgb> penColour(std::string_view colourText) {
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Part i starts at character 3*i, so "255128000" gives 255, 128 and 0.
        const std::size_t at = static_cast<std::size_t>(i) * 3;
        // A text too short to reach a part's start gives that part no number and the whole colour
        // none; a last part shorter than three characters is still read.
        std::optional<long long> v = at < colourText.size() ? wholeNumberOf(colourText.substr(at, 3)) : std::nullopt;
        if (!v || *v < 0) return std::nullopt;
        // A part above 255 is held at 255, e.g. "300" gives 255.
        parts[i] = *v > 255 ? 255 : static_cast<int>(*v);
    }
    return Rgb{parts[0], parts[1], parts[2]};
}

}  // namespace brevan::takeoff
