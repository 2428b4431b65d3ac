/*
 * Converts names between the one-byte program text and UTF-8 file-system names, one '/'-separated
 * component at a time. characterOf and byteOf translate single characters, and decodeUtf8 and
 * appendUtf8 do the strict UTF-8 work. isCarried decides for each component whether it stays UTF-8
 * or is one byte a character, so a path may mix both kinds. ASCII text leaves every conversion
 * unchanged.
 */
#include "platform/files/file_names.h"

#include <algorithm>
#include <cstdint>

namespace brevan::files {

namespace {

// The characters of the bytes 0x80..0x9F; the five bytes without one stand
// for the control character of their own number.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up are the character of their own number; only 0x80..0x9F go
// through the table.
char32_t characterOf(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b; }

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Encodes by code-point range: 0xE9 is below 0x800, so it becomes 0xC3 (0xC0 | 0xE9 >> 6) followed
// by 0xA9 (0x80 | its low six bits).
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Text as UTF-8, appended to out; false when it is not UTF-8 (out is then
// left with part of it).
bool decodeUtf8(std::string_view text, std::u32string& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int more = 0;
        char32_t c = 0;
        // The two-byte range starts at 0xC2 because 0xC0 and 0xC1 can only begin overlong forms,
        // and lead bytes past 0xF4 would pass 0x10FFFF.
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        // Fails before the loop would read past the end: with size 2, i 1 and more 1, i + more
        // equals size.
        if (i + static_cast<std::size_t>(more) >= text.size() && more > 0) return false;
        for (int k = 1; k <= more; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            // Each continuation byte must have the form 10xxxxxx; its six low bits are shifted
            // onto the value.
            if ((n & 0xC0) != 0x80) return false;
            c = (c << 6) | (n & 0x3F);
        }
        // overlong forms, surrogates and characters past the last are no UTF-8
        if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        out += c;
        i += 1 + static_cast<std::size_t>(more);
    }
    return true;
}

bool allHaveBytes(std::u32string_view characters) {
    return std::all_of(characters.begin(), characters.end(), [](char32_t c) { return byteOf(c) >= 0; });
}

// Calls part(component) for each component of a path (of bytes or of
// characters) and between() between two of them.
template <typename View, typename Part, typename Between>
void eachComponent(View path, Part&& part, Between&& between) {
    // An empty path still gives one empty component, and a leading, trailing or doubled '/' gives
    // empty ones, so between() runs once per '/' and every separator is kept.
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find(typename View::value_type('/'), start);
        if (end == View::npos) end = path.size();
        part(path.substr(start, end - start));
        if (end == path.size()) break;
        between();
        start = end + 1;
    }
}

// One component of the program's text in UTF-8, appended.
void appendSystemName(std::string& out, std::string_view component) {
    // A carried component is already spelled as on disk, so it is copied; any other non-ASCII
    // component is widened byte by byte.
    if (isAscii(component) || isCarried(component)) {
        out.append(component);
        return;
    }
    for (char ch : component) appendUtf8(out, characterOf(static_cast<unsigned char>(ch)));
}

}  // namespace

int byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // Only table entries give a byte outside 0x00..0x7F and 0xA0..0xFF; a match at index i is byte
    // 0x80 + i.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

std::string utf8Of(char32_t character) {
    std::string out;
    appendUtf8(out, character);
    return out;
}

bool isCarried(std::string_view component) {
    // A component that fails to decode, or whose characters all have a byte, is one byte a
    // character.
    if (isAscii(component)) return false;
    std::u32string characters;
    return decodeUtf8(component, characters) && !allHaveBytes(characters);
}

bool holdsCarried(std::string_view path) {
    if (isAscii(path)) return false;
    bool carried = false;
    eachComponent(
        path, [&](std::string_view part) { carried = carried || isCarried(part); }, [] {});
    return carried;
}

std::string systemName(std::string_view text) {
    if (isAscii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    eachComponent(
        text, [&](std::string_view part) { appendSystemName(out, part); }, [&] { out += '/'; });
    return out;
}

std::string programName(std::string_view name) {
    if (isAscii(name)) return std::string(name);
    std::string out;
    out.reserve(name.size());
    eachComponent(
        name,
        [&](std::string_view part) {
            std::u32string characters;
            // A name that is not UTF-8 (written one byte a character) and a carried name both keep
            // their bytes unchanged.
            if (!decodeUtf8(part, characters) || !allHaveBytes(characters)) {
                out.append(part);  // not UTF-8, or carried
                return;
            }
            for (char32_t c : characters) out += static_cast<char>(byteOf(c));
        },
        [&] { out += '/'; });
    return out;
}

std::u32string charactersOf(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    eachComponent(
        text,
        [&](std::string_view part) {
            // decodeUtf8 cannot fail here: isCarried has already decoded the same component.
            if (isCarried(part))
                decodeUtf8(part, out);
            else
                for (char ch : part) out += characterOf(static_cast<unsigned char>(ch));
        },
        [&] { out += U'/'; });
    return out;
}

std::string textOf(std::u32string_view characters) {
    std::string out;
    out.reserve(characters.size());
    eachComponent(
        characters,
        [&](std::u32string_view part) {
            // One character without a byte puts the whole component in UTF-8, including the
            // characters that do have one.
            const bool carried = !allHaveBytes(part);
            for (char32_t c : part)
                if (carried)
                    appendUtf8(out, c);
                else
                    out += static_cast<char>(byteOf(c));
        },
        [&] { out += '/'; });
    return out;
}

std::string pathFromLine(std::string_view line) {
    // A line that is not valid UTF-8 is returned as read; a valid one goes through textOf, so
    // components whose characters all have a byte become one byte a character again.
    if (isAscii(line)) return std::string(line);
    std::u32string characters;
    if (!decodeUtf8(line, characters)) return std::string(line);
    return textOf(characters);
}

// Only a path holding a carried component is written in UTF-8, and then the whole line, which
// pathFromLine reads back.
std::string lineOfPath(std::string_view path) { return holdsCarried(path) ? systemName(path) : std::string(path); }

}  // namespace brevan::files
