// Command buttons.
#include "platform/qt/control_binding.h"

#include <QPushButton>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

// A push button whose click, by the mouse or by Enter while it has the focus, raises the control's
// Click.
class ButtonBinding final : public ControlBinding {
public:
    ButtonBinding(QtBackend& be, forms::CommandButton& b, QWidget* parent)
        : ControlBinding(be, b, new QPushButton(parent)), b_(b) {
        auto* btn = static_cast<QPushButton*>(w_);
        // Off, so the button never becomes a dialog's default that Enter presses by itself;
        // deliver below answers Enter instead.
        btn->setAutoDefault(false);
        QObject::connect(btn, &QPushButton::clicked, this, [this] { raise(c_.onClick); });
    }
    void update(Prop p) override {
        if (p == Prop::Caption)
            static_cast<QPushButton*>(w_)->setText(toQt(b_.captionText()));
        else
            ControlBinding::update(p);
    }
    void updateAll() override {
        ControlBinding::updateAll();
        update(Prop::Caption);
    }

protected:
    // Empty, since the clicked signal raises Click already; the base's version would raise it a
    // second time on each left release.
    void clickedByMouse() override {}  // clicked() reports it
    bool deliver(int ascii, bool) override {
        if (ascii != 13) return false;
        raise(c_.onClick);  // Enter presses the button that has the focus
        return true;
    }

private:
    forms::CommandButton& b_;
};

}  // namespace

std::unique_ptr<ControlBinding> bindCommandButton(QtBackend& be, forms::CommandButton& b, QWidget* parent) {
    return std::make_unique<ButtonBinding>(be, b, parent);
}

}  // namespace brevan::qt
