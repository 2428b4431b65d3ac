// Labels.
#include "platform/qt/control_binding.h"

#include <QLabel>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

// Binds a label to a QLabel: the caption becomes its text, and Style sets alignment, word wrap,
// border and background fill.
class LabelBinding final : public ControlBinding {
public:
    LabelBinding(QtBackend& be, forms::Label& l, QWidget* parent) : ControlBinding(be, l, new QLabel(parent)), l_(l) {}
    void update(Prop p) override {
        auto* q = static_cast<QLabel*>(w_);
        const auto& k = l_.props();
        if (p == Prop::Caption) {
            q->setText(toQt(k.caption));
        } else if (p == Prop::Style) {
            // Any alignment other than Right or Center falls back to left.
            Qt::Alignment a = k.alignment == forms::Align::Right    ? Qt::AlignRight
                              : k.alignment == forms::Align::Center ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
            // Vertically the text always sits at the top, whatever the horizontal alignment.
            q->setAlignment(a | Qt::AlignTop);
            q->setWordWrap(k.wordWrap);
            q->setFrameShape(k.border ? QFrame::Box : QFrame::NoFrame);
            // A change of style may change transparency, so whether the label paints is worked out
            // again.
            fill();
        } else {
            ControlBinding::update(p);
            // New colours may move the back colour to or from the default face, which decides the
            // fill.
            if (p == Prop::Colors) fill();
        }
    }
    void updateAll() override {
        ControlBinding::updateAll();
        update(Prop::Caption);
        update(Prop::Style);
    }

private:
    // A label on the default face lets its container show through (a frame's
    // panel differs from the window's face in some styles); a coloured one paints.
    void fill() {
        const auto& k = l_.props();
        // A transparent label never fills. An opaque label on buttonFace does not fill either;
        // only an opaque label of another colour does.
        w_->setAutoFillBackground(!k.transparent && l_.common().backColor != forms::colors::buttonFace);
    }
    forms::Label& l_;
};

}  // namespace

std::unique_ptr<ControlBinding> bindLabel(QtBackend& be, forms::Label& l, QWidget* parent) {
    return std::make_unique<LabelBinding>(be, l, parent);
}

}  // namespace brevan::qt
