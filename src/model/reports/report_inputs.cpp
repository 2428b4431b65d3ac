/*
 * Copies the project's bottom-line item lines and price adjustment into ReportInputs through the
 * project reader, keeping the read's error code, and takes the trailing number off an item line.
 */
#include "model/reports/report_inputs.h"

#include "common/numbers.h"

namespace brevan::reports {

void loadoiList(ReportInputs& in, takeoff::ProjectReader& project) {
    const std::shared_ptr<const takeoff::ListLoad> items = project.items();
    in.oiList = items->entries;
    in.errCode = items->code();
}

double itemAmount(std::string_view line) {
    const std::size_t end = line.find_last_not_of(" \t");
    // An empty line, or one of blanks only, has amount 0.
    if (end == std::string_view::npos) return 0;
    line = line.substr(0, end + 1);
    const std::size_t blank = line.find_last_of(" \t");
    return numericValue(blank == std::string_view::npos ? line : line.substr(blank + 1));
}

bool loadAdj(ReportInputs& in, takeoff::ProjectReader& project) {
    const std::shared_ptr<const takeoff::AdjustmentLoad> read = project.adjustment();
    in.adjustment.clear();
    if (!read->text) {  // no file, or none that could be opened
        in.errCode = read->code;
        // Only a missing file answers true; any other failure to open answers false, with its code
        // kept.
        return read->code == files::kFileNotFound;
    }
    if (read->code != files::kOk)
        in.errCode = read->code;
    else
        in.adjustment = *read->text;
    return false;
}

}  // namespace brevan::reports
