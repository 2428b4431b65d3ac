#pragma once
// Where the estimating data lives. Every data path is the data folder (which
// ends in a separator) followed by a relative path; a project's folder is
// the data folder's "Projects/" followed by the project identifier.
#include <optional>
#include <string>
#include <string_view>

namespace brevan {

// dataPath + relative, as one path.
std::string dataFile(std::string_view dataPath, std::string_view relative);

// A name that may become one path component: not empty, not "." or "..",
// without "/", "\\" or control characters. Names typed or read from files
// (project identifiers, room, area, system, material and item names) go
// into paths only when they pass.
bool isSafeName(std::string_view name);

// dataPath + "Projects/" + jobId; nothing for an identifier that is empty or
// not a safe name (it would name a folder outside "Projects").
std::optional<std::string> projectFolder(std::string_view dataPath, std::string_view jobId);

// A project's folder, "<data>/Projects/<id>" as projectFolder gives it: the
// paths of the project's files are made from it and need the data folder and
// the identifier no more.
struct ProjectFolder {
    std::string path;
};
// Nothing for an identifier that is empty or cannot stand in a path.
std::optional<ProjectFolder> projectFolderOf(std::string_view dataPath, std::string_view jobId);

// The name of a plan's marked copy, "<plan>-Marked.pdf", from the plan's
// path or name: every trailing ".PDF" in any letter case comes off, then
// every trailing "-Marked" (in that case), then one ".PDF" more, so a copy
// of a copy and a plan of two extensions keep the plan's name ("A.PDF.pdf",
// "A-Marked-Marked.pdf" give "A-Marked.pdf"; "A-marked.pdf" is a plan of its
// own). "" when nothing of the name is left. Whatever writes, records or
// looks for a marked copy names it so.
std::string markedCopyName(std::string_view plan);
// A file name is spelled as a marked copy: it ends in "-Marked" (in that
// case) and ".pdf" (in any case).
bool isMarkedCopyName(std::string_view name);

// The folders every project has, in the order they are created.
inline constexpr std::string_view kProjectSubfolders[] = {"Systems", "Rooms", "ATOs", "Plans", "PM"};

// A project identifier: the two-digit estimator number, "-", two digits each
// of year and month and a three-digit sequence, e.g. "07-2612012".
inline constexpr std::size_t kJobIdLength = 10;

// The sequence number as text: at least three digits (2 gives "002";
// 1000 stays "1000").
std::string sequenceText(long long sequence);

// "<estimator>-<yymm><sequence>"
std::string makeJobId(std::string_view estimatorNumber, std::string_view yearMonth, long long sequence);

}  // namespace brevan
