// The creatable class CCommonDialog: its properties with their defaults and
// rules, the Action dispatch, the dialog frame the Show methods share, the open
// and save dialogs, and the handlers that turn hook and owner-window messages
// into its events. Members whose behaviour is not built yet answer "not
// implemented" (error 445).
#include <array>
#include <cmath>
#include <cstring>

#include "plotik/dialogs.h"
#include "plotikbase.h"

namespace plotikbase {

namespace {

// CCommonDialog's _ISubclass: a second face of the object, sharing its count.
class SubclassFace final : public ISubclass {
public:
    using Handler = std::function<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t)>;
    // The owner is held by reference and the handler by value. Every IUnknown call goes to the
    // owner, and the face is a member of the CommonDialog that embeds it, so the two live and die
    // together.
    SubclassFace(DispatchObject& owner, Handler handler) : owner_(owner), handler_(std::move(handler)) {}
    // Only _ISubclass is answered here, with this face. Every other interface request goes to the
    // owner, so the caller gets whatever the owner returns for it.
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID__ISubclass) {
            *out = static_cast<ISubclass*>(this);
            AddRef();
            return S_OK;
        }
        return owner_.QueryInterface(iid, out);
    }
    // Reference counts are the owner's: AddRef and Release on the face change the owner's count
    // and return its value.
    uint32_t AddRef() override { return owner_.AddRef(); }
    uint32_t Release() override { return owner_.Release(); }
    // No type information is offered, so callers bind through GetIDsOfNames and Invoke.
    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, LCID, void** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    // Only the first name is looked up in the _ISubclass member table. Any further names, such as
    // parameter names, get DISPID_UNKNOWN and make the call answer DISP_E_UNKNOWNNAME even when
    // the member was found.
    HRESULT GetIDsOfNames(const GUID&, OLECHAR** names, uint32_t count, LCID, DISPID* ids) override {
        if (!names || !ids || !count) return E_POINTER;
        const InterfaceInfo* i = Library().Interface("_ISubclass");
        const MemberInfo* m = i->FindName(names[0] ? std::u16string_view(names[0]) : std::u16string_view());
        ids[0] = m ? m->id : DISPID_UNKNOWN;
        for (uint32_t k = 1; k < count; ++k) ids[k] = DISPID_UNKNOWN;
        return m && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, const GUID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   uint32_t* argErr) override {
        // Only members of the method kind, called with DISPATCH_METHOD, are served; property gets
        // and puts answer DISP_E_MEMBERNOTFOUND.
        const MemberInfo* m = Library().Interface("_ISubclass")->Find(id, MemberKind::Method);
        if (!m || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        // An empty argument block is used when the caller passes none, so Call always has a block
        // to check against the member's parameters.
        DISPPARAMS none;
        Call call(*m, params ? params : &none);
        HRESULT hr = call.Prepare(argErr);
        if (Failed(hr)) return hr;
        // The five arguments are read as Longs in declared order: hWnd, message, wParam, lParam,
        // ref. The handler's answer goes back as VT_I4, after whatever the result held is cleared.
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
    HRESULT Message(int32_t hWnd, int32_t wMsg, int32_t wParam, int32_t lParam, int32_t ref, int32_t* result) override {
        if (!result) return E_POINTER;
        *result = 0;
        AddRef();  // a handler may release the client's last reference
        // The guard's destructor releases the reference taken above on every way out, the
        // exception path included, so the object outlives the handler call.
        struct Hold {
            SubclassFace* f;
            ~Hold() { f->Release(); }
        } hold{this};
        // No exception crosses the COM boundary. A thrown error becomes an HRESULT with the
        // class's name as its source, and *result stays 0.
        try {
            *result = handler_(hWnd, wMsg, wParam, lParam, ref);
            return S_OK;
        } catch (...) {
            return ErrorToHresult(std::current_exception(), u"PlotikBase.CCommonDialog");
        }
    }

private:
    DispatchObject& owner_;
    Handler handler_;
};

// Copies characters until a zero, until limit characters, or not at all for a null pointer, which
// gives an empty string. Example: "ab\0c" with limit 4 gives "ab".
std::u16string UpTo(const char16_t* p, size_t limit) {
    std::u16string out;
    for (size_t i = 0; p && i < limit && p[i]; ++i) out.push_back(p[i]);
    return out;
}

// Up to the first pair of zero characters (a multiple selection's list).
std::u16string UpToPair(const char16_t* p, size_t limit) {
    std::u16string out;
    for (size_t i = 0; p && i < limit; ++i) {
        // Single zeros are kept as separators. The scan stops at a zero followed by another zero,
        // or at a zero on the last allowed position. Example: "d\0a\0b\0\0" gives "d\0a\0b".
        if (p[i] == 0 && (i + 1 >= limit || p[i + 1] == 0)) break;
        out.push_back(p[i]);
    }
    return out;
}

// Each property lives in a plain field bound by name in BindMembers. Each Show method copies
// fields into a Windows dialog record, runs the dialog and copies the results back. Hooks and
// owner-window subclasses reach the object through face_, whose Message splits on the sign of ref.
class CommonDialog final : public DispatchObject {
public:
    // The field initializers run first. The constructor then registers the face, keeps its number
    // for the destructor, sets the custom colours and paper size, and binds the members last.
    CommonDialog()
        : DispatchObject(TheModule(), Library(), *Library().Class("CCommonDialog")),
          face_(*this,
                [this](int32_t h, int32_t m, int32_t w, int32_t l, int32_t r) { return Message(h, m, w, l, r); }) {
        TrackFace(&face_);
        number_ = ObjectToLong(&face_);
        // Creation: the user's measurement system decides the paper; a failed query counts as metric.
        win::Backend* b = win::CurrentBackend();
        int32_t measure = b ? b->MeasurementSystem() : 0;
        // Sixteen greys from light to dark, stepping 16 per entry: k = 0 gives 255 × 0x010101 =
        // 0xFFFFFF, and k = 15 gives 15 × 0x010101 = 0x0F0F0F.
        for (int k = 0; k < 16; ++k) customColors_[k] = int32_t(0x010101u * uint32_t(255 - 16 * k));
        // Paper size is 1 only when the backend reports measurement system 1; any other answer, or
        // no backend at all, gives 9.
        paperSize_ = measure == 1 ? 1 : 9;
        BindMembers();
    }

protected:
    // Lets the shared QueryInterface return the embedded face for IID__ISubclass; any other extra
    // interface is refused with null.
    void* QueryExtra(const GUID& iid) override {
        return iid == IID__ISubclass ? static_cast<ISubclass*>(&face_) : nullptr;
    }

private:
    ~CommonDialog() override {
        // A modeless dialog still open is closed; one that went without telling us
        // is unregistered all the same, with its owner-window subclass.
        if (findReplaceDialog_) {
            win::HWND dialog = findReplaceDialog_;
            // WM_CLOSE can reach the dialog's WM_NCDESTROY hook, which already calls
            // ForgetFindReplace and zeroes findReplaceDialog_. The check after it keeps the
            // cleanup from running twice.
            if (win::IsWindow(dialog)) win::SendMessage(dialog, win::WM_CLOSE, 0, 0);
            if (findReplaceDialog_) ForgetFindReplace(dialog);
        }
        win::ForgetPointer(&findReplaceRecord_);
        // A device context taken from a print dialog belongs to the object and is deleted with it.
        if (hDC_) win::DeleteDC(hDC_);
    }

    void ForgetFindReplace(win::HWND dialog) {
        // By number: the object may be going, its face no longer answering to one.
        if (findReplaceOwner_)
            ComCtlsRemoveSubclassOf(
                findReplaceOwner_, number_,
                "commdlg_FindReplace_" + std::to_string(findReplaceCode_) + "_" + std::to_string(dialog));
        // Afterwards both handles are 0. ShowFindReplace, the destructor and the dialog-end hook
        // all read that as no dialog open.
        UnwatchDialogEnd(dialog, number_);
        RemoveModelessDialog(dialog);
        findReplaceDialog_ = 0;
        findReplaceOwner_ = 0;
    }

    // ---- printers ----

    struct Blocks {
        // Global memory handles for the DEVMODE and DEVNAMES exchanged with a print dialog, 0
        // meaning none. Free releases both and zeroes them, so a second call does nothing.
        int32_t devMode = 0, devNames = 0;
        void Free() {
            if (devMode) win::GlobalFree(devMode);
            if (devNames) win::GlobalFree(devNames);
            devMode = devNames = 0;
        }
    };

    // Opens a printer and fills a buffer with its device mode; 0 when either cannot be had.
    static int32_t OpenPrinterDevMode(const std::u16string& name, int32_t* printer, std::vector<uint8_t>* buffer) {
        *printer = 0;
        buffer->clear();
        if (!win::OpenPrinter(name, printer)) return 0;
        // A first call with no buffers returns the size needed, and the second fills a buffer of
        // that size. If either call fails, the printer is closed and 0 is returned. On success the
        // printer stays open for MergeDevMode to close.
        int32_t size = win::DocumentProperties(*printer, nullptr, nullptr, 0);
        if (size > 0) {
            buffer->assign(size_t(size), 0);
            if (win::DocumentProperties(*printer, buffer->data(), nullptr, win::DM_OUT_BUFFER) == win::IDOK)
                return size;
        }
        buffer->clear();
        win::ClosePrinter(*printer);
        *printer = 0;
        return 0;
    }

    // Lets the driver check and complete the edited device mode in place, then closes the printer.
    // With no open printer it does nothing; a size of 0 skips the driver call but still closes the
    // printer.
    static void MergeDevMode(int32_t* printer, std::vector<uint8_t>& buffer, int32_t size) {
        if (!*printer) return;
        if (size > 0)
            win::DocumentProperties(*printer, buffer.data(), buffer.data(), win::DM_IN_BUFFER | win::DM_OUT_BUFFER);
        win::ClosePrinter(*printer);
        *printer = 0;
    }

    // Makes the named printer the default only when a default exists and its name differs. Names
    // are compared with ASCII letters folded to lower case.
    static void SetDefaultPrinterName(const std::u16string& name) {
        std::u16string current = win::GetDefaultPrinterName();
        if (current.empty()) return;
        auto lower = [](std::u16string t) {
            for (char16_t& c : t)
                if (c < 0x80) c = char16_t(std::tolower(int(c)));
            return t;
        };
        if (lower(current) != lower(name)) win::SetDefaultPrinter(name);
    }

    // Builds a 408-byte DEVNAMES block: four 16-bit offsets counted in characters, then up to 200
    // characters of text. The driver offset 4 points at an empty string, the device offset 5 at
    // the name, and the port offset 6 + length at the empty string after the name. Example: name
    // "P" gives text "\0P\0\0" and offsets 4, 5, 7. Returns 0 when the block cannot be locked.
    static int32_t DevNamesOf(const std::u16string& name) {
        int32_t block = win::GlobalAlloc(win::GHND, 408);
        auto* b = static_cast<uint8_t*>(win::GlobalLock(block));
        if (!b) return 0;
        const uint16_t header[4] = {4, 5, uint16_t(6 + name.size()), 0};
        std::memcpy(b, header, sizeof header);
        std::u16string text = std::u16string(1, u'\0') + name + std::u16string(2, u'\0');
        // The text is cut to fit the 200 characters after the header.
        if (text.size() > 200) text.resize(200);
        std::memcpy(b + 8, text.data(), text.size() * 2);
        return block;
    }

    // The printer-settings exchange before a dialog: the printer to start from,
    // with the object's settings applied where the mask lets them.
    Blocks PrepareExchange(uint32_t flags, bool pageSetup) {
        Blocks out;
        if (flags & 0x400) return out;  // return default: nothing is prepared
        std::u16string name;
        int32_t printer = 0;
        std::vector<uint8_t> buffer;
        int32_t size = 0;
        // The object's own printer is tried only when PrinterDefaultInit is false. Otherwise, or
        // when that printer yields no device mode, the system default printer is used.
        if (!printerName_.empty() && printerDefaultInit_ == 0) {
            name = printerName_;
            size = OpenPrinterDevMode(name, &printer, &buffer);
        }
        if (size == 0) {
            name = win::GetDefaultPrinterName();
            size = OpenPrinterDevMode(name, &printer, &buffer);
        }
        // Without a usable printer both handles stay 0.
        if (size <= 0) return out;
        // A device mode shorter than its public part is copied only as far as it goes.
        const size_t part = std::min<size_t>(sizeof(win::DEVMODEW), size_t(size));
        win::DEVMODEW work{};
        std::memcpy(&work, buffer.data(), part);
        work.dmSize = sizeof(win::DEVMODEW);
        // A setting is written only where the driver reports the field. A set mask bit means the
        // property has not been set by a put or by a dialog's result, so the field bit is dropped
        // and the driver keeps its value. A mask bit of 0, as for Copies, always applies.
        auto apply = [&](uint32_t field, int16_t& slot, int32_t value, uint32_t maskBit) {
            if (!(work.dmFields & field)) return;
            if (maskBit && (printerDefaultMask_ & maskBit))
                work.dmFields &= ~field;  // the driver keeps its own
            else
                slot = int16_t(value);
        };
        apply(win::DM_ORIENTATION, work.dmOrientation, orientation_, 0x0001);
        apply(win::DM_PAPERSIZE, work.dmPaperSize, paperSize_, 0x0002);
        // Page setup carries no copies, quality, colour, duplex or collate, so those stay as the
        // driver gave them.
        if (!pageSetup) apply(win::DM_COPIES, work.dmCopies, copies_, 0);
        apply(win::DM_DEFAULTSOURCE, work.dmDefaultSource, paperBin_, 0x0200);
        if (!pageSetup) {
            apply(win::DM_PRINTQUALITY, work.dmPrintQuality, printQuality_, 0x0400);
            apply(win::DM_COLOR, work.dmColor, colorMode_, 0x0800);
            apply(win::DM_DUPLEX, work.dmDuplex, duplex_, 0x1000);
            // Collation follows the PD_COLLATE bit of the flags passed in, where the driver
            // supports it.
            if (work.dmFields & win::DM_COLLATE) work.dmCollate = (flags & win::PD_COLLATE) ? 1 : 0;
        }
        // Only the public part is copied back, so driver-private bytes after it are kept.
        std::memcpy(buffer.data(), &work, part);
        MergeDevMode(&printer, buffer, size);
        // The merged buffer goes into movable global memory. The dialog may hand back a different
        // handle, which the caller reads from the record.
        out.devMode = win::GlobalAlloc(win::GHND, buffer.size());
        if (void* p = win::GlobalLock(out.devMode)) std::memcpy(p, buffer.data(), buffer.size());
        if (!name.empty()) out.devNames = DevNamesOf(name);
        return out;
    }

    // The settings a dialog returned: the working copy of its device mode (fields
    // 0 when there was none), the blocks freed.
    win::DEVMODEW TakeDevMode(Blocks& b) {
        win::DEVMODEW work{};
        if (b.devMode) {
            // At most one DEVMODEW is copied, whatever the block's size. The block is freed and
            // zeroed, and devNames is left to the caller.
            size_t size = std::min(win::GlobalSize(b.devMode), sizeof work);
            if (const void* p = win::GlobalLock(b.devMode)) std::memcpy(&work, p, size);
            win::GlobalFree(b.devMode);
            b.devMode = 0;
        }
        return work;
    }

    void ReadBack(Blocks& b, uint32_t returnedFlags) {
        win::DEVMODEW work = TakeDevMode(b);
        if (b.devNames) {
            uint8_t area[408] = {};
            size_t size = std::min<size_t>(win::GlobalSize(b.devNames), sizeof area);
            if (const void* p = win::GlobalLock(b.devNames)) std::memcpy(area, p, size);
            win::GlobalFree(b.devNames);
            b.devNames = 0;
            uint16_t header[4];
            std::memcpy(header, area, sizeof header);
            // Positions are counted from the driver's offset, which is read as the first character
            // after the eight-byte header. A zero, or a position outside 0 to 199, ends the
            // string, so a bad offset gives an empty string.
            auto text = [&](int offset) {
                std::u16string out;
                for (int at = offset; at >= 0 && at < 200; ++at) {
                    char16_t c;
                    std::memcpy(&c, area + 8 + at * 2, 2);
                    if (!c) break;
                    out.push_back(c);
                }
                return out;
            };
            printerDriver_ = text(0);
            printerName_ = text(int(header[1]) - int(header[0]));
            printerPort_ = text(int(header[2]) - int(header[0]));
            // When the chosen printer is not the default and PrinterDefault is true, the choice
            // becomes the system default printer.
            if (!(header[3] & win::DN_DEFAULTPRN) && printerDefault_ == VARIANT_TRUE)
                SetDefaultPrinterName(printerName_);
        }
        // Flags take the dialog's returned flags whole. If the device mode collates and
        // PD_USEDEVMODECOPIESANDCOLLATE came back without PD_COLLATE, PD_COLLATE is added, so
        // Flags shows the collation either way.
        flags_ = int32_t(returnedFlags);
        if ((work.dmFields & win::DM_COLLATE) && (returnedFlags & win::PD_USEDEVMODECOPIESANDCOLLATE) &&
            work.dmCollate == 1 && !(returnedFlags & win::PD_COLLATE))
            flags_ |= int32_t(win::PD_COLLATE);
        const uint32_t f = work.dmFields;
        // Each setting the dialog returned is stored and its mask bit cleared, so the next
        // PrepareExchange applies it rather than the driver's value. Copies has no bit.
        if (f & win::DM_ORIENTATION) orientation_ = work.dmOrientation, printerDefaultMask_ &= ~0x0001u;
        if (f & win::DM_PAPERSIZE) paperSize_ = work.dmPaperSize, printerDefaultMask_ &= ~0x0002u;
        if (f & win::DM_COPIES) copies_ = work.dmCopies;
        if (f & win::DM_DEFAULTSOURCE) paperBin_ = work.dmDefaultSource, printerDefaultMask_ &= ~0x0200u;
        if (f & win::DM_PRINTQUALITY) printQuality_ = work.dmPrintQuality, printerDefaultMask_ &= ~0x0400u;
        if (f & win::DM_COLOR) colorMode_ = work.dmColor, printerDefaultMask_ &= ~0x0800u;
        if (f & win::DM_DUPLEX) duplex_ = work.dmDuplex, printerDefaultMask_ &= ~0x1000u;
    }

    // A DC or IC is kept only when the flags asked for one. The previous handle is deleted unless
    // the dialog returned the same one.
    void TakeDeviceContext(uint32_t returnedFlags, int32_t dc) {
        if (!(returnedFlags & (win::PD_RETURNDC | win::PD_RETURNIC))) return;
        if (hDC_ && hDC_ != dc) win::DeleteDC(hDC_);
        hDC_ = dc;
    }

    // Maps a print dialog's extended error code to an error number and message; the text names
    // PageSetupDlg or PrintDlg where it mentions the function. An unknown code gives an empty
    // string and leaves *number alone, and Failure then raises the code itself.
    static std::u16string PrintError(uint32_t code, int32_t* number, bool pageSetup) {
        const char16_t* function = pageSetup ? u"PageSetupDlg" : u"PrintDlg";
        switch (code) {
            case 0x1002:
                *number = 28669;
                return u"The " + std::u16string(function) + u" function failed to parse the strings in WIN.INI.";
            case 0x1003:
                *number = 28668;
                return u"The PDReturnDefault flag was set, but a field was nonzero.";
            case 0x1004:
                *number = 28667;
                return u"The " + std::u16string(function) +
                       u" function failed to load the specified printer's device driver.";
            case 0x1005:
                *number = 28666;
                return u"The printer-device driver failed to initialize a DevMode data structure.";
            case 0x1006:
                *number = 28665;
                return u"The " + std::u16string(function) + u" function failed during initialization.";
            case 0x1007:
                *number = 28664;
                return u"No printer device-drivers were found.";
            case 0x1008:
                *number = 28663;
                return u"A default printer does not exist.";
            case 0x1009:
                *number = 28662;
                return u"DevMode and DevNames data structures describe two different printers.";
            case 0x100A:
                *number = 28661;
                return u"The " + std::u16string(function) + u" function failed when creating an information context.";
            case 0x100B:
                *number = 28660;
                return u"The [devices] section of WIN.INI does not contain an entry for the printer.";
            default:
                return {};
        }
    }

    bool ShowPrinter() {
        win::PRINTDLGW pd;
        pd.hwndOwner = GetOwnerWindow();
        pd.Flags = uint32_t(flags_);
        pd.nFromPage = uint16_t(fromPage_), pd.nToPage = uint16_t(toPage_);
        pd.nMinPage = uint16_t(min_), pd.nMaxPage = uint16_t(max_);
        pd.nCopies = uint16_t(copies_);
        // With HookEvents, both print hooks are enabled and the face's number goes into lCustData.
        if (hookEvents_) {
            pd.Flags |= win::PD_ENABLEPRINTHOOK | win::PD_ENABLESETUPHOOK;
            pd.lCustData = ObjectToLong(&face_);
            pd.lpfnPrintHook = pd.lpfnSetupHook = &CdlPDCallbackProc;
        }
        Blocks blocks = PrepareExchange(pd.Flags, false);
        pd.hDevMode = blocks.devMode, pd.hDevNames = blocks.devNames;
        // The help subclass is set only for PD_SHOWHELP with an owner window; 5 is its code, the
        // same as Action 5.
        bool ok = WithHelpButton(5, pd.Flags & win::PD_SHOWHELP, pd.hwndOwner, [&] { return win::PrintDlg(&pd); });
        // The dialog may free and replace either handle, so the blocks are taken back from the
        // record before anything frees them.
        blocks = {pd.hDevMode, pd.hDevNames};
        if (!ok) {
            blocks.Free();
            return Failure([](uint32_t code, int32_t* number) { return PrintError(code, number, false); });
        }
        // The hook bits added above are stripped, so Flags shows only what the caller set and the
        // dialog returned.
        const uint32_t returned = pd.Flags & ~(win::PD_ENABLEPRINTHOOK | win::PD_ENABLESETUPHOOK);
        ReadBack(blocks, returned);
        // Page numbers come back every time; the copy count comes from the device mode in
        // ReadBack, not from nCopies.
        fromPage_ = pd.nFromPage, toPage_ = pd.nToPage, min_ = pd.nMinPage, max_ = pd.nMaxPage;
        TakeDeviceContext(returned, pd.hDC);
        return true;
    }

    int32_t ShowPrinterEx() {
        win::PRINTDLGEXW pd;
        pd.hwndOwner = GetOwnerWindow();
        // Without an owner, the desktop window is passed as the owner.
        if (!pd.hwndOwner) pd.hwndOwner = win::GetDesktopWindow();
        pd.Flags = uint32_t(flags_);
        // One page range is exchanged, built from FromPage and ToPage and read back from the same
        // struct.
        win::PRINTPAGERANGE range{uint32_t(fromPage_), uint32_t(toPage_)};
        pd.nPageRanges = 1, pd.nMaxPageRanges = 1, pd.lpPageRanges = &range;
        pd.nMinPage = uint32_t(min_), pd.nMaxPage = uint32_t(max_), pd.nCopies = uint32_t(copies_);
        // With HookEvents, a callback object built on the face is passed in.
        if (hookEvents_) pd.lpCallback = CreatePrintDialogCallback(&face_);
        pd.nStartPage = win::START_PAGE_GENERAL;
        Blocks blocks = PrepareExchange(pd.Flags, false);
        pd.hDevMode = blocks.devMode, pd.hDevNames = blocks.devNames;
        HRESULT hr = win::PrintDlgEx(&pd);
        blocks = {pd.hDevMode, pd.hDevNames};
        // Any failing HRESULT frees the blocks. Five listed codes raise error 28665; any other
        // raises the HRESULT itself as the number.
        if (hr != S_OK) {
            blocks.Free();
            switch (uint32_t(hr)) {
                case 0x80004003:
                case 0x80004005:
                case 0x80070006:
                case 0x8007000E:
                case 0x80070057:
                    throw Error(28665, u"The PrintDlgEx function failed during initialization.");
                default:
                    throw Error(hr, u"Unexpected error.");
            }
        }
        // A result action of 0 counts as cancel unless PD_RETURNDEFAULT was asked. A cancel raises
        // CdlCancel only when CancelError is true; otherwise it returns 0.
        if (pd.dwResultAction == 0 && !(pd.Flags & win::PD_RETURNDEFAULT)) {
            blocks.Free();
            if (cancelError_ == VARIANT_TRUE) throw Error(CdlCancel, u"Cancel was selected.");
            return 0;
        }
        // The flags are stored as returned, since no hook bits were added. The result action
        // becomes the method's Long.
        ReadBack(blocks, pd.Flags);
        fromPage_ = int32_t(range.nFromPage), toPage_ = int32_t(range.nToPage);
        min_ = int32_t(pd.nMinPage), max_ = int32_t(pd.nMaxPage);
        TakeDeviceContext(pd.Flags, pd.hDC);
        return int32_t(pd.dwResultAction);
    }

    bool ShowPageSetup() {
        win::PAGESETUPDLGW psd;
        psd.hwndOwner = GetOwnerWindow();
        psd.Flags = uint32_t(flags_);
        // Margins 4 to 7 are the minimums and 0 to 3 the margins, each in left, top, right, bottom
        // order; only 0 to 3 are read back.
        psd.rtMinMargin = {margins_[4], margins_[5], margins_[6], margins_[7]};
        psd.rtMargin = {margins_[0], margins_[1], margins_[2], margins_[3]};
        if (hookEvents_) {
            psd.Flags |= win::PSD_ENABLEPAGESETUPHOOK;
            psd.lCustData = ObjectToLong(&face_);
            psd.lpfnPageSetupHook = &CdlPSDCallbackProc;
        }
        // Only PSD_RETURNDEFAULT is passed on from the flags. pageSetup true limits the applied
        // settings to orientation, paper size and paper bin.
        Blocks blocks = PrepareExchange(psd.Flags & win::PSD_RETURNDEFAULT, true);
        psd.hDevMode = blocks.devMode, psd.hDevNames = blocks.devNames;
        // 7 is the help subclass code, the same as Action 7.
        bool ok =
            WithHelpButton(7, psd.Flags & win::PSD_SHOWHELP, psd.hwndOwner, [&] { return win::PageSetupDlg(&psd); });
        blocks = {psd.hDevMode, psd.hDevNames};
        if (!ok) {
            blocks.Free();
            return Failure([](uint32_t code, int32_t* number) { return PrintError(code, number, true); });
        }
        win::DEVMODEW work = TakeDevMode(blocks);
        blocks.Free();  // the device names are not read: the printer stays as it was
        // Flags keep what the dialog returned minus the hook bit. Orientation, paper size and bin
        // are stored, and their mask bits cleared, as in ReadBack.
        flags_ = int32_t(psd.Flags & ~win::PSD_ENABLEPAGESETUPHOOK);
        const uint32_t f = work.dmFields;
        if (f & win::DM_ORIENTATION) orientation_ = work.dmOrientation, printerDefaultMask_ &= ~0x0001u;
        if (f & win::DM_PAPERSIZE) paperSize_ = work.dmPaperSize, printerDefaultMask_ &= ~0x0002u;
        if (f & win::DM_DEFAULTSOURCE) paperBin_ = work.dmDefaultSource, printerDefaultMask_ &= ~0x0200u;
        margins_[0] = psd.rtMargin.left, margins_[1] = psd.rtMargin.top;
        margins_[2] = psd.rtMargin.right, margins_[3] = psd.rtMargin.bottom;
        return true;
    }

    // ---- the folder browser ----

    // The separator a path uses: a slash when it has one, else a backslash.
    static char16_t SeparatorOf(const std::u16string& path) {
        return path.find(u'/') != std::u16string::npos ? u'/' : u'\\';
    }
    // A failed attribute lookup is swallowed and leaves 0, so an unreadable path counts as a file.
    // Either of the two tested bits counts as a folder.
    static bool IsFolder(const std::u16string& path) {
        int32_t attributes = 0;
        try {
            attributes = GetAttributesLongPath(path);
        } catch (const Error&) {
        }
        return attributes & (0x10 | 0x08);
    }
    // An item list with no file-system path yields an empty string.
    static std::u16string PathOf(int32_t pidl) {
        char16_t buffer[261] = {};
        if (!win::SHGetPathFromIDList(pidl, buffer)) buffer[0] = 0;
        return UpTo(buffer, 261);
    }

    bool ShowFolderBrowser() {
        win::BROWSEINFOW bi;
        bi.hwndOwner = GetOwnerWindow();
        int32_t root = 0;
        // A number in RootFolder is a folder id for SHGetFolderLocation, and a Single or Double is
        // converted to a Long first. A string is a path of at most 260 characters turned into an
        // item list. Empty values, or failed lookups, leave root at 0.
        switch (rootFolder_.vt) {
            case VT_I2:
                win::SHGetFolderLocation(rootFolder_.iVal, &root);
                break;
            case VT_I4:
                win::SHGetFolderLocation(rootFolder_.lVal, &root);
                break;
            case VT_UI1:
                win::SHGetFolderLocation(rootFolder_.bVal, &root);
                break;
            case VT_R4:
            case VT_R8: {
                Variant whole;
                if (Succeeded(VariantChangeType(&whole, &rootFolder_, 0, VT_I4)))
                    win::SHGetFolderLocation(whole.lVal, &root);
                break;
            }
            case VT_BSTR: {
                if (!itemListFromPathMode_) itemListFromPathMode_ = 1;  // found by name, once per object
                std::u16string path(BstrView(rootFolder_.bstrVal));
                root = win::ILCreateFromPath(path.substr(0, 260));
                break;
            }
            default:
                break;
        }
        bi.pidlRoot = root;
        bi.lpszTitle = dialogTitle_.c_str();
        bi.ulFlags = uint32_t(flags_);
        // The callback is set whatever HookEvents says, because the hook also applies InitDir and
        // the status-text and OK-button rules.
        bi.lpfn = &CdlBFFCallbackProc;
        bi.lParam = ObjectToLong(&face_);
        int32_t chosen = win::SHBrowseForFolder(&bi);
        // The root item list is freed straight after the dialog; root may be 0.
        win::ILFree(root);
        // A null result is a cancel; CdlCancel is raised only when CancelError is true.
        if (!chosen) {
            if (cancelError_ == VARIANT_TRUE) throw Error(CdlCancel, u"Cancel was selected.");
            return false;
        }
        std::u16string path = PathOf(chosen);
        win::ILFree(chosen);
        const char16_t sep = SeparatorOf(path);
        // A folder gets a trailing separator of the path's own kind, FileOffset 0 and an empty
        // FileTitle. A file is split after its last slash or backslash. Example: "C:\a\b.txt"
        // gives offset 5 and title "b.txt".
        if (IsFolder(path)) {
            if (!path.empty() && path.back() != sep) path.push_back(sep);
            fileOffset_ = 0;
            fileTitle_.clear();
        } else {
            size_t last = path.find_last_of(u"/\\");
            fileOffset_ = last == std::u16string::npos ? 0 : int16_t(std::min<size_t>(last + 1, 32767));
            fileTitle_ = last == std::u16string::npos ? path : path.substr(last + 1);
        }
        fileName_ = path;
        return true;
    }

    int32_t FolderBrowserHook(win::HWND hDlg, win::UINT msg, int32_t l) {
        switch (msg) {
            case win::BFFM_INITIALIZED: {
                // With InitDir set, the first selection is that path, passed as a string with
                // wParam 1. The init event then reports action 8.
                if (!initDir_.empty()) {
                    win::PointerNumber number(initDir_.c_str());
                    win::SendMessage(hDlg, win::BFFM_SETSELECTIONW, 1, number.get());
                }
                RaiseInit(8, hDlg);
                return 0;
            }
            // The status text shows the path only with BIF_STATUSTEXT, and the path is empty for
            // an item with no file-system path. With BIF_RETURNONLYFSDIRS, OK is enabled only when
            // the item has such a path.
            case win::BFFM_SELCHANGED: {
                std::u16string path;
                bool found = false;
                if (l) {
                    char16_t buffer[261] = {};
                    if (win::SHGetPathFromIDList(l, buffer)) {
                        path = UpTo(buffer, 261);
                        found = true;
                        if (IsFolder(path) && !path.empty() && path.back() != SeparatorOf(path))
                            path.push_back(SeparatorOf(path));
                    }
                }
                if (uint32_t(flags_) & win::BIF_STATUSTEXT) {
                    win::PointerNumber number(path.c_str());
                    win::SendMessage(hDlg, win::BFFM_SETSTATUSTEXTW, 0, number.get());
                }
                if (uint32_t(flags_) & win::BIF_RETURNONLYFSDIRS)
                    win::SendMessage(hDlg, win::BFFM_ENABLEOK, 0, found ? 1 : 0);
                return 0;
            }
            // The typed text goes to the event. A handler that sets Cancel makes the hook return
            // 1; otherwise it returns 0.
            case win::BFFM_VALIDATEFAILEDW: {
                std::u16string text = win::LongToText(l);
                int16_t cancel = VARIANT_FALSE;
                KeepingFocus([&] {
                    RaiseEvent(dispid::CommonDialogEvent_FolderBrowserValidateFailed,
                               {Variant::String(text), Variant::RefBool(&cancel), Variant::Long(hDlg)});
                });
                return cancel ? 1 : 0;
            }
            default:
                return 0;
        }
    }

    // ---- find and replace ----

    int32_t ShowFindReplace(bool replace) {
        // One modeless dialog per object. While its window lives, the call returns 0; a handle
        // whose window is gone is cleaned up first.
        if (findReplaceDialog_) {
            if (win::IsWindow(findReplaceDialog_)) return 0;  // one at a time
            ForgetFindReplace(findReplaceDialog_);
        }
        // 9 is find and 10 is replace, the same codes as Action. The code names the subclass key
        // and, negated, the dialog-end watch.
        const int32_t code = replace ? 10 : 9;
        // The record and both buffers are members because the modeless dialog keeps using them
        // after this call returns.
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
        // At most 255 characters go into the 256-character buffer, so the text always ends in a
        // zero.
        std::copy_n(findWhat_.begin(), std::min<size_t>(findWhat_.size(), 255), findBuffer_.begin());
        r.lpstrFindWhat = findBuffer_.data();
        r.wFindWhatLen = 256;
        if (replace) {
            replaceBuffer_.fill(0);
            std::copy_n(replaceWith_.begin(), std::min<size_t>(replaceWith_.size(), 255), replaceBuffer_.begin());
            r.lpstrReplaceWith = replaceBuffer_.data();
            r.wReplaceWithLen = 256;
        }
        // The help and find messages are registered once per object and kept; OwnerWindowProc
        // compares incoming messages against them.
        if ((uint32_t(flags_) & win::FR_SHOWHELP) && !helpMessage_)
            helpMessage_ = win::RegisterWindowMessage(win::HELPMSGSTRING);
        if (!findReplaceMessage_) findReplaceMessage_ = win::RegisterWindowMessage(win::FINDMSGSTRING);
        win::HWND dialog = replace ? win::ReplaceText(&r) : win::FindText(&r);
        // A null dialog is always an error, never a cancel. An empty buffer maps to 36848, any
        // other code to itself, and a zero code to CDERR_DIALOGFAILURE.
        if (!dialog) {
            uint32_t error = win::CommDlgExtendedError();
            if (error == win::FRERR_BUFFERLENGTHZERO)
                throw Error(
                    36848,
                    replace ? u"The buffer at which the member LpstrFindWhat and/or LpstrReplaceWith points is invalid."
                            : u"The buffer at which the member LpstrFindWhat points is invalid.");
            throw Error(int32_t(error ? error : win::CDERR_DIALOGFAILURE), u"Unexpected error.");
        }
        findReplaceDialog_ = dialog;
        findReplaceOwner_ = r.hwndOwner;
        findReplaceCode_ = code;
        r.lCustData = dialog;  // how the owner-window procedure knows this dialog's notifications
        // The owner window is subclassed with the positive code, so its messages reach
        // OwnerWindowProc. The key includes the dialog handle and matches the one
        // ForgetFindReplace rebuilds.
        ComCtlsSetSubclass(r.hwndOwner, &face_, code,
                           "commdlg_FindReplace_" + std::to_string(code) + "_" + std::to_string(dialog));
        AddModelessDialog(dialog);
        WatchDialogEnd(dialog, &face_, -code);
        return dialog;
    }

    // ---- properties ----

    static Variant RawBool(int16_t v) {
        // The stored 16-bit value is returned as it is, so a Boolean reads back exactly what was
        // put.
        Variant r;
        r.vt = VT_BOOL;
        r.boolVal = v;
        return r;
    }
    [[noreturn]] static void Invalid() { throw Error(380); }
    [[noreturn]] static void ReadOnly() { throw Error(383, u"Property is read-only"); }

    template <class T>
    void Text(const char* name, T& field) {
        // Both accessors capture the field by reference, so they stay valid exactly as long as the
        // object.
        Bind(name, MemberKind::Get, [&field](Call& c) { c.Return(Variant::String(field)); });
        Bind(name, MemberKind::Put, [&field](Call& c) { field = c.String(0); });
    }
    void LongProp(const char* name, int32_t& field, int32_t lowest, int32_t highest = INT32_MAX, uint32_t maskBit = 0) {
        Bind(name, MemberKind::Get, [&field](Call& c) { c.Return(Variant::Long(field)); });
        // Bounds are inclusive, and a value outside them raises 380. A good put clears maskBit, so
        // PrepareExchange then applies the value. Example: Orientation 3 is refused, while 2 is
        // stored and clears bit 0x0001.
        Bind(name, MemberKind::Put, [this, &field, lowest, highest, maskBit](Call& c) {
            int32_t v = c.Long(0);
            if (v < lowest || v > highest) Invalid();
            field = v;
            printerDefaultMask_ &= ~maskBit;
        });
    }
    void BoolProp(const char* name, int16_t& field) {
        Bind(name, MemberKind::Get, [&field](Call& c) { c.Return(RawBool(field)); });
        // The argument's boolVal is stored as it stands.
        Bind(name, MemberKind::Put, [&field](Call& c) { field = c.Arg(0).boolVal; });
    }

    void BindMembers() {
        using K = MemberKind;
        Bind("Object", K::Get, [this](Call& c) { c.Return(Variant::Object(AsDispatch())); });
        BoolProp("CancelError", cancelError_);
        BoolProp("HookEvents", hookEvents_);
        Text("Tag", tag_);
        // hDC is only set by the print dialogs; a put raises 383.
        Bind("hDC", K::Get, [this](Call& c) { c.Return(Variant::Long(hDC_)); });
        Bind("hDC", K::Put, [](Call&) { ReadOnly(); });
        // Flags accept any Long and carry dialog-specific bits in both directions.
        LongProp("Flags", flags_, INT32_MIN);
        Text("DialogTitle", dialogTitle_);
        // MaxFileSize must be at least 1; it sizes ShowFile's name buffer and bounds the names
        // read back.
        LongProp("MaxFileSize", maxFileSize_, 1);
        Text("FileName", fileName_);
        // FileTitle and FileOffset are set only by the dialogs.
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
            // Each read builds a fresh 16-element array of Longs from the current table; error 7
            // when it cannot be allocated.
            SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, 16);
            if (!a) throw Error(7);
            std::memcpy(a->pvData, customColors_, sizeof customColors_);
            c.Return(Variant::Array(a, VT_I4));
        });
        Bind("CustomColors", K::Put, [this](Call& c) { PutCustomColors(c.Arg(0)); });
        Text("fontName", fontName_);
        Bind("FontSize", K::Get, [this](Call& c) { c.Return(Variant::Single(fontSize_)); });
        // FontSize is kept unrounded as a Single; ShowFont rounds it to whole points.
        Bind("FontSize", K::Put, [this](Call& c) { fontSize_ = c.Arg(0).fltVal; });
        // FontBold is read from the weight, true from 600 up. Setting it writes 700 or 400,
        // replacing any other weight.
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
            // Weights 0 to 900 in steps of 100 are accepted, so 450 or 1000 raises 380.
            if (w < 0 || w > 900 || w % 100 != 0) Invalid();
            fontWeight_ = w;
        });
        // Min and Max serve both as the font size limits in ShowFont and as the page limits in the
        // print dialogs.
        LongProp("Min", min_, 0);
        LongProp("Max", max_, 0);
        LongProp("FromPage", fromPage_, 0);
        LongProp("ToPage", toPage_, 0);
        // These six carry mask bits: setting one makes the next print dialog apply it.
        LongProp("Orientation", orientation_, 1, 2, 0x0001);
        LongProp("PaperSize", paperSize_, 1, 32767, 0x0002);
        Bind("Copies", K::Get, [this](Call& c) { c.Return(Variant::Integer(copies_)); });
        Bind("Copies", K::Put, [this](Call& c) {
            // Copies must be positive. It has no mask bit, so it applies wherever the driver
            // reports the field.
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
            // Only the listed commands are accepted. Any other raises 380 and keeps the old
            // command.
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
        // The eight margin names map in order onto margins_, the four margins first and then the
        // four minimums, each at least 0.
        for (int i = 0; i < 8; ++i) LongProp(margins[i], margins_[i], 0);
        Bind("RootFolder", K::Get, [this](Call& c) { c.Return(rootFolder_); });
        Bind("RootFolder", K::Put, [this](Call& c) {
            const Variant& v = c.Arg(0);
            // Only empty, numeric and string values are accepted. The Variant is stored as given
            // for ShowFolderBrowser to read.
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
        // Action is write-only. A put runs the dialog named by the code and discards its result,
        // which the Show methods return instead.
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

    void PutCustomColors(const Variant& v) {
        // An empty value changes nothing, and any other non-array raises 380.
        if (!(v.vt & VT_ARRAY)) {
            if (v.vt == VT_EMPTY) return;
            Invalid();
        }
        SAFEARRAY* a = v.parray;
        if (!a) throw Error(91, u"Array is not allocated");
        if (SafeArrayGetDim(a) != 1) throw Error(5, u"Array must be single dimensioned");
        // An array of zero elements has its upper bound below the lower, so the loop does nothing.
        int32_t lower = 0, upper = -1;
        SafeArrayGetLBound(a, 1, &lower);
        SafeArrayGetUBound(a, 1, &upper);
        VARTYPE type = VT_EMPTY;
        SafeArrayGetVartype(a, &type);
        int32_t table[16];
        std::memcpy(table, customColors_, sizeof table);
        // Entry k takes element lower + k, for at most 16 entries. Entries past the array's end
        // keep their colours; for example, a 3-element array replaces only entries 0 to 2.
        for (int64_t i = lower, k = 0; i <= upper && k < 16; ++i, ++k) {
            Variant element;
            int32_t index = int32_t(i);
            // Variant arrays yield whole elements. Other arrays are read into the value slot, with
            // vt set to the array's type.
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
            // Only numeric kinds count; each is converted to a Long and passed through WinColor.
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
        // The table is written back only after the loop, so an exception raised inside it leaves
        // every colour as it was.
        std::memcpy(customColors_, table, sizeof table);
    }

    void Action(int16_t code) {
        // Each code from 1 to 10 names one dialog, and the Show methods reuse these numbers for
        // help subclasses and init events. Anything else raises 380.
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

    // Runs a dialog function inside the help-button step: the owner window is
    // watched for the help message while the dialog is up.
    template <class F>
    bool WithHelpButton(int n, bool helpAsked, win::HWND owner, F&& call) {
        // Without a help request or an owner window, the dialog runs with no subclass.
        if (!helpAsked || !owner) return call();
        if (!helpMessage_) helpMessage_ = win::RegisterWindowMessage(win::HELPMSGSTRING);
        // The key carries the dialog's code, so each kind of dialog has its own subclass entry.
        const std::string key = "commdlg_help_" + std::to_string(n);
        ComCtlsSetSubclass(owner, &face_, n, key);
        // The guard removes the subclass however the call ends, by return or by exception. It
        // holds key by reference, which works because key is declared before the guard and so is
        // destroyed after it.
        struct Off {
            CommonDialog* self;
            win::HWND owner;
            const std::string& key;
            ~Off() { ComCtlsRemoveSubclass(owner, &self->face_, key); }
        } off{this, owner, key};
        return call();
    }

    // A dialog function returned zero: cancelled or failed.
    bool Failure(const std::function<std::u16string(uint32_t, int32_t*)>& known) {
        uint32_t code = win::CommDlgExtendedError();
        // Code 0 means the user cancelled: CdlCancel is raised only with CancelError true, and
        // otherwise false is returned. A known code raises its own number and text, and an unknown
        // code raises itself as the number.
        if (code == 0) {
            if (cancelError_ == VARIANT_TRUE) throw Error(CdlCancel, u"Cancel was selected.");
            return false;
        }
        int32_t number = 0;
        std::u16string text = known(code, &number);
        if (!text.empty()) throw Error(number, text);
        throw Error(int32_t(code), u"Unexpected error.");
    }

    // ---- open and save ----

    static std::u16string ConvertFilter(const std::u16string& text) {
        // Bars become zeros, then zeros are appended until the string ends in two. Example:
        // "Text|*.txt" becomes "Text\0*.txt\0\0", and an empty filter becomes "\0\0".
        std::u16string out = text;
        for (char16_t& c : out)
            if (c == u'|') c = 0;
        while (out.size() < 2 || out[out.size() - 1] != 0 || out[out.size() - 2] != 0) out.push_back(0);
        return out;
    }

    bool ShowFile(bool save) {
        // 1 is open and 2 is save, as in Action; the number is also the help subclass code.
        const int n = save ? 2 : 1;
        // The buffer is one character longer than nMaxFile, so a name that fills MaxFileSize still
        // ends in a zero. A longer FileName is cut.
        std::u16string buffer(size_t(maxFileSize_) + 1, u'\0');
        std::copy_n(fileName_.begin(), std::min<size_t>(fileName_.size(), size_t(maxFileSize_)), buffer.begin());
        const std::u16string filter = ConvertFilter(filter_);
        const std::u16string emptyExt;
        win::OPENFILENAMEW ofn;
        ofn.hwndOwner = GetOwnerWindow();
        ofn.hInstance = &TheModule();
        ofn.lpstrFilter = filter.c_str();
        ofn.nFilterIndex = uint32_t(filterIndex_);
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = uint32_t(maxFileSize_);
        ofn.lpstrInitialDir = initDir_.empty() ? nullptr : initDir_.c_str();
        ofn.lpstrTitle = dialogTitle_.empty() ? nullptr : dialogTitle_.c_str();
        ofn.Flags = uint32_t(flags_);
        // A save always gets a default-extension pointer, to an empty string when DefaultExt is
        // empty.
        if (save) ofn.lpstrDefExt = defaultExt_.empty() ? emptyExt.c_str() : defaultExt_.c_str();
        if (hookEvents_) {
            ofn.Flags |= win::OFN_ENABLEHOOK | win::OFN_ENABLESIZING;
            ofn.lCustData = ObjectToLong(&face_);
            // The hook kind follows OFN_EXPLORER in the flags as passed.
            const bool explorer = ofn.Flags & win::OFN_EXPLORER;
            ofn.lpfnHook = save ? (explorer ? &CdlOFN2CallbackProc : &CdlOFN2CallbackProcOldStyle)
                                : (explorer ? &CdlOFN1CallbackProc : &CdlOFN1CallbackProcOldStyle);
        }
        bool ok = WithHelpButton(n, ofn.Flags & win::OFN_SHOWHELP, ofn.hwndOwner,
                                 [&] { return save ? win::GetSaveFileName(&ofn) : win::GetOpenFileName(&ofn); });
        if (!ok) {
            return Failure([save](uint32_t code, int32_t* number) -> std::u16string {
                switch (code) {
                    case win::FNERR_SUBCLASSFAILURE:
                        *number = 20478;
                        return save ? u"An attempt to subclass a list box failed due to insufficient memory."
                                    : u"An attempt to subclass a listbox failed due to insufficient memory.";
                    case win::FNERR_INVALIDFILENAME:
                        *number = 20477;
                        return u"File name is invalid.";
                    case win::FNERR_BUFFERTOOSMALL:
                        *number = 20476;
                        return save ? u"The buffer at which the member lpstrFile points is too small."
                                    : u"The buffer at which the member LpstrFile points is too small.";
                    default:
                        return {};
                }
            });
        }
        // The hook and sizing bits are stripped before Flags is stored.
        flags_ = int32_t(ofn.Flags & ~(win::OFN_ENABLEHOOK | win::OFN_ENABLESIZING));
        // A nonzero character before the offset marks one file, split into name and title. A zero
        // there marks a multiple selection: a folder, then names, ended by two zeros, stored whole
        // with an empty title. Example: "C:\d\f.txt" with offset 5 has a backslash at 4, while
        // "C:\d\0a\0b\0\0" with offset 5 has a zero at 4.
        const int16_t off = int16_t(ofn.nFileOffset);
        // An offset of 0, or one that reads as negative after the 16-bit cast, leaves FileName and
        // FileTitle as they were.
        if (off > 0) {
            const size_t limit = size_t(maxFileSize_);
            if (size_t(off) <= limit && buffer[size_t(off) - 1] != 0) {
                fileName_ = UpTo(buffer.c_str(), limit);
                fileTitle_ = fileName_.size() > size_t(off) ? fileName_.substr(size_t(off)) : std::u16string();
            } else {
                fileName_ = UpToPair(buffer.c_str(), limit);
                fileTitle_.clear();
            }
        }
        filterIndex_ = int32_t(ofn.nFilterIndex);
        fileOffset_ = off;
        return true;
    }

    // ---- colour and font ----

    bool ShowColor() {
        win::CHOOSECOLORW cc;
        cc.hwndOwner = GetOwnerWindow();
        cc.hInstance = &TheModule();
        cc.rgbResult = WinColor(color_, 0);
        // 3 below is the help subclass code, as in Action.
        cc.lpCustColors = customColors_;  // in place: what the dialog writes stays
        cc.Flags = uint32_t(flags_);
        if (hookEvents_) {
            cc.Flags |= win::CC_ENABLEHOOK;
            cc.lCustData = ObjectToLong(&face_);
            cc.lpfnHook = &CdlCCCallbackProc;
        }
        bool ok = WithHelpButton(3, cc.Flags & win::CC_SHOWHELP, cc.hwndOwner, [&] { return win::ChooseColor(&cc); });
        // The colour dialog has no listed error codes, so any nonzero code is raised as itself.
        if (!ok) return Failure([](uint32_t, int32_t*) { return std::u16string(); });
        flags_ = int32_t(cc.Flags & ~win::CC_ENABLEHOOK);
        color_ = cc.rgbResult;
        return true;
    }

    bool ShowFont() {
        win::LOGFONTW lf;
        const double whole = std::nearbyint(double(fontSize_));  // halves to even
        // A size beyond the Long range gives 0 points. Under the default rounding mode, 10.5
        // rounds to 10 and 11.5 to 12.
        const int32_t points = whole >= INT32_MIN && whole <= INT32_MAX ? int32_t(whole) : 0;
        // Points become a negative pixel height at the screen's vertical DPI: 12 points at 96 DPI
        // gives -MulDiv(12, 96, 72) = -16.
        lf.lfHeight = -win::MulDiv(points, ScreenDpiY(), 72);
        lf.lfWeight = fontWeight_;
        lf.lfItalic = fontItalic_ == VARIANT_TRUE;
        lf.lfUnderline = fontUnderline_ == VARIANT_TRUE;
        lf.lfStrikeOut = fontStrikethru_ == VARIANT_TRUE;
        lf.lfCharSet = uint8_t(fontCharset_ & 0xFF);
        // At most 31 characters of FontName are copied into the face name.
        std::copy_n(fontName_.begin(), std::min<size_t>(fontName_.size(), 31), lf.lfFaceName);
        win::CHOOSEFONTW cf;
        cf.hwndOwner = GetOwnerWindow();
        cf.lpLogFont = &lf;
        // CF_INITTOLOGFONTSTRUCT is always added so the dialog starts from lf, and it is stripped
        // again from the stored flags.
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
        // Each part is read back only when its NO…SEL flag did not come back set, that is, when
        // the dialog had a selection for it. Effects and colour are read only with CF_EFFECTS.
        const uint32_t returned = cf.Flags;
        flags_ = int32_t(returned & ~(win::CF_INITTOLOGFONTSTRUCT | win::CF_ENABLEHOOK));
        if (!(returned & win::CF_NOFACESEL)) fontName_ = UpTo(lf.lfFaceName, 32);
        if (!(returned & win::CF_NOSTYLESEL)) {
            fontWeight_ = int16_t(lf.lfWeight);
            fontItalic_ = lf.lfItalic ? VARIANT_TRUE : VARIANT_FALSE;
        }
        // iPointSize is in tenths of a point: 105 gives 10.5.
        if (!(returned & win::CF_NOSIZESEL)) fontSize_ = float(cf.iPointSize) / 10.0f;
        if (returned & win::CF_EFFECTS) {
            fontStrikethru_ = lf.lfStrikeOut ? VARIANT_TRUE : VARIANT_FALSE;
            fontUnderline_ = lf.lfUnderline ? VARIANT_TRUE : VARIANT_FALSE;
            color_ = cf.rgbColors;
        }
        if (!(returned & win::CF_NOSCRIPTSEL)) fontCharset_ = lf.lfCharSet;
        return true;
    }

    // The FontApply event is built from the dialog's state. Flags gain the NO…SEL bit of each list
    // with no selection and lose it otherwise. The font comes from WM_CHOOSEFONT_GETLOGFONT, and
    // the colour from the colour list's item data, 0 when nothing is selected.
    void RaiseFontApply(win::HWND hDlg) {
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
            win::PointerNumber number(&lf);
            win::SendMessage(hDlg, win::WM_CHOOSEFONT_GETLOGFONT, 0, number.get());
        }
        int32_t selected = win::SendDlgItemMessage(hDlg, win::cmb4, win::CB_GETCURSEL, 0, 0);
        int32_t rgb =
            selected == win::CB_ERR ? 0 : win::SendDlgItemMessage(hDlg, win::cmb4, win::CB_GETITEMDATA, selected, 0);
        // The height goes back to points: -16 at 96 DPI gives MulDiv(-16, -72, 96) = 12. Fractions
        // of a point are lost.
        float size = float(win::MulDiv(lf.lfHeight, -72, ScreenDpiY()));  // whole points
        RaiseEvent(dispid::CommonDialogEvent_FontApply,
                   {Variant::Long(int32_t(flags)), Variant::String(UpTo(lf.lfFaceName, 32)), Variant::Single(size),
                    Variant::Bool(lf.lfWeight >= 600), Variant::Bool(lf.lfItalic != 0),
                    Variant::Bool(lf.lfStrikeOut != 0), Variant::Bool(lf.lfUnderline != 0),
                    Variant::Integer(lf.lfCharSet), Variant::Long(rgb), Variant::Long(hDlg)});
    }

    // ---- help ----

    void ShowHelp() {
        // HelpCommand 0 means no help; the call returns quietly.
        if (helpCommand_ == 0) return;
        int32_t data = 0;
        const std::u16string* keyword = nullptr;
        // Context commands pass HelpContext as data. Keyword commands pass HelpKey, or null when
        // it is empty. Any other command passes 0 and no keyword.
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
        // No backend, or a failed WinHelp call, raises CdlHelp.
        if (!b || !b->WinHelp(helpFile_, win::UINT(helpCommand_), data, keyword))
            throw Error(CdlHelp, u"Call to windows help failed.");
    }

    // ---- notifications and events ----

    // Before an event that hands control to the client, the focus is noted, and
    // put back afterwards when the handler moved it.
    template <class F>
    void KeepingFocus(F&& raise) {
        // With nothing focused before the event, nothing is restored after it.
        win::HWND noted = win::GetFocus();
        raise();
        if (noted && win::GetFocus() != noted) win::SetFocus(noted);
    }

    int32_t Message(int32_t h, int32_t msg, int32_t w, int32_t l, int32_t ref) {
        // Positive refs are owner-window subclass codes; zero and negative refs come from dialog
        // hooks.
        return ref <= 0 ? DialogHookProc(h, win::UINT(msg), w, l, ref) : OwnerWindowProc(h, win::UINT(msg), w, l, ref);
    }

    int32_t OwnerWindowProc(win::HWND h, win::UINT msg, int32_t w, int32_t l, int32_t ref) {
        // The help message raises Help with the subclass code and wParam. Unless the handler sets
        // Handled, the help named by HelpCommand is shown.
        if (helpMessage_ && msg == helpMessage_) {
            int16_t handled = VARIANT_FALSE;
            KeepingFocus([&] {
                RaiseEvent(dispid::CommonDialogEvent_Help,
                           {Variant::RefBool(&handled), Variant::Integer(UnsignedToInteger(ref)), Variant::Long(w)});
            });
            if (!handled) ShowHelp();
        } else if (findReplaceMessage_ && msg == findReplaceMessage_) {
            auto* record = win::LongToRecord<win::FINDREPLACEW>(l);
            // A notification is taken only while a dialog is recorded, and only when its custom
            // data is that dialog or 0.
            if (record && findReplaceDialog_ && (record->lCustData == findReplaceDialog_ || record->lCustData == 0)) {
                // The record is copied first, so the values read stay fixed whatever the event
                // handler does.
                win::FINDREPLACEW copy = *record;
                // On termination, default processing runs before the subclass is removed, and its
                // answer is returned.
                if (copy.Flags & win::FR_DIALOGTERM) {
                    int32_t result = ComCtlsDefaultProc(h, msg, w, l);
                    ForgetFindReplace(findReplaceDialog_);
                    return result;
                }
                // Flags and both texts follow the record on each notification. A length of 0 reads
                // up to 0xFFFF characters.
                flags_ = int32_t(copy.Flags & ~win::FR_ENABLEHOOK);
                if (copy.lpstrFindWhat)
                    findWhat_ = UpTo(copy.lpstrFindWhat, copy.wFindWhatLen ? copy.wFindWhatLen : 0xFFFF);
                if (copy.lpstrReplaceWith)
                    replaceWith_ = UpTo(copy.lpstrReplaceWith, copy.wReplaceWithLen ? copy.wReplaceWithLen : 0xFFFF);
                // FindNext takes precedence over Replace, and Replace over ReplaceAll; with none
                // of them set, no event is raised.
                DISPID event = copy.Flags & win::FR_FINDNEXT     ? dispid::CommonDialogEvent_FindNext
                               : copy.Flags & win::FR_REPLACE    ? dispid::CommonDialogEvent_Replace
                               : copy.Flags & win::FR_REPLACEALL ? dispid::CommonDialogEvent_ReplaceAll
                                                                 : 0;
                if (event) KeepingFocus([&] { RaiseEvent(event, {}); });
            }
        }
        // Every message, handled here or not, also goes to default processing.
        return ComCtlsDefaultProc(h, msg, w, l);
    }

    // The arguments of FileValidate from a record's file buffer.
    void RaiseFileValidate(const win::OPENFILENAMEW* record, win::HWND hDlg, int16_t* cancel) {
        const int16_t offset = int16_t(record->nFileOffset);
        // A zero or negative offset, or no buffer, raises no event, and cancel stays false.
        if (offset <= 0 || !record->lpstrFile) return;
        // Never past the record's buffer, whatever a handler made of MaxFileSize meanwhile.
        const size_t limit = std::min(size_t(maxFileSize_), size_t(record->nMaxFile));
        std::u16string name, title;
        // Single and multiple selections are told apart as in ShowFile; a multiple selection gets
        // an empty title.
        if (size_t(offset) <= limit && record->lpstrFile[offset - 1] != 0) {
            name = UpTo(record->lpstrFile, limit);
            title = name.size() > size_t(offset) ? name.substr(size_t(offset)) : std::u16string();
        } else {
            name = UpToPair(record->lpstrFile, limit);
        }
        KeepingFocus([&] {
            RaiseEvent(dispid::CommonDialogEvent_FileValidate,
                       {Variant::String(name), Variant::String(title), Variant::Integer(offset),
                        Variant::RefBool(cancel), Variant::Long(hDlg)});
        });
    }

    int32_t RaiseShareViolation(const std::u16string& file, win::HWND hDlg) {
        int32_t result = 0;
        // The name is cut to MaxFileSize. The handler's Long answer is returned to the caller.
        std::u16string name = file.substr(0, size_t(maxFileSize_));
        KeepingFocus([&] {
            RaiseEvent(dispid::CommonDialogEvent_FileShareViolation,
                       {Variant::String(name), Variant::RefLong(&result), Variant::Long(hDlg)});
        });
        return result;
    }

    void RaiseInit(int16_t action, win::HWND hDlg) {
        // The action tells the handler which dialog is starting, using the same numbers as Action.
        RaiseEvent(dispid::CommonDialogEvent_InitDialog, {Variant::Integer(action), Variant::Long(hDlg)});
    }

    int32_t DialogHookProc(win::HWND hDlg, win::UINT msg, int32_t w, int32_t l, int32_t ref) {
        switch (ref) {
            // Notifications come as WM_NOTIFY, and -ref gives action 1 or 2.
            case -1:
            case -2: {
                if (msg != win::WM_NOTIFY) return 0;
                auto* notify = win::LongToRecord<win::OFNOTIFYW>(l);
                if (!notify) return 0;
                const win::NMHDR* header = &notify->hdr;
                switch (header->code) {
                    case win::CDN_INITDONE:
                        RaiseInit(int16_t(-ref), hDlg);
                        return 0;
                    case win::CDN_SHAREVIOLATION: {
                        int32_t result = RaiseShareViolation(UpTo(notify->pszFile, size_t(maxFileSize_)), hDlg);
                        // The share-violation answer is set as the dialog result as well as
                        // returned.
                        win::SetDialogResult(hDlg, result);
                        return result;
                    }
                    case win::CDN_FILEOK: {
                        if (!notify->lpOFN) return 0;
                        int16_t cancel = VARIANT_FALSE;
                        RaiseFileValidate(notify->lpOFN, hDlg, &cancel);
                        // With Cancel set, the dialog result and the return value are both 1;
                        // without it, the hook returns 0.
                        if (!cancel) return 0;
                        win::SetDialogResult(hDlg, 1);
                        return 1;
                    }
                    default:
                        return 0;
                }
            }
            case -1001:
            // Notifications here come as registered messages, registered at WM_INITDIALOG, so
            // nothing matches before that. The init action is -ref - 1000: -1001 gives 1 and -1002
            // gives 2.
            case -1002: {
                if (msg == win::WM_INITDIALOG) {
                    if (!shareViolationMessage_)
                        shareViolationMessage_ = win::RegisterWindowMessage(win::SHAREVISTRING);
                    if (!fileNameOkMessage_) fileNameOkMessage_ = win::RegisterWindowMessage(win::FILEOKSTRING);
                    RaiseInit(int16_t(-ref - 1000), hDlg);
                    return 0;
                }
                if (shareViolationMessage_ && msg == shareViolationMessage_)
                    return RaiseShareViolation(win::LongToText(l), hDlg);
                if (fileNameOkMessage_ && msg == fileNameOkMessage_) {
                    auto* record = win::LongToRecord<win::OPENFILENAMEW>(l);
                    if (!record) return 0;
                    int16_t cancel = VARIANT_FALSE;
                    RaiseFileValidate(record, hDlg, &cancel);
                    return cancel ? 1 : 0;
                }
                return 0;
            }
            case -3: {
                if (msg == win::WM_INITDIALOG) {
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
                    // Without Cancel the colour is accepted. With Cancel, a colour the handler
                    // changed is sent to the dialog through the registered set-colour message, and
                    // 1 is returned.
                    if (!cancel) return 0;
                    if (rgb != record->rgbResult) {
                        if (!setRgbColorMessage_) setRgbColorMessage_ = win::RegisterWindowMessage(win::SETRGBSTRING);
                        win::SendMessage(hDlg, setRgbColorMessage_, 0, rgb);
                    }
                    return 1;
                }
                return 0;
            }
            case -4:
                if (msg == win::WM_INITDIALOG)
                    RaiseInit(4, hDlg);
                else if (msg == win::WM_COMMAND && HiWordSigned(w) == 0 && LoWordSigned(w) == win::psh3)
                    RaiseFontApply(hDlg);
                return 0;
            case -8:
                return FolderBrowserHook(hDlg, msg, l);
            case -9:
            case -10:
                // The dialog's end, however it came: nothing of it stays behind.
                if (msg == win::WM_NCDESTROY && hDlg == findReplaceDialog_) ForgetFindReplace(hDlg);
                if (msg == win::WM_INITDIALOG) RaiseInit(int16_t(-ref), hDlg);
                return 0;
            // Print and page-setup hooks report only the start of their dialog.
            case -5:
            case -7:
                if (msg == win::WM_INITDIALOG) RaiseInit(int16_t(-ref), hDlg);
                return 0;
            default:
                return 0;
        }
    }

    // The embedded face: hooks and subclasses carry its number as custom data, and Message
    // dispatches their calls.
    SubclassFace face_;
    int32_t number_ = 0;  // the face's number, kept for the cleanup when the object goes
    int16_t cancelError_ = VARIANT_FALSE;
    int16_t hookEvents_ = VARIANT_FALSE;
    std::u16string tag_;
    int32_t hDC_ = 0;
    int32_t flags_ = 0;
    std::u16string dialogTitle_;
    // The file-name buffer size in characters, 260 by default.
    int32_t maxFileSize_ = 260;
    std::u16string fileName_, fileTitle_;
    int16_t fileOffset_ = 0;
    std::u16string filter_;
    int32_t filterIndex_ = 0;
    std::u16string initDir_, defaultExt_;
    int32_t color_ = 0;
    int32_t customColors_[16] = {};
    std::u16string fontName_;
    // Default font size in points.
    float fontSize_ = 8;
    int16_t fontItalic_ = 0, fontStrikethru_ = 0, fontUnderline_ = 0;
    int16_t fontCharset_ = 0;
    int16_t fontWeight_ = 400;
    int32_t min_ = 0, max_ = 0, fromPage_ = 0, toPage_ = 0;
    int32_t orientation_ = 1, paperSize_ = 1;
    int16_t copies_ = 1;
    int32_t paperBin_ = 7, printQuality_ = -4, colorMode_ = 2, duplex_ = 1;
    // PrinterDefaultInit starts true, so the print dialogs start from the system default printer
    // rather than PrinterName.
    int16_t printerDefault_ = VARIANT_TRUE, printerDefaultInit_ = VARIANT_TRUE;
    std::u16string printerDriver_, printerName_, printerPort_;
    std::u16string helpFile_;
    int32_t helpCommand_ = 0, helpContext_ = 0;
    std::u16string helpKey_;
    int32_t margins_[8] = {};
    Variant rootFolder_;
    std::u16string findWhat_, replaceWith_;
    // 0x1E03 = 0x0001 | 0x0002 | 0x0200 | 0x0400 | 0x0800 | 0x1000, one bit per maskable printer
    // setting. All six start set, so a new object applies none of them until a put or a dialog
    // result clears the bit.
    uint32_t printerDefaultMask_ = 0x1E03;
    // Registered message ids, 0 until first registered; each is registered once and then kept.
    win::UINT helpMessage_ = 0, shareViolationMessage_ = 0, fileNameOkMessage_ = 0;
    win::UINT colorOkMessage_ = 0, setRgbColorMessage_ = 0, findReplaceMessage_ = 0;
    // The open modeless find or replace dialog, 0 when none; findReplaceOwner_ and
    // findReplaceCode_ are recorded and cleared with it.
    win::HWND findReplaceDialog_ = 0;
    int32_t itemListFromPathMode_ = 0;
    win::FINDREPLACEW findReplaceRecord_;
    std::array<char16_t, 256> findBuffer_{}, replaceBuffer_{};
    win::HWND findReplaceOwner_ = 0;
    int32_t findReplaceCode_ = 0;
};

}  // namespace

IDispatch* NewCommonDialog() {
    // Takes one reference for the caller, then hands out the object's dispatch interface.
    auto* o = new CommonDialog;
    o->AddRef();
    return o->AsDispatch();
}

}  // namespace plotikbase
