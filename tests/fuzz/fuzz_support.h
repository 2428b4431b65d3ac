#pragma once
// What the fuzz targets share: a scratch folder that holds the program
// folder and the data folder, and the program's windows on the headless
// runtime with scripted services, so a loader runs as in the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/date_text.h"
#include "platform/forms/runtime.h"
#include "platform/services/scripted.h"

// A broken promise of a target names itself before the abort.
#define CHECK(condition)                                                         \
    do {                                                                         \
        if (!(condition)) {                                                      \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                        \
        }                                                                        \
    } while (false)

namespace brevan::fuzz {

// One scratch folder for the whole run, emptied before each input.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brevan-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

inline const std::string& scratch() {
    static const ScratchFolder folder;
    return folder.path;
}

inline void resetScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(scratch(), ec)) std::filesystem::remove_all(e.path(), ec);
    std::filesystem::create_directories(scratch() + "Program", ec);
    std::filesystem::create_directories(scratch() + "Data/Brevan/Projects", ec);
}

// Empties the data folder only: the program folder (its settings) and the
// home folder stay as the started program left them.
inline void resetDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(scratch() + "Data", ec);
    std::filesystem::create_directories(scratch() + "Data/Brevan/Projects", ec);
}

// Writes a file whole; its folder is made the first time it is missing (a
// write per input costs one open, write and close).
inline void writeFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) return;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// Splits an input into parts at each "\n--\n" (the first parts are files,
// in the order the target names them).
inline std::string_view nextPart(std::string_view& rest) {
    std::size_t cut = rest.find("\n--\n");
    std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 4);
    return part;
}

// The data folder and one project in the scratch folder.
struct Project {
    std::string dataPath = scratch() + "Data/Brevan/";
    std::string job = "07-2503001";
    std::string folder = dataPath + "Projects/" + job + "/";
};

// Each part of the input (parts are cut at "\n--\n") into the next file.
inline void writeParts(std::string_view& rest, std::initializer_list<std::string> files);

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A data folder's or a project's "Markups.brevan": twelve rates.
inline constexpr std::string_view kMarkups =
    ".1\r\n.07\r\n.15\r\n.2\r\n.08\r\n.1\r\n.05\r\n.06\r\n.07\r\n.01\r\n.02\r\n.03\r\n";

// The bytes of a text file saved with these lines: each line, then CR LF.
inline std::string fileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Whether a path made for a name read from a file stays a file of `folder`
// (which ends in a separator): nothing of the name climbs out or reaches
// into another folder.
inline bool directlyIn(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path.find_first_of("/\\", folder.size()) == std::string::npos;
}

// The program's services and a fresh forms runtime for one input. A Yes/No
// box answers No; nothing is printed or shown.
class Program {
public:
    explicit Program(const std::string& settingsDataPath) {
        ::setenv("HOME", (scratch() + "home").c_str(), 1);
        std::string lines =
            "07\r\nFuzz\r\nCo\r\n555\r\n" + settingsDataPath + "\r\n255000000\r\n2\r\n1\r\n 1 \r\n3\r\n";
        if (!std::filesystem::exists(scratch() + "Program/Settings.brevan"))
            writeFile(scratch() + "Program/Settings.brevan", lines);
        runtime = std::make_unique<forms::Runtime>();
    }
    ~Program() { runtime.reset(); }

    services::ScriptedMessageBoxes messages;
    services::ScriptedPrinter printer;
    services::ScriptedClipboard clipboard;
    services::FixedScreen screen{15360, 11520};
    services::ScriptedProgram programService;
    FixedClock clock{Date{2025, 3, 14}};
    services::Install install{
        services::Set{&messages, &printer, &clipboard, &screen, &programService, &clock, scratch() + "Program"}};
    std::unique_ptr<forms::Runtime> runtime;
};

inline void writeParts(std::string_view& rest, std::initializer_list<std::string> files) {
    for (const std::string& file : files) writeFile(file, nextPart(rest));
}

}  // namespace brevan::fuzz
