#pragma once
// The catalogue's material library: "Systems/<material>.mat" in the data
// folder, nine lines, the first nine lines of a material record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"
#include "model/pricing/system_file.h"

namespace brevan::pricing {

inline constexpr std::size_t kMaterialFileLines = 9;

// Nothing for a name that cannot be a file name.
std::optional<std::string> materialPath(std::string_view dataPath, std::string_view name);

// The record a material file holds: its first nine fields, `lines` saying
// how many lines the file held (at most nine; a short file gives fewer);
// nothing when it cannot be opened.
std::optional<MaterialRecord> readMaterialFile(const std::string& path);
// The nine lines of a record in a material file ...
std::vector<std::string> materialFileLines(const MaterialRecord& record);
// ... written.
[[nodiscard]] files::ErrorCode writeMaterialFile(const std::string& path, const MaterialRecord& record);

}  // namespace brevan::pricing
