#pragma once
// What the open project's objects (the document, its open area and room, its
// bottom line) answer and tell: a save's outcome, and the notice of a change
// their observers hear once the file is written.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/files/error_codes.h"

namespace brevan::project {

using files::ErrorCode;

// What a notice is about.
enum class Change {
    Opened,          // another project is open (or a new one is being made)
    Closed,          // no project is open
    Information,     // the project information was saved
    AreaList,        // an area was added, renamed or removed
    Area,            // an area's rows (name: the area)
    RoomList,        // a room was added or removed
    Room,            // a room's height and lines (name: the room)
    Items,           // the bottom-line items
    Adjustment,      // the price adjustment
    PlanView,        // the plan shown, its page, zoom or scale
    InformationSet,  // the information held changed unsaved (read, emptied, one field given; name: the field)
    Lock,            // the project was locked or unlocked
    Pasted,          // another project's files were copied over the open project's
};

struct Notice {
    Change what;
    std::string name;  // the area or room, where there is one
    // Another project is open, or none: what a window shows of the last one goes.
    bool projectChanged() const { return what == Change::Opened || what == Change::Closed; }
};

// A save's outcome: its code, and the file it wrote or tried (named as the
// project's file would be even where a name cannot stand in a path), for the
// message of a save that failed.
struct Saved {
    ErrorCode code = files::kOk;
    std::string path;
    // A change to the open area's rows or the open room's lines: where the
    // row it changed or added now stands among them (another copy may have
    // moved it), if it made one.
    std::optional<std::size_t> row = std::nullopt;
    bool ok() const { return code == files::kOk; }
};

}  // namespace brevan::project
