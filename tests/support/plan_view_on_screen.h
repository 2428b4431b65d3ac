#pragma once
// A plan view of the real backend in a small window on screen: the
// thumbnails' box on its left, the drawing's beside it (in twips).
#include <QImage>
#include <QListWidget>
#include <QWidget>
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/forms/window.h"
#include "platform/qt/backend.h"
#include "platform/qt/plan_viewer.h"
#include "support/qt_application.h"

namespace brevan::testing {

class PlanWindowForTest final : public forms::Window {
public:
    PlanWindowForTest() : Window("PlanWindowForTest") { move(0, 0, 12000, 9000); }
    forms::PictureBox drawing{*this, "drawing"};
    forms::PictureBox thumbnails{*this, "thumbnails"};
};

struct PlanViewOnScreen {
    forms::Runtime rt;
    qt::QtBackend backend{rt};
    std::unique_ptr<viewer::PlanView> view;
    QListWidget* list = nullptr;
    QWidget* canvas = nullptr;

    explicit PlanViewOnScreen(int thumbnailsWidth = 2000) {
        PlanWindowForTest& w = forms::form<PlanWindowForTest>();
        backend.input([&] {
            w.thumbnails.move(0, 0, thumbnailsWidth, 8000);
            w.drawing.move(thumbnailsWidth, 0, 11000 - thumbnailsWidth, 8000);
            w.show();
        });
        settle();
        view = qt::makePlanView(w.drawing, w.thumbnails);
        if (!view) return;
        list = qobject_cast<QListWidget*>(qt::planThumbnailsOf(*view));
        canvas = qt::planCanvasOf(*view);
    }
    ~PlanViewOnScreen() { view.reset(); }
    PlanViewOnScreen(const PlanViewOnScreen&) = delete;
    PlanViewOnScreen& operator=(const PlanViewOnScreen&) = delete;

    bool ready() const { return view && list && canvas; }
    void waitForRenders() {
        for (int i = 0; i < 3; ++i) {
            settle();
            qt::waitForPlanRenders(*view);
        }
    }
    // What the drawing shows, in the view's own pixels (the page from its
    // top left corner, the scale of the view's zoom): the grab of the screen
    // at the page's place, scaled back from the screen's pixels.
    QImage page() {
        const QImage grab = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = grab.devicePixelRatio();
        // the page is white on the view's grey, its top left corner first
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x)
                if (grab.pixel(x, y) != qRgb(128, 128, 128)) {
                    QImage shown = grab.copy(x, y, grab.width() - x, grab.height() - y);
                    shown.setDevicePixelRatio(1);
                    return shown.scaled(
                        QSize(static_cast<int>(shown.width() / ratio), static_cast<int>(shown.height() / ratio)),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                }
        return {};
    }
};

}  // namespace brevan::testing
