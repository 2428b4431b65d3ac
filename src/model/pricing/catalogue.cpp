/*
 * Holds the catalogue's system, markups, copied records and pick lists, and turns each command
 * into a change followed by a CatalogueNotice to its observers. Field commands go through fieldOf,
 * which maps a SystemField to the string it sets. Record commands hand the records to the free
 * functions of the same names and tell Records afterwards. Saves run the caller's writer on the
 * held data and tell a saved notice only when that writer reports success.
 */
#include "model/pricing/catalogue.h"

#include <algorithm>

namespace brevan::pricing {

// Answers a pointer into system_, so setField and field reach the same string; a value outside the
// five enumerators falls back to the name.
std::string* Catalogue::fieldOf(SystemField which) {
    switch (which) {
        case SystemField::Name:
            return &system_.name;
        case SystemField::Units:
            return &system_.units;
        case SystemField::UnitPrice:
            return &system_.unitPrice;
        case SystemField::LineColor:
            return &system_.lineColor;
        case SystemField::Notes:
            return &system_.notes;
    }
    return &system_.name;
}

// The const read reuses the mutable lookup; fieldOf only forms an address and writes nothing.
const std::string& Catalogue::field(SystemField which) const { return *const_cast<Catalogue*>(this)->fieldOf(which); }

void Catalogue::setSystem(SystemData system) {
    system_ = std::move(system);
    tell(CatalogueChange::System);
}

void Catalogue::setField(SystemField which, std::string text) {
    std::string& held = *fieldOf(which);
    // An unchanged text returns before any notice, so leaving a box without editing it tells
    // observers nothing.
    if (held == text) return;
    held = std::move(text);
    tell(CatalogueChange::Field, which);
}

void Catalogue::setRecords(std::vector<MaterialRecord> records) {
    system_.records = std::move(records);
    tell(CatalogueChange::Records);
}

MaterialRecord Catalogue::commitRecord(std::size_t row, const RecordEntry& entry, const Prompts& p,
                                       const PromptValues& v) {
    // The free commitRecord edits the records in place and answers the record it stored; observers
    // hear Records only after that edit.
    MaterialRecord committed = pricing::commitRecord(system_.records, row, entry, p, v);
    tell(CatalogueChange::Records);
    return committed;
}

bool Catalogue::deleteRecord(std::size_t row) {
    // A row without a record leaves the records untouched and sends no notice.
    if (!pricing::deleteRecord(system_.records, row)) return false;
    tell(CatalogueChange::Records);
    return true;
}

void Catalogue::insertRecord(std::size_t row) {
    pricing::insertRecord(system_.records, row);
    tell(CatalogueChange::Records);
}

void Catalogue::switchConversionMode(std::size_t row) {
    // An out-of-range row is ignored without a notice, while deleteRecord answers false for the
    // same case.
    if (row >= system_.records.size()) return;
    pricing::switchConversionMode(system_.records[row]);
    tell(CatalogueChange::Records);
}

void Catalogue::switchLabourMode(std::size_t row) {
    if (row >= system_.records.size()) return;
    pricing::switchLabourMode(system_.records[row]);
    tell(CatalogueChange::Records);
}

void Catalogue::setMarkup(std::size_t which, SharedText text) {
    // Nothing happens for an index past the twelve rates, or when the held text already shares its
    // storage with the one given.
    if (which >= kMarkupCount || markups_[which].sharesWith(text)) return;
    // Equality is taken before the move, since text is moved from on the next line.
    const bool same = markups_[which] == text;
    // The text taken is held itself (a rate's text is shared with its box),
    // but only a new text is news.
    markups_[which] = std::move(text);
    // SystemField::Name only fills the field slot; the notice names the rate by its index.
    if (!same) tell(CatalogueChange::Markups, SystemField::Name, which);
}

void Catalogue::setMarkups(const Markups& markups) {
    // All twelve rates are replaced, and the notice carries no index, meaning every one.
    markups_ = markups;
    tell(CatalogueChange::Markups);
}

SaveOutcome Catalogue::saveSystem(const std::function<SaveOutcome(SystemData&)>& write) {
    // The writer gets system_ by reference and may change it before the outcome is read; both an
    // empty failed list and no bad name are needed for SystemSaved.
    SaveOutcome out = write(system_);
    if (out.failed.empty() && !out.badName) tell(CatalogueChange::SystemSaved);
    return out;
}

files::ErrorCode Catalogue::saveMarkups(const std::function<files::ErrorCode(const Markups&)>& write) {
    const files::ErrorCode rc = write(markups_);
    if (rc == files::kOk) tell(CatalogueChange::MarkupsSaved);
    return rc;
}

void Catalogue::tell(CatalogueChange what, SystemField field, std::optional<std::size_t> markup) {
    Observed::tell(CatalogueNotice{what, field, markup});
}

}  // namespace brevan::pricing
