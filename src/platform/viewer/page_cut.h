#pragma once
// A page of a plan drawn from content of our choosing: the page's content
// read once (see page_content.h), and an update to append to the plan's
// bytes that gives the page other content (an incremental update, as a
// save appends: the plan itself is never changed). A reader of the plan with
// the update draws the page from that content, with the page's own
// resources, boxes and everything else.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/viewer/page_content.h"

namespace brevan::viewer {

struct PageCut {
    PageContent content;
    // where the page is drawn from: its crop box (within its media box), in
    // the page's own space
    ContentBox box;
    // the update's parts (see update())
    long long pageObject = 0, pageGeneration = 0, nextObject = 0, previousXref = 0;
    std::string pageDictionary;  // the page's keys but its content
    std::string root;            // the catalog's reference

    // The bytes to append to the plan (planSize bytes long) for the page to
    // have the content given.
    std::string update(std::size_t planSize, std::string_view newContent) const;
    // The same in three parts, the content left out: what goes before the
    // content (contentSize bytes of it) and what goes after.
    std::string updateHead(std::size_t contentSize) const;
    std::string updateTail(std::size_t planSize, std::size_t headSize, std::size_t contentSize) const;
};

// Reads page (from 0) of the plan, whose bytes the caller keeps as long as
// the cut (an unfiltered content stream is read where it lies); false when it
// cannot be cut so: a plan encrypted or read only with repairs, a page turned
// or scaled, content that cannot be read for what it paints.
bool cutPage(const char* data, std::size_t size, int page, PageCut& out);

}  // namespace brevan::viewer
