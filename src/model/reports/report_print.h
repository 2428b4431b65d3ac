#pragma once
// A report as it goes to the printer: page after page, each under a header
// with the project's ID, its name and the page number. A page holds the
// report's lines up to the next position that is a whole multiple of 50,
// then up to ten more until the first empty line, which is dropped so the
// next page does not begin with a gap.
#include <string>
#include <string_view>
#include <vector>

namespace brevan::reports {

struct PrintedPage {
    int number = 1;
    std::vector<std::string> lines;  // the report's lines, as the report holds them
};

// The report's lines cut into pages. Every page holds at least one line: a
// report that ends just after a page break gets no page of header alone.
// An empty report gives no page.
std::vector<PrintedPage> printedPages(const std::vector<std::string>& lines);

// The header of a page: the ID, blanks up to column 90 + ID length for the
// name's end, the name, then "     Page " and the number.
std::string pageHeader(std::string_view jobId, std::string_view jobName, int page);

// Every line of a page is printed after this margin.
inline constexpr std::string_view kPrintMargin = "                    ";

}  // namespace brevan::reports
