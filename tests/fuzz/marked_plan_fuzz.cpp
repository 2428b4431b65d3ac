// A plan read by the viewer's document from a file, as a plan on disk is
// (a partial update at its end cut off, its objects read through the plan
// file source): its pages, their boxes and turns, and the marks saved in it
// earlier; then one mark more on each page, the last taken away, the plan
// saved as its marked copy and that read back. Each input is read once and
// its marked copy once by the save itself (twice when it is written whole):
// the files are written over from input to input.
#include <unistd.h>

#include "fuzz_support.h"
#include "platform/viewer/plan_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    static const bool made = [] {
        fuzz::resetScratch();
        return true;
    }();
    (void)made;
    const std::string onDisk = fuzz::scratch() + "fuzzed.pdf";
    const std::string out = fuzz::scratch() + "fuzzed-Marked.pdf";
    // The last input's marked copy goes: each save writes a new one rather
    // than reading another plan's copy first.
    ::unlink(out.c_str());
    fuzz::writeFile(onDisk, fuzz::asText(data, size));
    std::string error;
    viewer::PlanDocument doc;
    if (!doc.open(onDisk, error)) return 0;
    for (int p = 0; p < doc.pageCount() && p < 8; ++p) {
        const viewer::PageGeometry& g = doc.page(p);
        doc.addLine(p, g.toPdf({1, 1}), g.toPdf({g.shownWidth() / 2, g.shownHeight() / 2}), 0x0000FF, 2);
        doc.addCount(p, g.toPdf({3, 3}), 4, 0xFF0000);
    }
    doc.removeLastMark();
    // What was written reads back: a save that worked reads its copy again
    // (and holds the plan as read from there); a document that could not
    // read it would still hold the plan it read first.
    if (doc.saveAs(out, error)) CHECK(doc.path() == out);
    return 0;
}
