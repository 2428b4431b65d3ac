#pragma once
// A project's information file "JobNFO.brevan": the project's fields, the
// state of its plan in the plan window, and its notes, one value a line.
#include <array>
#include <optional>
#include <string>

#include "platform/files/error_codes.h"

namespace brevan {

struct ProjectInfo {
    std::string jobId, jobName, bidDate, addenda, phase, bidItems, inclusions, exclusions, architect;
    // The project's marked plan; "" when it has none, and then the plan
    // lines (page to scale) are not in the file.
    std::string planLocation;
    std::string pageText;  // "3/12"
    std::string zoomLevel;
    std::array<double, 3> scrollPositions{0, 0, 0};  // the plan view's three scroll bars
    std::string scale1, scale2, scaleUnit;
    // The notes as the file gives them back: every non-empty line, each
    // preceded by CR LF. Written whole: their own line breaks make the lines.
    std::string notes;
};

// Nothing when the file is missing or cannot be read. A line the file does
// not have reads as empty.
std::optional<ProjectInfo> readProjectInfo(const std::string& path);
[[nodiscard]] files::ErrorCode writeProjectInfo(const std::string& path, const ProjectInfo& info);

}  // namespace brevan
