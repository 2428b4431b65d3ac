// The document's reader of the open project's files: it follows the project
// open, and what the document saves of an area or a room reaches a report
// without the file being read again.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/project/project_document.h"
#include "model/takeoff/takeoff_lines.h"
#include "support/document_saves.h"
#include "support/temp_folder.h"

namespace brevan::project {
namespace {

using testing::saveAreaRows;
using testing::saveRoomLines;
using testing::TempFolder;
using Lines = std::vector<std::string>;

const std::string kJob = "07-2612001";
const std::string kProject = "Projects/07-2612001/";

class DocumentReader : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"ATOs", "Rooms"}) std::filesystem::create_directories(data / (kProject + sub));
        document.open(data.path(), kJob);
    }
    TempFolder data;
    Document document;
};

TEST_F(DocumentReader, ItReadsTheProjectOpen) {
    data.write(kProject + "Adjustment.brevan", "250\r\n");
    data.write("Projects/07-2612002/Adjustment.brevan", "-75\r\n");
    EXPECT_EQ(document.reader().adjustment()->text, std::optional<std::string>("250"));
    document.open(data.path(), "07-2612002");
    EXPECT_EQ(document.reader().adjustment()->text, std::optional<std::string>("-75"));
    document.close();
    EXPECT_EQ(document.reader().adjustment()->code, files::kBadFileName) << "no project, no file";
}

TEST_F(DocumentReader, AnAreaSavedIsNotReadAgain) {
    const std::string base = takeoff::areaRow("Base", 19, "LF");
    ASSERT_TRUE(saveAreaRows(document, "Lobby", {base, "   ", takeoff::areaRow("Paint", 400, "SF")}).ok());
    takeoff::ProjectReader& reader = document.reader();
    const std::size_t before = reader.filesParsed();
    // A blank row is stored as an empty line, and reads back as one.
    EXPECT_EQ(reader.areaRows("Lobby")->entries, (Lines{base, "", takeoff::areaRow("Paint", 400, "SF")}));
    EXPECT_EQ(reader.filesParsed(), before) << "the rows came from the document";

    // Written over by another program afterwards: read from disk again.
    data.write(kProject + "ATOs/Lobby.ato", "Wall                            120 SF\r\n");
    EXPECT_EQ(reader.areaRows("Lobby")->entries, Lines{"Wall                            120 SF"});
    EXPECT_EQ(reader.filesParsed(), before + 1);
}

TEST_F(DocumentReader, ARoomSavedIsNotReadAgainUnlessItsHeightReadsOtherwise) {
    const std::string row = "Base                 N                      12 LF";
    ASSERT_TRUE(saveRoomLines(document, "101", "8", {row, "", row}).ok());
    takeoff::ProjectReader& reader = document.reader();
    const std::size_t before = reader.filesParsed();
    EXPECT_EQ(reader.roomRows("101")->rows, (Lines{row, row})) << "empty lines are never stored";
    EXPECT_EQ(reader.filesParsed(), before);

    // A height with a comma: its value ends there and the rest of its line
    // reads as a row, as the file is read.
    ASSERT_TRUE(saveRoomLines(document, "102", "8, 9", {row}).ok());
    EXPECT_EQ(reader.roomRows("102")->rows, (Lines{" 9", row}));
    EXPECT_EQ(reader.filesParsed(), before + 1);
}

}  // namespace
}  // namespace brevan::project
