/*
 * Translates between the runtime's single-byte text and Qt's strings, between twips and pixels,
 * and from the runtime's fonts, colours and Qt's key and mouse events to what the other side uses.
 * Text goes byte by byte through kHigh, and byteOf is its inverse, so toQt then fromQt gives back
 * every byte; characters with no byte become '?'. Paths that carry characters beyond the bytes go
 * through the file-name helpers instead. Pixel sizes follow the primary screen's logical
 * resolution, read on each call.
 */
#include "platform/qt/convert.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <cmath>

#include "platform/files/file_names.h"

namespace brevan::qt {

namespace {
// Unicode of the bytes 0x80..0x9F; 0 marks the five bytes without a character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString toQt(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        // Bytes under 0x80, bytes from 0xA0 up and the table's zero slots keep their own value as
        // the code point; the rest take the table's character.
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80])
            out += QChar(kHigh[b - 0x80]);
        else
            out += QChar(static_cast<char16_t>(b));
    }
    return out;
}

int byteOf(QChar c) {
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // Inverse of the table: a slot holding a character answers that character, a zero slot at
    // 0x80+i its own byte, so those bytes round-trip too; -1 for any character no byte gives.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] ? kHigh[i] == u : u == 0x80 + i) return 0x80 + i;
    return -1;
}

QString pathToQt(std::string_view text) {
    // Text that holds carried characters is decoded by the file-name helpers; other text is plain
    // bytes.
    if (!files::holdsCarried(text)) return toQt(text);
    return QString::fromStdU32String(files::charactersOf(text));
}

std::string pathFromQt(const QString& text) { return files::textOf(text.toStdU32String()); }

std::u32string outsideLetters(const QString& text) {
    std::u32string out;
    for (char32_t c : text.toStdU32String())
        if (files::byteOf(c) < 0) out += c;
    return out;
}

std::string fromQt(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        int b = byteOf(c);
        // One byte for each QChar, with '?' for a character that has no byte.
        out += static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

QString linesToQt(std::string_view bytes) {
    QString s = toQt(bytes);
    // CRLF first, then lone CRs, so "a\r\nb" gives one line break rather than two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

std::string linesFromQt(const QString& text) {
    QString s = text;
    // Every LF becomes CRLF; a CR already in the text stays as it is.
    s.replace(QChar('\n'), QStringLiteral("\r\n"));
    return fromQt(s);
}

// 1440 twips to the inch, rounded to nearest: at 96 dpi 1440 twips is 96 px and 15 twips is 1 px.
int toPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }
int toTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * 1440.0 / dpi)); }

double logicalDpi() {
    QScreen* s = QGuiApplication::primaryScreen();
    // 96 when there is no primary screen.
    return s ? s->logicalDotsPerInch() : 96.0;
}

int px(int twips) { return toPixels(twips, logicalDpi()); }
// Unrounded, for mouse positions: 3 px at 96 dpi is 45 twips.
double tw(double pixels) { return pixels * 1440.0 / logicalDpi(); }

QFont toQtFont(const forms::Font& f) {
    QFont q;
    // An empty name and the first named font take the system's general font, the fixed one (with
    // or without its '@' prefix) the system's fixed font, and any other is asked for by name.
    if (f.name == "MS Sans Serif" || f.name.empty())
        q = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    else if (f.name == "MS Gothic" || f.name == "@MS Gothic")
        q = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    else
        q = QFont(toQt(f.name));
    // A size of zero or less falls back to 8.25 points.
    q.setPointSizeF(f.size > 0 ? f.size : 8.25);
    if (f.name == "MS Gothic" || f.name == "@MS Gothic") {
        q.setStyleHint(QFont::Monospace);
        q.setFixedPitch(true);
        // The reports' columns are laid out for a font whose characters
        // are half an em wide; the system's fixed font is wider (about .6
        // em), so it is narrowed to that pitch and a report line fits its
        // list and its page as it was meant to.
        const double emPixels = q.pointSizeF() * logicalDpi() / 72.0;
        const double advance = QFontMetricsF(q).horizontalAdvance(QLatin1Char('0'));
        if (advance > 0) {
            // The percentage that brings a '0' to half an em. Example: 8.25 pt at 96 dpi is an 11
            // px em; a 6.6 px advance gives lround(100 * 5.5 / 6.6) = 83. Only 1 to 99 is set, so
            // a font narrow enough already is never widened.
            const int stretch = static_cast<int>(std::lround(100.0 * 0.5 * emPixels / advance));
            if (stretch > 0 && stretch < 100) q.setStretch(stretch);
        }
    }
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    return q;
}

QColor toQtColor(forms::Color c) {
    // Not a system colour: the low byte is red, the next green, the third blue, so 0x0000FF is
    // pure red.
    if (!forms::colors::isSystem(c)) return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    QPalette p = QApplication::palette();
    // A system colour's low byte picks a role of the application's palette; any value not listed
    // takes the window colour.
    switch (c & 0xFF) {
        case 0x05:
            return p.color(QPalette::Base);
        case 0x08:
            return p.color(QPalette::Text);
        case 0x0D:
            return p.color(QPalette::Highlight);
        case 0x0E:
            return p.color(QPalette::HighlightedText);
        case 0x0F:
            return p.color(QPalette::Window);  // the 3-D face is the dialog background
        case 0x12:
            return p.color(QPalette::ButtonText);
        case 0x00:
            return p.color(QPalette::Mid);
        default:
            return p.color(QPalette::Window);
    }
}

int keyCodeOf(const QKeyEvent& e) {
    int k = e.key();
    bool keypad = e.modifiers() & Qt::KeypadModifier;
    // Letters give their capital's code whatever the shift; digits give a separate range on the
    // keypad; F1 to F12 give a run from 112.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Asterisk:
            // Shifted and unshifted forms of a key share a code: '*' off the keypad gives '8', '+'
            // the code of '=', ':' that of ';'.
            return keypad ? 106 : '8';
        case Qt::Key_Plus:
            return keypad ? 107 : 187;
        case Qt::Key_Minus:
            return keypad ? 109 : 189;
        case Qt::Key_Period:
            return keypad ? 110 : 190;
        case Qt::Key_Slash:
            return keypad ? 111 : 191;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 186;
        case Qt::Key_Equal:
            return 187;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 188;
        case Qt::Key_Underscore:
            return 189;
        case Qt::Key_Greater:
            return 190;
        case Qt::Key_Question:
            return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 222;
        default:
            break;
    }
    // 0 for any other key; the bindings then raise no KeyDown or KeyUp for it.
    return 0;
}

int shiftOf(const QKeyEvent& e) { return shiftOf(e.modifiers()); }

int shiftOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= forms::ShiftMask;
    if (m & Qt::ControlModifier) s |= forms::CtrlMask;
    if (m & Qt::AltModifier) s |= forms::AltMask;
    return s;
}

int buttonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return forms::LeftButton;
        case Qt::RightButton:
            return forms::RightButton;
        case Qt::MiddleButton:
            return forms::MiddleButton;
        default:
            // Buttons other than these three give 0.
            return 0;
    }
}

int buttonsOf(Qt::MouseButtons b) {
    int r = 0;
    // For moves, every button held is combined into one value.
    if (b & Qt::LeftButton) r |= forms::LeftButton;
    if (b & Qt::RightButton) r |= forms::RightButton;
    if (b & Qt::MiddleButton) r |= forms::MiddleButton;
    return r;
}

int keyAsciiOf(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return (e.modifiers() & Qt::ControlModifier) ? 10 : 13;  // Ctrl+Enter: line feed
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Tab and Backtab type nothing, so they never reach KeyPress.
            return 0;
        default:
            break;
    }
    // Whatever types a character (also with AltGr or other modifiers) passes
    // KeyPress; shortcuts such as Ctrl+C type control characters and do not.
    QString t = e.text();
    // Only a key that types exactly one character passes; none or several give 0.
    if (t.size() != 1) return 0;
    int b = byteOf(t[0]);
    // Control characters, DEL and characters with no byte (byteOf's -1) give 0.
    if (b < 32 || b == 127) return 0;
    return b;
}

}  // namespace brevan::qt
