#include "model/pricing/markups.h"

#include <optional>

#include "common/data_paths.h"
#include "platform/files/text_file.h"

namespace brevan::pricing {

using files::TextFile;

namespace {
std::optional<std::string> projectMarkups(std::string_view dataPath, std::string_view jobId) {
    if (jobId.empty()) return std::nullopt;
    std::optional<std::string> folder = projectFolder(dataPath, jobId);
    if (!folder) return std::nullopt;
    return *folder + "/Markups.brevan";
}
}  // namespace

std::string markupsPath(std::string_view dataPath, std::string_view jobId) {
    std::optional<std::string> project = projectMarkups(dataPath, jobId);
    return project ? *project : dataFile(dataPath, "Markups.brevan");
}

bool loadMarkups(std::string_view dataPath, std::string_view jobId, Markups& markups) {
    TextFile f;
    std::optional<std::string> project = projectMarkups(dataPath, jobId);
    if ((!project || f.open(*project, TextFile::Mode::Input) != files::kOk) &&
        f.open(dataFile(dataPath, "Markups.brevan"), TextFile::Mode::Input) != files::kOk)
        return false;
    // One buffer for the twelve lines: a line past the end leaves it as it was.
    std::string buffer, line;
    for (std::string& markup : markups) {
        if (f.readLine(line) == files::kOk) buffer = line;
        markup = buffer;
    }
    return true;
}

files::ErrorCode saveMarkups(std::string_view dataPath, std::string_view jobId, const Markups& markups) {
    TextFile f;
    if (files::ErrorCode rc = f.open(markupsPath(dataPath, jobId), TextFile::Mode::Output)) return rc;
    for (const std::string& markup : markups) f.writeLine(markup);
    return f.close();
}

}  // namespace brevan::pricing
