/*
 * Builds an incremental update that gives one page of a PDF held in memory new content while
 * leaving the original bytes untouched. cutPage parses the bytes with qpdf, finds the page by
 * walking only the needed branch of the page tree, and refuses pages it cannot redraw as they are.
 * For the rest it fills a PageCut with the visible box, the page dictionary's text without
 * /Contents, the trailer's /Size and /Root, and the last startxref offset. It then hands the
 * page's content to indexContent, reading it in place when unfiltered and decoding it otherwise.
 * update(), or updateHead and updateTail around the content, later write a new content stream
 * numbered /Size, the page under its old number, a two-entry cross-reference section and a trailer
 * chained by /Prev.
 */
#include "platform/viewer/page_cut.h"

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <map>
#include <memory>

namespace brevan::viewer {

namespace {

std::string number(long long v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// A cross-reference entry: ten digits of offset, five of generation.
std::string entry(long long offset, long long generation) {
    // Each entry is 20 bytes when the numbers fit: entry(1234, 0) gives "0000001234 00000 n\r\n";
    // a number wider than its field is written unpadded.
    std::string o = number(offset), g = number(generation);
    return std::string(10 - std::min<std::size_t>(10, o.size()), '0') + o + ' ' +
           std::string(5 - std::min<std::size_t>(5, g.size()), '0') + g + " n\r\n";
}

// The offset the plan's last "startxref" gives; -1 when there is none.
long long lastXref(const char* data, std::size_t size) {
    // Only the last 2048 bytes are searched, and rfind takes the final startxref, so after earlier
    // appended updates the newest section is the one found.
    const std::size_t from = size > 2048 ? size - 2048 : 0;
    const std::string_view tail(data + from, size - from);
    const std::size_t at = tail.rfind("startxref");
    if (at == std::string_view::npos) return -1;
    std::size_t p = at + 9;
    while (p < tail.size() && (tail[p] == ' ' || tail[p] == '\r' || tail[p] == '\n')) ++p;
    long long v = -1;
    const auto r = std::from_chars(tail.data() + p, tail.data() + tail.size(), v);
    return r.ec == std::errc() ? v : -1;
}

bool rectangle(QPDFObjectHandle box, ContentBox& out) {
    if (!box.isRectangle()) return false;
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    // Corners given in any order are normalised, e.g. [612 792 0 0] becomes {0, 0, 612, 792}.
    out = {std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx), std::max(r.lly, r.ury)};
    return true;
}

// Where an unfiltered stream's data lies in the plan, when it can be found
// for sure (its dictionary, "stream", its length, "endstream").
bool rawStream(QPDF& pdf, QPDFObjectHandle stream, const char* data, std::size_t size, std::string_view& out) {
    // Only an indirect object has a cross-reference offset to find its bytes by; a /Filter that is
    // absent or an empty array counts as unfiltered.
    if (!stream.isStream() || !stream.isIndirect()) return false;
    QPDFObjectHandle dict = stream.getDict();
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (!(filter.isNull() || (filter.isArray() && filter.getArrayNItems() == 0))) return false;
    if (!dict.getKey("/Length").isInteger()) return false;
    const long long length = dict.getKey("/Length").getIntValue();
    const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
    const auto it = xref.find(stream.getObjGen());
    // Type 1 entries are objects stored uncompressed at a byte offset; objects inside object
    // streams have none, so they are refused.
    if (it == xref.end() || it->second.getType() != 1) return false;
    const long long at = it->second.getOffset();
    if (at < 0 || static_cast<std::size_t>(at) >= size || length < 0) return false;
    const std::string_view rest(data + at, std::min<std::size_t>(size - static_cast<std::size_t>(at), 4096));
    std::size_t key = rest.find("stream");
    if (key == std::string_view::npos) return false;
    std::size_t before = key;
    while (before > 0 && (rest[before - 1] == ' ' || rest[before - 1] == '\r' || rest[before - 1] == '\n')) --before;
    if (before < 2 || rest.substr(before - 2, 2) != ">>") return false;
    std::size_t begin = static_cast<std::size_t>(at) + key + 6;
    // "stream" ends in LF or CR LF. E.g. object at offset 100 with "stream" 30 bytes in: begin is
    // 136, 137 after the LF, and /Length 3 puts stop at 140.
    if (begin < size && data[begin] == '\r') ++begin;
    if (begin >= size || data[begin] != '\n') return false;
    ++begin;
    const std::size_t stop = begin + static_cast<std::size_t>(length);
    if (stop > size) return false;
    std::size_t e = stop;
    while (e < size && (data[e] == '\r' || data[e] == '\n' || data[e] == ' ')) ++e;
    // The declared length is accepted only when "endstream" follows the data after optional
    // whitespace; otherwise cutPage decodes through qpdf instead.
    if (std::string_view(data + e, std::min<std::size_t>(9, size - e)) != "endstream") return false;
    out = std::string_view(data + begin, static_cast<std::size_t>(length));
    return true;
}

// The page of that index (from 0) in the page tree, reading only the nodes
// on the way to it (reading every page's object can read much of a large
// plan); null when the tree is not as it should be.
QPDFObjectHandle pageAt(QPDF& pdf, long long index) {
    QPDFObjectHandle node = pdf.getRoot().getKey("/Pages");
    // At most 64 levels are descended, so a tree that loops back on itself ends in null.
    for (int depth = 0; depth < 64; ++depth) {
        if (!node.isDictionary()) break;
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) break;
        const int n = kids.getArrayNItems();
        QPDFObjectHandle count = node.getKey("/Count");
        // For a flat node the index picks a kid directly, used only if that kid is a leaf;
        // otherwise the scan below runs.
        if (count.isInteger() && count.getIntValue() == n && index >= 0 && index < n) {
            // as many pages as kids: the kids are the pages, as plans mostly have them
            QPDFObjectHandle page = kids.getArrayItem(static_cast<int>(index));
            if (page.isDictionary() && !page.hasKey("/Kids")) return page;
        }
        bool deeper = false;
        // Leaves consume one index each, subtrees their /Count: with kids [leaf, node of /Count 3,
        // leaf] and index 2, the first leaf leaves 1, which is below 3, so the walk descends into
        // the node with index 1.
        for (int i = 0; i < n && !deeper; ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
            if (!kid.isDictionary()) return QPDFObjectHandle::newNull();
            if (!kid.hasKey("/Kids")) {
                if (index-- == 0) return kid;
                continue;
            }
            QPDFObjectHandle under = kid.getKey("/Count");
            if (!under.isInteger() || under.getIntValue() < 0) return QPDFObjectHandle::newNull();
            if (index < under.getIntValue()) {
                node = kid;
                deeper = true;
            } else {
                index -= under.getIntValue();
            }
        }
        // An index past every kid stops the walk with null.
        if (!deeper) break;
    }
    return QPDFObjectHandle::newNull();
}

// Whether the page's text can be culled by its characters' em boxes: every
// font it names is a simple one, written across.
bool simpleFonts(QPDFPageObjectHelper& page) {
    // No /Font entry gives true; a font whose /Subtype is not /Type1, /TrueType or /MMType1 (Type3
    // or Type0, say), or a malformed dictionary, gives false.
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    if (!resources.isDictionary()) return false;
    QPDFObjectHandle fonts = resources.getKey("/Font");
    if (fonts.isNull()) return true;
    if (!fonts.isDictionary()) return false;
    for (const std::string& key : fonts.getKeys()) {
        QPDFObjectHandle font = fonts.getKey(key);
        if (!font.isDictionary()) return false;
        QPDFObjectHandle subtype = font.getKey("/Subtype");
        if (!subtype.isName()) return false;
        const std::string name = subtype.getName();
        if (name != "/Type1" && name != "/TrueType" && name != "/MMType1") return false;
    }
    return true;
}

}  // namespace

// The leading newline puts the object itself at planSize + 1, the offset updateTail records for
// it.
std::string PageCut::updateHead(std::size_t contentSize) const {
    return '\n' + number(nextObject) + " 0 obj\n<< /Length " + number(static_cast<long long>(contentSize)) +
           " >>\nstream\n";
}

std::string PageCut::updateTail(std::size_t planSize, std::size_t headSize, std::size_t contentSize) const {
    const long long contentAt = static_cast<long long>(planSize) + 1;  // the object, after the head's first line end
    std::string tail = "\nendstream\nendobj\n";
    const long long base =
        static_cast<long long>(planSize) + static_cast<long long>(headSize) + static_cast<long long>(contentSize);
    // The fixed "\nendstream\nendobj\n" is 18 bytes: with planSize 1000, a head of 33 and 50
    // content bytes, base is 1083 and the page object starts at 1101.
    const long long pageAt = base + static_cast<long long>(tail.size());
    tail += number(pageObject) + ' ' + number(pageGeneration) + " obj\n<<" + pageDictionary + " /Contents " +
            number(nextObject) + " 0 R >>\nendobj\n";
    const long long xrefAt = base + static_cast<long long>(tail.size());
    // Two one-entry subsections, for the page and the new stream; /Size is nextObject + 1 because
    // the new stream took the old /Size as its number.
    tail += "xref\n" + number(pageObject) + " 1\n" + entry(pageAt, pageGeneration) + number(nextObject) + " 1\n" +
            entry(contentAt, 0) + "trailer\n<< /Size " + number(nextObject + 1) + " /Root " + root + " /Prev " +
            number(previousXref) + " >>\nstartxref\n" + number(xrefAt) + "\n%%EOF\n";
    return tail;
}

std::string PageCut::update(std::size_t planSize, std::string_view newContent) const {
    std::string out = updateHead(newContent.size());
    const std::size_t head = out.size();
    out.append(newContent);
    out += updateTail(planSize, head, newContent.size());
    return out;
}

bool cutPage(const char* data, std::size_t size, int page, PageCut& out) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // With recovery off and any warning refused, only a plan read as written is used, since
        // the update and rawStream rely on its byte offsets.
        pdf.setAttemptRecovery(false);
        pdf.processMemoryFile("plan", data, size);
        if (pdf.isEncrypted() || pdf.anyWarnings()) return false;
        if (page < 0) return false;
        QPDFObjectHandle found = pageAt(pdf, page);
        if (!found.isDictionary()) return false;
        QPDFPageObjectHelper helper(found);
        QPDFObjectHandle object = helper.getObjectHandle();
        // A direct page has no object number whose cross-reference entry could be replaced.
        if (!object.isIndirect()) return false;
        QPDFObjectHandle rotate = helper.getAttribute("/Rotate", false);
        // Integer remainders make -360 and 720 pass as well as 0.
        if (!rotate.isNull() && !(rotate.isInteger() && rotate.getIntValue() % 360 == 0)) return false;
        if (object.hasKey("/UserUnit")) return false;
        ContentBox media, crop;
        if (!rectangle(helper.getMediaBox(), media)) return false;
        if (!rectangle(helper.getCropBox(), crop)) crop = media;
        // The drawn box is the intersection of the media and crop boxes.
        out.box = {std::max(media.x0, crop.x0), std::max(media.y0, crop.y0), std::min(media.x1, crop.x1),
                   std::min(media.y1, crop.y1)};
        QPDFObjectHandle trailer = pdf.getTrailer();
        if (!trailer.getKey("/Size").isInteger() || !trailer.getKey("/Root").isIndirect()) return false;
        out.nextObject = trailer.getKey("/Size").getIntValue();
        out.root = trailer.getKey("/Root").unparse();
        // Read from the bytes so /Prev names the newest cross-reference section.
        out.previousXref = lastXref(data, size);
        if (out.previousXref < 0) return false;
        out.pageObject = object.getObjectID();
        out.pageGeneration = object.getGeneration();
        out.pageDictionary.clear();
        // Keys are written back as unparsed text, so indirect values stay references and /Parent
        // keeps the page in its tree.
        for (const std::string& key : object.getKeys()) {
            // the annotations stay: a band draws those the page carries too
            if (key == "/Contents") continue;
            out.pageDictionary += ' ' + QPDFObjectHandle::newName(key).unparse() + ' ' + object.getKey(key).unparse();
        }
        const bool text = simpleFonts(helper);
        QPDFObjectHandle contents = object.getKey("/Contents");
        // A one-element /Contents array is unwrapped so it can still be read in place.
        if (contents.isArray() && contents.getArrayNItems() == 1) contents = contents.getArrayItem(0);
        std::string_view raw;
        if (rawStream(pdf, contents, data, size, raw)) return indexContent(raw, out.content, text);
        // filtered or in pieces: decoded into a string of its own
        auto content = std::make_shared<std::string>();
        Pl_String sink("page content", nullptr, *content);
        helper.pipeContents(&sink);
        if (pdf.anyWarnings() || !indexContent(*content, out.content, text)) return false;
        out.content.kept = std::move(content);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace brevan::viewer
