// Lists (also the drive, folder and file lists): a list widget whose rows
// follow the entries; a folder list shows the folders above it first.
#include "platform/qt/control_binding.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>

#include "platform/qt/convert.h"

namespace brevan::qt {

using forms::Kind;
using forms::Prop;

namespace {

// Taking the focus, a list view makes its first row the current one when it
// has none. That is no choice of the user's: the binding passes no such
// change on to the control, and puts the control's own selection back.
class ListWidget final : public QListWidget {
public:
    using QListWidget::QListWidget;
    bool takingFocus() const { return takingFocus_; }
    std::function<void()> focusTaken;
    // The rows are laid out again (their width has changed).
    void relayout() { scheduleDelayedItemsLayout(); }

protected:
    void focusInEvent(QFocusEvent* e) override {
        takingFocus_ = true;
        QListWidget::focusInEvent(e);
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
        : ControlBinding(be, l, new ListWidget(parent)),
          l_(l),
          w2_(static_cast<ListWidget*>(w_)),
          viewport_(w2_->viewport()) {
        w2_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        w2_->setSelectionMode(QAbstractItemView::SingleSelection);
        w2_->setUniformItemSizes(true);
        // a line longer than the list is cut at the list's edge, never
        // shortened with an ellipsis (a report's amounts would be lost)
        w2_->setTextElideMode(Qt::ElideNone);
        w2_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        w2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        delegate_ = new WidestRowDelegate(w2_);
        w2_->setItemDelegate(delegate_);
        viewport_->installEventFilter(this);
        QObject::connect(w2_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!syncing_ && !w2_->takingFocus() && row - headerRows() >= 0)
                be_.input([&] { l_.userSelect(row - headerRows()); });
        });
        w2_->focusTaken = [this] {
            const int index = l_.props().listIndex;
            if (w2_->currentRow() != (index < 0 ? -1 : index + headerRows())) update(Prop::ListIndex);
        };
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
                        auto* item = new QListWidgetItem(QString(qsizetype{2} * (up - i), ' ') + name, w2_);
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
                measureRows();
                update(Prop::ListIndex);
                update(Prop::TopIndex);
                break;
            }
            case Prop::ItemInserted:
                syncing_ = true;
                w2_->insertItem(k.changedIndex + headerRows(), makeItem(k.changedIndex));
                syncing_ = false;
                measureRow(k.changedIndex);
                update(Prop::ListIndex);
                break;
            case Prop::ItemRemoved: {
                syncing_ = true;
                QListWidgetItem* gone = w2_->takeItem(k.changedIndex + headerRows());
                syncing_ = false;
                // the rows are measured again when the widest went
                if (gone && gone->text() == widestText_) measureRows();
                delete gone;
                update(Prop::ListIndex);
                break;
            }
            case Prop::ItemChanged: {
                QListWidgetItem* fresh = makeItem(k.changedIndex);
                QListWidgetItem* item = w2_->item(k.changedIndex + headerRows());
                if (item) {
                    const bool wasWidest = item->text() == widestText_ && item->text() != fresh->text();
                    item->setText(fresh->text());
                    if (k.checkBoxes) item->setCheckState(fresh->checkState());
                    if (wasWidest)
                        measureRows();
                    else
                        measureRow(k.changedIndex);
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
                    if (!w2_->hasFocus()) w2_->setFocus(Qt::MouseFocusReason);
                    popupsAtPress_ = be_.runtime().popupsShown();
                    int row = w2_->indexAt(m->position().toPoint()).row();
                    int index = row < 0 ? -1 : row - headerRows();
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
                    int row = w2_->indexAt(m->position().toPoint()).row();
                    raise(c_.onDblClick);
                    if (row >= 0)
                        if (auto* d = dirList()) be_.input([&] { d->userOpenItem(row - headerRows()); });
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
    // The widest row's text, for the rows' common size. In a fixed-pitch
    // font the longest text is the widest, and only a longer one is
    // measured; in any other font every row is.
    void measureRows() {
        widest_ = -1;
        longest_ = 0;
        widestText_.clear();
        fixedPitch_ = QFontInfo(w2_->font()).fixedPitch();
        for (int i = 0; i < w2_->count(); ++i) takeIfWider(w2_->item(i));
        delegate_->widest = widestText_;
        w2_->relayout();
    }
    void measureRow(int i) {
        if (!takeIfWider(w2_->item(i + headerRows()))) return;
        delegate_->widest = widestText_;
        w2_->relayout();
    }
    bool takeIfWider(const QListWidgetItem* item) {
        if (!item) return false;
        const QString text = item->text();
        if (fixedPitch_ && text.size() <= longest_) return false;
        const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : w2_->font();
        const int width = QFontMetrics(font).horizontalAdvance(text);
        longest_ = std::max(longest_, text.size());
        if (width <= widest_) return false;
        widest_ = width;
        widestText_ = text;
        return true;
    }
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
        if (auto* d = dirList()) text = QString(qsizetype{2} * (d->ancestors() + 1), ' ') + QFileInfo(text).fileName();
        auto* item = new QListWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (l_.props().checkBoxes) item->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
        return item;
    }
    forms::ListBox& l_;
    ListWidget* w2_;
    WidestRowDelegate* delegate_ = nullptr;
    bool fixedPitch_ = false;
    int widest_ = -1;        // the widest row's width, pixels
    qsizetype longest_ = 0;  // the longest row's length, characters
    QString widestText_;
    QWidget* viewport_;
    bool syncing_ = false;
};

}  // namespace

std::unique_ptr<ControlBinding> bindListBox(QtBackend& be, forms::ListBox& l, QWidget* parent) {
    return std::make_unique<ListBinding>(be, l, parent);
}

}  // namespace brevan::qt
