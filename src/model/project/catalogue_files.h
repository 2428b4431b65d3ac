#pragma once
// The catalogue's files as the open project has them: its copies of the
// systems and its markups, else the data folder's. The document holds it
// (openProject().catalogueFiles()); the catalogue's observers are told by
// the catalogue (pricing::Catalogue), not here.
#include <optional>
#include <string>
#include <string_view>

#include "model/pricing/markups.h"
#include "model/pricing/system_file.h"
#include "model/project/project_notices.h"
#include "model/takeoff/system_lookup.h"

namespace brevan::project {

class Document;

class CatalogueFiles {
public:
    explicit CatalogueFiles(const Document& document) : document_(document) {}
    CatalogueFiles(const CatalogueFiles&) = delete;
    CatalogueFiles& operator=(const CatalogueFiles&) = delete;

    // The system of that name as the catalogue finds it: the open project's
    // copy, else the library's. Nothing for a new system.
    std::optional<pricing::SystemData> loadSystem(std::string_view name) const;
    // The file the catalogue reads the system from: the open project's copy
    // with one open, else the library's; nothing for a name (or identifier)
    // that cannot stand in a path.
    std::optional<std::string> systemPath(std::string_view name) const;
    // Writes the library copy and, with a project open, the project copy.
    // A project whose identifier cannot name a folder writes neither (bad
    // name).
    pricing::SaveOutcome saveSystem(pricing::SystemData& system);
    // Deletes the file systemPath names, where there is one.
    void deleteSystem(std::string_view name);
    // The system of the takeoff windows: the project's copy, made from the
    // library's on first use (kBadFileName with no project or an identifier
    // that cannot name a folder).
    takeoff::SystemLoad loadTakeoffSystem(std::string_view name);
    // The twelve markups: the open project's file, else the data folder's
    // (see pricing::loadMarkups); the state of the file a load reads now.
    bool loadMarkups(pricing::Markups& markups, pricing::MarkupsFileState* read = nullptr) const;
    pricing::MarkupsFileState markupsFileState() const;
    // Writes the open project's file, else (no project open) the data
    // folder's; the path is the file written or tried. A project whose
    // identifier cannot name a folder writes neither (kBadFileName).
    Saved saveMarkups(const pricing::Markups& markups);
    // Whether an exchange file written to target would be the catalogue's
    // own file of the system (the library's or the open project's).
    bool exportReplacesOwnFile(std::string_view name, std::string_view target) const;

private:
    const Document& document_;
};

}  // namespace brevan::project
