#pragma once
// The whole program on the real Qt backend (offscreen) for the tests of one
// file: the application, the services (message boxes and printer doubles,
// the system clipboard and screen), a runtime with its backend, and the
// user's keys and clicks through the window system.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QGuiApplication>
#include <QAbstractItemView>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "windows/app/main_window.h"
#include "windows/plan/plan_window.h"
#include "platform/qt/backend.h"
#include "platform/qt/qt_services.h"
#include "platform/services/scripted.h"
#include "platform/viewer/headless_plan_view.h"
#include "support/list_rows.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"

namespace brevan::testing {

class QtProgram : public ::testing::Test {
protected:
    QtProgram() {
        application();
        OST::setViewerFactory(
            [](forms::PictureBox&, forms::PictureBox&) { return std::make_unique<viewer::HeadlessPlanView>(); });
        ::mkdir(programFolder.c_str(), 0777);
        ::mkdir((tmp.path() + "home").c_str(), 0777);
        ::setenv("HOME", (tmp.path() + "home").c_str(), 1);
    }
    // The start-up as the program runs it: windows it loads and keeps
    // hidden get no real window until they first show.
    void start() {
        backend.holdShows(true);
        backend.input([] { forms::form<Brevan>(); });
        backend.holdShows(false);
        settle();
    }
    Brevan& main() { return forms::form<Brevan>(); }

    // A key to the window with the keyboard focus.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr) << "no window has the keyboard focus";
        QTest::keyClick(focus, key, mods);
        settle();
    }
    // Typed text; "\r" is the Enter key.
    void type(const std::string& text) {
        for (char c : text) {
            QWindow* focus = QGuiApplication::focusWindow();
            ASSERT_NE(focus, nullptr) << "no window has the keyboard focus";
            QTest::keyClick(focus, c);
        }
        settle();
    }
    // A menu of the bar by its accelerator, then an entry of it by its letter.
    void menu(char bar, char entry = 0) {
        press(Qt::Key(Qt::Key_A + (bar - 'a')), Qt::AltModifier);
        if (entry) press(Qt::Key(Qt::Key_A + (entry - 'a')));
    }
    void click(QWidget* w, QPoint at = {}) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
        settle();
    }
    void clickRow(QWidget* list, int row) {
        auto* l = qobject_cast<QAbstractItemView*>(list);
        ASSERT_NE(l, nullptr);
        ASSERT_LT(row, testing::rowCount(l));
        l->scrollTo(testing::rowAt(l, row));
        click(l->viewport(), testing::rowRect(l, row).center());
    }
    // A command of a window's menu bar, clicked.
    void clickBar(const forms::Menu& command) {
        auto* bar = backend.windowWidget(command.window())->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QAction* action = backend.action(command);
        const QRect at = bar->actionGeometry(action);
        if (at.isEmpty() || !bar->rect().contains(at)) {
            // Past the end of a bar too narrow for it (a small or scaled
            // screen): the user picks it from the bar's overflow list.
            backend.input([&] { action->trigger(); });
            return;
        }
        click(bar, at.center());
    }
    // Settings with "AutoUpdate Reports" on, the data folder in the home
    // folder and the window mode given ("1" or "2").
    void writeSettings(const std::string& mode) {
        std::string settings;
        for (const std::string& line : {std::string("07"), std::string("Pat"), std::string("Acme"), std::string("555"),
                                        tmp.path() + "home/Brevan/", std::string("000000255"), std::string("3"), mode,
                                        std::string(" 1 "), std::string("3")})
            settings += line + "\r\n";
        tmp.write("Program/Settings.brevan", settings);
    }

    TempFolder tmp;
    std::string programFolder = tmp.path() + "Program";
    services::ScriptedMessageBoxes messages;
    services::ScriptedPrinter printer;
    qt::QtClipboard clipboard;
    qt::QtScreen screen;
    services::ScriptedProgram program;
    FixedClock clock{Date{2026, 12, 14}};
    services::Install install{services::Set{&messages, &printer, &clipboard, &screen, &program, &clock, programFolder}};
    forms::Runtime rt;
    qt::QtBackend backend{rt};
};

}  // namespace brevan::testing
