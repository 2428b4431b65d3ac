#pragma once
// The program's settings as a model object: the values every window reads,
// changed by typed commands at the moment the program takes an entry (Enter,
// leaving a box, Exit Settings, a click, the settings file read), and
// observed: whoever shows a setting hears which one changed.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/observers.h"
#include "model/app/app_state.h"

namespace brevan {

// A setting a command changes.
enum class Setting {
    EstimatorNumber,
    EstimatorName,
    CompanyName,
    Telephone,
    DataPath,
    AutoUpdate,
    LineColor,  // the plan's default line colour, nine digits
    LineWidth,  // the plan's default line width
};

// Observed (observe, forget): each observer hears which setting changed.
class SettingsModel : public Observed<Setting> {
public:
    // The values as they stand (the program's start writes them whole).
    AppSettings& values() { return values_; }
    const AppSettings& values() const { return values_; }

    // A text setting as it stands ("" for AutoUpdate and LineWidth, numbers).
    const std::string& text(Setting which) const;
    // A text setting taken; observers hear it when it changed.
    void change(Setting which, std::string text);
    // "AutoUpdate Reports" taken: 0, 1 or 2.
    void changeAutoUpdate(int value);
    // The default line width taken.
    void changeLineWidth(int width);

private:
    AppSettings values_;
};

}  // namespace brevan
