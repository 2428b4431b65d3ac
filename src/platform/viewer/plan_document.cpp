#include "platform/viewer/plan_document.h"

#include "platform/viewer/plan_file_source.h"
#include "platform/viewer/plan_lock.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"
#include "platform/files/working_files.h"
#include "common/data_paths.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <map>
#include <optional>
#include <set>

namespace brevan::viewer {

namespace {

const std::string kMarkPrefix = "Brevan-Mark-";
constexpr long long kUpdatesBeforeRewrite = 200;

// A number as PDF content writes it, whatever the locale.
std::string num(double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    std::string s(buf, res.ptr);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string colourOperands(unsigned rgb) {
    return num((rgb & 0xFF) / 255.0) + " " + num(((rgb >> 8) & 0xFF) / 255.0) + " " + num(((rgb >> 16) & 0xFF) / 255.0);
}

QPDFObjectHandle numbers(std::initializer_list<double> values) {
    QPDFObjectHandle a = QPDFObjectHandle::newArray();
    for (double v : values) a.appendItem(QPDFObjectHandle::newReal(v, 3));
    return a;
}

// A number of the file, whatever the locale: qpdf reads a real's text
// with the C library, which takes the locale's decimal point (Qt sets the
// locale from the environment: "0.78" would be 0 under a decimal comma).
bool readNumber(QPDFObjectHandle item, double& out) {
    if (item.isInteger()) {
        out = static_cast<double>(item.getIntValue());
        return true;
    }
    if (!item.isReal()) return false;
    const std::string text = item.getRealValue();
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    // "-.5" and ".5" are PDF numbers, and "5." too
    std::string digits;
    if (begin != end && (*begin == '.' || (*begin == '-' && begin + 1 != end && begin[1] == '.'))) {
        digits.assign(begin, end);
        digits.insert(digits.find('.'), "0");
        begin = digits.data();
        end = digits.data() + digits.size();
    }
    const auto res = std::from_chars(begin, end, out);
    return res.ec == std::errc() && std::isfinite(out);
}

bool readNumbers(QPDFObjectHandle array, std::size_t n, double* out) {
    if (!array.isArray() || array.getArrayNItems() != static_cast<int>(n)) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!readNumber(array.getArrayItem(static_cast<int>(i)), out[i])) return false;
    return true;
}

unsigned readColour(const QPDFObjectHandle& c) {
    double v[3];
    if (!readNumbers(c, 3, v)) return 0x0000FF;
    auto part = [](double x) { return static_cast<unsigned>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    return part(v[0]) | (part(v[1]) << 8) | (part(v[2]) << 16);
}

// Four Bézier quarters of a circle.
std::string circlePath(double cx, double cy, double r) {
    const double k = 0.5523 * r;
    std::string s = num(cx + r) + " " + num(cy) + " m\n";
    s += num(cx + r) + " " + num(cy + k) + " " + num(cx + k) + " " + num(cy + r) + " " + num(cx) + " " + num(cy + r) +
         " c\n";
    s += num(cx - k) + " " + num(cy + r) + " " + num(cx - r) + " " + num(cy + k) + " " + num(cx - r) + " " + num(cy) +
         " c\n";
    s += num(cx - r) + " " + num(cy - k) + " " + num(cx - k) + " " + num(cy - r) + " " + num(cx) + " " + num(cy - r) +
         " c\n";
    s += num(cx + k) + " " + num(cy - r) + " " + num(cx + r) + " " + num(cy - k) + " " + num(cx + r) + " " + num(cy) +
         " c\n";
    return s;
}

// The offset after the last "startxref" of a file's tail; -1 when there is
// none to trust.
long long lastXref(const std::string& tail, std::size_t fileSize) {
    std::size_t at = tail.rfind("startxref");
    if (at == std::string::npos || tail.find("%%EOF", at) == std::string::npos) return -1;
    at += 9;
    while (at < tail.size() && (tail[at] == ' ' || tail[at] == '\r' || tail[at] == '\n' || tail[at] == '\t')) ++at;
    long long v = -1;
    auto res = std::from_chars(tail.data() + at, tail.data() + tail.size(), v);
    if (res.ec != std::errc() || v <= 0 || static_cast<std::size_t>(v) >= fileSize) return -1;
    return v;
}

bool writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Copies a whole file into fd: a shared-extent clone where the file system
// has them, else the kernel's copy, else read and write.
bool copyInto(const std::string& source, int out) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && ::ioctl(out, FICLONE, in) == 0) {
        ::close(in);
        return ::lseek(out, 0, SEEK_END) == st.st_size;
    }
    off_t left = ok ? st.st_size : 0;
    bool fallback = false;
    while (ok && left > 0 && !fallback) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fallback = true;
            break;
        }
        left -= n;
    }
    if (ok && fallback) {
        std::vector<char> buf(1 << 20);
        while (true) {
            ssize_t n = ::read(in, buf.data(), buf.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            if (!writeAll(out, buf.data(), static_cast<std::size_t>(n))) {
                ok = false;
                break;
            }
        }
    }
    ::close(in);
    return ok;
}

int g_lockTimeoutMs = 5000;

// A plan's fingerprint: its length and a hash of its first bytes.
std::string fingerprint(long long size, std::string_view head) {
    unsigned long long h = 1469598103934665603ULL;
    for (unsigned char c : head) h = (h ^ c) * 1099511628211ULL;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, h, 16);
    return std::to_string(size) + "-" + std::string(buf, res.ptr);
}

// The partial update an append killed midway left at a file's end: the
// bytes after the last "%%EOF" and its line end when they begin an object
// ("12 0 obj"). How many bytes to cut (0 when none).
std::size_t partialTail(std::string_view tail) {
    const std::size_t eof = tail.rfind("%%EOF");
    if (eof == std::string_view::npos) return 0;
    std::size_t at = eof + 5;
    while (at < tail.size() && (tail[at] == '\r' || tail[at] == '\n')) ++at;
    if (at >= tail.size() || tail[at] < '0' || tail[at] > '9') return 0;
    return tail.size() - at;
}

// "<file> could not be opened as a plan: <reason>."
std::string cannotOpen(const std::string& path, const std::string& reason) {
    return path + " could not be opened as a plan: " + reason + ".";
}

// Why qpdf could not read a file: it is no PDF at all (no header near its
// start), it needs a password, or it is damaged past repair.
std::string whyUnreadable(std::string_view head, const std::exception& e) {
    if (const auto* q = dynamic_cast<const QPDFExc*>(&e); q && q->getErrorCode() == qpdf_e_password)
        return "it needs a password";
    if (head.substr(0, 1024).find("%PDF-") == std::string_view::npos) return "it is not a PDF";
    return "it is damaged";
}
constexpr std::size_t kHeadBytes = std::size_t{64} * 1024;
constexpr std::size_t kTailBytes = 4096;

PlanDocument::Stamp stampOf(const std::string& path) {
    PlanDocument::Stamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.exists = true;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    s.size = static_cast<long long>(st.st_size);
    s.seconds = static_cast<long long>(st.st_mtim.tv_sec);
    s.nanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    return s;
}

// n bytes of a file from an offset ("" when they cannot all be read).
std::string readRange(const std::string& path, long long offset, std::size_t n) {
    std::string bytes(n, '\0');
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, bytes.data() + got, n - got, static_cast<off_t>(offset + static_cast<long long>(got)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    if (got != n) return {};
    return bytes;
}

std::string padded(long long v, int width) {
    std::string s = std::to_string(v);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(s.size()))), '0') + s;
}

struct TempFile {
    std::string path;
    int fd = -1;
    explicit TempFile(const std::string& target) {
        std::string pattern = target + ".tmp-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return;
        path = name.data();
        // the permissions of the file it replaces, or those of a new file
        struct stat st {};
        mode_t mode;
        if (::stat(target.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
    }
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
    // Flushes, closes and renames the file over target.
    bool commit(const std::string& target) {
        bool ok = ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        fd = -1;
        if (ok) ok = ::rename(path.c_str(), target.c_str()) == 0;
        if (ok) path.clear();
        return ok;
    }
};

}  // namespace

long long markSequence(std::string_view name) {
    if (name.substr(0, kMarkPrefix.size()) != kMarkPrefix) return -1;
    long long sequence = -1;
    const auto res = std::from_chars(name.data() + kMarkPrefix.size(), name.data() + name.size(), sequence);
    return res.ec == std::errc() && sequence >= 0 ? sequence : -1;
}

double paperLength(double points, int unitSystem) {
    switch (unitSystem) {
        case 1:
            return points / 72.0 * 2.54;
        case 2:
            return points / 72.0 * 25.4;
        default:
            return points / 72.0;
    }
}

PagePoint PageGeometry::toPdf(PagePoint s) const {
    switch (rotate) {
        case 90:
            return {x0 + s.y, y0 + s.x};
        case 180:
            return {x1 - s.x, y0 + s.y};
        case 270:
            return {x1 - s.y, y1 - s.x};
        default:
            return {x0 + s.x, y1 - s.y};
    }
}

PagePoint PageGeometry::toShown(PagePoint p) const {
    switch (rotate) {
        case 90:
            return {p.y - y0, p.x - x0};
        case 180:
            return {x1 - p.x, p.y - y0};
        case 270:
            return {y1 - p.y, x1 - p.x};
        default:
            return {p.x - x0, y1 - p.y};
    }
}

PlanDocument::PlanDocument() = default;
PlanDocument::~PlanDocument() = default;

bool PlanDocument::open(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = cannotOpen(path, "it is not a file that can be read");
        return false;
    }
    Stamp stamp = stampOf(path);
    cutPartialUpdate(path, stamp);
    // A marked copy's folder is the program's own: a whole rewrite killed in
    // an earlier run left its temporary there.
    if (isMarkedCopyName(files::fileNameOf(path)))
        files::removeStaleTemporaries(path.substr(0, path.find_last_of('/') + 1));
    const std::size_t size = static_cast<std::size_t>(stamp.size);
    std::string head = readRange(path, 0, std::min(size, kHeadBytes));
    std::string tail =
        readRange(path, static_cast<long long>(size - std::min(size, kTailBytes)), std::min(size, kTailBytes));
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processInputSource(std::make_shared<PlanFileSource>(path));
    } catch (const std::exception& e) {
        error = cannotOpen(path, whyUnreadable(head, e));
        return false;
    }
    if (!load(std::move(pdf), path, error)) return false;
    memory_.clear();
    read_ = stamp;
    head_ = std::move(head);
    tail_ = std::move(tail);
    markPlan();
    asRead_ = true;
    return true;
}

bool PlanDocument::asRead() const { return asRead_ && memory_.empty() && stampOf(path_) == read_; }

void PlanDocument::markPlan() {
    QPDFObjectHandle mark = pdf_->getTrailer().getKey("/BrevanPlan");
    planMark_ = mark.isString() ? mark.getUTF8Value() : fingerprint(read_.size, head_);
}

void PlanDocument::cutPartialUpdate(const std::string& path, Stamp& stamp) {
    if (!stamp.exists || stamp.size <= 0) return;
    const std::size_t size = static_cast<std::size_t>(stamp.size);
    std::string end =
        readRange(path, static_cast<long long>(size - std::min(size, kTailBytes)), std::min(size, kTailBytes));
    if (end.find("%%EOF") == std::string::npos) {
        const std::size_t more = std::min<std::size_t>(size, 8 << 20);
        end = readRange(path, static_cast<long long>(size - more), more);
    }
    const std::size_t cut = partialTail(end);
    if (cut == 0) return;
    // another copy may be appending right now: only under the plan's lock
    PlanLock lock(path, g_lockTimeoutMs);
    if (!lock.locked() || stampOf(path) != stamp) return;
    if (::truncate(path.c_str(), static_cast<off_t>(size - cut)) == 0) stamp = stampOf(path);
}

void PlanDocument::setLockTimeoutForTests(int milliseconds) { g_lockTimeoutMs = milliseconds; }

bool PlanDocument::openBytes(std::string_view bytes, const std::string& name, std::string& error) {
    std::string copy(bytes);
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processMemoryFile(name.c_str(), copy.data(), copy.size());
    } catch (const std::exception& e) {
        error = cannotOpen(name, whyUnreadable(copy, e));
        return false;
    }
    std::string keep = std::move(memory_);
    memory_ = std::move(copy);  // qpdf reads from these bytes from now on
    if (!load(std::move(pdf), name, error)) {
        memory_ = std::move(keep);
        return false;
    }
    read_ = Stamp{};
    read_.size = static_cast<long long>(memory_.size());
    head_ = memory_.substr(0, std::min(memory_.size(), kHeadBytes));
    tail_ = memory_.substr(memory_.size() - std::min(memory_.size(), kTailBytes));
    markPlan();
    asRead_ = false;  // no file to read again
    return true;
}

bool PlanDocument::load(std::unique_ptr<QPDF> pdf, const std::string& path, std::string& error) {
    std::vector<PageGeometry> pages;
    std::vector<Mark> marks;
    try {
        const std::vector<QPDFObjectHandle>& all = pdf->getAllPages();
        pages.reserve(all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            QPDFObjectHandle pageObject = all[i];
            QPDFPageObjectHelper page(pageObject);
            PageGeometry g;
            double box[4];
            if (readNumbers(page.getCropBox(), 4, box) || readNumbers(page.getMediaBox(), 4, box)) {
                g.x0 = std::min(box[0], box[2]);
                g.x1 = std::max(box[0], box[2]);
                g.y0 = std::min(box[1], box[3]);
                g.y1 = std::max(box[1], box[3]);
            }
            if (g.x1 - g.x0 < 1 || g.y1 - g.y0 < 1) g = PageGeometry{};
            QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
            if (rotate.isInteger()) g.rotate = static_cast<int>(((rotate.getIntValue() % 360) + 360) % 360) / 90 * 90;
            pages.push_back(g);

            QPDFObjectHandle annots = pageObject.getKey("/Annots");
            if (!annots.isArray()) continue;
            const int n = annots.getArrayNItems();
            for (int k = 0; k < n; ++k) {
                QPDFObjectHandle a = annots.getArrayItem(k);
                if (!a.isDictionary()) continue;
                QPDFObjectHandle nm = a.getKey("/NM");
                if (!nm.isString()) continue;
                Mark m;
                m.sequence = markSequence(nm.getStringValue());
                if (m.sequence < 0) continue;
                QPDFObjectHandle subtype = a.getKey("/Subtype");
                if (!subtype.isName()) continue;
                double v[4];
                if (subtype.getName() == "/Line" && readNumbers(a.getKey("/L"), 4, v)) {
                    m.kind = MarkKind::Line;
                    m.a = {v[0], v[1]};
                    m.b = {v[2], v[3]};
                    QPDFObjectHandle bs = a.getKey("/BS");
                    double width = 0;
                    if (bs.isDictionary() && readNumber(bs.getKey("/W"), width)) m.width = width;
                } else if (subtype.getName() == "/Circle" && readNumbers(a.getKey("/Rect"), 4, v)) {
                    m.kind = MarkKind::Count;
                    m.a = {(v[0] + v[2]) / 2, (v[1] + v[3]) / 2};
                    m.radius = std::fabs(v[2] - v[0]) / 2;
                } else {
                    continue;
                }
                m.page = static_cast<int>(i);
                m.rgb = readColour(a.getKey("/C"));
                if (a.isIndirect()) {
                    m.savedObject = a.getObjGen().getObj();
                    m.savedGeneration = a.getObjGen().getGen();
                }
                marks.push_back(m);
            }
        }
    } catch (const std::exception&) {
        error = cannotOpen(path, "it is damaged");
        return false;
    }
    if (pages.empty()) {
        error = cannotOpen(path, "it has no pages");
        return false;
    }
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& x, const Mark& y) { return x.sequence < y.sequence; });
    repaired_ = pdf->anyWarnings();
    pdf_ = std::move(pdf);
    path_ = path;
    pages_ = std::move(pages);
    marks_ = std::move(marks);
    removed_.clear();
    modified_ = false;
    return true;
}

bool PlanDocument::grewFromRead(const std::string& path, const Stamp& now) const {
    if (!now.exists || now.size < read_.size || head_.empty()) return false;
    if (readRange(path, 0, head_.size()) != head_) return false;
    return readRange(path, read_.size - static_cast<long long>(tail_.size()), tail_.size()) == tail_;
}

bool PlanDocument::rebaseOn(const std::string& path, std::string& error) {
    PlanDocument fresh;
    if (!fresh.open(path, error)) return false;
    // The marks on disk are the ones kept; those this document removed go
    // from them, and its marks not yet saved follow them in order.
    std::vector<Mark> merged;
    std::vector<Removed> removed;
    for (const Mark& m : fresh.marks_) {
        // by the mark's name: a copy written whole numbers its objects anew
        bool gone = false;
        for (const Removed& r : removed_)
            if (m.sequence == r.sequence) gone = true;
        if (gone)
            removed.push_back({m.page, m.savedObject, m.savedGeneration, m.sequence});
        else
            merged.push_back(m);
    }
    long long sequence = merged.empty() ? 0 : merged.back().sequence;
    for (const Mark& m : marks_) {
        if (m.savedObject) continue;
        Mark added = m;
        added.sequence = ++sequence;
        merged.push_back(added);
    }
    pdf_ = std::move(fresh.pdf_);
    path_ = fresh.path_;
    memory_.clear();
    pages_ = std::move(fresh.pages_);
    marks_ = std::move(merged);
    removed_ = std::move(removed);
    repaired_ = fresh.repaired_;
    read_ = fresh.read_;
    head_ = std::move(fresh.head_);
    tail_ = std::move(fresh.tail_);
    planMark_ = std::move(fresh.planMark_);
    modified_ = true;
    return true;
}

bool PlanDocument::sameMarkedPlan(const std::string& path) const {
    try {
        QPDF other;
        other.setSuppressWarnings(true);
        other.processFile(path.c_str());
        QPDFObjectHandle mark = other.getTrailer().getKey("/BrevanPlan");
        return mark.isString() && mark.getUTF8Value() == planMark_;
    } catch (const std::exception&) {
        return false;
    }
}

long long PlanDocument::lastSequence() const { return marks_.empty() ? 0 : marks_.back().sequence; }

const Mark& PlanDocument::addLine(int page, PagePoint a, PagePoint b, unsigned rgb, double width) {
    Mark m;
    m.kind = MarkKind::Line;
    m.page = page;
    m.a = a;
    m.b = b;
    m.rgb = rgb;
    m.width = width > 0 ? width : 1;
    m.sequence = lastSequence() + 1;
    marks_.push_back(m);
    modified_ = true;
    asRead_ = false;
    return marks_.back();
}

const Mark& PlanDocument::addCount(int page, PagePoint centre, double radius, unsigned rgb) {
    Mark m;
    m.kind = MarkKind::Count;
    m.page = page;
    m.a = centre;
    m.radius = radius > 0 ? radius : 3;
    m.rgb = rgb;
    m.sequence = lastSequence() + 1;
    marks_.push_back(m);
    modified_ = true;
    asRead_ = false;
    return marks_.back();
}

bool PlanDocument::removeLastMark() {
    if (marks_.empty()) return false;
    const Mark& m = marks_.back();
    if (m.savedObject) removed_.push_back({m.page, m.savedObject, m.savedGeneration, m.sequence});
    marks_.pop_back();
    modified_ = true;
    asRead_ = false;
    return true;
}

int PlanDocument::countMarksAfter(long long sequence) const {
    int n = 0;
    for (const Mark& m : marks_)
        if (m.kind == MarkKind::Count && m.sequence > sequence) ++n;
    return n;
}

// Puts the marks into the qpdf document: new annotations with their
// appearance streams, and each touched page's annotation list. Returns the
// pages and the new objects it changed.
bool PlanDocument::applyChanges(std::vector<int>& changedPages, std::vector<std::pair<int, int>>& newObjects) {
    const std::vector<QPDFObjectHandle>& all = pdf_->getAllPages();
    std::map<int, std::vector<QPDFObjectHandle>> added;
    std::set<int> touched;
    for (Mark& m : marks_) {
        if (m.savedObject || m.page < 0 || static_cast<std::size_t>(m.page) >= all.size()) continue;
        double l, b, r, t;
        std::string content;
        QPDFObjectHandle annot = QPDFObjectHandle::newDictionary();
        if (m.kind == MarkKind::Line) {
            const double pad = m.width / 2 + 1;
            l = std::min(m.a.x, m.b.x) - pad;
            r = std::max(m.a.x, m.b.x) + pad;
            b = std::min(m.a.y, m.b.y) - pad;
            t = std::max(m.a.y, m.b.y) + pad;
            content = colourOperands(m.rgb) + " RG " + num(m.width) + " w 1 J\n" + num(m.a.x) + " " + num(m.a.y) +
                      " m " + num(m.b.x) + " " + num(m.b.y) + " l S\n";
            annot.replaceKey("/Subtype", QPDFObjectHandle::newName("/Line"));
            annot.replaceKey("/L", numbers({m.a.x, m.a.y, m.b.x, m.b.y}));
            QPDFObjectHandle bs = QPDFObjectHandle::newDictionary();
            bs.replaceKey("/W", QPDFObjectHandle::newReal(m.width, 3));
            bs.replaceKey("/S", QPDFObjectHandle::newName("/S"));
            annot.replaceKey("/BS", bs);
        } else {
            l = m.a.x - m.radius;
            r = m.a.x + m.radius;
            b = m.a.y - m.radius;
            t = m.a.y + m.radius;
            content = colourOperands(m.rgb) + " rg\n" + circlePath(m.a.x, m.a.y, m.radius) + "f\n";
            annot.replaceKey("/Subtype", QPDFObjectHandle::newName("/Circle"));
            annot.replaceKey("/IC", numbers({(m.rgb & 0xFF) / 255.0, ((m.rgb >> 8) & 0xFF) / 255.0,
                                             ((m.rgb >> 16) & 0xFF) / 255.0}));
            QPDFObjectHandle bs = QPDFObjectHandle::newDictionary();
            bs.replaceKey("/W", QPDFObjectHandle::newInteger(0));
            annot.replaceKey("/BS", bs);
        }
        QPDFObjectHandle ap = QPDFObjectHandle::newStream(pdf_.get(), content);
        QPDFObjectHandle apDict = ap.getDict();
        apDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        apDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        apDict.replaceKey("/BBox", numbers({l, b, r, t}));
        apDict.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(content.size())));
        annot.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        annot.replaceKey("/Rect", numbers({l, b, r, t}));
        annot.replaceKey(
            "/C", numbers({(m.rgb & 0xFF) / 255.0, ((m.rgb >> 8) & 0xFF) / 255.0, ((m.rgb >> 16) & 0xFF) / 255.0}));
        annot.replaceKey("/F", QPDFObjectHandle::newInteger(4));
        annot.replaceKey("/NM", QPDFObjectHandle::newString(kMarkPrefix + std::to_string(m.sequence)));
        annot.replaceKey("/P", all[static_cast<std::size_t>(m.page)]);
        QPDFObjectHandle apEntries = QPDFObjectHandle::newDictionary();
        apEntries.replaceKey("/N", ap);
        annot.replaceKey("/AP", apEntries);
        annot = pdf_->makeIndirectObject(annot);
        newObjects.emplace_back(ap.getObjGen().getObj(), ap.getObjGen().getGen());
        newObjects.emplace_back(annot.getObjGen().getObj(), annot.getObjGen().getGen());
        m.savedObject = annot.getObjGen().getObj();
        m.savedGeneration = annot.getObjGen().getGen();
        added[m.page].push_back(annot);
        touched.insert(m.page);
    }
    for (const Removed& r : removed_) touched.insert(r.page);
    for (int p : touched) {
        if (p < 0 || static_cast<std::size_t>(p) >= all.size()) continue;
        QPDFObjectHandle page = all[static_cast<std::size_t>(p)];
        QPDFObjectHandle list = QPDFObjectHandle::newArray();
        QPDFObjectHandle old = page.getKey("/Annots");
        if (old.isArray()) {
            for (const QPDFObjectHandle& a : old.getArrayAsVector()) {
                bool gone = false;
                for (const Removed& r : removed_)
                    if (r.page == p && a.isIndirect() && a.getObjGen().getObj() == r.object &&
                        a.getObjGen().getGen() == r.generation)
                        gone = true;
                if (!gone) list.appendItem(a);
            }
        }
        for (QPDFObjectHandle& a : added[p]) list.appendItem(a);
        page.replaceKey("/Annots", list);
        changedPages.push_back(p);
    }
    removed_.clear();
    return true;
}

bool PlanDocument::writeWhole(int fd) {
    pdf_->getTrailer().removeKey("/BrevanUpdates");
    QPDFWriter w(*pdf_);
    w.setOutputMemory();
    // Every stream is written as it was read, filters and all: the plan's
    // own annotations and their appearances stay as they were.
    w.setCompressStreams(false);
    w.setDecodeLevel(qpdf_dl_none);
    w.write();
    std::unique_ptr<Buffer> whole(w.getBuffer());
    return writeAll(fd, reinterpret_cast<const char*>(whole->getBuffer()), whole->getSize());
}

bool PlanDocument::appendInPlace(const std::string& update) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const off_t old = static_cast<off_t>(read_.size);
    bool ok = ::lseek(fd, old, SEEK_SET) == old && writeAll(fd, update.data(), update.size()) && ::fdatasync(fd) == 0;
    // an append that failed is cut back: the update before stays the last
    if (!ok && ::ftruncate(fd, old) == 0) ::fdatasync(fd);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The incremental update that follows the file read (sourceSize bytes, its
// last cross-reference section at prev): the new objects and the changed
// pages, their cross-reference section, and a trailer that counts our
// updates. size gets the trailer's /Size.
std::string PlanDocument::incrementalUpdate(std::size_t sourceSize, long long prev, long long updates, long long base,
                                            const std::vector<int>& pages,
                                            const std::vector<std::pair<int, int>>& objects, long long& size) {
    QPDFObjectHandle trailer = pdf_->getTrailer();
    const std::vector<QPDFObjectHandle>& all = pdf_->getAllPages();
    std::string out = "\n";
    std::map<int, std::pair<int, long long>> offsets;  // object -> generation, offset
    auto place = [&](QPDFObjectHandle o) {
        const QPDFObjGen og = o.getObjGen();
        offsets[og.getObj()] = {og.getGen(), static_cast<long long>(sourceSize) + static_cast<long long>(out.size())};
        out += std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n";
        if (o.isStream()) {
            std::shared_ptr<Buffer> data = o.getRawStreamData();
            QPDFObjectHandle dict = o.getDict();
            dict.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(data->getSize())));
            out += dict.unparse() + "\nstream\n";
            out.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            out += "\nendstream";
        } else {
            out += o.unparseResolved();
        }
        out += "\nendobj\n";
    };
    for (auto [obj, gen] : objects) place(pdf_->getObjectByID(obj, gen));
    for (int p : pages) place(all[static_cast<std::size_t>(p)]);

    size = trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValue() : 0;
    for (auto& [obj, where] : offsets) size = std::max<long long>(size, obj + 1);
    const long long xref = static_cast<long long>(sourceSize) + static_cast<long long>(out.size());
    out += "xref\n0 1\n0000000000 65535 f\r\n";
    for (auto& [obj, where] : offsets)
        out += std::to_string(obj) + " 1\n" + padded(where.second, 10) + " " + padded(where.first, 5) + " n\r\n";
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root " + trailer.getKey("/Root").unparse();
    if (trailer.getKey("/Info").isIndirect()) out += " /Info " + trailer.getKey("/Info").unparse();
    if (trailer.getKey("/ID").isArray()) out += " /ID " + trailer.getKey("/ID").unparse();
    out += " /BrevanUpdates " + std::to_string(std::max(0LL, updates) + 1);
    out += " /BrevanBase " + std::to_string(base);
    out += " /BrevanPlan " + QPDFObjectHandle::newUnicodeString(planMark_).unparse();
    out += " /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

bool PlanDocument::saveAs(const std::string& target, std::string& error) {
    error = "Could not write " + target + ".";
    notice_.clear();
    if (!pdf_ || target.empty()) return false;
    const bool ontoRead = memory_.empty() && target == path_;
    if (ontoRead && !modified_ && stampOf(target) == read_) return true;
    // Whatever the save does (read the file again, keep marks of another
    // copy, write), the document is no longer simply the file as read.
    struct NoLongerAsRead {
        bool& asRead;
        ~NoLongerAsRead() { asRead = false; }
    } noLongerAsRead{asRead_};

    // The temporaries of rewrites killed in an earlier run go.
    files::removeStaleTemporaries(target.substr(0, target.find_last_of('/') + 1));
    // Another copy of the program may be saving the same plan: one at a time.
    PlanLock lock(target, g_lockTimeoutMs);
    if (!lock.locked()) {
        // No lock file in the target's folder: the folder itself cannot be
        // written (the plain "could not write" stands).
        if (lock.lockFileOpened())
            error = target + " is being saved by another copy of the program. The marks were not saved: try again.";
        return false;
    }
    bool whole = false;
    if (!followMarksOnDisk(target, ontoRead, whole)) return false;

    // A failed save leaves the marks as they were.
    const std::vector<Mark> marksBefore = marks_;
    const std::vector<Removed> removedBefore = removed_;
    if (!writeSaved(target, whole)) {
        putBackAfterFailedSave(marksBefore, removedBefore);
        return false;
    }
    error.clear();
    return true;
}

bool PlanDocument::followMarksOnDisk(const std::string& target, bool ontoRead, bool& whole) {
    // What is on disk now decides what this save appends to: a copy another
    // copy of the program has saved its marks into (appended, or written
    // whole) is read again, and this document's marks follow its own.
    whole = false;
    const Stamp now = stampOf(target);
    const auto othersMarks = [&] {
        return now.exists && now != read_ && (grewFromRead(target, now) || sameMarkedPlan(target));
    };
    std::string ignored;
    if (ontoRead) {
        if (!now.exists) {
            whole = true;  // it vanished: written anew from the plan read
        } else if (now != read_) {
            if (othersMarks()) {
                if (!rebaseOn(target, ignored)) whole = true;
            } else {
                whole = true;
                notice_ = target +
                          " was replaced by another file after the plan was opened. It was not added to: the plan "
                          "that was opened is saved there with its marks.";
            }
        }
    } else if (memory_.empty() && othersMarks()) {
        return rebaseOn(target, ignored);
    } else if (memory_.empty() && stampOf(path_) != read_) {
        whole = true;  // the plan read changed on disk: only the document in memory is sure
    }
    return true;
}

bool PlanDocument::writeSaved(const std::string& target, bool whole) {
    const bool inPlace = memory_.empty() && target == path_ && !whole;
    std::optional<TempFile> tmp;
    try {
        // What the incremental update appends to: the file read.
        const std::size_t sourceSize = static_cast<std::size_t>(read_.size);
        const long long prev = lastXref(tail_, sourceSize);
        QPDFObjectHandle trailer = pdf_->getTrailer();
        // Our updates count themselves in the trailer; when many have piled
        // up, or they outweigh the plan, the copy is written whole once (and
        // the count starts again), so reading it stays fast.
        QPDFObjectHandle count = trailer.getKey("/BrevanUpdates");
        const long long updates = count.isInteger() ? count.getIntValue() : 0;
        QPDFObjectHandle baseKey = trailer.getKey("/BrevanBase");
        const long long base = baseKey.isInteger() ? baseKey.getIntValue() : static_cast<long long>(sourceSize);
        const bool piledUp = updates >= kUpdatesBeforeRewrite || static_cast<long long>(sourceSize) - base > base;
        const bool incremental = !whole && !repaired_ && prev > 0 && !piledUp && !pdf_->isEncrypted() &&
                                 !pdf_->anyWarnings() && trailer.getKey("/Root").isIndirect();

        std::vector<int> pages;
        std::vector<std::pair<int, int>> objects;
        applyChanges(pages, objects);

        if (incremental && !pdf_->anyWarnings()) {
            long long size = 0;
            const std::string out = incrementalUpdate(sourceSize, prev, updates, base, pages, objects, size);
            // The update goes onto the end of the copy itself: no copy, no
            // rename, no reading it again (what it holds is known).
            if (inPlace) return appendUpdateInPlace(out, size, updates, base);
            // The first save from the plan makes the copy: the plan (cloned
            // where the file system can) and the update, put in place whole.
            tmp.emplace(target);
            if (tmp->fd < 0) return false;
            const bool ok =
                memory_.empty() ? copyInto(path_, tmp->fd) : writeAll(tmp->fd, memory_.data(), memory_.size());
            if (!ok || !writeAll(tmp->fd, out.data(), out.size())) return false;
        } else {
            // A damaged, changed or encrypted plan, or one with many
            // updates, is written whole.
            tmp.emplace(target);
            if (tmp->fd < 0 || !writeWholeChecked(tmp->fd, tmp->path)) return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    if (!tmp->commit(target)) return false;
    readSavedCopy(target);
    return true;
}

bool PlanDocument::appendUpdateInPlace(const std::string& update, long long size, long long updates, long long base) {
    if (!appendInPlace(update)) return false;
    QPDFObjectHandle trailer = pdf_->getTrailer();
    trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(size));
    trailer.replaceKey("/BrevanUpdates", QPDFObjectHandle::newInteger(std::max(0LL, updates) + 1));
    trailer.replaceKey("/BrevanBase", QPDFObjectHandle::newInteger(base));
    trailer.replaceKey("/BrevanPlan", QPDFObjectHandle::newUnicodeString(planMark_));
    if (head_.size() < kHeadBytes) head_ = (head_ + update).substr(0, kHeadBytes);
    tail_ += update;
    if (tail_.size() > kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
    read_ = stampOf(path_);
    modified_ = false;
    return true;
}

bool PlanDocument::writeWholeChecked(int fd, const std::string& path) {
    pdf_->getTrailer().replaceKey("/BrevanPlan", QPDFObjectHandle::newUnicodeString(planMark_));
    pdf_->getTrailer().removeKey("/BrevanBase");
    if (!writeWhole(fd) || ::fsync(fd) != 0) return false;
    // The copy must read back with its pages and marks before it takes the
    // old one's place.
    PlanDocument check;
    std::string ignored;
    return check.open(path, ignored) && check.pageCount() == pageCount() && check.marks_.size() == marks_.size();
}

void PlanDocument::readSavedCopy(const std::string& target) {
    std::string reopened;
    const std::vector<Mark> shown = marks_;
    const std::string mark = planMark_;
    if (!open(target, reopened)) {
        // the file is written; the marks are kept as they were
        marks_ = shown;
        modified_ = false;
    }
    planMark_ = mark;
}

void PlanDocument::putBackAfterFailedSave(std::vector<Mark> marks, std::vector<Removed> removed) {
    // qpdf's copy of the plan is read afresh so no half-made change stays in it.
    std::string ignored;
    if (memory_.empty()) {
        open(path_, ignored);
    } else {
        std::string bytes = memory_;
        openBytes(bytes, path_, ignored);
    }
    marks_ = std::move(marks);
    removed_ = std::move(removed);
    modified_ = true;
}

}  // namespace brevan::viewer
