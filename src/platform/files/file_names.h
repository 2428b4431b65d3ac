#pragma once
// Names between the program's text and the file system. The program's text
// is one byte a character (Windows-1252), as its files have always held it;
// the file system's names are UTF-8, whatever the locale. The file layer
// converts a name as it hands it to the system and as it lists a folder, so
// a name typed, a name listed and the name on disk agree.
#include <string>
#include <string_view>

namespace brevan::files {

// What a listed name shows for each character the program's text cannot
// hold. A name with it is looked up only among the names listed (see
// resolvePath), so it never reaches another file.
inline constexpr char kStandIn = '?';

// A name (or a path) of the program's text as the file system spells it.
std::string systemName(std::string_view text);
// A name (or a path) on disk in the program's text: UTF-8 converted, a
// character without a byte shown as kStandIn; a name that is not UTF-8 (one
// written one byte a character) is taken with its bytes as they are. A path
// is converted component by component.
std::string programName(std::string_view name);

}  // namespace brevan::files
