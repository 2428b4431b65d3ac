// The catalogue as a model object: its commands change what it holds and
// tell its observers what changed, once, and only when something did.
#include "model/pricing/catalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brevan::pricing {
namespace {

// A notice as a line of text, to compare a run of them at once.
std::string describe(const CatalogueNotice& n) {
    // The table is indexed by the CatalogueChange value, so its names must stay in the enum's
    // order and gain an entry for any new kind.
    static const char* const whats[] = {"System", "Field", "Records", "Markups", "SystemSaved", "MarkupsSaved"};
    std::string out = whats[static_cast<int>(n.what)];
    // Only Field notices carry a field number, and any notice with a markup index gets it
    // appended, so one rate changed reads "Markups 0" while all rates read is just "Markups".
    if (n.what == CatalogueChange::Field) out += " " + std::to_string(static_cast<int>(n.field));
    if (n.markup) out += " " + std::to_string(*n.markup);
    return out;
}

// Members are built in declaration order, so notices exists before watch can call into it, and
// watch is destroyed first, before notices goes away.
struct Heard {
    explicit Heard(Catalogue& c) : watch(c, [this](const CatalogueNotice& n) { notices.push_back(describe(n)); }) {}
    std::vector<std::string> notices;
    CatalogueWatch watch;
};

// A record with only its name set and every other field left at its default.
MaterialRecord record(const char* name) {
    MaterialRecord r;
    r.name = name;
    return r;
}

TEST(Catalogue, EachCommandTellsWhatChangedAndNothingWhenNothingDid) {
    struct Case {
        const char* what;
        std::function<void(Catalogue&)> command;
        std::vector<std::string> heard;
    };
    // In "a field taken as it was" the name is already "Drywall", and MTX already holds ".07";
    // kMarkupCount is one past the last rate, index 5 is past the two records, and 9 has no
    // record, so none of these is told.
    const Case cases[] = {
        {"a system read",
         [](Catalogue& c) {
             c.setSystem(SystemData{"Paint", "SF", "3.00", "", "", {}});
         },
         {"System"}},
        {"a field taken", [](Catalogue& c) { c.setField(SystemField::Units, "LF"); }, {"Field 1"}},
        {"a field taken as it was", [](Catalogue& c) { c.setField(SystemField::Name, "Drywall"); }, {}},
        {"the colour", [](Catalogue& c) { c.setField(SystemField::LineColor, "255000000"); }, {"Field 3"}},
        {"a rate taken", [](Catalogue& c) { c.setMarkup(MOH, SharedText(".2")); }, {"Markups 0"}},
        {"a rate taken as it was", [](Catalogue& c) { c.setMarkup(MTX, SharedText(".07")); }, {}},
        {"no such rate", [](Catalogue& c) { c.setMarkup(kMarkupCount, SharedText("1")); }, {}},
        {"the rates read", [](Catalogue& c) { c.setMarkups(Markups{}); }, {"Markups"}},
        {"a record deleted", [](Catalogue& c) { EXPECT_TRUE(c.deleteRecord(0)); }, {"Records"}},
        {"no record to delete", [](Catalogue& c) { EXPECT_FALSE(c.deleteRecord(5)); }, {}},
        {"a record inserted", [](Catalogue& c) { c.insertRecord(0); }, {"Records"}},
        {"a mode switched", [](Catalogue& c) { c.switchConversionMode(1); }, {"Records"}},
        {"no record to switch", [](Catalogue& c) { c.switchLabourMode(9); }, {}},
        {"the records pasted", [](Catalogue& c) { c.pasteRecords(); }, {"Records"}},
    };
    // Each case gets a fresh catalogue, Drywall with two records and MTX at ".07", built before
    // Heard so that the setup's own notices are not counted.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Catalogue c;
        c.setSystem(SystemData{"Drywall", "SF", "", "", "", {record("Board"), record("Tape")}});
        Markups rates;
        rates[MTX] = SharedText(".07");
        c.setMarkups(rates);
        Heard heard(c);
        k.command(c);
        EXPECT_EQ(heard.notices, k.heard);
    }
}

TEST(Catalogue, WhatACommandTookIsHeld) {
    Catalogue c;
    c.setSystem(SystemData{"Drywall", "SF", "", "", "", {record("Board"), record("Tape")}});
    c.setField(SystemField::UnitPrice, "4.50");
    c.setField(SystemField::Notes, "Two layers");
    EXPECT_EQ(c.system().unitPrice, "4.50");
    EXPECT_EQ(c.field(SystemField::Notes), "Two layers");
    EXPECT_EQ(c.system().name, "Drywall");

    // copyRecords keeps the records aside, so clearing them and then pasting brings both back in
    // their order.
    c.copyRecords();
    c.setRecords({});
    EXPECT_TRUE(c.system().records.empty());
    c.pasteRecords();
    ASSERT_EQ(c.system().records.size(), 2u);
    EXPECT_EQ(c.system().records[1].name, "Tape");

    // A rate taken is held as the very text given (a box shares it).
    const SharedText typed(".15");
    c.setMarkup(MMU, typed);
    // sharesWith checks identity, not equal words: the held rate is the very object passed in.
    EXPECT_TRUE(c.markups()[MMU].sharesWith(typed));
    const SharedText again(".15");
    // The case table shows that an equal rate raises no notice; the held object is still swapped
    // for this one.
    c.setMarkup(MMU, again);
    EXPECT_TRUE(c.markups()[MMU].sharesWith(again)) << "the same words, another text: held, not told";
}

TEST(Catalogue, ASaveIsToldOnlyWhenItWasWritten) {
    Catalogue c;
    c.setSystem(SystemData{"Paint", "SF", "3.00", "", "", {}});
    Heard heard(c);

    // An outcome listing a failed file, or one with badName set, counts as not written, and
    // neither raises a notice.
    SaveOutcome failed;
    failed.failed.push_back("Systems/Paint.sys");
    c.saveSystem([&](SystemData&) { return failed; });
    SaveOutcome refused;
    refused.badName = true;
    c.saveSystem([&](SystemData&) { return refused; });
    // saveMarkups returns the writer's code unchanged, whether it fails or succeeds.
    EXPECT_EQ(c.saveMarkups([](const Markups&) { return files::kPermissionDenied; }), files::kPermissionDenied);
    EXPECT_TRUE(heard.notices.empty());

    std::string written;
    // The writer is handed the held system, so it sees the name set at the start; a default
    // SaveOutcome counts as written.
    c.saveSystem([&](SystemData& s) {
        written = s.name;
        return SaveOutcome{};
    });
    EXPECT_EQ(written, "Paint");
    EXPECT_EQ(c.saveMarkups([](const Markups&) { return files::kOk; }), files::kOk);
    EXPECT_EQ(heard.notices, (std::vector<std::string>{"SystemSaved", "MarkupsSaved"}));
}

TEST(Catalogue, AnObserverGoneHearsNothing) {
    Catalogue c;
    int told = 0;
    {
        // The watch lives only inside this block; only the change made while it exists reaches it,
        // so told ends at 1.
        CatalogueWatch watch(c, [&](const CatalogueNotice&) { ++told; });
        c.setField(SystemField::Name, "Paint");
    }
    c.setField(SystemField::Name, "Caulk");
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace brevan::pricing
