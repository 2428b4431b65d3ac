#pragma once
// The catalogue's pick lists, one entry a line, in the data folder:
// "Descriptions.brevan" (system names, also the catalogue's index),
// "Materials.brevan", "oUnits.brevan" (order-unit codes) and "Wages.brevan"
// (wage rates, written and never read back).
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"
#include "platform/files/list_change.h"

namespace brevan::pricing {

inline constexpr std::string_view kDescriptionsFile = "Descriptions.brevan";
inline constexpr std::string_view kMaterialsFile = "Materials.brevan";
inline constexpr std::string_view kOrderUnitsFile = "oUnits.brevan";
inline constexpr std::string_view kWagesFile = "Wages.brevan";

// A list file's entries; a missing or unreadable file is an empty list.
std::vector<std::string> readList(const std::string& path);
// The same from a list's bytes in memory.
std::vector<std::string> parseList(std::string_view bytes);
[[nodiscard]] files::ErrorCode writeList(const std::string& path, const std::vector<std::string>& entries);

// Another copy of the program may change these lists too: a save applies
// this copy's one change, from `base` (the list as this copy last read or
// wrote it) to `mine`, to the list as it is on disk, under the folder's lock
// (see files::updateSharedList). The system-name list is not written while
// its first entry is empty (the file keeps what it had; answers kOk); an
// empty list, after the last system was deleted, is written as an empty
// file.
files::ListUpdate changeList(const std::string& path, const std::vector<std::string>& base,
                             const std::vector<std::string>& mine);
files::ListUpdate changeDescriptions(const std::string& path, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine);

}  // namespace brevan::pricing
