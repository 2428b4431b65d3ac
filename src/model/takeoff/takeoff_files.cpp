/*
 * Places the takeoff files and reads and writes the plain list files they are made of.
 * readListFile and parseListFile open a TextFile, from a path or from bytes, and hand it to
 * readEntries, which reads lines or fields, as the ListReading says, until the end or the first
 * failed read. writeListFile writes one line per entry through an output TextFile, and
 * writePairFile builds its lines before handing them on. changeListFile joins that reading and
 * writing into the shared-list update, which applies this copy's change from base to mine to the
 * list as it stands on disk.
 */
#include "model/takeoff/takeoff_files.h"

#include "common/data_paths.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"

namespace brevan::takeoff {

using files::TextFile;

namespace {
bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

// withoutOuterBlanks in place (a long line is not copied)
void trimOuterBlanks(std::string& text) {
    // Trailing blanks are cut by a resize first, then leading ones erased, so the string changes
    // in place; "  a b \t" becomes "a b".
    std::size_t e = text.size();
    while (e > 0 && isBlankChar(text[e - 1])) --e;
    text.resize(e);
    std::size_t b = 0;
    while (b < e && isBlankChar(text[b])) ++b;
    text.erase(0, b);
}

// The entries of a list file open for input, as `how` reads them.
ListLoad readEntries(TextFile& f, ListReading how) {
    ListLoad out;
    std::string value;
    // Reading stops at the end of input or at the first failed read; entries read before a failure
    // are kept and its code goes into readCode.
    while (!f.atEnd()) {
        ErrorCode rc = how == ListReading::Fields ? f.readField(value) : f.readLine(value);
        if (rc != files::kOk) {
            out.readCode = rc;
            break;
        }
        // Only TrimmedLines trims here; Lines keep their blanks and Fields keep the value exactly
        // as readField gives it.
        if (how == ListReading::TrimmedLines) trimOuterBlanks(value);
        out.entries.push_back(std::move(value));
        // For Pairs the line after each entry is read and dropped; an entry on the last line, with
        // no line after it, still counts.
        if (how == ListReading::Pairs && !f.atEnd()) {
            std::string dropped;
            if (ErrorCode rc2 = f.readLine(dropped)) {
                out.readCode = rc2;
                break;
            }
        }
    }
    (void)f.close();
    return out;
}
}  // namespace

std::string dataFolderFile(std::string_view dataPath, std::string_view name) { return dataFile(dataPath, name); }

std::string projectFile(const ProjectFolder& folder, std::string_view relative) {
    // Unlike projectChildFile, nothing here checks the relative part; it is joined as given.
    return folder.path + "/" + std::string(relative);
}

std::optional<std::string> projectChildFile(const ProjectFolder& folder, std::string_view subfolder,
                                            std::string_view name, std::string_view suffix) {
    // (as files::childPath makes it, in one text)
    if (!files::isSafeName(name)) return std::nullopt;
    // Only the name is checked; subfolder and suffix are joined as given, e.g. folder "/p",
    // subfolder "Rooms", name "A", suffix ".txt" give "/p/Rooms/A.txt". The reserve counts the two
    // slashes.
    std::string path;
    path.reserve(folder.path.size() + subfolder.size() + name.size() + suffix.size() + 2);
    path += folder.path;
    path += '/';
    path += subfolder;
    path += '/';
    path += name;
    path += suffix;
    return path;
}

std::string withoutOuterBlanks(std::string_view text) {
    // The bounds move inward from both ends; an all-blank text makes them meet and gives an empty
    // string.
    std::size_t b = 0, e = text.size();
    while (b < e && isBlankChar(text[b])) ++b;
    while (e > b && isBlankChar(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::string firstFieldOf(std::string_view line) {
    std::size_t b = 0;
    while (b < line.size() && isBlankChar(line[b])) ++b;
    line.remove_prefix(b);
    // A quoted value runs from after its opening quote to the next quote, commas included, and an
    // unclosed quote takes the rest of the line: "\"a, b\", c" gives "a, b".
    if (!line.empty() && line.front() == '"') {
        std::size_t close = line.find('"', 1);
        return std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    // An unquoted value is the text before the first comma, blanks cut; with no comma it is the
    // whole line.
    return withoutOuterBlanks(line.substr(0, line.find(',')));
}

ListLoad readListFile(const std::optional<std::string>& path, ListReading how) {
    TextFile f;
    // A failed open gives no entries and only openCode, by which the caller tells a missing file
    // from one refused.
    if (ErrorCode rc = f.openInput(path)) {
        ListLoad out;
        out.openCode = rc;
        return out;
    }
    return readEntries(f, how);
}

ListLoad parseListFile(std::string_view bytes, ListReading how) {
    TextFile f;
    (void)f.openBytes(bytes);
    return readEntries(f, how);
}

ErrorCode writeListFile(const std::optional<std::string>& path, const std::vector<std::string>& lines) {
    if (!path) return files::kBadFileName;
    TextFile f;
    if (ErrorCode rc = f.open(*path, TextFile::Mode::Output)) return rc;
    for (const std::string& line : lines)
        if (f.writeLine(line) != files::kOk) break;  // close() reports it and keeps the old file
    return f.close();
}

ErrorCode writePairFile(const std::optional<std::string>& path, const std::vector<std::string>& entries) {
    std::vector<std::string> lines;
    // Two lines per entry: the entry, then "True".
    lines.reserve(entries.size() * 2);
    for (const std::string& e : entries) {
        lines.push_back(e);
        lines.emplace_back("True");
    }
    return writeListFile(path, lines);
}

files::ListUpdate changeListFile(const std::optional<std::string>& path, ListReading how,
                                 const std::vector<std::string>& base, const std::vector<std::string>& mine) {
    // A path that cannot be built returns mine unwritten, with kBadFileName.
    if (!path) return files::ListUpdate{files::kBadFileName, mine, false};
    auto read = [&](files::Lines& entries) {
        ListLoad load = readListFile(path, how);
        // A missing file or folder reads as an empty list; any other failed open, or any failed
        // read, makes the read fail, so a list read only in part is never taken for the file's
        // whole list.
        if (!load.opened() && !load.missing()) return false;
        if (load.readCode != files::kOk) return false;
        entries = std::move(load.entries);
        return true;
    };
    auto write = [&](const files::Lines& entries) {
        // The list is written in the shape it is read in: Pairs adds the "True" lines, the other
        // readings one line per entry.
        return how == ListReading::Pairs ? writePairFile(path, entries) : writeListFile(path, entries);
    };
    return files::updateSharedList(*path, base, mine, read, write);
}

}  // namespace brevan::takeoff
