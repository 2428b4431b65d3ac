// The report window as the user meets it: the recaps from the main window's
// menu, then printing, copying to the clipboard and leaving the window.
#include "app/app_fixture.h"
#include "reports/model/project_fixture.h"

namespace brevan::testing {
namespace {

using forms::user::clickMenu;

// Each test starts in window mode "1" with the first project open, then writes the priced
// project's files over it. The report commands the tests choose later build their lists from those
// files.
class ReportWindow : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
        openFirstProject();
        // The priced project of the recap tests (its working is in project_fixture.h).
        reports::fixture::writeProject(tmp, "Data/Brevan/");
    }
    Reports& reports() { return forms::form<Reports>(); }
    // Copies the rows of Reporter in list order at the moment of the call, so a later call sees
    // whatever the window has put in the list since.
    std::vector<std::string> shown() {
        std::vector<std::string> lines;
        for (int i = 0; i < reports().Reporter.listCount(); ++i) lines.push_back(reports().Reporter.list(i));
        return lines;
    }
};

TEST_F(ReportWindow, TheRecapsPriceTheOpenProject) {
    clickMenu(main().RecapSheet);
    ASSERT_TRUE(reports().visible());
    ASSERT_TRUE(reports().Reporter.visible());
    EXPECT_EQ(reports().Reporter.font().name, "MS Gothic");
    std::vector<std::string> lines = shown();
    // The fixed indexes pin each row's place as well as its text: a row added or dropped above row
    // 31 makes these checks fail.
    ASSERT_GT(lines.size(), 32u);
    EXPECT_EQ(lines[0], "Recap Sheet");
    EXPECT_EQ(lines[2], "  Drywall                        1000 SF   EUP      .83        836.00");
    EXPECT_EQ(lines[3], "     Labor                                       375.00");
    EXPECT_EQ(lines[7], "  Paint                           101 SF           2.35        237.00");
    EXPECT_EQ(lines[31], "                Total                                       $ 2642.00");

    clickMenu(main().DetailedRecap);
    lines = shown();
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[3], "          -Raw Labor                 375.00");
    EXPECT_EQ(lines[4], "          Labor Overhead              37.00");

    // The refresh repeats the kind last shown, with the files as they are now.
    tmp.write("Data/Brevan/" + reports::fixture::kProject + "Adjustment.brevan", "0\r\n");
    // The adjustment file is rewritten before the rebuild. Row 3 matching the detailed recap shows
    // the kind was kept. The total is found by counting back five rows from the end, since the row
    // count may change.
    run([&] { reports().RebuildShown(); });
    lines = shown();
    EXPECT_EQ(lines[3], "          -Raw Labor                 375.00");
    EXPECT_EQ(lines[lines.size() - 5], "          Total                                             $ 2892.00");
}

TEST_F(ReportWindow, PrintsPagesUnderTheProjectsHeader) {
    clickMenu(main().RecapSheet);
    const std::vector<std::string> lines = shown();
    clickMenu(reports().printReport);
    ASSERT_EQ(printer.documents().size(), 1u);
    const services::ScriptedPrinter::Document& page = printer.documents()[0];
    // Three lines come before the report: the header with the job ID padded by 85 spaces, then two
    // empty lines. Each report line follows, indented by 20 spaces, so 32 rows give 35 printed
    // lines.
    ASSERT_EQ(page.size(), lines.size() + 3);
    EXPECT_EQ(page[0].text, "07-2503001" + std::string(85, ' ') + "First     Page 1");
    EXPECT_EQ(page[0].fontName, "MS Gothic");
    EXPECT_EQ(page[0].fontSize, 10);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(page[i].text, "");
        EXPECT_EQ(page[i].fontSize, 12);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(page[i + 3].text, std::string(20, ' ') + lines[i]);
        EXPECT_EQ(page[i + 3].fontName, "MS Gothic");
        EXPECT_EQ(page[i + 3].fontSize, 12);
    }
    // Printing must not change what the list shows.
    EXPECT_EQ(shown(), lines) << "printing leaves the report as it was";
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(ReportWindow, ALongReportGoesOutPageByPage) {
    // 60 summed systems: title, empty line and 60 lines; no empty line
    // after position 50, so page 1 ends after 60 and page 2 holds 61.
    std::string rows;
    // Each name is padded to 33 characters, so the quantity starts in the same column. "S0" gets
    // 35-2-2=31 spaces and "S10" gets 30.
    for (int k = 0; k < 60; ++k) {
        std::string name = "S";
        name.append(std::to_string(k));
        rows += name + std::string(35 - name.size() - 2, ' ') + "10 SF\r\n";
    }
    tmp.write("Data/Brevan/" + reports::fixture::kProject + "ATOs/Lobby.ato", rows);
    tmp.write("Data/Brevan/" + reports::fixture::kProject + "ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    tmp.write("Data/Brevan/" + reports::fixture::kProject + "Rooms/Rooms.brevan", "");
    clickMenu(main().Quantities);
    // 62 rows: the title, the empty line and the 60 systems.
    ASSERT_EQ(reports().Reporter.listCount(), 62);
    clickMenu(reports().printReport);
    ASSERT_EQ(printer.documents().size(), 2u);
    // Page 1 has three header lines plus rows 0 to 60; row 61 is left over for page 2.
    EXPECT_EQ(printer.documents()[0].size(), 3u + 61u);
    const services::ScriptedPrinter::Document& second = printer.documents()[1];
    ASSERT_EQ(second.size(), 4u);
    // Only the header's last 16 characters are compared, which is where the page number sits.
    EXPECT_EQ(second[0].text.substr(second[0].text.size() - 16), "First     Page 2");
    EXPECT_EQ(second[3].text, std::string(20, ' ') + reports().Reporter.list(61));
}

TEST_F(ReportWindow, WithoutAPrinterNothingIsPrintedAndNothingSaid) {
    // With no printer, the window only records kPrinterError in ErrCode; it shows no message and
    // prints nothing.
    printer.setAvailable(false);
    clickMenu(main().RecapSheet);
    clickMenu(reports().printReport);
    EXPECT_TRUE(printer.documents().empty());
    EXPECT_EQ(reports().ErrCode(), files::kPrinterError);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(ReportWindow, TheOfficeCopyIsNotPrinted) {
    clickMenu(main().oCopy);
    clickMenu(reports().printReport);
    EXPECT_TRUE(printer.documents().empty());
    // The printer is never even opened for the office copy.
    EXPECT_TRUE(printer.open().empty());
}

TEST_F(ReportWindow, CopyPutsEveryLineOnTheClipboard) {
    const std::string message =
        " has been copied to the computer clipboard.\r\nUse paste on the mouse right click to paste report into\r\n"
        "other applications such as email.";
    // Nothing shown: nothing said, the clipboard as it was.
    clipboard.setText("before");
    clickMenu(main().RecapSheet);
    // ExitReports empties Reporter (row count 0, as checked further down), so the copy that
    // follows finds nothing to copy.
    clickMenu(reports().ExitReports);
    clickMenu(reports().CopyReport);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(clipboard.text(), "before");

    clickMenu(main().RecapSheet);
    std::string expected;
    for (const std::string& line : shown()) expected += line + "\r\n";
    clickMenu(reports().CopyReport);
    // The message names the copied report by its first row, the title.
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Recap Sheet" + message});
    EXPECT_EQ(clipboard.text(), expected);
    EXPECT_NE(expected.find("\r\n\r\n"), std::string::npos) << "empty lines are copied too";

    // Both lists filled: the office copy's lines first, then the report's.
    messages.clear();
    // Reporter1 is filled directly. Each filled list gives its own message, named by its first
    // row, and the office copy's message comes first.
    reports().Reporter1.addItem("Project Manager");
    reports().Reporter1.addItem("Office Copy");
    clickMenu(reports().CopyReport);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Project Manager" + message, "Recap Sheet" + message}));
    EXPECT_EQ(clipboard.text(), "Project Manager\r\nOffice Copy\r\n" + expected);
}

TEST_F(ReportWindow, LeavingFollowsTheWindowMode) {
    clickMenu(main().RecapSheet);
    // The main window is hidden first, so in mode 1 leaving the reports has to show it again.
    run([&] { main().hide(); });
    clickMenu(reports().ExitReports);
    EXPECT_FALSE(reports().visible());
    EXPECT_TRUE(main().visible()) << "window mode 1 shows the main window";
    EXPECT_EQ(reports().Reporter.listCount(), 0);
    EXPECT_FALSE(reports().MakeProjectFile.visible());

    clickMenu(main().RecapSheet);
    // The mode is changed while the report is showing, so the exit uses the mode in force when the
    // window is left.
    state().mode = WindowMode::OnlinePlans;
    clickMenu(reports().ExitReports);
    EXPECT_FALSE(main().visible()) << "window mode 2 keeps it hidden";
}

}  // namespace
}  // namespace brevan::testing
