// A plan read by the viewer's document: its pages, their boxes and turns,
// and the marks saved in it earlier; then one mark more on each page, the
// last taken away, the plan saved and read back. The same bytes are also
// read from a file, as a plan on disk is (a partial update at its end cut
// off, its objects read through the plan file source).
#include <fstream>

#include "fuzz_support.h"
#include "platform/viewer/plan_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::resetScratch();
    std::string error;
    {
        const std::string onDisk = fuzz::scratch() + "fuzzed.pdf";
        std::ofstream(onDisk, std::ios::binary) << fuzz::asText(data, size);
        viewer::PlanDocument fromFile;
        fromFile.open(onDisk, error);
    }
    viewer::PlanDocument doc;
    if (!doc.openBytes(fuzz::asText(data, size), "fuzzed.pdf", error)) return 0;
    for (int p = 0; p < doc.pageCount() && p < 8; ++p) {
        const viewer::PageGeometry& g = doc.page(p);
        doc.addLine(p, g.toPdf({1, 1}), g.toPdf({g.shownWidth() / 2, g.shownHeight() / 2}), 0x0000FF, 2);
        doc.addCount(p, g.toPdf({3, 3}), 4, 0xFF0000);
    }
    doc.removeLastMark();
    const std::string out = fuzz::scratch() + "fuzzed-Marked.pdf";
    if (doc.saveAs(out, error)) {
        viewer::PlanDocument again;
        CHECK(again.open(out, error));  // what was written reads back
    }
    return 0;
}
