// The markups: the twelve rates from and to the markups file, and the
// estimated unit price they make with the system's materials.
#include "windows/pricing/pricing_markups.h"

#include "windows/pricing/pricing_window.h"
#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "platform/forms/keys.h"
#include "model/pricing/unit_price.h"
#include "model/project/project_document.h"

namespace brevan {

using pricing::catalogue;

PricingMarkupPanel::PricingMarkupPanel(Pricing& window)
    : w_(window),
      markupsRead_(window),
      markupsAsRead_(window),
      projectWatch_(project::openProject(),
                    [this](const project::Notice& notice) {
                        // (what is typed and not taken is dropped: the
                        // boxes show the rates of the project now open)
                        if ((notice.projectChanged() || notice.what == project::Change::Pasted) && w_.isLoaded())
                            LoadMarkups();
                    }),
      catalogueWatch_(pricing::catalogue(), [this](const pricing::CatalogueNotice& n) { ShowRates(n); }) {}

void PricingMarkupPanel::LoadMarkups() {
    const pricing::Markups& markups = catalogue().markups();
    const project::CatalogueFiles& catalogueFiles = project::openProject().catalogueFiles();
    // The file read last, unchanged, and every rate still the text it gave
    // (the box's and the catalogue's): a load would leave all as it is. (The
    // start-up and the estimate load the markups again and again, and a
    // file of many megabytes takes its time.)
    const pricing::Markups& asRead = markupsAsRead_;
    const auto rateAsRead = [&](std::size_t i) {
        return markups[i].sharesWith(asRead[i]) && w_.MarkupBox[i].props().text.sharesWith(asRead[i]);
    };
    bool unchanged = markupsRead_->settled && catalogueFiles.markupsFileState() == markupsRead_.get();
    for (std::size_t i = 0; unchanged && i < pricing::kMarkupCount; ++i) unchanged = rateAsRead(i);
    if (unchanged) return;

    pricing::MarkupsFileState state;
    pricing::Markups read = markups;
    if (!catalogueFiles.loadMarkups(read, &state)) {
        markupsRead_ = pricing::MarkupsFileState{};
        return;
    }
    // The rates read are the catalogue's (a file read is its command), and
    // the boxes show them (also while the window starts, before it hears).
    catalogue().setMarkups(read);
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) w_.MarkupBox[i].setSharedText(read[i]);
    markupsRead_ = std::move(state);
    markupsAsRead_ = read;
}

void PricingMarkupPanel::SaveMarkups() {
    w_.show(shell::program().reportWindow());
    // What is typed reaches the catalogue before it is written; the catalogue
    // tells its observers (the report shown) once it is.
    HandMarkups();
    std::string tried;
    if (catalogue().saveMarkups([&](const pricing::Markups& markups) {
            const project::Saved saved = project::openProject().catalogueFiles().saveMarkups(markups);
            tried = saved.path;
            return saved.code;
        }) != files::kOk)
        reportSaveFailure(tried);
    if (w_.LandMFrame.visible()) MakeEUP();
}

void PricingMarkupPanel::MakeEUP() {
    LoadMarkups();
    w_.EUP.setText(pricing::estimatedUnitPrice(catalogue().system().records, catalogue().markups()));
}

void PricingMarkupPanel::TakeMarkup(std::size_t box) { catalogue().setMarkup(box, w_.MarkupBox[box].sharedText()); }

void PricingMarkupPanel::HandMarkups() {
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) TakeMarkup(i);
}

void PricingMarkupPanel::ShowRates(const pricing::CatalogueNotice& notice) {
    if (notice.what != pricing::CatalogueChange::Markups || !w_.isLoaded()) return;
    const pricing::Markups& rates = catalogue().markups();
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i)
        if ((!notice.markup || *notice.markup == i) && !w_.MarkupBox[i].props().text.sharesWith(rates[i]))
            w_.MarkupBox[i].setSharedText(rates[i]);
}

void PricingMarkupPanel::MarkupGotFocus(std::size_t box) {
    w_.MarkupBox[box].selectAll();
    // Reaching the labour markup stores the rates as well.
    if (box == pricing::LMU) SaveMarkups();
}

void PricingMarkupPanel::MarkupKeyPress(std::size_t box, int& key) {
    if (key != forms::keys::Return) return;
    // The key itself is passed on; the rates are stored on every Enter.
    if (box == pricing::MOH) SaveMarkups();
    w_.MarkupBox[(box + 1) % pricing::kMarkupCount].setFocus();
    SaveMarkups();
}

void PricingMarkupPanel::MarkupsClick() {
    shell::program().hideProjectFileCommand();
    if (w_.MarkupsFrame.visible()) {
        w_.MarkupsFrame.setVisible(false);
        return;
    }
    w_.MarkupsFrame.setVisible(true);
    LoadMarkups();
    w_.MarkupBox[pricing::MOH].setFocus();
}

void PricingMarkupPanel::ExitMarkupsClick() {
    SaveMarkups();
    w_.MarkupsFrame.setVisible(false);
    if (!w_.FramePricing.visible()) w_.hide();
}

// ---------------------------------------------------------------------------
// The wiring: a control's event to its handler

void PricingMarkupPanel::connect() {
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) {
        w_.MarkupBox[i].onGotFocus = [this, i] { MarkupGotFocus(i); };
        w_.MarkupBox[i].onKeyPress = [this, i](int& key) { MarkupKeyPress(i, key); };
        w_.MarkupBox[i].onLostFocus = [this, i] { TakeMarkup(i); };
    }
    w_.Markups.onClick = [this] { MarkupsClick(); };
    w_.ExitMarkups.onClick = [this] { ExitMarkupsClick(); };
}

}  // namespace brevan
