// Check boxes: three states, as the control has.
#include "platform/qt/control_binding.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

// A three-state box shown from the control's value: 1 checked, 2 partly checked, any other value
// unchecked.
class CheckBinding final : public ControlBinding {
public:
    CheckBinding(QtBackend& be, forms::CheckBox& c, QWidget* parent)
        : ControlBinding(be, c, new QCheckBox(parent)), b_(c) {
        auto* box = static_cast<QCheckBox*>(w_);
        box->setTristate(true);
        // Qt has already changed the box's state when clicked arrives; userClick lets the control
        // decide the value, and the update after it shows that value instead of Qt's.
        QObject::connect(box, &QCheckBox::clicked, this, [this] { be_.input([&] { b_.userClick(); }); update(Prop::Value); });
    }
    void update(Prop p) override {
        auto* box = static_cast<QCheckBox*>(w_);
        if (p == Prop::Caption) {
            box->setText(toQt(b_.captionText()));
        } else if (p == Prop::Value) {
            // Setting the state from the control raises none of the box's own signals.
            QSignalBlocker block(box);
            int v = b_.valueNow();
            box->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        } else {
            ControlBinding::update(p);
        }
    }
    void updateAll() override {
        ControlBinding::updateAll();
        update(Prop::Caption);
        update(Prop::Value);
    }

protected:
    // Empty: the clicked signal handles clicks, so a left release raises nothing more.
    void clickedByMouse() override {}

private:
    forms::CheckBox& b_;
};

}  // namespace

std::unique_ptr<ControlBinding> bindCheckBox(QtBackend& be, forms::CheckBox& c, QWidget* parent) {
    return std::make_unique<CheckBinding>(be, c, parent);
}

}  // namespace brevan::qt
