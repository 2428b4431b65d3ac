// The PlotikBase type table: library, classes, interfaces with their members and
// dispatch identifiers, events and enumerations.
#include "plotikbase.h"

namespace plotikbase {

namespace {

using K = MemberKind;

// Prop adds one property as up to two members that share a dispatch id. The Get entry returns t
// and takes no parameters; the Put entry returns VT_EMPTY and takes a single parameter named
// putName of type t. For example, Prop(ms, "Tag", id, VT_BSTR, help) adds Tag Get returning
// VT_BSTR and Tag Put(Value As VT_BSTR). put=false makes the property read-only and get=false
// makes it write-only.
void Prop(std::vector<MemberInfo>& ms, const std::string& name, DISPID id, VARTYPE t, const std::string& help,
          bool get = true, bool put = true, const char* putName = "Value") {
    if (get) ms.push_back({name, id, K::Get, t, {}, help});
    // The value being set arrives as the only parameter, so the Put entry returns nothing. The
    // help text is the same on both entries.
    if (put) ms.push_back({name, id, K::Put, VT_EMPTY, {{putName, t}}, help});
}

// Builds the dual _CCommonDialog interface in three steps. First the property table, whose
// dispatch ids count down by position. Then Action at id 0. Last the Show methods, each with its
// own fixed id.
InterfaceInfo CommonDialogInterface() {
    // The interface is version 1.0 and its members are filled in below. The final empty list
    // declares no further interface id, unlike _CScrollBars, which lists an earlier one.
    InterfaceInfo i{"_CCommonDialog", IID__CCommonDialog, 1, 0, kDual | kHidden | kNonExtensible, {}, {}};
    auto& ms = i.members;
    // One row of the property table. The row's position, not any field, decides its dispatch id.
    struct P {
        const char* name;
        VARTYPE type;
        const char* help;
    };
    // The order of these rows is part of the interface. Inserting, removing or moving a row
    // renumbers every row after it, so clients bound to the old ids would reach a different
    // property.
    const P props[] = {
        {"Object", VT_DISPATCH, "Returns the object itself."},
        {"CancelError", VT_BOOL, "Returns/sets whether a cancelled dialog raises an error."},
        {"HookEvents", VT_BOOL, "Returns/sets whether the dialogs raise events while they are open."},
        {"Tag", VT_BSTR, "Stores any extra data needed for your program."},
        {"hDC", VT_I4, "Returns the device context of the last print dialog."},
        {"Flags", VT_I4, "Returns/sets the options for a dialog box."},
        {"DialogTitle", VT_BSTR, "Returns/sets the title of the open, save and folder browser dialogs."},
        {"MaxFileSize", VT_I4, "Returns/sets the maximum size of the file name in characters."},
        {"FileName", VT_BSTR, "Returns/sets the path and file name of a selected file."},
        {"FileTitle", VT_BSTR, "Returns the name, without the path, of the file to open or save."},
        {"FileOffset", VT_I2, "Returns the zero-based offset of the file name within the path."},
        {"Filter", VT_BSTR, "Returns/sets the filters that are displayed in the type list box."},
        {"FilterIndex", VT_I4, "Returns/sets the default filter."},
        {"InitDir", VT_BSTR, "Returns/sets the initial file directory."},
        {"DefaultExt", VT_BSTR, "Returns/sets the default file name extension."},
        {"Color", VT_I4, "Returns/sets the selected color."},
        {"CustomColors", VT_VARIANT, "Returns/sets the sixteen custom colors."},
        {"fontName", VT_BSTR, "Returns/sets the name of the selected font."},
        {"FontSize", VT_R4, "Returns/sets the size of the selected font."},
        {"FontBold", VT_BOOL, "Returns/sets whether the selected font is bold."},
        {"FontItalic", VT_BOOL, "Returns/sets whether the selected font is italic."},
        {"FontStrikethru", VT_BOOL, "Returns/sets whether the selected font is struck through."},
        {"FontUnderline", VT_BOOL, "Returns/sets whether the selected font is underlined."},
        {"FontCharset", VT_I2, "Returns/sets the character set of the selected font."},
        {"FontWeight", VT_I2, "Returns/sets the weight of the selected font."},
        {"Min", VT_I4, "Returns/sets the smallest font size or the lowest page."},
        {"Max", VT_I4, "Returns/sets the largest font size or the highest page."},
        {"FromPage", VT_I4, "Returns/sets the first page to print."},
        {"ToPage", VT_I4, "Returns/sets the last page to print."},
        {"Orientation", VT_I4, "Returns/sets the page orientation."},
        {"PaperSize", VT_I4, "Returns/sets the paper size."},
        {"Copies", VT_I2, "Returns/sets the number of copies to print."},
        {"PaperBin", VT_I4, "Returns/sets the paper source."},
        {"PrintQuality", VT_I4, "Returns/sets the print quality."},
        {"ColorMode", VT_I4, "Returns/sets whether a color printer prints in color or monochrome."},
        {"Duplex", VT_I4, "Returns/sets duplex printing."},
        {"PrinterDefault", VT_BOOL, "Returns/sets whether a chosen printer becomes the default printer."},
        {"PrinterDefaultInit", VT_BOOL, "Returns/sets whether the printer dialogs start from the default printer."},
        {"PrinterDriver", VT_BSTR, "Returns/sets the driver name of the printer."},
        {"PrinterName", VT_BSTR, "Returns/sets the device name of the printer."},
        {"PrinterPort", VT_BSTR, "Returns/sets the port name of the printer."},
        {"HelpFile", VT_BSTR, "Returns/sets the help file."},
        {"HelpCommand", VT_I4, "Returns/sets the type of online help requested."},
        {"HelpContext", VT_I4, "Returns/sets the context number of the help topic."},
        {"HelpKey", VT_BSTR, "Returns/sets the keyword of the help topic."},
        {"PageLeftMargin", VT_I4, "Returns/sets the left page margin."},
        {"PageTopMargin", VT_I4, "Returns/sets the top page margin."},
        {"PageRightMargin", VT_I4, "Returns/sets the right page margin."},
        {"PageBottomMargin", VT_I4, "Returns/sets the bottom page margin."},
        {"PageLeftMinMargin", VT_I4, "Returns/sets the minimum left page margin."},
        {"PageTopMinMargin", VT_I4, "Returns/sets the minimum top page margin."},
        {"PageRightMinMargin", VT_I4, "Returns/sets the minimum right page margin."},
        {"PageBottomMinMargin", VT_I4, "Returns/sets the minimum bottom page margin."},
        {"RootFolder", VT_VARIANT, "Returns/sets the root folder of the folder browser."},
        {"FindWhat", VT_BSTR, "Returns/sets the text to search for."},
        {"ReplaceWith", VT_BSTR, "Returns/sets the replacement text."},
    };
    // There are 56 rows, so the ids run down from here. Object gets 0x68030037, CancelError
    // 0x68030036, and ReplaceWith gets 0x68030037 − 55 = 0x68030000.
    DISPID id = 0x68030037;
    for (const P& p : props) {
        // Every row gets both a Get and a Put except Object, which is read-only. The test compares
        // names, so renaming that row would give it a setter.
        Prop(ms, p.name, id, p.type, p.help, true, std::string(p.name) != "Object");
        // The id is decremented after use, so the first row takes the start value itself.
        --id;
    }
    // Action is a read/write Integer at dispatch id 0, which automation treats as the default
    // value member. Its Put parameter has the default name Value.
    Prop(ms, "Action", 0, VT_I2, "Sets the type of dialog box to be displayed.");
    // Method rows carry explicit ids because the method ids are not contiguous. For example,
    // 0x6003003C and 0x60030043 to 0x60030046 do not appear in the table.
    struct M {
        const char* name;
        DISPID id;
        VARTYPE result;
        const char* help;
    };
    // ShowPrinterEx, ShowFind and ShowReplace return a Long, ShowHelp returns nothing, and every
    // other Show method returns a Boolean.
    const M methods[] = {
        {"ShowOpen", 0x6003003A, VT_BOOL, "Displays the open dialog box."},
        {"ShowSave", 0x6003003B, VT_BOOL, "Displays the save dialog box."},
        {"ShowColor", 0x6003003D, VT_BOOL, "Displays the color dialog box."},
        {"ShowFont", 0x6003003E, VT_BOOL, "Displays the font dialog box."},
        {"ShowPrinter", 0x6003003F, VT_BOOL, "Displays the printer dialog box."},
        {"ShowPrinterEx", 0x60030040, VT_I4, "Displays the extended printer dialog box."},
        {"ShowHelp", 0x60030041, VT_EMPTY, "Runs windows help and displays the help file you specify."},
        {"ShowPageSetup", 0x60030042, VT_BOOL, "Displays the page setup dialog box."},
        {"ShowFolderBrowser", 0x60030047, VT_BOOL, "Displays the folder browser dialog box."},
        {"ShowFind", 0x60030048, VT_I4, "Displays the find dialog box."},
        {"ShowReplace", 0x60030049, VT_I4, "Displays the replace dialog box."},
    };
    // The methods are declared without parameters; each entry only copies the row's name, id,
    // result type and help.
    for (const M& m : methods) ms.push_back({m.name, m.id, K::Method, m.result, {}, m.help});
    return i;
}

// Builds the event dispinterface __CCommonDialog. It is dispatch-only rather than dual, and its
// events take ids 1 to 10 in listing order.
InterfaceInfo CommonDialogEvents() {
    InterfaceInfo i{"__CCommonDialog", DIID___CCommonDialog, 1, 0, kDispatchOnly | kHidden | kNonExtensible, {}, {}};
    // This shared parameter closes the parameter list of the first seven events. FindNext, Replace
    // and ReplaceAll declare no parameters.
    const ParamInfo hDlg{"hDlg", VT_I4};
    // Only Handled, Result, Cancel and ColorValidate's RGBColor carry the extra true field.
    // FontApply's RGBColor and every other parameter leave it unset.
    i.members = {
        {"InitDialog",
         1,
         K::Method,
         VT_EMPTY,
         {{"Action", VT_I2}, hDlg},
         "Occurs when a dialog box has finished initializing."},
        {"Help",
         2,
         K::Method,
         VT_EMPTY,
         {{"Handled", VT_BOOL, true}, {"Action", VT_I2}, hDlg},
         "Occurs when the user clicks the help button in a dialog box."},
        {"FileShareViolation",
         3,
         K::Method,
         VT_EMPTY,
         {{"FileName", VT_BSTR}, {"Result", VT_I4, true}, hDlg},
         "Occurs when the user clicked the OK button and a network sharing violation occurs for the selected "
         "file in a open or save dialog box."},
        {"FileValidate",
         4,
         K::Method,
         VT_EMPTY,
         {{"FileName", VT_BSTR}, {"FileTitle", VT_BSTR}, {"FileOffset", VT_I2}, {"Cancel", VT_BOOL, true}, hDlg},
         "Occurs when the user clicked the OK button in a open or save dialog box."},
        {"ColorValidate",
         5,
         K::Method,
         VT_EMPTY,
         {{"RGBColor", VT_I4, true}, {"Cancel", VT_BOOL, true}, hDlg},
         "Occurs when the user clicked the OK button in a color dialog box."},
        {"FontApply",
         6,
         K::Method,
         VT_EMPTY,
         {{"Flags", VT_I4},
          {"fontName", VT_BSTR},
          {"FontSize", VT_R4},
          {"FontBold", VT_BOOL},
          {"FontItalic", VT_BOOL},
          {"FontStrikethru", VT_BOOL},
          {"FontUnderline", VT_BOOL},
          {"FontCharset", VT_I2},
          {"RGBColor", VT_I4},
          hDlg},
         "Occurs when the user clicked the apply button in a font dialog box."},
        {"FolderBrowserValidateFailed",
         7,
         K::Method,
         VT_EMPTY,
         {{"Text", VT_BSTR}, {"Cancel", VT_BOOL, true}, hDlg},
         "Occurs when the user typed an invalid name into the edit box in a folder browser dialog box."},
        {"FindNext",
         8,
         K::Method,
         VT_EMPTY,
         {},
         "Occurs when the user clicked the find next button in a find or replace dialog box."},
        {"Replace",
         9,
         K::Method,
         VT_EMPTY,
         {},
         "Occurs when the user clicked the replace button in a replace dialog box."},
        {"ReplaceAll",
         10,
         K::Method,
         VT_EMPTY,
         {},
         "Occurs when the user clicked the replace all button in a replace dialog box."},
    };
    return i;
}

// Builds the dual _CScrollBars interface, version 1.1. It declares IID__CScrollBars_Earlier in its
// list of further ids. Its property ids run from 0x68030009 (Style) down to 0x68030000
// (CanBeFlat), and Create sits apart at 0x6003000E.
InterfaceInfo ScrollBarsInterface() {
    InterfaceInfo i{
        "_CScrollBars", IID__CScrollBars, 1, 1, kDual | kHidden | kNonExtensible, {}, {IID__CScrollBars_Earlier}};
    // Indexed properties take eBar first. For example, Visible Get takes (eBar), and Visible Put
    // takes (eBar, bState). Style, Orientation and CanBeFlat take no bar.
    const ParamInfo bar{"eBar", VT_I4};
    // A property's Get and Put share a name and dispatch id, but the table does not keep them
    // together. The Put entries of Min, Max and Value come after LargeChange. CanBeFlat has only a
    // Get, so it is read-only.
    i.members = {
        {"Style", 0x68030009, K::Get, VT_I4, {}, "Returns/sets the flat scroll bar style."},
        {"Style", 0x68030009, K::Put, VT_EMPTY, {{"eStyle", VT_I4}}, "Returns/sets the flat scroll bar style."},
        {"Visible", 0x68030008, K::Get, VT_BOOL, {bar}, "Returns/sets whether a scroll bar is visible."},
        {"Visible",
         0x68030008,
         K::Put,
         VT_EMPTY,
         {bar, {"bState", VT_BOOL}},
         "Returns/sets whether a scroll bar is visible."},
        {"Orientation", 0x68030007, K::Get, VT_I4, {}, "Returns/sets which scroll bars the window shows."},
        {"Orientation",
         0x68030007,
         K::Put,
         VT_EMPTY,
         {{"eOrientation", VT_I4}},
         "Returns/sets which scroll bars the window shows."},
        {"SmallChange", 0x68030006, K::Get, VT_I4, {bar}, "Returns/sets the line step of a scroll bar."},
        {"SmallChange",
         0x68030006,
         K::Put,
         VT_EMPTY,
         {bar, {"lSmallChange", VT_I4}},
         "Returns/sets the line step of a scroll bar."},
        {"Enabled", 0x68030005, K::Get, VT_BOOL, {bar}, "Returns/sets whether a scroll bar is enabled."},
        {"Enabled",
         0x68030005,
         K::Put,
         VT_EMPTY,
         {bar, {"bEnabled", VT_BOOL}},
         "Returns/sets whether a scroll bar is enabled."},
        {"Min", 0x68030004, K::Get, VT_I4, {bar}, "Returns/sets the smallest position of a scroll bar."},
        {"Max", 0x68030003, K::Get, VT_I4, {bar}, "Returns/sets the largest position of a scroll bar."},
        {"Value", 0x68030002, K::Get, VT_I4, {bar}, "Returns/sets the position of a scroll bar."},
        {"LargeChange", 0x68030001, K::Get, VT_I4, {bar}, "Returns/sets the page of a scroll bar."},
        {"LargeChange",
         0x68030001,
         K::Put,
         VT_EMPTY,
         {bar, {"iLargeChange", VT_I4}},
         "Returns/sets the page of a scroll bar."},
        {"Min",
         0x68030004,
         K::Put,
         VT_EMPTY,
         {bar, {"iMin", VT_I4}},
         "Returns/sets the smallest position of a scroll bar."},
        {"Max",
         0x68030003,
         K::Put,
         VT_EMPTY,
         {bar, {"iMax", VT_I4}},
         "Returns/sets the largest position of a scroll bar."},
        {"Value", 0x68030002, K::Put, VT_EMPTY, {bar, {"iValue", VT_I4}}, "Returns/sets the position of a scroll bar."},
        {"CanBeFlat", 0x68030000, K::Get, VT_BOOL, {}, "Returns whether the window can show flat scroll bars."},
        {"Create", 0x6003000E, K::Method, VT_EMPTY, {{"hWndA", VT_I4}}, "Attaches the object to a window."},
    };
    return i;
}

// Builds the event dispinterface __CScrollBars, version 1.1, which lists
// DIID___CScrollBars_Earlier as a further id.
InterfaceInfo ScrollBarsEvents() {
    InterfaceInfo i{"__CScrollBars",
                    DIID___CScrollBars,
                    1,
                    1,
                    kDispatchOnly | kHidden | kNonExtensible,
                    {},
                    {DIID___CScrollBars_Earlier}};
    // Here eBar carries the extra true field, unlike the interface's bar parameter, which leaves
    // it unset.
    const ParamInfo bar{"eBar", VT_I4, true};
    // Ids are given explicitly and do not follow the listing order. Scrolled, with id 5, comes
    // before Change (3) and MouseWheel (4). Scroll keeps id 2 even though its help text says it is
    // never raised.
    i.members = {
        {"ScrollClick",
         1,
         K::Method,
         VT_EMPTY,
         {bar, {"eButton", VT_I4, true}},
         "Occurs when a mouse button goes down or up on a scroll bar."},
        {"Scroll", 2, K::Method, VT_EMPTY, {bar}, "Declared for clients; never raised."},
        {"Scrolled", 5, K::Method, VT_EMPTY, {bar}, "Occurs after a completed scroll action."},
        {"Change", 3, K::Method, VT_EMPTY, {bar}, "Occurs when the position of a scroll bar changed."},
        {"MouseWheel", 4, K::Method, VT_EMPTY, {bar, {"lAmount", VT_I4, true}}, "Occurs when the mouse wheel turns."},
    };
    return i;
}

// Builds _ISubclass with its single Message method returning a Long. The window and dialog hooks
// reach an object through QueryInterface(IID__ISubclass) and call Message with window, message,
// wParam, lParam and reference data. The Long result becomes the window procedure's answer.
InterfaceInfo SubclassInterface() {
    InterfaceInfo i{"_ISubclass", IID__ISubclass, 1, 0, kDual | kHidden | kNonExtensible, {}, {}};
    // All five parameters are declared Long. This matches the int32_t message number and reference
    // data that the hooks pass.
    i.members = {{"Message",
                  DISPID_ISubclass_Message,
                  K::Method,
                  VT_I4,
                  {{"hWnd", VT_I4}, {"wMsg", VT_I4}, {"wParam", VT_I4}, {"lParam", VT_I4}, {"dwRefData", VT_I4}},
                  "Interface function to forward window messages."}};
    return i;
}

// One table of the enumerations and their values: long, not complex.
// NOLINTNEXTLINE(readability-function-size)
std::vector<EnumInfo> Enumerations() {
    // CdlPRPSConstants starts empty and the loop below fills it. Some enumerations give two names
    // one value: CdlPDUseDevModeCopies and CdlPDUseDevModeCopiesAndCollate are both 0x40000,
    // CdlHelpIndex and CdlHelpContents are both 3, and CdlHelpSetIndex and CdlHelpSetContents are
    // both 5. CdlBIFUseNewUI is 0x50, which is CdlBIFNewDialogStyle 0x40 plus CdlBIFEditBox 0x10.
    // The print-quality values are negative.
    std::vector<EnumInfo> e = {
        {"EFSStyleConstants",
         MakeGuid("907CE3B7-7F6D-4DB0-B54C-9EDBEE890FED"),
         {{"efsRegular", 0}, {"efsEncarta", 1}, {"efsFlat", 2}}},
        {"EFSOrientationConstants",
         MakeGuid("143CAE02-EA58-4240-9CFB-3283C55380D5"),
         {{"efsoHorizontal", 0}, {"efsoVertical", 1}, {"efsoBoth", 2}}},
        {"EFSScrollBarConstants",
         MakeGuid("D8C90933-29AD-49CE-86E3-FD9B956407CF"),
         {{"efsHorizontal", 0}, {"efsVertical", 1}}},
        {"CdlErrorConstants",
         MakeGuid("90D1D26D-11B0-41DF-84DA-DF10B707A100"),
         {{"CdlCancel", 32755},
          {"CdlBufferTooSmall", 20476},
          {"CdlInvalidFileName", 20477},
          {"CdlSubclassFailure", 20478},
          {"CdlMaxLessThanMin", 24573},
          {"CdlNoFonts", 24574},
          {"CdlPrinterNotFound", 28660},
          {"CdlCreateICFailure", 28661},
          {"CdlDndmMismatch", 28662},
          {"CdlNoDefaultPrn", 28663},
          {"CdlNoDevices", 28664},
          {"CdlInitFailure", 28665},
          {"CdlGetDevModeFail", 28666},
          {"CdlLoadDrvFailure", 28667},
          {"CdlRetDefFailure", 28668},
          {"CdlParseFailure", 28669},
          {"CdlHelp", 32751},
          {"CdlBufferLengthZero", 36848}}},
        {"CdlPRORConstants",
         MakeGuid("8826A9DF-5964-482C-9077-86B56C101037"),
         {{"CdlPRORPortrait", 1}, {"CdlPRORLandscape", 2}}},
        {"CdlPRPSConstants", MakeGuid("84E27C6D-7FF8-4947-BBD0-4E0A2790E602"), {}},
        {"CdlPRBNConstants",
         MakeGuid("808B769E-1498-444F-B1FE-4C467B11E5D4"),
         {{"CdlPRBNUpper", 1},
          {"CdlPRBNLower", 2},
          {"CdlPRBNMiddle", 3},
          {"CdlPRBNManual", 4},
          {"CdlPRBNEnvelope", 5},
          {"CdlPRBNEnvManual", 6},
          {"CdlPRBNAuto", 7},
          {"CdlPRBNTractor", 8},
          {"CdlPRBNSmallFmt", 9},
          {"CdlPRBNLargeFmt", 10},
          {"CdlPRBNLargeCapacity", 11},
          {"CdlPRBNCassette", 14}}},
        {"CdlPRPQConstants",
         MakeGuid("730DFF83-BB66-408A-A459-3114B77DC642"),
         {{"CdlPRPQHigh", -4}, {"CdlPRPQMedium", -3}, {"CdlPRPQLow", -2}, {"CdlPRPQDraft", -1}}},
        {"CdlPRCMConstants",
         MakeGuid("6ACEEABB-2864-440D-AC00-84E2D5F74E8F"),
         {{"CdlPRCMMonochrome", 1}, {"CdlPRCMColor", 2}}},
        {"CdlPRDPConstants",
         MakeGuid("D6FAA2FC-763A-44DF-9AC5-1412323E05CF"),
         {{"CdlPRDPSimplex", 1}, {"CdlPRDPHorizontal", 2}, {"CdlPRDPVertical", 3}}},
        {"CdlOFNConstants",
         MakeGuid("2A6743F2-D762-49D8-99F3-DCCCA499DFC9"),
         {{"CdlOFNReadOnly", 0x1},
          {"CdlOFNOverwritePrompt", 0x2},
          {"CdlOFNHideReadOnly", 0x4},
          {"CdlOFNNoChangeDir", 0x8},
          {"CdlOFNHelpButton", 0x10},
          {"CdlOFNNoValidate", 0x100},
          {"CdlOFNAllowMultiSelect", 0x200},
          {"CdlOFNExtensionDifferent", 0x400},
          {"CdlOFNPathMustExist", 0x800},
          {"CdlOFNFileMustExist", 0x1000},
          {"CdlOFNCreatePrompt", 0x2000},
          {"CdlOFNShareAware", 0x4000},
          {"CdlOFNNoReadOnlyReturn", 0x8000},
          {"CdlOFNNoNetworkButton", 0x20000},
          {"CdlOFNExplorer", 0x80000},
          {"CdlOFNNoDereferenceLinks", 0x100000},
          {"CdlOFNDontAddToRecent", 0x2000000},
          {"CdlOFNForcesShowHidden", 0x10000000}}},
        {"CdlOFNShareViResultConstants",
         MakeGuid("0234CC70-2A00-421F-979A-03ED1F6FEDD1"),
         {{"CdlOFNShareViResultWarn", 0}, {"CdlOFNShareViResultNoWarn", 1}, {"CdlOFNShareViResultFallThrough", 2}}},
        {"CdlCCConstants",
         MakeGuid("E4320BDE-F0B2-4562-A184-CEB9E22C1CE0"),
         {{"CdlCCRGBInit", 0x1},
          {"CdlCCFullOpen", 0x2},
          {"CdlCCPreventFullOpen", 0x4},
          {"CdlCCHelpButton", 0x8},
          {"CdlCCSolidColor", 0x80},
          {"CdlCCAnyColor", 0x100}}},
        {"CdlCFConstants",
         MakeGuid("23F892A9-0E5A-42E0-BC65-AC4FE12E9EF9"),
         {{"CdlCFScreenFonts", 0x1},
          {"CdlCFPrinterFonts", 0x2},
          {"CdlCFHelpButton", 0x4},
          {"CdlCFEffects", 0x100},
          {"CdlCFApply", 0x200},
          {"CdlCFScriptsOnly", 0x400},
          {"CdlCFNoVectorFonts", 0x800},
          {"CdlCFLimitSize", 0x2000},
          {"CdlCFFixedPitchOnly", 0x4000},
          {"CdlCFForceFontExist", 0x10000},
          {"CdlCFScalableOnly", 0x20000},
          {"CdlCFTTOnly", 0x40000},
          {"CdlCFNoFaceSel", 0x80000},
          {"CdlCFNoStyleSel", 0x100000},
          {"CdlCFNoSizeSel", 0x200000},
          {"CdlCFSelectScript", 0x400000},
          {"CdlCFNoScriptSel", 0x800000},
          {"CdlCFNoVertFonts", 0x1000000}}},
        {"CdlPDConstants",
         MakeGuid("D5FFB3EB-D710-4CA6-9575-59EF0F5BC8A5"),
         {{"CdlPDAllPages", 0},
          {"CdlPDSelection", 0x1},
          {"CdlPDPageNums", 0x2},
          {"CdlPDNoSelection", 0x4},
          {"CdlPDNoPageNums", 0x8},
          {"CdlPDCollate", 0x10},
          {"CdlPDPrintToFile", 0x20},
          {"CdlPDPrintSetup", 0x40},
          {"CdlPDNoWarning", 0x80},
          {"CdlPDReturnDC", 0x100},
          {"CdlPDReturnIC", 0x200},
          {"CdlPDReturnDefault", 0x400},
          {"CdlPDHelpButton", 0x800},
          {"CdlPDUseDevModeCopies", 0x40000},
          {"CdlPDUseDevModeCopiesAndCollate", 0x40000},
          {"CdlPDDisablePrintToFile", 0x80000},
          {"CdlPDCurrentPage", 0x400000},
          {"CdlPDHidePrintToFile", 0x100000},
          {"CdlPDNoNetworkButton", 0x200000},
          {"CdlPDNoCurrentPage", 0x800000}}},
        {"CdlPDResultConstants",
         MakeGuid("DB209E1D-28B9-4418-9AA3-1B28C1FC78AC"),
         {{"CdlPDResultCancel", 0}, {"CdlPDResultPrint", 1}, {"CdlPDResultApply", 2}}},
        {"CdlHelpConstants",
         MakeGuid("5C96C71B-348A-4B4A-A08C-438F5EB4355D"),
         {{"CdlHelpContext", 1},
          {"CdlHelpQuit", 2},
          {"CdlHelpIndex", 3},
          {"CdlHelpContents", 3},
          {"CdlHelpHelpOnHelp", 4},
          {"CdlHelpSetIndex", 5},
          {"CdlHelpSetContents", 5},
          {"CdlHelpContextPopup", 8},
          {"CdlHelpForceFile", 9},
          {"CdlHelpKey", 0x101},
          {"CdlHelpCommandHelp", 0x102},
          {"CdlHelpPartialKey", 0x105}}},
        {"CdlPSDConstants",
         MakeGuid("AB75932E-D51E-40E0-A934-3496E17EC953"),
         {{"CdlPSDDefaultMinMargins", 0},
          {"CdlPSDMinMargins", 0x1},
          {"CdlPSDMargins", 0x2},
          {"CdlPSDInThousandthsOfInches", 0x4},
          {"CdlPSDInHundredthsOfMillimeters", 0x8},
          {"CdlPSDDisableMargins", 0x10},
          {"CdlPSDDisablePrinter", 0x20},
          {"CdlPSDNoWarning", 0x80},
          {"CdlPSDDisableOrientation", 0x100},
          {"CdlPSDDisablePaper", 0x200},
          {"CdlPSDReturnDefault", 0x400},
          {"CdlPSDHelpButton", 0x800},
          {"CdlPSDDisablePagePainting", 0x80000},
          {"CdlPSDNoNetworkButton", 0x200000}}},
        {"CdlBIFConstants",
         MakeGuid("098C5E3D-AC70-4E65-8A76-623F9D87C488"),
         {{"CdlBIFReturnOnlyFSDirs", 0x1},
          {"CdlBIFDontGoBelowDomain", 0x2},
          {"CdlBIFStatusText", 0x4},
          {"CdlBIFReturnFSAncestors", 0x8},
          {"CdlBIFEditBox", 0x10},
          {"CdlBIFValidate", 0x20},
          {"CdlBIFNewDialogStyle", 0x40},
          {"CdlBIFBrowseIncludeURLs", 0x80},
          {"CdlBIFUseNewUI", 0x50},
          {"CdlBIFUAHint", 0x100},
          {"CdlBIFNoNewFolderButton", 0x200},
          {"CdlBIFNoTranslateTargets", 0x400},
          {"CdlBIFBrowseForComputer", 0x1000},
          {"CdlBIFBrowseForPrinter", 0x2000},
          {"CdlBIFBrowseIncludeFiles", 0x4000},
          {"CdlBIFShareable", 0x8000},
          {"CdlBIFBrowseFileJunctions", 0x10000}}},
        {"CdlFRConstants",
         MakeGuid("4EA50B37-BD55-45A3-A893-D18212320DB9"),
         {{"CdlFRDown", 0x1},
          {"CdlFRWholeWord", 0x2},
          {"CdlFRMatchCase", 0x4},
          {"CdlFRFindNext", 0x8},
          {"CdlFRReplace", 0x10},
          {"CdlFRReplaceAll", 0x20},
          {"CdlFRHelpButton", 0x80},
          {"CdlFRNoUpDown", 0x400},
          {"CdlFRNoMatchCase", 0x800},
          {"CdlFRNoWholeWord", 0x1000},
          {"CdlFRHideUpDown", 0x4000},
          {"CdlFRHideMatchCase", 0x8000},
          {"CdlFRHideWholeWord", 0x10000}}},
    };
    // Paper sizes 1 to 41 in the order of the device-mode paper sizes, then the user size.
    const char* paper[] = {"Letter",
                           "LetterSmall",
                           "Tabloid",
                           "Ledger",
                           "Legal",
                           "Statement",
                           "Executive",
                           "A3",
                           "A4",
                           "A4Small",
                           "A5",
                           "B4",
                           "B5",
                           "Folio",
                           "Quarto",
                           "10x14",
                           "11x17",
                           "Note",
                           "Env9",
                           "Env10",
                           "Env11",
                           "Env12",
                           "Env14",
                           "CSheet",
                           "DSheet",
                           "ESheet",
                           "EnvDL",
                           "EnvC5",
                           "EnvC3",
                           "EnvC4",
                           "EnvC6",
                           "EnvC65",
                           "EnvB4",
                           "EnvB5",
                           "EnvB6",
                           "EnvItaly",
                           "EnvMonarch",
                           "EnvPersonal",
                           "FanfoldUS",
                           "FanfoldStdGerman",
                           "FanfoldLglGerman"};
    // The paper enumeration is found by name. If that entry is renamed in the table above and not
    // here, it stays empty and nothing reports it.
    for (auto& en : e) {
        if (en.name != "CdlPRPSConstants") continue;
        // v starts at 1 and rises by one per name. For example, Letter is 1, A3 is 8, A4 is 9 and
        // FanfoldLglGerman is 41.
        int32_t v = 1;
        // Each value name is the prefix joined to the paper name. For example, "A4" becomes
        // CdlPRPSA4 and "10x14" becomes CdlPRPS10x14.
        for (const char* p : paper) en.values.emplace_back(std::string("CdlPRPS") + p, v++);
        // The user size is appended last with the value 256, not the next counted value 42.
        en.values.emplace_back("CdlPRPSUser", 256);
    }
    return e;
}

}  // namespace

// Builds the whole type table on the first call, in a function-local static initialized by a
// lambda. C++ runs that initialization once, even when first calls race. Every later call returns
// a reference to the same object, which lives until the program ends.
const TypeLibrary& Library() {
    static const TypeLibrary lib = [] {
        TypeLibrary l;
        l.name = "PlotikBase";
        l.libid = LIBID_PlotikBase;
        // The library version is 1.1.
        l.major = 1;
        l.minor = 1;
        l.lcid = 1033;
        l.help = "PlotikBase";
        // Only the standard automation library; the scroll-click button parameter,
        // an enumeration of the language run time elsewhere, is declared a Long.
        l.imports = {LIBID_StdOle};
        // The interfaces are listed as the scroll-bar pair, then _ISubclass, then the
        // common-dialog pair. The class entries below refer to interfaces by name, so those names
        // must match the InterfaceInfo names exactly.
        l.interfaces = {ScrollBarsInterface(), ScrollBarsEvents(), SubclassInterface(), CommonDialogInterface(),
                        CommonDialogEvents()};
        // Each class entry gives its name, class id, version, a flag, default interface, event
        // interface and further interfaces. The flag is true for CScrollBars and CCommonDialog.
        // ISubclass has no event interface. CCommonDialog also lists _ISubclass, so the dialog
        // hooks can reach it through that interface.
        l.classes = {
            {"CScrollBars", CLSID_CScrollBars, 1, 1, true, "_CScrollBars", "__CScrollBars", {}},
            {"ISubclass", CLSID_ISubclass, 1, 0, false, "_ISubclass", "", {}},
            {"CCommonDialog", CLSID_CCommonDialog, 1, 0, true, "_CCommonDialog", "__CCommonDialog", {"_ISubclass"}},
        };
        // The enumerations are built last, including the paper sizes filled in by name.
        l.enums = Enumerations();
        return l;
    }();
    return lib;
}

}  // namespace plotikbase
