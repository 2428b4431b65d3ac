// Check boxes and option buttons: a caption, a value and a click. Check
// boxes have three states, as the control has; an option button's control
// clears the others of its container, not Qt.
#include "platform/qt/control_binding.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

// Overloads picked by the template's Button type: a check box gets three states, and an option
// button stops Qt from unchecking its siblings, since the control does that.
void prepare(QCheckBox* box) { box->setTristate(true); }
void prepare(QRadioButton* option) { option->setAutoExclusive(false); }

// Value 1 shows checked, 2 partly checked, any other unchecked; an option button shows the
// control's value as checked or not.
void showValue(QCheckBox* box, forms::CheckBox& c) {
    const int v = c.valueNow();
    box->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}
void showValue(QRadioButton* option, forms::OptionButton& o) { option->setChecked(o.valueNow()); }

// One binding for both kinds: Control is the runtime's control, Button the widget class made for
// it, and the overloads above are chosen by Button.
template <class Control, class Button>
class ButtonBinding final : public ControlBinding {
public:
    ButtonBinding(QtBackend& be, Control& c, QWidget* parent) : ControlBinding(be, c, new Button(parent)), c_(c) {
        prepare(button());
        // When clicked arrives Qt has already toggled the widget; userClick lets the control set
        // its value, and the update that follows shows that value in place of Qt's.
        QObject::connect(button(), &QAbstractButton::clicked, this, [this] {
            be_.input([&] { c_.userClick(); });
            update(Prop::Value);
        });
    }
    void update(Prop p) override {
        if (p == Prop::Caption) {
            button()->setText(toQt(c_.captionText()));
        } else if (p == Prop::Value) {
            // The state set from the control raises none of the widget's signals.
            QSignalBlocker block(button());
            showValue(button(), c_);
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
    // Empty, as clicks come through clicked; the base would raise Click again on the left release.
    void clickedByMouse() override {}

private:
    Button* button() const { return static_cast<Button*>(w_); }
    Control& c_;
};

}  // namespace

std::unique_ptr<ControlBinding> bindCheckBox(QtBackend& be, forms::CheckBox& c, QWidget* parent) {
    return std::make_unique<ButtonBinding<forms::CheckBox, QCheckBox>>(be, c, parent);
}

std::unique_ptr<ControlBinding> bindOptionButton(QtBackend& be, forms::OptionButton& o, QWidget* parent) {
    return std::make_unique<ButtonBinding<forms::OptionButton, QRadioButton>>(be, o, parent);
}

}  // namespace brevan::qt
