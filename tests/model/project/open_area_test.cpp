// The area open in the takeoff by areas, held by the document as typed rows:
// read from its file, each change written at once and told, the lines not
// changed kept byte for byte, a failed save naming its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "model/project/project_document.h"
#include "support/temp_folder.h"

namespace brevan::project {
namespace {

using takeoff::AreaRow;
using takeoff::areaRow;
using takeoff::makeAreaRow;
using testing::TempFolder;

const std::string kJob = "07-2612001";
const std::string kLobby = "Projects/07-2612001/ATOs/Lobby.ato";

// Lines another program wrote (odd spacing, a comma in the quantity), a
// blank line, and a line as this program writes it.
const std::string kOdd = "Paint 12 SF";
const std::string kComma = "Wall" + std::string(25, ' ') + "1,234 SF";
const std::string kBase = areaRow("Base", 19, "LF");

std::string file(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

std::vector<std::string> lines(Document& d) {
    std::vector<std::string> out;
    for (const AreaRow& row : d.area().rows()) out.push_back(takeoff::areaRowText(row));
    return out;
}

class OpenArea : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data.path() + "Projects/" + kJob + "/ATOs");
        data.write(kLobby, file({kOdd, "", kComma, kBase}));
        d.open(data.path(), kJob);
        watch = d.observe([this](const Notice& n) {
            if (n.what != Change::Area) return;
            told.push_back(n.name);
            // Told once the file is on disk, the rows already the new ones.
            EXPECT_EQ(data.read(kLobby), file(lines(d)));
        });
    }
    TempFolder data;
    Document d;
    std::vector<std::string> told;
    Watch watch;
};

TEST_F(OpenArea, ReadsItsRowsAndTellsNothing) {
    const AreaLoad load = d.area().open("Lobby");
    EXPECT_TRUE(load.opened());
    EXPECT_EQ(load.readCode, files::kOk);
    EXPECT_EQ(d.area().name(), "Lobby");
    ASSERT_EQ(d.area().rows().size(), 4u);
    EXPECT_EQ(d.area().rows()[0].system, "Paint 12 SF");
    EXPECT_TRUE(d.area().rows()[1].blank);
    EXPECT_EQ(d.area().rows()[2].system, "Wall");
    EXPECT_EQ(d.area().rows()[2].quantity, 1234);
    EXPECT_EQ(d.area().rows()[2].units, "SF");
    EXPECT_EQ(d.area().rows()[3].quantity, 19);
    EXPECT_EQ(lines(d), (std::vector<std::string>{kOdd, "", kComma, kBase}));
    EXPECT_TRUE(told.empty());

    // Saved as it is: byte for byte.
    EXPECT_TRUE(d.area().save().ok());
    EXPECT_EQ(data.read(kLobby), file({kOdd, "", kComma, kBase}));
    EXPECT_EQ(told, std::vector<std::string>{"Lobby"});

    // A new area has no file and no rows.
    const AreaLoad none = d.area().open("Hall");
    EXPECT_FALSE(none.opened());
    EXPECT_EQ(none.openCode, files::kFileNotFound);
    EXPECT_EQ(d.area().name(), "Hall");
    EXPECT_TRUE(d.area().rows().empty());
}

TEST_F(OpenArea, EachChangeIsWrittenAtOnceAndToldOnce) {
    d.area().open("Lobby");
    const std::string base31 = areaRow("Base", 31, "LF");
    const std::string door = areaRow("Door", 0, "EA");
    struct Step {
        const char* what;
        std::function<Saved()> change;
        std::vector<std::string> rows;  // the file's lines after it
    };
    const Step steps[] = {
        {"an entry", [&] { return d.area().setRow(3, makeAreaRow("Base", 31, "LF")); }, {kOdd, "", kComma, base31}},
        {"a blank row inserted",
         [&] { return d.area().insertRow(2, takeoff::blankAreaRow()); },
         {kOdd, "", "", kComma, base31}},
        {"a system takes a blank row",
         [&] { return d.area().setRow(1, makeAreaRow("Door", 0, "EA")); },
         {kOdd, door, "", kComma, base31}},
        {"a system added",
         [&] { return d.area().appendRow(makeAreaRow("Trim", 0, "LF")); },
         {kOdd, door, "", kComma, base31, areaRow("Trim", 0, "LF")}},
        {"a row removed", [&] { return d.area().removeRow(0); }, {door, "", kComma, base31, areaRow("Trim", 0, "LF")}},
        {"rows pasted",
         [&] {
             return d.area().replaceRows({takeoff::parseAreaRow(kOdd), takeoff::blankAreaRow()});
         },
         {kOdd, ""}},
        {"a row inserted at the end",
         [&] { return d.area().insertRow(2, makeAreaRow("Wall", 8, "SF")); },
         {kOdd, "", areaRow("Wall", 8, "SF")}},
    };
    std::size_t heard = 0;
    for (const Step& step : steps) {
        const Saved saved = step.change();
        EXPECT_TRUE(saved.ok()) << step.what;
        EXPECT_EQ(saved.path, data.path() + kLobby) << step.what;
        EXPECT_EQ(data.read(kLobby), file(step.rows)) << step.what;
        EXPECT_EQ(lines(d), step.rows) << step.what;
        EXPECT_EQ(told.size(), ++heard) << step.what << ": told once";
    }
    EXPECT_EQ(told.back(), "Lobby");

    // Rows the change does not reach: nothing written, nothing told.
    data.write(kLobby, "as it was\r\n");
    for (const Saved& saved : {d.area().setRow(3, makeAreaRow("Base", 1, "LF")), d.area().removeRow(3),
                               d.area().insertRow(4, takeoff::blankAreaRow())})
        EXPECT_TRUE(saved.path.empty());
    EXPECT_EQ(data.read(kLobby), "as it was\r\n");
    EXPECT_EQ(told.size(), heard);
}

TEST_F(OpenArea, AFailedSaveNamesItsFileAndKeepsTheRows) {
    d.area().open("Lobby");
    std::filesystem::remove_all(data.path() + "Projects/" + kJob + "/ATOs");
    const std::vector<std::string> before = lines(d);
    for (const Saved& saved :
         {d.area().setRow(0, makeAreaRow("Paint", 13, "SF")), d.area().insertRow(0, takeoff::blankAreaRow()),
          d.area().appendRow(makeAreaRow("Trim", 0, "LF")), d.area().removeRow(0), d.area().replaceRows({}),
          d.area().save()}) {
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.path, data.path() + kLobby) << "the file it tried";
    }
    EXPECT_EQ(lines(d), before) << "the rows as on disk before";
    EXPECT_TRUE(told.empty());

    // A name that cannot stand in a path is named as its file would be.
    d.area().open("..");
    const Saved refused = d.area().appendRow(makeAreaRow("Trim", 0, "LF"));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.path, data.path() + "Projects/07-2612001/ATOs/...ato");
    EXPECT_TRUE(d.area().rows().empty());
}

TEST_F(OpenArea, NoAreaOpenWritesNothingAndAnotherProjectClosesIt) {
    // No area: the rows change and nothing is written.
    EXPECT_TRUE(d.area().appendRow(makeAreaRow("Trim", 0, "LF")).ok());
    EXPECT_EQ(lines(d), std::vector<std::string>{areaRow("Trim", 0, "LF")});
    EXPECT_EQ(data.read(kLobby), file({kOdd, "", kComma, kBase}));
    EXPECT_TRUE(told.empty());

    d.area().open("Lobby");
    d.open(data.path(), "07-2612002");
    EXPECT_EQ(d.area().name(), "");
    EXPECT_TRUE(d.area().rows().empty());
    d.open(data.path(), kJob);
    d.area().open("Lobby");
    d.area().close();
    EXPECT_TRUE(d.area().rows().empty());
    EXPECT_TRUE(d.area().setRow(0, makeAreaRow("Paint", 1, "SF")).path.empty());
    EXPECT_EQ(data.read(kLobby), file({kOdd, "", kComma, kBase}));
}

}  // namespace
}  // namespace brevan::project
