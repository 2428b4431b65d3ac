// CCommonDialog's font dialog: the logical font made from the object's font
// properties, what the dialog gives back, and FontApply from its Apply button.
#include <algorithm>
#include <cmath>

#include "common_dialog.h"

namespace plotikbase {

bool CommonDialog::ShowFont() {
    win::LOGFONTW lf;
    const double whole = std::nearbyint(double(fontSize_));  // halves to even
    // A size outside the int32 range goes in as 0 points.
    const int32_t points = whole >= INT32_MIN && whole <= INT32_MAX ? int32_t(whole) : 0;
    // The height is negative, meaning a character height in pixels: points times the screen's dots
    // per inch over 72. Example: 10.5 rounds to 10, and at 96 dpi MulDiv(10, 96, 72) gives 13, so
    // lfHeight is -13.
    lf.lfHeight = -win::MulDiv(points, ScreenDpiY(), 72);
    lf.lfWeight = fontWeight_;
    lf.lfItalic = fontItalic_ == VARIANT_TRUE;
    lf.lfUnderline = fontUnderline_ == VARIANT_TRUE;
    lf.lfStrikeOut = fontStrikethru_ == VARIANT_TRUE;
    lf.lfCharSet = uint8_t(fontCharset_ & 0xFF);
    // At most 31 characters are copied into the 32-slot face name.
    std::copy_n(fontName_.begin(), std::min<size_t>(fontName_.size(), 31), lf.lfFaceName);
    win::CHOOSEFONTW cf;
    cf.hwndOwner = GetOwnerWindow();
    cf.lpLogFont = &lf;
    // CF_INITTOLOGFONTSTRUCT starts the dialog from lf; it is stripped again from the stored flags
    // below.
    cf.Flags = uint32_t(flags_) | win::CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = WinColor(color_, 0);
    cf.nSizeMin = min_;
    cf.nSizeMax = max_;
    if (hookEvents_) {
        cf.Flags |= win::CF_ENABLEHOOK;
        cf.lCustData = ObjectToLong(&face_);
        cf.lpfnHook = &CdlCFCallbackProc;
    }
    bool ok = WithHelpButton(4, cf.Flags & win::CF_SHOWHELP, cf.hwndOwner, [&] { return win::ChooseFont(&cf); });
    if (!ok) {
        return Failure([](uint32_t code, int32_t* number) -> std::u16string {
            if (code == win::CFERR_NOFONTS) {
                *number = 24574;
                return u"No fonts exist.";
            }
            if (code == win::CFERR_MAXLESSTHANMIN) {
                *number = 24573;
                return u"The size specified in the nSizeMax member is less than the size specified in the nSizeMin "
                       u"member.";
            }
            return {};
        });
    }
    // Each group of properties is taken back only when its no-selection bit is clear, so a list
    // the user left empty keeps the old value. Strikeout, underline and colour come back only with
    // CF_EFFECTS.
    const uint32_t returned = cf.Flags;
    flags_ = int32_t(returned & ~(win::CF_INITTOLOGFONTSTRUCT | win::CF_ENABLEHOOK));
    if (!(returned & win::CF_NOFACESEL)) fontName_ = UpTo(lf.lfFaceName, 32);
    if (!(returned & win::CF_NOSTYLESEL)) {
        fontWeight_ = int16_t(lf.lfWeight);
        fontItalic_ = lf.lfItalic ? VARIANT_TRUE : VARIANT_FALSE;
    }
    // iPointSize counts tenths, so 105 becomes 10.5.
    if (!(returned & win::CF_NOSIZESEL)) fontSize_ = float(cf.iPointSize) / 10.0f;
    if (returned & win::CF_EFFECTS) {
        fontStrikethru_ = lf.lfStrikeOut ? VARIANT_TRUE : VARIANT_FALSE;
        fontUnderline_ = lf.lfUnderline ? VARIANT_TRUE : VARIANT_FALSE;
        color_ = cf.rgbColors;
    }
    if (!(returned & win::CF_NOSCRIPTSEL)) fontCharset_ = lf.lfCharSet;
    return true;
}

// Builds FontApply's arguments from the open dialog. Each list without a selection sets its
// no-selection bit and each with one clears it. The font comes from WM_CHOOSEFONT_GETLOGFONT, and
// the colour comes from the colour list's item data, or 0 when nothing is selected.
void CommonDialog::RaiseFontApply(win::HWND hDlg) {
    uint32_t flags = uint32_t(flags_);
    const std::pair<int32_t, uint32_t> lists[] = {{win::cmb1, win::CF_NOFACESEL},
                                                  {win::cmb2, win::CF_NOSTYLESEL},
                                                  {win::cmb3, win::CF_NOSIZESEL},
                                                  {win::cmb5, win::CF_NOSCRIPTSEL}};
    for (const auto& [id, bit] : lists) {
        if (win::SendDlgItemMessage(hDlg, id, win::CB_GETCURSEL, 0, 0) == win::CB_ERR)
            flags |= bit;
        else
            flags &= ~bit;
    }
    win::LOGFONTW lf;
    {
        // number lives only across the message that fills lf.
        win::PointerNumber number(&lf);
        win::SendMessage(hDlg, win::WM_CHOOSEFONT_GETLOGFONT, 0, number.get());
    }
    int32_t selected = win::SendDlgItemMessage(hDlg, win::cmb4, win::CB_GETCURSEL, 0, 0);
    int32_t rgb =
        selected == win::CB_ERR ? 0 : win::SendDlgItemMessage(hDlg, win::cmb4, win::CB_GETITEMDATA, selected, 0);
    // Example: -13 at 96 dpi gives MulDiv(-13, -72, 96) = 9.75, rounded to 10.
    float size = float(win::MulDiv(lf.lfHeight, -72, ScreenDpiY()));  // whole points
    // Bold means a weight of 600 or more.
    RaiseEvent(
        dispid::CommonDialogEvent_FontApply,
        {Variant::Long(int32_t(flags)), Variant::String(UpTo(lf.lfFaceName, 32)), Variant::Single(size),
         Variant::Bool(lf.lfWeight >= 600), Variant::Bool(lf.lfItalic != 0), Variant::Bool(lf.lfStrikeOut != 0),
         Variant::Bool(lf.lfUnderline != 0), Variant::Integer(lf.lfCharSet), Variant::Long(rgb), Variant::Long(hDlg)});
}

int32_t CommonDialog::FontDialogHook(win::HWND hDlg, win::UINT msg, int32_t w) {
    // Apply is a click on psh3: WM_COMMAND with notification code 0.
    if (msg == win::WM_INITDIALOG)
        RaiseInit(4, hDlg);
    else if (msg == win::WM_COMMAND && HiWordSigned(w) == 0 && LoWordSigned(w) == win::psh3)
        RaiseFontApply(hDlg);
    return 0;
}

}  // namespace plotikbase
