/*
 * Builds the project information report as text lines. It writes the title and a blank line, then
 * each of the eight labelled fields with a blank line after it. The notes come last, split on CR
 * LF.
 */
#include "model/reports/project_information.h"

namespace brevan::reports {

std::vector<std::string> projectInformationLines(const ProjectFields& f) {
    std::vector<std::string> lines = {std::string(kProjectInformationTitle), ""};
    const std::pair<const char*, const std::string*> labelled[] = {
        {"  Project ID Number:     ", &f.jobId},      {"  Project Name           ", &f.jobName},
        {"  BidDate:               ", &f.bidDate},    {"  Phase Of Project:      ", &f.phase},
        {"  Addenda Received:      ", &f.addenda},    {"  Inclusions:            ", &f.inclusions},
        {"  Exclusions:            ", &f.exclusions}, {"  Architect:             ", &f.architect},
    };
    for (const auto& [label, value] : labelled) {
        lines.push_back(label + *value);
        lines.emplace_back();
    }
    // The notes: the first of several lines beside the label, every further
    // one (and a single line) under it from column 26.
    const std::string label = "      Notes:             ";
    // Twenty-five blanks match the label width, so note text starts at column 26 like the field
    // values.
    const std::string indent(25, ' ');
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // The notes are cut at each CR LF: "a\r\nb" gives "a" and "b". Empty notes still give one
    // empty piece.
    for (std::size_t at = f.notes.find("\r\n"); at != std::string::npos; at = f.notes.find("\r\n", from)) {
        pieces.push_back(f.notes.substr(from, at - from));
        from = at + 2;
    }
    pieces.push_back(f.notes.substr(from));
    // A single line goes under the label, not beside it: "Call first" gives the bare label, then
    // the indented text.
    if (pieces.size() == 1) {
        lines.push_back(label);
        lines.push_back(indent + pieces[0]);
    } else {
        lines.push_back(label + pieces[0]);
        for (std::size_t i = 1; i < pieces.size(); ++i) lines.push_back(indent + pieces[i]);
    }
    return lines;
}

}  // namespace brevan::reports
