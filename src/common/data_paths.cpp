#include "common/data_paths.h"

namespace brevan {

std::string dataFile(std::string_view dataPath, std::string_view relative) {
    std::string out(dataPath);
    out += relative;
    return out;
}

bool isSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::optional<std::string> projectFolder(std::string_view dataPath, std::string_view jobId) {
    if (!isSafeName(jobId)) return std::nullopt;
    std::string out(dataPath);
    out += "Projects/";
    out += jobId;
    return out;
}

std::optional<ProjectFolder> projectFolderOf(std::string_view dataPath, std::string_view jobId) {
    std::optional<std::string> folder = projectFolder(dataPath, jobId);
    if (!folder) return std::nullopt;
    return ProjectFolder{std::move(*folder)};
}

std::string sequenceText(long long sequence) {
    // The magnitude in unsigned arithmetic: the lowest long long has no positive twin.
    const unsigned long long magnitude =
        sequence < 0 ? 0ULL - static_cast<unsigned long long>(sequence) : static_cast<unsigned long long>(sequence);
    std::string digits = std::to_string(magnitude);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return sequence < 0 ? "-" + digits : digits;
}

std::string makeJobId(std::string_view estimatorNumber, std::string_view yearMonth, long long sequence) {
    std::string out(estimatorNumber);
    out += '-';
    out += yearMonth;
    out += sequenceText(sequence);
    return out;
}

}  // namespace brevan
