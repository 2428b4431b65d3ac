#pragma once
// The words of a PDF with their boxes, as pdftotext -bbox (poppler-utils)
// lists them: each page's size and each word's box, in points from the
// page's top-left corner. The tool writes its numbers in the C form under
// any locale ("35.812"), and they are read so: a locale with a decimal
// comma would read 35.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace brevan::testing {

struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
};

struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
    // The first word of the page that is text, or nullptr.
    const PdfWord* word(std::string_view text) const {
        for (const PdfWord& w : words)
            if (w.text == text) return &w;
        return nullptr;
    }
};

// What a command line writes to its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// The number of the attribute name="..." of the tag that starts at `at`;
// NaN when there is none or it is no number, so that any check on it fails.
inline double attributeNumber(std::string_view html, std::size_t at, std::string_view name) {
    const std::size_t tagEnd = html.find('>', at);
    std::string key = " ";
    key.append(name).append("=\"");
    const std::size_t p = html.substr(0, tagEnd).find(key, at);
    if (p == std::string_view::npos) return std::nan("");
    const char* first = html.data() + p + key.size();
    double value = 0;
    const char* end = html.data() + html.size();
    const auto [last, ec] = std::from_chars(first, end, value);
    if (ec != std::errc() || last == end || *last != '"') return std::nan("");
    return value;
}

// The pages of a PDF with their words; none when pdftotext is missing or
// cannot read the file.
inline std::vector<PdfPage> pdfPages(const std::string& pdf) {
    const std::string html = commandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    std::vector<PdfPage> pages;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 6, "<page ") == 0) {
            pages.push_back(PdfPage{attributeNumber(html, at, "width"), attributeNumber(html, at, "height"), {}});
        } else if (html.compare(at, 6, "<word ") == 0 && !pages.empty()) {
            const std::size_t open = html.find('>', at) + 1;
            pages.back().words.push_back(PdfWord{html.substr(open, html.find('<', open) - open),
                                                 attributeNumber(html, at, "xMin"), attributeNumber(html, at, "yMin"),
                                                 attributeNumber(html, at, "xMax"), attributeNumber(html, at, "yMax")});
        }
    }
    return pages;
}

}  // namespace brevan::testing
