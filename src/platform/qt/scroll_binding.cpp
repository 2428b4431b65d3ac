// Horizontal scroll bars.
#include "platform/qt/control_binding.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

class ScrollBinding final : public ControlBinding {
public:
    ScrollBinding(QtBackend& be, forms::HScrollBar& s, QWidget* parent)
        : ControlBinding(be, s, new QScrollBar(Qt::Horizontal, parent)), s_(s), bar_(static_cast<QScrollBar*>(w_)) {
        // A drag in progress is reported as not yet final (false). syncing_ stops values set from
        // update() from coming back as user scrolls.
        QObject::connect(bar_, &QScrollBar::sliderMoved, this, [this](int v) {
            if (!syncing_) be_.input([&] { s_.userScroll(v, false); });
        });
        // Reports settled changes from arrows, paging or keys. While the slider is held,
        // sliderMoved reports the moves and sliderReleased reports where it stops.
        QObject::connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
            if (!syncing_ && !bar_->isSliderDown()) be_.input([&] { s_.userScroll(v, true); });
        });
        QObject::connect(bar_, &QScrollBar::sliderReleased, this, [this] {
            if (!syncing_) be_.input([&] { s_.userScroll(bar_->value(), true); });
        });
    }
    void update(Prop p) override {
        const auto& k = s_.props();
        if (p == Prop::Value || p == Prop::Range) {
            // Qt needs an ascending range. With min 100 and max 0, the bar gets 0 to 100 and is
            // drawn inverted, so 100 stands where a form's minimum normally does.
            syncing_ = true;
            bar_->setRange(std::min(k.min, k.max), std::max(k.min, k.max));
            bar_->setSingleStep(k.smallChange);
            bar_->setPageStep(k.largeChange);
            bar_->setInvertedAppearance(k.min > k.max);
            bar_->setValue(k.value);
            syncing_ = false;
        } else {
            ControlBinding::update(p);
        }
    }
    void updateAll() override {
        ControlBinding::updateAll();
        // Prop::Range sets the steps and value too, so this one call brings the whole bar in line.
        update(Prop::Range);
    }

protected:
    void clickedByMouse() override {}

private:
    forms::HScrollBar& s_;
    QScrollBar* bar_;
    bool syncing_ = false;
};

}  // namespace

std::unique_ptr<ControlBinding> bindHScrollBar(QtBackend& be, forms::HScrollBar& s, QWidget* parent) {
    return std::make_unique<ScrollBinding>(be, s, parent);
}

}  // namespace brevan::qt
