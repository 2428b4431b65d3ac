#pragma once
// One control's widget, kept in step with the control both ways. The base
// class does what every kind shares (place, colours, focus, keys, mouse);
// each kind of control has its binding in a file of its own and is made
// through bindControl.
#include <QObject>
#include <memory>
#include <utility>

#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"

class QContextMenuEvent;
class QKeyEvent;
class QWidget;

namespace brevan::qt {

class ControlBinding : public QObject {
public:
    ControlBinding(QtBackend& be, forms::Control& c, QWidget* w);
    // The window unloads: the control no longer hears of this widget, which
    // goes away once the event being handled is over.
    void detach();
    QWidget* widget() const { return w_; }
    forms::Control& control() const { return c_; }

    // The control changed p: the widget follows.
    virtual void update(forms::Prop p);
    // Everything at once, when the widget is new.
    virtual void updateAll();

protected:
    virtual void colours();
    // A character that KeyPress let through (or changed) reaches the widget.
    // Returns true when the key event is used up here.
    virtual bool deliver(int ascii, bool changedByHandler);
    virtual void clickedByMouse() { raise(c_.onClick); }
    // The user asked to paste into the widget.
    virtual bool paste() { return false; }
    virtual bool contextMenu(QContextMenuEvent*) { return false; }

    // Raises a control event as the user's input (not while the window is
    // still being built).
    template <class E, class... A>
    void raise(const E& ev, A&&... a) {
        be_.input([&] {
            if (ev && !c_.window().designing()) ev(std::forward<A>(a)...);
        });
    }

    bool eventFilter(QObject* o, QEvent* e) override;
    bool keyPress(QKeyEvent& k);

    QtBackend& be_;
    forms::Control& c_;
    QWidget* w_;
    int popupsAtPress_ = 0;
    bool detached_ = false;
};

// The binding of each kind of control, with its new widget in parent.
std::unique_ptr<ControlBinding> bindTextBox(QtBackend& be, forms::TextBox& t, QWidget* parent);
std::unique_ptr<ControlBinding> bindListBox(QtBackend& be, forms::ListBox& l, QWidget* parent);
std::unique_ptr<ControlBinding> bindCommandButton(QtBackend& be, forms::CommandButton& b, QWidget* parent);
std::unique_ptr<ControlBinding> bindCheckBox(QtBackend& be, forms::CheckBox& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindOptionButton(QtBackend& be, forms::OptionButton& o, QWidget* parent);
std::unique_ptr<ControlBinding> bindLabel(QtBackend& be, forms::Label& l, QWidget* parent);
std::unique_ptr<ControlBinding> bindFrame(QtBackend& be, forms::Frame& f, QWidget* parent);
std::unique_ptr<ControlBinding> bindPictureBox(QtBackend& be, forms::PictureBox& p, QWidget* parent);
std::unique_ptr<ControlBinding> bindLine(QtBackend& be, forms::Line& l, QWidget* parent);
std::unique_ptr<ControlBinding> bindHScrollBar(QtBackend& be, forms::HScrollBar& s, QWidget* parent);

// The binding of c's kind, brought up to date with the control; null for a
// menu, which has an action instead of a widget.
std::unique_ptr<ControlBinding> bindControl(QtBackend& be, forms::Control& c, QWidget* parent);

}  // namespace brevan::qt
