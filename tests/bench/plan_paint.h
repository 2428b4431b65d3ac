#pragma once
// What the plan benchmarks paint: the view of a sheet's middle at a zoom,
// as the plan view asks for it when it shows a page or zoom anew.
#include <QImage>
#include <QRect>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/qt/plan_renderer.h"

namespace brevan::bench {

using qt::PlanRenderer;

constexpr int kViewWidth = 1280, kViewHeight = 1024;
constexpr double kSheetWidth = 36 * 72, kSheetHeight = 24 * 72;

// The scale (pixels a point) of "fit" and of a zoom percent, as the viewer
// has them (100 % is 96 pixels an inch).
inline double scaleOf(const std::string& zoom) {
    if (zoom == "fit") return std::min(kViewWidth / kSheetWidth, kViewHeight / kSheetHeight);
    double percent = 0;
    std::from_chars(zoom.data(), zoom.data() + zoom.size(), percent);
    return percent / 100.0 * 96.0 / 72.0;
}

// Renders what a view of the page's middle shows, as the view asks for it
// when it shows a page or zoom anew, and waits for it.
inline int paint(PlanRenderer& r, double scale) {
    const int milli = static_cast<int>(std::lround(scale * 1000));
    const double s = milli / 1000.0;
    const int pw = static_cast<int>(std::ceil(kSheetWidth * s)), ph = static_cast<int>(std::ceil(kSheetHeight * s));
    QRect view((pw - kViewWidth) / 2, (ph - kViewHeight) / 2, kViewWidth, kViewHeight);
    view = view.intersected(QRect(0, 0, pw, ph));
    int pixels = 0;
    r.requestView(0, milli, view, [&pixels](const QImage& image) { pixels = image.width() * image.height(); });
    r.waitForIdle();
    return pixels;
}

}  // namespace brevan::bench
