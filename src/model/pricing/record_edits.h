#pragma once
// The edits the material entry makes to a system's material records: a
// record committed from the entry boxes, a record deleted or inserted, the
// conversion and labour modes switched, and the material file's record made
// from the boxes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/pricing/prompts.h"
#include "model/pricing/system_file.h"

namespace brevan::pricing {

// A material's seven entry boxes as typed; its modes live in the record or
// in the prompts' wording.
struct RecordEntry {
    std::string material, orderUnit, cost, conversion, labour, waste, wage;

    bool operator==(const RecordEntry&) const = default;
};

// The entry boxes of record k as its fields fill them (empty past the end).
RecordEntry entryOf(const SystemData& system, std::size_t k);

// Writes the entry as record `row` and answers that record. A stored record
// is written in place; a new one is appended (with empty records before it
// when the row lies further on). The conversion mode is the one the prompt
// names (committedConversionFlag); where it names neither unit a stored
// record keeps its mode and a new one takes the mode the prompt's form was
// written for. The labour mode is always the prompt's. The reserved lines
// are left as they are; the record is whole afterwards, and so is a short
// last record that a new one follows. `p` and `v` are the prompts as the
// commit found them, before the record changed.
MaterialRecord& commitRecord(std::vector<MaterialRecord>& records, std::size_t row, const RecordEntry& entry,
                             const Prompts& p, const PromptValues& v);

// Takes record `row` out. False when the row has no record behind it:
// nothing changes.
bool deleteRecord(std::vector<MaterialRecord>& records, std::size_t row);
// Puts an empty record before record `row` (at the end when there is none).
void insertRecord(std::vector<MaterialRecord>& records, std::size_t row);

// A blank Enter in the conversion box: takeoff units per order unit becomes
// order units per takeoff unit, anything else (a flag naming neither too)
// takeoff units per order unit.
ConversionMode switchedConversionMode(const ConversionFlag& mode);
// A blank Enter in the labour box: takeoff units per manhour, its flag read
// in any letter case, becomes manhours per takeoff unit, anything else
// takeoff units per manhour.
LabourMode switchedLabourMode(const LabourFlag& mode);
// The same for a stored record, which is whole afterwards.
void switchConversionMode(MaterialRecord& record);
void switchLabourMode(MaterialRecord& record);

// The rows of the material list for a system just loaded: each record's
// name, then a blank row for a new material. A short last record stands
// in that blank row's place: it ends the list.
std::vector<std::string> materialListRows(const SystemData& system);

// The modes a material file holds, where it holds a known one.
struct FiledModes {
    std::optional<ConversionMode> conversion;
    std::optional<LabourMode> labour;
};
FiledModes filedModes(const MaterialRecord& file);

// The material file's record made from the boxes, with the modes the
// prompts are worded for.
MaterialRecord enteredMaterial(const RecordEntry& entry, const Prompts& p, std::string_view units);

}  // namespace brevan::pricing
