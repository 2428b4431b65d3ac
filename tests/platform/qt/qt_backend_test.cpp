// The Qt backend, under the offscreen platform: the sample windows of the
// headless tests run unchanged as real windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>

#include "platform/forms/keys.h"
#include "platform/forms/sample_windows.h"
#include "platform/qt/backend.h"
#include "platform/qt/convert.h"
#include "platform/qt/qt_services.h"
#include "platform/services/scripted.h"
#include "support/list_rows.h"
#include "support/plan_view_on_screen.h"

namespace brevan {
namespace {

using sample::Entry;
using sample::Helper;
using sample::journal;
using testing::PlanViewOnScreen;
using testing::PlanWindowForTest;
using Lines = std::vector<std::string>;

// The application lives from the first test that needs it until the test
// environment is torn down, before the program's own exit.
QApplication* g_app = nullptr;

class QtEnvironment final : public ::testing::Environment {
public:
    void TearDown() override {
        delete g_app;
        g_app = nullptr;
    }
};
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

QApplication& app() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    if (!g_app) g_app = new QApplication(argc, argv);
    return *g_app;
}

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

int count(const Lines& lines, const std::string& s) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), s));
}

class QtWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    void SetUp() override {
        journal().clear();
        e.show();
        settle();
        journal().clear();
    }
    void key(QWidget* w, Qt::Key k, const QString& text, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, m, text);
        QApplication::sendEvent(w, &release);
    }
    void typeText(QWidget* w, const QString& s) {
        for (QChar c : s) {
            Qt::Key k = c.isLetter()  ? Qt::Key(Qt::Key_A + (c.toUpper().unicode() - 'A'))
                        : c.isDigit() ? Qt::Key(Qt::Key_0 + (c.unicode() - '0'))
                        : c == '/'    ? Qt::Key_Slash
                                      : Qt::Key_unknown;
            key(w, k, QString(c));
        }
    }
    services::Doubles doubles;
    forms::Runtime rt;
    qt::QtBackend backend{rt};
    Entry& e = forms::form<Entry>();
};

TEST_F(QtWindows, ControlsBecomeWidgetsPlacedInPixels) {
    auto* name = qobject_cast<QLineEdit*>(backend.widget(e.Name));
    ASSERT_NE(name, nullptr);
    double dpi = qt::logicalDpi();
    EXPECT_EQ(name->geometry(),
              QRect(qt::toPixels(120, dpi), qt::toPixels(120, dpi), qt::toPixels(2400, dpi), qt::toPixels(285, dpi)));
    EXPECT_TRUE(backend.windowWidget(e)->isVisible());
    EXPECT_EQ(backend.windowWidget(e)->windowTitle(), "Entry");
    EXPECT_FALSE(backend.widget(e.Inside)->isVisible());  // in the hidden frame

    e.Name.setText("caf\xE9 \x80");  // bytes of the runtime, Unicode in the widget
    EXPECT_EQ(name->text(), QString::fromUtf8("café €"));
    e.Hidden.setVisible(true);
    EXPECT_TRUE(backend.widget(e.Inside)->isVisible());
}

// A text too long for a box to show (a file of one endless line): the
// widget holds its start, the control all of it, and what the user does in
// the widget is done to the whole text.
TEST_F(QtWindows, ATextTooLongToShowIsCutInItsBoxAndKeptWhole) {
    auto* name = qobject_cast<QLineEdit*>(backend.widget(e.Name));
    ASSERT_NE(name, nullptr);
    const std::string endless = std::string(1000000, 'x') + "END";
    e.Name.setText(endless);
    settle();
    EXPECT_TRUE(e.Name.text() == endless) << "the control keeps it whole";
    EXPECT_LE(name->text().size(), 2048) << "no more than a list shows of an entry";
    EXPECT_GT(name->text().size(), 200) << "well past the box's edge";
    EXPECT_EQ(name->text(), QString(name->text().size(), 'x'));

    // Typed at the start, then deleted at the end of what is shown: the rest
    // stays after it.
    key(name, Qt::Key_Home, QString());
    typeText(name, "a");
    EXPECT_TRUE(name->text().startsWith("axx"));
    EXPECT_EQ(e.Name.text().size(), endless.size() + 1);
    EXPECT_TRUE(e.Name.text() == "a" + endless);
    key(name, Qt::Key_End, QString());
    key(name, Qt::Key_Backspace, "\b");
    EXPECT_EQ(e.Name.text().size(), endless.size());
    EXPECT_TRUE(e.Name.text() == "a" + endless.substr(1)) << "one x less, the end kept";

    // Selected to the end of what is shown: selected to the end, and typed over.
    key(name, Qt::Key_Home, QString(), Qt::ShiftModifier);
    EXPECT_EQ(e.Name.selStart(), 0);
    EXPECT_EQ(static_cast<std::size_t>(e.Name.selLength()), endless.size());
    typeText(name, "b");
    EXPECT_EQ(e.Name.text(), "b");
    EXPECT_EQ(name->text(), "b");
}

TEST_F(QtWindows, TypedKeysReachKeyPressAndADroppedKeyNeverAppears) {
    QWidget* name = backend.widget(e.Name);
    ASSERT_TRUE(e.Name.hasFocus());
    typeText(name, "a/b");
    EXPECT_EQ(qobject_cast<QLineEdit*>(name)->text(), "ab");
    EXPECT_EQ(e.Name.text(), "ab");
    EXPECT_EQ(journal(),
              (Lines{"Name.KeyPress 97", "Name.Change a", "Name.KeyPress 47", "Name.KeyPress 98", "Name.Change ab"}));
    EXPECT_EQ(e.previewed, "a/b");

    // a changed key goes in changed
    e.Name.onKeyPress = [](int& k) {
        if (k == 'c') k = 'C';
    };
    typeText(name, "c");
    EXPECT_EQ(qobject_cast<QLineEdit*>(name)->text(), "abC");
    EXPECT_EQ(e.Name.text(), "abC");
}

TEST_F(QtWindows, EnterIsThirteenAndMaxLengthAndTheKeyFilterHoldForPastedText) {
    QWidget* name = backend.widget(e.Name);
    typeText(name, "x");
    key(name, Qt::Key_Enter, "\r", Qt::KeypadModifier);  // the keypad's Enter
    EXPECT_TRUE(e.Amount.hasFocus());
    QWidget* amount = backend.widget(e.Amount);
    EXPECT_TRUE(amount->hasFocus());
    typeText(amount, "1234567");
    EXPECT_EQ(qobject_cast<QLineEdit*>(amount)->text(), "123456");
    e.Amount.setText("1");
    e.Amount.setSelStart(1);
    QGuiApplication::clipboard()->setText("2a/3456789");
    key(amount, Qt::Key_V, "", Qt::ControlModifier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(amount)->text(), "123456");
    EXPECT_EQ(e.Amount.text(), "123456");
    key(amount, Qt::Key_Return, "\r");
    EXPECT_EQ(e.Items.list(0), "x 123456");
}

// A letter the program's text cannot hold, pasted or typed on the real
// widgets: a name box takes none of it and says which letter; a path box
// takes the name as it is and shows it so.
TEST_F(QtWindows, ALetterOutsideTheTextIsRefusedByANameBoxAndKeptByAPathBox) {
    QWidget* name = backend.widget(e.Name);
    typeText(name, "x");
    e.Name.setText("");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\xCE\xA9 Wall"));
    key(name, Qt::Key_V, "", Qt::ControlModifier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(name)->text(), "");
    EXPECT_EQ(e.Name.text(), "");
    ASSERT_EQ(doubles.messages.shown().size(), 1u);
    EXPECT_NE(doubles.messages.shown()[0].text.find("\"\xCE\xA9\""), std::string::npos);
    key(name, Qt::Key_unknown, QString::fromUtf8("\xCE\xA3"));
    EXPECT_EQ(e.Name.text(), "") << "typed: refused too";
    EXPECT_EQ(doubles.messages.shown().size(), 2u);

    e.Name.setHoldsPath(true);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("/p/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.pdf"));
    key(name, Qt::Key_V, "", Qt::ControlModifier);
    EXPECT_EQ(e.Name.text(), "/p/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.pdf") << "carried as on disk";
    EXPECT_EQ(qobject_cast<QLineEdit*>(name)->text(), QString::fromUtf8("/p/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.pdf"));
    e.Name.setText("/B\xFCro/Plan \x80.pdf");
    EXPECT_EQ(qobject_cast<QLineEdit*>(name)->text(), QString::fromUtf8("/B\xC3\xBCro/Plan \xE2\x82\xAC.pdf"));
    EXPECT_EQ(doubles.messages.shown().size(), 2u);
}

TEST_F(QtWindows, AClickOnAListEntryRaisesOneClick) {
    for (const char* s : {"a", "b", "c"}) e.Items.addItem(s);
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(e.Items));
    ASSERT_EQ(testing::rowCount(list), 3);
    journal().clear();
    QPoint at = testing::rowRect(list, 1).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    EXPECT_EQ(count(journal(), "Items.Click 1"), 1);
    EXPECT_EQ(e.Items.listIndex(), 1);
    EXPECT_EQ(testing::currentRow(list), 1);

    journal().clear();
    e.Items.setListIndex(2);  // from code: the widget follows
    EXPECT_EQ(testing::currentRow(list), 2);
    EXPECT_EQ(journal(), Lines{"Items.Click 2"});
}

// A list view makes its first row current when it takes the focus with no
// current row; the control's selection stays as it is, and no Click.
TEST_F(QtWindows, AListTakingTheFocusKeepsItsSelectionAndRaisesNoClick) {
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(e.Items));
    auto fill = [&](int selected) {
        e.Items.clear();
        for (const char* s : {"a", "b", "c"}) e.Items.addItem(s);
        if (selected >= 0) e.Items.selectSilently(selected);
    };
    struct Way {
        const char* name;
        std::function<void(int selected)> focus;
    } ways[] = {
        {"the user tabs in",
         [&](int selected) {
             fill(selected);
             key(backend.widget(e.Amount), Qt::Key_Tab, "\t");
         }},
        {"the program moves the focus",
         [&](int selected) {
             fill(selected);
             e.Items.setFocus();
         }},
        {"refilled while hidden with the focus, then shown",
         [&](int selected) {
             e.Items.setFocus();
             e.Items.setVisible(false);
             fill(selected);
             e.Items.setVisible(true);
         }},
    };
    for (int selected : {-1, 1}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + ", selected " + std::to_string(selected));
            e.Amount.setFocus();
            settle();
            journal().clear();
            way.focus(selected);
            settle();
            EXPECT_TRUE(e.Items.hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), list);
            for (const std::string& line : journal()) EXPECT_NE(line.rfind("Items.Click", 0), 0u) << line;
            EXPECT_EQ(e.Items.listIndex(), selected);
            EXPECT_EQ(testing::currentRow(list), selected);
        }
    }
}

TEST_F(QtWindows, TheListWidgetFollowsEveryChangeOfItsEntries) {
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(e.Items));
    auto texts = [&] {
        QStringList t;
        for (int i = 0; i < testing::rowCount(list); ++i) t << testing::rowText(list, i);
        return t.join(',');
    };
    for (const char* s : {"b", "c"}) e.Items.addItem(s);
    e.Items.addItem("a", 0);
    e.Items.setListIndex(2);
    EXPECT_EQ(texts(), "a,b,c");
    e.Items.removeItem(1);
    EXPECT_EQ(texts(), "a,c");
    EXPECT_EQ(testing::currentRow(list), 1);
    e.Items.setList(0, "A");
    EXPECT_EQ(texts(), "A,c");
    e.Items.clear();
    EXPECT_EQ(testing::rowCount(list), 0);

    e.Items.setCheckBoxes(true);
    e.Items.addItem("ticked");
    e.Items.setSelected(0, true);
    EXPECT_EQ(testing::rowCheck(list, 0), Qt::Checked);
}

TEST_F(QtWindows, AMenuClickReachesItsHandlerAndSpacersKeepTheirBlanks) {
    QAction* spacer = backend.action(e.Spacer);
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->text(), QString(20, ' '));
    EXPECT_FALSE(backend.action(e.Edit)->isVisible());  // a pop-up menu only
    backend.action(e.Quit)->trigger();
    EXPECT_EQ(journal(), Lines{"Quit.Click"});
    EXPECT_FALSE(backend.windowWidget(e)->isVisible());
}

TEST_F(QtWindows, APopUpMenuReplacesTheWidgetsOwnAndRaisesThePickedEntry) {
    e.Items.addItem("a");
    backend.popupChooser = [this](forms::Menu& m) { return &m == &e.Edit ? &e.Delete : nullptr; };
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(e.Items));
    QPoint at = testing::rowRect(list, 0).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    EXPECT_EQ(count(journal(), "Delete.Click"), 1);
}

TEST_F(QtWindows, AnOwnedWindowStaysShownWhenItsOwnerHides) {
    Helper& h = forms::form<Helper>();
    h.show();
    e.show(h);
    settle();
    QWidget* owned = backend.windowWidget(e);
    QWidget* owner = backend.windowWidget(h);
    ASSERT_NE(owned->windowHandle(), nullptr);
    EXPECT_EQ(owned->windowHandle()->transientParent(), owner->windowHandle());
    EXPECT_EQ(owned->parentWidget(), nullptr);
    h.hide();
    settle();
    EXPECT_FALSE(owner->isVisible());
    EXPECT_TRUE(owned->isVisible());
}

TEST_F(QtWindows, FocusEventsOnlyForRealFocusMovesInsideTheProgram) {
    Helper& h = forms::form<Helper>();
    h.show();  // the program activates another window
    settle();
    backend.windowWidget(e)->activateWindow();  // the user comes back
    settle();
    backend.windowWidget(h)->activateWindow();
    settle();
    EXPECT_EQ(journal(), (Lines{"Helper.Load", "Entry.Deactivate", "Helper.Activate", "Helper.Deactivate",
                                "Entry.Activate", "Entry.Deactivate", "Helper.Activate"}));
    EXPECT_EQ(e.activeControl(), &e.Name);

    journal().clear();
    backend.windowWidget(e)->activateWindow();  // a click into another box of the first window
    settle();
    backend.widget(e.Amount)->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(journal(), (Lines{"Helper.Deactivate", "Entry.Activate", "Name.LostFocus", "Amount.GotFocus"}));
    EXPECT_EQ(count(journal(), "Name.LostFocus"), 1);
    EXPECT_EQ(count(journal(), "Amount.GotFocus"), 1);
    EXPECT_TRUE(e.Amount.hasFocus());
}

TEST_F(QtWindows, HidingTheFocusedBoxMovesNoFocusAndKeysGoToTheWindow) {
    e.Name.setVisible(false);
    settle();
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(e.activeControl(), &e.Name);
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    key(now, Qt::Key_Q, "q");
    EXPECT_EQ(e.previewed, "q");
    EXPECT_EQ(qobject_cast<QLineEdit*>(backend.widget(e.Amount))->text(), "");
    EXPECT_TRUE(journal().empty());
}

// A key the focused control's widget does not use (a letter on a button)
// goes on to the window's widget: the window still hears of it once.
TEST_F(QtWindows, AKeyAControlDoesNotUseReachesTheWindowOnce) {
    QWidget* save = backend.widget(e.Save);
    ASSERT_NE(save, nullptr);
    e.Save.setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), save);
    // Qt makes its key events in one place: the next may have the same address
    const auto pressOnly = [](QWidget* w, Qt::Key k, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    };
    pressOnly(save, Qt::Key_Q, "q");
    EXPECT_EQ(e.previewed, "q");
    // a key then sent to the window itself, with no control's widget
    // focused, is heard as well
    QWidget* form = backend.windowWidget(e);
    form->setFocus();
    settle();
    pressOnly(form, Qt::Key_Z, "z");
    EXPECT_EQ(e.previewed, "qz");
}

// Delete as the plan and takeoff windows use it: the window sees every key
// first and takes a mark away on the key's press or release; a text box
// also edits its text with it. Each press is heard once.
class DeleteKeys final : public forms::Window {
public:
    DeleteKeys() : Window("DeleteKeys") {
        move(0, 0, 6000, 3000);
        setKeyPreview(true);
        Box.move(120, 120, 2400, 285);
        Button.move(120, 600, 1200, 375);
        Button.setCaption("Remove");
    }
    forms::TextBox Box{*this, "Box"};
    forms::CommandButton Button{*this, "Button"};
    int downs = 0, ups = 0;

protected:
    void onKeyDown(int& keyCode, int) override { downs += keyCode == forms::keys::Delete; }
    void onKeyUp(int& keyCode, int) override { ups += keyCode == forms::keys::Delete; }
};

TEST_F(QtWindows, OneDeleteIsHeardOnceInATextBoxAndOnAButton) {
    DeleteKeys& w = forms::form<DeleteKeys>();
    w.show();
    w.Box.setText("12");
    settle();
    for (forms::Control* c : std::initializer_list<forms::Control*>{&w.Box, &w.Button}) {
        w.downs = w.ups = 0;
        c->setFocus();
        settle();
        QWidget* widget = backend.widget(*c);
        ASSERT_EQ(QApplication::focusWidget(), widget) << c->name();
        if (c == &w.Box) qobject_cast<QLineEdit*>(widget)->setCursorPosition(0);
        key(widget, Qt::Key_Delete, QString());
        EXPECT_EQ(w.downs, 1) << c->name();
        EXPECT_EQ(w.ups, 1) << c->name();
    }
    EXPECT_EQ(w.Box.text(), "2") << "the box still takes the key";
}

TEST_F(QtWindows, ABoxDisabledAndEnabledAgainKeepsTheFocusAndTheKeys) {
    e.Name.setEnabled(false);
    e.Name.setEnabled(true);
    settle();
    EXPECT_TRUE(backend.widget(e.Name)->hasFocus());
    typeText(backend.widget(e.Name), "k");
    EXPECT_EQ(e.Name.text(), "k");
    EXPECT_EQ(journal(), (Lines{"Name.KeyPress 107", "Name.Change k"}));
}

TEST_F(QtWindows, ClosingByTheTitleBarUnloadsTheWindow) {
    e.Name.setText("kept until closed");
    backend.windowWidget(e)->close();
    settle();
    EXPECT_FALSE(e.isLoaded());
    EXPECT_EQ(count(journal(), "Entry.Unload"), 1);
    EXPECT_EQ(backend.windowWidget(e), nullptr);
    EXPECT_EQ(e.Name.text(), "");  // loads afresh, with new widgets
    EXPECT_NE(backend.widget(e.Name), nullptr);
}

TEST_F(QtWindows, AHandlerMayUnloadItsOwnWindowInTheMiddleOfAKey) {
    e.Name.onKeyPress = [this](int& k) {
        if (k == 13) e.unload();
    };
    key(backend.widget(e.Name), Qt::Key_Return, "\r");
    settle();
    EXPECT_FALSE(e.isLoaded());
    EXPECT_EQ(backend.windowWidget(e), nullptr);
}

TEST_F(QtWindows, EndStopsTheProgramAndNoMoreInputReachesIt) {
    backend.action(e.Stop)->trigger();
    EXPECT_TRUE(rt.ended());
    EXPECT_EQ(journal(), Lines{"Stop.Click"});
    backend.action(e.Quit)->trigger();
    EXPECT_EQ(journal(), Lines{"Stop.Click"});
}

TEST_F(QtWindows, DoEventsRunsWhatIsPending) {
    qt::QtProgram program;
    bool ran = false;
    QMetaObject::invokeMethod(
        &app(), [&] { ran = true; }, Qt::QueuedConnection);
    program.doEvents();
    EXPECT_TRUE(ran);
}

TEST_F(QtWindows, ClosingAMessageBoxDoesNotActivateTheWindowAgain) {
    qt::QtServices real;
    // answer the box as soon as it shows
    QTimer closer;
    int answered = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->text(), "Project is locked.");
            box->accept();
            ++answered;
        }
    });
    closer.start(10);
    e.Save.onClick = [] { services::msgBox("Project is locked."); };
    QMetaObject::invokeMethod(backend.widget(e.Save), "click");
    settle();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(count(journal(), "Entry.Activate"), 0);
    EXPECT_TRUE(e.isActive());
}

TEST_F(QtWindows, AWindowLoadedAndKeptHiddenHasNoWidgetsUntilItFirstShows) {
    Helper& h = forms::form<Helper>();
    // the start-up: the helper shows and hides again, the entry's caption changes
    backend.holdShows(true);
    backend.input([&] {
        h.show();
        h.Go.setCaption("Went");
        h.hide();
        e.setCaption("Held");
    });
    backend.holdShows(false);
    EXPECT_TRUE(h.isLoaded());
    EXPECT_FALSE(backend.isReal(h));
    EXPECT_EQ(backend.windowWidget(e)->windowTitle(), "Held");

    // a window it owns meanwhile waits for it
    backend.input([&] { e.show(h); });
    EXPECT_FALSE(backend.isReal(h));

    // its first show makes it, with what the program set meanwhile
    backend.input([&] { h.show(); });
    ASSERT_TRUE(backend.isReal(h));
    EXPECT_TRUE(backend.windowWidget(h)->isVisible());
    EXPECT_EQ(qobject_cast<QPushButton*>(backend.widget(h.Go))->text(), "Went");
    EXPECT_EQ(backend.windowWidget(e)->windowHandle()->transientParent(), backend.windowWidget(h)->windowHandle());
}

TEST_F(QtWindows, AWindowShownDuringTheStartUpIsMadeAtItsEndActiveOrBeforeAMessageBox) {
    Helper& h = forms::form<Helper>();
    backend.holdShows(true);
    backend.input([&] {
        h.show();
        h.setFocus();
        EXPECT_FALSE(backend.isReal(h));
    });
    backend.holdShows(false);
    settle();
    ASSERT_TRUE(backend.isReal(h));
    EXPECT_TRUE(backend.windowWidget(h)->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), backend.windowWidget(h));
    backend.input([&] { h.unload(); });

    // a message box during the start-up comes up over the windows shown before it
    qt::QtServices real;
    QTimer closer;
    bool helperShownUnderTheBox = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            helperShownUnderTheBox = backend.isReal(h) && backend.windowWidget(h)->isVisible();
            box->accept();
        }
    });
    closer.start(10);
    backend.holdShows(true);
    backend.input([&] {
        forms::form<Helper>().show();
        services::msgBox("No data folder.");
    });
    backend.holdShows(false);
    EXPECT_TRUE(helperShownUnderTheBox);
}

TEST_F(QtWindows, AMaximisedWindowOpensMaximised) {
    e.setWindowState(forms::WindowState::Maximized);
    settle();
    EXPECT_TRUE(backend.windowWidget(e)->windowState() & Qt::WindowMaximized);
}

TEST_F(QtWindows, CheckBoxesOptionsAndScrollBarsFollowTheUser) {
    auto* check = backend.widget(e.Auto);
    QMetaObject::invokeMethod(check, "click");
    EXPECT_EQ(e.Auto.value(), 0);
    QMetaObject::invokeMethod(backend.widget(e.Two), "click");
    EXPECT_TRUE(e.Two.value());
    EXPECT_FALSE(e.One.value());
    EXPECT_EQ(count(journal(), "Two.Click"), 1);
    e.Width.setValue(5);
    EXPECT_EQ(backend.widget(e.Width)->property("value").toInt(), 5);
}

class Folders : public forms::Window {
public:
    Folders() : Window("Folders") {
        Dir1.move(120, 120, 3000, 3000);
        Dir1.onChange = [this] { File1.setPath(Dir1.path()); };
    }
    forms::DirListBox Dir1{*this, "Dir1"};
    forms::FileListBox File1{*this, "File1"};
};

TEST_F(QtWindows, TheFolderListShowsTheFoldersAboveAndOpensThemByDoubleClick) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Plans/Sub");
    Folders& f = forms::form<Folders>();
    f.Dir1.setPath((dir.path() + "/Plans").toStdString());
    f.show();
    settle();
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(f.Dir1));
    int header = f.Dir1.ancestors() + 1;
    ASSERT_EQ(testing::rowCount(list), header + 1);
    EXPECT_EQ(testing::rowText(list, 0), "/");
    EXPECT_EQ(testing::rowText(list, header - 1).trimmed(), "Plans");
    EXPECT_EQ(testing::rowText(list, header).trimmed(), "Sub");

    QPoint at = testing::rowRect(list, header - 2).center();  // the parent folder
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dbl);
    EXPECT_EQ(f.Dir1.path(), dir.path().toStdString());
    EXPECT_EQ(f.File1.path(), f.Dir1.path());
    EXPECT_EQ(testing::rowText(list, testing::rowCount(list) - 1).trimmed(), "Plans");
}

// ---- conversions and services ----------------------------------------------------------

TEST(QtConvert, EveryByteSurvivesTheTripThroughUnicode) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(qt::fromQt(qt::toQt(all)), all);
    EXPECT_EQ(qt::toQt("\x80\x93\x94\xE9"), QString::fromUtf8("€“”é"));
    EXPECT_EQ(qt::fromQt(QString::fromUtf8("Ω→")), "??");
}

TEST(QtConvert, TwipsLineBreaksFontsAndKeys) {
    app();
    EXPECT_EQ(qt::toPixels(15, 96), 1);
    EXPECT_EQ(qt::toPixels(1440, 96), 96);
    EXPECT_EQ(qt::toPixels(1440, 144), 144);
    EXPECT_EQ(qt::toTwips(96, 96), 1440);
    EXPECT_EQ(qt::QtMessageBoxes::displayText("Delete X\rName ?\r\nend"), "Delete X\nName ?\nend");
    EXPECT_EQ(qt::linesFromQt("a\nb"), "a\r\nb");

    QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    EXPECT_EQ(qt::toQtFont({"MS Gothic", 12}).family(), fixed);
    EXPECT_EQ(qt::toQtFont({"@MS Gothic", 9.75}).family(), fixed);
    EXPECT_EQ(qt::toQtFont({"MS Sans Serif", 9.75, true}).family(), general);
    EXPECT_TRUE(qt::toQtFont({"MS Sans Serif", 9.75, true}).bold());
    EXPECT_DOUBLE_EQ(qt::toQtFont({"MS Gothic", 12}).pointSizeF(), 12);

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int code, ascii;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 13},
        {Qt::Key_Return, Qt::ControlModifier, "\r", 13, 10},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 13},
        {Qt::Key_A, Qt::NoModifier, "a", 65, 97},
        {Qt::Key_A, Qt::ShiftModifier, "A", 65, 65},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 8},
        {Qt::Key_Delete, Qt::NoModifier, "", 46, 0},
        {Qt::Key_Backslash, Qt::NoModifier, "\\", 220, 92},
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, 53},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 67, 0},
        {Qt::Key_Backslash, Qt::AltModifier | Qt::ControlModifier, "\\", 220, 92},
    };
    for (const auto& c : cases) {
        QKeyEvent ev(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(qt::keyCodeOf(ev), c.code) << c.key;
        EXPECT_EQ(qt::keyAsciiOf(ev), c.ascii) << c.key;
    }
}

TEST(QtServicesTest, ClipboardCarriesWindowsBytes) {
    app();
    qt::QtClipboard clip;
    clip.setText("caf\xE9 \x80\r\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("café €\r\n"));
    EXPECT_EQ(clip.text(), "caf\xE9 \x80\r\n");
    clip.clear();
    EXPECT_EQ(clip.text(), "");
}

TEST(QtServicesTest, PrintingWithoutAPrinterWritesAPdf) {
    app();
    QTemporaryDir dir;
    qt::QtPrinter printer(dir.path());
    printer.setFontName("MS Gothic");
    printer.setFontSize(10);
    EXPECT_TRUE(printer.printLine("01-2503001     Lobby     Page 1"));
    printer.setFontSize(12);
    for (int i = 0; i < 120; ++i) EXPECT_TRUE(printer.printLine("line " + std::to_string(i)));
    EXPECT_TRUE(printer.endDoc());
    QFile pdf(printer.lastPdf());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << printer.lastPdf().toStdString();
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    QString first = printer.lastPdf();
    EXPECT_TRUE(printer.printLine("next page"));  // the next line starts a new document
    EXPECT_TRUE(printer.endDoc());
    EXPECT_NE(printer.lastPdf(), first);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(printer.lastPdf()));
}

TEST(QtServicesTest, ScreenSizeIsInTwips) {
    app();
    qt::QtScreen s;
    QRect g = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(s.widthTwips(), qt::toTwips(g.width(), qt::logicalDpi()));
    EXPECT_GT(s.heightTwips(), 0);
}

}  // namespace
}  // namespace brevan

// ---------------------------------------------------------------------------
// The plan viewer's renderer and view on Poppler

#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTest>
#include <array>
#include <atomic>
#include <dlfcn.h>
#include <memory>

#include "bench/plan_sheets.h"
#include "platform/qt/plan_renderer.h"
#include "platform/qt/plan_viewer.h"
#include "platform/viewer/plan_document.h"
#include "support/small_pdf.h"
#include "support/temp_folder.h"

namespace brevan {
namespace {

using qt::PlanRenderer;
using qt::TileKey;

bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) return true;
    return false;
}

class PlanRendering : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    void SetUp() override {
        // one letter page (612 x 792 points): a grey square near the bottom-left corner
        tmp.write("A.pdf", testing::smallPdf({{612, 792, 0}}));
        tmp.write("B.pdf", testing::smallPdf({{612, 792, 0}, {792, 612, 90}}));
    }
    testing::TempFolder tmp;
};

TEST_F(PlanRendering, TilesComeFromTheWorkersIntoTheCache) {
    PlanRenderer r;
    ASSERT_TRUE(r.open(tmp / "A.pdf"));
    EXPECT_GE(r.workers(), 1);
    // at 2 pixels a point the page is 1224 x 1584: the square is in the tile of column 0, row 1
    const TileKey square{0, 2000, 0, 1}, blank{0, 2000, 1, 0};
    int ready = 0;
    r.request(square, [&] { ++ready; });
    r.request(blank, [&] { ++ready; });
    r.request(square, [&] { ++ready; });  // asked twice, rendered once
    r.waitForIdle();
    EXPECT_EQ(ready, 2);
    ASSERT_NE(r.tile(square), nullptr);
    ASSERT_NE(r.tile(blank), nullptr);
    EXPECT_TRUE(hasInk(*r.tile(square)));
    EXPECT_FALSE(hasInk(*r.tile(blank)));
    EXPECT_EQ(r.cachedBytes(), r.tile(square)->sizeInBytes() + r.tile(blank)->sizeInBytes());
}

// Poppler makes its colour management's state (an sRGB profile kept for
// the whole process) at its first drawing of a page, with nothing to keep
// two threads from making it at once (the heap corrupted, seen as a double
// free once in a while). Opening a plan makes it on the opening thread,
// before any worker draws. (ctest runs each test in a process of its own:
// here no page has been drawn before the plan opens.)
TEST_F(PlanRendering, OpeningAPlanMakesPopplersColourStateBeforeAnyWorkerDraws) {
    const auto* profile = static_cast<const std::shared_ptr<void>*>(dlsym(RTLD_DEFAULT, "_ZN8GfxState11sRGBProfileE"));
    if (!profile) GTEST_SKIP() << "this Poppler keeps no colour state of its own";
    PlanRenderer r;
    ASSERT_TRUE(r.open(tmp / "A.pdf"));
    EXPECT_TRUE(*profile) << "made when the plan opened, not by the workers' first renders side by side";
    // and the workers draw side by side after it
    const TileKey a{0, 2000, 0, 1}, b{0, 2000, 1, 0};
    r.request(a, {});
    r.request(b, {});
    r.waitForIdle();
    EXPECT_NE(r.tile(a), nullptr);
    EXPECT_NE(r.tile(b), nullptr);
}

TEST_F(PlanRendering, OverTheBudgetTheTilesLongestUnusedGo) {
    PlanRenderer r;
    ASSERT_TRUE(r.open(tmp / "A.pdf"));
    const qint64 tileBytes = qint64(PlanRenderer::kTilePixels) * PlanRenderer::kTilePixels * 4;
    r.setBudget(2 * tileBytes);
    const TileKey a{0, 4000, 0, 0}, b{0, 4000, 1, 0}, c{0, 4000, 2, 0};
    r.request(a, {});
    r.waitForIdle();
    r.request(b, {});
    r.waitForIdle();
    ASSERT_NE(r.tile(a), nullptr);  // a is now used more recently than b
    r.request(c, {});
    r.waitForIdle();
    EXPECT_LE(r.cachedBytes(), 2 * tileBytes);
    EXPECT_NE(r.tile(a), nullptr);
    EXPECT_EQ(r.tile(b), nullptr);
    EXPECT_NE(r.tile(c), nullptr);
}

TEST_F(PlanRendering, ARenderForAViewNoLongerShownIsDropped) {
    PlanRenderer r;
    ASSERT_TRUE(r.open(tmp / "A.pdf"));
    const TileKey key{0, 3000, 0, 0};
    bool ready = false;
    r.request(key, [&] { ready = true; });
    r.newView();  // another page or zoom before the tile is delivered
    r.waitForIdle();
    EXPECT_FALSE(ready);
    EXPECT_EQ(r.tile(key), nullptr);
    r.request(key, [&] { ready = true; });  // asked again, it comes
    r.waitForIdle();
    EXPECT_TRUE(ready);
}

// A whole page asked for with no one waiting for it is drawn and dropped, as a
// tile asked for so is cached: an empty callback is never called (it would
// throw from the event loop, which ends the program).
TEST_F(PlanRendering, APageAskedForWithNoCallbackIsDroppedQuietly) {
    PlanRenderer r;
    ASSERT_TRUE(r.open(tmp / "B.pdf"));
    r.requestPage(1, 0.25, {});
    QImage page;
    r.requestPage(0, 0.25, [&](QImage image) { page = std::move(image); });
    EXPECT_NO_THROW(r.waitForIdle());
    EXPECT_EQ(page.size(), QSize(153, 198)) << "the page asked for with a callback still comes";
}

TEST_F(PlanRendering, AFileThatIsNoPlanLeavesThePlanShown) {
    PlanRenderer r;
    ASSERT_TRUE(r.open(tmp / "A.pdf"));
    tmp.write("bad.pdf", "%PDF-1.4 nothing");
    EXPECT_FALSE(r.open(tmp / "bad.pdf"));
    EXPECT_FALSE(r.open(tmp / "missing.pdf"));
    EXPECT_TRUE(r.isOpen());
    const TileKey key{0, 1000, 0, 0};
    r.request(key, {});
    r.waitForIdle();
    EXPECT_NE(r.tile(key), nullptr);
}

// What a view shows is rendered in one image, through the document parsed
// when the plan was opened; renders one after another share it.
TEST_F(PlanRendering, AViewIsRenderedInOneImageThroughTheDocumentOpened) {
    PlanRenderer r;
    ASSERT_TRUE(r.open(tmp / "A.pdf"));
    EXPECT_EQ(r.documentsParsed(), 1);
    struct Case {
        QRect part;
        bool ink;
    };
    // at 2 pixels a point the page is 1224 x 1584, its square near the bottom-left corner
    for (const Case& c : {Case{QRect(0, 0, 1224, 1584), true}, Case{QRect(0, 1024, 600, 560), true},
                          Case{QRect(700, 0, 524, 700), false}}) {
        QImage got;
        int calls = 0;
        r.requestView(0, 2000, c.part, [&](QImage image) {
            got = std::move(image);
            ++calls;
        });
        r.waitForIdle();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got.size(), c.part.size());
        EXPECT_EQ(hasInk(got), c.ink) << c.part.x() << "," << c.part.y();
    }
    QImage thumbnail;
    r.requestThumbnail(0, 0.1, [&](QImage image) { thumbnail = std::move(image); });
    r.waitForIdle();
    EXPECT_FALSE(thumbnail.isNull());
    EXPECT_EQ(r.documentsParsed(), 1) << "one render at a time: the document opened serves them all";
    EXPECT_EQ(r.renders(), 4);
    EXPECT_EQ(r.cachedBytes(), 0) << "a view's image is no tile";
    // a view of another zoom asked for meanwhile drops the one before it
    int calls = 0;
    r.requestView(0, 3000, QRect(0, 0, 100, 100), [&](const QImage&) { ++calls; });
    r.newView();
    r.waitForIdle();
    EXPECT_EQ(calls, 0);
}

// A render under way that is no longer wanted stops midway and frees its
// worker: a view's once the view changes. A thumbnail stays wanted while
// its plan is open. (The dense sheet takes a while to draw.)
TEST_F(PlanRendering, ARenderNoLongerWantedStopsMidway) {
    tmp.write("Dense.pdf", bench::planPdf(bench::Sheet::Dense));
    struct Case {
        bool thumbnail;
        int stopped;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        PlanRenderer r;
        ASSERT_TRUE(r.open(tmp / "Dense.pdf"));
        int calls = 0;
        QImage got;
        const auto ready = [&](QImage image) {
            got = std::move(image);
            ++calls;
        };
        if (c.thumbnail)
            r.requestThumbnail(0, 0.5, ready);
        else
            r.requestView(0, 500, QRect(0, 0, 1296, 864), ready);
        for (int i = 0; i < 10000 && r.renders() == 0; ++i) QThread::msleep(1);
        ASSERT_EQ(r.renders(), 1) << "the render is under way";
        r.newView();
        r.waitForIdle();
        EXPECT_EQ(r.rendersStopped(), c.stopped) << (c.thumbnail ? "thumbnail" : "view");
        EXPECT_EQ(calls, c.thumbnail ? 1 : 0);
        EXPECT_EQ(hasInk(got), c.thumbnail) << "a thumbnail is drawn whole";
    }
}

// A heavy page's view is drawn in bands on the workers and joined as they
// arrive: the picture is the page drawn whole, but for anti-aliasing along
// the bands' edges, at a zoom that shows the whole page (fit) and at one that
// shows a part of it. On four workers or more a quick picture of the whole
// part comes too (with the bands finished before it).
TEST_F(PlanRendering, AViewDrawnInBandsIsThePageDrawnWhole) {
    tmp.write("Dense.pdf", bench::planPdf(bench::Sheet::Dense));
    struct Case {
        int scaleMilli;
        QRect part;
    };
    // fit: the page 1280 x 854; 100 %: 3456 x 2304, a 1280 x 1024 view in its middle
    for (const Case& c : {Case{494, QRect(0, 0, 1280, 854)}, Case{1333, QRect(1088, 640, 1280, 1024)}}) {
        // a renderer that has not drawn the page yet (what it learns of the
        // page's cost may draw it whole later)
        PlanRenderer r;
        ASSERT_TRUE(r.open(tmp / "Dense.pdf"));
        const int bands = r.bandsFor(0, c.part);
        EXPECT_EQ(bands > 1, r.workers() > 1) << c.scaleMilli;
        EXPECT_LE(bands, 4) << c.scaleMilli;
        QImage banded;
        int calls = 0, quick = 0;
        std::vector<QRect> pieces;
        r.requestView(
            0, c.scaleMilli, c.part,
            [&](QImage image) {
                banded = std::move(image);
                ++calls;
            },
            [&](const QImage& piece, QRect where, bool isQuick) {
                if (isQuick) {
                    ++quick;
                    EXPECT_EQ(where, c.part);
                } else {
                    pieces.push_back(where);
                }
                EXPECT_EQ(piece.size(), where.size());
            });
        r.waitForIdle();
        ASSERT_EQ(calls, 1);
        ASSERT_EQ(banded.size(), c.part.size());
        EXPECT_EQ(static_cast<int>(pieces.size()), bands - 1) << "every band but the last comes on its own";
        EXPECT_LE(quick, bands > 1 && r.workers() >= 4 ? 1 : 0) << "unless the bands came first";
        QImage whole;
        r.requestPage(0, c.scaleMilli / 1000.0, [&](QImage image) { whole = std::move(image); });
        r.waitForIdle();
        ASSERT_FALSE(whole.isNull());
        whole = whole.copy(c.part).convertToFormat(banded.format());
        EXPECT_TRUE(hasInk(banded));
        // the rows next to a band's edge may differ by their anti-aliasing
        std::vector<bool> edge(static_cast<std::size_t>(c.part.height()), false);
        for (int k = 1; k < bands; ++k) {
            const int y = static_cast<int>(static_cast<qint64>(c.part.height()) * k / bands);
            for (int e = y - 2; e <= y + 1; ++e)
                if (e >= 0 && e < c.part.height()) edge[static_cast<std::size_t>(e)] = true;
        }
        int differ = 0, differOnEdges = 0;
        for (int y = 0; y < c.part.height(); ++y)
            for (int x = 0; x < c.part.width(); ++x) {
                if (banded.pixel(x, y) == whole.pixel(x, y)) continue;
                ++(edge[static_cast<std::size_t>(y)] ? differOnEdges : differ);
            }
        EXPECT_EQ(differ, 0) << c.scaleMilli << ": pixels that differ away from the bands' edges";
        EXPECT_LE(differOnEdges, (bands - 1) * 4 * c.part.width() / 4) << c.scaleMilli;
        EXPECT_EQ(r.renders(), 2) << "a view in bands is one render";
        EXPECT_GE(r.bandsRendered(), bands > 1 ? bands : 0);
    }
}

// A heavy page drawn in bands once is read for its paths: later views of it,
// also once the plan is opened again unchanged (another opened meanwhile),
// are cut into bands with as much to draw in each, and the picture is still
// the page drawn whole. Here the drawing is all at the top of the page: the
// bands there are thinner than those below.
TEST_F(PlanRendering, ThePageOpenedAgainIsCutIntoBandsOfAsMuchDrawing) {
    // a letter page, 16,000 short strokes in its top 180 points (some 350 KB)
    std::string content = "0 G 0.5 w\n";
    for (int k = 0; k < 16000; ++k) {
        const int x = 20 + (k * 37) % 560, y = 600 + (k * 53) % 180;
        content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 9) + " " +
                   std::to_string(y + 7) + " l S\n";
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> at;
    const auto object = [&](const std::string& body) {
        at.push_back(pdf.size());
        pdf += std::to_string(at.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f\r\n";
    for (const std::size_t offset : at) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    tmp.write("Top.pdf", pdf);
    ASSERT_GE(pdf.size(), static_cast<std::size_t>(PlanRenderer::kHeavyPageBytes)) << "a heavy page";
    PlanRenderer r;
    if (r.workers() < 2) GTEST_SKIP() << "one worker: a view is drawn whole";
    const QRect part(0, 0, 612, 792);  // the whole page at a pixel a point
    // The view drawn: its bands (those that came on their own, and the one
    // left between them) and its image.
    struct Drawn {
        std::vector<QRect> bands;
        QImage image;
    };
    const auto draw = [&] {
        Drawn d;
        r.requestView(
            0, 1000, part, [&](QImage image) { d.image = std::move(image); },
            [&](const QImage&, QRect where, bool quick) {
                if (!quick) d.bands.push_back(where);
            });
        r.waitForIdle();
        std::sort(d.bands.begin(), d.bands.end(), [](QRect a, QRect b) { return a.top() < b.top(); });
        int top = 0;
        std::size_t k = 0;
        while (k < d.bands.size() && d.bands[k].top() == top) top = d.bands[k++].bottom() + 1;
        const int bottom = k < d.bands.size() ? d.bands[k].top() : part.height();
        d.bands.insert(d.bands.begin() + static_cast<std::ptrdiff_t>(k), QRect(0, top, part.width(), bottom - top));
        return d;
    };
    ASSERT_TRUE(r.open(tmp / "Top.pdf"));
    const Drawn first = draw();
    ASSERT_GE(first.bands.size(), 2u);
    EXPECT_LE(first.bands.back().height() - first.bands.front().height(), 1) << "not read yet: bands of one height";
    ASSERT_TRUE(r.open(tmp / "A.pdf"));
    ASSERT_TRUE(r.open(tmp / "Top.pdf"));
    const Drawn again = draw();
    ASSERT_GE(again.bands.size(), 2u);
    EXPECT_LT(again.bands.front().height() + PlanRenderer::kMinBandRows / 2, again.bands.back().height())
        << "the top band has the drawing, the bottom one none";
    for (const QRect& band : again.bands) EXPECT_GE(band.height(), PlanRenderer::kMinBandRows);
    QImage whole;
    r.requestPage(0, 1.0, [&](QImage image) { whole = std::move(image); });
    r.waitForIdle();
    ASSERT_EQ(again.image.size(), part.size());
    ASSERT_FALSE(whole.isNull());
    whole = whole.copy(part).convertToFormat(again.image.format());
    EXPECT_TRUE(hasInk(again.image));
    // Nothing is left out or drawn twice: the strokes lie over one another
    // here, and where they do the anti-aliasing of a band may give a shade a
    // few levels apart; a stroke missing or doubled is far more.
    int differ = 0;
    for (int y = 0; y < part.height(); ++y) {
        bool edge = false;
        for (const QRect& band : again.bands) edge = edge || (y >= band.top() - 2 && y <= band.top() + 1);
        if (edge) continue;  // anti-aliasing along the bands' edges may differ
        for (int x = 0; x < part.width(); ++x)
            differ += std::abs(qGray(again.image.pixel(x, y)) - qGray(whole.pixel(x, y))) > 32;
    }
    EXPECT_EQ(differ, 0) << "pixels that differ away from the bands' edges";
}

// The view on Poppler in a window's picture boxes.
struct Events final : viewer::PlanViewEvents {
    std::vector<std::string> seen;
    void pageChanged(int n, int o) override {
        seen.push_back("page " + std::to_string(n) + " from " + std::to_string(o));
    }
    void modeChanged(int n, int o) override {
        seen.push_back("mode " + std::to_string(n) + " from " + std::to_string(o));
    }
    void circleCountChanged(int c) override { seen.push_back("count " + std::to_string(c)); }
    bool zoomWheel(int steps) override {
        seen.push_back("wheel " + std::to_string(steps));
        return true;
    }
};

TEST_F(PlanRendering, TheViewOpensTurnsPagesAndCountsMarks) {
    forms::Runtime rt;
    qt::QtBackend backend(rt);
    PlanWindowForTest& w = forms::form<PlanWindowForTest>();
    backend.input([&] {
        w.thumbnails.move(0, 0, 2000, 8000);
        w.drawing.move(2000, 0, 9000, 8000);
        w.show();
    });
    std::unique_ptr<viewer::PlanView> view = qt::makePlanView(w.drawing, w.thumbnails);
    ASSERT_NE(view, nullptr);
    Events events;
    view->setEvents(&events);
    EXPECT_FALSE(view->openFile(tmp / "missing.pdf", ""));
    EXPECT_EQ(view->pageCount(), 0);
    tmp.write("Letter.pdf", "Dear estimator");
    EXPECT_FALSE(view->openFile(tmp / "Letter.pdf", ""));
    EXPECT_EQ(view->openError(), tmp / "Letter.pdf" + " could not be opened as a plan: it is not a PDF.");
    ASSERT_TRUE(view->openFile(tmp / "B.pdf", ""));
    EXPECT_EQ(view->pageCount(), 2);
    EXPECT_EQ(view->documentPath(), tmp / "B.pdf");
    view->setCurrentPage(2);
    view->setCurrentPage(3);  // no such page
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_NE(view->infoText().find("page 2 of 2"), std::string::npos) << view->infoText();
    EXPECT_NE(view->infoText().find("8.5 x 11 in"), std::string::npos) << view->infoText() << ": the turned page";

    // count marks with the mouse, then take the last away
    view->setDrawMode(viewer::kCountMarks);
    QWidget* canvas = qt::planCanvasOf(*view);
    ASSERT_NE(canvas, nullptr);
    settle();
    // Ctrl and the wheel: the window is asked to zoom, a notch at a time
    const int zoom = view->zoomPercent();
    for (const int delta : {120, -240}) {
        QWheelEvent wheel(QPointF(canvas->rect().center()), canvas->mapToGlobal(QPointF(canvas->rect().center())),
                          QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    }
    EXPECT_EQ(view->zoomPercent(), zoom) << "the window zooms";
    ASSERT_GE(events.seen.size(), 2u);
    EXPECT_EQ(events.seen[events.seen.size() - 2], "wheel 1");
    EXPECT_EQ(events.seen.back(), "wheel -2");
    events.seen.resize(events.seen.size() - 2);
    const QPoint middle = canvas->rect().center();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, middle + QPoint(30, 0));
    view->removeLastMark();
    const std::vector<std::string> expected = {"page 2 from 1", "mode 2 from 0", "count 1", "count 2", "count 1"};
    EXPECT_EQ(events.seen, expected);
    // a count mark is set when the button is let go (then the count takes
    // the focus away from the plan, as a line does)
    events.seen.clear();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, middle + QPoint(0, 30));
    EXPECT_TRUE(events.seen.empty());
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, middle + QPoint(0, 30));
    EXPECT_EQ(events.seen, std::vector<std::string>{"count 2"});
    // the count follows removals also once the drawing is released
    view->setDrawMode(viewer::kReleased);
    events.seen.clear();
    view->removeLastMark();
    EXPECT_EQ(events.seen, std::vector<std::string>{"count 1"});
    ASSERT_TRUE(view->saveAs(tmp / "B-Marked.pdf"));
    viewer::PlanDocument saved;
    std::string error;
    ASSERT_TRUE(saved.open(tmp / "B-Marked.pdf", error));
    ASSERT_EQ(saved.marks().size(), 1u);
    EXPECT_EQ(saved.marks()[0].page, 1);
    view.reset();
}

// Opening a plan renders what the view shows once, on one worker, and the
// thumbnail of the page shown is made from it; tiles come only once the
// view is scrolled past what was rendered.
TEST_F(PlanRendering, APlanOpenedIsRenderedOnceAndTilesComeOnlyPastIt) {
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    std::unique_ptr<viewer::PlanView>& view = screen.view;
    QListWidget* list = screen.list;
    QWidget* canvas = screen.canvas;
    const auto waitForRenders = [&] {
        for (int i = 0; i < 3; ++i) {
            settle();
            qt::waitForPlanRenders(*view);
        }
    };
    bool shown = false;
    qt::whenPlanPixelsShown(*view, [&] { shown = true; });
    ASSERT_TRUE(view->openFile(tmp / "A.pdf", ""));
    view->setZoomPercent(40);  // the whole page in view (327 x 423 pixels)
    waitForRenders();
    EXPECT_TRUE(shown) << "the page's own pixels were painted";
    EXPECT_TRUE(hasInk(canvas->grab().toImage())) << "the page's square is shown";
    EXPECT_TRUE(list->item(0)->data(Qt::UserRole).toBool()) << "the thumbnail, made from the view";
    qt::PlanRenderCounts counts = qt::planRenderCountsOf(*view);
    EXPECT_EQ(counts.documentsParsed, 1);
    EXPECT_EQ(counts.renders, 1) << "the page is rendered once: no tiles, no preview, no thumbnail of its own";
    EXPECT_EQ(counts.tileBytes, 0) << "no tile for a page the view shows whole";

    // zoomed in, what is in view is rendered again in one image
    view->setZoomPercent(400);
    waitForRenders();
    EXPECT_EQ(qt::planRenderCountsOf(*view).tileBytes, 0);
    EXPECT_EQ(qt::planRenderCountsOf(*view).renders, 2);
    // scrolled past it, the tiles of what was not rendered come
    view->setScrollPosition(1, view->scrollPosition(1) + canvas->height() * 2);
    canvas->update();
    waitForRenders();
    counts = qt::planRenderCountsOf(*view);
    EXPECT_GT(counts.tileBytes, 0);
    EXPECT_LE(counts.documentsParsed, 1 + qMax(1, QThread::idealThreadCount()));
    view.reset();
}

// A view on screen has its page rendered from the moment the plan is opened
// and zoomed, at the zoom set last, before the window paints anything; its
// first paint then shows those pixels and asks for nothing more.
TEST_F(PlanRendering, APlanOpenedIsRenderedBeforeTheWindowPaints) {
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    std::unique_ptr<viewer::PlanView>& view = screen.view;
    QWidget* canvas = screen.canvas;
    QWidget* window = canvas->window();
    bool shown = false;
    qt::whenPlanPixelsShown(*view, [&] { shown = true; });
    window->setUpdatesEnabled(false);  // no paint from here on
    ASSERT_TRUE(view->openFile(tmp / "A.pdf", ""));
    view->setZoomPercent(40);
    settle();
    qt::waitForPlanRenders(*view);
    EXPECT_FALSE(shown) << "nothing painted yet";
    EXPECT_EQ(qt::planRenderCountsOf(*view).renders, 1) << "the page is rendered once, at the zoom set last";
    window->setUpdatesEnabled(true);
    canvas->repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 5000)) << "the first paint shows the page's own pixels";
    EXPECT_TRUE(hasInk(canvas->grab().toImage()));
    EXPECT_EQ(qt::planRenderCountsOf(*view).renders, 1);
}

// The list of thumbnails shows the row of the page shown chosen, also when
// a page is set right after the plan is opened.
TEST_F(PlanRendering, TheThumbnailOfThePageShownIsChosen) {
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    std::unique_ptr<viewer::PlanView>& view = screen.view;
    QListWidget* list = screen.list;
    struct Case {
        const char* plan;
        int page;  // set right after opening (0: none)
        int row;
    };
    for (const Case& c : {Case{"B.pdf", 0, 0}, Case{"B.pdf", 2, 1}, Case{"A.pdf", 0, 0}}) {
        ASSERT_TRUE(view->openFile(tmp / c.plan, ""));
        if (c.page) view->setCurrentPage(c.page);
        settle();
        qt::waitForPlanRenders(*view);
        EXPECT_EQ(list->currentRow(), c.row) << c.plan << " page " << c.page;
        EXPECT_EQ(view->currentPage(), c.row + 1);
    }
}

// What the plan view does, counted through the hook its steps report to:
// plan documents read, Poppler documents parsed, renders of the view and of
// thumbnails begun. Counts from zero while it lives.
class StepCounts {
public:
    StepCounts() {
        reset();
        qt::setPlanStepHook(&StepCounts::hook);
    }
    ~StepCounts() { qt::setPlanStepHook(nullptr); }
    StepCounts(const StepCounts&) = delete;
    StepCounts& operator=(const StepCounts&) = delete;
    static void reset() {
        for (std::atomic<int>& n : begun) n = 0;
    }
    static int of(qt::PlanStep step) { return begun[static_cast<std::size_t>(step)]; }

private:
    static void hook(qt::PlanStep step, bool begins) {
        if (begins) ++begun[static_cast<std::size_t>(step)];
    }
    static inline std::array<std::atomic<int>, qt::kPlanSteps> begun{};
};

// The plan shown, opened again as it is on disk (the plan window's loader
// does so once it has read the project again), is not read, parsed or
// rendered again, also while its page still renders; it shows from its
// first page as a plan opened does. A plan with marks not saved, or changed
// on disk, is read again as any plan opened.
TEST_F(PlanRendering, ThePlanShownOpenedAgainAsItIsOnDiskIsNotReadAgain) {
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    std::unique_ptr<viewer::PlanView>& view = screen.view;
    const auto waitForRenders = [&] {
        for (int i = 0; i < 3; ++i) {
            settle();
            qt::waitForPlanRenders(*view);
        }
    };
    StepCounts steps;
    using qt::PlanStep;
    struct Case {
        const char* what;
        std::function<void()> before;  // done to the plan opened and shown
        int reads;                     // plan documents read to open it again
        int pages, marks;              // then
    };
    const Case cases[] = {
        {"unchanged", [] {}, 0, 2, 0},
        {"shown at its second page", [&] { view->setCurrentPage(2); }, 0, 2, 0},
        {"with a count mark not saved",
         [&] {
             view->setDrawMode(viewer::kCountMarks);
             QTest::mouseClick(screen.canvas, Qt::LeftButton, Qt::NoModifier, screen.canvas->rect().center());
             view->setDrawMode(viewer::kReleased);
             ASSERT_NE(view->infoText().find(", 1 marks"), std::string::npos) << view->infoText();
         },
         1, 2, 0},
        {"changed on disk",
         [&] {
             tmp.write("B.pdf", testing::smallPdf({{612, 792, 0}}));
         },
         1, 1, 0},
    };
    for (const Case& c : cases) {
        tmp.write("B.pdf", testing::smallPdf({{612, 792, 0}, {792, 612, 90}}));
        ASSERT_TRUE(view->openFile(tmp / "B.pdf", ""));
        view->setZoomPercent(40);  // the whole page in view
        waitForRenders();
        c.before();
        waitForRenders();
        StepCounts::reset();
        ASSERT_TRUE(view->openFile(tmp / "B.pdf", "")) << c.what;
        waitForRenders();
        EXPECT_EQ(StepCounts::of(PlanStep::MarksRead), c.reads) << c.what;
        EXPECT_EQ(StepCounts::of(PlanStep::Parse), c.reads) << c.what;
        EXPECT_EQ(view->currentPage(), 1) << c.what;
        EXPECT_EQ(view->pageCount(), c.pages) << c.what;
        EXPECT_NE(view->infoText().find(", " + std::to_string(c.marks) + " marks"), std::string::npos)
            << c.what << ": " << view->infoText();
        EXPECT_TRUE(hasInk(screen.canvas->grab().toImage())) << c.what << ": the first page is shown";
    }
    // opened and at once opened again (before its page is drawn): read and
    // rendered once, the render under way kept
    tmp.write("A2.pdf", testing::smallPdf({{612, 792, 0}}));
    StepCounts::reset();
    ASSERT_TRUE(view->openFile(tmp / "A2.pdf", ""));
    settle();
    ASSERT_TRUE(view->openFile(tmp / "A2.pdf", ""));
    waitForRenders();
    EXPECT_EQ(StepCounts::of(PlanStep::MarksRead), 1);
    EXPECT_EQ(StepCounts::of(PlanStep::Parse), 1);
    EXPECT_EQ(StepCounts::of(PlanStep::ViewRender), 1);
    EXPECT_TRUE(hasInk(screen.canvas->grab().toImage()));
    view.reset();
}

// A view scrolled by the program before its page came (a project's stored
// view set up after the plan opened) asks for what it shows now, in one
// image: no tiles beside the render of what it showed before.
TEST_F(PlanRendering, AViewScrolledBeforeItsPageCameAsksForWhatItShowsNow) {
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    std::unique_ptr<viewer::PlanView>& view = screen.view;
    StepCounts steps;
    // the dense sheet takes a while to draw
    tmp.write("Dense.pdf", bench::planPdf(bench::Sheet::Dense));
    ASSERT_TRUE(view->openFile(tmp / "Dense.pdf", ""));
    view->setZoomPercent(100);  // 3456 x 2304 pixels: a part in view
    // asked for at the next turn: the top-left corner
    ASSERT_TRUE(QTest::qWaitFor([] { return StepCounts::of(qt::PlanStep::ViewRender) == 1; }, 5000))
        << "its render is under way";
    view->setScrollPosition(1, 100000);  // the bottom
    for (int i = 0; i < 3; ++i) {
        settle();
        qt::waitForPlanRenders(*view);
    }
    EXPECT_GT(view->scrollPosition(1), 0);
    EXPECT_EQ(StepCounts::of(qt::PlanStep::TileRender), 0);
    EXPECT_EQ(qt::planRenderCountsOf(*view).tileBytes, 0);
    EXPECT_EQ(StepCounts::of(qt::PlanStep::ViewRender), 2) << "what is shown now, in one image";
    EXPECT_TRUE(hasInk(screen.canvas->grab().toImage()));
    view.reset();
}

// The page's image is on screen at the first paint after it came (painted
// where it goes), and its thumbnail follows: the one made from the view's
// image (the whole page in view) and the one rendered on its own (a part of
// the page in view) both come after the page's pixels are shown.
TEST_F(PlanRendering, ThePagesImageIsOnScreenFirstAndItsThumbnailFollows) {
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    std::unique_ptr<viewer::PlanView>& view = screen.view;
    StepCounts steps;
    for (const int zoom : {40, 400}) {
        bool shown = false, madeAtPaint = true;
        QColor squareOnScreen;
        int renderedAtPaint = -1;
        qt::whenPlanPixelsShown(*view, [&] {
            shown = true;
            madeAtPaint = screen.list->item(0)->data(Qt::UserRole).toBool();
            renderedAtPaint = StepCounts::of(qt::PlanStep::ThumbnailRender);
            // what the window shows, as it last drew it, where the page's
            // square is (its middle 20, 772 points from the top-left corner
            // of the page, in the middle of the view when it fits)
            QWidget* window = screen.canvas->window();
            const QImage all = window->screen()->grabWindow(window->winId()).toImage();
            const double k = static_cast<double>(std::lround(zoom / 100.0 * 96.0 / 72.0 * 1000.0)) / 1000.0;
            const QSizeF page(std::ceil(612 * k), std::ceil(792 * k));
            const QPointF origin((screen.canvas->width() - page.width()) / 2,
                                 (screen.canvas->height() - page.height()) / 2);
            const QPointF at = QPointF(screen.canvas->mapTo(window, QPoint(0, 0))) + origin + QPointF(20, 772) * k;
            // the grab's pixels a point of the window (as many as the screen's,
            // or one: platforms differ)
            const double pixels = all.width() / static_cast<double>(window->width());
            squareOnScreen = all.pixelColor((at * pixels).toPoint());
        });
        const std::string plan = "Sheet" + std::to_string(zoom) + ".pdf";  // a plan not shown yet
        tmp.write(plan, testing::smallPdf({{612, 792, 0}}));
        ASSERT_TRUE(view->openFile(tmp / plan, ""));
        view->setZoomPercent(zoom);
        StepCounts::reset();
        for (int i = 0; i < 3; ++i) {
            settle();
            qt::waitForPlanRenders(*view);
        }
        ASSERT_TRUE(shown) << zoom;
        if (zoom == 40) {  // the whole page in view
            EXPECT_TRUE(qGray(squareOnScreen.rgb()) > 60 && qGray(squareOnScreen.rgb()) < 200)
                << "the page's square is on screen at its first paint: " << squareOnScreen.name().toStdString();
        }
        EXPECT_FALSE(madeAtPaint) << zoom << " %: no thumbnail before the page's first paint";
        EXPECT_EQ(renderedAtPaint, 0) << zoom << " %";
        EXPECT_TRUE(screen.list->item(0)->data(Qt::UserRole).toBool()) << zoom << " %: the thumbnail came";
        EXPECT_EQ(StepCounts::of(qt::PlanStep::ThumbnailRender), zoom == 40 ? 0 : 1)
            << zoom << " %: made from the view's image when it shows the whole page";
    }
    view.reset();
}

// A heavy page on screen is drawn in bands: the view shows the page whole
// once (a quick picture first on four workers or more), before or with its
// image, and ends with the image itself, as a light page's view does.
TEST_F(PlanRendering, AHeavyPageOnScreenIsDrawnInBandsAndShownWhole) {
    PlanViewOnScreen screen;
    ASSERT_TRUE(screen.ready());
    std::unique_ptr<viewer::PlanView>& view = screen.view;
    StepCounts steps;
    tmp.write("Dense.pdf", bench::planPdf(bench::Sheet::Dense));
    bool shown = false;
    int picturesAtPixels = -1;
    qt::whenPlanPixelsShown(*view, [&] {
        shown = true;
        picturesAtPixels = StepCounts::of(qt::PlanStep::FirstPicture);
    });
    ASSERT_TRUE(view->openFile(tmp / "Dense.pdf", ""));
    view->setZoomPercent(15);  // the whole sheet in view (518 x 346 pixels)
    for (int i = 0; i < 3; ++i) {
        settle();
        qt::waitForPlanRenders(*view);
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(StepCounts::of(qt::PlanStep::FirstPicture), 1);
    EXPECT_EQ(picturesAtPixels, 1) << "the page was shown whole by the time its image was";
    EXPECT_EQ(StepCounts::of(qt::PlanStep::ViewRender), 1) << "one render of the view, in bands";
    const int workers = std::min(QThread::idealThreadCount(), 8);
    EXPECT_EQ(StepCounts::of(qt::PlanStep::BandRender) > 1, workers > 1);
    EXPECT_TRUE(hasInk(screen.canvas->grab().toImage()));
    view.reset();
}

// Every thumbnail is rendered once it comes into view, whatever the main
// view asks for meanwhile; a plan opened again renders its thumbnails again.
TEST_F(PlanRendering, ThumbnailsAreRenderedAsTheyComeIntoView) {
    tmp.write("Hundred.pdf", testing::smallPdf(std::vector<testing::SmallPage>(100)));
    tmp.write("Three.pdf", testing::smallPdf(std::vector<testing::SmallPage>(3)));
    PlanViewOnScreen screen(3000);
    ASSERT_TRUE(screen.ready());
    std::unique_ptr<viewer::PlanView>& view = screen.view;
    QListWidget* list = screen.list;
    const auto rendered = [&] {
        int n = 0;
        for (int row = 0; row < list->count(); ++row) n += list->item(row)->data(Qt::UserRole).toBool();
        return n;
    };
    const auto waitForThumbnails = [&] {
        for (int i = 0; i < 3; ++i) {
            settle();
            qt::waitForPlanRenders(*view);
        }
    };

    for (const char* name : {"Three.pdf", "Three.pdf"}) {
        ASSERT_TRUE(view->openFile(tmp / name, ""));
        view->setZoomPercent(view->zoomPercent() == 100 ? 120 : 100);  // a new view at once
        waitForThumbnails();
        EXPECT_EQ(rendered(), 3) << "opened again, the plan's thumbnails come again";
    }

    ASSERT_TRUE(view->openFile(tmp / "Hundred.pdf", ""));
    waitForThumbnails();
    const int first = rendered();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 100) << "only those in view, and a little more";
    // a jump to page 50 (a new view for the page) shows its thumbnail
    view->setCurrentPage(50);
    waitForThumbnails();
    EXPECT_TRUE(list->item(49)->data(Qt::UserRole).toBool());
    // scrolling down the list, a page at a time, while the page changes
    QScrollBar* bar = list->verticalScrollBar();
    for (int at = 0; at <= bar->maximum(); at += std::max(1, bar->pageStep())) {
        bar->setValue(at);
        view->setZoomPercent(view->zoomPercent() + 10);
        waitForThumbnails();
    }
    bar->setValue(bar->maximum());
    waitForThumbnails();
    EXPECT_EQ(rendered(), 100);
    view.reset();
}

}  // namespace
}  // namespace brevan
