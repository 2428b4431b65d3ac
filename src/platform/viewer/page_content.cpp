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

// Items reserved at most before the content is read (some 200 MB of address
// space, not of memory).
constexpr std::size_t kMostReserved = std::size_t(1) << 23;

// Reads a content stream token by token, keeping the state that places
// what it paints, and notes the items.
class Reader {
public:
    Reader(std::string_view content, PageContent& out, bool text)
        : base_(content.data()), end_(content.data() + content.size()), out_(out), text_(text) {}

    bool run() {
        p_ = opStart_ = base_;
        // Room for as many items as the content can hold (the shortest
        // stroke, "0 0 m 1 1 l S", is some fifteen bytes): the list never
        // grows by a copy of itself, and what it leaves unused is never
        // touched, so it takes no memory.
        out_.items.reserve(std::min<std::size_t>(static_cast<std::size_t>(end_ - base_) / 14 + 1, kMostReserved));
        while (p_ < end_) {
            const unsigned char ch = static_cast<unsigned char>(*p_);
            if (isSpace(ch)) {
                ++p_;
            } else if (ch == '%') {
                while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
            } else if (ch == '(') {
                string();
            } else if (ch == '<' || ch == '>') {
                angle(ch);
            } else if (ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == ')') {
                if (ch == '[') ++arrays_;
                if (ch == ']' && arrays_ > 0) --arrays_;
                ++p_;
                other_ = true;
            } else if (ch == '/') {
                ++p_;
                while (p_ < end_ && isRegular(static_cast<unsigned char>(*p_))) ++p_;
                other_ = true;
            } else if (!word(ch)) {
                return false;
            }
        }
        return true;
    }

private:
    // a string, its parentheses balanced, escapes skipped
    void string() {
        const char* from = p_;
        int depth = 0;
        for (; p_ < end_; ++p_) {
            if (*p_ == '\\') {
                if (p_ + 1 < end_) ++p_;
            } else if (*p_ == '(') {
                ++depth;
            } else if (*p_ == ')' && --depth == 0) {
                ++p_;
                break;
            }
        }
        stringBytes_ += static_cast<std::size_t>(p_ - from);
        other_ = true;
    }
    // a hexadecimal string, or a dictionary's brackets
    void angle(unsigned char ch) {
        if (ch == '<' && p_ + 1 < end_ && p_[1] != '<') {
            const char* from = p_;
            while (p_ < end_ && *p_ != '>') ++p_;
            if (p_ < end_) ++p_;
            stringBytes_ += static_cast<std::size_t>(p_ - from);
        } else {
            p_ += (p_ + 1 < end_ && p_[1] == static_cast<char>(ch)) ? 2 : 1;
        }
        other_ = true;
    }
    // a number, a keyword or an operator; false for content not read so
    bool word(unsigned char ch) {
        const char* t = p_;
        while (p_ < end_ && isRegular(static_cast<unsigned char>(*p_))) ++p_;
        const std::string_view token(t, static_cast<std::size_t>(p_ - t));
        if (ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9')) {
            double v = 0;
            if (!readNumber(t, p_, v)) {
                other_ = true;
            } else if (arrays_ > 0) {
                adjustments_ += std::abs(v);
            } else {
                if (count_ == 6) std::copy(nums_ + 1, nums_ + 6, nums_), --count_;
                nums_[count_++] = v;
            }
            return true;
        }
        if (token == "true" || token == "false" || token == "null") {
            other_ = true;
            return true;
        }
        if (!op(token)) return false;
        count_ = 0;
        other_ = false;
        arrays_ = 0;
        stringBytes_ = 0;
        adjustments_ = 0;
        opStart_ = p_;
        return true;
    }

    bool has(int n) const { return count_ == n && !other_; }

    bool op(std::string_view token) {
        const char first = token[0];
        const bool construct = (token.size() == 1 && (first == 'm' || first == 'l' || first == 'c' || first == 'v' ||
                                                      first == 'y' || first == 'h')) ||
                               token == "re";
        if (construct) {
            pathOp(first);
        } else if (token == "W" || token == "W*") {
            clip_ = true;
        } else if (pathBegin_ && (token == "S" || token == "s" || token == "f" || token == "F" || token == "f*" ||
                                  token == "B" || token == "B*" || token == "b" || token == "b*" || token == "n")) {
            paint(first == 'S' || first == 's' || first == 'B' || first == 'b');
        } else if (inText_ && (token == "Tj" || token == "TJ" || token == "'" || token == "\"")) {
            if (pathBegin_) resetPath();
            showText(token);
        } else {
            // any other operator ends a path left open (drawn whole)
            if (pathBegin_) resetPath();
            return stateOp(token) && textOp(token);
        }
        return true;
    }

    void pathOp(char first) {
        if (!pathBegin_) pathBegin_ = opStart_;
        if (first == 'r') {
            if (has(4)) {
                point(nums_[0], nums_[1]);
                point(nums_[0] + nums_[2], nums_[1] + nums_[3]);
            } else {
                pathKnown_ = false;
            }
        } else if (first != 'h') {
            const int need = first == 'c' ? 6 : (first == 'v' || first == 'y') ? 4 : 2;
            if (has(need)) {
                for (int k = 0; k < need; k += 2) point(nums_[k], nums_[k + 1]);
            } else {
                pathKnown_ = false;
            }
        }
    }
    void point(double x, double y) {
        px0_ = std::min(px0_, x), px1_ = std::max(px1_, x);
        py0_ = std::min(py0_, y), py1_ = std::max(py1_, y);
    }
    void resetPath() {
        pathBegin_ = nullptr;
        px0_ = py0_ = kInf;
        px1_ = py1_ = -kInf;
        clip_ = false;
        pathKnown_ = true;
    }
    // the path painted: an item unless it clips or where it lands is unknown
    void paint(bool strokes) {
        if (!clip_ && pathKnown_ && !inText_ && px0_ <= px1_ && !(strokes && state_.strokeUnknown)) {
            // the path's box, widened by what its stroke can reach
            const double r = strokes ? std::abs(state_.lineWidth) / 2 * std::max(state_.miterLimit, 2.0) : 0;
            double box[4];
            boxThrough(state_.ctm, px0_ - r, py0_ - r, px1_ + r, py1_ + r, box);
            add(pathBegin_, p_, box);
        }
        resetPath();
    }
    void add(const char* from, const char* to, const double box[4]) {
        // beyond any page (or not a number): drawn whole, whatever it does
        for (int k = 0; k < 4; ++k)
            if (!(std::abs(box[k]) < 1e30)) return;
        const auto lo = [](double v) { return std::nextafter(static_cast<float>(v), -HUGE_VALF); };
        const auto hi = [](double v) { return std::nextafter(static_cast<float>(v), HUGE_VALF); };
        PageContent::Item item;
        item.begin = static_cast<std::uint32_t>(from - base_);
        item.end = static_cast<std::uint32_t>(to - base_);
        item.x0 = lo(box[0]), item.y0 = lo(box[1]), item.x1 = hi(box[2]), item.y1 = hi(box[3]);
        out_.items.push_back(item);
        out_.itemBytes += item.end - item.begin;
    }

    // Text shown: Tj and TJ may be left out while nothing after them
    // depends on where they ended (the others move to the next line, or
    // set the spacing, as they show).
    void showText(std::string_view token) {
        const char first = token[0];
        if (first != 'T') {
            newLine(Matrix{1, 0, 0, 1, 0, -state_.leading}.then(line_));  // to the next line first
        } else {
            shown_ = Shown{};  // this text starts where that ended: both kept
        }
        if (token == "\"") {
            if (count_ == 2)
                state_.wordSpacing = nums_[0], state_.charSpacing = nums_[1];
            else
                state_.textUnknown = true;
        }
        double box[4];
        show(stringBytes_, first == 'T' && token[1] == 'J' ? adjustments_ : 0, box);
        if (first == 'T' && text_ && textKnown_ && !state_.textUnknown && state_.renderMode < 4) {
            shown_.begin = opStart_;
            shown_.end = p_;
            std::copy(box, box + 4, shown_.box);
        }
    }
    // the run of text of the given bytes and adjustments, from where the
    // line reached: its box, and how far the line reaches after it
    void show(std::size_t bytes, double adjust, double box[4]) {
        const double em = std::abs(state_.size) * std::abs(state_.scale);
        const double reach =
            static_cast<double>(bytes) *
                (2 * em + (std::abs(state_.charSpacing) + std::abs(state_.wordSpacing)) * std::abs(state_.scale)) +
            adjust / 1000 * em;
        const Matrix m = textMatrix_.then(state_.ctm);
        const double height = 2 * std::abs(state_.size);
        boxThrough(m, -(along_ + reach + 2 * em), state_.rise - height, along_ + reach + 2 * em, state_.rise + height,
                   box);
        along_ += reach;
    }
    void newLine(const Matrix& m) {
        if (shown_.begin) add(shown_.begin, shown_.end, shown_.box);  // nothing needs it now
        shown_ = Shown{};
        line_ = textMatrix_ = m;
        along_ = 0;
    }

    // The graphics state's operators; false for content not read so.
    bool stateOp(std::string_view token) {
        if (token == "q") {
            saved_.push_back(state_);
            shown_ = Shown{};
        } else if (token == "Q") {
            if (!saved_.empty()) {
                state_ = saved_.back();
                saved_.pop_back();
            }
            shown_ = Shown{};
        } else if (token == "cm") {
            if (!has(6)) return false;  // where later paths land is unknown
            state_.ctm = Matrix{nums_[0], nums_[1], nums_[2], nums_[3], nums_[4], nums_[5]}.then(state_.ctm);
            shown_ = Shown{};
        } else if (token == "w" || token == "M") {
            if (!has(1))
                state_.strokeUnknown = true;
            else
                (token == "w" ? state_.lineWidth : state_.miterLimit) = nums_[0];
        } else if (token == "gs") {
            state_.strokeUnknown = true;
            state_.textUnknown = true;  // it may set the font
        } else if (token == "BI" || token == "ID" || token == "EI") {
            return false;  // inline image data: not read here
        }
        return true;
    }
    // The text objects' operators.
    bool textOp(std::string_view token) {
        if (token == "BT") {
            inText_ = true;
            shown_ = Shown{};
            line_ = textMatrix_ = Matrix{};
            along_ = 0;
            textKnown_ = true;
        } else if (token == "ET") {
            newLine(Matrix{});
            inText_ = false;
        } else if (token == "Td" || token == "TD") {
            if (has(2)) {
                if (token[1] == 'D') state_.leading = -nums_[1];
                newLine(Matrix{1, 0, 0, 1, nums_[0], nums_[1]}.then(line_));
            } else {
                shown_ = Shown{};
                textKnown_ = false;
            }
        } else if (token == "Tm") {
            if (has(6)) {
                newLine(Matrix{nums_[0], nums_[1], nums_[2], nums_[3], nums_[4], nums_[5]});
                textKnown_ = true;
            } else {
                shown_ = Shown{};
                textKnown_ = false;
            }
        } else if (token == "T*") {
            newLine(Matrix{1, 0, 0, 1, 0, -state_.leading}.then(line_));
        } else if (token == "Tf") {
            if (count_ == 1)
                state_.size = nums_[0];
            else
                state_.textUnknown = true;
        } else if (token.size() == 2 && token[0] == 'T' &&
                   std::string_view("cwzLsr").find(token[1]) != std::string_view::npos) {
            textState(token[1]);
        } else if (inText_ && token != "BDC" && token != "BMC" && token != "EMC" && token != "q" && token != "Q" &&
                   token != "cm" && token.size() > 2) {
            shown_ = Shown{};  // an operator not known here: keep what came before it
        }
        return true;
    }
    void textState(char which) {
        if (!has(1)) {
            state_.textUnknown = true;
            return;
        }
        switch (which) {
            case 'c':
                state_.charSpacing = nums_[0];
                break;
            case 'w':
                state_.wordSpacing = nums_[0];
                break;
            case 'z':
                state_.scale = nums_[0] / 100;
                break;
            case 'L':
                state_.leading = nums_[0];
                break;
            case 's':
                state_.rise = nums_[0];
                break;
            default:
                state_.renderMode = static_cast<int>(nums_[0]);
                break;
        }
    }

    const char* const base_;
    const char* const end_;
    PageContent& out_;
    const bool text_;
    const char* p_ = nullptr;
    const char* opStart_ = nullptr;  // where the current operator's operands begin
    std::vector<State> saved_;
    State state_;
    // the operands since the last operator: numbers (the last six), and
    // whether any other came; inside arrays, the strings' bytes and the sum
    // of the numbers' sizes (a shown array's adjustments)
    double nums_[6] = {};
    int count_ = 0;
    bool other_ = false;
    int arrays_ = 0;
    std::size_t stringBytes_ = 0;
    double adjustments_ = 0;
    // the path under construction
    const char* pathBegin_ = nullptr;
    double px0_ = kInf, py0_ = kInf, px1_ = -kInf, py1_ = -kInf;
    bool clip_ = false, pathKnown_ = true;
    // text: inside BT, its line matrix, the text matrix (the line's start),
    // how far the text shown since may reach along the line, and the last
    // text shown while it may still be left out
    bool inText_ = false;
    Matrix line_, textMatrix_;
    double along_ = 0;
    bool textKnown_ = true;
    struct Shown {
        const char* begin = nullptr;
        const char* end = nullptr;
        double box[4] = {};
    } shown_;
};

}  // namespace

bool indexContent(std::string_view content, PageContent& out, bool text) {
    out = PageContent{};
    if (content.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
    if (!Reader(content, out, text).run()) return false;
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
