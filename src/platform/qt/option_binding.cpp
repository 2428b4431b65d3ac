// Option buttons: the control clears the others of its container, not Qt.
#include "platform/qt/control_binding.h"

#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

class OptionBinding final : public ControlBinding {
public:
    OptionBinding(QtBackend& be, forms::OptionButton& o, QWidget* parent)
        : ControlBinding(be, o, new QRadioButton(parent)), o_(o) {
        auto* r = static_cast<QRadioButton*>(w_);
        // Qt does not clear the sibling buttons; the control does that for its container.
        r->setAutoExclusive(false);
        // The click goes to the control first. The widget is then set back to the control's value,
        // since a non-exclusive radio button can uncheck itself when clicked while checked.
        QObject::connect(r, &QRadioButton::clicked, this, [this] { be_.input([&] { o_.userClick(); }); update(Prop::Value); });
    }
    void update(Prop p) override {
        auto* r = static_cast<QRadioButton*>(w_);
        if (p == Prop::Caption) {
            r->setText(toQt(o_.captionText()));
        } else if (p == Prop::Value) {
            // The control's value is written with the widget's signals blocked.
            QSignalBlocker block(r);
            r->setChecked(o_.valueNow());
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
    // Does nothing here: the clicked connection in the constructor already passes the click on.
    void clickedByMouse() override {}

private:
    forms::OptionButton& o_;
};

}  // namespace

std::unique_ptr<ControlBinding> bindOptionButton(QtBackend& be, forms::OptionButton& o, QWidget* parent) {
    return std::make_unique<OptionBinding>(be, o, parent);
}

}  // namespace brevan::qt
