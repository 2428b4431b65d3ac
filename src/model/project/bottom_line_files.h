#pragma once
// The open project's bottom line, as its windows read and change it: the
// bottom-line items and the price adjustment. The document holds it
// (openProject().bottomLine()); its changes are told through the document's
// notices (Items, Adjustment), once the file is written.
#include <string>
#include <string_view>
#include <vector>

#include "model/project/project_notices.h"
#include "model/takeoff/adjustment.h"
#include "model/takeoff/takeoff_files.h"
#include "platform/files/list_change.h"

namespace brevan::project {

class Document;

class BottomLine {
public:
    explicit BottomLine(Document& document) : document_(document) {}
    BottomLine(const BottomLine&) = delete;
    BottomLine& operator=(const BottomLine&) = delete;

    // Reads of the open project's files (nothing read without one).
    takeoff::ListLoad readItems() const;
    takeoff::AdjustmentLoad readAdjustment() const;
    // Changes, each saved at once in the open project's folder.
    files::ListUpdate changeItems(const std::vector<std::string>& base, const std::vector<std::string>& mine);
    Saved saveAdjustment(std::string_view amount);

private:
    Document& document_;
};

}  // namespace brevan::project
