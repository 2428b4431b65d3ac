#pragma once
// The project information report: the open project's fields as a labelled
// list, every value from column 26, the notes a line each.
#include <string>
#include <string_view>
#include <vector>

namespace brevan::reports {

inline constexpr std::string_view kProjectInformationTitle = "  Project Information";

struct ProjectFields {
    std::string jobId, jobName, bidDate, phase, addenda, inclusions, exclusions, architect;
    std::string notes;  // lines separated by CR LF
};

std::vector<std::string> projectInformationLines(const ProjectFields& fields);

}  // namespace brevan::reports
