#pragma once
// The data folder: where it is by default, how a typed path becomes one, and
// the folders it needs.
#include <string>

namespace brevan {

// The user's home folder + "/Brevan/".
std::string defaultDataPath();

// A typed data path made a data folder path: it ends in "/" and in a folder
// named "Brevan/" (in any case; one is added otherwise). With shortGuard,
// as Enter and "Exit Settings" take it, a path of up to two characters gets
// no "/" and one shorter than seven no "Brevan/"; as leaving the box takes
// it, every path gets both. A blank path stays as it is.
std::string dataFolderPath(std::string path, bool shortGuard);

// Tries to create every folder of a path before its last "/".
void createFolderChain(const std::string& path);
// Tries to create a data folder and its "Projects", "Systems" and "Plans".
void createDataFolders(const std::string& dataPath);

}  // namespace brevan
