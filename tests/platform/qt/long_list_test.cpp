// Long lists on the Qt backend, as the office copy's: the user reaches the
// last of 100,000 lines and sees it; a line ticked or changed leaves the
// list where the user scrolled it, with its other ticks; an entry too long to
// show is cut where it is shown and kept whole in the control; the rows'
// accessible names are their texts.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "platform/forms/window.h"
#include "platform/qt/backend.h"
#include "platform/services/scripted.h"
#include "support/list_rows.h"
#include "support/qt_application.h"

namespace brevan {
namespace {

using testing::application;
using testing::settle;

// A report's list: fixed-pitch, a tick on every line, each click noted.
class Report final : public forms::Window {
public:
    Report() : Window("Report") {
        move(0, 0, 7200, 5400);
        List.move(120, 120, 6000, 4200);
        List.setFont(forms::Font{"MS Gothic", 12});
        List.setCheckBoxes(true);
        List.onClick = [this] { clicks.push_back(List.listIndex()); };
    }
    forms::ListBox List{*this, "List"};
    std::vector<int> clicks;
};

std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) lines.push_back("Line " + std::to_string(i));
    return lines;
}

class LongList : public ::testing::Test {
protected:
    LongList() { application(); }
    void SetUp() override {
        backend.input([&] { w.show(); });
        settle();
        view = qobject_cast<QAbstractItemView*>(backend.widget(w.List));
        ASSERT_NE(view, nullptr);
    }
    // The row the list shows at a point of its inside, and its text.
    QString shownAt(QPoint at) const { return view->indexAt(at).data().toString(); }
    void click(int row) {
        const QRect r = testing::rowRect(view, row);
        ASSERT_TRUE(view->viewport()->rect().contains(r.center())) << "row " << row << " is not in view";
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        settle();
    }

    services::Doubles doubles;
    forms::Runtime rt;
    qt::QtBackend backend{rt};
    Report& w = forms::form<Report>();
    QAbstractItemView* view = nullptr;
};

TEST_F(LongList, TheLastOfAHundredThousandLinesIsReachedByTheKeyboardAndShown) {
    backend.input([&] { w.List.setItems(numberedLines(100000)); });
    settle();
    ASSERT_EQ(testing::rowCount(view), 100000);
    EXPECT_EQ(shownAt(QPoint(4, 4)), "Line 0");

    // Into the list by the keyboard: the first key chooses the first line
    // (nothing was chosen), End the last.
    view->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_End);
    settle();
    // The last line is the one the user chose, and the list shows it whole
    // at its bottom.
    EXPECT_EQ(w.List.listIndex(), 99999);
    EXPECT_EQ(w.clicks, (std::vector<int>{0, 99999}));
    const QRect last = testing::rowRect(view, 99999);
    EXPECT_TRUE(view->viewport()->rect().contains(last)) << "the last line is cut or out of view";
    EXPECT_EQ(shownAt(QPoint(4, last.center().y())), "Line 99999");
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    EXPECT_EQ(w.List.topIndex(), view->verticalScrollBar()->value()) << "the control knows where the list is";
}

TEST_F(LongList, ALineTickedOrChangedLeavesTheListWhereTheUserScrolledIt) {
    backend.input([&] { w.List.setItems(numberedLines(2000)); });
    settle();
    QScrollBar* down = view->verticalScrollBar();
    down->setValue(1500);  // the user drags the scroll bar
    settle();
    ASSERT_EQ(shownAt(QPoint(4, 4)), "Line 1500");

    // The view is told of each line that changed, and of nothing else.
    QSignalSpy changedRows(view->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
    click(1502);
    click(1504);
    backend.input([&] { w.List.setList(1503, "Line 1503, changed"); });
    settle();
    EXPECT_EQ(resets.count(), 0);
    std::vector<int> told;
    for (const QList<QVariant>& signal : changedRows) {
        const int first = signal.at(0).toModelIndex().row(), last = signal.at(1).toModelIndex().row();
        for (int row = first; row <= last; ++row) told.push_back(row);
    }
    EXPECT_EQ(told, (std::vector<int>{1502, 1504, 1503}));
    EXPECT_EQ(down->value(), 1500);
    EXPECT_EQ(shownAt(QPoint(4, 4)), "Line 1500");
    EXPECT_EQ(testing::rowText(view, 1503), "Line 1503, changed");
    EXPECT_EQ(shownAt(testing::rowRect(view, 1503).center()), "Line 1503, changed");
    for (int row : {1502, 1504}) {
        EXPECT_TRUE(w.List.selected(row)) << row;
        EXPECT_EQ(testing::rowCheck(view, row), Qt::Checked) << row;
    }
    EXPECT_EQ(testing::rowCheck(view, 1503), Qt::Unchecked);

    // A tick taken off from code: that line alone changes.
    backend.input([&] { w.List.setSelected(1502, false); });
    settle();
    EXPECT_EQ(testing::rowCheck(view, 1502), Qt::Unchecked);
    EXPECT_EQ(testing::rowCheck(view, 1504), Qt::Checked);
    EXPECT_EQ(down->value(), 1500);
}

TEST_F(LongList, AnEntryTooLongToShowIsCutWhereItIsShownAndKeptWhole) {
    const std::string endless = std::string(1000000, 'x') + "END";
    backend.input([&] { w.List.setItems({"short", endless, "after"}); });
    settle();
    EXPECT_EQ(w.List.list(1), endless) << "the control keeps the entry whole";
    const QString shown = testing::rowText(view, 1);
    EXPECT_GT(shown.size(), 200) << "a long entry shows well past the list's edge";
    EXPECT_LT(shown.size(), 10000) << "the whole entry is shown";
    EXPECT_TRUE(shown.startsWith("xxxx"));
    // The list scrolls sideways to the end of what is shown of it, no further.
    QScrollBar* sideways = view->horizontalScrollBar();
    const int shownWidth = view->fontMetrics().horizontalAdvance(shown);
    EXPECT_GE(sideways->maximum() + view->viewport()->width(), shownWidth);
    EXPECT_LT(sideways->maximum(), shownWidth + view->viewport()->width());
    EXPECT_EQ(testing::rowText(view, 2), "after");
}

TEST_F(LongList, EachRowIsNamedByItsTextForAssistiveTools) {
    backend.input([&] { w.List.setItems({"Project Manager", "Office Copy", "", "   Gyp Wall   120 SF"}); });
    settle();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 4);
    for (int row = 0; row < 4; ++row) {
        QAccessibleInterface* cell = list->child(row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), w.List.list(row)) << row;
    }
}

}  // namespace
}  // namespace brevan
