#pragma once
// What both takeoff windows do when a system becomes current: its project
// copy (made from the library's on first use) gives the takeoff units, and
// its colour (or the settings' default) becomes the plan's pen and mark
// colour, in feet.
#include <optional>
#include <string>

#include "takeoff/model/system_lookup.h"

namespace brevan {

// The takeoff units of the system named, or nothing when no copy could be read.
std::optional<std::string> makeSystemCurrent(const std::string& name);

}  // namespace brevan
