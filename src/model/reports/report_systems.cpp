/*
 * Caches a project's system files for one report. system() reads each name at most once, taking a
 * file that readAhead fetched in bulk when there is one, and records colours in first-read order.
 * areaNames drops area names that lead to a file already listed.
 */
#include "model/reports/report_systems.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace brevan::reports {

const ReportSystem& ReportSystems::system(const std::string& name) {
    // try_emplace stores an empty, unread entry the first time a name is asked for, so a failed
    // read is remembered and never tried again.
    auto [it, isNew] = read_.try_emplace(name);
    ReportSystem& s = it->second;
    if (isNew) {
        std::shared_ptr<const std::optional<pricing::SystemData>> file;
        if (auto ahead = readAhead_.find(name); ahead != readAhead_.end()) {
            file = std::move(ahead->second);
            readAhead_.erase(ahead);
        } else {
            file = project_.system(name);
        }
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
    // lastRead_ moves only onto systems that could be read; an unreadable one leaves it where it
    // was.
    if (s.read) lastRead_ = &s;
    return s;
}

void ReportSystems::readAhead(const std::vector<std::string>& names) {
    std::vector<std::string> unread;
    for (const std::string& name : names)
        if (!read_.count(name) && !readAhead_.count(name)) unread.push_back(name);
    std::vector<std::shared_ptr<const std::optional<pricing::SystemData>>> files = project_.allSystems(unread);
    for (std::size_t i = 0; i < unread.size(); ++i) readAhead_.try_emplace(unread[i], std::move(files[i]));
}

std::vector<std::string> areaNames(takeoff::ProjectReader& project) {
    std::vector<std::string> names;
    std::unordered_set<std::string> files;
    const std::shared_ptr<const takeoff::ListLoad> list = project.areas();
    for (const std::string& name : list->entries) {
        std::string file = project.areaFile(name);
        // An empty file name is never checked for repeats, so every name without a file is kept.
        if (!file.empty() && !files.insert(std::move(file)).second) continue;
        names.push_back(name);
    }
    return names;
}

}  // namespace brevan::reports
