// The data folder path the program takes from the settings file's data path line.
#include "model/app/data_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brevan {
namespace {

// The line is taken as stored: only a missing final separator is added (the
// settings window adds "Brevan/" to a path typed or saved, not to one read).
TEST(StoredDataFolderPath, TakesTheLineAsStoredWithItsFinalSeparator) {
    struct Case {
        std::string line;
        std::optional<std::string> path;  // nothing: refused
        const char* why;
    };
    const Case cases[] = {
        {"/srv/office/Brevan/", "/srv/office/Brevan/", "a data folder path stays as it is"},
        {"/srv/office/brevan/", "/srv/office/brevan/", "the end is compared without case"},
        {"/srv/office/mydata", "/srv/office/mydata/", "the missing separator only, no Brevan folder"},
        {"/srv/office/mydata/", "/srv/office/mydata/", "a folder of any name stays as it is"},
        {"/home/kim/Work/", "/home/kim/Work/", "the office's folder as it is"},
        {"/srv/Brevan", "/srv/Brevan/", "the missing separator only"},
        {"/d", "/d/", "short paths too"},
        {"\\srv\\office\\Brevan\\", "/srv/office/Brevan/", "a path stored with the other separator"},
        {"/srv/office\\mydata", "/srv/office/mydata/", "separators mixed"},
        {"/", std::nullopt, "never the root of the file system itself"},
        {"//", std::nullopt, "the root written twice"},
        {"\\", std::nullopt, "the root with the other separator"},
        {"mydata", std::nullopt, "a relative path would be the working folder's"},
        {"mydata/Brevan/", std::nullopt, "relative, already a data folder"},
        {"./Brevan/", std::nullopt, "the working folder"},
        {"C:\\Brevan\\", std::nullopt, "a drive letter names no folder here"},
        {" /srv/Brevan/", std::nullopt, "a blank before the root"},
        {std::string("/srv/\x01\x7fz"), std::nullopt, "a garbled line"},
        {std::string("/srv/a\tb/"), std::nullopt, "a control character"},
        {"", "", "a blank line is the caller's"},
        {"   ", "   ", "blanks only too"},
    };
    for (const Case& c : cases) EXPECT_EQ(storedDataFolderPath(c.line), c.path) << c.why << ": \"" << c.line << "\"";
}

}  // namespace
}  // namespace brevan
