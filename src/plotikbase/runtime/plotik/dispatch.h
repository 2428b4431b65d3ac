// Objects with late-bound members, events through connection points, class
// factories, and the client side of late binding.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <vector>

#include "plotik/com.h"
#include "plotik/typelib.h"

namespace plotik {

// ---- variant values ------------------------------------------------------------------

class PLOTIK_API Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(const VARIANT& v) {
        VariantInit(this);
        VariantCopy(this, &v);
    }
    Variant(const Variant& v) : Variant(static_cast<const VARIANT&>(v)) {}
    Variant(Variant&& v) noexcept {
        *static_cast<VARIANT*>(this) = v;
        VariantInit(&v);
    }
    Variant& operator=(const Variant& v) {
        VariantCopy(this, &v);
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
};

PLOTIK_API Variant ConvertVariant(const VARIANT& v, VARTYPE type);  // raises Error

// ---- modules ---------------------------------------------------------------------------
// A library counts its live objects and server locks: it may be unloaded when none is left.

struct Module {
    std::atomic<long> count{0};
    void Lock() { ++count; }
    void Unlock() { --count; }
    bool CanUnload() const { return count.load() == 0; }
};

// ---- calls into an object ---------------------------------------------------------------

class PLOTIK_API Call {
public:
    Call(const MemberInfo& member, DISPPARAMS* params);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    const MemberInfo& member() const { return member_; }
    HRESULT Prepare(uint32_t* argErr);  // coerces the arguments to the member's parameter types

    // Arguments in declaration order, already of the parameter's type.
    const Variant& Arg(size_t i) const;
    int32_t Long(size_t i) const { return Arg(i).lVal; }
    int16_t Integer(size_t i) const { return Arg(i).iVal; }
    bool Bool(size_t i) const { return Arg(i).boolVal != 0; }
    std::u16string String(size_t i) const { return std::u16string(BstrView(Arg(i).bstrVal)); }
    // The value of a by-reference argument, and writing the caller's storage.
    Variant RefValue(size_t i) const;
    void SetRef(size_t i, const Variant& value);

    void Return(Variant v) { result_ = std::move(v); }
    Variant& result() { return result_; }

private:
    const MemberInfo& member_;
    DISPPARAMS* params_;
    std::vector<Variant> args_;
    std::vector<VARIANT*> refs_;
    Variant result_;
};

// The base of every class of our libraries: reference counting, QueryInterface
// for the class's interfaces (earlier identities included), late-bound calls
// through the class's type table, the event connection point, error info.
class PLOTIK_API DispatchObject : public IDispatch, public IConnectionPointContainer, public ISupportErrorInfo {
public:
    using Handler = std::function<void(Call&)>;

    DispatchObject(Module& module, const TypeLibrary& lib, const ClassInfo& cls);
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t index, LCID lcid, void** info) override;
    HRESULT GetIDsOfNames(const GUID& iid, OLECHAR** names, uint32_t count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, uint32_t* argErr) override;

    HRESULT EnumConnectionPoints(void** out) override;
    HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** out) override;
    HRESULT InterfaceSupportsErrorInfo(const GUID& iid) override;

    IDispatch* AsDispatch() { return static_cast<IDispatch*>(this); }
    const ClassInfo& classInfo() const { return cls_; }
    const InterfaceInfo& defaultInterface() const { return *iface_; }
    size_t SinkCount() const;

protected:
    virtual ~DispatchObject();
    // Binds the member with this name and kind of the default interface.
    void Bind(std::string_view name, MemberKind kind, Handler handler);
    // Other interfaces the object answers to (an interface of its own, say).
    virtual void* QueryExtra(const GUID& iid);
    // Declares another face of the object (one QueryExtra hands out): it may be
    // given a number, which stops resolving when the object goes.
    void TrackFace(IUnknown* face);
    // Raises an event to every connected client, synchronously. args in declaration
    // order; by-reference arguments carry the clients' answers back.
    void RaiseEvent(DISPID id, std::vector<Variant> args);
    std::u16string source() const;

private:
    class Point;
    friend class Point;
    std::atomic<uint32_t> refs_{0};
    Module& module_;
    const TypeLibrary& lib_;
    const ClassInfo& cls_;
    const InterfaceInfo* iface_;
    const InterfaceInfo* events_;
    std::map<std::pair<DISPID, MemberKind>, Handler> handlers_;
    Point* point_ = nullptr;
    std::vector<IUnknown*> faces_;
};

// Turns an Error or any exception into a result code with error info.
PLOTIK_API HRESULT ErrorToHresult(const std::exception_ptr& e, std::u16string_view source);

// ---- class factories -----------------------------------------------------------------------

class PLOTIK_API ClassFactory final : public IClassFactory {
public:
    // create answers a new object with one reference, or raises Error.
    ClassFactory(Module& module, std::function<IDispatch*()> create, std::u16string source);
    HRESULT QueryInterface(const GUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override;
    HRESULT LockServer(int32_t lock) override;

private:
    ~ClassFactory();
    std::atomic<uint32_t> refs_{0};
    Module& module_;
    std::function<IDispatch*()> create_;
    std::u16string source_;
};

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
