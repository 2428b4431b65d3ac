// The small routines the dialog and scroll-bar code share.
#include <sys/stat.h>

#include <climits>
#include <fstream>

#include "support.h"

namespace plotiktest {
namespace {

class Routines : public Sandbox {
protected:
    // Resolves a routine by name from the built library file; a missing symbol is recorded as a
    // failure naming it, and the test goes on with whatever Symbol answered.
    template <class Fn>
    Fn Get(const char* name) {
        auto fn = reinterpret_cast<Fn>(Symbol(kBuilt + "/" + kLibraryFile, name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    // Runs a routine that answers a failure code; answers the error number (0: none).
    static int32_t ErrorOf(HRESULT hr) { return Failed(hr) ? HresultToErrorNumber(hr) : 0; }
};

TEST_F(Routines, WordsAndSixteenBitPatterns) {
    auto lo = Get<decltype(&::LoWordSigned)>("LoWordSigned");
    auto hi = Get<decltype(&::HiWordSigned)>("HiWordSigned");
    auto toInteger = Get<decltype(&::UnsignedToInteger)>("UnsignedToInteger");
    auto toUnsigned = Get<decltype(&::IntegerToUnsigned)>("IntegerToUnsigned");

    struct Words {
        int32_t value;
        int16_t lo, hi;
    };
    // Each case splits a 32-bit value into sign-extended 16-bit halves: 0xFF88FFFF gives low
    // 0xFFFF, read as -1, and high 0xFF88, read as -120; INT32_MIN is 0x80000000, so its low half
    // is 0 and its high half 0x8000 is -32768.
    for (const Words& w : {Words{0x00010002, 2, 1}, Words{0x12348000, -32768, 0x1234},
                           Words{int32_t(0xFF88FFFF), -1, -120}, Words{INT32_MIN, 0, -32768}, Words{-1, -1, -1}}) {
        SCOPED_TRACE(w.value);
        EXPECT_EQ(lo(w.value), w.lo);
        EXPECT_EQ(hi(w.value), w.hi);
    }

    struct Pattern {
        int32_t unsignedValue;
        int16_t integer;
    };
    // UnsignedToInteger reads 0..65535 as a 16-bit two's-complement pattern, so 32768 becomes
    // -32768 and 65535 becomes -1, and IntegerToUnsigned must map each result back to the same
    // number.
    for (const Pattern& p : {Pattern{0, 0}, Pattern{32767, 32767}, Pattern{32768, -32768}, Pattern{65535, -1}}) {
        SCOPED_TRACE(p.unsignedValue);
        int16_t out = 0;
        EXPECT_EQ(toInteger(p.unsignedValue, &out), S_OK);
        EXPECT_EQ(out, p.integer);
        EXPECT_EQ(toUnsigned(p.integer), p.unsignedValue);
    }
    // Anything outside 0..65535 fails with error 6, and the output must still hold the 7 it
    // started with, so a failed call leaves it as it was.
    for (int32_t outOfRange : {65536, -1, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(outOfRange);
        int16_t out = 7;
        EXPECT_EQ(ErrorOf(toInteger(outOfRange, &out)), 6);
        EXPECT_EQ(out, 7);
    }
}

TEST_F(Routines, AddressesAndProcedures) {
    auto add = Get<decltype(&::PtrAdd)>("PtrAdd");
    auto proc = Get<decltype(&::ProcedureAddress)>("ProcedureAddress");
    // PtrAdd works on 32-bit values: 0x1000 plus -4 is 0xFFC, and adding 1 to -1 gives 0.
    EXPECT_EQ(add(0x1000, 0x20), 0x1020);
    EXPECT_EQ(add(0x1000, -4), 0xFFC);
    EXPECT_EQ(add(INT32_MAX, 1), INT32_MIN) << "addresses wrap instead of overflowing";
    EXPECT_EQ(add(-1, 1), 0);
    EXPECT_EQ(proc(0x12345678), 0x12345678);
}

TEST_F(Routines, PtrToObjectCountsALiveObjectAndRefusesAStaleValue) {
    auto toObject = Get<decltype(&::PtrToObject)>("PtrToObject");
    ComPtr<IDispatch> sink = MakeEventSink(GUID_NULL, [](DISPID, std::vector<VARIANT*>&) {});
    int32_t pointer = ObjectToLong(sink.Get());
    ASSERT_NE(pointer, 0);

    IUnknown* object = nullptr;
    ASSERT_EQ(toObject(pointer, &object), S_OK);
    EXPECT_EQ(object, static_cast<IUnknown*>(sink.Get()));
    // The sink is held once by its ComPtr and once more by PtrToObject, so this AddRef makes
    // three; the two releases below drop the test's reference and the routine's.
    EXPECT_EQ(object->AddRef(), 3u) << "the routine added one reference";
    object->Release();
    object->Release();

    // A library object forgets its number when it goes.
    std::string lib = Install("Lib", {kLibraryFile}) + "/" + kLibraryFile;
    ASSERT_EQ(CallEntry(lib, "DllRegisterServer"), S_OK);
    ComPtr<IDispatch> dialog = CreateObject(u"PlotikBase.CCommonDialog");
    int32_t stale = ObjectToLong(dialog.Get());
    // The subclass layer keeps the number of the object's _ISubclass face.
    ComPtr<IDispatch> face = dialog.As<IDispatch>(IID__ISubclass);
    int32_t staleFace = ObjectToLong(face.Get());
    ASSERT_EQ(toObject(staleFace, &object), S_OK);
    object->Release();
    face.Reset();
    dialog.Reset();
    // Cleared so the check below shows that refused lookups leave the output null.
    object = nullptr;
    // With both ComPtrs reset the dialog is gone, so either of its numbers, like 0, is refused
    // with error 91.
    EXPECT_EQ(ErrorOf(toObject(stale, &object)), 91);
    EXPECT_EQ(ErrorOf(toObject(staleFace, &object)), 91);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(ErrorOf(toObject(0, &object)), 91);
}

TEST_F(Routines, NumbersOfConnectionPointsFactoriesSinksAndErrorsGoWithTheirObjects) {
    auto toObject = Get<decltype(&::PtrToObject)>("PtrToObject");
    std::string lib = Install("Lib", {kLibraryFile}) + "/" + kLibraryFile;
    ASSERT_EQ(CallEntry(lib, "DllRegisterServer"), S_OK);

    // The four numbers are gathered inside the block so that every object behind them is released
    // when it closes, while the numbers themselves outlive it.
    std::vector<std::pair<const char*, int32_t>> numbers;
    {
        ComPtr<IDispatch> dialog = CreateObject(u"PlotikBase.CCommonDialog");
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(dialog.As<IConnectionPointContainer>(IID_IConnectionPointContainer)
                      ->FindConnectionPoint(DIID___CCommonDialog, point.Put()),
                  S_OK);
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(CoGetClassObject(CLSID_CCommonDialog, IID_IClassFactory, factory.PutVoid()), S_OK);
        ComPtr<IDispatch> sink = MakeEventSink(DIID___CCommonDialog, [](DISPID, std::vector<VARIANT*>&) {});
        // ReportError sets the error object that GetErrorInfo then hands out, which gives the
        // fourth kind of object a number.
        ReportError(5, u"an error");
        ComPtr<IErrorInfo> error;
        ASSERT_EQ(GetErrorInfo(0, error.Put()), S_OK);
        numbers = {{"connection point", ObjectToLong(point.Get())},
                   {"class factory", ObjectToLong(factory.Get())},
                   {"event sink", ObjectToLong(sink.Get())},
                   {"error object", ObjectToLong(error.Get())}};
        for (const auto& [what, n] : numbers) {
            SCOPED_TRACE(what);
            ASSERT_NE(n, 0);
            IUnknown* object = nullptr;
            ASSERT_EQ(toObject(n, &object), S_OK);
            object->Release();
        }
    }
    // All four are gone; new objects, which may take the same memory, get numbers of their own.
    ComPtr<IDispatch> sink = MakeEventSink(GUID_NULL, [](DISPID, std::vector<VARIANT*>&) {});
    ReportError(5, u"another");
    ComPtr<IErrorInfo> error;
    GetErrorInfo(0, error.Put());
    // Each old number is refused now, and neither the fresh sink nor the fresh error object may
    // have been given a number one of the released objects had.
    for (const auto& [what, n] : numbers) {
        SCOPED_TRACE(what);
        IUnknown* object = nullptr;
        EXPECT_EQ(ErrorOf(toObject(n, &object)), 91);
        EXPECT_EQ(object, nullptr);
        EXPECT_NE(ObjectToLong(sink.Get()), n);
        EXPECT_NE(ObjectToLong(error.Get()), n);
    }
}

TEST_F(Routines, AnObjectThatNeverDeclaredItselfGetsNoNumber) {
    // Every QueryInterface is refused, so the object can be asked for no other interface; its
    // counts are constant and it lives on the stack.
    struct Foreign final : IUnknown {
        HRESULT QueryInterface(const GUID&, void** out) override {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
    } foreign;
    EXPECT_EQ(ObjectToLong(&foreign), 0) << "its death could not be seen";
    EXPECT_EQ(ObjectToLong(nullptr), 0);
    // The reverse lookup answers null for 0.
    EXPECT_EQ(LongToObject(0), nullptr);
}

TEST_F(Routines, ScreenDpiComesFromTheScreen) {
    auto dpi = Get<decltype(&::ScreenDpiY)>("ScreenDpiY");
    // The routine reads the vertical DPI from the installed window backend.
    backend_.SetScreenDpiY(120);
    EXPECT_EQ(dpi(), 120);
    // With no backend installed the routine answers 0 rather than failing.
    win::SetBackend(nullptr);
    EXPECT_EQ(dpi(), 0) << "no screen";
}

TEST_F(Routines, WinColorTranslatesSystemColoursAndKeepsRgb) {
    auto color = Get<decltype(&::WinColor)>("WinColor");
    backend_.SetSysColor(win::COLOR_BTNFACE, 0x00C0C0C0);
    struct Case {
        uint32_t in;
        int32_t out;
    };
    // Values with a clear high byte pass through as RGB; 0x80 in the high byte marks a system
    // colour whose index sits in the low bits, so 0x8000000F reads the 0x00C0C0C0 set above.
    // Another set bit above the index, a high byte other than 0x80, or an index past the table
    // gives -1.
    for (const Case& c :
         {Case{0x00123456, 0x00123456}, Case{0x00FFFFFF, 0x00FFFFFF}, Case{0x8000000F, 0x00C0C0C0},  // COLOR_BTNFACE
          Case{0x80000005, 0x00FFFFFF},                                                              // COLOR_WINDOW
          Case{0x8000001F, -1},  // past the last system colour
          Case{0x80010005, -1}, Case{0x40000000, -1}, Case{0xFF000000, -1}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(color(int32_t(c.in), 0), c.out);
    }
}

TEST_F(Routines, OwnerWindowIsTheActiveWindowOrItsActiveMdiChild) {
    auto owner = Get<decltype(&::GetOwnerWindow)>("GetOwnerWindow");
    // With nothing active there is no owner, so the routine answers 0.
    EXPECT_EQ(owner(), 0) << "no active window";

    win::HWND plain = win::RegisterWindow("ThunderRT6FormDC");
    backend_.SetActiveWindow(plain);
    EXPECT_EQ(owner(), plain);

    // A frame of class ThunderRT6MDIForm holds an MDIClient whose child is a form; with the frame
    // active the routine asks the client for its active child instead of answering the frame.
    win::HWND frame = win::RegisterWindow("ThunderRT6MDIForm");
    win::HWND client = win::RegisterWindow("MDIClient", frame);
    win::HWND child = win::RegisterWindow("ThunderRT6FormDC", client);
    backend_.SetActiveWindow(frame);
    EXPECT_EQ(owner(), 0) << "an MDI frame without an active child";
    backend_.SetAnswer(client, win::WM_MDIGETACTIVE, child);
    EXPECT_EQ(owner(), child);
    // The last message the client received must be WM_MDIGETACTIVE, which shows the answer came
    // from asking the client.
    ASSERT_FALSE(backend_.Received(client).empty());
    EXPECT_EQ(backend_.Received(client).back().msg, win::WM_MDIGETACTIVE);
    // Destroyed from the innermost child outward, then the plain form.
    for (win::HWND h : {child, client, frame, plain}) win::DestroyWindow(h);
}

TEST_F(Routines, FileAttributesOfAnyPath) {
    auto attributes = Get<decltype(&::GetAttributesLongPath)>("GetAttributesLongPath");
    // Wraps the path in a BSTR for the call, frees it afterwards and passes back the routine's
    // result code.
    auto ask = [&](const std::string& path, int32_t* out) {
        BSTR b = MakeBstr(Utf8ToUtf16(path));
        HRESULT hr = attributes(b, out);
        SysFreeString(b);
        return hr;
    };
    fs::create_directories(root_ + "/Folder");
    std::ofstream(root_ + "/Folder/plain.txt") << "x";
    std::ofstream(root_ + "/Folder/locked.txt") << "x";
    ::chmod((root_ + "/Folder/locked.txt").c_str(), 0444);
    std::string deep = root_;
    // Thirty levels of "/a_rather_long_folder_name_N" add 10 × 28 + 20 × 29 = 860 characters
    // beyond root_.
    for (int i = 0; i < 30; ++i) deep += "/a_rather_long_folder_name_" + std::to_string(i);
    fs::create_directories(deep);

    struct Case {
        std::string path;
        int32_t attributes;
    };
    // A folder expects 0x10 and a plain file 0; the backslash and wrongly cased spellings must
    // still find plain.txt.
    for (const Case& c :
         {Case{root_ + "/Folder", 0x10}, Case{root_ + "/Folder/plain.txt", 0}, Case{root_ + "/Folder/locked.txt", 0x1},
          Case{root_ + "\\Folder\\plain.txt", 0}, Case{root_ + "/FOLDER/Plain.TXT", 0}, Case{deep, 0x10}}) {
        SCOPED_TRACE(c.path);
        int32_t out = -1;
        EXPECT_EQ(ask(c.path, &out), S_OK);
        EXPECT_EQ(out, c.attributes);
    }
    int32_t out = -1;
    // A missing file fails with error 53.
    EXPECT_EQ(ErrorOf(ask(root_ + "/Folder/missing.txt", &out)), 53);
}

}  // namespace
}  // namespace plotiktest
