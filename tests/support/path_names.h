#pragma once
// The path names the tests of path lines share.

namespace brevan::testing {

// Path names of every kind the program meets: letters outside its one-byte
// text (Greek, Polish, Japanese), letters inside it (German, the euro sign),
// as the program keeps them and as a UTF-8 line holds them (a hand edit, or
// the program's line of a name that does not fit).
struct PathName {
    const char* text;  // in the program
    const char* utf8;  // a UTF-8 line
    bool fits;         // written one byte a character
};
inline const PathName kPathNames[] = {
    {"/p/\xCE\xA9 Wall", "/p/\xCE\xA9 Wall", false},
    {"/p/\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "/p/\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", false},
    {"/p/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.pdf", "/p/\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.pdf", false},
    {"/B\xFCro/\xCE\x9A\xCE\xAC\xCF\x84\xCE\xBF\xCF\x88\xCE\xB7 \xE5\xB9\xB3\xE9\x9D\xA2.pdf",
     "/B\xC3\xBCro/\xCE\x9A\xCE\xAC\xCF\x84\xCE\xBF\xCF\x88\xCE\xB7 \xE5\xB9\xB3\xE9\x9D\xA2.pdf", false},
    {"/p/Grundri\xDF K\xFC"
     "che.pdf",
     "/p/Grundri\xC3\x9F K\xC3\xBC"
     "che.pdf",
     true},
    {"/p/Plan \x80.pdf", "/p/Plan \xE2\x82\xAC.pdf", true},
    {"/home/B\xFCro Daten/", "/home/B\xC3\xBCro Daten/", true},
};

}  // namespace brevan::testing
