/*
 * Builds a Pricing window and provides two helpers. Init makes sure the hidden Form11 state has a
 * program folder and that the settings are loaded. printReport refreshes the visible report when
 * automatic checking is on, and keeps its scroll position.
 */
#include "pricing/pricing.h"

#include "app/brevan.h"
#include "app/form11.h"
#include "app/settings.h"
#include "common/numbers.h"
#include "platform/services/services.h"
#include "reports/reports.h"

namespace brevan {

using forms::form;

Pricing::Pricing() : Window("Pricing") {
    setCaption("Unit Pricing");
    move(0, 0, 11580, 10050);
    Description.move(120, 120, 4000, 375);
    TotalBL.setVisible(false);
}

void Pricing::Init() {
    Form11& state = form11();  // exists from here on, hidden
    if (state.zDir.text().empty()) state.zDir.setText(services::programFolder());
    Settings& settings = form<Settings>();
    if (settings.DataPath.text().empty()) settings.LoadSettings();
}

void Pricing::printReport() {
    if (form<Settings>().AutoCheck.value() == 0) return;
    Reports& reports = form<Reports>();
    if (!reports.visible()) return;
    Brevan& main = form<Brevan>();
    // The top row is parked in TopOfReport as number text and read back after rebuildShown. The
    // report then returns to that row, but only if it still has more rows than that.
    main.TopOfReport.setText(numberText(reports.Reporter.topIndex()));
    reports.rebuildShown();
    int top = static_cast<int>(numericValue(main.TopOfReport.text()));
    if (reports.Reporter.listCount() > top) reports.Reporter.setTopIndex(top);
}

}  // namespace brevan
