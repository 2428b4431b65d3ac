// "Settings.brevan" read and written without the settings window.
#include "model/app/settings_file.h"

#include <gtest/gtest.h>

#include <clocale>

#include "support/path_names.h"
#include "support/temp_folder.h"

namespace brevan {
namespace {

using brevan::testing::kPathNames;
using brevan::testing::PathName;

using testing::TempFolder;

TEST(SettingsFile, ReadsThroughOneBuffer) {
    TempFolder dir;
    // A missing file gives no value. A file that is present gives values however few lines it has.
    EXPECT_FALSE(readSettingsFile(dir / "Settings.brevan").has_value()) << "missing";
    struct Case {
        std::string file;
        std::string telephone, dataPath, lineColor, lineWidth, mode, autoUpdate, scale;
    };
    // The second case has only two lines, so the telephone repeats the second line's text. In the
    // last case, auto update and scale both repeat the mode's 1.
    const Case cases[] = {
        {"07\r\nPat\r\nAcme\r\n555\r\n/d/Brevan/\r\n000000255\r\n3\r\n2\r\n 1 \r\n4\r\n", "555", "/d/Brevan/",
         "000000255", "3", "2", " 1 ", "4"},
        // A short file: a line past the end leaves the buffer as it was,
        // except where it is emptied first (data path, width, mode).
        {"07\r\nPat\r\n", "Pat", "", "", "", "", "", ""},
        {"07\r\nPat\r\nAcme\r\n555\r\n/d/\r\nred\r\n", "555", "/d/", "red", "", "", "", ""},
        {"07\r\nPat\r\nAcme\r\n555\r\n/d/\r\nred\r\n2\r\n1\r\n", "555", "/d/", "red", "2", "1", "1", "1"},
    };
    for (const Case& c : cases) {
        dir.write("Settings.brevan", c.file);
        std::optional<SettingsLines> s = readSettingsFile(dir / "Settings.brevan");
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->telephone, c.telephone) << c.file;
        EXPECT_EQ(s->dataPath, c.dataPath) << c.file;
        EXPECT_EQ(s->lineColor, c.lineColor) << c.file;
        EXPECT_EQ(s->lineWidth, c.lineWidth) << c.file;
        EXPECT_EQ(s->mode, c.mode) << c.file;
        EXPECT_EQ(s->autoUpdate, c.autoUpdate) << c.file;
        EXPECT_EQ(s->scale, c.scale) << c.file;
    }
}

TEST(SettingsFile, WritesTwentyOneLines) {
    TempFolder dir;
    SettingsLines s{"07", "Pat", "Acme", "555", "/d/Brevan/", "000000255", "3", "", "", "3"};
    ASSERT_EQ(writeSettingsFile(dir / "Settings.brevan", s, 1), files::kOk);
    std::string expected = "07\r\nPat\r\nAcme\r\n555\r\n/d/Brevan/\r\n000000255\r\n3\r\n\r\n 1 \r\n3\r\n";
    // Eleven empty lines follow the first ten, for twenty-one lines in all.
    for (int i = 0; i < 11; ++i) expected += "\r\n";
    EXPECT_EQ(dir.read("Settings.brevan"), expected);
    std::optional<SettingsLines> back = readSettingsFile(dir / "Settings.brevan");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->dataPath, "/d/Brevan/");
    // The empty mode line reads back as empty, not as the buffer's earlier text.
    EXPECT_EQ(back->mode, "");
}

// The data path, line 5, read and written as a path line (see the plan's
// location in "JobNFO.brevan").
TEST(SettingsFile, TheDataPathReadsAsWrittenWhateverItsLetters) {
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        for (const PathName& name : kPathNames) {
            TempFolder dir;
            // Each form is written by hand, read, saved and read again. A path read as UTF-8 that
            // fits one byte a character is stored in the one-byte form.
            for (const char* line : {name.text, name.utf8}) {
                dir.write("Settings.brevan", std::string("07\r\nEstimator\r\nCompany\r\n555\r\n") + line + "\r\n");
                const std::optional<SettingsLines> read = readSettingsFile(dir / "Settings.brevan");
                ASSERT_TRUE(read);
                EXPECT_EQ(read->dataPath, name.text) << line;
                ASSERT_EQ(writeSettingsFile(dir / "Settings.brevan", *read, 0), files::kOk);
                const std::string written = dir.read("Settings.brevan");
                EXPECT_NE(written.find(std::string("555\r\n") + (name.fits ? name.text : name.utf8) + "\r\n"),
                          std::string::npos)
                    << line;
                EXPECT_EQ(readSettingsFile(dir / "Settings.brevan")->dataPath, name.text) << line;
            }
        }
    }
    // The locale is process-wide, so C is restored for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace brevan
