#pragma once
// The data folder: where it is by default, how a typed path becomes one, and
// the folders it needs.
#include <optional>
#include <string>
#include <string_view>

namespace brevan {

// The user's home folder + "/Brevan/".
std::string defaultDataPath();

// A typed data path made a data folder path: it ends in "/" and in a folder
// named "Brevan/" (in any case; one is added otherwise). With shortGuard,
// as Enter and "Exit Settings" take it, a path of up to two characters gets
// no "/" and one shorter than seven no "Brevan/"; as leaving the box takes
// it, every path gets both. A blank path stays as it is.
std::string dataFolderPath(std::string path, bool shortGuard);

// The data path line of the settings file made a data folder path as a path
// typed in the settings window is when the box is left: "\\" read as "/",
// then a final "/" and "Brevan/" added where missing (dataFolderPath without
// the short guard). Nothing when the result is not a full path from the root
// of the file system or holds a control character: such a line would put
// the data folders in the working folder or under a garbled name. A blank
// line is the caller's (it stays blank here).
std::optional<std::string> storedDataFolderPath(std::string_view stored);

// Tries to create every folder of a path before its last "/".
void createFolderChain(const std::string& path);
// Tries to create a data folder and its "Projects", "Systems" and "Plans".
void createDataFolders(const std::string& dataPath);

}  // namespace brevan
