#include "platform/qt/plan_renderer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <poppler/qt6/poppler-qt6.h>

#include "platform/viewer/page_cut.h"
#include "platform/viewer/plan_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>
#include <QMetaObject>
#include <QRunnable>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace brevan::qt {

namespace {
std::atomic<PlanStepHook> g_stepHook{nullptr};

// What a job is made of is handed from the thread that starts it to the
// worker that runs it, and what a worker hands back goes to this object's
// thread, through Qt's queues. A thread checker cannot see Qt's own locks:
// built for one, the hand-overs are told to it.
#if defined(__SANITIZE_THREAD__)
#define BREVAN_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BREVAN_THREAD_CHECKER 1
#endif
#endif
#ifdef BREVAN_THREAD_CHECKER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
void handOver(void* what) { __tsan_release(what); }
void takeOver(void* what) { __tsan_acquire(what); }
#else
void handOver(void*) {}
void takeOver(void*) {}
#endif
char g_delivered = 0;

// Runs f on the object's thread at its event loop's next turn.
template <typename F>
void deliver(QObject* to, F f) {
    handOver(&g_delivered);
    QMetaObject::invokeMethod(
        to,
        [f = std::move(f)]() mutable {
            takeOver(&g_delivered);
            f();
        },
        Qt::QueuedConnection);
}
}  // namespace

void setPlanStepHook(PlanStepHook hook) { g_stepHook = hook; }

void reportPlanStep(PlanStep step, bool begins) {
    if (const PlanStepHook hook = g_stepHook.load(std::memory_order_relaxed)) hook(step, begins);
}

PlanStepScope::PlanStepScope(PlanStep step) : step_(step), hook_(g_stepHook.load(std::memory_order_relaxed)) {
    if (hook_) hook_(step_, true);
}

PlanStepScope::~PlanStepScope() {
    if (hook_) hook_(step_, false);
}

// One Poppler document of the plan and the device it reads the plan's bytes
// through. Poppler's loadFromData copies the whole file for each document;
// a buffer over the mapped bytes lets every document read the one mapping.
// The device outlives the document that reads it.
struct PlanRenderer::Document {
    QBuffer device;
    std::unique_ptr<Poppler::Document> poppler;
    std::set<int> marksHidden;  // pages whose marks this document hides (see hideMarks)

    static std::unique_ptr<Document> load(const QByteArray& bytes) {
        const PlanStepScope step(PlanStep::Parse);
        auto d = std::make_unique<Document>();
        d->device.setData(bytes);  // shares the mapped bytes: no copy
        if (!d->device.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return nullptr;
        d->poppler = Poppler::Document::load(&d->device);
        if (!d->poppler || d->poppler->isLocked()) return nullptr;
        d->poppler->setRenderHint(Poppler::Document::Antialiasing, true);
        d->poppler->setRenderHint(Poppler::Document::TextAntialiasing, true);
        return d;
    }
};

// The plan's file, mapped once, and its heavy pages read for their paths
// (a band draws only those it shows); kept a while after the plan is closed,
// for the plan opened again unchanged (a user going back and forth between
// sheets): its pages are not read again.
struct PlanRenderer::Mapping {
    QFile file;
    QByteArray bytes;
    QString identity;  // path, size and time of change
    std::mutex cutMutex;
    // null for a page that cannot be read so (drawn from its whole content)
    std::map<int, std::shared_ptr<const viewer::PageCut>> cuts;

    // The page read for its paths, once: the first band to need it reads it,
    // those beside it wait for it.
    std::shared_ptr<const viewer::PageCut> cut(int page) {
        std::lock_guard<std::mutex> lock(cutMutex);
        if (const auto it = cuts.find(page); it != cuts.end()) return it->second;
        auto made = std::make_shared<viewer::PageCut>();
        std::shared_ptr<const viewer::PageCut> kept;
        if (viewer::cutPage(bytes.constData(), static_cast<std::size_t>(bytes.size()), page, *made))
            kept = std::move(made);
        cuts.emplace(page, kept);
        return kept;
    }
    // The page read so already (null when it is not, or cannot be, or a
    // page is being read: the user-interface thread asks, and never waits).
    std::shared_ptr<const viewer::PageCut> cutKnown(int page) {
        std::unique_lock<std::mutex> lock(cutMutex, std::try_to_lock);
        if (!lock.owns_lock()) return nullptr;
        const auto it = cuts.find(page);
        return it == cuts.end() ? nullptr : it->second;
    }
};

// The plan opened (its mapping), and the Poppler documents reading it that
// no render uses at the moment (one render at a time uses a document).
struct PlanRenderer::Data {
    std::shared_ptr<Mapping> mapping;
    QByteArray bytes;  // the mapping's
    quint64 generation = 0;
    int pages = 1;
    std::map<int, QSizeF> sizes;  // pages' sizes in points, as they are asked for (see pageSize())
    QString identity;             // path, size and time of change: what learnt costs are kept by
    std::atomic<quint64> view{0};
    std::mutex mutex;
    std::vector<std::unique_ptr<Document>> idle;
    std::atomic<int> parsed{0};
    std::atomic<int> renders{0};
    std::atomic<int> stopped{0};
    std::atomic<int> bands{0};
    std::atomic<bool> closed{false};  // the plan was closed or another opened

    // A page this heavy is drawn from the content that reaches the part
    // drawn (a view's band, a tile): see Mapping::cut().
    bool heavy() const { return bytes.size() / std::max(1, pages) >= PlanRenderer::kHeavyPageBytes; }
    std::shared_ptr<const viewer::PageCut> cut(int page) { return mapping->cut(page); }

    std::unique_ptr<Document> borrow() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!idle.empty()) {
                std::unique_ptr<Document> d = std::move(idle.back());
                idle.pop_back();
                return d;
            }
        }
        ++parsed;
        return Document::load(bytes);
    }
    void giveBack(std::unique_ptr<Document> d) {
        if (!d) return;
        std::lock_guard<std::mutex> lock(mutex);
        idle.push_back(std::move(d));
    }
};

namespace {

// The plan's bytes with an update after them, read as one file without
// copying the plan or the content the update keeps of the page.
class JoinedDevice final : public QIODevice {
public:
    JoinedDevice(const QByteArray& plan, std::string head, std::vector<std::string_view> content, std::string tail)
        : plan_(plan), head_(std::move(head)), tail_(std::move(tail)), content_(std::move(content)) {
        ends_.reserve(content_.size() + 3);
        qint64 end = 0;
        for (std::size_t k = 0; k < content_.size() + 3; ++k)
            ends_.push_back(end += static_cast<qint64>(part(k).size()));
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return ends_.empty() ? 0 : ends_.back(); }

protected:
    qint64 readData(char* out, qint64 most) override {
        qint64 at = pos(), n = 0;
        // the part that holds the position: Poppler reads on mostly from
        // where it stopped
        if (!(at < ends_[part_] && (part_ == 0 || at >= ends_[part_ - 1])))
            part_ = static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), at) - ends_.begin());
        while (n < most && part_ < ends_.size()) {
            const std::string_view p = part(part_);
            const qint64 begin = ends_[part_] - static_cast<qint64>(p.size());
            const qint64 take = std::min(most - n, ends_[part_] - at);
            std::memcpy(out + n, p.data() + (at - begin), static_cast<std::size_t>(take));
            n += take;
            at += take;
            if (at >= ends_[part_]) ++part_;
        }
        if (part_ >= ends_.size()) part_ = ends_.size() - 1;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // the parts in order: the plan, the head, the content's pieces, the tail
    std::string_view part(std::size_t k) const {
        if (k == 0) return {plan_.constData(), static_cast<std::size_t>(plan_.size())};
        if (k == 1) return head_;
        if (k - 2 < content_.size()) return content_[k - 2];
        return tail_;
    }
    QByteArray plan_;  // shares the mapped bytes
    std::string head_, tail_;
    std::vector<std::string_view> content_;
    std::vector<qint64> ends_;  // where each part ends
    std::size_t part_ = 0;
};

// A document of the plan whose page has content of our choosing (a band's
// share of a heavy page), for one render.
struct CutDocument {
    JoinedDevice device;
    std::unique_ptr<Poppler::Document> poppler;
    CutDocument(const QByteArray& plan, std::string head, std::vector<std::string_view> content, std::string tail)
        : device(plan, std::move(head), std::move(content), std::move(tail)) {
        if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return;
        poppler = Poppler::Document::load(&device);
        if (!poppler || poppler->isLocked()) {
            poppler.reset();
            return;
        }
        poppler->setRenderHint(Poppler::Document::Antialiasing, true);
        poppler->setRenderHint(Poppler::Document::TextAntialiasing, true);
    }
};

// A document borrowed for one render.
class Borrowed {
public:
    explicit Borrowed(PlanRenderer::Data& data) : data_(data), d_(data.borrow()) {}
    ~Borrowed() { data_.giveBack(std::move(d_)); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    Poppler::Document* get() const { return d_ ? d_->poppler.get() : nullptr; }
    std::set<int>* marksHidden() const { return d_ ? &d_->marksHidden : nullptr; }

private:
    PlanRenderer::Data& data_;
    std::unique_ptr<PlanRenderer::Document> d_;
};

// What a render is for: a view (no longer wanted once the view changes) or
// the plan as long as it is open (thumbnails, pages). Poppler asks as it
// draws, so a render no longer wanted stops early and frees its worker: a
// view zoomed again, a plan closed while its thumbnails render.
struct Purpose {
    PlanRenderer::Data* data;
    bool ofView = false;
    quint64 view = 0;
    // the bands of one view stop as one render: counted once
    std::atomic<bool>* bandsStopped = nullptr;
    // a quick picture's band stops once the bands it stands in for are done
    const std::atomic<bool>* outrun = nullptr;
    bool stopped = false;  // Poppler was told to stop
    bool wanted() const { return !data->closed && (!ofView || data->view == view); }
};

bool stopRender(const QVariant& closure) {
    auto* purpose = static_cast<Purpose*>(closure.value<void*>());
    if (purpose->outrun && *purpose->outrun) return true;
    if (purpose->wanted()) return false;
    if (!purpose->stopped && !(purpose->bandsStopped && purpose->bandsStopped->exchange(true)))
        ++purpose->data->stopped;
    purpose->stopped = true;
    return true;
}

// How a render draws: as the view shows it, or quickly (no anti-aliasing)
// for a first picture; counted as a render of its own or as part of one.
struct Drawing {
    bool quick = false;
    bool counted = true;
    double* cpuMs = nullptr;  // gets the CPU time the render took
    // a band of a heavy page: drawn from the paths that reach it (and all
    // else the page holds) where the page can be read so
    bool culled = false;
};

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One of the program's own marks (see plan_document.h: a line or a circle
// so named, as the plan document reads them).
bool isMark(const Poppler::Annotation& a) {
    if (viewer::markSequence(a.uniqueName().toStdString()) < 0) return false;
    if (a.subType() == Poppler::Annotation::ALine)
        return static_cast<const Poppler::LineAnnotation&>(a).lineType() == Poppler::LineAnnotation::StraightLine;
    return a.subType() == Poppler::Annotation::AGeom &&
           static_cast<const Poppler::GeomAnnotation&>(a).geomType() == Poppler::GeomAnnotation::InscribedCircle;
}

// The view draws the program's own marks over the page (the plan document
// reads them, and those measured since, with their colours and widths):
// Poppler draws every other annotation a page carries, from its appearance,
// and leaves the marks out. They are hidden in the document that draws the
// page (each worker's own, in its memory: the plan's file is not touched),
// before its first render there. A page without annotations costs nothing:
// Poppler reads a page's annotations for every render anyway, and the
// others (notes, clouds, stamps) are not looked at.
void hideMarks(Poppler::Page& page) {
    const QSet<Poppler::Annotation::SubType> kinds{Poppler::Annotation::ALine, Poppler::Annotation::AGeom};
    for (const std::unique_ptr<Poppler::Annotation>& a : page.annotations(kinds))
        if (isMark(*a)) a->setFlags(a->flags() | Poppler::Annotation::Hidden);
}

// marksHidden: the pages of the document whose marks are hidden already
// (null for a document made for this render alone).
QImage renderOn(Poppler::Document* d, std::set<int>* marksHidden, int page, double scale, QRect part, Purpose& purpose,
                const Drawing& how) {
    if (!d || page < 0 || page >= d->numPages()) return {};
    std::unique_ptr<Poppler::Page> p = d->page(page);
    if (!p) return {};
    if (!marksHidden || marksHidden->insert(page).second) hideMarks(*p);
    const double dpi = scale * 72.0;
    if (how.quick) {
        d->setRenderHint(Poppler::Document::Antialiasing, false);
        d->setRenderHint(Poppler::Document::TextAntialiasing, false);
    }
    const double began = how.cpuMs ? threadCpuMs() : 0;
    QImage image = p->renderToImage(dpi, dpi, part.x(), part.y(), part.width(), part.height(), Poppler::Page::Rotate0,
                                    nullptr, nullptr, stopRender, QVariant::fromValue(static_cast<void*>(&purpose)));
    if (how.cpuMs) *how.cpuMs = threadCpuMs() - began;
    if (how.quick) {
        // the document goes back to the pool as every render expects it
        d->setRenderHint(Poppler::Document::Antialiasing, true);
        d->setRenderHint(Poppler::Document::TextAntialiasing, true);
    }
    return image;
}

// Poppler makes its colour management's state (the sRGB and XYZ profiles
// every page's drawing state holds) the first time a page is drawn in the
// process, with nothing to keep two threads from making it at once: two
// first renders side by side can free one profile twice and corrupt the
// heap. A blank page drawn here, on the thread that opens plans, before any
// worker draws, makes it once; until a render has worked it is tried again.
void makeColourState() {
    static std::mutex mutex;
    static bool made = false;
    const std::lock_guard<std::mutex> lock(mutex);
    if (made) return;
    // one page of 1 x 1 point, with no content
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> at;
    for (const char* object : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >>"}) {
        at.push_back(pdf.size());
        pdf += std::to_string(at.size()) + " 0 obj\n" + object + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(at.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : at) {
        std::string n = std::to_string(offset);
        pdf += std::string(10 - n.size(), '0') + n + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(at.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    const std::unique_ptr<Poppler::Document> blank =
        Poppler::Document::loadFromData(QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size())));
    if (!blank || blank->numPages() < 1) return;
    if (const std::unique_ptr<Poppler::Page> page = blank->page(0)) made = !page->renderToImage(72, 72).isNull();
}

// A page's size in points, read once (reading every page's size when the
// plan opens can read much of a large plan).
QSizeF pageSize(PlanRenderer::Data& data, int page) {
    {
        std::lock_guard<std::mutex> lock(data.mutex);
        if (const auto it = data.sizes.find(page); it != data.sizes.end()) return it->second;
    }
    QSizeF size;
    {
        Borrowed borrowed(data);
        Poppler::Document* d = borrowed.get();
        if (d && page >= 0 && page < d->numPages())
            if (const std::unique_ptr<Poppler::Page> p = d->page(page)) size = p->pageSizeF();
    }
    std::lock_guard<std::mutex> lock(data.mutex);
    data.sizes[page] = size;
    return size;
}

// Whether the part is the whole page at the scale (nothing to leave out).
bool wholePage(PlanRenderer::Data& data, int page, double scale, QRect part) {
    const QSizeF size = pageSize(data, page) * scale;
    return !size.isEmpty() && part.left() <= 0 && part.top() <= 0 &&
           part.left() + part.width() >= std::floor(size.width()) &&
           part.top() + part.height() >= std::floor(size.height());
}

QImage renderWith(PlanRenderer::Data& data, int page, double scale, QRect part, Purpose purpose,
                  Drawing how = Drawing{}) {
    if (how.counted) ++data.renders;
    if (how.culled && part.isValid() && scale > 0 && !wholePage(data, page, scale, part)) {
        if (const std::shared_ptr<const viewer::PageCut> cut = data.cut(page)) {
            // the band in the page's space, widened by a few pixels (a line
            // thinner than a pixel is drawn a pixel wide)
            const double margin = 4 / scale;
            const viewer::ContentBox inside{
                cut->box.x0 + part.left() / scale - margin, cut->box.y1 - (part.top() + part.height()) / scale - margin,
                cut->box.x0 + (part.left() + part.width()) / scale + margin, cut->box.y1 - part.top() / scale + margin};
            std::vector<std::string_view> content = viewer::cullPieces(cut->content, inside);
            std::size_t size = 0;
            for (const std::string_view piece : content) size += piece.size();
            std::string head = cut->updateHead(size);
            std::string tail = cut->updateTail(static_cast<std::size_t>(data.bytes.size()), head.size(), size);
            CutDocument d(data.bytes, std::move(head), std::move(content), std::move(tail));
            if (d.poppler) {
                QImage image = renderOn(d.poppler.get(), nullptr, page, scale, part, purpose, how);
                return purpose.wanted() ? image : QImage();
            }
        }
    }
    Borrowed borrowed(data);
    QImage image = renderOn(borrowed.get(), borrowed.marksHidden(), page, scale, part, purpose, how);
    // perhaps stopped midway: only part of the page is drawn
    return purpose.wanted() ? image : QImage();
}

// Where the bands of a part of a page end (rows from the part's top, the
// first 0 and the last the part's height), for each to have as much to draw:
// the bytes of the paths and text that reach each row of the part (spread
// over the rows they reach), and a share for the rows themselves (the
// pixels filled). Empty when the page's paths are not known.
std::vector<int> balancedEdges(const viewer::PageCut* cut, double scale, QRect part, int bands) {
    const int rows = part.height();
    if (!cut || bands < 2 || scale <= 0 || rows < bands * PlanRenderer::kMinBandRows) return {};
    std::vector<double> change(static_cast<std::size_t>(rows) + 1, 0.0);
    double total = 0;
    for (const viewer::PageContent::Item& item : cut->content.items) {
        // the item's box in pixels of the page at the scale, from the part
        const double left = (item.x0 - cut->box.x0) * scale, right = (item.x1 - cut->box.x0) * scale;
        if (right < part.left() || left > part.left() + part.width()) continue;
        const double top = (cut->box.y1 - item.y1) * scale - part.top();
        const double bottom = (cut->box.y1 - item.y0) * scale - part.top();
        if (bottom < 0 || top > rows) continue;
        const int r0 = std::clamp(static_cast<int>(top), 0, rows - 1);
        const int r1 = std::clamp(static_cast<int>(bottom), r0, rows - 1);
        const double weight = static_cast<double>(item.end - item.begin);
        change[static_cast<std::size_t>(r0)] += weight / (r1 - r0 + 1);
        change[static_cast<std::size_t>(r1) + 1] -= weight / (r1 - r0 + 1);
        total += weight;
    }
    if (total <= 0) return {};
    const double perRow = total / 4 / rows;  // the pixels: a fifth of the whole
    std::vector<int> edges(static_cast<std::size_t>(bands) + 1, 0);
    edges.back() = rows;
    const double share = (total + perRow * rows) / bands;
    double level = 0, sum = 0;
    int k = 1;
    for (int r = 0; r < rows && k < bands; ++r) {
        level += change[static_cast<std::size_t>(r)];
        sum += level + perRow;
        if (sum >= share * k) {
            // no band thinner than kMinBandRows, room left for those below
            const int lowest = edges[static_cast<std::size_t>(k) - 1] + PlanRenderer::kMinBandRows;
            const int highest = rows - (bands - k) * PlanRenderer::kMinBandRows;
            edges[static_cast<std::size_t>(k)] = std::clamp(r + 1, lowest, highest);
            ++k;
        }
    }
    for (; k < bands; ++k)
        edges[static_cast<std::size_t>(k)] =
            std::min(edges[static_cast<std::size_t>(k) - 1] + PlanRenderer::kMinBandRows,
                     rows - (bands - k) * PlanRenderer::kMinBandRows);
    return edges;
}

// Copies a band into its place in the view's image.
void place(QImage& into, const QImage& band, QPoint at) {
    if (into.isNull()) return;  // no memory for it
    const QImage same = band.format() == into.format() ? band : band.convertToFormat(into.format());
    const int rows = std::min(same.height(), into.height() - at.y());
    const qsizetype bytes = std::min(same.bytesPerLine(), into.bytesPerLine());
    for (int y = 0; y < rows; ++y)
        std::memcpy(into.scanLine(at.y() + y), same.constScanLine(y), static_cast<std::size_t>(bytes));
}

}  // namespace

// A view's image drawn in bands. The workers' side reports the render of
// the view as one step, from the first band begun to the last band's job
// gone (run or dropped); the user-interface thread's side joins the bands.
struct PlanRenderer::BandedView {
    struct Step {
        std::atomic<bool> begun{false};
        ~Step() {
            if (begun) reportPlanStep(PlanStep::ViewRender, false);
        }
    };
    QRect part;
    std::vector<QRect> bands;  // in pixels of the page at the view's scale
    std::function<void(QImage)> ready;
    ViewProgress progress;
    std::atomic<bool> stopped{false};
    std::atomic<int> bandsLeft{0};      // bands (not quick ones) not yet drawn
    std::atomic<bool> allDrawn{false};  // every band drawn: the quick picture is late
    // the user-interface thread's
    QImage image;
    std::vector<char> bandDone;
    int finished = 0, quickCame = 0;
    bool done = false;
    // what the bands cost (CPU ms), and what a render of one pixel of the
    // view cost (what every band pays; < 0 until it came, or not asked for)
    double bandsCpu = 0, probeCpu = -1;
    int bandsMeasured = 0;
    bool learnt = false;
    // the page's cost, once both are known: ms every band pays, and the rest
    // of a whole view's (or false)
    bool cost(double& fixed, double& rest) const {
        if (learnt || bandsMeasured < static_cast<int>(bands.size()) || probeCpu < 0) return false;
        fixed = probeCpu;
        rest = std::max(0.0, bandsCpu - static_cast<double>(bands.size()) * probeCpu);
        return true;
    }

    // What a band (not a quick one) drawn whole cost, whether the view is
    // still wanted or not: the page's cost is learnt all the same.
    void measured(double cpu) {
        bandsCpu += cpu;
        ++bandsMeasured;
    }

    void arrive(std::size_t band, bool isQuick, const QImage& piece) {
        if (done) return;
        if (piece.isNull()) {  // the page cannot be rendered
            done = true;
            if (ready) ready(QImage());
            return;
        }
        const QRect where = bands[band];
        const QPoint at = where.topLeft() - part.topLeft();
        // The quick picture is joined in the image itself, under the bands:
        // a band finished before its quick piece stays, and each band
        // finished after the picture was shown takes its piece's place.
        if (image.isNull()) image = QImage(part.size(), piece.format());
        if (isQuick) {
            if (!bandDone[band]) place(image, piece, at);
            if (++quickCame < static_cast<int>(bands.size())) return;
            if (progress) progress(image, part, true);
            return;
        }
        place(image, piece, at);
        bandDone[band] = 1;
        if (++finished < static_cast<int>(bands.size())) {
            if (progress) progress(piece, where, false);
            return;
        }
        done = true;
        if (ready) ready(std::move(image));
    }
};

namespace {

class Job final : public QRunnable {
public:
    explicit Job(std::function<void()> f) : f_(std::move(f)) {
        setAutoDelete(true);
        handOver(this);
    }
    void run() override {
        takeOver(this);
        f_();
    }

private:
    std::function<void()> f_;
};

}  // namespace

PlanRenderer::PlanRenderer(QObject* parent) : QObject(parent) {
    // a heavy page's view is drawn on every core (in as many bands)
    pool_.setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), 8)));
    pool_.setExpiryTimeout(-1);
    thumbnailPool_.setMaxThreadCount(1);
    thumbnailPool_.setExpiryTimeout(-1);
}

PlanRenderer::~PlanRenderer() {
    if (data_) data_->closed = true;
    pool_.clear();
    thumbnailPool_.clear();
    pool_.waitForDone();
    thumbnailPool_.waitForDone();
}

bool PlanRenderer::open(const std::string& path) {
    // Opened by its name on disk as it is (a name not in UTF-8 too), and
    // known by the file's identity rather than its name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return false;
    }
    const QString identity = QString::number(st.st_dev) + QLatin1Char(':') + QString::number(st.st_ino) +
                             QLatin1Char('|') + QString::number(st.st_size) + QLatin1Char('|') +
                             QString::number(st.st_mtim.tv_sec) + QLatin1Char('.') +
                             QString::number(st.st_mtim.tv_nsec);
    auto data = std::make_shared<Data>();
    if (data_ && data_->mapping->identity == identity) data->mapping = data_->mapping;  // the plan open
    for (auto it = recent_.begin(); it != recent_.end() && !data->mapping; ++it)
        if ((*it)->identity == identity) {
            // opened again unchanged: what was read of it is still good
            data->mapping = *it;
            recent_.erase(it);
            break;
        }
    if (data->mapping) {
        ::close(fd);
    } else {
        auto mapping = std::make_shared<Mapping>();
        mapping->identity = identity;
        if (!mapping->file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        if (mapping->file.size() <= 0) return false;
        uchar* mapped = mapping->file.map(0, mapping->file.size());
        if (mapped) {
            mapping->bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                                     static_cast<qsizetype>(mapping->file.size()));
        } else {
            mapping->bytes = mapping->file.readAll();
        }
        data->mapping = std::move(mapping);
    }
    data->bytes = data->mapping->bytes;
    data->identity = identity;
    makeColourState();
    // Poppler must be able to read it here before any worker tries.
    std::unique_ptr<Document> check = Document::load(data->bytes);
    if (!check || check->poppler->numPages() < 1) return false;
    // the first render reads the plan through it: not parsed twice
    data->parsed = 1;
    data->pages = check->poppler->numPages();
    data->idle.push_back(std::move(check));
    close();
    data->generation = ++generation_;
    data->view = view_;
    data_ = std::move(data);
    return true;
}

void PlanRenderer::close() {
    newView();
    thumbnailPool_.clear();
    if (data_) {
        data_->closed = true;
        // kept for the plan opened again, the most recent first, once
        recent_.erase(std::remove(recent_.begin(), recent_.end(), data_->mapping), recent_.end());
        recent_.insert(recent_.begin(), data_->mapping);
        if (recent_.size() > kRecentPlans) recent_.pop_back();
    }
    data_.reset();
    cache_.clear();
    order_.clear();
    pending_.clear();
    cachedBytes_ = 0;
}

void PlanRenderer::newView() {
    ++view_;
    if (data_) data_->view = view_;
    pool_.clear();
    pending_.clear();
}

void PlanRenderer::waitForIdle() {
    pool_.waitForDone();
    thumbnailPool_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

const QImage* PlanRenderer::tile(const TileKey& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    order_.remove(key);
    order_.push_back(key);
    return &it.value();
}

void PlanRenderer::insert(const TileKey& key, const QImage& image) {
    if (cache_.contains(key)) return;
    cachedBytes_ += image.sizeInBytes();
    cache_.insert(key, image);  // shared, not copied: QImage counts its references
    order_.push_back(key);
    // Over the budget the tiles longest unused go first: those of other
    // pages and zooms, then those farthest from what was last drawn.
    while (cachedBytes_ > budget_ && order_.size() > 1) {
        const TileKey old = order_.front();
        order_.pop_front();
        auto it = cache_.find(old);
        if (it != cache_.end()) {
            cachedBytes_ -= it.value().sizeInBytes();
            cache_.erase(it);
        }
    }
}

void PlanRenderer::request(const TileKey& key, std::function<void()> ready) {
    if (!data_ || cache_.contains(key) || pending_.contains(key)) return;
    pending_.insert(key);
    std::shared_ptr<Data> data = data_;
    const quint64 view = view_;
    QPointer<PlanRenderer> self(this);
    pool_.start(new Job([data, view, key, self, ready = std::move(ready)] {
        if (data->view != view) return;  // no longer wanted
        const double scale = key.scaleMilli / 1000.0;
        QRect part(key.column * kTilePixels, key.row * kTilePixels, kTilePixels, kTilePixels);
        const PlanStepScope step(PlanStep::TileRender);
        QImage image = renderWith(*data, key.page, scale, part, Purpose{data.get(), true, view},
                                  Drawing{false, true, nullptr, data->heavy()});
        if (image.isNull()) return;
        deliver(self.data(), [data, view, key, self, ready, image = std::move(image)]() mutable {
            if (!self) return;
            self->pending_.remove(key);
            if (!self->data_ || self->data_ != data || self->view_ != view) return;
            self->insert(key, image);
            if (ready) ready();
        });
    }));
}

int PlanRenderer::bandsFor(int page, QRect part) const { return planFor(page, part).bands; }

void PlanRenderer::requestView(int page, int scaleMilli, QRect part, std::function<void(QImage)> ready,
                               ViewProgress progress) {
    if (!data_) return;
    if (const BandPlan plan = planFor(page, part); plan.bands > 1) {
        requestBands(page, scaleMilli, part, plan, std::move(ready), std::move(progress));
        return;
    }
    std::shared_ptr<Data> data = data_;
    const quint64 view = view_;
    QPointer<PlanRenderer> self(this);
    // before any tile: it is what the view shows first
    pool_.start(new Job([data, view, page, scaleMilli, part, self, ready = std::move(ready)] {
                    if (data->view != view) return;  // no longer wanted
                    const PlanStepScope step(PlanStep::ViewRender);
                    QImage image = renderWith(*data, page, scaleMilli / 1000.0, part, Purpose{data.get(), true, view},
                                              Drawing{false, true, nullptr, data->heavy()});
                    deliver(self.data(), [data, view, self, ready, image = std::move(image)]() mutable {
                        if (!self || self->data_ != data || self->view_ != view || !ready) return;
                        ready(std::move(image));
                    });
                }),
                1);
}

void PlanRenderer::requestBands(int page, int scaleMilli, QRect part, BandPlan plan, std::function<void(QImage)> ready,
                                ViewProgress progress) {
    const int bands = plan.bands;
    std::shared_ptr<Data> data = data_;
    const quint64 view = view_;
    QPointer<PlanRenderer> self(this);
    auto banded = std::make_shared<BandedView>();
    banded->part = part;
    banded->bandDone.assign(static_cast<std::size_t>(bands), 0);
    banded->bandsLeft = bands;
    // as much to draw in each band where the page was read for its paths
    // already, else bands of one height
    std::vector<int> edges = balancedEdges(data_->mapping->cutKnown(page).get(), scaleMilli / 1000.0, part, bands);
    for (int k = 0; k < bands; ++k) {
        const int top = edges.empty() ? part.y() + static_cast<int>(static_cast<qint64>(part.height()) * k / bands)
                                      : part.y() + edges[static_cast<std::size_t>(k)];
        const int bottom = edges.empty()
                               ? part.y() + static_cast<int>(static_cast<qint64>(part.height()) * (k + 1) / bands)
                               : part.y() + edges[static_cast<std::size_t>(k) + 1];
        banded->bands.emplace_back(part.x(), top, part.width(), bottom - top);
    }
    banded->ready = std::move(ready);
    banded->progress = std::move(progress);
    auto step = std::make_shared<BandedView::Step>();
    const double scale = scaleMilli / 1000.0;
    // The quick picture's bands first, where there are workers enough to
    // draw them beside the bands they stand in for; then the bands. Each
    // job holds the step until it is run or dropped.
    const bool quick = plan.quick;
    const QString cost = costKey(page);
    for (const bool isQuick : {true, false}) {
        if (isQuick && !quick) continue;
        for (std::size_t k = 0; k < banded->bands.size(); ++k) {
            pool_.start(new Job([data, view, page, scale, self, banded, step, k, isQuick, cost] {
                            if (data->view != view) return;           // no longer wanted
                            if (isQuick && banded->allDrawn) return;  // too late to help
                            if (!step->begun.exchange(true)) {
                                reportPlanStep(PlanStep::ViewRender, true);
                                ++data->renders;  // the view's image, however many bands
                            }
                            QImage image;
                            double cpu = 0;
                            {
                                const PlanStepScope band(PlanStep::BandRender);
                                image = renderWith(*data, page, scale, banded->bands[k],
                                                   Purpose{data.get(), true, view, &banded->stopped,
                                                           isQuick ? &banded->allDrawn : nullptr},
                                                   Drawing{isQuick, false, &cpu, true});
                                ++data->bands;
                            }
                            if (!isQuick && !image.isNull() && --banded->bandsLeft == 0) banded->allDrawn = true;
                            if (isQuick && banded->allDrawn) return;
                            const bool wanted = Purpose{data.get(), true, view}.wanted();
                            if (image.isNull() && (isQuick || !wanted)) return;
                            deliver(self.data(), [data, view, self, banded, k, isQuick, cpu, cost,
                                                  image = std::move(image)]() mutable {
                                if (!self) return;
                                if (!isQuick && !image.isNull()) {
                                    banded->measured(cpu);
                                    self->learn(cost, *banded);
                                }
                                if (self->data_ != data || self->view_ != view) return;
                                banded->arrive(k, isQuick, image);
                            });
                        }),
                        isQuick ? 2 : 1);
        }
    }
    if (!plan.probe) return;
    // One pixel of the view, drawn as a band is: what every band pays
    // whatever its size. It runs after the bands, on a worker left over
    // (and is no part of the view's render).
    pool_.start(new Job([data, view, page, scale, self, banded, cost] {
                    if (data->view != view) return;
                    double cpu = -1;
                    const QRect pixel(banded->part.topLeft(), QSize(1, 1));
                    const QImage image =
                        renderWith(*data, page, scale, pixel, Purpose{data.get(), true, view, &banded->stopped},
                                   Drawing{false, false, &cpu, true});
                    if (image.isNull()) return;
                    deliver(self.data(), [self, banded, cpu, cost] {
                        if (!self) return;
                        banded->probeCpu = cpu;
                        self->learn(cost, *banded);
                    });
                }),
                0);
}

QString PlanRenderer::costKey(int page) const {
    return data_ ? data_->identity + QLatin1Char('#') + QString::number(page) : QString();
}

void PlanRenderer::learn(const QString& key, BandedView& banded) {
    double fixed = 0, rest = 0;
    if (!banded.cost(fixed, rest)) return;
    banded.learnt = true;
    const double megapixels = static_cast<double>(banded.part.width()) * banded.part.height() / 1e6;
    if (megapixels <= 0) return;
    if (costs_.size() > 256) costs_.clear();  // plans of a long session: start again
    costs_.insert(key, PageCost{fixed, rest / megapixels});
}

PlanRenderer::BandPlan PlanRenderer::planFor(int page, QRect part) const {
    const int workers = pool_.maxThreadCount();
    if (!data_ || workers < 2 || part.height() < 2 * kMinBandRows) return {};
    if (!data_->heavy()) return {};
    const int most = std::min({kMostBands, workers, part.height() / kMinBandRows});
    const auto known = costs_.find(costKey(page));
    if (known == costs_.end()) {
        // Not drawn yet: in two bands to four, one for each 384 KB of the
        // page (a band draws only the paths that reach it where the page can
        // be read so, but pays for a document and an image of its own), and
        // what a band pays whatever its size measured for the next time.
        const qint64 perPage = data_->bytes.size() / std::max(1, data_->pages);
        return {std::min(most, static_cast<int>(std::clamp<qint64>(perPage / (384LL * 1024), 2, 4))), false, true};
    }
    // Every band pays the fixed part (Poppler reads the content a band is
    // drawn from, the page's state and text whole, and walks it): one band
    // more only when what it saves is more than that, and a fiftieth of the
    // whole at least. The quick picture, beside the bands, only when the
    // drawing is most of the cost and workers are free.
    const double fixed = known->fixedMs;
    const double rest = known->perMegapixelMs * part.width() * part.height() / 1e6;
    const double whole = fixed + rest;
    int bands = 1;
    while (bands < most && rest / bands - rest / (bands + 1) >= std::max(fixed, 0.02 * whole)) ++bands;
    return {bands, bands > 1 && workers >= 2 * bands && fixed < 0.35 * whole, false};
}

void PlanRenderer::requestPage(int page, double scale, std::function<void(QImage)> ready) {
    startPage(pool_, page, scale, std::move(ready), PlanStep::ViewRender);
}

void PlanRenderer::requestThumbnail(int page, double scale, std::function<void(QImage)> ready) {
    startPage(thumbnailPool_, page, scale, std::move(ready), PlanStep::ThumbnailRender);
}

void PlanRenderer::startPage(QThreadPool& pool, int page, double scale, std::function<void(QImage)> ready,
                             PlanStep kind) {
    if (!data_) return;
    std::shared_ptr<Data> data = data_;
    QPointer<PlanRenderer> self(this);
    pool.start(new Job([data, page, scale, self, kind, ready = std::move(ready)] {
                   const PlanStepScope step(kind);
                   QImage image = renderWith(*data, page, scale, QRect(-1, -1, -1, -1), Purpose{data.get()});
                   if (image.isNull()) return;
                   deliver(self.data(), [data, self, ready, image = std::move(image)]() mutable {
                       if (!self || self->data_ != data || !ready) return;
                       ready(std::move(image));
                   });
               }),
               -1);
}

int PlanRenderer::documentsParsed() const { return data_ ? data_->parsed.load() : 0; }
int PlanRenderer::renders() const { return data_ ? data_->renders.load() : 0; }
int PlanRenderer::rendersStopped() const { return data_ ? data_->stopped.load() : 0; }
int PlanRenderer::bandsRendered() const { return data_ ? data_->bands.load() : 0; }

QImage PlanRenderer::renderNow(int page, double scale) {
    if (!data_) return {};
    return renderWith(*data_, page, scale, QRect(-1, -1, -1, -1), Purpose{data_.get()});
}

}  // namespace brevan::qt
