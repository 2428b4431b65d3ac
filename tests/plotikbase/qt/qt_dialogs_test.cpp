// The dialogs on Qt: a client shows each real dialog through the library and
// reads its result back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QPointer>
#include <QEventLoop>
#ifdef PLOTIK_QT_PRINTING
#include <QCheckBox>
#include <QComboBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#endif
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QValidator>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlotikBase.h"
#include "plotik/dialogs.h"
#include "plotik/dispatch.h"
#include "plotik/registry.h"
#include "plotik_qt.h"
#include "registered_library.h"

namespace {

using namespace plotik;

// The Qt backend on a machine of the test's choosing: a screen of a chosen
// density (0: the screen's own) and, when asked, no printer but the PDF file
// that Qt prints to.
class ChosenMachine : public qt::QtBackend {
public:
    // 0 keeps the real screen's density; any other value is answered as the screen's DPI.
    int32_t dpi = 0;
    bool onlyPdf = false;
    int32_t ScreenDpiY() override { return dpi ? dpi : qt::QtBackend::ScreenDpiY(); }
    // With onlyPdf the machine lists no printers, so Qt's print dialog falls back to printing into
    // a PDF file.
    std::vector<win::Printer> Printers() override {
        return onlyPdf ? std::vector<win::Printer>{} : QtBackend::Printers();
    }
    // An empty name stands for no default printer while onlyPdf is set.
    std::u16string DefaultPrinter() override { return onlyPdf ? std::u16string() : QtBackend::DefaultPrinter(); }
};

// Fixture on a registered library. It provides a folder of sample files, a fresh CCommonDialog for
// each test, and the means to act in the real dialog from inside its modal loop.
class QtDialogs : public plotiktest::RegisteredLibrary {
protected:
    void SetUp() override {
        RegisteredLibrary::SetUp();
        // A fatal failure in the base setup stops here, before any file or object is made.
        if (HasFatalFailure()) return;
        // plan.pdf matches the Plans filter and notes.txt does not, so the filter has something to
        // show and something to hide.
        std::filesystem::create_directories(root_ + "/Plans");
        std::ofstream(root_ + "/Plans/plan.pdf") << "%PDF";
        std::ofstream(root_ + "/Plans/notes.txt") << "x";
        dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
    }
    void TearDown() override {
        // The dialog object is released before the base class's TearDown runs.
        dialog_.Reset();
        RegisteredLibrary::TearDown();
    }
    // Once the real dialog is up, does what the user would, then presses OK or Cancel.
    template <class D = QFileDialog>
    void WhenUp(std::function<void(D*)> user) {
        // The timer has no parent. It deletes itself with deleteLater once a visible dialog of
        // type D is found.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, user] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<D*>(w);
                // Only a visible widget of the requested class counts, so hidden leftovers of
                // earlier tests are passed over.
                if (d && d->isVisible()) {
                    // The timer is stopped before user runs. Otherwise user's actions could spin
                    // the loop and let the timer fire and call user again.
                    poll->stop();
                    poll->deleteLater();
                    // PLOTIK_SCREENSHOTS names a folder that gets a picture of each dialog.
                    if (qEnvironmentVariableIsSet("PLOTIK_SCREENSHOTS")) {
                        // A short nested loop lets the dialog fill its lists before the picture is
                        // grabbed.
                        QEventLoop settle;  // the dialog fills its lists first
                        QTimer::singleShot(600, &settle, &QEventLoop::quit);
                        settle.exec();
                        // The picture is named after the dialog's class and its title with spaces
                        // turned into underscores, e.g. QFileDialog-Open_a_plan.png.
                        d->grab().save(QDir(qEnvironmentVariable("PLOTIK_SCREENSHOTS"))
                                           .filePath(d->metaObject()->className() + QString("-") +
                                                     d->windowTitle().replace(' ', '_') + ".png"));
                    }
                    // QPointer turns null if the dialog is deleted, so the late check below never
                    // touches a freed widget.
                    QPointer<D> still(d);
                    user(d);
                    // A dialog the user's action did not close would stop the test: it fails instead.
                    QTimer::singleShot(3000, [still] {
                        if (still && still->isVisible()) {
                            ADD_FAILURE() << "the dialog stayed open";
                            // A message box it put up first, then the dialog.
                            for (QWidget* m = QApplication::activeModalWidget(); m && m != still;
                                 m = QApplication::activeModalWidget()) {
                                ADD_FAILURE() << "above it: " << m->windowTitle().toStdString();
                                m->close();
                            }
                            // Rejecting ends the dialog's modal loop, so the blocked Show call
                            // returns and the test can finish.
                            still->reject();
                        }
                    });
                    return;
                }
            }
        });
        poll->start(20);
    }
    std::u16string U(const std::string& s) { return Utf8ToUtf16(s); }

    // Declared as a member so it exists for the whole test. The tests switch its dpi and onlyPdf
    // between cases.
    ChosenMachine backend_;
    ComPtr<IDispatch> dialog_;
};

TEST_F(QtDialogs, TheRealOpenDialogReturnsTheChosenFile) {
    PutProperty(dialog_.Get(), u"Filter", Variant::String(u"Plans|*.pdf|All files|*"));
    PutProperty(dialog_.Get(), u"InitDir", Variant::String(U(root_ + "/Plans")));
    PutProperty(dialog_.Get(), u"DialogTitle", Variant::String(u"Open a plan"));
    PutProperty(dialog_.Get(), u"HookEvents", Variant::Bool(true));
    std::vector<std::u16string> validated;
    // Records the first argument of each FileValidate event, which the test expects to be the full
    // chosen path.
    ComPtr<IDispatch> sink = MakeEventSink(plotikbase::DIID___CCommonDialog, [&](DISPID id, std::vector<VARIANT*>& a) {
        if (id == plotikbase::dispid::CommonDialogEvent_FileValidate) validated.push_back(Variant(*a[0]).ToString());
    });
    ConnectEvents(dialog_.Get(), plotikbase::DIID___CCommonDialog, sink.Get());
    QString title, filter;
    WhenUp<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        filter = d->selectedNameFilter();
        // The user types the name (the list may still be filling).
        if (auto* name = d->findChild<QLineEdit*>("fileNameEdit"))
            name->setText("plan.pdf");
        else
            d->selectFile(QString::fromStdString(root_ + "/Plans/plan.pdf"));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowOpen").ToBool());
    EXPECT_EQ(title, "Open a plan");
    // The Filter string's pairs become Qt filters: "Plans|*.pdf" turns into "Plans (*.pdf)", and
    // the first pair starts selected.
    EXPECT_EQ(filter, "Plans (*.pdf)");
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FileName").ToString(), U(root_ + "/Plans/plan.pdf"));
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FileTitle").ToString(), u"plan.pdf");
    // root_ + "/Plans/" is root_.size() + 7 characters long, so the offset points at the first
    // letter of plan.pdf.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FileOffset").ToLong(), int32_t(root_.size() + 7));
    // The index is 1-based: the first filter gives 1.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FilterIndex").ToLong(), 1);
    // Exactly one validation was raised, carrying the full path.
    EXPECT_EQ(validated, std::vector<std::u16string>{U(root_ + "/Plans/plan.pdf")});
}

TEST_F(QtDialogs, CancelAndTheHelpButton) {
    PutProperty(dialog_.Get(), u"Flags", Variant::Long(0x10));  // show help
    bool helpShown = false;
    WhenUp<QFileDialog>([&](QFileDialog* d) {
        // plotikHelpButton is the button the library adds to Qt's dialog.
        helpShown = d->findChild<QPushButton*>("plotikHelpButton") != nullptr;
        d->reject();
    });
    EXPECT_FALSE(CallMethod(dialog_.Get(), u"ShowSave").ToBool());
    EXPECT_TRUE(helpShown) << "Qt's dialog gets the help button the flags ask for";
    // After Cancel the file name stays empty.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FileName").ToString(), u"");
}

TEST_F(QtDialogs, TheRealColourDialogKeepsTheObjectsOwnCustomColours) {
    // A one-element VT_I4 vector with lower bound 0 holds the object's single custom colour.
    SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, 1);
    // 0x00336699 is red in the low byte, so the dialog should show it as QColor(0x99, 0x66, 0x33).
    int32_t i0 = 0, mine = 0x00336699;
    SafeArrayPutElement(a, &i0, &mine);
    PutProperty(dialog_.Get(), u"CustomColors", Variant::Array(a, VT_I4));
    // 0x000000FF has red 255 and nothing else, which the started colour must match.
    PutProperty(dialog_.Get(), u"Color", Variant::Long(0x000000FF));
    PutProperty(dialog_.Get(), u"Flags", Variant::Long(1));
    // A custom colour the program itself set earlier. The dialog must show the object's colours
    // instead, then give this one back.
    QColorDialog::setCustomColor(0, QColor(1, 2, 3));  // the program's own
    QColor started, custom0;
    WhenUp<QColorDialog>([&](QColorDialog* d) {
        started = d->currentColor();
        custom0 = QColorDialog::customColor(0);
        // The user's new custom colour in slot 1 must come back as element 1 of the object's
        // array, 0x00302010.
        QColorDialog::setCustomColor(1, QColor(0x10, 0x20, 0x30));  // the user adds one
        d->setCurrentColor(QColor(0x11, 0x22, 0x33));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowColor").ToBool());
    EXPECT_EQ(started, QColor(255, 0, 0));
    EXPECT_EQ(custom0, QColor(0x99, 0x66, 0x33)) << "the dialog shows the object's custom colours";
    // The chosen QColor(0x11, 0x22, 0x33) comes back with red in the low byte: 0x00332211.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"Color").ToLong(), 0x00332211);
    Variant colors = GetProperty(dialog_.Get(), u"CustomColors");
    int32_t k = 1, c1 = 0;
    SafeArrayGetElement(colors.parray, &k, &c1);
    EXPECT_EQ(c1, 0x00302010) << "the new custom colour is the object's";
    EXPECT_EQ(QColorDialog::customColor(0), QColor(1, 2, 3)) << "the program's own are back";
}

TEST_F(QtDialogs, TheRealFontDialogTakesTenthsOfAPoint) {
    PutProperty(dialog_.Get(), u"FontSize", Variant::Single(12));
    bool sized = false;
    WhenUp<QFontDialog>([&](QFontDialog* d) {
        QFont f = d->currentFont();
        f.setItalic(true);
        d->setCurrentFont(f);
        // The size box is found by its QDoubleValidator, which is what lets it take a value such
        // as 10.5.
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (e->validator() && e->validator()->inherits("QDoubleValidator")) {
                e->setText("10.5");
                sized = true;
            }
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowFont").ToBool());
    ASSERT_TRUE(sized) << "the size box takes tenths";
    EXPECT_FLOAT_EQ(float(GetProperty(dialog_.Get(), u"FontSize").ToDouble()), 10.5f);
    EXPECT_TRUE(GetProperty(dialog_.Get(), u"FontItalic").ToBool());
    EXPECT_FALSE(GetProperty(dialog_.Get(), u"fontName").ToString().empty());
}

TEST_F(QtDialogs, TheRealFontDialogOpensAtWholePointsAndOkWritesThemBack) {
    struct Start {
        float size;      // 0: the new object's own 8
        int32_t points;  // what the dialog shows
    };
    for (int32_t dpi : {72, 96, 120}) {
        backend_.dpi = dpi;
        // The table takes halves to the even neighbour: 8.5 shows 8 and 9.5 shows 10, at each of
        // the three densities.
        for (const Start& st : {Start{0, 8}, Start{8.5f, 8}, Start{9.5f, 10}, Start{10, 10}}) {
            SCOPED_TRACE(testing::Message() << st.size << " points at " << dpi << " dpi");
            // A new object for each case, so no size from the case before carries over.
            dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
            if (st.size != 0) PutProperty(dialog_.Get(), u"FontSize", Variant::Single(st.size));
            QString typed;
            double shown = 0;
            WhenUp<QFontDialog>([&](QFontDialog* d) {
                shown = d->currentFont().pointSizeF();
                for (QLineEdit* e : d->findChildren<QLineEdit*>())
                    if (e->validator() && e->validator()->inherits("QDoubleValidator")) typed = e->text();
                static_cast<QDialog*>(d)->accept();  // OK without a change
            });
            EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowFont").ToBool());
            EXPECT_EQ(shown, double(st.points));
            EXPECT_EQ(typed, QString::number(st.points));
            // OK with nothing changed writes the shown whole size back. For example, 9.5 comes
            // back as 10.
            EXPECT_FLOAT_EQ(float(GetProperty(dialog_.Get(), u"FontSize").ToDouble()), float(st.points));
        }
    }
}

TEST_F(QtDialogs, WithLimitSizeTheRealFontDialogOffersAndTakesOnlyTheSizesInTheRange) {
    PutProperty(dialog_.Get(), u"Flags", Variant::Long(plotikbase::CdlCFLimitSize));
    PutProperty(dialog_.Get(), u"Min", Variant::Long(12));
    PutProperty(dialog_.Get(), u"Max", Variant::Long(20));
    PutProperty(dialog_.Get(), u"FontSize", Variant::Single(16));
    // Sends a left press and then a release at the point synchronously. The press lists the left
    // button as held; the release lists none.
    auto click = [](QWidget* w, QPoint at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    };
    auto type = [](QWidget* w, const QString& text) {
        for (QChar ch : text)
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                // Maps a digit character onto Qt::Key_0 to Qt::Key_9, so only digit text can be
                // typed this way.
                QKeyEvent e(t, Qt::Key_0 + (ch.unicode() - u'0'), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(w, &e);
            }
    };
    // The message boxes that come up, each read and answered with its OK.
    QStringList messages;
    // Polls every 20 ms for a modal message box, records its text and clicks its OK. Because it
    // runs from nested event loops too, a box raised during a click inside the dialog is answered
    // before that click returns.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            // A box without an OK button is closed instead, so the dialog is never left blocked.
            if (ok)
                click(ok, ok->rect().center());
            else
                box->close();
        }
    });
    answer.start();

    QStringList listed, offered;
    std::vector<std::pair<std::string, bool>>
        refused;  // a typed size, and whether the dialog stayed open with a message
    bool chosen = false;
    WhenUp<QFontDialog>([&](QFontDialog* d) {
        QLineEdit* size = nullptr;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (e->validator() && e->validator()->inherits("QDoubleValidator")) size = e;
        // The size list: the list of whole numbers (the others list names).
        QListView* sizes = nullptr;
        // The size list is the one whose rows all parse as integers. A name list fails at its
        // first row, and the rowCount check keeps an empty list from passing.
        for (QListView* list : d->findChildren<QListView*>()) {
            bool numbers = list->model()->rowCount() > 0;
            for (int row = 0; row < list->model()->rowCount() && numbers; ++row)
                list->model()->index(row, 0).data().toString().toInt(&numbers);
            if (numbers) sizes = list;
        }
        auto* buttons = d->findChild<QDialogButtonBox*>();
        QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        // If any of the three widgets is missing, the dialog is rejected so ShowFont returns and
        // the later assertions report what was not found.
        if (!size || !sizes || !ok) {
            d->reject();
            return;
        }
        for (int row = 0; row < sizes->model()->rowCount(); ++row) {
            const QString text = sizes->model()->index(row, 0).data().toString();
            listed << text;
            // Hidden rows are the sizes outside the range, so offered holds only the visible ones.
            if (!sizes->isRowHidden(row)) offered << text;
        }
        for (const QString& typed : {QString("8"), QString("30")}) {
            // A typed size counts as refused when, after OK, the dialog is still shown and exactly
            // one new message was recorded.
            const qsizetype before = messages.size();
            size->setFocus();
            size->selectAll();
            type(size, typed);
            click(ok, ok->rect().center());
            // The size box still holds the refused text, which is recorded as typed.
            refused.emplace_back(size->text().toStdString(), d->isVisible() && messages.size() == before + 1);
        }
        // The user picks 14 from the list and presses OK.
        for (int row = 0; row < sizes->model()->rowCount(); ++row) {
            const QModelIndex index = sizes->model()->index(row, 0);
            if (index.data().toString() != "14" || sizes->isRowHidden(row)) continue;
            sizes->scrollTo(index);
            // Clicking the row of 14 should put 14 into the size box, which chosen records.
            click(sizes->viewport(), sizes->visualRect(index).center());
            chosen = size->text() == "14";
        }
        // With 14 in range, this OK closes the dialog and lets ShowFont return.
        click(ok, ok->rect().center());
    });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowFont").ToBool());
    answer.stop();

    ASSERT_FALSE(listed.isEmpty()) << "the dialog has a size list";
    // A listed 8 shows that the font offered sizes outside 12 to 20 that needed hiding.
    EXPECT_TRUE(listed.contains("8")) << "the font has sizes outside the range";
    QStringList within;
    // The expected list is derived from what the font listed, so the test does not depend on which
    // sizes a font has.
    for (const QString& s : listed)
        if (s.toInt() >= 12 && s.toInt() <= 20) within << s;
    EXPECT_EQ(offered.join(' ').toStdString(), within.join(' ').toStdString())
        << "only the sizes from 12 to 20 are offered";
    EXPECT_TRUE(offered.contains("14"));
    EXPECT_EQ(refused, (std::vector<std::pair<std::string, bool>>{{"8", true}, {"30", true}}))
        << "a typed size outside is refused and the dialog stays open";
    ASSERT_EQ(messages.size(), 2);
    // The first message must name both limits of the range.
    EXPECT_TRUE(messages[0].contains("12") && messages[0].contains("20")) << messages[0].toStdString();
    EXPECT_TRUE(chosen) << "14 picked from the list";
    EXPECT_FLOAT_EQ(float(GetProperty(dialog_.Get(), u"FontSize").ToDouble()), 14.0f);
}

TEST_F(QtDialogs, WithLimitSizeAMaximumBelowTheMinimumFailsAsBefore) {
    PutProperty(dialog_.Get(), u"Flags", Variant::Long(plotikbase::CdlCFLimitSize));
    PutProperty(dialog_.Get(), u"Min", Variant::Long(20));
    PutProperty(dialog_.Get(), u"Max", Variant::Long(12));
    try {
        CallMethod(dialog_.Get(), u"ShowFont");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number, 24573);
    }
    // No font dialog may be left visible after the error.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QFontDialog*>(w) && w->isVisible());
}

TEST_F(QtDialogs, TheRealFontDialogKeepsTheRecordsFamilyAndStyle) {
    if (!QFontDatabase::hasFamily("DejaVu Sans") || !QFontDatabase::hasFamily("DejaVu Serif"))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    struct Case {
        const char16_t* family;
        int32_t weight;
        bool italic;
        QString style;  // what the dialog selects
    };
    // Each row gives the family, weight and italic set on the object, and the style name the
    // dialog must select. For example, DejaVu Sans at 700 and italic selects "Bold Oblique".
    std::vector<Case> cases = {{u"DejaVu Sans", 400, false, "Book"},
                               {u"DejaVu Serif", 400, false, "Book"},
                               {u"DejaVu Sans", 700, true, "Bold Oblique"},
                               {u"DejaVu Serif", 400, true, "Italic"},
                               {u"DejaVu Sans", 700, false, "Bold"}};
    // A family that the system has from more than one foundry.
    if (QFontDatabase::hasFamily("Nimbus Sans")) cases.push_back({u"Nimbus Sans", 400, false, "Regular"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromStdU16String(c.family).toStdString() << " " << c.weight
                                        << (c.italic ? " italic" : ""));
        dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
        PutProperty(dialog_.Get(), u"fontName", Variant::String(c.family));
        PutProperty(dialog_.Get(), u"FontWeight", Variant::Long(c.weight));
        PutProperty(dialog_.Get(), u"FontItalic", Variant::Bool(c.italic));
        QString style;
        WhenUp<QFontDialog>([&](QFontDialog* d) {
            style = d->currentFont().styleName();
            static_cast<QDialog*>(d)->accept();  // OK without a change
        });
        EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowFont").ToBool());
        EXPECT_EQ(style.toStdString(), c.style.toStdString());
        // Qt may name a family with its foundry added, but the object must get back the plain
        // family name.
        EXPECT_EQ(GetProperty(dialog_.Get(), u"fontName").ToString(), c.family) << "without the foundry";
        EXPECT_EQ(GetProperty(dialog_.Get(), u"FontItalic").ToBool(), c.italic);
        EXPECT_EQ(GetProperty(dialog_.Get(), u"FontWeight").ToLong(), c.weight);
    }
}

TEST_F(QtDialogs, EveryWayOfClosingTheFindDialogEndsItAlike) {
    // A shown and active owner window, which the modeless dialog is opened for.
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QApplication::setActiveWindow(&owner);
    if (QApplication::activeWindow() != &owner) GTEST_SKIP() << "the platform activates no window";
    struct Way {
        const char* name;
        std::function<void(QWidget*)> close;
    };
    const Way ways[] = {
        {"Escape",
         [](QWidget* d) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             // Escape goes to the focused child when there is one, as a real key press would.
             QApplication::sendEvent(d->focusWidget() ? d->focusWidget() : d, &press);
         }},
        {"Cancel", [](QWidget* d) { d->findChild<QPushButton*>("cancel")->click(); }},
        {"the title bar", [](QWidget* d) { d->close(); }},
    };
    for (const Way& way : ways) {
        for (const char16_t* show : {u"ShowFind", u"ShowReplace"}) {
            SCOPED_TRACE(testing::Message() << way.name << " in " << QString::fromStdU16String(show).toStdString());
            // The modeless dialog returns at once with its window handle as a Long.
            win::HWND h = CallMethod(dialog_.Get(), show).ToLong();
            ASSERT_NE(h, 0);
            // A QPointer, so the checks below see when the dialog is deleted.
            QPointer<QWidget> d = backend_.Widget(h);
            ASSERT_TRUE(d && d->isVisible());
            d->activateWindow();
            way.close(d);
            EXPECT_TRUE(!d || !d->isVisible()) << "off the screen";
            EXPECT_FALSE(win::IsWindow(h)) << "the window is gone";
            // Runs the pending deleteLater calls, after which the QPointer must be null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(d.isNull());
            // No modeless dialog may stay registered once the dialog is closed and deleted.
            EXPECT_EQ(win::HookCount(), 0u) << "no modeless dialog is left registered";
        }
    }
    // The object no longer holds a dialog: a new one opens.
    win::HWND h = CallMethod(dialog_.Get(), u"ShowFind").ToLong();
    EXPECT_NE(h, 0);
    QPointer<QWidget> last = backend_.Widget(h);
    // The last dialog is closed so that no modeless window outlives the test.
    if (last) last->findChild<QPushButton*>("cancel")->click();
}

TEST_F(QtDialogs, TheFindDialogIsModelessAndReportsItsButtons) {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QApplication::setActiveWindow(&owner);
    if (QApplication::activeWindow() != &owner) GTEST_SKIP() << "the platform activates no window";
    std::vector<DISPID> events;
    ComPtr<IDispatch> sink = MakeEventSink(plotikbase::DIID___CCommonDialog,
                                           [&](DISPID id, std::vector<VARIANT*>&) { events.push_back(id); });
    ConnectEvents(dialog_.Get(), plotikbase::DIID___CCommonDialog, sink.Get());
    PutProperty(dialog_.Get(), u"FindWhat", Variant::String(u"wall"));
    win::HWND h = CallMethod(dialog_.Get(), u"ShowReplace").ToLong();  // returns at once: modeless
    ASSERT_NE(h, 0);
    QWidget* dialog = backend_.Widget(h);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    if (qEnvironmentVariableIsSet("PLOTIK_SCREENSHOTS")) {
        QEventLoop settle;
        QTimer::singleShot(600, &settle, &QEventLoop::quit);
        settle.exec();
        dialog->grab().save(QDir(qEnvironmentVariable("PLOTIK_SCREENSHOTS")).filePath("ReplaceDialog.png"));
    }
    auto* find = dialog->findChild<QLineEdit*>("findWhat");
    auto* with = dialog->findChild<QLineEdit*>("replaceWith");
    ASSERT_TRUE(find && with);
    // The dialog starts with the object's FindWhat.
    EXPECT_EQ(find->text(), "wall");
    find->setText("ceiling");
    with->setText("floor");
    // The click raises ReplaceAll synchronously, and it is the only event recorded. By the time it
    // returns, the object holds both edited texts.
    dialog->findChild<QPushButton*>("replaceAll")->click();
    EXPECT_EQ(events, std::vector<DISPID>{plotikbase::dispid::CommonDialogEvent_ReplaceAll});
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FindWhat").ToString(), u"ceiling");
    EXPECT_EQ(GetProperty(dialog_.Get(), u"ReplaceWith").ToString(), u"floor");
    // While one find or replace dialog is open, another Show answers 0.
    EXPECT_EQ(CallMethod(dialog_.Get(), u"ShowFind").ToLong(), 0) << "one at a time";

    dialog->findChild<QPushButton*>("cancel")->click();
    EXPECT_FALSE(win::IsWindow(h));
    // The deferred deletion must run before the object can open a new dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(CallMethod(dialog_.Get(), u"ShowFind").ToLong(), 0) << "closed: a new one opens";
}

TEST_F(QtDialogs, TheRealFolderBrowserReturnsTheChosenFolder) {
    std::filesystem::create_directories(root_ + "/Plans/Old");
    PutProperty(dialog_.Get(), u"InitDir", Variant::String(U(root_ + "/Plans")));
    QString startedIn;
    WhenUp<QFileDialog>([&](QFileDialog* d) {
        startedIn = d->directory().absolutePath();
        // The user opens Old, so the dialog's directory becomes the chosen folder.
        d->setDirectory(QString::fromStdString(root_ + "/Plans/Old"));  // the user opens the folder
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowFolderBrowser").ToBool());
    EXPECT_EQ(startedIn.toStdString(), root_ + "/Plans") << "InitDir is selected";
    // The chosen folder comes back with a trailing slash and no file title.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FileName").ToString(), U(root_ + "/Plans/Old/"));
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FileTitle").ToString(), u"");
}

#ifdef PLOTIK_QT_PRINTING
TEST_F(QtDialogs, TheRealPrintDialogReturnsThePageRange) {
    PutProperty(dialog_.Get(), u"Min", Variant::Long(1));
    PutProperty(dialog_.Get(), u"Max", Variant::Long(40));
    PutProperty(dialog_.Get(), u"FromPage", Variant::Long(3));
    PutProperty(dialog_.Get(), u"ToPage", Variant::Long(9));
    PutProperty(dialog_.Get(), u"Flags", Variant::Long(0x2));  // page numbers
    int shownFrom = 0;
    WhenUp<QPrintDialog>([&](QPrintDialog* d) {
        // The printer starts at the object's FromPage of 3, read before the user changes anything.
        shownFrom = d->printer()->fromPage();
        // The user types the range into the dialog's boxes.
        auto* from = d->findChild<QSpinBox*>("from");
        auto* to = d->findChild<QSpinBox*>("to");
        if (!from || !to) {
            ADD_FAILURE() << "no page range boxes";
            d->reject();
            return;
        }
        to->setValue(7);
        from->setValue(5);
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowPrinter").ToBool());
    EXPECT_EQ(shownFrom, 3);
    EXPECT_EQ(GetProperty(dialog_.Get(), u"FromPage").ToLong(), 5);
    EXPECT_EQ(GetProperty(dialog_.Get(), u"ToPage").ToLong(), 7);
}

// What a user does in the print and page-setup dialogs: clicks and key presses,
// each key pressed and released.
QAbstractButton* ButtonNamed(QWidget* dialog, const char* name) {
    // A missing button is reported but null is returned; Click ignores null, so the test can go
    // on.
    auto* b = dialog->findChild<QAbstractButton*>(name);
    if (!b) ADD_FAILURE() << "no button " << name;
    return b;
}
// Clicks a button where it takes clicks: a radio button or check box on its
// mark and label (its widget may be wider), any other in its middle.
void Click(QAbstractButton* button) {
    if (!button) return;
    EXPECT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString() << " can be clicked";
    QStyleOptionButton option;
    option.initFrom(button);
    QPoint spot = button->rect().center();
    // QTest::mouseClick below presses and releases at the chosen spot.
    if (qobject_cast<QRadioButton*>(button))
        spot = button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, button).center();
    else if (qobject_cast<QCheckBox*>(button))
        spot = button->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, button).center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, spot);
}
// The button of the dialog's row that takes the dialog (Print, OK).
QAbstractButton* AcceptButton(QWidget* dialog) {
    // Returns the first button with the accept role across all of the dialog's button boxes.
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b;
    ADD_FAILURE() << "no button that takes the dialog";
    return nullptr;
}
// The print dialog shows its range and copies behind its Options button.
void ShowOptions(QWidget* dialog) {
    // The Options button is found by its text.
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (b->text().contains("Options")) {
                Click(b);
                return;
            }
    ADD_FAILURE() << "no Options button";
}
// Clicks into a box, selects what it holds and types the text over it.
void TypeInto(QWidget* box, const QString& text) {
    if (!box) return;
    QTest::mouseClick(box, Qt::LeftButton);
    // Ctrl+A selects the box's contents, so the typed text replaces them.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}
// With no printer the dialog prints to a PDF file: the user names a new one.
void NameTheFile(QWidget* dialog, const std::string& path) {
    auto* file = dialog->findChild<QLineEdit*>("filename");
    // ASSERT here ends only this helper. The caller carries on, and the test is marked failed.
    ASSERT_NE(file, nullptr);
    TypeInto(file, QString::fromStdString(path));
}

TEST_F(QtDialogs, TheRealPrintDialogReturnsTheRangeAndCollationAsChosen) {
    // With no printer, Qt's dialog prints to a PDF file, which keeps the dialog's widgets the same
    // on any machine.
    backend_.onlyPdf = true;
    enum Pick { All, Pages, Selection, CurrentPage };
    struct Case {
        const char* name;
        int32_t flags;  // given
        Pick pick;
        bool collate;
        int32_t chosen;  // the range, collation and help bits that come back
    };
    // For example, the first case starts with no flags, picks pages and keeps collation, so it
    // expects 0x2 | 0x10 back.
    const Case cases[] = {
        {"pages 2 to 3, collated", 0, Pages, true, 0x2 | 0x10},
        {"all pages after pages and collation", 0x800 | 0x2 | 0x10, All, false, 0x800},
        {"the selection", 0x10, Selection, true, 0x1 | 0x10},
        {"the current page", 0x400000, CurrentPage, false, 0x400000},
    };
    // The mask keeps only range, collate and help bits. The PDF bit 0x20 is checked apart.
    constexpr int32_t kRangeCollateHelp = 0x1 | 0x2 | 0x10 | 0x800 | 0x400000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
        PutProperty(dialog_.Get(), u"Min", Variant::Long(1));
        PutProperty(dialog_.Get(), u"Max", Variant::Long(9));
        PutProperty(dialog_.Get(), u"FromPage", Variant::Long(1));
        PutProperty(dialog_.Get(), u"ToPage", Variant::Long(1));
        PutProperty(dialog_.Get(), u"Flags", Variant::Long(c.flags));
        bool collateShown = false;
        WhenUp<QPrintDialog>([&](QPrintDialog* d) {
            // The file is named first, so that accepting the dialog does not stop on the file
            // name.
            NameTheFile(d, root_ + "/printed.pdf");
            // The range and collate controls appear only behind Options.
            ShowOptions(d);
            auto* collate = d->findChild<QCheckBox*>("collate");
            ASSERT_NE(collate, nullptr);
            // Read before any change, to check that the dialog starts as the flags say.
            collateShown = collate->isChecked();
            switch (c.pick) {
                case All:
                    Click(ButtonNamed(d, "printAll"));
                    break;
                case Pages:
                    Click(ButtonNamed(d, "printRange"));
                    TypeInto(d->findChild<QSpinBox*>("to"), "3");
                    TypeInto(d->findChild<QSpinBox*>("from"), "2");
                    break;
                case Selection:
                    Click(ButtonNamed(d, "printSelection"));
                    break;
                case CurrentPage:
                    Click(ButtonNamed(d, "printCurrentPage"));
                    break;
            }
            // A click toggles the box, so it is clicked only when its state differs from the
            // wanted one.
            if (collate->isChecked() != c.collate) Click(collate);
            Click(AcceptButton(d));
        });
        EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowPrinter").ToBool());
        EXPECT_EQ(collateShown, bool(c.flags & 0x10)) << "the dialog starts collated as the flags say";
        const int32_t flags = GetProperty(dialog_.Get(), u"Flags").ToLong();
        EXPECT_EQ(flags & kRangeCollateHelp, c.chosen) << std::hex << flags;
        EXPECT_TRUE(flags & 0x20) << "Qt prints to a PDF file when there is no printer";
        if (c.pick == Pages) {
            EXPECT_EQ(GetProperty(dialog_.Get(), u"FromPage").ToLong(), 2);
            EXPECT_EQ(GetProperty(dialog_.Get(), u"ToPage").ToLong(), 3);
        }
    }
}

TEST_F(QtDialogs, ThePrintAndPageSetupDialogsShowTheHelpButtonTheFlagsAskFor) {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QApplication::setActiveWindow(&owner);
    if (QApplication::activeWindow() != &owner) GTEST_SKIP() << "the platform activates no window";
    std::vector<int32_t> helped;  // the Action of each Help event
    ComPtr<IDispatch> sink = MakeEventSink(plotikbase::DIID___CCommonDialog, [&](DISPID id, std::vector<VARIANT*>& a) {
        if (id != plotikbase::dispid::CommonDialogEvent_Help) return;
        // The second element holds the Action. Setting the first marks the event handled.
        helped.push_back(Variant(*a[1]).ToLong());
        *a[0]->pboolVal = VARIANT_TRUE;  // handled: no help engine
    });
    ConnectEvents(dialog_.Get(), plotikbase::DIID___CCommonDialog, sink.Get());
    struct Case {
        const char16_t* show;
        int32_t flags;
        int32_t action;  // 0: no Help button
    };
    // The extended dialog's help would have no road to the client: it gets no button.
    for (const Case& c : {Case{u"ShowPrinter", 0x800, 5}, Case{u"ShowPageSetup", 0x800, 7}, Case{u"ShowPrinter", 0, 0},
                          Case{u"ShowPageSetup", 0, 0}, Case{u"ShowPrinterEx", 0x800, 0}}) {
        SCOPED_TRACE(testing::Message() << QString::fromStdU16String(c.show).toStdString() << " flags " << c.flags);
        helped.clear();
        QApplication::setActiveWindow(&owner);  // the owner of the dialog, as it was before the last one
        PutProperty(dialog_.Get(), u"Flags", Variant::Long(c.flags));
        bool shown = false;
        // Takes QDialog*, so the same lambda serves WhenUp for both print and page-setup dialogs.
        auto user = [&](QDialog* d) {
            auto* help = d->findChild<QPushButton*>("plotikHelpButton");
            shown = help && help->isVisible();
            // The sink answers the Help event synchronously during this click.
            if (shown) Click(help);
            EXPECT_TRUE(d->isVisible()) << "help leaves the dialog open";
            d->reject();
        };
        // c.show is a pointer, so it is compared as a u16string by content.
        if (c.show == std::u16string(u"ShowPageSetup"))
            WhenUp<QPageSetupDialog>(user);
        else
            WhenUp<QPrintDialog>(user);
        // The user rejects the dialog, so Show returns false.
        EXPECT_FALSE(CallMethod(dialog_.Get(), c.show).ToBool()) << "cancelled";
        EXPECT_EQ(shown, c.action != 0);
        // Exactly one Help event with the case's action, or none when the case has no button.
        EXPECT_EQ(helped, c.action ? std::vector<int32_t>{c.action} : std::vector<int32_t>{});
    }
}

TEST_F(QtDialogs, WithOnlyThePdfPrinterTheChoicesComeBack) {
    backend_.onlyPdf = true;
    // Page setup: landscape on A5.
    WhenUp<QPageSetupDialog>([&](QPageSetupDialog* d) {
        Click(ButtonNamed(d, "landscape"));
        auto* paper = d->findChild<QComboBox*>("pageSizeCombo");
        ASSERT_NE(paper, nullptr);
        // Opening the combo's popup and closing it with Escape leaves the combo focused, so the
        // typed keys pick A5 through its keyboard search.
        QTest::mouseClick(paper, Qt::LeftButton);
        if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClicks(paper, "A5");
        EXPECT_EQ(paper->currentText(), "A5");
        Click(AcceptButton(d));
    });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowPageSetup").ToBool());
    // Orientation 2 is the landscape the user clicked.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"Orientation").ToLong(), 2);
    // PaperSize 11 is A5, the same mapping the round-trip test uses.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"PaperSize").ToLong(), 11);

    // Print: two copies shown, three typed.
    PutProperty(dialog_.Get(), u"Copies", Variant::Long(2));
    int shownCopies = 0;
    WhenUp<QPrintDialog>([&](QPrintDialog* d) {
        NameTheFile(d, root_ + "/printed.pdf");
        ShowOptions(d);
        auto* copies = d->findChild<QSpinBox*>("copies");
        ASSERT_NE(copies, nullptr);
        shownCopies = copies->value();
        // Overtypes the shown 2 with 3.
        TypeInto(copies, "3");
        Click(AcceptButton(d));
    });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowPrinter").ToBool());
    EXPECT_EQ(shownCopies, 2);
    EXPECT_EQ(GetProperty(dialog_.Get(), u"Copies").ToLong(), 3);
}

TEST_F(QtDialogs, TheRealPageSetupDialogReturnsTheMargins) {
    PutProperty(dialog_.Get(), u"Flags", Variant::Long(0x2 | 0x4));  // margins, in thousandths of an inch
    PutProperty(dialog_.Get(), u"PageLeftMargin", Variant::Long(750));
    PutProperty(dialog_.Get(), u"PageTopMargin", Variant::Long(500));
    // OK with nothing changed must give the same margins back.
    WhenUp<QPageSetupDialog>([&](QPageSetupDialog* d) { static_cast<QDialog*>(d)->accept(); });
    EXPECT_TRUE(CallMethod(dialog_.Get(), u"ShowPageSetup").ToBool());
    EXPECT_EQ(GetProperty(dialog_.Get(), u"PageLeftMargin").ToLong(), 750);
    EXPECT_EQ(GetProperty(dialog_.Get(), u"PageTopMargin").ToLong(), 500);
}

// Each printer dialog starts from what the client set; OK with nothing changed
// gives the same values back.
TEST_F(QtDialogs, ThePrinterDialogsStartFromTheClientsValuesAndOkGivesThemBack) {
    backend_.onlyPdf = true;
    struct Setting {
        const char16_t* property;
        int32_t value;
    };
    struct Case {
        const char* name;
        const char16_t* show;
        std::vector<Setting> set;  // in this order; each comes back unchanged
        int32_t flagBits;          // the range and collate bits given and given back
    };
    // Orientation 2 and PaperSize 1 make the dialog start in landscape on Letter, by the mapping
    // below.
    const std::vector<Setting> printing = {{u"Orientation", 2}, {u"PaperSize", 1}, {u"Copies", 3}, {u"Min", 1},
                                           {u"Max", 9},         {u"FromPage", 2},  {u"ToPage", 5}};
    std::vector<Setting> unnamedPaper = printing;
    unnamedPaper[1] = {u"PaperSize", 2};  // a size Qt has no name for: shown as its nearest
    const Case cases[] = {
        {"page setup, inches",
         u"ShowPageSetup",
         {{u"Orientation", 2},
          {u"PaperSize", 1},
          {u"PageLeftMargin", 750},
          {u"PageTopMargin", 500},
          {u"PageRightMargin", 1000},
          {u"PageBottomMargin", 1250}},
         0x4},
        {"page setup, millimetres",
         u"ShowPageSetup",
         {{u"Orientation", 1},
          {u"PaperSize", 11},
          {u"PageLeftMargin", 1900},
          {u"PageTopMargin", 2500},
          {u"PageRightMargin", 1000},
          {u"PageBottomMargin", 1250}},
         0},
        {"print all, collated", u"ShowPrinter", printing, 0x10},
        {"print pages 2 to 5", u"ShowPrinter", printing, 0x2},
        {"print, a paper size of no name", u"ShowPrinter", unnamedPaper, 0},
        {"extended print all", u"ShowPrinterEx", printing, 0x10},
        {"extended print pages 2 to 5", u"ShowPrinterEx", printing, 0x2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
        const bool pageSetup = std::u16string(c.show) == u"ShowPageSetup";
        // Page setup always gets 0x2, the margins bit of the margins test. flagBits adds 0x4 only
        // in the inches case.
        PutProperty(dialog_.Get(), u"Flags", Variant::Long(c.flagBits | (pageSetup ? 0x2 : 0)));
        for (const Setting& s : c.set) PutProperty(dialog_.Get(), s.property, Variant::Long(s.value));
        bool landscapeShown = false;
        QPageSize::PageSizeId paperShown = QPageSize::Custom;
        // Records the orientation and paper the dialog started with, before OK is pressed.
        auto look = [&](QWidget* d, QPrinter* printer) {
            landscapeShown = printer->pageLayout().orientation() == QPageLayout::Landscape;
            paperShown = printer->pageLayout().pageSize().id();
            (void)d;
        };
        if (pageSetup) {
            WhenUp<QPageSetupDialog>([&](QPageSetupDialog* d) {
                look(d, d->printer());
                Click(AcceptButton(d));
            });
        } else {
            WhenUp<QPrintDialog>([&](QPrintDialog* d) {
                look(d, d->printer());
                NameTheFile(d, root_ + "/printed.pdf");  // with no printer Qt prints to a file
                Click(AcceptButton(d));
            });
        }
        // Any nonzero answer counts as OK.
        EXPECT_NE(CallMethod(dialog_.Get(), c.show).ToLong(), 0) << "OK";
        EXPECT_EQ(landscapeShown, c.set[0].value == 2) << "the dialog starts in the client's orientation";
        // 1 maps to Letter, 11 to A5 and anything else to A4. For example, the unnamed size 2 must
        // start on A4 yet still come back as 2.
        const QPageSize::PageSizeId paperGiven = c.set[1].value == 1    ? QPageSize::Letter
                                                 : c.set[1].value == 11 ? QPageSize::A5
                                                                        : QPageSize::A4;
        EXPECT_EQ(paperShown, paperGiven) << "the dialog starts on the client's paper";
        for (const Setting& s : c.set) {
            SCOPED_TRACE(QString::fromStdU16String(s.property).toStdString());
            EXPECT_EQ(GetProperty(dialog_.Get(), s.property).ToLong(), s.value);
        }
        // The bits compared for printing. The PDF bit 0x20 and the help bits are left out.
        constexpr int32_t kRangeAndCollate = 0x1 | 0x2 | 0x10 | 0x400000;
        // For page setup the flags are not compared.
        if (!pageSetup) {
            EXPECT_EQ(GetProperty(dialog_.Get(), u"Flags").ToLong() & kRangeAndCollate, c.flagBits);
        }
    }
}
#endif

}  // namespace
