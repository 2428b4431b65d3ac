// Variant values and the client side of late binding: calls by member name or
// dispatch identifier, and event sinks. The side that implements objects is
// plotik/server.h.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "plotik/com.h"

namespace plotik {

// ---- variant values ------------------------------------------------------------------

// A copy of a value that cannot be copied (a variant type no one knows, a
// reference to an Empty or a Null) raises the copy's failure code as an Error
// with the code as its number, as a call that the value reached would answer,
// and leaves the target as it was. So a helper that takes its arguments by
// value refuses them as Invoke does, instead of passing an Empty on.
class PLOTIK_API Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(const VARIANT& v) {
        VariantInit(this);
        Copied(VariantCopy(this, &v));
    }
    Variant(const Variant& v) : Variant(static_cast<const VARIANT&>(v)) {}
    Variant(Variant&& v) noexcept {
        *static_cast<VARIANT*>(this) = v;
        VariantInit(&v);
    }
    Variant& operator=(const Variant& v) {
        Copied(VariantCopy(this, &v));
        return *this;
    }
    Variant& operator=(Variant&& v) noexcept {
        if (this != &v) {
            VariantClear(this);
            *static_cast<VARIANT*>(this) = v;
            VariantInit(&v);
        }
        return *this;
    }
    ~Variant() { VariantClear(this); }

    static Variant Long(int32_t v) {
        Variant r;
        r.vt = VT_I4;
        r.lVal = v;
        return r;
    }
    static Variant Integer(int16_t v) {
        Variant r;
        r.vt = VT_I2;
        r.iVal = v;
        return r;
    }
    static Variant Byte(uint8_t v) {
        Variant r;
        r.vt = VT_UI1;
        r.bVal = v;
        return r;
    }
    static Variant Bool(bool v) {
        Variant r;
        r.vt = VT_BOOL;
        r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
        return r;
    }
    static Variant Single(float v) {
        Variant r;
        r.vt = VT_R4;
        r.fltVal = v;
        return r;
    }
    static Variant Double(double v) {
        Variant r;
        r.vt = VT_R8;
        r.dblVal = v;
        return r;
    }
    static Variant Currency(int64_t tenThousandths) {
        Variant r;
        r.vt = VT_CY;
        r.cyVal = tenThousandths;
        return r;
    }
    static Variant String(std::u16string_view v) {
        Variant r;
        r.vt = VT_BSTR;
        r.bstrVal = MakeBstr(v);
        return r;
    }
    static Variant Object(IDispatch* v) {
        Variant r;
        r.vt = VT_DISPATCH;
        r.pdispVal = v;
        if (v) v->AddRef();
        return r;
    }
    static Variant Array(SAFEARRAY* owned, VARTYPE elementType) {
        Variant r;
        r.vt = VARTYPE(VT_ARRAY | elementType);
        r.parray = owned;
        return r;
    }
    // By-reference arguments: the callee reads and writes the caller's storage.
    static Variant RefLong(int32_t* p) {
        Variant r;
        r.vt = VT_BYREF | VT_I4;
        r.plVal = p;
        return r;
    }
    static Variant RefInteger(int16_t* p) {
        Variant r;
        r.vt = VT_BYREF | VT_I2;
        r.piVal = p;
        return r;
    }
    static Variant RefBool(VARIANT_BOOL* p) {
        Variant r;
        r.vt = VT_BYREF | VT_BOOL;
        r.pboolVal = p;
        return r;
    }
    static Variant RefVariant(VARIANT* p) {
        Variant r;
        r.vt = VT_BYREF | VT_VARIANT;
        r.pvarVal = p;
        return r;
    }

    // Conversions; they raise Error(13) or Error(6) as the language does.
    int32_t ToLong() const;
    int16_t ToInteger() const;
    bool ToBool() const;
    double ToDouble() const;
    std::u16string ToString() const;
    ComPtr<IDispatch> ToObject() const;
    bool IsEmpty() const { return vt == VT_EMPTY; }

private:
    static void Copied(HRESULT hr) {
        if (Failed(hr)) throw Error(hr, u"Automation error");
    }
};

PLOTIK_API Variant ConvertVariant(const VARIANT& v, VARTYPE type);  // raises Error

// ---- the client side ---------------------------------------------------------------------------

// Calls a member by name; args in declaration order (for a put, the value last).
// Failures raise Error with the number and description the object reported.
PLOTIK_API Variant InvokeByName(IDispatch* object, std::u16string_view name, uint16_t flags, std::vector<Variant> args);
PLOTIK_API Variant InvokeById(IDispatch* object, DISPID id, uint16_t flags, std::vector<Variant> args);
inline Variant CallMethod(IDispatch* o, std::u16string_view name, std::vector<Variant> args = {}) {
    return InvokeByName(o, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args));
}
inline Variant GetProperty(IDispatch* o, std::u16string_view name, std::vector<Variant> args = {}) {
    return InvokeByName(o, name, DISPATCH_PROPERTYGET, std::move(args));
}
inline void PutProperty(IDispatch* o, std::u16string_view name, Variant value, std::vector<Variant> index = {}) {
    index.push_back(std::move(value));
    InvokeByName(o, name, DISPATCH_PROPERTYPUT, std::move(index));
}

// An event sink: an object that answers to an event interface and hands each
// event to a function. args in declaration order.
using EventHandler = std::function<void(DISPID id, std::vector<VARIANT*>& args)>;
PLOTIK_API ComPtr<IDispatch> MakeEventSink(const GUID& eventIid, EventHandler handler);
// Connects a sink to an object's events; answers the cookie (0 on failure).
PLOTIK_API uint32_t ConnectEvents(IUnknown* source, const GUID& eventIid, IDispatch* sink);
PLOTIK_API void DisconnectEvents(IUnknown* source, const GUID& eventIid, uint32_t cookie);

}  // namespace plotik
