/*
 * Builds paths and names under the data folder by plain concatenation, adding no separator, so
 * dataPath must already end in one. Project folders are built only after the identifier passes
 * isSafeName. Marked-copy names are built from the last path component alone.
 */
#include "common/data_paths.h"

#include "common/text.h"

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
        // Control bytes below 0x20 and DEL are refused. The unsigned cast keeps bytes above 127
        // (UTF-8) from comparing as negative, so they pass.
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string markedCopyName(std::string_view plan) {
    constexpr std::string_view pdf = ".PDF", marked = "-Marked";
    // When there is no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is the name; "dir/A.pdf" gives "A.pdf".
    std::string_view name = plan.substr(plan.find_last_of("/\\") + 1);
    while (endsWithIgnoringCase(name, pdf)) name.remove_suffix(pdf.size());
    while (name.ends_with(marked)) name.remove_suffix(marked.size());
    // Trace: "A.PDF-Marked.pdf" loses ".pdf" to give "A.PDF-Marked", then "-Marked" to give
    // "A.PDF", then this last ".PDF" to give "A", and the result is "A-Marked.pdf".
    if (endsWithIgnoringCase(name, pdf)) name.remove_suffix(pdf.size());
    // ".pdf" or "-Marked.pdf" alone leaves nothing.
    if (name.empty()) return {};
    std::string out(name);
    out += "-Marked.pdf";
    return out;
}

bool isMarkedCopyName(std::string_view name) {
    constexpr std::string_view pdf = ".pdf";
    if (!endsWithIgnoringCase(name, pdf)) return false;
    name.remove_suffix(pdf.size());
    return name.ends_with("-Marked");
}

std::optional<std::string> projectFolder(std::string_view dataPath, std::string_view jobId) {
    // The check comes before concatenation, so a ".." or "a/b" identifier never becomes a path.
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

// Example: ("07", "2612", 12) gives "07-2612012"; the sequence is padded to at least three digits.
std::string makeJobId(std::string_view estimatorNumber, std::string_view yearMonth, long long sequence) {
    std::string out(estimatorNumber);
    out += '-';
    out += yearMonth;
    out += sequenceText(sequence);
    return out;
}

}  // namespace brevan
