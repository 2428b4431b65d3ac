// The Plotik component runtime: the small component model that PlotikBase and
// its helper libraries are built on. Identifiers, result codes, the automation
// string, variant and array types, reference counting and error information.
// Constant values are the ones of the Windows component model, so that numbers
// seen by clients mean what they mean there.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#define PLOTIK_API __attribute__((visibility("default")))

namespace plotik {

// ---- identifiers ----------------------------------------------------------

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};

constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

constexpr uint32_t GuidHexDigit(char c) {
    return c >= '0' && c <= '9'   ? uint32_t(c - '0')
           : c >= 'a' && c <= 'f' ? uint32_t(c - 'a' + 10)
           : c >= 'A' && c <= 'F' ? uint32_t(c - 'A' + 10)
                                  : throw "bad hex digit";
}
constexpr uint32_t GuidHexNumber(std::string_view s, size_t at, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 16 + GuidHexDigit(s[at + i]);
    return v;
}

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces.
constexpr GUID MakeGuid(std::string_view s) {
    if (!s.empty() && s.front() == '{') s = s.substr(1, 36);
    GUID g;
    g.Data1 = GuidHexNumber(s, 0, 8);
    g.Data2 = uint16_t(GuidHexNumber(s, 9, 4));
    g.Data3 = uint16_t(GuidHexNumber(s, 14, 4));
    g.Data4[0] = uint8_t(GuidHexNumber(s, 19, 2));
    g.Data4[1] = uint8_t(GuidHexNumber(s, 21, 2));
    for (int i = 0; i < 6; ++i) g.Data4[2 + i] = uint8_t(GuidHexNumber(s, 24 + 2 * i, 2));
    return g;
}

PLOTIK_API std::string GuidToString(const GUID& g);  // "{...}" in upper case
PLOTIK_API bool GuidFromString(std::string_view text, GUID* out);

constexpr GUID GUID_NULL{};
constexpr GUID IID_IUnknown = MakeGuid("00000000-0000-0000-C000-000000000046");
constexpr GUID IID_IDispatch = MakeGuid("00020400-0000-0000-C000-000000000046");
constexpr GUID IID_IClassFactory = MakeGuid("00000001-0000-0000-C000-000000000046");
constexpr GUID IID_IConnectionPointContainer = MakeGuid("B196B284-BAB4-101A-B69C-00AA00341D07");
constexpr GUID IID_IConnectionPoint = MakeGuid("B196B286-BAB4-101A-B69C-00AA00341D07");
constexpr GUID IID_ISupportErrorInfo = MakeGuid("DF0B3D60-548F-101B-8E65-08002B2BD119");
constexpr GUID IID_IErrorInfo = MakeGuid("1CF2B120-547D-101B-8E65-08002B2BD119");
constexpr GUID CLSID_PSDispatch = MakeGuid("00020424-0000-0000-C000-000000000046");
constexpr GUID LIBID_StdOle = MakeGuid("00020430-0000-0000-C000-000000000046");

// ---- result codes -----------------------------------------------------------

using HRESULT = int32_t;
using DISPID = int32_t;
using LCID = uint32_t;

constexpr HRESULT HresultOf(uint32_t v) { return HRESULT(v); }
constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HresultOf(0x80004001);
constexpr HRESULT E_NOINTERFACE = HresultOf(0x80004002);
constexpr HRESULT E_POINTER = HresultOf(0x80004003);
constexpr HRESULT E_FAIL = HresultOf(0x80004005);
constexpr HRESULT E_UNEXPECTED = HresultOf(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = HresultOf(0x8007000E);
constexpr HRESULT E_INVALIDARG = HresultOf(0x80070057);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = HresultOf(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = HresultOf(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = HresultOf(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = HresultOf(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = HresultOf(0x80020006);
constexpr HRESULT DISP_E_BADVARTYPE = HresultOf(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = HresultOf(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = HresultOf(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = HresultOf(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = HresultOf(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = HresultOf(0x8002000F);
constexpr HRESULT DISP_E_ARRAYISLOCKED = HresultOf(0x8002000D);
constexpr HRESULT CLASS_E_NOAGGREGATION = HresultOf(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HresultOf(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = HresultOf(0x80040154);
constexpr HRESULT REGDB_E_WRITEREGDB = HresultOf(0x80040151);
constexpr HRESULT CO_E_CLASSSTRING = HresultOf(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = HresultOf(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = HresultOf(0x800401F9);
constexpr HRESULT CONNECT_E_NOCONNECTION = HresultOf(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = HresultOf(0x80040202);

// ---- interfaces ---------------------------------------------------------------

class IUnknown {
public:
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT;
struct SAFEARRAY;

struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;  // arguments in reverse order
    DISPID* rgdispidNamedArgs = nullptr;
    uint32_t cArgs = 0;
    uint32_t cNamedArgs = 0;
};

struct EXCEPINFO {
    uint16_t wCode = 0;
    uint16_t wReserved = 0;
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    BSTR bstrHelpFile = nullptr;
    uint32_t dwHelpContext = 0;
    void* pvReserved = nullptr;
    void* pfnDeferredFillIn = nullptr;
    HRESULT scode = 0;
};

constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr uint16_t DISPATCH_PROPERTYPUTREF = 8;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, LCID lcid, void** info) = 0;
    virtual HRESULT GetIDsOfNames(const GUID& iid, OLECHAR** names, uint32_t count, LCID lcid, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excep, uint32_t* argErr) = 0;

protected:
    ~IDispatch() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) = 0;
    virtual HRESULT LockServer(int32_t lock) = 0;

protected:
    ~IClassFactory() = default;
};

class IConnectionPointContainer;

class IConnectionPoint : public IUnknown {
public:
    virtual HRESULT GetConnectionInterface(GUID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
    virtual HRESULT EnumConnections(void** out) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    virtual HRESULT EnumConnectionPoints(void** out) = 0;
    virtual HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** out) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

class ISupportErrorInfo : public IUnknown {
public:
    virtual HRESULT InterfaceSupportsErrorInfo(const GUID& iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

class IErrorInfo : public IUnknown {
public:
    virtual HRESULT GetGUID(GUID* out) = 0;
    virtual HRESULT GetSource(BSTR* out) = 0;
    virtual HRESULT GetDescription(BSTR* out) = 0;
    virtual HRESULT GetHelpFile(BSTR* out) = 0;
    virtual HRESULT GetHelpContext(uint32_t* out) = 0;

protected:
    ~IErrorInfo() = default;
};

// ---- automation strings ---------------------------------------------------------
// A BSTR points at UTF-16 text preceded by its length in bytes and followed by a
// terminating zero. A null BSTR is the empty string.

PLOTIK_API BSTR SysAllocString(const OLECHAR* text);
PLOTIK_API BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length);
PLOTIK_API void SysFreeString(BSTR text);
PLOTIK_API uint32_t SysStringLen(BSTR text);

PLOTIK_API std::u16string Utf8ToUtf16(std::string_view text);
PLOTIK_API std::string Utf16ToUtf8(std::u16string_view text);
inline BSTR MakeBstr(std::u16string_view text) { return SysAllocStringLen(text.data(), uint32_t(text.size())); }
inline std::u16string_view BstrView(BSTR b) {
    return b ? std::u16string_view(b, SysStringLen(b)) : std::u16string_view();
}

// ---- variants ------------------------------------------------------------------------

enum VARENUM : uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};
using VARTYPE = uint16_t;

struct VARIANT {
    VARTYPE vt;
    uint16_t wReserved1, wReserved2, wReserved3;
    union {
        int16_t iVal;
        int32_t lVal;
        float fltVal;
        double dblVal;
        int64_t cyVal;  // currency: ten-thousandths
        double date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        uint8_t bVal;
        int16_t* piVal;
        int32_t* plVal;
        float* pfltVal;
        double* pdblVal;
        int64_t* pcyVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT_BOOL* pboolVal;
        uint8_t* pbVal;
        VARIANT* pvarVal;
        void* byref;
    };
};

PLOTIK_API void VariantInit(VARIANT* v);
PLOTIK_API HRESULT VariantClear(VARIANT* v);
// Copies a variant (a by-reference one as the reference). A type the runtime does
// not know answers DISP_E_BADVARTYPE and leaves dest as it was; so does an array
// of variants with such an element, at any depth (see SafeArrayCopy).
PLOTIK_API HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Copies the value a by-reference variant refers to (a plain variant is copied as
// is): a null reference answers E_POINTER, an unknown type DISP_E_BADVARTYPE.
PLOTIK_API HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// Converts to another type: numbers round to the nearest whole value (halves to
// even) when the target is an integer; a value out of range gives DISP_E_OVERFLOW,
// text that is no number DISP_E_TYPEMISMATCH. Numbers and text never depend on a locale.
PLOTIK_API HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, uint16_t flags, VARTYPE vt);

// ---- arrays ---------------------------------------------------------------------------

struct SAFEARRAYBOUND {
    uint32_t cElements;
    int32_t lLbound;
};

struct SAFEARRAY {
    uint16_t cDims;
    uint16_t fFeatures;
    uint32_t cbElements;
    uint32_t cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];  // cDims entries; the first is the rightmost dimension
};

PLOTIK_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds);
PLOTIK_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t elements);
PLOTIK_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
// Copies an array and every element. An element that cannot be copied (a
// variant of a type the runtime does not know, a by-reference Empty or Null)
// fails the copy with its code (DISP_E_BADVARTYPE): *out is null, nothing copied.
PLOTIK_API HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** out);
PLOTIK_API uint32_t SafeArrayGetDim(SAFEARRAY* array);
PLOTIK_API HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// dim counts from 1, as the language's bounds functions do (1 = leftmost).
PLOTIK_API HRESULT SafeArrayGetLBound(SAFEARRAY* array, uint32_t dim, int32_t* bound);
PLOTIK_API HRESULT SafeArrayGetUBound(SAFEARRAY* array, uint32_t dim, int32_t* bound);
// indices: one per dimension, leftmost first. Elements are copied in and out
// (strings, objects and variants too).
//
// The element travels by a pointer to it, whatever its type: value (and out)
// points at a variable of the array's element type. For a string array that
// is a pointer to the BSTR (a BSTR*), never the BSTR itself; for an object
// array a pointer to the interface pointer; for a variant array a VARIANT*:
//
//   BSTR name = SysAllocString(u"wall");
//   SafeArrayPutElement(names, &index, &name);  // the array keeps a copy
//   SysFreeString(name);
//
// A null value, a string given itself instead of a pointer to it, or a pointer
// to anything but a live string of SysAllocString (a null BSTR is the empty
// string) answers E_INVALIDARG and leaves the element as it was. Indices outside
// the bounds answer DISP_E_BADINDEX. GetElement gives the caller a copy (a new
// string, an added reference, a copied variant) that the caller frees. A variant
// that cannot be copied, read from or put into a variant array, answers its copy's
// code (DISP_E_BADVARTYPE) and leaves out, or the element, as it was.
PLOTIK_API HRESULT SafeArrayGetElement(SAFEARRAY* array, const int32_t* indices, void* out);
PLOTIK_API HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, const void* value);

// ---- errors ---------------------------------------------------------------------------
// An error number travels as a result code: numbers of the automation language
// (1 to 65535) become 0x800A0000 + number; a number that is itself a failure code
// (negative) travels unchanged. The description travels in the thread's error info.

PLOTIK_API HRESULT ErrorNumberToHresult(int32_t number);
PLOTIK_API int32_t HresultToErrorNumber(HRESULT hr);
PLOTIK_API HRESULT SetErrorInfo(uint32_t reserved, IErrorInfo* info);
PLOTIK_API HRESULT GetErrorInfo(uint32_t reserved, IErrorInfo** info);  // S_FALSE when none; clears it
// Sets the thread's error info to (source, description) and answers the code.
PLOTIK_API HRESULT ReportError(int32_t number, std::u16string_view description, std::u16string_view source = u"");
// The standard text of the language's run-time errors (empty for unknown ones).
PLOTIK_API std::u16string StandardErrorText(int32_t number);

// An error raised inside a library; turned into a result code and error info at
// every interface boundary, never allowed to cross one.
struct PLOTIK_API Error {
    int32_t number;
    std::u16string description;
    Error(int32_t n, std::u16string d = {}) : number(n), description(std::move(d)) {
        if (description.empty()) description = StandardErrorText(n);
    }
};

// ---- smart pointer -------------------------------------------------------------------------

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    explicit ComPtr(T* p, bool addRef = true) : p_(p) {
        if (p_ && addRef) p_->AddRef();
    }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~ComPtr() { Reset(); }
    // copy and swap: assigning a pointer to itself keeps its reference
    ComPtr& operator=(const ComPtr& o) {  // NOLINT(bugprone-unhandled-self-assignment)
        ComPtr(o).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept {
        ComPtr(std::move(o)).Swap(*this);
        return *this;
    }
    void Swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }
    void Reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** Put() {
        Reset();
        return &p_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    T* Detach() { return std::exchange(p_, nullptr); }
    static ComPtr Attach(T* p) { return ComPtr(p, false); }
    template <class U>
    ComPtr<U> As(const GUID& iid) const {
        ComPtr<U> out;
        if (p_) p_->QueryInterface(iid, out.PutVoid());
        return out;
    }

private:
    T* p_ = nullptr;
};

// ---- live objects ---------------------------------------------------------------------------
// Objects pass to the platform as 32-bit numbers (Longs). Only objects that
// declared themselves with TrackObject are given one; each gets a number of its
// own, never given to another object, and forgets it when it goes (ForgetObject),
// so that a number kept after its object died resolves to nothing. Every object
// of the runtime and of its libraries tracks each of its interface faces.

PLOTIK_API void TrackObject(IUnknown* object);
PLOTIK_API void ForgetObject(IUnknown* object);
// The number of a tracked object; 0 for null and for an object that never declared itself.
PLOTIK_API int32_t ObjectToLong(IUnknown* object);
// A counted reference to the object the number stands for, or null when none lives.
PLOTIK_API IUnknown* LongToObject(int32_t value);

}  // namespace plotik
