#include "platform/qt/plan_viewer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "platform/files/paths.h"
#include "platform/services/services.h"
#include "platform/qt/backend.h"
#include "platform/qt/convert.h"
#include "platform/qt/plan_renderer.h"
#include "platform/viewer/plan_document.h"
#include "platform/viewer/scale_text.h"

namespace brevan::qt {

namespace {

using viewer::Mark;
using viewer::MarkKind;
using viewer::PagePoint;

constexpr int kMargin = 8;
constexpr int kThumbPixels = 150;

// What the plan document says of a file on disk, in the program's text: the
// path it names as the program spells it.
std::string inProgramText(std::string message, const std::string& path) {
    const std::string shown = files::programName(path);
    if (shown == path) return message;
    for (std::size_t at = message.find(path); at != std::string::npos; at = message.find(path, at + shown.size()))
        message.replace(at, path.size(), shown);
    return message;
}

QColor colourOf(unsigned rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

// Runs what the user did as the user's input to the program.
void asUserInput(const std::function<void()>& f) {
    if (auto* be = dynamic_cast<QtBackend*>(forms::Runtime::current().backend()))
        be->input(f);
    else
        f();
}

class PopplerPlanView;

// The drawing: one page, its tiles, the marks, the line being drawn.
class Canvas final : public QAbstractScrollArea {
public:
    Canvas(PopplerPlanView& view, QWidget* parent);
    void relayout();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    PopplerPlanView& v_;
    QPoint panFrom_;
    bool panning_ = false;
};

// Keeps a child widget as large as the picture box it lives in.
class Filler final : public QObject {
public:
    Filler(QWidget* box, QWidget* child) : QObject(child), child_(child) {
        box->installEventFilter(this);
        child->setGeometry(box->rect());
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) child_->setGeometry(static_cast<QWidget*>(o)->rect());
        return false;
    }

private:
    QWidget* child_;
};

// Runs a routine when a widget is shown or resized.
class ThumbnailWatcher final : public QObject {
public:
    ThumbnailWatcher(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                this, [this] { f_(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> f_;
};

class PopplerPlanView final : public viewer::PlanView {
public:
    PopplerPlanView(QWidget* drawing, QWidget* thumbnails) : drawingBox_(drawing) {
        renderer_ = new PlanRenderer();
        canvas_ = new Canvas(*this, drawing);
        new Filler(drawing, canvas_);
        canvas_->show();
        if (thumbnails) {
            thumbs_ = new QListWidget(thumbnails);
            thumbs_->setViewMode(QListView::ListMode);
            thumbs_->setIconSize(QSize(kThumbPixels, kThumbPixels));
            thumbs_->setSpacing(6);
            thumbs_->setFocusPolicy(Qt::NoFocus);
            new Filler(thumbnails, thumbs_);
            thumbs_->show();
            QObject::connect(thumbs_, &QListWidget::itemClicked, thumbs_, [this](QListWidgetItem* item) {
                const int page = thumbs_->row(item) + 1;
                asUserInput([&] { setCurrentPage(page); });
            });
            QObject::connect(thumbs_->verticalScrollBar(), &QScrollBar::valueChanged, thumbs_,
                             [this] { userScrolled(2); });
            // thumbnails are rendered as they come into view
            QObject::connect(thumbs_->verticalScrollBar(), &QScrollBar::valueChanged, thumbs_,
                             [this] { askVisibleThumbnails(); });
            new ThumbnailWatcher(thumbs_->viewport(), [this] { askVisibleThumbnails(); });
        }
        QObject::connect(canvas_->horizontalScrollBar(), &QScrollBar::valueChanged, canvas_,
                         [this] { userScrolled(0); });
        QObject::connect(canvas_->verticalScrollBar(), &QScrollBar::valueChanged, canvas_, [this] { userScrolled(1); });
    }
    ~PopplerPlanView() override {
        delete renderer_;
        // the widgets go with their picture boxes, unless the window stays
        delete canvas_.data();
        delete thumbs_.data();
    }

    // ---- the view's properties ----
    void setEvents(viewer::PlanViewEvents* events) override { events_ = events; }
    void setStartupSize(double size) override { markSize_ = size > 0 ? size : markSize_; }
    void setDrawMode(int mode) override {
        if (mode == mode_ || mode < 0 || mode > 2) return;
        bool cancel = false;
        if (events_) events_->beforeModeChange(mode, cancel);
        if (cancel) return;
        const int old = mode_;
        mode_ = mode;
        drawing_ = counting_ = false;
        if (mode == viewer::kCountMarks) countFrom_ = doc_->lastSequence();
        canvas_->viewport()->setCursor(mode == viewer::kReleased ? Qt::OpenHandCursor : Qt::CrossCursor);
        canvas_->viewport()->update();
        if (events_) events_->modeChanged(mode, old);
    }
    int drawMode() const override { return mode_; }
    void setUnitName(const std::string& name) override { unitName_ = name; }
    std::string unitName() const override { return unitName_; }
    void setUnitSystem(int system) override { unitSystem_ = system; }
    void setPenColor(unsigned rgb) override { penColour_ = rgb; }
    void setPenWidth(double points) override { penWidth_ = points > 0 ? points : penWidth_; }
    void setMarkColor(unsigned rgb) override { markColour_ = rgb; }
    void setZoomPercent(int percent) override {
        percent = std::clamp(percent, 5, 3200);
        if (percent == zoom_) return;
        // the point in the middle of the view stays in the middle
        const QPointF middle = toPage(QPointF(canvas_->viewport()->width() / 2.0, canvas_->viewport()->height() / 2.0));
        zoom_ = percent;
        newView();
        canvas_->relayout();
        centreOn(middle);
    }
    int zoomPercent() const override { return zoom_; }
    void setCurrentPage(int page) override {
        if (page < 1 || page > doc_->pageCount() || page == page_) return;
        const int old = page_;
        page_ = page;
        showPage();
        if (thumbs_) thumbs_->setCurrentRow(page - 1);
        if (events_) events_->pageChanged(page, old);
    }
    int currentPage() const override { return page_; }
    int pageCount() const override { return doc_->pageCount(); }

    // ---- the document ----
    bool openFile(const std::string& typed, const std::string&) override {
        openError_.clear();
        // The plan's path as the file system spells it: the document and the
        // renderer open the file on disk; what is said of it is in the
        // program's text.
        const std::string path = files::resolvePath(typed);
        // The plan shown, opened again as it is on disk (the plan window's
        // loader does so once the project's information is read again):
        // nothing is read or rendered anew, the render under way goes on.
        if (doc_->isOpen() && doc_->path() == path && renderer_->isOpen() && doc_->asRead()) {
            showAgain();
            return true;
        }
        auto doc = std::make_unique<viewer::PlanDocument>();
        {
            const PlanStepScope step(PlanStep::MarksRead);
            const bool opened = doc->open(path, openError_);
            openError_ = inProgramText(openError_, path);
            if (!opened) return false;
        }
        if (!renderer_->open(path)) {
            openError_ = files::programName(path) + " could not be opened as a plan: it is damaged.";
            return false;
        }
        doc_ = std::move(doc);
        page_ = 1;
        shown_ = Shown{};
        drawing_ = counting_ = false;
        countFrom_ = doc_->lastSequence();
        // the first work of the next turn: the page renders while the list
        // and the window are set up
        askViewSoon();
        // The page is rendered once for the view first; the thumbnails wait
        // for it (the one in view is made from it) and for its first paint,
        // unless nothing is shown.
        thumbnailsWait_ = onScreen();
        thumbnailsAfterPaint_ = false;
        fillThumbnails();
        if (thumbnailsWait_) releaseThumbnailsLater(thumbnailFill_, 10);
        showPage();
        return true;
    }
    // A view that is not painted after all holds the thumbnails back no
    // longer than a second; one still being drawn (a heavy page) holds them
    // while it is, up to some seconds more: they would take the cores it is
    // drawn on.
    void releaseThumbnailsLater(quint64 fill, int seconds) {
        QTimer::singleShot(1000, canvas_, [this, fill, seconds] {
            if (fill != thumbnailFill_ || !thumbnailsWait_) return;
            if (viewAsked_ && seconds > 1) {
                releaseThumbnailsLater(fill, seconds - 1);
                return;
            }
            thumbnailsWait_ = false;
            askVisibleThumbnails();
        });
    }
    std::string openError() const override { return openError_; }
    std::string documentPath() const override { return files::programName(doc_->path()); }
    bool saveAs(const std::string& typed) override {
        std::string error;
        const std::string path = files::resolvePath(typed);
        const bool ok = doc_->saveAs(path, error);
        // the plain "could not write" the window says itself
        saveMessage_ = inProgramText(ok                                        ? doc_->saveNotice()
                                     : error.rfind("Could not write ", 0) == 0 ? std::string()
                                                                               : error,
                                     path);
        canvas_->viewport()->update();  // marks another copy saved show too
        return ok;
    }
    std::string saveMessage() const override { return saveMessage_; }
    void redraw() override { canvas_->viewport()->update(); }
    void printOut() override;
    double parseScale(const std::string& text) const override { return viewer::parseScaleText(text); }
    void removeLastMark() override {
        const int before = sessionCount();
        if (!doc_->removeLastMark()) return;
        canvas_->viewport()->update();
        // the count shown follows its marks, also once the drawing is released
        if (events_ && sessionCount() != before) events_->circleCountChanged(sessionCount());
    }
    int scrollPosition(int bar) const override {
        if (bar == 0) return canvas_->horizontalScrollBar()->value();
        if (bar == 1) return canvas_->verticalScrollBar()->value();
        if (bar == 2 && thumbs_) return thumbs_->verticalScrollBar()->value();
        return 0;
    }
    void setScrollPosition(int bar, int position) override {
        quiet_ = true;
        if (bar == 0) canvas_->horizontalScrollBar()->setValue(position);
        if (bar == 1) canvas_->verticalScrollBar()->setValue(position);
        if (bar == 2 && thumbs_) thumbs_->verticalScrollBar()->setValue(position);
        quiet_ = false;
        // The view set up anew (a project's stored view): a render asked for
        // what was shown before the scroll is asked for again for what is
        // shown now, not patched with tiles.
        if (bar < 2 && viewAsked_ && !askedPart_.contains(visiblePart())) newView();
    }
    std::string infoText() const override {
        if (!doc_->isOpen()) return "No plan";
        const viewer::PageGeometry& g = doc_->page(page_ - 1);
        // in inches, to four significant digits
        const std::string size = numberText(roundSignificant(g.shownWidth() / 72.0, 4)) + " x " +
                                 numberText(roundSignificant(g.shownHeight() / 72.0, 4)) + " in";
        return files::fileNameOf(documentPath()) + ", page " + std::to_string(page_) + " of " +
               std::to_string(doc_->pageCount()) + ", " + size + ", " + std::to_string(doc_->marks().size()) + " marks";
    }

    // ---- for the canvas ----
    double scale() const { return scaleMilli() / 1000.0; }
    int scaleMilli() const { return static_cast<int>(std::lround(zoom_ / 100.0 * 96.0 / 72.0 * 1000.0)); }
    QSize pagePixels() const {
        if (!doc_->isOpen()) return {};
        const viewer::PageGeometry& g = doc_->page(page_ - 1);
        return QSize(static_cast<int>(std::ceil(g.shownWidth() * scale())),
                     static_cast<int>(std::ceil(g.shownHeight() * scale())));
    }
    // The page's top-left corner in the viewport.
    QPointF pageOrigin() const {
        const QSize p = pagePixels();
        const QSize vp = canvas_->viewport()->size();
        double x = p.width() + 2 * kMargin <= vp.width() ? (vp.width() - p.width()) / 2.0
                                                         : kMargin - canvas_->horizontalScrollBar()->value();
        double y = p.height() + 2 * kMargin <= vp.height() ? (vp.height() - p.height()) / 2.0
                                                           : kMargin - canvas_->verticalScrollBar()->value();
        return {x, y};
    }
    // Viewport pixels to shown page points and back.
    QPointF toPage(QPointF px) const { return (px - pageOrigin()) / scale(); }
    QPointF toViewport(PagePoint shown) const { return pageOrigin() + QPointF(shown.x, shown.y) * scale(); }

    void centreOn(QPointF shown) {
        canvas_->horizontalScrollBar()->setValue(
            static_cast<int>(shown.x() * scale() + kMargin - canvas_->viewport()->width() / 2.0));
        canvas_->verticalScrollBar()->setValue(
            static_cast<int>(shown.y() * scale() + kMargin - canvas_->viewport()->height() / 2.0));
    }

    void paint(QPainter& p, const QRect& area) {
        p.fillRect(area, QColor(128, 128, 128));
        if (!doc_->isOpen()) return;
        const QPointF origin = pageOrigin();
        const QSize size = pagePixels();
        const QRectF pageRect(origin, QSizeF(size));
        p.fillRect(pageRect, Qt::white);
        // What the view shows is rendered once, in one image at its scale
        // (asked for once a page or zoom is set, see askViewSoon, or else at
        // its first paint); tiles only for what lies past it, once the view
        // is scrolled or grown. Until they come, the last image of the
        // page, at another zoom, stands in.
        const int t = PlanRenderer::kTilePixels;
        const QRectF seen = QRectF(area).intersected(pageRect).translated(-origin);
        const int milli = scaleMilli();
        const bool current = viewIsCurrent();
        if (!seen.isEmpty() && !current && !viewAsked_) askView(visiblePart());
        const QRect covered = current ? shown_.part : viewAsked_ ? askedPart_ : QRect();
        // a tile at the page's edge reaches past it: only the page is drawn
        p.save();
        p.setClipRect(pageRect);
        if (!current && shown_.page == page_ && !shown_.image.isNull() && shown_.scaleMilli > 0) {
            const double k = milli / static_cast<double>(shown_.scaleMilli);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(QRectF(origin + QPointF(shown_.part.topLeft()) * k, QSizeF(shown_.part.size()) * k),
                        shown_.image);
        }
        // a heavy page's image on its way: the quick picture and the bands
        // finished so far, over the stand-in
        const bool partial = !current && viewAsked_ && coming_.page == page_ && coming_.scaleMilli == milli;
        if (partial) {
            if (!coming_.image.isNull()) p.drawImage(origin + QPointF(coming_.part.topLeft()), coming_.image);
            for (const auto& [where, piece] : comingBands_) p.drawImage(origin + QPointF(where.topLeft()), piece);
        }
        if ((current || (partial && comingWhole_)) && !pictureShown_) {
            pictureShown_ = true;
            reportPlanStep(PlanStep::FirstPicture, true);
            reportPlanStep(PlanStep::FirstPicture, false);
        }
        if (!seen.isEmpty()) {
            const int c0 = static_cast<int>(seen.left()) / t, c1 = static_cast<int>(std::ceil(seen.right())) / t;
            const int r0 = static_cast<int>(seen.top()) / t, r1 = static_cast<int>(std::ceil(seen.bottom())) / t;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    TileKey key{page_ - 1, milli, c, r};
                    if (const QImage* img = renderer_->tile(key)) {
                        p.drawImage(origin + QPointF(c * t, r * t), *img);
                        continue;
                    }
                    const QRect needed = QRectF(c * t, r * t, t, t).intersected(seen).toAlignedRect();
                    if (needed.isEmpty() || covered.contains(needed)) continue;
                    renderer_->request(key, [this] { canvas_->viewport()->update(); });
                }
        }
        if (current) p.drawImage(origin + QPointF(shown_.part.topLeft()), shown_.image);
        if (current && pixelsShown_) QTimer::singleShot(0, canvas_, std::exchange(pixelsShown_, nullptr));
        if (thumbnailsAfterPaint_) {
            thumbnailsAfterPaint_ = false;
            QTimer::singleShot(0, canvas_, [this] { thumbnailsOfView(); });
        }
        p.restore();
        // the marks of this page
        p.setRenderHint(QPainter::Antialiasing, true);
        const viewer::PageGeometry& g = doc_->page(page_ - 1);
        for (const Mark& m : doc_->marks()) {
            if (m.page != page_ - 1) continue;
            if (m.kind == MarkKind::Line) {
                QPen pen(colourOf(m.rgb), std::max(1.0, m.width * scale()));
                pen.setCapStyle(Qt::RoundCap);
                p.setPen(pen);
                p.drawLine(toViewport(g.toShown(m.a)), toViewport(g.toShown(m.b)));
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(colourOf(m.rgb));
                const double r = std::max(2.0, m.radius * scale());
                p.drawEllipse(toViewport(g.toShown(m.a)), r, r);
                p.setBrush(Qt::NoBrush);
            }
        }
        if (drawing_) {
            QPen pen(colourOf(penColour_), std::max(1.0, penWidth_ * scale()));
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.drawLine(toViewport(from_), toViewport(to_));
            if (!rubberText_.isEmpty()) {
                const QPointF at = toViewport(to_) + QPointF(12, -12);
                QRectF box = QRectF(p.fontMetrics().boundingRect(rubberText_).adjusted(-4, -2, 4, 2)).translated(at);
                p.fillRect(box, QColor(255, 255, 225));
                p.setPen(Qt::black);
                p.drawText(box, Qt::AlignCenter, rubberText_);
            }
        }
    }

    // ---- the user on the drawing ----
    void press(QMouseEvent* e) {
        // the picture box hears of the press too (the window's scale check)
        QMouseEvent copy(QEvent::MouseButtonPress, canvas_->viewport()->mapTo(drawingBox_, e->position().toPoint()),
                         e->globalPosition(), e->button(), e->buttons(), e->modifiers());
        QCoreApplication::sendEvent(drawingBox_, &copy);
        if (!doc_->isOpen() || e->button() != Qt::LeftButton) return;
        const QPointF at = toPage(e->position());
        const viewer::PageGeometry& g = doc_->page(page_ - 1);
        if (at.x() < 0 || at.y() < 0 || at.x() > g.shownWidth() || at.y() > g.shownHeight()) return;
        if (mode_ == viewer::kMeasureLines) {
            if (events_) events_->lineStarting();
            drawing_ = true;
            from_ = to_ = {at.x(), at.y()};
            rubberText_.clear();
        } else if (mode_ == viewer::kCountMarks) {
            // set when the button is let go, as a line is: the count then
            // hands the focus over once the click is over, and no click
            // activation of the plan's window takes it back
            counting_ = true;
            from_ = {at.x(), at.y()};
        }
    }
    void move(QMouseEvent* e) {
        if (!drawing_) return;
        const QPointF at = toPage(e->position());
        to_ = {at.x(), at.y()};
        double length = paperLength();
        std::string units = unitName_;
        asUserInput([&] {
            if (events_) events_->lineMeasured(length, units, true);
        });
        rubberText_ = QString::number(length, 'f', 1) + QLatin1Char(' ') + QString::fromStdString(units);
        canvas_->viewport()->update();
    }
    void release(QMouseEvent* e) {
        if (counting_ && e->button() == Qt::LeftButton) {
            counting_ = false;
            if (mode_ != viewer::kCountMarks || !doc_->isOpen()) return;
            const viewer::PageGeometry& g = doc_->page(page_ - 1);
            doc_->addCount(page_ - 1, g.toPdf(from_), markSize_ / 2, markColour_);
            canvas_->viewport()->update();
            const int n = sessionCount();
            asUserInput([&] {
                if (events_) events_->circleCountChanged(n);
            });
            return;
        }
        if (!drawing_ || e->button() != Qt::LeftButton) return;
        drawing_ = false;
        const QPointF at = toPage(e->position());
        to_ = {at.x(), at.y()};
        canvas_->viewport()->update();
        if (std::hypot(to_.x - from_.x, to_.y - from_.y) * scale() < 2) return;  // a click is no line
        const viewer::PageGeometry& g = doc_->page(page_ - 1);
        doc_->addLine(page_ - 1, g.toPdf(from_), g.toPdf(to_), penColour_, penWidth_);
        double length = paperLength();
        std::string units = unitName_;
        asUserInput([&] {
            if (events_) events_->lineMeasured(length, units, false);
        });
    }

    QPointer<Canvas> canvas_;
    QListWidget* thumbnails() const { return thumbs_.data(); }
    // Ctrl and the wheel: the window zooms as its zoom commands do, so its
    // zoom box and the view it stores follow.
    void wheelZoom(int steps) {
        bool handled = false;
        asUserInput([&] {
            if (events_) handled = events_->zoomWheel(steps);
        });
        if (!handled) setZoomPercent(zoom_ + 10 * steps);
    }

private:
    double paperLength() const {
        return viewer::paperLength(std::hypot(to_.x - from_.x, to_.y - from_.y), unitSystem_);
    }
    int sessionCount() const { return doc_->countMarksAfter(countFrom_); }
    void userScrolled(int bar) {
        if (quiet_ || !events_) return;
        asUserInput([&] {
            if (events_) events_->scrolled(bar);
        });
    }
    // A new page or zoom: what was asked for is no longer wanted.
    void newView() {
        renderer_->newView();
        viewAsked_ = false;
        coming_ = Shown{};
        comingBands_.clear();
        comingWhole_ = pictureShown_ = false;
        askViewSoon();
    }
    // The image of the view shown is of the page and zoom shown.
    bool viewIsCurrent() const {
        return shown_.page == page_ && shown_.scaleMilli == scaleMilli() && !shown_.image.isNull();
    }
    // The part of the page in view, in pixels of the page at the view's
    // scale (empty when none is).
    QRect visiblePart() const {
        const QRectF pageRect(pageOrigin(), QSizeF(pagePixels()));
        return QRectF(canvas_->viewport()->rect())
            .intersected(pageRect)
            .translated(-pageRect.topLeft())
            .toAlignedRect()
            .intersected(QRect(QPoint(0, 0), pagePixels()));
    }
    // The drawing is on screen: what it shows is painted.
    bool onScreen() const { return canvas_->isVisible() && !canvas_->viewport()->rect().isEmpty(); }
    // The plan shown, opened again unchanged: shown as a plan just opened,
    // from its first page, with what was read and rendered of it.
    void showAgain() {
        drawing_ = counting_ = false;
        countFrom_ = doc_->lastSequence();
        if (page_ != 1) {
            page_ = 1;
            showPage();
            if (thumbs_) thumbs_->setCurrentRow(0);
        }
        canvas_->viewport()->update();
    }
    // A view on screen asks for what it shows of a new page or zoom at the
    // event loop's next turn, once the zoom and scroll positions set with
    // it are set too: the page renders while the window is still laid out
    // and painted, not from its first paint on. A view not on screen asks
    // at its first paint.
    void askViewSoon() {
        if (viewSoon_) return;
        viewSoon_ = true;
        QMetaObject::invokeMethod(
            canvas_.data(),
            [this] {
                viewSoon_ = false;
                if (viewAsked_ || !doc_->isOpen() || !canvas_->isVisible() || viewIsCurrent()) return;
                askView(visiblePart());
            },
            Qt::QueuedConnection);
    }
    void showPage() {
        newView();
        canvas_->relayout();
        canvas_->viewport()->update();
    }
    void askView(QRect part) {
        if (part.isEmpty()) return;
        const PlanStepScope step(PlanStep::ViewAsked);
        viewAsked_ = true;
        askedPart_ = part;
        const int page = page_, milli = scaleMilli();
        coming_ = Shown{};
        comingBands_.clear();
        comingWhole_ = false;
        // the pieces of a heavy page's image as they come: joined over the
        // stand-in, the quick picture painted at once
        const auto progress = [this, page, milli, part](const QImage& piece, QRect where, bool quick) {
            if (!viewAsked_ || page != page_ || milli != scaleMilli()) return;
            // kept as they came (shared, not copied), the bands over the
            // quick picture
            coming_.page = page;
            coming_.scaleMilli = milli;
            coming_.part = part;
            if (quick)
                coming_.image = piece;
            else
                comingBands_.emplace_back(where, piece);
            comingWhole_ = comingWhole_ || quick;
            if (!onScreen()) return;
            const QRect at = QRectF(pageOrigin() + QPointF(where.topLeft()), QSizeF(where.size())).toAlignedRect();
            if (quick)
                canvas_->viewport()->repaint(at);
            else
                canvas_->viewport()->update(at);
        };
        renderer_->requestView(
            page - 1, milli, part,
            [this, page, milli, part](QImage img) {
                const PlanStepScope step(PlanStep::ViewDelivered);
                viewAsked_ = false;
                coming_ = Shown{};
                comingBands_.clear();
                const bool came = !img.isNull();
                if (came) shown_ = Shown{page, milli, part, std::move(img)};
                if (!onScreen()) {
                    canvas_->viewport()->update();
                    thumbnailsOfView();
                    return;
                }
                // The image is painted at once, where it goes (not at the event
                // loop's next turn, nor the whole view again); the thumbnails
                // (the one made from it, those that waited for it) follow.
                thumbnailsAfterPaint_ = true;
                canvas_->viewport()->repaint(came ? shownRect() : canvas_->viewport()->rect());
            },
            progress);
    }
    // Where the view's image is drawn in the viewport.
    QRect shownRect() const {
        return QRectF(pageOrigin() + QPointF(shown_.part.topLeft()), QSizeF(shown_.part.size())).toAlignedRect();
    }
    // After the view's image came: the thumbnail of its page made from it,
    // and those in view asked for when they waited for it.
    void thumbnailsOfView() {
        thumbnailFromView();
        if (thumbnailsWait_) {
            thumbnailsWait_ = false;
            askVisibleThumbnails();
        }
    }
    // A view of the whole page gives its thumbnail, scaled down.
    void thumbnailFromView() {
        if (!thumbs_ || shown_.page < 1 || shown_.page > thumbs_->count()) return;
        const std::size_t row = static_cast<std::size_t>(shown_.page - 1);
        if (row >= thumbnailAsked_.size() || thumbnailAsked_[row]) return;
        const QSize whole =
            QSize(static_cast<int>(std::ceil(doc_->page(shown_.page - 1).shownWidth() * shown_.scaleMilli / 1000.0)),
                  static_cast<int>(std::ceil(doc_->page(shown_.page - 1).shownHeight() * shown_.scaleMilli / 1000.0)));
        if (shown_.part.topLeft() != QPoint(0, 0) || shown_.part.width() < whole.width() - 1 ||
            shown_.part.height() < whole.height() - 1)
            return;
        thumbnailAsked_[row] = 1;
        QListWidgetItem* item = thumbs_->item(static_cast<int>(row));
        item->setIcon(QIcon(QPixmap::fromImage(
            shown_.image.scaled(QSize(kThumbPixels, kThumbPixels), Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        item->setData(Qt::UserRole, true);  // rendered
    }
    void fillThumbnails() {
        if (!thumbs_) return;
        thumbs_->clear();
        ++thumbnailFill_;
        thumbnailAsked_.assign(static_cast<std::size_t>(doc_->pageCount()), 0);
        QPixmap blank(kThumbPixels, kThumbPixels);
        blank.fill(Qt::white);
        for (int i = 0; i < doc_->pageCount(); ++i) new QListWidgetItem(QIcon(blank), QString::number(i + 1), thumbs_);
        // The row of the page shown is chosen at the next turn, after the
        // view has asked for its page: choosing it lays the list out, which
        // loads the fonts, and that need not hold the render back.
        QMetaObject::invokeMethod(
            thumbs_.data(),
            [this, fill = thumbnailFill_] {
                if (fill != thumbnailFill_ || page_ > thumbs_->count()) return;
                thumbs_->setCurrentRow(page_ - 1);
            },
            Qt::QueuedConnection);
        askVisibleThumbnails();
    }

public:
    // Asks for the thumbnails in view (and half a view around) that were
    // not asked for yet; run whenever the list shows other rows.
    void askVisibleThumbnails() {
        if (!thumbs_ || thumbnailsWait_ || !doc_->isOpen() || thumbs_->count() != doc_->pageCount()) return;
        const QRect area = thumbs_->viewport()->rect();
        if (area.isEmpty()) return;
        thumbs_->doItemsLayout();
        const QRect wanted = area.adjusted(0, -area.height() / 2, 0, area.height() / 2);
        QPointer<QListWidget> list(thumbs_);
        const quint64 fill = thumbnailFill_;
        for (int row = 0; row < thumbs_->count(); ++row) {
            if (thumbnailAsked_[static_cast<std::size_t>(row)]) continue;
            if (!thumbs_->visualItemRect(thumbs_->item(row)).intersects(wanted)) continue;
            thumbnailAsked_[static_cast<std::size_t>(row)] = 1;
            const viewer::PageGeometry& g = doc_->page(row);
            const double k = kThumbPixels / std::max(g.shownWidth(), g.shownHeight());
            renderer_->requestThumbnail(row, k, [this, list, fill, row](const QImage& img) {
                if (!list || fill != thumbnailFill_ || row >= list->count()) return;
                QListWidgetItem* item = list->item(row);
                item->setIcon(QIcon(QPixmap::fromImage(img)));
                item->setData(Qt::UserRole, true);  // rendered
            });
        }
    }
    void waitForRenders() { renderer_->waitForIdle(); }
    PlanRenderCounts renderCounts() const {
        return {renderer_->documentsParsed(), renderer_->renders(), renderer_->cachedBytes()};
    }
    std::function<void()> pixelsShown_;

private:
    QWidget* drawingBox_;
    QPointer<QListWidget> thumbs_;
    PlanRenderer* renderer_ = nullptr;
    std::unique_ptr<viewer::PlanDocument> doc_ = std::make_unique<viewer::PlanDocument>();
    viewer::PlanViewEvents* events_ = nullptr;
    int mode_ = viewer::kReleased;
    std::string unitName_ = "feet";
    int unitSystem_ = viewer::kFeet;
    unsigned penColour_ = 0x0000FF;
    double penWidth_ = 1;
    unsigned markColour_ = 0x0000FF;
    double markSize_ = 13.5;
    int zoom_ = 100;
    int page_ = 1;
    long long countFrom_ = 0;
    bool quiet_ = false;
    bool drawing_ = false;
    bool counting_ = false;  // a count mark's button is down
    PagePoint from_, to_;
    QString rubberText_;
    // The image of the view rendered last: its page (1-based), scale and
    // place on the page (in pixels of the page at that scale).
    struct Shown {
        int page = 0;
        int scaleMilli = 0;
        QRect part;
        QImage image;
    };
    Shown shown_;
    // A heavy page's image as it comes (see PlanRenderer): the quick picture
    // and the bands so far, for the view asked for; comingWhole_ once it
    // shows the whole part (the quick picture came).
    Shown coming_;
    std::vector<std::pair<QRect, QImage>> comingBands_;  // where each goes, in pixels of the page
    bool comingWhole_ = false;
    bool pictureShown_ = false;  // the page in view was shown whole at this zoom
    bool viewAsked_ = false;     // for the current page and zoom
    bool viewSoon_ = false;      // askViewSoon's turn is to come
    QRect askedPart_;
    bool thumbnailsWait_ = false;        // for the first view of a plan opened
    bool thumbnailsAfterPaint_ = false;  // the view's image came: they follow its paint
    std::string saveMessage_;
    std::string openError_;
    quint64 thumbnailFill_ = 0;         // the list's filling the renders are for
    std::vector<char> thumbnailAsked_;  // per page: its thumbnail was asked for
};

Canvas::Canvas(PopplerPlanView& view, QWidget* parent) : QAbstractScrollArea(parent), v_(view) {
    setObjectName(QStringLiteral("PlanCanvas"));
    setFrameShape(QFrame::NoFrame);
    // a click gives the focus to the drawing box itself (the program's control)
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    viewport()->setMouseTracking(false);
    viewport()->setCursor(Qt::OpenHandCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void Canvas::relayout() {
    const QSize p = v_.pagePixels();
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, p.width() + 2 * kMargin - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, p.height() + 2 * kMargin - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
    horizontalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setSingleStep(40);
    viewport()->update();
}

void Canvas::paintEvent(QPaintEvent* e) {
    const PlanStepScope step(PlanStep::Paint);
    QPainter p(viewport());
    v_.paint(p, e->rect());
}

void Canvas::mousePressEvent(QMouseEvent* e) {
    if (v_.drawMode() == viewer::kReleased && e->button() == Qt::LeftButton) {
        panning_ = true;
        panFrom_ = e->position().toPoint();
    }
    v_.press(e);
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    if (panning_) {
        const QPoint d = e->position().toPoint() - panFrom_;
        panFrom_ = e->position().toPoint();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
        return;
    }
    v_.move(e);
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    panning_ = false;
    v_.release(e);
}

void Canvas::wheelEvent(QWheelEvent* e) {
    if (e->modifiers() & Qt::ControlModifier) {
        const int delta = e->angleDelta().y();
        if (delta != 0) v_.wheelZoom(delta > 0 ? std::max(1, delta / 120) : std::min(-1, delta / 120));
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void Canvas::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    relayout();
}

void PopplerPlanView::printOut() {
    if (!doc_->isOpen()) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty()) info = QPrinterInfo::availablePrinters().first();
    if (info.isNull()) {
        // no printer: a PDF file in the home folder
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
        QString name = QStringLiteral("Brevan plan %1.pdf").arg(stamp);
        for (int n = 2; QFile::exists(QDir::home().filePath(name)); ++n)
            name = QStringLiteral("Brevan plan %1 (%2).pdf").arg(stamp).arg(n);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::home().filePath(name));
    } else {
        printer.setPrinterName(info.printerName());
    }
    const viewer::PageGeometry& g = doc_->page(page_ - 1);
    printer.setPageOrientation(g.shownWidth() > g.shownHeight() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer)) return;
    // the page shown, with its marks, as large as the paper allows
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const double k = std::min(paper.width() / g.shownWidth(), paper.height() / g.shownHeight());
    const QImage image = renderer_->renderNow(page_ - 1, std::min(k, 200.0 / 72.0));
    p.drawImage(QRectF(0, 0, g.shownWidth() * k, g.shownHeight() * k), image);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Mark& m : doc_->marks()) {
        if (m.page != page_ - 1) continue;
        const PagePoint a = g.toShown(m.a), b = g.toShown(m.b);
        if (m.kind == MarkKind::Line) {
            p.setPen(QPen(colourOf(m.rgb), m.width * k, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(a.x * k, a.y * k), QPointF(b.x * k, b.y * k));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(colourOf(m.rgb));
            p.drawEllipse(QPointF(a.x * k, a.y * k), m.radius * k, m.radius * k);
        }
    }
    // With no printer the page went to a file: where, now that it is whole.
    if (p.end() && printer.outputFormat() == QPrinter::PdfFormat)
        services::msgBox("There is no printer: the plan was written to " + fromQt(printer.outputFileName()) + ".");
}

}  // namespace

std::unique_ptr<viewer::PlanView> makePlanView(forms::PictureBox& drawing, forms::PictureBox& thumbnails) {
    makeReal(drawing.window());
    makeReal(thumbnails.window());
    auto* box = static_cast<QWidget*>(drawing.native);
    auto* thumbs = static_cast<QWidget*>(thumbnails.native);
    if (!box) return nullptr;
    return std::make_unique<PopplerPlanView>(box, thumbs);
}

QWidget* planCanvasOf(viewer::PlanView& view) {
    auto* v = dynamic_cast<PopplerPlanView*>(&view);
    return v ? v->canvas_->viewport() : nullptr;
}

QWidget* planThumbnailsOf(viewer::PlanView& view) {
    auto* v = dynamic_cast<PopplerPlanView*>(&view);
    return v ? v->thumbnails() : nullptr;
}

void waitForPlanRenders(viewer::PlanView& view) {
    if (auto* v = dynamic_cast<PopplerPlanView*>(&view)) v->waitForRenders();
}

PlanRenderCounts planRenderCountsOf(viewer::PlanView& view) {
    auto* v = dynamic_cast<PopplerPlanView*>(&view);
    return v ? v->renderCounts() : PlanRenderCounts{};
}

void whenPlanPixelsShown(viewer::PlanView& view, std::function<void()> shown) {
    if (auto* v = dynamic_cast<PopplerPlanView*>(&view)) v->pixelsShown_ = std::move(shown);
}

}  // namespace brevan::qt
