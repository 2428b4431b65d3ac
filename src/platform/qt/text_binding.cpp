// Text boxes: a line edit, or a plain text edit for a multi-line box. Every
// character goes through the key handlers first, typed or pasted.
#include "platform/qt/control_binding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Prop;

namespace {

// The most characters a one-line box shows, as a list shows of an entry. A
// longer text (a file of one endless line) is cut where it is shown, never
// in the control: the widget holds the start of the text, and an edit in it
// changes that start, the rest kept after it. A selection that runs to the
// end of what is shown runs to the end of the text, so that what replaces
// or deletes it does so with the rest (a box whose text is all selected, as
// the markups' are on focus, is typed over whole).
constexpr std::size_t kShownCharacters = 2048;

class TextBinding final : public ControlBinding {
public:
    TextBinding(QtBackend& be, forms::TextBox& t, QWidget* parent) : ControlBinding(be, t, make(t, parent)), t_(t) {
        // Every character arrives as a key, so the key handlers see it:
        // no input-method commits, no drops, no middle-button pastes.
        w_->setAttribute(Qt::WA_InputMethodEnabled, false);
        if (line_) {
            line_->setDragEnabled(false);
            line_->setAcceptDrops(false);
            QObject::connect(line_, &QLineEdit::textEdited, this, [this](const QString& s) {
                if (!syncing_) be_.input([&] { t_.userEdited(wholeText(s)); });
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
                if (line_) {
                    const std::string_view text = k.text;
                    shown_ = std::min(text.size(), kShownCharacters);
                    line_->setText(toQt(text.substr(0, shown_)));
                } else if (linesFromQt(text_->toPlainText()) != k.text.str()) {
                    text_->setPlainText(linesToQt(k.text));
                }
                syncing_ = false;
                selectionToWidget();
                break;
            }
            case Prop::Selection:
                selectionToWidget();
                break;
            case Prop::Locked:
                if (line_)
                    line_->setReadOnly(k.locked);
                else
                    text_->setReadOnly(k.locked);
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
            default:
                ControlBinding::update(p);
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
    // The text of a one-line box once its widget shows `shown`: that, and
    // the rest of a text cut where shown unless the selection the edit
    // replaced ran to its end. What the widget shows stands for the start of
    // the text from now on.
    std::string wholeText(const QString& shown) {
        std::string text = fromQt(shown);
        const auto& k = t_.props();
        const std::string& before = k.text;
        const bool restSelected =
            k.selLength > 0 &&
            static_cast<std::size_t>(k.selStart) + static_cast<std::size_t>(k.selLength) == before.size();
        if (shown_ < before.size() && !restSelected) text.append(before, shown_);
        shown_ = static_cast<std::size_t>(shown.size());
        return text;
    }
    void insert(const QString& s) {
        if (line_) {
            line_->insert(s);
            be_.input([&] { t_.userEdited(wholeText(line_->text())); });
        } else {
            text_->insertPlainText(s);  // textChanged reports it
        }
    }
    void selectionFromWidget() {
        if (syncing_) return;
        if (line_) {
            if (!line_->hasSelectedText()) {
                t_.userSelected(line_->cursorPosition(), 0);
                return;
            }
            const int start = line_->selectionStart();
            int length = static_cast<int>(line_->selectedText().size());
            // To the end of a text cut where shown: to the end of all of it.
            if (start + length == static_cast<int>(line_->text().size()) && shownIsCut())
                length = static_cast<int>(t_.props().text.size()) - start;
            t_.userSelected(start, length);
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
            // Within what the widget shows (all of the text, unless cut).
            const int shown = static_cast<int>(line_->text().size());
            const int start = std::min(k.selStart, shown);
            const int end = std::min(k.selStart + k.selLength, shown);
            if (end > start)
                line_->setSelection(start, end - start);
            else
                line_->setCursorPosition(start);
        } else {
            auto qtPos = [&](int bytePos) {
                std::string before = k.text.str().substr(0, static_cast<std::size_t>(bytePos));
                return static_cast<int>(linesToQt(before).size());
            };
            QTextCursor cur = text_->textCursor();
            cur.setPosition(qtPos(k.selStart));
            cur.setPosition(qtPos(k.selStart + k.selLength), QTextCursor::KeepAnchor);
            text_->setTextCursor(cur);
        }
        syncing_ = false;
    }

    bool shownIsCut() const { return line_ && shown_ < t_.props().text.size(); }

    forms::TextBox& t_;
    QLineEdit* line_ = qobject_cast<QLineEdit*>(w_);
    QPlainTextEdit* text_ = qobject_cast<QPlainTextEdit*>(w_);
    bool syncing_ = false;
    // How much of the text a one-line box's widget stands for: all of it,
    // or its first kShownCharacters when cut.
    std::size_t shown_ = 0;
};

}  // namespace

std::unique_ptr<ControlBinding> bindTextBox(QtBackend& be, forms::TextBox& t, QWidget* parent) {
    return std::make_unique<TextBinding>(be, t, parent);
}

}  // namespace brevan::qt
