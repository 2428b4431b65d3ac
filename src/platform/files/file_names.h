#pragma once
// Names between the program's text and the file system. The program's text
// is one byte a character (Windows-1252), as its files have always held it;
// the file system's names are UTF-8, whatever the locale. The file layer
// converts a name as it hands it to the system and as it lists a folder, so
// a name typed, a name listed and the name on disk agree.
#include <string>
#include <string_view>

namespace brevan::files {

// A name the program reads: the stand-in of a character it cannot show
// ("?"). The file layer never makes one of a name on disk: such a name is
// carried (below). A name holding it is looked up only among the names
// listed (see resolvePath), so it never reaches another file.
inline constexpr char kStandIn = '?';

// A name on disk holding a character the one-byte text has no byte for
// ("平面図.pdf", "Κάτοψη") is carried in the program's text as its name on
// disk spells it, in UTF-8, so that it opens, is shown and is stored as it
// is. Carried so is one component of a path (the text between two "/"):
// each of a path's components is either one byte a character or carried.
// A component is carried when it is valid UTF-8 holding such a character;
// every other component is one byte a character. (One-byte text that reads
// as such UTF-8 takes letters together that no name holds: "Ä€".)
bool isCarried(std::string_view component);
// The path (or text) holds a carried component.
bool holdsCarried(std::string_view path);

// A name (or a path) of the program's text as the file system spells it:
// each component converted to UTF-8, a carried one as it is.
std::string systemName(std::string_view text);
// A name (or a path) on disk in the program's text, component by
// component: a UTF-8 name whose characters all have a byte in them; one
// with a character that has none carried; a name that is not UTF-8 (one
// written one byte a character) with its bytes as they are.
std::string programName(std::string_view name);

// The characters of the program's text, a carried component decoded: what
// a box or a message shows of a path.
std::u32string charactersOf(std::string_view text);
// Characters as the program's text: each component one byte a character
// when every character of it has a byte, else carried. What a path box
// keeps of what is typed or pasted.
std::string textOf(std::u32string_view characters);
// The byte of one character in the one-byte text, or -1 when it has none.
int byteOf(char32_t character);
// A character in UTF-8.
std::string utf8Of(char32_t character);

// A path line of a file (the data path, a plan's location, the browser's
// folders) as read: a line that is valid UTF-8 holding a character outside
// ASCII (written so by hand, or by the program for a carried path) reads as
// UTF-8; any other line one byte a character.
std::string pathFromLine(std::string_view line);
// A path as its line is written: one byte a character when every character
// has a byte, else the whole line in UTF-8.
std::string lineOfPath(std::string_view path);

}  // namespace brevan::files
