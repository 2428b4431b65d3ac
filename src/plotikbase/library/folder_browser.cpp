// CCommonDialog's folder browser: the root folder the object names, the path
// chosen, and the browser's callback turned into the object's events.
#include <algorithm>

#include "common_dialog.h"

namespace plotikbase {

namespace {

// The separator a path uses: a slash when it has one, else a backslash.
char16_t SeparatorOf(const std::u16string& path) { return path.find(u'/') != std::u16string::npos ? u'/' : u'\\'; }

// Any Error from reading the attributes leaves them at 0, so a path that cannot be read counts as
// no folder.
bool IsFolder(const std::u16string& path) {
    int32_t attributes = 0;
    try {
        attributes = GetAttributesLongPath(path);
    } catch (const Error&) {
    }
    return attributes & (0x10 | 0x08);
}

// A failed lookup gives the empty string.
std::u16string PathOf(int32_t pidl) {
    char16_t buffer[261] = {};
    if (!win::SHGetPathFromIDList(pidl, buffer)) buffer[0] = 0;
    return UpTo(buffer, 261);
}

}  // namespace

bool CommonDialog::ShowFolderBrowser() {
    win::BROWSEINFOW bi;
    bi.hwndOwner = GetOwnerWindow();
    int32_t root = 0;
    // Integer variants name a special folder for SHGetFolderLocation, floats are first converted
    // to a whole Long, and strings are a path cut to 260 characters. Any other type, or a failed
    // conversion, leaves root at 0, the browser's default root.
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
    bi.lpfn = &CdlBFFCallbackProc;
    bi.lParam = ObjectToLong(&face_);
    int32_t chosen = win::SHBrowseForFolder(&bi);
    // The root list is needed only while the browser is open.
    win::ILFree(root);
    if (!chosen) {
        // Cancel raises CdlCancel only when cancelError_ is true; otherwise it returns false and
        // leaves the properties as they were.
        if (cancelError_ == VARIANT_TRUE) throw Error(CdlCancel, u"Cancel was selected.");
        return false;
    }
    std::u16string path = PathOf(chosen);
    win::ILFree(chosen);
    const char16_t sep = SeparatorOf(path);
    // A folder gets a trailing separator, offset 0 and no title, so "C:\Users" becomes
    // "C:\Users\". Anything else is split after its last slash or backslash, with the offset
    // capped at 32767: "C:\a\b.txt" gives offset 5 and title "b.txt".
    if (IsFolder(path)) {
        if (!path.empty() && path.back() != sep) path.push_back(sep);
        fileOffset_ = 0;
        fileTitle_.clear();
    } else {
        size_t last = path.find_last_of(u"/\\");
        fileOffset_ = static_cast<int16_t>(last == std::u16string::npos ? 0 : std::min<size_t>(last + 1, 32767));
        fileTitle_ = last == std::u16string::npos ? path : path.substr(last + 1);
    }
    fileName_ = path;
    return true;
}

int32_t CommonDialog::FolderBrowserHook(win::HWND hDlg, win::UINT msg, int32_t l) {
    switch (msg) {
        case win::BFFM_INITIALIZED: {
            if (!initDir_.empty()) {
                // wParam 1 tells the browser that lParam is a path, not an item list.
                win::PointerNumber number(initDir_.c_str());
                win::SendMessage(hDlg, win::BFFM_SETSELECTIONW, 1, number.get());
            }
            RaiseInit(8, hDlg);
            return 0;
        }
        // l is the new selection's item list. found is true only when the selection has a file
        // system path, which also decides whether OK is enabled under BIF_RETURNONLYFSDIRS.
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
        // l points at the typed text. If a handler sets cancel, the hook returns 1, which keeps
        // the browser open; 0 lets it close.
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

}  // namespace plotikbase
