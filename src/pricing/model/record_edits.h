#pragma once
// The edits the material entry makes to a system's material records: a
// record committed from the entry boxes, a record deleted or inserted, the
// conversion and labour modes switched, and the nine lines of a material
// file made from a record or from the boxes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pricing/model/prompts.h"
#include "pricing/model/system_file.h"

namespace brevan::pricing {

// A material's seven entry boxes as typed; its modes live in the record or
// in the prompts' wording.
struct RecordEntry {
    std::string material, orderUnit, cost, conversion, labour, waste, wage;

    bool operator==(const RecordEntry&) const = default;
};

// The entry boxes of record k as its items fill them (empty past the end).
RecordEntry entryOf(const SystemData& system, std::size_t k);

// Writes the entry as record `row` of the items and answers where the record
// starts. Every record keeps its twelve items: a stored one is written in
// place, a new one appended whole at the end. The conversion mode is the one
// the prompt names (committedConversionFlag); where it names neither unit a
// stored record keeps its mode and a new one takes the mode the prompt's form
// was written for. The labour mode is always the prompt's. The reserved
// items are left as they are. `p` and `v` are the prompts as the commit
// found them, before the record changed.
std::size_t commitRecord(std::vector<std::string>& items, std::size_t row, const RecordEntry& entry, const Prompts& p,
                         const PromptValues& v);

// Takes record `row` out of the items (a short last record as far as it
// goes). False when the row has no record behind it: nothing changes.
bool deleteRecord(std::vector<std::string>& items, std::size_t row);
// Puts an empty record before record `row` (at the end when there is none).
void insertRecord(std::vector<std::string>& items, std::size_t row);

// A blank Enter in the conversion box: "upo" becomes "opu", anything else "upo".
std::string switchedConversionMode(std::string_view mode);
// A blank Enter in the labour box: "upm" (in any case) becomes "mpu",
// anything else "upm".
std::string switchedLabourMode(std::string_view mode);

// The modes a material file's lines hold, where they hold a known one:
// line 5 "upo" or "opu", line 7 "upm" or "mpu".
struct FiledModes {
    std::optional<std::string> conversion, labour;
};
FiledModes filedModes(const std::vector<std::string>& lines);

// The nine lines of a material file: the first nine items of a record ...
std::vector<std::string> materialFileLines(const MaterialRecord& record);
// ... or the boxes, with the modes the prompts are worded for.
std::vector<std::string> materialFileLines(const RecordEntry& entry, const Prompts& p, std::string_view units);

}  // namespace brevan::pricing
