#pragma once
#include "platform/forms/types.h"

// Key codes of KeyDown and KeyUp (KeyPress passes the character's byte).
namespace brevan::forms::keys {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;  // Return and the keypad's Enter
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Numpad0 = 96;  // .. Numpad9 = 105
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;  // .. F12 = 123

// The key code and shift state that type a character on a US keyboard.
struct Stroke {
    int keyCode;
    int shift;
};
Stroke strokeFor(unsigned char ch);
}  // namespace brevan::forms::keys
