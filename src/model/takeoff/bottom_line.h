#pragma once
// Bottom-line items: the project's "oItems.brevan" (one item line each:
// the name, blanks, the price as money text ending in column 30) and the
// data folder's known item names "Items.brevan".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/takeoff/takeoff_files.h"

namespace brevan::takeoff {

inline constexpr std::size_t kItemLineWidth = 30;
inline constexpr std::size_t kItemNameColumns = 20;

std::string knownItemsPath(std::string_view dataPath);
std::string projectItemsPath(const ProjectFolder& folder);

// The known names: each line with its outer blanks dropped (so a name
// stored with a leading blank comes back without it); a comma or a double
// quote stays part of its name. A missing file is an empty list.
ListLoad readKnownItems(std::string_view dataPath);
files::ListUpdate changeKnownItems(std::string_view dataPath, const std::vector<std::string>& base,
                                   const std::vector<std::string>& mine);
// The item lines as they were written, so their columns hold (also for an
// item without a name) and a comma in a name does not split its line.
ListLoad readProjectItems(const ProjectFolder& folder);
// This copy's one change to the item lines, applied to the lines on disk.
files::ListUpdate changeProjectItems(const ProjectFolder& folder, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine);

// A typed price as money text ("12.5" -> "12.50", letters -> "0.00").
std::string itemPriceText(std::string_view typed);
// The item line: the name (outer blanks dropped), blanks, the price text,
// 30 characters in all so the price ends in column 30. A price that does
// not fit there (more than 10 characters, or a long name beside it) still
// ends the line, after the name's 20 columns and at least one blank.
std::string itemLine(std::string_view name, std::string_view price);
// Columns 1-20 and 21 on, blanks trimmed.
std::string itemLineName(std::string_view line);
std::string itemLinePrice(std::string_view line);
// The first line whose name is the given name (outer blanks aside).
std::optional<std::size_t> findItemLine(const std::vector<std::string>& lines, std::string_view name);
// Puts an item line in place of the item's line, or at the end when it has
// none. Answers the index of the line.
std::size_t putItemLine(std::vector<std::string>& lines, std::string_view name, std::string_view price);

// A name not yet among the known names (exact comparison) is added at the
// end with a leading blank; answers whether it was added (then save).
bool addKnownItem(std::vector<std::string>& names, std::string_view name);

}  // namespace brevan::takeoff
