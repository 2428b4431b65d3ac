#pragma once
// The pricing window's markups panel: the twelve rates from and to the
// markups file of the open project (or the data folder's), handed to the
// catalogue as each is taken, and the estimated unit price they make with
// the system's materials. The window keeps the controls.
#include <cstddef>

#include "model/pricing/catalogue.h"
#include "model/pricing/markups.h"
#include "model/project/project_document.h"
#include "platform/forms/window.h"
#include "windows/support/shell.h"

namespace brevan {

class Pricing;

class PricingMarkupPanel {
public:
    explicit PricingMarkupPanel(Pricing& window);
    PricingMarkupPanel(const PricingMarkupPanel&) = delete;
    PricingMarkupPanel& operator=(const PricingMarkupPanel&) = delete;

    // Wires the rates' boxes, the Markups command and Exit Markups.
    void connect();

    // The twelve markups from the open project's file (or the data
    // folder's), into the catalogue and the boxes. Nothing is read again
    // while the file and the boxes are as the last load left them.
    void LoadMarkups();
    // Shows the window owned by the report window, writes the markups (the
    // catalogue tells the report shown) and, while materials are being
    // entered, refreshes the estimated unit price.
    void SaveMarkups();
    // The estimated unit price of the system held, with the markups read again.
    void MakeEUP();
    // What the boxes hold is handed to the catalogue: a rate as its box is
    // left, every rate before they are written and at Exit.
    void TakeMarkup(std::size_t box);
    void HandMarkups();

private:
    void MarkupsClick();
    void ExitMarkupsClick();
    void MarkupGotFocus(std::size_t box);
    void MarkupKeyPress(std::size_t box, int& key);
    // The boxes refilled from a catalogue notice of the rates.
    void ShowRates(const pricing::CatalogueNotice& notice);

    Pricing& w_;
    // The markups file as the last load found it, and the rates it gave.
    forms::Var<pricing::MarkupsFileState> markupsRead_;
    forms::Var<pricing::Markups> markupsAsRead_;
    // Another project opened, or none, wherever that was done: its markups.
    project::Watch projectWatch_;
    pricing::CatalogueWatch catalogueWatch_;
};

}  // namespace brevan
