#include "windows/app/settings_window.h"

#include "windows/support/messages.h"
#include "model/app/data_folder.h"
#include "windows/support/shell.h"
#include "windows/support/text_rules.h"
#include "common/colour.h"
#include "common/numbers.h"
#include "platform/files/paths.h"
#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "platform/services/services.h"

namespace brevan {

namespace {

struct SwatchInfo {
    const char* caption;
    forms::Color shown;
    const char* stored;  // colour text a click stores
};

// Violet is shown as 220,150,255 and stores 240,150,255, as the other palettes do.
// The two light swatches store the colours the pricing palette stores for them.
constexpr SwatchInfo kSwatches[15] = {
    {"Red", forms::colors::rgb(255, 0, 0), "255000000"},
    {"Green", forms::colors::rgb(0, 255, 0), "000255000"},
    {"Blue", forms::colors::rgb(0, 0, 255), "000000255"},
    {"Yellow", forms::colors::rgb(255, 255, 0), "255255000"},
    {"Orange", forms::colors::rgb(255, 155, 0), "255155000"},
    {"Purple", forms::colors::rgb(125, 0, 125), "125000125"},
    {"Violet", forms::colors::rgb(220, 150, 255), "240150255"},
    {"Dk Green", forms::colors::rgb(0, 150, 0), "000150000"},
    {"Navy", forms::colors::rgb(0, 0, 175), "000000175"},
    {"Teal", forms::colors::rgb(0, 255, 255), "000255255"},
    {"Aqua", forms::colors::rgb(0, 150, 150), "000150150"},
    {"Brown", forms::colors::rgb(139, 69, 13), "139069013"},
    {"Maroon", forms::colors::rgb(185, 0, 0), "185000000"},
    {"Lt Blue", forms::colors::rgb(150, 200, 255), "150200255"},
    {"Lt Grn", forms::colors::rgb(200, 255, 200), "200255200"},
};

void font(forms::Control& c, double size, bool bold = false) { c.setFont(forms::Font{"MS Sans Serif", size, bold}); }

void titleLabel(forms::Label& label, std::string_view caption) {
    label.setCaption(caption);
    font(label, 12, true);
    label.move(120, 60, 3000, 345);
}

void fieldRow(forms::Label& label, std::string_view caption, forms::TextBox& box, int top) {
    label.setCaption(caption);
    label.setAlignment(forms::Align::Right);
    font(label, 9.75);
    label.move(120, top + 30, 2000, 285);
    font(box, 9.75);
    box.move(2240, top, 4200, 330);
}

// "/" after the program folder (which comes without one).
std::string programFolderSlash() { return services::programFolder() + "/"; }

// A data path refused, where it was found ("" typed, " in Settings.brevan"
// read), and the data folder used instead.
std::string refusedDataPathMessage(const std::string& path, std::string_view where, const std::string& used) {
    return "The data path \"" + path + "\"" + std::string(where) + " is not a full folder path. The data folder " +
           used + " is used instead.";
}

}  // namespace

Settings::Settings() : Window("Settings") {
    setCaption("Settings");
    move(8045, 2000, 6900, 8280);

    GeneralFrame.move(120, 60, 6600, 3075);
    titleLabel(GeneralTitle, "General");
    fieldRow(EstimatorNumberLabel, "Estimator Number:", EstimatorNumber, 480);
    EstimatorNumber.setAlignment(forms::Align::Center);
    EstimatorNumber.setText("00");
    EstimatorNumber.setWidth(700);
    fieldRow(EstimatorNameLabel, "Estimator Name:", EstimatorName, 900);
    fieldRow(CompanyNameLabel, "Company Name:", CompanyName, 1320);
    fieldRow(TelephoneLabel, "Telephone:", Telephone, 1740);
    fieldRow(DataPathLabel, "Data Path:", DataPath, 2160);
    DataPath.setHoldsPath(true);  // a folder of any name on disk
    DataPath.setText(defaultDataPath());
    AutoCheck.setCaption("AutoUpdate Reports");
    font(AutoCheck, 9.75);
    AutoCheck.move(2240, 2600, 3000, 315);
    AutoCheck.setValue(1);

    OSTFrame.move(120, 3240, 6600, 2940);
    titleLabel(OSTTitle, "Digital Blueloft");
    LineWidthLabel.setCaption("Default Line Width:");
    font(LineWidthLabel, 9.75);
    LineWidthLabel.move(120, 520, 2000, 285);
    HScroll1.move(2240, 500, 2000, 255);
    HScroll1.setMin(2);
    HScroll1.setMax(6);
    HScroll1.setValue(2);
    LineColorLabel.setCaption("Default Line Color:");
    font(LineColorLabel, 9.75);
    LineColorLabel.move(120, 940, 2000, 285);
    Line1.setPoints(2240, 1080, 4240, 1080);
    Line1.setBorderWidth(3);
    Line1.setBorderColor(forms::colors::black);
    ColorFrame.move(120, 1380, 6360, 1440);
    ColorFrame.setBorder(false);
    for (std::size_t i = 0; i < Swatch.size(); ++i) {
        forms::Label& s = Swatch[i];
        s.setCaption(kSwatches[i].caption);
        s.setAlignment(forms::Align::Center);
        s.setBorder(true);
        font(s, std::string_view(kSwatches[i].caption) == "Dk Green" ? 9.75 : 12);
        int col = static_cast<int>(i % 5), row = static_cast<int>(i / 5);
        s.move(60 + col * 1260, 60 + row * 450, 1200, 390);
        s.onClick = [this, i] { SwatchClick(i); };
    }
    UseLabel.setCaption("Use:");
    UseLabel.move(4400, 520, 500, 285);
    UseLabel.setVisible(false);
    Option3.setCaption("U.S. Scale");
    Option3.move(4950, 420, 1500, 255);
    Option3.setValue(true);
    Option3.setVisible(false);
    Option4.setCaption("Metric Scale");
    Option4.move(4950, 700, 1500, 255);
    Option4.setVisible(false);

    UIFrame.move(120, 6285, 6600, 855);
    titleLabel(UITitle, "User Interface");
    Option1.setCaption("On Site Takeoff");
    font(Option1, 9.75);
    Option1.move(600, 450, 2500, 315);
    Option1.setValue(true);
    Option2.setCaption("Online Plans");
    font(Option2, 9.75);
    Option2.move(3600, 450, 2500, 315);

    Command1.setCaption("Exit Settings");
    font(Command1, 8.25, true);
    Command1.move(2640, 7200, 1620, 400);

    // ---- handlers ----
    for (forms::TextBox* box : {&EstimatorNumber, &EstimatorName, &CompanyName, &Telephone, &DataPath})
        selectAllOnFocus(*box);
    enterMovesTo(EstimatorName, CompanyName);
    enterMovesTo(CompanyName, Telephone);
    enterMovesTo(Telephone, DataPath);

    EstimatorNumber.onKeyPress = [this](int& key) {
        digitsOnly(key);
        if (key == forms::keys::Return) {
            key = 0;
            NormaliseEstimatorNumber();
            EstimatorName.setFocus();
        }
    };
    EstimatorNumber.onLostFocus = [this] { NormaliseEstimatorNumber(); };

    DataPath.onKeyPress = [this](int& key) {
        if (key == forms::keys::Return) {
            key = 0;
            DataPathEnter();
        }
    };
    DataPath.onLostFocus = [this] { DataPathLostFocus(); };

    HScroll1.onChange = [this] { SetLineWidth(HScroll1.value()); };

    Option1.onClick = [] {
        settingsModel().change(Setting::Mode, "1");
        shell::program().applyChosenMode(1);
    };
    Option2.onClick = [] {
        settingsModel().change(Setting::Mode, "2");
        shell::program().applyChosenMode(2);
    };

    // A setting is the program's once it is taken: the box left (Enter
    // leaves it too), the check box clicked, Exit Settings.
    for (Setting which : {Setting::EstimatorName, Setting::CompanyName, Setting::Telephone}) {
        forms::TextBox& box = *BoxOf(which);
        box.onLostFocus = [this, which, &box] {
            Taken(which);
            settingsModel().change(which, box.text());
        };
    }
    AutoCheck.onClick = [this] { settingsModel().changeAutoUpdate(AutoCheck.value()); };
    // What is typed and not yet taken: handed over when a command reads the
    // settings before the box is left.
    for (Setting which : {Setting::EstimatorNumber, Setting::EstimatorName, Setting::CompanyName, Setting::Telephone,
                          Setting::DataPath})
        BoxOf(which)->onChange = [this, which] { Typed(which); };
    // The window shows each setting changed by whatever command, for as
    // long as it lives.
    settingsWatch_ = Watch(settingsModel(), [this](Setting which) { ShowSetting(which); });
    settingsModel().setEntry(this);

    Command1.onClick = [this] {
        // A data path refused gives way to the one in force, which is saved.
        (void)RefuseTypedDataPath();
        // A blank data path line read and not edited is stored as it was
        // read, the program folder; any other path gets its data folder.
        const SettingsModel& settings = settingsModel();
        if (!(settings.dataPathReadBlank() && DataPath.text() == settings.values().dataPath)) FixDataPath();
        TakeSettings();
        // A failed save keeps the window open with what was typed.
        if (SaveSettings()) hide();
    };
}

void Settings::onLoad() {
    for (std::size_t i = 0; i < Swatch.size(); ++i) Swatch[i].setBackColor(kSwatches[i].shown);
    // The window shows the settings as they stand until the file is read.
    ShowAll();
    LoadSettings();
}

void Settings::onQueryUnload(bool&, forms::UnloadMode mode) {
    // Closed by its title bar: the edits are lost, and the next use reads
    // the file again.
    if (mode == forms::UnloadMode::TitleBar) settingsModel().dropEdits();
}

void Settings::Typed(Setting which) {
    if (!showing_) typed_ = typed_ | (1u << static_cast<unsigned>(which));
}

void Settings::Taken(Setting which) { typed_ = typed_ & ~(1u << static_cast<unsigned>(which)); }

bool Settings::IsTyped(Setting which) const { return (typed_ & (1u << static_cast<unsigned>(which))) != 0; }

void Settings::handOverTyped() {
    if (!isLoaded() || typed_ == 0u) return;
    SettingsModel& settings = settingsModel();
    for (Setting which : {Setting::EstimatorNumber, Setting::EstimatorName, Setting::CompanyName, Setting::Telephone}) {
        if (!IsTyped(which)) continue;
        Taken(which);
        settings.change(which, BoxOf(which)->text());
    }
    if (IsTyped(Setting::DataPath)) DataPathLostFocus();
}

void Settings::SetLineWidth(int width) {
    Line1.setBorderWidth(width);
    settingsModel().changeLineWidth(Line1.borderWidth());
}

void Settings::ColourLine1(std::string_view colourText) {
    if (auto rgb = parseColourText(colourText)) Line1.setBorderColor(packRgb(*rgb));
}

void Settings::SwatchClick(std::size_t index) {
    ColourLine1(kSwatches[index].stored);
    settingsModel().change(Setting::LineColor, std::string(kSwatches[index].stored));
}

void Settings::NormaliseEstimatorNumber() {
    double v = intFloor(numericValue(EstimatorNumber.text()));
    if (v >= 100) v = 99;
    std::string digits = numberText(v);
    while (digits.size() < 2) digits.insert(digits.begin(), '0');
    EstimatorNumber.setText(digits);
    Taken(Setting::EstimatorNumber);
    settingsModel().change(Setting::EstimatorNumber, digits);
}

forms::TextBox* Settings::BoxOf(Setting which) {
    switch (which) {
        case Setting::EstimatorNumber:
            return &EstimatorNumber;
        case Setting::EstimatorName:
            return &EstimatorName;
        case Setting::CompanyName:
            return &CompanyName;
        case Setting::Telephone:
            return &Telephone;
        case Setting::DataPath:
            return &DataPath;
        case Setting::AutoUpdate:
        case Setting::LineColor:
        case Setting::LineWidth:
        case Setting::Mode:
        case Setting::Scale:
        case Setting::FileRead:
            break;
    }
    return nullptr;
}

void Settings::ShowSetting(Setting which) {
    if (!isLoaded()) return;  // told while it unloads
    const AppSettings& now = settingsModel().values();
    switch (which) {
        case Setting::AutoUpdate:
            if (AutoCheck.value() != now.autoUpdate) AutoCheck.setValue(now.autoUpdate);
            return;
        case Setting::LineColor:
            ColourLine1(now.lineColor);
            return;
        case Setting::LineWidth:
            if (Line1.borderWidth() != now.lineWidth) Line1.setBorderWidth(now.lineWidth);
            // (the bar shows a width of its range; one beyond it stays as it is)
            if (now.lineWidth >= HScroll1.min() && now.lineWidth <= HScroll1.max() && HScroll1.value() != now.lineWidth)
                HScroll1.setValue(now.lineWidth);
            return;
        case Setting::Mode:
        case Setting::Scale:
            return;  // the options show them when the file is read; a click selected its own
        case Setting::FileRead:
            ShowFileRead();
            return;
        default:
            break;
    }
    forms::TextBox* box = BoxOf(which);
    const std::string& value = settingsModel().text(which);
    if (!box) return;
    Taken(which);
    if (box->text() == value) return;
    showing_ = true;
    box->setText(value);
    showing_ = false;
}

void Settings::ShowAll() {
    for (Setting which : {Setting::EstimatorNumber, Setting::EstimatorName, Setting::CompanyName, Setting::Telephone,
                          Setting::DataPath, Setting::AutoUpdate, Setting::LineColor})
        ShowSetting(which);
    // The sample line shows the width; the bar moves only when a width is taken.
    const int width = settingsModel().values().lineWidth;
    if (Line1.borderWidth() != width) Line1.setBorderWidth(width);
}

void Settings::ShowFileRead() {
    SettingsModel& settings = settingsModel();
    ShowAll();
    const SettingsLines& lines = settings.lines();
    if (const std::optional<std::string>& refused = settings.refusedDataPath(); refused) {
        // Told once for a line refused, however often the file is read.
        if (refusedDataPathTold_ != *refused) {
            refusedDataPathTold_ = *refused;
            services::msgBox(refusedDataPathMessage(*refused, " in Settings.brevan", settings.values().dataPath));
        }
    }
    // The bar takes the width line's number (one beyond its range leaves it).
    HScroll1.setValue(roundToInt(numericValue(lines.lineWidth)));

    // Selecting the stored mode's option applies that mode at once.
    const std::string mode = settings.values().mode;
    Option1.setValue(false);
    Option2.setValue(false);
    if (mode == "1") {
        appState().mode = WindowMode::OnSiteTakeoff;
        Option1.setValue(true);
    }
    if (mode == "2") {
        appState().mode = WindowMode::OnlinePlans;
        Option2.setValue(true);
    }
    const std::string& scale = settings.values().scale;
    Option3.setValue(false);
    Option4.setValue(false);
    if (scale == "3") Option3.setValue(true);
    if (scale == "4") Option4.setValue(true);
}

void Settings::TakeSettings() {
    SettingsModel& settings = settingsModel();
    for (Setting which : {Setting::EstimatorNumber, Setting::EstimatorName, Setting::CompanyName, Setting::Telephone,
                          Setting::DataPath}) {
        Taken(which);
        settings.change(which, BoxOf(which)->text());
    }
    settings.changeAutoUpdate(AutoCheck.value());
    settings.changeLineWidth(Line1.borderWidth());
}

bool Settings::RefuseTypedDataPath() {
    const std::string typed = DataPath.text();
    if (isAcceptedDataPath(typed)) return false;
    // Nothing is made of it: the path in force stays, and the box shows it.
    const std::string inForce = settingsModel().values().dataPath;
    Taken(Setting::DataPath);
    showing_ = true;
    DataPath.setText(inForce);
    showing_ = false;
    services::msgBox(refusedDataPathMessage(typed, "", inForce));
    return true;
}

void Settings::DataPathEnter() {
    if (isBlank(DataPath.text())) DataPath.setText(programFolderSlash() + "Brevan/");
    if (RefuseTypedDataPath()) return;  // the box keeps the focus
    const std::string p = dataFolderPath(DataPath.text(), true);
    DataPath.setText(p);
    Taken(Setting::DataPath);
    if (!settingsModel().changeDataPath(p)) return;
    createDataFolders(p);
    EstimatorNumber.setFocus();
}

void Settings::DataPathLostFocus() {
    if (RefuseTypedDataPath()) return;
    const std::string typed = DataPath.text();
    DataPath.setText(isBlank(typed) ? programFolderSlash() + "Brevan/" : dataFolderPath(typed, false));
    FixDataPath();
    Taken(Setting::DataPath);
    settingsModel().change(Setting::DataPath, DataPath.text());
}

void Settings::FixDataPath() {
    if (isBlank(DataPath.text())) return;
    const std::string p = dataFolderPath(DataPath.text(), true);
    DataPath.setText(p);
    createFolderChain(p);
}

void Settings::LoadSettings() {
    AppState& state = appState();
    state.programFolder = services::programFolder();
    // A missing file, or one that cannot be opened, leaves every setting as
    // it is; the model tells what the file changed, then that it was read.
    (void)settingsModel().read(state.programFolder);
}

bool Settings::SaveSettings() {
    SettingsModel& settings = settingsModel();
    const std::string folder = appState().programFolder;
    if (settings.save(folder) != files::kOk) {
        reportSaveFailure(settings.filePath(folder));
        return false;
    }
    return true;
}

}  // namespace brevan
