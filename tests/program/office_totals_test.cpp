// The office copy's totals frame on the real Qt backend: at any width of the
// report window every label and box of the frame shows its whole text, up to
// the largest totals a project reaches, and the frame and the list below it
// follow the window.
#include <QLabel>
#include <QLineEdit>

#include "reports/model/project_fixture.h"
#include "reports/report_window.h"
#include "support/qt_program.h"

namespace brevan {
namespace {

class OfficeTotals : public testing::QtProgram {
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
};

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

TEST_F(OfficeTotals, EveryBoxShowsItsWholeTextAtAnyWidthOfTheWindow) {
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
    for (int width : {450, 623, 1200}) {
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
