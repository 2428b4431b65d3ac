// A list's rows on the Qt backend are as wide as its widest row, so a list
// scrolls sideways to the end of any row wider than it, whichever row that
// is and however the rows change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QScrollBar>
#include <string>

#include "platform/forms/window.h"
#include "platform/qt/backend.h"
#include "platform/services/scripted.h"
#include "support/list_rows.h"
#include "support/qt_application.h"

namespace brevan {
namespace {

using testing::application;
using testing::settle;

class Lines final : public forms::Window {
public:
    Lines() : Window("Lines") {
        move(0, 0, 6000, 4000);
        List.move(120, 120, 3000, 2000);
        List.setFont(forms::Font{"MS Gothic", 12});
    }
    forms::ListBox List{*this, "List"};
};

// The same list in the window's own font, where characters differ in width.
class Words final : public forms::Window {
public:
    Words() : Window("Words") {
        move(0, 0, 6000, 4000);
        List.move(120, 120, 3000, 2000);
    }
    forms::ListBox List{*this, "List"};
};

TEST(ListWidth, TheListScrollsSidewaysToItsWidestRow) {
    application();
    services::Doubles doubles;
    forms::Runtime rt;
    qt::QtBackend backend{rt};
    Lines& w = forms::form<Lines>();
    backend.input([&] { w.show(); });
    settle();
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(w.List));
    ASSERT_NE(list, nullptr);
    const std::string wide(120, 'W');
    // How far the list scrolls sideways.
    auto sideways = [&] {
        settle();
        return list->horizontalScrollBar()->maximum();
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool scrolls;
    };
    const Step steps[] = {
        {"short rows",
         [&] {
             for (int i = 0; i < 5; ++i) w.List.addItem("row " + std::to_string(i));
         },
         false},
        {"a wide row among them", [&] { w.List.addItem(wide, 2); }, true},
        {"the wide row taken away", [&] { w.List.removeItem(2); }, false},
        {"a row changed to a wide one", [&] { w.List.setList(4, wide); }, true},
        {"and back", [&] { w.List.setList(4, "row 4"); }, false},
        {"filled anew, the wide row first",
         [&] {
             w.List.clear();
             w.List.addItem(wide);
             for (int i = 0; i < 50; ++i) w.List.addItem("row");
         },
         true},
    };
    for (const Step& s : steps) {
        backend.input(s.change);
        EXPECT_EQ(sideways() > 0, s.scrolls) << s.what;
    }
    // Scrolled to the end, the wide row ends inside the list.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    settle();
    const QRect row = testing::rowRect(list, 0);
    EXPECT_GE(row.width(), list->fontMetrics().horizontalAdvance(QString::fromStdString(wide)));
    EXPECT_LE(row.right(), list->viewport()->width());
}

// In a font whose characters differ in width the longest row need not be
// the widest: the list scrolls to the end of the widest.
TEST(ListWidth, InAFontOfManyWidthsTheWidestRowIsNotTheLongest) {
    application();
    services::Doubles doubles;
    forms::Runtime rt;
    qt::QtBackend backend{rt};
    Words& w = forms::form<Words>();
    backend.input([&] { w.show(); });
    settle();
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(w.List));
    ASSERT_NE(list, nullptr);
    const std::string narrow(160, 'i'), wide(60, 'W');
    backend.input([&] { w.List.setItems({"row", narrow, wide, "row"}); });
    settle();
    const QFontMetrics metrics = list->fontMetrics();
    const int widest = metrics.horizontalAdvance(QString::fromStdString(narrow)) >
                               metrics.horizontalAdvance(QString::fromStdString(wide))
                           ? 1
                           : 2;
    const int width = metrics.horizontalAdvance(testing::rowText(list, widest));
    ASSERT_GT(width, list->viewport()->width()) << "the widest row is wider than the list";
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    settle();
    const QRect row = testing::rowRect(list, widest);
    EXPECT_GE(row.width(), width) << "the rows are not as wide as the widest";
    EXPECT_LE(row.right(), list->viewport()->width());
}

}  // namespace
}  // namespace brevan
