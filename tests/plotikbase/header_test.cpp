// The client header: it brings no namespace into the client's, and what it
// declares matches the library's type table.

// A client's own names must not clash with anything the header brings along.
struct GUID {
    // The test below reads this field back, so it only compiles if the unqualified name GUID still
    // resolves to this client struct after PlotikBase.h is included.
    int mine;
};
struct Variant {
    int mine;
};
// This is the third client name, chosen to match a class the header's type table also has
// (ISubclass), so a leaked namespace would make it ambiguous.
struct ISubclass {
    int mine;
};

#include "PlotikBase.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "plotik/typelib.h"

namespace {

// Directory that holds the built libPlotikBase.so and its include tree. Every test builds its
// paths from it, so moving the library or the installed headers means changing only this value.
const std::string kBuilt = PLOTIKBASE_DIR;

TEST(ClientHeader, LeavesTheClientsOwnNamesAlone) {
    // Unqualified: a using-directive in the header would make these ambiguous.
    GUID own{7};
    Variant also{8};
    ISubclass third{9};
    // The sum 7 + 8 + 9 = 24 holds only if all three aggregate initialisations reached the client
    // structs' single field.
    EXPECT_EQ(own.mine + also.mine + third.mine, 24);
}

// One expected dispatch entry. It gives the interface name as the type table spells it, the member
// name, and the DISPID constant the header declares for it.
struct Declared {
    const char* iface;
    const char* member;
    plotik::DISPID id;
};

// Loads the built library and checks three things against its own type table: every DISPID
// constant the header declares, the ordering of the _CCommonDialog property ids, and the library,
// class and interface identities.
TEST(ClientHeader, DispatchIdentifiersAndIdentitiesMatchTheTypeTable) {
    using namespace plotikbase::dispid;
    std::string lib = kBuilt + "/libPlotikBase.so";
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved references fails
    // here instead of later. RTLD_LOCAL keeps its symbols out of the global lookup used by other
    // loads.
    void* module = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    // Looks up the accessor under the export name the runtime header defines and casts it to the
    // accessor's function type. Calling it at the next step gives a pointer to the library's type
    // table, which is dereferenced without a null check.
    auto get = reinterpret_cast<plotik::GetTypeLibraryFn>(::dlsym(module, plotik::kTypeLibraryExport));
    ASSERT_NE(get, nullptr);
    const plotik::TypeLibrary& t = *get();
    // Underscore-prefixed names are the dual interfaces. Double-underscore names are the event
    // interfaces, whose ids come from the ...Event_ constants.
    const Declared declared[] = {
        {"_ISubclass", "Message", ISubclass_Message},
        {"_CScrollBars", "Style", ScrollBars_Style},
        {"_CScrollBars", "Visible", ScrollBars_Visible},
        {"_CScrollBars", "Orientation", ScrollBars_Orientation},
        {"_CScrollBars", "SmallChange", ScrollBars_SmallChange},
        {"_CScrollBars", "Enabled", ScrollBars_Enabled},
        {"_CScrollBars", "Min", ScrollBars_Min},
        {"_CScrollBars", "Max", ScrollBars_Max},
        {"_CScrollBars", "Value", ScrollBars_Value},
        {"_CScrollBars", "LargeChange", ScrollBars_LargeChange},
        {"_CScrollBars", "CanBeFlat", ScrollBars_CanBeFlat},
        {"_CScrollBars", "Create", ScrollBars_Create},
        {"__CScrollBars", "ScrollClick", ScrollBarsEvent_ScrollClick},
        {"__CScrollBars", "Scroll", ScrollBarsEvent_Scroll},
        {"__CScrollBars", "Change", ScrollBarsEvent_Change},
        {"__CScrollBars", "MouseWheel", ScrollBarsEvent_MouseWheel},
        {"__CScrollBars", "Scrolled", ScrollBarsEvent_Scrolled},
        {"_CCommonDialog", "Object", CommonDialog_Object},
        {"_CCommonDialog", "CancelError", CommonDialog_CancelError},
        {"_CCommonDialog", "FileOffset", CommonDialog_FileOffset},
        {"_CCommonDialog", "CustomColors", CommonDialog_CustomColors},
        {"_CCommonDialog", "fontName", CommonDialog_fontName},
        {"_CCommonDialog", "FontWeight", CommonDialog_FontWeight},
        {"_CCommonDialog", "Orientation", CommonDialog_Orientation},
        {"_CCommonDialog", "PrinterPort", CommonDialog_PrinterPort},
        {"_CCommonDialog", "HelpKey", CommonDialog_HelpKey},
        {"_CCommonDialog", "PageBottomMinMargin", CommonDialog_PageBottomMinMargin},
        {"_CCommonDialog", "RootFolder", CommonDialog_RootFolder},
        {"_CCommonDialog", "ReplaceWith", CommonDialog_ReplaceWith},
        {"_CCommonDialog", "Action", CommonDialog_Action},
        {"_CCommonDialog", "ShowOpen", CommonDialog_ShowOpen},
        {"_CCommonDialog", "ShowSave", CommonDialog_ShowSave},
        {"_CCommonDialog", "ShowColor", CommonDialog_ShowColor},
        {"_CCommonDialog", "ShowFont", CommonDialog_ShowFont},
        {"_CCommonDialog", "ShowPrinter", CommonDialog_ShowPrinter},
        {"_CCommonDialog", "ShowPrinterEx", CommonDialog_ShowPrinterEx},
        {"_CCommonDialog", "ShowHelp", CommonDialog_ShowHelp},
        {"_CCommonDialog", "ShowPageSetup", CommonDialog_ShowPageSetup},
        {"_CCommonDialog", "ShowFolderBrowser", CommonDialog_ShowFolderBrowser},
        {"_CCommonDialog", "ShowFind", CommonDialog_ShowFind},
        {"_CCommonDialog", "ShowReplace", CommonDialog_ShowReplace},
        {"__CCommonDialog", "InitDialog", CommonDialogEvent_InitDialog},
        {"__CCommonDialog", "Help", CommonDialogEvent_Help},
        {"__CCommonDialog", "FileShareViolation", CommonDialogEvent_FileShareViolation},
        {"__CCommonDialog", "FileValidate", CommonDialogEvent_FileValidate},
        {"__CCommonDialog", "ColorValidate", CommonDialogEvent_ColorValidate},
        {"__CCommonDialog", "FontApply", CommonDialogEvent_FontApply},
        {"__CCommonDialog", "FolderBrowserValidateFailed", CommonDialogEvent_FolderBrowserValidateFailed},
        {"__CCommonDialog", "FindNext", CommonDialogEvent_FindNext},
        {"__CCommonDialog", "Replace", CommonDialogEvent_Replace},
        {"__CCommonDialog", "ReplaceAll", CommonDialogEvent_ReplaceAll},
    };
    // Each entry is looked up by interface name and then by member name. The ASSERTs end the whole
    // test at the first missing interface or member, because the pointer would be null on the next
    // line.
    for (const Declared& d : declared) {
        // Labels any failure inside this iteration as Interface.Member, for example
        // "_CScrollBars.Value".
        SCOPED_TRACE(std::string(d.iface) + "." + d.member);
        const plotik::InterfaceInfo* i = t.Interface(d.iface);
        ASSERT_NE(i, nullptr);
        // FindName searches by UTF-16 name, so the ASCII member name is converted first.
        const plotik::MemberInfo* m = i->FindName(plotik::Utf8ToUtf16(d.member));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->id, d.id);
    }
    // Every property of _CCommonDialog between Object and ReplaceWith: one less each.
    plotik::DISPID expected = CommonDialog_Object;
    std::string previous;
    // Walks _CCommonDialog's members in table order and counts only property getters. If
    // CommonDialog_Object were 100, the next getter found would have to be 99, then 98, and so on.
    for (const auto& m : t.Interface("_CCommonDialog")->members) {
        // The Action getter is skipped, so it takes no place in the descending run. Setters,
        // methods and every other member kind are skipped as well.
        if (m.kind != plotik::MemberKind::Get || m.name == "Action") continue;
        EXPECT_EQ(m.id, expected) << m.name;
        --expected;
    }
    // After the loop, expected is one below the last getter's id, so expected + 1 is that id. It
    // must equal ReplaceWith, which makes ReplaceWith the last getter counted.
    EXPECT_EQ(expected + 1, CommonDialog_ReplaceWith);

    // The library and class identities must match the constants the header exports for clients.
    EXPECT_EQ(t.libid, plotikbase::LIBID_PlotikBase);
    EXPECT_EQ(t.Class("CScrollBars")->clsid, plotikbase::CLSID_CScrollBars);
    EXPECT_EQ(t.Class("CCommonDialog")->clsid, plotikbase::CLSID_CCommonDialog);
    EXPECT_EQ(t.Class("ISubclass")->clsid, plotikbase::CLSID_ISubclass);
    EXPECT_EQ(t.Interface("_ISubclass")->iid, plotikbase::IID__ISubclass);
    EXPECT_EQ(t.Interface("_CCommonDialog")->iid, plotikbase::IID__CCommonDialog);
    // Event interfaces are compared with the DIID_ constants, and dual interfaces with the IID_
    // constants.
    EXPECT_EQ(t.Interface("__CCommonDialog")->iid, plotikbase::DIID___CCommonDialog);
    EXPECT_EQ(t.Interface("_CScrollBars")->iid, plotikbase::IID__CScrollBars);
    EXPECT_EQ(t.Interface("__CScrollBars")->iid, plotikbase::DIID___CScrollBars);

    // The entry points are there under the names the header declares.
    for (const char* entry : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(::dlsym(module, entry), nullptr) << entry;
}

// One enumeration member as the header names it, paired with the value the header gives that name.
struct Constant {
    const char* name;
    int32_t value;
};
// One enumeration of the type table, with its members in the order the table lists them.
struct Enumeration {
    const char* name;
    std::vector<Constant> members;
};
// Turns the member name into a string and pairs it with the header's constant. For example,
// M(efsFlat) becomes Constant{"efsFlat", plotikbase::efsFlat}, so a member the header lacks stops
// the build.
#define M(member) \
    Constant { #member, plotikbase::member }

// Checks that the header's enumerations are exactly the type table's: the same set, the same
// member names in the same order, and the same values. It also checks a few fixed error numbers.
TEST(ClientHeader, NamesEveryEnumerationMemberWithTheTypeTablesValue) {
    using plotik::TypeLibrary;
    std::string lib = kBuilt + "/libPlotikBase.so";
    void* module = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    auto get = reinterpret_cast<plotik::GetTypeLibraryFn>(::dlsym(module, plotik::kTypeLibraryExport));
    ASSERT_NE(get, nullptr);
    const TypeLibrary& t = *get();
    // Member order in each list matters. Members are compared by position with the table's values,
    // not looked up by name.
    const Enumeration declared[] = {
        {"EFSStyleConstants", {M(efsRegular), M(efsEncarta), M(efsFlat)}},
        {"EFSOrientationConstants", {M(efsoHorizontal), M(efsoVertical), M(efsoBoth)}},
        {"EFSScrollBarConstants", {M(efsHorizontal), M(efsVertical)}},
        {"CdlErrorConstants",
         {M(CdlCancel), M(CdlBufferTooSmall), M(CdlInvalidFileName), M(CdlSubclassFailure), M(CdlMaxLessThanMin),
          M(CdlNoFonts), M(CdlPrinterNotFound), M(CdlCreateICFailure), M(CdlDndmMismatch), M(CdlNoDefaultPrn),
          M(CdlNoDevices), M(CdlInitFailure), M(CdlGetDevModeFail), M(CdlLoadDrvFailure), M(CdlRetDefFailure),
          M(CdlParseFailure), M(CdlHelp), M(CdlBufferLengthZero)}},
        {"CdlPRORConstants", {M(CdlPRORPortrait), M(CdlPRORLandscape)}},
        {"CdlPRPSConstants",
         {M(CdlPRPSLetter),
          M(CdlPRPSLetterSmall),
          M(CdlPRPSTabloid),
          M(CdlPRPSLedger),
          M(CdlPRPSLegal),
          M(CdlPRPSStatement),
          M(CdlPRPSExecutive),
          M(CdlPRPSA3),
          M(CdlPRPSA4),
          M(CdlPRPSA4Small),
          M(CdlPRPSA5),
          M(CdlPRPSB4),
          M(CdlPRPSB5),
          M(CdlPRPSFolio),
          M(CdlPRPSQuarto),
          M(CdlPRPS10x14),
          M(CdlPRPS11x17),
          M(CdlPRPSNote),
          M(CdlPRPSEnv9),
          M(CdlPRPSEnv10),
          M(CdlPRPSEnv11),
          M(CdlPRPSEnv12),
          M(CdlPRPSEnv14),
          M(CdlPRPSCSheet),
          M(CdlPRPSDSheet),
          M(CdlPRPSESheet),
          M(CdlPRPSEnvDL),
          M(CdlPRPSEnvC5),
          M(CdlPRPSEnvC3),
          M(CdlPRPSEnvC4),
          M(CdlPRPSEnvC6),
          M(CdlPRPSEnvC65),
          M(CdlPRPSEnvB4),
          M(CdlPRPSEnvB5),
          M(CdlPRPSEnvB6),
          M(CdlPRPSEnvItaly),
          M(CdlPRPSEnvMonarch),
          M(CdlPRPSEnvPersonal),
          M(CdlPRPSFanfoldUS),
          M(CdlPRPSFanfoldStdGerman),
          M(CdlPRPSFanfoldLglGerman),
          M(CdlPRPSUser)}},
        {"CdlPRBNConstants",
         {M(CdlPRBNUpper), M(CdlPRBNLower), M(CdlPRBNMiddle), M(CdlPRBNManual), M(CdlPRBNEnvelope), M(CdlPRBNEnvManual),
          M(CdlPRBNAuto), M(CdlPRBNTractor), M(CdlPRBNSmallFmt), M(CdlPRBNLargeFmt), M(CdlPRBNLargeCapacity),
          M(CdlPRBNCassette)}},
        {"CdlPRPQConstants", {M(CdlPRPQHigh), M(CdlPRPQMedium), M(CdlPRPQLow), M(CdlPRPQDraft)}},
        {"CdlPRCMConstants", {M(CdlPRCMMonochrome), M(CdlPRCMColor)}},
        {"CdlPRDPConstants", {M(CdlPRDPSimplex), M(CdlPRDPHorizontal), M(CdlPRDPVertical)}},
        {"CdlOFNConstants",
         {M(CdlOFNReadOnly), M(CdlOFNOverwritePrompt), M(CdlOFNHideReadOnly), M(CdlOFNNoChangeDir), M(CdlOFNHelpButton),
          M(CdlOFNNoValidate), M(CdlOFNAllowMultiSelect), M(CdlOFNExtensionDifferent), M(CdlOFNPathMustExist),
          M(CdlOFNFileMustExist), M(CdlOFNCreatePrompt), M(CdlOFNShareAware), M(CdlOFNNoReadOnlyReturn),
          M(CdlOFNNoNetworkButton), M(CdlOFNExplorer), M(CdlOFNNoDereferenceLinks), M(CdlOFNDontAddToRecent),
          M(CdlOFNForcesShowHidden)}},
        {"CdlOFNShareViResultConstants",
         {M(CdlOFNShareViResultWarn), M(CdlOFNShareViResultNoWarn), M(CdlOFNShareViResultFallThrough)}},
        {"CdlCCConstants",
         {M(CdlCCRGBInit), M(CdlCCFullOpen), M(CdlCCPreventFullOpen), M(CdlCCHelpButton), M(CdlCCSolidColor),
          M(CdlCCAnyColor)}},
        {"CdlCFConstants",
         {M(CdlCFScreenFonts), M(CdlCFPrinterFonts), M(CdlCFHelpButton), M(CdlCFEffects), M(CdlCFApply),
          M(CdlCFScriptsOnly), M(CdlCFNoVectorFonts), M(CdlCFLimitSize), M(CdlCFFixedPitchOnly), M(CdlCFForceFontExist),
          M(CdlCFScalableOnly), M(CdlCFTTOnly), M(CdlCFNoFaceSel), M(CdlCFNoStyleSel), M(CdlCFNoSizeSel),
          M(CdlCFSelectScript), M(CdlCFNoScriptSel), M(CdlCFNoVertFonts)}},
        {"CdlPDConstants", {M(CdlPDAllPages),           M(CdlPDSelection),        M(CdlPDPageNums),
                            M(CdlPDNoSelection),        M(CdlPDNoPageNums),       M(CdlPDCollate),
                            M(CdlPDPrintToFile),        M(CdlPDPrintSetup),       M(CdlPDNoWarning),
                            M(CdlPDReturnDC),           M(CdlPDReturnIC),         M(CdlPDReturnDefault),
                            M(CdlPDHelpButton),         M(CdlPDUseDevModeCopies), M(CdlPDUseDevModeCopiesAndCollate),
                            M(CdlPDDisablePrintToFile), M(CdlPDCurrentPage),      M(CdlPDHidePrintToFile),
                            M(CdlPDNoNetworkButton),    M(CdlPDNoCurrentPage)}},
        {"CdlPDResultConstants", {M(CdlPDResultCancel), M(CdlPDResultPrint), M(CdlPDResultApply)}},
        {"CdlHelpConstants",
         {M(CdlHelpContext), M(CdlHelpQuit), M(CdlHelpIndex), M(CdlHelpContents), M(CdlHelpHelpOnHelp),
          M(CdlHelpSetIndex), M(CdlHelpSetContents), M(CdlHelpContextPopup), M(CdlHelpForceFile), M(CdlHelpKey),
          M(CdlHelpCommandHelp), M(CdlHelpPartialKey)}},
        {"CdlPSDConstants",
         {M(CdlPSDDefaultMinMargins), M(CdlPSDMinMargins), M(CdlPSDMargins), M(CdlPSDInThousandthsOfInches),
          M(CdlPSDInHundredthsOfMillimeters), M(CdlPSDDisableMargins), M(CdlPSDDisablePrinter), M(CdlPSDNoWarning),
          M(CdlPSDDisableOrientation), M(CdlPSDDisablePaper), M(CdlPSDReturnDefault), M(CdlPSDHelpButton),
          M(CdlPSDDisablePagePainting), M(CdlPSDNoNetworkButton)}},
        {"CdlBIFConstants",
         {M(CdlBIFReturnOnlyFSDirs), M(CdlBIFDontGoBelowDomain), M(CdlBIFStatusText), M(CdlBIFReturnFSAncestors),
          M(CdlBIFEditBox), M(CdlBIFValidate), M(CdlBIFNewDialogStyle), M(CdlBIFBrowseIncludeURLs), M(CdlBIFUseNewUI),
          M(CdlBIFUAHint), M(CdlBIFNoNewFolderButton), M(CdlBIFNoTranslateTargets), M(CdlBIFBrowseForComputer),
          M(CdlBIFBrowseForPrinter), M(CdlBIFBrowseIncludeFiles), M(CdlBIFShareable), M(CdlBIFBrowseFileJunctions)}},
        {"CdlFRConstants",
         {M(CdlFRDown), M(CdlFRWholeWord), M(CdlFRMatchCase), M(CdlFRFindNext), M(CdlFRReplace), M(CdlFRReplaceAll),
          M(CdlFRHelpButton), M(CdlFRNoUpDown), M(CdlFRNoMatchCase), M(CdlFRNoWholeWord), M(CdlFRHideUpDown),
          M(CdlFRHideMatchCase), M(CdlFRHideWholeWord)}},
    };
    // Lookups by name alone would pass even if the table held an enumeration missing from this
    // list. Matching the counts as well makes an extra table enumeration fail.
    ASSERT_EQ(std::size(declared), t.enums.size()) << "every enumeration of the type table";
    for (const Enumeration& e : declared) {
        SCOPED_TRACE(e.name);
        const plotik::EnumInfo* info = t.Enum(e.name);
        ASSERT_NE(info, nullptr);
        // Checking the counts first keeps the index loop below inside info->values. It also makes
        // a missing or extra member fail even when every listed member matches.
        ASSERT_EQ(e.members.size(), info->values.size()) << "every member";
        for (size_t i = 0; i < e.members.size(); ++i) {
            // Both name and value are compared at the same position, so swapping two members in
            // the library fails even if the set of pairs is unchanged.
            EXPECT_EQ(e.members[i].name, info->values[i].first);
            EXPECT_EQ(e.members[i].value, info->values[i].second) << e.members[i].name;
        }
    }
    // The numbers a client compares a raised error with.
    EXPECT_EQ(plotikbase::CdlCancel, 32755);
    EXPECT_EQ(plotikbase::errors::InvalidPropertyValue, 380);
    EXPECT_EQ(plotikbase::errors::PropertyReadOnly, 383);
    EXPECT_EQ(plotikbase::errors::PropertyWriteOnly, 394);
}
#undef M

// The functions a shared library exports: the defined global functions of its
// dynamic symbol table.
std::set<std::string> ExportedFunctions(const std::string& path) {
    // Reads the whole file into memory. If the path cannot be opened, the buffer is empty and the
    // first read throws out_of_range.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Copies a fixed-size ELF structure from any byte offset. The copy avoids alignment
    // requirements, and the bounds check throws out_of_range naming the file instead of reading
    // past the buffer.
    auto read = [&](size_t at, auto* out) {
        if (at + sizeof *out > file.size()) throw std::out_of_range(path);
        std::memcpy(out, file.data() + at, sizeof *out);
    };
    // The file is read as 64-bit ELF. Section offsets and counts all come from this header.
    Elf64_Ehdr header;
    read(0, &header);
    // Section header number index lies at e_shoff plus index times the entry size the file
    // declares.
    auto section = [&](size_t index) {
        Elf64_Shdr s;
        read(header.e_shoff + index * header.e_shentsize, &s);
        return s;
    };
    std::set<std::string> names;
    // Every section is scanned, and only the dynamic symbol table is used. The static symbol table
    // is ignored, so these are the names the dynamic loader sees.
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        // A dynamic symbol table's sh_link is the index of the string table that holds its symbol
        // names.
        const Elf64_Shdr strings = section(symbols.sh_link);
        // Steps one symbol entry at a time and stops before a trailing partial entry. For example,
        // an sh_size of 24·n covers exactly n entries.
        for (size_t at = 0; at + sizeof(Elf64_Sym) <= symbols.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            read(symbols.sh_offset + at, &sym);
            // Keeps only functions that have global binding and are defined in a section of this
            // file. Imported functions (SHN_UNDEF) and weak or local symbols are left out.
            if (ELF64_ST_TYPE(sym.st_info) == STT_FUNC && ELF64_ST_BIND(sym.st_info) == STB_GLOBAL &&
                sym.st_shndx != SHN_UNDEF)
                names.insert(file.data() + strings.sh_offset + sym.st_name);
        }
    }
    return names;
}

// Each name must be declared by the header (the build fails otherwise).
#define DECLARED(name) (static_cast<void>(sizeof(&::name)), #name)

// Compares the header's declared functions with the library's exported functions in both
// directions. Adding an export to the library therefore requires adding its name here and a
// declaration to the header.
TEST(ClientHeader, DeclaresEveryFunctionTheLibraryExports) {
    // Each DECLARED entry takes the address of ::name, which only compiles if the header declares
    // that function at global scope. The comma operator then yields the name as a string, and the
    // ordered set sorts these names for set_difference.
    const std::set<std::string> declared = {
        DECLARED(DllGetClassObject),
        DECLARED(DllCanUnloadNow),
        DECLARED(DllRegisterServer),
        DECLARED(DllUnregisterServer),
        DECLARED(PlotikVersionInfo),
        DECLARED(PlotikGetTypeLibrary),
        DECLARED(InIDE),
        DECLARED(AppBasePath),
        DECLARED(SystemFolderPath),
        DECLARED(GetInstanceFromDll),
        DECLARED(GetFactory),
        DECLARED(GetConstructor),
        DECLARED(LoWordSigned),
        DECLARED(HiWordSigned),
        DECLARED(UnsignedToInteger),
        DECLARED(IntegerToUnsigned),
        DECLARED(PtrAdd),
        DECLARED(PtrToObject),
        DECLARED(ProcedureAddress),
        DECLARED(ScreenDpiY),
        DECLARED(WinColor),
        DECLARED(GetOwnerWindow),
        DECLARED(GetAttributesLongPath),
        DECLARED(ComCtlsSetSubclass),
        DECLARED(ComCtlsRemoveSubclass),
        DECLARED(ComCtlsDefaultProc),
        DECLARED(CdlOFN1CallbackProc),
        DECLARED(CdlOFN1CallbackProcOldStyle),
        DECLARED(CdlOFN2CallbackProc),
        DECLARED(CdlOFN2CallbackProcOldStyle),
        DECLARED(CdlCCCallbackProc),
        DECLARED(CdlCFCallbackProc),
        DECLARED(CdlPDCallbackProc),
        DECLARED(CdlPSDCallbackProc),
        DECLARED(CdlFindCallbackProc),
        DECLARED(CdlReplaceCallbackProc),
        DECLARED(CdlBFFCallbackProc),
        DECLARED(CreatePrintDialogCallback),
        DECLARED(AddModelessDialog),
        DECLARED(RemoveModelessDialog),
        DECLARED(ModelessDialogList),
    };
    // Reads the symbol table straight from the file instead of through dlopen, so every defined
    // global function is seen, not only the ones asked for.
    const std::set<std::string> exported = ExportedFunctions(kBuilt + "/libPlotikBase.so");
    std::vector<std::string> undeclared, missing;
    // Exported minus declared gives functions the library offers that clients cannot call through
    // the header.
    std::set_difference(exported.begin(), exported.end(), declared.begin(), declared.end(),
                        std::back_inserter(undeclared));
    // Declared minus exported gives names the header promises but the library does not define.
    std::set_difference(declared.begin(), declared.end(), exported.begin(), exported.end(),
                        std::back_inserter(missing));
    // Comparing with an empty vector makes gtest print the offending names on failure.
    EXPECT_EQ(undeclared, std::vector<std::string>{}) << "exported, not declared";
    EXPECT_EQ(missing, std::vector<std::string>{}) << "declared, not exported";
}
#undef DECLARED

// The header must be installed in the include tree beside the library. Its runtime header
// plotik/com.h must be installed there too, or a client including PlotikBase.h would not compile.
TEST(ClientHeader, IsInstalledBesideTheLibrary) {
    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::exists(kBuilt + "/include/PlotikBase.h"));
    EXPECT_TRUE(fs::exists(kBuilt + "/include/plotik/com.h")) << "with the runtime headers it includes";
}

}  // namespace
