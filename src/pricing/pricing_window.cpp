/*
 * Runs the Unit Pricing window. It lays out and wires the controls for choosing a system, entering
 * its materials and labour, editing markups, picking a line colour, and exporting, importing,
 * copying and printing systems. Edits pass through the boxes' handlers into the shared catalogue()
 * state. SaveSystem writes that system through the pricing model, and the pick lists are saved as
 * changes against their on-disk copies. A record's conversion and labour modes live in items 4 and
 * 6 once stored; for a new record they live in the prompt wording and in
 * filedConversion_/filedLabour_. The selected MaterialList row picks the twelve-item record the
 * boxes edit, and a row past the last record stands for a new material.
 */
#include "pricing/pricing_window.h"

#include <algorithm>
#include <functional>

#include "app/messages.h"
#include "app/shell.h"
#include "app/text_rules.h"
#include "common/colour.h"
#include "common/money.h"
#include "common/numbers.h"
#include "common/units.h"
#include "platform/files/paths.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "pricing/catalogue.h"
#include "pricing/model/catalogue_lists.h"
#include "pricing/model/exchange_file.h"
#include "pricing/model/material_file.h"
#include "pricing/model/system_file.h"
#include "pricing/model/unit_price.h"

namespace brevan {

namespace {

// A click in a drop-down list: its entry goes into the box, the list is put
// away, `then` runs, and the focus goes back to the box.
void pickInto(forms::ListBox& list, forms::TextBox& box, const std::function<void()>& then = {}) {
    const int picked = list.listIndex();
    // No selection (index -1) does nothing: the box keeps its text and the list stays shown.
    if (picked < 0) return;
    box.setText(list.list(picked));
    list.setVisible(false);
    // `then` runs once the box holds the picked text, so LoadMaterial reads the file of the name
    // just picked.
    if (then) then();
    box.setFocus();
}

}  // namespace

using pricing::catalogue;
using pricing::kRecordItems;

namespace {

// The caption at index i labels MarkupBox[i] and catalogue().markups[i]. The entries come in
// threes: material, labour, bottom line and miscellaneous.
constexpr const char* kMarkupCaptions[pricing::kMarkupCount] = {
    "Material Overhead :", "Material Tax :",         "Material Markup:",  "Labor Overhead :",     "Laborl Tax :",
    "Labor Markup:",       "Bottom Line Overhead :", "Bottom Line Tax :", "Bottom Line Markup :", "Misc. Overhead :",
    "Misc. Tax :",         "Misc. Markup:"};

const forms::Font kBold12{"MS Sans Serif", 12, true};
const forms::Font kHint{"MS Sans Serif", 9.75, false};
// The column of the estimated unit price, Notes, Color, the colour line and
// the palette: right of the hint under UnitPrice, which would be cut there.
constexpr int kRightColumnShift = 1560;
// Every control in the right column is placed from this one value. The window and FramePricing
// widths add the same shift, so everything moves together.
constexpr int kRightColumn = 8280 + kRightColumnShift;

// The name is appended to the data path as it is, so that path must already end with a separator
// to name a file inside it.
std::string dataFilePath(std::string_view name) { return appSettings().dataPath + std::string(name); }

struct PaletteColour {
    const char* caption;
    // This is the text a click stores as the system's lineColor, in the nine-digit form the colour
    // text uses.
    const char* stored;  // the colour text a click gives the system
    forms::Color shown;  // the swatch's own colour
};
// Left column, then right column, top to bottom. Violet, Dk Green and Navy
// show another shade than the one they store.
constexpr PaletteColour kPalette[15] = {{"Red", "255000000", forms::colors::rgb(255, 0, 0)},
                                        {"Green", "000255000", forms::colors::rgb(0, 255, 0)},
                                        {"Blue", "000000255", forms::colors::rgb(0, 0, 255)},
                                        {"Yellow", "255255000", forms::colors::rgb(255, 255, 0)},
                                        {"Purple", "125000125", forms::colors::rgb(125, 0, 125)},
                                        {"Dk Green", "000150000", forms::colors::rgb(0, 100, 0)},
                                        {"Lt Grn", "200255200", forms::colors::rgb(200, 255, 200)},
                                        {"Violet", "240150255", forms::colors::rgb(220, 150, 255)},
                                        {"Orange", "255155000", forms::colors::rgb(255, 155, 0)},
                                        {"Navy", "000000175", forms::colors::rgb(0, 0, 125)},
                                        {"Teal", "000255255", forms::colors::rgb(0, 255, 255)},
                                        {"Aqua", "000150150", forms::colors::rgb(0, 150, 150)},
                                        {"Brown", "139069013", forms::colors::rgb(139, 69, 13)},
                                        {"Lt Blue", "150200255", forms::colors::rgb(150, 200, 255)},
                                        {"Maroon", "185000000", forms::colors::rgb(185, 0, 0)}};

// Whether a colour is dark enough that black text on it cannot be read
// (its perceived brightness below the middle).
constexpr bool isDark(forms::Color c) {
    // Reads red from the low byte, green from the next byte and blue from the third.
    const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
              b = static_cast<int>((c >> 16) & 0xFF);
    // The weights sum to 1000, so 128000 is the middle of the range. Navy's shade (0, 0, 125)
    // gives 114 × 125 = 14250, which is dark, so its caption turns white. Yellow gives 76245 +
    // 149685 = 225930, which is light, so its caption stays black.
    return 299 * r + 587 * g + 114 * b < 128000;
}

// The match is exact and case-sensitive, unlike the equalsIgnoringCase lookups. An entry that
// differs only in case counts as absent, so the typed spelling is added as another entry.
bool holdsExactly(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The colour a system's colour text gives its sample line: its first three
// characters, the three from the fourth and its last three, each read as a
// number, rounded and held within 0 to 255.
forms::Color systemLineColour(std::string_view text) {
    // Each part is read as a number, rounded, and clamped to 0–255, so "300" gives 255.
    auto part = [](std::string_view t) { return std::clamp(roundToInt(numericValue(t)), 0, 255); };
    const std::string_view first = text.substr(0, std::min<std::size_t>(3, text.size()));
    const std::string_view middle = text.size() > 3 ? text.substr(3, 3) : std::string_view();
    // "255155000" splits into "255", "155" and "000", giving rgb(255, 155, 0). Text of three or
    // fewer characters uses the same characters for the first and last parts and an empty middle.
    const std::string_view last = text.substr(text.size() > 3 ? text.size() - 3 : 0);
    return forms::colors::rgb(part(first), part(middle), part(last));
}

}  // namespace

Pricing::Pricing() : Window("Pricing") {
    setCaption("Unit Pricing");
    // The width gains the same shift as the right column, so that column fits inside the window.
    move(0, 0, 11580 + kRightColumnShift, 10050);
    LayoutSystem();
    LayoutMaterials();
    LayoutMarkups();
    LayoutCommands();
    ConnectSystem();
    ConnectMaterials();
    ConnectCommands();
    Markups.onClick = [this] { MarkupsClick(); };
    ExitMarkups.onClick = [this] { ExitMarkupsClick(); };
}

// ---------------------------------------------------------------------------
// Layout

void Pricing::LayoutSystem() {
    FramePricing.setBorder(false);
    FramePricing.move(0, 0, 11460 + kRightColumnShift, 9360);
    Label1.setCaption("Pricing");
    Label1.setFont(forms::Font{"MS Sans Serif", 24, true});
    Label1.move(240, 120, 3000, 600);
    struct Row {
        forms::Label* label;
        const char* caption;
        forms::TextBox* box;
        int maxLength, top, width;
    };
    // maxLength caps typing at 20 characters for the system name, 5 for the units and 9 for the
    // unit price.
    const Row rows[] = {{&LabelDescription, "System Name:", &Description, 20, 900, 4200},
                        {&LabelUnits, "TakeOff Units:", &Units, 5, 1380, 1320},
                        {&LabelUnitPrice, "UnitPrice:", &UnitPrice, 9, 1860, 1800}};
    for (const Row& r : rows) {
        r.label->setCaption(r.caption);
        r.label->setFont(kBold12);
        r.label->setAlignment(forms::Align::Right);
        // Each label sits 45 below its box's top and ends 120 before the box at 3120.
        r.label->move(120, r.top + 45, 2880, 345);
        r.box->setFont(kBold12);
        r.box->setMaxLength(r.maxLength);
        r.box->move(3120, r.top, r.width, 405);
    }
    Label3.setCaption("Leave UnitPrice blank and press Enter to use labor and material");
    Label3.setFont(kHint);
    Label3.move(3120, 2300, 6600, 285);
    DescriptionsList.move(3120, 1305, 4200, 2400);
    // All drop-downs start hidden. The click and focus handlers of their boxes show them.
    DescriptionsList.setVisible(false);
    UnitsList.move(3120, 1785, 1320, 300);
    UnitsList.setVisible(false);

    Label19.setCaption("  Estimated Unit Price");
    Label19.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    Label19.move(kRightColumn, 900, 2760, 315);
    Label19.setVisible(false);
    EUP.setFont(kBold12);
    EUP.move(kRightColumn, 1260, 2760, 405);
    EUP.setAlignment(forms::Align::Center);
    // The estimate is only ever set by MakeEUP, LoadSystem and ClearStuff. It is locked against
    // typing.
    EUP.setLocked(true);
    EUP.setVisible(false);
    PricingNotes.setFont(kBold12);
    PricingNotes.setMultiLine(true);
    PricingNotes.setScrollBars(2);
    PricingNotes.move(kRightColumn, 6960, 3060, 2280);
    PricingNotes.setVisible(false);
    TotalBL.setVisible(false);
    // Copy and Paste start disabled. LoadSystem enables Copy, and a copy enables Paste.
    CopySystem.setEnabled(false);
    PasteSystem.setEnabled(false);
    MaterialMenu.setVisible(false);
    SystemMenu.setVisible(false);
}

void Pricing::LayoutMaterials() {
    LandMFrame.setBorder(false);
    LandMFrame.move(120, 2640, 8040, 6600);
    LandMFrame.setVisible(false);
    MaterialList.setFont(kBold12);
    MaterialList.move(0, 0, 2280, 6360);
    struct Row {
        forms::Label* label;
        const char* caption;
        forms::TextBox* box;
        int maxLength, top, labelHeight;
    };
    const Row rows[] = {{&LabelMaterial, "Material:", &Material, 12, 120, 345},
                        {&LabelOrderUnits, "Order Units:", &OrderUnits, 5, 1020, 345},
                        {&LabelPrice, "Cost per ", &Price, 9, 1620, 345},
                        {&LabelUPO, " ", &UPO, 5, 2280, 690},
                        {&LabelMnhr, "", &MnhrPO, 5, 3420, 690},
                        {&Label4, "Waste %:", &Waste, 5, 4560, 345},
                        {&Label7, "Wage Rate:", &WageRate, 5, 5160, 345}};
    for (const Row& r : rows) {
        r.label->setCaption(r.caption);
        r.label->setFont(kBold12);
        r.label->setAlignment(forms::Align::Right);
        r.label->setWordWrap(true);
        // The conversion and labour prompts have two-line labels (690 tall) that start 150 above
        // their box. One-line labels start 45 below the box's top.
        r.label->move(2400, r.top + (r.labelHeight > 345 ? -150 : 45), 3360, r.labelHeight);
        r.box->setFont(kBold12);
        r.box->setMaxLength(r.maxLength);
        r.box->move(5880, r.top, 1560, 405);
    }
    Label18.setCaption("Leave blank and press Enter to finish.");
    Label18.setFont(kHint);
    Label18.move(2400, 540, 5580, 285);
    // The conversion and labour hints start hidden; MaterialGotFocus shows them.
    for (forms::Label* hint : {&Label5, &Label8}) {
        hint->setFont(kHint);
        hint->setVisible(false);
    }
    Label5.move(2400, 2760, 5580, 285);
    Label8.move(2400, 3900, 5580, 285);
    MaterialsList.move(5880, 525, 1560, 1800);
    // The order-unit drop-down starts one entry tall; the focus handlers resize it to 300 per
    // entry.
    oUnitsList.move(5880, 1425, 1560, 300);
    WagesList.move(5880, 3660, 1560, 1500);
    for (forms::ListBox* drop : {&MaterialsList, &oUnitsList, &WagesList}) drop->setVisible(false);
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
        // Box i goes in group i / 3 and row i % 3. Index 4 is group 1, row 1, at top 720 + 1650 +
        // 450 = 2820.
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
            if (i == pricing::LMU) SaveMarkups();
        };
        // Every key goes to MarkupKeyPress, which acts only on Enter.
        box.onKeyPress = [this, i](int& key) { MarkupKeyPress(i, key); };
        // Each edit goes straight into catalogue().markups, so SaveMarkups writes what the boxes
        // show without reading them.
        box.onChange = [this, i] { catalogue().markups[i] = MarkupBox[i].text(); };
    }
    for (int g = 0; g < 3; ++g) {
        // Three lines, one under each of the first three groups. For g = 0 the line is at 720 +
        // 1350 + 75 = 2145, below that group's last box (bottom 2025) and above the next group
        // (2370).
        const int y = 720 + g * 1650 + 3 * 450 + 75;
        MarkupsLine[static_cast<std::size_t>(g)].setPoints(240, y, 5400, y);
    }
    ExitMarkups.setCaption("Exit Markups");
    ExitMarkups.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    ExitMarkups.move(1800, 7140, 2040, 450);
}

// ---------------------------------------------------------------------------
// Start-up, load and unload

void Pricing::LayoutCommands() {
    Command1.setCaption("Notes");
    Command1.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    Command1.move(kRightColumn, 2040, 1320, 405);
    Command2.setCaption("Color");
    Command2.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    Command2.move(kRightColumn + 1440, 2040, 1320, 405);
    // The sample line spans the right column. ColourLine1 and the palette clicks recolour it.
    Line1.setPoints(kRightColumn, 2640, kRightColumn + 2760, 2640);
    Line1.setBorderWidth(4);
    ColorFrame.move(kRightColumn, 2880, 3060, 3960);
    ColorFrame.setVisible(false);
    for (std::size_t i = 0; i < Swatch.size(); ++i) {
        forms::Label& s = Swatch[i];
        // The first seven swatches fill the left column and the rest the right. Navy, index 9, is
        // right-column row 2, at top 60 + 2 × 420 = 900.
        const bool left = i < 7;
        const int row = static_cast<int>(left ? i : i - 7);
        s.setCaption(kPalette[i].caption);
        s.setAlignment(forms::Align::Center);
        s.setBorder(true);
        s.setFont(forms::Font{"MS Sans Serif", 9.75, true});
        s.move(left ? 60 : 1530, 60 + row * 420, 1440, 375);
    }
    Label20.setCaption("No Color");
    Label20.setAlignment(forms::Align::Center);
    Label20.setFont(kHint);
    // The No Color label sits under the swatches, across both columns of the palette.
    Label20.move(60, 3480, 2910, 315);

    IEFrame.move(2640, 3000, 5775, 3720);
    IEFrame.setVisible(false);
    Drive1.move(120, 240, 2175, 315);
    Dir1.move(120, 600, 2175, 2940);
    IELabel.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    IELabel.setAlignment(forms::Align::Center);
    IELabel.move(2400, 240, 3255, 315);
    File1.move(2400, 600, 3255, 2940);
    // Only .sys files are listed for import.
    File1.setPattern("*.sys");
}

void Pricing::onLoad() {
    for (std::size_t i = 0; i < Swatch.size(); ++i) {
        // Each swatch is painted in its shown shade, not in the colour text it stores.
        Swatch[i].setBackColor(kPalette[i].shown);
        // A caption on a dark swatch is drawn light, so it can be read.
        if (isDark(kPalette[i].shown)) Swatch[i].setForeColor(forms::colors::white);
    }
    // The window's boxes and lists show the catalogue's state; a window
    // loaded afresh starts from its empty boxes, and its lists from their files.
    pricing::CatalogueState& c = catalogue();
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) c.markups[i] = MarkupBox[i].text();
    // The system in memory starts empty, so a system left from an earlier opening is not carried
    // over.
    c.system = pricing::SystemData{};
    LoadDescriptions();
    LoadMaterials();
    LoadOrderUnits();
    // The wage drop-down is filled from the catalogue's list as it stands. No file is read for it.
    fillList(WagesList, c.wages);
}

// Hides the frames and the estimate, empties the boxes, and disables Copy and Paste. The
// catalogue's items and any copied records are not touched here.
void Pricing::onUnload(bool&) {
    for (forms::Control* c : std::initializer_list<forms::Control*>{&FramePricing, &LandMFrame, &EUP, &Label19})
        c->setVisible(false);
    ClearStuff();
    CopySystem.setEnabled(false);
    PasteSystem.setEnabled(false);
}

// Unlike onLoad, Init also loads the units and the markups, and it loads the settings first so the
// data path is known.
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

// ---------------------------------------------------------------------------
// The pick lists

namespace {

// A pick list from its file, shown in its drop-down.
void loadPickList(std::vector<std::string>& list, std::vector<std::string>& onDisk, forms::ListBox& box,
                  std::string_view file) {
    list = pricing::readList(dataFilePath(file));
    // onDisk keeps the list as read. savePickList compares against it, so only the change made
    // since then goes into the file.
    onDisk = list;
    fillList(box, list);
}

// The change made to a pick list since it was read goes into the file as it
// is on disk; the list (and its drop-down) then shows what was written.
void savePickList(std::vector<std::string>& list, std::vector<std::string>& onDisk, forms::ListBox* box,
                  std::string_view file, bool systemNames = false) {
    const std::string path = dataFilePath(file);
    saveListChange(
        list, onDisk,
        [&](const std::vector<std::string>& from, const std::vector<std::string>& to) {
            // System names go through changeDescriptions and the other lists through changeList.
            // Both get the path plus the list before and after the change.
            return systemNames ? pricing::changeDescriptions(path, from, to) : pricing::changeList(path, from, to);
        },
        path, box);
}

}  // namespace

void Pricing::LoadDescriptions() {
    loadPickList(catalogue().descriptions, catalogue().onDisk.descriptions, DescriptionsList,
                 pricing::kDescriptionsFile);
}

void Pricing::SaveDescriptions() {
    savePickList(catalogue().descriptions, catalogue().onDisk.descriptions, &DescriptionsList,
                 pricing::kDescriptionsFile, true);
}

void Pricing::LoadMaterials() {
    loadPickList(catalogue().materials, catalogue().onDisk.materials, MaterialsList, pricing::kMaterialsFile);
}
void Pricing::SaveMaterials() {
    savePickList(catalogue().materials, catalogue().onDisk.materials, &MaterialsList, pricing::kMaterialsFile);
}
void Pricing::LoadOrderUnits() {
    loadPickList(catalogue().orderUnits, catalogue().onDisk.orderUnits, oUnitsList, pricing::kOrderUnitsFile);
}
void Pricing::SaveOrderUnits() {
    savePickList(catalogue().orderUnits, catalogue().onDisk.orderUnits, &oUnitsList, pricing::kOrderUnitsFile);
}
void Pricing::SaveWagesList() {
    // The null box means no drop-down is refreshed after the wages are written.
    savePickList(catalogue().wages, catalogue().onDisk.wages, nullptr, pricing::kWagesFile);
}

// ---------------------------------------------------------------------------
// The system and its files

void Pricing::LoadSystem() {
    // A blank name loads nothing and leaves the window as it is.
    if (isBlank(Description.text())) return;
    std::optional<pricing::SystemData> read =
        pricing::loadSystem(appSettings().dataPath, shell::projectId(), Description.text());
    if (!read) {
        // A new system: nothing is read, the fields keep what they hold.
        systemAsShown_ = std::nullopt;
        FramePricing.setVisible(true);
        Units.setFocus();
        return;
    }
    pricing::CatalogueState& c = catalogue();
    Description.setText(read->name);
    Units.setText(read->units);
    UnitPrice.setText(read->unitPrice);
    // An empty or zero unit price means the system is priced from its materials, so the material
    // and labour frame is shown.
    const bool fromMaterials = numericValue(UnitPrice.text()) == 0;
    ShowLabourAndMaterial(fromMaterials);
    // The colour and the items have no box, so they are copied into the catalogue directly.
    c.system.lineColor = read->lineColor;
    ColourLine1(read->lineColor);
    PricingNotes.setText(read->notes);
    c.system.items = read->items;
    MaterialList.clear();
    // The <= bound adds one row more than there are records. With 24 items, rows start at 0, 12
    // and 24, and item(24) is empty, which gives the blank new-material row. With no items, the
    // list is just that row.
    for (std::size_t i = 0; i <= c.system.items.size(); i += kRecordItems) MaterialList.addItem(c.system.item(i));
    MakeEUP();
    // A system without materials shows 0.00 instead of the "0" that estimatedUnitPrice gives.
    if (c.system.items.empty()) EUP.setText("0.00");
    CopySystem.setEnabled(true);
    // The snapshot lets the UnitPrice lost-focus handler skip saving a system that was only looked
    // at.
    systemAsShown_ = c.system;
    // The focus moves once everything is read, so the box that gets it sees
    // the whole system.
    if (fromMaterials)
        Material.setFocus();
    else
        UnitPrice.setFocus();
}

void Pricing::ColourLine1(const std::string& colourText) {
    // Empty text or "NoColor" draws the line in the palette frame's background.
    if (!colourText.empty() && colourText != "NoColor")
        Line1.setBorderColor(systemLineColour(colourText));
    else
        Line1.setBorderColor(ColorFrame.backColor());
}

void Pricing::SaveSystem() {
    // An empty name writes nothing and leaves the estimate as it was.
    if (Description.text().empty()) return;
    pricing::SaveOutcome out = pricing::saveSystem(appSettings().dataPath, shell::projectId(), catalogue().system);
    if (out.badName) services::msgBox("\"" + Description.text() + "\" cannot be the name of a system file.");
    for (const std::string& path : out.failed) reportSaveFailure(path);
    // The snapshot and the saved callback move on only when both copies were written. After a
    // failure, the next UnitPrice lost focus still sees a change.
    if (out.failed.empty() && !out.badName) {
        systemAsShown_ = catalogue().system;
        if (catalogue().saved) catalogue().saved();
    }
    // The estimate is recomputed even when nothing was written, and MakeEUP reloads the markups
    // first.
    MakeEUP();
}

void Pricing::LoadMaterial() {
    // The flag is set before the path and read checks, so a material without a readable file still
    // counts as loaded for MaterialEnter.
    materialLoaded_ = std::string("yes");
    std::optional<std::string> path = pricing::materialPath(appSettings().dataPath, Material.text());
    if (!path) return;
    std::optional<std::vector<std::string>> lines = pricing::readMaterialFile(*path);
    if (!lines) return;
    const std::vector<std::string>& l = *lines;
    forms::TextBox* first[] = {&Material, &OrderUnits, &Price, &UPO};
    // The boxes fill in file order and stop at the first missing line. A four-line file fills
    // name, order unit, cost and conversion, and the other boxes keep what they held.
    for (std::size_t i = 0; i < 4; ++i) {
        if (i >= l.size()) return;
        first[i]->setText(l[i]);
    }
    if (l.size() < 5) return;
    // Only a known mode is remembered. For a new record, promptValues passes it on as f4 or f6.
    if (l[4] == "upo" || l[4] == "opu") filedConversion_ = l[4];
    if (l.size() > 6 && (l[6] == "upm" || l[6] == "mpu")) filedLabour_ = l[6];
    // The conversion wording is applied before the labour line is read. The labour rewording then
    // starts from the captions as they now stand.
    pricing::Prompts p = prompts();
    pricing::conversionFromMaterialFile(p, promptValues(), l[4]);
    showPrompts(p);
    if (l.size() < 6) return;
    MnhrPO.setText(l[5]);
    if (l.size() < 7) return;
    p = prompts();
    pricing::labourFromMaterialFile(p, promptValues(), l[6]);
    showPrompts(p);
    if (l.size() < 8) return;
    Waste.setText(l[7]);
    if (l.size() < 9) return;
    WageRate.setText(l[8]);
}

void Pricing::SaveMaterial(const std::string* record) {
    std::optional<std::string> path = pricing::materialPath(appSettings().dataPath, Material.text());
    if (!path) return;  // a name that is no file name gives no file
    // With a record, the pointer must reach nine items. Commit passes the start of a full
    // twelve-item record.
    if (record) {
        // The file takes the record as committed, its conversion and labour
        // flags too: the material typed again elsewhere is priced the same.
        const std::vector<std::string> lines(record, record + pricing::kMaterialFileLines);
        if (pricing::writeMaterialFile(*path, lines) != files::kOk) reportSaveFailure(*path);
        return;
    }
    // Without a record, the modes are read off the prompt wording, which is where a new material's
    // modes live.
    const pricing::Prompts p = prompts();
    const std::vector<std::string> lines{Material.text(),
                                         OrderUnits.text(),
                                         Price.text(),
                                         UPO.text(),
                                         pricing::materialFileConversionFlag(p, Units.text()),
                                         MnhrPO.text(),
                                         pricing::materialFileLabourFlag(p),
                                         Waste.text(),
                                         WageRate.text()};
    if (pricing::writeMaterialFile(*path, lines) != files::kOk) reportSaveFailure(*path);
}

// ---------------------------------------------------------------------------
// Markups and the estimate

void Pricing::LoadMarkups() {
    pricing::Markups& markups = catalogue().markups;
    // When loadMarkups answers false, the boxes are left as they are.
    if (!pricing::loadMarkups(appSettings().dataPath, shell::projectId(), markups)) return;
    // The boxes are filled from a copy that the change handlers, which write into
    // catalogue().markups, cannot alter mid-loop.
    const pricing::Markups read = markups;
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) MarkupBox[i].setText(read[i]);
}

void Pricing::SaveMarkups() {
    show(shell::reportWindow());
    const std::string dataPath = appSettings().dataPath;
    const std::string project = shell::projectId();
    if (pricing::saveMarkups(dataPath, project, catalogue().markups) != files::kOk)
        reportSaveFailure(pricing::markupsPath(dataPath, project));
    else if (catalogue().saved)
        catalogue().saved();
    // The estimate is recomputed only while the material and labour frame is shown.
    if (LandMFrame.visible()) MakeEUP();
}

void Pricing::MakeEUP() {
    // The rates are reloaded from file first, so both the estimate and the markup boxes show the
    // stored rates.
    LoadMarkups();
    EUP.setText(pricing::estimatedUnitPrice(catalogue().system.items, catalogue().markups));
}

void Pricing::MarkupKeyPress(std::size_t box, int& key) {
    if (key != forms::keys::Return) return;
    // The key itself is passed on; the rates are stored on every Enter.
    if (box == pricing::MOH) SaveMarkups();
    // The focus wraps: Enter in box 11 goes back to box 0. The first box's Enter saves both before
    // and after the move.
    MarkupBox[(box + 1) % pricing::kMarkupCount].setFocus();
    SaveMarkups();
}

void Pricing::MarkupsClick() {
    shell::hideProjectFileCommand();
    // The Markups command toggles the frame. Opening it reloads the rates and puts the focus in
    // the first box.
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
    // When the pricing frame is hidden, leaving the markups closes the window as well.
    if (!FramePricing.visible()) hide();
}

// ---------------------------------------------------------------------------
// System selection

void Pricing::ConnectSystem() {
    Description.onChange = [this] {
        // Characters not allowed in names are stripped. The catalogue's name is set only when the
        // box holds none of them.
        const std::string clean = withoutNameCharacters(Description.text());
        if (clean != Description.text()) {
            Description.setText(clean);
            return;
        }
        catalogue().system.name = clean;
    };
    Units.onChange = [this] { catalogue().system.units = Units.text(); };
    UnitPrice.onChange = [this] { catalogue().system.unitPrice = UnitPrice.text(); };
    PricingNotes.onChange = [this] { catalogue().system.notes = PricingNotes.text(); };
    FramePricing.onClick = [this] { FramePricing.zOrder(); };

    Description.onClick = [this] { DescriptionsList.setVisible(!DescriptionsList.visible()); };
    Description.onGotFocus = [this] {
        LoadDescriptions();
        // An empty name on entry clears every box, so a fresh name starts from nothing.
        if (Description.text().empty()) ClearStuff();
        Description.selectAll();
    };
    Description.onLostFocus = [this] { DescriptionsList.setVisible(false); };
    Description.onKeyPress = [this](int& key) {
        nameKeys(key);
        if (key == forms::keys::Return) {
            // Enter is swallowed, so the box does nothing more with it, and it runs
            // DescriptionEnter.
            key = 0;
            DescriptionEnter();
        }
    };
    DescriptionsList.onClick = [this] { DescriptionsListClick(); };

    Units.onClick = [this] { UnitsList.setVisible(!UnitsList.visible()); };
    Units.onGotFocus = [this] {
        Units.selectAll();
        // The drop-down is made 300 tall per entry, so four units give 1200.
        UnitsList.setHeight(300 * UnitsList.listCount());
        Units.setVisible(true);
        if (UnitsList.listCount() > 0) UnitsList.setVisible(true);
    };
    Units.onKeyPress = [this](int& key) {
        // Any other key hides the drop-down and is passed on.
        if (key != forms::keys::Return) {
            UnitsList.setVisible(false);
            return;
        }
        key = 0;
        UnitsEnter();
    };
    Units.onLostFocus = [this] {
        UnitsList.setVisible(false);
        // An empty unit takes the focus back: the box cannot be left blank, and no prompts are
        // reworded.
        if (Units.text().empty()) {
            Units.setFocus();
            return;
        }
        SetUnitsPrompts();
    };
    UnitsList.onClick = [this] {
        if (UnitsList.listIndex() < 0) return;
        Units.setText(UnitsList.list(UnitsList.listIndex()));
        UnitsList.setVisible(false);
        // A picked unit jumps to UnitPrice. Units' lost-focus handler then rewords the prompts.
        UnitPrice.setFocus();
    };

    UnitPrice.onClick = [this] { UnitPrice.setFocus(); };
    UnitPrice.onGotFocus = [this] {
        UnitPrice.selectAll();
        DescriptionsList.setVisible(false);
    };
    UnitPrice.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            UnitPriceEnter();
        }
    };
    // An empty unit price is never saved from here.
    UnitPrice.onLostFocus = [this] {
        // Only a change is saved: a system looked at is not written back
        // (a project's copy would overwrite the catalogue's).
        if (!UnitPrice.text().empty() && systemAsShown_.get() != catalogue().system) SaveSystem();
    };
}

void Pricing::DescriptionEnter() {
    DescriptionsList.setVisible(false);
    // Enter on a blank name clears the boxes and closes the window.
    if (Description.text().empty()) {
        ClearStuff();
        hide();
        CopySystem.setEnabled(false);
        PasteSystem.setEnabled(false);
        return;
    }
    pricing::CatalogueState& c = catalogue();
    // Case is ignored, so "wall a" finds the listed "Wall A", and the listed spelling replaces the
    // typed one.
    auto match = std::find_if(c.descriptions.begin(), c.descriptions.end(),
                              [&](const std::string& d) { return equalsIgnoringCase(d, Description.text()); });
    if (match != c.descriptions.end()) {
        Description.setText(*match);
    } else {
        // A new name goes to the top of the list, and the names file is saved at once, before any
        // system file exists.
        c.descriptions.insert(c.descriptions.begin(), Description.text());
        fillList(DescriptionsList, c.descriptions);
        SaveDescriptions();
        // A name the list lacks but whose system file exists (an imported
        // system, say) is that system: it is loaded, not written over.
        std::optional<std::string> library = pricing::librarySystemPath(appSettings().dataPath, Description.text());
        // Only the library copy is checked. Without it the name is a new system: the focus moves
        // to Units and nothing is loaded.
        if (!library || !files::fileExists(*library)) {
            Units.setFocus();
            return;
        }
    }
    LoadSystem();
    if (MaterialList.listCount() > 0) {
        MakeEUP();
        MaterialList.setListIndex(0);
    }
    // This runs after LoadSystem and decides the focus last. A non-zero unit price sends it to
    // Units; an empty or zero one opens the material entry.
    if (numericValue(UnitPrice.text()) != 0) {
        Units.setFocus();
    } else {
        ShowLabourAndMaterial(true);
        Material.setFocus();
    }
}

void Pricing::DescriptionsListClick() {
    const int picked = DescriptionsList.listIndex();
    DescriptionsList.setVisible(false);
    // With no selection or an empty entry, the list just closes.
    if (picked < 0 || DescriptionsList.list(picked).empty()) return;
    Description.setText(DescriptionsList.list(picked));
    LoadSystem();
    if (MaterialList.listCount() > 0) MaterialList.setListIndex(0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&FramePricing, &LabelUnits, &Units, &Label3})
        c->setVisible(true);
    DescriptionsList.setVisible(false);
    // The selection is cleared once the pick is made.
    DescriptionsList.selectSilently(-1);
    // With no units, the focus goes to Units first. Otherwise an empty or zero unit price opens
    // the material entry with a fresh estimate, and a set price goes to UnitPrice.
    if (Units.text().empty()) {
        Units.setFocus();
        return;
    }
    if (numericValue(UnitPrice.text()) == 0) {
        ShowLabourAndMaterial(true);
        MakeEUP();
        Material.setFocus();
    } else {
        ShowLabourAndMaterial(false);
        UnitPrice.setFocus();
    }
}

void Pricing::SetUnitsPrompts() {
    pricing::Prompts p = prompts();
    pricing::unitsPrompts(p, promptValues());
    showPrompts(p);
}

void Pricing::UnitsEnter() {
    // When there are records but no row is selected, the last row is selected so later prompts and
    // commits have one.
    if (MaterialList.listIndex() < 0 && MaterialList.listCount() > 0)
        MaterialList.setListIndex(MaterialList.listCount() - 1);
    if (Units.text().empty()) return;
    SetUnitsPrompts();
    UnitsList.setVisible(false);
    Label3.setVisible(true);
    UnitPrice.setFocus();
}

void Pricing::UnitPriceEnter() {
    // The price is turned into money text before it is saved, and that value then decides the
    // path. A non-zero price shows the colour palette and stops; zero opens the material entry.
    UnitPrice.setText(moneyTextOf(UnitPrice.text()));
    SaveSystem();
    if (numericValue(UnitPrice.text()) != 0) {
        ColorFrame.setVisible(true);
        return;
    }
    ShowLabourAndMaterial(true);
    MakeEUP();
    Material.setFocus();
}

void Pricing::ShowLabourAndMaterial(bool shown) {
    // The estimate and its caption follow the material and labour frame.
    LandMFrame.setVisible(shown);
    EUP.setVisible(shown);
    Label19.setVisible(shown);
}

// Empties the boxes and hides the estimate. The catalogue's items, the colour and the notes box
// are not touched here.
void Pricing::ClearStuff() {
    for (forms::TextBox* box :
         {&Description, &Units, &Material, &OrderUnits, &Price, &UPO, &MnhrPO, &Waste, &WageRate, &UnitPrice, &EUP})
        box->setText("");
    EUP.setVisible(false);
    Label19.setVisible(false);
}

void Pricing::ClearSomeStuff() {
    // Only the seven material boxes are emptied, ready for the next entry; the system fields stay.
    for (forms::TextBox* box : {&Material, &OrderUnits, &Price, &UPO, &MnhrPO, &Waste, &WageRate}) box->setText("");
}

void Pricing::EndSystem() {
    // The focus returns to the material entry only while that entry is shown.
    if (LandMFrame.visible()) Material.setFocus();
}

// ---------------------------------------------------------------------------
// Prompts

pricing::Prompts Pricing::prompts() const {
    // The body only reads captions and tool tips.
    auto& self = const_cast<Pricing&>(*this);
    // The window's captions are where the wording lives. Model functions reword this copy, and
    // showPrompts writes it back.
    pricing::Prompts p;
    p.price = self.LabelPrice.caption();
    p.upo = self.LabelUPO.caption();
    p.mnhr = self.LabelMnhr.caption();
    p.hint5 = self.Label5.caption();
    p.hint8 = self.Label8.caption();
    p.upoTip = self.UPO.toolTip();
    p.mnhrTip = self.MnhrPO.toolTip();
    p.materialTip = self.Material.toolTip();
    p.orderUnitTip = self.OrderUnits.toolTip();
    return p;
}

void Pricing::showPrompts(const pricing::Prompts& p) {
    LabelPrice.setCaption(p.price);
    LabelUPO.setCaption(p.upo);
    LabelMnhr.setCaption(p.mnhr);
    Label5.setCaption(p.hint5);
    Label8.setCaption(p.hint8);
    UPO.setToolTip(p.upoTip);
    MnhrPO.setToolTip(p.mnhrTip);
    Material.setToolTip(p.materialTip);
    OrderUnits.setToolTip(p.orderUnitTip);
}

int Pricing::currentRecordStart() const {
    const int row = const_cast<Pricing*>(this)->MaterialList.listIndex();
    // Row 3 gives 36. No selection gives -1.
    return row < 0 ? -1 : row * static_cast<int>(kRecordItems);
}

bool Pricing::currentRecordStored() const {
    const int at = currentRecordStart();
    // A row starting at or past the end of the items is the new-material row. With 24 items, row 2
    // (start 24) is not stored.
    return at >= 0 && static_cast<std::size_t>(at) < catalogue().system.items.size();
}

pricing::PromptValues Pricing::promptValues() const {
    auto& self = const_cast<Pricing&>(*this);
    // The flags start empty and are filled below from the record or from the material file.
    pricing::PromptValues v{
        self.Units.text(), self.OrderUnits.text(), self.Description.text(), self.Material.text(), "", ""};
    if (currentRecordStored()) {
        const std::size_t at = static_cast<std::size_t>(currentRecordStart());
        // Items 4 and 6 of the stored record hold its conversion and labour modes.
        v.f4 = catalogue().system.item(at + 4);
        v.f6 = catalogue().system.item(at + 6);
    } else {
        // A new record filled in from its material file keeps that file's modes.
        v.f4 = self.filedConversion_.get();
        v.f6 = self.filedLabour_.get();
    }
    return v;
}

void Pricing::SetUpoUpm() {
    pricing::Prompts p = prompts();
    pricing::setUpoUpm(p, promptValues());
    showPrompts(p);
}

void Pricing::ShowSystem() {
    const int at = currentRecordStart();
    if (at < 0) return;
    const pricing::SystemData& s = catalogue().system;
    const std::size_t b = static_cast<std::size_t>(at);
    // Fills the boxes from the selected record. Items 4 and 6, the modes, have no box and reach
    // the prompts through SetUpoUpm.
    Material.setText(s.item(b));
    OrderUnits.setText(s.item(b + 1));
    Price.setText(s.item(b + 2));
    UPO.setText(s.item(b + 3));
    MnhrPO.setText(s.item(b + 5));
    Waste.setText(s.item(b + 7));
    WageRate.setText(s.item(b + 8));
    SetUpoUpm();
}

// ---------------------------------------------------------------------------
// Material and labour entry

void Pricing::ConnectMaterials() {
    Material.onClick = [this] { MaterialsList.setVisible(!MaterialsList.visible()); };
    Material.onGotFocus = [this] { MaterialGotFocus(); };
    Material.onChange = [this] {
        // Any edit of the name forgets the modes read from a material file, so they no longer
        // reach promptValues.
        filedConversion_ = std::string();
        filedLabour_ = std::string();
        const std::string clean = withoutNameCharacters(Material.text());
        if (clean != Material.text()) Material.setText(clean);
    };
    Material.onKeyPress = [this](int& key) {
        nameKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            MaterialEnter();
        }
    };
    Material.onLostFocus = [this] { MaterialLostFocus(); };
    // The picked material's file is loaded before the focus returns to the box.
    MaterialsList.onClick = [this] { pickInto(MaterialsList, Material, [this] { LoadMaterial(); }); };
    MaterialList.onClick = [this] { MaterialListClick(); };
    MaterialList.onMouseDown = [this](int button, int, double, double) {
        // A right click opens the delete/insert menu only when a row is selected.
        if (button != forms::RightButton || MaterialList.listIndex() < 0) return;
        MaterialList.setEnabled(false);
        MaterialList.setEnabled(true);
        popupMenu(MaterialMenu);
    };
    MaterialDelete.onClick = [this] { MaterialDeleteClick(); };
    MaterialInsert.onClick = [this] { MaterialInsertClick(); };

    OrderUnits.onClick = [this] {
        // When there are records but no row is selected, the last row is selected before the
        // drop-down toggles.
        if (MaterialList.listIndex() < 0 && MaterialList.listCount() > 0)
            MaterialList.setListIndex(MaterialList.listCount() - 1);
        oUnitsList.setVisible(!oUnitsList.visible());
    };
    OrderUnits.onGotFocus = [this] {
        OrderUnits.selectAll();
        oUnitsList.setHeight(300 * oUnitsList.listCount());
        pricing::Prompts p = prompts();
        // The prompts are reworded for the order-unit entry from the current boxes and the current
        // record's modes.
        pricing::orderUnitFocusPrompts(p, promptValues());
        showPrompts(p);
    };
    OrderUnits.onKeyPress = [this](int& key) {
        if (key == forms::keys::Return) {
            key = 0;
            OrderUnitsEnter();
        }
    };
    OrderUnits.onLostFocus = [this] {
        oUnitsList.setVisible(false);
        // Leaving the order unit rewords both prompts with whatever unit is now typed.
        SetUpoUpm();
    };
    oUnitsList.onClick = [this] { pickInto(oUnitsList, OrderUnits); };
    oUnitsList.onGotFocus = [this] {
        oUnitsList.setHeight(300 * oUnitsList.listCount());
        oUnitsList.setVisible(true);
    };

    Price.onGotFocus = [this] {
        Price.selectAll();
        pricing::Prompts p = prompts();
        pricing::costFocusPrompts(p, promptValues());
        showPrompts(p);
    };
    Price.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            // Enter turns the cost into money text before moving on.
            Price.setText(moneyTextOf(Price.text()));
            UPO.setFocus();
        }
    };
    // However Price is left, the focus goes to the conversion box.
    Price.onLostFocus = [this] { UPO.setFocus(); };

    UPO.onGotFocus = [this] { UPO.selectAll(); };
    UPO.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            UPOEnter();
        }
    };
    MnhrPO.onGotFocus = [this] { MnhrPO.selectAll(); };
    MnhrPO.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            MnhrPOEnter();
        }
    };
    MnhrPO.onLostFocus = [this] { MnhrPOLostFocus(); };
    Waste.onGotFocus = [this] { Waste.selectAll(); };
    Waste.onKeyPress = [this](int& key) {
        numberKeys(key, false);
        if (key == forms::keys::Return) {
            key = 0;
            WageRate.setFocus();
        }
    };
    WageRate.onClick = [this] { WagesList.setVisible(!WagesList.visible()); };
    WageRate.onGotFocus = [this] { WageRate.selectAll(); };
    WageRate.onKeyPress = [this](int& key) {
        numberKeys(key);
        if (key == forms::keys::Return) {
            key = 0;
            // Enter in the wage box commits the whole record.
            Commit();
        }
    };
    WageRate.onLostFocus = [this] {
        WagesList.setVisible(false);
        // Leaving the wage box saves the system, even without a commit.
        SaveSystem();
    };
    WagesList.onClick = [this] { pickInto(WagesList, WageRate); };
}

void Pricing::MaterialGotFocus() {
    // Without a system name the material entry is refused, and the focus goes back to the name
    // box.
    if (Description.text().empty()) {
        FramePricing.setVisible(true);
        Description.setFocus();
        return;
    }
    // Empty name and order unit mean a fresh row, so waste and wage left from the last entry are
    // cleared.
    if (OrderUnits.text().empty() && Material.text().empty()) {
        Waste.setText("");
        WageRate.setText("");
    }
    Material.selectAll();
    FramePricing.setVisible(true);
    pricing::Prompts p = prompts();
    // Row 0 leaves the tooltip alone here; the row's own text is set below.
    pricing::materialFocusPrompts(p, promptValues(), 0);
    showPrompts(p);
    Label5.setVisible(true);
    Label8.setVisible(true);
    // An empty list gets one blank row, which is selected, so the first material of a new system
    // is row 0.
    if (MaterialList.listCount() == 0) {
        MaterialList.addItem("");
        MaterialList.setListIndex(0);
    }
    if (MaterialList.listIndex() >= 0)
        Material.setToolTip(
            pricing::materialTooltip(static_cast<std::size_t>(MaterialList.listIndex()) + 1, Description.text()));
}

void Pricing::MaterialEnter() {
    pricing::CatalogueState& c = catalogue();
    if (Material.text().empty()) {
        // A blank name ends the system; nothing is saved.
        ClearStuff();
        MaterialsList.setVisible(false);
        // Only the in-memory items are dropped; the files keep the last saved system.
        c.system.items.clear();
        MaterialList.clear();
        ShowLabourAndMaterial(false);
        CopySystem.setEnabled(false);
        PricingNotes.setVisible(false);
        PricingNotes.setText("");
        Line1.setBorderColor(ColorFrame.backColor());
        Description.setFocus();
        ColorFrame.setVisible(false);
        return;
    }
    const bool othersEmpty = OrderUnits.text().empty() && Price.text().empty() && UPO.text().empty() &&
                             MnhrPO.text().empty() && Waste.text().empty() && WageRate.text().empty();
    // The match ignores case. A known material typed into otherwise empty boxes is filled from its
    // file.
    const bool known = std::any_of(c.materials.begin(), c.materials.end(),
                                   [&](const std::string& m) { return equalsIgnoringCase(m, Material.text()); });
    if (othersEmpty && known) LoadMaterial();
    const int row = MaterialList.listIndex();
    // Once any LoadMaterial has run, Enter on an unselected or blank row loads the file again,
    // even when the other boxes hold text.
    if (materialLoaded_.get() == "yes" && (row < 0 || MaterialList.list(row).empty())) LoadMaterial();
    // The check is exact, so a name differing only in case from a known one is added as another
    // entry and saved at once.
    if (!holdsExactly(c.materials, Material.text())) {
        c.materials.push_back(Material.text());
        fillList(MaterialsList, c.materials);
        SaveMaterials();
    }
    MaterialsList.setVisible(false);
    OrderUnits.setFocus();
}

void Pricing::MaterialLostFocus() {
    pricing::CatalogueState& c = catalogue();
    if (Material.text().empty()) {
        MaterialsList.setVisible(false);
        // An empty name hands the focus back to the system name, unless the drop-down has a
        // selection or the name box is hidden.
        if (MaterialsList.listIndex() < 0 && Description.visible()) Description.setFocus();
        return;
    }
    if (!holdsExactly(c.materials, Material.text())) {
        c.materials.push_back(Material.text());
        fillList(MaterialsList, c.materials);
        SaveMaterials();
    }
    MaterialsList.setVisible(false);
}

void Pricing::MaterialListClick() {
    const int at = currentRecordStart();
    if (at < 0) return;
    const pricing::SystemData& s = catalogue().system;
    const std::size_t b = static_cast<std::size_t>(at);
    Material.setText(s.item(b));
    OrderUnits.setText(s.item(b + 1));
    Price.setText(s.item(b + 2));
    UPO.setText(s.item(b + 3));
    MnhrPO.setText(s.item(b + 5));
    Waste.setText(s.item(b + 7));
    WageRate.setText(s.item(b + 8));
    // A row with no name also clears waste and wage.
    if (Material.text().empty()) {
        Waste.setText("");
        WageRate.setText("");
    }
    Material.setFocus();
    // SetUpoUpm runs last, so the record's stored modes decide the final wording.
    SetUpoUpm();
}

void Pricing::MaterialDeleteClick() {
    const int row = MaterialList.listIndex();
    if (row < 0) return;
    pricing::CatalogueState& c = catalogue();
    // The new-material row has no record behind it: nothing to delete.
    if (!currentRecordStored()) return;
    // A short last record is erased as far as it reaches. With 30 items, deleting row 2 removes
    // items 24 to 29.
    const std::size_t b = static_cast<std::size_t>(row) * kRecordItems;
    c.system.items.erase(
        c.system.items.begin() + static_cast<std::ptrdiff_t>(b),
        c.system.items.begin() + static_cast<std::ptrdiff_t>(std::min(b + kRecordItems, c.system.items.size())));
    MaterialList.removeItem(row);
    // The index is reselected only while a row remains there.
    if (row < MaterialList.listCount()) MaterialList.setListIndex(row);
    // The deletion is written to both copies at once.
    SaveSystem();
}

void Pricing::MaterialInsertClick() {
    const int row = MaterialList.listIndex();
    if (row < 0) return;
    pricing::CatalogueState& c = catalogue();
    // The start is clamped to the end, so inserting at the new-material row appends an empty
    // record.
    const std::size_t b = std::min(static_cast<std::size_t>(row) * kRecordItems, c.system.items.size());
    c.system.items.insert(c.system.items.begin() + static_cast<std::ptrdiff_t>(b), kRecordItems, std::string());
    MaterialList.addItem("", row);
    // The empty row takes the old row's place and its selection. Nothing is saved here, and the
    // writer leaves out a record with an empty name.
    MaterialList.setListIndex(row);
}

void Pricing::OrderUnitsEnter() {
    // A blank Enter, or spaces only, does nothing.
    if (isBlank(OrderUnits.text())) return;
    pricing::Prompts p = prompts();
    pricing::orderUnitEntered(p, promptValues());
    showPrompts(p);
    const std::string ou = OrderUnits.text();
    // A unit equal to the takeoff unit, ignoring case, is refused: the focus stays and nothing is
    // saved.
    if (equalsIgnoringCase(ou, Units.text())) {
        services::msgBox("The term \"" + ou + "\" Can't be used.\r\n\r\n" + ou + " is being used as the unit for " +
                         Description.text());
        return;
    }
    pricing::CatalogueState& c = catalogue();
    if (!holdsExactly(c.orderUnits, ou)) {
        c.orderUnits.push_back(ou);
        fillList(oUnitsList, c.orderUnits);
        SaveOrderUnits();
    }
    oUnitsList.setVisible(false);
    p = prompts();
    pricing::orderUnitAccepted(p, promptValues());
    showPrompts(p);
    // Once the unit is accepted, the cost prompt is reworded, then both mode prompts.
    SetUpoUpm();
    Price.setFocus();
}

void Pricing::UPOEnter() {
    // A value moves on to the labour box; a blank Enter switches the conversion mode.
    if (!UPO.text().empty()) {
        MnhrPO.setFocus();
        return;
    }
    UPO.setToolTip("");
    if (currentRecordStored()) {
        // A stored record's mode flips in item 4: "upo" becomes "opu", and anything else becomes
        // "upo".
        std::string& flag = catalogue().system.items[static_cast<std::size_t>(currentRecordStart()) + 4];
        flag = flag == "upo" ? "opu" : "upo";
    } else {
        // For a new record, the file's mode flips only when one was read; the prompt wording is
        // switched either way.
        if (!filedConversion_.get().empty()) filedConversion_ = filedConversion_.get() == "upo" ? "opu" : "upo";
        pricing::Prompts p = prompts();
        pricing::switchNewConversion(p, promptValues());
        showPrompts(p);
    }
    SetUpoUpm();
}

void Pricing::MnhrPOEnter() {
    if (!MnhrPO.text().empty()) {
        Waste.setFocus();
        // A zero value keeps the focus in the labour box, which it leaves for Waste and at once
        // gets back.
        if (numericValue(MnhrPO.text()) == 0) MnhrPO.setFocus();
        return;
    }
    if (currentRecordStored()) {
        std::string& flag = catalogue().system.items[static_cast<std::size_t>(currentRecordStart()) + 6];
        // The compare is upper-cased, so a stored "UPM" also becomes "mpu".
        flag = upperCase(flag) == "UPM" ? "mpu" : "upm";
    } else if (!filedLabour_.get().empty()) {
        filedLabour_ = filedLabour_.get() == "upm" ? "mpu" : "upm";
    }
    SetUpoUpm();
    // The focus goes away and back, so MnhrPOLostFocus runs and can reword the prompt for the new
    // mode.
    Waste.setFocus();
    MnhrPO.setFocus();
}

void Pricing::MnhrPOLostFocus() {
    const std::string prompt = LabelMnhr.caption();
    const bool empty = MnhrPO.text().empty();
    pricing::Prompts p = prompts();
    // An empty box under a per-unit wording, one starting "How many" or with the takeoff units,
    // switches to the manhours wording.
    if ((pricing::beginsWith(prompt, "How many") || pricing::beginsWith(prompt, Units.text())) && empty) {
        pricing::labourManhoursForm(p, promptValues());
        showPrompts(p);
        return;
    }
    // A filled box, or a wording not starting with "Manhours", moves on to Waste unless the value
    // is zero.
    if (!pricing::beginsWith(prompt, "Manhours") || !empty) {
        Waste.setFocus();
        if (numericValue(MnhrPO.text()) == 0) MnhrPO.setFocus();
        return;
    }
    // Only an empty box under the "Manhours" wording reaches here, and it takes the per-manhour
    // form.
    pricing::labourPerManhourForm(p, promptValues());
    showPrompts(p);
}

void Pricing::Commit() {
    WageRate.setText(moneyTextOf(WageRate.text()));
    WagesList.setVisible(false);
    const int row = MaterialList.listIndex();
    // With no row selected, the material file is written from the boxes and prompts; the items
    // stay as they are.
    if (row < 0) SaveMaterial();
    pricing::CatalogueState& c = catalogue();
    if (!holdsExactly(c.wages, WageRate.text())) {
        c.wages.push_back(WageRate.text());
        fillList(WagesList, c.wages);
        SaveWagesList();
    }
    if (row < 0) {
        // The unchanged system is saved, the material boxes are cleared and the estimate is
        // refreshed.
        SaveSystem();
        ClearSomeStuff();
        MakeEUP();
        Material.setFocus();
        return;
    }
    // `stored` is read before the resize below, which would make every row look stored.
    const bool stored = currentRecordStored();
    const std::size_t b = static_cast<std::size_t>(row) * kRecordItems;
    // Prompts and values are captured before the items change, so the modes come from the wording
    // as left and from the record's old flags.
    const pricing::Prompts p = prompts();
    const pricing::PromptValues v = promptValues();
    std::vector<std::string>& items = c.system.items;
    // Every record keeps its twelve items: a stored one is written in place,
    // a new one appended whole at the end.
    if (items.size() < b + kRecordItems) items.resize(b + kRecordItems);
    items[b] = Material.text();
    items[b + 1] = OrderUnits.text();
    items[b + 2] = Price.text();
    items[b + 3] = UPO.text();
    // A prompt naming a unit sets the mode. Otherwise a stored record keeps its flag and a new one
    // takes the form's.
    if (std::optional<std::string> flag = pricing::committedConversionFlag(p, v))
        items[b + 4] = *flag;
    else if (!stored)
        items[b + 4] = pricing::newRecordConversionFlag(p, v);
    items[b + 5] = MnhrPO.text();
    items[b + 6] = pricing::committedLabourFlag(p);
    items[b + 7] = Waste.text();
    items[b + 8] = WageRate.text();
    // The material file takes the first nine items, modes included.
    SaveMaterial(&items[b]);
    MaterialList.setList(row, items[b]);
    SaveSystem();
    // Committing a row before the last moves the selection on and shows the next record.
    if (row < MaterialList.listCount() - 1) {
        MaterialList.setListIndex(row + 1);
        ShowSystem();
    }
    const int last = MaterialList.listCount() - 1;
    // When the last row has a name, a blank row is added and selected, so committing the
    // new-material row always leaves a fresh one.
    if (!MaterialList.list(last).empty()) {
        MaterialList.addItem("");
        MaterialList.setListIndex(last + 1);
    }
    Material.setFocus();
}

// ---------------------------------------------------------------------------
// System commands, colours, export and import

void Pricing::ConnectCommands() {
    Command1.onClick = [this] {
        // The Notes command toggles the box and saves the system when the box closes.
        if (PricingNotes.visible()) {
            PricingNotes.setVisible(false);
            if (!Description.text().empty()) SaveSystem();
        } else {
            PricingNotes.setVisible(true);
            PricingNotes.setFocus();
        }
    };
    Command2.onClick = [this] { ColorFrame.setVisible(!ColorFrame.visible()); };
    for (std::size_t i = 0; i < Swatch.size(); ++i) Swatch[i].onClick = [this, i] { SwatchClick(i); };
    Label20.onClick = [this] {
        // The palette's own face as a number: no nine-digit colour, so the
        // takeoff draws this system in the default line colour.
        const forms::Color face = ColorFrame.backColor();
        // Unlike a swatch, this choice is not saved here; it goes out with the next SaveSystem.
        catalogue().system.lineColor = std::to_string(static_cast<std::int32_t>(face));
        ColorFrame.setVisible(false);
        Line1.setBorderColor(face);
    };
    Description.onMouseDown = [this](int button, int, double, double) {
        // A right click opens the system menu only when a system is named.
        if (button != forms::RightButton || Description.text().empty()) return;
        Description.setEnabled(false);
        Description.setEnabled(true);
        popupMenu(SystemMenu);
    };
    SystemDelete.onClick = [this] { SystemDeleteClick(); };
    CopySystem.onClick = [this] { CopySystemClick(); };
    PasteSystem.onClick = [this] { PasteSystemClick(); };
    PrintSystem.onClick = [this] { PrintSystemClick(); };
    Xit.onClick = [this] {
        MarkupsFrame.setVisible(false);
        hide();
    };
    ExportSystem.onClick = [this] {
        if (Description.text().empty()) {
            services::msgBox("Please load system that you wish to export.");
            return;
        }
        // An export shows only the folder half of the frame; an import widens it to show the file
        // list.
        IEFrame.setWidth(2415);
        IEFrame.setVisible(true);
    };
    ImportSystem.onClick = [this] {
        IELabel.setCaption("Import System");
        IEFrame.setWidth(5775);
        IEFrame.setVisible(true);
    };
    Dir1.onChange = [this] { File1.setPath(Dir1.path()); };
    // Any key in the folder list exports into that folder.
    Dir1.onKeyPress = [this](int&) { Export(); };
    File1.onClick = [this] { Import(); };
}

void Pricing::SwatchClick(std::size_t swatch) {
    // The stored text is kept and drawn, not the swatch's shown shade.
    catalogue().system.lineColor = kPalette[swatch].stored;
    ColorFrame.setVisible(false);
    ColourLine1(kPalette[swatch].stored);
    // The colour is saved at once, and the focus returns to the material entry when it is shown.
    SaveSystem();
    EndSystem();
}

void Pricing::SystemDeleteClick() {
    pricing::CatalogueState& c = catalogue();
    // The match is exact, so a name not spelled as listed deletes nothing.
    auto entry = std::find(c.descriptions.begin(), c.descriptions.end(), Description.text());
    if (entry == c.descriptions.end()) return;
    c.descriptions.erase(entry);
    fillList(DescriptionsList, c.descriptions);
    SaveDescriptions();
    const std::string dataPath = appSettings().dataPath;
    const std::string project = shell::projectId();
    // With a project open only the project copy is deleted. The library copy remains, and
    // loadSystem finds it again.
    std::optional<std::string> path = project.empty()
                                          ? pricing::librarySystemPath(dataPath, Description.text())
                                          : pricing::projectSystemPath(dataPath, project, Description.text());
    if (path) (void)files::deleteFile(*path);
    ClearStuff();
    Description.setFocus();
}

void Pricing::CopySystemClick() {
    pricing::CatalogueState& c = catalogue();
    // Only the records are copied. The target keeps its own name, units, price, colour and notes.
    c.copied = c.system.items;
    PasteSystem.setEnabled(true);
}

void Pricing::PasteSystemClick() {
    pricing::CatalogueState& c = catalogue();
    c.system.items = c.copied;
    MaterialList.clear();
    // This loop stops at the last record, so no blank new-material row is added, unlike
    // LoadSystem.
    for (std::size_t i = 0; i < c.system.items.size(); i += kRecordItems) MaterialList.addItem(c.system.items[i]);
    SaveSystem();
    // The last pasted record is selected.
    if (MaterialList.listCount() > 0) MaterialList.setListIndex(MaterialList.listCount() - 1);
}

void Pricing::PrintSystemClick() {
    if (Description.text().empty()) return;
    services::Printer& printer = services::printer();
    printer.setFontName("MS Gothic");
    printer.setFontSize(12);
    bool printed = true;
    // Every line is attempted; `printed` turns false at the first failure and stays false.
    for (const std::string& line : pricing::printedSystem(catalogue().system))
        printed = printer.printLine(line) && printed;
    if (!printer.endDoc() || !printed) services::msgBox("The system " + Description.text() + " could not be printed.");
}

void Pricing::Export() {
    if (Description.text().empty()) return;
    IEFrame.setVisible(false);
    const std::string name = Description.text();
    // The export is named after the system, inside the chosen folder.
    std::optional<std::string> target = files::childPath(Dir1.path(), name, ".sys");
    if (!target) {
        services::msgBox("\"" + name + "\" cannot be the name of a system file.");
        return;
    }
    // The exchange file has no notes and no separator: written over the
    // catalogue's own file of the system, it would spoil it.
    const std::string dataPath = appSettings().dataPath;
    for (const std::optional<std::string>& own :
         {pricing::librarySystemPath(dataPath, name), pricing::projectSystemPath(dataPath, shell::projectId(), name)}) {
        // Both paths go through resolvePath, so two spellings that resolve alike count as the same
        // file.
        if (own && files::resolvePath(*own) == files::resolvePath(*target)) {
            services::msgBox("The catalogue's own file of " + name + " cannot be replaced by an export.\r" +
                             "Choose another folder.");
            return;
        }
    }
    if (pricing::writeExchangeFile(*target, catalogue().system) != files::kOk) reportSaveFailure(*target);
}

void Pricing::Import() {
    const int picked = File1.listIndex();
    IEFrame.setVisible(false);
    if (picked < 0) return;
    // The picked file's path is built from the file list's resolved folder.
    const std::string path = files::resolvePath(File1.path()) + "/" + File1.list(picked);
    std::optional<pricing::SystemData> read = pricing::readExchangeFile(path);
    if (!read) {
        services::msgBox("Could not read " + path + ".");
        return;
    }
    // Names from the file become file names: one that cannot is refused
    // before anything is written.
    std::vector<std::string> names{read->name};
    // Record names later become material file names, so every non-empty one is checked, and one
    // bad name refuses the whole file.
    for (std::size_t k = 0; k < read->recordCount(); ++k)
        if (!read->record(k).name.empty()) names.push_back(read->record(k).name);
    for (const std::string& name : names) {
        if (!isSafeName(name) || withoutNameCharacters(name) != name) {
            services::msgBox("\"" + name + "\" in " + path + " cannot be the name of a file.\rNothing was imported.");
            return;
        }
    }
    pricing::CatalogueState& c = catalogue();
    c.system.items.clear();
    Description.setText(read->name);
    Units.setText(read->units);
    UnitPrice.setText(read->unitPrice);
    ShowLabourAndMaterial(numericValue(UnitPrice.text()) == 0);
    c.system.lineColor = read->lineColor;
    ColourLine1(read->lineColor);
    // Imported systems start with no notes.
    PricingNotes.setText("");
    c.system.items = read->items;
    // Saved before the name is listed; with a project open, both copies are written.
    SaveSystem();
    // The match ignores case, so a name already listed in another case is not added again.
    if (std::none_of(c.descriptions.begin(), c.descriptions.end(),
                     [&](const std::string& d) { return equalsIgnoringCase(d, read->name); })) {
        c.descriptions.insert(c.descriptions.begin(), read->name);
        fillList(DescriptionsList, c.descriptions);
        SaveDescriptions();
    }
    SaveImportedMaterial();
}

void Pricing::SaveImportedMaterial() {
    pricing::CatalogueState& c = catalogue();
    MaterialList.clear();
    for (std::size_t at = 0; at < c.system.items.size(); at += kRecordItems) {
        // `at / 12` is the record's index.
        const pricing::MaterialRecord r = c.system.record(at / kRecordItems);
        MaterialList.addItem(r.name);
        std::optional<std::string> path = pricing::materialPath(appSettings().dataPath, r.name);
        // A record whose name gives no path still gets its list row, but no file.
        if (!path) continue;
        // Each material file copies the record's first nine items, imported modes included, and
        // replaces any file of that name.
        const std::vector<std::string> lines{r.name,   r.orderUnit,  r.cost,  r.conversion, r.conversionMode,
                                             r.labour, r.labourMode, r.waste, r.wage};
        if (pricing::writeMaterialFile(*path, lines) != files::kOk) reportSaveFailure(*path);
    }
    // The first imported record is selected.
    if (MaterialList.listCount() > 0) MaterialList.setListIndex(0);
}

}  // namespace brevan
