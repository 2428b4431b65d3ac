#pragma once
// What changes at the border between the runtime and Qt: text (Windows-1252
// bytes inside, Unicode in the widgets), twips and pixels, fonts, colours,
// key codes and mouse buttons.
#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "platform/forms/types.h"

class QKeyEvent;

namespace brevan::qt {

// Windows-1252 bytes to Unicode and back. A character without a byte
// becomes "?". Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D pass through as the
// control characters of the same number, so every byte survives a round trip.
QString toQt(std::string_view bytes);
std::string fromQt(const QString& text);
// The byte of one character, or -1 when Windows-1252 has none.
int byteOf(QChar c);
// A path, a name of the file system or a message naming one, its carried
// components (platform/files/file_names.h) shown as the names they are; and
// the characters of a path box as its text (each component one byte a
// character where all fit, else carried).
QString pathToQt(std::string_view text);
std::string pathFromQt(const QString& text);
// The characters of a text that Windows-1252 has no byte for.
std::u32string outsideLetters(const QString& text);

// Line breaks: "\r\n" and a lone "\r" become "\n" for the widgets; "\n"
// becomes "\r\n" coming back from a multi-line box.
QString linesToQt(std::string_view bytes);
std::string linesFromQt(const QString& text);

// Twips to pixels: 15 twips a pixel at 96 dots per inch, scaled by the
// screen's logical dpi.
int toPixels(int twips, double dpi);
int toTwips(int pixels, double dpi);
double logicalDpi();
// The same at the screen's logical dpi: a length of the runtime in pixels,
// and a widget's position in twips (as mouse events report it).
int px(int twips);
double tw(double pixels);

// "MS Sans Serif" is the default sans font; "MS Gothic" and "@MS Gothic"
// the system's fixed-pitch font (the reports line up by columns).
QFont toQtFont(const forms::Font& f);
QColor toQtColor(forms::Color c);

// The key code the windows see in KeyDown/KeyUp (Return and the keypad's
// Enter are both 13), the shift state, and the character KeyPress passes
// (0 for a key without one; Ctrl+Enter passes a line feed, 10).
int keyCodeOf(const QKeyEvent& e);
int shiftOf(const QKeyEvent& e);
int keyAsciiOf(const QKeyEvent& e);

// The shift state of modifier keys, and the mouse buttons as the mouse
// events pass them (one button, or the buttons held).
int shiftOf(Qt::KeyboardModifiers m);
int buttonOf(Qt::MouseButton b);
int buttonsOf(Qt::MouseButtons b);

}  // namespace brevan::qt
