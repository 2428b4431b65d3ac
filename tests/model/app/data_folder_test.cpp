// The data folder path the program takes from the settings file's data path line.
#include "model/app/data_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brevan {
namespace {

TEST(StoredDataFolderPath, TakesTheLineAsTheSettingsWindowTakesATypedPath) {
    struct Case {
        std::string line;
        std::optional<std::string> path;  // nothing: refused
        const char* why;
    };
    const Case cases[] = {
        {"/srv/office/Brevan/", "/srv/office/Brevan/", "a data folder path stays as it is"},
        {"/srv/office/brevan/", "/srv/office/brevan/", "the end is compared without case"},
        {"/srv/office/mydata", "/srv/office/mydata/Brevan/", "the missing separator and the Brevan folder"},
        {"/srv/office/mydata/", "/srv/office/mydata/Brevan/", "the Brevan folder"},
        {"/srv/Brevan", "/srv/Brevan/", "the missing separator only"},
        {"/", "/Brevan/", "never the root of the file system itself"},
        {"/d", "/d/Brevan/", "short paths too"},
        {"\\srv\\office\\Brevan\\", "/srv/office/Brevan/", "a path stored with the other separator"},
        {"/srv/office\\mydata", "/srv/office/mydata/Brevan/", "separators mixed"},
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
