#pragma once
// The catalogue as a model object: the system held for entry (its name,
// takeoff units, unit price, colour, notes and materials), the twelve
// markups and the pick lists, for the program's lifetime. It changes by
// typed commands at the moment the program takes an entry (Enter, leaving a
// box, Exit, a click, a file read), and it is observed: the pricing window
// refills its boxes from its notices, and the report shown is made again
// when a system or the markups were saved.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/observers.h"
#include "model/pricing/markups.h"
#include "model/pricing/prompts.h"
#include "model/pricing/record_edits.h"
#include "model/pricing/system_file.h"

namespace brevan::pricing {

// A field of the system held that a command sets.
enum class SystemField { Name, Units, UnitPrice, LineColor, Notes };

// What a notice is about.
enum class CatalogueChange {
    System,        // the system held was replaced whole (read, imported, emptied)
    Field,         // one field of the system held (field)
    Records,       // its materials
    Markups,       // the rates held (markup: the one taken; none: all of them)
    SystemSaved,   // the system held is on disk
    MarkupsSaved,  // the rates held are on disk
};

struct CatalogueNotice {
    CatalogueChange what;
    SystemField field = SystemField::Name;
    std::optional<std::size_t> markup;
    // A change is on disk: what reads the catalogue's files reads it again.
    bool saved() const { return what == CatalogueChange::SystemSaved || what == CatalogueChange::MarkupsSaved; }
};

// The pick lists, working state of the pricing window's drop-downs.
struct PickLists {
    std::vector<std::string> descriptions;  // "Descriptions.brevan"
    std::vector<std::string> materials;     // "Materials.brevan"
    std::vector<std::string> orderUnits;    // "oUnits.brevan"
    std::vector<std::string> wages;         // rates committed since the program started
    // The lists as this program last read or wrote them: a save applies the
    // change made since to the file as it is on disk, where another copy of
    // the program may have changed it.
    struct {
        std::vector<std::string> descriptions, materials, orderUnits, wages;
    } onDisk;
};

// Observed (observe): each observer hears a CatalogueNotice.
class Catalogue : public Observed<const CatalogueNotice&> {
public:
    // ---- what it holds ----
    const SystemData& system() const { return system_; }
    const std::string& field(SystemField which) const;
    const Markups& markups() const { return markups_; }
    // The material records Copy System took.
    const std::vector<MaterialRecord>& copied() const { return copied_; }
    PickLists& lists() { return lists_; }
    const PickLists& lists() const { return lists_; }

    // ---- the system held ----
    // A system read or imported, or none: replaces the one held.
    void setSystem(SystemData system);
    // A field taken; observers hear it when it changed.
    void setField(SystemField which, std::string text);
    // The materials, replaced whole.
    void setRecords(std::vector<MaterialRecord> records);
    // A material entry committed as record `row` (see commitRecord); answers the record.
    MaterialRecord commitRecord(std::size_t row, const RecordEntry& entry, const Prompts& p, const PromptValues& v);
    // False when the row has no record: nothing changes.
    bool deleteRecord(std::size_t row);
    void insertRecord(std::size_t row);
    // A blank Enter in the conversion or the labour box of a stored record.
    void switchConversionMode(std::size_t row);
    void switchLabourMode(std::size_t row);
    // Copy System and Paste System: the materials kept aside, and back.
    void copyRecords() { copied_ = system_.records; }
    void pasteRecords() { setRecords(copied_); }

    // ---- the markups ----
    // A rate taken; observers hear it when its text changed.
    void setMarkup(std::size_t which, SharedText text);
    // The rates read from their file (or the boxes of a window loaded afresh).
    void setMarkups(const Markups& markups);

    // ---- saves ----
    // The system held written through `write` (the system files' saver,
    // which makes its records whole); observers hear SystemSaved when every
    // copy was written.
    SaveOutcome saveSystem(const std::function<SaveOutcome(SystemData&)>& write);
    // The rates written through `write`; observers hear MarkupsSaved when it succeeded.
    files::ErrorCode saveMarkups(const std::function<files::ErrorCode(const Markups&)>& write);

private:
    void tell(CatalogueChange what, SystemField field = SystemField::Name, std::optional<std::size_t> markup = {});
    std::string* fieldOf(SystemField which);

    SystemData system_;
    Markups markups_;
    std::vector<MaterialRecord> copied_;
    PickLists lists_;
};

// Observes a catalogue for as long as it lives (a window's observer goes
// with the window).
using CatalogueWatch = Watch;

}  // namespace brevan::pricing
