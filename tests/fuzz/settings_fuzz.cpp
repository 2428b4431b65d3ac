// "Settings.brevan" as the program reads it at start-up, then saved back.
// The loader and the data path rule run over the bytes as they are; the
// windows then start from the same values with the data path moved into the
// scratch folder, since the start-up makes the data folders it names.
#include "common/text.h"
#include "fuzz_program.h"
#include "model/app/data_folder.h"
#include "model/app/settings_file.h"
#include "platform/files/paths.h"
#include "windows/app/main_window.h"
#include "windows/app/settings_window.h"

namespace {

// A path the file names, made one inside the scratch folder: an absolute
// path goes under "Root/" there, with no ".." left to climb out; a relative
// or blank one stays as it is (the loader refuses the one and reads the
// other as the program folder).
std::string confined(const std::string& stored) {
    std::string path = brevan::files::nativeSeparators(stored);
    if (path.empty() || path.front() != '/') return stored;
    std::string out = brevan::fuzz::scratch() + "Root";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        out += part == ".." ? std::string("up") : part;
        if (end < path.size()) out += '/';
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::Program& program = fuzz::startedProgram();
    fuzz::resetScratch();
    const std::string file = fuzz::scratch() + "Program/Settings.brevan";
    fuzz::writeFile(file, fuzz::asText(data, size));
    const std::optional<SettingsLines> lines = readSettingsFile(file);
    CHECK(lines);
    if (const std::optional<std::string> path = storedDataFolderPath(lines->dataPath); path && !isBlank(*path)) {
        // A folder path from the root, never the root itself.
        CHECK(path->front() == '/' && path->back() == '/' && path->find_first_not_of('/') != std::string::npos);
        CHECK(storedDataFolderPath(*path) == path);
    }

    std::string confinedFile;
    for (const std::string* line :
         {&lines->estimatorNumber, &lines->estimatorName, &lines->companyName, &lines->telephone, &lines->dataPath,
          &lines->lineColor, &lines->lineWidth, &lines->mode, &lines->autoUpdate, &lines->scale})
        confinedFile += (line == &lines->dataPath ? confined(*line) : *line) + "\r\n";
    fuzz::writeFile(file, confinedFile);
    program.runtime->input([] {
        Settings& settings = forms::form<Settings>();
        settings.LoadSettings();
        (void)settings.SaveSettings();
        settings.LoadSettings();
    });
    return 0;
}
