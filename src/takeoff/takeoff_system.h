#pragma once
// What both takeoff windows do when a system becomes current: its project
// copy (made from the library's on first use) gives the takeoff units, and
// its colour (or the settings' default) becomes the plan's pen and mark
// colour, in feet.
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "takeoff/model/system_lookup.h"

namespace brevan {

// The takeoff units of the system named, or nothing when no copy could be read.
std::optional<std::string> makeSystemCurrent(const std::string& name);

// The plan viewer's drawing mode (0 none, 1 lengths, 2 counts), when a plan is shown.
void setPlanDrawMode(int mode);

// Saves the catalogue's system names in their order of use: the change since
// `base` (the names as last read or written) goes into the list on disk, and
// names, base and the drop-down then show what was written. A failure says so.
void saveSystemNames(std::vector<std::string>& names, std::vector<std::string>& base, forms::ListBox& list);
// The name clicked in the system drop-down moves to the top of the names,
// which fill the drop-down again and are saved; returns the name.
std::string pickSystemName(forms::ListBox& list, std::vector<std::string>& names, std::vector<std::string>& base,
                           int picked);

// The column of entry rows both takeoff windows have: a label right-aligned
// before its box, and a hint in small type under it.
struct EntryRow {
    forms::Label* label;
    const char* caption;
    forms::TextBox* box;
    int maxLength, top, width;
    forms::Label* hint;  // or none
    const char* hintText;
};
struct EntryColumns {
    int labelWidth;  // labels start at the left edge
    int boxLeft;     // boxes and hints start here
    int hintWidth;
};
void layoutEntryRows(std::initializer_list<EntryRow> rows, EntryColumns columns);

}  // namespace brevan
