// A page's content read for what it paints and culled to parts of the page,
// as a heavy page's bands are drawn: the bytes as the content (text culled
// too), and as a plan whose first page is cut and given the content culled.
// Culled to a box that holds everything, the content is all there.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/viewer/page_content.h"
#include "platform/viewer/page_cut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    const std::string bytes(fuzz::asText(data, size));
    viewer::PageContent page;
    if (viewer::indexContent(bytes, page, true)) {
        if (viewer::cullContent(page, {-1e30, -1e30, 1e30, 1e30}) != bytes) std::abort();
        for (const viewer::ContentBox box :
             {viewer::ContentBox{0, 0, 100, 100}, viewer::ContentBox{-50, 200, 600, 300}})
            if (viewer::cullContent(page, box).size() > bytes.size() + page.items.size()) std::abort();
    }
    viewer::PageCut cut;
    if (viewer::cutPage(bytes.data(), bytes.size(), 0, cut)) {
        const std::string culled = viewer::cullContent(cut.content, {0, 0, 100, 100});
        const std::string joined = bytes + cut.update(bytes.size(), culled);
        viewer::PageCut again;
        viewer::cutPage(joined.data(), joined.size(), 0, again);
    }
    return 0;
}
