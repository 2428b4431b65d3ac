/*
 * Builds the paths of the area list and of each area's row file in the project folder, then reads,
 * changes and saves them through the shared list-file helpers. The list is read as name pairs and
 * an area's rows as trimmed lines.
 */
#include "model/takeoff/area_files.h"

#include "common/text.h"

namespace brevan::takeoff {

std::string areasListPath(const ProjectFolder& folder) { return projectFile(folder, "ATOs/Areas.brevan"); }

std::optional<std::string> areaFilePath(const ProjectFolder& folder, std::string_view area) {
    return projectChildFile(folder, "ATOs", area, ".ato");
}

ListLoad readAreasList(const ProjectFolder& folder) { return readListFile(areasListPath(folder), ListReading::Pairs); }

files::ListUpdate changeAreasList(const ProjectFolder& folder, const std::vector<std::string>& base,
                                  const std::vector<std::string>& mine) {
    return changeListFile(areasListPath(folder), ListReading::Pairs, base, mine);
}

ListLoad readAreaFile(const ProjectFolder& folder, std::string_view area) {
    return readListFile(areaFilePath(folder, area), ListReading::TrimmedLines);
}

std::vector<std::string> areaFileLines(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    // A row of only blanks is written as an empty line, so "   " becomes "" and reads back as the
    // blank entry in its place.
    for (const std::string& row : rows) lines.push_back(isBlank(row) ? std::string() : row);
    return lines;
}

ErrorCode saveAreaFile(const ProjectFolder& folder, std::string_view area, const std::vector<std::string>& rows) {
    return writeListFile(areaFilePath(folder, area), areaFileLines(rows));
}

}  // namespace brevan::takeoff
