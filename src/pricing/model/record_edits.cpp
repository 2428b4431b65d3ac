/*
 * Edits a system's flat item list of twelve strings per record, as used by the material entry. A
 * record starts at its row times twelve. Commit, delete and insert work on that offset, the two
 * mode switches toggle a flag string, filedModes picks the valid modes out of a material file's
 * lines, and materialFileLines builds those nine lines. A commit reads the modes from the prompt
 * wording, so it needs the prompts as they stood before the record changed.
 */
#include "pricing/model/record_edits.h"

#include <algorithm>

#include "common/units.h"

namespace brevan::pricing {

RecordEntry entryOf(const SystemData& system, std::size_t k) {
    const MaterialRecord r = system.record(k);
    return RecordEntry{r.name, r.orderUnit, r.cost, r.conversion, r.labour, r.waste, r.wage};
}

std::size_t commitRecord(std::vector<std::string>& items, std::size_t row, const RecordEntry& entry, const Prompts& p,
                         const PromptValues& v) {
    // Row 2 starts at item 24. A row whose start is at or past the end of the items is a new
    // record.
    const std::size_t b = row * kRecordItems;
    const bool stored = b < items.size();
    // Growing to a whole record puts a new row at the end as twelve items and completes a short
    // last record. Items 9 to 11 are never assigned here.
    if (items.size() < b + kRecordItems) items.resize(b + kRecordItems);
    items[b] = entry.material;
    items[b + 1] = entry.orderUnit;
    items[b + 2] = entry.cost;
    items[b + 3] = entry.conversion;
    // When the prompt names neither unit, a stored record keeps its old item 4.
    if (std::optional<std::string> flag = committedConversionFlag(p, v))
        items[b + 4] = *flag;
    else if (!stored)
        items[b + 4] = newRecordConversionFlag(p, v);
    items[b + 5] = entry.labour;
    items[b + 6] = committedLabourFlag(p);
    items[b + 7] = entry.waste;
    items[b + 8] = entry.wage;
    return b;
}

bool deleteRecord(std::vector<std::string>& items, std::size_t row) {
    const std::size_t b = row * kRecordItems;
    // With 30 items, row 3 starts at 36, which is past the end, so nothing is erased.
    if (b >= items.size()) return false;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(b),
                items.begin() + static_cast<std::ptrdiff_t>(std::min(b + kRecordItems, items.size())));
    return true;
}

void insertRecord(std::vector<std::string>& items, std::size_t row) {
    // A row past the end is clamped to the end, so the empty record is appended.
    const std::size_t b = std::min(row * kRecordItems, items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(b), kRecordItems, std::string());
}

std::string switchedConversionMode(std::string_view mode) { return mode == "upo" ? "opu" : "upo"; }

// The mode is upper-cased before the compare, so a stored "UPM" also switches to "mpu".
std::string switchedLabourMode(std::string_view mode) { return upperCase(mode) == "UPM" ? "mpu" : "upm"; }

FiledModes filedModes(const std::vector<std::string>& lines) {
    FiledModes m;
    if (lines.size() > 4 && (lines[4] == "upo" || lines[4] == "opu")) m.conversion = lines[4];
    if (lines.size() > 6 && (lines[6] == "upm" || lines[6] == "mpu")) m.labour = lines[6];
    return m;
}

std::vector<std::string> materialFileLines(const MaterialRecord& r) {
    return {r.name, r.orderUnit, r.cost, r.conversion, r.conversionMode, r.labour, r.labourMode, r.waste, r.wage};
}

std::vector<std::string> materialFileLines(const RecordEntry& e, const Prompts& p, std::string_view units) {
    return {e.material,
            e.orderUnit,
            e.cost,
            e.conversion,
            materialFileConversionFlag(p, units),
            e.labour,
            materialFileLabourFlag(p),
            e.waste,
            e.wage};
}

}  // namespace brevan::pricing
