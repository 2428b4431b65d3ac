#pragma once
// Systems carried from one catalogue to another: the exchange file, a
// system file without notes ("<system>.sys" in any folder): the name, the
// takeoff units, the unit price, the colour, three empty lines, then twelve
// lines for every material. The print-out of a system belongs here too.
#include <optional>
#include <string>
#include <vector>

#include "platform/files/error_codes.h"
#include "model/pricing/system_file.h"

namespace brevan::pricing {

// Writes the exchange file of a system (records without a name left out).
[[nodiscard]] files::ErrorCode writeExchangeFile(const std::string& path, const SystemData& system);

// Reads a file chosen for import. An exchange file gives its head and
// materials; a catalogue's system file (it has the separator line) is
// read as a system file, its notes dropped. Nothing when it cannot be read.
std::optional<SystemData> readExchangeFile(const std::string& path);

// The lines Print System prints: the head, and for a system priced from
// materials every material's values, each after its label in column 31. A
// flag naming neither mode is printed as takeoff units per order unit and
// as manhours per takeoff unit.
std::vector<std::string> printedSystem(const SystemData& system);

}  // namespace brevan::pricing
