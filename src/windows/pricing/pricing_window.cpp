// The window's making: its layout, its start-up and unload, the pick lists
// and the wiring of the menu commands. The panels wire their own controls
// and hold their handlers: the system (pricing_system.cpp), its labour
// and materials (pricing_materials.cpp) and the markups
// (pricing_markups.cpp); the menu commands are in pricing_commands.cpp.
#include "windows/pricing/pricing_window.h"

#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "platform/services/services.h"
#include "model/pricing/catalogue_lists.h"

namespace brevan {

using pricing::catalogue;

namespace {

// Captions in the order of MarkupBox and MarkupLabel, so caption i labels box i; LayoutMarkups
// reads them three to a group: overhead, tax, markup.
constexpr const char* kMarkupCaptions[pricing::kMarkupCount] = {
    "Material Overhead :", "Material Tax :",         "Material Markup:",  "Labor Overhead :",     "Laborl Tax :",
    "Labor Markup:",       "Bottom Line Overhead :", "Bottom Line Tax :", "Bottom Line Markup :", "Misc. Overhead :",
    "Misc. Tax :",         "Misc. Markup:"};

const forms::Font kBold12{"MS Sans Serif", 12, true};
const forms::Font kHint{"MS Sans Serif", 9.75, false};
// The column of the estimated unit price, Notes, Color, the colour line and
// the palette: right of the hint under UnitPrice, which would be cut there.
constexpr int kRightColumnShift = 1560;
// With the shift this comes to 9840 twips; the window's width of 11580 + 1560 = 13140 leaves room
// right of it for the 3060-wide notes and palette.
constexpr int kRightColumn = 8280 + kRightColumnShift;

// The name is appended with no separator, so the folder text must end in its own separator or the
// two would run together.
std::string dataFilePath(std::string_view name) { return shell::dataFolder() + std::string(name); }

struct PaletteColour {
    const char* caption;
    // Three 3-digit decimal components, as Red's "255000000" against its rgb(255, 0, 0); the
    // stored text need not match the shown shade.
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
    // The low byte is read as red, the next as green, the third as blue, the layout this check
    // expects from forms::colors::rgb.
    const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
              b = static_cast<int>((c >> 16) & 0xFF);
    // Brightness weights scaled by 1000, against 128 × 1000: Navy's rgb(0, 0, 125) gives 14250 and
    // is dark; Yellow gives 299·255 + 587·255 = 225930 and is not.
    return 299 * r + 587 * g + 114 * b < 128000;
}
}  // namespace

Pricing::Pricing() : Window("Pricing") {
    setCaption("Unit Pricing");
    // Only the width grows by the right column's shift; the height stays fixed.
    move(0, 0, 11580 + kRightColumnShift, 10050);
    // Every Layout step runs before any panel or command is wired, so the handlers attach to
    // controls that are already placed and captioned.
    LayoutSystem();
    LayoutMaterials();
    LayoutMarkups();
    LayoutCommands();
    systemPanel_.connect();
    materialPanel_.connect();
    markupPanel_.connect();
    ConnectCommands();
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
    // The drop-downs below are placed from these tops: the description box spans 900 to 1305,
    // where DescriptionsList begins, and the units box ends at 1785, where UnitsList begins.
    const Row rows[] = {{&LabelDescription, "System Name:", &Description, 20, 900, 4200},
                        {&LabelUnits, "TakeOff Units:", &Units, 5, 1380, 1320},
                        {&LabelUnitPrice, "UnitPrice:", &UnitPrice, 9, 1860, 1800}};
    for (const Row& r : rows) {
        r.label->setCaption(r.caption);
        r.label->setFont(kBold12);
        r.label->setAlignment(forms::Align::Right);
        // Labels sit 45 twips below their box's top, so a 345-high caption lies level with its
        // 405-high box: the Units caption starts at 1425 for a box at 1380.
        r.label->move(120, r.top + 45, 2880, 345);
        r.box->setFont(kBold12);
        r.box->setMaxLength(r.maxLength);
        r.box->move(3120, r.top, r.width, 405);
    }
    Label3.setCaption("Leave UnitPrice blank and press Enter to use labor and material");
    Label3.setFont(kHint);
    Label3.move(3120, 2300, 6600, 285);
    DescriptionsList.move(3120, 1305, 4200, 2400);
    // Both drop-downs start hidden, and only the system panel's handlers show them.
    DescriptionsList.setVisible(false);
    UnitsList.move(3120, 1785, 1320, 300);
    UnitsList.setVisible(false);

    // The estimated price, its caption and the notes share the right column, and all three start
    // hidden.
    Label19.setCaption("  Estimated Unit Price");
    Label19.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    Label19.move(kRightColumn, 900, 2760, 315);
    Label19.setVisible(false);
    EUP.setFont(kBold12);
    EUP.move(kRightColumn, 1260, 2760, 405);
    EUP.setAlignment(forms::Align::Center);
    EUP.setLocked(true);
    EUP.setVisible(false);
    PricingNotes.setFont(kBold12);
    PricingNotes.setMultiLine(true);
    PricingNotes.setScrollBars(2);
    PricingNotes.move(kRightColumn, 6960, 3060, 2280);
    PricingNotes.setVisible(false);
    // TotalBL is never placed, only hidden.
    TotalBL.setVisible(false);
    CopySystem.setEnabled(false);
    PasteSystem.setEnabled(false);
    // The two pop-up menus are hidden from the menu bar.
    MaterialMenu.setVisible(false);
    SystemMenu.setVisible(false);
}

void Pricing::LayoutMaterials() {
    LandMFrame.setBorder(false);
    LandMFrame.move(120, 2640, 8040, 6600);
    LandMFrame.setVisible(false);
    MaterialList.setFont(kBold12);
    // The material list fills the frame's left 2280 twips, and every prompt and box lies right of
    // it, from 2400 on.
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
        // Two-line prompts (height 690) start 150 above their box so both lines straddle it: UPO's
        // box at 2280 gets a prompt from 2130 to 2820, centred near the box's middle.
        r.label->move(2400, r.top + (r.labelHeight > 345 ? -150 : 45), 3360, r.labelHeight);
        r.box->setFont(kBold12);
        r.box->setMaxLength(r.maxLength);
        r.box->move(5880, r.top, 1560, 405);
    }
    Label18.setCaption("Leave blank and press Enter to finish.");
    Label18.setFont(kHint);
    Label18.move(2400, 540, 5580, 285);
    // The two hints start hidden.
    for (forms::Label* hint : {&Label5, &Label8}) {
        hint->setFont(kHint);
        hint->setVisible(false);
    }
    // Each hint lies just under its box: UPO ends at 2685 and its hint starts at 2760, MnhrPO ends
    // at 3825 and its hint starts at 3900.
    Label5.move(2400, 2760, 5580, 285);
    Label8.move(2400, 3900, 5580, 285);
    // MaterialsList and oUnitsList open just under their boxes (120 + 405 = 525, 1020 + 405 =
    // 1425). WagesList spans 3660 to 5160, so it ends where the wage-rate box begins and opens
    // above it.
    MaterialsList.move(5880, 525, 1560, 1800);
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
        // Index i falls in group i / 3 and row i % 3: BLTX at i = 7 is group 2, row 1, top 720 +
        // 3300 + 450 = 4470.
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
    }
    // Only three lines for four groups: each sits below a group's third row. For g = 0 this is 720
    // + 1350 + 75 = 2145, between group 0's last box (ends 2025) and group 1's first (starts
    // 2370).
    for (int g = 0; g < 3; ++g) {
        const int y = 720 + g * 1650 + 3 * 450 + 75;
        MarkupsLine[static_cast<std::size_t>(g)].setPoints(240, y, 5400, y);
    }
    ExitMarkups.setCaption("Exit Markups");
    ExitMarkups.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    ExitMarkups.move(1800, 7140, 2040, 450);
}

void Pricing::LayoutCommands() {
    Command1.setCaption("Notes");
    Command1.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    Command1.move(kRightColumn, 2040, 1320, 405);
    Command2.setCaption("Color");
    Command2.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    // The second button is 1440 to the right: its 1320 width plus a 120 gap.
    Command2.move(kRightColumn + 1440, 2040, 1320, 405);
    // The line runs the 2760-twip width of the estimated price box above it.
    Line1.setPoints(kRightColumn, 2640, kRightColumn + 2760, 2640);
    Line1.setBorderWidth(4);
    ColorFrame.move(kRightColumn, 2880, 3060, 3960);
    ColorFrame.setVisible(false);
    // No system, no colour: the sample takes the palette's face.
    Line1.setBorderColor(ColorFrame.backColor());
    for (std::size_t i = 0; i < Swatch.size(); ++i) {
        forms::Label& s = Swatch[i];
        // Seven swatches on the left and eight on the right. The right column's last row, row 7,
        // reaches 60 + 7 × 420 + 375 = 3375, and "No Color" starts below it at 3480.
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
    Label20.move(60, 3480, 2910, 315);

    IEFrame.move(2640, 3000, 5775, 3720);
    IEFrame.setVisible(false);
    Drive1.move(120, 240, 2175, 315);
    Dir1.move(120, 600, 2175, 2940);
    IELabel.setFont(forms::Font{"MS Sans Serif", 9.75, true});
    IELabel.setAlignment(forms::Align::Center);
    IELabel.move(2400, 240, 3255, 315);
    File1.move(2400, 600, 3255, 2940);
    // The import browser lists only files ending in .sys.
    File1.setPattern("*.sys");
}

// ---------------------------------------------------------------------------
// Start-up, load and unload

void Pricing::onLoad() {
    // Swatch colours are set at each load, not at layout, with the text colour picked by isDark.
    for (std::size_t i = 0; i < Swatch.size(); ++i) {
        Swatch[i].setBackColor(kPalette[i].shown);
        // A caption on a dark swatch is drawn light, so it can be read.
        if (isDark(kPalette[i].shown)) Swatch[i].setForeColor(forms::colors::white);
    }
    // The window's boxes and lists show the catalogue's state; a window
    // loaded afresh starts from its empty boxes, and its lists from their files.
    pricing::Catalogue& c = catalogue();
    pricing::Markups shown;
    // The catalogue takes its markups from whatever text the twelve boxes hold now, in box order.
    for (std::size_t i = 0; i < pricing::kMarkupCount; ++i) shown[i] = MarkupBox[i].sharedText();
    c.setMarkups(shown);
    // A load starts with no system held.
    c.setSystem(pricing::SystemData{});
    LoadDescriptions();
    LoadMaterials();
    LoadOrderUnits();
    // The wages drop-down is filled from the catalogue's list as it is held; no wages file is read
    // here.
    fillList(WagesList, c.lists().wages);
}

void Pricing::onUnload(bool&) {
    // The controls are of different types, so the list's element type is named; a bare braced list
    // would not deduce one.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&FramePricing, &LandMFrame, &EUP, &Label19})
        c->setVisible(false);
    // After hiding, the system panel clears its fields, and copy and paste are turned off again as
    // at start-up.
    systemPanel_.ClearStuff();
    CopySystem.setEnabled(false);
    PasteSystem.setEnabled(false);
}

void Pricing::Init() {
    AppState& state = appState();
    // The program folder is set only while empty, so a second Init keeps the first value.
    if (state.programFolder.empty()) state.programFolder = services::programFolder();
    // Settings are loaded before any pick list is read from the data folder.
    shell::program().loadSettings();
    LoadDescriptions();
    LoadUnits();
    LoadMaterials();
    LoadOrderUnits();
    markupPanel_.LoadMarkups();
}

// ---------------------------------------------------------------------------
// The pick lists

namespace {

// A pick list from its file, shown in its drop-down.
void loadPickList(std::vector<std::string>& list, std::vector<std::string>& onDisk, forms::ListBox& box,
                  std::string_view file) {
    // The list read and the copy kept as onDisk start equal; savePickList later writes the
    // difference between them.
    list = pricing::readList(dataFilePath(file));
    onDisk = list;
    fillList(box, list);
}

// The change made to a pick list since it was read goes into the file as it
// is on disk; the list (and its drop-down) then shows what was written.
void savePickList(std::vector<std::string>& list, std::vector<std::string>& onDisk, forms::ListBox* box,
                  std::string_view file, bool systemNames = false) {
    // The path is built once and used by the change writer and by saveListChange alike.
    const std::string path = dataFilePath(file);
    saveListChange(
        list, onDisk,
        [&](const std::vector<std::string>& from, const std::vector<std::string>& to) {
            // System names go through changeDescriptions; every other list goes through
            // changeList. The lambda is handed the before and after lists.
            return systemNames ? pricing::changeDescriptions(path, from, to) : pricing::changeList(path, from, to);
        },
        path, box);
}

}  // namespace

void Pricing::LoadDescriptions() {
    loadPickList(catalogue().lists().descriptions, catalogue().lists().onDisk.descriptions, DescriptionsList,
                 pricing::kDescriptionsFile);
}

void Pricing::SaveDescriptions() {
    // The only save that passes true, so system-name changes take the descriptions writer.
    savePickList(catalogue().lists().descriptions, catalogue().lists().onDisk.descriptions, &DescriptionsList,
                 pricing::kDescriptionsFile, true);
}

void Pricing::LoadMaterials() {
    loadPickList(catalogue().lists().materials, catalogue().lists().onDisk.materials, MaterialsList,
                 pricing::kMaterialsFile);
}
void Pricing::SaveMaterials() {
    savePickList(catalogue().lists().materials, catalogue().lists().onDisk.materials, &MaterialsList,
                 pricing::kMaterialsFile);
}
void Pricing::LoadOrderUnits() {
    loadPickList(catalogue().lists().orderUnits, catalogue().lists().onDisk.orderUnits, oUnitsList,
                 pricing::kOrderUnitsFile);
}
void Pricing::SaveOrderUnits() {
    savePickList(catalogue().lists().orderUnits, catalogue().lists().onDisk.orderUnits, &oUnitsList,
                 pricing::kOrderUnitsFile);
}
void Pricing::SaveWagesList() {
    // The wages list has a drop-down but it is not passed, so after saving only the list and its
    // onDisk copy follow the file.
    savePickList(catalogue().lists().wages, catalogue().lists().onDisk.wages, nullptr, pricing::kWagesFile);
}

// ---------------------------------------------------------------------------
// The wiring: a control's event to its handler

void Pricing::ConnectCommands() {
    Command1.onClick = [this] { systemPanel_.NotesClick(); };
    // The Color button toggles the palette: the first click shows it and the next hides it.
    Command2.onClick = [this] { ColorFrame.setVisible(!ColorFrame.visible()); };
    for (std::size_t i = 0; i < Swatch.size(); ++i)
        Swatch[i].onClick = [this, i] { systemPanel_.SwatchClick(kPalette[i].stored); };
    Label20.onClick = [this] { systemPanel_.NoColourClick(); };
    // Only the mouse button goes on; the shift state and position are dropped.
    Description.onMouseDown = [this](int button, int, double, double) { DescriptionMouseDown(button); };
    SystemDelete.onClick = [this] { SystemDeleteClick(); };
    CopySystem.onClick = [this] { CopySystemClick(); };
    PasteSystem.onClick = [this] { PasteSystemClick(); };
    PrintSystem.onClick = [this] { PrintSystemClick(); };
    Xit.onClick = [this] { XitClick(); };
    ExportSystem.onClick = [this] { ExportSystemClick(); };
    ImportSystem.onClick = [this] { ImportSystemClick(); };
    // Changing the folder points the file list at it, so the import list follows the folder
    // browser.
    Dir1.onChange = [this] { File1.setPath(Dir1.path()); };
    // Any key pressed in the folder list runs Export for that folder; the key code is not read.
    Dir1.onKeyPress = [this](int&) { Export(); };
    // A single click on a listed file imports it.
    File1.onClick = [this] { Import(); };
}

void Pricing::StartSystemNamed(const std::string& name) {
    // The name is put in first, then the box takes the focus so typing carries on from it.
    Description.setText(name);
    Description.setFocus();
}

}  // namespace brevan
