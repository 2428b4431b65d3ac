#include "platform/qt/plan_renderer.h"

#include <poppler/qt6/poppler-qt6.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QMetaObject>
#include <QRunnable>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace brevan::qt {

// The plan's bytes, mapped once and shared by every worker's document.
struct PlanRenderer::Data {
    QFile file;
    QByteArray bytes;
    quint64 generation = 0;
    std::atomic<quint64> view{0};
};

namespace {

// Each worker thread keeps one Poppler document of the plan it last read.
struct ThreadDocument {
    std::shared_ptr<void> keep;  // the mapped bytes it reads
    quint64 generation = 0;
    std::unique_ptr<Poppler::Document> document;
};
thread_local ThreadDocument t_document;

std::unique_ptr<Poppler::Document> load(const QByteArray& bytes) {
    std::unique_ptr<Poppler::Document> d = Poppler::Document::loadFromData(bytes);
    if (!d || d->isLocked()) return nullptr;
    d->setRenderHint(Poppler::Document::Antialiasing, true);
    d->setRenderHint(Poppler::Document::TextAntialiasing, true);
    // the marks are drawn by the viewer itself, over the page
    d->setRenderHint(Poppler::Document::HideAnnotations, true);
    return d;
}

Poppler::Document* documentFor(const std::shared_ptr<void>& keep, const QByteArray& bytes, quint64 generation) {
    if (t_document.generation != generation || !t_document.document) {
        t_document.document.reset();
        t_document.keep = keep;
        t_document.generation = generation;
        t_document.document = load(bytes);
    }
    return t_document.document.get();
}

QImage renderWith(Poppler::Document* d, int page, double scale, QRect part) {
    if (!d || page < 0 || page >= d->numPages()) return {};
    std::unique_ptr<Poppler::Page> p = d->page(page);
    if (!p) return {};
    const double dpi = scale * 72.0;
    return p->renderToImage(dpi, dpi, part.x(), part.y(), part.width(), part.height());
}

class Job final : public QRunnable {
public:
    explicit Job(std::function<void()> f) : f_(std::move(f)) { setAutoDelete(true); }
    void run() override { f_(); }

private:
    std::function<void()> f_;
};

}  // namespace

PlanRenderer::PlanRenderer(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), 4)));
    pool_.setExpiryTimeout(-1);
}

PlanRenderer::~PlanRenderer() {
    pool_.clear();
    pool_.waitForDone();
}

bool PlanRenderer::open(const std::string& path) {
    auto data = std::make_shared<Data>();
    data->file.setFileName(QString::fromStdString(path));
    if (!data->file.open(QIODevice::ReadOnly) || data->file.size() <= 0) return false;
    uchar* mapped = data->file.map(0, data->file.size());
    if (mapped) {
        data->bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), static_cast<qsizetype>(data->file.size()));
    } else {
        data->bytes = data->file.readAll();
    }
    // Poppler must be able to read it here before any worker tries.
    std::unique_ptr<Poppler::Document> check = load(data->bytes);
    if (!check || check->numPages() < 1) return false;
    close();
    data->generation = ++generation_;
    data->view = view_;
    data_ = std::move(data);
    return true;
}

void PlanRenderer::close() {
    newView();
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
    QCoreApplication::sendPostedEvents(this);
}

const QImage* PlanRenderer::tile(const TileKey& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    order_.remove(key);
    order_.push_back(key);
    return &it.value();
}

void PlanRenderer::insert(const TileKey& key, QImage image) {
    if (cache_.contains(key)) return;
    cachedBytes_ += image.sizeInBytes();
    cache_.insert(key, std::move(image));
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
        Poppler::Document* d = documentFor(data, data->bytes, data->generation);
        const double scale = key.scaleMilli / 1000.0;
        QRect part(key.column * kTilePixels, key.row * kTilePixels, kTilePixels, kTilePixels);
        QImage image = renderWith(d, key.page, scale, part);
        if (image.isNull()) return;
        QMetaObject::invokeMethod(
            self.data(),
            [data, view, key, self, ready, image = std::move(image)]() mutable {
                if (!self) return;
                self->pending_.remove(key);
                if (!self->data_ || self->data_ != data || self->view_ != view) return;
                self->insert(key, std::move(image));
                if (ready) ready();
            },
            Qt::QueuedConnection);
    }));
}

void PlanRenderer::requestPage(int page, double scale, std::function<void(QImage)> ready) {
    if (!data_) return;
    std::shared_ptr<Data> data = data_;
    QPointer<PlanRenderer> self(this);
    pool_.start(new Job([data, page, scale, self, ready = std::move(ready)] {
        Poppler::Document* d = documentFor(data, data->bytes, data->generation);
        QImage image = renderWith(d, page, scale, QRect(-1, -1, -1, -1));
        if (image.isNull()) return;
        QMetaObject::invokeMethod(
            self.data(),
            [data, self, ready, image = std::move(image)]() mutable {
                if (!self || self->data_ != data || !ready) return;
                ready(std::move(image));
            },
            Qt::QueuedConnection);
    }), -1);
}

QImage PlanRenderer::renderNow(int page, double scale) {
    if (!data_) return {};
    std::unique_ptr<Poppler::Document> d = load(data_->bytes);
    return renderWith(d.get(), page, scale, QRect(-1, -1, -1, -1));
}

}  // namespace brevan::qt
