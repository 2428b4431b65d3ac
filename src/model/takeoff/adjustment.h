#pragma once
// The price adjustment: one amount in whole dollars, kept in the project's
// "Adjustment.brevan" as one line.
#include <optional>
#include <string>
#include <string_view>

#include "model/takeoff/takeoff_files.h"

namespace brevan::takeoff {

std::string adjustmentPath(const ProjectFolder& folder);

struct AdjustmentLoad {
    std::optional<std::string> text;  // the stored amount, read as a field; none without a file
    ErrorCode code = files::kOk;
};
AdjustmentLoad readAdjustment(const ProjectFolder& folder);
// The same from the file's path (kBadFileName without one).
AdjustmentLoad readAdjustmentFile(const std::optional<std::string>& path);
// The same from the file's bytes in memory.
AdjustmentLoad parseAdjustment(std::string_view bytes);
[[nodiscard]] ErrorCode saveAdjustment(const ProjectFolder& folder, std::string_view text);

// A typed amount as stored: the leading number rounded half up to whole
// dollars ("249.5" -> "250", "-75.5" -> "-75"), held within the range of
// int; "0.00" when the number is 0 (empty, letters).
std::string adjustmentText(std::string_view typed);

}  // namespace brevan::takeoff
