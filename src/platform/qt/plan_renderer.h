#pragma once
// Renders a plan's pages on worker threads: what a view shows first in one
// image at the view's scale, then tiles as the view moves past it, kept in a
// cache with a byte budget. The plan's bytes are mapped from its file once.
// The Poppler documents that read them are shared: a render borrows one not
// in use (the one parsed when the plan was opened, as long as one render at
// a time runs) and gives it back, so a document is parsed again only for
// renders that run side by side. A render that arrives for a request no
// longer current (another plan, page or zoom) is dropped, and one under way
// stops early.
// A heavy page (a large content stream) in view is drawn on several workers
// at once: the view is cut into horizontal bands, each band rendered through
// a document of its own, and joined as the bands arrive. On four workers or
// more a quick picture comes too: the same bands without anti-aliasing,
// drawn beside them and shown whole until the finished bands cover it.
// A page is drawn with every annotation it carries but the program's own
// marks, which the view draws over it (see hideMarks in plan_renderer.cpp).
#include <QByteArray>
#include <QHash>
#include <QRect>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brevan::qt {

// One tile: a square of tilePixels of a page rendered at a scale (pixels a
// point, kept in thousandths so equal zooms give equal keys).
struct TileKey {
    int page = 0;
    int scaleMilli = 0;
    int column = 0, row = 0;
    bool operator==(const TileKey&) const = default;
};
inline size_t qHash(const TileKey& k, size_t seed = 0) {
    return ::qHash(k.page, seed) ^ ::qHash(k.scaleMilli * 7919 + k.column * 131 + k.row, seed);
}

// For benchmarks and tests: the steps of showing a plan, reported as each
// begins and ends on the thread it runs on (the workers' too). Without a
// hook nothing is reported.
enum class PlanStep {
    MarksRead,        // the plan document reads the pages and marks (qpdf)
    Parse,            // Poppler parses the plan
    ViewAsked,        // the view asks for its image (user-interface thread)
    ViewRender,       // the image of the view
    TileRender,       // a tile past it
    ThumbnailRender,  // a page's thumbnail
    ViewDelivered,    // the view's image handed to the view (user-interface thread)
    Paint,            // the view paints
    BandRender,       // a band of the view's image (a heavy page)
    FirstPicture,     // the first paint that shows the page in view whole, at
                      // the view's zoom (the quick picture or the image itself)
};
inline constexpr std::size_t kPlanSteps = static_cast<std::size_t>(PlanStep::FirstPicture) + 1;
using PlanStepHook = void (*)(PlanStep step, bool begins);
void setPlanStepHook(PlanStepHook hook);
// Reports a step's beginning or end (for a step that begins on one thread
// and ends on another).
void reportPlanStep(PlanStep step, bool begins);
// Reports a step's beginning when made and its end when it goes.
class PlanStepScope {
public:
    explicit PlanStepScope(PlanStep step);
    ~PlanStepScope();
    PlanStepScope(const PlanStepScope&) = delete;
    PlanStepScope& operator=(const PlanStepScope&) = delete;

private:
    PlanStep step_;
    PlanStepHook hook_;
};

// What comes of a view's image before the image itself (a heavy page): the
// quick picture of the whole part (quick set), then each band as it is
// finished; where is the piece's place in pixels of the page at the view's
// scale.
using ViewProgress = std::function<void(const QImage& piece, QRect where, bool quick)>;

class PlanRenderer : public QObject {
public:
    static constexpr int kTilePixels = 1024;
    // A page is heavy, and its view drawn in bands, from this many bytes of
    // the plan a page; a band is never thinner than kMinBandRows.
    static constexpr qint64 kHeavyPageBytes = 256LL * 1024;
    static constexpr int kMinBandRows = 64;
    static constexpr int kMostBands = 8;

    explicit PlanRenderer(QObject* parent = nullptr);
    ~PlanRenderer() override;

    // Maps the plan's file; false when it cannot be read as a PDF by
    // Poppler. Every request of the plan before is forgotten.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return data_ != nullptr; }

    // The tile when it is in the cache (and marks it recently used).
    const QImage* tile(const TileKey& key);
    // Asks for a tile; ready runs on this object's thread once it is in the
    // cache, unless the request is no longer current by then.
    void request(const TileKey& key, std::function<void()> ready);
    // The part of a page a view shows (in pixels of the page at the scale of
    // scaleMilli, as tiles are), rendered in one image; ready gets it (a null
    // image when the page cannot be rendered) unless the view changed. A
    // heavy page is drawn in bands; progress hears of the pieces first.
    void requestView(int page, int scaleMilli, QRect part, std::function<void(QImage)> ready,
                     ViewProgress progress = {});
    // A whole page at a scale, off the user-interface thread. ready gets
    // the image.
    void requestPage(int page, double scale, std::function<void(QImage)> ready);
    // A page's thumbnail: like requestPage, on a worker of its own, and kept
    // when the view changes (only another plan drops it).
    void requestThumbnail(int page, double scale, std::function<void(QImage)> ready);
    // Requests of the view not yet started are dropped (thumbnails stay);
    // renders of them that arrive are thrown away.
    void newView();
    // Waits until every started render is done (tests, benchmarks).
    void waitForIdle();

    // A page rendered at once on the calling thread (printing).
    QImage renderNow(int page, double scale);

    void setBudget(qint64 bytes) { budget_ = bytes; }
    qint64 cachedBytes() const { return cachedBytes_; }
    int workers() const { return pool_.maxThreadCount(); }
    // Poppler documents of the plan parsed so far, renders of its pages,
    // and renders stopped midway, no longer wanted (tests).
    int documentsParsed() const;
    int renders() const;
    int rendersStopped() const;
    // Bands rendered (quick ones too) of heavy pages' views (tests).
    int bandsRendered() const;
    // The bands a view of the part of a page would be drawn in (1: whole).
    int bandsFor(int page, QRect part) const;

    // The plan's bytes and its documents, and a view drawn in bands (see
    // plan_renderer.cpp).
    struct Mapping;
    struct Data;
    struct Document;
    struct BandedView;

private:
    void insert(const TileKey& key, const QImage& image);
    void startPage(QThreadPool& pool, int page, double scale, std::function<void(QImage)> ready, PlanStep kind);
    // How a view of a heavy page is drawn: in how many bands, with a quick
    // picture or not, and whether what a band pays whatever its size is to
    // be measured (a page not drawn yet).
    struct BandPlan {
        int bands = 1;
        bool quick = false;
        bool probe = false;
    };
    BandPlan planFor(int page, QRect part) const;
    void requestBands(int page, int scaleMilli, QRect part, BandPlan plan, std::function<void(QImage)> ready,
                      ViewProgress progress);
    QString costKey(int page) const;
    // What a heavy page's first view in bands showed of its cost, kept for
    // its later views (also once the plan is opened again, unchanged).
    void learn(const QString& key, BandedView& banded);

    QThreadPool pool_;
    QThreadPool thumbnailPool_;
    std::shared_ptr<Data> data_;
    // plans closed last, what was read of them kept (see Mapping)
    static constexpr std::size_t kRecentPlans = 2;
    std::vector<std::shared_ptr<Mapping>> recent_;
    quint64 generation_ = 0;  // the plan opened
    quint64 view_ = 0;        // the view's current request set
    QHash<TileKey, QImage> cache_;
    std::list<TileKey> order_;  // least recently used first
    QSet<TileKey> pending_;
    qint64 cachedBytes_ = 0;
    qint64 budget_ = 256LL * 1024 * 1024;
    // A heavy page's cost (CPU ms): what every band pays whatever its size
    // (Poppler reads and walks the whole content), and the drawing a
    // megapixel of the view; by plan (path, size, time) and page.
    struct PageCost {
        double fixedMs = 0;
        double perMegapixelMs = 0;
    };
    QHash<QString, PageCost> costs_;
};

}  // namespace brevan::qt
