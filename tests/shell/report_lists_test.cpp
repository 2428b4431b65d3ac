// The report window's lists on the real Qt backend: each list lies inside
// the window, so its last row and its scroll bars' arrows can be seen, and
// a list whose rows are wider than it scrolls sideways to their ends (the
// office copy's row totals).
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

#include "windows/support/text_rules.h"
#include "support/list_rows.h"
#include "support/qt_program.h"
#include "model/reports/project_fixture.h"
#include "windows/reports/report_window.h"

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

// The office copy's totals frame: at any width of the report window every
// label and box of the frame shows its whole text, up to the largest totals a
// project reaches, and the frame and the list below it follow the window.
// Whether the whole of w lies inside the window's inside.
::testing::AssertionResult inWindow(QWidget* w) {
    QWidget* inside = w->window();
    const QRect r(w->mapTo(inside, QPoint(0, 0)), w->size());
    if (!inside->rect().contains(r))
        return ::testing::AssertionFailure()
               << w->objectName().toStdString() << " reaches " << r.right() << "," << r.bottom() << " in a window of "
               << inside->width() << "x" << inside->height();
    return ::testing::AssertionSuccess();
}

// Whether a box or label has room for its whole text.
::testing::AssertionResult showsWhole(QWidget* w) {
    QString text;
    int room = 0;
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        text = box->text();
        // a line edit keeps two pixels each side of its text
        room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() - 4;
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        room = label->contentsRect().width() - 2 * label->margin();
    }
    const int needs = w->fontMetrics().horizontalAdvance(text);
    if (needs > room)
        return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" needs " << needs << " pixels, "
                                             << w->objectName().toStdString() << " has " << room;
    return ::testing::AssertionSuccess();
}

TEST_F(ReportLists, TheOfficeCopysTotalsShowWholeAtAnyWidthOfTheWindow) {
    menu('t', 'p');
    press(Qt::Key_O);  // Reports > Project Manager > Office Copy
    Reports& r = reports();
    ASSERT_TRUE(r.Frame1.visible());
    // The largest a project reaches.
    backend.input([&] {
        for (forms::TextBox* box : {&r.tmText, &r.mcText, &r.tlText, &r.lcText, &r.ttText, &r.tcText})
            box->setText("999999999.99");
        for (forms::TextBox* box : {&r.mpText, &r.lpText, &r.pcText}) box->setText("100.00");
    });
    QWidget* window = backend.windowWidget(r);
    ASSERT_NE(window, nullptr);
    for (int width : {300, 420, 450, 623, 1200}) {
        window->resize(width, 600);
        testing::settle();
        ASSERT_EQ(window->width(), width);
        QWidget* frame = backend.widget(r.Frame1);
        EXPECT_TRUE(inWindow(frame)) << width << " pixels wide";
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &r.tmText, &r.mcText, &r.mpText, &r.tlText, &r.lcText, &r.lpText, &r.ttText, &r.tcText, &r.pcText,
                 &r.tmLabel, &r.mcLabel, &r.mpLabel, &r.tlLabel, &r.lcLabel, &r.lpLabel, &r.ttLabel, &r.tcLabel,
                 &r.pcLabel}) {
            QWidget* w = backend.widget(*c);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(inWindow(w)) << width << " pixels wide";
            EXPECT_TRUE(frame->geometry().contains(QRect(w->mapTo(frame->parentWidget(), QPoint(0, 0)), w->size())))
                << c->name() << " within the frame at " << width;
            EXPECT_TRUE(showsWhole(w)) << width << " pixels wide";
        }
        QWidget* list = backend.widget(r.Reporter1);
        EXPECT_GE(list->geometry().top(), frame->geometry().bottom() - 1) << "the list starts below the frame";
        EXPECT_EQ(list->width(), frame->width()) << "the frame follows the window as the list does";
    }
}

}  // namespace
}  // namespace brevan
