// CCommonDialog's modeless find and replace dialogs: one open at a time, its
// notifications reaching the owner window, and its end however it comes.
#include <algorithm>
#include <string>

#include "common_dialog.h"

namespace plotikbase {

// Undoes each registration ShowFindReplace makes. The subclass key is rebuilt from
// findReplaceCode_ and the handle, and it must match the key set there.
void CommonDialog::ForgetFindReplace(win::HWND dialog) {
    // By number: the object may be going, its face no longer answering to one.
    if (findReplaceOwner_)
        ComCtlsRemoveSubclassOf(
            findReplaceOwner_, number_,
            "commdlg_FindReplace_" + std::to_string(findReplaceCode_) + "_" + std::to_string(dialog));
    UnwatchDialogEnd(dialog, number_);
    RemoveModelessDialog(dialog);
    // Cleared handles let the next ShowFindReplace open a fresh dialog.
    findReplaceDialog_ = 0;
    findReplaceOwner_ = 0;
}

int32_t CommonDialog::ShowFindReplace(bool replace) {
    // A handle that is still a window means a dialog is already open, so 0 is returned. A stale
    // handle is cleaned up first.
    if (findReplaceDialog_) {
        if (win::IsWindow(findReplaceDialog_)) return 0;  // one at a time
        ForgetFindReplace(findReplaceDialog_);
    }
    // The code is 9 or 10. It forms part of the subclass key and is its reference data, and it is
    // negated as the dialog-end watch code.
    const int32_t code = replace ? 10 : 9;
    // The record and both buffers are members because the modeless dialog keeps using them after
    // this returns.
    findReplaceRecord_ = win::FINDREPLACEW{};
    win::FINDREPLACEW& r = findReplaceRecord_;
    r.hwndOwner = GetOwnerWindow();
    r.Flags = uint32_t(flags_);
    if (hookEvents_) {
        r.Flags |= win::FR_ENABLEHOOK;
        r.lpfnHook = replace ? &CdlReplaceCallbackProc : &CdlFindCallbackProc;
        r.lCustData = ObjectToLong(&face_);
    }
    findBuffer_.fill(0);
    // At most 255 characters go into the zeroed 256-slot buffer, so the text always ends in a NUL.
    // A 300-character findWhat_ is cut to 255.
    std::copy_n(findWhat_.begin(), std::min<size_t>(findWhat_.size(), 255), findBuffer_.begin());
    r.lpstrFindWhat = findBuffer_.data();
    r.wFindWhatLen = 256;
    if (replace) {
        replaceBuffer_.fill(0);
        std::copy_n(replaceWith_.begin(), std::min<size_t>(replaceWith_.size(), 255), replaceBuffer_.begin());
        r.lpstrReplaceWith = replaceBuffer_.data();
        r.wReplaceWithLen = 256;
    }
    // The help message is registered only when the help button is asked for, and each number only
    // once per object.
    if ((uint32_t(flags_) & win::FR_SHOWHELP) && !helpMessage_)
        helpMessage_ = win::RegisterWindowMessage(win::HELPMSGSTRING);
    if (!findReplaceMessage_) findReplaceMessage_ = win::RegisterWindowMessage(win::FINDMSGSTRING);
    win::HWND dialog = replace ? win::ReplaceText(&r) : win::FindText(&r);
    if (!dialog) {
        uint32_t error = win::CommDlgExtendedError();
        if (error == win::FRERR_BUFFERLENGTHZERO)
            throw Error(36848,
                        replace
                            ? u"The buffer at which the member LpstrFindWhat and/or LpstrReplaceWith points is invalid."
                            : u"The buffer at which the member LpstrFindWhat points is invalid.");
        // Any other failure throws its extended code, or CDERR_DIALOGFAILURE when none was
        // reported.
        throw Error(int32_t(error ? error : win::CDERR_DIALOGFAILURE), u"Unexpected error.");
    }
    findReplaceDialog_ = dialog;
    findReplaceOwner_ = r.hwndOwner;
    findReplaceCode_ = code;
    r.lCustData = dialog;  // how the owner-window procedure knows this dialog's notifications
    ComCtlsSetSubclass(r.hwndOwner, &face_, code,
                       "commdlg_FindReplace_" + std::to_string(code) + "_" + std::to_string(dialog));
    AddModelessDialog(dialog);
    WatchDialogEnd(dialog, &face_, -code);
    return dialog;
}

int32_t CommonDialog::FindReplaceNotification(win::HWND h, win::UINT msg, int32_t w, int32_t l) {
    auto* record = win::LongToRecord<win::FINDREPLACEW>(l);
    // A notification counts when its record names the open dialog or carries 0. All other
    // messages, and every message after handling, go to the default procedure.
    if (record && findReplaceDialog_ && (record->lCustData == findReplaceDialog_ || record->lCustData == 0)) {
        win::FINDREPLACEW copy = *record;
        // On FR_DIALOGTERM the default procedure runs first, then the state is forgotten and no
        // event is raised.
        if (copy.Flags & win::FR_DIALOGTERM) {
            int32_t result = ComCtlsDefaultProc(h, msg, w, l);
            ForgetFindReplace(findReplaceDialog_);
            return result;
        }
        flags_ = int32_t(copy.Flags & ~win::FR_ENABLEHOOK);
        // A length of 0 reads up to 0xFFFF characters.
        if (copy.lpstrFindWhat) findWhat_ = UpTo(copy.lpstrFindWhat, copy.wFindWhatLen ? copy.wFindWhatLen : 0xFFFF);
        if (copy.lpstrReplaceWith)
            replaceWith_ = UpTo(copy.lpstrReplaceWith, copy.wReplaceWithLen ? copy.wReplaceWithLen : 0xFFFF);
        // The first set bit decides, in the order FindNext, Replace, ReplaceAll. When none is set,
        // no event is raised.
        DISPID event = copy.Flags & win::FR_FINDNEXT     ? dispid::CommonDialogEvent_FindNext
                       : copy.Flags & win::FR_REPLACE    ? dispid::CommonDialogEvent_Replace
                       : copy.Flags & win::FR_REPLACEALL ? dispid::CommonDialogEvent_ReplaceAll
                                                         : 0;
        if (event) KeepingFocus([&] { RaiseEvent(event, {}); });
    }
    return ComCtlsDefaultProc(h, msg, w, l);
}

// Only the current dialog's end is handled, and the hook returns 0 for every message.
int32_t CommonDialog::FindReplaceHook(win::HWND hDlg, win::UINT msg, int32_t ref) {
    // The dialog's end, however it came: nothing of it stays behind.
    if (msg == win::WM_NCDESTROY && hDlg == findReplaceDialog_) ForgetFindReplace(hDlg);
    if (msg == win::WM_INITDIALOG) RaiseInit(int16_t(-ref), hDlg);
    return 0;
}

}  // namespace plotikbase
