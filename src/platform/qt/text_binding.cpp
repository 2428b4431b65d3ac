// Text boxes: a line edit, or a plain text edit for a multi-line box. Every
// character goes through the key handlers first, typed or pasted.
#include "platform/qt/control_binding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <vector>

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

// A multi-line box shows each line of its text so, cut after as many
// characters: what the widget shows, and where each of its characters
// stands in the text. Runs in order: characters shown as they are; a line
// break, one character shown for CR LF, CR or LF; and the hidden rest of a
// line cut, shown as nothing where the shown part of the line ends.
struct ShownLines {
    enum class Kind { Text, Break, Rest };
    struct Run {
        Kind kind;
        int shownAt;  // in the widget's text
        int shownLength;
        std::size_t at;  // in the box's text
        std::size_t length;
    };
    QString shown;
    std::vector<Run> runs;
    std::size_t size = 0;  // of the box's text

    explicit ShownLines(std::string_view text) : size(text.size()) {
        std::size_t at = 0;
        int shownAt = 0;
        auto add = [&](Kind kind, std::size_t length, int shownLength) {
            if (length == 0) return;
            runs.push_back({kind, shownAt, shownLength, at, length});
            if (kind == Kind::Text) shown += toQt(text.substr(at, length));
            if (kind == Kind::Break) shown += QChar('\n');
            at += length;
            shownAt += shownLength;
        };
        while (at < text.size()) {
            std::size_t end = text.find_first_of("\r\n", at);
            if (end == std::string_view::npos) end = text.size();
            const std::size_t line = end - at;
            const std::size_t kept = std::min(line, kShownCharacters);
            add(Kind::Text, kept, static_cast<int>(kept));
            add(Kind::Rest, line - kept, 0);
            if (end < text.size()) add(Kind::Break, text.compare(end, 2, "\r\n") == 0 ? 2 : 1, 1);
        }
    }
    // Where a position of the widget's text stands in the box's text. At the
    // end of the shown part of a cut line: before its hidden rest, or after.
    std::size_t toText(int position, bool afterRest) const {
        for (const Run& r : runs) {
            if (r.kind == Kind::Rest && position == r.shownAt) return afterRest ? r.at + r.length : r.at;
            if (position >= r.shownAt && position < r.shownAt + r.shownLength)
                return r.at + (r.kind == Kind::Text ? static_cast<std::size_t>(position - r.shownAt) : 0);
        }
        return size;
    }
    // Where a position of the box's text is shown: one in the hidden rest of
    // a line at the end of its shown part.
    int toShown(std::size_t position) const {
        for (const Run& r : runs) {
            if (position >= r.at + r.length) continue;
            if (position < r.at) break;
            return r.shownAt + (r.kind == Kind::Text ? static_cast<int>(position - r.at) : 0);
        }
        return static_cast<int>(shown.size());
    }
};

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
            // Tab moves on to the next box, as it does from a one-line box.
            text_->setTabChangesFocus(true);
            text_->viewport()->installEventFilter(this);
            // Where an edit falls is told first; the cursor moves next, and
            // then the text is told changed.
            QObject::connect(text_->document(), &QTextDocument::contentsChange, this,
                             [this](int position, int removed, int added) {
                                 if (syncing_) return;
                                 if (pending_.waiting)
                                     pending_.told = false;  // two at once: looked for
                                 else
                                     pending_ = {true, true, position, removed, added, t_.props().selLength > 0};
                             });
            QObject::connect(text_, &QPlainTextEdit::textChanged, this, [this] {
                if (syncing_ || !pending_.waiting) return;
                const Pending edit = pending_;
                pending_ = {};
                edited(edit);
            });
            QObject::connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] { selectionFromWidget(); });
            QObject::connect(text_, &QPlainTextEdit::selectionChanged, this, [this] { selectionFromWidget(); });
        }
    }
    void update(Prop p) override {
        const auto& k = t_.props();
        switch (p) {
            case Prop::Text: {
                syncing_ = true;
                if (line_ && k.holdsPath) {
                    // a path is shown whole, its names as they are on disk
                    shown_ = k.text.size();
                    line_->setText(pathToQt(k.text));
                } else if (line_) {
                    const std::string_view text = k.text;
                    shown_ = std::min(text.size(), kShownCharacters);
                    line_->setText(toQt(text.substr(0, shown_)));
                } else if (!k.text.sharesWith(shownText_) && k.text.str() != shownText_.str()) {
                    showText(k.text);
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
        if (const std::u32string outside = outsideLetters(clip); !outside.empty()) {
            // A path box takes the name as it is; any other box takes none
            // of a paste it cannot keep whole, and says which letters.
            be_.input([&] {
                if (t_.props().holdsPath && line_ && !t_.props().locked) {
                    clip.remove(QChar('\n'));
                    clip.remove(QChar('\r'));
                    insert(clip);
                } else {
                    be_.runtime().lettersRefused(t_, outside);
                }
            });
            return true;
        }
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
        if (t_.props().holdsPath) {
            shown_ = 0;
            std::string text = pathFromQt(shown);
            shown_ = text.size();
            return text;
        }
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
    // The multi-line box shows a text anew.
    void showText(const SharedText& text) {
        shownText_ = text;
        lines_ = std::make_unique<ShownLines>(text.str());
        text_->setPlainText(lines_->shown);
    }
    // An edit in the multi-line box: the characters at `position` of what it
    // showed, `removed` of them, are now `added` others. The text changes
    // there, with the hidden rest of each line cut kept unless the edit
    // spans it (a selection to the end of what a line shows takes its rest
    // along, as in a one-line box); everything else stays byte for byte.
    struct Pending {
        bool waiting = false;
        bool told = false;  // where it fell is known
        int position = 0, removed = 0, added = 0;
        bool overSelection = false;  // it replaced a selection
    };
    void edited(const Pending& edit) {
        if (!lines_) lines_ = std::make_unique<ShownLines>(shownText_.str());
        const QString now = text_->toPlainText();
        const QString& before = lines_->shown;
        const int oldSize = static_cast<int>(before.size()), newSize = static_cast<int>(now.size());
        int position = std::clamp(edit.position, 0, std::min(oldSize, newSize));
        int removed = std::clamp(edit.removed, 0, oldSize - position);
        int added = std::clamp(edit.added, 0, newSize - position);
        if (!edit.told || oldSize - removed + added != newSize) {
            // not as told: the change is where the two texts differ
            position = 0;
            while (position < std::min(oldSize, newSize) && before[position] == now[position]) ++position;
            removed = oldSize - position;
            added = newSize - position;
        }
        // What a replacement kept as it was, at either end, is no change.
        while (removed > 0 && added > 0 && before[position] == now[position]) ++position, --removed, --added;
        while (removed > 0 && added > 0 && before[position + removed - 1] == now[position + added - 1])
            --removed, --added;
        const std::size_t from = lines_->toText(position, removed > 0);
        const std::size_t to = std::max(from, lines_->toText(position + removed, edit.overSelection));
        const std::string& old = shownText_.str();
        const std::string inserted = linesFromQt(now.mid(position, added));
        std::string text;
        text.reserve(old.size() - (to - from) + inserted.size());
        text.append(old, 0, from);
        text += inserted;
        text.append(old, to);
        shownText_ = SharedText(std::move(text));
        lines_ = std::make_unique<ShownLines>(shownText_.str());
        if (lines_->shown != now) {
            // a line typed past the length shown: shown cut again
            syncing_ = true;
            const int cursor = lines_->toShown(from + inserted.size());
            text_->setPlainText(lines_->shown);
            QTextCursor cur = text_->textCursor();
            cur.setPosition(cursor);
            text_->setTextCursor(cur);
            syncing_ = false;
        }
        const SharedText changed = shownText_;
        be_.input([&] { t_.userEdited(changed); });
        selectionFromWidget();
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
            if (!lines_) lines_ = std::make_unique<ShownLines>(shownText_.str());
            QTextCursor cur = text_->textCursor();
            const bool selected = cur.hasSelection();
            const std::size_t start = lines_->toText(cur.selectionStart(), false);
            const std::size_t end = lines_->toText(cur.selectionEnd(), selected);
            t_.userSelected(static_cast<int>(start), static_cast<int>(std::max(start, end) - start));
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
            if (!lines_) lines_ = std::make_unique<ShownLines>(shownText_.str());
            auto qtPos = [&](int bytePos) { return lines_->toShown(static_cast<std::size_t>(std::max(0, bytePos))); };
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
    // The text a multi-line box shows, and how it shows it.
    SharedText shownText_;
    std::unique_ptr<ShownLines> lines_;
    Pending pending_;
    // How much of the text a one-line box's widget stands for: all of it,
    // or its first kShownCharacters when cut.
    std::size_t shown_ = 0;
};

}  // namespace

std::unique_ptr<ControlBinding> bindTextBox(QtBackend& be, forms::TextBox& t, QWidget* parent) {
    return std::make_unique<TextBinding>(be, t, parent);
}

}  // namespace brevan::qt
