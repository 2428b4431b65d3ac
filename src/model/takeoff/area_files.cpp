#include "model/takeoff/area_files.h"

#include "common/text.h"

namespace brevan::takeoff {

std::string areasListPath(const ProjectFolder& folder) { return projectFile(folder, "ATOs/Areas.brevan"); }

std::optional<std::string> areaFilePath(const ProjectFolder& folder, std::string_view area) {
    return projectChildFile(folder, "ATOs", area, ".ato");
}

std::optional<std::string> areasListPath(std::string_view dataPath, std::string_view jobId) {
    std::optional<ProjectFolder> folder = projectFolderOf(dataPath, jobId);
    if (!folder) return std::nullopt;
    return areasListPath(*folder);
}

std::optional<std::string> areaFilePath(std::string_view dataPath, std::string_view jobId, std::string_view area) {
    std::optional<ProjectFolder> folder = projectFolderOf(dataPath, jobId);
    if (!folder) return std::nullopt;
    return areaFilePath(*folder, area);
}

ListLoad readAreasList(std::string_view dataPath, std::string_view jobId) {
    return readListFile(areasListPath(dataPath, jobId), ListReading::Pairs);
}

ErrorCode saveAreasList(std::string_view dataPath, std::string_view jobId, const std::vector<std::string>& areas) {
    return writePairFile(areasListPath(dataPath, jobId), areas);
}

files::ListUpdate changeAreasList(std::string_view dataPath, std::string_view jobId,
                                  const std::vector<std::string>& base, const std::vector<std::string>& mine) {
    return changeListFile(areasListPath(dataPath, jobId), ListReading::Pairs, base, mine);
}

ListLoad readAreaFile(std::string_view dataPath, std::string_view jobId, std::string_view area) {
    return readListFile(areaFilePath(dataPath, jobId, area), ListReading::TrimmedLines);
}

std::vector<std::string> areaFileLines(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const std::string& row : rows) lines.push_back(isBlank(row) ? std::string() : row);
    return lines;
}

ErrorCode saveAreaFile(std::string_view dataPath, std::string_view jobId, std::string_view area,
                       const std::vector<std::string>& rows) {
    return writeListFile(areaFilePath(dataPath, jobId, area), areaFileLines(rows));
}

}  // namespace brevan::takeoff
