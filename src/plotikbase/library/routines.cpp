// Small routines shared by the dialog and scroll-bar code.
#include <sys/stat.h>

#include "plotik/window.h"
#include "plotikbase.h"

namespace plotikbase {

int16_t LoWordSigned(int32_t value) { return int16_t(uint16_t(uint32_t(value) & 0xFFFFu)); }

int16_t HiWordSigned(int32_t value) { return int16_t(value >> 16); }

int16_t UnsignedToInteger(int32_t value) {
    if (value < 0 || value > 0xFFFF) throw Error(6);
    return int16_t(uint16_t(value));
}

int32_t IntegerToUnsigned(int16_t value) { return int32_t(uint16_t(value)); }

int32_t PtrAdd(int32_t address, int32_t offset) {
    // Addresses are unsigned: the sum wraps instead of overflowing.
    return int32_t(uint32_t(address) + uint32_t(offset));
}

ComPtr<IUnknown> PtrToObject(int32_t pointer) {
    IUnknown* object = LongToObject(pointer);
    if (!object) throw Error(91);
    return ComPtr<IUnknown>::Attach(object);
}

int32_t ProcedureAddress(int32_t address) { return address; }

int32_t ScreenDpiY() {
    win::Backend* b = win::CurrentBackend();
    return b ? b->ScreenDpiY() : 0;
}

int32_t WinColor(int32_t colour, int32_t /*palette*/) {
    const uint32_t c = uint32_t(colour);
    switch (c >> 24) {
        case 0x00:  // an RGB value
        case 0x01:  // a palette index: the value is its own colour reference
        case 0x02:  // a palette-relative RGB value
            return colour;
        case 0x80: {  // a system colour
            int index = int(c & 0xFFFFu);
            if ((c & 0x00FF0000u) || index > win::COLOR_MAX) return -1;
            win::Backend* b = win::CurrentBackend();
            return b ? b->SysColor(index) : -1;
        }
        default:
            return -1;
    }
}

int32_t GetOwnerWindow() {
    win::HWND active = win::GetActiveWindow();
    if (!active) return 0;
    win::HWND client = win::FindChildWindow(active, "MDIClient");
    if (!client) return active;
    return win::SendMessage(client, win::WM_MDIGETACTIVE, 0, 0);
}

std::u16string LongPathForm(const std::u16string& path) {
    if (path.rfind(u"\\\\", 0) == 0) return u"\\\\?\\UNC\\" + path.substr(2);
    return u"\\\\?\\" + path;
}

int32_t GetAttributesLongPath(const std::u16string& path) {
    // The long form lifts the length limit on the classic platform; here a path
    // has none, so the file itself is asked, with either separator accepted.
    std::u16string form = LongPathForm(path);
    std::u16string plain = form.rfind(u"\\\\?\\UNC\\", 0) == 0 ? u"//" + form.substr(8) : form.substr(4);
    std::string native = Utf16ToUtf8(plain);
    for (char& c : native)
        if (c == '\\') c = '/';
    native = ResolvePathIgnoringCase(native);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) throw Error(53);
    constexpr int32_t kReadOnly = 0x1, kHidden = 0x2, kDirectory = 0x10, kNormal = 0x80;
    int32_t attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= kDirectory;
    if (!(st.st_mode & S_IWUSR)) attributes |= kReadOnly;
    size_t slash = native.find_last_of('/');
    std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= kHidden;
    if (attributes == 0) attributes = kNormal;
    return attributes == kNormal ? 0 : attributes;
}

}  // namespace plotikbase
