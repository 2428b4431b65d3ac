#pragma once
// The settings window and its file "Settings.brevan" in the program folder.
#include <array>

#include "platform/forms/window.h"
#include "windows/support/shell.h"

namespace brevan {

class Settings : public forms::Window {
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

    void LoadSettings();
    // False when the file could not be written (the user was told).
    [[nodiscard]] bool SaveSettings();
    void FixDataPath();
    // What the boxes hold becomes the program's settings (Exit Settings, the
    // file read): one command a setting.
    void TakeSettings();

protected:
    void onLoad() override;

private:
    void NormaliseEstimatorNumber();
    void DataPathEnter();
    void DataPathLostFocus();
    void SwatchClick(std::size_t index);
    void ColourLine1(std::string_view colourText);
    void SetLineWidth(int width);
    // The data path line of the file as the program takes it: made a data
    // folder path, or the default data folder (the user told) when it cannot
    // be one.
    std::string LoadedDataPath(const std::string& stored);
    std::string refusedDataPathTold_;
    // The box of a setting, refilled from the settings when one changes.
    forms::TextBox* BoxOf(Setting which);
    void ShowSetting(Setting which);
};

}  // namespace brevan
