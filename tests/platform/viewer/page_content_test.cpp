// A page's content read for what it paints and culled to a part of the page,
// and the update that gives a page of a plan other content.
#include "platform/viewer/page_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/viewer/page_cut.h"
#include "support/small_pdf.h"

namespace brevan::viewer {
namespace {

// Tells whether a fragment appears anywhere in the culled text, so the cases check fragments
// rather than whole outputs.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What a part of the page is drawn from: the paths and lines of text that
// can paint in it, and all the rest (state, clipping, text still needed).
TEST(PageContent, CulledToABoxKeepsWhatCanPaintInItAndAllTheState) {
    // Each case holds one content stream, whether its text is indexed line by line, the box to
    // cull to, and the fragments that must and must not survive.
    struct Case {
        const char* what;
        std::string content;
        // With text false, text is left whole: the case whose (FAR) lies far outside the box still
        // keeps it.
        bool text;
        ContentBox box;
        std::vector<std::string> kept, dropped;
    };
    const ContentBox lowerLeft{0, 0, 100, 100};
    const std::vector<Case> cases = {
        {"paths in and out of the box",
         "0 G 1 w 10 10 m 50 50 l S 500 500 m 600 600 l S 0.5 g 20 20 30 30 re f 300 300 10 10 re f",
         false,
         lowerLeft,
         {"0 G 1 w", "10 10 m 50 50 l S", "20 20 30 30 re f"},
         {"500 500 m", "300 300 10 10 re f"}},
        {"a path reaching in from outside by a corner",
         "150 150 m 90 90 l 150 90 l f",
         false,
         lowerLeft,
         {"150 150 m 90 90 l 150 90 l f"},
         {}},
        {"a stroke wide enough to reach in",
         "40 w 2 M 120 50 m 200 50 l S 1 w 120 50 m 200 50 l S",
         false,
         lowerLeft,
         {"40 w 2 M 120 50 m 200 50 l S"},
         {"1 w 120 50 m 200 50 l S"}},
        {"a path moved into the box and one moved out, state restored",
         "q 1 0 0 1 -500 -500 cm 510 510 m 520 520 l S Q q 1 0 0 1 500 500 cm 10 10 m 20 20 l S Q 30 30 m 40 40 l S",
         false,
         lowerLeft,
         {"510 510 m 520 520 l S", "500 500 cm", "30 30 m 40 40 l S"},
         {"10 10 m 20 20 l S"}},
        {"a scaled page",
         "0.1 0 0 0.1 0 0 cm 900 900 m 950 950 l S 1100 1100 m 1200 1200 l S",
         false,
         lowerLeft,
         {"900 900 m"},
         {"1100 1100 m"}},
        {"clipping paths are state",
         "500 500 100 100 re W n 500 500 m 600 600 l S",
         false,
         lowerLeft,
         {"500 500 100 100 re W n"},
         {"500 500 m 600 600 l S"}},
        {"after an extended state a stroke's reach is unknown",
         "/G1 gs 500 500 m 600 600 l S 500 500 10 10 re f",
         false,
         lowerLeft,
         {"500 500 m 600 600 l S"},
         {"500 500 10 10 re f"}},
        {"text is kept whole unless its fonts allow",
         "BT /F1 10 Tf 500 500 Td (FAR) Tj ET",
         false,
         lowerLeft,
         {"(FAR) Tj"},
         {}},
        {"lines of text out of the box",
         "BT /F1 10 Tf 20 20 Td (NEAR) Tj 0 500 Td (FAR) Tj 1 0 0 1 700 20 Tm (AWAY) Tj ET 5 5 m 6 6 l S",
         true,
         lowerLeft,
         {"BT /F1 10 Tf 20 20 Td (NEAR) Tj", "0 500 Td", "1 0 0 1 700 20 Tm", "ET", "5 5 m 6 6 l S"},
         {"(FAR) Tj", "(AWAY) Tj"}},
        {"text that the next text follows on its line",
         "BT /F1 10 Tf 500 500 Td (FIRST) Tj (SECOND) Tj [(THIRD) -200 (X)] TJ ET",
         true,
         lowerLeft,
         {"(FIRST) Tj", "(SECOND) Tj"},
         {"[(THIRD) -200 (X)] TJ"}},
        {"text that moves to a new line as it shows stays",
         "BT /F1 10 Tf 12 TL 500 500 Td (A) Tj (B) ' 1 2 (C) \" ET",
         true,
         lowerLeft,
         {"(B) '", "1 2 (C) \""},
         {"(A) Tj"}},
        {"a long line of text reaching the box from its left",
         "BT /F1 10 Tf -300 50 Td (ABCDEFGHIJKLMNOPQRSTUVWXYZ) Tj ET",
         true,
         lowerLeft,
         {"(ABCDEFGHIJKLMNOPQRSTUVWXYZ) Tj"},
         {}},
        {"text that text which clips follows stays",
         "BT /F1 10 Tf 500 500 Td (FIRST) Tj 7 Tr (CLIP) Tj 0 Tr ET",
         true,
         lowerLeft,
         {"(FIRST) Tj", "(CLIP) Tj"},
         {}},
        {"text that clips stays", "BT /F1 10 Tf 7 Tr 500 500 Td (CLIP) Tj ET", true, lowerLeft, {"(CLIP) Tj"}, {}},
        {"strings with parentheses and comments",
         "(a\\)b) pop % 10 10 m\n500 500 m 600 600 l S <41> pop",
         false,
         lowerLeft,
         {"(a\\)b) pop", "<41> pop"},
         {"500 500 m"}},
    };
    for (const Case& c : cases) {
        PageContent page;
        // indexContent returns false on content it cannot read; every case here must read.
        ASSERT_TRUE(indexContent(c.content, page, c.text)) << c.what;
        const std::string culled = cullContent(page, c.box);
        for (const std::string& k : c.kept) EXPECT_TRUE(holds(culled, k)) << c.what << ": " << k << " in " << culled;
        for (const std::string& d : c.dropped)
            EXPECT_FALSE(holds(culled, d)) << c.what << ": " << d << " in " << culled;
        // culled to a box that holds everything, it is all there
        const std::string all = cullContent(page, ContentBox{-1e6, -1e6, 1e6, 1e6});
        EXPECT_EQ(all, c.content) << c.what;
    }
}

// An inline image holding raw binary data, and a cm given a name instead of six numbers, are both
// refused by indexContent. Per the test's name, the page is then drawn whole.
TEST(PageContent, ContentThatCannotBeReadSoIsDrawnWhole) {
    for (const std::string& content : {std::string("BI /W 1 /H 1 /BPC 8 /CS /G ID \xff EI 10 10 m 20 20 l S"),
                                       std::string("/M cm 10 10 m 20 20 l S")}) {
        PageContent page;
        EXPECT_FALSE(indexContent(content, page, true)) << content;
    }
}

// The page's content read back from the plan with its update is the new
// content; its other pages and its own keys are as they were.
TEST(PageCut, AnUpdateGivesThePageOtherContentAndLeavesTheRest) {
    // Each page is given as width, height and turn; the second page is 792 wide and 612 high,
    // unturned.
    const std::string plan = testing::smallPdf({{612, 792, 0}, {792, 612, 0}});
    PageCut first, second;
    // cutPage reads one page, chosen by zero-based index, into a PageCut: its box, its content and
    // the indexed items of that content.
    ASSERT_TRUE(cutPage(plan.data(), plan.size(), 0, first));
    ASSERT_TRUE(cutPage(plan.data(), plan.size(), 1, second));
    EXPECT_EQ(first.box.x1, 612);
    EXPECT_EQ(first.box.y1, 792);
    EXPECT_EQ(std::string(first.content.content), "0.5 g 10 10 20 20 re f\n");
    ASSERT_EQ(first.content.items.size(), 1u);
    const std::string other = "1 0 0 RG 5 w 100 100 m 200 200 l S";
    // update is given the offset where its bytes will begin, which is the length of the file they
    // follow, and returns those bytes to be appended; the plan's own bytes stay untouched.
    const std::string joined = plan + first.update(plan.size(), other);
    PageCut again, secondAgain;
    ASSERT_TRUE(cutPage(joined.data(), joined.size(), 0, again));
    EXPECT_EQ(std::string(again.content.content), other);
    EXPECT_EQ(again.box.x1, 612);
    // The other page's content and each page's box come back as they were.
    ASSERT_TRUE(cutPage(joined.data(), joined.size(), 1, secondAgain));
    EXPECT_EQ(std::string(secondAgain.content.content), std::string(second.content.content));
    EXPECT_EQ(secondAgain.box.x1, 792);
    // and once more on top of that update
    const std::string twice = joined + again.update(joined.size(), "0 g 1 1 2 2 re f");
    ASSERT_TRUE(cutPage(twice.data(), twice.size(), 0, again));
    EXPECT_EQ(std::string(again.content.content), "0 g 1 1 2 2 re f");
}

// Refused cases: a page turned 90, an index past the last page or below zero, and bytes that start
// with a PDF header but hold nothing readable after it.
TEST(PageCut, APageThatCannotBeCutIsRefused) {
    const std::string turned = testing::smallPdf({{612, 792, 90}});
    PageCut cut;
    EXPECT_FALSE(cutPage(turned.data(), turned.size(), 0, cut)) << "a turned page";
    const std::string plan = testing::smallPdf({{612, 792, 0}});
    EXPECT_FALSE(cutPage(plan.data(), plan.size(), 1, cut)) << "no such page";
    EXPECT_FALSE(cutPage(plan.data(), plan.size(), -1, cut)) << "no such page";
    const std::string nothing = "%PDF-1.4 nothing";
    EXPECT_FALSE(cutPage(nothing.data(), nothing.size(), 0, cut)) << "no plan";
}

}  // namespace
}  // namespace brevan::viewer
