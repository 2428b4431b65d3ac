/*
 * Keeps a control's widget and the runtime's control in step both ways. The constructor hooks the
 * control's sink to update, so each property the runtime changes reaches the widget. The event
 * filter turns the widget's focus, key and mouse events into the runtime's input, each run through
 * the backend's input. bindControl picks the kind's binding, installs the filter only once that
 * binding is built, then brings the whole widget up to date. After detach the control no longer
 * reaches the binding, and a key being handled when it happened is used up.
 */
#include "platform/qt/control_binding.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Kind;
using forms::Prop;

ControlBinding::ControlBinding(QtBackend& be, forms::Control& c, QWidget* w) : be_(be), c_(c), w_(w) {
    // From here the control reaches this binding through sink, until detach clears it.
    c.native = w;
    c.sink = [this](Prop p) { update(p); };
    w->setObjectName(toQt(c.name()));
    // A control of no focus kind never takes the focus; one that does takes it by Tab and click
    // when it is a tab stop, otherwise by click only.
    if (!c.focusKind())
        w->setFocusPolicy(Qt::NoFocus);
    else
        w->setFocusPolicy(c.common().tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void ControlBinding::detach() {
    detached_ = true;
    c_.sink = nullptr;
    c_.native = nullptr;
}

void ControlBinding::update(Prop p) {
    const auto& k = c_.common();
    switch (p) {
        case Prop::Visible:
            // Quietly, because Qt moves the focus by itself when a focused widget hides or is
            // disabled, and those moves are not the program's.
            be_.quietly([&] { w_->setVisible(k.visible); });
            break;
        case Prop::Enabled:
            be_.quietly([&] { w_->setEnabled(k.enabled); });
            break;
        case Prop::Geometry:
            w_->setGeometry(px(k.left), px(k.top), px(k.width), px(k.height));
            break;
        case Prop::Font:
            w_->setFont(toQtFont(k.font));
            break;
        case Prop::ToolTip:
            w_->setToolTip(toQt(k.toolTip));
            break;
        case Prop::Colors:
            colours();
            break;
        case Prop::ZOrder:
            // Brings the widget to the top of its siblings.
            w_->raise();
            break;
        case Prop::Refresh:
            w_->repaint();
            break;
        case Prop::Focus:
            // Only when the control has the focus, the widget lacks it and shows; otherwise
            // nothing happens.
            if (c_.hasFocus() && !w_->hasFocus() && w_->isVisible()) w_->setFocus(Qt::OtherFocusReason);
            break;
        default:
            break;
    }
}

void ControlBinding::updateAll() {
    // Qualified calls, so a kind's own update is not used for these; Visible comes last, after the
    // widget is placed, styled and enabled.
    for (Prop p : {Prop::Geometry, Prop::Font, Prop::ToolTip, Prop::Colors, Prop::Enabled, Prop::Visible})
        ControlBinding::update(p);
}

void ControlBinding::colours() {
    // Both the window and the button roles get each colour, so plain widgets and buttons alike
    // take them.
    QPalette pal = w_->palette();
    pal.setColor(QPalette::Window, toQtColor(c_.common().backColor));
    pal.setColor(QPalette::Button, toQtColor(c_.common().backColor));
    pal.setColor(QPalette::WindowText, toQtColor(c_.common().foreColor));
    pal.setColor(QPalette::ButtonText, toQtColor(c_.common().foreColor));
    w_->setPalette(pal);
}

// The base types nothing itself: the event is used up only when the KeyPress handler changed the
// character, so the widget never types the original; otherwise the widget gets the key as it came.
bool ControlBinding::deliver(int ascii, bool changedByHandler) {
    (void)ascii;
    return changedByHandler;
}

bool ControlBinding::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
        case QEvent::FocusIn: {
            auto r = static_cast<QFocusEvent*>(e)->reason();
            // Window activation, pop-ups and menus move no focus of the program's own.
            if (!be_.quiet() && (r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
                                 r == Qt::ShortcutFocusReason || r == Qt::OtherFocusReason))
                be_.input([&] { be_.runtime().moveFocus(c_); });
            break;
        }
        case QEvent::KeyPress:
            return keyPress(*static_cast<QKeyEvent*>(e));
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Auto-repeat releases are skipped, so a held key gives one KeyUp; a key with no code
            // gives none but is still noted.
            if (k->isAutoRepeat()) break;
            int code = keyCodeOf(*k);
            if (code) be_.input([&] { be_.runtime().keyUp(code, shiftOf(*k)); });
            be_.noteKeyTaken(k);
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            // The runtime's pop-up count at the press lets ContextMenu tell whether the press's
            // handlers showed a pop-up.
            popupsAtPress_ = be_.runtime().popupsShown();
            raise(c_.onMouseDown, buttonOf(m->button()), shiftOf(m->modifiers()), tw(m->position().x()),
                  tw(m->position().y()));
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            raise(c_.onMouseUp, buttonOf(m->button()), shiftOf(m->modifiers()), tw(m->position().x()),
                  tw(m->position().y()));
            // Click only for a left release inside the widget: a press dragged off it and released
            // outside clicks nothing.
            if (m->button() == Qt::LeftButton && static_cast<QWidget*>(o)->rect().contains(m->position().toPoint()))
                clickedByMouse();
            break;
        }
        case QEvent::MouseButtonDblClick:
            raise(c_.onDblClick);
            break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            raise(c_.onMouseMove, buttonsOf(m->buttons()), shiftOf(m->modifiers()), tw(m->position().x()),
                  tw(m->position().y()));
            break;
        }
        case QEvent::ContextMenu:
            // A pop-up menu of the window's own replaces the widget's menu:
            // a box whose window takes its mouse buttons (to show its own
            // pop-up as the button goes down, or as the pointer moves with it
            // held) has none of the toolkit's, which would open at the press
            // and take the pointer's moves from it.
            if (be_.runtime().popupsShown() != popupsAtPress_ || c_.onMouseDown || c_.onMouseMove || c_.onMouseUp) {
                // Reset so the next context menu compares against now; returning true swallows the
                // toolkit's menu.
                popupsAtPress_ = be_.runtime().popupsShown();
                return true;
            }
            return contextMenu(static_cast<QContextMenuEvent*>(e));
        default:
            break;
    }
    return false;
}

bool ControlBinding::keyPress(QKeyEvent& k) {
    // Paste goes to the kind's paste; the default false leaves it to the widget.
    if (k.matches(QKeySequence::Paste)) return paste();
    // A letter the program's text cannot hold: a path box takes it as it
    // is (its widget types it), any other box refuses it and says so.
    if (c_.kind() == Kind::TextBox && !(k.modifiers() & Qt::ControlModifier)) {
        if (const std::u32string outside = outsideLetters(k.text()); !outside.empty()) {
            auto& box = static_cast<forms::TextBox&>(c_);
            // A path box returns false, leaving the letter to its widget, and the runtime hears
            // nothing of the key.
            if (box.props().holdsPath) return false;
            be_.input([&] { be_.runtime().lettersRefused(box, outside); });
            be_.noteKeyTaken(&k);
            return true;
        }
    }
    int code = keyCodeOf(k), shift = shiftOf(k), ascii = keyAsciiOf(k);
    bool used = false;
    // KeyDown for a key with a code, then KeyPress for one with a character, which the handler may
    // change (0 cancels it). Example: 'a' (97) changed to 'A' (65) reaches deliver with
    // changedByHandler true. If the program ended or the window unloaded meanwhile, the key is
    // used up.
    be_.input([&] {
        forms::Runtime& rt = be_.runtime();
        int kc = code;
        if (kc) rt.keyDown(kc, shift);
        if (!ascii || rt.ended()) return;
        int a = ascii;
        rt.keyPress(a);
        if (rt.ended() || a == 0 || detached_)
            used = true;
        else
            used = deliver(a, a != ascii);
    });
    be_.noteKeyTaken(&k);
    // A window unloaded during the handlers uses the key up, so its widget gets nothing more.
    return used || detached_;
}

std::unique_ptr<ControlBinding> bindControl(QtBackend& be, forms::Control& c, QWidget* parent) {
    std::unique_ptr<ControlBinding> b;
    switch (c.kind()) {
        case Kind::TextBox:
            b = bindTextBox(be, static_cast<forms::TextBox&>(c), parent);
            break;
        case Kind::Label:
            b = bindLabel(be, static_cast<forms::Label&>(c), parent);
            break;
        case Kind::CommandButton:
            b = bindCommandButton(be, static_cast<forms::CommandButton&>(c), parent);
            break;
        case Kind::CheckBox:
            b = bindCheckBox(be, static_cast<forms::CheckBox&>(c), parent);
            break;
        case Kind::OptionButton:
            b = bindOptionButton(be, static_cast<forms::OptionButton&>(c), parent);
            break;
        case Kind::Frame:
            b = bindFrame(be, static_cast<forms::Frame&>(c), parent);
            break;
        case Kind::PictureBox:
            b = bindPictureBox(be, static_cast<forms::PictureBox&>(c), parent);
            break;
        case Kind::Line:
            b = bindLine(be, static_cast<forms::Line&>(c), parent);
            break;
        case Kind::HScrollBar:
            b = bindHScrollBar(be, static_cast<forms::HScrollBar&>(c), parent);
            break;
        case Kind::ListBox:
        case Kind::DriveListBox:
        case Kind::DirListBox:
        case Kind::FileListBox:
            b = bindListBox(be, static_cast<forms::ListBox&>(c), parent);
            break;
        case Kind::Menu:
            // A menu has an action rather than a widget, so no filter is installed and nothing
            // updated.
            return nullptr;
    }
    // The widget's events reach the binding only once it is whole: a kind's
    // binding makes children of its widget (a list's rows) as it is built,
    // and its filter reads what it has not set yet.
    b->widget()->installEventFilter(b.get());
    // The new widget takes every property the control has now.
    b->updateAll();
    return b;
}

}  // namespace brevan::qt
