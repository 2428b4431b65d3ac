// "DirectCOM.dll": creates a named class of a named component library without
// consulting the registry. The library is loaded from the given path, its
// type table names the class, and its own class factory makes the object.
#include <dlfcn.h>

#include <atomic>
#include <string>

#include "plotik/dispatch.h"
#include "plotik/typelib.h"

using namespace plotik;

namespace {

constexpr HRESULT kModuleNotFound = HresultOf(0x8007007E);

thread_local HRESULT t_lastError = S_OK;
std::atomic<long> g_calls{0};

IDispatch* Create(const std::string& path, std::string_view className) {
    t_lastError = S_OK;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // stays loaded
    if (!module) {
        t_lastError = kModuleNotFound;
        return nullptr;
    }
    auto typeLibrary = reinterpret_cast<GetTypeLibraryFn>(::dlsym(module, kTypeLibraryExport));
    using GetClassObjectFn = HRESULT (*)(const GUID&, const GUID&, void**);
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(::dlsym(module, "DllGetClassObject"));
    if (!typeLibrary || !getClassObject) {
        t_lastError = CO_E_ERRORINDLL;
        return nullptr;
    }
    const ClassInfo* cls = typeLibrary()->Class(className);
    if (!cls) {
        t_lastError = CLASS_E_CLASSNOTAVAILABLE;
        return nullptr;
    }
    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(cls->clsid, IID_IClassFactory, factory.PutVoid());
    IDispatch* object = nullptr;
    if (Succeeded(hr)) hr = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object));
    if (Failed(hr)) {
        t_lastError = hr;
        return nullptr;
    }
    return object;
}

std::string Narrow(const char16_t* const* text) { return text && *text ? Utf16ToUtf8(*text) : std::string(); }

}  // namespace

extern "C" {

// The object, with one reference for the caller, or null.
PLOTIK_API IDispatch* GetInstanceOld(const char* dllPath, const char* className) {
    ++g_calls;
    return Create(dllPath ? dllPath : "", className ? className : "");
}

// The last failure of this thread as a number, in text.
PLOTIK_API BSTR GETINSTANCELASTERROR() { return MakeBstr(Utf8ToUtf16(std::to_string(t_lastError))); }

PLOTIK_API IDispatch* GetInstanceEx(const char16_t* const* dllPath, const char16_t* const* className,
                                    VARIANT_BOOL /*alteredSearchPath*/) {
    ++g_calls;
    return Create(Narrow(dllPath), Narrow(className));
}

// How many creations were asked of this copy of the library.
PLOTIK_API long DirectComCallCount() { return g_calls.load(); }

}  // extern "C"
