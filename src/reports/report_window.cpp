/*
 * Sets up the Reports window and shows reports in one of two lists: Reporter, a plain list, or
 * Reporter1, a checkbox list inside Frame1. Each show method first hides all three, then fills and
 * shows one list, so at most one list is visible afterward. Most reports put only a title line in
 * Reporter. Quantities fills Reporter from reports::quantities, and RebuildShown reruns the
 * builder registered for Reporter's first line.
 */
#include "reports/report_window.h"

#include <string>

#include "app/plan_window_port.h"
#include "app/shell.h"
#include "app/text_rules.h"
#include "reports/model/takeoff_summation.h"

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
    Flag.setVisible(false);

    MakeProjectFile.setVisible(false);
    Spacer1.setCaption(std::string(94, ' '));
    // RebuildShown finds builders by Reporter's first line, so Quantities reruns only while that
    // line equals this title.
    SetBuilder(std::string(reports::kQuantitiesTitle), [this] { Quantities(); });
}

void Reports::HideReportLists() {
    Reporter.setVisible(false);
    Reporter1.setVisible(false);
    Frame1.setVisible(false);
}

void Reports::StartReport(const std::string& title) {
    HideReportLists();
    Reporter.clear();
    Reporter.addItem(title);
    Reporter.setVisible(true);
}

void Reports::Quantities() {
    HideReportLists();
    Reporter1.clear();
    fillList(Reporter, reports::quantities(inputs_, appSettings().dataPath, shell::projectId()));
    Reporter.setVisible(true);
}

void Reports::MinimalRecapSheet() { StartReport("Recap Sheet"); }

void Reports::AreaRoomWP() {
    HideReportLists();
    setVisible(true);
    // Any text other than exactly "True" takes the field-copy branch, which uses the plain list.
    if (Flag.text() == "True") {
        Reporter1.clear();
        for (const char* line : {"Project Manager", "Office Copy", ""}) Reporter1.addItem(line);
        Reporter1.setVisible(true);
        Frame1.setVisible(true);
    } else {
        Reporter.clear();
        for (const char* line : {"Project Manager", "Field Copy", ""}) Reporter.addItem(line);
        Reporter.setVisible(true);
    }
}

void Reports::BreakDown() {
    StartReport("BreakDown");
    show(shell::planWindow().AsWindow());
}

void Reports::BillofMaterial() { StartReport("Bill Of Materials"); }

void Reports::ProjectInformation() {
    show(shell::planWindow().AsWindow());
    StartReport("  Project Information");
}

void Reports::RebuildShown() {
    // An empty list, or a first line with no registered builder, rebuilds nothing.
    if (Reporter.listCount() == 0) return;
    auto it = builders_.find(Reporter.list(0));
    if (it != builders_.end()) it->second();
}

// A second registration under the same title replaces the first.
void Reports::SetBuilder(const std::string& title, Builder builder) { builders_[title] = std::move(builder); }

void Reports::onUnload(bool&) { MakeProjectFile.setVisible(false); }

}  // namespace brevan
