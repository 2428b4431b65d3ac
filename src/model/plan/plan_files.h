#pragma once
// The plan window's own files and arithmetic, apart from the window: the
// plan browser's remembered folders ("Plans/Path.brev"), the project's plan
// notes ("Plans/PlanNotes.brevan"), and the zoom and page numbers of the
// plan window's boxes.
#include <optional>
#include <string>

#include "platform/files/error_codes.h"

namespace brevan::plan {

// The browser's folders: the folder list's, then the file list's. A line
// the file does not have stays unset.
struct BrowserFolders {
    std::optional<std::string> folders;
    std::optional<std::string> files;
};

// Reads "Plans/Path.brev"; nullopt when the file cannot be opened.
std::optional<BrowserFolders> readBrowserFolders(const std::string& path);
// Writes the two lines, each ending in CR LF, replacing the file.
files::ErrorCode writeBrowserFolders(const std::string& path, const std::string& folders, const std::string& files);

// The notes as the box shows them: the file's lines joined by CR LF, without
// the line ending that closes the file, so notes saved and read again are
// the same text. A missing file gives no notes.
std::string readPlanNotes(const std::string& path);
// Writes the notes followed by CR LF, replacing the file.
files::ErrorCode writePlanNotes(const std::string& path, const std::string& notes);

// Makes the project's marked copy of a plan before it has marks: a copy of
// the plan's file, put in place only when no file of that name is there
// (another copy of the program may have made it, with marks, meanwhile).
// kOk also when target was there already.
files::ErrorCode copyPlanOnce(const std::string& source, const std::string& target);

// The viewer's zoom percent for a zoom level: 10 x level + 30.
int zoomPercent(double level);
// The zoom level of a typed zoom box: its leading number, 1 to 12.
double typedZoomLevel(const std::string& text);
// The page of a typed page box ("3/10" or "3"): its leading number, rounded.
int typedPage(const std::string& text);

}  // namespace brevan::plan
