#pragma once
// "Settings.brevan" in the program folder: one value a line, 21 lines.
#include <optional>
#include <string>

#include "platform/files/error_codes.h"

namespace brevan {

// The values of the file as the loader takes them: lines are read through
// one buffer, and a line past the end leaves the buffer as it was (so a short
// file repeats its last line), except that the buffer is emptied before the
// data path, the line width and the window mode.
struct SettingsLines {
    std::string estimatorNumber, estimatorName, companyName, telephone;
    std::string dataPath;
    std::string lineColor;
    std::string lineWidth;
    std::string mode;        // "1", "2" or ""
    std::string autoUpdate;  // written as a number: " 1 "
    std::string scale;       // "3" U.S., "4" metric, or ""
};

// Nothing when the file is missing or cannot be opened.
std::optional<SettingsLines> readSettingsFile(const std::string& path);
// Writes the ten values (the report option as a number) and eleven empty lines.
[[nodiscard]] files::ErrorCode writeSettingsFile(const std::string& path, const SettingsLines& lines, int autoUpdate);

}  // namespace brevan
