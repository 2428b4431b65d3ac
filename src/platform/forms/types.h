#pragma once
// Small shared types of the forms runtime.
#include <cstdint>
#include <functional>
#include <string>

namespace brevan::forms {

class Window;
class Control;
class Menu;
class Runtime;

// A colour: 0x00BBGGRR (red in the low byte), or a system colour
// 0x800000nn whose low byte names the system's colour (see colors).
using Color = std::uint32_t;

namespace colors {
constexpr Color black = 0x000000;
constexpr Color white = 0xFFFFFF;
constexpr Color scrollBars = 0x80000000;
constexpr Color windowBackground = 0x80000005;
constexpr Color windowText = 0x80000008;
constexpr Color highlight = 0x8000000D;
constexpr Color highlightText = 0x8000000E;
constexpr Color buttonFace = 0x8000000F;
constexpr Color buttonText = 0x80000012;
constexpr bool isSystem(Color c) { return (c & 0x80000000u) != 0; }
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
}  // namespace colors

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// Mouse buttons and shift state as the events pass them.
enum MouseButton : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftState : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// Text alignment of text boxes and labels.
enum class Align { Left = 0, Right = 1, Center = 2 };

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// Why a window unloads: closed by its title bar, or unloaded by code.
enum class UnloadMode { TitleBar = 0, Code = 1 };

// What changed in a control or window; the backend redraws that part.
// ItemInserted, ItemRemoved and ItemChanged name one list entry, whose
// index ListBox::props().changedIndex holds; Items means the whole list.
enum class Prop {
    Text,
    Caption,
    Visible,
    Enabled,
    Locked,
    Geometry,
    Font,
    Colors,
    ToolTip,
    Selection,
    MaxLength,
    Items,
    ItemInserted,
    ItemRemoved,
    ItemChanged,
    ListIndex,
    TopIndex,
    Value,
    Range,
    Path,
    Focus,
    Style,
    ZOrder,
    Refresh,
    // windows
    WindowState,
    Owner,
    Active,
    Menus
};

// An event slot. Assign a lambda: control.onClick = [this] { ... };
template <class... Args>
using Event = std::function<void(Args...)>;

// The error number of an invalid property value, for code that keeps an
// error code when a control refuses a value.
constexpr int kInvalidPropertyValue = 380;

}  // namespace brevan::forms
