// A plan's own annotations (an architect's clouds, notes, dimension lines)
// stay in its marked copy as they were, entries and appearances, through
// every save the marks make: an update appended, the copy written whole,
// marks removed. Only the program's own marks are ever taken away.
// (Written in C++17 too: clang-tidy reads qpdf's headers only so.)
#include "platform/viewer/plan_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

#include "support/annotated_pdf.h"
#include "support/temp_folder.h"

namespace brevan::viewer {
namespace {

// An object as a reader takes it, whatever its number: dictionaries and
// arrays entry by entry, the objects they refer to followed (the page an
// annotation is on is only "page"), streams with their data decoded.
std::string described(QPDFObjectHandle o, int depth = 0) {
    if (depth > 6) return "...";
    if (o.isDictionary() && o.getKey("/Type").isName() && o.getKey("/Type").getName() == "/Page") return "page";
    std::string out;
    const auto entries = [&](QPDFObjectHandle dict) {
        for (const std::string& key : dict.getKeys()) {
            if (o.isStream() && key == "/Length") continue;
            out.append(" ").append(key).append(" ").append(described(dict.getKey(key), depth + 1));
        }
    };
    if (o.isStream()) {
        out = "stream";
        entries(o.getDict());
        const std::shared_ptr<Buffer> data = o.getStreamData();
        out.append(" data ").append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        return out;
    }
    if (o.isDictionary()) {
        out = "<<";
        entries(o);
        return out.append(" >>");
    }
    if (o.isArray()) {
        out = "[";
        for (const QPDFObjectHandle& item : o.getArrayAsVector()) out.append(" ").append(described(item, depth + 1));
        return out.append(" ]");
    }
    return o.unparse();
}

// The annotations of a plan's first page that are not the program's marks,
// each as described(), in their order; and how many marks it holds.
struct PageAnnotations {
    std::vector<std::string> foreign;
    int marks = 0;
};
PageAnnotations annotationsOf(const std::string& path) {
    PageAnnotations out;
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) return out;
    for (QPDFObjectHandle a : annots.getArrayAsVector()) {
        QPDFObjectHandle name = a.getKey("/NM");
        if (name.isString() && markSequence(name.getStringValue()) >= 0)
            ++out.marks;
        else
            out.foreign.push_back(described(a));
    }
    return out;
}

TEST(PlanAnnotations, TheNamesOfTheProgramsMarks) {
    struct Case {
        const char* name;
        long long sequence;
    };
    const Case cases[] = {{"Brevan-Mark-1", 1},      {"Brevan-Mark-042", 42},
                          {"Brevan-Mark-0", 0},      {"Brevan-Mark-", -1},
                          {"Brevan-Mark-draft", -1}, {"Brevan-Mark--3", -1},
                          {"Brevan-Markup-1", -1},   {"brevan-mark-1", -1},
                          {"Cloud-1", -1},           {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(markSequence(c.name), c.sequence) << c.name;
}

TEST(PlanAnnotations, ThePlansOwnAnnotationsStayThroughSavesRewritesAndRemovals) {
    testing::TempFolder tmp;
    tmp.write("A101.pdf", testing::annotatedPdf(testing::architectsMarkup()));
    const PageAnnotations original = annotationsOf(tmp / "A101.pdf");
    ASSERT_EQ(original.foreign.size(), 3u);
    ASSERT_EQ(original.marks, 0);
    std::string error;
    PlanDocument doc;
    ASSERT_TRUE(doc.open(tmp / "A101.pdf", error)) << error;
    EXPECT_TRUE(doc.marks().empty()) << "the plan's annotations are no marks, the one named like one neither";
    EXPECT_FALSE(doc.removeLastMark()) << "Remove Last Mark takes none of them away";

    const std::string marked = tmp / "A101-Marked.pdf";
    const auto inode = [&] {
        struct stat st {};
        ::stat(marked.c_str(), &st);
        return st.st_ino;
    };
    // the copy made: the plan and an update appended
    doc.addLine(0, {80, 300}, {220, 300}, 0xFF0000, 4);
    ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    PageAnnotations saved = annotationsOf(marked);
    EXPECT_EQ(saved.foreign, original.foreign) << "appended";
    EXPECT_EQ(saved.marks, 1);
    // once the updates outweigh this small plan, a save writes the copy whole
    const auto before = inode();
    int saves = 0;
    while (inode() == before && saves < 20) {
        doc.addCount(0, {150.0 + 10 * saves, 400}, 5, 0xFF0000);
        ASSERT_TRUE(doc.saveAs(marked, error)) << error;
        ++saves;
        if (inode() == before) {
            EXPECT_EQ(annotationsOf(marked).foreign, original.foreign) << "appended";
        }
    }
    ASSERT_NE(inode(), before) << "written whole";
    saved = annotationsOf(marked);
    EXPECT_EQ(saved.foreign, original.foreign) << "written whole";
    EXPECT_EQ(saved.marks, 1 + saves);
    // every mark removed, and Remove Last Mark once more: the plan's own stay
    PlanDocument again;
    ASSERT_TRUE(again.open(marked, error)) << error;
    ASSERT_EQ(again.marks().size(), static_cast<std::size_t>(1 + saves));
    while (!again.marks().empty()) EXPECT_TRUE(again.removeLastMark());
    EXPECT_FALSE(again.removeLastMark());
    ASSERT_TRUE(again.saveAs(marked, error)) << error;
    saved = annotationsOf(marked);
    EXPECT_EQ(saved.foreign, original.foreign) << "marks removed";
    EXPECT_EQ(saved.marks, 0);
}

}  // namespace
}  // namespace brevan::viewer
