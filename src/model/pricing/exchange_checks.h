#pragma once
// The checks made before a system is carried between catalogues: the names
// an imported file brings must be able to become file names, and an export
// must not write over the catalogue's own file of the system.
#include <optional>
#include <string>
#include <string_view>

#include "model/pricing/system_file.h"

namespace brevan::pricing {

// Whether a name read from a file can become a file name as it is: a safe
// path component without the characters a name box drops (\ , " and /).
bool isUsableFileName(std::string_view name);

// The first name of a system read for import that cannot become a file
// name: the system's own, then each named material's in order (materials
// without a name are passed over). Nothing when every one can.
std::optional<std::string> unusableImportName(const SystemData& system);

// Whether an exchange file written to `target` would be the catalogue's own
// file of system `name`: the library's copy, or the open project's (project:
// its folder, none without one). Paths are compared as they resolve on disk,
// so a name in another letter case is the same file.
bool exportReplacesOwnFile(std::string_view dataPath, const std::optional<ProjectFolder>& project,
                           std::string_view name, std::string_view target);

}  // namespace brevan::pricing
