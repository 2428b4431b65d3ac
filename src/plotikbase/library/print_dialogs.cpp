// CCommonDialog's print, extended print and page-setup dialogs, and the
// exchange of printer settings around them: the printer a dialog starts from,
// with the object's settings applied, and what the dialog gives back.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "common_dialog.h"

namespace plotikbase {

namespace {

// Opens a printer and fills a buffer with its device mode; 0 when either cannot be had.
int32_t OpenPrinterDevMode(const std::u16string& name, int32_t* printer, std::vector<uint8_t>* buffer) {
    *printer = 0;
    // Both outputs are reset first, so a failure leaves no printer open and an empty buffer.
    buffer->clear();
    if (!win::OpenPrinter(name, printer)) return 0;
    // A first call with no buffers asks only for the size in bytes of the whole device mode,
    // private part included. A size of 0 or less counts as failure.
    int32_t size = win::DocumentProperties(*printer, nullptr, nullptr, 0);
    if (size > 0) {
        buffer->assign(size_t(size), 0);
        // On success the returned size is the buffer's length, and the printer stays open for
        // MergeDevMode to close. Otherwise the buffer is emptied and the printer closed here.
        if (win::DocumentProperties(*printer, buffer->data(), nullptr, win::DM_OUT_BUFFER) == win::IDOK) return size;
    }
    buffer->clear();
    win::ClosePrinter(*printer);
    *printer = 0;
    return 0;
}

// Hands the edited buffer to the driver as both input and output, so the driver folds the changed
// fields into its own device mode, and then closes the printer. With no open printer nothing
// happens and the buffer stays as edited.
void MergeDevMode(int32_t* printer, std::vector<uint8_t>& buffer, int32_t size) {
    if (!*printer) return;
    if (size > 0)
        win::DocumentProperties(*printer, buffer.data(), buffer.data(), win::DM_IN_BUFFER | win::DM_OUT_BUFFER);
    win::ClosePrinter(*printer);
    *printer = 0;
}

// Makes the named printer the system default unless it already is. Only ASCII letters are folded
// to lower case for the comparison, and nothing changes when there is no current default.
void SetDefaultPrinterName(const std::u16string& name) {
    std::u16string current = win::GetDefaultPrinterName();
    if (current.empty()) return;
    auto lower = [](std::u16string t) {
        for (char16_t& c : t)
            if (c < 0x80) c = char16_t(std::tolower(int(c)));
        return t;
    };
    if (lower(current) != lower(name)) win::SetDefaultPrinter(name);
}

// Builds a moveable 408-byte device-names block for one printer. The header holds character
// offsets from the block start: the driver at 4, the device at 5, the port at 6 plus the name's
// length, and flags 0. The text starts at byte 8 with an empty driver string, then the name and
// its terminator, then an empty port string. For the name P1 the text is NUL P 1 NUL NUL and the
// header is 4, 5, 8, 0.
int32_t DevNamesOf(const std::u16string& name) {
    int32_t block = win::GlobalAlloc(win::GHND, 408);
    auto* b = static_cast<uint8_t*>(win::GlobalLock(block));
    if (!b) return 0;
    const uint16_t header[4] = {4, 5, uint16_t(6 + name.size()), 0};
    std::memcpy(b, header, sizeof header);
    std::u16string text = std::u16string(1, u'\0') + name + std::u16string(2, u'\0');
    // The text is cut to 200 units so the copy stays inside the block: 8 header bytes plus 200
    // two-byte units make 408.
    if (text.size() > 200) text.resize(200);
    // UTF-16 text with its own terminators, copied as bytes
    std::memcpy(b + 8, text.data(), text.size() * 2);  // NOLINT(bugprone-not-null-terminated-result)
    return block;
}

// Turns a dialog's extended error code into the error number and message raised for it; where a
// message names the function, it names page setup or print. Any other code gives an empty message
// and leaves the number untouched.
std::u16string PrintError(uint32_t code, int32_t* number, bool pageSetup) {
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

}  // namespace

// The printer-settings exchange before a dialog: the printer to start from,
// with the object's settings applied where the mask lets them.
CommonDialog::Blocks CommonDialog::PrepareExchange(uint32_t flags, bool pageSetup) {
    Blocks out;
    if (flags & 0x400) return out;  // return default: nothing is prepared
    std::u16string name;
    int32_t printer = 0;
    std::vector<uint8_t> buffer;
    int32_t size = 0;
    // The object's own printer is tried only when it has a name and printerDefaultInit_ is 0. If
    // it cannot be opened or has no device mode, the system default printer is tried next.
    if (!printerName_.empty() && printerDefaultInit_ == 0) {
        name = printerName_;
        size = OpenPrinterDevMode(name, &printer, &buffer);
    }
    if (size == 0) {
        name = win::GetDefaultPrinterName();
        size = OpenPrinterDevMode(name, &printer, &buffer);
    }
    win::DEVMODEW work{};
    // Here size is either 0 or the positive size from the driver, so this branch runs only when
    // neither printer gave a device mode.
    if (size <= 0) {
        // No printer's settings to start from (no printer, or none with a device
        // mode): the dialog still starts from the object's settings, handed over
        // as a device mode of the public part alone, and with no device names the
        // dialog chooses its printer itself.
        size = int32_t(sizeof(win::DEVMODEW));
        buffer.assign(sizeof(win::DEVMODEW), 0);
        // With no driver to fill them in, the fields the object sets are marked present by hand;
        // page setup marks only orientation, paper size and source.
        work.dmFields = win::DM_ORIENTATION | win::DM_PAPERSIZE | win::DM_DEFAULTSOURCE;
        if (!pageSetup)
            work.dmFields |= win::DM_COPIES | win::DM_PRINTQUALITY | win::DM_COLOR | win::DM_DUPLEX | win::DM_COLLATE;
        name.clear();
    }
    // A device mode shorter than its public part is copied only as far as it goes.
    const size_t part = std::min<size_t>(sizeof(win::DEVMODEW), size_t(size));
    // The driver's public part is copied in only when a printer is open; otherwise work keeps its
    // zeros and the fields set above.
    if (printer) std::memcpy(&work, buffer.data(), part);
    work.dmSize = sizeof(win::DEVMODEW);
    // Writes one of the object's settings only for a field the device mode reports. When that
    // field's bit is set in printerDefaultMask_, the field is dropped from dmFields instead, so
    // the merge keeps the driver's value. A maskBit of 0, as for copies, means the object's value
    // always goes in.
    auto apply = [&](uint32_t field, int16_t& slot, int32_t value, uint32_t maskBit) {
        if (!(work.dmFields & field)) return;
        if (maskBit && (printerDefaultMask_ & maskBit))
            work.dmFields &= ~field;  // the driver keeps its own
        else
            slot = int16_t(value);
    };
    apply(win::DM_ORIENTATION, work.dmOrientation, orientation_, 0x0001);
    apply(win::DM_PAPERSIZE, work.dmPaperSize, paperSize_, 0x0002);
    if (!pageSetup) apply(win::DM_COPIES, work.dmCopies, copies_, 0);
    apply(win::DM_DEFAULTSOURCE, work.dmDefaultSource, paperBin_, 0x0200);
    if (!pageSetup) {
        apply(win::DM_PRINTQUALITY, work.dmPrintQuality, printQuality_, 0x0400);
        apply(win::DM_COLOR, work.dmColor, colorMode_, 0x0800);
        apply(win::DM_DUPLEX, work.dmDuplex, duplex_, 0x1000);
        // Collation comes from the dialog flags, not from a property: 1 when PD_COLLATE is set,
        // else 0.
        if (work.dmFields & win::DM_COLLATE) work.dmCollate = (flags & win::PD_COLLATE) ? 1 : 0;
    }
    // The edited public part goes back over the buffer before the merge, at the same length it was
    // read with.
    std::memcpy(buffer.data(), &work, part);
    MergeDevMode(&printer, buffer, size);
    // The dialog gets its own copy in a moveable global block; the buffer may be longer than the
    // public part when the driver keeps private data.
    out.devMode = win::GlobalAlloc(win::GHND, buffer.size());
    if (void* p = win::GlobalLock(out.devMode)) std::memcpy(p, buffer.data(), buffer.size());
    // name was cleared when no printer gave a device mode, so device names are built only for a
    // printer that was actually opened.
    if (!name.empty()) out.devNames = DevNamesOf(name);
    return out;
}

// The settings a dialog returned: the working copy of its device mode (fields
// 0 when there was none), the blocks freed.
win::DEVMODEW CommonDialog::TakeDevMode(Blocks& b) {
    win::DEVMODEW work{};
    if (b.devMode) {
        // At most the public part is copied, so a longer block holding driver data never overruns
        // work, and a shorter one leaves the rest zero.
        size_t size = std::min(win::GlobalSize(b.devMode), sizeof work);
        if (const void* p = win::GlobalLock(b.devMode)) std::memcpy(&work, p, size);
        // The block is freed and its handle zeroed, so the caller's Blocks no longer holds it.
        win::GlobalFree(b.devMode);
        b.devMode = 0;
    }
    return work;
}

// Stores what a print dialog returned: the driver, name and port from the device names, the
// returned flags, and each setting the device mode reports. A setting that is read back clears its
// bit in printerDefaultMask_, so the next PrepareExchange writes the object's value instead of
// keeping the driver's.
void CommonDialog::ReadBack(Blocks& b, uint32_t returnedFlags) {
    win::DEVMODEW work = TakeDevMode(b);
    if (b.devNames) {
        uint8_t area[408] = {};
        // The area is 408 bytes, so a smaller block leaves its tail zero and a larger one is cut
        // off.
        size_t size = std::min<size_t>(win::GlobalSize(b.devNames), sizeof area);
        if (const void* p = win::GlobalLock(b.devNames)) std::memcpy(area, p, size);
        win::GlobalFree(b.devNames);
        b.devNames = 0;
        uint16_t header[4];
        std::memcpy(header, area, sizeof header);
        // Reads a NUL-terminated string that starts the given number of characters past the
        // header. The index is held within 0 to 199, the last unit inside the area, so a bad
        // offset yields an empty or cut string rather than a read past the end.
        auto text = [&](int offset) {
            std::u16string out;
            for (int at = offset; at >= 0 && at < 200; ++at) {
                char16_t c;
                std::memcpy(&c, area + 8 + static_cast<std::ptrdiff_t>(at) * 2, 2);
                if (!c) break;
                out.push_back(c);
            }
            return out;
        };
        printerDriver_ = text(0);
        // Header offsets count characters from the block start, driver string included, so each is
        // taken relative to the driver. With the block DevNamesOf builds for P1 (header 4, 5, 8),
        // the name at 5 - 4 = 1 gives P1 and the port at 8 - 4 = 4 gives an empty string.
        printerName_ = text(int(header[1]) - int(header[0]));
        printerPort_ = text(int(header[2]) - int(header[0]));
        // When the chosen printer is not marked as the default and printerDefault_ is true, it
        // becomes the system default.
        if (!(header[3] & win::DN_DEFAULTPRN) && printerDefault_ == VARIANT_TRUE) SetDefaultPrinterName(printerName_);
    }
    flags_ = int32_t(returnedFlags);
    // When the dialog left copies and collation in the device mode, and the device mode asks for
    // collating, flags_ also gets PD_COLLATE, so the flag alone reports collation either way.
    if ((work.dmFields & win::DM_COLLATE) && (returnedFlags & win::PD_USEDEVMODECOPIESANDCOLLATE) &&
        work.dmCollate == 1 && !(returnedFlags & win::PD_COLLATE))
        flags_ |= int32_t(win::PD_COLLATE);
    const uint32_t f = work.dmFields;
    if (f & win::DM_ORIENTATION) orientation_ = work.dmOrientation, printerDefaultMask_ &= ~0x0001u;
    if (f & win::DM_PAPERSIZE) paperSize_ = work.dmPaperSize, printerDefaultMask_ &= ~0x0002u;
    // Copies has no mask bit here, just as PrepareExchange has none for it.
    if (f & win::DM_COPIES) copies_ = work.dmCopies;
    if (f & win::DM_DEFAULTSOURCE) paperBin_ = work.dmDefaultSource, printerDefaultMask_ &= ~0x0200u;
    if (f & win::DM_PRINTQUALITY) printQuality_ = work.dmPrintQuality, printerDefaultMask_ &= ~0x0400u;
    if (f & win::DM_COLOR) colorMode_ = work.dmColor, printerDefaultMask_ &= ~0x0800u;
    if (f & win::DM_DUPLEX) duplex_ = work.dmDuplex, printerDefaultMask_ &= ~0x1000u;
}

// Keeps a device or information context only when one was asked for. The object owns hDC_, so a
// different earlier handle is deleted first, while the same handle returned again is kept.
void CommonDialog::TakeDeviceContext(uint32_t returnedFlags, int32_t dc) {
    if (!(returnedFlags & (win::PD_RETURNDC | win::PD_RETURNIC))) return;
    if (hDC_ && hDC_ != dc) win::DeleteDC(hDC_);
    hDC_ = dc;
}

bool CommonDialog::ShowPrinter() {
    win::PRINTDLGW pd;
    pd.hwndOwner = GetOwnerWindow();
    pd.Flags = uint32_t(flags_);
    pd.nFromPage = uint16_t(fromPage_), pd.nToPage = uint16_t(toPage_);
    pd.nMinPage = uint16_t(min_), pd.nMaxPage = uint16_t(max_);
    pd.nCopies = uint16_t(copies_);
    if (hookEvents_) {
        pd.Flags |= win::PD_ENABLEPRINTHOOK | win::PD_ENABLESETUPHOOK;
        // With hooks, the dialog's custom data carries face_ to the shared callback.
        pd.lCustData = ObjectToLong(&face_);
        pd.lpfnPrintHook = pd.lpfnSetupHook = &CdlPDCallbackProc;
    }
    // The full flags go in, so return-default skips the exchange and PD_COLLATE sets collation.
    Blocks blocks = PrepareExchange(pd.Flags, false);
    pd.hDevMode = blocks.devMode, pd.hDevNames = blocks.devNames;
    bool ok = WithHelpButton(5, pd.Flags & win::PD_SHOWHELP, pd.hwndOwner, [&] { return win::PrintDlg(&pd); });
    // The dialog may replace the blocks, so the handles are taken back from pd before anything is
    // freed or read.
    blocks = {pd.hDevMode, pd.hDevNames};
    if (!ok) {
        blocks.Free();
        return Failure([](uint32_t code, int32_t* number) { return PrintError(code, number, false); });
    }
    // The hook bits were added here rather than by the caller, so they are kept out of flags_.
    const uint32_t returned = pd.Flags & ~(win::PD_ENABLEPRINTHOOK | win::PD_ENABLESETUPHOOK);
    ReadBack(blocks, returned);
    fromPage_ = pd.nFromPage, toPage_ = pd.nToPage, min_ = pd.nMinPage, max_ = pd.nMaxPage;
    TakeDeviceContext(returned, pd.hDC);
    return true;
}

int32_t CommonDialog::ShowPrinterEx() {
    win::PRINTDLGEXW pd;
    pd.hwndOwner = GetOwnerWindow();
    // The extended dialog always gets an owner, the desktop window when no window is active.
    if (!pd.hwndOwner) pd.hwndOwner = win::GetDesktopWindow();
    pd.Flags = uint32_t(flags_);
    // A single page range carries fromPage_ and toPage_ in, and the dialog's range back out.
    win::PRINTPAGERANGE range{uint32_t(fromPage_), uint32_t(toPage_)};
    pd.nPageRanges = 1, pd.nMaxPageRanges = 1, pd.lpPageRanges = &range;
    pd.nMinPage = uint32_t(min_), pd.nMaxPage = uint32_t(max_), pd.nCopies = uint32_t(copies_);
    if (hookEvents_) pd.lpCallback = CreatePrintDialogCallback(&face_);
    pd.nStartPage = win::START_PAGE_GENERAL;
    Blocks blocks = PrepareExchange(pd.Flags, false);
    pd.hDevMode = blocks.devMode, pd.hDevNames = blocks.devNames;
    HRESULT hr = win::PrintDlgEx(&pd);
    blocks = {pd.hDevMode, pd.hDevNames};
    if (hr != S_OK) {
        blocks.Free();
        // Five listed failure codes are raised as the initialization error, with the number
        // PrintError gives that case; any other failure is raised with the code itself as its
        // number.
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
    // A result action of 0 without a return-default request counts as cancel. The blocks are freed
    // and the cancel error is raised only when cancelError_ is true; otherwise 0 is returned and
    // no property changes.
    if (pd.dwResultAction == 0 && !(pd.Flags & win::PD_RETURNDEFAULT)) {
        blocks.Free();
        if (cancelError_ == VARIANT_TRUE) throw Error(CdlCancel, u"Cancel was selected.");
        return 0;
    }
    // The hook here is a callback object rather than flag bits, so the flags are stored as
    // returned.
    ReadBack(blocks, pd.Flags);
    fromPage_ = int32_t(range.nFromPage), toPage_ = int32_t(range.nToPage);
    min_ = int32_t(pd.nMinPage), max_ = int32_t(pd.nMaxPage);
    TakeDeviceContext(pd.Flags, pd.hDC);
    return int32_t(pd.dwResultAction);
}

// Shows the page-setup dialog with margins_ 0 to 3 as the margins and 4 to 7 as the minimum
// margins. Only orientation, paper size, source, the flags and the margins come back.
bool CommonDialog::ShowPageSetup() {
    win::PAGESETUPDLGW psd;
    psd.hwndOwner = GetOwnerWindow();
    psd.Flags = uint32_t(flags_);
    psd.rtMinMargin = {margins_[4], margins_[5], margins_[6], margins_[7]};
    psd.rtMargin = {margins_[0], margins_[1], margins_[2], margins_[3]};
    if (hookEvents_) {
        psd.Flags |= win::PSD_ENABLEPAGESETUPHOOK;
        psd.lCustData = ObjectToLong(&face_);
        psd.lpfnPageSetupHook = &CdlPSDCallbackProc;
    }
    // Only the return-default bit is passed, which is the one flag PrepareExchange reads when
    // preparing for page setup.
    Blocks blocks = PrepareExchange(psd.Flags & win::PSD_RETURNDEFAULT, true);
    psd.hDevMode = blocks.devMode, psd.hDevNames = blocks.devNames;
    bool ok = WithHelpButton(7, psd.Flags & win::PSD_SHOWHELP, psd.hwndOwner, [&] { return win::PageSetupDlg(&psd); });
    blocks = {psd.hDevMode, psd.hDevNames};
    if (!ok) {
        blocks.Free();
        return Failure([](uint32_t code, int32_t* number) { return PrintError(code, number, true); });
    }
    win::DEVMODEW work = TakeDevMode(blocks);
    blocks.Free();  // the device names are not read: the printer stays as it was
    // The hook bit added above is kept out of flags_.
    flags_ = int32_t(psd.Flags & ~win::PSD_ENABLEPAGESETUPHOOK);
    const uint32_t f = work.dmFields;
    if (f & win::DM_ORIENTATION) orientation_ = work.dmOrientation, printerDefaultMask_ &= ~0x0001u;
    if (f & win::DM_PAPERSIZE) paperSize_ = work.dmPaperSize, printerDefaultMask_ &= ~0x0002u;
    if (f & win::DM_DEFAULTSOURCE) paperBin_ = work.dmDefaultSource, printerDefaultMask_ &= ~0x0200u;
    // Only the margins are written back; the minimum margins stay as they were set.
    margins_[0] = psd.rtMargin.left, margins_[1] = psd.rtMargin.top;
    margins_[2] = psd.rtMargin.right, margins_[3] = psd.rtMargin.bottom;
    return true;
}

}  // namespace plotikbase
