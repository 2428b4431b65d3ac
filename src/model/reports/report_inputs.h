#pragma once
// What the cost model reads of the project's money files besides the
// takeoff: the bottom-line item lines and the price adjustment, read
// through the open project's reader, and the amount of an item line. No
// loader shows a message: a file that cannot be read gives an empty list
// (for the adjustment, no adjustment) and the loaders record the error
// code. The reports themselves are made by buildReport
// (report_request.h), over typed values.
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"
#include "model/takeoff/project_reader.h"

namespace brevan::reports {

struct ReportInputs {
    std::vector<std::string> oiList;  // the project's bottom-line item lines
    std::string adjustment;           // the project's price adjustment as text
    // The code of the last failed step inside a loader (0 none).
    int errCode = files::kOk;
};

// The bottom-line item lines of "oItems.brevan", each line whole with its
// outer blanks dropped (a comma stays in its item's name).
void loadoiList(ReportInputs& in, takeoff::ProjectReader& project);
// The amount of a bottom-line item line: the number that ends the line
// (trailing blanks aside), however long the name before it.
double itemAmount(std::string_view line);

// The adjustment of "Adjustment.brevan" (its first value); empty when it
// cannot be read. Answers true when the file is missing: the price
// adjustment window is then hidden.
bool loadAdj(ReportInputs& in, takeoff::ProjectReader& project);

}  // namespace brevan::reports
