// The catalogue's files of the open project: its copies of the systems and
// its markups, else the data folder's.
#include "model/project/catalogue_files.h"

#include <optional>

#include "model/pricing/exchange_checks.h"
#include "model/project/project_document.h"
#include "platform/files/paths.h"

namespace brevan::project {

// Both folders are passed on, and pricing::loadSystem chooses between the project's copy and the
// library's.
std::optional<pricing::SystemData> CatalogueFiles::loadSystem(std::string_view name) const {
    return pricing::loadSystem(document_.dataFolder(), document_.projectFolder(), name);
}

// With no project open, the library's path is returned. An open project whose folder cannot be
// named gives nothing rather than falling back to the library, so deleteSystem then removes no
// file.
std::optional<std::string> CatalogueFiles::systemPath(std::string_view name) const {
    if (!document_.isOpen()) return pricing::librarySystemPath(document_.dataFolder(), name);
    const std::optional<ProjectFolder> project = document_.projectFolder();
    return project ? pricing::projectSystemPath(*project, name) : std::nullopt;
}

// An open project without a usable folder answers SaveOutcome{true, {}} without writing, but only
// for a named system; an unnamed one still reaches pricing::saveSystem. With no project open,
// project is empty and only the library copy is written.
pricing::SaveOutcome CatalogueFiles::saveSystem(pricing::SystemData& system) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    if (document_.isOpen() && !project && !system.name.empty()) return pricing::SaveOutcome{true, {}};
    return pricing::saveSystem(document_.dataFolder(), project, system);
}

// The deletion's result is discarded; a path that cannot be built deletes nothing.
void CatalogueFiles::deleteSystem(std::string_view name) {
    if (const std::optional<std::string> path = systemPath(name)) (void)files::deleteFile(*path);
}

// Without a project folder, the answer is a default SystemLoad whose only set field is the code
// kBadFileName.
takeoff::SystemLoad CatalogueFiles::loadTakeoffSystem(std::string_view name) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    if (!project) {
        takeoff::SystemLoad none;
        none.code = files::kBadFileName;
        return none;
    }
    return takeoff::loadTakeoffSystem(document_.dataFolder(), *project, name);
}

bool CatalogueFiles::loadMarkups(pricing::Markups& markups, pricing::MarkupsFileState* read) const {
    return pricing::loadMarkups(document_.dataFolder(), document_.projectFolder(), markups, read);
}

pricing::MarkupsFileState CatalogueFiles::markupsFileState() const {
    return pricing::markupsFileState(document_.dataFolder(), document_.projectFolder());
}

// An open project whose folder cannot be named answers kBadFileName with the message path of
// "Markups.brevan", and writes nothing. Otherwise the path reported is built from the same folders
// the save used.
Saved CatalogueFiles::saveMarkups(const pricing::Markups& markups) {
    const std::optional<ProjectFolder> project = document_.projectFolder();
    if (document_.isOpen() && !project) return Saved{files::kBadFileName, document_.messagePath("Markups.brevan")};
    const ErrorCode rc = pricing::saveMarkups(document_.dataFolder(), project, markups);
    return Saved{rc, pricing::markupsPath(document_.dataFolder(), project)};
}

// This only forwards; whether the target is the library's file or the open project's is decided in
// pricing::exportReplacesOwnFile.
bool CatalogueFiles::exportReplacesOwnFile(std::string_view name, std::string_view target) const {
    return pricing::exportReplacesOwnFile(document_.dataFolder(), document_.projectFolder(), name, target);
}

}  // namespace brevan::project
