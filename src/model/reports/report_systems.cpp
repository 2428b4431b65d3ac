#include "model/reports/report_systems.h"

#include <algorithm>
#include <optional>

namespace brevan::reports {

const ReportSystem& ReportSystems::system(const std::string& name) {
    auto [it, isNew] = read_.try_emplace(name);
    ReportSystem& s = it->second;
    if (isNew) {
        const std::shared_ptr<const std::optional<pricing::SystemData>> file = project_.system(name);
        if (*file) {
            const pricing::SystemData& data = **file;
            s.records = data.records;
            s.units = data.units;
            s.unitPrice = data.unitPrice;
            s.lineColor = data.lineColor;
            s.read = true;
            colours_.push_back(SystemColour{name, data.lineColor});
        }
    }
    if (s.read) lastRead_ = &s;
    return s;
}

std::vector<std::string> areaNames(takeoff::ProjectReader& project) {
    std::vector<std::string> names;
    std::vector<std::string> files;
    const std::shared_ptr<const takeoff::ListLoad> list = project.areas();
    for (const std::string& name : list->entries) {
        std::string file = project.areaFile(name);
        if (!file.empty() && std::find(files.begin(), files.end(), file) != files.end()) continue;
        files.push_back(std::move(file));
        names.push_back(name);
    }
    return names;
}

}  // namespace brevan::reports
