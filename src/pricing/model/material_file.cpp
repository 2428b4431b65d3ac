/*
 * Finds, reads and writes a material's library file, which holds nine text lines. The reader stops
 * at nine lines or at the end of the file. The writer pads with empty lines, so every file it
 * writes has exactly nine.
 */
#include "pricing/model/material_file.h"

#include "common/data_paths.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"

namespace brevan::pricing {

using files::TextFile;

std::optional<std::string> materialPath(std::string_view dataPath, std::string_view name) {
    return files::childPath(dataFile(dataPath, "Systems"), name, ".mat");
}

std::optional<std::vector<std::string>> readMaterialFile(const std::string& path) {
    TextFile f;
    if (f.open(path, TextFile::Mode::Input) != files::kOk) return std::nullopt;
    std::vector<std::string> lines;
    // Reading stops at nine lines, at the end of the file or at the first line that fails to read,
    // and keeps what it has read so far.
    std::string line;
    while (lines.size() < kMaterialFileLines && !f.atEnd() && f.readLine(line) == files::kOk) lines.push_back(line);
    return lines;
}

// Lines past the ninth are never written, and missing ones come out empty. close() supplies the
// answer, so a failure while flushing is reported too.
files::ErrorCode writeMaterialFile(const std::string& path, const std::vector<std::string>& lines) {
    TextFile f;
    if (files::ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    for (std::size_t i = 0; i < kMaterialFileLines; ++i) f.writeLine(i < lines.size() ? lines[i] : std::string());
    return f.close();
}

}  // namespace brevan::pricing
