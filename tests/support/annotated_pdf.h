#pragma once
// A one-page plan (a letter page, 612 x 792 points, a grey square near its
// bottom-left corner) that carries annotations, as an architect's plan
// reaches an estimator: each annotation's dictionary as given, with its
// appearance (a form drawn over its /Rect) and the page it is on added.
#include <cstdio>
#include <string>
#include <vector>

#include "support/small_pdf.h"

namespace brevan::testing {

struct PlanAnnotation {
    // the dictionary's entries but /AP and /P, e.g. "/Type /Annot /Subtype
    // /Square /Rect [72 592 272 712] /NM (Cloud-1)"
    std::string entries;
    // the appearance's content and box ("" for none: the reader makes one)
    std::string appearance;
    std::string box;  // e.g. "[72 592 272 712]"
};

// A red cloud (a square's border 8 points wide), a yellow note beside it
// with a black rim, and a green dimension line under them, named like one
// of the program's marks but for its number (so no mark). In points from
// the page's top left (as a view shows it): the cloud's border runs round
// (76, 84)-(218, 146), the note fills (240, 80)-(280, 120), the line runs
// along y = 188 from x = 80 to 220. (Each in kMarkupPoints.)
inline std::vector<PlanAnnotation> architectsMarkup() {
    return {
        {"/Type /Annot /Subtype /Square /Rect [72 642 222 712] /C [1 0 0] /BS << /W 8 >> /F 4 /NM (Cloud-1) "
         "/Contents (Revise this wall)",
         "1 0 0 RG 8 w 76 646 142 62 re S\n", "[72 642 222 712]"},
        {"/Type /Annot /Subtype /Text /Rect [240 672 280 712] /C [1 0.85 0] /F 28 /NM (Note-1) /Name /Comment "
         "/Contents (Check the door width)",
         "1 0.85 0 rg 240 672 40 40 re f 0 0 0 RG 2 w 241 673 38 38 re S\n", "[240 672 280 712]"},
        {"/Type /Annot /Subtype /Line /Rect [76 598 224 610] /L [80 604 220 604] /C [0 0.6 0] /BS << /W 6 >> /F 4 "
         "/NM (Brevan-Mark-draft)",
         "0 0.6 0 RG 6 w 80 604 m 220 604 l S\n", "[76 598 224 610]"},
    };
}

// Where each of the markup's annotations shows its colour (points from the
// page's top left) and the colour's red, green and blue; and a point inside
// the cloud where the page is white.
struct MarkupPoint {
    double x, y;
    int red, green, blue;
};
inline constexpr MarkupPoint kMarkupPoints[] = {
    {76, 115, 255, 0, 0},       // the cloud's left side
    {147, 146, 255, 0, 0},      // its bottom
    {260, 100, 255, 217, 0},    // the note
    {150, 188, 0, 153, 0},      // the line
    {147, 115, 255, 255, 255},  // inside the cloud
};

// padding: bytes of comment in the page's content (a heavy page).
inline std::string annotatedPdf(const std::vector<PlanAnnotation>& annotations, std::size_t padding = 0) {
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // the annotations after the page and its content: appearance, annotation
    std::string refs;
    int next = 5;
    for (const PlanAnnotation& a : annotations) {
        if (!a.appearance.empty()) ++next;
        refs += std::to_string(next++) + " 0 R ";
    }
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [" + refs + "] >>");
    std::string content = "0.5 g 10 10 20 20 re f\n";
    if (padding > 0) content += '%' + std::string(padding, 'x') + '\n';
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    for (const PlanAnnotation& a : annotations) {
        std::string ap;
        if (!a.appearance.empty()) {
            object("<< /Type /XObject /Subtype /Form /BBox " + a.box + " /Length " +
                   std::to_string(a.appearance.size()) + " >>\nstream\n" + a.appearance + "endstream");
            ap = " /AP << /N " + std::to_string(offsets.size()) + " 0 R >>";
        }
        object("<< " + a.entries + ap + " /P 3 0 R >>");
    }
    appendXrefAndTrailer(out, offsets);
    return out;
}

}  // namespace brevan::testing
