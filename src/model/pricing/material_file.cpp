/*
 * Maps a material name to its file in the data folder's Systems folder, and reads and writes the
 * nine-line material files through recordOf and recordLines from the system-file code.
 */
#include "model/pricing/material_file.h"

#include "common/data_paths.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"

namespace brevan::pricing {

using files::TextFile;

std::optional<std::string> materialPath(std::string_view dataPath, std::string_view name) {
    // childPath answers nothing for a name that cannot be a file name, and so does this.
    return files::childPath(dataFile(dataPath, "Systems"), name, ".mat");
}

std::optional<MaterialRecord> readMaterialFile(const std::string& path) {
    TextFile f;
    if (f.open(path, TextFile::Mode::Input) != files::kOk) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < kMaterialFileLines && !f.atEnd() && f.readLine(line) == files::kOk) lines.push_back(line);
    return recordOf(lines);
}

std::vector<std::string> materialFileLines(const MaterialRecord& record) {
    std::vector<std::string> lines = recordLines(record);
    // resize keeps the record's first nine lines, and pads with empty lines if recordLines gives
    // fewer.
    lines.resize(kMaterialFileLines);
    return lines;
}

files::ErrorCode writeMaterialFile(const std::string& path, const MaterialRecord& record) {
    TextFile f;
    if (files::ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    for (const std::string& line : materialFileLines(record)) f.writeLine(line);
    return f.close();
}

}  // namespace brevan::pricing
