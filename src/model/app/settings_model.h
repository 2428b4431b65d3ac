#pragma once
// The program's settings as a model object: the values every window reads,
// changed by typed commands at the moment the program takes an entry (Enter,
// leaving a box, Exit Settings, a click, the settings file read), and
// observed: whoever shows a setting hears which one changed. It holds the
// settings file "Settings.brevan" in the program folder: it reads it, and
// writes it when the settings are saved.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/observers.h"
#include "model/app/app_state.h"
#include "model/app/settings_file.h"
#include "platform/files/error_codes.h"

namespace brevan {

// A setting a command changes, or the file read.
enum class Setting {
    EstimatorNumber,
    EstimatorName,
    CompanyName,
    Telephone,
    DataPath,
    AutoUpdate,
    LineColor,  // the plan's default line colour, nine digits
    LineWidth,  // the plan's default line width
    Mode,       // the window mode stored: "1", "2" or ""
    Scale,      // the scale stored: "3", "4" or ""
    // The file read: every setting as it holds them, told after the settings
    // it changed. The stored window mode is applied again at each read.
    FileRead,
};

// Where the settings are typed (the settings window). A command that reads a
// setting first has what is typed there and not yet taken handed over, and
// after the window was closed unsaved, the next use loads it again, whose
// load reads the file.
class SettingsEntry {
public:
    virtual ~SettingsEntry() = default;
    virtual void handOverTyped() = 0;
    virtual void loadAgain() = 0;

protected:
    SettingsEntry() = default;
    SettingsEntry(const SettingsEntry&) = default;
    SettingsEntry& operator=(const SettingsEntry&) = default;
};

// Observed (observe): each observer hears which setting changed.
class SettingsModel : public Observed<Setting> {
public:
    SettingsModel();

    // The values as they stand, for whoever shows or changes them.
    AppSettings& values() { return values_; }
    const AppSettings& values() const { return values_; }
    // Before a command reads the values: what is typed and not taken is
    // handed over, and settings whose edits were dropped are read again (each
    // change told). The command then reads values().
    void takeTyped();

    // A text setting as it stands ("" for AutoUpdate and LineWidth, numbers).
    const std::string& text(Setting which) const;
    // A text setting taken; observers hear it when it changed. A data path
    // is taken as changeDataPath takes it.
    void change(Setting which, std::string text);
    // A data path taken: blank, or a full folder path that is not the root
    // alone (isAcceptedDataPath). Any other is refused (false): the data
    // path in force stays and nobody is told, so no path is held, used or
    // saved that the next read of the file would refuse.
    [[nodiscard]] bool changeDataPath(std::string path);
    // "AutoUpdate Reports" taken: 0, 1 or 2.
    void changeAutoUpdate(int value);
    // The default line width taken.
    void changeLineWidth(int width);

    // Reads "Settings.brevan" in the program folder (no final "/"): each
    // setting the file changes is told, then FileRead. A missing file, or one
    // that cannot be opened, changes nothing and tells nothing (false).
    bool read(const std::string& programFolder);
    // The lines of the last read, as the file gave them.
    const SettingsLines& lines() const { return lines_; }
    // The data path line of the last read when it was refused (not a full
    // folder path): the default data folder is used instead.
    const std::optional<std::string>& refusedDataPath() const { return refusedDataPath_; }
    // True while the data path is the program folder that a blank data path
    // line stands for: Exit Settings stores it so, as it was read.
    bool dataPathReadBlank() const { return dataPathReadBlank_; }

    // Writes "Settings.brevan" from the settings: a blank data path becomes
    // the program folder first (told); the program folder's own "Brevan/"
    // gets its data folders. Not kOk when the file could not be written.
    [[nodiscard]] files::ErrorCode save(const std::string& programFolder);
    std::string filePath(const std::string& programFolder) const;

    // The settings window closed unsaved: its edits are dropped (the settings
    // go back to the file's as last read or saved, each change told) and the
    // file is read again at the next use.
    void dropEdits();

    // The one place where settings are typed (nullptr: none).
    void setEntry(SettingsEntry* entry) { entry_ = entry; }

private:
    void takeAll(const AppSettings& from);
    AppSettings values_;
    AppSettings saved_;  // as last read or saved
    SettingsLines lines_;
    std::optional<std::string> refusedDataPath_;
    bool dataPathReadBlank_ = false;
    bool savedReadBlank_ = false;  // dataPathReadBlank_ as last read or saved
    bool readAtNextUse_ = false;
    bool handingOver_ = false;
    std::string programFolder_;
    SettingsEntry* entry_ = nullptr;
};

}  // namespace brevan
