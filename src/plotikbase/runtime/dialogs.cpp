// The common dialogs' part of the window seam: extended errors, the dialog
// functions, and the open and save dialogs' sessions that backends run.
#include "plotik/dialogs.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <map>
#include <mutex>
#include <cmath>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace plotik::win {

namespace {
// The error code is kept per thread, so a dialog call on one thread never overwrites the code
// another thread is about to read. Each public dialog function clears it on entry and sets it only
// on failure.
thread_local uint32_t t_extendedError = 0;
}  // namespace

uint32_t CommDlgExtendedError() { return t_extendedError; }
void SetCommDlgExtendedError(uint32_t code) { t_extendedError = code; }

// Reads the measurement category of the user's environment locale and maps it to 0 for metric, 1
// for U.S. and -1 for unknown or unavailable. The C library reports 1 for metric and 2 for U.S.
int32_t Backend::MeasurementSystem() {
    // The user's locale as the C library knows it: 1 metric, 2 U.S.
    locale_t l = ::newlocale(LC_MEASUREMENT_MASK, "", locale_t(0));
    if (!l) return -1;
    const char* m = ::nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, l);
    // The first byte is the category value, not a character. A byte of 2 gives 1 and a byte of 1
    // gives 0; anything else, or a null result, gives -1.
    int32_t answer = m && m[0] == 2 ? 1 : m && m[0] == 1 ? 0 : -1;
    ::freelocale(l);
    return answer;
}

// These are the default backend answers when no real dialog exists. They fail with
// CDERR_DIALOGFAILURE, which the public wrappers pass on to the caller unchanged.
bool Backend::GetOpenFileName(OPENFILENAMEW*) {
    SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
    return false;
}
bool Backend::GetSaveFileName(OPENFILENAMEW*) {
    SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
    return false;
}

bool Backend::WinHelp(const std::u16string&, UINT, int32_t, const std::u16string*) { return false; }

namespace {
// This is the shared front end of GetOpenFileName and GetSaveFileName. It checks the record, finds
// the current backend and hands the record over. On success the error code ends as 0, whatever the
// backend left in it.
bool RunFileDialog(OPENFILENAMEW* ofn, bool save) {
    SetCommDlgExtendedError(0);
    // The record is refused when its lStructSize is not 88, when it has no result buffer, or when
    // that buffer has no room.
    if (!ofn || ofn->lStructSize != 88 || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        // An empty buffer in an existing record gets its own code. A null record and the other
        // failures all report CDERR_INITIALIZATION.
        SetCommDlgExtendedError(ofn && ofn->nMaxFile == 0 ? FNERR_BUFFERTOOSMALL : CDERR_INITIALIZATION);
        return false;
    }
    Backend* b = CurrentBackend();
    if (!b) {
        SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
        return false;
    }
    bool ok = save ? b->GetSaveFileName(ofn) : b->GetOpenFileName(ofn);
    if (ok) SetCommDlgExtendedError(0);
    return ok;
}
}  // namespace

bool GetOpenFileName(OPENFILENAMEW* ofn) { return RunFileDialog(ofn, false); }
bool GetSaveFileName(OPENFILENAMEW* ofn) { return RunFileDialog(ofn, true); }

// ---- file dialog sessions --------------------------------------------------------------------

FileDialogSession::FileDialogSession(OPENFILENAMEW& ofn, bool save, HWND dialogWindow)
    : ofn_(ofn), save_(save), dialog_(dialogWindow), record_(&ofn) {
    // Keeps the caller's starting text, up to its first terminator or nMaxFile characters, so a
    // backend can prefill the name box. When no window is given, the session registers its own
    // dialog class window and later destroys it.
    for (uint32_t i = 0; i < ofn.nMaxFile && ofn.lpstrFile[i]; ++i) initial_.push_back(ofn.lpstrFile[i]);
    if (!dialog_) {
        dialog_ = RegisterWindow("#32770");
        ownDialog_ = true;
    }
    hookWindow_ = dialog_;
    // The hook applies only when OFN_ENABLEHOOK is set and lpfnHook is non-null. The hook is wired
    // in through a subclass before WM_INITDIALOG is sent, so the hook receives that message
    // through HookBridge.
    if (Hooked()) {
        if (Explorer()) {
            // The explorer-style hook sees a child dialog inside the dialog.
            hookWindow_ = RegisterWindow("#32770", dialog_);
            ownChild_ = true;
        }
        SetWindowSubclass(hookWindow_, &HookBridge, reinterpret_cast<uintptr_t>(this), 0);
        // WM_INITDIALOG carries the record's number as lParam. For explorer style, CDN_INITDONE
        // follows at once, with its header naming the outer dialog even though it is sent to the
        // child.
        SendMessage(hookWindow_, WM_INITDIALOG, 0, record_.get());
        if (Explorer()) {
            OFNOTIFYW n;
            n.hdr = {dialog_, 0, CDN_INITDONE};
            n.lpOFN = &ofn_;
            PointerNumber number(&n);
            SendMessage(hookWindow_, WM_NOTIFY, 0, number.get());
        }
    }
}

// Steps run in reverse order of the constructor. The subclass is removed before any window is
// destroyed, so HookBridge never runs on a session being torn down.
FileDialogSession::~FileDialogSession() {
    if (hookWindow_) RemoveWindowSubclass(hookWindow_, &HookBridge, reinterpret_cast<uintptr_t>(this));
    if (ownChild_) DestroyWindow(hookWindow_);
    if (ownDialog_) DestroyWindow(dialog_);
}

bool FileDialogSession::Hooked() const { return (ofn_.Flags & OFN_ENABLEHOOK) && ofn_.lpfnHook; }
bool FileDialogSession::Explorer() const { return ofn_.Flags & OFN_EXPLORER; }
bool FileDialogSession::MultiSelect() const { return ofn_.Flags & OFN_ALLOWMULTISELECT; }
std::u16string FileDialogSession::InitialText() const { return initial_; }

// Splits lpstrFilter, a run of description and pattern strings each ending in a terminator, into
// pairs. The run ends at an empty description. For example, "Text", "*.txt", "All", "*.*", ""
// yields two pairs.
std::vector<std::pair<std::u16string, std::u16string>> FileDialogSession::Filters() const {
    std::vector<std::pair<std::u16string, std::u16string>> out;
    const char16_t* p = ofn_.lpstrFilter;
    while (p && *p) {
        std::u16string description(p);
        p += description.size() + 1;
        std::u16string pattern(p);
        p += pattern.size() + 1;
        out.emplace_back(description, pattern);
        // A pair whose pattern is empty is still kept, but nothing after it is read.
        if (pattern.empty()) break;
    }
    return out;
}

// The id is the session pointer given to SetWindowSubclass. WM_NCDESTROY skips the hook so that
// the window's final message goes straight to the default chain.
LRESULT FileDialogSession::HookBridge(HWND h, UINT msg, WPARAM w, LPARAM l, uintptr_t id, intptr_t) {
    auto* self = reinterpret_cast<FileDialogSession*>(id);
    if (msg == WM_NCDESTROY || !self->ofn_.lpfnHook) return DefSubclassProc(h, msg, w, l);
    LRESULT answer = self->ofn_.lpfnHook(h, msg, w, l);
    // A hook that does not handle a message leaves it to the dialog.
    return answer ? answer : DefSubclassProc(h, msg, w, l);
}

// Writes the user's choice into the caller's buffer in the layout OPENFILENAMEW expects, sets the
// offsets and filter index, and then lets the hook accept or refuse.
FileDialogSession::Outcome FileDialogSession::Choose(std::u16string_view folder,
                                                     const std::vector<std::u16string>& names, uint32_t filterIndex) {
    // The separator is a backslash only when the folder contains a backslash and no forward slash.
    // Otherwise it is a forward slash, including for an empty folder.
    const char16_t sep =
        folder.find(u'/') == std::u16string_view::npos && folder.find(u'\\') != std::u16string_view::npos ? u'\\'
                                                                                                          : u'/';
    std::u16string text;
    size_t offset;
    // With one name the result is one full path. For example, folder "/home/a" and name "b.txt"
    // give "/home/a/b.txt" plus a terminator, with offset 8 pointing at "b".
    if (names.size() == 1) {
        text = std::u16string(folder);
        if (!text.empty() && text.back() != u'/' && text.back() != u'\\') text.push_back(sep);
        offset = text.size();
        text += names[0];
        text.push_back(0);
    } else {
        text = std::u16string(folder);
        offset = text.size() + 1;
        const char16_t between = Explorer() ? u'\0' : u' ';
        for (const auto& n : names) {
            text.push_back(between);
            text += n;
        }
        text.push_back(0);
        if (Explorer()) text.push_back(0);
    }
    // The size includes every terminator, so the buffer must hold exactly text.size() characters
    // or more. When it is too small, the caller's buffer is left as it was.
    if (text.size() > ofn_.nMaxFile) {
        SetCommDlgExtendedError(FNERR_BUFFERTOOSMALL);
        return Outcome::BufferTooSmall;
    }
    // The whole buffer is zeroed first, so no tail of the starting text is left after the new
    // terminators.
    std::fill(ofn_.lpstrFile, ofn_.lpstrFile + ofn_.nMaxFile, u'\0');
    std::copy(text.begin(), text.end(), ofn_.lpstrFile);
    // nFileOffset is 16 bits wide, so larger offsets are clamped to 0xFFFF instead of wrapping.
    ofn_.nFileOffset = uint16_t(std::min<size_t>(offset, 0xFFFF));
    ofn_.nFileExtension = 0;
    // The extension offset is set only for a single name whose last dot has text after it. In the
    // example above it is 8 + 1 + 1 = 10, the "t" of "txt". For "a." or multiple names it stays 0.
    if (names.size() == 1) {
        size_t dot = names[0].rfind(u'.');
        if (dot != std::u16string::npos && dot + 1 < names[0].size()) ofn_.nFileExtension = uint16_t(offset + dot + 1);
    }
    // A filter index of 0 keeps the record's current index.
    if (filterIndex) ofn_.nFilterIndex = filterIndex;
    if (!Hooked()) return Outcome::Accepted;
    bool refused;
    if (Explorer()) {
        OFNOTIFYW n;
        n.hdr = {dialog_, 0, CDN_FILEOK};
        n.lpOFN = &ofn_;
        PointerNumber number(&n);
        // The dialog result is cleared first, because an explorer hook may refuse either by
        // returning nonzero or by setting the dialog result. A stale result would read as a
        // refusal.
        SetDialogResult(hookWindow_, 0);
        LRESULT r = SendMessage(hookWindow_, WM_NOTIFY, 0, number.get());
        refused = r != 0 || GetDialogResult(hookWindow_) != 0;
    } else {
        LRESULT r = SendMessage(hookWindow_, RegisterWindowMessage(FILEOKSTRING), 0, record_.get());
        refused = r != 0;
    }
    // A refusal leaves the new text and offsets in the caller's buffer. Only the outcome tells the
    // backend to keep the dialog open.
    return refused ? Outcome::Refused : Outcome::Accepted;
}

// Asks the hook what to do about a file that is in use. Without a hook the answer is 0. The path
// copy lives until the end of the method, so the pointer numbers made from it stay valid through
// each SendMessage.
int32_t FileDialogSession::ShareViolation(std::u16string_view path) {
    if (!Hooked()) return 0;
    std::u16string file(path);
    PointerNumber fileNumber(file.c_str());
    if (Explorer()) {
        OFNOTIFYW n;
        n.hdr = {dialog_, 0, CDN_SHAREVIOLATION};
        n.lpOFN = &ofn_;
        n.pszFile = file.data();
        PointerNumber number(&n);
        SetDialogResult(hookWindow_, 0);
        SendMessage(hookWindow_, WM_NOTIFY, 0, number.get());
        // An explorer hook answers through the dialog result, which was cleared before sending.
        // The SendMessage return value is ignored.
        return GetDialogResult(hookWindow_);
    }
    return SendMessage(hookWindow_, RegisterWindowMessage(SHAREVISTRING), 0, fileNumber.get());
}

// Help is offered only with OFN_SHOWHELP and an owner. The owner gets the registered help message
// with the dialog as wParam and the record as lParam.
void FileDialogSession::PressHelp() {
    if (!(ofn_.Flags & OFN_SHOWHELP) || !ofn_.hwndOwner) return;
    SendMessage(ofn_.hwndOwner, RegisterWindowMessage(HELPMSGSTRING), dialog_, record_.get());
}

}  // namespace plotik::win

namespace plotik::win {

// ---- dialog controls ------------------------------------------------------------------------------

void SetDlgCtrlID(HWND control, int32_t id) { SetProp(control, "PlotikDialogControlId", id); }

// Control ids are stored as a window property by SetDlgCtrlID. The search walks the dialog's child
// windows and returns the first with a matching id, or 0 when none matches.
HWND GetDlgItem(HWND dialog, int32_t id) {
    for (HWND child : ChildWindows(dialog))
        if (GetProp(child, "PlotikDialogControlId") == id) return child;
    return 0;
}

// A missing control yields 0 without sending anything, so callers cannot tell a missing control
// from a control that answered 0.
LRESULT SendDlgItemMessage(HWND dialog, int32_t id, UINT msg, WPARAM w, LPARAM l) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, msg, w, l) : 0;
}

// ---- hooked dialogs --------------------------------------------------------------------------------

HookedDialog::HookedDialog(HookProc hook, bool hooked, HWND dialogWindow)
    : hooked_(hooked && hook), hook_(hook), dialog_(dialogWindow), own_(dialogWindow == 0) {
    // hooked_ requires both the enable flag and a non-null hook. The subclass goes on the dialog
    // at once, so the ToHook messages sent by derived constructors already pass through Bridge.
    if (own_) dialog_ = RegisterWindow("#32770");
    SetWindowSubclass(dialog_, &Bridge, reinterpret_cast<uintptr_t>(this), 0);
}

HookedDialog::~HookedDialog() {
    RemoveWindowSubclass(dialog_, &Bridge, reinterpret_cast<uintptr_t>(this));
    if (own_) DestroyWindow(dialog_);
}

// Messages are sent to the dialog window itself, so they reach the hook through the subclass
// Bridge, exactly as a real window message would.
LRESULT HookedDialog::ToHook(UINT msg, WPARAM w, LPARAM l) { return SendMessage(dialog_, msg, w, l); }

// Message order is: the hook, then the derived class's Answer, then the default chain. A nonzero
// hook answer ends handling, so a hook cannot return 0 and also stop Answer from running.
// WM_NCDESTROY bypasses both.
LRESULT HookedDialog::Bridge(HWND h, UINT msg, WPARAM w, LPARAM l, uintptr_t id, intptr_t) {
    auto* self = reinterpret_cast<HookedDialog*>(id);
    if (msg == WM_NCDESTROY) return DefSubclassProc(h, msg, w, l);
    if (self->hooked_) {
        LRESULT answer = self->hook_(h, msg, w, l);
        if (answer) return answer;
    }
    LRESULT result = 0;
    if (self->Answer(msg, w, l, &result)) return result;
    return DefSubclassProc(h, msg, w, l);
}

// ---- the colour dialog -------------------------------------------------------------------------------

ColorDialogSession::ColorDialogSession(CHOOSECOLORW& cc, HWND dialogWindow)
    : HookedDialog(cc.lpfnHook, cc.Flags & CC_ENABLEHOOK, dialogWindow),
      cc_(cc),
      current_(cc.Flags & CC_RGBINIT ? cc.rgbResult : 0),
      record_(&cc) {
    // current_ starts from rgbResult only with CC_RGBINIT, otherwise it starts at 0. WM_INITDIALOG
    // is sent after the base constructor has subclassed the dialog.
    if (hooked_) ToHook(WM_INITDIALOG, 0, record_.get());
}

ColorDialogSession::~ColorDialogSession() = default;

// Puts the chosen colour into rgbResult before the hook is asked, so the hook sees the candidate
// in the record. If the hook answers nonzero, the previous value is restored and the dialog stays
// open.
bool ColorDialogSession::Ok() {
    const int32_t before = cc_.rgbResult;
    cc_.rgbResult = current_;
    if (hooked_ && ToHook(RegisterWindowMessage(COLOROKSTRING), 0, record_.get()) != 0) {
        cc_.rgbResult = before;
        return false;  // kept open
    }
    return true;
}

void ColorDialogSession::PressHelp() {
    if ((cc_.Flags & CC_SHOWHELP) && cc_.hwndOwner)
        SendMessage(cc_.hwndOwner, RegisterWindowMessage(HELPMSGSTRING), Dialog(), record_.get());
}

// A SETRGBSTRING message sets the colour the dialog shows, which Ok will later return. It is the
// only message this session answers. onColorSet lets the backend update its display.
bool ColorDialogSession::Answer(UINT msg, WPARAM, LPARAM l, LRESULT* result) {
    if (msg != RegisterWindowMessage(SETRGBSTRING)) return false;
    current_ = l;
    if (onColorSet) onColorSet(l);
    *result = 0;
    return true;
}

// ---- the font dialog ---------------------------------------------------------------------------------

namespace {
// Subclass procedure for the five combo boxes. `which` is the list index given at subclassing, and
// index 3 is the colour list. Lists without a selection answer CB_ERR, as an empty selection
// would.
LRESULT ListProc(HWND h, UINT msg, WPARAM w, LPARAM l, uintptr_t id, intptr_t which) {
    auto* self = reinterpret_cast<FontDialogSession*>(id);
    if (msg == CB_GETCURSEL) {
        bool selected[] = {self->faceSelected, self->styleSelected, self->sizeSelected, self->colorItem >= 0,
                           self->scriptSelected};
        // The face, style, size and script lists report item 0 when selected. The colour list
        // reports colorItem, which is 0 with CF_EFFECTS and -1 otherwise.
        return which == 3 ? (self->colorItem >= 0 ? self->colorItem : CB_ERR) : selected[which] ? 0 : CB_ERR;
    }
    // Only the selected colour item carries data, namely the current colour. Any other index, or a
    // list with no selection, gives CB_ERR.
    if (msg == CB_GETITEMDATA && which == 3) return self->colorItem >= 0 && w == self->colorItem ? self->color : CB_ERR;
    return DefSubclassProc(h, msg, w, l);
}
}  // namespace

// The font shown starts from lpLogFont only with CF_INITTOLOGFONTSTRUCT. Without it, `shown` keeps
// its initial value.
FontDialogSession::FontDialogSession(CHOOSEFONTW& cf, HWND dialogWindow)
    : HookedDialog(cf.lpfnHook, cf.Flags & CF_ENABLEHOOK, dialogWindow), cf_(cf), record_(&cf) {
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont) shown = *cf.lpLogFont;
    Backend* b = CurrentBackend();
    // A missing backend, or a non-positive DPI, falls back to 96.
    int32_t dpi = b && b->ScreenDpiY() > 0 ? b->ScreenDpiY() : 96;
    // The dialog shows whole points, as the height gives them back.
    const int32_t points = MulDiv(shown.lfHeight, shown.lfHeight < 0 ? -72 : 72, dpi);
    // A zero point size, or one whose tenths would overflow int32, is stored as 0.
    pointTenths = points > 0 && points <= INT32_MAX / 10 ? points * 10 : 0;
    color = cf.rgbColors;
    colorItem = (cf.Flags & CF_EFFECTS) ? 0 : -1;
    const int32_t ids[] = {cmb1, cmb2, cmb3, cmb4, cmb5};
    // The combo boxes exist as children with the standard ids before WM_INITDIALOG, so a hook can
    // reach them with GetDlgItem and SendDlgItemMessage.
    for (int i = 0; i < 5; ++i) {
        lists_[i] = RegisterWindow("ComboBox", Dialog());
        SetDlgCtrlID(lists_[i], ids[i]);
        SetWindowSubclass(lists_[i], &ListProc, reinterpret_cast<uintptr_t>(this), i);
    }
    if (hooked_) ToHook(WM_INITDIALOG, 0, record_.get());
}

// Only the lists are destroyed here. The base destructor runs afterwards and removes the dialog's
// subclass and its window.
FontDialogSession::~FontDialogSession() {
    for (HWND list : lists_) DestroyWindow(list);
}

// Apply goes to the hook as a WM_COMMAND for psh3 with no lParam, just as a button press would.
void FontDialogSession::PressApply() { ToHook(WM_COMMAND, psh3, 0); }

void FontDialogSession::PressHelp() {
    if ((cf_.Flags & CF_SHOWHELP) && cf_.hwndOwner)
        SendMessage(cf_.hwndOwner, RegisterWindowMessage(HELPMSGSTRING), Dialog(), record_.get());
}

// Writes the shown font, size in tenths and colour back into the record. Then it sets or clears
// each "no selection" flag so the caller knows which parts the user left unchosen.
void FontDialogSession::Ok() {
    if (cf_.lpLogFont) *cf_.lpLogFont = shown;
    cf_.iPointSize = pointTenths;
    cf_.rgbColors = color;
    // A selected part clears its CF_NO*SEL bit, and an unselected part sets it. Other flag bits
    // are left as they are.
    auto flag = [&](bool selected, uint32_t bit) {
        if (selected)
            cf_.Flags &= ~bit;
        else
            cf_.Flags |= bit;
    };
    flag(faceSelected, CF_NOFACESEL);
    flag(styleSelected, CF_NOSTYLESEL);
    flag(sizeSelected, CF_NOSIZESEL);
    flag(scriptSelected, CF_NOSCRIPTSEL);
}

// WM_CHOOSEFONT_GETLOGFONT copies the shown font into the structure that lParam resolves to, if
// any. The answer is 1 whether or not it resolves.
bool FontDialogSession::Answer(UINT msg, WPARAM, LPARAM l, LRESULT* result) {
    if (msg != WM_CHOOSEFONT_GETLOGFONT) return false;
    if (auto* out = LongToRecord<LOGFONTW>(l)) *out = shown;
    *result = 1;
    return true;
}

// ---- the dialog functions ----------------------------------------------------------------------------

bool Backend::ChooseColor(CHOOSECOLORW*) {
    // These default backend answers fail with CDERR_DIALOGFAILURE.
    SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
    return false;
}
bool Backend::ChooseFont(CHOOSEFONTW*) {
    SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
    return false;
}

// The record must have lStructSize 36 and a custom-colour array. Otherwise the call fails with
// CDERR_INITIALIZATION before any backend is involved.
bool ChooseColor(CHOOSECOLORW* cc) {
    SetCommDlgExtendedError(0);
    if (!cc || cc->lStructSize != 36 || !cc->lpCustColors) {
        SetCommDlgExtendedError(CDERR_INITIALIZATION);
        return false;
    }
    Backend* b = CurrentBackend();
    if (!b) {
        SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
        return false;
    }
    bool ok = b->ChooseColor(cc);
    if (ok) SetCommDlgExtendedError(0);
    return ok;
}

bool ChooseFont(CHOOSEFONTW* cf) {
    SetCommDlgExtendedError(0);
    // The record must have lStructSize 60 and a LOGFONTW to fill.
    if (!cf || cf->lStructSize != 60 || !cf->lpLogFont) {
        SetCommDlgExtendedError(CDERR_INITIALIZATION);
        return false;
    }
    // Size limits are checked only with CF_LIMITSIZE. Equal limits are accepted, and only a
    // maximum below the minimum fails.
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
        SetCommDlgExtendedError(CFERR_MAXLESSTHANMIN);
        return false;
    }
    Backend* b = CurrentBackend();
    if (!b) {
        SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
        return false;
    }
    bool ok = b->ChooseFont(cf);
    if (ok) SetCommDlgExtendedError(0);
    return ok;
}

}  // namespace plotik::win

namespace plotik::win {

// ---- find and replace ---------------------------------------------------------------------------

HWND Backend::FindReplace(FINDREPLACEW*, bool) {
    // The default backend has no find dialog. It returns a null window with CDERR_DIALOGFAILURE.
    SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
    return 0;
}

namespace {
// Shared check for FindText and ReplaceText. The owner must be a live window, because the find
// messages are sent to it later. On success the backend's window handle comes back as is.
HWND RunFindReplace(FINDREPLACEW* fr, bool replace) {
    SetCommDlgExtendedError(0);
    if (!fr || fr->lStructSize != 40 || !IsWindow(fr->hwndOwner)) {
        SetCommDlgExtendedError(CDERR_INITIALIZATION);
        return 0;
    }
    // The find buffer must exist with a nonzero length. The replace buffer is required only for
    // ReplaceText.
    if (!fr->lpstrFindWhat || fr->wFindWhatLen == 0 ||
        (replace && (!fr->lpstrReplaceWith || fr->wReplaceWithLen == 0))) {
        SetCommDlgExtendedError(FRERR_BUFFERLENGTHZERO);
        return 0;
    }
    Backend* b = CurrentBackend();
    if (!b) {
        SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
        return 0;
    }
    return b->FindReplace(fr, replace);
}
}  // namespace

HWND FindText(FINDREPLACEW* fr) { return RunFindReplace(fr, false); }
HWND ReplaceText(FINDREPLACEW* fr) { return RunFindReplace(fr, true); }

// The record's number is taken once and reused for every message. The hook is called directly with
// WM_INITDIALOG, not sent through the subclass.
FindDialogSession::FindDialogSession(FINDREPLACEW& fr, bool replace, HWND dialogWindow)
    : fr_(&fr), replace_(replace), dialog_(dialogWindow), own_(dialogWindow == 0), record_(PointerToLong(&fr)) {
    if (own_) dialog_ = RegisterWindow("#32770");
    SetWindowSubclass(dialog_, &Bridge, reinterpret_cast<uintptr_t>(this), 0);
    if ((fr.Flags & FR_ENABLEHOOK) && fr.lpfnHook) fr.lpfnHook(dialog_, WM_INITDIALOG, 0, record_);
}

// A session already closed, by Close or by its window's destruction, does nothing here. This
// avoids removing the subclass twice or destroying a window that is already gone.
FindDialogSession::~FindDialogSession() {
    if (open_) {
        Gone();
        if (own_) DestroyWindow(dialog_);
    }
}

// While open, these reflect the caller's record live. After close they return empty text and 0,
// because the record may no longer be valid.
std::u16string FindDialogSession::FindWhat() const {
    return open_ && fr_->lpstrFindWhat ? std::u16string(fr_->lpstrFindWhat) : std::u16string();
}
std::u16string FindDialogSession::ReplaceWith() const {
    return open_ && fr_->lpstrReplaceWith ? std::u16string(fr_->lpstrReplaceWith) : std::u16string();
}
uint32_t FindDialogSession::Flags() const { return open_ ? fr_->Flags : 0; }

void FindDialogSession::Type(std::u16string_view findWhat, std::u16string_view replaceWith) {
    if (!open_) return;
    // Copies at most length - 1 characters and always writes a terminator. For example, length 4
    // and "hello" give "hel". A null or zero-length buffer is skipped.
    auto put = [](char16_t* buffer, uint16_t length, std::u16string_view text) {
        if (!buffer || !length) return;
        size_t n = std::min<size_t>(text.size(), size_t(length) - 1);  // never beyond the buffer
        std::copy_n(text.begin(), n, buffer);
        buffer[n] = 0;
    };
    put(fr_->lpstrFindWhat, fr_->wFindWhatLen, findWhat);
    // The replace text is written only in replace mode. A find dialog's record may have no replace
    // buffer at all.
    if (replace_) put(fr_->lpstrReplaceWith, fr_->wReplaceWithLen, replaceWith);
}

void FindDialogSession::SetOptions(bool down, bool wholeWord, bool matchCase) {
    if (!open_) return;
    // The three options are cleared and then set from the arguments, so options from an earlier
    // call cannot remain.
    fr_->Flags &= ~(FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE);
    fr_->Flags |= (down ? FR_DOWN : 0) | (wholeWord ? FR_WHOLEWORD : 0) | (matchCase ? FR_MATCHCASE : 0);
}

void FindDialogSession::Notify(uint32_t button) {
    if (!open_) return;
    // The four button bits are cleared before the pressed one is set. The owner, reading Flags on
    // FINDMSGSTRING, therefore sees exactly one action.
    fr_->Flags = (fr_->Flags & ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM)) | button;
    SendMessage(fr_->hwndOwner, RegisterWindowMessage(FINDMSGSTRING), 0, record_);
}

void FindDialogSession::PressFindNext() { Notify(FR_FINDNEXT); }
// Replace and Replace All are ignored in a find-only session, while Find Next works in both.
void FindDialogSession::PressReplace() {
    if (replace_) Notify(FR_REPLACE);
}
void FindDialogSession::PressReplaceAll() {
    if (replace_) Notify(FR_REPLACEALL);
}
void FindDialogSession::PressHelp() {
    if (open_ && (fr_->Flags & FR_SHOWHELP))
        SendMessage(fr_->hwndOwner, RegisterWindowMessage(HELPMSGSTRING), dialog_, record_);
}

// FR_DIALOGTERM reaches the owner while the session is still open, so Notify runs. Then the
// subclass is removed before the window is destroyed, so the destruction's messages no longer
// reach Bridge. The window is destroyed whether or not the session created it.
void FindDialogSession::Close() {
    if (!open_) return;
    Notify(FR_DIALOGTERM);
    HWND dialog = dialog_;
    Gone();
    DestroyWindow(dialog);
}

// Closes the session once: later calls, the destructor's included, find open_ false and return.
void FindDialogSession::Gone() {
    if (!open_) return;
    open_ = false;
    RemoveWindowSubclass(dialog_, &Bridge, reinterpret_cast<uintptr_t>(this));
}

LRESULT FindDialogSession::Bridge(HWND h, UINT msg, WPARAM w, LPARAM l, uintptr_t id, intptr_t) {
    auto* self = reinterpret_cast<FindDialogSession*>(id);
    // The title bar's close, Cancel and Escape (the Cancel command) all end the dialog.
    if (msg == WM_CLOSE || (msg == WM_COMMAND && (w & 0xFFFF) == IDCANCEL)) {
        self->Close();
        return 0;
    }
    // The default chain handles WM_NCDESTROY first. Only afterwards does the session drop its
    // subclass and mark itself closed.
    if (msg == WM_NCDESTROY) {
        LRESULT r = DefSubclassProc(h, msg, w, l);
        self->Gone();
        return r;
    }
    return DefSubclassProc(h, msg, w, l);
}

}  // namespace plotik::win

namespace plotik::win {

// ---- item lists and the folder browser -------------------------------------------------------------

namespace {
// An item list here is only a heap-held path. Its handle is the number PointerToLong gives for the
// pointer.
struct ItemList {
    std::u16string path;
};
}  // namespace

int32_t ILCreateFromPath(std::u16string_view path) {
    // An empty path yields the null handle 0 and allocates nothing.
    if (path.empty()) return 0;
    auto* item = new ItemList{std::u16string(path)};
    return PointerToLong(static_cast<const ItemList*>(item));
}

// The handle is resolved and forgotten before the item is deleted. A handle that does not resolve,
// 0 included, is ignored.
void ILFree(int32_t pidl) {
    auto* item = LongToRecord<ItemList>(pidl);
    if (!item) return;
    ForgetPointer(item);
    delete item;
}

// The output buffer is emptied before any check, so a failure still leaves valid empty text. A
// path over 260 characters is refused, so the buffer needs room for 261.
bool SHGetPathFromIDList(int32_t pidl, char16_t* path) {
    auto* item = LongToRecord<ItemList>(pidl);
    if (!path) return false;
    path[0] = 0;
    if (!item || item->path.size() > 260) return false;
    std::copy(item->path.begin(), item->path.end(), path);
    path[item->path.size()] = 0;
    return true;
}

// Maps the few folder numbers below to paths under HOME, or under "/" when HOME is unset. Any
// other number fails with *pidl left at 0. On success the caller owns the handle and frees it with
// ILFree.
bool SHGetFolderLocation(int32_t csidl, int32_t* pidl) {
    if (!pidl) return false;
    *pidl = 0;
    const char* home = std::getenv("HOME");
    std::u16string h = home ? Utf8ToUtf16(home) : u"/";
    std::u16string path;
    switch (csidl) {
        case 0x00:
        case 0x10:
            path = h + u"/Desktop";
            break;  // desktop
        case 0x05:
            path = h + u"/Documents";
            break;  // documents
        case 0x11:
            path = u"/";
            break;  // the computer's drives
        case 0x28:
            path = h;
            break;  // the user's profile
        default:
            return false;
    }
    *pidl = ILCreateFromPath(path);
    return true;
}

int32_t Backend::BrowseForFolder(BROWSEINFOW*) { return 0; }

// A null record, or a missing backend, gives the null handle without calling anything.
int32_t SHBrowseForFolder(BROWSEINFOW* bi) {
    Backend* b = CurrentBackend();
    return b && bi ? b->BrowseForFolder(bi) : 0;
}

// The selection starts at the root item, or empty when pidlRoot does not resolve. BFFM_INITIALIZED
// is sent after subclassing, so a callback that sends BFFM_SETSELECTIONW back is handled by
// Bridge.
FolderBrowserSession::FolderBrowserSession(BROWSEINFOW& bi, HWND dialogWindow)
    : bi_(bi), dialog_(dialogWindow), own_(dialogWindow == 0) {
    if (own_) dialog_ = RegisterWindow("#32770");
    SetWindowSubclass(dialog_, &Bridge, reinterpret_cast<uintptr_t>(this), 0);
    selection_ = Root();
    if (bi_.lpfn) bi_.lpfn(dialog_, BFFM_INITIALIZED, 0, bi_.lParam);
}

FolderBrowserSession::~FolderBrowserSession() {
    RemoveWindowSubclass(dialog_, &Bridge, reinterpret_cast<uintptr_t>(this));
    if (own_) DestroyWindow(dialog_);
}

std::u16string FolderBrowserSession::Root() const {
    auto* item = LongToRecord<ItemList>(bi_.pidlRoot);
    return item ? item->path : std::u16string();
}

// The selection is set before the callback runs. The handle given to BFFM_SELCHANGED is freed
// right after the call, so the callback must copy the path if it wants to keep it.
void FolderBrowserSession::Select(std::u16string_view path) {
    selection_ = std::u16string(path);
    if (!bi_.lpfn) return;
    int32_t pidl = ILCreateFromPath(path);
    bi_.lpfn(dialog_, BFFM_SELCHANGED, pidl, bi_.lParam);
    ILFree(pidl);
}

// Passes the typed text to the callback as BFFM_VALIDATEFAILEDW and reports whether the callback
// answered nonzero. Without a callback the answer is false.
bool FolderBrowserSession::TypeInvalid(std::u16string_view text) {
    if (!bi_.lpfn) return false;
    std::u16string typed(text);
    PointerNumber number(typed.c_str());
    return bi_.lpfn(dialog_, BFFM_VALIDATEFAILEDW, number.get(), bi_.lParam) != 0;
}

// Returns a new handle owned by the caller. An empty selection gives 0.
int32_t FolderBrowserSession::Ok() const { return ILCreateFromPath(selection_); }

LRESULT FolderBrowserSession::Bridge(HWND h, UINT msg, WPARAM w, LPARAM l, uintptr_t id, intptr_t) {
    auto* self = reinterpret_cast<FolderBrowserSession*>(id);
    switch (msg) {
        // A nonzero wParam means lParam is path text. The item-list form, with wParam 0, is
        // accepted but changes nothing.
        case BFFM_SETSELECTIONW:
            if (w && LongToPointer(l)) {  // a path
                self->selection_ = LongToText(l);
                if (self->onSelectionSet) self->onSelectionSet(self->selection_);
            }
            return 0;
        case BFFM_SETSTATUSTEXTW:
            self->status_ = LongToText(l);
            return 0;
        case BFFM_ENABLEOK:
            self->okEnabled_ = l != 0;
            return 0;
        default:
            return DefSubclassProc(h, msg, w, l);
    }
}

}  // namespace plotik::win

namespace plotik::win {

// ---- global memory ----------------------------------------------------------------------------------

namespace {
// The handle table is shared by all threads and guarded by the mutex. Handles start at a fixed
// base and step by 4, so they are never 0 and are never reused.
struct Blocks {
    std::mutex mutex;
    std::map<int32_t, std::vector<uint8_t>> blocks;
    int32_t next = 0x00200000;
};
Blocks& TheBlocks() {
    // The table is allocated once and never deleted, so it stays usable during static destruction.
    static Blocks* b = new Blocks;
    return *b;
}
}  // namespace

int32_t GlobalAlloc(UINT, size_t bytes) {
    auto& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    // Requests over 1 GiB fail with 0. So does allocation once the counter is past 0x7FFFFFF0,
    // which keeps next += 4 from overflowing int32. The flags argument is ignored.
    if (bytes > (size_t(1) << 30) || b.next > 0x7FFFFFF0) return 0;
    int32_t h = b.next;
    b.next += 4;
    // Blocks are zero-filled. A zero-byte request still gets one byte, so locking it gives a
    // non-null pointer.
    b.blocks[h].assign(bytes ? bytes : 1, 0);
    return h;
}

// There is no lock count. The pointer is the block's storage, valid until GlobalFree, because
// blocks are never resized.
void* GlobalLock(int32_t block) {
    auto& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    auto it = b.blocks.find(block);
    return it == b.blocks.end() ? nullptr : it->second.data();
}

bool GlobalUnlock(int32_t block) { return GlobalLock(block) != nullptr; }

size_t GlobalSize(int32_t block) {
    auto& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    auto it = b.blocks.find(block);
    return it == b.blocks.end() ? 0 : it->second.size();
}

// Returns 0 when the block was freed, and the handle itself when it was unknown.
int32_t GlobalFree(int32_t block) {
    auto& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    return b.blocks.erase(block) ? 0 : block;
}

size_t GlobalBlockCount() {
    auto& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    return b.blocks.size();
}

// ---- printers -------------------------------------------------------------------------------------

namespace {
// Printer handles and device contexts draw from one counter but are kept in separate maps. A
// handle from one is never found in the other.
struct Spooler {
    std::mutex mutex;
    std::map<int32_t, std::u16string> open;  // printer handles
    std::map<int32_t, std::u16string> dcs;
    int32_t next = 0x00300000;
};
Spooler& TheSpooler() {
    static Spooler* s = new Spooler;
    return *s;
}

// Takes the first backend printer whose name matches. It is moved out of the temporary list the
// backend returned. An empty name or a missing backend fails without asking for the list.
bool FindPrinter(const std::u16string& name, Printer* out) {
    Backend* b = CurrentBackend();
    if (!b || name.empty()) return false;
    for (Printer& p : b->Printers())
        if (p.name == name) {
            *out = std::move(p);
            return true;
        }
    return false;
}

// The settings of `in` that the printer supports, over the printer's own.
void Merge(std::vector<uint8_t>& devMode, const uint8_t* in, size_t inSize) {
    // Both buffers must hold a full DEVMODEW, or nothing changes. Only the fixed part is
    // rewritten, so driver bytes after it are kept.
    if (devMode.size() < sizeof(DEVMODEW) || inSize < sizeof(DEVMODEW)) return;
    DEVMODEW own, given;
    std::memcpy(&own, devMode.data(), sizeof own);
    std::memcpy(&given, in, sizeof given);
    // A setting is taken from `in` only when both sides mark it in dmFields. For example, own
    // fields {orientation, copies} and given fields {copies, color} carry over copies alone.
    const uint32_t f = own.dmFields & given.dmFields;
    if (f & DM_ORIENTATION) own.dmOrientation = given.dmOrientation;
    if (f & DM_PAPERSIZE) own.dmPaperSize = given.dmPaperSize;
    if (f & DM_COPIES) own.dmCopies = given.dmCopies;
    if (f & DM_DEFAULTSOURCE) own.dmDefaultSource = given.dmDefaultSource;
    if (f & DM_PRINTQUALITY) own.dmPrintQuality = given.dmPrintQuality;
    if (f & DM_COLOR) own.dmColor = given.dmColor;
    if (f & DM_DUPLEX) own.dmDuplex = given.dmDuplex;
    if (f & DM_COLLATE) own.dmCollate = given.dmCollate;
    std::memcpy(devMode.data(), &own, sizeof own);
}
}  // namespace

// A handle is issued only for a name the backend lists. The name, not the printer data, is stored,
// so later calls look the printer up again.
bool OpenPrinter(const std::u16string& name, int32_t* printer) {
    if (!printer) return false;
    *printer = 0;
    Printer p;
    if (!FindPrinter(name, &p)) return false;
    auto& s = TheSpooler();
    std::lock_guard lock(s.mutex);
    *printer = s.next;
    s.next += 4;
    s.open[*printer] = name;
    return true;
}

bool ClosePrinter(int32_t printer) {
    auto& s = TheSpooler();
    std::lock_guard lock(s.mutex);
    return s.open.erase(printer) != 0;
}

// The spooler lock is held only while reading the name. FindPrinter and the backend calls then run
// without it.
int32_t DocumentProperties(int32_t printer, void* out, const void* in, uint32_t mode) {
    std::u16string name;
    {
        auto& s = TheSpooler();
        std::lock_guard lock(s.mutex);
        auto it = s.open.find(printer);
        if (it == s.open.end()) return -1;
        name = it->second;
    }
    Printer p;
    if (!FindPrinter(name, &p)) return -1;
    // Mode 0 asks for the size the output buffer needs, namely the printer's full device mode,
    // driver bytes included.
    if (mode == 0) return int32_t(p.devMode.size());
    // Input settings are merged into a fresh copy of the printer's device mode. The backend is
    // told, so the change can outlast this call.
    if ((mode & DM_IN_BUFFER) && in) {
        Merge(p.devMode, static_cast<const uint8_t*>(in), p.devMode.size());
        if (Backend* b = CurrentBackend()) b->PrinterSettingsChanged(p);
    }
    // The full device mode is copied, so `out` must be at least the size mode 0 reported. Both -1
    // failures mean an unknown handle or a printer the backend no longer lists.
    if ((mode & DM_OUT_BUFFER) && out && !p.devMode.empty()) std::memcpy(out, p.devMode.data(), p.devMode.size());
    return IDOK;
}

std::u16string GetDefaultPrinterName() {
    Backend* b = CurrentBackend();
    return b ? b->DefaultPrinter() : std::u16string();
}

bool SetDefaultPrinter(const std::u16string& name) {
    Backend* b = CurrentBackend();
    return b && b->SetDefaultPrinter(name);
}

// Records the printer name under a new handle without checking that the printer exists. The
// information-context flag is ignored.
int32_t CreateDC(const std::u16string& printer, bool) {
    auto& s = TheSpooler();
    std::lock_guard lock(s.mutex);
    int32_t dc = s.next;
    s.next += 4;
    s.dcs[dc] = printer;
    return dc;
}

bool DeleteDC(int32_t dc) {
    auto& s = TheSpooler();
    std::lock_guard lock(s.mutex);
    return s.dcs.erase(dc) != 0;
}

size_t DeviceContextCount() {
    auto& s = TheSpooler();
    std::lock_guard lock(s.mutex);
    return s.dcs.size();
}

std::vector<Printer> Backend::Printers() { return {}; }
std::u16string Backend::DefaultPrinter() { return {}; }
bool Backend::SetDefaultPrinter(const std::u16string&) { return false; }
// The default backend has no print dialog and fails with PDERR_NODEFAULTPRN.
bool Backend::PrintDialog(PrintDialogSession&) {
    SetCommDlgExtendedError(PDERR_NODEFAULTPRN);
    return false;
}

// ---- print dialog sessions -------------------------------------------------------------------------

namespace {
// These are pointers into the caller's record, so a session can read the blocks and flags and also
// replace them.
struct Fields {
    HWND owner;
    int32_t* devMode;
    int32_t* devNames;
    uint32_t* flags;
};
// Print, PrintEx and PageSetup records keep these fields under the same names but at different
// places. Any kind other than Print and PrintEx is read as a page setup record.
Fields FieldsOf(PrintDialogSession::Kind kind, void* record) {
    switch (kind) {
        case PrintDialogSession::Kind::Print: {
            auto* r = static_cast<PRINTDLGW*>(record);
            return {r->hwndOwner, &r->hDevMode, &r->hDevNames, &r->Flags};
        }
        case PrintDialogSession::Kind::PrintEx: {
            auto* r = static_cast<PRINTDLGEXW*>(record);
            return {r->hwndOwner, &r->hDevMode, &r->hDevNames, &r->Flags};
        }
        default: {
            auto* r = static_cast<PAGESETUPDLGW*>(record);
            return {r->hwndOwner, &r->hDevMode, &r->hDevNames, &r->Flags};
        }
    }
}

// The device name a device-names block gives.
std::u16string DeviceOf(int32_t block) {
    // A device-names block starts with character offsets to the driver, device and port text,
    // followed by a flag word. The device offset at byte 2 is doubled to a byte offset, and text
    // is read until a terminator or the block's end. Blocks under 8 bytes give empty text.
    size_t size = GlobalSize(block);
    auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    if (!p || size < 8) return {};
    uint16_t offset;
    std::memcpy(&offset, p + 2, 2);
    std::u16string name;
    for (size_t at = size_t(offset) * 2; at + 1 < size; at += 2) {
        char16_t c;
        std::memcpy(&c, p + at, 2);
        if (!c) break;
        name.push_back(c);
    }
    return name;
}

int32_t DevNamesBlock(const Printer& p, bool isDefault) {
    // 408 bytes make an 8-byte header plus room for 200 UTF-16 characters.
    int32_t block = GlobalAlloc(GHND, 408);
    auto* b = static_cast<uint8_t*>(GlobalLock(block));
    if (!b) return 0;
    std::u16string text = p.driver;
    // The offsets count characters from the block's start, and the text begins at character 4,
    // right after the header. For example, driver "drv", name "P1" and port "lp" give offsets 4, 8
    // and 11.
    const uint16_t driver = 4, device = uint16_t(driver + text.size() + 1);
    text.push_back(0);
    text += p.name;
    const uint16_t output = uint16_t(driver + text.size() + 1);
    text.push_back(0);
    text += p.port;
    text.push_back(0);
    // The text is cut at 200 characters, which is the room the block has after its header.
    if (text.size() > 200) text.resize(200);
    const uint16_t isDefaultFlag = isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(b, &driver, 2);
    std::memcpy(b + 2, &device, 2);
    std::memcpy(b + 4, &output, 2);
    std::memcpy(b + 6, &isDefaultFlag, 2);
    // UTF-16 text with its own terminators, copied as bytes
    std::memcpy(b + 8, text.data(), text.size() * 2);  // NOLINT(bugprone-not-null-terminated-result)
    return block;
}
}  // namespace

// The record's number is sized by kind, so the number covers the whole record. It is passed to
// every hook and help message.
PrintDialogSession::PrintDialogSession(Kind kind, void* record, HWND dialogWindow)
    : kind_(kind),
      record_(record),
      dialog_(dialogWindow),
      own_(dialogWindow == 0),
      recordNumber_(PointerToLongSized(record, kind == Kind::Print     ? sizeof(PRINTDLGW)
                                               : kind == Kind::PrintEx ? sizeof(PRINTDLGEXW)
                                                                       : sizeof(PAGESETUPDLGW))) {
    if (own_) dialog_ = RegisterWindow("#32770");
    Fields f = FieldsOf(kind, record);
    // The printer the record names, else the default one.
    std::u16string name = *f.devNames ? DeviceOf(*f.devNames) : std::u16string();
    // A named printer the backend no longer lists falls back to the default printer. If that also
    // fails, printer_ keeps its initial value.
    if (name.empty() || !FindPrinter(name, &printer_)) FindPrinter(GetDefaultPrinterName(), &printer_);
    // The record's own device mode overrides the printer's settings wherever both mark a field.
    if (*f.devMode && !printer_.devMode.empty())
        Merge(printer_.devMode, static_cast<const uint8_t*>(GlobalLock(*f.devMode)), GlobalSize(*f.devMode));
    if (!printer_.devMode.empty())
        std::memcpy(&settings_, printer_.devMode.data(), std::min(sizeof settings_, printer_.devMode.size()));
    else if (const void* given = *f.devMode ? GlobalLock(*f.devMode) : nullptr) {
        // A printer without a device mode of its own (or none at all): the dialog
        // shows the settings the record brings.
        std::memcpy(&settings_, given, std::min(sizeof settings_, GlobalSize(*f.devMode)));
    }
    switch (kind) {
        case Kind::Print: {
            auto* r = static_cast<PRINTDLGW*>(record);
            // These are copied into the session's public fields, which the backend edits and Ok
            // writes back.
            fromPage = r->nFromPage, toPage = r->nToPage, minPage = r->nMinPage, maxPage = r->nMaxPage,
            copies = r->nCopies;
            TakeChoices(r->Flags);
            if ((r->Flags & PD_ENABLEPRINTHOOK) && r->lpfnPrintHook)
                r->lpfnPrintHook(dialog_, WM_INITDIALOG, 0, recordNumber_);
            break;
        }
        case Kind::PrintEx: {
            auto* r = static_cast<PRINTDLGEXW*>(record);
            // Only the first page range is taken. An empty range list leaves fromPage and toPage
            // as they were.
            if (r->lpPageRanges && r->nPageRanges)
                fromPage = r->lpPageRanges[0].nFromPage, toPage = r->lpPageRanges[0].nToPage;
            minPage = r->nMinPage, maxPage = r->nMaxPage, copies = r->nCopies;
            TakeChoices(r->Flags);
            // PrintEx has no hook function. Its callback object is asked for the dialog callback
            // interface, given WM_INITDIALOG and released again, with the answer ignored.
            if (r->lpCallback) {
                IPrintDialogCallback* callback = nullptr;
                if (Succeeded(
                        r->lpCallback->QueryInterface(IID_IPrintDialogCallback, reinterpret_cast<void**>(&callback)))) {
                    LRESULT ignored = 0;
                    callback->HandleMessage(dialog_, WM_INITDIALOG, 0, recordNumber_, &ignored);
                    callback->Release();
                }
            }
            break;
        }
        case Kind::PageSetup: {
            auto* r = static_cast<PAGESETUPDLGW*>(record);
            // The margin array holds left, top, right and bottom in that order, and Ok writes it
            // back in the same order.
            margin[0] = r->rtMargin.left, margin[1] = r->rtMargin.top, margin[2] = r->rtMargin.right,
            margin[3] = r->rtMargin.bottom;
            if ((r->Flags & PSD_ENABLEPAGESETUPHOOK) && r->lpfnPageSetupHook)
                r->lpfnPageSetupHook(dialog_, WM_INITDIALOG, 0, recordNumber_);
            break;
        }
    }
}

PrintDialogSession::~PrintDialogSession() {
    ForgetPointer(record_);
    if (own_) DestroyWindow(dialog_);
}

// Reads the caller's record each time, so the value reflects changes made since the session began.
uint32_t PrintDialogSession::Flags() const { return *FieldsOf(kind_, record_).flags; }

void PrintDialogSession::TakeChoices(uint32_t flags) {
    // When several range flags are set, selection wins over page numbers, which win over the
    // current page. For example, PD_SELECTION | PD_PAGENUMS gives Selection.
    range = (flags & PD_SELECTION)     ? Range::Selection
            : (flags & PD_PAGENUMS)    ? Range::Pages
            : (flags & PD_CURRENTPAGE) ? Range::CurrentPage
                                       : Range::All;
    collate = flags & PD_COLLATE;
    printToFile = flags & PD_PRINTTOFILE;
}

// An unknown name fails and leaves the current printer and settings as they were. On success the
// settings restart from the new printer's own device mode, not the record's.
bool PrintDialogSession::ChoosePrinter(const std::u16string& name) {
    Printer p;
    if (!FindPrinter(name, &p)) return false;
    printer_ = std::move(p);
    settings_ = DEVMODEW{};
    if (!printer_.devMode.empty())
        std::memcpy(&settings_, printer_.devMode.data(), std::min(sizeof settings_, printer_.devMode.size()));
    return true;
}

void PrintDialogSession::PressHelp() {
    Fields f = FieldsOf(kind_, record_);
    if (f.owner) SendMessage(f.owner, RegisterWindowMessage(HELPMSGSTRING), dialog_, recordNumber_);
}

// Writes the session's state back into the record. New device mode and device-names blocks replace
// the record's old ones. For Print and PrintEx the range, collate and file choices go into Flags,
// and a device context is made if one was asked for.
void PrintDialogSession::Ok(uint32_t action) {
    Fields f = FieldsOf(kind_, record_);
    // The dialog hands back blocks of its own: the ones it got are freed.
    if (*f.devMode) GlobalFree(*f.devMode);
    if (*f.devNames) GlobalFree(*f.devNames);
    *f.devMode = *f.devNames = 0;
    // Starts from the printer's full device mode and lays the settings over its fixed part, so
    // driver bytes are carried into the new block.
    std::vector<uint8_t> devMode = printer_.devMode;
    // Without a printer device mode, the settings alone become the block, but only if any field is
    // marked. A zero dmFields produces no device mode block.
    if (devMode.empty() && settings_.dmFields) {
        // The printer has no device mode of its own: the dialog's settings are one.
        settings_.dmSize = sizeof settings_;
        devMode.resize(sizeof settings_);
    }
    if (!devMode.empty()) {
        std::memcpy(devMode.data(), &settings_, std::min(sizeof settings_, devMode.size()));
        *f.devMode = GlobalAlloc(GHND, devMode.size());
        if (void* p = GlobalLock(*f.devMode)) std::memcpy(p, devMode.data(), devMode.size());
    }
    // The device-names block is flagged as default when the chosen printer is the backend's
    // default.
    if (!printer_.name.empty()) *f.devNames = DevNamesBlock(printer_, printer_.name == GetDefaultPrinterName());
    // Page setup leaves Flags untouched. For the other two kinds only the five choice bits are
    // replaced.
    if (kind_ != Kind::PageSetup) {
        constexpr uint32_t chosen = PD_SELECTION | PD_PAGENUMS | PD_CURRENTPAGE | PD_COLLATE | PD_PRINTTOFILE;
        uint32_t flags = *f.flags & ~chosen;
        if (range == Range::Selection) flags |= PD_SELECTION;
        if (range == Range::Pages) flags |= PD_PAGENUMS;
        if (range == Range::CurrentPage) flags |= PD_CURRENTPAGE;
        if (collate) flags |= PD_COLLATE;
        if (printToFile) flags |= PD_PRINTTOFILE;
        *f.flags = flags;
    }
    // PD_RETURNDC and PD_RETURNIC are read after the flags update, which keeps both bits because
    // they are not among the choices.
    const bool wantsDc = *f.flags & (PD_RETURNDC | PD_RETURNIC);
    switch (kind_) {
        case Kind::Print: {
            auto* r = static_cast<PRINTDLGW*>(record_);
            // PRINTDLGW holds 16-bit page numbers and copies, so the values are narrowed here.
            r->nFromPage = uint16_t(fromPage), r->nToPage = uint16_t(toPage), r->nMinPage = uint16_t(minPage),
            r->nMaxPage = uint16_t(maxPage), r->nCopies = uint16_t(copies);
            if (wantsDc) r->hDC = CreateDC(printer_.name, *f.flags & PD_RETURNIC);
            break;
        }
        case Kind::PrintEx: {
            auto* r = static_cast<PRINTDLGEXW*>(record_);
            // A single range is written only when the record has room for at least one.
            if (r->lpPageRanges && r->nMaxPageRanges) {
                r->lpPageRanges[0] = {fromPage, toPage};
                r->nPageRanges = 1;
            }
            r->nMinPage = minPage, r->nMaxPage = maxPage, r->nCopies = copies;
            r->dwResultAction = action;
            if (wantsDc) r->hDC = CreateDC(printer_.name, *f.flags & PD_RETURNIC);
            break;
        }
        case Kind::PageSetup: {
            auto* r = static_cast<PAGESETUPDLGW*>(record_);
            r->rtMargin.left = margin[0], r->rtMargin.top = margin[1], r->rtMargin.right = margin[2],
            r->rtMargin.bottom = margin[3];
            break;
        }
    }
}

namespace {
template <class Record>
bool RunPrint(PrintDialogSession::Kind kind, Record* record, uint32_t returnDefault) {
    SetCommDlgExtendedError(0);
    Backend* b = CurrentBackend();
    if (!b) {
        SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
        return false;
    }
    // With the record's return-default flag set, no dialog is shown. A session is built with the
    // default printer, since the record has no blocks, and Ok fills the record at once. Any hook
    // still receives WM_INITDIALOG from the constructor.
    if (record->Flags & returnDefault) {
        // No dialog: the default printer's settings come back.
        if (record->hDevMode || record->hDevNames) {
            SetCommDlgExtendedError(0x1003);  // PDERR_RETDEFFAILURE
            return false;
        }
        if (GetDefaultPrinterName().empty()) {
            SetCommDlgExtendedError(PDERR_NODEFAULTPRN);
            return false;
        }
        PrintDialogSession session(kind, record);
        session.Ok();
        return true;
    }
    PrintDialogSession session(kind, record);
    // On the dialog path the backend runs the session. On failure the error code the backend set
    // is returned unchanged.
    bool ok = b->PrintDialog(session);
    if (ok) SetCommDlgExtendedError(0);
    return ok;
}
}  // namespace

bool PrintDlg(PRINTDLGW* pd) {
    // The record's lStructSize must be 66, or the call fails with PDERR_INITFAILURE.
    if (!pd || pd->lStructSize != 66) {
        SetCommDlgExtendedError(PDERR_INITFAILURE);
        return false;
    }
    return RunPrint(PrintDialogSession::Kind::Print, pd, PD_RETURNDEFAULT);
}

HRESULT PrintDlgEx(PRINTDLGEXW* pd) {
    if (!pd) return E_POINTER;
    if (pd->lStructSize != 84 || (pd->nMaxPageRanges && !pd->lpPageRanges)) return E_INVALIDARG;
    // The action is reset first, so a cancelled dialog reports 0 as its action.
    pd->dwResultAction = 0;
    if (!RunPrint(PrintDialogSession::Kind::PrintEx, pd, PD_RETURNDEFAULT)) {
        uint32_t code = CommDlgExtendedError();
        // Failure with no error code is a cancel and counts as success, leaving the action at 0.
        // Any other failure becomes E_FAIL, with the code still readable from
        // CommDlgExtendedError.
        return code == 0 ? S_OK : E_FAIL;  // cancelled: success with the cancel action
    }
    // For return-default, Ok may have set the action, so it is put back to 0.
    if (pd->Flags & PD_RETURNDEFAULT) pd->dwResultAction = 0;
    return S_OK;
}

bool PageSetupDlg(PAGESETUPDLGW* psd) {
    // The record's lStructSize must be 84, and the page setup return-default flag selects the
    // no-dialog path.
    if (!psd || psd->lStructSize != 84) {
        SetCommDlgExtendedError(PDERR_INITFAILURE);
        return false;
    }
    return RunPrint(PrintDialogSession::Kind::PageSetup, psd, PSD_RETURNDEFAULT);
}

}  // namespace plotik::win

namespace plotik::win {
HWND GetDesktopWindow() {
    // The window is registered once, on first call. Every later call returns that same handle. C++
    // makes the initialisation of the function-local static happen only once, even with several
    // threads.
    static HWND desktop = RegisterWindow("#32769");
    return desktop;
}
}  // namespace plotik::win
