#include "model/pricing/markups.h"

#include <sys/stat.h>
#include <time.h>

#include <optional>

#include "common/data_paths.h"
#include "platform/files/paths.h"
#include "platform/files/text_file.h"

namespace brevan::pricing {

using files::TextFile;

namespace {

MarkupsFileState fileState(const std::string& path) {
    MarkupsFileState state;
    struct stat st {};
    bool exists = false;
    state.path = files::resolvePath(path, &st, &exists);
    if (!exists || !S_ISREG(st.st_mode)) return state;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modified = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
    state.changed = st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec;
    // The file systems' clocks tick coarsely: a file written lately could be
    // written again with the same times and size.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    state.settled = st.st_mtim.tv_sec + 1 < now.tv_sec;
    return state;
}

std::optional<std::string> projectMarkups(const std::optional<ProjectFolder>& project) {
    if (!project) return std::nullopt;
    return project->path + "/Markups.brevan";
}
}  // namespace

std::string markupsPath(std::string_view dataPath, const std::optional<ProjectFolder>& folder) {
    std::optional<std::string> project = projectMarkups(folder);
    return project ? *project : dataFile(dataPath, "Markups.brevan");
}

MarkupsFileState markupsFileState(std::string_view dataPath, const std::optional<ProjectFolder>& folder) {
    std::optional<std::string> project = projectMarkups(folder);
    MarkupsFileState state;
    if (project) state = fileState(*project);
    return state.size >= 0 ? state : fileState(dataFile(dataPath, "Markups.brevan"));
}

namespace {

// The twelve rates from a markups file open for input.
void markupsOf(TextFile& f, Markups& markups) {
    // A line past the end repeats the last one read: its text, not a copy.
    SharedText last;
    std::string line;
    for (SharedText& markup : markups) {
        if (f.readLine(line) == files::kOk) last = SharedText(std::move(line));
        markup = last;
    }
}

}  // namespace

bool loadMarkups(std::string_view dataPath, const std::optional<ProjectFolder>& folder, Markups& markups,
                 MarkupsFileState* read) {
    TextFile f;
    MarkupsFileState state;
    std::optional<std::string> project = projectMarkups(folder);
    // (The state is taken before the read: a change made meanwhile is seen
    // as one since.)
    if (project) state = fileState(*project);
    if (!project || f.open(*project, TextFile::Mode::Input) != files::kOk) {
        const std::string data = dataFile(dataPath, "Markups.brevan");
        state = fileState(data);
        if (f.open(data, TextFile::Mode::Input) != files::kOk) return false;
    }
    markupsOf(f, markups);
    if (read) *read = std::move(state);
    return true;
}

void parseMarkups(std::string_view bytes, Markups& markups) {
    TextFile f;
    (void)f.openBytes(bytes);
    markupsOf(f, markups);
}

files::ErrorCode saveMarkups(std::string_view dataPath, const std::optional<ProjectFolder>& project,
                             const Markups& markups) {
    TextFile f;
    if (files::ErrorCode rc = f.open(markupsPath(dataPath, project), TextFile::Mode::Output)) return rc;
    for (const SharedText& markup : markups) f.writeLine(markup);
    return f.close();
}

}  // namespace brevan::pricing
