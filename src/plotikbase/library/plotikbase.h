// PlotikBase's own declarations: its type table, identities, module count,
// the run-time object loader and the small shared routines.
#pragma once

#include <string>

#include "plotik/dispatch.h"

namespace plotikbase {

using namespace plotik;

Module& TheModule();
const TypeLibrary& Library();

constexpr GUID LIBID_PlotikBase = MakeGuid("C005E3DE-3B1F-495F-A510-CB983F4AC03A");
constexpr GUID CLSID_CScrollBars = MakeGuid("BFC2271E-D42C-452A-8BC5-BBD30857DE8A");
constexpr GUID IID__CScrollBars = MakeGuid("D5E25709-ED27-4A54-BEF8-2251C2E0F505");
constexpr GUID DIID___CScrollBars = MakeGuid("10FA6154-595F-41EF-A811-CFA273319887");
constexpr GUID IID__CScrollBars_Earlier = MakeGuid("9A70B88A-4205-4CE8-B4A7-86E2C6398DE9");
constexpr GUID DIID___CScrollBars_Earlier = MakeGuid("35F606A0-1AD9-4403-8691-8C255FDD5F45");
constexpr GUID CLSID_ISubclass = MakeGuid("D97893AD-0A84-4EE7-9023-A41E68ABFAA1");
constexpr GUID IID__ISubclass = MakeGuid("1495638D-2820-4E0E-9D30-2095F86555E2");
constexpr GUID CLSID_CCommonDialog = MakeGuid("F3714F4B-71D6-4381-8A72-3A4A76013839");
constexpr GUID IID__CCommonDialog = MakeGuid("636A2F30-C5E5-4512-B244-82FC6B0CD7CA");
constexpr GUID DIID___CCommonDialog = MakeGuid("AD03B4E4-47FA-424A-94D9-68BCF174CE6E");

constexpr DISPID DISPID_ISubclass_Message = 0x60030000;

// The dual interface _ISubclass: the one road by which window and dialog
// messages reach an object.
class ISubclass : public IDispatch {
 public:
  virtual HRESULT Message(int32_t hWnd, int32_t wMsg, int32_t wParam, int32_t lParam, int32_t dwRefData,
                          int32_t* result) = 0;

 protected:
  ~ISubclass() = default;
};

// Object creation, raising Error on failure; each answers one reference.
IDispatch* NewCommonDialog();
IDispatch* NewScrollBars();

// ---- the run-time object loader (once per thread) ------------------------------------

bool InIDE();
std::string AppBasePath();
std::string SystemFolderPath();
// The pure rules behind the two paths, for a library in `folder`.
std::string AppBasePathOf(const std::string& folder);
std::string SystemFolderPathOf(const std::string& folder, bool developmentMode);
ComPtr<IDispatch> GetInstanceFromDll(const std::string& dllPath, const std::string& className, bool flag);
ComPtr<IDispatch> GetFactory();
ComPtr<IDispatch> GetConstructor();
// The path with each component matched to an existing entry without regard to
// case (an exact match first); components that match nothing stay as given.
std::string ResolvePathIgnoringCase(const std::string& path);

// ---- small routines ------------------------------------------------------------------------

int16_t LoWordSigned(int32_t value);
int16_t HiWordSigned(int32_t value);
int16_t UnsignedToInteger(int32_t value);  // raises 6 outside 0 to 65535
int32_t IntegerToUnsigned(int16_t value);
int32_t PtrAdd(int32_t address, int32_t offset);
ComPtr<IUnknown> PtrToObject(int32_t pointer);  // raises 91 when nothing lives there
int32_t ProcedureAddress(int32_t address);
int32_t ScreenDpiY();
int32_t WinColor(int32_t colour, int32_t palette);
int32_t GetOwnerWindow();
int32_t GetAttributesLongPath(const std::u16string& path);  // raises 53
std::u16string LongPathForm(const std::u16string& path);

}  // namespace plotikbase
