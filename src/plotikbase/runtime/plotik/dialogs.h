// The common dialogs on the window seam: their records, flags and notification
// codes, shaped like the platform's, with the same constant values. A record's
// hook procedure sees the dialog's messages; its custom-data field travels
// with it. Records reach hook procedures as numbers (PointerToLong).
#pragma once

#include <string>
#include <vector>

#include "plotik/window.h"

namespace plotik::win {

using HookProc = LRESULT (*)(HWND hDlg, UINT msg, WPARAM w, LPARAM l);

// ---- open and save ----------------------------------------------------------------------

constexpr uint32_t OFN_READONLY = 0x1;
constexpr uint32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr uint32_t OFN_HIDEREADONLY = 0x4;
constexpr uint32_t OFN_SHOWHELP = 0x10;
constexpr uint32_t OFN_ENABLEHOOK = 0x20;
constexpr uint32_t OFN_ALLOWMULTISELECT = 0x200;
constexpr uint32_t OFN_EXTENSIONDIFFERENT = 0x400;
constexpr uint32_t OFN_PATHMUSTEXIST = 0x800;
constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;
constexpr uint32_t OFN_CREATEPROMPT = 0x2000;
constexpr uint32_t OFN_EXPLORER = 0x80000;
constexpr uint32_t OFN_ENABLESIZING = 0x800000;

struct OPENFILENAMEW {
    uint32_t lStructSize = 88;
    HWND hwndOwner = 0;
    const void* hInstance = nullptr;
    const char16_t* lpstrFilter = nullptr;  // pairs of texts ending in NUL, then one more NUL
    char16_t* lpstrCustomFilter = nullptr;
    uint32_t nMaxCustFilter = 0;
    uint32_t nFilterIndex = 0;
    char16_t* lpstrFile = nullptr;  // nMaxFile characters, the result written back
    uint32_t nMaxFile = 0;
    char16_t* lpstrFileTitle = nullptr;
    uint32_t nMaxFileTitle = 0;
    const char16_t* lpstrInitialDir = nullptr;
    const char16_t* lpstrTitle = nullptr;
    uint32_t Flags = 0;
    uint16_t nFileOffset = 0;
    uint16_t nFileExtension = 0;
    const char16_t* lpstrDefExt = nullptr;
    int32_t lCustData = 0;
    HookProc lpfnHook = nullptr;
};

// Explorer-style notifications (WM_NOTIFY codes) and the old-style messages' names.
constexpr int32_t CDN_INITDONE = -601;
constexpr int32_t CDN_SELCHANGE = -602;
constexpr int32_t CDN_SHAREVIOLATION = -604;
constexpr int32_t CDN_FILEOK = -606;
constexpr const char* SHAREVISTRING = "commdlg_ShareViolation";
constexpr const char* FILEOKSTRING = "commdlg_FileNameOK";
constexpr const char* HELPMSGSTRING = "commdlg_help";
constexpr const char* COLOROKSTRING = "commdlg_ColorOK";
constexpr const char* SETRGBSTRING = "commdlg_SetRGBColor";
constexpr const char* FINDMSGSTRING = "commdlg_FindReplace";

struct NMHDR {
    HWND hwndFrom = 0;
    uintptr_t idFrom = 0;
    int32_t code = 0;
};
struct OFNOTIFYW {
    NMHDR hdr;
    OPENFILENAMEW* lpOFN = nullptr;
    char16_t* pszFile = nullptr;
};

// Extended error codes of the dialog functions (0: the user cancelled).
constexpr uint32_t CDERR_DIALOGFAILURE = 0xFFFF;
constexpr uint32_t CDERR_INITIALIZATION = 0x0002;
constexpr uint32_t FNERR_SUBCLASSFAILURE = 0x3001;
constexpr uint32_t FNERR_INVALIDFILENAME = 0x3002;
constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;
PLOTIK_API uint32_t CommDlgExtendedError();  // of the calling thread's last dialog
PLOTIK_API void SetCommDlgExtendedError(uint32_t code);

// The dialog functions: they run the backend's dialog, modal; false with an
// extended error when it was cancelled or failed.
PLOTIK_API bool GetOpenFileName(OPENFILENAMEW* ofn);
PLOTIK_API bool GetSaveFileName(OPENFILENAMEW* ofn);

// An open or save dialog while it is up, as a backend runs it: the dialog's
// windows, its hook, and what the user does. The record is the caller's and
// must outlive the session.
class PLOTIK_API FileDialogSession {
public:
    enum class Outcome { Accepted, Refused, BufferTooSmall };
    // dialogWindow: the backend's window for the dialog; 0: a window of the session's own.
    FileDialogSession(OPENFILENAMEW& ofn, bool save, HWND dialogWindow = 0);
    ~FileDialogSession();
    FileDialogSession(const FileDialogSession&) = delete;
    FileDialogSession& operator=(const FileDialogSession&) = delete;

    OPENFILENAMEW& Record() { return ofn_; }
    bool Save() const { return save_; }
    bool Hooked() const;
    bool Explorer() const;
    bool MultiSelect() const;
    HWND Dialog() const { return dialog_; }
    // What the hook sees: the explorer-style dialog's child, else the dialog.
    HWND HookWindow() const { return hookWindow_; }
    // The filters of the record: (description, pattern) pairs.
    std::vector<std::pair<std::u16string, std::u16string>> Filters() const;
    std::u16string InitialText() const;  // what the file buffer held at the start

    // The user pressed OK with one file (folder and one name) or several (folder
    // and the names): the result goes into the record, then the hook may refuse it
    // (the dialog stays open). A result longer than the buffer ends the dialog
    // with FNERR_BUFFERTOOSMALL. filterIndex: the filter in use (1-based; 0 keeps it).
    Outcome Choose(std::u16string_view folder, const std::vector<std::u16string>& names, uint32_t filterIndex = 0);
    // The chosen file is in use elsewhere: answers the hook's choice (0 warn, 1 do not, 2 fall through).
    int32_t ShareViolation(std::u16string_view path);
    // The help button was pressed: the owner gets the help message (when the
    // dialog shows the button and has an owner).
    void PressHelp();

private:
    static LRESULT HookBridge(HWND, UINT, WPARAM, LPARAM, uintptr_t, intptr_t);
    OPENFILENAMEW& ofn_;
    bool save_;
    HWND dialog_ = 0;
    HWND hookWindow_ = 0;
    bool ownDialog_ = false;
    bool ownChild_ = false;
    std::u16string initial_;
    PointerNumber record_;
};

// A dialog procedure's message result (what DWL_MSGRESULT holds).
constexpr int DWL_MSGRESULT = 0;
PLOTIK_API void SetDialogResult(HWND hDlg, LRESULT result);
PLOTIK_API LRESULT GetDialogResult(HWND hDlg);

// ---- colour ------------------------------------------------------------------------------

constexpr uint32_t CC_RGBINIT = 0x1;
constexpr uint32_t CC_FULLOPEN = 0x2;
constexpr uint32_t CC_PREVENTFULLOPEN = 0x4;
constexpr uint32_t CC_SHOWHELP = 0x8;
constexpr uint32_t CC_ENABLEHOOK = 0x10;

struct CHOOSECOLORW {
    uint32_t lStructSize = 36;
    HWND hwndOwner = 0;
    const void* hInstance = nullptr;
    int32_t rgbResult = 0;
    int32_t* lpCustColors = nullptr;  // sixteen colours, read and written in place
    uint32_t Flags = 0;
    int32_t lCustData = 0;
    HookProc lpfnHook = nullptr;
};

// ---- font ---------------------------------------------------------------------------------

constexpr uint32_t CF_SHOWHELP = 0x4;
constexpr uint32_t CF_ENABLEHOOK = 0x8;
constexpr uint32_t CF_INITTOLOGFONTSTRUCT = 0x40;
constexpr uint32_t CF_EFFECTS = 0x100;
constexpr uint32_t CF_APPLY = 0x200;
constexpr uint32_t CF_LIMITSIZE = 0x2000;
constexpr uint32_t CF_NOFACESEL = 0x80000;
constexpr uint32_t CF_NOSTYLESEL = 0x100000;
constexpr uint32_t CF_NOSIZESEL = 0x200000;
constexpr uint32_t CF_NOSCRIPTSEL = 0x800000;

struct LOGFONTW {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[32] = {};
};

struct CHOOSEFONTW {
    uint32_t lStructSize = 60;
    HWND hwndOwner = 0;
    int32_t hDC = 0;
    LOGFONTW* lpLogFont = nullptr;
    int32_t iPointSize = 0;  // tenths of a point
    uint32_t Flags = 0;
    int32_t rgbColors = 0;
    int32_t lCustData = 0;
    HookProc lpfnHook = nullptr;
    int32_t nSizeMin = 0;
    int32_t nSizeMax = 0;
};

// ---- print and page setup ---------------------------------------------------------------------

constexpr uint32_t PD_SHOWHELP = 0x800;
constexpr uint32_t PD_ENABLEPRINTHOOK = 0x1000;
constexpr uint32_t PD_ENABLESETUPHOOK = 0x2000;
constexpr uint32_t PSD_SHOWHELP = 0x800;
constexpr uint32_t PSD_ENABLEPAGESETUPHOOK = 0x2000;

struct PRINTDLGW {
    uint32_t lStructSize = 66;
    HWND hwndOwner = 0;
    int32_t hDevMode = 0;
    int32_t hDevNames = 0;
    int32_t hDC = 0;
    uint32_t Flags = 0;
    uint16_t nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0, nCopies = 0;
    const void* hInstance = nullptr;
    int32_t lCustData = 0;
    HookProc lpfnPrintHook = nullptr;
    HookProc lpfnSetupHook = nullptr;
};

struct PAGESETUPDLGW {
    uint32_t lStructSize = 84;
    HWND hwndOwner = 0;
    int32_t hDevMode = 0;
    int32_t hDevNames = 0;
    uint32_t Flags = 0;
    POINT ptPaperSize;
    struct {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    } rtMinMargin, rtMargin;
    const void* hInstance = nullptr;
    int32_t lCustData = 0;
    HookProc lpfnPageSetupHook = nullptr;
    HookProc lpfnPagePaintHook = nullptr;
};

// ---- find and replace ---------------------------------------------------------------------

constexpr uint32_t FR_DOWN = 0x1;
constexpr uint32_t FR_WHOLEWORD = 0x2;
constexpr uint32_t FR_MATCHCASE = 0x4;
constexpr uint32_t FR_FINDNEXT = 0x8;
constexpr uint32_t FR_REPLACE = 0x10;
constexpr uint32_t FR_REPLACEALL = 0x20;
constexpr uint32_t FR_DIALOGTERM = 0x40;
constexpr uint32_t FR_SHOWHELP = 0x80;
constexpr uint32_t FR_ENABLEHOOK = 0x100;

struct FINDREPLACEW {
    uint32_t lStructSize = 40;
    HWND hwndOwner = 0;
    const void* hInstance = nullptr;
    uint32_t Flags = 0;
    char16_t* lpstrFindWhat = nullptr;
    char16_t* lpstrReplaceWith = nullptr;
    uint16_t wFindWhatLen = 0;
    uint16_t wReplaceWithLen = 0;
    int32_t lCustData = 0;
    HookProc lpfnHook = nullptr;
};

// ---- the extended print dialog's callback --------------------------------------------------------

constexpr GUID IID_IPrintDialogCallback = MakeGuid("5852A2C3-6530-11D1-B6A3-0000F8757BF9");

class IPrintDialogCallback : public IUnknown {
public:
    virtual HRESULT InitDone() = 0;
    virtual HRESULT SelectionChange() = 0;
    virtual HRESULT HandleMessage(HWND hDlg, UINT msg, WPARAM w, LPARAM l, LRESULT* result) = 0;

protected:
    ~IPrintDialogCallback() = default;
};

// ---- colour and font dialogs --------------------------------------------------------------

constexpr uint32_t CFERR_NOFONTS = 0x2001;
constexpr uint32_t CFERR_MAXLESSTHANMIN = 0x2002;
constexpr UINT WM_CHOOSEFONT_GETLOGFONT = 0x0401;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr int32_t CB_ERR = -1;
// The font dialog's lists, by control identifier.
constexpr int32_t cmb1 = 1136;  // faces
constexpr int32_t cmb2 = 1137;  // styles
constexpr int32_t cmb3 = 1138;  // sizes
constexpr int32_t cmb4 = 1139;  // colours
constexpr int32_t cmb5 = 1140;  // scripts
constexpr int32_t psh3 = 1026;  // the Apply button

struct CHOOSECOLORW;
struct CHOOSEFONTW;
struct LOGFONTW;
PLOTIK_API bool ChooseColor(CHOOSECOLORW* cc);
PLOTIK_API bool ChooseFont(CHOOSEFONTW* cf);

// A control of a dialog, known by its identifier.
PLOTIK_API void SetDlgCtrlID(HWND control, int32_t id);
PLOTIK_API HWND GetDlgItem(HWND dialog, int32_t id);
PLOTIK_API LRESULT SendDlgItemMessage(HWND dialog, int32_t id, UINT msg, WPARAM w, LPARAM l);

// A modal dialog with a hook while it is up: the dialog window (the backend's
// or one of the session's own), the hook seeing its messages first.
class PLOTIK_API HookedDialog {
public:
    HookedDialog(HookProc hook, bool hooked, HWND dialogWindow);
    virtual ~HookedDialog();
    HookedDialog(const HookedDialog&) = delete;
    HookedDialog& operator=(const HookedDialog&) = delete;
    HWND Dialog() const { return dialog_; }

protected:
    // Messages the dialog itself answers (after the hook left them).
    virtual bool Answer(UINT, WPARAM, LPARAM, LRESULT*) { return false; }
    LRESULT ToHook(UINT msg, WPARAM w, LPARAM l);
    bool hooked_;

private:
    static LRESULT Bridge(HWND, UINT, WPARAM, LPARAM, uintptr_t, intptr_t);
    HookProc hook_;
    HWND dialog_;
    bool own_;
};

// The colour dialog while it is up.
class PLOTIK_API ColorDialogSession : public HookedDialog {
public:
    ColorDialogSession(CHOOSECOLORW& cc, HWND dialogWindow = 0);
    ~ColorDialogSession() override;
    CHOOSECOLORW& Record() { return cc_; }
    int32_t Current() const { return current_; }
    void Pick(int32_t rgb) { current_ = rgb; }
    // OK: the hook may keep the dialog open (and change the current colour);
    // true when the dialog takes the colour (then the record holds it).
    bool Ok();
    void PressHelp();
    // Set when the hook changed the current colour (SetRGBColor).
    std::function<void(int32_t)> onColorSet;

protected:
    bool Answer(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

private:
    CHOOSECOLORW& cc_;
    int32_t current_;
    PointerNumber record_;
};

// The font dialog while it is up: what it shows now, and its lists' selections.
class PLOTIK_API FontDialogSession : public HookedDialog {
public:
    FontDialogSession(CHOOSEFONTW& cf, HWND dialogWindow = 0);
    ~FontDialogSession() override;
    CHOOSEFONTW& Record() { return cf_; }
    // The font the dialog starts with (the record's, when it asks for that).
    LOGFONTW shown;
    int32_t pointTenths = 0;  // the size shown, in tenths of a point
    int32_t color = 0;
    int32_t colorItem = -1;  // the colour list's selected entry (-1: none)
    // Whether each list (faces, styles, sizes, scripts) has a selection.
    bool faceSelected = true, styleSelected = true, sizeSelected = true, scriptSelected = true;
    void PressApply();
    void PressHelp();
    // OK: the record takes the font shown; the lists without a selection set
    // their CF_NO...SEL flags.
    void Ok();

protected:
    bool Answer(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

private:
    CHOOSEFONTW& cf_;
    PointerNumber record_;
    HWND lists_[5] = {};
};

// ---- find and replace dialogs ----------------------------------------------------------------

constexpr uint32_t FRERR_BUFFERLENGTHZERO = 0x4001;

// The modeless find and replace dialogs: the dialog window, or 0 with the
// extended error set. The record stays the caller's while the dialog is open.
PLOTIK_API HWND FindText(FINDREPLACEW* fr);
PLOTIK_API HWND ReplaceText(FINDREPLACEW* fr);

// A find or replace dialog while it is open: its buttons notify the owner
// window with the registered "commdlg_FindReplace" message. Closing it (its
// Close, WM_CLOSE to its window, or its Cancel command, which Escape sends)
// sends FR_DIALOGTERM and destroys the window.
class PLOTIK_API FindDialogSession {
public:
    FindDialogSession(FINDREPLACEW& fr, bool replace, HWND dialogWindow = 0);
    ~FindDialogSession();
    FindDialogSession(const FindDialogSession&) = delete;
    FindDialogSession& operator=(const FindDialogSession&) = delete;
    bool Replace() const { return replace_; }
    bool Open() const { return open_; }
    HWND Dialog() const { return dialog_; }
    std::u16string FindWhat() const;
    std::u16string ReplaceWith() const;
    uint32_t Flags() const;
    // The user types (the texts are cut to fit their buffers) and sets options.
    void Type(std::u16string_view findWhat, std::u16string_view replaceWith = {});
    void SetOptions(bool down, bool wholeWord, bool matchCase);
    void PressFindNext();
    void PressReplace();
    void PressReplaceAll();
    void PressHelp();
    void Close();
    // The window went without Close (its owner destroyed it, say): no notification.
    void Gone();

private:
    static LRESULT Bridge(HWND, UINT, WPARAM, LPARAM, uintptr_t, intptr_t);
    void Notify(uint32_t button);
    FINDREPLACEW* fr_;
    bool replace_;
    HWND dialog_;
    bool own_;
    bool open_ = true;
    int32_t record_;
};

// ---- the folder browser ----------------------------------------------------------------------

// Item lists name a folder or file of the shell; here they hold a path. They
// travel as numbers and are freed with ILFree.
PLOTIK_API int32_t ILCreateFromPath(std::u16string_view path);  // 0 for an empty path
PLOTIK_API void ILFree(int32_t pidl);
PLOTIK_API bool SHGetPathFromIDList(int32_t pidl, char16_t* path);  // path: room for 261 characters
// The item list of a special folder (CSIDL_DESKTOP 0, CSIDL_PERSONAL 5, CSIDL_DESKTOPDIRECTORY 16,
// CSIDL_DRIVES 17, CSIDL_PROFILE 40 ...); false for one this system does not have.
PLOTIK_API bool SHGetFolderLocation(int32_t csidl, int32_t* pidl);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x1;
constexpr UINT BIF_STATUSTEXT = 0x4;
constexpr UINT BIF_EDITBOX = 0x10;
constexpr UINT BIF_VALIDATE = 0x20;
constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_VALIDATEFAILEDW = 4;
constexpr UINT BFFM_ENABLEOK = 0x465;
constexpr UINT BFFM_SETSELECTIONW = 0x467;
constexpr UINT BFFM_SETSTATUSTEXTW = 0x468;

using BrowseCallback = LRESULT (*)(HWND hwnd, UINT msg, LPARAM l, LPARAM data);

struct BROWSEINFOW {
    HWND hwndOwner = 0;
    int32_t pidlRoot = 0;
    char16_t* pszDisplayName = nullptr;
    const char16_t* lpszTitle = nullptr;
    UINT ulFlags = 0;
    BrowseCallback lpfn = nullptr;
    LPARAM lParam = 0;
    int32_t iImage = 0;
};

// Runs the folder browser; the chosen item list (the caller frees it), 0 when cancelled.
PLOTIK_API int32_t SHBrowseForFolder(BROWSEINFOW* bi);

// The folder browser while it is up.
class PLOTIK_API FolderBrowserSession {
public:
    FolderBrowserSession(BROWSEINFOW& bi, HWND dialogWindow = 0);
    ~FolderBrowserSession();
    FolderBrowserSession(const FolderBrowserSession&) = delete;
    FolderBrowserSession& operator=(const FolderBrowserSession&) = delete;
    HWND Dialog() const { return dialog_; }
    std::u16string Root() const;  // empty: the desktop
    std::u16string Selection() const { return selection_; }
    std::u16string StatusText() const { return status_; }
    bool OkEnabled() const { return okEnabled_; }
    // The user selects a folder or file (the callback hears of it).
    void Select(std::u16string_view path);
    // The user typed a name the browser cannot take: true when the callback keeps it open.
    bool TypeInvalid(std::u16string_view text);
    // OK: the item list of the selection.
    int32_t Ok() const;
    std::function<void(const std::u16string&)> onSelectionSet;  // the callback selected a path

private:
    static LRESULT Bridge(HWND, UINT, WPARAM, LPARAM, uintptr_t, intptr_t);
    BROWSEINFOW& bi_;
    HWND dialog_;
    bool own_;
    std::u16string selection_, status_;
    bool okEnabled_ = true;
};

// ---- global memory ------------------------------------------------------------------------------

constexpr UINT GMEM_MOVEABLE = 0x2;
constexpr UINT GMEM_ZEROINIT = 0x40;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
PLOTIK_API int32_t GlobalAlloc(UINT flags, size_t bytes);  // 0 when no memory
PLOTIK_API void* GlobalLock(int32_t block);                // null for no such block
PLOTIK_API bool GlobalUnlock(int32_t block);
PLOTIK_API size_t GlobalSize(int32_t block);
PLOTIK_API int32_t GlobalFree(int32_t block);  // 0 when freed
PLOTIK_API size_t GlobalBlockCount();          // blocks not freed

// ---- printers --------------------------------------------------------------------------------------

#pragma pack(push, 1)
// The public part of a printer's device mode (220 bytes); the driver's own part follows it.
struct DEVMODEW {
    char16_t dmDeviceName[32];
    uint16_t dmSpecVersion, dmDriverVersion, dmSize, dmDriverExtra;
    uint32_t dmFields;
    int16_t dmOrientation, dmPaperSize, dmPaperLength, dmPaperWidth, dmScale, dmCopies, dmDefaultSource, dmPrintQuality;
    int16_t dmColor, dmDuplex, dmYResolution, dmTTOption, dmCollate;
    char16_t dmFormName[32];
    uint16_t dmLogPixels;
    uint32_t dmBitsPerPel, dmPelsWidth, dmPelsHeight, dmDisplayFlags, dmDisplayFrequency, dmICMMethod, dmICMIntent,
        dmMediaType, dmDitherType, dmReserved1, dmReserved2, dmPanningWidth, dmPanningHeight;
};
#pragma pack(pop)
static_assert(sizeof(DEVMODEW) == 220, "the public part of a device mode");

constexpr uint32_t DM_ORIENTATION = 0x1;
constexpr uint32_t DM_PAPERSIZE = 0x2;
constexpr uint32_t DM_COPIES = 0x100;
constexpr uint32_t DM_DEFAULTSOURCE = 0x200;
constexpr uint32_t DM_PRINTQUALITY = 0x400;
constexpr uint32_t DM_COLOR = 0x800;
constexpr uint32_t DM_DUPLEX = 0x1000;
constexpr uint32_t DM_COLLATE = 0x8000;
constexpr uint32_t DM_OUT_BUFFER = 2;
constexpr uint32_t DM_IN_BUFFER = 8;
constexpr int32_t IDOK = 1;
constexpr uint16_t DN_DEFAULTPRN = 0x1;

constexpr uint32_t PD_SELECTION = 0x1;
constexpr uint32_t PD_PAGENUMS = 0x2;
constexpr uint32_t PD_NOSELECTION = 0x4;
constexpr uint32_t PD_NOPAGENUMS = 0x8;
constexpr uint32_t PD_COLLATE = 0x10;
constexpr uint32_t PD_PRINTTOFILE = 0x20;
constexpr uint32_t PD_RETURNDC = 0x100;
constexpr uint32_t PD_RETURNIC = 0x200;
constexpr uint32_t PD_RETURNDEFAULT = 0x400;
constexpr uint32_t PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
constexpr uint32_t PD_DISABLEPRINTTOFILE = 0x80000;
constexpr uint32_t PD_HIDEPRINTTOFILE = 0x100000;
constexpr uint32_t PD_CURRENTPAGE = 0x400000;
constexpr uint32_t PD_NOCURRENTPAGE = 0x800000;
constexpr uint32_t PSD_INTHOUSANDTHSOFINCHES = 0x4;
constexpr uint32_t PSD_RETURNDEFAULT = 0x400;
constexpr uint32_t PDERR_INITFAILURE = 0x1006;
constexpr uint32_t PDERR_NODEFAULTPRN = 0x1008;
constexpr uint32_t PDERR_PRINTERNOTFOUND = 0x100B;

// A printer as a backend knows it: its names and its complete device mode
// (public part and driver part; a faulty driver's may be shorter than the public part).
struct Printer {
    std::u16string name, driver, port;
    std::vector<uint8_t> devMode;
};

// The print spooler's calls, on the backend's printers.
PLOTIK_API bool OpenPrinter(const std::u16string& name, int32_t* printer);
PLOTIK_API bool ClosePrinter(int32_t printer);
// mode 0: the size of the device mode; DM_OUT_BUFFER: fill out; DM_IN_BUFFER |
// DM_OUT_BUFFER: merge the settings of in that the printer supports, then fill out.
PLOTIK_API int32_t DocumentProperties(int32_t printer, void* out, const void* in, uint32_t mode);
PLOTIK_API std::u16string GetDefaultPrinterName();  // empty: none
PLOTIK_API bool SetDefaultPrinter(const std::u16string& name);
PLOTIK_API int32_t CreateDC(const std::u16string& printer, bool informationOnly);
PLOTIK_API bool DeleteDC(int32_t dc);
PLOTIK_API size_t DeviceContextCount();

struct PRINTPAGERANGE {
    uint32_t nFromPage = 0, nToPage = 0;
};

struct PRINTDLGEXW {
    uint32_t lStructSize = 84;
    HWND hwndOwner = 0;
    int32_t hDevMode = 0;
    int32_t hDevNames = 0;
    int32_t hDC = 0;
    uint32_t Flags = 0, Flags2 = 0, ExclusionFlags = 0;
    uint32_t nPageRanges = 0, nMaxPageRanges = 0;
    PRINTPAGERANGE* lpPageRanges = nullptr;
    uint32_t nMinPage = 0, nMaxPage = 0, nCopies = 0;
    const void* hInstance = nullptr;
    const char16_t* lpPrintTemplateName = nullptr;
    IUnknown* lpCallback = nullptr;
    uint32_t nPropertyPages = 0;
    void* lphPropertyPages = nullptr;
    int32_t nStartPage = 0;
    uint32_t dwResultAction = 0;
};
constexpr int32_t START_PAGE_GENERAL = -1;

PLOTIK_API bool PrintDlg(PRINTDLGW* pd);
// The desktop's window, the owner of last resort.
PLOTIK_API HWND GetDesktopWindow();
PLOTIK_API HRESULT PrintDlgEx(PRINTDLGEXW* pd);
PLOTIK_API bool PageSetupDlg(PAGESETUPDLGW* psd);

// A print, extended print or page-setup dialog while it is up: the printer shown
// and its settings, which the user changes; OK writes the choice back into the
// record as new device-mode and device-names blocks (and a device context when
// asked). A printer without a device mode of its own (or none at all) still
// gives the settings the dialog chose back, as a device mode of the public part.
class PLOTIK_API PrintDialogSession {
public:
    enum class Kind { Print, PrintEx, PageSetup };
    PrintDialogSession(Kind kind, void* record, HWND dialogWindow = 0);
    ~PrintDialogSession();
    PrintDialogSession(const PrintDialogSession&) = delete;
    PrintDialogSession& operator=(const PrintDialogSession&) = delete;
    Kind kind() const { return kind_; }
    HWND Dialog() const { return dialog_; }
    uint32_t Flags() const;
    // The printer shown, and its settings as the dialog shows them.
    const Printer& Shown() const { return printer_; }
    DEVMODEW& Settings() { return settings_; }
    // The user picks another printer: its own settings are shown.
    bool ChoosePrinter(const std::u16string& name);
    // The page range and copies (print dialogs) and the margins (page setup).
    uint32_t fromPage = 0, toPage = 0, minPage = 0, maxPage = 0, copies = 1;
    int32_t margin[4] = {0, 0, 0, 0};
    // What the print dialogs give back in the record's flags: the pages to print
    // (PD_SELECTION, PD_PAGENUMS, PD_CURRENTPAGE; none: all), PD_COLLATE and
    // PD_PRINTTOFILE. They start as the record's flags have them.
    enum class Range { All, Selection, Pages, CurrentPage };
    Range range = Range::All;
    bool collate = false;
    bool printToFile = false;
    // OK (or, for the extended dialog, Apply: action 2).
    void Ok(uint32_t action = 1);
    void PressHelp();

private:
    void TakeChoices(uint32_t flags);
    Kind kind_;
    void* record_;
    HWND dialog_;
    bool own_;
    Printer printer_;
    DEVMODEW settings_{};
    int32_t recordNumber_;
};

}  // namespace plotik::win
