// The settings model with its file: what a read takes, what a save stores,
// the edits dropped when the settings window closes unsaved, and the hand-over
// of what is typed before a command reads the settings.
#include "model/app/settings_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace brevan {
namespace {

using testing::TempFolder;

// Settings.brevan with the given data path line and estimator number.
std::string settingsFile(const std::string& number, const std::string& dataPath) {
    std::string bytes = number + "\r\nPat\r\nAcme\r\n555\r\n" + dataPath + "\r\n000000255\r\n4\r\n2\r\n 0 \r\n4\r\n";
    for (int i = 0; i < 11; ++i) bytes += "\r\n";
    return bytes;
}

class SettingsModelFile : public ::testing::Test {
protected:
    SettingsModelFile() {
        const char* old = std::getenv("HOME");
        oldHome_ = old ? old : "";
        ::setenv("HOME", (dir.path() + "home").c_str(), 1);
    }
    ~SettingsModelFile() override { ::setenv("HOME", oldHome_.c_str(), 1); }
    std::string line(int index) const {
        const std::string bytes = dir.read("Program/Settings.brevan");
        std::size_t start = 0;
        for (int i = 0; i < index; ++i) start = bytes.find("\r\n", start) + 2;
        return bytes.substr(start, bytes.find("\r\n", start) - start);
    }
    TempFolder dir;
    std::string program = dir.path() + "Program";
    std::string defaultData = dir.path() + "home/Brevan/";
    std::string oldHome_;
};

// The data path line is taken as stored but for a missing final "/"; one
// that is no full folder path (or the root alone) is refused for the default
// data folder. Saved back, a path read gets the data folder rule of the
// window only from the window (Exit Settings): the model stores what it holds.
TEST_F(SettingsModelFile, TheDataPathLineIsTakenAsStored) {
    struct Case {
        std::string line;
        std::string path;  // what the program takes
        bool refused;
    };
    const Case cases[] = {
        {dir.path() + "Work/", dir.path() + "Work/", false},
        {dir.path() + "Work", dir.path() + "Work/", false},
        {dir.path() + "Office/Brevan/", dir.path() + "Office/Brevan/", false},
        {"Work/", defaultData, true},
        {"/", defaultData, true},
        {"", program + "/", false},  // a blank line: the program folder, where the saver puts it
    };
    for (const Case& c : cases) {
        SettingsModel settings;
        dir.write("Program/Settings.brevan", settingsFile("07", c.line));
        ASSERT_TRUE(settings.read(program)) << c.line;
        EXPECT_EQ(settings.values().dataPath, c.path) << c.line;
        EXPECT_EQ(settings.refusedDataPath().has_value(), c.refused) << c.line;
        if (c.refused) {
            EXPECT_EQ(*settings.refusedDataPath(), c.line);
        }
        EXPECT_EQ(settings.dataPathReadBlank(), c.line.empty()) << c.line;
        ASSERT_EQ(settings.save(program), files::kOk);
        EXPECT_EQ(line(4), c.path) << "stored as taken: " << c.line;
    }
}

TEST_F(SettingsModelFile, AReadTellsWhatChangedThenTheRead) {
    SettingsModel settings;
    std::vector<Setting> heard;
    const Watch watch = settings.observe([&heard](Setting which) { heard.push_back(which); });
    EXPECT_FALSE(settings.read(program)) << "no file";
    EXPECT_TRUE(heard.empty()) << "a missing file changes nothing";
    EXPECT_EQ(settings.values().dataPath, defaultData);

    dir.write("Program/Settings.brevan", settingsFile("07", "/srv/data/"));
    ASSERT_TRUE(settings.read(program));
    EXPECT_EQ(heard,
              (std::vector<Setting>{Setting::EstimatorNumber, Setting::EstimatorName, Setting::CompanyName,
                                    Setting::Telephone, Setting::DataPath, Setting::LineColor, Setting::Mode,
                                    Setting::Scale, Setting::AutoUpdate, Setting::LineWidth, Setting::FileRead}));
    const AppSettings& v = settings.values();
    EXPECT_EQ(v.estimatorNumber, "07");
    EXPECT_EQ(v.lineColor, "000000255");
    EXPECT_EQ(v.lineWidth, 4);
    EXPECT_EQ(v.mode, "2");
    EXPECT_EQ(v.autoUpdate, 0);
    EXPECT_EQ(v.scale, "4");
    heard.clear();
    ASSERT_TRUE(settings.read(program));
    EXPECT_EQ(heard, std::vector<Setting>{Setting::FileRead}) << "read again: only the read is told";
}

TEST_F(SettingsModelFile, SavedAsReadWithABlankDataPathTheProgramFolder) {
    SettingsModel settings;
    dir.write("Program/Settings.brevan", settingsFile("07", "   "));
    ASSERT_TRUE(settings.read(program));
    ASSERT_EQ(settings.save(program), files::kOk);
    EXPECT_EQ(dir.read("Program/Settings.brevan"), settingsFile("07", program + "/"));

    // A blank path, however it came, is stored as the program folder.
    settings.change(Setting::DataPath, "");
    ASSERT_EQ(settings.save(program), files::kOk);
    EXPECT_EQ(line(4), program + "/");
    EXPECT_EQ(settings.values().dataPath, program + "/");
}

// A data path taken by a command is held to the rule a line read is: one
// that is no full folder path, or the root alone, is refused, told to
// nobody, and never saved, so the next read refuses nothing; a full path is
// taken, and a blank one is stored as the program folder.
TEST_F(SettingsModelFile, ADataPathThatIsNoFullFolderPathIsNeverTakenNorSaved) {
    const std::string good = dir.path() + "Good/Brevan/";
    struct Case {
        std::string typed;
        bool taken;
        std::string saved;  // line 5 once saved
    };
    const Case cases[] = {
        {"abc/Brevan/", false, good},
        {"Brevan/", false, good},
        {"/", false, good},
        {"//", false, good},
        {" /srv/Brevan/", false, good},
        {"C:\\Brevan\\", false, good},
        {dir.path() + "Work/Brevan/", true, dir.path() + "Work/Brevan/"},
        {"", true, program + "/"},
    };
    for (const Case& c : cases) {
        SettingsModel settings;
        dir.write("Program/Settings.brevan", settingsFile("07", good));
        ASSERT_TRUE(settings.read(program));
        std::vector<Setting> heard;
        const Watch watch = settings.observe([&heard](Setting which) { heard.push_back(which); });
        EXPECT_EQ(settings.changeDataPath(c.typed), c.taken) << c.typed;
        settings.change(Setting::DataPath, c.typed);  // the general command holds to the rule too
        EXPECT_EQ(settings.values().dataPath, c.taken ? c.typed : good) << c.typed;
        EXPECT_EQ(heard.size(), c.taken ? 1u : 0u) << c.typed;
        ASSERT_EQ(settings.save(program), files::kOk);
        EXPECT_EQ(line(4), c.saved) << c.typed;
        SettingsModel next;
        ASSERT_TRUE(next.read(program));
        EXPECT_FALSE(next.refusedDataPath().has_value()) << "the next start refuses nothing: " << c.typed;
    }
}

// What the settings window edits and does not save is dropped: the settings
// go back to the file's at once (each change told), and the file is read
// again at the next use.
TEST_F(SettingsModelFile, EditsDroppedAreTheFilesAgainAndTheFileIsReadAtTheNextUse) {
    SettingsModel settings;
    dir.write("Program/Settings.brevan", settingsFile("07", "/srv/data/"));
    ASSERT_TRUE(settings.read(program));
    settings.change(Setting::EstimatorNumber, "42");
    settings.change(Setting::DataPath, "/srv/other/Brevan/");
    std::vector<Setting> heard;
    const Watch watch = settings.observe([&heard](Setting which) { heard.push_back(which); });

    settings.dropEdits();
    EXPECT_EQ(settings.values().estimatorNumber, "07");
    EXPECT_EQ(settings.values().dataPath, "/srv/data/");
    EXPECT_EQ(heard, (std::vector<Setting>{Setting::EstimatorNumber, Setting::DataPath}));

    // Read at the next use (as a command starts), once.
    dir.write("Program/Settings.brevan", settingsFile("08", "/srv/data/"));
    EXPECT_EQ(settings.values().estimatorNumber, "07") << "not read before the next use";
    settings.takeTyped();
    EXPECT_EQ(settings.values().estimatorNumber, "08") << "the file as it is at the next use";
    EXPECT_EQ(heard.back(), Setting::FileRead);
    dir.write("Program/Settings.brevan", settingsFile("09", "/srv/data/"));
    settings.takeTyped();
    EXPECT_EQ(settings.values().estimatorNumber, "08") << "read once: the use after it reads nothing";
}

// Where the settings are typed: it hands its typed boxes over before a read
// of the settings in force, and loads again after its edits were dropped.
struct Entry final : SettingsEntry {
    explicit Entry(SettingsModel& model) : model(model) {}
    void handOverTyped() override {
        ++handed;
        if (!typed.empty()) model.change(Setting::EstimatorNumber, typed);
        typed.clear();
        model.takeTyped();  // a read during the hand-over hands nothing over again
    }
    void loadAgain() override {
        ++loaded;
        (void)model.read(program);
    }
    SettingsModel& model;
    std::string program;
    std::string typed;
    int handed = 0, loaded = 0;
};

TEST_F(SettingsModelFile, ACommandsReadHasTheTypedEntryHandedOverFirst) {
    SettingsModel settings;
    dir.write("Program/Settings.brevan", settingsFile("07", "/srv/data/"));
    ASSERT_TRUE(settings.read(program));
    Entry entry(settings);
    entry.program = program;
    settings.setEntry(&entry);

    entry.typed = "09";
    EXPECT_EQ(settings.values().estimatorNumber, "07") << "as it stands";
    settings.takeTyped();
    EXPECT_EQ(settings.values().estimatorNumber, "09") << "as a command reads it";
    EXPECT_EQ(entry.handed, 1);

    settings.dropEdits();
    dir.write("Program/Settings.brevan", settingsFile("08", "/srv/data/"));
    settings.takeTyped();
    EXPECT_EQ(settings.values().estimatorNumber, "08");
    EXPECT_EQ(entry.loaded, 1) << "the window loaded again reads the file";
    EXPECT_EQ(entry.handed, 1);
}

}  // namespace
}  // namespace brevan
