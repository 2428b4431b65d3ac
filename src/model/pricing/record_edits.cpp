/*
 * Applies the material entry's edits to a vector of material records. commitRecord writes the
 * boxes into a stored or new record and takes its modes from the prompts' wording. deleteRecord
 * and insertRecord change the list, the switch functions flip one mode, and enteredMaterial builds
 * a material file's record. A record that is written or switched is left whole (twelve lines).
 * Adding past the end first makes a short last record whole, because it is no longer last.
 */
#include "model/pricing/record_edits.h"

#include <algorithm>

namespace brevan::pricing {

namespace {

using Offset = std::vector<MaterialRecord>::difference_type;

// Records are added after the last one: a short last record is whole then.
void makeLastWhole(std::vector<MaterialRecord>& records) {
    if (!records.empty()) records.back().lines = kRecordLines;
}

}  // namespace

// Copies only the seven text fields; past the end record() gives an empty record, so every box
// comes out empty.
RecordEntry entryOf(const SystemData& system, std::size_t k) {
    const MaterialRecord& r = system.record(k);
    return RecordEntry{r.name, r.orderUnit, r.cost, r.conversion, r.labour, r.waste, r.wage};
}

MaterialRecord& commitRecord(std::vector<MaterialRecord>& records, std::size_t row, const RecordEntry& entry,
                             const Prompts& p, const PromptValues& v) {
    // Growing to row + 1 pads with default records: with 3 records and row 5, records 3 and 4 are
    // nameless and whole, and record 5 is written.
    const bool stored = row < records.size();
    if (!stored) {
        makeLastWhole(records);
        records.resize(row + 1);
    }
    MaterialRecord& r = records[row];
    r.lines = kRecordLines;
    r.name = entry.material;
    r.orderUnit = entry.orderUnit;
    r.cost = entry.cost;
    r.conversion = entry.conversion;
    // A stored record whose prompt names neither unit keeps its flag untouched, even a line naming
    // neither mode.
    if (std::optional<ConversionMode> mode = committedConversionFlag(p, v))
        r.conversionMode = *mode;
    else if (!stored)
        r.conversionMode = newRecordConversionFlag(p, v);
    r.labour = entry.labour;
    // Unlike the conversion flag, the labour flag is always replaced, so a line naming neither
    // mode does not survive a commit.
    r.labourMode = committedLabourFlag(p);
    r.waste = entry.waste;
    r.wage = entry.wage;
    return r;
}

bool deleteRecord(std::vector<MaterialRecord>& records, std::size_t row) {
    if (row >= records.size()) return false;
    records.erase(records.begin() + static_cast<Offset>(row));
    return true;
}

void insertRecord(std::vector<MaterialRecord>& records, std::size_t row) {
    // std::min puts a row past the end at the end: with 2 records and row 7, the empty record
    // becomes record 2.
    if (row >= records.size()) makeLastWhole(records);
    records.insert(records.begin() + static_cast<Offset>(std::min(row, records.size())), MaterialRecord{});
}

ConversionMode switchedConversionMode(const ConversionFlag& mode) {
    return mode.is(ConversionMode::UnitsPerOrderUnit) ? ConversionMode::OrderUnitsPerUnit
                                                      : ConversionMode::UnitsPerOrderUnit;
}

LabourMode switchedLabourMode(const LabourFlag& mode) {
    return labourModeIgnoringCase(mode) == LabourMode::UnitsPerManhour ? LabourMode::ManhoursPerUnit
                                                                       : LabourMode::UnitsPerManhour;
}

void switchConversionMode(MaterialRecord& record) {
    // Assigning a mode goes through the flag's implicit constructor, which leaves no line naming
    // neither mode.
    record.conversionMode = switchedConversionMode(record.conversionMode);
    record.lines = kRecordLines;
}

void switchLabourMode(MaterialRecord& record) {
    record.labourMode = switchedLabourMode(record.labourMode);
    record.lines = kRecordLines;
}

std::vector<std::string> materialListRows(const SystemData& system) {
    std::vector<std::string> rows;
    rows.reserve(system.records.size() + 1);
    for (const MaterialRecord& r : system.records) rows.push_back(r.name);
    // There is no blank row when the last record is short: 2 records, the last holding 7 lines,
    // give just the 2 names.
    if (system.records.empty() || system.records.back().lines == kRecordLines) rows.emplace_back();
    return rows;
}

FiledModes filedModes(const MaterialRecord& file) {
    return FiledModes{file.conversionMode.mode(), file.labourMode.mode()};
}

MaterialRecord enteredMaterial(const RecordEntry& e, const Prompts& p, std::string_view units) {
    MaterialRecord r;
    r.name = e.material;
    r.orderUnit = e.orderUnit;
    r.cost = e.cost;
    r.conversion = e.conversion;
    r.conversionMode = materialFileConversionFlag(p, units);
    r.labour = e.labour;
    r.labourMode = materialFileLabourFlag(p);
    r.waste = e.waste;
    r.wage = e.wage;
    return r;
}

}  // namespace brevan::pricing
