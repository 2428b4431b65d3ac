// The report window's lists on the real Qt backend: each list lies inside
// the window, so its last row and its scroll bars' arrows can be seen, and
// a list whose rows are wider than it scrolls sideways to their ends (the
// office copy's row totals).
#include <QScrollBar>
#include <QStyle>

#include "app/text_rules.h"
#include "support/list_rows.h"
#include "support/qt_program.h"
#include "reports/model/project_fixture.h"
#include "reports/report_window.h"

namespace brevan {
namespace {

class ReportLists : public testing::QtProgram {
protected:
    void SetUp() override {
        reports::fixture::writeProject(tmp, "home/Brevan/");
        tmp.write("home/Brevan/Jobs.lst", "07-2503001   Harbor School\r\n");
        start();
        menu('p', 'o');
        clickRow(backend.widget(main().JobsList), 0);
        ASSERT_EQ(main().JobID.text(), "07-2503001");
    }
    Reports& reports() { return forms::form<Reports>(); }
    QAbstractItemView* listOf(forms::ListBox& list) { return qobject_cast<QAbstractItemView*>(backend.widget(list)); }
};

// Whether w, and its scroll bars where shown, lie inside the window's inside.
::testing::AssertionResult insideItsWindow(QWidget* w) {
    QWidget* inside = w->parentWidget();
    const QRect r(w->mapTo(inside, QPoint(0, 0)), w->size());
    if (!inside->rect().contains(r))
        return ::testing::AssertionFailure()
               << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
               << r.height() << " in an inside of " << inside->width() << "x" << inside->height();
    return ::testing::AssertionSuccess();
}

TEST_F(ReportLists, TheOfficeCopyScrollsSidewaysToItsRowTotals) {
    menu('t', 'p');
    press(Qt::Key_O);  // Reports > Project Manager > Office Copy
    QAbstractItemView* office = listOf(reports().Reporter1);
    ASSERT_NE(office, nullptr);
    ASSERT_TRUE(office->isVisible());
    EXPECT_TRUE(insideItsWindow(office));
    EXPECT_TRUE(insideItsWindow(backend.widget(reports().Frame1)));

    // The widest row: a row line with its total.
    int widest = -1;
    for (int i = 0; i < testing::rowCount(office); ++i)
        if (widest < 0 || testing::rowText(office, i).size() > testing::rowText(office, widest).size()) widest = i;
    ASSERT_GE(widest, 0);
    const QString row = testing::rowText(office, widest);
    ASSERT_TRUE(row.endsWith(QStringLiteral(".00"))) << row.toStdString();
    const int textWidth = office->fontMetrics().horizontalAdvance(row);
    ASSERT_GT(textWidth, office->viewport()->width()) << "the row is wider than the list";

    // Scrolled to the right end, the whole row is in view.
    QScrollBar* sideways = office->horizontalScrollBar();
    EXPECT_TRUE(sideways->isVisible()) << "no scroll bar to reach the row totals";
    sideways->setValue(sideways->maximum());
    testing::settle();
    const QRect shown = testing::rowRect(office, widest);
    EXPECT_GE(shown.width(), textWidth) << "every row is as wide as the widest";
    EXPECT_LE(shown.right(), office->viewport()->width()) << "the row's end stays past the list's edge";
}

TEST_F(ReportLists, ALongReportScrolledToItsEndShowsItsLastRowAndTheArrow) {
    menu('t', 'r');
    press(Qt::Key_R);  // Reports > Recap > Recap Overview
    Reports& r = reports();
    QAbstractItemView* list = listOf(r.Reporter);
    ASSERT_NE(list, nullptr);
    // A long report in the list: 300 lines.
    std::vector<std::string> lines;
    lines.reserve(300);
    for (int i = 0; i < 300; ++i) lines.push_back("Line " + std::to_string(i));
    backend.input([&] { fillList(r.Reporter, lines); });
    testing::settle();
    ASSERT_EQ(testing::rowCount(list), 300);
    EXPECT_TRUE(insideItsWindow(list));

    QScrollBar* down = list->verticalScrollBar();
    ASSERT_TRUE(down->isVisible());
    EXPECT_TRUE(insideItsWindow(down)) << "the scroll bar's arrows are out of sight";
    down->setValue(down->maximum());
    testing::settle();
    const QRect last = testing::rowRect(list, 299);
    EXPECT_TRUE(list->viewport()->rect().contains(last)) << "the last row is cut";
    // and what the window shows of the list ends inside the window
    const QRect onWindow(list->mapTo(list->window(), QPoint(0, 0)), list->size());
    EXPECT_LE(onWindow.bottom(), list->window()->rect().bottom());

    // The window made larger by the user: the list follows it.
    QWidget* window = backend.windowWidget(r);
    window->resize(window->width() + 200, window->height() + 150);
    testing::settle();
    EXPECT_TRUE(insideItsWindow(list));
    EXPECT_GE(list->width(), list->parentWidget()->width() - 20) << "the list does not follow the window";
}

}  // namespace
}  // namespace brevan
