// The whole program on the real Qt backend (offscreen), used as a user uses
// it: keys go through the window system to the focused widget, menus open by
// their accelerators, clicks land on widgets, and where a frame or a list
// shows or hides, the test looks at what the window has drawn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <chrono>
#include <fstream>
#include <optional>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/last_message.h"
#include "windows/app/main_window.h"
#include "windows/app/docs_window.h"
#include "windows/app/settings_window.h"
#include "windows/pricing/pricing_window.h"
#include "model/reports/project_fixture.h"
#include "model/reports/report_request.h"
#include "model/project/project_document.h"
#include "platform/files/file_lock.h"
#include "windows/reports/report_window.h"
#include "windows/takeoff/estimate_window.h"
#include "windows/takeoff/rfs_window.h"
#include "windows/plan/plan_window.h"
#include "platform/qt/backend.h"
#include "platform/qt/convert.h"
#include "platform/qt/qt_services.h"
#include "platform/services/scripted.h"
#include "platform/viewer/headless_plan_view.h"
#include "support/child_process.h"
#include "support/pdf_words.h"
#include "support/small_pdf.h"
#include "support/temp_folder.h"
#include "support/qt_program.h"
#include "platform/qt/plan_renderer.h"
#include "platform/qt/plan_viewer.h"
#include "platform/viewer/plan_document.h"

using brevan::testing::lastMessage;

namespace brevan {
namespace {

using testing::settle;

// The device pixels of w's window that w alone decides: those inside w
// less its outermost pixel all round. On a scaled screen w may begin and end
// partway through a device pixel, and its frame line, one device pixel thin,
// leaves the rest of its outermost pixel to what lies under w.
QRect devicePixelsOf(QWidget* w) {
    const qreal ratio = w->window()->devicePixelRatioF();
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    const QPoint from(static_cast<int>(std::ceil((at.x() + 1) * ratio)),
                      static_cast<int>(std::ceil((at.y() + 1) * ratio)));
    const QPoint end(static_cast<int>(std::floor((at.x() + w->width() - 1) * ratio)),
                     static_cast<int>(std::floor((at.y() + w->height() - 1) * ratio)));
    return QRect(from, end - QPoint(1, 1));
}

// The part of its window that w covers, as the window last drew it: the
// window's backing store, in device pixels. (The screen's grab of a window
// is no help on a scaled screen: the offscreen screen cuts it to the
// window's size in pixels, not in device pixels.)
QImage shownOnScreen(QWidget* w) {
    QBackingStore* store = w->window()->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    const QImage& drawn = *static_cast<const QImage*>(device);
    return drawn.copy(devicePixelsOf(w)).convertToFormat(QImage::Format_RGB32);
}

// w as it draws itself now (also when it is hidden), at its place in its
// window and in the window's device pixels, so that it lines up with what
// the window drew pixel for pixel on any scale.
QImage drawnBy(QWidget* w) {
    QWidget* window = w->window();
    const qreal ratio = window->devicePixelRatioF();
    QImage image(window->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    w->render(&image, w->mapTo(window, QPoint(0, 0)));
    return image.copy(devicePixelsOf(w));
}

bool oneColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

// Whether the window shows w: what it drew where w is, is w itself and not
// a blank face.
::testing::AssertionResult isDrawn(QWidget* w) {
    QImage shown = shownOnScreen(w);
    if (shown.isNull()) return ::testing::AssertionFailure() << "nothing drawn";
    if (oneColour(shown))
        return ::testing::AssertionFailure() << "blank where " << w->objectName().toStdString() << " is";
    if (shown != drawnBy(w))
        return ::testing::AssertionFailure() << "the window does not show " << w->objectName().toStdString();
    return ::testing::AssertionSuccess();
}

// The whole program on the real Qt backend (tests/support/qt_program.h),
// with the mouse on menus and the focused widget.
class Program : public testing::QtProgram {
protected:
    // The same with the mouse: a click on the menu in the bar, then on the entry.
    void clickMenu(const forms::Menu& bar, const forms::Menu& entry) {
        QAction* top = backend.action(bar);
        ASSERT_NE(top, nullptr);
        auto* menuBar = backend.windowWidget(bar.window())->findChild<QMenuBar*>();
        ASSERT_NE(menuBar, nullptr);
        click(menuBar, menuBar->actionGeometry(top).center());
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr) << "the menu did not open";
        click(shown, shown->actionGeometry(backend.action(entry)).center());
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
};

TEST_F(Program, StartsWithTheMainWindowAndCreatesAProject) {
    start();
    QWidget* window = backend.windowWidget(main());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Estimating Beta 1.4");
    QWidget* frame = backend.widget(main().JobNFOFrame);
    EXPECT_TRUE(oneColour(shownOnScreen(frame))) << "no project information before a command";

    menu('p', 'r');  // Project > Create Project
    EXPECT_TRUE(isDrawn(frame));
    auto* name = qobject_cast<QLineEdit*>(backend.widget(main().JobName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(focused(), name);
    type("Riverside, Clinic\r");
    EXPECT_EQ(name->text(), "Riverside Clinic") << "the comma is dropped before the widget sees it";
    EXPECT_EQ(focused(), backend.widget(main().BidDate));
    type("Jan 9\r");

    click(backend.widget(main().Command1));  // Exit Project Information
    EXPECT_EQ(tmp.read("home/Brevan/Jobs.lst"), "00-2612001   Riverside Clinic\r\n");
    EXPECT_EQ(tmp.read("home/Brevan/Projects/00-2612001/JobNFO.brevan").substr(0, 43),
              "00-2612001\r\nRiverside Clinic\r\nJan 9\r\n\r\n\r\n\r\n");
    EXPECT_TRUE(oneColour(shownOnScreen(frame))) << "the project information is put away";
}

TEST_F(Program, ThePlanIsRecordedWithTheFoldersSpelledAsOnDisk) {
    start();
    menu('p', 'r');  // Project > Create Project
    type("Harbor\r");
    click(backend.widget(main().Command1));
    const std::string id = main().JobID.text();
    ASSERT_EQ(id, "00-2612001");
    // A plan chosen in the plan window (its browser comes with the PDF viewer).
    backend.input([] { project::openProject().setPlanLocation("/elsewhere/A101.pdf"); });
    menu('p', 'p');  // Project > Project Information
    click(backend.widget(main().Command1));
    std::string info = tmp.read("home/Brevan/Projects/" + id + "/JobNFO.brevan");
    const std::string plans = tmp.path() + "home/Brevan/Projects/" + id + "/Plans";
    EXPECT_NE(info.find("\r\n" + plans + "/A101-Marked.pdf\r\n"), std::string::npos) << info;
    struct stat st {};
    EXPECT_EQ(::stat(plans.c_str(), &st), 0) << "the recorded folder exists with that spelling";
}

TEST_F(Program, NotesTakeCtrlEnterAsANewLineAndEnterMovesOn) {
    start();
    menu('p', 'r');
    QWidget* notes = backend.widget(main().Notes);
    ASSERT_NE(notes, nullptr);
    click(notes);
    EXPECT_TRUE(main().Notes.hasFocus());
    type("first");
    press(Qt::Key_Return, Qt::ControlModifier);
    type("second\r");
    EXPECT_EQ(main().Notes.text(), "first\r\nsecond");
    EXPECT_TRUE(main().JobName.hasFocus());
    EXPECT_EQ(focused(), backend.widget(main().JobName));
}

// A project opened from the list, then the list again: the list and its
// frame are drawn, and showing the list opens no project by itself.
TEST_F(Program, OpenProjectShowsTheListAgainAfterAProjectWasOpenedFromIt) {
    tmp.write("home/Brevan/Jobs.lst", "00-2612001   Riverside Clinic\r\n00-2612002   Harbour School\r\n");
    tmp.write("home/Brevan/Projects/00-2612001/JobNFO.brevan", "00-2612001\r\nRiverside Clinic\r\nJan 9\r\n");
    tmp.write("home/Brevan/Projects/00-2612002/JobNFO.brevan", "00-2612002\r\nHarbour School\r\nJan 10\r\n");
    start();
    QWidget* list = backend.widget(main().JobsList);
    QWidget* frame = backend.widget(main().JobNFOFrame);
    ASSERT_NE(list, nullptr);
    struct Way {
        const char* name;
        std::function<void()> OpenProjectClick;
    } ways[] = {
        {"Alt+P, O", [&] { menu('p', 'o'); }},
        {"clicks on Project and Open Project", [&] { clickMenu(main().Project, main().OpenProject); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.OpenProjectClick();
        EXPECT_TRUE(isDrawn(frame));
        EXPECT_TRUE(isDrawn(list));
        clickRow(list, 1);
        EXPECT_EQ(main().JobID.text(), "00-2612002");
        EXPECT_EQ(main().BidDate.text(), "Jan 10");
        EXPECT_TRUE(oneColour(shownOnScreen(frame))) << "the list is put away once a project is open";

        way.OpenProjectClick();
        EXPECT_TRUE(isDrawn(frame));
        EXPECT_TRUE(isDrawn(list));
        EXPECT_EQ(main().JobID.text(), "00-2612002") << "no project opens until the user picks one";
        clickRow(list, 0);
        EXPECT_EQ(main().JobID.text(), "00-2612001");
        EXPECT_EQ(main().BidDate.text(), "Jan 9");
    }
}

TEST_F(Program, TheSettingsSampleLineIsDrawnWhereItsEndsAre) {
    start();
    menu('s');  // Settings, a command of the bar
    Settings& s = forms::form<Settings>();
    ASSERT_TRUE(s.visible());
    QWidget* line = backend.widget(s.Line1);
    ASSERT_NE(line, nullptr);
    QImage shown = shownOnScreen(line);
    EXPECT_EQ(QColor(shown.pixel(shown.rect().center())).name(), qt::toQtColor(s.Line1.borderColor()).name())
        << "the line is drawn across the middle of its place";
    const double perPixel = 1440.0 / line->logicalDpiX();
    EXPECT_NEAR(line->geometry().width(), 2000 / perPixel, 12.0);
    EXPECT_NEAR(line->geometry().center().y(), 1080 / perPixel, 6.0);
}

TEST_F(Program, TheDocumentationShowsATopic) {
    tmp.write("Program/Docs/MissionDocs.brevan", "Brevan prices finishing work.\r\n");
    start();
    menu('o');  // Documentation
    Docs& docs = forms::form<Docs>();
    ASSERT_TRUE(docs.visible());
    ASSERT_TRUE(backend.windowWidget(docs)->isVisible());
    QWidget* topics = backend.widget(docs.DocList);
    EXPECT_FALSE(isDrawn(topics)) << "no topic before the user picks one";
    clickRow(backend.widget(docs.MenuList), 0);
    EXPECT_EQ(docs.DocList.list(0), "Brevan prices finishing work.");
    EXPECT_TRUE(isDrawn(topics));
}

// A printed word: its box, the letters it stands for (a ligature's glyph,
// U+FB00 to U+FB04, spelled out: "ff", "fi", "fl", "ffi", "ffl") and the
// glyphs it takes.
struct PrintedWord {
    testing::PdfWord box;
    std::string letters;
    double glyphs = 0;
};

PrintedWord printedWord(const testing::PdfWord& w) {
    static const char* const kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl"};
    PrintedWord out{w, {}, 0};
    const std::string& t = w.text;
    for (std::size_t i = 0; i < t.size(); out.glyphs += 1) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
        if (byte(i) == 0xEF && i + 2 < t.size() && byte(i + 1) == 0xAC && byte(i + 2) >= 0x80 && byte(i + 2) <= 0x84) {
            out.letters += kLigatures[byte(i + 2) - 0x80];
            i += 3;
            continue;
        }
        const std::size_t n = byte(i) < 0x80 ? 1 : byte(i) < 0xE0 ? 2 : byte(i) < 0xF0 ? 3 : 4;  // UTF-8
        out.letters.append(t, i, n);
        i += n;
    }
    return out;
}

TEST_F(Program, APrintedSystemReadsBackFromItsPdf) {
    // No printer: the print-out goes to a PDF file, which pdftotext reads.
    const std::string pdfFolder = tmp.path() + "pdf";
    ::mkdir(pdfFolder.c_str(), 0777);
    qt::QtPrinter pdfPrinter(QString::fromStdString(pdfFolder));
    services::Install toPdf{
        services::Set{&messages, &pdfPrinter, &clipboard, &screen, &program, &clock, programFolder}};
    start();
    auto* menuBar = backend.windowWidget(main())->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    click(menuBar, menuBar->actionGeometry(backend.action(main().Pricing2)).center());  // Pricing
    Pricing& pricing = forms::form<Pricing>();
    ASSERT_TRUE(pricing.visible());
    click(backend.widget(pricing.Description));
    type("Wall A\rSF\r\rBoard\rBD\r12.5\r32\r400\r5\r28\r");
    ASSERT_NE(tmp.read("home/Brevan/Systems/Wall A.sys").find("Board"), std::string::npos)
        << tmp.read("home/Brevan/Systems/Wall A.sys");
    // Once the file is whole, one message says where it is.
    const std::size_t said = messages.texts().size();
    std::size_t pagesWhenSaid = 0;
    messages.onShow = [&](const services::ScriptedMessageBoxes::Shown&) {
        pagesWhenSaid = testing::pdfPages(pdfPrinter.lastPdf().toStdString()).size();
    };
    menu('r');  // Print System
    messages.onShow = nullptr;
    ASSERT_FALSE(pdfPrinter.lastPdf().isEmpty()) << "no PDF was written";
    ASSERT_EQ(messages.texts().size(), said + 1);
    EXPECT_EQ(lastMessage(messages),
              "There is no printer: the system Wall A was written to " + pdfPrinter.lastPdf().toStdString() + ".");
    EXPECT_EQ(pagesWhenSaid, 1u) << "said once the file was whole";
    const std::vector<testing::PdfPage> pages = testing::pdfPages(pdfPrinter.lastPdf().toStdString());
    ASSERT_EQ(pages.size(), 1u) << "pdftotext (poppler-utils) is needed: tools/install-deps.sh installs it";
    // The printed lines: the words at one height, left to right, each with
    // the letters it stands for and the glyphs it takes.
    std::vector<PrintedWord> words;
    for (const testing::PdfWord& w : pages[0].words) words.push_back(printedWord(w));
    std::sort(words.begin(), words.end(), [](const PrintedWord& a, const PrintedWord& b) {
        return std::abs(a.box.yMin - b.box.yMin) > 1 ? a.box.yMin < b.box.yMin : a.box.xMin < b.box.xMin;
    });
    std::vector<std::vector<PrintedWord>> printed;
    for (const PrintedWord& w : words) {
        if (printed.empty() || std::abs(printed.back().front().box.yMin - w.box.yMin) > 1) printed.emplace_back();
        printed.back().push_back(w);
    }
    std::string shown;
    for (const auto& line : printed) {
        for (const PrintedWord& w : line) shown.append(w.box.text).append(" ");
        shown += "\n";
    }
    // The fixed-pitch font: every glyph one advance wide, as the PDF gives
    // the glyphs' widths.
    ASSERT_FALSE(words.empty());
    const double advance = words.front().box.width() / words.front().glyphs;
    for (const PrintedWord& w : words) EXPECT_NEAR(w.box.width(), advance * w.glyphs, advance / 10) << w.box.text;
    // Each label with its value: every value in one column, the takeoff
    // units one to the left. Columns are counted in advances from the
    // line's start, whichever fixed-pitch font the machine has; but a font
    // that joins "ff" into one glyph (Nimbus Mono PS does) prints "TakeOff"
    // one column shorter and its value one column to the left: there the
    // printed column depends on the font, and the letters the label's
    // glyphs stand for are counted instead.
    struct Printed {
        const char* label;
        const char* value;
        int shift;
    };
    const Printed lines[] = {{"System Name", "Wall A", 0},
                             {"TakeOff Units", "SF", -1},
                             {"Unit Price", "0.00", 0},
                             {"Material", "Board", 0},
                             {"Order Units", "BD", 0},
                             {"Cost per Order Unit", "12.50", 0},
                             {"TakeOff units per Order Unit", "32", 0},
                             {"TakeOff Units per Manhour", "400", 0},
                             {"Waste Percentage", "5", 0},
                             {"Wage Rate", "28.00", 0}};
    std::optional<double> column;
    for (const Printed& p : lines) {
        const std::string label = p.label;
        const std::size_t labelWords = static_cast<std::size_t>(std::count(label.begin(), label.end(), ' ')) + 1;
        const std::vector<PrintedWord>* line = nullptr;
        for (const auto& l : printed) {
            std::string start;
            for (std::size_t i = 0; i < l.size() && i < labelWords; ++i)
                start.append(i ? " " : "").append(l[i].letters);
            if (!line && start == label && l.size() > labelWords) line = &l;
        }
        ASSERT_NE(line, nullptr) << p.label << "\n--- printed:\n" << shown;
        std::string value;
        double joined = 0;  // letters of the label printed as part of a ligature
        for (std::size_t i = 0; i < line->size(); ++i) {
            if (i < labelWords)
                joined += static_cast<double>((*line)[i].letters.size()) - (*line)[i].glyphs;
            else
                value.append(i > labelWords ? " " : "").append((*line)[i].letters);
        }
        EXPECT_EQ(value, p.value) << p.label;
        const double at = ((*line)[labelWords].box.xMin - line->front().box.xMin) / advance + joined;
        if (!column) column = at;
        EXPECT_NEAR(at, *column + p.shift, 0.1) << p.label << "\n--- printed:\n" << shown;
    }
}

TEST_F(Program, TheAreaTakeoffWindowIsDrawnOverThePlanWindowItBelongsTo) {
    tmp.write("home/Brevan/Descriptions.brevan", "Base\r\n");
    tmp.write("home/Brevan/Jobs.lst", "00-2612001   Harbor\r\n");
    ::mkdir((tmp.path() + "home/Brevan").c_str(), 0777);
    ::mkdir((tmp.path() + "home/Brevan/Projects").c_str(), 0777);
    ::mkdir((tmp.path() + "home/Brevan/Projects/00-2612001").c_str(), 0777);
    ::mkdir((tmp.path() + "home/Brevan/Projects/00-2612001/ATOs").c_str(), 0777);  // where the area list goes
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "00-2612001");
    menu('e', 'n');  // Estimate > Non Finish Schedule Items
    EstimateForm& areas = forms::form<EstimateForm>();
    ASSERT_TRUE(areas.visible());
    QWidget* window = backend.windowWidget(areas);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(isDrawn(backend.widget(areas.Area)));
    EXPECT_EQ(focused(), backend.widget(areas.Area));
    type("Lobby\r");
    EXPECT_TRUE(areas.eDescription.hasFocus());
    EXPECT_EQ(focused(), backend.widget(areas.eDescription));
}

TEST_F(Program, TheRoomFinishScheduleTakesARoomByKeys) {
    tmp.write("home/Brevan/Descriptions.brevan", "Base\r\n");
    tmp.write("home/Brevan/Systems/Base.sys", "Base\r\nLF\r\n0.00\r\n000255000\r\n\r\n\x01\r\n\r\n\r\n");
    tmp.write("home/Brevan/Jobs.lst", "00-2612001   Harbor\r\n");
    ::mkdir((tmp.path() + "home/Brevan/Projects").c_str(), 0777);
    ::mkdir((tmp.path() + "home/Brevan/Projects/00-2612001").c_str(), 0777);
    for (const char* sub : {"Rooms", "Systems"})
        ::mkdir((tmp.path() + "home/Brevan/Projects/00-2612001/" + sub).c_str(), 0777);
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "00-2612001");
    menu('e', 'r');    // Estimate > Room Finish Schedule
    press(Qt::Key_E);  // > Enter Room Finish Schedule
    RFSForm& schedule = forms::form<RFSForm>();
    ASSERT_TRUE(schedule.visible());
    EXPECT_TRUE(isDrawn(backend.widget(schedule.Room)));
    EXPECT_EQ(focused(), backend.widget(schedule.Room));
    type("101\r");
    EXPECT_EQ(focused(), backend.widget(schedule.Description));
    type("Base\rN\r\r8\r");
    EXPECT_EQ(tmp.read("home/Brevan/Projects/00-2612001/Rooms/101.rfs"),
              "8\r\nBase                 N                       0 LF\r\n");
    EXPECT_EQ(focused(), backend.widget(schedule.Room));
}

// A markups file of one endless line (every rate takes it): each box shows
// its start, the rates stay whole, a save writes them whole, and a rate typed
// over all of a box's text replaces it.
TEST_F(Program, AnEndlessRateShowsCutInItsBoxAndIsSavedWhole) {
    const std::string project = "home/Brevan/Projects/00-2612001/";
    const std::string endless = std::string(1000000, 'x') + "END";
    tmp.write("home/Brevan/Jobs.lst", "00-2612001   Harbor\r\n");
    ::mkdir((tmp.path() + "home/Brevan/Projects").c_str(), 0777);
    ::mkdir((tmp.path() + project).c_str(), 0777);
    tmp.write(project + "Markups.brevan", endless);  // no line end
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "00-2612001");
    Pricing& pricing = forms::form<Pricing>();
    clickBar(main().Pricing2);
    clickBar(pricing.Markups);
    ASSERT_TRUE(pricing.MarkupsFrame.visible());
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) {
        SCOPED_TRACE(pricing.MarkupBox[i].name());
        auto* box = qobject_cast<QLineEdit*>(backend.widget(pricing.MarkupBox[i]));
        ASSERT_NE(box, nullptr);
        EXPECT_LE(box->text().size(), 2048) << "the start of the rate, as a list shows of an entry";
        EXPECT_TRUE(box->text().startsWith("xxxx"));
        EXPECT_EQ(pricing.MarkupBox[i].text().size(), endless.size()) << "the rate itself is whole";
    }
    ASSERT_EQ(focused(), backend.widget(pricing.MarkupBox[pricing::MOH]));

    std::string twelve;
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) twelve += endless + "\r\n";
    type("\r");  // stores the rates
    EXPECT_EQ(focused(), backend.widget(pricing.MarkupBox[pricing::MTX]));
    const std::string saved = tmp.read(project + "Markups.brevan");
    EXPECT_EQ(saved.size(), twelve.size());
    EXPECT_TRUE(saved == twelve) << "every rate written whole";

    // A click in the third box puts the cursor in it (a rate of five
    // characters at most takes no more there); selected from the end of
    // what it shows to its start, it is all selected, and typed over.
    click(backend.widget(pricing.MarkupBox[pricing::MMU]));
    ASSERT_EQ(focused(), backend.widget(pricing.MarkupBox[pricing::MMU]));
    type(".");
    EXPECT_EQ(pricing.MarkupBox[pricing::MMU].text().size(), endless.size());
    press(Qt::Key_End);
    press(Qt::Key_Home, Qt::ShiftModifier);
    type(".07\r");
    EXPECT_EQ(pricing.MarkupBox[pricing::MMU].text().size(), 3u);
    EXPECT_TRUE(pricing.MarkupBox[pricing::MMU].text() == ".07");
    const std::string retyped = tmp.read(project + "Markups.brevan");
    EXPECT_EQ(retyped.size(), twelve.size() - endless.size() + 3);
    EXPECT_EQ(retyped.substr(2 * (endless.size() + 2), 7), ".07\r\nxx") << "the third rate typed over whole";
    EXPECT_TRUE(retyped.starts_with(endless + "\r\n" + endless + "\r\n"));
    EXPECT_TRUE(retyped.ends_with("END\r\n"));
}

TEST_F(Program, TheRecapPrintsToAPdfAndCopiesToTheClipboard) {
    // No printer: the print-out goes to a PDF file, which pdftotext reads.
    const std::string pdfFolder = tmp.path() + "pdf";
    ::mkdir(pdfFolder.c_str(), 0777);
    qt::QtPrinter pdfPrinter(QString::fromStdString(pdfFolder));
    services::Install toPdf{
        services::Set{&messages, &pdfPrinter, &clipboard, &screen, &program, &clock, programFolder}};
    // The priced project of the recap tests, in the default data folder.
    reports::fixture::writeProject(tmp, "home/Brevan/");
    tmp.write("home/Brevan/Jobs.lst", "07-2503001   Harbor School\r\n");
    tmp.write("home/Brevan/Projects/07-2503001/JobNFO.brevan", "07-2503001\r\nHarbor School\r\nJan 9\r\n");
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    menu('t', 'r');    // Reports > Recap
    press(Qt::Key_R);  // > Recap Overview
    Reports& reports = forms::form<Reports>();
    ASSERT_TRUE(reports.visible());
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(reports.Reporter));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(testing::rowCount(list), 30);
    EXPECT_EQ(testing::rowText(list, 2).toStdString(),
              "  Drywall                        1000 SF   EUP      .83        836.00");
    // (the list reaches two pixels past the window's inside, as it always did)
    EXPECT_FALSE(oneColour(shownOnScreen(list))) << "the recap is not drawn";

    // Every command of the report window's bar is in view, none in the
    // bar's overflow button.
    auto* bar = backend.windowWidget(reports)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    settle();
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!overflow || overflow->isHidden()) << "a command went into the overflow button";
    for (forms::Menu* m : {&reports.printReport, &reports.CopyReport, &reports.ExitReports}) {
        const QRect r = bar->actionGeometry(backend.action(*m));
        EXPECT_TRUE(r.isValid() && r.right() <= bar->width()) << m->name();
    }

    click(bar, bar->actionGeometry(backend.action(reports.printReport)).center());
    ASSERT_FALSE(pdfPrinter.lastPdf().isEmpty()) << "no PDF was written";
    // Each word of the PDF with its box, as pdftotext -bbox lists them.
    const std::vector<testing::PdfPage> pages = testing::pdfPages(pdfPrinter.lastPdf().toStdString());
    ASSERT_FALSE(pages.empty()) << "pdftotext (poppler-utils) is needed: tools/install-deps.sh installs it";
    testing::PdfPage all;
    std::string listed;
    for (const testing::PdfPage& sheet : pages)
        for (const testing::PdfWord& w : sheet.words) {
            all.words.push_back(w);
            listed += w.text + " ";
        }
    // The header above the report, the name ending to the right of it.
    const testing::PdfWord* id = all.word("07-2503001");
    const testing::PdfWord* page = all.word("Page");
    const testing::PdfWord* title = all.word("Sheet");
    ASSERT_TRUE(id && page && title && all.word("School")) << listed;
    EXPECT_LT(id->yMin, title->yMin);
    EXPECT_GT(page->xMin, title->xMax);
    // The systems' and the totals' amounts end in one column, and so do the
    // labour, material and markups amounts, in theirs; all on the page.
    for (const std::vector<const char*>& column :
         {std::vector<const char*>{"836.00", "237.00", "168.00", "1241.00", "2892.00", "2642.00"},
          std::vector<const char*>{"375.00", "403.00", "58.00", "65.00", "91.00", "12.00"}}) {
        const testing::PdfWord* first = all.word(column[0]);
        ASSERT_NE(first, nullptr) << column[0] << "\n" << listed;
        for (const char* amount : column) {
            const testing::PdfWord* w = all.word(amount);
            ASSERT_NE(w, nullptr) << amount << "\n" << listed;
            EXPECT_NEAR(w->xMax, first->xMax, 0.5) << amount;
        }
    }
    EXPECT_LT(all.word("836.00")->xMax, pages[0].width) << "a recap line fits the page";

    click(bar, bar->actionGeometry(backend.action(reports.CopyReport)).center());
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0].substr(0, 54), "Recap Sheet has been copied to the computer clipboard.");
    std::string expected;
    for (int i = 0; i < testing::rowCount(list); ++i) expected += testing::rowText(list, i).toStdString() + "\r\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);

    // The office copy: no line is shortened with an ellipsis.
    backend.windowWidget(main())->activateWindow();  // back to the main window
    settle();
    menu('t', 'p');
    press(Qt::Key_O);  // Reports > Project Manager > Office Copy
    auto* office = qobject_cast<QAbstractItemView*>(backend.widget(reports.Reporter1));
    ASSERT_NE(office, nullptr);
    ASSERT_GT(testing::rowCount(office), 5);
    EXPECT_FALSE(oneColour(shownOnScreen(backend.widget(reports.Frame1)))) << "the totals frame is not drawn";
    EXPECT_EQ(office->textElideMode(), Qt::ElideNone);

    click(bar, bar->actionGeometry(backend.action(reports.ExitReports)).center());
    EXPECT_FALSE(reports.visible());
    EXPECT_TRUE(main().visible());
}

TEST_F(Program, ATakeoffEntryRemakesTheRecapShownInPlace) {
    // "AutoUpdate Reports" on, the data folder in the home folder.
    writeSettings("1");
    reports::fixture::writeProject(tmp, "home/Brevan/");
    tmp.write("home/Brevan/Jobs.lst", "07-2503001   Harbor School\r\n");
    tmp.write("home/Brevan/Descriptions.brevan", "Drywall\r\n");
    tmp.write("home/Brevan/Systems/Drywall.sys", tmp.read("home/Brevan/Projects/07-2503001/Systems/Drywall.sys"));
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "07-2503001");
    menu('t', 'r');
    press(Qt::Key_D);  // Reports > Recap > Detailed Recap
    Reports& reports = forms::form<Reports>();
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(reports.Reporter));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(testing::rowText(list, 2).toStdString(),
              "  Drywall                        1000 SF   EUP      .83        836.00");
    // The user scrolls the recap down a few lines.
    list->verticalScrollBar()->setValue(4);
    settle();
    const int top = list->indexAt(QPoint(2, 2)).row();
    ASSERT_GT(top, 0);

    // Back in the main window by the mouse: Estimate, Non Finish Schedule
    // Items; Lobby, Drywall, height 10, a wall of 10: 100 SF more in the area.
    clickMenu(main().Estimate, main().NonFinishScheduleItems);
    EstimateForm& areas = forms::form<EstimateForm>();
    ASSERT_TRUE(areas.visible());
    type("Lobby\r");
    type("Drywall\r");
    type("10\r");
    type("10\r");
    ASSERT_NE(tmp.read("home/Brevan/Projects/07-2503001/ATOs/Lobby.ato").find("500 SF"), std::string::npos)
        << tmp.read("home/Brevan/Projects/07-2503001/ATOs/Lobby.ato");
    // 1100 SF: the board 1100 / 32 = 34.375, with waste 37.8125 -> 38 units,
    // 437 of material; 13.75 h, 413 of labour (Int(412.5 + .9)).
    EXPECT_EQ(testing::rowText(list, 2).toStdString().substr(0, 46), "  Drywall                        1100 SF   EUP");
    EXPECT_EQ(testing::rowText(list, 3).toStdString(), "          -Raw Labor                 413.00");
    EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), top) << "the recap stays where it was scrolled to";
}

}  // namespace
}  // namespace brevan

namespace brevan {
namespace {

TEST_F(Program, ThePlanWindowKeptHiddenAtStartUpIsMadeWhenTheUserFirstOpensIt) {
    OST::setViewerFactory(qt::makePlanView);
    start();
    OST& plan = forms::form<OST>();
    ASSERT_TRUE(plan.isLoaded());
    EXPECT_FALSE(backend.isReal(plan)) << "the estimating window's mode keeps the plan window hidden";

    for (int time = 0; time < 2; ++time) {
        clickBar(main().OST1);
        ASSERT_TRUE(backend.isReal(plan));
        EXPECT_TRUE(backend.windowWidget(plan)->isVisible());
        viewer::PlanView* view = plan.Plotik();
        ASSERT_NE(view, nullptr);
        QWidget* canvas = qt::planCanvasOf(*view);
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->isVisible()) << "the plan view shows in the window made " << time;
        backend.input([&] { plan.hide(); });
        settle();
        EXPECT_FALSE(backend.windowWidget(plan)->isVisible());
    }
}

TEST_F(Program, ALineDrawnOnThePlanGoesInFeetToTheFocusedBox) {
    OST::setViewerFactory(qt::makePlanView);
    tmp.write("Sheets/A101.pdf", testing::smallPdf({{612, 792, 0}}));
    tmp.write("home/Brevan/Jobs.lst", "00-2612001   Harbor\r\n");
    ::mkdir((tmp.path() + "home/Brevan").c_str(), 0777);
    ::mkdir((tmp.path() + "home/Brevan/Projects").c_str(), 0777);
    ::mkdir((tmp.path() + "home/Brevan/Projects/00-2612001").c_str(), 0777);
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "00-2612001");
    menu('e', 'n');  // the area takeoff; its length box has the focus last
    EstimateForm& areas = forms::form<EstimateForm>();
    ASSERT_TRUE(areas.visible());
    backend.input([&] { areas.eLength.setFocus(); });
    settle();

    OST& plan = forms::form<OST>();
    viewer::PlanView* view = plan.Plotik();
    ASSERT_NE(view, nullptr);
    backend.input([&] {
        plan.show();
        ASSERT_TRUE(view->openFile(tmp.path() + "Sheets/A101.pdf", ""));
    });
    settle();
    EXPECT_EQ(view->pageCount(), 1);
    clickMenu(plan.Scale, plan.Quarter);
    EXPECT_EQ(plan.Scale1.text(), "1/4");
    backend.input([&] { view->setDrawMode(viewer::kMeasureLines); });
    EXPECT_EQ(plan.Mode.text(), "Measuring");

    // 144 pixels at 100 % (96 pixels an inch) are 1.5 inches on paper: 6 feet at 1/4" = 1'
    QWidget* canvas = qt::planCanvasOf(*view);
    ASSERT_NE(canvas, nullptr);
    backend.windowWidget(plan)->activateWindow();
    settle();
    // the letter page is 816 by 1056 pixels, in the middle when it fits, else 8 from the corner
    const int left = canvas->width() >= 832 ? (canvas->width() - 816) / 2 : 8;
    const int top = canvas->height() >= 1072 ? (canvas->height() - 1056) / 2 : 8;
    const QPoint from(left + 100, top + 100), to(left + 244, top + 100);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, from + QPoint(70, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    settle();
    EXPECT_TRUE(messages.shown().empty()) << "a scale is set: no warning";
    EXPECT_EQ(plan.DistanceText.text(), "6.0");
    EXPECT_EQ(areas.eLength.text(), "6.0");
    EXPECT_EQ(focused(), backend.widget(areas.eLength));
    // the line is drawn in the pen's colour where the mouse went
    const QImage drawn = canvas->grab().toImage();
    const QPoint mid0 = from + QPoint(70, 0);
    const QColor mid =
        drawn.pixelColor(mid0.x() * drawn.width() / canvas->width(), mid0.y() * drawn.height() / canvas->height());
    EXPECT_TRUE(mid.red() > 200 && mid.green() < 80 && mid.blue() < 80) << mid.name().toStdString();
}

// A scale typed into the scale boxes is the one the next line is measured
// at: the press on the plan leaves the box, and the box's entry is taken.
TEST_F(Program, ALineDrawnAfterAScaleIsTypedIsMeasuredAtThatScale) {
    OST::setViewerFactory(qt::makePlanView);
    tmp.write("Sheets/A101.pdf", testing::smallPdf({{612, 792, 0}}));
    start();
    OST& plan = forms::form<OST>();
    viewer::PlanView* view = plan.Plotik();
    ASSERT_NE(view, nullptr);
    backend.input([&] {
        plan.show();
        ASSERT_TRUE(view->openFile(tmp.path() + "Sheets/A101.pdf", ""));
    });
    settle();
    backend.windowWidget(plan)->activateWindow();
    settle();
    click(backend.widget(plan.Scale1));
    backend.input([&] { plan.Scale1.selectAll(); });
    type("1/8");
    click(backend.widget(plan.Scale2));
    backend.input([&] { plan.Scale2.selectAll(); });
    type("2");
    EXPECT_EQ(project::openProject().plan().scale.paper, "1/8") << "the first box was left";
    EXPECT_EQ(project::openProject().plan().scale.feet, "") << "the second is in hand";
    backend.input([&] { view->setDrawMode(viewer::kMeasureLines); });

    // 144 pixels at 100 % are 1.5 inches on paper: 24 feet at 1/8" = 2'
    QWidget* canvas = qt::planCanvasOf(*view);
    ASSERT_NE(canvas, nullptr);
    const int left = canvas->width() >= 832 ? (canvas->width() - 816) / 2 : 8;
    const int top = canvas->height() >= 1072 ? (canvas->height() - 1056) / 2 : 8;
    const QPoint from(left + 100, top + 100), to(left + 244, top + 100);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, from + QPoint(70, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    settle();
    EXPECT_TRUE(messages.shown().empty()) << "a scale is set: no warning";
    EXPECT_EQ(project::openProject().plan().scale.feet, "2");
    EXPECT_EQ(plan.DistanceText.text(), "24.0");
}

TEST_F(Program, InOnlinePlansThePlanWindowRunsAProjectFromStartToRecap) {
    // "Online Plans", the data folder in the home folder; Base priced at
    // 2.35 a foot.
    writeSettings("2");
    tmp.write("home/Brevan/Descriptions.brevan", "Base\r\n");
    tmp.write("home/Brevan/Systems/Base.sys", "Base\r\nLF\r\n2.35\r\n000255000\r\n\r\n\x01\r\n\r\n\r\n");
    start();
    OST& plan = forms::form<OST>();
    ASSERT_TRUE(plan.visible());
    ASSERT_FALSE(main().visible());
    // At 1280 pixels every command of the menu bar is in view: the blank
    // spacers narrow, no command goes into the bar's overflow button.
    QWidget* planWidget = backend.windowWidget(plan);
    planWidget->showNormal();
    planWidget->resize(1280, 900);
    settle();
    auto* bar = planWidget->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!overflow || overflow->isHidden()) << "a command went into the overflow button";
    for (QAction* a : bar->actions()) {
        if (a->isVisible() && !a->text().trimmed().isEmpty()) {
            EXPECT_TRUE(bar->actionGeometry(a).isValid() && bar->actionGeometry(a).right() <= bar->width())
                << a->text().toStdString();
        }
    }

    // Projects > Create Project: the project information comes up.
    menu('r', 'e');
    ASSERT_TRUE(main().visible());
    EXPECT_EQ(focused(), backend.widget(main().JobName));
    type("Harbor School\r");
    click(backend.widget(main().Command1));  // Exit Project Information
    const std::string id = main().JobID.text();
    ASSERT_EQ(id.size(), 10u);
    EXPECT_FALSE(main().visible());
    EXPECT_NE(tmp.read("home/Brevan/Jobs.lst").find(id + "   Harbor School"), std::string::npos);

    // Estimate > Room Finish Schedule > Enter: room 101 with a base line.
    backend.windowWidget(plan)->activateWindow();
    settle();
    menu('e', 'r');
    press(Qt::Key_E);
    RFSForm& schedule = forms::form<RFSForm>();
    ASSERT_TRUE(schedule.visible());
    type("101\r");
    type("Base\rN\r\r8\r");
    ASSERT_NE(tmp.read("home/Brevan/Projects/" + id + "/Rooms/101.rfs").find("Base"), std::string::npos);

    // Estimate > Room Finish Schedule > Takeoff: 12 feet of base.
    backend.windowWidget(plan)->activateWindow();
    settle();
    menu('e', 'r');
    press(Qt::Key_T);
    type("12\r");
    EXPECT_NE(tmp.read("home/Brevan/Projects/" + id + "/Rooms/101.rfs").find("12 LF"), std::string::npos)
        << tmp.read("home/Brevan/Projects/" + id + "/Rooms/101.rfs");

    // Reports > Recaps > Recap Overview: Base 12 LF at 2.35, Int(28.2 + .5) = 28.
    backend.windowWidget(plan)->activateWindow();
    settle();
    menu('t', 'r');
    press(Qt::Key_R);
    Reports& reports = forms::form<Reports>();
    ASSERT_TRUE(reports.visible());
    auto* list = qobject_cast<QAbstractItemView*>(backend.widget(reports.Reporter));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(testing::rowCount(list), 2);
    EXPECT_EQ(testing::rowText(list, 2).toStdString(),
              "  Base                             12 LF           2.35         28.00");
    EXPECT_FALSE(main().visible()) << "the estimating window stays hidden";
    EXPECT_TRUE(plan.visible());
}

TEST_F(Program, OpeningTheOpenProjectAgainKeepsThePlansPageZoomAndScroll) {
    // "Online Plans"; the project's plan at zoom 10, scrolled down 299 pixels.
    OST::setViewerFactory(qt::makePlanView);
    writeSettings("2");
    const std::string folder = "home/Brevan/Projects/07-2612001/";
    tmp.write(folder + "Plans/A101-Marked.pdf", testing::smallPdf({{612, 792, 0}, {612, 792, 0}}));
    tmp.write("home/Brevan/Jobs.lst", "07-2612001   Harbor\r\n");
    const std::string plan = tmp.path() + folder + "Plans/A101-Marked.pdf";
    tmp.write(folder + "JobNFO.brevan",
              "07-2612001\r\nHarbor\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + plan +
                  "\r\n2/2\r\n10\r\n 0 \r\n 299 \r\n 0 \r\n1/4\r\n1\r\n\" =             '\r\n\r\n");
    start();
    OST& window = forms::form<OST>();
    QWidget* planWidget = backend.windowWidget(window);
    planWidget->showNormal();
    planWidget->resize(1000, 700);
    settle();
    const auto scrollLine = [&] {
        std::string info = tmp.read(folder + "JobNFO.brevan");
        for (int line = 1; line < 14; ++line) info.erase(0, info.find("\r\n") + 2);
        return info.substr(0, info.find("\r\n"));
    };
    for (int time = 0; time < 2; ++time) {
        menu('r', 'o');
        clickRow(backend.widget(main().JobsList), 0);
        settle();
        ASSERT_EQ(main().JobID.text(), "07-2612001");
        viewer::PlanView* view = window.Plotik();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->currentPage(), 2) << "opened " << time + 1 << " times";
        EXPECT_EQ(window.ZoomLevel.text(), "10");
        EXPECT_EQ(view->scrollPosition(1), 299) << "opened " << time + 1 << " times";
        EXPECT_EQ(scrollLine(), " 299 ") << "opened " << time + 1 << " times";
    }
}

// ---- two copies of the program on one data folder ----

// What each copy is told by the test that starts it.
struct SharedRun {
    std::string data;     // the shared data folder, ending in "/"
    std::string copy;     // "B" or "C": the names it adds
    std::string meeting;  // the folder where the copies wait for each other
};

std::optional<SharedRun> sharedRun() {
    const char* data = std::getenv("BREVAN_SHARED_DATA");
    const char* copy = std::getenv("BREVAN_SHARED_COPY");
    const char* meeting = std::getenv("BREVAN_SHARED_MEETING");
    if (!data || !copy || !meeting) return std::nullopt;
    return SharedRun{data, copy, meeting};
}

// Waits until the other copy has reached the same step, so that both make
// their change at the same moment.
bool meet(const SharedRun& run, const std::string& step) {
    namespace fs = std::filesystem;
    std::ofstream(run.meeting + step + "-" + run.copy) << "here";
    const std::string other = run.meeting + step + "-" + (run.copy == "B" ? "C" : "B");
    for (int i = 0; i < 3000; ++i) {
        if (fs::exists(other)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// One copy of the program, started by TwoCopiesOnOneDataFolder below as a
// process of its own: a mode of this test program, not one of its tests.
class OneCopyOnASharedDataFolder : public Program {
public:
    void TestBody() override;
};

// The copy is there only in a process started with what it is told (so the
// list of tests that ctest reads never names it).
[[maybe_unused]] const bool kOneCopyRegistered = [] {
    if (!sharedRun()) return false;
    ::testing::RegisterTest("Program", "OneCopyOnASharedDataFolder", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> Program* { return new OneCopyOnASharedDataFolder; });
    return true;
}();

void OneCopyOnASharedDataFolder::TestBody() {
    const std::optional<SharedRun> run = sharedRun();
    ASSERT_TRUE(run) << "started only by TwoCopiesOnOneDataFolder";
    const std::string& me = run->copy;
    std::string settings;
    for (const std::string& line :
         {std::string("07"), std::string("Pat"), std::string("Acme"), std::string("555"), run->data,
          std::string("000000255"), std::string("3"), std::string("1"), std::string(" 1 "), std::string("3")})
        settings += line + "\r\n";
    tmp.write("Program/Settings.brevan", settings);
    // Each save waits a while between reading the file and writing it, so
    // that the other copy's save would fall in between, were it not kept out.
    files::setReadWritePause(std::chrono::milliseconds(300));
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "07-2612001");

    // An area with 16 (or 22) LF of base.
    clickMenu(main().Estimate, main().NonFinishScheduleItems);
    ASSERT_TRUE(forms::form<EstimateForm>().visible());
    ASSERT_TRUE(meet(*run, "area"));
    type(me + "Area\r");
    type("Base\r");
    type(me == "B" ? "16\r" : "22\r");
    type("\r\r\r");

    // A room of the schedule.
    backend.windowWidget(main())->activateWindow();
    settle();
    menu('e', 'r');
    press(Qt::Key_E);
    ASSERT_TRUE(forms::form<RFSForm>().visible());
    ASSERT_TRUE(meet(*run, "room"));
    type(me + "1\r");
    type("\r8\r\r");

    // A system of the catalogue.
    backend.windowWidget(main())->activateWindow();
    settle();
    auto* menuBar = backend.windowWidget(main())->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    click(menuBar, menuBar->actionGeometry(backend.action(main().Pricing2)).center());
    Pricing& pricing = forms::form<Pricing>();
    ASSERT_TRUE(pricing.visible());
    click(backend.widget(pricing.Description));
    ASSERT_TRUE(meet(*run, "system"));
    type("Sys" + me + "\r");

    // A project, both created before either is saved.
    backend.windowWidget(main())->activateWindow();
    settle();
    clickMenu(main().Project, main().NewProject);
    ASSERT_TRUE(main().JobNFOFrame.visible());
    ASSERT_TRUE(meet(*run, "create"));
    type("Project " + me + "\r");
    click(backend.widget(main().Command1));
    // No failure; the copy whose number the other took first is told its own.
    for (const std::string& text : messages.texts())
        EXPECT_NE(text.find(" was taken meanwhile by another copy of Brevan: this project is "), std::string::npos)
            << text;
}

TEST(TwoCopies, TwoCopiesOnOneDataFolderKeepEachOthersChanges) {
    testing::TempFolder tmp;
    const std::string data = tmp.path() + "Brevan/";
    tmp.write("Brevan/Jobs.lst", "07-2612001   Harbor\r\n");
    tmp.write("Brevan/Project.num", "2612001\r\n");
    tmp.write("Brevan/Descriptions.brevan", "Base\r\n");
    tmp.write("Brevan/Systems/Base.sys", "Base\r\nLF\r\n1.00\r\n000255000\r\n\r\n\x01\r\n\r\n\r\n");
    tmp.write("Brevan/Projects/07-2612001/ATOs/Areas.brevan", "AArea\r\nTrue\r\n");
    tmp.write("Brevan/Projects/07-2612001/ATOs/AArea.ato", "");
    for (const char* sub : {"Rooms", "Systems", "Plans", "PM"})
        std::filesystem::create_directories(data + "Projects/07-2612001/" + sub);
    std::filesystem::create_directories(tmp.path() + "meet");

    // Both copies are this test program, each running the copy's test.
    std::vector<pid_t> copies;
    for (const char* copy : {"B", "C"}) {
        const pid_t pid =
            testing::spawnThisTest("Program.OneCopyOnASharedDataFolder",
                                   {"BREVAN_SHARED_DATA=" + data, std::string("BREVAN_SHARED_COPY=") + copy,
                                    "BREVAN_SHARED_MEETING=" + tmp.path() + "meet/"});
        ASSERT_NE(pid, 0);
        copies.push_back(pid);
    }
    for (pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy failed: see its output above";
    }

    const std::string project = "Brevan/Projects/07-2612001/";
    EXPECT_EQ(tmp.read(project + "ATOs/Areas.brevan").find("BArea\r\nTrue\r\n") != std::string::npos &&
                  tmp.read(project + "ATOs/Areas.brevan").find("CArea\r\nTrue\r\n") != std::string::npos,
              true)
        << tmp.read(project + "ATOs/Areas.brevan");
    takeoff::ProjectReader reader(data, "07-2612001");
    const std::vector<std::string> quantities = reports::buildReport({reports::ReportKind::Quantities}, reader).lines;
    bool counted = false;
    std::string shown;
    for (const std::string& line : quantities) {
        shown += line + "\n";
        if (line.find("Base") != std::string::npos && line.find(" 38 LF") != std::string::npos) counted = true;
    }
    EXPECT_TRUE(counted) << "16 + 22 LF of base in Quantities:\n"
                         << shown << tmp.read(project + "ATOs/BArea.ato") << tmp.read(project + "ATOs/CArea.ato");

    const std::string rooms = tmp.read(project + "Rooms/Rooms.brevan");
    EXPECT_NE(rooms.find("B1\r\n"), std::string::npos) << rooms;
    EXPECT_NE(rooms.find("C1\r\n"), std::string::npos) << rooms;
    const std::string systems = tmp.read("Brevan/Descriptions.brevan");
    EXPECT_NE(systems.find("SysB\r\n"), std::string::npos) << systems;
    EXPECT_NE(systems.find("SysC\r\n"), std::string::npos) << systems;

    // Two new projects with identifiers of their own, each listed once.
    const std::string jobs = tmp.read("Brevan/Jobs.lst");
    std::vector<std::string> ids;
    for (std::size_t at = 0; at < jobs.size(); at = jobs.find('\n', at) + 1) {
        ids.push_back(jobs.substr(at, 10));
        if (jobs.find('\n', at) == std::string::npos) break;
    }
    EXPECT_EQ(ids.size(), 3u) << jobs;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << jobs;
    for (const std::string& id : ids) {
        std::string folder = data;
        folder.append("Projects/").append(id);
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << id;
    }
    EXPECT_NE(jobs.find("Project B"), std::string::npos) << jobs;
    EXPECT_NE(jobs.find("Project C"), std::string::npos) << jobs;
}

}  // namespace
}  // namespace brevan

namespace brevan {
namespace {

// "Online Plans" on the real plan viewer: a project whose plan has many pages
// is opened from the list, and the plan window is closed by its title bar at
// once, while the workers still draw the page and the thumbnails: the program
// ends, and nothing the workers send afterwards reaches a window that is gone.
TEST_F(Program, ClosingThePlanWindowWhileItsPagesAreDrawnEndsTheProgram) {
    OST::setViewerFactory(qt::makePlanView);
    qt::QtProgram realProgram;  // DoEvents runs the event loop, as in the program
    services::Install real{
        services::Set{&messages, &printer, &clipboard, &screen, &realProgram, &clock, programFolder}};
    writeSettings("2");
    std::vector<testing::SmallPage> pages(12, testing::SmallPage{2592, 1728, 0});
    const std::string plans = tmp.path() + "home/Brevan/Projects/00-2612001/Plans/";
    tmp.write("home/Brevan/Projects/00-2612001/Plans/A101.pdf", testing::smallPdf(pages));
    tmp.write("home/Brevan/Jobs.lst", "00-2612001   Harbor\r\n");
    tmp.write("home/Brevan/Projects/00-2612001/JobNFO.brevan",
              "00-2612001\r\nHarbor\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + plans +
                  "A101.pdf\r\n3/12\r\n4\r\n 120 \r\n-15 \r\n 0 \r\n1/4\r\n8\r\n\r\n");
    start();
    OST& plan = forms::form<OST>();
    ASSERT_TRUE(plan.visible());
    menu('r', 'o');
    QWidget* list = backend.widget(main().JobsList);
    auto* l = qobject_cast<QAbstractItemView*>(list);
    ASSERT_NE(l, nullptr);
    ASSERT_GT(testing::rowCount(l), 0);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, testing::rowRect(l, 0).center());
    ASSERT_EQ(main().JobID.text(), "00-2612001");
    ASSERT_NE(plan.Plotik(), nullptr);
    EXPECT_EQ(plan.Plotik()->pageCount(), 12);
    backend.windowWidget(plan)->close();
    EXPECT_TRUE(rt.ended());
    settle();
}

}  // namespace
}  // namespace brevan

namespace brevan {
namespace {

// "Online Plans" on the real plan view, a project open whose information
// names its own plan: a plan typed into "Plan Location" and opened by Enter
// is read, parsed and rendered once, though the loader reads the project's
// information again and opens the plan typed once more. Its marks show, and
// its thumbnail comes.
TEST_F(Program, APlanTypedWithAProjectOpenIsReadAndRenderedOnce) {
    OST::setViewerFactory(qt::makePlanView);
    qt::QtProgram realProgram;  // DoEvents runs the event loop, as in the program
    services::Install real{
        services::Set{&messages, &printer, &clipboard, &screen, &realProgram, &clock, programFolder}};
    writeSettings("2");
    const std::string plans = tmp.path() + "home/Brevan/Projects/00-2612001/Plans/";
    tmp.write("home/Brevan/Projects/00-2612001/Plans/A101.pdf", testing::smallPdf({{612, 792, 0}}));
    tmp.write("home/Brevan/Jobs.lst", "00-2612001   Harbor\r\n");
    tmp.write("home/Brevan/Projects/00-2612001/JobNFO.brevan",
              "00-2612001\r\nHarbor\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + plans +
                  "A101.pdf\r\n1/1\r\n1\r\n 0 \r\n 0 \r\n 0 \r\n1/4\r\n1\r\n\r\n");
    // the plan typed: a sheet with a blue count mark saved in it
    tmp.write("Sheets/S201-Plain.pdf", testing::smallPdf({{612, 792, 0}}));
    {
        viewer::PlanDocument marked;
        std::string error;
        ASSERT_TRUE(marked.open(tmp.path() + "Sheets/S201-Plain.pdf", error)) << error;
        marked.addCount(0, marked.page(0).toPdf({306, 200}), 20, 0xFF0000);
        ASSERT_TRUE(marked.saveAs(tmp.path() + "Sheets/S201.pdf", error)) << error;
    }
    start();
    OST& plan = forms::form<OST>();
    menu('r', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "00-2612001");
    viewer::PlanView* view = plan.Plotik();
    ASSERT_NE(view, nullptr);
    const auto waitForRenders = [&] {
        for (int i = 0; i < 3; ++i) {
            settle();
            qt::waitForPlanRenders(*view);
        }
    };
    waitForRenders();

    static std::array<std::atomic<int>, qt::kPlanSteps> begun{};
    qt::setPlanStepHook([](qt::PlanStep step, bool begins) {
        if (begins) ++begun[static_cast<std::size_t>(step)];
    });
    click(backend.widget(plan.PlanLocation));
    backend.input([&] { plan.PlanLocation.selectAll(); });
    type(tmp.path() + "Sheets/S201.pdf");
    for (std::atomic<int>& n : begun) n = 0;
    bool shown = false;
    qt::whenPlanPixelsShown(*view, [&] { shown = true; });
    press(Qt::Key_Return);
    waitForRenders();
    qt::setPlanStepHook(nullptr);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(view->documentPath(), tmp.path() + "Sheets/S201.pdf");
    EXPECT_EQ(plan.PageText.text(), "1/1");
    EXPECT_TRUE(shown) << "the page's pixels were painted";
    EXPECT_EQ(begun[static_cast<std::size_t>(qt::PlanStep::MarksRead)], 1) << "the plan document read once";
    EXPECT_EQ(begun[static_cast<std::size_t>(qt::PlanStep::Parse)], 1) << "Poppler's parse once";
    EXPECT_EQ(begun[static_cast<std::size_t>(qt::PlanStep::ViewRender)], 1) << "the page rendered once";
    // the mark, drawn over the page
    EXPECT_NE(view->infoText().find(", 1 marks"), std::string::npos) << view->infoText();
    const QImage drawn = qt::planCanvasOf(*view)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bool blue = false;
    for (int y = 0; y < drawn.height() && !blue; ++y)
        for (int x = 0; x < drawn.width() && !blue; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_TRUE(blue) << "the count mark is shown";
    auto* thumbnails = qobject_cast<QListWidget*>(qt::planThumbnailsOf(*view));
    ASSERT_NE(thumbnails, nullptr);
    ASSERT_EQ(thumbnails->count(), 1);
    EXPECT_TRUE(thumbnails->item(0)->data(Qt::UserRole).toBool()) << "the thumbnail came";
}

}  // namespace
}  // namespace brevan
