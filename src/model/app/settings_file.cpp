/*
 * Reads and writes the settings file line by line in a fixed order: four text lines, the data
 * path, line colour, line width, mode, report option and scale, and on save eleven empty lines
 * after them. Values are handed over as raw text, with no check made here.
 */
#include "model/app/settings_file.h"

#include "platform/files/file_names.h"
#include "platform/files/text_file.h"

namespace brevan {

using files::TextFile;

std::optional<SettingsLines> readSettingsFile(const std::string& path) {
    TextFile f;
    if (f.open(path, TextFile::Mode::Input) != files::kOk) return std::nullopt;
    std::string buffer;
    // Each read keeps the last line read in buffer, so a read that fails past the end repeats the
    // previous value.
    auto read = [&f, &buffer] {
        std::string line;
        if (f.readLine(line) == files::kOk) buffer = line;
        return buffer;
    };
    SettingsLines s;
    s.estimatorNumber = read();
    s.estimatorName = read();
    s.companyName = read();
    s.telephone = read();
    // Emptying the buffer first makes a missing data path line read as empty rather than as the
    // telephone line; the same is done before the width and mode lines.
    buffer.clear();
    // a path line: UTF-8 when it reads as such (see file_names.h)
    s.dataPath = files::pathFromLine(read());
    s.lineColor = read();
    buffer.clear();
    s.lineWidth = read();
    buffer.clear();
    s.mode = read();
    s.autoUpdate = read();
    s.scale = read();
    return s;
}

files::ErrorCode writeSettingsFile(const std::string& path, const SettingsLines& s, int autoUpdate) {
    TextFile f;
    if (files::ErrorCode rc = f.open(path, TextFile::Mode::Output)) return rc;
    const std::string dataPathLine = files::lineOfPath(s.dataPath);
    for (const std::string* line : {&s.estimatorNumber, &s.estimatorName, &s.companyName, &s.telephone, &dataPathLine,
                                    &s.lineColor, &s.lineWidth, &s.mode})
        f.writeLine(*line);
    f.writeNumber(autoUpdate);
    f.writeLine(s.scale);
    for (int i = 0; i < 11; ++i) f.writeLine("");
    return f.close();
}

}  // namespace brevan
