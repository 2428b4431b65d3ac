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

// The data path line of the settings file as the program takes it: as
// stored, "\\" read as "/", with a final "/" added where it is missing.
// Nothing when it is not a full path from the root of the file system, is
// the root alone, or holds a control character: such a line would put the
// data folders in the working folder, at the root or under a garbled name.
// A blank line is the caller's (it stays blank here).
std::optional<std::string> storedDataFolderPath(std::string_view stored);
// Whether a data path typed may become the data path: blank (the program
// folder stands for it), or a path storedDataFolderPath takes, so that a
// path taken is one the next read of the settings file takes too.
bool isAcceptedDataPath(std::string_view typed);

// Tries to create every folder of a path before its last "/".
void createFolderChain(const std::string& path);
// Tries to create a data folder and its "Projects", "Systems" and "Plans".
void createDataFolders(const std::string& dataPath);

}  // namespace brevan
