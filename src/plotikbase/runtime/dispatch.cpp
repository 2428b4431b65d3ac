// Late-bound calls driven from type tables, connection points, class factories
// and the client side of late binding.
#include "plotik/dispatch.h"

#include "plotik/server.h"

#include <algorithm>
#include <cctype>

namespace plotik {

// ---- type tables -------------------------------------------------------------------------

namespace {
// Names in type tables compare without regard to (ASCII) case.
bool EqualsIgnoreCase(std::string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t c = b[i];
        if (c > 0x7F) return false;
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(int(c))) return false;
    }
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// Looks up a member by the pair of id and kind, because one id can carry several kinds: Invoke
// looks up Get, PutRef and Put under the same id. The scan is linear and returns the first match,
// or nullptr.
const MemberInfo* InterfaceInfo::Find(DISPID id, MemberKind kind) const {
    for (const auto& m : members)
        if (m.id == id && m.kind == kind) return &m;
    return nullptr;
}

// Checks the id alone, whatever the kind, so a property counts as present if it has only a Put
// member.
bool InterfaceInfo::HasDispid(DISPID id) const {
    return std::any_of(members.begin(), members.end(), [id](const MemberInfo& m) { return m.id == id; });
}

// Name lookup ignores case, so "caption" finds a member named "Caption". The first match in
// declaration order wins. GetIDsOfNames relies on this.
const MemberInfo* InterfaceInfo::FindName(std::u16string_view name) const {
    for (const auto& m : members)
        if (EqualsIgnoreCase(m.name, name)) return &m;
    return nullptr;
}

// An interface answers to its own IID and to every alias listed for it.
bool InterfaceInfo::Matches(const GUID& id) const {
    return id == iid || std::find(aliases.begin(), aliases.end(), id) != aliases.end();
}

// Interface names compare exactly, with case. This differs from Class below, which ignores case.
const InterfaceInfo* TypeLibrary::Interface(std::string_view n) const {
    for (const auto& i : interfaces)
        if (i.name == n) return &i;
    return nullptr;
}

const InterfaceInfo* TypeLibrary::InterfaceById(const GUID& iid) const {
    for (const auto& i : interfaces)
        if (i.Matches(iid)) return &i;
    return nullptr;
}

// Class names ignore ASCII case, using the narrow overload of EqualsIgnoreCase.
const ClassInfo* TypeLibrary::Class(std::string_view n) const {
    for (const auto& c : classes)
        if (EqualsIgnoreCase(c.name, n)) return &c;
    return nullptr;
}

const ClassInfo* TypeLibrary::ClassById(const GUID& clsid) const {
    for (const auto& c : classes)
        if (c.clsid == clsid) return &c;
    return nullptr;
}

// Enum names compare exactly, as interface names do.
const EnumInfo* TypeLibrary::Enum(std::string_view n) const {
    for (const auto& e : enums)
        if (e.name == n) return &e;
    return nullptr;
}

// ---- variants ----------------------------------------------------------------------------

namespace {
// Maps a failed conversion to an error number. Overflow becomes 6. A bad pointer, bad argument or
// unknown type keeps its own HRESULT. Everything else becomes type mismatch, 13.
[[noreturn]] void RaiseConversion(HRESULT hr) {
    if (hr == DISP_E_OVERFLOW) throw Error(6);
    // A reference to nothing or a type no one knows: the code itself, as for any automation error.
    if (hr == E_POINTER || hr == E_INVALIDARG || hr == DISP_E_BADVARTYPE) throw Error(hr, u"Automation error");
    throw Error(13);
}
}  // namespace

// Converts into a fresh Variant with no conversion flags, so the source is never changed. Any
// failure throws through RaiseConversion instead of returning an HRESULT.
Variant ConvertVariant(const VARIANT& v, VARTYPE type) {
    Variant out;
    HRESULT hr = VariantChangeType(&out, &v, 0, type);
    if (Failed(hr)) RaiseConversion(hr);
    return out;
}

// Each accessor converts a copy, so for example a Variant holding the string "12" gives ToLong()
// == 12. A value that cannot convert throws error 13, or error 6 on overflow.
int32_t Variant::ToLong() const { return ConvertVariant(*this, VT_I4).lVal; }
int16_t Variant::ToInteger() const { return ConvertVariant(*this, VT_I2).iVal; }
bool Variant::ToBool() const { return ConvertVariant(*this, VT_BOOL).boolVal != 0; }
double Variant::ToDouble() const { return ConvertVariant(*this, VT_R8).dblVal; }
std::u16string Variant::ToString() const { return std::u16string(BstrView(ConvertVariant(*this, VT_BSTR).bstrVal)); }
// Asks for a VT_DISPATCH conversion and hands the resulting pointer to a ComPtr. The temporary d
// is destroyed when the function returns.
ComPtr<IDispatch> Variant::ToObject() const {
    Variant d = ConvertVariant(*this, VT_DISPATCH);
    return ComPtr<IDispatch>(d.pdispVal);
}

namespace server {

// ---- calls ----------------------------------------------------------------------------------

Call::Call(const MemberInfo& member, DISPPARAMS* params) : member_(member), params_(params) {}
Call::~Call() = default;

// Checks the argument shape, then fills args_ in declaration order, converted to each declared
// type. It records in refs_ which caller slots are references to write back through. With
// parameters (a, b) and cArgs 2, rgvarg[1] is a and rgvarg[0] is b.
HRESULT Call::Prepare(uint32_t* argErr) {
    size_t n = member_.params.size();
    // The count must match exactly; this code has no optional or default parameters.
    if (params_->cArgs != n) return DISP_E_BADPARAMCOUNT;
    // A put must carry exactly one named argument, DISPID_PROPERTYPUT. Every other kind must carry
    // none.
    if (member_.kind == MemberKind::Put || member_.kind == MemberKind::PutRef) {
        if (params_->cNamedArgs != 1 || params_->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTOPTIONAL;
    } else if (params_->cNamedArgs != 0) {
        return DISP_E_PARAMNOTFOUND;
    }
    // refs_ entries stay nullptr for by-value arguments. SetRef and RefValue use that to tell the
    // two apart.
    args_.resize(n);
    refs_.assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        // Arguments arrive in reverse order; a put's value is rgvarg[0] and our last parameter.
        size_t slot = n - 1 - i;
        VARIANT* in = &params_->rgvarg[slot];
        const ParamInfo& p = member_.params[i];
        HRESULT hr = VariantCopyInd(&args_[i], in);  // also refuses a reference to nothing
        if (Failed(hr)) {
            // argErr reports the slot in rgvarg, which counts in reverse, not the declared
            // parameter index. The caller indexes its own array that way.
            if (argErr) *argErr = uint32_t(slot);
            return hr;
        }
        // A reference is remembered only when the parameter is declared byRef and the caller
        // actually passed a reference. A plain value sent to a byRef parameter is accepted, but
        // nothing is written back.
        if (p.byRef && (in->vt & VT_BYREF)) {
            VARTYPE base = VARTYPE(in->vt & ~VT_BYREF);
            // The reference must point at exactly the declared type or at a VARIANT, because
            // SetRef writes through the matching typed pointer.
            if (base != p.type && base != VT_VARIANT) {
                if (argErr) *argErr = uint32_t(slot);
                return DISP_E_TYPEMISMATCH;
            }
            refs_[i] = in;
        }
        // Converts again from the caller's original argument into args_[i], replacing the copy
        // made above with a value of the declared type.
        hr = VariantChangeType(&args_[i], in, 0, p.type);
        if (Failed(hr)) {
            if (argErr) *argErr = uint32_t(slot);
            return hr;
        }
    }
    return S_OK;
}

// at() throws std::out_of_range for an index past the member's parameter count.
const Variant& Call::Arg(size_t i) const { return args_.at(i); }

// For a reference this reads through the caller's storage each time, so it sees changes made since
// Prepare. A by-value argument returns its prepared copy.
Variant Call::RefValue(size_t i) const {
    if (!refs_.at(i)) return args_[i];
    return ConvertVariant(*refs_[i], member_.params[i].type);
}

// Converts first, so a failed conversion throws before either the local copy or the caller's
// storage changes. The local copy is updated even for by-value arguments, so a later Arg call sees
// the new value.
void Call::SetRef(size_t i, const Variant& value) {
    Variant v = ConvertVariant(value, member_.params[i].type);
    args_.at(i) = v;
    VARIANT* r = refs_[i];
    if (!r) return;  // passed by value: the caller keeps its own
    VARTYPE base = VARTYPE(r->vt & ~VT_BYREF);
    // A reference to a VARIANT takes the converted value whole, with its type tag.
    if (base == VT_VARIANT) {
        VariantCopy(r->pvarVal, &v);
        return;
    }
    switch (base) {
        case VT_I2:
            *r->piVal = v.iVal;
            break;
        case VT_BOOL:
            *r->pboolVal = v.boolVal;
            break;
        case VT_I4:
            *r->plVal = v.lVal;
            break;
        case VT_R4:
            *r->pfltVal = v.fltVal;
            break;
        case VT_R8:
            *r->pdblVal = v.dblVal;
            break;
        case VT_UI1:
            *r->pbVal = v.bVal;
            break;
        // The caller's old string is freed and a separate copy is stored, because v frees its own
        // BSTR when it goes out of scope.
        case VT_BSTR:
            SysFreeString(*r->pbstrVal);
            *r->pbstrVal = MakeBstr(BstrView(v.bstrVal));
            break;
        // Reached only when the declared parameter type is not one of the cases above. Prepare
        // already refused references to any other type.
        default:
            throw Error(13);
    }
}

// ---- errors ----------------------------------------------------------------------------------

HRESULT ErrorToHresult(const std::exception_ptr& e, std::u16string_view source) {
    // Rethrows to sort the exception. An Error keeps its number and description. std::bad_alloc
    // becomes error 7 with its standard text. Anything else becomes E_UNEXPECTED. Each result goes
    // through ReportError with the given source.
    try {
        std::rethrow_exception(e);
    } catch (const Error& err) {
        return ReportError(err.number, err.description, source);
    } catch (const std::bad_alloc&) {
        return ReportError(7, StandardErrorText(7), source);
    } catch (...) {
        return ReportError(E_UNEXPECTED, u"Unexpected error.", source);
    }
}

// ---- connection point ----------------------------------------------------------------------------

class DispatchObject::Point final : public IConnectionPoint {
public:
    // The connection point lives inside its DispatchObject and has no reference count of its own.
    explicit Point(DispatchObject& owner) : owner_(owner) {}
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
            *out = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Counts are forwarded to the owner, so a client holding only the connection point keeps the
    // whole object alive.
    uint32_t AddRef() override { return owner_.AddRef(); }
    uint32_t Release() override { return owner_.Release(); }
    HRESULT GetConnectionInterface(GUID* iid) override {
        if (!iid) return E_POINTER;
        *iid = owner_.events_->iid;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override {
        if (!out) return E_POINTER;
        *out = &owner_;
        owner_.AddRef();
        return S_OK;
    }
    // Stores whatever interface the sink gives for the event IID, or failing that for IDispatch.
    // Attach adopts the reference from that QueryInterface. Cookies start at 1, so 0 stays free to
    // mean "not connected", as ConnectEvents uses it.
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        *cookie = 0;
        void* p = nullptr;
        // The && stops early, so IDispatch is asked for only when the sink refuses the event IID.
        if (Failed(sink->QueryInterface(owner_.events_->iid, &p)) && Failed(sink->QueryInterface(IID_IDispatch, &p)))
            return CONNECT_E_CANNOTCONNECT;
        std::lock_guard lock(mutex_);
        *cookie = ++lastCookie_;
        sinks_.emplace_back(*cookie, ComPtr<IDispatch>::Attach(static_cast<IDispatch*>(p)));
        return S_OK;
    }
    HRESULT Unadvise(uint32_t cookie) override {
        // Declared before the lock, so it is destroyed after the lock is released. The sink's
        // Release therefore runs without the mutex held and may call back into this point.
        ComPtr<IDispatch> gone;  // released outside the lock
        std::lock_guard lock(mutex_);
        auto it = std::find_if(sinks_.begin(), sinks_.end(), [cookie](auto& s) { return s.first == cookie; });
        if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
        gone = std::move(it->second);
        sinks_.erase(it);
        return S_OK;
    }
    HRESULT EnumConnections(void** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    // Returns a copy taken under the lock. RaiseEvent calls sinks on the copy with the mutex free,
    // so a sink can Unadvise during an event.
    std::vector<ComPtr<IDispatch>> Sinks() {
        std::lock_guard lock(mutex_);
        std::vector<ComPtr<IDispatch>> out;
        for (auto& s : sinks_) out.push_back(s.second);
        return out;
    }
    // Same order as in Unadvise: the swapped-out sinks are released after the lock ends.
    void Clear() {
        std::vector<std::pair<uint32_t, ComPtr<IDispatch>>> gone;
        std::lock_guard lock(mutex_);
        gone.swap(sinks_);
    }

private:
    // A plain reference: the owner deletes this Point in its destructor.
    DispatchObject& owner_;
    mutable std::mutex mutex_;
    uint32_t lastCookie_ = 0;
    std::vector<std::pair<uint32_t, ComPtr<IDispatch>>> sinks_;
    friend class DispatchObject;
};

// ---- objects -----------------------------------------------------------------------------------

DispatchObject::DispatchObject(Module& module, const TypeLibrary& lib, const ClassInfo& cls)
    : module_(module), lib_(lib), cls_(cls) {
    // Later methods use iface_ without a null check, so the class must name an interface present
    // in the library.
    iface_ = lib.Interface(cls.defaultInterface);
    // events_ is null when the class names no event interface or the name is not found. Then there
    // is no Point, and QueryInterface refuses IConnectionPointContainer.
    events_ = cls.eventInterface.empty() ? nullptr : lib.Interface(cls.eventInterface);
    if (events_) point_ = new Point(*this);
    // Every face is registered and kept in faces_, so Release can unregister all of them, the
    // connection point included.
    TrackFace(static_cast<IDispatch*>(this));
    TrackFace(static_cast<IConnectionPointContainer*>(this));
    TrackFace(static_cast<ISupportErrorInfo*>(this));
    if (point_) TrackFace(point_);
    // The module stays locked for the object's lifetime; the destructor gives the lock back.
    module_.Lock();
}

void DispatchObject::TrackFace(IUnknown* face) {
    TrackObject(face);
    faces_.push_back(face);
}

DispatchObject::~DispatchObject() {
    if (point_) {
        // Releases all sinks before the Point they live in is deleted.
        point_->Clear();
        delete point_;
    }
    module_.Unlock();
}

HRESULT DispatchObject::QueryInterface(const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The default interface's IID and its aliases all map to the IDispatch face. Unknown IIDs go
    // to QueryExtra, whose base version returns nullptr.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iface_->Matches(iid)) {
        *out = static_cast<IDispatch*>(this);
    } else if (iid == IID_IConnectionPointContainer && events_) {
        *out = static_cast<IConnectionPointContainer*>(this);
    } else if (iid == IID_ISupportErrorInfo) {
        *out = static_cast<ISupportErrorInfo*>(this);
    } else {
        *out = QueryExtra(iid);
        if (!*out) return E_NOINTERFACE;
    }
    // One AddRef for any face handed out, since all faces share refs_.
    AddRef();
    return S_OK;
}

void* DispatchObject::QueryExtra(const GUID&) { return nullptr; }

uint32_t DispatchObject::AddRef() { return ++refs_; }

// When the count reaches zero, the object unregisters every tracked face and then deletes itself.
// The returned count is read before deletion.
uint32_t DispatchObject::Release() {
    uint32_t n = --refs_;
    if (n == 0) {
        // Numbers handed out for any face of the object (its connection point
        // too) stop resolving now.
        for (IUnknown* face : faces_) ForgetObject(face);
        delete this;
    }
    return n;
}

// No type information is offered: the count is 0 and GetTypeInfo answers E_NOTIMPL.
HRESULT DispatchObject::GetTypeInfoCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(uint32_t, LCID, void** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

// names[0] names the member. Later names are its parameters, mapped to zero-based positions in
// declaration order. For Move(x, y), the names {"move", "Y"} give {id, 1}. A name that is not
// found gets DISPID_UNKNOWN and makes the result DISP_E_UNKNOWNNAME, but every other entry is
// still filled in. A null name is treated as empty.
HRESULT DispatchObject::GetIDsOfNames(const GUID&, OLECHAR** names, uint32_t count, LCID, DISPID* ids) {
    if (!names || !ids || count == 0) return E_POINTER;
    const MemberInfo* m = iface_->FindName(names[0] ? std::u16string_view(names[0]) : std::u16string_view());
    HRESULT hr = S_OK;
    ids[0] = m ? m->id : DISPID_UNKNOWN;
    if (!m) hr = DISP_E_UNKNOWNNAME;
    for (uint32_t i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (!m) continue;
        std::u16string_view pn = names[i] ? std::u16string_view(names[i]) : std::u16string_view();
        for (size_t k = 0; k < m->params.size(); ++k)
            if (EqualsIgnoreCase(m->params[k].name, pn)) ids[i] = DISPID(k);
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

// For example a library "Lib" with class "Shape" reports errors from "Lib.Shape".
std::u16string DispatchObject::source() const { return Utf8ToUtf16(lib_.name + "." + cls_.name); }

HRESULT DispatchObject::Invoke(DISPID id, const GUID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* excep, uint32_t* argErr) {
    DISPPARAMS none;
    if (!params) params = &none;
    const MemberInfo* m = nullptr;
    // Lookup order is Method, Get, PutRef, Put. A call flagged both METHOD and PROPERTYGET prefers
    // the method. A PUTREF call falls back to a plain Put member when no PutRef exists.
    if (flags & DISPATCH_METHOD) m = iface_->Find(id, MemberKind::Method);
    if (!m && (flags & DISPATCH_PROPERTYGET)) m = iface_->Find(id, MemberKind::Get);
    if (!m && (flags & DISPATCH_PROPERTYPUTREF)) m = iface_->Find(id, MemberKind::PutRef);
    if (!m && (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))) m = iface_->Find(id, MemberKind::Put);
    if (!m) return DISP_E_MEMBERNOTFOUND;

    Call call(*m, params);
    // Argument errors return their own HRESULT directly, before any handler runs or error info is
    // set.
    HRESULT hr = call.Prepare(argErr);
    if (Failed(hr)) return hr;
    AddRef();  // the object outlives a call that releases the client's last reference
    // Hold gives back the extra reference on every exit from here, including a thrown exception.
    struct Hold {
        DispatchObject* o;
        ~Hold() { o->Release(); }
    } hold{this};
    try {
        auto it = handlers_.find({m->id, m->kind});
        // Members with no handler registered through Bind fail at call time with error 445, not at
        // lookup.
        if (it == handlers_.end()) throw Error(445, u"Not implemented.");
        it->second(call);
        // The result is written only if the caller gave a place for it and the member declares
        // one. A declared VT_VARIANT passes through as is; other types are converted, and a
        // failure throws into the catch below.
        if (result && m->result != VT_EMPTY) {
            Variant r = m->result == VT_VARIANT ? call.result() : ConvertVariant(call.result(), m->result);
            // The old contents are cleared before the struct copy. VariantInit then blanks r so
            // its destructor does not free what result now owns.
            VariantClear(result);
            *static_cast<VARIANT*>(result) = r;
            VariantInit(&r);
        }
        return S_OK;
    } catch (...) {
        hr = ErrorToHresult(std::current_exception(), source());
        if (excep) {
            ComPtr<IErrorInfo> info;
            // GetErrorInfo takes the thread's error object away, so SetErrorInfo puts it back
            // after its text is copied into EXCEPINFO.
            GetErrorInfo(0, info.Put());
            *excep = EXCEPINFO{};
            excep->scode = hr;
            if (info) {
                info->GetSource(&excep->bstrSource);
                info->GetDescription(&excep->bstrDescription);
                SetErrorInfo(0, info.Get());
            }
        }
        // Every handler failure returns DISP_E_EXCEPTION. The real code travels in excep->scode.
        return DISP_E_EXCEPTION;
    }
}

HRESULT DispatchObject::EnumConnectionPoints(void** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT DispatchObject::FindConnectionPoint(const GUID& iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only the event interface, or one of its aliases, has a connection point.
    if (!events_ || !events_->Matches(iid)) return CONNECT_E_NOCONNECTION;
    *out = point_;
    // The reference counts against the owner, because Point forwards AddRef.
    point_->AddRef();
    return S_OK;
}

HRESULT DispatchObject::InterfaceSupportsErrorInfo(const GUID& iid) {
    // Error info is claimed for IDispatch and for the default interface with its aliases. Any
    // other IID gets S_FALSE.
    return iface_->Matches(iid) || iid == IID_IDispatch ? S_OK : S_FALSE;
}

// The count comes from a snapshot, so it can be out of date as soon as it returns.
size_t DispatchObject::SinkCount() const { return point_ ? point_->Sinks().size() : 0; }

// The name must match exactly, with case, unlike GetIDsOfNames. Binding the same member twice
// replaces the first handler. A missing member throws std::logic_error.
void DispatchObject::Bind(std::string_view name, MemberKind kind, Handler handler) {
    for (const auto& m : iface_->members) {
        if (m.kind == kind && m.name == name) {
            handlers_[{m.id, kind}] = std::move(handler);
            return;
        }
    }
    throw std::logic_error("no such member: " + std::string(name));
}

void DispatchObject::RaiseEvent(DISPID id, std::vector<Variant> args) {
    if (!point_) return;
    // args come in declaration order and are reversed once into rgvarg order. The same array is
    // then handed to every sink.
    std::reverse(args.begin(), args.end());
    for (auto& sink : point_->Sinks()) {
        DISPPARAMS dp;
        dp.rgvarg = args.empty() ? nullptr : static_cast<VARIANT*>(args.data());
        dp.cArgs = uint32_t(args.size());
        EXCEPINFO ei;
        Variant ignored;
        // Each sink's result and HRESULT are ignored, so one failing sink does not stop the
        // others. Only the strings EXCEPINFO may carry are freed.
        sink->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &dp, &ignored, &ei, nullptr);
        SysFreeString(ei.bstrSource);
        SysFreeString(ei.bstrDescription);
        SysFreeString(ei.bstrHelpFile);
    }
}

// ---- class factories -------------------------------------------------------------------------------

ClassFactory::ClassFactory(Module& module, std::function<IDispatch*()> create, std::u16string source)
    : module_(module), create_(std::move(create)), source_(std::move(source)) {
    // The factory is registered for lookup and keeps the module locked until it is destroyed.
    TrackObject(this);
    module_.Lock();
}

ClassFactory::~ClassFactory() { module_.Unlock(); }

HRESULT ClassFactory::QueryInterface(const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t ClassFactory::AddRef() { return ++refs_; }

uint32_t ClassFactory::Release() {
    uint32_t n = --refs_;
    if (!n) {
        ForgetObject(this);
        delete this;
    }
    return n;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Aggregation is refused: a non-null outer always gets CLASS_E_NOAGGREGATION.
    if (outer) return CLASS_E_NOAGGREGATION;
    IDispatch* object = nullptr;
    try {
        // A throwing create_ is turned into an HRESULT with this factory's source. Nothing was
        // created, so nothing needs releasing.
        object = create_();
    } catch (...) {
        return ErrorToHresult(std::current_exception(), source_);
    }
    // create_ is expected to return an object holding one reference. The Release below gives that
    // reference up, so if QueryInterface fails the object goes away.
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT ClassFactory::LockServer(int32_t lock) {
    // Each lock must be paired with an unlock. Both pass straight to the module's count.
    if (lock)
        module_.Lock();
    else
        module_.Unlock();
    return S_OK;
}

}  // namespace server

// ---- the client side -----------------------------------------------------------------------------------

Variant InvokeById(IDispatch* object, DISPID id, uint16_t flags, std::vector<Variant> args) {
    // A null object raises 91, as any use of an unset object reference does.
    if (!object) throw Error(91);
    // Callers pass arguments in declaration order; DISPPARAMS wants them reversed.
    std::reverse(args.begin(), args.end());
    DISPPARAMS dp;
    DISPID putId = DISPID_PROPERTYPUT;
    dp.rgvarg = args.empty() ? nullptr : static_cast<VARIANT*>(args.data());
    dp.cArgs = uint32_t(args.size());
    // A put names its value argument DISPID_PROPERTYPUT, which Call::Prepare on the server side
    // insists on.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        dp.rgdispidNamedArgs = &putId;
        dp.cNamedArgs = 1;
    }
    Variant result;
    EXCEPINFO ei;
    HRESULT hr = object->Invoke(id, GUID_NULL, 0, flags, &dp, &result, &ei, nullptr);
    // Keeps only the description. All three strings are freed, and the server's scode is mapped to
    // an error number.
    if (hr == DISP_E_EXCEPTION) {
        std::u16string description(BstrView(ei.bstrDescription));
        SysFreeString(ei.bstrSource);
        SysFreeString(ei.bstrDescription);
        SysFreeString(ei.bstrHelpFile);
        throw Error(HresultToErrorNumber(ei.scode), description);
    }
    if (Failed(hr)) {
        // Common dispatch failures become their error numbers: unknown member 438, type mismatch
        // 13, overflow 6, and wrong argument count 450. Anything else keeps its HRESULT as an
        // automation error.
        switch (hr) {
            case DISP_E_MEMBERNOTFOUND:
            case DISP_E_UNKNOWNNAME:
                throw Error(438);
            case DISP_E_TYPEMISMATCH:
                throw Error(13);
            case DISP_E_OVERFLOW:
                throw Error(6);
            case DISP_E_BADPARAMCOUNT:
            case DISP_E_PARAMNOTOPTIONAL:
                throw Error(450, u"Wrong number of arguments or invalid property assignment");
            default:
                throw Error(hr, u"Automation error");
        }
    }
    return result;
}

Variant InvokeByName(IDispatch* object, std::u16string_view name, uint16_t flags, std::vector<Variant> args) {
    if (!object) throw Error(91);
    // Copied into a mutable buffer because GetIDsOfNames takes non-const OLECHAR pointers. Any
    // lookup failure becomes error 438.
    std::u16string n(name);
    OLECHAR* names[] = {n.data()};
    DISPID id;
    if (Failed(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id))) throw Error(438);
    return InvokeById(object, id, flags, std::move(args));
}

namespace {

// A client-side event target that passes every Invoke to one handler. It answers to the event IID,
// so Advise's first QueryInterface succeeds.
class Sink final : public IDispatch {
public:
    Sink(const GUID& iid, EventHandler handler) : iid_(iid), handler_(std::move(handler)) { TrackObject(this); }
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iid_) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t n = --refs_;
        if (!n) {
            ForgetObject(this);
            delete this;
        }
        return n;
    }
    HRESULT GetTypeInfoCount(uint32_t* c) override {
        *c = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, LCID, void** i) override {
        *i = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(const GUID&, OLECHAR**, uint32_t, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    // Arguments are turned back into declaration order as pointers into the caller's array. They
    // are valid only while the handler runs.
    HRESULT Invoke(DISPID id, const GUID&, LCID, uint16_t, DISPPARAMS* dp, VARIANT*, EXCEPINFO*, uint32_t*) override {
        std::vector<VARIANT*> args;
        if (dp)
            for (uint32_t i = 0; i < dp->cArgs; ++i) args.push_back(&dp->rgvarg[dp->cArgs - 1 - i]);
        try {
            handler_(id, args);
        } catch (...) {
            // Handler exceptions become HRESULTs with an empty source and never cross back into
            // the caller.
            return server::ErrorToHresult(std::current_exception(), u"");
        }
        return S_OK;
    }

private:
    std::atomic<uint32_t> refs_{0};
    GUID iid_;
    EventHandler handler_;
};

}  // namespace

ComPtr<IDispatch> MakeEventSink(const GUID& eventIid, EventHandler handler) {
    return ComPtr<IDispatch>(new Sink(eventIid, std::move(handler)));
}

// Walks container, connection point, then Advise. Any failure along the way returns 0, which is
// never a valid cookie from Advise here.
uint32_t ConnectEvents(IUnknown* source, const GUID& eventIid, IDispatch* sink) {
    if (!source) return 0;
    ComPtr<IConnectionPointContainer> cpc;
    if (Failed(source->QueryInterface(IID_IConnectionPointContainer, cpc.PutVoid()))) return 0;
    ComPtr<IConnectionPoint> cp;
    if (Failed(cpc->FindConnectionPoint(eventIid, cp.Put()))) return 0;
    uint32_t cookie = 0;
    if (Failed(cp->Advise(sink, &cookie))) return 0;
    return cookie;
}

void DisconnectEvents(IUnknown* source, const GUID& eventIid, uint32_t cookie) {
    // A cookie of 0 is what ConnectEvents returns on failure, so it is ignored here.
    if (!source || !cookie) return;
    ComPtr<IConnectionPointContainer> cpc;
    if (Failed(source->QueryInterface(IID_IConnectionPointContainer, cpc.PutVoid()))) return;
    ComPtr<IConnectionPoint> cp;
    if (Failed(cpc->FindConnectionPoint(eventIid, cp.Put()))) return;
    cp->Unadvise(cookie);
}

}  // namespace plotik
