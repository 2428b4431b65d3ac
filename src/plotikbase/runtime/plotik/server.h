// The side of the runtime that implements objects: a library's module count,
// the calls its objects receive, the base of its classes (late-bound members
// from the type table, connection points, error info), class factories and
// registration.
// A client of a library needs none of it: its names live in plotik::server, so
// that a client's `using namespace plotik` brings none of them along.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "plotik/dispatch.h"
#include "plotik/typelib.h"

namespace plotik::server {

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

// ---- registration ----------------------------------------------------------------------------

// Writes the registration of a library's type table into the per-user registry
// (plotik/registry.h): the type library, every interface (earlier identities
// too) and, for each creatable class, its class identifier with the module path
// and apartment threading, and its name "Library.Class". UnregisterServer
// removes the same keys.
PLOTIK_API HRESULT RegisterServer(const TypeLibrary& lib, const std::string& modulePath);
PLOTIK_API HRESULT UnregisterServer(const TypeLibrary& lib);
// The file of the loaded module that holds this address.
PLOTIK_API std::string ModulePath(const void* address);

}  // namespace plotik::server
