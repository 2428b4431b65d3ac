// The report window as the user meets it: the recaps from the main window's
// menu, then printing, copying to the clipboard and leaving the window.
#include "support/app_fixture.h"
#include "model/project/project_document.h"
#include "model/reports/project_fixture.h"
#include "support/last_message.h"

#include <sys/stat.h>

#include <filesystem>

using brevan::testing::lastMessage;

namespace brevan::testing {
namespace {

using forms::user::clickMenu;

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
    std::vector<std::string> shown() {
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(reports().Reporter.listCount()));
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
    run([&] { reports().RebuildShown(); });
    lines = shown();
    EXPECT_EQ(lines[3], "          -Raw Labor                 375.00");
    EXPECT_EQ(lines[lines.size() - 5], "          Total                                             $ 2892.00");
}

TEST_F(ReportWindow, AnotherProjectOrNoneOpenedElsewhereRemakesTheReportShown) {
    clickMenu(main().RecapSheet);
    const std::vector<std::string> first = shown();
    ASSERT_GT(first.size(), 32u);
    // Another project, with nothing taken off, opened by the document's own
    // command: the recap shown is its own.
    std::filesystem::create_directories(data + "Projects/07-2503002");
    run([&] { project::openProject().open(data, "07-2503002"); });
    ASSERT_TRUE(reports().visible());
    const std::vector<std::string> second = shown();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0], "Recap Sheet");
    EXPECT_LT(second.size(), first.size()) << "not the first project's systems";
    // None open: nothing of a project is shown, and a refresh makes nothing.
    run([&] { project::openProject().close(); });
    EXPECT_TRUE(shown().empty());
    run([&] { reports().RebuildShown(); });
    EXPECT_TRUE(shown().empty());
}

TEST_F(ReportWindow, PrintsPagesUnderTheProjectsHeader) {
    clickMenu(main().RecapSheet);
    const std::vector<std::string> lines = shown();
    clickMenu(reports().printReport);
    ASSERT_EQ(printer.documents().size(), 1u);
    const services::ScriptedPrinter::Document& page = printer.documents()[0];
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
    EXPECT_EQ(shown(), lines) << "printing leaves the report as it was";
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(ReportWindow, ALongReportGoesOutPageByPage) {
    // 60 summed systems: title, empty line and 60 lines; no empty line
    // after position 50, so page 1 ends after 60 and page 2 holds 61.
    std::string rows;
    for (int k = 0; k < 60; ++k) {
        std::string name = "S";
        name.append(std::to_string(k));
        rows += name + std::string(35 - name.size() - 2, ' ') + "10 SF\r\n";
    }
    tmp.write("Data/Brevan/" + reports::fixture::kProject + "ATOs/Lobby.ato", rows);
    tmp.write("Data/Brevan/" + reports::fixture::kProject + "ATOs/Areas.brevan", "Lobby\r\nTrue\r\n");
    tmp.write("Data/Brevan/" + reports::fixture::kProject + "Rooms/Rooms.brevan", "");
    clickMenu(main().Quantities);
    ASSERT_EQ(reports().Reporter.listCount(), 62);
    clickMenu(reports().printReport);
    ASSERT_EQ(printer.documents().size(), 2u);
    EXPECT_EQ(printer.documents()[0].size(), 3u + 61u);
    const services::ScriptedPrinter::Document& second = printer.documents()[1];
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0].text.substr(second[0].text.size() - 16), "First     Page 2");
    EXPECT_EQ(second[3].text, std::string(20, ' ') + reports().Reporter.list(61));
}

TEST_F(ReportWindow, WithoutAPrinterNothingIsPrintedAndNothingSaid) {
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
    EXPECT_TRUE(printer.open().empty());
}

TEST_F(ReportWindow, CopyPutsEveryLineOnTheClipboard) {
    const std::string message =
        " has been copied to the computer clipboard.\r\nUse paste on the mouse right click to paste report into\r\n"
        "other applications such as email.";
    // Nothing shown: nothing said, the clipboard as it was.
    clipboard.setText("before");
    clickMenu(main().RecapSheet);
    clickMenu(reports().ExitReports);
    clickMenu(reports().CopyReport);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(clipboard.text(), "before");

    clickMenu(main().RecapSheet);
    std::string expected;
    for (const std::string& line : shown()) expected += line + "\r\n";
    clickMenu(reports().CopyReport);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Recap Sheet" + message});
    EXPECT_EQ(clipboard.text(), expected);
    EXPECT_NE(expected.find("\r\n\r\n"), std::string::npos) << "empty lines are copied too";

    // Both lists filled: the office copy's lines first, then the report's.
    messages.clear();
    run([&] { reports().ShowLines({{"Project Manager", "Office Copy"}, reports().Lines().report}); });
    clickMenu(reports().CopyReport);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Project Manager" + message, "Recap Sheet" + message}));
    EXPECT_EQ(clipboard.text(), "Project Manager\r\nOffice Copy\r\n" + expected);
}

// The lists show the lines the window keeps for printing, the clipboard and
// the project-manager file: one copy of a long report, not two.
TEST_F(ReportWindow, TheListsShowTheLinesTheWindowKeeps) {
    for (forms::Menu* command : {&main().RecapSheet, &main().oCopy}) {
        SCOPED_TRACE(command->caption());
        clickMenu(*command);
        const Reports::ShownLines& kept = reports().Lines();
        ASSERT_FALSE(kept.officeCopy.empty() && kept.report.empty());
        EXPECT_TRUE(reports().Reporter.props().texts.sharesWith(kept.report));
        EXPECT_TRUE(reports().Reporter1.props().texts.sharesWith(kept.officeCopy));
    }
    EXPECT_EQ(reports().Reporter1.list(0), "Project Manager");
}

TEST_F(ReportWindow, LeavingFollowsTheWindowMode) {
    clickMenu(main().RecapSheet);
    run([&] { main().hide(); });
    clickMenu(reports().ExitReports);
    EXPECT_FALSE(reports().visible());
    EXPECT_TRUE(main().visible()) << "window mode 1 shows the main window";
    EXPECT_EQ(reports().Reporter.listCount(), 0);
    EXPECT_FALSE(reports().MakeProjectFile.visible());

    clickMenu(main().RecapSheet);
    state().mode = WindowMode::OnlinePlans;
    clickMenu(reports().ExitReports);
    EXPECT_FALSE(main().visible()) << "window mode 2 keeps it hidden";
}

// The fixture project broken down (rates: MTX .05, LOH .1, BLOH .1):
//   raw labour 375 (Drywall) + 25 + 40 (Sealant: its first record's labour of
//   0 h is raised to the wage, 25) = 440; raw material 403 + 8 + 83 = 494.
//   labour overhead Int(44 + .5) = 44: total 484; material tax Int(24.7) = 24: total 518.
//   items 1500.50, overhead Int(150.05) = 150: total 1650.50 (shown 1651).
//   bid Int(518 + 484 + 1650.5 + .5) = 2653, adjustment -250: 2403.
TEST_F(ReportWindow, TheBreakdownOfTheOpenProject) {
    clickMenu(main().BreakDown);
    ASSERT_TRUE(reports().visible());
    const std::vector<std::string> lines = shown();
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0], "BreakDown");
    EXPECT_EQ(lines[2], "Total Bid Price:                                              $ 2403.00");
    EXPECT_EQ(lines[5], "    Total Labor:                                                 484.00");
    EXPECT_EQ(lines[12], "    Total Material:                                              518.00");
    EXPECT_EQ(lines[19], "    Total Bottom Line:                                          1651.00");
    EXPECT_EQ(lines[33], "    Gross Profit:          0 %");
}

TEST_F(ReportWindow, TheBillOfMaterialsOfTheOpenProject) {
    clickMenu(main().BillOfMaterial);
    ASSERT_TRUE(reports().visible());
    const std::vector<std::string> lines = shown();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Bill Of Materials");
    // "Mat" in every system: Drywall's rows 600 and 400 (upo 32, 10 %):
    // 20.625 + 13.75 = 34.375; Paint 101 x 1 = 101; Sealant 0 (upo 0) and
    // 50 x .5 = 25: 160.375 -> 161.
    EXPECT_EQ(lines[2], "     Mat                         161  EA        ____________");
}

TEST_F(ReportWindow, TheProjectInformationIsMadeFromTheFieldsAsTheyStand) {
    run([&] { main().Phase.setText("Bid"); });
    clickMenu(main().ProjectNFO);
    ASSERT_TRUE(reports().visible());
    EXPECT_EQ(reports().Reporter.list(0), "  Project Information");
    EXPECT_EQ(reports().Reporter.list(2), "  Project ID Number:     07-2503001");
    EXPECT_EQ(reports().Reporter.list(8), "  Phase Of Project:      Bid");
    // A change typed in the fields: the refresh takes it as it stands,
    // without reading the project again (which would lose it).
    run([&] {
        main().Phase.setText("Construction");
        settingsModel().values().autoUpdate = 1;
    });
    run([] { shell::program().refreshReport(); });
    EXPECT_EQ(reports().Reporter.list(8), "  Phase Of Project:      Construction");
    EXPECT_EQ(main().Phase.text(), "Construction");
}

TEST_F(ReportWindow, TheRefreshKeepsTheDetailedRecap) {
    clickMenu(main().DetailedRecap);
    ASSERT_EQ(reports().Reporter.list(4), "          Labor Overhead              37.00");
    // LOH .2 now: Int(75) = 75.
    tmp.write("Data/Brevan/" + reports::fixture::kProject + "Markups.brevan",
              "0\r\n.05\r\n0\r\n.2\r\n0\r\n0\r\n.1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    run([&] { settingsModel().values().autoUpdate = 1; });
    run([] { shell::program().refreshReport(); });
    EXPECT_EQ(reports().Reporter.list(4), "          Labor Overhead              75.00");
}

TEST_F(ReportWindow, TheProjectManagerFileHoldsTheReportShown) {
    const std::string file = "Data/Brevan/07-2503001 First.brevan";
    clickMenu(main().oCopy);
    ASSERT_TRUE(reports().MakeProjectFile.visible());
    clickMenu(main().BreakDown);
    ASSERT_TRUE(reports().MakeProjectFile.visible()) << "the breakdown leaves the command";
    clickMenu(reports().MakeProjectFile);
    const std::string written = tmp.read(file);
    std::string expected = "07-2503001          First\r\nFalse\r\n";
    const std::vector<std::string> lines = shown();
    for (std::size_t i = 1; i < lines.size(); ++i) expected += lines[i] + "\r\nFalse\r\n";
    EXPECT_EQ(written, expected);

    // A file that cannot be written is reported and the old one kept.
    ::chmod((data + "07-2503001 First.brevan").c_str(), 0444);
    clickMenu(reports().MakeProjectFile);
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(lastMessage(messages).rfind("Could not write ", 0), 0u);
    EXPECT_EQ(tmp.read(file), written);
    ::chmod((data + "07-2503001 First.brevan").c_str(), 0644);

    // Without a project: refused with a message, nothing written.
    clickMenu(main().ClearProject);
    messages.clear();
    clickMenu(reports().MakeProjectFile);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_FALSE(tmp.exists("Data/Brevan/ .brevan"));
}

// A report reads the systems' colours and hands them back; the colour of
// the next line measured on the plan stays as the takeoff chose it.
TEST_F(ReportWindow, AReportShownLeavesTheColourOfTheNextMeasuredLine) {
    const std::vector<forms::Menu Brevan::*> commands = {
        &Brevan::RecapSheet,     &Brevan::DetailedRecap, &Brevan::Quantities, &Brevan::BreakDown,
        &Brevan::BillOfMaterial, &Brevan::oCopy,         &Brevan::fCopy};
    for (forms::Menu Brevan::*command : commands) {
        SCOPED_TRACE((main().*command).caption());
        run([&] { state().lineColor = "000128000"; });
        clickMenu(main().*command);
        ASSERT_TRUE(reports().visible());
        EXPECT_EQ(state().lineColor, "000128000");
    }
    // The recap read Drywall, Paint and Sealant (Ghost has no file), each
    // with its file's colour.
    clickMenu(main().RecapSheet);
    const reports::SystemColours expected = {
        {"Drywall", "255000000"}, {"Paint", "255000000"}, {"Sealant", "255000000"}};
    EXPECT_EQ(reports().SystemColours(), expected);
}

// The office and field copies over the room example: room 101, row Gyp
// Wall 120 SF; Gyp Board, SHT at 12.50, 32 SF a sheet, 40 SF an hour, waste
// 10, wage 35; MOH, MTX, MMU, LOH, LTX, LMU .1 each. Material 4.12 sheets:
// Int(51.5 + 15.45 + .9) = 67; labour 3 h: Int(105 + 31.5 + .5) = 137.
class ProjectManagerCopies : public ReportWindow {
protected:
    void SetUp() override {
        ReportWindow::SetUp();
        const std::string project = "Data/Brevan/" + reports::fixture::kProject;
        tmp.write(project + "Rooms/Rooms.brevan", "101\r\nTrue\r\n");
        tmp.write(project + "Rooms/101.rfs", "8\r\n" + reports::fixture::padded("Gyp Wall", 21) +
                                                 reports::fixture::padded("NORTH", 11) +
                                                 reports::fixture::rightAligned("120", 14) + " SF\r\n");
        tmp.write(project + "ATOs/Areas.brevan", "");
        tmp.write(project + "Systems/Gyp Wall.sys",
                  "Gyp Wall\r\nSF\r\n0\r\n000128255\r\n\x01\r\n\r\n\r\n"
                  "Gyp Board\r\nSHT\r\n12.50\r\n32\r\nupo\r\n40\r\nupm\r\n10\r\n35\r\n\r\n\r\n\r\n");
        tmp.write(project + "Markups.brevan", ".1\r\n.1\r\n.1\r\n.1\r\n.1\r\n.1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    }
    std::vector<std::string> boxes() {
        Reports& r = reports();
        return {r.tcText.text(), r.lcText.text(), r.mcText.text(), r.pcText.text(), r.lpText.text(), r.mpText.text()};
    }
};

TEST_F(ProjectManagerCopies, TickingTheOfficeCopyCountsTheWorkDone) {
    clickMenu(main().oCopy);
    Reports& r = reports();
    ASSERT_TRUE(r.Reporter1.visible());
    ASSERT_TRUE(r.Frame1.visible());
    EXPECT_FALSE(r.Reporter.visible());
    ASSERT_EQ(r.Reporter1.list(5), "     Gyp Board                      4.12 SHT(s)           67.00");
    ASSERT_EQ(r.Reporter1.list(6).substr(0, 10), "     Labor");
    EXPECT_EQ(r.ttText.text(), "204");
    EXPECT_EQ(r.tlText.text(), "137");
    EXPECT_EQ(r.tmText.text(), "67");
    using B = std::vector<std::string>;
    const std::vector<std::string> fresh = boxes();
    EXPECT_EQ(fresh, (B{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})) << "every box starts as 0.00";

    forms::user::clickItem(r.Reporter1, 5);  // the material line
    EXPECT_TRUE(r.Reporter1.selected(5));
    EXPECT_EQ(boxes(), (B{"67.00", "0.00", "67.00", "32.84", "0.00", "100.00"}));
    EXPECT_EQ(r.Reporter1.listIndex(), -1) << "no line stays selected";
    const std::vector<std::string> afterMaterial = boxes();
    forms::user::clickItem(r.Reporter1, 6);  // the labour line
    EXPECT_EQ(boxes(), (B{"204.00", "137.00", "67.00", "100.00", "100.00", "100.00"}));
    forms::user::clickItem(r.Reporter1, 6);  // unticked: the overall percentage in thousandths
    const B afterUntick{"67.00", "0.00", "67.00", "32.843", ".00", "100.00"};
    EXPECT_EQ(boxes(), afterUntick);
    forms::user::clickItem(r.Reporter1, 4);  // the row line keeps no tick, changes nothing
    EXPECT_FALSE(r.Reporter1.selected(4));
    EXPECT_EQ(boxes(), afterUntick);
    forms::user::clickItem(r.Reporter1, 5);
    EXPECT_EQ(boxes(), (B{"0.00", "0.00", "0.00", ".000", ".00", ".00"}));

    // The refresh builds the office copy anew: ticks and completed amounts
    // gone, the percentages as the last tick left them; the flag "False".
    forms::user::clickItem(r.Reporter1, 5);
    EXPECT_EQ(boxes(), (B{"67.00", "0.00", "67.00", "32.84", ".00", "100.00"}));
    run([&] { settingsModel().values().autoUpdate = 1; });
    run([] { shell::program().refreshReport(); });
    EXPECT_FALSE(r.Reporter1.selected(5));
    EXPECT_EQ(boxes(), (B{"0.00", "0.00", "0.00", "32.84", ".00", "100.00"}));
    EXPECT_EQ(r.Flag.text(), "False");
    EXPECT_EQ(r.Reporter1.list(1), "Office Copy");

    // Brevan PM writes the office copy, the list shown.
    clickMenu(r.MakeProjectFile);
    const std::string written = tmp.read("Data/Brevan/07-2503001 First.brevan");
    EXPECT_NE(written.find("Office Copy\r\nFalse\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("     Gyp Board                      4.12 SHT(s)           67.00\r\nFalse\r\n"),
              std::string::npos)
        << written;
}

TEST_F(ProjectManagerCopies, TheFieldCopyShowsItsClosingLines) {
    clickMenu(main().fCopy);
    Reports& r = reports();
    ASSERT_TRUE(r.Reporter.visible());
    EXPECT_FALSE(r.Frame1.visible());
    const std::vector<std::string> lines = shown();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[1], "Field Copy");
    EXPECT_EQ(lines[5], "___  Gyp Board                      4.12 SHT(s)  ");
    EXPECT_EQ(lines[lines.size() - 3], "   This project will take 3 manhours to complete");
    EXPECT_EQ(lines[lines.size() - 2], "   excluding all unit priced descriptions and quantities.");
    EXPECT_EQ(r.Reporter1.listCount(), 0);

    run([&] { settingsModel().values().autoUpdate = 1; });
    run([] { shell::program().refreshReport(); });
    EXPECT_EQ(shown(), lines);
    EXPECT_EQ(r.Flag.text(), "False");
}

}  // namespace
}  // namespace brevan::testing
