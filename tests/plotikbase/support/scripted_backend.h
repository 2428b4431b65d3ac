// The scripted backend: the window seam without a screen, for tests. It is no
// part of the shipped runtime; a test program links the PlotikScripted library
// and installs it with plotik::win::SetBackend.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plotik/dialogs.h"
#include "plotik/window.h"

namespace plotik::win {

class ScriptedBackend : public Backend {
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
    bool FlatScrollBarsAvailable(HWND) override;
    HWND Focus() override;
    void SetFocus(HWND hwnd) override;
    // A dialog takes every key message of its own controls; a Tab moves the focus
    // to its next control (Shift is not modelled), Escape sends the dialog its
    // Cancel command (WM_COMMAND with IDCANCEL), Enter does nothing more.
    bool IsDialogMessage(HWND dialog, const MSG& msg) override;

    // The thread's message loop takes a message: the get-message hooks see it,
    // then, unless a hook made it WM_NULL, its window gets it.
    void Deliver(MSG msg);

    int32_t MeasurementSystem() override;
    bool GetOpenFileName(OPENFILENAMEW* ofn) override;
    bool GetSaveFileName(OPENFILENAMEW* ofn) override;

    // Script.
    void SetMeasurementSystem(int32_t system);
    struct HelpCall {
        std::u16string file;
        UINT command;
        int32_t data;
        bool hasKeyword;
        std::u16string keyword;
    };
    bool WinHelp(const std::u16string& file, UINT command, int32_t data, const std::u16string* keyword) override;
    void SetHelpAnswer(bool works);
    std::vector<HelpCall> HelpCalls() const;
    // What the user does in the next open or save dialogs: the script gets the
    // session (see plotik/dialogs.h) and answers true for OK (after a Choose that
    // was accepted), false for Cancel. Without a script every dialog is cancelled.
    // failWith: an extended error the dialog fails with instead (0: none).
    void SetFileDialogScript(std::function<bool(FileDialogSession&)> script);
    void SetDialogFailure(uint32_t failWith);
    bool ChooseColor(CHOOSECOLORW* cc) override;
    bool ChooseFont(CHOOSEFONTW* cf) override;
    // What the user does in the next colour and font dialogs (true: OK). Without
    // a script they are cancelled.
    void SetColorDialogScript(std::function<bool(ColorDialogSession&)> script);
    void SetFontDialogScript(std::function<bool(FontDialogSession&)> script);
    HWND FindReplace(FINDREPLACEW* fr, bool replace) override;
    // The open find or replace dialog of that window, null when there is none.
    FindDialogSession* FindDialog(HWND dialog);
    int32_t BrowseForFolder(BROWSEINFOW* bi) override;
    // What the user does in the next folder browsers (true: OK). Without a script they are cancelled.
    void SetFolderBrowserScript(std::function<bool(FolderBrowserSession&)> script);
    std::vector<Printer> Printers() override;
    std::u16string DefaultPrinter() override;
    bool SetDefaultPrinter(const std::u16string& name) override;
    void PrinterSettingsChanged(const Printer& printer) override;
    bool PrintDialog(PrintDialogSession& session) override;
    void SetPrinters(std::vector<Printer> printers, std::u16string defaultPrinter);
    // What the user does in the next print and page-setup dialogs (true: OK, which the script calls).
    void SetPrintDialogScript(std::function<bool(PrintDialogSession&)> script);
    int FileDialogsShown() const;
    void SetFlatScrollBars(bool available);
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
    // The script of the dialog about to run, taken under the lock; false, with
    // the extended error set, when dialogs are to fail instead.
    template <class Session>
    bool TakeScript(const std::function<bool(Session&)>& slot, std::function<bool(Session&)>* script);
    bool RunFileDialog(OPENFILENAMEW* ofn, bool save);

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
    bool flatAvailable_ = true;
    int32_t measurement_ = 0;
    std::function<bool(FileDialogSession&)> fileScript_;
    uint32_t dialogFailure_ = 0;
    int fileDialogs_ = 0;
    bool helpWorks_ = true;
    std::function<bool(ColorDialogSession&)> colorScript_;
    std::function<bool(FontDialogSession&)> fontScript_;
    std::vector<std::shared_ptr<FindDialogSession>> findDialogs_;
    std::function<bool(FolderBrowserSession&)> folderScript_;
    std::vector<Printer> printers_;
    std::u16string defaultPrinter_;
    std::function<bool(PrintDialogSession&)> printScript_;
    std::vector<HelpCall> helpCalls_;
    HWND focus_ = 0;
    std::map<int, int32_t> colors_;
    std::map<std::pair<HWND, UINT>, LRESULT> answers_;
    std::vector<Message> received_;
};

}  // namespace plotik::win
