#include "windows/reports/report_window.h"

#include <algorithm>
#include <string>

#include "windows/support/messages.h"
#include "windows/support/plan_window_port.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "platform/files/error_codes.h"
#include "platform/services/services.h"
#include "model/reports/bill_of_materials.h"
#include "model/reports/breakdown.h"
#include "model/pricing/markups.h"
#include "model/reports/project_information.h"
#include "model/reports/project_manager_file.h"
#include "model/reports/recap_sheet.h"
#include "model/reports/report_print.h"
#include "model/reports/takeoff_summation.h"
#include "model/project/project_document.h"

namespace brevan {

Reports::Reports() : Window("Reports") {
    setCaption("Reports");
    move(0, 0, 9465, 6615);

    const forms::Font gothic{"MS Gothic", 12};
    Reporter.move(120, 480, 9255, 5580);
    Reporter.setFont(gothic);
    Reporter1.move(120, 1200, 9255, 4920);
    Reporter1.setFont(gothic);
    Reporter1.setCheckBoxes(true);
    Reporter1.setVisible(false);
    Frame1.move(120, 0, 9255, 1215);
    Frame1.setBackColor(forms::colors::highlightText);
    Frame1.setVisible(false);
    for (forms::TextBox* box : {&tmText, &mcText, &mpText, &tlText, &lcText, &lpText, &ttText, &tcText, &pcText})
        box->setText("0.00");
    Flag.setVisible(false);

    MakeProjectFile.setVisible(false);
    Spacer1.setCaption(std::string(94, ' '));

    printReport.onClick = [this] { PrintReport(); };
    CopyReport.onClick = [this] { CopyReportToClipboard(); };
    ExitReports.onClick = [this] { LeaveReports(); };
    MakeProjectFile.onClick = [this] { WriteProjectManagerFile(); };
    Reporter1.onClick = [this] { Reporter1Click(); };
}

namespace {
// Room for the totals (to 999,999,999.99) and the percentages (to 100.00)
// in the boxes' 12-point face, and for the captions in the labels' 9.75-point
// one, in the widest of the usual sans faces.
constexpr int kColumnGap = 90;
constexpr int kFrameLeft = 90;
constexpr int kLabelHeight = 255, kBoxHeight = 285;
constexpr int kLabelWidth[3] = {1440, 1950, 2250};  // "Total Material", "Material Complete", "Percentage Complete"
constexpr int kBoxWidth[3] = {1950, 1950, 1050};
}  // namespace

int Reports::LayOutTotals(int width) {
    struct Pair {
        forms::Label& label;
        const char* caption;
        forms::TextBox& box;
    };
    // A row for each of material, labour and the whole; a column each for
    // the total, what is complete and its percentage.
    const Pair rows[3][3] = {
        {{tmLabel, "Total Material", tmText},
         {mcLabel, "Material Complete", mcText},
         {mpLabel, "Material Percentage", mpText}},
        {{tlLabel, "Total Labor", tlText}, {lcLabel, "Labor Complete", lcText}, {lpLabel, "Labor Percentage", lpText}},
        {{ttLabel, "Total", ttText}, {tcLabel, "Total Complete", tcText}, {pcLabel, "Percentage Complete", pcText}},
    };
    const forms::Font labelFont{"MS Sans Serif", 9.75};
    const forms::Font boxFont{"MS Sans Serif", 12};
    for (const auto& row : rows) {
        for (const Pair& p : row) {
            p.label.setCaption(p.caption);
            p.label.setFont(labelFont);
            p.label.setTransparent(true);
            p.box.setFont(boxFont);
            p.box.setBorder(false);
            p.box.setAlignment(forms::Align::Center);
        }
    }
    // Each label beside its box where the frame is wide enough for the
    // three side by side.
    int besideWidth = kFrameLeft;
    for (int c = 0; c < 3; ++c) besideWidth += kLabelWidth[c] + kBoxWidth[c] + kColumnGap;
    if (width >= besideWidth) {
        const int tops[3] = {120, 480, 840};
        for (int r = 0; r < 3; ++r) {
            int left = kFrameLeft;
            for (int c = 0; c < 3; ++c) {
                const Pair& p = rows[r][c];
                p.label.move(left, tops[r], kLabelWidth[c], kLabelHeight);
                p.box.move(left + kLabelWidth[c], tops[r], kBoxWidth[c], kBoxHeight);
                left += kLabelWidth[c] + kBoxWidth[c] + kColumnGap;
            }
        }
        return 1215;
    }
    // Each label above its box, the three columns side by side.
    int stackedWidth = kFrameLeft;
    int columnWidth[3];
    for (int c = 0; c < 3; ++c) {
        columnWidth[c] = std::max(kLabelWidth[c], kBoxWidth[c]);
        stackedWidth += columnWidth[c] + kColumnGap;
    }
    const bool stacked = width >= stackedWidth;
    int top = stacked ? 60 : 120;
    for (const auto& row : rows) {
        int left = kFrameLeft;
        for (int c = 0; c < 3; ++c) {
            if (stacked) {
                row[c].label.move(left, top, columnWidth[c], kLabelHeight);
                row[c].box.move(left, top + kLabelHeight, columnWidth[c], kBoxHeight);
                left += columnWidth[c] + kColumnGap;
            } else {
                // A window narrower still: the side by side layout, its
                // right end past the frame's.
                row[c].label.move(left, top, kLabelWidth[c], kLabelHeight);
                row[c].box.move(left + kLabelWidth[c], top, kBoxWidth[c], kBoxHeight);
                left += kLabelWidth[c] + kBoxWidth[c] + kColumnGap;
            }
        }
        top += stacked ? kLabelHeight + kBoxHeight + 30 : 360;
    }
    return stacked ? top + 60 : 1215;
}

void Reports::onLoad() { FitReportLists(); }

void Reports::onResize() { FitReportLists(); }

void Reports::FitReportLists() {
    // 120 twips on the left and below; 60 on the right, where the totals
    // frame's last boxes end 30 twips short of the window's inside edge.
    constexpr int kMargin = 120;
    constexpr int kRightMargin = 60;
    const int width = std::max(0, scaleWidth() - kMargin - kRightMargin);
    const int bottom = scaleHeight() - kMargin;
    // The totals frame follows the width, its boxes laid out anew; the
    // office copy's list starts below it.
    const int frameHeight = LayOutTotals(width);
    Frame1.move(kMargin, Frame1.top(), width, frameHeight);
    Reporter1.move(kMargin, Frame1.top() + frameHeight - 15, width, Reporter1.height());
    for (forms::ListBox* list : {&Reporter, &Reporter1})
        list->move(kMargin, list->top(), width, std::max(0, bottom - list->top()));
}

void Reports::HideReportLists() {
    Reporter.setVisible(false);
    Reporter1.setVisible(false);
    Frame1.setVisible(false);
}

void Reports::Quantities() {
    HideReportLists();
    Reporter1.clear();
    shown_ = Shown{Report::Quantities};
    fillList(Reporter, reports::quantities(inputs_, project::openProject().reader()));
    Reporter.setVisible(true);
}

void Reports::MinimalRecapSheet() {
    RecapOfKind(appState().detailedRecap ? reports::RecapKind::Detailed : reports::RecapKind::Overview);
}

void Reports::RecapOfKind(reports::RecapKind kind) {
    HideReportLists();
    Reporter.clear();
    Reporter1.clear();
    shown_ = Shown{Report::Recap, kind};
    fillList(Reporter, reports::recapSheet(inputs_, project::openProject().reader(), kind, appState().lineColor));
    Reporter.setVisible(true);
}

void Reports::AreaRoomWP() {
    skipClick_ = true;
    takeoff::ProjectReader& project = project::openProject().reader();
    pricing::Markups markups;
    project.markups(markups);
    setVisible(true);
    HideReportLists();
    Reporter1.clear();
    Reporter.clear();
    const bool office = officeCopy_.get();
    shown_ = Shown{office ? Report::OfficeCopy : Report::FieldCopy};
    // The list holds the lines' texts, put in at once when the copy is
    // made; the sheet keeps what each line is and its money, for the ticks.
    forms::ListBox& list = office ? Reporter1 : Reporter;
    std::vector<std::string> lines;
    lines.reserve(sheet_.lines.size());  // the copy before, most likely as long
    sheet_ = reports::workSheet(inputs_, project, markups,
                                office ? reports::WorkSheetCopy::Office : reports::WorkSheetCopy::Field,
                                appState().lineColor, [&lines](std::string_view text) { lines.emplace_back(text); });
    list.setItems(std::move(lines));
    ttText.setText(reports::workSheetTotalText(sheet_.totalSum));
    tlText.setText(reports::workSheetTotalText(sheet_.labourSum));
    tmText.setText(reports::workSheetTotalText(sheet_.materialSum));
    completion_.reset(sheet_);
    ShowCompletion();
    list.setVisible(true);
    list.zOrder();
    if (office) Frame1.setVisible(true);
    skipClick_ = false;
}

void Reports::ShowCompletion() {
    const reports::CompletionBoxes& b = completion_.boxes();
    tcText.setText(b.tc);
    lcText.setText(b.lc);
    mcText.setText(b.mc);
    pcText.setText(b.pc);
    lpText.setText(b.lp);
    mpText.setText(b.mp);
}

void Reports::Reporter1Click() {
    if (skipClick_) {
        skipClick_ = false;
        return;
    }
    const int i = Reporter1.listIndex();
    if (i >= 0 && static_cast<std::size_t>(i) < sheet_.lines.size()) {
        const reports::WorkSheetLine& line = sheet_.lines[static_cast<std::size_t>(i)];
        if (!Reporter1.selected(i)) {
            completion_.untick(line);
        } else if (!completion_.tick(line)) {
            Reporter1.setSelected(i, false);  // only priced lines keep a tick
        }
        ShowCompletion();
    }
    // No line stays selected and the list shows its top again.
    skipClick_ = true;
    Reporter1.setListIndex(-1);
    Reporter1.setTopIndex(0);
    skipClick_ = false;
}

void Reports::BreakDown() {
    HideReportLists();
    Reporter.clear();
    Reporter1.clear();
    shown_ = Shown{Report::BreakDown};
    pricing::Markups markups;
    const reports::Breakdown figures =
        reports::makeBreak(inputs_, project::openProject().reader(), markups, appState().lineColor);
    fillList(Reporter, reports::breakdownLines(figures));
    show(shell::program().planWindow().AsWindow());
    Reporter.setVisible(true);
}

void Reports::BillofMaterial() {
    HideReportLists();
    Reporter.clear();
    Reporter1.clear();
    shown_ = Shown{Report::BillOfMaterials};
    fillList(Reporter, reports::billOfMaterials(inputs_, project::openProject().reader(), appState().lineColor));
    Reporter.setVisible(true);
}

void Reports::ProjectInformation() {
    HideReportLists();
    Reporter.clear();
    Reporter1.clear();
    shown_ = Shown{Report::Information};
    show(shell::program().planWindow().AsWindow());
    const ProjectInfo info = shell::program().projectFields();
    const reports::ProjectFields fields{info.jobId,      info.jobName,    info.bidDate,   info.phase, info.addenda,
                                        info.inclusions, info.exclusions, info.architect, info.notes};
    fillList(Reporter, reports::projectInformationLines(fields));
    Reporter.setVisible(true);
}

void Reports::SetOfficeCopy(bool office) {
    officeCopy_ = office;
    Flag.setText(office ? "True" : "False");
}

void Reports::RebuildShown() {
    switch (shown_->report) {
        case Report::None:
            return;
        case Report::Quantities:
            Quantities();
            return;
        case Report::Recap:
            RecapOfKind(shown_->recap);
            return;
        case Report::OfficeCopy:
            // the next copy made by the command is the field copy again
            SetOfficeCopy(true);
            AreaRoomWP();
            SetOfficeCopy(false);
            return;
        case Report::FieldCopy:
            SetOfficeCopy(false);
            AreaRoomWP();
            return;
        case Report::BreakDown:
            BreakDown();
            return;
        case Report::BillOfMaterials:
            BillofMaterial();
            return;
        case Report::Information:
            ProjectInformation();
            return;
    }
}

void Reports::ProjectChanged(bool opened) {
    if (!isLoaded() || !visible()) return;
    if (opened) {
        RebuildShown();
        return;
    }
    Reporter.clear();
    Reporter1.clear();
    shown_ = Shown{};
}

void Reports::ClearReport() {
    Reporter.clear();
    shown_ = Shown{};
    hide();
}

void Reports::PrintReport() {
    if (!Reporter.visible() || Reporter.listCount() == 0 || Reporter.list(0).empty()) return;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(Reporter.listCount()));
    for (int i = 0; i < Reporter.listCount(); ++i) lines.push_back(Reporter.list(i));

    // With no printer every step fails; the report is walked to its end all
    // the same and the last failure is kept. No message.
    services::Printer& printer = services::printer();
    auto print = [&](const std::string& line) {
        if (!printer.printLine(line)) inputs_.errCode = files::kPrinterError;
    };
    const std::string id = shell::projectId();
    const std::string name = shell::program().projectName();
    printer.beginJob();
    for (const reports::PrintedPage& page : reports::printedPages(lines)) {
        printer.setFontName("MS Gothic");
        printer.setFontSize(10);
        print(reports::pageHeader(id, name, page.number));
        printer.setFontSize(12);
        print("");
        print("");
        for (const std::string& line : page.lines) print(std::string(reports::kPrintMargin) + line);
        if (!printer.endDoc()) inputs_.errCode = files::kPrinterError;
    }
    printer.endJob();
}

void Reports::CopyReportToClipboard() {
    std::string text;
    auto copy = [&text](forms::ListBox& list) {
        if (list.listCount() == 0) return;
        for (int i = 0; i < list.listCount(); ++i) text += list.list(i) + "\r\n";
        services::msgBox(list.list(0) +
                         " has been copied to the computer clipboard.\r\n"
                         "Use paste on the mouse right click to paste report into\r\n"
                         "other applications such as email.");
        services::clipboard().clear();
        services::clipboard().setText(text);
    };
    copy(Reporter1);
    copy(Reporter);
}

void Reports::LeaveReports() {
    MakeProjectFile.setVisible(false);
    shell::program().mainWindowAfterReports();
    Reporter.clear();
    Reporter1.clear();
    shown_ = Shown{};
    hide();
}

void Reports::WriteProjectManagerFile() {
    const std::string id = shell::projectId();
    const std::string name = shell::program().projectName();
    const std::optional<std::string> path = reports::projectManagerFilePath(appSettings().dataPath, id, name);
    if (!path) {
        services::msgBox("Open a project first: the project-manager file is named after it.");
        return;
    }
    // The list shown: the office copy when it is shown.
    forms::ListBox& shown = Reporter1.visible() && Reporter1.listCount() > 0 ? Reporter1 : Reporter;
    std::vector<std::string> report;
    report.reserve(static_cast<std::size_t>(std::max(0, shown.listCount())));
    for (int i = 0; i < shown.listCount(); ++i) report.push_back(shown.list(i));
    if (reports::writeProjectManagerFile(*path, reports::projectManagerFileLines(id, name, report)) != files::kOk)
        reportSaveFailure(*path);
}

void Reports::onUnload(bool&) { MakeProjectFile.setVisible(false); }

}  // namespace brevan
