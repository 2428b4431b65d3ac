// The whole program on the real Qt backend (offscreen) with the real plan
// view: a project whose marked plan was saved is deleted whole, notes of one
// endless line open at once and are saved back whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTest>
#include <QTextCursor>
#include <filesystem>
#include <string>

#include "model/project/project_document.h"
#include "platform/qt/plan_viewer.h"
#include "support/last_message.h"
#include "support/qt_program.h"
#include "support/pdf_words.h"
#include "support/small_pdf.h"

using brevan::testing::lastMessage;

namespace brevan {
namespace {

using testing::settle;

class ProjectPlans : public testing::QtProgram {
protected:
    OST& plan() { return forms::form<OST>(); }
    void activate(forms::Window& w) {
        backend.windowWidget(w)->activateWindow();
        settle();
    }
    // A project listed with its folders and an information file of these
    // bytes.
    void listProject(const std::string& info) {
        tmp.write("home/Brevan/Jobs.lst", "00-2612001   Harbor\r\n");
        for (const char* sub : {"Systems", "Rooms", "ATOs", "Plans", "PM"})
            std::filesystem::create_directories(tmp.path() + "home/Brevan/Projects/00-2612001/" + sub);
        tmp.write("home/Brevan/Projects/00-2612001/JobNFO.brevan", info);
    }
};

// "Online Plans": Create Project, Exit Project Information; a plan typed into
// "Plan Location", Enter; Save; Projects > Delete Project > Yes. The marked
// plan's lock beside it is the program's own and keeps nothing back.
TEST_F(ProjectPlans, AProjectWhoseMarkedPlanWasSavedIsDeletedWhole) {
    OST::setViewerFactory(qt::makePlanView);
    writeSettings("2");
    tmp.write("Sheets/A101.pdf", testing::smallPdf({{612, 792, 0}}));
    start();
    ASSERT_TRUE(plan().visible());
    // At 1280 pixels every command of the plan window's menu bar is in view.
    backend.windowWidget(plan())->showNormal();
    backend.windowWidget(plan())->resize(1280, 900);
    settle();
    menu('r', 'e');  // Projects > Create Project
    ASSERT_TRUE(main().visible());
    type("Del Test\r");
    click(backend.widget(main().Command1));  // Exit Project Information
    const std::string id = main().JobID.text();
    ASSERT_EQ(id.size(), 10u);
    const std::string folder = "home/Brevan/Projects/" + id;
    ASSERT_NE(tmp.read("home/Brevan/Jobs.lst").find(id + "   Del Test"), std::string::npos);

    activate(plan());
    click(backend.widget(plan().PlanLocation));
    backend.input([&] { plan().PlanLocation.selectAll(); });
    type(tmp.path() + "Sheets/A101.pdf\r");
    ASSERT_EQ(plan().Plotik()->documentPath(), tmp.path() + "Sheets/A101.pdf");
    clickBar(plan().Save);
    ASSERT_TRUE(tmp.exists(folder + "/Plans/A101-Marked.pdf"));
    ASSERT_TRUE(tmp.exists(folder + "/Plans/.A101-Marked.pdf.lock")) << "the save's lock stays beside the plan";
    ASSERT_TRUE(messages.texts().empty()) << lastMessage(messages);

    messages.answer(services::Answer::Yes);
    activate(plan());
    menu('r', 'd');  // Projects > Delete Project
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(lastMessage(messages), "Delete " + id + "\rDel Test ?") << "asked, and nothing more said";
    EXPECT_FALSE(tmp.exists(folder)) << "the project's folders are gone";
    EXPECT_EQ(tmp.read("home/Brevan/Jobs.lst").find(id), std::string::npos) << "and its entry";
    EXPECT_EQ(main().JobID.text(), "");
    EXPECT_TRUE(tmp.exists("Sheets/A101.pdf")) << "the plan itself stays";
}

const std::string kEndless = std::string(std::size_t{10} * 1024 * 1024, 'N');

// A project's notes of one line of 10 MB: the project opens, its notes box
// shows the line's start, and Exit Project Information writes the notes
// back whole, with what was typed into them.
TEST_F(ProjectPlans, ProjectNotesOfTenMegabytesOpenAtOnceAndAreSavedWhole) {
    const std::string fields = "00-2612001\r\nHarbor\r\nJan 9\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    listProject(fields + "\r\n" + kEndless + "\r\n");
    start();
    menu('p', 'o');
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "00-2612001");
    EXPECT_TRUE(main().Notes.text() == "\r\n" + kEndless) << "the box keeps the notes whole";

    menu('p', 'p');  // Project > Project Information
    auto* notes = qobject_cast<QPlainTextEdit*>(backend.widget(main().Notes));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->toPlainText(), "\n" + QString(2048, 'N')) << "the line shown as a list shows an entry";
    click(notes);
    backend.input([&] { main().Notes.setSelStart(2); });  // the start of the long line
    settle();
    type("a");
    EXPECT_TRUE(main().Notes.text() == "\r\na" + kEndless);
    click(backend.widget(main().Command1));  // Exit Project Information
    const std::string saved = tmp.read("home/Brevan/Projects/00-2612001/JobNFO.brevan");
    EXPECT_EQ(saved.size(), fields.size() + 2 + 1 + kEndless.size() + 2);
    EXPECT_TRUE(saved == fields + "\r\na" + kEndless + "\r\n") << "the notes written back byte for byte";
}

// The plan notes of one line of 10 MB: "Plan Notes" shows them at once, and
// leaving the box writes them back whole.
TEST_F(ProjectPlans, PlanNotesOfTenMegabytesShowAtOnceAndAreSavedWhole) {
    writeSettings("2");
    listProject("00-2612001\r\nHarbor\r\n");
    const std::string notesFile = "home/Brevan/Projects/00-2612001/Plans/PlanNotes.brevan";
    tmp.write(notesFile, "first\r\n" + kEndless + "\r\n");
    start();
    menu('r', 'o');  // Projects > Open Project
    clickRow(backend.widget(main().JobsList), 0);
    ASSERT_EQ(main().JobID.text(), "00-2612001");
    activate(plan());
    click(backend.widget(plan().Command3));  // "Plan Notes"
    auto* notes = qobject_cast<QPlainTextEdit*>(backend.widget(plan().PlanNotes));
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isVisible());
    click(notes);
    EXPECT_TRUE(plan().PlanNotes.text() == "first\r\n" + kEndless) << "the box keeps the notes whole";
    EXPECT_EQ(notes->toPlainText(), "first\n" + QString(2048, 'N'));
    backend.input([&] { plan().PlanNotes.setSelStart(0); });
    settle();
    type("b");
    click(backend.widget(plan().PlanLocation));  // the notes are left
    EXPECT_TRUE(tmp.read(notesFile) == "bfirst\r\n" + kEndless + "\r\n") << "written back byte for byte";
}

// Typed as a user types it: each character a key with its text.
void typeText(const QString& text) {
    for (QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget has the keyboard focus";
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    settle();
}

// "Online Plans" with the real plan view, no project open: a plan named
// outside ASCII (its name in UTF-8 on disk) typed into "Plan Location" and
// picked in the browser opens and renders; printed with no printer, a
// message says where the file is, once it is whole.
TEST_F(ProjectPlans, APlanNamedOutsideAsciiOpensFromThePlanLocationAndTheBrowser) {
    OST::setViewerFactory(qt::makePlanView);
    writeSettings("2");
    tmp.write("plans/Pl\xC3\xA4n \xC3\xBC.pdf", testing::smallPdf({{612, 792, 0}}));
    tmp.write("plans/A101.pdf", testing::smallPdf({{792, 612, 0}}));
    const std::string typed = tmp.path() + "plans/Pl\xE4n \xFC.pdf";  // the program's text
    start();
    ASSERT_TRUE(plan().visible());
    activate(plan());
    click(backend.widget(plan().PlanLocation));
    backend.input([&] { plan().PlanLocation.selectAll(); });
    typeText(QString::fromStdString(tmp.path() + "plans/Pl\xC3\xA4n \xC3\xBC.pdf"));
    press(Qt::Key_Return);
    EXPECT_EQ(plan().PlanLocation.text(), typed);
    EXPECT_EQ(plan().Plotik()->documentPath(), typed);
    EXPECT_EQ(plan().Plotik()->pageCount(), 1);
    EXPECT_EQ(plan().Plotik()->infoText().rfind("Pl\xE4n \xFC.pdf, page 1 of 1", 0), 0u) << plan().Plotik()->infoText();
    EXPECT_TRUE(messages.texts().empty()) << lastMessage(messages);

    // another plan, then this one again from the browser's list
    backend.input([&] { plan().PlanLocation.selectAll(); });
    type(tmp.path() + "plans/A101.pdf\r");
    ASSERT_EQ(plan().Plotik()->documentPath(), tmp.path() + "plans/A101.pdf");
    backend.input([&] {
        plan().Frame1.setVisible(true);
        plan().File1.setPath(tmp.path() + "plans");
    });
    settle();
    ASSERT_EQ(plan().File1.listCount(), 2);
    EXPECT_EQ(plan().File1.list(1), "Pl\xE4n \xFC.pdf");
    clickRow(backend.widget(plan().File1), 1);
    EXPECT_EQ(plan().Plotik()->documentPath(), typed);
    EXPECT_EQ(plan().PlanLocation.text(), typed);
    EXPECT_TRUE(messages.texts().empty()) << lastMessage(messages);

    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is there: nothing is written";
    std::size_t pagesWhenSaid = 0;
    messages.onShow = [&](const services::ScriptedMessageBoxes::Shown&) {
        const QStringList written = QDir(QString::fromStdString(tmp.path() + "home"))
                                        .entryList({QStringLiteral("Brevan plan *.pdf")}, QDir::Files);
        if (written.size() == 1)
            pagesWhenSaid = testing::pdfPages(tmp.path() + "home/" + written[0].toStdString()).size();
    };
    clickBar(plan().Print);
    messages.onShow = nullptr;
    const QStringList written =
        QDir(QString::fromStdString(tmp.path() + "home")).entryList({QStringLiteral("Brevan plan *.pdf")}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "There is no printer: the plan was written to " + tmp.path() + "home/" + written[0].toStdString() + ".");
    EXPECT_EQ(pagesWhenSaid, 1u) << "said once the file was whole";
}

}  // namespace
}  // namespace brevan
