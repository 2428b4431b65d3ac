/*
 * Maps one byte to the key code and shift state that type it: letters, digits and a few control
 * bytes directly, punctuation by its position in two strings that share one code table, anything
 * else to {0, 0}.
 */
#include "platform/forms/keys.h"

#include <cstring>

namespace brevan::forms::keys {

Stroke strokeFor(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z') return {ch - 32, 0};
    if (ch >= 'A' && ch <= 'Z') return {ch, ShiftMask};
    if (ch >= '0' && ch <= '9') return {ch, 0};
    switch (ch) {
        case '\r':
            return {Return, 0};
        case '\b':
            return {Back, 0};
        case '\t':
            return {Tab, 0};
        case 27:
            return {Escape, 0};
        case ' ':
            return {Space, 0};
    }
    static const char* plain = ";=,-./`[\\]'";
    static const char* shifted = ":+<_>?~{|}\"";
    static const int codes[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    // Zero is left out because strchr also finds a string's terminator, whose index 11 lies past
    // the end of codes.
    if (ch != 0) {
        if (const char* p = std::strchr(plain, ch)) return {codes[p - plain], 0};
        if (const char* p = std::strchr(shifted, ch)) return {codes[p - shifted], ShiftMask};
        static const char* digitsShifted = ")!@#$%^&*(";
        if (const char* p = std::strchr(digitsShifted, ch))
            return {'0' + static_cast<int>(p - digitsShifted), ShiftMask};
    }
    return {0, 0};
}

}  // namespace brevan::forms::keys
