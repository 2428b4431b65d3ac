// Lists (also the drive, folder and file lists): a list view over a model
// that reads the control's entries where they are. The view asks only for
// the rows in sight, so a list of any length costs what it shows: no widget
// item per entry, and a change of one entry redraws that entry alone. A
// folder list shows the folders above it first.
#include "platform/qt/control_binding.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Kind;
using forms::Prop;

namespace {

// The most characters of one entry a list shows and measures. An entry
// longer than that (a file of one endless line) is cut where it is shown,
// never in the control: what the program reads and writes stays whole.
constexpr std::size_t kShownCharacters = 2048;

// The rows of a list: a folder list's folders above (its header rows), then
// one row per entry of the control, each read from the control when the
// view asks for it.
class ListRows final : public QAbstractListModel {
public:
    ListRows(forms::ListBox& l, QWidget* view) : QAbstractListModel(view), l_(l), view_(view) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(header_.size()) + entries_;
    }
    // (without the virtual calls of the general index(): the view lays out
    // a list of any length by asking for every row's index)
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
        return row >= 0 && row < rowCount() && column == 0 && !parent.isValid() ? createIndex(row, 0) : QModelIndex();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const int row = index.row();
        if (!index.isValid() || row < 0 || row >= rowCount()) return {};
        const int entry = row - headerRows();
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return text(row);
            case Qt::CheckStateRole:
                if (entry < 0 || !l_.props().checkBoxes) return {};
                return l_.props().mark(static_cast<std::size_t>(entry)).checked ? Qt::Checked : Qt::Unchecked;
            case Qt::FontRole:
                if (entry < 0 && row == headerRows() - 1) return boldFont();
                return {};
            default:
                return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return index.row() < headerRows() ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    int headerRows() const { return static_cast<int>(header_.size()); }
    // The text a row shows: an entry cut to what a list shows of it; a
    // folder list's entries by their names, indented below the folder.
    QString text(int row) const {
        if (row < headerRows()) return header_[static_cast<std::size_t>(row)];
        std::string_view t = entryText(row - headerRows());
        if (isFolderList()) return indent() + QFileInfo(pathToQt(t)).fileName().left(kShownCharacters);
        if (l_.kind() == Kind::FileListBox) return pathToQt(t.substr(0, kShownCharacters));
        return toQt(t.substr(0, kShownCharacters));
    }
    // What a plain row shows of its entry, as the control's bytes; a folder
    // list's rows and the header rows have only their texts.
    bool hasBytes(int row) const { return row >= headerRows() && !isFolderList(); }
    std::string_view bytes(int row) const { return entryText(row - headerRows()).substr(0, kShownCharacters); }
    // The folder itself, in a folder list: the list's font, bold.
    QFont boldFont() const {
        QFont f = view_->font();
        f.setBold(true);
        return f;
    }

    // The control's entries are all new (or their look changed).
    void resetAll() {
        beginResetModel();
        header_.clear();
        if (auto* d = folderList()) {
            // the folders above and the folder itself, then its subfolders
            const int up = d->ancestors();
            for (int i = up; i >= 0; --i) {
                const QString full = toQt(d->list(-1 - i));
                const QString name = full == "/" ? full : QFileInfo(full).fileName();
                header_.push_back(QString(qsizetype{2} * (up - i), ' ') + name.left(kShownCharacters));
            }
        }
        entries_ = static_cast<int>(l_.props().count());
        endResetModel();
    }
    void inserted(int entry) {
        const int row = entry + headerRows();
        beginInsertRows({}, row, row);
        ++entries_;
        endInsertRows();
    }
    void removed(int entry) {
        const int row = entry + headerRows();
        beginRemoveRows({}, row, row);
        --entries_;
        endRemoveRows();
    }
    void changed(int entry) {
        const QModelIndex at = index(entry + headerRows());
        emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
    }

private:
    std::string_view entryText(int entry) const { return l_.props().text(static_cast<std::size_t>(entry)); }
    const forms::DirListBox* folderList() const {
        return l_.kind() == Kind::DirListBox ? static_cast<const forms::DirListBox*>(&l_) : nullptr;
    }
    bool isFolderList() const { return l_.kind() == Kind::DirListBox; }
    QString indent() const { return QString(qsizetype{2} * headerRows(), ' '); }

    forms::ListBox& l_;
    std::vector<QString> header_;
    int entries_ = 0;  // the control's entries that the view knows of
    const QWidget* view_;
};

// The advance of each of the 256 characters of the control's bytes in one
// font, for a row's width without laying its text out. A font whose
// printable characters are all as wide is uniform: a row's width is its
// length times that advance.
class CharacterWidths {
public:
    void take(const QFont& font) {
        if (font == font_ && made_) return;
        font_ = font;
        made_ = true;
        const QFontMetricsF metrics(font);
        bool printable[256] = {};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QChar c = toQt(std::string_view(&byte, 1)).at(0);
            advance_[b] = metrics.horizontalAdvance(c);
            printable[b] = c.isPrint();
        }
        uniform_ = true;
        for (int b = 0; b < 256; ++b)
            if (printable[b] && advance_[b] != advance_[kM]) uniform_ = false;
    }
    bool uniform() const { return uniform_; }
    double of(std::size_t length) const { return static_cast<double>(length) * advance_[kM]; }
    double of(std::string_view bytes) const {
        if (uniform_) return of(bytes.size());
        double sum = 0;
        for (char b : bytes) sum += advance_[static_cast<unsigned char>(b)];
        return sum;
    }

private:
    static constexpr int kM = 'M';  // the character whose advance all share in a uniform font
    QFont font_;
    bool made_ = false;
    bool uniform_ = true;
    double advance_[256] = {};
};

// Taking the focus, a list view makes its first row the current one when it
// has none. That is no choice of the user's: the binding passes no such
// change on to the control, and puts the control's own selection back.
class ListView final : public QListView {
public:
    using QListView::QListView;
    bool takingFocus() const { return takingFocus_; }
    std::function<void()> focusTaken;
    // The rows are laid out again (their width has changed).
    void relayout() { scheduleDelayedItemsLayout(); }
    // The layout a scroll position needs, now rather than at the next turn
    // of the event loop.
    void layOutNow() { executeDelayedItemsLayout(); }

protected:
    void focusInEvent(QFocusEvent* e) override {
        takingFocus_ = true;
        QListView::focusInEvent(e);
        takingFocus_ = false;
        if (focusTaken) focusTaken();
    }

private:
    bool takingFocus_ = false;
};

// Every row of a list has one size (the view asks for one row's size and
// gives it to all, which keeps long reports quick), and that size is the
// one of the widest row: a list whose rows are wider than it scrolls
// sideways to their ends.
class WidestRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString widest;  // the text of the widest row

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text = widest;
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), w);
    }
};

class ListBinding final : public ControlBinding {
public:
    ListBinding(QtBackend& be, forms::ListBox& l, QWidget* parent)
        : ControlBinding(be, l, new ListView(parent)),
          l_(l),
          view_(static_cast<ListView*>(w_)),
          viewport_(view_->viewport()),
          rows_(new ListRows(l, view_)) {
        view_->setModel(rows_);
        view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        view_->setSelectionMode(QAbstractItemView::SingleSelection);
        view_->setUniformItemSizes(true);
        // a line longer than the list is cut at the list's edge, never
        // shortened with an ellipsis (a report's amounts would be lost)
        view_->setTextElideMode(Qt::ElideNone);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        delegate_ = new WidestRowDelegate(view_);
        view_->setItemDelegate(delegate_);
        viewport_->installEventFilter(this);
        QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                         [this](const QModelIndex& current) {
                             const int entry = current.isValid() ? current.row() - rows_->headerRows() : -1;
                             if (!syncing_ && !view_->takingFocus() && entry >= 0)
                                 be_.input([&] { l_.userSelect(entry); });
                         });
        view_->focusTaken = [this] { update(Prop::ListIndex); };
        QObject::connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (!syncing_) l_.userScrolled(v);
        });
    }
    void update(Prop p) override {
        const auto& k = l_.props();
        switch (p) {
            case Prop::Items:
            case Prop::Style:
                syncing_ = true;
                rows_->resetAll();
                syncing_ = false;
                measureRows();
                update(Prop::ListIndex);
                update(Prop::TopIndex);
                break;
            case Prop::ItemInserted: {
                const int row = k.changedIndex + rows_->headerRows();
                syncing_ = true;
                rows_->inserted(k.changedIndex);
                syncing_ = false;
                if (widestRow_ >= row) ++widestRow_;
                if (takeIfWider(row)) relayout();
                update(Prop::ListIndex);
                break;
            }
            case Prop::ItemRemoved: {
                const int row = k.changedIndex + rows_->headerRows();
                syncing_ = true;
                rows_->removed(k.changedIndex);
                syncing_ = false;
                // the rows are measured again when the widest went
                if (row == widestRow_)
                    measureRows();
                else if (row < widestRow_)
                    --widestRow_;
                update(Prop::ListIndex);
                break;
            }
            case Prop::ItemChanged: {
                const int row = k.changedIndex + rows_->headerRows();
                rows_->changed(k.changedIndex);
                if (row == widestRow_)
                    measureRows();  // it may have become narrower
                else if (takeIfWider(row))
                    relayout();
                break;
            }
            case Prop::ListIndex:
                showSelection();
                break;
            case Prop::TopIndex:
                syncing_ = true;
                view_->layOutNow();
                view_->verticalScrollBar()->setValue(k.topIndex);
                syncing_ = false;
                break;
            case Prop::Font:
                ControlBinding::update(p);
                measureRows();
                break;
            default:
                ControlBinding::update(p);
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
        if (o == viewport_) {
            switch (e->type()) {
                case QEvent::MouseButtonPress: {
                    auto* m = static_cast<QMouseEvent*>(e);
                    if (!view_->hasFocus()) view_->setFocus(Qt::MouseFocusReason);
                    popupsAtPress_ = be_.runtime().popupsShown();
                    const int row = view_->indexAt(m->position().toPoint()).row();
                    const int index = row < 0 ? -1 : row - rows_->headerRows();
                    raise(c_.onMouseDown, buttonOf(m->button()), shiftOf(m->modifiers()), tw(m->position().x()),
                          tw(m->position().y()));
                    if (m->button() == Qt::LeftButton && index >= 0) be_.input([&] { l_.userClickItem(index); });
                    return true;
                }
                case QEvent::MouseButtonRelease: {
                    auto* m = static_cast<QMouseEvent*>(e);
                    raise(c_.onMouseUp, buttonOf(m->button()), shiftOf(m->modifiers()), tw(m->position().x()),
                          tw(m->position().y()));
                    return true;
                }
                case QEvent::MouseButtonDblClick: {
                    auto* m = static_cast<QMouseEvent*>(e);
                    const int row = view_->indexAt(m->position().toPoint()).row();
                    raise(c_.onDblClick);
                    if (row >= 0)
                        if (auto* d = dirList()) be_.input([&] { d->userOpenItem(row - rows_->headerRows()); });
                    return true;
                }
                case QEvent::MouseMove:
                case QEvent::ContextMenu:
                    return ControlBinding::eventFilter(o, e);
                default:
                    return false;
            }
        }
        return ControlBinding::eventFilter(o, e);
    }

private:
    // The view's current row and selection become the control's, when they
    // are not already (a list filled line by line keeps its selection).
    void showSelection() {
        const int index = l_.props().listIndex;
        const int want = index < 0 ? -1 : index + rows_->headerRows();
        QItemSelectionModel* selection = view_->selectionModel();
        const QModelIndex current = view_->currentIndex();
        const int now = current.isValid() ? current.row() : -1;
        if (now == want && (want < 0 ? !selection->hasSelection() : selection->isSelected(current))) return;
        syncing_ = true;
        if (want < 0) {
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::ClearAndSelect);
            selection->clearSelection();
        } else {
            selection->setCurrentIndex(rows_->index(want), QItemSelectionModel::ClearAndSelect);
        }
        syncing_ = false;
    }

    // The widest row, for the rows' common size. A row's width is worked out
    // from its characters' advances (what a list shows of its entry, at
    // most kShownCharacters), so a list of any length is measured without
    // laying out its texts; in a font whose characters are all as wide (the
    // reports' fixed-pitch font) only a longer entry can be wider.
    void measureRows() {
        widest_ = -1;
        widestRow_ = -1;
        widestText_.clear();
        widths_.take(view_->font());
        const int rows = rows_->rowCount();
        for (int row = 0; row < rows; ++row) takeIfWider(row);
        relayout();
    }
    void relayout() {
        delegate_->widest = widestText_;
        view_->relayout();
    }
    // Whether the row is the widest now.
    bool takeIfWider(int row) {
        double width = 0;
        if (rows_->hasBytes(row)) {
            const std::string_view bytes = rows_->bytes(row);
            if (widths_.uniform() && widths_.of(bytes.size()) <= widest_) return false;
            width = widths_.of(bytes);
        } else {
            const QVariant font = rows_->data(rows_->index(row), Qt::FontRole);
            width =
                QFontMetricsF(font.isValid() ? font.value<QFont>() : view_->font()).horizontalAdvance(rows_->text(row));
        }
        if (width <= widest_) return false;
        widest_ = width;
        widestRow_ = row;
        widestText_ = rows_->text(row);
        return true;
    }
    forms::DirListBox* dirList() const {
        return l_.kind() == Kind::DirListBox ? static_cast<forms::DirListBox*>(&l_) : nullptr;
    }

    forms::ListBox& l_;
    ListView* view_;
    QWidget* viewport_;
    ListRows* rows_;
    WidestRowDelegate* delegate_ = nullptr;
    CharacterWidths widths_;
    double widest_ = -1;  // the widest row's width, pixels
    int widestRow_ = -1;  // and its row
    QString widestText_;
    bool syncing_ = false;
};

}  // namespace

std::unique_ptr<ControlBinding> bindListBox(QtBackend& be, forms::ListBox& l, QWidget* parent) {
    return std::make_unique<ListBinding>(be, l, parent);
}

}  // namespace brevan::qt
