#pragma once
// The catalogue's material library: "Systems/<material>.mat" in the data
// folder, nine lines, the first nine items of a material record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"

namespace brevan::pricing {

inline constexpr std::size_t kMaterialFileLines = 9;

// Nothing for a name that cannot be a file name.
std::optional<std::string> materialPath(std::string_view dataPath, std::string_view name);

// The lines of a material file, at most nine (a short file gives fewer);
// nothing when it cannot be opened.
std::optional<std::vector<std::string>> readMaterialFile(const std::string& path);
// Writes nine lines (missing ones empty).
[[nodiscard]] files::ErrorCode writeMaterialFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace brevan::pricing
