#include "common/data_paths.h"

namespace brevan {

std::string dataFile(std::string_view dataPath, std::string_view relative) {
    std::string out(dataPath);
    out += relative;
    return out;
}

std::string projectFolder(std::string_view dataPath, std::string_view jobId) {
    std::string out(dataPath);
    out += "Projects/";
    out += jobId;
    return out;
}

std::string sequenceText(long long sequence) {
    std::string digits = std::to_string(sequence < 0 ? -sequence : sequence);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return sequence < 0 ? "-" + digits : digits;
}

std::string makeJobId(std::string_view estimatorNumber, std::string_view yearMonth,
                      long long sequence) {
    std::string out(estimatorNumber);
    out += '-';
    out += yearMonth;
    out += sequenceText(sequence);
    return out;
}

bool isJobIdShape(std::string_view text) {
    if (text.size() != kJobIdLength || text[2] != '-') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 2) continue;
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

}  // namespace brevan
