#pragma once
// The twelve markups of a project: overhead, tax and markup for material,
// labour, bottom-line items and miscellaneous costs, each a decimal fraction
// as typed (0.10 is 10 %). "Markups.brevan" holds them, one a line, in the
// open project's folder, or in the data folder while none is open (that copy
// also serves a project that has none of its own yet).
#include <array>
#include <string>
#include <string_view>

#include "platform/files/error_codes.h"

namespace brevan::pricing {

enum Markup : std::size_t { MOH, MTX, MMU, LOH, LTX, LMU, BLOH, BLTX, BLMU, MIOH, MITX, MIMU, kMarkupCount };
using Markups = std::array<std::string, kMarkupCount>;

// The file a save writes: the project's while one is open, else the data folder's.
std::string markupsPath(std::string_view dataPath, std::string_view jobId);

// Reads the project's file, or the data folder's when the project has none
// or none is open. False when neither could be opened: the markups stay as
// they were. A short file gives its last line to every markup after it (an
// empty file empties all twelve).
bool loadMarkups(std::string_view dataPath, std::string_view jobId, Markups& markups);
[[nodiscard]] files::ErrorCode saveMarkups(std::string_view dataPath, std::string_view jobId, const Markups& markups);

}  // namespace brevan::pricing
