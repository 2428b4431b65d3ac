// CCommonDialog's colour dialog: the object's colour and its sixteen custom
// colours in, the chosen colour out, and ColorValidate from its hook.
#include "common_dialog.h"

namespace plotikbase {

// Shows the colour dialog seeded from color_, flags_ and customColors_; on success it stores the
// chosen colour and returned flags, otherwise it returns the result of Failure.
bool CommonDialog::ShowColor() {
    win::CHOOSECOLORW cc;
    cc.hwndOwner = GetOwnerWindow();
    cc.hInstance = &TheModule();
    cc.rgbResult = WinColor(color_, 0);
    cc.lpCustColors = customColors_;  // in place: what the dialog writes stays
    cc.Flags = uint32_t(flags_);
    if (hookEvents_) {
        cc.Flags |= win::CC_ENABLEHOOK;
        // The hook procedure receives face_ packed as a long through lCustData.
        cc.lCustData = ObjectToLong(&face_);
        cc.lpfnHook = &CdlCCCallbackProc;
    }
    bool ok = WithHelpButton(3, cc.Flags & win::CC_SHOWHELP, cc.hwndOwner, [&] { return win::ChooseColor(&cc); });
    if (!ok) return Failure([](uint32_t, int32_t*) { return std::u16string(); });
    // The hook flag is stripped so that a later call made without hookEvents_ does not request a
    // hook it never installs.
    flags_ = int32_t(cc.Flags & ~win::CC_ENABLEHOOK);
    color_ = cc.rgbResult;
    return true;
}

int32_t CommonDialog::ColorDialogHook(win::HWND hDlg, win::UINT msg, int32_t l) {
    if (msg == win::WM_INITDIALOG) {
        // The message id is registered once and cached for comparison in later calls.
        if (!colorOkMessage_) colorOkMessage_ = win::RegisterWindowMessage(win::COLOROKSTRING);
        RaiseInit(3, hDlg);
        return 0;
    }
    if (colorOkMessage_ && msg == colorOkMessage_) {
        auto* record = win::LongToRecord<win::CHOOSECOLORW>(l);
        if (!record) return 0;
        int32_t rgb = record->rgbResult;
        int16_t cancel = VARIANT_FALSE;
        KeepingFocus([&] {
            RaiseEvent(dispid::CommonDialogEvent_ColorValidate,
                       {Variant::RefLong(&rgb), Variant::RefBool(&cancel), Variant::Long(hDlg)});
        });
        // A nonzero return keeps the dialog open. If the ColorValidate handler changed rgb, that
        // colour is pushed back into the dialog first.
        if (!cancel) return 0;
        if (rgb != record->rgbResult) {
            if (!setRgbColorMessage_) setRgbColorMessage_ = win::RegisterWindowMessage(win::SETRGBSTRING);
            win::SendMessage(hDlg, setRgbColorMessage_, 0, rgb);
        }
        return 1;
    }
    return 0;
}

}  // namespace plotikbase
