#pragma once
// The catalogue's pick lists, one entry a line, in the data folder:
// "Descriptions.brevan" (system names, also the catalogue's index),
// "Materials.brevan", "oUnits.brevan" (order-unit codes) and "Wages.brevan"
// (wage rates, written and never read back).
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"

namespace brevan::pricing {

inline constexpr std::string_view kDescriptionsFile = "Descriptions.brevan";
inline constexpr std::string_view kMaterialsFile = "Materials.brevan";
inline constexpr std::string_view kOrderUnitsFile = "oUnits.brevan";
inline constexpr std::string_view kWagesFile = "Wages.brevan";

// A list file's entries; a missing or unreadable file is an empty list.
std::vector<std::string> readList(const std::string& path);
[[nodiscard]] files::ErrorCode writeList(const std::string& path, const std::vector<std::string>& entries);

// The system-name list is not written while its first entry is empty (the
// file keeps what it had; answers kOk); an empty list, after the last
// system was deleted, is written as an empty file.
[[nodiscard]] files::ErrorCode writeDescriptions(const std::string& path, const std::vector<std::string>& names);

}  // namespace brevan::pricing
