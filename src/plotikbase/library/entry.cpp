// The library's exported functions: the four entry points of a self-registering
// in-process server, its type table, and C entry points for the loader and the
// small routines (errors answer a failure code and set the thread's error info).
#include <cstring>
#include <string_view>

#include "plotik/registry.h"
#include "plotik/dialogs.h"
#include "plotikbase.h"

using namespace plotikbase;

namespace plotikbase {
Module& TheModule() {
    // The module object is built on first use and then shared by every caller, including the class
    // factories and DllCanUnloadNow.
    static Module module;
    return module;
}
}  // namespace plotikbase

namespace {

template <class F>
HRESULT Guarded(F&& f) {
    // Any exception thrown by f becomes an HRESULT with PlotikBase as its source instead of
    // crossing the C boundary. When nothing is thrown, the answer is S_OK.
    try {
        f();
        return S_OK;
    } catch (...) {
        return ErrorToHresult(std::current_exception(), u"PlotikBase");
    }
}

HRESULT OutString(const std::string& s, BSTR* out) {
    // A null out pointer answers E_POINTER; otherwise the UTF-8 text is handed back as a new BSTR.
    if (!out) return E_POINTER;
    *out = MakeBstr(Utf8ToUtf16(s));
    return S_OK;
}

}  // namespace

// Exported names keep C linkage and default visibility, so a loader can find them by name.
#define PLOTIKBASE_EXPORT extern "C" __attribute__((visibility("default")))

// The version resource: entries separated by zeros, kept in a section of their
// own so that tools can read them from the file.
__attribute__((used, section(".plotik_version"))) static const char kVersion[] =
    "ProductName=PlotikBase\0InternalName=PlotikBase\0OriginalFilename=PlotikBase.dll\0"
    "FileVersion=1.00\0ProductVersion=1.00\0FileVersionNumber=1.0.0.0\0"
    "ProductVersionNumber=1.0.0.0\0OLESelfRegister=\0";

// The version entry of that name; null when there is none or no name is given.
PLOTIKBASE_EXPORT const char* PlotikVersionInfo(const char* name) {
    if (!name) return nullptr;
    // The walk stops before the final zero of the literal, so the empty text after the last entry
    // is never read. Each step skips one whole entry and its separator.
    for (const char* p = kVersion; p < kVersion + sizeof kVersion - 1; p += std::strlen(p) + 1) {
        const char* eq = std::strchr(p, '=');
        // The whole key before '=' must match. FileVersion gives 1.00, but asking for File finds
        // nothing rather than the first entry that starts with it.
        if (eq && std::string_view(p, size_t(eq - p)) == name) return eq + 1;
    }
    return nullptr;
}

PLOTIKBASE_EXPORT const TypeLibrary* PlotikGetTypeLibrary() { return &Library(); }

PLOTIKBASE_EXPORT HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only CScrollBars and CCommonDialog have a creation function. Any other class id answers
    // CLASS_E_CLASSNOTAVAILABLE with out left null.
    std::function<IDispatch*()> create;
    if (clsid == CLSID_CScrollBars)
        create = NewScrollBars;
    else if (clsid == CLSID_CCommonDialog)
        create = NewCommonDialog;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    const ClassInfo* cls = Library().ClassById(clsid);
    // A new factory is made on each request, named PlotikBase. followed by the class's name in the
    // type library. The requested interface is then asked of that factory.
    ComPtr<IClassFactory> factory(new ClassFactory(TheModule(), create, Utf8ToUtf16("PlotikBase." + cls->name)));
    return factory->QueryInterface(iid, out);
}

// The answer is S_FALSE for as long as the module says it cannot unload yet.
PLOTIKBASE_EXPORT HRESULT DllCanUnloadNow() { return TheModule().CanUnload() ? S_OK : S_FALSE; }

PLOTIKBASE_EXPORT HRESULT DllRegisterServer() {
    // The address of this function lets ModulePath find the file it lives in, and that path is
    // what gets registered.
    return RegisterServer(Library(), ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

PLOTIKBASE_EXPORT HRESULT DllUnregisterServer() { return UnregisterServer(Library()); }

// ---- the loader -----------------------------------------------------------------------------

PLOTIKBASE_EXPORT VARIANT_BOOL InIDE() { return plotikbase::InIDE() ? VARIANT_TRUE : VARIANT_FALSE; }

PLOTIKBASE_EXPORT HRESULT AppBasePath(BSTR* out) { return OutString(plotikbase::AppBasePath(), out); }

PLOTIKBASE_EXPORT HRESULT SystemFolderPath(BSTR* out) { return OutString(plotikbase::SystemFolderPath(), out); }

PLOTIKBASE_EXPORT HRESULT GetInstanceFromDll(BSTR dllPath, BSTR className, VARIANT_BOOL flag, IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // flag counts as true for any nonzero value. The new object's reference is detached into out,
    // while a thrown error leaves out null and answers a failure code.
    return Guarded([&] {
        *out =
            plotikbase::GetInstanceFromDll(Utf16ToUtf8(BstrView(dllPath)), Utf16ToUtf8(BstrView(className)), flag != 0)
                .Detach();
    });
}

PLOTIKBASE_EXPORT HRESULT GetFactory(IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded([&] { *out = plotikbase::GetFactory().Detach(); });
}

PLOTIKBASE_EXPORT HRESULT GetConstructor(IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded([&] { *out = plotikbase::GetConstructor().Detach(); });
}

// ---- small routines ------------------------------------------------------------------------------

PLOTIKBASE_EXPORT int16_t LoWordSigned(int32_t v) { return plotikbase::LoWordSigned(v); }
PLOTIKBASE_EXPORT int16_t HiWordSigned(int32_t v) { return plotikbase::HiWordSigned(v); }
// UnsignedToInteger, PtrToObject and GetAttributesLongPath go through Guarded, so an error comes
// back as a failure code. The other small routines return their value directly.
PLOTIKBASE_EXPORT HRESULT UnsignedToInteger(int32_t v, int16_t* out) {
    if (!out) return E_POINTER;
    return Guarded([&] { *out = plotikbase::UnsignedToInteger(v); });
}
PLOTIKBASE_EXPORT int32_t IntegerToUnsigned(int16_t v) { return plotikbase::IntegerToUnsigned(v); }
PLOTIKBASE_EXPORT int32_t PtrAdd(int32_t address, int32_t offset) { return plotikbase::PtrAdd(address, offset); }
PLOTIKBASE_EXPORT HRESULT PtrToObject(int32_t pointer, IUnknown** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded([&] { *out = plotikbase::PtrToObject(pointer).Detach(); });
}
PLOTIKBASE_EXPORT int32_t ProcedureAddress(int32_t v) { return plotikbase::ProcedureAddress(v); }
PLOTIKBASE_EXPORT int32_t ScreenDpiY() { return plotikbase::ScreenDpiY(); }
PLOTIKBASE_EXPORT int32_t WinColor(int32_t colour, int32_t palette) { return plotikbase::WinColor(colour, palette); }
PLOTIKBASE_EXPORT int32_t GetOwnerWindow() { return plotikbase::GetOwnerWindow(); }
PLOTIKBASE_EXPORT HRESULT GetAttributesLongPath(BSTR path, int32_t* out) {
    if (!out) return E_POINTER;
    return Guarded([&] { *out = plotikbase::GetAttributesLongPath(std::u16string(BstrView(path))); });
}

// ---- the subclass layer, dialog hooks and modeless dialogs --------------------------------------

PLOTIKBASE_EXPORT VARIANT_BOOL ComCtlsSetSubclass(int32_t hwnd, plotikbase::ISubclass* object, int32_t refData,
                                                  BSTR key) {
    return plotikbase::ComCtlsSetSubclass(hwnd, object, refData, Utf16ToUtf8(BstrView(key))) ? VARIANT_TRUE
                                                                                             : VARIANT_FALSE;
}
PLOTIKBASE_EXPORT void ComCtlsRemoveSubclass(int32_t hwnd, plotikbase::ISubclass* object, BSTR key) {
    plotikbase::ComCtlsRemoveSubclass(hwnd, object, Utf16ToUtf8(BstrView(key)));
}
PLOTIKBASE_EXPORT int32_t ComCtlsDefaultProc(int32_t hwnd, int32_t msg, int32_t w, int32_t l) {
    return plotikbase::ComCtlsDefaultProc(hwnd, win::UINT(msg), w, l);
}

// Each hook entry keeps the name of its plotikbase routine and forwards all four arguments, only
// turning the message into an unsigned number.
#define PLOTIKBASE_HOOK(name)                                                         \
    PLOTIKBASE_EXPORT int32_t name(int32_t hDlg, int32_t msg, int32_t w, int32_t l) { \
        return plotikbase::name(hDlg, win::UINT(msg), w, l);                          \
    }
PLOTIKBASE_HOOK(CdlOFN1CallbackProc)
PLOTIKBASE_HOOK(CdlOFN1CallbackProcOldStyle)
PLOTIKBASE_HOOK(CdlOFN2CallbackProc)
PLOTIKBASE_HOOK(CdlOFN2CallbackProcOldStyle)
PLOTIKBASE_HOOK(CdlCCCallbackProc)
PLOTIKBASE_HOOK(CdlCFCallbackProc)
PLOTIKBASE_HOOK(CdlPDCallbackProc)
PLOTIKBASE_HOOK(CdlPSDCallbackProc)
PLOTIKBASE_HOOK(CdlFindCallbackProc)
PLOTIKBASE_HOOK(CdlReplaceCallbackProc)
#undef PLOTIKBASE_HOOK
PLOTIKBASE_EXPORT int32_t CdlBFFCallbackProc(int32_t hwnd, int32_t msg, int32_t l, int32_t data) {
    // The folder browser callback is written out by hand because its last two parameters are
    // lParam and a data value, not wParam and lParam.
    return plotikbase::CdlBFFCallbackProc(hwnd, win::UINT(msg), l, data);
}

PLOTIKBASE_EXPORT win::IPrintDialogCallback* CreatePrintDialogCallback(plotikbase::ISubclass* object) {
    return plotikbase::CreatePrintDialogCallback(object);
}

PLOTIKBASE_EXPORT void AddModelessDialog(int32_t hDlg) { plotikbase::AddModelessDialog(hDlg); }
PLOTIKBASE_EXPORT void RemoveModelessDialog(int32_t hDlg) { plotikbase::RemoveModelessDialog(hDlg); }
// The registered dialogs of the calling thread in order; answers their count.
PLOTIKBASE_EXPORT int32_t ModelessDialogList(int32_t* out, int32_t room) {
    std::vector<win::HWND> list = plotikbase::ModelessDialogs();
    // At most room handles are copied, and the full count is always returned. A caller can
    // therefore pass null or 0 first to learn the size: five dialogs with room 3 fill three slots
    // and answer 5.
    for (int32_t i = 0; out && i < room && i < int32_t(list.size()); ++i) out[i] = list[size_t(i)];
    return int32_t(list.size());
}
