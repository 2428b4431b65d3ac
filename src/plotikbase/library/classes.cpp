// The creatable class CCommonDialog. Members whose behaviour is not built yet
// answer "not implemented" (error 445).
#include "plotikbase.h"

namespace plotikbase {

namespace {

// CCommonDialog's _ISubclass: a second face of the object, sharing its count.
class SubclassFace final : public ISubclass {
 public:
  explicit SubclassFace(DispatchObject& owner) : owner_(owner) {}
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID__ISubclass) {
      *out = static_cast<ISubclass*>(this);
      AddRef();
      return S_OK;
    }
    return owner_.QueryInterface(iid, out);
  }
  uint32_t AddRef() override { return owner_.AddRef(); }
  uint32_t Release() override { return owner_.Release(); }
  HRESULT GetTypeInfoCount(uint32_t* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(uint32_t, LCID, void** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(const GUID&, OLECHAR** names, uint32_t count, LCID, DISPID* ids) override {
    if (!names || !ids || !count) return E_POINTER;
    const InterfaceInfo* i = Library().Interface("_ISubclass");
    const MemberInfo* m = i->FindName(names[0] ? std::u16string_view(names[0]) : std::u16string_view());
    ids[0] = m ? m->id : DISPID_UNKNOWN;
    for (uint32_t k = 1; k < count; ++k) ids[k] = DISPID_UNKNOWN;
    return m && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, const GUID&, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 uint32_t* argErr) override {
    const MemberInfo* m = Library().Interface("_ISubclass")->Find(id, MemberKind::Method);
    if (!m || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none;
    Call call(*m, params ? params : &none);
    HRESULT hr = call.Prepare(argErr);
    if (Failed(hr)) return hr;
    int32_t answer = 0;
    hr = Message(call.Long(0), call.Long(1), call.Long(2), call.Long(3), call.Long(4), &answer);
    if (Failed(hr)) return hr;
    if (result) {
      VariantClear(result);
      result->vt = VT_I4;
      result->lVal = answer;
    }
    return S_OK;
  }
  HRESULT Message(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* result) override {
    if (!result) return E_POINTER;
    *result = 0;  // dialog and owner-window messages are not handled yet
    return S_OK;
  }

 private:
  DispatchObject& owner_;
};

class CommonDialog final : public DispatchObject {
 public:
  CommonDialog() : DispatchObject(TheModule(), Library(), *Library().Class("CCommonDialog")), face_(*this) {
    Bind("Object", MemberKind::Get, [this](Call& c) { c.Return(Variant::Object(AsDispatch())); });
    TrackFace(&face_);
  }

 protected:
  void* QueryExtra(const GUID& iid) override {
    return iid == IID__ISubclass ? static_cast<ISubclass*>(&face_) : nullptr;
  }

 private:
  SubclassFace face_;
};

}  // namespace

IDispatch* NewCommonDialog() {
  auto* o = new CommonDialog;
  o->AddRef();
  return o->AsDispatch();
}

}  // namespace plotikbase
