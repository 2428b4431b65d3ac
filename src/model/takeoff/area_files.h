#pragma once
// The takeoff by areas' files in the project's "ATOs" folder: the area list
// "ATOs/Areas.brevan" (each name followed by the line "True"; not the
// data folder's surface names of the same file name) and one file of area
// rows per area, "ATOs/<area>.ato".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/takeoff/takeoff_files.h"

namespace brevan::takeoff {

std::string areasListPath(const ProjectFolder& folder);
std::optional<std::string> areaFilePath(const ProjectFolder& folder, std::string_view area);

// The areas, the first line of each pair (a file of an odd number of
// lines still gives its last name). Missing file or folder: empty.
ListLoad readAreasList(const ProjectFolder& folder);
// This copy's one change to the area list, applied to the list on disk
// (see changeListFile).
files::ListUpdate changeAreasList(const ProjectFolder& folder, const std::vector<std::string>& base,
                                  const std::vector<std::string>& mine);

// The rows of an area, one per line with its outer blanks dropped; an
// empty line is a blank entry in its place. A whole line is one row, even
// when a system name holds a comma or a double quote.
ListLoad readAreaFile(const ProjectFolder& folder, std::string_view area);
// One line per row, a blank row as an empty line.
std::vector<std::string> areaFileLines(const std::vector<std::string>& rows);
[[nodiscard]] ErrorCode saveAreaFile(const ProjectFolder& folder, std::string_view area,
                                     const std::vector<std::string>& rows);

}  // namespace brevan::takeoff
