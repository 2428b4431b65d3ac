/*
 * Gives the project-manager file its path, lines and write. The path comes from the job identifier
 * and a cleaned job name, and there is none without a usable identifier. The lines pair each
 * report line after the title with "False", and the write sends them out one by one.
 */
#include "model/reports/project_manager_file.h"

#include "common/data_paths.h"
#include "platform/files/text_file.h"

namespace brevan::reports {

std::optional<std::string> projectManagerFilePath(std::string_view dataPath, std::string_view jobId,
                                                  std::string_view jobName) {
    // An empty or unsafe identifier gives no path, so nothing is written.
    if (jobId.empty() || !isSafeName(jobId)) return std::nullopt;
    std::string name(jobId);
    name += ' ';
    for (char c : jobName) {
        const auto u = static_cast<unsigned char>(c);
        // Slashes, backslashes and control characters become "-": "Main/West" -> "Main-West".
        name += (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) ? '-' : c;
    }
    name += ".brevan";
    return dataFile(dataPath, name);
}

std::vector<std::string> projectManagerFileLines(std::string_view jobId, std::string_view jobName,
                                                 const std::vector<std::string>& report) {
    std::vector<std::string> lines;
    lines.push_back(std::string(jobId) + std::string(10, ' ') + std::string(jobName));
    lines.emplace_back("False");
    // Index 0, the report's title, is left out; the header line stands in its place.
    for (std::size_t i = 1; i < report.size(); ++i) {
        lines.push_back(report[i]);
        lines.emplace_back("False");
    }
    return lines;
}

files::ErrorCode writeProjectManagerFile(const std::string& path, const std::vector<std::string>& lines) {
    files::TextFile f;
    if (files::ErrorCode rc = f.open(path, files::TextFile::Mode::Output)) return rc;
    for (const std::string& line : lines)
        if (files::ErrorCode rc = f.writeLine(line)) {
            (void)f.close();
            return rc;
        }
    // A failure while closing is returned as well.
    return f.close();
}

}  // namespace brevan::reports
