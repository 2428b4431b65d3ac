#pragma once
// A page's content stream read once for what it paints, so that a part of
// the page can be drawn from the content it needs: each path that is stroked
// or filled (not one that clips) is an item, and so is each run of text shown
// that ends its line (what follows does not depend on where it ends), with
// the box it can paint in the page's own space (points, before the page's
// box and rotation place it): the stroke's width and joins taken into
// account, and for text a generous em box of every character. Everything
// else (state, clipping, images, shadings, marked content) is kept whole, so
// a part drawn from the content culled to it shows the very pixels the whole
// content draws there.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brevan::viewer {

struct ContentBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool meets(const ContentBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

struct PageContent {
    struct Item {
        std::uint32_t begin = 0, end = 0;  // its bytes in the content
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::string_view content;
    std::shared_ptr<const std::string> kept;  // the content, when it is not the caller's
    std::vector<Item> items;                  // in the content's order
    std::size_t itemBytes = 0;
};

// Reads the content (which the caller keeps) for what it paints; text is
// culled only with text set (its fonts are simple and horizontal: no glyph
// draws far from its em box). False when the content holds what cannot be
// read safely so (inline images), or is larger than 4 GB: it is then to be
// drawn whole.
bool indexContent(std::string_view content, PageContent& out, bool text);

// The content less the items whose boxes miss the given box (page space):
// what draws the same pixels inside it.
std::string cullContent(const PageContent& page, const ContentBox& inside);
// The same as the pieces of the content it is made of, in order (nothing
// copied: they point into the content).
std::vector<std::string_view> cullPieces(const PageContent& page, const ContentBox& inside);

}  // namespace brevan::viewer
