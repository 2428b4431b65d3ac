/*
 * Cuts a report's lines into numbered printed pages and builds the header line of each page.
 */
#include "model/reports/report_print.h"

namespace brevan::reports {

std::vector<PrintedPage> printedPages(const std::vector<std::string>& lines) {
    constexpr std::size_t kPageStep = 50;
    constexpr std::size_t kLookAhead = 10;
    std::vector<PrintedPage> pages;
    PrintedPage page;
    std::size_t i = 0;
    while (i < lines.size()) {
        page.lines.push_back(lines[i]);
        std::size_t next = i + 1;
        // A break falls after each line whose position is a nonzero multiple of 50. With no empty
        // line in the ten that follow, the page runs to position i+10 and the next page starts at
        // i+11. With an empty line at j, the next page starts at j+1.
        if (i > 0 && i % kPageStep == 0) {
            // Up to ten more lines; the first empty one ends the page and is
            // dropped (a position past the end counts as empty).
            next = i + kLookAhead + 1;
            for (std::size_t j = i + 1; j <= i + kLookAhead; ++j) {
                if (j >= lines.size() || lines[j].empty()) {
                    next = j + 1;
                    break;
                }
                page.lines.push_back(lines[j]);
            }
            const int number = page.number;
            pages.push_back(std::move(page));
            page = PrintedPage{};
            page.number = number + 1;
        }
        i = next;
    }
    if (!page.lines.empty()) pages.push_back(std::move(page));
    return pages;
}

std::string pageHeader(std::string_view jobId, std::string_view jobName, int page) {
    constexpr std::size_t kNameEnd = 90;
    std::string header(jobId);
    // A name of 90 or more characters follows the ID directly, with no blanks between.
    if (jobName.size() < kNameEnd) header.append(kNameEnd - jobName.size(), ' ');
    header += jobName;
    header += "     Page ";
    header += std::to_string(page);
    return header;
}

}  // namespace brevan::reports
