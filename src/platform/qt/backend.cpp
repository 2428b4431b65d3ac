#include "platform/qt/backend.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <exception>

#include "platform/forms/user.h"
#include "platform/qt/convert.h"
#include "platform/qt/qt_services.h"

namespace brevan::qt {

using forms::Kind;
using forms::Prop;

namespace {

int px(int twips) { return toPixels(twips, logicalDpi()); }
double tw(double pixels) { return pixels * 1440.0 / logicalDpi(); }

int buttonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return forms::LeftButton;
        case Qt::RightButton: return forms::RightButton;
        case Qt::MiddleButton: return forms::MiddleButton;
        default: return 0;
    }
}
int buttonsOf(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= forms::LeftButton;
    if (b & Qt::RightButton) r |= forms::RightButton;
    if (b & Qt::MiddleButton) r |= forms::MiddleButton;
    return r;
}
int shiftOfMods(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= forms::ShiftMask;
    if (m & Qt::ControlModifier) s |= forms::CtrlMask;
    if (m & Qt::AltModifier) s |= forms::AltMask;
    return s;
}

// A line control: draws from (x1, y1) to (x2, y2) of its parent.
class LineWidget final : public QWidget {
public:
    LineWidget(QWidget* parent, forms::Line& l) : QWidget(parent), line_(l) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void place() {
        const auto& p = line_.props();
        int w = std::max(1, p.borderWidth);
        QRect r = QRect(QPoint(px(std::min(p.x1, p.x2)), px(std::min(p.y1, p.y2))),
                        QPoint(px(std::max(p.x1, p.x2)), px(std::max(p.y1, p.y2))))
                      .adjusted(-w, -w, w, w);
        setGeometry(r);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& p = line_.props();
        QPainter painter(this);
        painter.setPen(QPen(toQtColor(p.borderColor), std::max(1, p.borderWidth)));
        QPoint origin = geometry().topLeft();
        painter.drawLine(QPoint(px(p.x1), px(p.y1)) - origin, QPoint(px(p.x2), px(p.y2)) - origin);
    }

private:
    forms::Line& line_;
};

}  // namespace

// ---------------------------------------------------------------------------
// One control's widget, kept in step with the control both ways.
class ControlBinding : public QObject {
public:
    ControlBinding(QtBackend& be, forms::Control& c, QWidget* w) : be_(be), c_(c), w_(w) {
        c.native = w;
        c.sink = [this](Prop p) { update(p); };
        w->installEventFilter(this);
        w->setObjectName(toQt(c.name()));
        if (!c.focusKind())
            w->setFocusPolicy(Qt::NoFocus);
        else
            w->setFocusPolicy(c.common().tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // The window unloads: the control no longer hears of this widget, which
    // goes away once the event being handled is over.
    void detach() {
        detached_ = true;
        c_.sink = nullptr;
        c_.native = nullptr;
    }
    QWidget* widget() const { return w_; }
    forms::Control& control() const { return c_; }

    virtual void update(Prop p) {
        const auto& k = c_.common();
        switch (p) {
            case Prop::Visible: be_.quietly([&] { w_->setVisible(k.visible); }); break;
            case Prop::Enabled: be_.quietly([&] { w_->setEnabled(k.enabled); }); break;
            case Prop::Geometry: w_->setGeometry(px(k.left), px(k.top), px(k.width), px(k.height)); break;
            case Prop::Font: w_->setFont(toQtFont(k.font)); break;
            case Prop::ToolTip: w_->setToolTip(toQt(k.toolTip)); break;
            case Prop::Colors: colours(); break;
            case Prop::ZOrder: w_->raise(); break;
            case Prop::Refresh: w_->repaint(); break;
            case Prop::Focus:
                if (c_.hasFocus() && !w_->hasFocus() && w_->isVisible()) w_->setFocus(Qt::OtherFocusReason);
                break;
            default: break;
        }
    }
    virtual void updateAll() {
        for (Prop p : {Prop::Geometry, Prop::Font, Prop::ToolTip, Prop::Colors, Prop::Enabled, Prop::Visible})
            ControlBinding::update(p);
    }

protected:
    virtual void colours() {
        QPalette pal = w_->palette();
        pal.setColor(QPalette::Window, toQtColor(c_.common().backColor));
        pal.setColor(QPalette::Button, toQtColor(c_.common().backColor));
        pal.setColor(QPalette::WindowText, toQtColor(c_.common().foreColor));
        pal.setColor(QPalette::ButtonText, toQtColor(c_.common().foreColor));
        w_->setPalette(pal);
    }
    // A character that KeyPress let through (or changed) reaches the widget.
    // Returns true when the key event is used up here.
    virtual bool deliver(int ascii, bool changedByHandler) {
        (void)ascii;
        return changedByHandler;
    }
    virtual void clickedByMouse() { raise(c_.onClick); }
    // The user asked to paste into the widget.
    virtual bool paste() { return false; }

    template <class E, class... A>
    void raise(const E& ev, A&&... a) {
        be_.input([&] {
            if (ev && !c_.window().designing()) ev(std::forward<A>(a)...);
        });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::FocusIn: {
                auto r = static_cast<QFocusEvent*>(e)->reason();
                // Window activation, pop-ups and menus move no focus of the program's own.
                if (!be_.quiet() && (r == Qt::MouseFocusReason || r == Qt::TabFocusReason ||
                                     r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason ||
                                     r == Qt::OtherFocusReason))
                    be_.input([&] { be_.runtime().moveFocus(c_); });
                break;
            }
            case QEvent::KeyPress: return keyPress(*static_cast<QKeyEvent*>(e));
            case QEvent::KeyRelease: {
                auto* k = static_cast<QKeyEvent*>(e);
                if (k->isAutoRepeat()) break;
                int code = keyCodeOf(*k);
                if (code) be_.input([&] { be_.runtime().keyUp(code, shiftOf(*k)); });
                break;
            }
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                popupsAtPress_ = be_.runtime().popupsShown();
                raise(c_.onMouseDown, buttonOf(m->button()), shiftOfMods(m->modifiers()), tw(m->position().x()),
                      tw(m->position().y()));
                break;
            }
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(e);
                raise(c_.onMouseUp, buttonOf(m->button()), shiftOfMods(m->modifiers()), tw(m->position().x()),
                      tw(m->position().y()));
                if (m->button() == Qt::LeftButton && static_cast<QWidget*>(o)->rect().contains(m->position().toPoint()))
                    clickedByMouse();
                break;
            }
            case QEvent::MouseButtonDblClick: raise(c_.onDblClick); break;
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(e);
                raise(c_.onMouseMove, buttonsOf(m->buttons()), shiftOfMods(m->modifiers()), tw(m->position().x()),
                      tw(m->position().y()));
                break;
            }
            case QEvent::ContextMenu:
                // A pop-up menu of the window's own replaces the widget's menu.
                if (be_.runtime().popupsShown() != popupsAtPress_) {
                    popupsAtPress_ = be_.runtime().popupsShown();
                    return true;
                }
                return contextMenu(static_cast<QContextMenuEvent*>(e));
            default: break;
        }
        return false;
    }
    virtual bool contextMenu(QContextMenuEvent*) { return false; }

    bool keyPress(QKeyEvent& k) {
        if (k.matches(QKeySequence::Paste)) return paste();
        int code = keyCodeOf(k), shift = shiftOf(k), ascii = keyAsciiOf(k);
        bool used = false;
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
        return used || detached_;
    }

    QtBackend& be_;
    forms::Control& c_;
    QWidget* w_;
    int popupsAtPress_ = 0;
    bool detached_ = false;
};

// ---- text boxes ---------------------------------------------------------------

class TextBinding final : public ControlBinding {
public:
    TextBinding(QtBackend& be, forms::TextBox& t, QWidget* parent)
        : ControlBinding(be, t, make(t, parent)), t_(t) {
        // Every character arrives as a key, so the key handlers see it:
        // no input-method commits, no drops, no middle-button pastes.
        w_->setAttribute(Qt::WA_InputMethodEnabled, false);
        if (line_) {
            line_->setDragEnabled(false);
            line_->setAcceptDrops(false);
            QObject::connect(line_, &QLineEdit::textEdited, this, [this](const QString& s) {
                if (!syncing_) be_.input([&] { t_.userEdited(fromQt(s)); });
            });
            QObject::connect(line_, &QLineEdit::cursorPositionChanged, this, [this] { selectionFromWidget(); });
            QObject::connect(line_, &QLineEdit::selectionChanged, this, [this] { selectionFromWidget(); });
        } else {
            text_->setAcceptDrops(false);
            text_->viewport()->installEventFilter(this);
            QObject::connect(text_, &QPlainTextEdit::textChanged, this, [this] {
                if (!syncing_) be_.input([&] { t_.userEdited(linesFromQt(text_->toPlainText())); });
            });
            QObject::connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] { selectionFromWidget(); });
        }
    }
    void update(Prop p) override {
        const auto& k = t_.props();
        switch (p) {
            case Prop::Text: {
                syncing_ = true;
                if (line_)
                    line_->setText(toQt(k.text));
                else if (linesFromQt(text_->toPlainText()) != k.text)
                    text_->setPlainText(linesToQt(k.text));
                syncing_ = false;
                selectionToWidget();
                break;
            }
            case Prop::Selection: selectionToWidget(); break;
            case Prop::Locked:
                if (line_) line_->setReadOnly(k.locked);
                else text_->setReadOnly(k.locked);
                break;
            case Prop::Style:
                if (line_) {
                    line_->setAlignment(k.alignment == forms::Align::Right    ? Qt::AlignRight
                                        : k.alignment == forms::Align::Center ? Qt::AlignHCenter
                                                                              : Qt::AlignLeft);
                    line_->setFrame(k.border);
                } else {
                    text_->setFrameShape(k.border ? QFrame::StyledPanel : QFrame::NoFrame);
                    text_->setVerticalScrollBarPolicy(k.scrollBars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
                }
                break;
            default: ControlBinding::update(p);
        }
    }
    void updateAll() override {
        ControlBinding::updateAll();
        for (Prop p : {Prop::Style, Prop::Locked, Prop::Text}) update(p);
    }

protected:
    void colours() override {
        QPalette pal = w_->palette();
        pal.setColor(QPalette::Base, toQtColor(c_.common().backColor));
        pal.setColor(QPalette::Text, toQtColor(c_.common().foreColor));
        w_->setPalette(pal);
    }
    bool deliver(int ascii, bool changed) override {
        const auto& k = t_.props();
        if (ascii == 13) {
            if (!line_ && changed) insert(QStringLiteral("\n"));
            return line_ != nullptr || changed;  // a one-line box has no use for Enter
        }
        if (ascii == 10) return true;  // a line feed goes in only as 13, turned so by a handler
        if (ascii == 8 || ascii < 32) return changed;
        if (k.locked) return true;
        if (k.maxLength > 0 && static_cast<int>(k.text.size()) - k.selLength + 1 > k.maxLength) return true;
        if (!changed) return false;
        insert(toQt(std::string(1, static_cast<char>(ascii))));
        return true;
    }
    bool paste() override {
        QString clip = QGuiApplication::clipboard()->text();
        be_.input([&] {
            std::string kept;
            for (QChar ch : clip) {
                if (ch == QChar('\n') || ch == QChar('\r')) {
                    if (!line_) kept += ch == QChar('\n') ? '\n' : '\0';
                    continue;
                }
                int b = byteOf(ch);
                if (b < 32) continue;
                be_.runtime().keyPress(b);
                if (be_.runtime().ended()) return;
                if (b >= 32) kept += static_cast<char>(b);
            }
            kept.erase(std::remove(kept.begin(), kept.end(), '\0'), kept.end());
            const auto& k = t_.props();
            if (k.locked) return;
            if (k.maxLength > 0) {
                int room = std::max(0, k.maxLength - (static_cast<int>(k.text.size()) - k.selLength));
                if (static_cast<int>(kept.size()) > room) kept.resize(static_cast<std::size_t>(room));
            }
            insert(toQt(kept));
        });
        return true;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonPress) &&
            static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton)
            return true;
        return ControlBinding::eventFilter(o, e);
    }
    bool contextMenu(QContextMenuEvent* e) override {
        if (!line_) return false;
        std::unique_ptr<QMenu> menu(line_->createStandardContextMenu());
        for (QAction* a : menu->actions())
            if (a->objectName() == QStringLiteral("edit-paste")) {
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                QObject::connect(a, &QAction::triggered, this, [this] { paste(); });
            }
        menu->exec(e->globalPos());
        return true;
    }

private:
    static QWidget* make(forms::TextBox& t, QWidget* parent) {
        if (t.props().multiLine) return new QPlainTextEdit(parent);
        return new QLineEdit(parent);
    }
    void insert(const QString& s) {
        if (line_) {
            line_->insert(s);
            be_.input([&] { t_.userEdited(fromQt(line_->text())); });
        } else {
            text_->insertPlainText(s);  // textChanged reports it
        }
    }
    void selectionFromWidget() {
        if (syncing_) return;
        if (line_) {
            if (line_->hasSelectedText())
                t_.userSelected(line_->selectionStart(), static_cast<int>(line_->selectedText().size()));
            else
                t_.userSelected(line_->cursorPosition(), 0);
        } else {
            QTextCursor cur = text_->textCursor();
            // each "\n" of the widget is two bytes in the runtime
            QString before = text_->toPlainText().left(cur.selectionStart());
            QString sel = cur.selectedText();
            int extra = static_cast<int>(before.count(QChar('\n')));
            int selExtra = static_cast<int>(sel.count(QChar(0x2029)));
            t_.userSelected(cur.selectionStart() + extra, static_cast<int>(sel.size()) + selExtra);
        }
    }
    void selectionToWidget() {
        const auto& k = t_.props();
        syncing_ = true;
        if (line_) {
            if (k.selLength > 0)
                line_->setSelection(k.selStart, k.selLength);
            else
                line_->setCursorPosition(k.selStart);
        } else {
            auto qtPos = [&](int bytePos) {
                std::string before = k.text.substr(0, static_cast<std::size_t>(bytePos));
                return static_cast<int>(linesToQt(before).size());
            };
            QTextCursor cur = text_->textCursor();
            cur.setPosition(qtPos(k.selStart));
            cur.setPosition(qtPos(k.selStart + k.selLength), QTextCursor::KeepAnchor);
            text_->setTextCursor(cur);
        }
        syncing_ = false;
    }

    forms::TextBox& t_;
    QLineEdit* line_ = qobject_cast<QLineEdit*>(w_);
    QPlainTextEdit* text_ = qobject_cast<QPlainTextEdit*>(w_);
    bool syncing_ = false;
};

// ---- lists ------------------------------------------------------------------------

class ListBinding final : public ControlBinding {
public:
    ListBinding(QtBackend& be, forms::ListBox& l, QWidget* parent)
        : ControlBinding(be, l, new QListWidget(parent)), l_(l), w2_(static_cast<QListWidget*>(w_)) {
        w2_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        w2_->setSelectionMode(QAbstractItemView::SingleSelection);
        w2_->setUniformItemSizes(true);
        w2_->viewport()->installEventFilter(this);
        QObject::connect(w2_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!syncing_ && row - headerRows() >= 0) be_.input([&] { l_.userSelect(row - headerRows()); });
        });
        QObject::connect(w2_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (!syncing_) l_.userScrolled(v);
        });
    }
    void update(Prop p) override {
        const auto& k = l_.props();
        switch (p) {
            case Prop::Items:
            case Prop::Style: {
                syncing_ = true;
                w2_->clear();
                if (auto* d = dirList()) {
                    // the folders above and the folder itself, then its subfolders
                    int up = d->ancestors();
                    for (int i = up; i >= 0; --i) {
                        QString full = toQt(d->list(-1 - i));
                        QString name = full == "/" ? full : QFileInfo(full).fileName();
                        auto* item = new QListWidgetItem(QString(2 * (up - i), ' ') + name, w2_);
                        item->setFlags(Qt::ItemIsEnabled);
                        if (i == 0) {
                            QFont f = item->font();
                            f.setBold(true);
                            item->setFont(f);
                        }
                    }
                }
                for (std::size_t i = 0; i < k.items.size(); ++i) w2_->addItem(makeItem(static_cast<int>(i)));
                syncing_ = false;
                update(Prop::ListIndex);
                update(Prop::TopIndex);
                break;
            }
            case Prop::ItemInserted:
                syncing_ = true;
                w2_->insertItem(k.changedIndex + headerRows(), makeItem(k.changedIndex));
                syncing_ = false;
                update(Prop::ListIndex);
                break;
            case Prop::ItemRemoved:
                syncing_ = true;
                delete w2_->takeItem(k.changedIndex + headerRows());
                syncing_ = false;
                update(Prop::ListIndex);
                break;
            case Prop::ItemChanged: {
                QListWidgetItem* fresh = makeItem(k.changedIndex);
                QListWidgetItem* item = w2_->item(k.changedIndex + headerRows());
                if (item) {
                    item->setText(fresh->text());
                    if (k.checkBoxes) item->setCheckState(fresh->checkState());
                }
                delete fresh;
                break;
            }
            case Prop::ListIndex:
                syncing_ = true;
                if (k.listIndex < 0) {
                    w2_->setCurrentRow(-1);
                    w2_->clearSelection();
                } else {
                    w2_->setCurrentRow(k.listIndex + headerRows());
                }
                syncing_ = false;
                break;
            case Prop::TopIndex:
                syncing_ = true;
                w2_->verticalScrollBar()->setValue(k.topIndex);
                syncing_ = false;
                break;
            default: ControlBinding::update(p);
        }
    }
    void updateAll() override {
        ControlBinding::updateAll();
        update(Prop::Items);
    }

protected:
    void colours() override {
        QPalette pal = w_->palette();
        pal.setColor(QPalette::Base, toQtColor(c_.common().backColor));
        pal.setColor(QPalette::Text, toQtColor(c_.common().foreColor));
        w_->setPalette(pal);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w2_->viewport()) {
            switch (e->type()) {
                case QEvent::MouseButtonPress: {
                    auto* m = static_cast<QMouseEvent*>(e);
                    if (!w2_->hasFocus()) w2_->setFocus(Qt::MouseFocusReason);
                    popupsAtPress_ = be_.runtime().popupsShown();
                    int row = w2_->indexAt(m->position().toPoint()).row();
                    int index = row < 0 ? -1 : row - headerRows();
                    raise(c_.onMouseDown, buttonOf(m->button()), shiftOfMods(m->modifiers()), tw(m->position().x()),
                          tw(m->position().y()));
                    if (m->button() == Qt::LeftButton && index >= 0) be_.input([&] { l_.userClickItem(index); });
                    return true;
                }
                case QEvent::MouseButtonRelease: {
                    auto* m = static_cast<QMouseEvent*>(e);
                    raise(c_.onMouseUp, buttonOf(m->button()), shiftOfMods(m->modifiers()), tw(m->position().x()),
                          tw(m->position().y()));
                    return true;
                }
                case QEvent::MouseButtonDblClick: {
                    auto* m = static_cast<QMouseEvent*>(e);
                    int row = w2_->indexAt(m->position().toPoint()).row();
                    raise(c_.onDblClick);
                    if (row >= 0)
                        if (auto* d = dirList()) be_.input([&] { d->userOpenItem(row - headerRows()); });
                    return true;
                }
                case QEvent::MouseMove: return ControlBinding::eventFilter(o, e);
                case QEvent::ContextMenu: return ControlBinding::eventFilter(o, e);
                default: return false;
            }
        }
        return ControlBinding::eventFilter(o, e);
    }

private:
    forms::DirListBox* dirList() const {
        return l_.kind() == Kind::DirListBox ? static_cast<forms::DirListBox*>(&l_) : nullptr;
    }
    int headerRows() const {
        auto* d = dirList();
        return d ? d->ancestors() + 1 : 0;
    }
    QListWidgetItem* makeItem(int i) const {
        const auto& it = l_.props().items[static_cast<std::size_t>(i)];
        QString text = toQt(it.text);
        if (auto* d = dirList()) text = QString(2 * (d->ancestors() + 1), ' ') + QFileInfo(text).fileName();
        auto* item = new QListWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (l_.props().checkBoxes) item->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
        return item;
    }
    forms::ListBox& l_;
    QListWidget* w2_;
    bool syncing_ = false;
};

// ---- buttons, check boxes, options ----------------------------------------------------

class ButtonBinding final : public ControlBinding {
public:
    ButtonBinding(QtBackend& be, forms::CommandButton& b, QWidget* parent)
        : ControlBinding(be, b, new QPushButton(parent)), b_(b) {
        auto* btn = static_cast<QPushButton*>(w_);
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
    void clickedByMouse() override {}  // clicked() reports it
    bool deliver(int ascii, bool) override {
        if (ascii != 13) return false;
        raise(c_.onClick);  // Enter presses the button that has the focus
        return true;
    }

private:
    forms::CommandButton& b_;
};

class CheckBinding final : public ControlBinding {
public:
    CheckBinding(QtBackend& be, forms::CheckBox& c, QWidget* parent)
        : ControlBinding(be, c, new QCheckBox(parent)), b_(c) {
        auto* box = static_cast<QCheckBox*>(w_);
        box->setTristate(true);
        QObject::connect(box, &QCheckBox::clicked, this, [this] { be_.input([&] { b_.userClick(); }); update(Prop::Value); });
    }
    void update(Prop p) override {
        auto* box = static_cast<QCheckBox*>(w_);
        if (p == Prop::Caption) {
            box->setText(toQt(b_.captionText()));
        } else if (p == Prop::Value) {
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
    void clickedByMouse() override {}

private:
    forms::CheckBox& b_;
};

class OptionBinding final : public ControlBinding {
public:
    OptionBinding(QtBackend& be, forms::OptionButton& o, QWidget* parent)
        : ControlBinding(be, o, new QRadioButton(parent)), o_(o) {
        auto* r = static_cast<QRadioButton*>(w_);
        r->setAutoExclusive(false);
        QObject::connect(r, &QRadioButton::clicked, this, [this] { be_.input([&] { o_.userClick(); }); update(Prop::Value); });
    }
    void update(Prop p) override {
        auto* r = static_cast<QRadioButton*>(w_);
        if (p == Prop::Caption) {
            r->setText(toQt(o_.captionText()));
        } else if (p == Prop::Value) {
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
    void clickedByMouse() override {}

private:
    forms::OptionButton& o_;
};

// ---- labels, frames, pictures, lines, scroll bars -----------------------------------------

class LabelBinding final : public ControlBinding {
public:
    LabelBinding(QtBackend& be, forms::Label& l, QWidget* parent) : ControlBinding(be, l, new QLabel(parent)), l_(l) {}
    void update(Prop p) override {
        auto* q = static_cast<QLabel*>(w_);
        const auto& k = l_.props();
        if (p == Prop::Caption) {
            q->setText(toQt(k.caption));
        } else if (p == Prop::Style) {
            Qt::Alignment a = k.alignment == forms::Align::Right    ? Qt::AlignRight
                              : k.alignment == forms::Align::Center ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
            q->setAlignment(a | Qt::AlignTop);
            q->setWordWrap(k.wordWrap);
            q->setFrameShape(k.border ? QFrame::Box : QFrame::NoFrame);
            fill();
        } else {
            ControlBinding::update(p);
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
        w_->setAutoFillBackground(!k.transparent && l_.common().backColor != forms::colors::buttonFace);
    }
    forms::Label& l_;
};

class FrameBinding final : public ControlBinding {
public:
    FrameBinding(QtBackend& be, forms::Frame& f, QWidget* parent)
        : ControlBinding(be, f, new QGroupBox(parent)), f_(f) {}
    void update(Prop p) override {
        auto* g = static_cast<QGroupBox*>(w_);
        if (p == Prop::Caption) {
            g->setTitle(toQt(f_.captionText()));
        } else if (p == Prop::Style) {
            g->setFlat(!f_.hasBorder());
            g->setStyleSheet(f_.hasBorder() ? QString() : QStringLiteral("QGroupBox { border: 0; }"));
        } else {
            ControlBinding::update(p);
        }
    }
    void updateAll() override {
        ControlBinding::updateAll();
        update(Prop::Caption);
        update(Prop::Style);
    }

protected:
    void colours() override {
        ControlBinding::colours();
        w_->setAutoFillBackground(true);
    }

private:
    forms::Frame& f_;
};

class PictureBinding final : public ControlBinding {
public:
    PictureBinding(QtBackend& be, forms::PictureBox& p, QWidget* parent)
        : ControlBinding(be, p, new QFrame(parent)), p_(p) {}
    void update(Prop p) override {
        if (p == Prop::Style)
            static_cast<QFrame*>(w_)->setFrameShape(p_.hasBorder() ? QFrame::Box : QFrame::NoFrame);
        else
            ControlBinding::update(p);
    }
    void updateAll() override {
        ControlBinding::updateAll();
        update(Prop::Style);
    }

protected:
    void colours() override {
        ControlBinding::colours();
        w_->setAutoFillBackground(true);
    }

private:
    forms::PictureBox& p_;
};

class LineBinding final : public ControlBinding {
public:
    LineBinding(QtBackend& be, forms::Line& l, QWidget* parent) : ControlBinding(be, l, new LineWidget(parent, l)) {}
    void update(Prop p) override {
        auto* lw = static_cast<LineWidget*>(w_);
        if (p == Prop::Geometry || p == Prop::Style || p == Prop::Colors)
            lw->place();
        else
            ControlBinding::update(p);
    }
    // A line takes its place from its end points, not from the common box.
    void updateAll() override {
        ControlBinding::updateAll();
        static_cast<LineWidget*>(w_)->place();
    }
};

class ScrollBinding final : public ControlBinding {
public:
    ScrollBinding(QtBackend& be, forms::HScrollBar& s, QWidget* parent)
        : ControlBinding(be, s, new QScrollBar(Qt::Horizontal, parent)), s_(s), bar_(static_cast<QScrollBar*>(w_)) {
        QObject::connect(bar_, &QScrollBar::sliderMoved, this, [this](int v) {
            if (!syncing_) be_.input([&] { s_.userScroll(v, false); });
        });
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
        update(Prop::Range);
    }

protected:
    void clickedByMouse() override {}

private:
    forms::HScrollBar& s_;
    QScrollBar* bar_;
    bool syncing_ = false;
};

// ---------------------------------------------------------------------------
// The window itself.
class FormWidget final : public QWidget {
public:
    FormWidget(QtBackend& be, forms::Window& w) : QWidget(nullptr, Qt::Window), be_(be), w_(w) {}

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::WindowActivate:
                if (!be_.answersRequest(w_)) be_.input([&] { be_.runtime().activate(w_); });
                break;
            case QEvent::Close:
                e->ignore();
                be_.input([&] { be_.runtime().closeByTitleBar(w_); });
                return true;
            default: break;
        }
        return QWidget::event(e);
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        // only a move by the user: the twips of the program's own placement stay exact
        double dpi = logicalDpi();
        const auto& k = w_.props();
        if (isVisible() && (x() != toPixels(k.left, dpi) || y() != toPixels(k.top, dpi)))
            w_.userMoved(toTwips(x(), dpi), toTwips(y(), dpi));
    }

private:
    QtBackend& be_;
    forms::Window& w_;
};

// The inside of a window: reports its size as the window's inside.
class ClientWidget final : public QWidget {
public:
    ClientWidget(QtBackend& be, forms::Window& w) : be_(be), w_(w) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        be_.input([&] {
            w_.userResized(toTwips(width(), logicalDpi()), toTwips(height(), logicalDpi()));
        });
    }

private:
    QtBackend& be_;
    forms::Window& w_;
};

struct QtBackend::WindowBinding : public QObject {
    WindowBinding(QtBackend& be, forms::Window& w) : be_(be), w_(w) {
        form = new FormWidget(be, w);
        form->setObjectName(toQt(w.name()));
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        bar = new QMenuBar(form);
        bar->setNativeMenuBar(false);
        layout->setMenuBar(bar);
        client = new ClientWidget(be, w);
        client->setAutoFillBackground(true);
        layout->addWidget(client);
        form->installEventFilter(this);
        w.native = form;
        w.sink = [this](Prop p) { update(p); };

        for (forms::Control* c : w.controls()) build(*c);
        for (forms::Menu* m : w.menus()) buildMenu(*m, nullptr);
        // tab order by TabIndex
        std::vector<ControlBinding*> order;
        for (auto& b : controls)
            if (b->control().focusKind()) order.push_back(b.get());
        std::stable_sort(order.begin(), order.end(), [](ControlBinding* a, ControlBinding* b) {
            return a->control().common().tabIndex < b->control().common().tabIndex;
        });
        for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
        for (Prop p : {Prop::Caption, Prop::Geometry, Prop::Colors, Prop::Enabled}) update(p);
        if (w.props().visible) update(Prop::Visible);
    }
    ~WindowBinding() override { delete form; }

    // The window unloads: its real window hides at once and is deleted once
    // the event being handled (perhaps one of its own) is over.
    void detach() {
        w_.sink = nullptr;
        w_.native = nullptr;
        for (auto& [m, a] : actions) {
            m->sink = nullptr;
            m->native = nullptr;
        }
        for (auto& b : controls) b->detach();
        form->removeEventFilter(this);
        form->hide();
    }

    void build(forms::Control& c) {
        QWidget* parent = client;
        if (auto* pc = dynamic_cast<forms::Control*>(&c.parent()))
            if (QWidget* pw = widgetOf(*pc)) parent = pw;
        std::unique_ptr<ControlBinding> b;
        switch (c.kind()) {
            case Kind::TextBox: b = std::make_unique<TextBinding>(be_, static_cast<forms::TextBox&>(c), parent); break;
            case Kind::Label: b = std::make_unique<LabelBinding>(be_, static_cast<forms::Label&>(c), parent); break;
            case Kind::CommandButton:
                b = std::make_unique<ButtonBinding>(be_, static_cast<forms::CommandButton&>(c), parent);
                break;
            case Kind::CheckBox: b = std::make_unique<CheckBinding>(be_, static_cast<forms::CheckBox&>(c), parent); break;
            case Kind::OptionButton:
                b = std::make_unique<OptionBinding>(be_, static_cast<forms::OptionButton&>(c), parent);
                break;
            case Kind::Frame: b = std::make_unique<FrameBinding>(be_, static_cast<forms::Frame&>(c), parent); break;
            case Kind::PictureBox:
                b = std::make_unique<PictureBinding>(be_, static_cast<forms::PictureBox&>(c), parent);
                break;
            case Kind::Line: b = std::make_unique<LineBinding>(be_, static_cast<forms::Line&>(c), parent); break;
            case Kind::HScrollBar:
                b = std::make_unique<ScrollBinding>(be_, static_cast<forms::HScrollBar&>(c), parent);
                break;
            case Kind::ListBox:
            case Kind::DriveListBox:
            case Kind::DirListBox:
            case Kind::FileListBox:
                b = std::make_unique<ListBinding>(be_, static_cast<forms::ListBox&>(c), parent);
                break;
            case Kind::Menu: return;
        }
        b->updateAll();
        controls.push_back(std::move(b));
    }

    void buildMenu(forms::Menu& m, QMenu* into) {
        QAction* a = nullptr;
        QString caption = toQt(m.captionText());
        if (m.captionText() == "-") {
            a = new QAction(form);
            a->setSeparator(true);
            (into ? static_cast<QWidget*>(into) : static_cast<QWidget*>(bar))->addAction(a);
        } else if (!m.items().empty()) {
            QMenu* sub = into ? into->addMenu(caption) : bar->addMenu(caption);
            a = sub->menuAction();
            QObject::connect(sub, &QMenu::aboutToShow, this, [this, &m] {
                be_.input([&] {
                    if (m.onClick) m.onClick();
                });
            });
            for (forms::Menu* item : m.items()) buildMenu(*item, sub);
        } else {
            a = into ? into->addAction(caption) : bar->addAction(caption);
            QObject::connect(a, &QAction::triggered, this, [this, &m] {
                be_.input([&] {
                    if (m.onClick) m.onClick();
                });
            });
        }
        a->setObjectName(toQt(m.name()));
        actions[&m] = a;
        m.native = a;
        m.sink = [this, &m](Prop p) { updateMenu(m, p); };
        for (Prop p : {Prop::Visible, Prop::Enabled, Prop::Value}) updateMenu(m, p);
    }

    void updateMenu(forms::Menu& m, Prop p) {
        QAction* a = actions[&m];
        const auto& k = m.common();
        switch (p) {
            case Prop::Caption: a->setText(toQt(m.captionText())); break;
            case Prop::Visible: a->setVisible(k.visible); break;
            case Prop::Enabled: a->setEnabled(k.enabled); break;
            case Prop::Value:
                a->setCheckable(m.checkedNow());
                a->setChecked(m.checkedNow());
                break;
            default: break;
        }
    }

    QWidget* widgetOf(const forms::Control& c) const {
        for (auto& b : controls)
            if (&b->control() == &c) return b->widget();
        return nullptr;
    }

    void update(Prop p) {
        const auto& k = w_.props();
        double dpi = logicalDpi();
        switch (p) {
            case Prop::Caption: form->setWindowTitle(toQt(k.caption)); break;
            case Prop::Geometry:
                form->move(toPixels(k.left, dpi), toPixels(k.top, dpi));
                // the outer size less a frame of 4 pixels and a title bar of 23
                form->resize(std::max(1, toPixels(k.width, dpi) - 8), std::max(1, toPixels(k.height, dpi) - 31));
                break;
            case Prop::Visible:
            case Prop::WindowState:
                if (!k.visible) {
                    form->hide();
                    break;
                }
                owner();
                if (k.state == forms::WindowState::Maximized)
                    form->showMaximized();
                else if (k.state == forms::WindowState::Minimized)
                    form->showMinimized();
                else
                    form->showNormal();
                break;
            case Prop::Owner: owner(); break;
            case Prop::Active:
                if (form->isVisible()) {
                    if (QApplication::activeWindow() != form) {
                        be_.requestActivation(w_);
                        if (QGuiApplication::platformName() != QStringLiteral("offscreen")) form->raise();
                        form->activateWindow();
                    }
                    if (forms::Control* c = w_.activeControl())
                        if (QWidget* cw = widgetOf(*c)) cw->setFocus(Qt::ActiveWindowFocusReason);
                }
                break;
            case Prop::Colors: {
                QPalette pal = client->palette();
                pal.setColor(QPalette::Window, toQtColor(k.backColor));
                client->setPalette(pal);
                break;
            }
            case Prop::Enabled: form->setEnabled(k.enabled); break;
            case Prop::ZOrder:
                if (QGuiApplication::platformName() != QStringLiteral("offscreen")) form->raise();
                break;
            case Prop::Refresh: form->repaint(); break;
            default: break;
        }
    }

    // An owned window stays above its owner without being its child: a
    // transient parent, so that hiding the owner leaves it shown.
    void owner() {
        form->winId();
        QWindow* mine = form->windowHandle();
        if (!mine) return;
        QWindow* theirs = nullptr;
        if (forms::Window* o = w_.owner())
            if (auto* ow = static_cast<QWidget*>(o->native)) {
                ow->winId();
                theirs = ow->windowHandle();
            }
        mine->setTransientParent(theirs);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        // keys that reach the window itself (no control has the focus)
        if (o == form && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            be_.input([&] {
                int kc = keyCodeOf(*k), a = keyAsciiOf(*k);
                if (kc) be_.runtime().keyDown(kc, shiftOf(*k));
                if (a) be_.runtime().keyPress(a);
            });
        } else if (o == form && e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
            auto* k = static_cast<QKeyEvent*>(e);
            int kc = keyCodeOf(*k);
            if (kc) be_.input([&] { be_.runtime().keyUp(kc, shiftOf(*k)); });
        }
        return false;
    }

    QtBackend& be_;
    forms::Window& w_;
    FormWidget* form;
    QMenuBar* bar;
    ClientWidget* client;
    std::vector<std::unique_ptr<ControlBinding>> controls;  // before the form: deleted after it
    std::map<forms::Menu*, QAction*> actions;
};

// ---------------------------------------------------------------------------

QtBackend::QtBackend(forms::Runtime& rt) : rt_(rt) { rt_.setBackend(this); }

QtBackend::~QtBackend() {
    if (rt_.backend() == this) rt_.setBackend(nullptr);
    for (auto& [w, b] : windows_) b->detach();
    windows_.clear();
}

void QtBackend::windowLoaded(forms::Window& w) { windows_[&w] = std::make_unique<WindowBinding>(*this, w); }

void QtBackend::windowUnloaded(forms::Window& w) {
    auto it = windows_.find(&w);
    if (it != windows_.end()) {
        it->second->detach();
        it->second.release()->deleteLater();
        windows_.erase(it);
    }
    if (rt_.loadedWindows().empty() && !rt_.ended()) finishEventLoop();
}

forms::Menu* QtBackend::popup(forms::Window& w, forms::Menu& menu) {
    if (popupChooser) return popupChooser(menu);
    QMenu shown(static_cast<QWidget*>(w.native));
    std::map<QAction*, forms::Menu*> picks;
    std::function<void(QMenu&, forms::Menu&)> fill = [&](QMenu& into, forms::Menu& m) {
        for (forms::Menu* item : m.items()) {
            if (!item->common().visible) continue;
            if (item->captionText() == "-") {
                into.addSeparator();
            } else if (!item->items().empty()) {
                fill(*into.addMenu(toQt(item->captionText())), *item);
            } else {
                QAction* a = into.addAction(toQt(item->captionText()));
                a->setEnabled(item->common().enabled);
                picks[a] = item;
            }
        }
    };
    fill(shown, menu);
    QAction* chosen = shown.exec(QCursor::pos());
    auto it = picks.find(chosen);
    return it == picks.end() ? nullptr : it->second;
}

void QtBackend::quietly(const std::function<void()>& f) {
    ++quiet_;
    f();
    --quiet_;
    if (quiet_) return;
    // The widget of the control with the focus has the focus in its window;
    // when the control cannot hold it (hidden, disabled), the window has it
    // and takes the keys.
    forms::Control* c = rt_.focusedControl();
    if (!c) return;
    QWidget* cw = widget(*c);
    QWidget* form = windowWidget(c->window());
    if (!cw || !form || !form->isVisible()) return;
    QWidget* now = QApplication::focusWidget();
    ++quiet_;
    if (c->canTakeFocus()) {
        if (now != cw) cw->setFocus(Qt::OtherFocusReason);
    } else if (now && now != form && form->isAncestorOf(now)) {
        form->setFocus(Qt::OtherFocusReason);
    }
    --quiet_;
}

void QtBackend::requestActivation(const forms::Window& w) {
    long long now = QDateTime::currentMSecsSinceEpoch();
    // a request that Qt never answered does not wait forever
    if (now - lastRequestMs_ > 2000) requested_.clear();
    lastRequestMs_ = now;
    requested_.push_back(&w);
}

bool QtBackend::answersRequest(const forms::Window& w) {
    auto it = std::find(requested_.begin(), requested_.end(), &w);
    if (it == requested_.end()) return false;
    requested_.erase(requested_.begin(), it + 1);
    return true;
}

void QtBackend::input(const std::function<void()>& f) {
    bool was = rt_.ended();
    try {
        rt_.input(f);
    } catch (const std::exception& e) {
        // An error no handler dealt with: say so and stop, as the program
        // cannot know what state it is in. Every file is saved when changed.
        rt_.markEnded();
        QMessageBox::critical(nullptr, QStringLiteral("Brevan"),
                              QStringLiteral("Run-time error: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    if (rt_.ended() && !was) finishEventLoop();
}

QWidget* QtBackend::windowWidget(const forms::Window& w) const {
    auto it = windows_.find(&w);
    return it == windows_.end() ? nullptr : it->second->form;
}

QWidget* QtBackend::widget(const forms::Control& c) const {
    auto it = windows_.find(&c.window());
    return it == windows_.end() ? nullptr : it->second->widgetOf(c);
}

QAction* QtBackend::action(const forms::Menu& m) const {
    auto it = windows_.find(&m.window());
    if (it == windows_.end()) return nullptr;
    auto a = it->second->actions.find(const_cast<forms::Menu*>(&m));
    return a == it->second->actions.end() ? nullptr : a->second;
}

int run(int argc, char** argv, const std::function<void()>& start) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QtServices services;
    forms::Runtime rt;
    QtBackend backend(rt);
    backend.input(start);
    if (rt.ended() || rt.loadedWindows().empty()) return 0;
    return app.exec();
}

}  // namespace brevan::qt
