/*
 * Reads, parses and writes the one-entry-a-line pick lists, and saves a list shared with other
 * copies of the program by merging this copy's change into the file on disk through
 * files::updateSharedList. readList and parseList share linesOf, so bytes in memory give the same
 * entries as the file would.
 */
#include "model/pricing/catalogue_lists.h"

#include "platform/files/text_file.h"

namespace brevan::pricing {

using files::TextFile;

namespace {

// The lines of a list open for input.
std::vector<std::string> linesOf(TextFile& f) {
    std::vector<std::string> entries;
    std::string line;
    while (!f.atEnd() && f.readLine(line) == files::kOk) entries.push_back(std::move(line));
    return entries;
}

}  // namespace

std::vector<std::string> readList(const std::string& path) {
    TextFile f;
    // Any failed open, of a missing file or another, gives an empty list.
    if (f.open(path, TextFile::Mode::Input) != files::kOk) return {};
    return linesOf(f);
}

std::vector<std::string> parseList(std::string_view bytes) {
    TextFile f;
    (void)f.openBytes(bytes);
    return linesOf(f);
}

files::ErrorCode writeList(const std::string& path, const std::vector<std::string>& entries) {
    TextFile f;
    // A nonzero code from open is returned as it is; writeLine results are not checked, so close's
    // code answers for the whole write.
    if (files::ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    for (const std::string& e : entries) f.writeLine(e);
    return f.close();
}

files::ListUpdate changeList(const std::string& path, const std::vector<std::string>& base,
                             const std::vector<std::string>& mine) {
    // Unlike readList, this reader tells a missing file (empty list, true) from a failed open or
    // line read (false), so updateSharedList can tell the two apart.
    auto read = [&](files::Lines& entries) {
        TextFile f;
        const files::ErrorCode rc = f.open(path, TextFile::Mode::Input);
        if (rc == files::kFileNotFound) return true;
        if (rc != files::kOk) return false;
        std::string line;
        while (!f.atEnd()) {
            if (f.readLine(line) != files::kOk) return false;
            entries.push_back(std::move(line));
        }
        return true;
    };
    return files::updateSharedList(path, base, mine, read,
                                   [&](const files::Lines& entries) { return writeList(path, entries); });
}

files::ListUpdate changeDescriptions(const std::string& path, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine) {
    // An empty first entry skips the file entirely: kOk is answered with mine as given and false
    // in the third field.
    if (!mine.empty() && mine.front().empty()) return files::ListUpdate{files::kOk, mine, false};
    return changeList(path, base, mine);
}

}  // namespace brevan::pricing
