#pragma once
// The settings window: it shows the settings model's values, and gives it
// the commands the user's entries make (the model reads and writes the file).
#include <array>

#include "common/observers.h"
#include "platform/forms/window.h"
#include "windows/support/shell.h"

namespace brevan {

class Settings : public forms::Window, private SettingsEntry {
public:
    Settings();

    // General
    forms::Frame GeneralFrame{*this, "GeneralFrame"};
    forms::Label GeneralTitle{GeneralFrame, "GeneralTitle"};
    forms::Label EstimatorNumberLabel{GeneralFrame, "EstimatorNumberLabel"};
    forms::TextBox EstimatorNumber{GeneralFrame, "EstimatorNumber"};
    forms::Label EstimatorNameLabel{GeneralFrame, "EstimatorNameLabel"};
    forms::TextBox EstimatorName{GeneralFrame, "EstimatorName"};
    forms::Label CompanyNameLabel{GeneralFrame, "CompanyNameLabel"};
    forms::TextBox CompanyName{GeneralFrame, "CompanyName"};
    forms::Label TelephoneLabel{GeneralFrame, "TelephoneLabel"};
    forms::TextBox Telephone{GeneralFrame, "Telephone"};
    forms::Label DataPathLabel{GeneralFrame, "DataPathLabel"};
    forms::TextBox DataPath{GeneralFrame, "DataPath"};     // the data folder, ending in "/"
    forms::CheckBox AutoCheck{GeneralFrame, "AutoCheck"};  // "AutoUpdate Reports"

    // Plan window settings
    forms::Frame OSTFrame{*this, "OSTFrame"};
    forms::Label OSTTitle{OSTFrame, "OSTTitle"};
    forms::Label LineWidthLabel{OSTFrame, "LineWidthLabel"};
    forms::HScrollBar HScroll1{OSTFrame, "HScroll1"};  // the default line width, 2 to 6
    forms::Label LineColorLabel{OSTFrame, "LineColorLabel"};
    forms::Line Line1{OSTFrame, "Line1"};             // a sample of the default line: its width and colour
    forms::Frame ColorFrame{OSTFrame, "ColorFrame"};  // the colour swatches; a click picks the default colour
    std::array<forms::Label, 15> Swatch{forms::Label{ColorFrame, "Swatch0"},  forms::Label{ColorFrame, "Swatch1"},
                                        forms::Label{ColorFrame, "Swatch2"},  forms::Label{ColorFrame, "Swatch3"},
                                        forms::Label{ColorFrame, "Swatch4"},  forms::Label{ColorFrame, "Swatch5"},
                                        forms::Label{ColorFrame, "Swatch6"},  forms::Label{ColorFrame, "Swatch7"},
                                        forms::Label{ColorFrame, "Swatch8"},  forms::Label{ColorFrame, "Swatch9"},
                                        forms::Label{ColorFrame, "Swatch10"}, forms::Label{ColorFrame, "Swatch11"},
                                        forms::Label{ColorFrame, "Swatch12"}, forms::Label{ColorFrame, "Swatch13"},
                                        forms::Label{ColorFrame, "Swatch14"}};
    forms::Label UseLabel{OSTFrame, "UseLabel"};
    forms::OptionButton Option3{OSTFrame, "Option3"};  // "U.S. Scale" (hidden)
    forms::OptionButton Option4{OSTFrame, "Option4"};  // "Metric Scale" (hidden)

    // User interface
    forms::Frame UIFrame{*this, "UIFrame"};
    forms::Label UITitle{UIFrame, "UITitle"};
    forms::OptionButton Option1{UIFrame, "Option1"};  // "On Site Takeoff": the estimating window leads
    forms::OptionButton Option2{UIFrame, "Option2"};  // "Online Plans": the plan window leads

    forms::CommandButton Command1{*this, "Command1"};  // "Exit Settings"

    // The settings model reads the settings file; the window shows what it
    // read, and applies the stored window mode through its option.
    void LoadSettings();
    // The settings model writes the settings file. False when it could not be
    // written (the user was told).
    [[nodiscard]] bool SaveSettings();
    void FixDataPath();
    // What the boxes hold becomes the program's settings (Exit Settings): one
    // command a setting.
    void TakeSettings();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void NormaliseEstimatorNumber();
    void DataPathEnter();
    void DataPathLostFocus();
    // A data path typed that is no full folder path, or the root alone: the
    // user is told, the box shows the path in force again (true). Nothing
    // is made of it, and it is never taken.
    bool RefuseTypedDataPath();
    void SwatchClick(std::size_t index);
    void ColourLine1(std::string_view colourText);
    void SetLineWidth(int width);
    // The file read: every box from the settings, the stored mode's option
    // selected (which applies the mode), a refused data path line told.
    void ShowFileRead();
    std::string refusedDataPathTold_;
    // The box of a setting, refilled from the settings when one changes.
    forms::TextBox* BoxOf(Setting which);
    void ShowSetting(Setting which);
    void ShowAll();

    // SettingsEntry: a box typed and not yet left is handed over before a
    // command reads the settings, as leaving it would (the estimator number
    // as it shows, the data path by the rule of leaving its box).
    void handOverTyped() override;
    void loadAgain() override { load(); }
    // The text boxes typed since their setting was last taken or shown, one
    // bit a Setting.
    forms::Var<unsigned> typed_{*this, 0u};
    void Typed(Setting which);
    void Taken(Setting which);
    bool IsTyped(Setting which) const;
    bool showing_ = false;  // a box refilled from the settings
    Watch settingsWatch_;   // the settings' notices, for as long as the window lives
};

}  // namespace brevan
