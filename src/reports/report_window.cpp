#include "reports/report_window.h"

#include <string>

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
}

void Reports::RebuildShown() {
    if (Reporter.listCount() == 0) return;
    auto it = builders_.find(Reporter.list(0));
    if (it != builders_.end()) it->second();
}

void Reports::SetBuilder(const std::string& title, Builder builder) { builders_[title] = std::move(builder); }

void Reports::onUnload(bool&) { MakeProjectFile.setVisible(false); }

}  // namespace brevan
