#pragma once
// The project-manager file: the report shown, line by line, each followed by
// "False", for an outside project-manager program. It lies in the data
// folder itself as "<ID> <name>.brevan" and is replaced whole.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"

namespace brevan::reports {

// dataPath + "<ID> <name>.brevan"; nothing without a project (or for an
// identifier that cannot name a project). A separator or control character
// in the project's name becomes "-" in the file's name, so the file stays in
// the data folder whatever the name holds.
std::optional<std::string> projectManagerFilePath(std::string_view dataPath, std::string_view jobId,
                                                  std::string_view jobName);

// The file's lines: "<ID>          <name>", "False", then every report line
// after the title, each followed by "False".
std::vector<std::string> projectManagerFileLines(std::string_view jobId, std::string_view jobName,
                                                 const std::vector<std::string>& report);

[[nodiscard]] files::ErrorCode writeProjectManagerFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace brevan::reports
