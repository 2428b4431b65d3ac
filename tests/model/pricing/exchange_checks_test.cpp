// The checks made before a system is imported or exported.
#include "model/pricing/exchange_checks.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace brevan::pricing {
namespace {

using testing::TempFolder;

// One record per given material name, all other record fields left at their defaults.
SystemData systemWith(std::string name, std::initializer_list<std::string> materials) {
    SystemData s;
    s.name = std::move(name);
    for (const std::string& m : materials) {
        MaterialRecord r;
        r.name = m;
        s.records.push_back(r);
    }
    return s;
}

TEST(ExchangeChecks, ImportRefusesTheFirstNameThatCannotBeAFileName) {
    struct Case {
        SystemData system;
        std::optional<std::string> refused;
    };
    // The system name is checked first, then the record names in order. An empty record name
    // between others passes, but an empty system name does not; "..", slash, backslash, comma,
    // double quote and tab are refused. When both the system and a record are bad, the system's
    // name is the one given back.
    const Case cases[] = {
        {systemWith("Wall A", {"Board", "Tape"}), std::nullopt},
        {systemWith("Wall A", {"Board", "", "Tape"}), std::nullopt},
        {systemWith("", {"Board"}), ""},
        {systemWith("..", {"Board"}), ".."},
        {systemWith("Wall/A", {"Board"}), "Wall/A"},
        {systemWith("Wall A", {"Board", "Ta\\pe"}), "Ta\\pe"},
        {systemWith("Wall A", {"Bo,ard", "Ta\"pe"}), "Bo,ard"},
        {systemWith("Wall A", {"Board", "Tape\"2"}), "Tape\"2"},
        {systemWith("Wall A", {"Board", "Tab\tle"}), "Tab\tle"},
        {systemWith("Wall, A", {"Ta/pe"}), "Wall, A"},
    };
    for (const Case& c : cases) EXPECT_EQ(unusableImportName(c.system), c.refused) << c.system.name;

    SystemData shortRecord;
    shortRecord.name = "Wall A";
    // recordsOf splits the flat lines into records of kRecordLines, so these 13 lines give one
    // whole record and a one-line record named "Ta/pe".
    shortRecord.records =
        recordsOf(std::vector<std::string>{"Board", "BD", "1.00", "", "", "", "", "", "", "", "", "", "Ta/pe"});
    EXPECT_EQ(unusableImportName(shortRecord), "Ta/pe") << "a short last record's name counts too";
}

TEST(ExchangeChecks, AnExportMayNotReplaceTheCataloguesOwnFile) {
    TempFolder data;
    data.write("Systems/Wall A.sys", "x");
    data.write("Projects/07-2612012/Systems/Wall A.sys", "x");
    data.write("Elsewhere/Wall A.sys", "x");
    const std::string job = "07-2612012";
    struct Case {
        std::string jobId, target;
        bool replaces;
    };
    // The catalogue's file is Systems/<name>.sys in the data folder, matched without regard to
    // letter case. With a job id, the project's own Systems file is protected as well. Without a
    // job id the project's file is not protected, and another folder or another system name never
    // counts.
    const Case cases[] = {
        {"", data / "Systems/Wall A.sys", true},
        {"", data / "SYSTEMS/wall a.SYS", true},
        {job, data / "Systems/Wall A.sys", true},
        {job, data / "Projects/07-2612012/Systems/Wall A.sys", true},
        {"", data / "Projects/07-2612012/Systems/Wall A.sys", false},
        {job, data / "Elsewhere/Wall A.sys", false},
        {job, data / "Systems/Wall B.sys", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportReplacesOwnFile(data.path(), brevan::projectFolderOf(data.path(), c.jobId), "Wall A", c.target),
                  c.replaces)
            << c.jobId << " " << c.target;
}

}  // namespace
}  // namespace brevan::pricing
