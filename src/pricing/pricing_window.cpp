#include "pricing/pricing_window.h"

#include "app/messages.h"
#include "app/shell.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "pricing/catalogue.h"
#include "pricing/model/catalogue_lists.h"
#include "pricing/model/unit_price.h"

namespace brevan {

namespace {

constexpr const char* kMarkupCaptions[pricing::kMarkupCount] = {
    "Material Overhead :",     "Material Tax :",    "Material Markup:",    "Labor Overhead :",
    "Laborl Tax :",            "Labor Markup:",     "Bottom Line Overhead :", "Bottom Line Tax :",
    "Bottom Line Markup :",    "Misc. Overhead :",  "Misc. Tax :",         "Misc. Markup:"};

const forms::Font kBold12{"MS Sans Serif", 12, true};

std::string dataFilePath(std::string_view name) { return appSettings().dataPath + std::string(name); }

}  // namespace

Pricing::Pricing() : Window("Pricing") {
    setCaption("Unit Pricing");
    move(0, 0, 11580, 10050);

    FramePricing.setBorder(false);
    FramePricing.move(0, 0, 11460, 9300);
    Label1.setCaption("Pricing");
    Label1.setFont(forms::Font{"MS Sans Serif", 24, true});
    Label1.move(240, 120, 3000, 600);
    Description.setFont(kBold12);
    Description.move(3120, 960, 4000, 405);
    Description.setMaxLength(20);
    LandMFrame.setBorder(false);
    LandMFrame.move(120, 2880, 7200, 6240);
    LandMFrame.setVisible(false);
    Label19.setCaption("  Estimated Unit Price");
    Label19.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    Label19.move(7800, 2520, 2760, 315);
    Label19.setVisible(false);
    EUP.setFont(kBold12);
    EUP.move(7800, 2880, 2760, 405);
    EUP.setAlignment(forms::Align::Center);
    EUP.setLocked(true);
    EUP.setVisible(false);
    TotalBL.setVisible(false);

    LayoutMarkups();
    FramePricing.onClick = [this] { FramePricing.zOrder(); };
    Markups.onClick = [this] { MarkupsClick(); };
    ExitMarkups.onClick = [this] { ExitMarkupsClick(); };
}

void Pricing::LayoutMarkups() {
    MarkupsFrame.move(120, 120, 5760, 7800);
    MarkupsFrame.setVisible(false);
    MarkupsTitle.setCaption("Markups");
    MarkupsTitle.setFont(forms::Font{"MS Sans Serif", 18, true});
    MarkupsTitle.move(240, 120, 3000, 480);
    // Four groups of three (material, labour, bottom line, miscellaneous),
    // a line between two groups.
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) {
        const int group = static_cast<int>(i / 3), row = static_cast<int>(i % 3);
        const int top = 720 + group * 1650 + row * 450;
        forms::Label& label = MarkupLabel[i];
        label.setCaption(kMarkupCaptions[i]);
        label.setFont(forms::Font{"MS Sans Serif", 9.75, true});
        label.setAlignment(forms::Align::Right);
        label.move(120, top + 60, 3360, 315);
        forms::TextBox& box = MarkupBox[i];
        box.setFont(kBold12);
        box.setMaxLength(5);
        box.move(3600, top, 1320, 405);
        box.onGotFocus = [this, i] {
            MarkupBox[i].selectAll();
            // Reaching the labour markup stores the rates as well.
            if (i == pricing::LMU) {
                SaveMarkups();
                printReport();
            }
        };
        box.onKeyPress = [this, i](int& key) { MarkupKeyPress(i, key); };
        box.onChange = [this, i] { pricing::catalogue().markups[i] = MarkupBox[i].text(); };
    }
    for (int g = 0; g < 3; ++g) {
        const int y = 720 + g * 1650 + 3 * 450 + 75;
        MarkupsLine[static_cast<std::size_t>(g)].setPoints(240, y, 5400, y);
    }
    ExitMarkups.setCaption("Exit Markups");
    ExitMarkups.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    ExitMarkups.move(1800, 7140, 2040, 450);
}

void Pricing::onLoad() {
    // The boxes come back empty with the window: so do the rates it holds.
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) pricing::catalogue().markups[i] = MarkupBox[i].text();
}

void Pricing::Init() {
    AppState& state = appState();
    if (state.programFolder.empty()) state.programFolder = services::programFolder();
    shell::loadSettings();
    LoadDescriptions();
    LoadUnits();
    LoadMaterials();
    LoadOrderUnits();
    LoadMarkups();
}

void Pricing::LoadDescriptions() {
    pricing::catalogue().descriptions = pricing::readList(dataFilePath(pricing::kDescriptionsFile));
}
void Pricing::LoadMaterials() {
    pricing::catalogue().materials = pricing::readList(dataFilePath(pricing::kMaterialsFile));
}
void Pricing::LoadOrderUnits() {
    pricing::catalogue().orderUnits = pricing::readList(dataFilePath(pricing::kOrderUnitsFile));
}

void Pricing::LoadMarkups() {
    pricing::Markups& markups = pricing::catalogue().markups;
    if (!pricing::loadMarkups(appSettings().dataPath, shell::projectId(), markups)) return;
    const pricing::Markups read = markups;
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) MarkupBox[i].setText(read[i]);
}

void Pricing::SaveMarkups() {
    show(shell::reportWindow());
    const std::string dataPath = appSettings().dataPath;
    const std::string project = shell::projectId();
    if (pricing::saveMarkups(dataPath, project, pricing::catalogue().markups) != files::kOk)
        reportSaveFailure(pricing::markupsPath(dataPath, project));
    printReport();
    if (LandMFrame.visible()) MakeEUP();
}

void Pricing::MakeEUP() {
    LoadMarkups();
    EUP.setText(pricing::estimatedUnitPrice(pricing::catalogue().system.items, pricing::catalogue().markups));
}

void Pricing::MarkupKeyPress(std::size_t box, int& key) {
    if (key != forms::keys::Return) return;
    // The key itself is passed on; the rates are stored on every Enter.
    if (box == pricing::MOH) SaveMarkups();
    MarkupBox[(box + 1) % pricing::kMarkupCount].setFocus();
    SaveMarkups();
    printReport();
}

void Pricing::MarkupsClick() {
    shell::hideProjectFileCommand();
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

void Pricing::printReport() { shell::refreshReport(); }

}  // namespace brevan
