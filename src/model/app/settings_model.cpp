#include "model/app/settings_model.h"

#include <algorithm>
#include <type_traits>

namespace brevan {

namespace {
// The text of a setting in the values (const or not); none for AutoUpdate.
template <class Values>
auto* textOf(Values& values, Setting which) {
    using Text = std::conditional_t<std::is_const_v<Values>, const std::string, std::string>;
    Text* none = nullptr;
    switch (which) {
        case Setting::EstimatorNumber:
            return &values.estimatorNumber;
        case Setting::EstimatorName:
            return &values.estimatorName;
        case Setting::CompanyName:
            return &values.companyName;
        case Setting::Telephone:
            return &values.telephone;
        case Setting::DataPath:
            return &values.dataPath;
        case Setting::LineColor:
            return &values.lineColor;
        case Setting::AutoUpdate:
        case Setting::LineWidth:
            break;
    }
    return none;
}
}  // namespace

const std::string& SettingsModel::text(Setting which) const {
    static const std::string none;
    const std::string* held = textOf(values_, which);
    return held ? *held : none;
}

void SettingsModel::change(Setting which, std::string text) {
    std::string* held = textOf(values_, which);
    if (!held || *held == text) return;
    *held = std::move(text);
    tell(which);
}

void SettingsModel::changeAutoUpdate(int value) {
    if (values_.autoUpdate == value) return;
    values_.autoUpdate = value;
    tell(Setting::AutoUpdate);
}

void SettingsModel::changeLineWidth(int width) {
    if (values_.lineWidth == width) return;
    values_.lineWidth = width;
    tell(Setting::LineWidth);
}

}  // namespace brevan
