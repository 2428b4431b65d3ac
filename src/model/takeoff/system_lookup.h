#pragma once
// How the takeoff windows find systems: their own copy of the catalogue's
// system-name list "Descriptions.brevan" (read as fields, so a comma
// splits an entry), the first-use copy of a library system file into the
// project, and the head of a system file (its takeoff units and colour).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/colour.h"
#include "model/takeoff/takeoff_files.h"

namespace brevan::takeoff {

// "<data>/Descriptions.brevan"
std::string descriptionsPath(std::string_view dataPath);

// The system names, one per field of the file, in file order. The caller
// decides what a missing file (missing()), another failure to open, or a
// failed read (readCode) means for its list.
ListLoad readDescriptions(std::string_view dataPath);
// This copy's one change to the names, applied to the list on disk. A
// list that is empty or whose first entry is blank is not written (an
// empty list never empties the file): kOk.
files::ListUpdate changeDescriptions(std::string_view dataPath, const std::vector<std::string>& base,
                                     const std::vector<std::string>& mine);

// The first entry equal to name, exactly / without regard to case.
std::optional<std::size_t> findName(const std::vector<std::string>& names, std::string_view name);
std::optional<std::size_t> findNameIgnoringCase(const std::vector<std::string>& names, std::string_view name);
// Moves entry `index` to the top, the others keeping their order.
void moveToTop(std::vector<std::string>& names, std::size_t index);

// Copies the library's system file into the project, line by line and
// unchanged. Codes: of the library copy's open (53 when the library has
// no such system), of the project copy's open (76 when the project has no
// "Systems" folder), a failed write; 52 for a name or identifier that
// cannot stand in a path. Nothing is written unless the copy is whole.
// The library is the data folder's, the project copy goes into `project`.
[[nodiscard]] ErrorCode importSystem(std::string_view dataPath, const ProjectFolder& project, std::string_view name);

// Lines 1-4 of a system file, each read as a field.
struct SystemHead {
    std::string name;
    std::string units;
    std::string unitPrice;
    std::string lineColor;
};

struct SystemLoad {
    std::optional<SystemHead> head;  // none when the project copy could not be read
    bool imported = false;           // the project copy was made from the library's now
    ErrorCode code = files::kOk;     // the last failed step
};
// The system of the takeoff windows: the project's copy, made from the
// library's first when the project has none yet (a project copy that
// exists is never replaced).
SystemLoad loadTakeoffSystem(std::string_view dataPath, const ProjectFolder& project, std::string_view name);
// The head of a system file; none when it cannot be opened.
std::optional<SystemHead> readSystemHead(const std::string& path, ErrorCode* code = nullptr);
// The same from a system file's bytes in memory.
std::optional<SystemHead> parseSystemHead(std::string_view bytes, ErrorCode* code = nullptr);

// The colour of new measurement lines for a system's colour text: the text
// when it is exactly nine characters long, else the default line colour.
std::string takeoffLineColor(std::string_view systemColour, std::string_view defaultColour);
// The pen colour of a colour text: red characters 1-3, green 4-6, blue
// 7-9, each a whole number (above 255 held at 255). None when a part is
// not a number or is negative: the viewer then keeps its colours.
std::optional<Rgb> penColour(std::string_view colourText);

}  // namespace brevan::takeoff
