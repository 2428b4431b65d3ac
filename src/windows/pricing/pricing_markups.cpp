// The markups: the twelve rates from and to the markups file, and the
// estimated unit price they make with the system's materials.
#include "windows/pricing/pricing_window.h"

#include "windows/support/messages.h"
#include "windows/support/shell.h"
#include "platform/forms/keys.h"
#include "windows/pricing/catalogue.h"
#include "model/pricing/unit_price.h"
#include "model/project/project_document.h"

namespace brevan {

using pricing::catalogue;

void Pricing::LoadMarkups() {
    pricing::Markups& markups = catalogue().markups;
    const project::Document& document = project::openProject();
    // The file read last, unchanged, and every rate still the text it gave
    // (the box's and the catalogue's): a load would leave all as it is. (The
    // start-up and the estimate load the markups again and again, and a
    // file of many megabytes takes its time.)
    const pricing::Markups& asRead = markupsAsRead_;
    const auto rateAsRead = [&](std::size_t i) {
        return markups[i].sharesWith(asRead[i]) && MarkupBox[i].props().text.sharesWith(asRead[i]);
    };
    bool unchanged = markupsRead_->settled && document.markupsFileState() == markupsRead_.get();
    for (std::size_t i = 0; unchanged && i < pricing::kMarkupCount; ++i) unchanged = rateAsRead(i);
    if (unchanged) return;

    pricing::MarkupsFileState state;
    if (!document.loadMarkups(markups, &state)) {
        markupsRead_ = pricing::MarkupsFileState{};
        return;
    }
    const pricing::Markups read = markups;
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) MarkupBox[i].setSharedText(read[i]);
    markupsRead_ = std::move(state);
    markupsAsRead_ = read;
}

void Pricing::SaveMarkups() {
    show(shell::program().reportWindow());
    const project::Saved saved = project::openProject().saveMarkups(catalogue().markups);
    if (!saved.ok())
        reportSaveFailure(saved.path);
    else if (catalogue().saved)
        catalogue().saved();
    if (LandMFrame.visible()) MakeEUP();
}

void Pricing::MakeEUP() {
    LoadMarkups();
    EUP.setText(pricing::estimatedUnitPrice(catalogue().system.records, catalogue().markups));
}

void Pricing::MarkupGotFocus(std::size_t box) {
    MarkupBox[box].selectAll();
    // Reaching the labour markup stores the rates as well.
    if (box == pricing::LMU) SaveMarkups();
}

void Pricing::MarkupKeyPress(std::size_t box, int& key) {
    if (key != forms::keys::Return) return;
    // The key itself is passed on; the rates are stored on every Enter.
    if (box == pricing::MOH) SaveMarkups();
    MarkupBox[(box + 1) % pricing::kMarkupCount].setFocus();
    SaveMarkups();
}

void Pricing::MarkupsClick() {
    shell::program().hideProjectFileCommand();
    if (MarkupsFrame.visible()) {
        MarkupsFrame.setVisible(false);
        return;
    }
    MarkupsFrame.setVisible(true);
    LoadMarkups();
    MarkupBox[pricing::MOH].setFocus();
}

void Pricing::ExitMarkupsClick() {
    SaveMarkups();
    MarkupsFrame.setVisible(false);
    if (!FramePricing.visible()) hide();
}

}  // namespace brevan
