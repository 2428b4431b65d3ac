#pragma once
// The twelve markups of a project: overhead, tax and markup for material,
// labour, bottom-line items and miscellaneous costs, each a decimal fraction
// as typed (0.10 is 10 %). "Markups.brevan" holds them, one a line, in the
// open project's folder, or in the data folder while none is open (that copy
// also serves a project that has none of its own yet). A markup that repeats
// another (the lines a short file lacks) shares its text.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/data_paths.h"
#include "common/shared_text.h"
#include "platform/files/error_codes.h"

namespace brevan::pricing {

enum Markup : std::size_t { MOH, MTX, MMU, LOH, LTX, LMU, BLOH, BLTX, BLMU, MIOH, MITX, MIMU, kMarkupCount };
using Markups = std::array<SharedText, kMarkupCount>;

// The file a save writes: the project's while one is open (project: its
// folder), else the data folder's.
std::string markupsPath(std::string_view dataPath, const std::optional<ProjectFolder>& project);

// A markups file as it is on disk, to tell whether the file a load read is
// still the one there, unchanged, without reading it again: one state of the
// same path is one version of the file, when it was "settled" (last written
// more than a second before it was looked at: a later write shows in its
// times). Size -1: no file.
struct MarkupsFileState {
    std::string path;
    std::uint64_t device = 0, inode = 0;
    long long size = -1;
    long long modified = 0, changed = 0;  // ns since 1970
    bool settled = false;
    bool operator==(const MarkupsFileState&) const = default;
};
// The state of the file loadMarkups reads now: the project's, when it has one.
MarkupsFileState markupsFileState(std::string_view dataPath, const std::optional<ProjectFolder>& project);

// Reads the project's file, or the data folder's when the project has none
// or none is open. False when neither could be opened: the markups stay as
// they were. A short file gives its last line to every markup after it (an
// empty file empties all twelve).
// `read`, when given, is set to the state of the file read.
bool loadMarkups(std::string_view dataPath, const std::optional<ProjectFolder>& project, Markups& markups,
                 MarkupsFileState* read = nullptr);
// The rates of a markups file from its bytes in memory, as loadMarkups reads them.
void parseMarkups(std::string_view bytes, Markups& markups);
[[nodiscard]] files::ErrorCode saveMarkups(std::string_view dataPath, const std::optional<ProjectFolder>& project,
                                           const Markups& markups);

}  // namespace brevan::pricing
