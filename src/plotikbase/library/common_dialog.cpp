// The creatable class CCommonDialog: its creation, its properties with their
// defaults and rules, the Action dispatch, the dialog frame the Show methods
// share, help, and the routing of hook and owner-window messages to the files
// of each dialog kind (see common_dialog.h). Members whose behaviour is not
// built yet answer "not implemented" (error 445).
#include <cstring>

#include "common_dialog.h"

namespace plotikbase {

// ---- the _ISubclass face ----

HRESULT SubclassFace::QueryInterface(const GUID& iid, void** out) {
    // A null out pointer is refused before anything is written. A request for _ISubclass is
    // answered by this face; every other interface is asked of the owning object, so a client can
    // move between the two faces.
    if (!out) return E_POINTER;
    if (iid == IID__ISubclass) {
        *out = static_cast<ISubclass*>(this);
        AddRef();
        return S_OK;
    }
    return owner_.QueryInterface(iid, out);
}

HRESULT SubclassFace::GetTypeInfoCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT SubclassFace::GetTypeInfo(uint32_t, LCID, void** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT SubclassFace::GetIDsOfNames(const GUID&, OLECHAR** names, uint32_t count, LCID, DISPID* ids) {
    // Only the first name is looked up among the members of _ISubclass, and any further names get
    // DISPID_UNKNOWN. A call with a method name and one argument name therefore fills ids[0] yet
    // answers DISP_E_UNKNOWNNAME.
    if (!names || !ids || !count) return E_POINTER;
    const InterfaceInfo* i = Library().Interface("_ISubclass");
    const MemberInfo* m = i->FindName(names[0] ? std::u16string_view(names[0]) : std::u16string_view());
    ids[0] = m ? m->id : DISPID_UNKNOWN;
    for (uint32_t k = 1; k < count; ++k) ids[k] = DISPID_UNKNOWN;
    return m && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT SubclassFace::Invoke(DISPID id, const GUID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO*, uint32_t* argErr) {
    // Only a method call on a known _ISubclass member is served. A property get or put on the same
    // id answers DISP_E_MEMBERNOTFOUND.
    const MemberInfo* m = Library().Interface("_ISubclass")->Find(id, MemberKind::Method);
    if (!m || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none;
    Call call(*m, params ? params : &none);
    // Any failure from Prepare is returned before the handler runs. The five arguments are then
    // read as Longs, in the order Message takes them.
    HRESULT hr = call.Prepare(argErr);
    if (Failed(hr)) return hr;
    int32_t answer = 0;
    hr = Message(call.Long(0), call.Long(1), call.Long(2), call.Long(3), call.Long(4), &answer);
    if (Failed(hr)) return hr;
    if (result) {
        VariantClear(result);
        result->vt = VT_I4;
        result->lVal = answer;
    }
    return S_OK;
}

HRESULT SubclassFace::Message(int32_t hWnd, int32_t wMsg, int32_t wParam, int32_t lParam, int32_t ref,
                              int32_t* result) {
    if (!result) return E_POINTER;
    *result = 0;
    AddRef();  // a handler may release the client's last reference
    struct Hold {
        SubclassFace* f;
        ~Hold() { f->Release(); }
    } hold{this};
    // Hold's destructor gives back the extra reference on every way out, whether by a normal
    // return or a caught exception. An exception from the handler becomes an HRESULT with
    // PlotikBase.CCommonDialog as its source, and result stays 0.
    try {
        *result = handler_(hWnd, wMsg, wParam, lParam, ref);
        return S_OK;
    } catch (...) {
        return ErrorToHresult(std::current_exception(), u"PlotikBase.CCommonDialog");
    }
}

// ---- texts of records ----

std::u16string UpTo(const char16_t* p, size_t limit) {
    std::u16string out;
    // Copying stops at limit characters or at the first zero, and at once when p is null. A text
    // that fills its buffer without a terminator is therefore still cut at limit.
    for (size_t i = 0; p && i < limit && p[i]; ++i) out.push_back(p[i]);
    return out;
}

// Up to the first pair of zero characters (a multiple selection's list).
std::u16string UpToPair(const char16_t* p, size_t limit) {
    std::u16string out;
    for (size_t i = 0; p && i < limit; ++i) {
        // Single zeros are kept as separators. For the buffer a, 0, b, 0, 0 with limit 10, the
        // zero at index 1 is kept because index 2 holds b, and the pair at index 3 ends the copy,
        // giving a, 0, b. A zero in the last slot before limit also ends it.
        if (p[i] == 0 && (i + 1 >= limit || p[i + 1] == 0)) break;
        out.push_back(p[i]);
    }
    return out;
}

// ---- the object ----

CommonDialog::CommonDialog()
    : DispatchObject(TheModule(), Library(), *Library().Class("CCommonDialog")),
      face_(*this, [this](int32_t h, int32_t m, int32_t w, int32_t l, int32_t r) { return Message(h, m, w, l, r); }) {
    TrackFace(&face_);
    number_ = ObjectToLong(&face_);
    // Creation: the user's measurement system decides the paper; a failed query counts as metric.
    win::Backend* b = win::CurrentBackend();
    int32_t measure = b ? b->MeasurementSystem() : 0;
    // The sixteen custom colours start as a grey ramp with each channel at 255 - 16k: entry 0 is
    // 0xFFFFFF, entry 1 is 0xEFEFEF and entry 15 is 0x0F0F0F.
    for (int k = 0; k < 16; ++k) customColors_[k] = int32_t(0x010101u * uint32_t(255 - 16 * k));
    // Only a measurement of 1 gives paper size 1; every other answer, including 0 when there is no
    // backend, gives 9.
    paperSize_ = measure == 1 ? 1 : 9;
    BindMembers();
}

void* CommonDialog::QueryExtra(const GUID& iid) {
    return iid == IID__ISubclass ? static_cast<ISubclass*>(&face_) : nullptr;
}

CommonDialog::~CommonDialog() {
    // A modeless dialog still open is closed; one that went without telling us
    // is unregistered all the same, with its owner-window subclass.
    if (findReplaceDialog_) {
        win::HWND dialog = findReplaceDialog_;
        // WM_CLOSE is only sent while the window still exists. The field is read again afterwards
        // because the close may already have unregistered the dialog, and ForgetFindReplace runs
        // only when it has not.
        if (win::IsWindow(dialog)) win::SendMessage(dialog, win::WM_CLOSE, 0, 0);
        if (findReplaceDialog_) ForgetFindReplace(dialog);
    }
    win::ForgetPointer(&findReplaceRecord_);
    if (hDC_) win::DeleteDC(hDC_);
}

// ---- properties ----

namespace {

Variant RawBool(int16_t v) {
    Variant r;
    r.vt = VT_BOOL;
    r.boolVal = v;
    return r;
}
[[noreturn]] void Invalid() { throw Error(380); }
[[noreturn]] void ReadOnly() { throw Error(383, u"Property is read-only"); }

}  // namespace

template <class T>
void CommonDialog::Text(const char* name, T& field) {
    Bind(name, MemberKind::Get, [&field](Call& c) { c.Return(Variant::String(field)); });
    Bind(name, MemberKind::Put, [&field](Call& c) { field = c.String(0); });
}

// highest defaults to INT32_MAX and maskBit to 0. A call with only a lowest bound therefore checks
// one side and clears no mask bit, since ~0 keeps every bit.
void CommonDialog::LongProp(const char* name, int32_t& field, int32_t lowest, int32_t highest, uint32_t maskBit) {
    Bind(name, MemberKind::Get, [&field](Call& c) { c.Return(Variant::Long(field)); });
    Bind(name, MemberKind::Put, [this, &field, lowest, highest, maskBit](Call& c) {
        int32_t v = c.Long(0);
        if (v < lowest || v > highest) Invalid();
        field = v;
        // A put that passes the bounds clears its bit in printerDefaultMask_. The mask starts as
        // 0x1E03, which is exactly the six bits passed below (0x0001, 0x0002, 0x0200, 0x0400,
        // 0x0800, 0x1000). Putting Orientation leaves 0x1E02, even when the value put equals the
        // old one.
        printerDefaultMask_ &= ~maskBit;
    });
}

void CommonDialog::BoolProp(const char* name, int16_t& field) {
    Bind(name, MemberKind::Get, [&field](Call& c) { c.Return(RawBool(field)); });
    Bind(name, MemberKind::Put, [&field](Call& c) { field = c.Arg(0).boolVal; });
}

void CommonDialog::BindMembers() {
    using K = MemberKind;
    Bind("Object", K::Get, [this](Call& c) { c.Return(Variant::Object(AsDispatch())); });
    BoolProp("CancelError", cancelError_);
    BoolProp("HookEvents", hookEvents_);
    Text("Tag", tag_);
    Bind("hDC", K::Get, [this](Call& c) { c.Return(Variant::Long(hDC_)); });
    Bind("hDC", K::Put, [](Call&) { ReadOnly(); });
    LongProp("Flags", flags_, INT32_MIN);
    Text("DialogTitle", dialogTitle_);
    LongProp("MaxFileSize", maxFileSize_, 1);
    Text("FileName", fileName_);
    Bind("FileTitle", K::Get, [this](Call& c) { c.Return(Variant::String(fileTitle_)); });
    Bind("FileTitle", K::Put, [](Call&) { ReadOnly(); });
    Bind("FileOffset", K::Get, [this](Call& c) { c.Return(Variant::Integer(fileOffset_)); });
    Bind("FileOffset", K::Put, [](Call&) { ReadOnly(); });
    Text("Filter", filter_);
    LongProp("FilterIndex", filterIndex_, 0);
    Text("InitDir", initDir_);
    Text("DefaultExt", defaultExt_);
    LongProp("Color", color_, INT32_MIN);
    Bind("CustomColors", K::Get, [this](Call& c) {
        // The getter hands out a fresh one-dimensional VT_I4 array with lower bound 0, holding a
        // copy of the sixteen entries. When the array cannot be made, error 7 is raised.
        SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, 16);
        if (!a) throw Error(7);
        std::memcpy(a->pvData, customColors_, sizeof customColors_);
        c.Return(Variant::Array(a, VT_I4));
    });
    Bind("CustomColors", K::Put, [this](Call& c) { PutCustomColors(c.Arg(0)); });
    Text("fontName", fontName_);
    Bind("FontSize", K::Get, [this](Call& c) { c.Return(Variant::Single(fontSize_)); });
    Bind("FontSize", K::Put, [this](Call& c) { fontSize_ = c.Arg(0).fltVal; });
    // FontBold reads as true from weight 600 up, and a put sets the weight to 700 or 400. So a
    // weight of 500 reads false, and putting True then False leaves 400.
    Bind("FontBold", K::Get, [this](Call& c) { c.Return(Variant::Bool(fontWeight_ >= 600)); });
    Bind("FontBold", K::Put, [this](Call& c) { fontWeight_ = c.Arg(0).boolVal ? 700 : 400; });
    BoolProp("FontItalic", fontItalic_);
    BoolProp("FontStrikethru", fontStrikethru_);
    BoolProp("FontUnderline", fontUnderline_);
    Bind("FontCharset", K::Get, [this](Call& c) { c.Return(Variant::Integer(fontCharset_)); });
    Bind("FontCharset", K::Put, [this](Call& c) { fontCharset_ = c.Integer(0); });
    Bind("FontWeight", K::Get, [this](Call& c) { c.Return(Variant::Integer(fontWeight_)); });
    Bind("FontWeight", K::Put, [this](Call& c) {
        int16_t w = c.Integer(0);
        // Weights from 0 to 900 in steps of 100 are taken; 650 or 1000 raises error 380 and leaves
        // the weight as it was.
        if (w < 0 || w > 900 || w % 100 != 0) Invalid();
        fontWeight_ = w;
    });
    LongProp("Min", min_, 0);
    LongProp("Max", max_, 0);
    LongProp("FromPage", fromPage_, 0);
    LongProp("ToPage", toPage_, 0);
    LongProp("Orientation", orientation_, 1, 2, 0x0001);
    LongProp("PaperSize", paperSize_, 1, 32767, 0x0002);
    Bind("Copies", K::Get, [this](Call& c) { c.Return(Variant::Integer(copies_)); });
    Bind("Copies", K::Put, [this](Call& c) {
        if (c.Integer(0) <= 0) Invalid();
        copies_ = c.Integer(0);
    });
    LongProp("PaperBin", paperBin_, 1, 32767, 0x0200);
    LongProp("PrintQuality", printQuality_, -4, 32767, 0x0400);
    LongProp("ColorMode", colorMode_, 1, 2, 0x0800);
    LongProp("Duplex", duplex_, 1, 3, 0x1000);
    BoolProp("PrinterDefault", printerDefault_);
    BoolProp("PrinterDefaultInit", printerDefaultInit_);
    Text("PrinterDriver", printerDriver_);
    Text("PrinterName", printerName_);
    Text("PrinterPort", printerPort_);
    Text("HelpFile", helpFile_);
    Bind("HelpCommand", K::Get, [this](Call& c) { c.Return(Variant::Long(helpCommand_)); });
    Bind("HelpCommand", K::Put, [this](Call& c) {
        // Only the listed commands are taken. 257, 258 and 261 are the 0x101, 0x102 and 0x105 that
        // ShowHelp switches on.
        switch (c.Long(0)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 8:
            case 9:
            case 257:
            case 258:
            case 261:
                break;
            default:
                Invalid();
        }
        helpCommand_ = c.Long(0);
    });
    LongProp("HelpContext", helpContext_, INT32_MIN);
    Text("HelpKey", helpKey_);
    const char* margins[] = {"PageLeftMargin",    "PageTopMargin",    "PageRightMargin",    "PageBottomMargin",
                             "PageLeftMinMargin", "PageTopMinMargin", "PageRightMinMargin", "PageBottomMinMargin"};
    for (int i = 0; i < 8; ++i) LongProp(margins[i], margins_[i], 0);
    Bind("RootFolder", K::Get, [this](Call& c) { c.Return(rootFolder_); });
    Bind("RootFolder", K::Put, [this](Call& c) {
        const Variant& v = c.Arg(0);
        // RootFolder keeps an empty value, a number or a string exactly as given. An object, a
        // Boolean or an array raises error 380.
        switch (v.vt) {
            case VT_EMPTY:
            case VT_I2:
            case VT_I4:
            case VT_R4:
            case VT_R8:
            case VT_UI1:
            case VT_BSTR:
                break;
            default:
                Invalid();
        }
        rootFolder_ = v;
    });
    Text("FindWhat", findWhat_);
    Text("ReplaceWith", replaceWith_);
    Bind("Action", K::Get, [](Call&) { throw Error(394, u"Property is write-only"); });
    Bind("Action", K::Put, [this](Call& c) { Action(c.Integer(0)); });
    Bind("ShowOpen", K::Method, [this](Call& c) { c.Return(Variant::Bool(ShowFile(false))); });
    Bind("ShowSave", K::Method, [this](Call& c) { c.Return(Variant::Bool(ShowFile(true))); });
    Bind("ShowHelp", K::Method, [this](Call&) { ShowHelp(); });
    Bind("ShowColor", K::Method, [this](Call& c) { c.Return(Variant::Bool(ShowColor())); });
    Bind("ShowPrinter", K::Method, [this](Call& c) { c.Return(Variant::Bool(ShowPrinter())); });
    Bind("ShowPrinterEx", K::Method, [this](Call& c) { c.Return(Variant::Long(ShowPrinterEx())); });
    Bind("ShowPageSetup", K::Method, [this](Call& c) { c.Return(Variant::Bool(ShowPageSetup())); });
    Bind("ShowFolderBrowser", K::Method, [this](Call& c) { c.Return(Variant::Bool(ShowFolderBrowser())); });
    Bind("ShowFind", K::Method, [this](Call& c) { c.Return(Variant::Long(ShowFindReplace(false))); });
    Bind("ShowReplace", K::Method, [this](Call& c) { c.Return(Variant::Long(ShowFindReplace(true))); });
    Bind("ShowFont", K::Method, [this](Call& c) { c.Return(Variant::Bool(ShowFont())); });
}

void CommonDialog::PutCustomColors(const Variant& v) {
    if (!(v.vt & VT_ARRAY)) {
        if (v.vt == VT_EMPTY) return;
        Invalid();
    }
    SAFEARRAY* a = v.parray;
    if (!a) throw Error(91, u"Array is not allocated");
    if (SafeArrayGetDim(a) != 1) throw Error(5, u"Array must be single dimensioned");
    int32_t lower = 0, upper = -1;
    SafeArrayGetLBound(a, 1, &lower);
    SafeArrayGetUBound(a, 1, &upper);
    VARTYPE type = VT_EMPTY;
    SafeArrayGetVartype(a, &type);
    int32_t table[16];
    // The work is done on a copy that is written back whole at the end, so entries the loop never
    // reaches keep their values.
    std::memcpy(table, customColors_, sizeof table);
    // At most sixteen elements are read, starting at the lower bound. Bounds 1 to 20 fill entries
    // 0 to 15 from elements 1 to 16, while bounds 0 to 3 change only entries 0 to 3.
    for (int64_t i = lower, k = 0; i <= upper && k < 16; ++i, ++k) {
        Variant element;
        int32_t index = int32_t(i);
        // An array of Variants yields whole variants. A typed array's element is read straight
        // into the union of a Variant tagged with the array's type, and a failed typed read is
        // reset to empty before the loop moves on.
        if (type == VT_VARIANT) {
            if (Failed(SafeArrayGetElement(a, &index, &element))) continue;
        } else {
            element.vt = type;
            if (Failed(SafeArrayGetElement(a, &index, &element.lVal))) {
                VariantInit(&element);
                continue;
            }
            if (type == VT_BSTR || type == VT_DISPATCH || type == VT_UNKNOWN) continue;  // cleared by element
        }
        switch (element.vt) {
            case VT_I2:
            case VT_I4:
            case VT_R4:
            case VT_R8:
            case VT_UI1:
                break;
            default:
                continue;  // any other kind leaves its entry as it was
        }
        Variant whole;
        if (Failed(VariantChangeType(&whole, &element, 0, VT_I4))) continue;  // beyond a Long: left as it was
        table[k] = WinColor(whole.lVal, 0);
    }
    std::memcpy(customColors_, table, sizeof table);
}

void CommonDialog::Action(int16_t code) {
    // The Action numbers map to dialogs as 1 open, 2 save, 3 colour, 4 font, 5 print, 6 help, 7
    // page setup, 8 folder browser, 9 find and 10 replace. Each result is dropped, and the
    // extended print dialog has no number here. Any other code, 0 included, raises 380.
    switch (code) {
        case 1:
            ShowFile(false);
            return;
        case 2:
            ShowFile(true);
            return;
        case 6:
            ShowHelp();
            return;
        case 3:
            ShowColor();
            return;
        case 4:
            ShowFont();
            return;
        case 9:
            ShowFindReplace(false);
            return;
        case 10:
            ShowFindReplace(true);
            return;
        case 8:
            ShowFolderBrowser();
            return;
        case 5:
            ShowPrinter();
            return;
        case 7:
            ShowPageSetup();
            return;
        default:
            Invalid();
    }
}

// ---- the dialog frame ----

// A dialog function returned zero: cancelled or failed.
bool CommonDialog::Failure(const std::function<std::u16string(uint32_t, int32_t*)>& known) {
    // An extended error of 0 after a zero return means the user cancelled. With CancelError set to
    // True that becomes a CdlCancel error; otherwise false is answered.
    uint32_t code = win::CommDlgExtendedError();
    if (code == 0) {
        if (cancelError_ == VARIANT_TRUE) throw Error(CdlCancel, u"Cancel was selected.");
        return false;
    }
    int32_t number = 0;
    // known maps a nonzero code to a message and an error number. An empty message means the code
    // is not known, and the code itself then becomes the error number. Failure never answers true.
    std::u16string text = known(code, &number);
    if (!text.empty()) throw Error(number, text);
    throw Error(int32_t(code), u"Unexpected error.");
}

// ---- help ----

void CommonDialog::ShowHelp() {
    if (helpCommand_ == 0) return;
    int32_t data = 0;
    const std::u16string* keyword = nullptr;
    // Commands 1, 5 and 8 send HelpContext as data. 0x101, 0x102 and 0x105 send HelpKey, or no
    // keyword when it is empty. All other commands send 0 and no keyword.
    switch (helpCommand_) {
        case 1:
        case 5:
        case 8:
            data = helpContext_;
            break;
        case 0x101:
        case 0x102:
        case 0x105:
            keyword = helpKey_.empty() ? nullptr : &helpKey_;
            break;
        default:
            break;
    }
    win::Backend* b = win::CurrentBackend();
    if (!b || !b->WinHelp(helpFile_, win::UINT(helpCommand_), data, keyword))
        throw Error(CdlHelp, u"Call to windows help failed.");
}

// ---- notifications and events ----

int32_t CommonDialog::Message(int32_t h, int32_t msg, int32_t w, int32_t l, int32_t ref) {
    // Reference data of zero or less is a dialog hook code, as DialogHookProc lists them. A
    // positive value goes to the owner-window procedure.
    return ref <= 0 ? DialogHookProc(h, win::UINT(msg), w, l, ref) : OwnerWindowProc(h, win::UINT(msg), w, l, ref);
}

int32_t CommonDialog::OwnerWindowProc(win::HWND h, win::UINT msg, int32_t w, int32_t l, int32_t ref) {
    if (helpMessage_ && msg == helpMessage_) {
        int16_t handled = VARIANT_FALSE;
        // The event is raised inside KeepingFocus because a client handler may move the focus away
        // from the dialog.
        KeepingFocus([&] {
            RaiseEvent(dispid::CommonDialogEvent_Help,
                       {Variant::RefBool(&handled), Variant::Integer(UnsignedToInteger(ref)), Variant::Long(w)});
        });
        // When no handler sets handled, ShowHelp runs with the current Help properties. The
        // message then still goes on to the default procedure.
        if (!handled) ShowHelp();
    } else if (findReplaceMessage_ && msg == findReplaceMessage_) {
        // A find-and-replace message is answered by FindReplaceNotification alone and, unlike the
        // help message, never reaches the default procedure.
        return FindReplaceNotification(h, msg, w, l);
    }
    return ComCtlsDefaultProc(h, msg, w, l);
}

void CommonDialog::RaiseInit(int16_t action, win::HWND hDlg) {
    RaiseEvent(dispid::CommonDialogEvent_InitDialog, {Variant::Integer(action), Variant::Long(hDlg)});
}

int32_t CommonDialog::DialogHookProc(win::HWND hDlg, win::UINT msg, int32_t w, int32_t l, int32_t ref) {
    // Codes -1 and -2 are the open and save dialogs, -1001 and -1002 their old-style forms, -3
    // colour, -4 font, -8 the folder browser, and -9 and -10 find and replace. Each kind gets only
    // the message parts it uses.
    switch (ref) {
        case -1:
        case -2:
            return FileDialogHook(hDlg, msg, l, ref);
        case -1001:
        case -1002:
            return OldStyleFileDialogHook(hDlg, msg, l, ref);
        case -3:
            return ColorDialogHook(hDlg, msg, l);
        case -4:
            return FontDialogHook(hDlg, msg, w);
        case -8:
            return FolderBrowserHook(hDlg, msg, l);
        case -9:
        case -10:
            return FindReplaceHook(hDlg, msg, ref);
        case -5:
        case -7:
            // The print and page setup dialogs only raise InitDialog, with the Action number 5 or
            // 7 made positive again. Every other message, and any unknown code, answers 0.
            if (msg == win::WM_INITDIALOG) RaiseInit(int16_t(-ref), hDlg);
            return 0;
        default:
            return 0;
    }
}

IDispatch* NewCommonDialog() {
    auto* o = new CommonDialog;
    o->AddRef();
    return o->AsDispatch();
}

}  // namespace plotikbase
