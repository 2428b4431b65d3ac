// The window table (handles, properties, subclass chains, messages) and the
// scripted backend.
#include "plotik/window.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>

#include <dlfcn.h>

#include "plotik/registry.h"

namespace plotik::win {

Backend::~Backend() = default;

namespace {

std::atomic<Backend*> g_backend{nullptr};

struct Subclass {
  SubclassProc proc;
  uintptr_t id;
  intptr_t refData;
  uint64_t serial;  // install order; a later install runs first
};

struct Window {
  std::string className;
  HWND parent = 0;
  std::vector<std::pair<std::string, intptr_t>> props;
  std::vector<Subclass> subclasses;
};

struct Table {
  std::recursive_mutex mutex;
  std::map<HWND, Window> windows;
  HWND next = 0x00010004;
  uint64_t serial = 0;
};

Table& T() {
  static Table* t = new Table;  // lives to the end of the process
  return *t;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The subclass running on this thread for each window, innermost last.
struct Frame {
  HWND hwnd;
  uint64_t serial;
};
thread_local std::vector<Frame> t_frames;

// Runs the highest subclass installed before `below` (all when below is max), else the window's own procedure.
LRESULT CallFrom(HWND hwnd, uint64_t below, UINT msg, WPARAM w, LPARAM l) {
  Subclass next{};
  bool found = false;
  {
    std::lock_guard lock(T().mutex);
    auto it = T().windows.find(hwnd);
    if (it == T().windows.end()) return 0;
    for (const auto& s : it->second.subclasses)
      if (s.serial < below && (!found || s.serial > next.serial)) {
        next = s;
        found = true;
      }
  }
  if (!found) {
    Backend* b = g_backend.load();
    return b ? b->WindowProc(hwnd, msg, w, l) : 0;
  }
  t_frames.push_back({hwnd, next.serial});
  struct Pop { ~Pop() { t_frames.pop_back(); } } pop;
  return next.proc(hwnd, msg, w, l, next.id, next.refData);
}

}  // namespace

void SetBackend(Backend* backend) { g_backend = backend; }

Backend* CurrentBackend() {
  if (Backend* b = g_backend.load()) return b;
  // No host set one: in a Qt program the Qt backend beside this library serves.
  using DefaultFn = Backend* (*)();
  static DefaultFn qtDefault = [] {
    std::string self = ModulePath(reinterpret_cast<const void*>(&CurrentBackend));
    std::string qt = self.substr(0, self.rfind('/') + 1) + "libPlotikQt.so";
    void* module = ::dlopen(qt.c_str(), RTLD_NOW | RTLD_LOCAL);
    return module ? reinterpret_cast<DefaultFn>(::dlsym(module, "PlotikQtDefaultBackend")) : nullptr;
  }();
  if (!qtDefault) return nullptr;
  Backend* b = qtDefault();
  Backend* none = nullptr;
  if (b) g_backend.compare_exchange_strong(none, b);
  return g_backend.load();
}

HWND RegisterWindow(std::string_view className, HWND parent) {
  std::lock_guard lock(T().mutex);
  HWND h = T().next;
  T().next += 4;
  Window& w = T().windows[h];
  w.className = std::string(className);
  w.parent = parent;
  return h;
}

bool DestroyWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  {
    std::lock_guard lock(T().mutex);
    T().windows.erase(hwnd);
  }
  if (Backend* b = g_backend.load()) b->WindowDestroyed(hwnd);
  return true;
}

bool IsWindow(HWND hwnd) {
  std::lock_guard lock(T().mutex);
  return T().windows.count(hwnd) != 0;
}

std::string GetClassName(HWND hwnd) {
  std::lock_guard lock(T().mutex);
  auto it = T().windows.find(hwnd);
  return it == T().windows.end() ? std::string() : it->second.className;
}

HWND GetParent(HWND hwnd) {
  std::lock_guard lock(T().mutex);
  auto it = T().windows.find(hwnd);
  return it == T().windows.end() ? 0 : it->second.parent;
}

HWND FindChildWindow(HWND parent, std::string_view className) {
  std::lock_guard lock(T().mutex);
  for (const auto& [h, w] : T().windows)
    if (w.parent == parent && parent != 0 && SameText(w.className, className)) return h;
  return 0;
}

HWND GetActiveWindow() {
  Backend* b = g_backend.load();
  return b ? b->ActiveWindow() : 0;
}

bool SetProp(HWND hwnd, std::string_view name, intptr_t value) {
  std::lock_guard lock(T().mutex);
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end()) return false;
  for (auto& [n, v] : it->second.props)
    if (SameText(n, name)) {
      v = value;
      return true;
    }
  it->second.props.emplace_back(std::string(name), value);
  return true;
}

intptr_t GetProp(HWND hwnd, std::string_view name) {
  std::lock_guard lock(T().mutex);
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end()) return 0;
  for (auto& [n, v] : it->second.props)
    if (SameText(n, name)) return v;
  return 0;
}

intptr_t RemoveProp(HWND hwnd, std::string_view name) {
  std::lock_guard lock(T().mutex);
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end()) return 0;
  auto& props = it->second.props;
  for (auto p = props.begin(); p != props.end(); ++p)
    if (SameText(p->first, name)) {
      intptr_t v = p->second;
      props.erase(p);
      return v;
    }
  return 0;
}

bool SetWindowSubclass(HWND hwnd, SubclassProc proc, uintptr_t id, intptr_t refData) {
  if (!proc) return false;
  std::lock_guard lock(T().mutex);
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end()) return false;
  for (auto& s : it->second.subclasses)
    if (s.proc == proc && s.id == id) {
      s.refData = refData;
      return true;
    }
  it->second.subclasses.push_back({proc, id, refData, ++T().serial});
  return true;
}

bool RemoveWindowSubclass(HWND hwnd, SubclassProc proc, uintptr_t id) {
  std::lock_guard lock(T().mutex);
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end()) return false;
  auto& subs = it->second.subclasses;
  auto s = std::find_if(subs.begin(), subs.end(), [&](const Subclass& x) { return x.proc == proc && x.id == id; });
  if (s == subs.end()) return false;
  subs.erase(s);
  return true;
}

bool GetWindowSubclass(HWND hwnd, SubclassProc proc, uintptr_t id, intptr_t* refData) {
  std::lock_guard lock(T().mutex);
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end()) return false;
  for (auto& s : it->second.subclasses)
    if (s.proc == proc && s.id == id) {
      if (refData) *refData = s.refData;
      return true;
    }
  return false;
}

LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  for (auto f = t_frames.rbegin(); f != t_frames.rend(); ++f)
    if (f->hwnd == hwnd) return CallFrom(hwnd, f->serial, msg, w, l);
  return CallFrom(hwnd, UINT64_MAX, msg, w, l);
}

LRESULT CallBelowSubclass(HWND hwnd, SubclassProc proc, uintptr_t id, UINT msg, WPARAM w, LPARAM l) {
  uint64_t serial = UINT64_MAX;
  {
    std::lock_guard lock(T().mutex);
    auto it = T().windows.find(hwnd);
    if (it == T().windows.end()) return 0;
    for (auto& s : it->second.subclasses)
      if (s.proc == proc && s.id == id) serial = s.serial;
  }
  if (serial == UINT64_MAX) {
    // Not (or no longer) installed: continue below the running frame, if any.
    for (auto f = t_frames.rbegin(); f != t_frames.rend(); ++f)
      if (f->hwnd == hwnd) return CallFrom(hwnd, f->serial, msg, w, l);
  }
  return CallFrom(hwnd, serial, msg, w, l);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  return CallFrom(hwnd, UINT64_MAX, msg, w, l);
}

// ---- the scripted backend ------------------------------------------------------------------

namespace {
// The system colours of a default desktop, as 0x00BBGGRR.
constexpr int32_t kDefaultColors[COLOR_MAX + 1] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};
}  // namespace

ScriptedBackend::ScriptedBackend() {
  for (int i = 0; i <= COLOR_MAX; ++i) colors_[i] = kDefaultColors[i];
}
ScriptedBackend::~ScriptedBackend() = default;

LRESULT ScriptedBackend::WindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  std::lock_guard lock(mutex_);
  received_.push_back({hwnd, msg, w, l});
  auto it = answers_.find({hwnd, msg});
  return it == answers_.end() ? 0 : it->second;
}

HWND ScriptedBackend::ActiveWindow() {
  std::lock_guard lock(mutex_);
  return active_;
}

uintptr_t ScriptedBackend::StartTimer(uint32_t ms, std::function<void()> tick) {
  std::lock_guard lock(mutex_);
  uintptr_t id = nextTimer_++;
  timers_.push_back({id, ms ? ms : 1, now_ + (ms ? ms : 1), std::move(tick)});
  return id;
}

void ScriptedBackend::StopTimer(uintptr_t id) {
  std::lock_guard lock(mutex_);
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                timers_.end());
}

double ScriptedBackend::Clock() {
  std::lock_guard lock(mutex_);
  return double(now_) / 1000.0;
}

int32_t ScriptedBackend::ScreenDpiY() {
  std::lock_guard lock(mutex_);
  return dpi_;
}

int32_t ScriptedBackend::SysColor(int index) {
  std::lock_guard lock(mutex_);
  auto it = colors_.find(index);
  return it == colors_.end() ? -1 : it->second;
}

int32_t ScriptedBackend::WheelScrollLines() {
  std::lock_guard lock(mutex_);
  return wheelLines_;
}

void ScriptedBackend::SetActiveWindow(HWND hwnd) {
  std::lock_guard lock(mutex_);
  active_ = hwnd;
}

void ScriptedBackend::SetAnswer(HWND hwnd, UINT msg, LRESULT answer) {
  std::lock_guard lock(mutex_);
  answers_[{hwnd, msg}] = answer;
}

void ScriptedBackend::SetScreenDpiY(int32_t dpi) {
  std::lock_guard lock(mutex_);
  dpi_ = dpi;
}

void ScriptedBackend::SetSysColor(int index, int32_t rgb) {
  std::lock_guard lock(mutex_);
  colors_[index] = rgb;
}

void ScriptedBackend::SetWheelScrollLines(int32_t lines) {
  std::lock_guard lock(mutex_);
  wheelLines_ = lines;
}

void ScriptedBackend::Advance(uint32_t ms) {
  uint64_t target;
  {
    std::lock_guard lock(mutex_);
    target = now_ + ms;
  }
  for (;;) {
    std::function<void()> tick;
    {
      std::lock_guard lock(mutex_);
      auto next = std::min_element(timers_.begin(), timers_.end(),
                                   [](const Timer& a, const Timer& b) { return a.due < b.due; });
      if (next == timers_.end() || next->due > target) break;
      now_ = next->due;
      next->due += next->interval;
      tick = next->tick;
    }
    tick();  // may start or stop timers
  }
  std::lock_guard lock(mutex_);
  now_ = target;
}

std::vector<ScriptedBackend::Message> ScriptedBackend::Received(HWND hwnd) const {
  std::lock_guard lock(mutex_);
  std::vector<Message> out;
  for (const auto& m : received_)
    if (m.hwnd == hwnd) out.push_back(m);
  return out;
}

size_t ScriptedBackend::RunningTimers() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace plotik::win
