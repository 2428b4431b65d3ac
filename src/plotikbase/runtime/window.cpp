// The window table (handles, properties, subclass chains, messages), scroll
// bars, thread message hooks and the default system colours.
#include "plotik/window.h"

#include "plotik/dialogs.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>

#include <dlfcn.h>

#include "plotik/registry.h"
#include "plotik/server.h"

namespace plotik::win {

Backend::~Backend() = default;

namespace {

// The backend that the window calls forward to. It is null until SetBackend or CurrentBackend
// installs one, and until then the calls that need it return 0 or false.
std::atomic<Backend*> g_backend{nullptr};

// One entry in a window's subclass chain. The proc and id pair identifies it, so the same
// procedure can be installed several times under different ids.
struct Subclass {
    SubclassProc proc;
    uintptr_t id;
    intptr_t refData;
    uint64_t serial;  // install order; a later install runs first
};

// The state of one scroll bar. Settle keeps min <= pos <= TopPosition and keeps page within the
// range. trackPos differs from pos only while tracking.
struct Bar {
    int32_t min = 0, max = 0;
    uint32_t page = 0;
    int32_t pos = 0, trackPos = 0;
    bool tracking = false;
    bool visible = false;
    bool enabled = true;
    int32_t flatStyle = FSB_REGULAR_MODE;
};

// Everything the table records about one handle. The bars array is indexed by SB_HORZ and SB_VERT,
// which WithBar checks before indexing.
struct Window {
    std::string className;
    HWND parent = 0;
    std::vector<std::pair<std::string, intptr_t>> props;
    std::vector<Subclass> subclasses;
    Bar bars[2];
    bool flat = false;  // flat bars set up
};

// The process-wide state. Every access takes mutex, which is recursive, so a thread that already
// holds it may lock it again.
struct Table {
    std::recursive_mutex mutex;
    std::map<HWND, Window> windows;
    // Handles start here and step by 4, so the first three windows get 0x00010004, 0x00010008 and
    // 0x0001000C, and 0 is never issued.
    HWND next = 0x00010004;
    // Incremented before each new subclass is stored, so the first gets 1 and each later install
    // compares higher than every earlier one.
    uint64_t serial = 0;
    std::map<std::string, UINT> messages;  // registered message names, in lower case
    // Registered messages run from 0xC000 to 0xFFFF. RegisterWindowMessage returns 0 once that
    // range is used up.
    UINT nextMessage = 0xC000;
    // pointers and pointerNumbers map both ways between addresses and their numbers. pointerSizes
    // holds the largest size each number was registered with.
    std::map<const void*, int32_t> pointers;
    std::map<int32_t, const void*> pointerNumbers;
    std::map<int32_t, size_t> pointerSizes;
    // Numbers start here and step by 4, up to 0x7FFFFFF0, so every number is positive and 0 stays
    // free to mean null.
    uint32_t nextPointer = 0x00100000;
    // Hook handles come from this one counter for all threads, so handles never collide even
    // though each thread keeps its own hook list.
    HHOOK nextHook = 1;
};

Table& T() {
    static Table* t = new Table;  // lives to the end of the process
    return *t;
}

// Compares byte by byte, ignoring letter case as std::tolower sees it. Class names, property names
// and the dialog result property are matched this way.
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
// CallFrom pushes a frame around each subclass call and pops it on return, even when an exception
// is thrown, so DefSubclassProc can find where the running procedure sits in the chain.
thread_local std::vector<Frame> t_frames;

// Runs the highest subclass installed before `below` (all when below is max), else the window's own procedure.
LRESULT CallFrom(HWND hwnd, uint64_t below, UINT msg, WPARAM w, LPARAM l) {
    // Picks the entry while holding the lock, then releases the lock before calling out, so the
    // procedure can install, remove or send without blocking other threads. Example: with serials
    // 3, 5 and 8, below 8 runs 5; below 3 finds nothing, so the backend's WindowProc runs.
    Subclass next{};
    bool found = false;
    {
        std::lock_guard lock(T().mutex);
        auto it = T().windows.find(hwnd);
        // An unknown handle gets 0; the backend is not asked.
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
    // Recorded before the call, so a DefSubclassProc made inside it continues below this entry's
    // serial.
    t_frames.push_back({hwnd, next.serial});
    struct Pop {
        ~Pop() { t_frames.pop_back(); }
    } pop;
    return next.proc(hwnd, msg, w, l, next.id, next.refData);
}

}  // namespace

// Replaces any backend, including one that CurrentBackend loaded. Passing null returns the window
// calls to their no-backend results.
void SetBackend(Backend* backend) { g_backend = backend; }

Backend* CurrentBackend() {
    if (Backend* b = g_backend.load()) return b;
    // No host set one: in a Qt program the Qt backend beside this library serves.
    using DefaultFn = Backend* (*)();
    // The static lambda runs once per process. It looks for libPlotikQt.so in the directory of
    // this module and stays null if the library or its export is missing, so later calls do not
    // retry.
    static DefaultFn qtDefault = [] {
        std::string self = server::ModulePath(reinterpret_cast<const void*>(&CurrentBackend));
        std::string qt = self.substr(0, self.rfind('/') + 1) + "libPlotikQt.so";
        void* module = ::dlopen(qt.c_str(), RTLD_NOW | RTLD_LOCAL);
        return module ? reinterpret_cast<DefaultFn>(::dlsym(module, "PlotikQtDefaultBackend")) : nullptr;
    }();
    if (!qtDefault) return nullptr;
    Backend* b = qtDefault();
    Backend* none = nullptr;
    // Installs the default only if nothing was set in the meantime. If SetBackend got there first,
    // its backend is returned instead.
    if (b) g_backend.compare_exchange_strong(none, b);
    return g_backend.load();
}

// Adds an entry with no properties, no subclasses and hidden bars. The parent is stored as given
// and is not checked.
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
    // Both messages run through the full subclass chain while the entry still exists, so
    // subclasses can clean up; a subclass that unhooks on WM_NCDESTROY, for instance, still finds
    // itself installed. The entry is erased only afterwards.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard lock(T().mutex);
        T().windows.erase(hwnd);
    }
    // The backend is told after the entry is gone, so IsWindow already returns false by then.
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

// Scans in ascending handle order, so the lowest-numbered matching child wins. A parent of 0 never
// matches.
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

// Names match regardless of case. Setting "Foo" after "foo" replaces the value and keeps the first
// spelling.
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

// A missing window, a missing name and a stored 0 all read as 0.
intptr_t GetProp(HWND hwnd, std::string_view name) {
    std::lock_guard lock(T().mutex);
    auto it = T().windows.find(hwnd);
    if (it == T().windows.end()) return 0;
    for (auto& [n, v] : it->second.props)
        if (SameText(n, name)) return v;
    return 0;
}

// Returns the removed value, or 0 when nothing matched.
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

// Installing an existing proc and id pair again only updates refData and keeps its serial, so its
// place in the chain does not move. A new pair goes to the top of the chain.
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

// Frames already running for the removed entry keep their serial, so a DefSubclassProc made from
// inside it still continues below it.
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

// refData may be null when the caller only wants to know whether the pair is installed.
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

// Continues below the innermost frame running for this window on this thread. With no such frame,
// as when called from outside any subclass, it runs the whole chain the way SendMessage does.
LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    for (auto f = t_frames.rbegin(); f != t_frames.rend(); ++f)
        if (f->hwnd == hwnd) return CallFrom(hwnd, f->serial, msg, w, l);
    return CallFrom(hwnd, UINT64_MAX, msg, w, l);
}

// Runs whatever lies below the named entry. If the pair is not installed, for example after it
// unhooked itself mid-message, it continues below the running frame. With no frame either, it
// starts at the top of the chain.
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

// Runs the chain on the calling thread and returns its result.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return CallFrom(hwnd, UINT64_MAX, msg, w, l); }

// Returns an empty list for parent 0. Otherwise it returns the direct children only, in handle
// order.
std::vector<HWND> ChildWindows(HWND parent) {
    std::lock_guard lock(T().mutex);
    std::vector<HWND> out;
    if (!parent) return out;
    for (const auto& [h, w] : T().windows)
        if (w.parent == parent) out.push_back(h);
    return out;
}

// Walks up from child through its parents and returns true on reaching parent, so a window counts
// as its own child. The walk stops at an unknown handle, at a 0 parent, or after 1000 steps, so a
// loop of parents cannot spin forever.
bool IsChildOrSelf(HWND parent, HWND child) {
    std::lock_guard lock(T().mutex);
    for (int depth = 0; child && depth < 1000; ++depth) {
        if (child == parent) return parent != 0;
        auto it = T().windows.find(child);
        if (it == T().windows.end()) return false;
        child = it->second.parent;
    }
    return false;
}

// Names are lowercased before lookup, so "MyMsg" and "MYMSG" get the same number. An empty name
// gets 0.
UINT RegisterWindowMessage(std::string_view name) {
    if (name.empty()) return 0;
    std::string key(name);
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard lock(T().mutex);
    auto it = T().messages.find(key);
    if (it != T().messages.end()) return it->second;
    if (T().nextMessage > 0xFFFF) return 0;
    UINT n = T().nextMessage++;
    T().messages[key] = n;
    return n;
}

HWND GetFocus() {
    Backend* b = g_backend.load();
    return b ? b->Focus() : 0;
}

void SetFocus(HWND hwnd) {
    if (Backend* b = g_backend.load()) b->SetFocus(hwnd);
}

// Returns false without a backend or for an unknown dialog handle.
bool IsDialogMessage(HWND dialog, const MSG& msg) {
    Backend* b = g_backend.load();
    return b && IsWindow(dialog) && b->IsDialogMessage(dialog, msg);
}

// Computes number * numerator / denominator in 64 bits and rounds to the nearest value. Example:
// (5, 3, 2) gives 15 / 2 = 7.5, which rounds to 8, and (-5, 3, 2) gives -8. A zero denominator or
// a result outside int32 gives -1.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    const int64_t p = int64_t(number) * numerator;
    // Works on magnitudes so that rounding is symmetric, then restores the sign from the signs of
    // the product and the denominator.
    const int64_t d = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
    const int64_t a = p < 0 ? -p : p;
    const int64_t q = (a + d / 2) / d;  // to the nearest, halves away from zero
    const int64_t r = (p < 0) != (denominator < 0) ? -q : q;
    return r < INT32_MIN || r > INT32_MAX ? -1 : int32_t(r);
}

// ---- pointers as numbers ---------------------------------------------------------------------

int32_t PointerToLongSized(const void* p, size_t size) {
    // Null maps to 0. Registering a known pointer again returns its existing number and widens its
    // size to the larger of the two; the size never shrinks.
    if (!p) return 0;
    std::lock_guard lock(T().mutex);
    auto it = T().pointers.find(p);
    if (it != T().pointers.end()) {
        T().pointerSizes[it->second] = std::max(T().pointerSizes[it->second], size);
        return it->second;
    }
    // Once the counter passes 0x7FFFFFF0, no new numbers are issued and 0 is returned.
    if (T().nextPointer > 0x7FFFFFF0u) return 0;
    int32_t n = int32_t(T().nextPointer);
    T().nextPointer += 4;
    T().pointers[p] = n;
    T().pointerNumbers[n] = p;
    T().pointerSizes[n] = size;
    return n;
}

// Returns null for an unknown number or when fewer than need bytes were registered. For example, a
// number registered with 8 bytes gives null for a need of 16.
void* LongToPointer(int32_t value, size_t need) {
    std::lock_guard lock(T().mutex);
    auto it = T().pointerNumbers.find(value);
    if (it == T().pointerNumbers.end() || T().pointerSizes[value] < need) return nullptr;
    return const_cast<void*>(it->second);
}

size_t PointerSize(int32_t value) {
    std::lock_guard lock(T().mutex);
    auto it = T().pointerSizes.find(value);
    return it == T().pointerSizes.end() ? 0 : it->second;
}

// Drops the number so later lookups of it fail. Registering the same address afterwards gets a
// fresh number.
void ForgetPointer(const void* p) {
    std::lock_guard lock(T().mutex);
    auto it = T().pointers.find(p);
    if (it == T().pointers.end()) return;
    T().pointerNumbers.erase(it->second);
    T().pointerSizes.erase(it->second);
    T().pointers.erase(it);
}

// ---- scroll bars ------------------------------------------------------------------------------

namespace {

// The highest position the bar takes: nMax - nPage + 1, nMax for a page of 0.
int64_t TopPosition(const Bar& b) {
    // Example: min 0, max 99 and page 10 give 99 - 9 = 90, while page 0 gives 99. The result is
    // raised to min when the page exceeds the range.
    int64_t top = int64_t(b.max) - (b.page ? int64_t(b.page) - 1 : 0);
    return top < b.min ? b.min : top;
}

// Called after every change to range, page or position, so the bar always obeys its limits.
void Settle(Bar& b) {
    // The page is at most the whole range; the position stays within it.
    int64_t span = int64_t(b.max) - b.min + 1;
    if (span < 0) span = 0;
    // Example: min 0 and max 99 give a span of 100, so a page of 150 becomes 100 and TopPosition
    // becomes 0.
    if (int64_t(b.page) > span) b.page = uint32_t(span);
    int64_t top = TopPosition(b);
    if (b.pos < b.min) b.pos = b.min;
    if (b.pos > top) b.pos = int32_t(top);
    // When not tracking, the track position follows pos.
    if (!b.tracking) b.trackPos = b.pos;
}

// Holds the lock while f runs, so f sees and changes a consistent bar. It returns false for an
// unknown window and for any bar other than SB_HORZ or SB_VERT, SB_BOTH included.
template <class F>
bool WithBar(HWND hwnd, int bar, F&& f) {
    if (bar != SB_HORZ && bar != SB_VERT) return false;
    std::lock_guard lock(T().mutex);
    auto it = T().windows.find(hwnd);
    if (it == T().windows.end()) return false;
    f(it->second, it->second.bars[bar]);
    return true;
}

// Callers invoke this after the lock is released, so the backend can read the new bar state back.
void Changed(HWND hwnd) {
    if (Backend* b = g_backend.load()) b->ScrollBarsChanged(hwnd);
}

bool IsFlat(HWND hwnd) {
    std::lock_guard lock(T().mutex);
    auto it = T().windows.find(hwnd);
    return it != T().windows.end() && it->second.flat;
}

}  // namespace

// Fills only the fields named in fMask and leaves the rest untouched.
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    if (!info) return false;
    return WithBar(hwnd, bar, [&](Window&, Bar& b) {
        UINT mask = info->fMask;
        if (mask & SIF_RANGE) {
            info->nMin = b.min;
            info->nMax = b.max;
        }
        if (mask & SIF_PAGE) info->nPage = b.page;
        if (mask & SIF_POS) info->nPos = b.pos;
        if (mask & SIF_TRACKPOS) info->nTrackPos = b.tracking ? b.trackPos : b.pos;
    });
}

// Returns the position after Settle, or 0 when the window or bar is unknown. Example: range 0..99,
// page 10 and nPos 95 give 90.
int32_t SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool /*redraw*/) {
    int32_t pos = 0;
    bool ok = WithBar(hwnd, bar, [&](Window&, Bar& b) {
        if (info.fMask & SIF_RANGE) {
            b.min = info.nMin;
            b.max = info.nMax < info.nMin ? info.nMin : info.nMax;
        }
        if (info.fMask & SIF_PAGE) b.page = info.nPage;
        if (info.fMask & SIF_POS) b.pos = info.nPos;
        Settle(b);
        pos = b.pos;
    });
    if (ok) Changed(hwnd);
    return pos;
}

bool ShowScrollBar(HWND hwnd, int bar, bool show) {
    bool ok = false;
    // WithBar comes first in the or, so it runs for each selected bar even after an earlier bar
    // succeeded. The result is true when at least one bar exists.
    for (int one : {SB_HORZ, SB_VERT})
        if (bar == one || bar == SB_BOTH) ok = WithBar(hwnd, one, [&](Window&, Bar& b) { b.visible = show; }) || ok;
    if (ok) Changed(hwnd);
    return ok;
}

bool EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    // Only enabling or disabling the whole bar is accepted; values for single arrows are refused.
    if (arrows != ESB_ENABLE_BOTH && arrows != ESB_DISABLE_BOTH) return false;
    bool ok = false;
    for (int one : {SB_HORZ, SB_VERT})
        if (bar == one || bar == SB_BOTH)
            ok = WithBar(hwnd, one, [&](Window&, Bar& b) { b.enabled = arrows == ESB_ENABLE_BOTH; }) || ok;
    if (ok) Changed(hwnd);
    return ok;
}

// Requires a backend that reports flat bars as available for this window.
bool InitializeFlatSB(HWND hwnd) {
    Backend* backend = g_backend.load();
    if (!backend || !IsWindow(hwnd) || !backend->FlatScrollBarsAvailable(hwnd)) return false;
    {
        std::lock_guard lock(T().mutex);
        auto it = T().windows.find(hwnd);
        // Checked again under the lock, because the window may have been destroyed since IsWindow.
        if (it == T().windows.end()) return false;
        it->second.flat = true;
    }
    Changed(hwnd);
    return true;
}

// Returns false when flat bars were never set up. Otherwise both bars go back to the regular
// style.
bool UninitializeFlatSB(HWND hwnd) {
    {
        std::lock_guard lock(T().mutex);
        auto it = T().windows.find(hwnd);
        if (it == T().windows.end() || !it->second.flat) return false;
        it->second.flat = false;
        for (Bar& b : it->second.bars) b.flatStyle = FSB_REGULAR_MODE;
    }
    Changed(hwnd);
    return true;
}

bool FlatSB_SetScrollProp(HWND hwnd, UINT index, int32_t value, bool /*redraw*/) {
    // Refuses values outside regular..flat and windows without flat bars. An unknown index also
    // gives false.
    if (value < FSB_REGULAR_MODE || value > FSB_FLAT_MODE || !IsFlat(hwnd)) return false;
    bool ok = false;
    if (index == WSB_PROP_HSTYLE)
        ok = WithBar(hwnd, SB_HORZ, [&](Window&, Bar& b) { b.flatStyle = value; });
    else if (index == WSB_PROP_VSTYLE)
        ok = WithBar(hwnd, SB_VERT, [&](Window&, Bar& b) { b.flatStyle = value; });
    if (ok) Changed(hwnd);
    return ok;
}

bool FlatSB_GetScrollProp(HWND hwnd, UINT index, int32_t* value) {
    if (!value || !IsFlat(hwnd)) return false;
    if (index == WSB_PROP_HSTYLE) return WithBar(hwnd, SB_HORZ, [&](Window&, Bar& b) { *value = b.flatStyle; });
    if (index == WSB_PROP_VSTYLE) return WithBar(hwnd, SB_VERT, [&](Window&, Bar& b) { *value = b.flatStyle; });
    return false;
}

// A window without flat bars gets the plain behaviour from the flat calls, as the platform does.
bool FlatSB_GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) { return GetScrollInfo(hwnd, bar, info); }
int32_t FlatSB_SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw) {
    return SetScrollInfo(hwnd, bar, info, redraw);
}
bool FlatSB_ShowScrollBar(HWND hwnd, int bar, bool show) { return ShowScrollBar(hwnd, bar, show); }
bool FlatSB_EnableScrollBar(HWND hwnd, int bar, UINT arrows) { return EnableScrollBar(hwnd, bar, arrows); }
bool IsFlatSB(HWND hwnd) { return IsFlat(hwnd); }

// Fills a complete snapshot in one locked pass. flatStyle reads as regular unless flat bars are
// set up, even if a style was stored.
bool GetScrollBarState(HWND hwnd, int bar, ScrollBarState* state) {
    if (!state) return false;
    return WithBar(hwnd, bar, [&](Window& w, Bar& b) {
        state->info.fMask = SIF_ALL;
        state->info.nMin = b.min;
        state->info.nMax = b.max;
        state->info.nPage = b.page;
        state->info.nPos = b.pos;
        state->info.nTrackPos = b.tracking ? b.trackPos : b.pos;
        state->visible = b.visible;
        state->enabled = b.enabled;
        state->flatStyle = w.flat ? b.flatStyle : FSB_REGULAR_MODE;
        state->tracking = b.tracking;
    });
}

// trackPos is clamped into min..TopPosition; for example, 95 on range 0..99 with page 10 becomes
// 90. Ending tracking snaps trackPos back to pos.
bool SetScrollTracking(HWND hwnd, int bar, bool tracking, int32_t trackPos) {
    return WithBar(hwnd, bar, [&](Window&, Bar& b) {
        b.tracking = tracking;
        int64_t top = TopPosition(b);
        int64_t t = trackPos < b.min ? b.min : trackPos > top ? top : trackPos;
        b.trackPos = tracking ? int32_t(t) : b.pos;
    });
}

// ---- thread message hooks ---------------------------------------------------------------------

namespace {
struct Hook {
    HHOOK handle;
    int id;
    HOOKPROC proc;
};
thread_local std::vector<Hook> t_hooks;  // the last set runs first
}  // namespace

// Accepts only WH_GETMESSAGE with a procedure. The hook joins the calling thread's list, and only
// that thread's RunGetMessageHooks calls it.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc) {
    if (idHook != WH_GETMESSAGE || !proc) return 0;
    HHOOK h;
    {
        std::lock_guard lock(T().mutex);
        h = T().nextHook++;
    }
    t_hooks.push_back({h, idHook, proc});
    return h;
}

// Searches only the calling thread's list, so a handle from another thread gives false.
bool UnhookWindowsHookEx(HHOOK hook) {
    auto it = std::find_if(t_hooks.begin(), t_hooks.end(), [hook](const Hook& k) { return k.handle == hook; });
    if (it == t_hooks.end()) return false;
    t_hooks.erase(it);
    return true;
}

LRESULT CallNextHookEx(HHOOK hook, int nCode, WPARAM w, LPARAM l) {
    // The hook set before this one runs next.
    auto it = std::find_if(t_hooks.begin(), t_hooks.end(), [hook](const Hook& k) { return k.handle == hook; });
    // The first hook installed has nothing before it, so it gets 0; an unknown handle also gets 0.
    if (it == t_hooks.end() || it == t_hooks.begin()) return 0;
    Hook next = *(it - 1);
    return next.proc(nCode, w, l);
}

// Counts the calling thread's hooks only.
size_t HookCount() { return t_hooks.size(); }

// Calls only the newest hook, with code 0, wParam PM_REMOVE, and msg passed as its pointer number.
// Older hooks run only if it passes the call on through CallNextHookEx.
void RunGetMessageHooks(MSG* msg) {
    if (!msg || t_hooks.empty()) return;
    PointerNumber number(msg);
    Hook last = t_hooks.back();
    last.proc(0, PM_REMOVE, number.get());
}

// ---- default system colours ----------------------------------------------------------------

namespace {
// The system colours of a default desktop, as 0x00BBGGRR.
constexpr int32_t kDefaultColors[COLOR_MAX + 1] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};
}  // namespace

// Returns -1 for an index outside 0..COLOR_MAX.
int32_t DefaultSysColor(int index) { return index >= 0 && index <= COLOR_MAX ? kDefaultColors[index] : -1; }

}  // namespace plotik::win

#include "plotik/dialogs.h"

namespace plotik::win {

// A dialog's message result lives in a property of the dialog window.
void SetDialogResult(HWND hDlg, LRESULT result) { SetProp(hDlg, "PlotikDialogMessageResult", result); }
// Both go through SetProp and GetProp, so an unknown window stores nothing and reads 0.
LRESULT GetDialogResult(HWND hDlg) { return LRESULT(GetProp(hDlg, "PlotikDialogMessageResult")); }

}  // namespace plotik::win
