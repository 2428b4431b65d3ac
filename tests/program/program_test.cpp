// The whole program on the real Qt backend (offscreen): the start-up shows
// its window, menus run their commands, typed keys reach the boxes, and the
// files come out as a user would find them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "app/brevan.h"
#include "app/docs.h"
#include "app/settings.h"
#include "platform/qt/backend.h"
#include "platform/qt/qt_services.h"
#include "platform/services/scripted.h"
#include "support/temp_folder.h"

namespace brevan {
namespace {

// One QApplication serves the whole test program, made on first use and never deleted. argc and
// argv are static because QApplication keeps references to them while it lives.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_program";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Five passes let events posted while handling earlier events run as well. It is a fixed count,
// not a wait until the queue is empty.
void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class Program : public ::testing::Test {
protected:
    // Members are already built when this body runs. HOME is pointed into the temporary folder
    // before any test calls start(), so files the program keeps under home land in tmp/home.
    Program() {
        app();
        ::mkdir(programFolder.c_str(), 0777);
        ::setenv("HOME", (tmp.path() + "home").c_str(), 1);
        ::mkdir((tmp.path() + "home").c_str(), 0777);
    }
    // The main form is made inside backend.input, then events settle so its window is up before
    // the test looks at it.
    void start() {
        backend.input([] { forms::form<Brevan>(); });
        settle();
    }
    // Each character is sent straight to w as a press and a release. '\r' goes as the Return key;
    // every other character goes as Key_unknown carrying the character as its text.
    void typeInto(QWidget* w, const QString& text) {
        for (QChar c : text) {
            const bool enter = c == '\r';
            QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                            enter ? QString("\r") : QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                              enter ? QString("\r") : QString(c));
            QApplication::sendEvent(w, &release);
        }
        settle();
    }
    Brevan& main() { return forms::form<Brevan>(); }

    // Declaration order matters: tmp exists before programFolder reads its path, and the services,
    // runtime and backend that use them come after and are destroyed first.
    testing::TempFolder tmp;
    std::string programFolder = tmp.path() + "Program";
    services::ScriptedMessageBoxes messages;
    services::ScriptedPrinter printer;
    qt::QtClipboard clipboard;
    qt::QtScreen screen;
    services::ScriptedProgram program;
    // The job numbers expected below depend on this fixed date.
    FixedClock clock{Date{2026, 12, 14}};
    services::Install install{
        services::Set{&messages, &printer, &clipboard, &screen, &program, &clock, programFolder}};
    forms::Runtime rt;
    qt::QtBackend backend{rt};
};

TEST_F(Program, StartsWithTheMainWindowAndCreatesAProject) {
    start();
    QWidget* window = backend.windowWidget(main());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Estimating Beta 1.4");

    backend.action(main().NewProject)->trigger();
    settle();
    auto* name = qobject_cast<QLineEdit*>(backend.widget(main().JobName));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    typeInto(name, "Riverside, Clinic\r");
    EXPECT_EQ(name->text(), "Riverside Clinic") << "the comma is dropped before the widget sees it";
    typeInto(backend.widget(main().BidDate), "Jan 9\r");

    auto* exit = qobject_cast<QPushButton*>(backend.widget(main().Command1));
    ASSERT_NE(exit, nullptr);
    exit->click();
    settle();
    // The files are read only after the exit button's click has been handled and events have
    // settled.
    EXPECT_EQ(tmp.read("home/Brevan/Jobs.lst"), "00-2612001   Riverside Clinic\r\n");
    EXPECT_EQ(tmp.read("home/Brevan/Projects/00-2612001/JobNFO.brevan").substr(0, 43),
              "00-2612001\r\nRiverside Clinic\r\nJan 9\r\n\r\n\r\n\r\n");
    EXPECT_FALSE(backend.widget(main().JobNFOFrame)->isVisible());
}

TEST_F(Program, NotesTakeCtrlEnterAsANewLineAndEnterMovesOn) {
    start();
    backend.action(main().NewProject)->trigger();
    settle();
    QWidget* notes = backend.widget(main().Notes);
    ASSERT_NE(notes, nullptr);
    backend.input([&] { main().Notes.setFocus(); });
    typeInto(notes, "first");
    // Ctrl+Return is sent as a single press, without the release typeInto sends.
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, "\r");
    QApplication::sendEvent(notes, &ctrlEnter);
    typeInto(notes, "second\r");
    // The Ctrl+Enter gave the "\r\n" between the words. The plain Enter after "second" added
    // nothing and moved the focus to JobName.
    EXPECT_EQ(main().Notes.text(), "first\r\nsecond");
    EXPECT_TRUE(main().JobName.hasFocus());
}

TEST_F(Program, TheSettingsSampleLineIsDrawnWhereItsEndsAre) {
    start();
    backend.action(main().Settings1)->trigger();
    settle();
    Settings& s = forms::form<Settings>();
    QWidget* line = backend.widget(s.Line1);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    // Converts twips to pixels at 1440 twips per inch. At 96 DPI perPixel is 15, so the line
    // should be about 2000/15, roughly 133 pixels wide, with its centre near 1080/15 = 72.
    const double perPixel = 1440.0 / line->logicalDpiX();
    EXPECT_NEAR(line->geometry().width(), 2000 / perPixel, 12.0);
    EXPECT_NEAR(line->geometry().center().y(), 1080 / perPixel, 6.0);
}

TEST_F(Program, TheDocumentationShowsATopic) {
    // The topic file is written before start so that it is in place when the documentation form
    // opens it.
    tmp.write("Program/Docs/MissionDocs.brevan", "Brevan prices finishing work.\r\n");
    start();
    backend.action(main().Docs1)->trigger();
    settle();
    Docs& docs = forms::form<Docs>();
    ASSERT_TRUE(backend.windowWidget(docs)->isVisible());
    backend.input([&] { docs.MenuList.userClickItem(0); });
    settle();
    EXPECT_TRUE(backend.widget(docs.DocList)->isVisible());
    // The file's trailing "\r\n" does not appear in the list item.
    EXPECT_EQ(docs.DocList.list(0), "Brevan prices finishing work.");
}

}  // namespace
}  // namespace brevan
