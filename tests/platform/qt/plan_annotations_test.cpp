// A plan's own annotations (an architect's clouds, notes, dimension lines)
// are drawn with the page as pdftoppm draws them: in the view's image, its
// bands, the thumbnails and the print. The program's own marks in a marked
// copy are left out of the page and drawn by the view alone, once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/forms/window.h"
#include "platform/qt/backend.h"
#include "platform/qt/plan_renderer.h"
#include "platform/qt/plan_viewer.h"
#include "platform/viewer/plan_document.h"
#include "support/annotated_pdf.h"
#include "support/plan_view_on_screen.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"

namespace brevan {
namespace {

using qt::PlanRenderer;
using testing::kMarkupPoints;
using testing::MarkupPoint;
using testing::PlanViewOnScreen;

int run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A number as a command line takes it, whatever the locale.
std::string number(double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    return std::string(buf, res.ptr);
}

// The plan's first page as pdftoppm draws it at a scale (pixels a point).
QImage pdftoppm(const std::string& plan, double scale, const std::string& out) {
    if (run("pdftoppm -r " + number(scale * 72) + " -f 1 -l 1 -singlefile " + plan + " " + out) != 0) return {};
    return QImage(QString::fromStdString(out + ".ppm")).convertToFormat(QImage::Format_RGB32);
}

// The most two pixels' channels differ by.
int difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

bool near(QRgb pixel, const MarkupPoint& p, int tolerance) {
    return difference(pixel, qRgb(p.red, p.green, p.blue)) <= tolerance;
}

// The markup's boxes in points from the page's top left: the cloud, the
// note, the line.
const QRectF kMarkupBoxes[] = {QRectF(72, 80, 150, 70), QRectF(240, 80, 40, 40), QRectF(76, 182, 148, 12)};

// Pixels of the markup's boxes (at the scale) where two pictures of the page
// differ by more than a few levels.
int differing(const QImage& ours, const QImage& theirs, double scale) {
    int n = 0;
    for (const QRectF& box : kMarkupBoxes) {
        const QRect pixels(QPoint(static_cast<int>(box.left() * scale), static_cast<int>(box.top() * scale)),
                           QPoint(static_cast<int>(std::ceil(box.right() * scale)),
                                  static_cast<int>(std::ceil(box.bottom() * scale))));
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (!ours.valid(x, y) || !theirs.valid(x, y) || difference(ours.pixel(x, y), theirs.pixel(x, y)) > 2)
                    ++n;
    }
    return n;
}

// The markup's colours where they show in a picture of the page at a
// scale: "" when every one is there, else what is missing.
std::string markupMissing(const QImage& image, double scale, int tolerance) {
    std::string missing;
    for (const MarkupPoint& p : kMarkupPoints) {
        const QPoint at(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
        if (!image.valid(at) || !near(image.pixel(at), p, tolerance))
            missing += " (" + number(p.x) + ", " + number(p.y) + ")";
    }
    return missing;
}

class PlanAnnotations : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::application(); }
    void SetUp() override { ASSERT_EQ(run("command -v pdftoppm"), 0) << "pdftoppm is missing: install poppler-utils"; }
    testing::TempFolder tmp;
};

// The view's image, a heavy page's view drawn in bands, a thumbnail and the
// print's image at two scales, beside pdftoppm's.
TEST_F(PlanAnnotations, ThePlansAnnotationsAreDrawnAsPdftoppmDrawsThem) {
    tmp.write("A101.pdf", testing::annotatedPdf(testing::architectsMarkup()));
    // a heavy page (drawn in bands) with the same markup
    tmp.write("Heavy.pdf", testing::annotatedPdf(testing::architectsMarkup(), std::size_t{600} * 1024));
    for (const int milli : {667, 1333}) {  // zoom 50 % and 100 %
        const double scale = milli / 1000.0;
        SCOPED_TRACE(milli);
        const QImage theirs = pdftoppm(tmp / "A101.pdf", scale, tmp / "pdftoppm");
        ASSERT_FALSE(theirs.isNull());
        ASSERT_EQ(markupMissing(theirs, scale, 8), "") << "pdftoppm draws the markup";
        for (const char* plan : {"A101.pdf", "Heavy.pdf"}) {
            SCOPED_TRACE(plan);
            PlanRenderer r;
            ASSERT_TRUE(r.open(tmp / plan));
            const QRect page(0, 0, theirs.width(), theirs.height());
            const bool heavy = std::string(plan) == "Heavy.pdf";
            if (heavy) {
                EXPECT_EQ(r.bandsFor(0, page) > 1, r.workers() > 1);
            }
            QImage view, thumbnail;
            r.requestView(0, milli, page, [&](QImage image) { view = std::move(image); });
            r.requestThumbnail(0, scale, [&](QImage image) { thumbnail = std::move(image); });
            r.waitForIdle();
            if (heavy) {
                EXPECT_GE(r.bandsRendered(), r.workers() > 1 ? 2 : 0) << "the view is drawn in bands";
            }
            const QImage print = r.renderNow(0, scale);
            for (const auto& [what, image] :
                 {std::pair{"view", view}, std::pair{"thumbnail", thumbnail}, std::pair{"print", print}}) {
                ASSERT_FALSE(image.isNull()) << what;
                const QImage ours = image.convertToFormat(QImage::Format_RGB32);
                EXPECT_EQ(markupMissing(ours, scale, 8), "") << what;
                EXPECT_EQ(differing(ours, theirs, scale), 0) << what << ": pixels of the markup unlike pdftoppm's";
            }
        }
    }
}

// The plan in the view at two zooms, and its thumbnail: the markup where
// pdftoppm draws it.
TEST_F(PlanAnnotations, TheViewAndTheThumbnailShowThePlansMarkup) {
    tmp.write("A101.pdf", testing::annotatedPdf(testing::architectsMarkup()));
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    ASSERT_TRUE(screen.view->openFile(tmp / "A101.pdf", ""));
    for (const int zoom : {50, 100}) {
        SCOPED_TRACE(zoom);
        screen.view->setZoomPercent(zoom);
        screen.view->setScrollPosition(0, 0);
        screen.view->setScrollPosition(1, 0);
        screen.waitForRenders();
        const double scale = zoom / 100.0 * 96.0 / 72.0;
        const QImage theirs = pdftoppm(tmp / "A101.pdf", scale, tmp / "pdftoppm");
        const QImage shown = screen.page();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(markupMissing(shown, scale, 24), "");
        for (const MarkupPoint& p : kMarkupPoints) {
            const QPoint at(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
            EXPECT_LE(difference(shown.pixel(at), theirs.pixel(at)), 24) << p.x << ", " << p.y;
        }
    }
    // the thumbnail (150 pixels the page's height): the note's yellow, the
    // cloud's red
    ASSERT_TRUE(screen.list->item(0)->data(Qt::UserRole).toBool()) << "the thumbnail is drawn";
    const QImage thumbnail =
        screen.list->item(0)->icon().pixmap(QSize(150, 150)).toImage().convertToFormat(QImage::Format_RGB32);
    const double k = thumbnail.height() / 792.0;
    EXPECT_LE(difference(thumbnail.pixel(static_cast<int>(260 * k), static_cast<int>(100 * k)), qRgb(255, 217, 0)), 24);
    int red = 0;
    for (int y = static_cast<int>(80 * k); y <= static_cast<int>(150 * k); ++y)
        for (int x = static_cast<int>(72 * k); x <= static_cast<int>(222 * k); ++x)
            red += difference(thumbnail.pixel(x, y), qRgb(255, 0, 0)) <= 80;
    EXPECT_GE(red, 10) << "the cloud";
}

// A marked copy of the plan with three of the program's marks: the page is
// drawn without them (pdftoppm draws them: they are in the file), the view
// draws them over it, and the plan's own markup is drawn once, with the page.
TEST_F(PlanAnnotations, OurMarksAreDrawnByTheViewAloneAndThePlansMarkupWithThePage) {
    tmp.write("A101.pdf", testing::annotatedPdf(testing::architectsMarkup()));
    const std::string marked = tmp / "A101-Marked.pdf";
    struct Spot {
        double x, y;  // points from the page's top left
        QRgb colour;
    };
    const Spot marks[] = {{150, 230, qRgb(0, 0, 255)}, {150, 260, qRgb(255, 0, 255)}, {150, 310, qRgb(0, 200, 255)}};
    {
        std::string error;
        viewer::PlanDocument doc;
        ASSERT_TRUE(doc.open(tmp / "A101.pdf", error)) << error;
        const viewer::PageGeometry& g = doc.page(0);
        doc.addLine(0, g.toPdf({80, 230}), g.toPdf({220, 230}), 0xFF0000, 6);  // blue
        doc.addLine(0, g.toPdf({80, 260}), g.toPdf({220, 260}), 0xFF00FF, 6);  // magenta
        doc.addCount(0, g.toPdf({150, 310}), 10, 0xFFC800);                    // sky blue
        ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    }
    const auto colourAt = [](const QImage& image, double scale, const Spot& s) {
        return image.pixel(static_cast<int>(s.x * scale), static_cast<int>(s.y * scale));
    };
    // pdftoppm draws the marks with the markup
    const double scale = 96.0 / 72.0;
    const QImage theirs = pdftoppm(marked, scale, tmp / "pdftoppm");
    ASSERT_FALSE(theirs.isNull());
    for (const Spot& s : marks) EXPECT_LE(difference(colourAt(theirs, scale, s), s.colour), 8) << s.y;
    EXPECT_EQ(markupMissing(theirs, scale, 8), "");
    // the page as the renderer draws it: the markup without the marks
    {
        PlanRenderer r;
        ASSERT_TRUE(r.open(marked));
        const QImage page = r.renderNow(0, scale).convertToFormat(QImage::Format_RGB32);
        for (const Spot& s : marks) EXPECT_EQ(colourAt(page, scale, s), qRgb(255, 255, 255)) << s.y;
        EXPECT_EQ(markupMissing(page, scale, 8), "");
        EXPECT_EQ(differing(page, theirs, scale), 0);
    }
    // the view, the copy opened again: three marks, each drawn over the
    // page, and the markup
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    ASSERT_TRUE(screen.view->openFile(marked, ""));
    screen.view->setZoomPercent(50);  // every mark in view, on any screen
    screen.waitForRenders();
    EXPECT_NE(screen.view->infoText().find(", 3 marks"), std::string::npos) << screen.view->infoText();
    const QImage shown = screen.page();
    ASSERT_FALSE(shown.isNull());
    const double half = scale / 2;
    for (const Spot& s : marks) EXPECT_LE(difference(colourAt(shown, half, s), s.colour), 24) << s.y;
    EXPECT_EQ(markupMissing(shown, half, 24), "");
}

}  // namespace
}  // namespace brevan
