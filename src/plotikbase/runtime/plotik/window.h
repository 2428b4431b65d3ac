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
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "plotik/com.h"

namespace plotik::win {

using HWND = int32_t;  // window handles pass as Longs
using UINT = uint32_t;
using WPARAM = int32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_USER = 0x0400;

constexpr int32_t HTHSCROLL = 6;
constexpr int32_t HTVSCROLL = 7;

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_MAX = 30;  // the last system colour index

using SubclassProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, uintptr_t id, intptr_t refData);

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
  virtual double Clock() = 0;  // seconds, steadily increasing
  virtual int32_t ScreenDpiY() = 0;  // vertical pixels per logical inch; 0: no screen
  virtual int32_t SysColor(int index) = 0;  // RGB of a system colour; -1: no such colour
  virtual int32_t WheelScrollLines() = 0;  // -1: a page per notch
};

// The backend in use (one per process); null until the host sets one.
PLOTIK_API void SetBackend(Backend* backend);
PLOTIK_API Backend* CurrentBackend();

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

// ---- the scripted backend, for tests --------------------------------------------------------

class PLOTIK_API ScriptedBackend : public Backend {
 public:
  struct Message {
    HWND hwnd;
    UINT msg;
    WPARAM w;
    LPARAM l;
  };
  ScriptedBackend();
  ~ScriptedBackend() override;

  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) override;
  HWND ActiveWindow() override;
  uintptr_t StartTimer(uint32_t milliseconds, std::function<void()> tick) override;
  void StopTimer(uintptr_t id) override;
  double Clock() override;
  int32_t ScreenDpiY() override;
  int32_t SysColor(int index) override;
  int32_t WheelScrollLines() override;

  // Script.
  void SetActiveWindow(HWND hwnd);
  void SetAnswer(HWND hwnd, UINT msg, LRESULT answer);  // the window procedure's answer
  void SetScreenDpiY(int32_t dpi);
  void SetSysColor(int index, int32_t rgb);
  void SetWheelScrollLines(int32_t lines);
  // Moves the clock on, running each timer whose interval ends on the way, in time order.
  void Advance(uint32_t milliseconds);
  std::vector<Message> Received(HWND hwnd) const;  // what reached the windows' own procedures
  size_t RunningTimers() const;

 private:
  struct Timer {
    uintptr_t id;
    uint32_t interval;
    uint64_t due;
    std::function<void()> tick;
  };
  mutable std::recursive_mutex mutex_;
  uint64_t now_ = 0;  // milliseconds
  uintptr_t nextTimer_ = 1;
  std::vector<Timer> timers_;
  HWND active_ = 0;
  int32_t dpi_ = 96;
  int32_t wheelLines_ = 3;
  std::map<int, int32_t> colors_;
  std::map<std::pair<HWND, UINT>, LRESULT> answers_;
  std::vector<Message> received_;
};

}  // namespace plotik::win
