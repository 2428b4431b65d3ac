// PlotikBase for its clients: the identities of the type library, its classes
// and interfaces, the dispatch identifiers of every member and event, the
// ISubclass interface and the library's exported entry points.
//
// A client links libPlotikRuntime.so, creates the classes by identifier or by
// name ("PlotikBase.CScrollBars", "PlotikBase.CCommonDialog") and calls them
// late-bound by these dispatch identifiers or by member name.
#pragma once

#include <cstdint>

#include "plotik/com.h"

namespace plotikbase {

// ---- identities ------------------------------------------------------------------

constexpr plotik::GUID LIBID_PlotikBase = plotik::MakeGuid("C005E3DE-3B1F-495F-A510-CB983F4AC03A");
constexpr plotik::GUID CLSID_CScrollBars = plotik::MakeGuid("BFC2271E-D42C-452A-8BC5-BBD30857DE8A");
constexpr plotik::GUID IID__CScrollBars = plotik::MakeGuid("D5E25709-ED27-4A54-BEF8-2251C2E0F505");
constexpr plotik::GUID DIID___CScrollBars = plotik::MakeGuid("10FA6154-595F-41EF-A811-CFA273319887");
// The earlier identities of the scroll-bar class's interfaces; they bind to the current ones.
constexpr plotik::GUID IID__CScrollBars_Earlier = plotik::MakeGuid("9A70B88A-4205-4CE8-B4A7-86E2C6398DE9");
constexpr plotik::GUID DIID___CScrollBars_Earlier = plotik::MakeGuid("35F606A0-1AD9-4403-8691-8C255FDD5F45");
constexpr plotik::GUID CLSID_ISubclass = plotik::MakeGuid("D97893AD-0A84-4EE7-9023-A41E68ABFAA1");
constexpr plotik::GUID IID__ISubclass = plotik::MakeGuid("1495638D-2820-4E0E-9D30-2095F86555E2");
constexpr plotik::GUID CLSID_CCommonDialog = plotik::MakeGuid("F3714F4B-71D6-4381-8A72-3A4A76013839");
constexpr plotik::GUID IID__CCommonDialog = plotik::MakeGuid("636A2F30-C5E5-4512-B244-82FC6B0CD7CA");
constexpr plotik::GUID DIID___CCommonDialog = plotik::MakeGuid("AD03B4E4-47FA-424A-94D9-68BCF174CE6E");

// ---- dispatch identifiers --------------------------------------------------------------

namespace dispid {

// _ISubclass
constexpr plotik::DISPID ISubclass_Message = 0x60030000;

// _CScrollBars (a property's get and put share its identifier)
constexpr plotik::DISPID ScrollBars_Style = 0x68030009;
constexpr plotik::DISPID ScrollBars_Visible = 0x68030008;
constexpr plotik::DISPID ScrollBars_Orientation = 0x68030007;
constexpr plotik::DISPID ScrollBars_SmallChange = 0x68030006;
constexpr plotik::DISPID ScrollBars_Enabled = 0x68030005;
constexpr plotik::DISPID ScrollBars_Min = 0x68030004;
constexpr plotik::DISPID ScrollBars_Max = 0x68030003;
constexpr plotik::DISPID ScrollBars_Value = 0x68030002;
constexpr plotik::DISPID ScrollBars_LargeChange = 0x68030001;
constexpr plotik::DISPID ScrollBars_CanBeFlat = 0x68030000;
constexpr plotik::DISPID ScrollBars_Create = 0x6003000E;

// __CScrollBars
constexpr plotik::DISPID ScrollBarsEvent_ScrollClick = 1;
constexpr plotik::DISPID ScrollBarsEvent_Scroll = 2;
constexpr plotik::DISPID ScrollBarsEvent_Change = 3;
constexpr plotik::DISPID ScrollBarsEvent_MouseWheel = 4;
constexpr plotik::DISPID ScrollBarsEvent_Scrolled = 5;

// _CCommonDialog: Object has 0x68030037, each following property one less.
constexpr plotik::DISPID CommonDialog_Object = 0x68030037;
constexpr plotik::DISPID CommonDialog_CancelError = 0x68030036;
constexpr plotik::DISPID CommonDialog_HookEvents = 0x68030035;
constexpr plotik::DISPID CommonDialog_Tag = 0x68030034;
constexpr plotik::DISPID CommonDialog_hDC = 0x68030033;
constexpr plotik::DISPID CommonDialog_Flags = 0x68030032;
constexpr plotik::DISPID CommonDialog_DialogTitle = 0x68030031;
constexpr plotik::DISPID CommonDialog_MaxFileSize = 0x68030030;
constexpr plotik::DISPID CommonDialog_FileName = 0x6803002F;
constexpr plotik::DISPID CommonDialog_FileTitle = 0x6803002E;
constexpr plotik::DISPID CommonDialog_FileOffset = 0x6803002D;
constexpr plotik::DISPID CommonDialog_Filter = 0x6803002C;
constexpr plotik::DISPID CommonDialog_FilterIndex = 0x6803002B;
constexpr plotik::DISPID CommonDialog_InitDir = 0x6803002A;
constexpr plotik::DISPID CommonDialog_DefaultExt = 0x68030029;
constexpr plotik::DISPID CommonDialog_Color = 0x68030028;
constexpr plotik::DISPID CommonDialog_CustomColors = 0x68030027;
constexpr plotik::DISPID CommonDialog_fontName = 0x68030026;
constexpr plotik::DISPID CommonDialog_FontSize = 0x68030025;
constexpr plotik::DISPID CommonDialog_FontBold = 0x68030024;
constexpr plotik::DISPID CommonDialog_FontItalic = 0x68030023;
constexpr plotik::DISPID CommonDialog_FontStrikethru = 0x68030022;
constexpr plotik::DISPID CommonDialog_FontUnderline = 0x68030021;
constexpr plotik::DISPID CommonDialog_FontCharset = 0x68030020;
constexpr plotik::DISPID CommonDialog_FontWeight = 0x6803001F;
constexpr plotik::DISPID CommonDialog_Min = 0x6803001E;
constexpr plotik::DISPID CommonDialog_Max = 0x6803001D;
constexpr plotik::DISPID CommonDialog_FromPage = 0x6803001C;
constexpr plotik::DISPID CommonDialog_ToPage = 0x6803001B;
constexpr plotik::DISPID CommonDialog_Orientation = 0x6803001A;
constexpr plotik::DISPID CommonDialog_PaperSize = 0x68030019;
constexpr plotik::DISPID CommonDialog_Copies = 0x68030018;
constexpr plotik::DISPID CommonDialog_PaperBin = 0x68030017;
constexpr plotik::DISPID CommonDialog_PrintQuality = 0x68030016;
constexpr plotik::DISPID CommonDialog_ColorMode = 0x68030015;
constexpr plotik::DISPID CommonDialog_Duplex = 0x68030014;
constexpr plotik::DISPID CommonDialog_PrinterDefault = 0x68030013;
constexpr plotik::DISPID CommonDialog_PrinterDefaultInit = 0x68030012;
constexpr plotik::DISPID CommonDialog_PrinterDriver = 0x68030011;
constexpr plotik::DISPID CommonDialog_PrinterName = 0x68030010;
constexpr plotik::DISPID CommonDialog_PrinterPort = 0x6803000F;
constexpr plotik::DISPID CommonDialog_HelpFile = 0x6803000E;
constexpr plotik::DISPID CommonDialog_HelpCommand = 0x6803000D;
constexpr plotik::DISPID CommonDialog_HelpContext = 0x6803000C;
constexpr plotik::DISPID CommonDialog_HelpKey = 0x6803000B;
constexpr plotik::DISPID CommonDialog_PageLeftMargin = 0x6803000A;
constexpr plotik::DISPID CommonDialog_PageTopMargin = 0x68030009;
constexpr plotik::DISPID CommonDialog_PageRightMargin = 0x68030008;
constexpr plotik::DISPID CommonDialog_PageBottomMargin = 0x68030007;
constexpr plotik::DISPID CommonDialog_PageLeftMinMargin = 0x68030006;
constexpr plotik::DISPID CommonDialog_PageTopMinMargin = 0x68030005;
constexpr plotik::DISPID CommonDialog_PageRightMinMargin = 0x68030004;
constexpr plotik::DISPID CommonDialog_PageBottomMinMargin = 0x68030003;
constexpr plotik::DISPID CommonDialog_RootFolder = 0x68030002;
constexpr plotik::DISPID CommonDialog_FindWhat = 0x68030001;
constexpr plotik::DISPID CommonDialog_ReplaceWith = 0x68030000;
constexpr plotik::DISPID CommonDialog_Action = 0;  // the default member
constexpr plotik::DISPID CommonDialog_ShowOpen = 0x6003003A;
constexpr plotik::DISPID CommonDialog_ShowSave = 0x6003003B;
constexpr plotik::DISPID CommonDialog_ShowColor = 0x6003003D;
constexpr plotik::DISPID CommonDialog_ShowFont = 0x6003003E;
constexpr plotik::DISPID CommonDialog_ShowPrinter = 0x6003003F;
constexpr plotik::DISPID CommonDialog_ShowPrinterEx = 0x60030040;
constexpr plotik::DISPID CommonDialog_ShowHelp = 0x60030041;
constexpr plotik::DISPID CommonDialog_ShowPageSetup = 0x60030042;
constexpr plotik::DISPID CommonDialog_ShowFolderBrowser = 0x60030047;
constexpr plotik::DISPID CommonDialog_ShowFind = 0x60030048;
constexpr plotik::DISPID CommonDialog_ShowReplace = 0x60030049;

// __CCommonDialog
constexpr plotik::DISPID CommonDialogEvent_InitDialog = 1;
constexpr plotik::DISPID CommonDialogEvent_Help = 2;
constexpr plotik::DISPID CommonDialogEvent_FileShareViolation = 3;
constexpr plotik::DISPID CommonDialogEvent_FileValidate = 4;
constexpr plotik::DISPID CommonDialogEvent_ColorValidate = 5;
constexpr plotik::DISPID CommonDialogEvent_FontApply = 6;
constexpr plotik::DISPID CommonDialogEvent_FolderBrowserValidateFailed = 7;
constexpr plotik::DISPID CommonDialogEvent_FindNext = 8;
constexpr plotik::DISPID CommonDialogEvent_Replace = 9;
constexpr plotik::DISPID CommonDialogEvent_ReplaceAll = 10;

}  // namespace dispid

// ---- ISubclass -------------------------------------------------------------------------
// The dual interface _ISubclass: the one road by which window and dialog
// messages reach an object. dwRefData tells the road: above 0 a subclassed
// owner window, 0 or below a dialog hook.

class ISubclass : public plotik::IDispatch {
 public:
  virtual plotik::HRESULT Message(int32_t hWnd, int32_t wMsg, int32_t wParam, int32_t lParam, int32_t dwRefData,
                                  int32_t* result) = 0;

 protected:
  ~ISubclass() = default;
};

}  // namespace plotikbase

// ---- exported entry points ---------------------------------------------------------------
// The four functions of a self-registering in-process server, and the type table.

extern "C" {
plotik::HRESULT DllGetClassObject(const plotik::GUID& clsid, const plotik::GUID& iid, void** out);
plotik::HRESULT DllCanUnloadNow();
plotik::HRESULT DllRegisterServer();
plotik::HRESULT DllUnregisterServer();
}

namespace plotikbase {
// The same functions as pointers, for a client that loads the library itself.
using DllGetClassObjectFn = plotik::HRESULT (*)(const plotik::GUID&, const plotik::GUID&, void**);
using DllCanUnloadNowFn = plotik::HRESULT (*)();
using DllRegisterServerFn = plotik::HRESULT (*)();
using DllUnregisterServerFn = plotik::HRESULT (*)();
}  // namespace plotikbase
