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

    // ---- the items, "oItems.brevan" (nothing read or written without a
    // project open) ----
    // The items read: they become the items as last read, the base of the
    // next change.
    takeoff::ListLoad readItems();
    // The items as this copy last read or wrote them.
    const std::vector<std::string>& items() const { return items_; }
    // The items changed from items() to mine, made to the file as it stands
    // (another copy may have changed it); once written, items() are the
    // items as written, and observers hear Items. A change that leaves the
    // file as it is writes nothing and tells nothing (items() are then the
    // items on disk); one that fails leaves items() as they were.
    files::ListUpdate changeItems(const std::vector<std::string>& mine);
    // Another project (or none) is open: nothing of the last one is held.
    void projectChanged() { items_.clear(); }

    // ---- the price adjustment ----
    takeoff::AdjustmentLoad readAdjustment() const;
    // Saved at once in the open project's folder.
    Saved saveAdjustment(std::string_view amount);

private:
    Document& document_;
    std::vector<std::string> items_;  // as last read or written
};

}  // namespace brevan::project
