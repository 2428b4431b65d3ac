// PlotikBase for its clients: the identities of the type library, its classes
// and interfaces, the dispatch identifiers of every member and event, the
// enumerations and error numbers as named constants, the ISubclass interface
// and every function the library exports.
//
// This header brings the component runtime's client side along (plotik/com.h,
// plotik/dispatch.h, plotik/registry.h and the window seam plotik/window.h, in
// the same include folder): Variant, CreateObject, CallMethod, GetProperty,
// PutProperty, MakeEventSink, ConnectEvents, Error, win::SetBackend. A client
// links libPlotikRuntime.so, creates the classes by name
// ("PlotikBase.CScrollBars", "PlotikBase.CCommonDialog") or by identifier and
// calls them late-bound by member name or by these dispatch identifiers.
//
// Two more headers of the same folder, for what not every client needs:
// - "plotik_qt.h": the window seam on Qt (plotik::qt::QtBackend, whose Handle
//   gives the window handle of any widget, for CScrollBars.Create); link
//   libPlotikQt.so and Qt 6 Widgets;
// - "plotik/dialogs.h": the dialogs' records and the sessions a backend runs
//   them as (for a backend of the client's own, win::Backend).
#pragma once

#include <cstdint>

#include "plotik/com.h"
#include "plotik/dispatch.h"
#include "plotik/registry.h"
#include "plotik/window.h"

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

// ---- enumerations of the type library ----------------------------------------------------
// Named constants for what the properties, Flags and the events carry. The flag
// enumerations are bits to combine; each holds the platform's value of the same
// meaning.

// CScrollBars: its Style, Orientation and the bar (eBar) of its indexed
// properties and events.
enum EFSStyleConstants : int32_t {
    efsRegular = 0,
    efsEncarta = 1,
    efsFlat = 2,
};
enum EFSOrientationConstants : int32_t {
    efsoHorizontal = 0,
    efsoVertical = 1,
    efsoBoth = 2,
};
enum EFSScrollBarConstants : int32_t {
    efsHorizontal = 0,
    efsVertical = 1,
};

// CCommonDialog: the error numbers its dialogs raise (CdlCancel: the user
// cancelled while CancelError is True), then the printer settings, and the
// Flags of each dialog.
enum CdlErrorConstants : int32_t {
    CdlCancel = 32755,
    CdlBufferTooSmall = 20476,
    CdlInvalidFileName = 20477,
    CdlSubclassFailure = 20478,
    CdlMaxLessThanMin = 24573,
    CdlNoFonts = 24574,
    CdlPrinterNotFound = 28660,
    CdlCreateICFailure = 28661,
    CdlDndmMismatch = 28662,
    CdlNoDefaultPrn = 28663,
    CdlNoDevices = 28664,
    CdlInitFailure = 28665,
    CdlGetDevModeFail = 28666,
    CdlLoadDrvFailure = 28667,
    CdlRetDefFailure = 28668,
    CdlParseFailure = 28669,
    CdlHelp = 32751,
    CdlBufferLengthZero = 36848,
};
enum CdlPRORConstants : int32_t {
    CdlPRORPortrait = 1,
    CdlPRORLandscape = 2,
};
enum CdlPRPSConstants : int32_t {
    CdlPRPSLetter = 1,
    CdlPRPSLetterSmall = 2,
    CdlPRPSTabloid = 3,
    CdlPRPSLedger = 4,
    CdlPRPSLegal = 5,
    CdlPRPSStatement = 6,
    CdlPRPSExecutive = 7,
    CdlPRPSA3 = 8,
    CdlPRPSA4 = 9,
    CdlPRPSA4Small = 10,
    CdlPRPSA5 = 11,
    CdlPRPSB4 = 12,
    CdlPRPSB5 = 13,
    CdlPRPSFolio = 14,
    CdlPRPSQuarto = 15,
    CdlPRPS10x14 = 16,
    CdlPRPS11x17 = 17,
    CdlPRPSNote = 18,
    CdlPRPSEnv9 = 19,
    CdlPRPSEnv10 = 20,
    CdlPRPSEnv11 = 21,
    CdlPRPSEnv12 = 22,
    CdlPRPSEnv14 = 23,
    CdlPRPSCSheet = 24,
    CdlPRPSDSheet = 25,
    CdlPRPSESheet = 26,
    CdlPRPSEnvDL = 27,
    CdlPRPSEnvC5 = 28,
    CdlPRPSEnvC3 = 29,
    CdlPRPSEnvC4 = 30,
    CdlPRPSEnvC6 = 31,
    CdlPRPSEnvC65 = 32,
    CdlPRPSEnvB4 = 33,
    CdlPRPSEnvB5 = 34,
    CdlPRPSEnvB6 = 35,
    CdlPRPSEnvItaly = 36,
    CdlPRPSEnvMonarch = 37,
    CdlPRPSEnvPersonal = 38,
    CdlPRPSFanfoldUS = 39,
    CdlPRPSFanfoldStdGerman = 40,
    CdlPRPSFanfoldLglGerman = 41,
    CdlPRPSUser = 256,
};
enum CdlPRBNConstants : int32_t {
    CdlPRBNUpper = 1,
    CdlPRBNLower = 2,
    CdlPRBNMiddle = 3,
    CdlPRBNManual = 4,
    CdlPRBNEnvelope = 5,
    CdlPRBNEnvManual = 6,
    CdlPRBNAuto = 7,
    CdlPRBNTractor = 8,
    CdlPRBNSmallFmt = 9,
    CdlPRBNLargeFmt = 10,
    CdlPRBNLargeCapacity = 11,
    CdlPRBNCassette = 14,
};
enum CdlPRPQConstants : int32_t {
    CdlPRPQHigh = -4,
    CdlPRPQMedium = -3,
    CdlPRPQLow = -2,
    CdlPRPQDraft = -1,
};
enum CdlPRCMConstants : int32_t {
    CdlPRCMMonochrome = 1,
    CdlPRCMColor = 2,
};
enum CdlPRDPConstants : int32_t {
    CdlPRDPSimplex = 1,
    CdlPRDPHorizontal = 2,
    CdlPRDPVertical = 3,
};
enum CdlOFNConstants : int32_t {
    CdlOFNReadOnly = 0x1,
    CdlOFNOverwritePrompt = 0x2,
    CdlOFNHideReadOnly = 0x4,
    CdlOFNNoChangeDir = 0x8,
    CdlOFNHelpButton = 0x10,
    CdlOFNNoValidate = 0x100,
    CdlOFNAllowMultiSelect = 0x200,
    CdlOFNExtensionDifferent = 0x400,
    CdlOFNPathMustExist = 0x800,
    CdlOFNFileMustExist = 0x1000,
    CdlOFNCreatePrompt = 0x2000,
    CdlOFNShareAware = 0x4000,
    CdlOFNNoReadOnlyReturn = 0x8000,
    CdlOFNNoNetworkButton = 0x20000,
    CdlOFNExplorer = 0x80000,
    CdlOFNNoDereferenceLinks = 0x100000,
    CdlOFNDontAddToRecent = 0x2000000,
    CdlOFNForcesShowHidden = 0x10000000,
};
enum CdlOFNShareViResultConstants : int32_t {
    CdlOFNShareViResultWarn = 0,
    CdlOFNShareViResultNoWarn = 1,
    CdlOFNShareViResultFallThrough = 2,
};
enum CdlCCConstants : int32_t {
    CdlCCRGBInit = 0x1,
    CdlCCFullOpen = 0x2,
    CdlCCPreventFullOpen = 0x4,
    CdlCCHelpButton = 0x8,
    CdlCCSolidColor = 0x80,
    CdlCCAnyColor = 0x100,
};
enum CdlCFConstants : int32_t {
    CdlCFScreenFonts = 0x1,
    CdlCFPrinterFonts = 0x2,
    CdlCFHelpButton = 0x4,
    CdlCFEffects = 0x100,
    CdlCFApply = 0x200,
    CdlCFScriptsOnly = 0x400,
    CdlCFNoVectorFonts = 0x800,
    CdlCFLimitSize = 0x2000,
    CdlCFFixedPitchOnly = 0x4000,
    CdlCFForceFontExist = 0x10000,
    CdlCFScalableOnly = 0x20000,
    CdlCFTTOnly = 0x40000,
    CdlCFNoFaceSel = 0x80000,
    CdlCFNoStyleSel = 0x100000,
    CdlCFNoSizeSel = 0x200000,
    CdlCFSelectScript = 0x400000,
    CdlCFNoScriptSel = 0x800000,
    CdlCFNoVertFonts = 0x1000000,
};
enum CdlPDConstants : int32_t {
    CdlPDAllPages = 0,
    CdlPDSelection = 0x1,
    CdlPDPageNums = 0x2,
    CdlPDNoSelection = 0x4,
    CdlPDNoPageNums = 0x8,
    CdlPDCollate = 0x10,
    CdlPDPrintToFile = 0x20,
    CdlPDPrintSetup = 0x40,
    CdlPDNoWarning = 0x80,
    CdlPDReturnDC = 0x100,
    CdlPDReturnIC = 0x200,
    CdlPDReturnDefault = 0x400,
    CdlPDHelpButton = 0x800,
    CdlPDUseDevModeCopies = 0x40000,
    CdlPDUseDevModeCopiesAndCollate = 0x40000,
    CdlPDDisablePrintToFile = 0x80000,
    CdlPDCurrentPage = 0x400000,
    CdlPDHidePrintToFile = 0x100000,
    CdlPDNoNetworkButton = 0x200000,
    CdlPDNoCurrentPage = 0x800000,
};
enum CdlPDResultConstants : int32_t {
    CdlPDResultCancel = 0,
    CdlPDResultPrint = 1,
    CdlPDResultApply = 2,
};
enum CdlHelpConstants : int32_t {
    CdlHelpContext = 1,
    CdlHelpQuit = 2,
    CdlHelpIndex = 3,
    CdlHelpContents = 3,
    CdlHelpHelpOnHelp = 4,
    CdlHelpSetIndex = 5,
    CdlHelpSetContents = 5,
    CdlHelpContextPopup = 8,
    CdlHelpForceFile = 9,
    CdlHelpKey = 0x101,
    CdlHelpCommandHelp = 0x102,
    CdlHelpPartialKey = 0x105,
};
enum CdlPSDConstants : int32_t {
    CdlPSDDefaultMinMargins = 0,
    CdlPSDMinMargins = 0x1,
    CdlPSDMargins = 0x2,
    CdlPSDInThousandthsOfInches = 0x4,
    CdlPSDInHundredthsOfMillimeters = 0x8,
    CdlPSDDisableMargins = 0x10,
    CdlPSDDisablePrinter = 0x20,
    CdlPSDNoWarning = 0x80,
    CdlPSDDisableOrientation = 0x100,
    CdlPSDDisablePaper = 0x200,
    CdlPSDReturnDefault = 0x400,
    CdlPSDHelpButton = 0x800,
    CdlPSDDisablePagePainting = 0x80000,
    CdlPSDNoNetworkButton = 0x200000,
};
enum CdlBIFConstants : int32_t {
    CdlBIFReturnOnlyFSDirs = 0x1,
    CdlBIFDontGoBelowDomain = 0x2,
    CdlBIFStatusText = 0x4,
    CdlBIFReturnFSAncestors = 0x8,
    CdlBIFEditBox = 0x10,
    CdlBIFValidate = 0x20,
    CdlBIFNewDialogStyle = 0x40,
    CdlBIFBrowseIncludeURLs = 0x80,
    CdlBIFUseNewUI = 0x50,
    CdlBIFUAHint = 0x100,
    CdlBIFNoNewFolderButton = 0x200,
    CdlBIFNoTranslateTargets = 0x400,
    CdlBIFBrowseForComputer = 0x1000,
    CdlBIFBrowseForPrinter = 0x2000,
    CdlBIFBrowseIncludeFiles = 0x4000,
    CdlBIFShareable = 0x8000,
    CdlBIFBrowseFileJunctions = 0x10000,
};
enum CdlFRConstants : int32_t {
    CdlFRDown = 0x1,
    CdlFRWholeWord = 0x2,
    CdlFRMatchCase = 0x4,
    CdlFRFindNext = 0x8,
    CdlFRReplace = 0x10,
    CdlFRReplaceAll = 0x20,
    CdlFRHelpButton = 0x80,
    CdlFRNoUpDown = 0x400,
    CdlFRNoMatchCase = 0x800,
    CdlFRNoWholeWord = 0x1000,
    CdlFRHideUpDown = 0x4000,
    CdlFRHideMatchCase = 0x8000,
    CdlFRHideWholeWord = 0x10000,
};

// ---- other error numbers ---------------------------------------------------------------------
// Run-time errors the classes raise besides CdlErrorConstants. A failing call
// raises plotik::Error (CallMethod, GetProperty, PutProperty) whose number is
// one of these; a raw result code turns into the number with
// plotik::HresultToErrorNumber.
namespace errors {
constexpr int32_t InvalidProcedureCall = 5;            // CustomColors: an array of two or more dimensions
constexpr int32_t Overflow = 6;                        // arithmetic out of the Long range
constexpr int32_t SubscriptOutOfRange = 9;             // CScrollBars: Min, Max or Value of a bar other than 0 or 1
constexpr int32_t ObjectNotSet = 91;                   // CustomColors: an array without storage; no outside constructor
constexpr int32_t InvalidPropertyValue = 380;          // a put outside the accepted values
constexpr int32_t PropertyReadOnly = 383;              // a put of hDC, FileTitle or FileOffset
constexpr int32_t PropertyWriteOnly = 394;             // a get of Action
constexpr int32_t CannotCreateObject = 429;            // CreateObject of a class that is not registered
constexpr int32_t LoaderFailed = int32_t(0x80040000);  // an outside library could not be loaded
}  // namespace errors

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

// ---- the library's other exported functions ------------------------------------------------
// The run-time object loader, the small routines, the subclass layer, the
// dialogs' hook procedures and the modeless-dialog list. A client that links
// libPlotikBase.so calls them by these names; one that loads the library itself
// finds each with dlsym, as a pointer of type decltype(&Name). Those answering a
// result code set the thread's error info on failure (number and description,
// as plotik::Error carries them). Windows, objects and addresses are the
// 32-bit numbers of the window seam.

namespace plotik {
struct TypeLibrary;  // plotik/typelib.h
}
namespace plotik::win {
class IPrintDialogCallback;  // plotik/dialogs.h
}

extern "C" {
// The version entry of that name ("FileVersion", "ProductName" ...); null when there is none.
const char* PlotikVersionInfo(const char* name);
// The library's type table (plotik/typelib.h).
const plotik::TypeLibrary* PlotikGetTypeLibrary();

// The run-time object loader, state once per thread. InIDE: whether the library
// runs inside a development environment (a built library never does).
// AppBasePath and SystemFolderPath give the folders the loader uses, ending in
// "/" (a new string, which the caller frees).
plotik::VARIANT_BOOL InIDE();
plotik::HRESULT AppBasePath(plotik::BSTR* out);
plotik::HRESULT SystemFolderPath(plotik::BSTR* out);
// An object of the class of the library at dllPath, created through the System
// folder's DirectCOM.dll without the registry.
plotik::HRESULT GetInstanceFromDll(plotik::BSTR dllPath, plotik::BSTR className, plotik::VARIANT_BOOL flag,
                                   plotik::IDispatch** out);
// The outside factory of the System folder's object library, and its constructor
// object (the first call on a thread loads the outside libraries).
plotik::HRESULT GetFactory(plotik::IDispatch** out);
plotik::HRESULT GetConstructor(plotik::IDispatch** out);

// Small routines.
int16_t LoWordSigned(int32_t value);
int16_t HiWordSigned(int32_t value);
plotik::HRESULT UnsignedToInteger(int32_t value, int16_t* out);  // error 6 outside 0 to 65535
int32_t IntegerToUnsigned(int16_t value);
int32_t PtrAdd(int32_t address, int32_t offset);  // wraps as unsigned addresses do
// The live object a number stands for, with a reference for the caller; error 91
// when none lives there.
plotik::HRESULT PtrToObject(int32_t pointer, plotik::IUnknown** out);
int32_t ProcedureAddress(int32_t address);
int32_t ScreenDpiY();  // vertical pixels per logical inch of the screen
// A colour as an RGB value: a system colour (high bit set) becomes its current
// value, an RGB value stays; -1 for a value that is no colour.
int32_t WinColor(int32_t colour, int32_t palette);
// The window a dialog is owned by: the active window, or the active child of
// its MDI client; 0 for none.
int32_t GetOwnerWindow();
// The attributes of a file or folder; error 53 when there is none.
plotik::HRESULT GetAttributesLongPath(plotik::BSTR path, int32_t* out);

// The subclass layer: an object's ISubclass.Message hears a window's messages
// (key: empty for "ComCtls"), and passes them on with ComCtlsDefaultProc.
plotik::VARIANT_BOOL ComCtlsSetSubclass(int32_t hwnd, plotikbase::ISubclass* object, int32_t refData, plotik::BSTR key);
void ComCtlsRemoveSubclass(int32_t hwnd, plotikbase::ISubclass* object, plotik::BSTR key);
int32_t ComCtlsDefaultProc(int32_t hwnd, int32_t msg, int32_t wParam, int32_t lParam);

// The dialogs' hook procedures: each hands a dialog's messages to the ISubclass
// object that the dialog record's custom data names.
int32_t CdlOFN1CallbackProc(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlOFN1CallbackProcOldStyle(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlOFN2CallbackProc(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlOFN2CallbackProcOldStyle(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlCCCallbackProc(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlCFCallbackProc(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlPDCallbackProc(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlPSDCallbackProc(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlFindCallbackProc(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlReplaceCallbackProc(int32_t hDlg, int32_t msg, int32_t wParam, int32_t lParam);
int32_t CdlBFFCallbackProc(int32_t hwnd, int32_t msg, int32_t lParam, int32_t data);
// A new callback object of the extended print dialog for the object (no reference
// counted yet), null when there is no memory.
plotik::win::IPrintDialogCallback* CreatePrintDialogCallback(plotikbase::ISubclass* object);

// The calling thread's modeless dialogs, which get keyboard navigation while
// registered (a handle counts once). ModelessDialogList writes up to room
// handles, in the order registered, and answers how many there are.
void AddModelessDialog(int32_t hDlg);
void RemoveModelessDialog(int32_t hDlg);
int32_t ModelessDialogList(int32_t* out, int32_t room);
}
