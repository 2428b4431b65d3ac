#pragma once
// Small PDF plans made on the spot: pages of given sizes (points) and turns,
// each with a thin grey frame, written with a classic cross-reference table.
#include <cstdio>
#include <string>
#include <vector>

namespace brevan::testing {

struct SmallPage {
    double width = 612, height = 792;
    int rotate = 0;
    std::size_t padding = 0;  // bytes of comment in the page's content, for a larger plan
};

// The cross-reference table of the objects at `offsets` (object 1 the
// catalogue) and the trailer, appended to a PDF's objects.
inline void appendXrefAndTrailer(std::string& out, const std::vector<std::size_t>& offsets) {
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f\r\n";
    for (std::size_t o : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", o);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

inline std::string smallPdf(const std::vector<SmallPage>& pages) {
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const std::size_t n = pages.size();
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < n; ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
    for (std::size_t i = 0; i < n; ++i) {
        char box[128];
        std::snprintf(box, sizeof box, "[0 0 %d %d]", static_cast<int>(pages[i].width),
                      static_cast<int>(pages[i].height));
        object("<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(box) + " /Rotate " +
               std::to_string(pages[i].rotate) + " /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
        std::string content = "0.5 g 10 10 20 20 re f\n";
        if (pages[i].padding > 0) {
            content += '%';
            content.append(pages[i].padding, 'x');
            content += '\n';
        }
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    appendXrefAndTrailer(out, offsets);
    return out;
}

}  // namespace brevan::testing
