#include "platform/viewer/page_content.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brevan::viewer {

namespace {

bool isSpace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0; }
bool isDelimiter(unsigned char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}
bool isRegular(unsigned char c) { return !isSpace(c) && !isDelimiter(c); }

// A number token as content streams write them ([sign]digits[.digits]);
// false for any other token.
bool readNumber(const char* p, const char* end, double& out) {
    bool negative = false;
    while (p < end && (*p == '+' || *p == '-')) negative = (*p++ == '-') != negative;
    double v = 0;
    bool digits = false;
    while (p < end && *p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        digits = true;
    }
    if (p < end && *p == '.') {
        ++p;
        double scale = 0.1;
        while (p < end && *p >= '0' && *p <= '9') {
            v += (*p++ - '0') * scale;
            scale *= 0.1;
            digits = true;
        }
    }
    if (p != end || !digits) return false;
    out = negative ? -v : v;
    return true;
}

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // this matrix applied before m (content's "cm": the new one is m then the old)
    Matrix then(const Matrix& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d,       c * m.a + d * m.c,
                c * m.b + d * m.d, e * m.a + f * m.c + m.e, e * m.b + f * m.d + m.f};
    }
};

struct State {
    Matrix ctm;
    double lineWidth = 1, miterLimit = 10;
    bool strokeUnknown = false;  // an extended state set it: the stroke's reach is unknown
    // text state
    double charSpacing = 0, wordSpacing = 0, scale = 1, leading = 0, size = 0, rise = 0;
    int renderMode = 0;
    bool textUnknown = false;  // a text state's operands were not numbers
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// A box's corners through a matrix.
void boxThrough(const Matrix& m, double x0, double y0, double x1, double y1, double box[4]) {
    box[0] = box[1] = kInf;
    box[2] = box[3] = -kInf;
    for (const double x : {x0, x1})
        for (const double y : {y0, y1}) {
            const double dx = m.a * x + m.c * y + m.e, dy = m.b * x + m.d * y + m.f;
            box[0] = std::min(box[0], dx), box[2] = std::max(box[2], dx);
            box[1] = std::min(box[1], dy), box[3] = std::max(box[3], dy);
        }
}

}  // namespace

bool indexContent(std::string_view content, PageContent& out, bool text) {
    out = PageContent{};
    if (content.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
    const char* const base = content.data();
    const char* const end = base + content.size();
    const char* p = base;
    out.items.reserve(content.size() / 64);
    std::vector<State> saved;
    State state;
    // the operands since the last operator: numbers (the last six), and
    // whether any other came; inside arrays, the strings' bytes and the sum
    // of the numbers' sizes (a shown array's adjustments)
    double nums[6];
    int count = 0;
    bool other = false;
    int arrays = 0;
    std::size_t stringBytes = 0;
    double adjustments = 0;
    const char* opStart = base;  // where the current operator's operands begin
    // the path under construction
    const char* pathBegin = nullptr;
    double px0 = kInf, py0 = kInf, px1 = -kInf, py1 = -kInf;
    bool clip = false, pathKnown = true;
    const auto resetPath = [&] {
        pathBegin = nullptr;
        px0 = py0 = kInf;
        px1 = py1 = -kInf;
        clip = false;
        pathKnown = true;
    };
    const auto point = [&](double x, double y) {
        px0 = std::min(px0, x), px1 = std::max(px1, x);
        py0 = std::min(py0, y), py1 = std::max(py1, y);
    };
    const auto add = [&](const char* from, const char* to, const double box[4]) {
        // beyond any page (or not a number): drawn whole, whatever it does
        for (int k = 0; k < 4; ++k)
            if (!(std::abs(box[k]) < 1e30)) return;
        const auto lo = [](double v) { return std::nextafter(static_cast<float>(v), -HUGE_VALF); };
        const auto hi = [](double v) { return std::nextafter(static_cast<float>(v), HUGE_VALF); };
        PageContent::Item item;
        item.begin = static_cast<std::uint32_t>(from - base);
        item.end = static_cast<std::uint32_t>(to - base);
        item.x0 = lo(box[0]), item.y0 = lo(box[1]), item.x1 = hi(box[2]), item.y1 = hi(box[3]);
        out.items.push_back(item);
        out.itemBytes += item.end - item.begin;
    };
    // text: inside BT, its line matrix, the text matrix (the line's start),
    // how far the text shown since may reach along the line, and the last
    // text shown while it may still be left out (nothing after it depends
    // on where it ended yet)
    bool inText = false;
    Matrix line, textMatrix;
    double along = 0;
    bool textKnown = true;
    struct Shown {
        const char* begin = nullptr;
        const char* end = nullptr;
        double box[4] = {};
    } shown;
    const auto newLine = [&](const Matrix& m) {
        if (shown.begin) add(shown.begin, shown.end, shown.box);  // nothing needs it now
        shown = Shown{};
        line = textMatrix = m;
        along = 0;
    };
    // the run of text of the given bytes and adjustments, from where the
    // line reached: its box, and how far the line reaches after it
    const auto show = [&](std::size_t bytes, double adjust, double box[4]) {
        const double em = std::abs(state.size) * std::abs(state.scale);
        const double reach =
            static_cast<double>(bytes) *
                (2 * em + (std::abs(state.charSpacing) + std::abs(state.wordSpacing)) * std::abs(state.scale)) +
            adjust / 1000 * em;
        const Matrix m = textMatrix.then(state.ctm);
        const double height = 2 * std::abs(state.size);
        boxThrough(m, -(along + reach + 2 * em), state.rise - height, along + reach + 2 * em, state.rise + height, box);
        along += reach;
    };
    while (p < end) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (isSpace(ch)) {
            ++p;
            continue;
        }
        if (ch == '%') {
            while (p < end && *p != '\n' && *p != '\r') ++p;
            continue;
        }
        if (ch == '(') {  // a string, its parentheses balanced, escapes skipped
            const char* from = p;
            int depth = 0;
            for (; p < end; ++p) {
                if (*p == '\\') {
                    if (p + 1 < end) ++p;
                } else if (*p == '(') {
                    ++depth;
                } else if (*p == ')' && --depth == 0) {
                    ++p;
                    break;
                }
            }
            stringBytes += static_cast<std::size_t>(p - from);
            other = true;
            continue;
        }
        if (ch == '<' || ch == '>') {  // a hexadecimal string, or a dictionary's brackets
            if (ch == '<' && p + 1 < end && p[1] != '<') {
                const char* from = p;
                while (p < end && *p != '>') ++p;
                if (p < end) ++p;
                stringBytes += static_cast<std::size_t>(p - from);
            } else {
                p += (p + 1 < end && p[1] == static_cast<char>(ch)) ? 2 : 1;
            }
            other = true;
            continue;
        }
        if (ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == ')') {
            if (ch == '[') ++arrays;
            if (ch == ']' && arrays > 0) --arrays;
            ++p;
            other = true;
            continue;
        }
        if (ch == '/') {
            ++p;
            while (p < end && isRegular(static_cast<unsigned char>(*p))) ++p;
            other = true;
            continue;
        }
        const char* t = p;
        while (p < end && isRegular(static_cast<unsigned char>(*p))) ++p;
        const std::string_view token(t, static_cast<std::size_t>(p - t));
        if (ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9')) {
            double v = 0;
            if (!readNumber(t, p, v)) {
                other = true;
            } else if (arrays > 0) {
                adjustments += std::abs(v);
            } else {
                if (count == 6) std::copy(nums + 1, nums + 6, nums), --count;
                nums[count++] = v;
            }
            continue;
        }
        if (token == "true" || token == "false" || token == "null") {
            other = true;
            continue;
        }
        // an operator
        const auto has = [&](int n) { return count == n && !other; };
        const char first = token[0];
        const std::size_t len = token.size();
        const bool construct = (len == 1 && (first == 'm' || first == 'l' || first == 'c' || first == 'v' ||
                                             first == 'y' || first == 'h')) ||
                               token == "re";
        if (construct) {
            if (!pathBegin) pathBegin = opStart;
            if (first == 'r') {
                if (has(4)) {
                    point(nums[0], nums[1]);
                    point(nums[0] + nums[2], nums[1] + nums[3]);
                } else {
                    pathKnown = false;
                }
            } else if (first != 'h') {
                const int need = first == 'c' ? 6 : (first == 'v' || first == 'y') ? 4 : 2;
                if (has(need)) {
                    for (int k = 0; k < need; k += 2) point(nums[k], nums[k + 1]);
                } else {
                    pathKnown = false;
                }
            }
        } else if (token == "W" || token == "W*") {
            clip = true;
        } else if (pathBegin && (token == "S" || token == "s" || token == "f" || token == "F" || token == "f*" ||
                                 token == "B" || token == "B*" || token == "b" || token == "b*" || token == "n")) {
            const bool strokes = first == 'S' || first == 's' || first == 'B' || first == 'b';
            if (!clip && pathKnown && !inText && px0 <= px1 && !(strokes && state.strokeUnknown)) {
                // the path's box, widened by what its stroke can reach
                const double r = strokes ? std::abs(state.lineWidth) / 2 * std::max(state.miterLimit, 2.0) : 0;
                double box[4];
                boxThrough(state.ctm, px0 - r, py0 - r, px1 + r, py1 + r, box);
                add(pathBegin, p, box);
            }
            resetPath();
        } else if (inText && (token == "Tj" || token == "TJ" || token == "'" || token == "\"")) {
            if (pathBegin) resetPath();
            if (first != 'T') {
                newLine(Matrix{1, 0, 0, 1, 0, -state.leading}.then(line));  // to the next line first
            } else {
                shown = Shown{};  // this text starts where that ended: both kept
            }
            if (token == "\"") {
                if (count == 2)
                    state.wordSpacing = nums[0], state.charSpacing = nums[1];
                else
                    state.textUnknown = true;
            }
            double box[4];
            show(stringBytes, first == 'T' && token[1] == 'J' ? adjustments : 0, box);
            // a line's last text may be left out: Tj and TJ only (the others
            // move to the next line, or set the spacing, as they show)
            if (first == 'T' && text && textKnown && !state.textUnknown && state.renderMode < 4) {
                shown.begin = opStart;
                shown.end = p;
                std::copy(box, box + 4, shown.box);
            }
        } else {
            // any other operator ends a path left open (drawn whole)
            if (pathBegin) resetPath();
            if (token == "q") {
                saved.push_back(state);
                shown = Shown{};
            } else if (token == "Q") {
                if (!saved.empty()) {
                    state = saved.back();
                    saved.pop_back();
                }
                shown = Shown{};
            } else if (token == "cm") {
                if (has(6)) {
                    state.ctm = Matrix{nums[0], nums[1], nums[2], nums[3], nums[4], nums[5]}.then(state.ctm);
                } else {
                    return false;  // where later paths land is unknown
                }
                shown = Shown{};
            } else if (token == "w") {
                if (has(1))
                    state.lineWidth = nums[0];
                else
                    state.strokeUnknown = true;
            } else if (token == "M") {
                if (has(1))
                    state.miterLimit = nums[0];
                else
                    state.strokeUnknown = true;
            } else if (token == "gs") {
                state.strokeUnknown = true;
                state.textUnknown = true;  // it may set the font
            } else if (token == "BT") {
                inText = true;
                shown = Shown{};
                line = textMatrix = Matrix{};
                along = 0;
                textKnown = true;
            } else if (token == "ET") {
                newLine(Matrix{});
                inText = false;
            } else if (token == "Td" || token == "TD") {
                if (has(2)) {
                    if (first == 'T' && token[1] == 'D') state.leading = -nums[1];
                    newLine(Matrix{1, 0, 0, 1, nums[0], nums[1]}.then(line));
                } else {
                    shown = Shown{};
                    textKnown = false;
                }
            } else if (token == "Tm") {
                if (has(6)) {
                    newLine(Matrix{nums[0], nums[1], nums[2], nums[3], nums[4], nums[5]});
                    textKnown = true;
                } else {
                    shown = Shown{};
                    textKnown = false;
                }
            } else if (token == "T*") {
                newLine(Matrix{1, 0, 0, 1, 0, -state.leading}.then(line));
            } else if (token == "Tf") {
                if (count == 1)
                    state.size = nums[0];
                else
                    state.textUnknown = true;
            } else if (token == "Tc" || token == "Tw" || token == "Tz" || token == "TL" || token == "Ts" ||
                       token == "Tr") {
                if (has(1)) {
                    switch (token[1]) {
                        case 'c':
                            state.charSpacing = nums[0];
                            break;
                        case 'w':
                            state.wordSpacing = nums[0];
                            break;
                        case 'z':
                            state.scale = nums[0] / 100;
                            break;
                        case 'L':
                            state.leading = nums[0];
                            break;
                        case 's':
                            state.rise = nums[0];
                            break;
                        default:
                            state.renderMode = static_cast<int>(nums[0]);
                            break;
                    }
                } else {
                    state.textUnknown = true;
                }
            } else if (token == "BI" || token == "ID" || token == "EI") {
                return false;  // inline image data: not read here
            } else if (inText && token != "BDC" && token != "BMC" && token != "EMC" && len > 2) {
                shown = Shown{};  // an operator not known here: keep what came before it
            }
        }
        count = 0;
        other = false;
        arrays = 0;
        stringBytes = 0;
        adjustments = 0;
        opStart = p;
    }
    out.content = content;
    return true;
}

std::vector<std::string_view> cullPieces(const PageContent& page, const ContentBox& inside) {
    std::vector<std::string_view> pieces;
    const std::string_view content = page.content;
    const auto keep = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        // what is kept either side of what is left out must not run together
        if (!pieces.empty() && !isSpace(static_cast<unsigned char>(pieces.back().back())) &&
            !isSpace(static_cast<unsigned char>(content[from])))
            pieces.push_back("\n");
        pieces.push_back(content.substr(from, to - from));
    };
    std::size_t at = 0;
    for (const PageContent::Item& item : page.items) {
        if (ContentBox{item.x0, item.y0, item.x1, item.y1}.meets(inside)) continue;  // kept with what follows
        keep(at, item.begin);
        at = item.end;
    }
    keep(at, content.size());
    return pieces;
}

std::string cullContent(const PageContent& page, const ContentBox& inside) {
    std::string out;
    const std::vector<std::string_view> pieces = cullPieces(page, inside);
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    out.reserve(size);
    for (const std::string_view piece : pieces) out.append(piece);
    return out;
}

}  // namespace brevan::viewer
