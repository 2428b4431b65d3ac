/*
 * Checks names and paths before import and export: a name must pass isSafeName and lack the
 * characters a name box drops, and an export target is compared with the catalogue's own system
 * paths after both are resolved on disk.
 */
#include "model/pricing/exchange_checks.h"

#include "common/data_paths.h"
#include "platform/files/paths.h"

namespace brevan::pricing {

bool isUsableFileName(std::string_view name) {
    return isSafeName(name) && name.find_first_of("\\,\"/") == std::string_view::npos;
}

std::optional<std::string> unusableImportName(const SystemData& system) {
    if (!isUsableFileName(system.name)) return system.name;
    for (const MaterialRecord& r : system.records)
        if (!r.name.empty() && !isUsableFileName(r.name)) return r.name;
    return std::nullopt;
}

bool exportReplacesOwnFile(std::string_view dataPath, const std::optional<ProjectFolder>& project,
                           std::string_view name, std::string_view target) {
    // The target is resolved once; each own path, the library's then the project's, is resolved
    // and compared, and a path the name cannot give (nullopt) is passed over.
    const std::string resolvedTarget = files::resolvePath(target);
    for (const std::optional<std::string>& own :
         {librarySystemPath(dataPath, name),
          project ? projectSystemPath(*project, name) : std::optional<std::string>()})
        if (own && files::resolvePath(*own) == resolvedTarget) return true;
    return false;
}

}  // namespace brevan::pricing
