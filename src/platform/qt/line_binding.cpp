// Lines: a widget that draws the line between its two ends.
#include "platform/qt/control_binding.h"

#include <QPainter>
#include <QPen>
#include <QWidget>
#include <algorithm>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

// A line control: draws from (x1, y1) to (x2, y2) of its parent.
class LineWidget final : public QWidget {
public:
    LineWidget(QWidget* parent, forms::Line& l) : QWidget(parent), line_(l) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void place() {
        const auto& p = line_.props();
        int w = std::max(1, p.borderWidth);
        QRect r = QRect(QPoint(px(std::min(p.x1, p.x2)), px(std::min(p.y1, p.y2))),
                        QPoint(px(std::max(p.x1, p.x2)), px(std::max(p.y1, p.y2))))
                      .adjusted(-w, -w, w, w);
        setGeometry(r);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& p = line_.props();
        QPainter painter(this);
        painter.setPen(QPen(toQtColor(p.borderColor), std::max(1, p.borderWidth)));
        QPoint origin = geometry().topLeft();
        painter.drawLine(QPoint(px(p.x1), px(p.y1)) - origin, QPoint(px(p.x2), px(p.y2)) - origin);
    }

private:
    forms::Line& line_;
};

class LineBinding final : public ControlBinding {
public:
    LineBinding(QtBackend& be, forms::Line& l, QWidget* parent) : ControlBinding(be, l, new LineWidget(parent, l)) {}
    void update(Prop p) override {
        auto* lw = static_cast<LineWidget*>(w_);
        if (p == Prop::Geometry || p == Prop::Style || p == Prop::Colors)
            lw->place();
        else
            ControlBinding::update(p);
    }
    // A line takes its place from its end points, not from the common box.
    void updateAll() override {
        ControlBinding::updateAll();
        static_cast<LineWidget*>(w_)->place();
    }
};

}  // namespace

std::unique_ptr<ControlBinding> bindLine(QtBackend& be, forms::Line& l, QWidget* parent) {
    return std::make_unique<LineBinding>(be, l, parent);
}

}  // namespace brevan::qt
