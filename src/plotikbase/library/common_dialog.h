// CCommonDialog inside the library: the object with its properties, shared by
// the files that run its dialogs, one file a kind:
//
//   common_dialog.cpp   creation, the properties and their rules, Action, the
//                       dialog frame the Show methods share, help, and the
//                       routing of hook and owner-window messages
//   file_dialogs.cpp    open and save
//   color_dialog.cpp    colour
//   font_dialog.cpp     font
//   print_dialogs.cpp   print, extended print and page setup, with the
//                       printer-settings exchange
//   folder_browser.cpp  the folder browser
//   find_replace.cpp    the modeless find and replace dialogs
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "plotik/dialogs.h"
#include "plotikbase.h"

namespace plotikbase {

// CCommonDialog's _ISubclass: a second face of the object, sharing its count.
class SubclassFace final : public ISubclass {
public:
    using Handler = std::function<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t)>;
    SubclassFace(DispatchObject& owner, Handler handler) : owner_(owner), handler_(std::move(handler)) {}
    HRESULT QueryInterface(const GUID& iid, void** out) override;
    uint32_t AddRef() override { return owner_.AddRef(); }
    uint32_t Release() override { return owner_.Release(); }
    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t, LCID, void** info) override;
    HRESULT GetIDsOfNames(const GUID&, OLECHAR** names, uint32_t count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, const GUID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   uint32_t* argErr) override;
    HRESULT Message(int32_t hWnd, int32_t wMsg, int32_t wParam, int32_t lParam, int32_t ref, int32_t* result) override;

private:
    DispatchObject& owner_;
    Handler handler_;
};

// A text of at most limit characters, up to its first zero character.
std::u16string UpTo(const char16_t* p, size_t limit);
// Up to the first pair of zero characters (a multiple selection's list).
std::u16string UpToPair(const char16_t* p, size_t limit);

class CommonDialog final : public DispatchObject {
public:
    CommonDialog();

protected:
    void* QueryExtra(const GUID& iid) override;

private:
    ~CommonDialog() override;

    // ---- properties (common_dialog.cpp) ----

    template <class T>
    void Text(const char* name, T& field);
    void LongProp(const char* name, int32_t& field, int32_t lowest, int32_t highest = INT32_MAX, uint32_t maskBit = 0);
    void BoolProp(const char* name, int16_t& field);
    void BindMembers();
    void PutCustomColors(const Variant& v);
    void Action(int16_t code);

    // ---- the dialog frame (common_dialog.cpp) ----

    // Runs a dialog function inside the help-button step: the owner window is
    // watched for the help message while the dialog is up.
    template <class F>
    bool WithHelpButton(int n, bool helpAsked, win::HWND owner, F&& call) {
        if (!helpAsked || !owner) return call();
        if (!helpMessage_) helpMessage_ = win::RegisterWindowMessage(win::HELPMSGSTRING);
        const std::string key = "commdlg_help_" + std::to_string(n);
        ComCtlsSetSubclass(owner, &face_, n, key);
        struct Off {
            CommonDialog* self;
            win::HWND owner;
            const std::string& key;
            ~Off() { ComCtlsRemoveSubclass(owner, &self->face_, key); }
        } off{this, owner, key};
        return call();
    }

    // A dialog function returned zero: cancelled or failed.
    bool Failure(const std::function<std::u16string(uint32_t, int32_t*)>& known);

    void ShowHelp();

    // ---- notifications and events (common_dialog.cpp) ----

    // Before an event that hands control to the client, the focus is noted, and
    // put back afterwards when the handler moved it.
    template <class F>
    void KeepingFocus(F&& raise) {
        win::HWND noted = win::GetFocus();
        raise();
        if (noted && win::GetFocus() != noted) win::SetFocus(noted);
    }

    int32_t Message(int32_t h, int32_t msg, int32_t w, int32_t l, int32_t ref);
    int32_t OwnerWindowProc(win::HWND h, win::UINT msg, int32_t w, int32_t l, int32_t ref);
    // Hook messages by the dialog's code: the negative Action number of the
    // dialog (-1001 and -1002 for the old-style open and save dialogs).
    int32_t DialogHookProc(win::HWND hDlg, win::UINT msg, int32_t w, int32_t l, int32_t ref);
    void RaiseInit(int16_t action, win::HWND hDlg);

    // ---- open and save (file_dialogs.cpp) ----

    bool ShowFile(bool save);
    int32_t FileDialogHook(win::HWND hDlg, win::UINT msg, int32_t l, int32_t ref);
    int32_t OldStyleFileDialogHook(win::HWND hDlg, win::UINT msg, int32_t l, int32_t ref);
    void RaiseFileValidate(const win::OPENFILENAMEW* record, win::HWND hDlg, int16_t* cancel);
    int32_t RaiseShareViolation(const std::u16string& file, win::HWND hDlg);

    // ---- colour (color_dialog.cpp) ----

    bool ShowColor();
    int32_t ColorDialogHook(win::HWND hDlg, win::UINT msg, int32_t l);

    // ---- font (font_dialog.cpp) ----

    bool ShowFont();
    int32_t FontDialogHook(win::HWND hDlg, win::UINT msg, int32_t w);
    void RaiseFontApply(win::HWND hDlg);

    // ---- print and page setup (print_dialogs.cpp) ----

    struct Blocks {
        int32_t devMode = 0, devNames = 0;
        void Free() {
            if (devMode) win::GlobalFree(devMode);
            if (devNames) win::GlobalFree(devNames);
            devMode = devNames = 0;
        }
    };
    Blocks PrepareExchange(uint32_t flags, bool pageSetup);
    win::DEVMODEW TakeDevMode(Blocks& b);
    void ReadBack(Blocks& b, uint32_t returnedFlags);
    void TakeDeviceContext(uint32_t returnedFlags, int32_t dc);
    bool ShowPrinter();
    int32_t ShowPrinterEx();
    bool ShowPageSetup();

    // ---- the folder browser (folder_browser.cpp) ----

    bool ShowFolderBrowser();
    int32_t FolderBrowserHook(win::HWND hDlg, win::UINT msg, int32_t l);

    // ---- find and replace (find_replace.cpp) ----

    int32_t ShowFindReplace(bool replace);
    void ForgetFindReplace(win::HWND dialog);
    // The owner window's find-and-replace message.
    int32_t FindReplaceNotification(win::HWND h, win::UINT msg, int32_t w, int32_t l);
    int32_t FindReplaceHook(win::HWND hDlg, win::UINT msg, int32_t ref);

    SubclassFace face_;
    int32_t number_ = 0;  // the face's number, kept for the cleanup when the object goes
    int16_t cancelError_ = VARIANT_FALSE;
    int16_t hookEvents_ = VARIANT_FALSE;
    std::u16string tag_;
    int32_t hDC_ = 0;
    int32_t flags_ = 0;
    std::u16string dialogTitle_;
    int32_t maxFileSize_ = 260;
    std::u16string fileName_, fileTitle_;
    int16_t fileOffset_ = 0;
    std::u16string filter_;
    int32_t filterIndex_ = 0;
    std::u16string initDir_, defaultExt_;
    int32_t color_ = 0;
    int32_t customColors_[16] = {};
    std::u16string fontName_;
    float fontSize_ = 8;
    int16_t fontItalic_ = 0, fontStrikethru_ = 0, fontUnderline_ = 0;
    int16_t fontCharset_ = 0;
    int16_t fontWeight_ = 400;
    int32_t min_ = 0, max_ = 0, fromPage_ = 0, toPage_ = 0;
    int32_t orientation_ = 1, paperSize_ = 1;
    int16_t copies_ = 1;
    int32_t paperBin_ = 7, printQuality_ = -4, colorMode_ = 2, duplex_ = 1;
    int16_t printerDefault_ = VARIANT_TRUE, printerDefaultInit_ = VARIANT_TRUE;
    std::u16string printerDriver_, printerName_, printerPort_;
    std::u16string helpFile_;
    int32_t helpCommand_ = 0, helpContext_ = 0;
    std::u16string helpKey_;
    int32_t margins_[8] = {};
    Variant rootFolder_;
    std::u16string findWhat_, replaceWith_;
    uint32_t printerDefaultMask_ = 0x1E03;
    win::UINT helpMessage_ = 0, shareViolationMessage_ = 0, fileNameOkMessage_ = 0;
    win::UINT colorOkMessage_ = 0, setRgbColorMessage_ = 0, findReplaceMessage_ = 0;
    win::HWND findReplaceDialog_ = 0;
    int32_t itemListFromPathMode_ = 0;
    win::FINDREPLACEW findReplaceRecord_;
    std::array<char16_t, 256> findBuffer_{}, replaceBuffer_{};
    win::HWND findReplaceOwner_ = 0;
    int32_t findReplaceCode_ = 0;
};

}  // namespace plotikbase
