// CCommonDialog's open and save dialogs: the record made from the object's
// properties, what the dialog gives back, and the hooks of both styles turned
// into the object's events.
#include <algorithm>

#include "common_dialog.h"

namespace plotikbase {

namespace {

// Turns each '|' into a NUL, then appends NULs until the text ends in two of them, the list form
// lpstrFilter reads. Example: u"Text|*.txt" becomes "Text\0*.txt\0\0", and "a|" becomes "a\0\0".
std::u16string ConvertFilter(const std::u16string& text) {
    std::u16string out = text;
    for (char16_t& c : out)
        if (c == u'|') c = 0;
    while (out.size() < 2 || out[out.size() - 1] != 0 || out[out.size() - 2] != 0) out.push_back(0);
    return out;
}

}  // namespace

bool CommonDialog::ShowFile(bool save) {
    const int n = save ? 2 : 1;
    // The buffer has one slot more than maxFileSize_ and starts as all zeros, so a name cut to
    // maxFileSize_ characters still ends in a NUL. Example: with maxFileSize_ 260, a 300-character
    // fileName_ copies 260 characters and slot 261 stays zero.
    std::u16string buffer(size_t(maxFileSize_) + 1, u'\0');
    std::copy_n(fileName_.begin(), std::min<size_t>(fileName_.size(), size_t(maxFileSize_)), buffer.begin());
    // filter, emptyExt and buffer are locals that the record points into, so they live until the
    // dialog call below has returned.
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
    if (save) ofn.lpstrDefExt = defaultExt_.empty() ? emptyExt.c_str() : defaultExt_.c_str();
    // With events wanted, the hook is switched on and face_ goes in lCustData. OFN_EXPLORER then
    // picks notification-style procedures, while its absence picks the old-style ones.
    if (hookEvents_) {
        ofn.Flags |= win::OFN_ENABLEHOOK | win::OFN_ENABLESIZING;
        ofn.lCustData = ObjectToLong(&face_);
        const bool explorer = ofn.Flags & win::OFN_EXPLORER;
        ofn.lpfnHook = save ? (explorer ? &CdlOFN2CallbackProc : &CdlOFN2CallbackProcOldStyle)
                            : (explorer ? &CdlOFN1CallbackProc : &CdlOFN1CallbackProcOldStyle);
    }
    bool ok = WithHelpButton(n, ofn.Flags & win::OFN_SHOWHELP, ofn.hwndOwner,
                             [&] { return save ? win::GetSaveFileName(&ofn) : win::GetOpenFileName(&ofn); });
    // The three file errors map to their own numbers and messages. Any other code maps to an empty
    // message and is left to Failure.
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
    // The returned flags are kept without the two bits added above, so a later call with
    // hookEvents_ off does not switch the hook back on.
    flags_ = int32_t(ofn.Flags & ~(win::OFN_ENABLEHOOK | win::OFN_ENABLESIZING));
    const int16_t off = int16_t(ofn.nFileOffset);
    if (off > 0) {
        const size_t limit = size_t(maxFileSize_);
        // A non-NUL character before the offset means one file was chosen: fileName_ is the whole
        // path and fileTitle_ is the part from the offset, so offset 7 in "C:\dir\a.txt" gives
        // "a.txt". A NUL there is the multiple-selection form, which is read with UpToPair and has
        // no title.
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

// The arguments of FileValidate from a record's file buffer.
void CommonDialog::RaiseFileValidate(const win::OPENFILENAMEW* record, win::HWND hDlg, int16_t* cancel) {
    // Splits the live record's buffer the same way ShowFile splits its own. With no positive
    // offset or no buffer, no event is raised.
    const int16_t offset = int16_t(record->nFileOffset);
    if (offset <= 0 || !record->lpstrFile) return;
    // Never past the record's buffer, whatever a handler made of MaxFileSize meanwhile.
    const size_t limit = std::min(size_t(maxFileSize_), size_t(record->nMaxFile));
    std::u16string name, title;
    if (size_t(offset) <= limit && record->lpstrFile[offset - 1] != 0) {
        name = UpTo(record->lpstrFile, limit);
        title = name.size() > size_t(offset) ? name.substr(size_t(offset)) : std::u16string();
    } else {
        name = UpToPair(record->lpstrFile, limit);
    }
    // cancel goes to the handler by reference, and the hook reads it once the event has returned.
    KeepingFocus([&] {
        RaiseEvent(dispid::CommonDialogEvent_FileValidate,
                   {Variant::String(name), Variant::String(title), Variant::Integer(offset), Variant::RefBool(cancel),
                    Variant::Long(hDlg)});
    });
}

// result starts at 0 and is whatever a handler leaves in it. The name is cut to maxFileSize_
// characters.
int32_t CommonDialog::RaiseShareViolation(const std::u16string& file, win::HWND hDlg) {
    int32_t result = 0;
    std::u16string name = file.substr(0, size_t(maxFileSize_));
    KeepingFocus([&] {
        RaiseEvent(dispid::CommonDialogEvent_FileShareViolation,
                   {Variant::String(name), Variant::RefLong(&result), Variant::Long(hDlg)});
    });
    return result;
}

// The explorer-style dialogs (-1 open, -2 save): notifications.
int32_t CommonDialog::FileDialogHook(win::HWND hDlg, win::UINT msg, int32_t l, int32_t ref) {
    if (msg != win::WM_NOTIFY) return 0;
    auto* notify = win::LongToRecord<win::OFNOTIFYW>(l);
    if (!notify) return 0;
    const win::NMHDR* header = &notify->hdr;
    switch (header->code) {
        case win::CDN_INITDONE:
            // Negating ref gives the Init's kind: 1 for open, 2 for save.
            RaiseInit(int16_t(-ref), hDlg);
            return 0;
        case win::CDN_SHAREVIOLATION: {
            int32_t result = RaiseShareViolation(UpTo(notify->pszFile, size_t(maxFileSize_)), hDlg);
            // An explorer-style hook answers a notification through the dialog's message result;
            // the value is returned as well.
            win::SetDialogResult(hDlg, result);
            return result;
        }
        case win::CDN_FILEOK: {
            if (!notify->lpOFN) return 0;
            int16_t cancel = VARIANT_FALSE;
            RaiseFileValidate(notify->lpOFN, hDlg, &cancel);
            if (!cancel) return 0;
            // A nonzero result refuses the name and keeps the dialog open.
            win::SetDialogResult(hDlg, 1);
            return 1;
        }
        default:
            return 0;
    }
}

// The old-style dialogs (-1001 open, -1002 save): registered messages.
int32_t CommonDialog::OldStyleFileDialogHook(win::HWND hDlg, win::UINT msg, int32_t l, int32_t ref) {
    // The two registered message numbers are fetched once per object, at the first dialog's start.
    // The zero checks below stop an unregistered number from matching.
    if (msg == win::WM_INITDIALOG) {
        if (!shareViolationMessage_) shareViolationMessage_ = win::RegisterWindowMessage(win::SHAREVISTRING);
        if (!fileNameOkMessage_) fileNameOkMessage_ = win::RegisterWindowMessage(win::FILEOKSTRING);
        RaiseInit(int16_t(-ref - 1000), hDlg);
        return 0;
    }
    if (shareViolationMessage_ && msg == shareViolationMessage_) return RaiseShareViolation(win::LongToText(l), hDlg);
    if (fileNameOkMessage_ && msg == fileNameOkMessage_) {
        auto* record = win::LongToRecord<win::OPENFILENAMEW>(l);
        if (!record) return 0;
        int16_t cancel = VARIANT_FALSE;
        RaiseFileValidate(record, hDlg, &cancel);
        // Here the return value itself is the answer: 1 keeps the dialog open.
        return cancel ? 1 : 0;
    }
    return 0;
}

}  // namespace plotikbase
