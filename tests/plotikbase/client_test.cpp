// A small client of PlotikBase: registers the library, creates its classes by
// class identifier and by name, binds member names to dispatch identifiers and
// reads errors back as number and description.
#include "plotik/typelib.h"
#include "support.h"

namespace plotiktest {
namespace {

class Client : public Sandbox {
protected:
    // A copy of the built library with its System folder; answers the library path.
    std::string InstallLibrary(const std::string& folder = "App") {
        // Copies the library into folder and its two companions into folder/System without
        // registering them. Tests that call exports directly, or that need no registry entries,
        // use this alone.
        std::string dir = Install(folder, {kLibraryFile});
        Install(folder + "/System", {"DirectCOM.dll", "RC6.dll"});
        return dir + "/" + kLibraryFile;
    }
    // Also runs DllRegisterServer. A failure is reported without stopping the test, and the path
    // is still answered.
    std::string RegisterLibrary(const std::string& folder = "App") {
        std::string lib = InstallLibrary(folder);
        EXPECT_EQ(CallEntry(lib, "DllRegisterServer"), S_OK);
        return lib;
    }
    static std::string Key(const std::string& rest) { return std::string(kClassesRoot) + rest; }
    static std::string Clsid(const GUID& g) { return Key("CLSID\\" + GuidToString(g)); }
    static std::string Iface(const GUID& g) { return Key("Interface\\" + GuidToString(g)); }
};

TEST_F(Client, RegistrationWritesClassesThreadingInterfacesAndEarlierIdentities) {
    std::string lib = RegisterLibrary();

    // For each creatable class: the server path, Apartment threading, the ProgID, the version (1.1
    // for CScrollBars, 1.0 for CCommonDialog) and the ProgID's CLSID pointing back.
    for (const auto& [clsid, progId, version] : {std::tuple{CLSID_CScrollBars, "PlotikBase.CScrollBars", "1.1"},
                                                 std::tuple{CLSID_CCommonDialog, "PlotikBase.CCommonDialog", "1.0"}}) {
        SCOPED_TRACE(progId);
        EXPECT_EQ(RegGetValue(Clsid(clsid) + "\\InprocServer32"), lib);
        EXPECT_EQ(RegGetValue(Clsid(clsid) + "\\InprocServer32", "ThreadingModel"), "Apartment");
        EXPECT_EQ(RegGetValue(Clsid(clsid) + "\\ProgID"), progId);
        EXPECT_EQ(RegGetValue(Clsid(clsid) + "\\VERSION"), version);
        EXPECT_EQ(RegGetValue(Key(std::string(progId) + "\\CLSID")), GuidToString(clsid));
    }
    EXPECT_FALSE(RegKeyExists(Clsid(CLSID_ISubclass))) << "ISubclass is not creatable";

    // Seven interface keys. Each earlier identity is registered under the same name as the current
    // one, and all seven point back to the library's type library.
    for (const auto& [iid, name] :
         {std::pair{IID__CScrollBars, "_CScrollBars"}, std::pair{IID__CScrollBars_Earlier, "_CScrollBars"},
          std::pair{DIID___CScrollBars, "__CScrollBars"}, std::pair{DIID___CScrollBars_Earlier, "__CScrollBars"},
          std::pair{IID__CCommonDialog, "_CCommonDialog"}, std::pair{DIID___CCommonDialog, "__CCommonDialog"},
          std::pair{IID__ISubclass, "_ISubclass"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RegGetValue(Iface(iid)), name);
        EXPECT_EQ(RegGetValue(Iface(iid) + "\\TypeLib"), GuidToString(LIBID_PlotikBase));
    }
    // The type library is registered as version 1.1, and under locale 1033 and linux64 it names
    // the library path.
    EXPECT_EQ(RegGetValue(Key("TypeLib\\" + GuidToString(LIBID_PlotikBase) + "\\1.1")), "PlotikBase");
    EXPECT_EQ(RegGetValue(Key("TypeLib\\" + GuidToString(LIBID_PlotikBase) + "\\1.1\\1033\\linux64")), lib);
}

TEST_F(Client, UnregistrationRemovesEveryEntryAndCreationThenFails) {
    std::string lib = RegisterLibrary();
    EXPECT_EQ(CallEntry(lib, "DllUnregisterServer"), S_OK);
    // Any key the unregistration left behind is reported by name.
    for (const std::string& k : RegListKeys()) ADD_FAILURE() << "left behind: " << k;
    // After unregistering, creation by name raises 429 and creation by identifier answers
    // REGDB_E_CLASSNOTREG.
    EXPECT_EQ(Catch([] { CreateObject(u"PlotikBase.CCommonDialog"); }).number, 429);
    ComPtr<IDispatch> d;
    EXPECT_EQ(CoCreateInstance(CLSID_CCommonDialog, nullptr, IID_IDispatch, d.PutVoid()), REGDB_E_CLASSNOTREG);
}

TEST_F(Client, TheCommandLineToolRegistersAndUnregisters) {
    std::string lib = InstallLibrary();
    std::string tool = kBuilt + "/plotik-regsvr";
    // PLOTIK_REGISTRY is set for the tool's command only, pointing at the sandbox's registry file.
    // The single quotes keep paths with spaces whole.
    std::string env = "PLOTIK_REGISTRY='" + root_ + "/registry.reg' ";
    ASSERT_EQ(std::system((env + tool + " '" + lib + "' >/dev/null").c_str()), 0);
    EXPECT_EQ(RegGetValue(Clsid(CLSID_CCommonDialog) + "\\InprocServer32"), lib);
    ASSERT_EQ(std::system((env + tool + " -u '" + lib + "' >/dev/null").c_str()), 0);
    EXPECT_TRUE(RegListKeys().empty());
    // A library file that does not exist must give a non-zero exit status.
    EXPECT_NE(std::system((env + tool + " '" + root_ + "/nothing.so' 2>/dev/null").c_str()), 0);
}

TEST_F(Client, TheRegistryFileCanBeNamedByTheEnvironment) {
    std::string elsewhere = root_ + "/other/registry.reg";
    ::setenv("PLOTIK_REGISTRY", elsewhere.c_str(), 1);
    EXPECT_EQ(RegistryPath(), elsewhere);
    RegisterLibrary();
    ::unsetenv("PLOTIK_REGISTRY");
    EXPECT_TRUE(fs::exists(elsewhere));
    // The registry the fixture reads stayed empty, so registration wrote only to the file the
    // environment named.
    EXPECT_FALSE(RegKeyExists(Clsid(CLSID_CCommonDialog))) << "the set path was not written";
}

TEST_F(Client, NoValueCanMakeAKeyOfTheRegistryFile) {
    // Each value carries line breaks, brackets, quotes, backslashes, control characters, an empty
    // text or non-ASCII characters that a line-based registry file could read as a new key or a
    // broken line.
    const std::string hostile[] = {
        "line\n[Software\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}]\n@=\"evil\"",
        "cr\r[Evil]\r",
        "quote\" and \\ backslash \\n literally",
        "tab\tand\x01\x1F\x7F controls",
        "ends in \\",
        "",
        "=\"=\"",
        "\\x4",
        "Grüße ☃"};
    int i = 0;
    for (const std::string& value : hostile) {
        SCOPED_TRACE(value);
        // The value's name also carries a line break and a bracketed key, so names are tested
        // along with values. The counter keeps each name distinct.
        std::string name = "name " + std::to_string(i++) + "\n[Evil2]";
        ASSERT_TRUE(RegSetValue("Software\\Test", name, value));
        EXPECT_EQ(RegGetValue("Software\\Test", name), value) << "read back unchanged";
    }
    // Software\Test must be the only key present afterwards.
    EXPECT_EQ(RegListKeys(), std::vector<std::string>{"Software\\Test"}) << "no key came from a value";
    // Key names that could not stand on their line are refused.
    for (std::string_view key : {"Software\\New\nLine", "Software\\[x]", "", "Tab\there"}) {
        // A key with a line break, brackets, an empty name or a tab must be refused, so the key
        // count stays 1.
        EXPECT_FALSE(RegSetValue(key, "", "v"));
    }
    EXPECT_EQ(RegListKeys().size(), 1u);
}

TEST_F(Client, CreatesBothClassesByIdentifierAndByName) {
    RegisterLibrary();
    // For each class: identifier, ProgID, default interface, events interface, and an earlier
    // identity, with GUID_NULL where there is none.
    for (const auto& [clsid, name, iid, events, earlier] :
         {std::tuple{CLSID_CCommonDialog, u"PlotikBase.CCommonDialog", IID__CCommonDialog, DIID___CCommonDialog,
                     GUID_NULL},
          std::tuple{CLSID_CScrollBars, u"PlotikBase.CScrollBars", IID__CScrollBars, DIID___CScrollBars,
                     IID__CScrollBars_Earlier}}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        ComPtr<IDispatch> byId;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, iid, byId.PutVoid()), S_OK);
        ComPtr<IDispatch> byName = CreateObject(name);
        ASSERT_TRUE(byName);
        EXPECT_NE(byId.Get(), byName.Get()) << "each creation makes a new object";

        ComPtr<IConnectionPointContainer> cpc = byName.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        ASSERT_TRUE(cpc);
        ComPtr<IConnectionPoint> cp;
        // The object found by name must offer a connection point for its events interface.
        EXPECT_EQ(cpc->FindConnectionPoint(events, cp.Put()), S_OK);
        if (!(earlier == GUID_NULL)) {
            EXPECT_TRUE(byName.As<IDispatch>(earlier)) << "clients of the earlier identity bind to the class";
        }
    }
}

TEST_F(Client, ScrollBarsEventsConnectThroughTheEarlierEventIdentityToo) {
    RegisterLibrary();
    ComPtr<IDispatch> bars = CreateObject(u"PlotikBase.CScrollBars");
    // A sink connects through both the current and the earlier event identity with a non-zero
    // cookie and is disconnected again.
    for (const GUID& events : {DIID___CScrollBars, DIID___CScrollBars_Earlier}) {
        ComPtr<IDispatch> sink = MakeEventSink(events, [](DISPID, std::vector<VARIANT*>&) {});
        uint32_t cookie = ConnectEvents(bars.Get(), events, sink.Get());
        EXPECT_NE(cookie, 0u);
        DisconnectEvents(bars.Get(), events, cookie);
    }
    ComPtr<IDispatch> sink = MakeEventSink(DIID___CCommonDialog, [](DISPID, std::vector<VARIANT*>&) {});
    // The dialog's events interface yields cookie 0 on the scroll bars.
    EXPECT_EQ(ConnectEvents(bars.Get(), DIID___CCommonDialog, sink.Get()), 0u);
}

TEST_F(Client, CommonDialogAlsoAnswersAsISubclass) {
    RegisterLibrary();
    ComPtr<IDispatch> dialog = CreateObject(u"PlotikBase.CCommonDialog");
    ComPtr<IDispatch> subclass = dialog.As<IDispatch>(IID__ISubclass);
    ASSERT_TRUE(subclass);
    ComPtr<IUnknown> a = dialog.As<IUnknown>(IID_IUnknown), b = subclass.As<IUnknown>(IID_IUnknown);
    // Equal IUnknown pointers are COM's test that both interfaces belong to one object.
    EXPECT_EQ(a.Get(), b.Get()) << "one object identity";
    // Message with five Longs answers 0.
    Variant answer =
        CallMethod(subclass.Get(), u"Message",
                   {Variant::Long(1), Variant::Long(2), Variant::Long(3), Variant::Long(4), Variant::Long(-1)});
    EXPECT_EQ(answer.ToLong(), 0);

    // The Object property answers an interface whose IUnknown is the dialog's own.
    ComPtr<IDispatch> self = GetProperty(dialog.Get(), u"Object").ToObject();
    EXPECT_EQ(self.As<IUnknown>(IID_IUnknown).Get(), a.Get());
}

struct Member {
    const char16_t* className;
    const char16_t* name;
    DISPID id;
};

TEST_F(Client, MemberNamesResolveToTheirDispatchIdentifiers) {
    RegisterLibrary();
    // The identifier each name must resolve to. "showopen" and "MAX" check that lookup ignores
    // case.
    const Member members[] = {
        {u"CCommonDialog", u"Object", 0x68030037},
        {u"CCommonDialog", u"CancelError", 0x68030036},
        {u"CCommonDialog", u"hDC", 0x68030033},
        {u"CCommonDialog", u"CustomColors", 0x68030027},
        {u"CCommonDialog", u"fontName", 0x68030026},
        {u"CCommonDialog", u"FontWeight", 0x6803001F},
        {u"CCommonDialog", u"Orientation", 0x6803001A},
        {u"CCommonDialog", u"PrinterPort", 0x6803000F},
        {u"CCommonDialog", u"PageBottomMinMargin", 0x68030003},
        {u"CCommonDialog", u"RootFolder", 0x68030002},
        {u"CCommonDialog", u"ReplaceWith", 0x68030000},
        {u"CCommonDialog", u"Action", 0},
        {u"CCommonDialog", u"ShowOpen", 0x6003003A},
        {u"CCommonDialog", u"ShowColor", 0x6003003D},
        {u"CCommonDialog", u"ShowPrinterEx", 0x60030040},
        {u"CCommonDialog", u"ShowFolderBrowser", 0x60030047},
        {u"CCommonDialog", u"ShowReplace", 0x60030049},
        {u"CCommonDialog", u"showopen", 0x6003003A},
        {u"CScrollBars", u"Style", 0x68030009},
        {u"CScrollBars", u"Visible", 0x68030008},
        {u"CScrollBars", u"Min", 0x68030004},
        {u"CScrollBars", u"Value", 0x68030002},
        {u"CScrollBars", u"LargeChange", 0x68030001},
        {u"CScrollBars", u"CanBeFlat", 0x68030000},
        {u"CScrollBars", u"Create", 0x6003000E},
        {u"CScrollBars", u"MAX", 0x68030003},
    };
    ComPtr<IDispatch> dialog = CreateObject(u"PlotikBase.CCommonDialog");
    ComPtr<IDispatch> bars = CreateObject(u"PlotikBase.CScrollBars");
    for (const Member& m : members) {
        SCOPED_TRACE(Utf16ToUtf8(m.name));
        IDispatch* target = std::u16string_view(m.className) == u"CScrollBars" ? bars.Get() : dialog.Get();
        std::u16string name = m.name;
        OLECHAR* names[] = {name.data()};
        DISPID id = 0;
        // Locale 1033 is passed, the same as the type table's lcid.
        ASSERT_EQ(target->GetIDsOfNames(GUID_NULL, names, 1, 1033, &id), S_OK);
        EXPECT_EQ(id, m.id);
    }
    std::u16string unknown = u"ShowEverything";
    OLECHAR* names[] = {unknown.data()};
    DISPID id = 0;
    // An unknown name answers DISP_E_UNKNOWNNAME and sets the out identifier to DISPID_UNKNOWN
    // rather than leaving the 0 it held.
    EXPECT_EQ(dialog->GetIDsOfNames(GUID_NULL, names, 1, 1033, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST_F(Client, ErrorsArriveAsNumberAndDescription) {
    RegisterLibrary();
    ComPtr<IDispatch> dialog = CreateObject(u"PlotikBase.CCommonDialog");

    // Through late binding: the number is encoded in the exception's code.
    Variant result;
    EXCEPINFO ei;
    DISPPARAMS none;
    // Dispatch identifier 0 is Action, which the table expects to fail on read.
    HRESULT hr = dialog->Invoke(0, GUID_NULL, 1033, DISPATCH_PROPERTYGET, &none, &result, &ei, nullptr);  // Action
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_EQ(HresultToErrorNumber(ei.scode), 394);
    // The low 16 bits of 0x800A018A are 0x018A, which is 394, the number HresultToErrorNumber
    // recovers.
    EXPECT_EQ(ei.scode, HresultOf(0x800A018A));
    EXPECT_EQ(BstrView(ei.bstrDescription), u"Property is write-only");
    EXPECT_EQ(BstrView(ei.bstrSource), u"PlotikBase.CCommonDialog");
    // Invoke leaves the EXCEPINFO strings to the caller, so the two that were read are freed.
    SysFreeString(ei.bstrSource);
    SysFreeString(ei.bstrDescription);

    // The same description is in the thread's error info.
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands the thread's error object to info, and its description is a new string
    // freed after reading.
    ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
    BSTR description = nullptr;
    info->GetDescription(&description);
    EXPECT_EQ(BstrView(description), u"Property is write-only");
    SysFreeString(description);

    // Calls that do not fit the member fail without running it.
    EXPECT_EQ(Catch([&] { CallMethod(dialog.Get(), u"ShowOpen", {Variant::Long(1)}); }).number, 450);
    EXPECT_EQ(Catch([&] { PutProperty(dialog.Get(), u"Object", Variant::Long(1)); }).number, 438);
    EXPECT_EQ(Catch([&] { CallMethod(dialog.Get(), u"NoSuchMember"); }).number, 438);
}

TEST_F(Client, CanUnloadOnlyWhenNoObjectAndNoLockIsLeft) {
    // A folder of its own gives this test a separate copy of the library, whose unload state
    // starts at S_OK.
    std::string lib = RegisterLibrary("Unload");
    auto canUnload = reinterpret_cast<HRESULT (*)()>(Symbol(lib, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_OK);

    ComPtr<IDispatch> dialog = CreateObject(u"PlotikBase.CCommonDialog");
    ComPtr<IDispatch> bars = CreateObject(u"PlotikBase.CScrollBars");
    // Either live object keeps the answer at S_FALSE, until the last one is released.
    EXPECT_EQ(canUnload(), S_FALSE);
    dialog.Reset();
    EXPECT_EQ(canUnload(), S_FALSE) << "the scroll bars still live";
    bars.Reset();
    EXPECT_EQ(canUnload(), S_OK);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_CCommonDialog, IID_IClassFactory, factory.PutVoid()), S_OK);
    // LockServer(1) keeps the server held after its factory is released. LockServer(0) on a second
    // factory releases the hold.
    factory->LockServer(1);
    factory.Reset();
    EXPECT_EQ(canUnload(), S_FALSE) << "a server lock is held";
    ASSERT_EQ(CoGetClassObject(CLSID_CCommonDialog, IID_IClassFactory, factory.PutVoid()), S_OK);
    factory->LockServer(0);
    factory.Reset();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(Client, ClassFactoriesServeOnlyTheCreatableClasses) {
    std::string lib = InstallLibrary();
    using GetClassObjectFn = HRESULT (*)(const GUID&, const GUID&, void**);
    // DllGetClassObject is called directly on an unregistered copy, so no registry lookup takes
    // part.
    auto get = reinterpret_cast<GetClassObjectFn>(Symbol(lib, "DllGetClassObject"));
    ASSERT_NE(get, nullptr);
    void* f = nullptr;
    EXPECT_EQ(get(CLSID_ISubclass, IID_IClassFactory, &f), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(f, nullptr);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(get(CLSID_CCommonDialog, IID_IClassFactory, factory.PutVoid()), S_OK);
    ComPtr<IDispatch> object;
    // Passing an outer object asks for aggregation, which is refused. The dialog's factory asked
    // for the scroll bars' interface answers E_NOINTERFACE.
    EXPECT_EQ(factory->CreateInstance(factory.Get(), IID_IDispatch, object.PutVoid()), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID__CScrollBars, object.PutVoid()), E_NOINTERFACE);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID__CCommonDialog, object.PutVoid()), S_OK);
}

TEST_F(Client, TheTypeTableHoldsTheLibraryFrame) {
    std::string lib = InstallLibrary();
    // The type table is read from an export of an unregistered copy.
    auto get = reinterpret_cast<GetTypeLibraryFn>(Symbol(lib, kTypeLibraryExport));
    ASSERT_NE(get, nullptr);
    const TypeLibrary& t = *get();
    EXPECT_EQ(t.name, "PlotikBase");
    EXPECT_EQ(t.libid, LIBID_PlotikBase);
    // major * 10 + minor is 11 for version 1.1.
    EXPECT_EQ(t.major * 10 + t.minor, 11);
    EXPECT_EQ(t.lcid, 1033u);
    EXPECT_EQ(t.imports, std::vector<GUID>{LIBID_StdOle});

    const ClassInfo* bars = t.Class("CScrollBars");
    const ClassInfo* dialog = t.Class("CCommonDialog");
    const ClassInfo* subclass = t.Class("ISubclass");
    ASSERT_TRUE(bars && dialog && subclass);
    EXPECT_EQ(bars->clsid, CLSID_CScrollBars);
    EXPECT_EQ(std::tuple(bars->major, bars->minor), std::tuple(1, 1));
    EXPECT_EQ(std::tuple(dialog->major, dialog->minor), std::tuple(1, 0));
    EXPECT_FALSE(subclass->creatable);
    EXPECT_EQ(dialog->alsoImplements, std::vector<std::string>{"_ISubclass"});
    // The earlier identities are recorded as aliases of the current interfaces.
    EXPECT_EQ(t.Interface("_CScrollBars")->aliases, std::vector<GUID>{IID__CScrollBars_Earlier});
    EXPECT_EQ(t.Interface("__CScrollBars")->aliases, std::vector<GUID>{DIID___CScrollBars_Earlier});
    EXPECT_EQ(std::tuple(t.Interface("_CScrollBars")->major, t.Interface("_CScrollBars")->minor), std::tuple(1, 1));
    EXPECT_TRUE(t.Interface("_CCommonDialog")->flags & kDual);
    EXPECT_TRUE(t.Interface("__CCommonDialog")->flags & kDispatchOnly);

    // Events keep their order and identifiers; by-reference parameters are marked.
    const auto& ev = t.Interface("__CScrollBars")->members;
    std::vector<std::pair<std::string, DISPID>> order;
    order.reserve(ev.size());
    // Events keep their declared order, so the identifiers read 1, 2, 5, 3, 4 rather than sorted.
    for (const auto& m : ev) order.emplace_back(m.name, m.id);
    EXPECT_EQ(order, (std::vector<std::pair<std::string, DISPID>>{
                         {"ScrollClick", 1}, {"Scroll", 2}, {"Scrolled", 5}, {"Change", 3}, {"MouseWheel", 4}}));
    const MemberInfo* help = t.Interface("__CCommonDialog")->FindName(u"Help");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->id, 2);
    // Help's first parameter is by reference and its second is not.
    EXPECT_TRUE(help->params[0].byRef);
    EXPECT_FALSE(help->params[1].byRef);

    // Twenty enumerations: three of the scroll bars, the rest of the dialogs.
    EXPECT_EQ(t.enums.size(), 20u);
    const EnumInfo* paper = t.Enum("CdlPRPSConstants");
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->values.size(), 42u);
    // Index 8, the ninth entry, is CdlPRPSA4 with value 9. The last entry is CdlPRPSUser at 256.
    EXPECT_EQ(paper->values[8], (std::pair<std::string, int32_t>{"CdlPRPSA4", 9}));
    EXPECT_EQ(paper->values.back(), (std::pair<std::string, int32_t>{"CdlPRPSUser", 256}));
    EXPECT_EQ(t.Enum("CdlErrorConstants")->values.front(), (std::pair<std::string, int32_t>{"CdlCancel", 32755}));

    auto version = reinterpret_cast<const char* (*)(const char*)>(Symbol(lib, "PlotikVersionInfo"));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version("InternalName"), "PlotikBase");
    EXPECT_STREQ(version("OriginalFilename"), "PlotikBase.dll");
    EXPECT_STREQ(version("FileVersion"), "1.00");
    EXPECT_STREQ(version("FileVersionNumber"), "1.0.0.0");
    // OLESelfRegister must have some value, while Comments has none.
    EXPECT_NE(version("OLESelfRegister"), nullptr) << "marked self-registering";
    EXPECT_EQ(version("Comments"), nullptr);
}

}  // namespace
}  // namespace plotiktest
