// The window seam: what the libraries need of the windowing platform, shaped
// like the Windows calls they use (handles, window properties, subclass chains,
// messages, timers, the clock, the screen). The window table here keeps handles,
// properties and subclass chains; a Backend supplies the windows' own
// procedures, the active window, timers, the clock and the screen. Message
// numbers and other constants keep their Windows values.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "plotik/com.h"

namespace plotik::win {

struct OPENFILENAMEW;
struct CHOOSECOLORW;
struct CHOOSEFONTW;
class FileDialogSession;
class ColorDialogSession;
class FontDialogSession;
class FindDialogSession;
class FolderBrowserSession;
struct BROWSEINFOW;
struct Printer;
struct PRINTDLGW;
struct PRINTDLGEXW;
struct PAGESETUPDLGW;
class PrintDialogSession;
struct FINDREPLACEW;

using HWND = int32_t;  // window handles pass as Longs
using UINT = uint32_t;
using WPARAM = int32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_USER = 0x0400;

constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_ESCAPE = 0x1B;

// The command of a dialog's Cancel button (and of Escape in a dialog).
constexpr int32_t IDCANCEL = 2;

constexpr int32_t HTHSCROLL = 6;
constexpr int32_t HTVSCROLL = 7;

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_MAX = 30;  // the last system colour index

using SubclassProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, uintptr_t id, intptr_t refData);

// A message as the thread's message loop takes it (28 bytes on the classic platform).
struct POINT {
    int32_t x = 0, y = 0;
};
struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
    POINT pt;
};

// ---- scroll bars ---------------------------------------------------------------------------
// Every window has a horizontal and a vertical bar, as in the classic model:
// range nMin to nMax, a page of nPage, a position from nMin to nMax - nPage + 1
// (nMax when the page is 0), and while the thumb is dragged a track position.

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_DISABLENOSCROLL = 0x8;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

constexpr UINT ESB_ENABLE_BOTH = 0;
constexpr UINT ESB_DISABLE_BOTH = 3;

// Scroll requests: the low word of a WM_HSCROLL or WM_VSCROLL wParam; the high
// word carries the thumb position for SB_THUMBPOSITION and SB_THUMBTRACK.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

// Flat scroll bars: their style properties and modes.
constexpr UINT WSB_PROP_VSTYLE = 0x100;
constexpr UINT WSB_PROP_HSTYLE = 0x200;
constexpr int32_t FSB_REGULAR_MODE = 0;
constexpr int32_t FSB_ENCARTA_MODE = 1;
constexpr int32_t FSB_FLAT_MODE = 2;

struct SCROLLINFO {
    UINT cbSize = 28;
    UINT fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    UINT nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};

// What a backend shows of one bar.
struct ScrollBarState {
    SCROLLINFO info;  // all fields filled
    bool visible = false;
    bool enabled = true;
    int32_t flatStyle = FSB_REGULAR_MODE;  // when the window's flat bars are set up
    bool tracking = false;                 // the thumb is being dragged
};

// ---- thread message hooks ------------------------------------------------------------------

constexpr int WH_GETMESSAGE = 3;
constexpr WPARAM PM_NOREMOVE = 0;
constexpr WPARAM PM_REMOVE = 1;
using HHOOK = int32_t;
// nCode, wParam (PM_REMOVE or PM_NOREMOVE), lParam (the number of a MSG, see PointerToLong).
using HOOKPROC = LRESULT (*)(int nCode, WPARAM, LPARAM);

// What a windowing platform provides.
class PLOTIK_API Backend {
public:
    virtual ~Backend();
    // The window's own procedure, below every subclass.
    virtual LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) = 0;
    virtual void WindowDestroyed(HWND) {}
    virtual HWND ActiveWindow() = 0;  // of the calling thread; 0: none
    // A timer calls tick once per interval until stopped; ticks arrive on the
    // thread that started it, from its event loop.
    virtual uintptr_t StartTimer(uint32_t milliseconds, std::function<void()> tick) = 0;
    virtual void StopTimer(uintptr_t id) = 0;
    virtual double Clock() = 0;               // seconds, steadily increasing
    virtual int32_t ScreenDpiY() = 0;         // vertical pixels per logical inch; 0: no screen
    virtual int32_t SysColor(int index) = 0;  // RGB of a system colour; -1: no such colour
    virtual int32_t WheelScrollLines() = 0;   // -1: a page per notch
    // The window's bars changed (range, page, position, shown, enabled, flat style).
    virtual void ScrollBarsChanged(HWND) {}
    // Whether the window's bars can take the flat styles.
    virtual bool FlatScrollBarsAvailable(HWND) { return true; }
    // The window with the keyboard focus (0: none), and moving it.
    virtual HWND Focus() { return 0; }
    virtual void SetFocus(HWND) {}
    // Offers a keyboard message to a dialog: true when the dialog took it (and
    // did what its keys do, a Tab moving the focus among its controls, say).
    virtual bool IsDialogMessage(HWND, const MSG&) { return false; }
    // The user's measurement system: 0 metric, 1 U.S., -1 unknown.
    virtual int32_t MeasurementSystem();
    // The open and save dialogs (see plotik/dialogs.h): modal; false with the
    // thread's extended error set (0: cancelled).
    virtual bool GetOpenFileName(OPENFILENAMEW* ofn);
    virtual bool GetSaveFileName(OPENFILENAMEW* ofn);
    // The help engine: shows (or, for the quit command, closes) help of a file.
    // data: the context number, or keyword the keyword (for the keyword commands).
    virtual bool WinHelp(const std::u16string& file, UINT command, int32_t data, const std::u16string* keyword);
    virtual bool ChooseColor(CHOOSECOLORW* cc);
    virtual bool ChooseFont(CHOOSEFONTW* cf);
    // Opens a modeless find or replace dialog; 0 with the extended error set.
    virtual HWND FindReplace(FINDREPLACEW* fr, bool replace);
    // Runs the folder browser: the chosen item list, 0 when cancelled.
    virtual int32_t BrowseForFolder(BROWSEINFOW* bi);
    // The system's printers, the default one, and the settings a printer keeps.
    virtual std::vector<Printer> Printers();
    virtual std::u16string DefaultPrinter();
    virtual bool SetDefaultPrinter(const std::u16string& name);
    virtual void PrinterSettingsChanged(const Printer&) {}
    // The print dialogs: true for OK (the session wrote the record).
    virtual bool PrintDialog(PrintDialogSession& session);
};

// The backend in use (one per process); null until the host sets one. A host
// installs the platform's backend here (plotik::qt::QtBackend in a Qt program),
// a test program a backend of its own that plays the screen and the user.
PLOTIK_API void SetBackend(Backend* backend);
PLOTIK_API Backend* CurrentBackend();

// The system colours of a default desktop (0x00BBGGRR), for a backend that has
// no colour of its own for an index; -1 beyond COLOR_MAX.
PLOTIK_API int32_t DefaultSysColor(int index);

// ---- the window table -----------------------------------------------------------------

PLOTIK_API HWND RegisterWindow(std::string_view className, HWND parent = 0);
// Sends WM_DESTROY and WM_NCDESTROY, then forgets the handle, its properties and subclasses.
PLOTIK_API bool DestroyWindow(HWND hwnd);
PLOTIK_API bool IsWindow(HWND hwnd);
PLOTIK_API std::string GetClassName(HWND hwnd);
PLOTIK_API HWND GetParent(HWND hwnd);
// The first child of parent of that class (compared without regard to case), 0 when none.
PLOTIK_API HWND FindChildWindow(HWND parent, std::string_view className);
PLOTIK_API HWND GetActiveWindow();

PLOTIK_API bool SetProp(HWND hwnd, std::string_view name, intptr_t value);
PLOTIK_API intptr_t GetProp(HWND hwnd, std::string_view name);  // 0 when absent
PLOTIK_API intptr_t RemoveProp(HWND hwnd, std::string_view name);

// A subclass is known by its procedure and identifier: installing the same pair
// again replaces its reference data. The last installed runs first.
PLOTIK_API bool SetWindowSubclass(HWND hwnd, SubclassProc proc, uintptr_t id, intptr_t refData);
PLOTIK_API bool RemoveWindowSubclass(HWND hwnd, SubclassProc proc, uintptr_t id);
PLOTIK_API bool GetWindowSubclass(HWND hwnd, SubclassProc proc, uintptr_t id, intptr_t* refData);
// From inside a subclass procedure: hands the message to the next procedure down.
PLOTIK_API LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
// Runs the procedures below the subclass (proc, id), outside of a call too.
PLOTIK_API LRESULT CallBelowSubclass(HWND hwnd, SubclassProc proc, uintptr_t id, UINT msg, WPARAM w, LPARAM l);

PLOTIK_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
// The windows whose parent is this one, in the order they were registered.
PLOTIK_API std::vector<HWND> ChildWindows(HWND parent);
// Whether child is parent or lies below it.
PLOTIK_API bool IsChildOrSelf(HWND parent, HWND child);

// A message number of the process's own for a name (compared without regard to
// case); the same name always gives the same number, from 0xC000 on. 0 for an empty name.
PLOTIK_API UINT RegisterWindowMessage(std::string_view name);

PLOTIK_API HWND GetFocus();
PLOTIK_API void SetFocus(HWND hwnd);
PLOTIK_API bool IsDialogMessage(HWND dialog, const MSG& msg);

// number * numerator / denominator, computed without overflow and rounded to the
// nearest whole number, halves away from zero; -1 when the denominator is 0 or
// the result does not fit. Point sizes and logical font heights convert with it:
// height = -MulDiv(points, dpi, 72) and points = MulDiv(-height, 72, dpi).
PLOTIK_API int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// ---- pointers as numbers -------------------------------------------------------------------
// Messages carry 32-bit parameters; a record a message points to travels as a
// number that resolves to it while the record lives (the owner forgets it when
// the record goes). The number knows the record's size, so that a reader never
// reads past it: a number given for a smaller record, a stale number or one
// made up resolve to null.

PLOTIK_API int32_t PointerToLongSized(const void* p, size_t size);
// The record, when the number stands for one of at least `need` bytes; null otherwise.
PLOTIK_API void* LongToPointer(int32_t value, size_t need = 0);
PLOTIK_API size_t PointerSize(int32_t value);  // 0 for no record
PLOTIK_API void ForgetPointer(const void* p);

template <class T>
int32_t PointerToLong(const T* p) {
    return PointerToLongSized(p, sizeof(T));
}
// A zero-terminated text, with its terminator.
inline int32_t PointerToLong(const char16_t* text) {
    size_t n = 0;
    while (text && text[n]) ++n;
    return PointerToLongSized(text, (n + 1) * sizeof(char16_t));
}
template <class T>
T* LongToRecord(int32_t value) {
    return static_cast<T*>(LongToPointer(value, sizeof(T)));
}
// The text a number stands for, up to its first zero character and never past its record.
inline std::u16string LongToText(int32_t value) {
    auto* p = static_cast<const char16_t*>(LongToPointer(value, sizeof(char16_t)));
    std::u16string out;
    for (size_t i = 0, n = p ? PointerSize(value) / sizeof(char16_t) : 0; i < n && p[i]; ++i) out.push_back(p[i]);
    return out;
}

// The number of a record for the time of a scope.
class PointerNumber {
public:
    template <class T>
    explicit PointerNumber(const T* p) : p_(p), n_(PointerToLong(p)) {}
    PointerNumber(const void* p, size_t size) : p_(p), n_(PointerToLongSized(p, size)) {}
    ~PointerNumber() { ForgetPointer(p_); }
    PointerNumber(const PointerNumber&) = delete;
    PointerNumber& operator=(const PointerNumber&) = delete;
    int32_t get() const { return n_; }

private:
    const void* p_;
    int32_t n_;
};

// ---- scroll bars ----------------------------------------------------------------------------
// bar: SB_HORZ or SB_VERT (ShowScrollBar and EnableScrollBar also take SB_BOTH).
// They fail (false, or 0 for SetScrollInfo) for a window that does not exist or another bar.

PLOTIK_API bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// Answers the position after the change.
PLOTIK_API int32_t SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);
PLOTIK_API bool ShowScrollBar(HWND hwnd, int bar, bool show);
PLOTIK_API bool EnableScrollBar(HWND hwnd, int bar, UINT arrows);
// Flat bars: set up for a window (fails when the backend cannot make them flat),
// their style properties, and the same calls as above for a window that has them.
PLOTIK_API bool InitializeFlatSB(HWND hwnd);
PLOTIK_API bool UninitializeFlatSB(HWND hwnd);
PLOTIK_API bool FlatSB_SetScrollProp(HWND hwnd, UINT index, int32_t value, bool redraw);
PLOTIK_API bool FlatSB_GetScrollProp(HWND hwnd, UINT index, int32_t* value);
PLOTIK_API bool FlatSB_GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
PLOTIK_API int32_t FlatSB_SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);
PLOTIK_API bool FlatSB_ShowScrollBar(HWND hwnd, int bar, bool show);
PLOTIK_API bool FlatSB_EnableScrollBar(HWND hwnd, int bar, UINT arrows);
PLOTIK_API bool IsFlatSB(HWND hwnd);
// For backends: the whole state of a bar, and the thumb being dragged (the track
// position then differs from the position until the window sets it).
PLOTIK_API bool GetScrollBarState(HWND hwnd, int bar, ScrollBarState* state);
PLOTIK_API bool SetScrollTracking(HWND hwnd, int bar, bool tracking, int32_t trackPos);

// ---- thread message hooks --------------------------------------------------------------------
// A hook belongs to the thread that set it; the thread's message loop runs its
// hooks for every message it takes (RunGetMessageHooks), and a hook may change
// the message (WM_NULL: nobody handles it).

PLOTIK_API HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc);
PLOTIK_API bool UnhookWindowsHookEx(HHOOK hook);
PLOTIK_API LRESULT CallNextHookEx(HHOOK hook, int nCode, WPARAM w, LPARAM l);
PLOTIK_API size_t HookCount();  // of the calling thread
// Runs the calling thread's get-message hooks on a message the loop takes.
PLOTIK_API void RunGetMessageHooks(MSG* msg);

}  // namespace plotik::win
