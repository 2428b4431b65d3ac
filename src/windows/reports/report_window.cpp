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
#include "model/reports/report_request.h"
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
    // Each label above its box, the three columns side by side; in a frame
    // narrower still, the pairs follow one another in lines, as many to a
    // line as fit (one at the least).
    int stackedWidth = kFrameLeft;
    int columnWidth[3];
    int widest = 0;
    for (int c = 0; c < 3; ++c) {
        columnWidth[c] = std::max(kLabelWidth[c], kBoxWidth[c]);
        stackedWidth += columnWidth[c] + kColumnGap;
        widest = std::max(widest, columnWidth[c]);
    }
    const bool stacked = width >= stackedWidth;
    const int perLine = stacked ? 3 : std::max(1, (width - kFrameLeft) / (widest + kColumnGap));
    constexpr int kLineHeight = kLabelHeight + kBoxHeight + 30;
    int top = 60, left = kFrameLeft, placed = 0;
    for (const auto& row : rows) {
        for (int c = 0; c < 3; ++c, ++placed) {
            if (placed > 0 && placed % perLine == 0) {
                left = kFrameLeft;
                top += kLineHeight;
            }
            const int cell = stacked ? columnWidth[c] : widest;
            row[c].label.move(left, top, cell, kLabelHeight);
            row[c].box.move(left, top + kLabelHeight, cell, kBoxHeight);
            left += cell + kColumnGap;
        }
    }
    return top + kLineHeight + 60;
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

reports::ReportRequest Reports::RequestOf(const Shown& shown) {
    reports::ReportRequest request;
    switch (shown.report) {
        case Report::Quantities:
            request.kind = reports::ReportKind::Quantities;
            break;
        case Report::Recap:
            request.kind = reports::ReportKind::Recap;
            request.recap = shown.recap;
            break;
        case Report::OfficeCopy:
        case Report::FieldCopy:
            request.kind = reports::ReportKind::WorkSheet;
            request.copy =
                shown.report == Report::OfficeCopy ? reports::WorkSheetCopy::Office : reports::WorkSheetCopy::Field;
            break;
        case Report::BreakDown:
            request.kind = reports::ReportKind::BreakDown;
            break;
        case Report::BillOfMaterials:
            request.kind = reports::ReportKind::BillOfMaterials;
            break;
        case Report::None:
        case Report::Information:
            break;
    }
    return request;
}

void Reports::ShowLines(ShownLines lines) {
    shownLines_ = std::move(lines);
    // The lists show the window's lines; the texts are not copied.
    Reporter1.setItems(shownLines_->officeCopy);
    Reporter.setItems(shownLines_->report);
}

void Reports::MakeReport(const Shown& shown) {
    shown_ = shown;
    // The lines shown before go first: the old and the new are not held at
    // once. The report's own list's lines are handed back to be written
    // over, when nothing else holds them.
    SharedLines before = shown.report == Report::OfficeCopy ? shownLines_->officeCopy : shownLines_->report;
    ShowLines({});
    std::vector<std::string> reused;
    if (before.soleCopy()) reused = before.take();
    before = SharedLines();
    reports::Report made = reports::buildReport(RequestOf(shown), project::openProject().reader(), std::move(reused));
    colours_ = std::move(made.colours);
    if (shown.report == Report::OfficeCopy || shown.report == Report::FieldCopy) sheet_ = std::move(made.sheet);
    ShownLines lines;
    (shown.report == Report::OfficeCopy ? lines.officeCopy : lines.report) = SharedLines(std::move(made.lines));
    ShowLines(std::move(lines));
}

void Reports::Quantities() {
    HideReportLists();
    MakeReport(Shown{Report::Quantities});
    Reporter.setVisible(true);
}

void Reports::MinimalRecapSheet() {
    RecapOfKind(appState().detailedRecap ? reports::RecapKind::Detailed : reports::RecapKind::Overview);
}

void Reports::RecapOfKind(reports::RecapKind kind) {
    HideReportLists();
    MakeReport(Shown{Report::Recap, kind});
    Reporter.setVisible(true);
}

void Reports::AreaRoomWP() {
    skipClick_ = true;
    ShowWindow();
    HideReportLists();
    const bool office = officeCopy_.get();
    MakeReport(Shown{office ? Report::OfficeCopy : Report::FieldCopy});
    ttText.setText(reports::workSheetTotalText(sheet_.totalSum));
    tlText.setText(reports::workSheetTotalText(sheet_.labourSum));
    tmText.setText(reports::workSheetTotalText(sheet_.materialSum));
    completion_.reset(sheet_);
    ShowCompletion();
    forms::ListBox& list = office ? Reporter1 : Reporter;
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
    MakeReport(Shown{Report::BreakDown});
    ShowWindow(&shell::program().planWindow().AsWindow());
    Reporter.setVisible(true);
}

void Reports::BillofMaterial() {
    HideReportLists();
    MakeReport(Shown{Report::BillOfMaterials});
    Reporter.setVisible(true);
}

void Reports::ProjectInformation() {
    HideReportLists();
    shown_ = Shown{Report::Information};
    ShowWindow(&shell::program().planWindow().AsWindow());
    const ProjectInfo info = shell::program().projectFields();
    const reports::ProjectFields fields{info.jobId,      info.jobName,    info.bidDate,   info.phase, info.addenda,
                                        info.inclusions, info.exclusions, info.architect, info.notes};
    colours_.clear();
    ShowLines(ShownLines{{}, reports::projectInformationLines(fields)});
    Reporter.setVisible(true);
}

void Reports::SetOfficeCopy(bool office) {
    officeCopy_ = office;
    Flag.setText(office ? "True" : "False");
}

void Reports::ShowWindow(forms::Window* owner) {
    // A report made again shows where it is: the keyboard stays with the
    // window the user types in.
    if (remaking_) return;
    if (owner)
        show(*owner);
    else
        setVisible(true);
}

void Reports::RebuildShown() {
    struct Remaking {
        bool& flag;
        bool was;
        explicit Remaking(bool& f) : flag(f), was(f) { flag = true; }
        ~Remaking() { flag = was; }
        Remaking(const Remaking&) = delete;
        Remaking& operator=(const Remaking&) = delete;
    } remaking(remaking_);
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
    ShowLines({});
    shown_ = Shown{};
}

void Reports::ClearReport() {
    ShownLines lines = shownLines_.get();
    lines.report = SharedLines();
    ShowLines(std::move(lines));
    shown_ = Shown{};
    hide();
}

void Reports::PrintReport() {
    // The report shown, not the office copy (its list is not printed).
    const std::vector<std::string>& lines = shownLines_->report;
    if (!Reporter.visible() || lines.empty() || lines[0].empty()) return;

    // With no printer every step fails; the report is walked to its end all
    // the same and the last failure is kept. No message.
    services::Printer& printer = services::printer();
    auto print = [&](const std::string& line) {
        if (!printer.printLine(line)) errCode_ = files::kPrinterError;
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
        if (!printer.endDoc()) errCode_ = files::kPrinterError;
    }
    printer.endJob();
}

void Reports::CopyReportToClipboard() {
    std::string text;
    auto copy = [&text](const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        for (const std::string& line : lines) {
            text += line;
            text += "\r\n";
        }
        services::msgBox(lines[0] +
                         " has been copied to the computer clipboard.\r\n"
                         "Use paste on the mouse right click to paste report into\r\n"
                         "other applications such as email.");
        services::clipboard().clear();
        services::clipboard().setText(text);
    };
    // The lines may change while a message shows (a report made again).
    const ShownLines lines = shownLines_.get();
    copy(lines.officeCopy);
    copy(lines.report);
}

void Reports::LeaveReports() {
    MakeProjectFile.setVisible(false);
    shell::program().mainWindowAfterReports();
    ShowLines({});
    shown_ = Shown{};
    hide();
}

void Reports::WriteProjectManagerFile() {
    const std::string id = shell::projectId();
    const std::string name = shell::program().projectName();
    const std::optional<std::string> path = reports::projectManagerFilePath(shell::dataFolder(), id, name);
    if (!path) {
        services::msgBox("Open a project first: the project-manager file is named after it.");
        return;
    }
    // The report shown: the office copy when it is shown.
    const std::vector<std::string>& report =
        Reporter1.visible() && !shownLines_->officeCopy.empty() ? shownLines_->officeCopy : shownLines_->report;
    if (reports::writeProjectManagerFile(*path, reports::projectManagerFileLines(id, name, report)) != files::kOk)
        reportSaveFailure(*path);
}

void Reports::onUnload(bool&) { MakeProjectFile.setVisible(false); }

void Reports::RemakeShownInPlace() {
    AppState& state = appState();
    state.topOfReport = Reporter.topIndex();
    RebuildShown();
    if (Reporter.listCount() > state.topOfReport) Reporter.setTopIndex(state.topOfReport);
}

void Reports::ShowProjectFileCommand(bool shown) { MakeProjectFile.setVisible(shown); }

void Reports::HideEverything() {
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Reporter, &Reporter1, &Frame1, &MakeProjectFile})
        c->setVisible(false);
}

}  // namespace brevan
