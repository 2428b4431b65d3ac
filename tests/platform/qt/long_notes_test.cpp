// A multi-line box holding a line as long as a file of one endless line: the
// widget shows each line cut where a list cuts an entry, the control keeps the
// whole text, and what the user does in the widget is done to the whole text,
// the hidden rest of every line kept byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <string>

#include "platform/forms/window.h"
#include "platform/qt/backend.h"
#include "platform/services/scripted.h"
#include "support/qt_application.h"

namespace brevan {
namespace {

using testing::application;
using testing::settle;

class NotesWindow final : public forms::Window {
public:
    NotesWindow() : Window("NotesWindow") {
        move(0, 0, 7200, 5400);
        Notes.move(120, 120, 6000, 3000);
        Notes.setMultiLine(true);
        Notes.setScrollBars(2);
        Notes.onChange = [this] { ++changes; };
    }
    forms::TextBox Notes{*this, "Notes"};
    int changes = 0;
};

class LongNotes : public ::testing::Test {
public:  // the table's edits play the user through the fixture
    LongNotes() { application(); }
    void SetUp() override {
        backend.input([&] { w.show(); });
        settle();
        box = qobject_cast<QPlainTextEdit*>(backend.widget(w.Notes));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        settle();
    }
    void setText(const std::string& text) {
        backend.input([&] { w.Notes.setText(text); });
        settle();
    }
    // The cursor to a place of what the widget shows, as the user's click
    // puts it; with `to`, a selection from there.
    void place(int at, int to = -1) {
        QTextCursor cur = box->textCursor();
        cur.setPosition(at);
        if (to >= 0) cur.setPosition(to, QTextCursor::KeepAnchor);
        box->setTextCursor(cur);
        settle();
    }
    void press(Qt::Key key) {
        QTest::keyClick(box, key, Qt::NoModifier);
        settle();
    }
    void typeChar(char c) {
        QTest::keyClick(box, c);
        settle();
    }
    std::string text() { return w.Notes.text(); }

    services::Doubles doubles;
    forms::Runtime rt;
    qt::QtBackend backend{rt};
    NotesWindow& w = forms::form<NotesWindow>();
    QPlainTextEdit* box = nullptr;
};

const std::string kLong = std::string(std::size_t{10} * 1024 * 1024, 'N') + "END";

TEST_F(LongNotes, ALineOfTenMegabytesIsShownCutAndKeptWhole) {
    const std::string notes = "\r\nfirst\r\n" + kLong + "\r\nlast";
    setText(notes);
    EXPECT_TRUE(text() == notes) << "the control keeps it whole";
    const QString shown = box->toPlainText();
    EXPECT_EQ(shown, "\nfirst\n" + QString(2048, 'N') + "\nlast") << "each line shown as a list shows an entry";

    // Typed at the start of the long line and at the end of the text: the
    // long line's hidden rest stays where it was.
    place(7);
    typeChar('a');
    place(static_cast<int>(box->toPlainText().size()));
    typeChar('z');
    EXPECT_TRUE(text() == "\r\nfirst\r\na" + kLong + "\r\nlastz");
    EXPECT_EQ(w.Notes.selStart(), static_cast<int>(text().size()));
    EXPECT_TRUE(box->toPlainText().endsWith("\nlastz"));
}

TEST_F(LongNotes, EditsAtTheEndOfALineShownCutKeepOrTakeItsRest) {
    const std::string notes = "one\r\n" + kLong + "\r\ntwo";
    constexpr int cut = 4 + 2048;  // where the long line's shown part ends
    struct Case {
        const char* what;
        std::function<void(LongNotes&)> edit;
        std::string expected;
    };
    const Case cases[] = {
        {"typed at the end of what it shows: before its rest",
         [](LongNotes& t) {
             t.place(cut);
             t.typeChar('x');
         },
         "one\r\n" + std::string(2048, 'N') + "x" + kLong.substr(2048) + "\r\ntwo"},
        {"a backspace there: the character before, the rest kept",
         [](LongNotes& t) {
             t.place(cut);
             t.press(Qt::Key_Backspace);
         },
         "one\r\n" + kLong.substr(1) + "\r\ntwo"},
        {"a delete there: the line break after the rest",
         [](LongNotes& t) {
             t.place(cut);
             t.press(Qt::Key_Delete);
         },
         "one\r\n" + kLong + "two"},
        {"a backspace at the start of the next line: the same line break",
         [](LongNotes& t) {
             t.place(cut + 1);
             t.press(Qt::Key_Backspace);
         },
         "one\r\n" + kLong + "two"},
        {"a selection to the end of what it shows, typed over: the rest with it",
         [](LongNotes& t) {
             t.place(4, cut);
             t.typeChar('y');
         },
         "one\r\ny\r\ntwo"},
        {"a selection across its end: the rest with it",
         [](LongNotes& t) {
             t.place(2, cut + 2);
             t.press(Qt::Key_Delete);
         },
         "onwo"},
    };
    for (const Case& c : cases) {
        setText("");
        setText(notes);
        ASSERT_EQ(box->toPlainText().size(), 4 + 2048 + 1 + 3) << c.what;
        c.edit(*this);
        EXPECT_EQ(text().size(), c.expected.size()) << c.what;
        EXPECT_TRUE(text() == c.expected) << c.what;
    }
}

TEST_F(LongNotes, TheSelectionIsCountedInTheWholeText) {
    setText(kLong + "\r\nafter");
    place(2048 + 1, 2048 + 3);  // "af" of the second line
    EXPECT_EQ(w.Notes.selStart(), static_cast<int>(kLong.size()) + 2);
    EXPECT_EQ(w.Notes.selLength(), 2);
    EXPECT_EQ(w.Notes.selText(), "af");
    backend.input([&] {
        w.Notes.setSelStart(static_cast<int>(kLong.size()) + 4);
        w.Notes.setSelLength(3);
    });
    settle();
    EXPECT_EQ(box->textCursor().selectedText(), "ter");
}

}  // namespace
}  // namespace brevan
