// The scripted backend: the window seam without a screen, for tests. A test
// sets the clock, the screen, the system colours and the printers, reads what
// reached the windows' own procedures, and plays the user of each dialog
// through a script that gets the dialog's session. Only the tests link it.
#include "scripted_backend.h"

#include <algorithm>

namespace plotik::win {

// Seeds every colour index from 0 to COLOR_MAX inclusive with DefaultSysColor. SysColor therefore
// answers -1 only for indexes outside that range that no test has set with SetSysColor.
ScriptedBackend::ScriptedBackend() {
    for (int i = 0; i <= COLOR_MAX; ++i) colors_[i] = DefaultSysColor(i);
}
ScriptedBackend::~ScriptedBackend() = default;

// Records each message in received_, which Received later filters by window. It answers the value
// set with SetAnswer for that exact window and message pair, or 0 when none was set.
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

// Timer ids start at 1 and only grow, so a stopped id is never handed out again. An interval of 0
// counts as 1 ms, which keeps Advance from firing the same timer forever at one instant;
// StartTimer(0) at now_ 500 is due at 501, then every 1 ms.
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

// The clock is kept in milliseconds and reported in seconds, so now_ 2500 answers 2.5.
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

bool ScriptedBackend::FlatScrollBarsAvailable(HWND) {
    std::lock_guard lock(mutex_);
    return flatAvailable_;
}

void ScriptedBackend::SetFlatScrollBars(bool available) {
    std::lock_guard lock(mutex_);
    flatAvailable_ = available;
}

// A focus whose window no longer exists is forgotten when read, so Focus answers 0 rather than a
// dead handle.
HWND ScriptedBackend::Focus() {
    std::lock_guard lock(mutex_);
    if (focus_ && !IsWindow(focus_)) focus_ = 0;
    return focus_;
}

void ScriptedBackend::SetFocus(HWND hwnd) {
    std::lock_guard lock(mutex_);
    focus_ = IsWindow(hwnd) ? hwnd : 0;
}

// Messages outside the dialog, or outside the key range, answer false and leave the focus alone.
// Every other key message counts as taken, even one that changes nothing.
bool ScriptedBackend::IsDialogMessage(HWND dialog, const MSG& msg) {
    if (!IsChildOrSelf(dialog, msg.hwnd) || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
        std::vector<HWND> controls = ChildWindows(dialog);
        if (!controls.empty()) {
            HWND focus = Focus();
            auto at = std::find(controls.begin(), controls.end(), focus);
            // Tab wraps round: from the last control, or when the focus is on none of them, it
            // goes to the first. With controls A, B, C and the focus on C, next is A.
            HWND next = at == controls.end() || at + 1 == controls.end() ? controls.front() : *(at + 1);
            SetFocus(next);
        }
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return true;
}

// msg is a copy the hooks may rewrite through the pointer; the window gets the rewritten message,
// and one turned into WM_NULL is swallowed.
void ScriptedBackend::Deliver(MSG msg) {
    RunGetMessageHooks(&msg);
    if (msg.message != WM_NULL) SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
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

// The target is fixed before any tick runs, so timers started by a tick cannot push the end
// further. Each round takes the earliest due timer under the lock, moves now_ to its due time and
// reschedules it, then runs the tick outside the lock. A 100 ms timer due at 100, with
// Advance(250) from 0, ticks at 100 and 200, ends due at 300 with now_ 250.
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
            // A timer due exactly at the target still fires, since only due > target stops the
            // loop.
            if (next == timers_.end() || next->due > target) break;
            now_ = next->due;
            next->due += next->interval;
            // The tick is copied out because the tick itself may stop its timer or start others,
            // which erases from or grows timers_ while it runs.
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

// ---- help ------------------------------------------------------------------------------------------

bool ScriptedBackend::WinHelp(const std::u16string& file, UINT command, int32_t data, const std::u16string* keyword) {
    // Keeps whether a keyword was passed apart from its text, so a null keyword and an empty one
    // can be told apart. Answers what SetHelpAnswer last set, true by default.
    std::lock_guard lock(mutex_);
    helpCalls_.push_back({file, command, data, keyword != nullptr, keyword ? *keyword : std::u16string()});
    return helpWorks_;
}

void ScriptedBackend::SetHelpAnswer(bool works) {
    std::lock_guard lock(mutex_);
    helpWorks_ = works;
}

std::vector<ScriptedBackend::HelpCall> ScriptedBackend::HelpCalls() const {
    std::lock_guard lock(mutex_);
    return helpCalls_;
}

// ---- open and save ---------------------------------------------------------------------------------

int32_t ScriptedBackend::MeasurementSystem() {
    std::lock_guard lock(mutex_);
    return measurement_;
}

void ScriptedBackend::SetMeasurementSystem(int32_t system) {
    std::lock_guard lock(mutex_);
    measurement_ = system;
}

void ScriptedBackend::SetFileDialogScript(std::function<bool(FileDialogSession&)> script) {
    std::lock_guard lock(mutex_);
    fileScript_ = std::move(script);
}

void ScriptedBackend::SetDialogFailure(uint32_t failWith) {
    std::lock_guard lock(mutex_);
    dialogFailure_ = failWith;
}

int ScriptedBackend::FileDialogsShown() const {
    std::lock_guard lock(mutex_);
    return fileDialogs_;
}

// Copies the script under the lock, so a running script may set new scripts, and reads the failure
// in the same step. A nonzero failure is reported through SetCommDlgExtendedError, and the caller
// then skips the dialog.
template <class Session>
bool ScriptedBackend::TakeScript(const std::function<bool(Session&)>& slot, std::function<bool(Session&)>* script) {
    uint32_t failure;
    {
        std::lock_guard lock(mutex_);
        *script = slot;
        failure = dialogFailure_;
    }
    if (failure) SetCommDlgExtendedError(failure);
    return failure == 0;
}

// The dialog is counted even when it then fails or has no script. The extended error is cleared
// before the script runs, so only a FNERR_BUFFERTOOSMALL raised during this script turns its OK
// into a failure. With no script the answer is false, a cancel.
bool ScriptedBackend::RunFileDialog(OPENFILENAMEW* ofn, bool save) {
    {
        std::lock_guard lock(mutex_);
        ++fileDialogs_;
    }
    std::function<bool(FileDialogSession&)> script;
    if (!TakeScript(fileScript_, &script)) return false;
    FileDialogSession session(*ofn, save);
    SetCommDlgExtendedError(0);
    const bool ok = script && script(session);
    return ok && CommDlgExtendedError() != FNERR_BUFFERTOOSMALL;
}

bool ScriptedBackend::GetOpenFileName(OPENFILENAMEW* ofn) { return RunFileDialog(ofn, false); }
bool ScriptedBackend::GetSaveFileName(OPENFILENAMEW* ofn) { return RunFileDialog(ofn, true); }

// ---- colour and font -------------------------------------------------------------------------------

bool ScriptedBackend::ChooseColor(CHOOSECOLORW* cc) {
    std::function<bool(ColorDialogSession&)> script;
    if (!TakeScript(colorScript_, &script)) return false;
    ColorDialogSession session(*cc);
    return script && script(session);
}

// Unlike the colour dialog, the font dialog calls session.Ok() itself once the script answers
// true, so the script does not call it.
bool ScriptedBackend::ChooseFont(CHOOSEFONTW* cf) {
    std::function<bool(FontDialogSession&)> script;
    if (!TakeScript(fontScript_, &script)) return false;
    FontDialogSession session(*cf);
    if (!script || !script(session)) return false;
    session.Ok();
    return true;
}

void ScriptedBackend::SetColorDialogScript(std::function<bool(ColorDialogSession&)> script) {
    std::lock_guard lock(mutex_);
    colorScript_ = std::move(script);
}

void ScriptedBackend::SetFontDialogScript(std::function<bool(FontDialogSession&)> script) {
    std::lock_guard lock(mutex_);
    fontScript_ = std::move(script);
}

// ---- find and replace ------------------------------------------------------------------------------

HWND ScriptedBackend::FindReplace(FINDREPLACEW* fr, bool replace) {
    {
        // With a failure set, no session is made and the handle is 0. Otherwise sessions of closed
        // dialogs are dropped first, so the list holds closed dialogs only until the next
        // FindReplace.
        std::lock_guard lock(mutex_);
        if (dialogFailure_) {
            SetCommDlgExtendedError(dialogFailure_);
            return 0;
        }
        // Sessions of closed dialogs go now.
        findDialogs_.erase(std::remove_if(findDialogs_.begin(), findDialogs_.end(),
                                          [](const std::shared_ptr<FindDialogSession>& s) { return !s->Open(); }),
                           findDialogs_.end());
    }
    // The dialog is modeless: its handle comes back at once, and findDialogs_ keeps the session
    // alive through a shared pointer until a later call finds it closed.
    auto session = std::make_shared<FindDialogSession>(*fr, replace);
    std::lock_guard lock(mutex_);
    findDialogs_.push_back(session);
    return session->Dialog();
}

// Only open sessions match, so the handle of a closed dialog that is still listed gives null.
FindDialogSession* ScriptedBackend::FindDialog(HWND dialog) {
    std::lock_guard lock(mutex_);
    for (auto& s : findDialogs_)
        if (s->Open() && s->Dialog() == dialog) return s.get();
    return nullptr;
}

// ---- the folder browser ----------------------------------------------------------------------------

int32_t ScriptedBackend::BrowseForFolder(BROWSEINFOW* bi) {
    // The folder browser ignores SetDialogFailure. With no script, or a script answering false, it
    // returns 0; otherwise it returns what session.Ok() gives.
    std::function<bool(FolderBrowserSession&)> script;
    {
        std::lock_guard lock(mutex_);
        script = folderScript_;
    }
    FolderBrowserSession session(*bi);
    return script && script(session) ? session.Ok() : 0;
}

void ScriptedBackend::SetFolderBrowserScript(std::function<bool(FolderBrowserSession&)> script) {
    std::lock_guard lock(mutex_);
    folderScript_ = std::move(script);
}

// ---- printers --------------------------------------------------------------------------------------

std::vector<Printer> ScriptedBackend::Printers() {
    std::lock_guard lock(mutex_);
    return printers_;
}

std::u16string ScriptedBackend::DefaultPrinter() {
    std::lock_guard lock(mutex_);
    return defaultPrinter_;
}

// Only a name in the current list can become the default, matched exactly. An unknown name leaves
// the default unchanged and answers false.
bool ScriptedBackend::SetDefaultPrinter(const std::u16string& name) {
    std::lock_guard lock(mutex_);
    for (const Printer& p : printers_)
        if (p.name == name) {
            defaultPrinter_ = name;
            return true;
        }
    return false;
}

// Copies only devMode, into every listed printer of that name; an unknown name changes nothing.
void ScriptedBackend::PrinterSettingsChanged(const Printer& printer) {
    std::lock_guard lock(mutex_);
    for (Printer& p : printers_)
        if (p.name == printer.name) p.devMode = printer.devMode;
}

void ScriptedBackend::SetPrinters(std::vector<Printer> printers, std::u16string defaultPrinter) {
    std::lock_guard lock(mutex_);
    printers_ = std::move(printers);
    defaultPrinter_ = std::move(defaultPrinter);
}

void ScriptedBackend::SetPrintDialogScript(std::function<bool(PrintDialogSession&)> script) {
    std::lock_guard lock(mutex_);
    printScript_ = std::move(script);
}

// The caller owns the session. The error is cleared only after TakeScript lets the dialog run, so
// a set failure stays readable.
bool ScriptedBackend::PrintDialog(PrintDialogSession& session) {
    std::function<bool(PrintDialogSession&)> script;
    if (!TakeScript(printScript_, &script)) return false;
    SetCommDlgExtendedError(0);
    return script && script(session);
}

}  // namespace plotik::win
