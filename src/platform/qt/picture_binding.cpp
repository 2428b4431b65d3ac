// Picture boxes: a plain frame whose widget other code may draw into.
#include "platform/qt/control_binding.h"

#include <QFrame>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

class PictureBinding final : public ControlBinding {
public:
    PictureBinding(QtBackend& be, forms::PictureBox& p, QWidget* parent)
        : ControlBinding(be, p, new QFrame(parent)), p_(p) {}
    void update(Prop p) override {
        // Only Style is handled here: the frame is a plain box when the control has a border, and
        // has no frame otherwise. Everything else goes to the common binding.
        if (p == Prop::Style)
            static_cast<QFrame*>(w_)->setFrameShape(p_.hasBorder() ? QFrame::Box : QFrame::NoFrame);
        else
            ControlBinding::update(p);
    }
    void updateAll() override {
        ControlBinding::updateAll();
        // The common properties come first, then the border.
        update(Prop::Style);
    }

protected:
    void colours() override {
        ControlBinding::colours();
        // The frame fills its own background, so the back colour paints instead of the container
        // showing through.
        w_->setAutoFillBackground(true);
    }

private:
    forms::PictureBox& p_;
};

}  // namespace

std::unique_ptr<ControlBinding> bindPictureBox(QtBackend& be, forms::PictureBox& p, QWidget* parent) {
    return std::make_unique<PictureBinding>(be, p, parent);
}

}  // namespace brevan::qt
