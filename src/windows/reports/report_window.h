#pragma once
// The report window: every report is a list of fixed-column lines whose
// first line is the report's title.
#include <string>
#include <vector>

#include "model/project/project_document.h"
#include "windows/support/shell.h"
#include "platform/forms/window.h"
#include "model/reports/completion.h"
#include "model/reports/recap_sheet.h"
#include "model/reports/report_request.h"
#include "model/reports/report_systems.h"
#include "model/reports/work_sheet.h"

namespace brevan {

class Reports : public forms::Window {
public:
    Reports();

    forms::Frame Frame1{*this, "Frame1"};  // the office copy's totals
    // Totals and completion of the office copy: material, labour and all.
    forms::Label tmLabel{Frame1, "tmLabel"};
    forms::TextBox tmText{Frame1, "tmText"};  // total material
    forms::Label mcLabel{Frame1, "mcLabel"};
    forms::TextBox mcText{Frame1, "mcText"};  // material complete
    forms::Label mpLabel{Frame1, "mpLabel"};
    forms::TextBox mpText{Frame1, "mpText"};  // material percentage
    forms::Label tlLabel{Frame1, "tlLabel"};
    forms::TextBox tlText{Frame1, "tlText"};  // total labour
    forms::Label lcLabel{Frame1, "lcLabel"};
    forms::TextBox lcText{Frame1, "lcText"};  // labour complete
    forms::Label lpLabel{Frame1, "lpLabel"};
    forms::TextBox lpText{Frame1, "lpText"};  // labour percentage
    forms::Label ttLabel{Frame1, "ttLabel"};
    forms::TextBox ttText{Frame1, "ttText"};  // total
    forms::Label tcLabel{Frame1, "tcLabel"};
    forms::TextBox tcText{Frame1, "tcText"};  // total complete
    forms::Label pcLabel{Frame1, "pcLabel"};
    forms::TextBox pcText{Frame1, "pcText"};       // percentage complete
    forms::ListBox Reporter{*this, "Reporter"};    // every report but the office copy
    forms::ListBox Reporter1{*this, "Reporter1"};  // the office copy, a tick on every line
    forms::TextBox Flag{*this, "Flag"};            // shows the copy made next: "True" office copy, "False" field copy

    forms::Menu printReport{*this, "printReport", "&Print Report"};
    forms::Menu MakeProjectFile{*this, "MakeProjectFile", "&Brevan PM"};
    forms::Menu CopyReport{*this, "CopyReport", "Copy Report to ClipBoard"};
    forms::Menu Spacer1{*this, "Spacer1"};
    forms::Menu ExitReports{*this, "ExitReports", "E&xit Reports"};

    // The reports. Each hides the three report lists first and shows the
    // list it fills.
    void Quantities();
    void MinimalRecapSheet();
    void AreaRoomWP();
    void BreakDown();
    void BillofMaterial();
    void ProjectInformation();

    // The report each command makes, and so the report shown: each command
    // records its report as it makes it, the recap with its kind.
    enum class Report { None, Quantities, Recap, OfficeCopy, FieldCopy, BreakDown, BillOfMaterials, Information };
    struct Shown {
        Report report = Report::None;
        reports::RecapKind recap = reports::RecapKind::Overview;  // of a recap
    };
    const Shown& ShownReport() const { return shown_.get(); }

    // The lines of the reports shown, as the window keeps them: the office
    // copy's (its check-box list) and every other report's. Printing, the
    // clipboard and the project-manager file take them from here.
    struct ShownLines {
        std::vector<std::string> officeCopy;
        std::vector<std::string> report;
    };
    const ShownLines& Lines() const { return shownLines_.get(); }
    // The lists show these lines (and the window keeps them), as a report
    // command shows its report.
    void ShowLines(ShownLines lines);
    // The colours of the systems the report shown read (its file's colour
    // each, in the order first read).
    const reports::SystemColours& SystemColours() const { return colours_; }

    // Makes the report shown again, as its command made it; with none shown,
    // nothing.
    void RebuildShown();
    // The report shown made again where the user left it scrolled.
    void RemakeShownInPlace();
    // The command that writes the project-manager file, shown or hidden.
    void ShowProjectFileCommand(bool shown);
    // Every list and the project-manager command hidden (a field copy from
    // the estimating window starts bare).
    void HideEverything();
    // The report list emptied and the window hidden: no report is shown.
    void ClearReport();
    // The next project-manager copy is the office copy (priced, with ticks)
    // or the field copy.
    void SetOfficeCopy(bool office);

    // A click on the office copy: the line's tick counts its money as done
    // (material and labour lines only) and the totals frame follows.
    void Reporter1Click();

    // The menu's commands: print the report shown, copy the reports to the
    // clipboard, leave the window.
    void PrintReport();
    void CopyReportToClipboard();
    void LeaveReports();
    // "Brevan PM": the report shown into the project-manager file.
    void WriteProjectManagerFile();
    // The error number of the last printing step that failed (0 none).
    int ErrCode() const { return errCode_; }

protected:
    void onLoad() override;
    void onResize() override;
    void onUnload(bool& cancel) override;

private:
    // The report lists and the totals frame take the window's inside, less
    // a margin, so the last line and the scroll bars stay in view; they
    // follow the window when it is resized.
    void FitReportLists();
    void HideReportLists();
    // The window shown (owned by `owner` when given) as a report command
    // shows it; nothing while the report shown is made again.
    void ShowWindow(forms::Window* owner = nullptr);
    // Lays the totals frame's labels and boxes out for the frame's width;
    // answers the frame's height.
    int LayOutTotals(int width);
    void ShowCompletion();
    void RecapOfKind(reports::RecapKind kind);
    // The report a command makes, as asked for.
    static reports::ReportRequest RequestOf(const Shown& shown);
    // Makes the report and shows its lines in its list; it becomes the
    // report shown.
    void MakeReport(const Shown& shown);
    int errCode_ = 0;           // the last printing step that failed
    reports::WorkSheet sheet_;  // the project-manager copy shown
    reports::Completion completion_;
    // Set while the window's own changes to the office copy's list must not
    // count as the user's ticks.
    bool skipClick_ = false;
    // Set while the report shown is made again (RebuildShown).
    bool remaking_ = false;
    forms::Var<bool> officeCopy_{*this, false};
    forms::Var<Shown> shown_{*this};
    forms::Var<ShownLines> shownLines_{*this};
    reports::SystemColours colours_;
    // Another project opened, or none, wherever that was done: the report
    // shown is made again for the project now open, and with none nothing of
    // a project is left to read.
    void ProjectChanged(bool opened);
    project::Watch watch_{project::openProject(), [this](const project::Notice& notice) {
                              if (notice.projectChanged()) ProjectChanged(notice.what == project::Change::Opened);
                          }};
    // A system or the markups saved, by whatever command: the report shown
    // is made again (see shell::Shell::refreshReport).
    pricing::CatalogueWatch catalogueWatch_{pricing::catalogue(), [](const pricing::CatalogueNotice& notice) {
                                                if (notice.saved()) shell::program().refreshReport();
                                            }};
};

}  // namespace brevan
