// The run-time object loader: where the System folder is, registration-free
// creation through DirectCOM.dll, the fallback to registered creation, and its
// per-thread state.
#include "support.h"

namespace plotiktest {
namespace {

// Test fixture built on Sandbox. Its helpers reach the library only through exported symbols, so
// each test can install files into chosen folders under root_ and call entry points directly.
class Loader : public Sandbox {
protected:
    // The library copied into libFolder and registered; DirectCOM.dll and RC6.dll into dllFolder.
    std::string Prepare(const std::string& libFolder, const std::string& dllFolder) {
        // Install returns the folder it filled, so the library's path is that folder plus the file
        // name. Symbol and CallEntry are later given that path.
        std::string lib = Install(libFolder, {kLibraryFile}) + "/" + kLibraryFile;
        // An empty dllFolder installs neither DirectCOM.dll nor RC6.dll. The fallback tests use
        // this to leave the loader without them.
        if (!dllFolder.empty()) Install(dllFolder, {"DirectCOM.dll", "RC6.dll"});
        // EXPECT rather than ASSERT: a failed registration is recorded, but the path is still
        // returned so the calling test goes on and reports its own checks.
        EXPECT_EQ(CallEntry(lib, "DllRegisterServer"), S_OK);
        return lib;
    }
    std::string Text(const std::string& lib, const char* name) {
        auto fn = reinterpret_cast<HRESULT (*)(BSTR*)>(Symbol(lib, name));
        BSTR b = nullptr;
        // A missing export counts as E_FAIL. That fails the check and leaves b null, so the
        // conversion below sees a null BSTR.
        EXPECT_EQ(fn ? fn(&b) : E_FAIL, S_OK);
        std::string s = Utf16ToUtf8(BstrView(b));
        SysFreeString(b);
        return s;
    }
    // Calls the library's GetInstanceFromDll; answers the object or the error raised.
    static std::pair<ComPtr<IDispatch>, Raised> FromDll(const std::string& lib, const std::string& dll,
                                                        const std::string& cls) {
        using Fn = decltype(&::GetInstanceFromDll);
        auto fn = reinterpret_cast<Fn>(Symbol(lib, "GetInstanceFromDll"));
        EXPECT_NE(fn, nullptr);
        BSTR d = MakeBstr(Utf8ToUtf16(dll)), c = MakeBstr(Utf8ToUtf16(cls));
        IDispatch* out = nullptr;
        // Both BSTRs are made before the call and freed right after it, whatever the call returns.
        HRESULT hr = fn(d, c, VARIANT_TRUE, &out);
        SysFreeString(d);
        SysFreeString(c);
        Raised r;
        // The number and description are filled only on failure. A successful call returns a
        // default Raised, whose number the tests expect to be 0.
        if (Failed(hr)) {
            r.number = HresultToErrorNumber(hr);
            ComPtr<IErrorInfo> info;
            // GetErrorInfo answers S_OK only when an error object is set for this thread, and
            // taking it clears it. Otherwise the description stays empty.
            if (GetErrorInfo(0, info.Put()) == S_OK) {
                BSTR text = nullptr;
                info->GetDescription(&text);
                r.description = BstrView(text);
                SysFreeString(text);
            }
        }
        // Attach takes over the reference the call put in out. A null out gives an empty pointer
        // that tests as false.
        return {ComPtr<IDispatch>::Attach(out), r};
    }
    // Reads a counter exported by the installed DirectCOM.dll. When the DLL or its symbol is
    // absent the answer is -1, which no real count equals.
    static long DirectComCalls(const std::string& dllFolder) {
        auto fn = reinterpret_cast<long (*)()>(Symbol(dllFolder + "/DirectCOM.dll", "DirectComCallCount"));
        return fn ? fn() : -1;
    }
};

constexpr int32_t kLoaderError = -2147221504;  // 0x80040000

// One row of the folder table: where the library goes, where the loader must look, and what
// AppBasePath must answer.
struct FolderCase {
    const char* libFolder;
    const char* dllFolder;  // where the loader must find DirectCOM.dll and RC6.dll
    const char* base;       // AppBasePath below the sandbox
};

TEST_F(Loader, FindsTheSystemFolderFromTheLibrarysOwnFolder) {
    // For example, {"R/Bin", "R/Bin/SYSTEM", "R/Bin/"} puts the library in R/Bin. AppBasePath is
    // then root_/R/Bin/ and SystemFolderPath is root_/R/Bin/SYSTEM/.
    const FolderCase cases[] = {
        {"P/System", "P/System", "P/"},  // a library in System uses that same folder
        {"S/SYSTEM", "S/SYSTEM", "S/"},  // the folder name compares without regard to case
        {"T/system", "T/system", "T/"},      {"Q", "Q/System", "Q/"},  // any other folder: its System subfolder
        {"R/Bin", "R/Bin/SYSTEM", "R/Bin/"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.libFolder);
        std::string lib = Prepare(c.libFolder, c.dllFolder);
        EXPECT_EQ(Text(lib, "AppBasePath"), root_ + "/" + c.base);
        EXPECT_EQ(Text(lib, "SystemFolderPath"), root_ + "/" + c.dllFolder + "/") << "the folder the loader uses";
        // Creation runs on a new thread because the loader keeps its state per thread, as
        // LoadsOncePerThread checks. The fresh thread must load both DLLs from the expected
        // folder.
        OnNewThread([&] {
            EXPECT_TRUE(CreateObject(u"PlotikBase.CScrollBars"));
            EXPECT_TRUE(IsLoaded(root_ + "/" + c.dllFolder + "/DirectCOM.dll"));
            EXPECT_TRUE(IsLoaded(root_ + "/" + c.dllFolder + "/RC6.dll"));
        });
    }
}

// The DLLs sit beside a library in Q, but the loader looks in Q's System subfolder instead. It
// finds nothing there and creation raises 91.
TEST_F(Loader, LibrariesBesideALibraryOutsideSystemAreNotUsed) {
    Prepare("Q", "Q");
    OnNewThread([&] {
        EXPECT_EQ(Catch([] { CreateObject(u"PlotikBase.CScrollBars"); }).number, 91);
        EXPECT_FALSE(IsLoaded(root_ + "/Q/DirectCOM.dll"));
    });
}

// There is no DirectCOM.dll anywhere, but RC6.dll is registered from another folder. The explicit
// call fails, while CreateObject still goes through the registered class.
TEST_F(Loader, WithoutDirectComFallsBackToTheRegisteredFactory) {
    std::string lib = Prepare("A", "");
    std::string rc6 = Install("Elsewhere", {"RC6.dll"}) + "/RC6.dll";
    ASSERT_EQ(CallEntry(rc6, "DllRegisterServer"), S_OK);
    // Checks that registering RC6.dll wrote the CLSID under its ProgID, which the fallback depends
    // on.
    EXPECT_EQ(RegGetValue(std::string(kClassesRoot) + "RC6.CFactory\\CLSID"), GuidToString(CLSID_RC6Factory));

    OnNewThread([&] {
        // The loader reports the absence of DirectCOM.dll itself, not the named RC6.dll, which was
        // never installed in A/System.
        auto [object, raised] = FromDll(lib, root_ + "/A/System/RC6.dll", "CFactory");
        EXPECT_FALSE(object);
        EXPECT_EQ(raised.number, kLoaderError);
        EXPECT_EQ(raised.description, u"File not found: DirectCOM.dll");

        // Scroll bars are still created, and the RC6.dll that gets loaded is the registered one in
        // Elsewhere.
        EXPECT_TRUE(CreateObject(u"PlotikBase.CScrollBars"));
        EXPECT_TRUE(IsLoaded(rc6));
    });
}

TEST_F(Loader, WithNeitherScrollBarsFailWith91AndCommonDialogsAreStillCreated) {
    Prepare("N", "");
    OnNewThread([&] {
        Raised r = Catch([] { CreateObject(u"PlotikBase.CScrollBars"); });
        EXPECT_EQ(r.number, 91);
        EXPECT_EQ(r.description, u"Object variable or With block variable not set");
        ComPtr<IDispatch> bars;
        // CoCreateInstance raises nothing: the failure comes back as its HRESULT.
        EXPECT_EQ(CoCreateInstance(CLSID_CScrollBars, nullptr, IID_IDispatch, bars.PutVoid()), HresultOf(0x800A005B));
        EXPECT_TRUE(CreateObject(u"PlotikBase.CCommonDialog"));
    });
}

TEST_F(Loader, LoadsOncePerThread) {
    std::string lib = Prepare("L/System", "L/System");
    const std::string dlls = root_ + "/L/System";
    using GetFn = decltype(&::GetConstructor);  // GetFactory has the same type
    // Looked up once on the main thread and called from both worker threads, so each call answers
    // the calling thread's constructor.
    auto getConstructor = reinterpret_cast<GetFn>(Symbol(lib, "GetConstructor"));
    ASSERT_NE(getConstructor, nullptr);

    ComPtr<IDispatch> first, second;
    OnNewThread([&] {
        ComPtr<IDispatch> a = CreateObject(u"PlotikBase.CScrollBars");
        // The count is taken after the first object exists, so only loads made by the second
        // creation could change it.
        long calls = DirectComCalls(dlls);
        ComPtr<IDispatch> b = CreateObject(u"PlotikBase.CScrollBars");
        EXPECT_EQ(DirectComCalls(dlls), calls) << "the second object loads nothing";
        ComPtr<IDispatch> again;
        // first lives outside the thread so it can be compared with the second thread's
        // constructor afterwards.
        ASSERT_EQ(getConstructor(first.Put()), S_OK);
        ASSERT_EQ(getConstructor(again.Put()), S_OK);
        EXPECT_EQ(first.Get(), again.Get()) << "the constructor is kept";
    });
    long afterFirstThread = DirectComCalls(dlls);
    OnNewThread([&] {
        ComPtr<IDispatch> c = CreateObject(u"PlotikBase.CScrollBars");
        // Exactly one more DirectCOM call: the second thread repeats the load once for itself.
        EXPECT_EQ(DirectComCalls(dlls), afterFirstThread + 1) << "another thread loads for itself";
        ASSERT_EQ(getConstructor(second.Put()), S_OK);
    });
    ASSERT_TRUE(first && second);
    // Each thread keeps its own constructor object, so the two pointers differ.
    EXPECT_NE(first.Get(), second.Get());
}

TEST_F(Loader, GetInstanceFromDllReportsWhatDirectComKnows) {
    std::string lib = Prepare("G/System", "G/System");
    OnNewThread([&] {
        auto [factory, ok] = FromDll(lib, root_ + "/G/System/RC6.dll", "cfactory");
        EXPECT_TRUE(factory) << "class names compare without regard to case";
        EXPECT_EQ(ok.number, 0);

        // No error on the way, but no object: the description is DirectCOM's last error number.
        auto [none, noClass] = FromDll(lib, root_ + "/G/System/RC6.dll", "NoSuchClass");
        EXPECT_FALSE(none);
        EXPECT_EQ(noClass.number, kLoaderError);
        EXPECT_EQ(noClass.description, u"-2147221231");  // the class is not available

        auto [missing, noFile] = FromDll(lib, root_ + "/G/System/Missing.dll", "CFactory");
        EXPECT_EQ(noFile.number, kLoaderError);
        EXPECT_EQ(noFile.description, u"-2147024770");  // the module was not found
    });
}

TEST_F(Loader, TheFactoryGivesTimerSubclasserAndClock) {
    std::string lib = Prepare("F/System", "F/System");
    OnNewThread([&] {
        using GetFn = decltype(&::GetConstructor);  // GetFactory has the same type
        ComPtr<IDispatch> factory, constructor;
        ASSERT_EQ(reinterpret_cast<GetFn>(Symbol(lib, "GetFactory"))(factory.Put()), S_OK);
        ASSERT_EQ(reinterpret_cast<GetFn>(Symbol(lib, "GetConstructor"))(constructor.Put()), S_OK);
        EXPECT_TRUE(GetProperty(factory.Get(), u"C").ToObject());
        EXPECT_TRUE(
            CallMethod(constructor.Get(), u"Timer", {Variant::Long(100), Variant::Bool(false), Variant()}).ToObject());
        EXPECT_TRUE(CallMethod(constructor.Get(), u"SubClass").ToObject());
        // Advancing the scripted clock by 2500 makes HPTimer read 2.5, so HPTimer counts in units
        // a thousand times larger than Advance takes.
        backend_.Advance(2500);
        EXPECT_DOUBLE_EQ(GetProperty(constructor.Get(), u"HPTimer").ToDouble(), 2.5);
    });
}

// The library is installed but neither registered nor given its DLLs. InIDE is checked on this
// thread and on a new one.
TEST_F(Loader, ABuiltLibraryIsNeverInDevelopmentMode) {
    std::string lib = Install("D", {kLibraryFile}) + "/" + kLibraryFile;
    auto inIde = reinterpret_cast<VARIANT_BOOL (*)()>(Symbol(lib, "InIDE"));
    ASSERT_NE(inIde, nullptr);
    EXPECT_EQ(inIde(), VARIANT_FALSE);
    OnNewThread([&] { EXPECT_EQ(inIde(), VARIANT_FALSE); });
}

}  // namespace
}  // namespace plotiktest
