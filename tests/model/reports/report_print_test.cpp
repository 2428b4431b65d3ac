// Cutting a report into printed pages, and the page header.
#include "model/reports/report_print.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace brevan::reports {
namespace {

// The line at position i: "L" and its number.
std::string lineAt(std::size_t i) {
    std::string line = "L";
    line.append(std::to_string(i));
    return line;
}

// A report of n lines named by their positions, empty at the positions given.
std::vector<std::string> report(std::size_t n, const std::set<std::size_t>& empty = {}) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < n; ++i) lines.push_back(empty.count(i) ? std::string() : lineAt(i));
    return lines;
}

// The lines of positions from..to, skipping those given.
std::vector<std::string> positions(std::size_t from, std::size_t to, const std::set<std::size_t>& empty = {}) {
    std::vector<std::string> lines;
    for (std::size_t i = from; i <= to; ++i) lines.push_back(empty.count(i) ? std::string() : lineAt(i));
    return lines;
}

TEST(PrintedPages, BreakAfterEachFiftiethLineAndTheLookAhead) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::vector<std::string>> pages;
    };
    const std::vector<Case> cases = {
        {"empty report", {}, {}},
        {"50 lines fit one page", report(50), {positions(0, 49)}},
        // page 1 ends before the empty line 53, which is dropped; page 2 ends
        // after 100 and ten more (no empty line among them).
        {"120 lines, 53 empty", report(120, {53}), {positions(0, 52), positions(54, 110), positions(111, 119)}},
        {"51 to 60 full: ten more, then the next page", report(70), {positions(0, 60), positions(61, 69)}},
        {"an empty line right after 50 is dropped", report(60, {51}), {positions(0, 50), positions(52, 59)}},
        // Empty lines away from a break print as empty lines.
        {"empty lines before the break are printed",
         report(160, {10, 20}),
         {positions(0, 60, {10, 20}), positions(61, 110), positions(111, 159)}},
    };
    for (const Case& c : cases) {
        const std::vector<PrintedPage> pages = printedPages(c.lines);
        ASSERT_EQ(pages.size(), c.pages.size()) << c.what;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].number, static_cast<int>(p) + 1) << c.what;
            EXPECT_EQ(pages[p].lines, c.pages[p]) << c.what << ", page " << p + 1;
        }
    }
}

// A report ending within the ten lines after a break gets no page with a
// header alone.
TEST(PrintedPages, NoPageOfHeaderAlone) {
    for (std::size_t n : {51u, 52u, 55u, 60u, 61u}) {
        const std::vector<PrintedPage> pages = printedPages(report(n));
        ASSERT_EQ(pages.size(), 1u) << n;
        EXPECT_EQ(pages[0].lines, positions(0, n - 1)) << n;
    }
    EXPECT_EQ(printedPages(report(62)).size(), 2u);
}

TEST(PageHeader, NameEndsInAFixedColumn) {
    const std::string name(25, 'N');
    EXPECT_EQ(pageHeader("07-2503001", name, 1), "07-2503001" + std::string(65, ' ') + name + "     Page 1");
    EXPECT_EQ(pageHeader("07-2503001", "Mall", 12).find("Mall"), 96u);  // ends in column 100
    EXPECT_EQ(pageHeader("07-2503001", "Mall", 12).substr(100), "     Page 12");
    // A name longer than 90 columns follows the ID directly.
    EXPECT_EQ(pageHeader("ID", std::string(95, 'x'), 2), "ID" + std::string(95, 'x') + "     Page 2");
}

}  // namespace
}  // namespace brevan::reports
