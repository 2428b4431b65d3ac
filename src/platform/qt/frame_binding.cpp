// Frames: a group box, with or without its border.
#include "platform/qt/control_binding.h"

#include <QGroupBox>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

// Binds a frame to a group box: the caption becomes the title, and the border setting controls
// both the flat look and a style-sheet border.
class FrameBinding final : public ControlBinding {
public:
    FrameBinding(QtBackend& be, forms::Frame& f, QWidget* parent)
        : ControlBinding(be, f, new QGroupBox(parent)), f_(f) {}
    void update(Prop p) override {
        auto* g = static_cast<QGroupBox*>(w_);
        if (p == Prop::Caption) {
            g->setTitle(toQt(f_.captionText()));
        } else if (p == Prop::Style) {
            // A frame without a border is made flat and also gets a zero border through the style
            // sheet; a frame with one gets an empty style sheet, which drops that rule again.
            g->setFlat(!f_.hasBorder());
            g->setStyleSheet(f_.hasBorder() ? QString() : QStringLiteral("QGroupBox { border: 0; }"));
        } else {
            ControlBinding::update(p);
        }
    }
    void updateAll() override {
        // The common properties come first, then the two this binding handles itself.
        ControlBinding::updateAll();
        update(Prop::Caption);
        update(Prop::Style);
    }

protected:
    void colours() override {
        ControlBinding::colours();
        // The box fills its own background, so the frame's back colour paints instead of its
        // container showing through.
        w_->setAutoFillBackground(true);
    }

private:
    forms::Frame& f_;
};

}  // namespace

std::unique_ptr<ControlBinding> bindFrame(QtBackend& be, forms::Frame& f, QWidget* parent) {
    return std::make_unique<FrameBinding>(be, f, parent);
}

}  // namespace brevan::qt
