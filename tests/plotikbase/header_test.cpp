// The client header: it brings no namespace into the client's, and what it
// declares matches the library's type table.

// A client's own names must not clash with anything the header brings along.
struct GUID {
  int mine;
};
struct Variant {
  int mine;
};
struct ISubclass {
  int mine;
};

#include "PlotikBase.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plotik/typelib.h"

namespace {

const std::string kBuilt = PLOTIKBASE_DIR;

TEST(ClientHeader, LeavesTheClientsOwnNamesAlone) {
  // Unqualified: a using-directive in the header would make these ambiguous.
  GUID own{7};
  Variant also{8};
  ISubclass third{9};
  EXPECT_EQ(own.mine + also.mine + third.mine, 24);
}

struct Declared {
  const char* iface;
  const char* member;
  plotik::DISPID id;
};

TEST(ClientHeader, DispatchIdentifiersAndIdentitiesMatchTheTypeTable) {
  using namespace plotikbase::dispid;
  std::string lib = kBuilt + "/libPlotikBase.so";
  void* module = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr);
  auto get = reinterpret_cast<plotik::GetTypeLibraryFn>(::dlsym(module, plotik::kTypeLibraryExport));
  ASSERT_NE(get, nullptr);
  const plotik::TypeLibrary& t = *get();
  const Declared declared[] = {
      {"_ISubclass", "Message", ISubclass_Message},
      {"_CScrollBars", "Style", ScrollBars_Style},       {"_CScrollBars", "Visible", ScrollBars_Visible},
      {"_CScrollBars", "Orientation", ScrollBars_Orientation}, {"_CScrollBars", "SmallChange", ScrollBars_SmallChange},
      {"_CScrollBars", "Enabled", ScrollBars_Enabled},   {"_CScrollBars", "Min", ScrollBars_Min},
      {"_CScrollBars", "Max", ScrollBars_Max},           {"_CScrollBars", "Value", ScrollBars_Value},
      {"_CScrollBars", "LargeChange", ScrollBars_LargeChange}, {"_CScrollBars", "CanBeFlat", ScrollBars_CanBeFlat},
      {"_CScrollBars", "Create", ScrollBars_Create},
      {"__CScrollBars", "ScrollClick", ScrollBarsEvent_ScrollClick}, {"__CScrollBars", "Scroll", ScrollBarsEvent_Scroll},
      {"__CScrollBars", "Change", ScrollBarsEvent_Change}, {"__CScrollBars", "MouseWheel", ScrollBarsEvent_MouseWheel},
      {"__CScrollBars", "Scrolled", ScrollBarsEvent_Scrolled},
      {"_CCommonDialog", "Object", CommonDialog_Object}, {"_CCommonDialog", "CancelError", CommonDialog_CancelError},
      {"_CCommonDialog", "FileOffset", CommonDialog_FileOffset}, {"_CCommonDialog", "CustomColors", CommonDialog_CustomColors},
      {"_CCommonDialog", "fontName", CommonDialog_fontName}, {"_CCommonDialog", "FontWeight", CommonDialog_FontWeight},
      {"_CCommonDialog", "Orientation", CommonDialog_Orientation}, {"_CCommonDialog", "PrinterPort", CommonDialog_PrinterPort},
      {"_CCommonDialog", "HelpKey", CommonDialog_HelpKey}, {"_CCommonDialog", "PageBottomMinMargin", CommonDialog_PageBottomMinMargin},
      {"_CCommonDialog", "RootFolder", CommonDialog_RootFolder}, {"_CCommonDialog", "ReplaceWith", CommonDialog_ReplaceWith},
      {"_CCommonDialog", "Action", CommonDialog_Action}, {"_CCommonDialog", "ShowOpen", CommonDialog_ShowOpen},
      {"_CCommonDialog", "ShowSave", CommonDialog_ShowSave}, {"_CCommonDialog", "ShowColor", CommonDialog_ShowColor},
      {"_CCommonDialog", "ShowFont", CommonDialog_ShowFont}, {"_CCommonDialog", "ShowPrinter", CommonDialog_ShowPrinter},
      {"_CCommonDialog", "ShowPrinterEx", CommonDialog_ShowPrinterEx}, {"_CCommonDialog", "ShowHelp", CommonDialog_ShowHelp},
      {"_CCommonDialog", "ShowPageSetup", CommonDialog_ShowPageSetup},
      {"_CCommonDialog", "ShowFolderBrowser", CommonDialog_ShowFolderBrowser},
      {"_CCommonDialog", "ShowFind", CommonDialog_ShowFind}, {"_CCommonDialog", "ShowReplace", CommonDialog_ShowReplace},
      {"__CCommonDialog", "InitDialog", CommonDialogEvent_InitDialog}, {"__CCommonDialog", "Help", CommonDialogEvent_Help},
      {"__CCommonDialog", "FileShareViolation", CommonDialogEvent_FileShareViolation},
      {"__CCommonDialog", "FileValidate", CommonDialogEvent_FileValidate},
      {"__CCommonDialog", "ColorValidate", CommonDialogEvent_ColorValidate},
      {"__CCommonDialog", "FontApply", CommonDialogEvent_FontApply},
      {"__CCommonDialog", "FolderBrowserValidateFailed", CommonDialogEvent_FolderBrowserValidateFailed},
      {"__CCommonDialog", "FindNext", CommonDialogEvent_FindNext}, {"__CCommonDialog", "Replace", CommonDialogEvent_Replace},
      {"__CCommonDialog", "ReplaceAll", CommonDialogEvent_ReplaceAll},
  };
  for (const Declared& d : declared) {
    SCOPED_TRACE(std::string(d.iface) + "." + d.member);
    const plotik::InterfaceInfo* i = t.Interface(d.iface);
    ASSERT_NE(i, nullptr);
    const plotik::MemberInfo* m = i->FindName(plotik::Utf8ToUtf16(d.member));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->id, d.id);
  }
  // Every property of _CCommonDialog between Object and ReplaceWith: one less each.
  plotik::DISPID expected = CommonDialog_Object;
  std::string previous;
  for (const auto& m : t.Interface("_CCommonDialog")->members) {
    if (m.kind != plotik::MemberKind::Get || m.name == "Action") continue;
    EXPECT_EQ(m.id, expected) << m.name;
    --expected;
  }
  EXPECT_EQ(expected + 1, CommonDialog_ReplaceWith);

  EXPECT_EQ(t.libid, plotikbase::LIBID_PlotikBase);
  EXPECT_EQ(t.Class("CScrollBars")->clsid, plotikbase::CLSID_CScrollBars);
  EXPECT_EQ(t.Class("CCommonDialog")->clsid, plotikbase::CLSID_CCommonDialog);
  EXPECT_EQ(t.Class("ISubclass")->clsid, plotikbase::CLSID_ISubclass);
  EXPECT_EQ(t.Interface("_ISubclass")->iid, plotikbase::IID__ISubclass);
  EXPECT_EQ(t.Interface("_CCommonDialog")->iid, plotikbase::IID__CCommonDialog);
  EXPECT_EQ(t.Interface("__CCommonDialog")->iid, plotikbase::DIID___CCommonDialog);
  EXPECT_EQ(t.Interface("_CScrollBars")->iid, plotikbase::IID__CScrollBars);
  EXPECT_EQ(t.Interface("__CScrollBars")->iid, plotikbase::DIID___CScrollBars);

  // The entry points are there under the names the header declares.
  for (const char* entry : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
    EXPECT_NE(::dlsym(module, entry), nullptr) << entry;
}

TEST(ClientHeader, IsInstalledBesideTheLibrary) {
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::exists(kBuilt + "/include/PlotikBase.h"));
  EXPECT_TRUE(fs::exists(kBuilt + "/include/plotik/com.h")) << "with the runtime headers it includes";
}

}  // namespace
