/*
 * Holds the settings values, a copy as last read or saved, and the raw lines of the last read, and
 * tells observers which setting changed. read turns the settings file into a candidate copy,
 * checks each value and applies it through takeAll, so only real changes are told, and then tells
 * FileRead. save writes the values and makes them the saved copy. dropEdits puts the saved copy
 * back and sets readAtNextUse_, so the next takeTyped has the entry load again or reads the file.
 */
#include "model/app/settings_model.h"

#include <algorithm>
#include <type_traits>

#include "common/numbers.h"
#include "common/text.h"
#include "model/app/data_folder.h"

namespace brevan {

namespace {
// The text of a setting in the values (const or not); none for the numbers.
template <class Values>
auto* textOf(Values& values, Setting which) {
    using Text = std::conditional_t<std::is_const_v<Values>, const std::string, std::string>;
    // A typed null gives the auto* return one pointer type across all cases; AutoUpdate, LineWidth
    // and FileRead yield it, so callers must check for null.
    Text* none = nullptr;
    switch (which) {
        case Setting::EstimatorNumber:
            return &values.estimatorNumber;
        case Setting::EstimatorName:
            return &values.estimatorName;
        case Setting::CompanyName:
            return &values.companyName;
        case Setting::Telephone:
            return &values.telephone;
        case Setting::DataPath:
            return &values.dataPath;
        case Setting::LineColor:
            return &values.lineColor;
        case Setting::Mode:
            return &values.mode;
        case Setting::Scale:
            return &values.scale;
        case Setting::AutoUpdate:
        case Setting::LineWidth:
        case Setting::FileRead:
            break;
    }
    return none;
}

// The text settings takeAll copies; DataPath is among them and so passes the same check as
// changeDataPath.
constexpr Setting kTexts[] = {
    Setting::EstimatorNumber, Setting::EstimatorName, Setting::CompanyName, Setting::Telephone,
    Setting::DataPath,        Setting::LineColor,     Setting::Mode,        Setting::Scale};

// "1" or "2" (or "3" or "4"), else none of the two.
std::string oneOf(const std::string& line, const char* first, const char* second) {
    return line == first || line == second ? line : std::string();
}
}  // namespace

SettingsModel::SettingsModel() {
    values_.dataPath = defaultDataPath();
    saved_ = values_;
}

void SettingsModel::takeTyped() {
    // A call made while a hand-over is under way returns at once, so only the outermost call hands
    // over.
    if (handingOver_) return;
    handingOver_ = true;
    if (entry_) {
        if (readAtNextUse_) {
            entry_->loadAgain();
        } else {
            entry_->handOverTyped();
        }
    }
    // If the entry's reload already ran read, read has cleared readAtNextUse_ and this is skipped;
    // otherwise the file is read here.
    if (readAtNextUse_) read(programFolder_);  // no window loaded it: read here
    handingOver_ = false;
}

const std::string& SettingsModel::text(Setting which) const {
    static const std::string none;
    const std::string* held = textOf(values_, which);
    return held ? *held : none;
}

void SettingsModel::change(Setting which, std::string text) {
    if (which == Setting::DataPath) {
        (void)changeDataPath(std::move(text));
        return;
    }
    std::string* held = textOf(values_, which);
    // A null field (a number setting) or unchanged text changes nothing and tells no one.
    if (!held || *held == text) return;
    *held = std::move(text);
    tell(which);
}

bool SettingsModel::changeDataPath(std::string path) {
    if (!isAcceptedDataPath(path)) return false;
    if (values_.dataPath == path) return true;
    values_.dataPath = std::move(path);
    dataPathReadBlank_ = false;
    tell(Setting::DataPath);
    return true;
}

void SettingsModel::changeAutoUpdate(int value) {
    if (values_.autoUpdate == value) return;
    values_.autoUpdate = value;
    tell(Setting::AutoUpdate);
}

void SettingsModel::changeLineWidth(int width) {
    if (values_.lineWidth == width) return;
    values_.lineWidth = width;
    tell(Setting::LineWidth);
}

void SettingsModel::takeAll(const AppSettings& from) {
    // change(DataPath) clears dataPathReadBlank_ when the path changes; saving and restoring it
    // keeps the flag that read set just before.
    const bool blank = dataPathReadBlank_;
    for (Setting which : kTexts) change(which, *textOf(from, which));
    dataPathReadBlank_ = blank;
    changeAutoUpdate(from.autoUpdate);
    changeLineWidth(from.lineWidth);
}

std::string SettingsModel::filePath(const std::string& programFolder) const {
    return programFolder + "/Settings.brevan";
}

bool SettingsModel::read(const std::string& programFolder) {
    programFolder_ = programFolder;
    readAtNextUse_ = false;
    // programFolder_ and readAtNextUse_ are set even when the file is missing, so takeTyped does
    // not retry the read.
    const std::optional<SettingsLines> file = readSettingsFile(filePath(programFolder));
    if (!file) return false;
    lines_ = *file;

    AppSettings next = values_;
    next.estimatorNumber = file->estimatorNumber;
    next.estimatorName = file->estimatorName;
    next.companyName = file->companyName;
    next.telephone = file->telephone;
    // The data path is taken as stored; a blank one stands for the program
    // folder (where the saver puts it), and one that is no full folder path
    // for the default data folder.
    refusedDataPath_.reset();
    dataPathReadBlank_ = isBlank(file->dataPath);
    if (dataPathReadBlank_) {
        next.dataPath = programFolder + "/";
    } else if (std::optional<std::string> path = storedDataFolderPath(file->dataPath)) {
        next.dataPath = *path;
    } else {
        refusedDataPath_ = file->dataPath;
        next.dataPath = defaultDataPath();
    }
    // A colour line that is not nine characters becomes "255000000"; an unreadable width, or a
    // report option that is unreadable or outside 0 to 2, keeps the value in force.
    next.lineColor = file->lineColor.size() == 9 ? file->lineColor : "255000000";
    if (std::optional<long long> width = wholeNumberOf(file->lineWidth)) next.lineWidth = clampToInt(*width);
    next.mode = oneOf(file->mode, "1", "2");
    if (std::optional<long long> v = wholeNumberOf(file->autoUpdate); v && *v >= 0 && *v <= 2)
        next.autoUpdate = static_cast<int>(*v);
    next.scale = oneOf(file->scale, "3", "4");

    takeAll(next);
    saved_ = values_;
    savedReadBlank_ = dataPathReadBlank_;
    tell(Setting::FileRead);
    return true;
}

files::ErrorCode SettingsModel::save(const std::string& programFolder) {
    programFolder_ = programFolder;
    if (values_.dataPath == programFolder + "/Brevan/") createDataFolders(values_.dataPath);
    // A blank data path is stored as the program folder with a final "/", the same value read
    // gives for a blank line.
    if (isBlank(values_.dataPath)) change(Setting::DataPath, programFolder + "/");
    SettingsLines lines;
    lines.estimatorNumber = values_.estimatorNumber;
    lines.estimatorName = values_.estimatorName;
    lines.companyName = values_.companyName;
    lines.telephone = values_.telephone;
    lines.dataPath = values_.dataPath;
    lines.lineColor = values_.lineColor;
    lines.lineWidth = std::to_string(values_.lineWidth);
    // The mode and scale lines are always written, empty when no option of
    // their group is selected, so the lines after them keep their places.
    lines.mode = values_.mode;
    lines.scale = values_.scale;
    const files::ErrorCode rc = writeSettingsFile(filePath(programFolder), lines, values_.autoUpdate);
    if (rc == files::kOk) {
        // What is stored is the file's now: a path read blank is stored whole.
        saved_ = values_;
        dataPathReadBlank_ = savedReadBlank_ = false;
        readAtNextUse_ = false;
    }
    return rc;
}

void SettingsModel::dropEdits() {
    takeAll(saved_);
    // The flag is set from the saved copy after takeAll, because takeAll puts back the flag as it
    // stood before.
    dataPathReadBlank_ = savedReadBlank_;
    readAtNextUse_ = true;
}

}  // namespace brevan
