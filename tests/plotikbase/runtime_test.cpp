// The component runtime: strings, variants, arrays, the window seam, and the
// RC6 objects driven late-bound through it.
#include "support.h"

namespace plotiktest {
namespace {

TEST(Runtime, AutomationStringsKeepTheirLengthAndEmbeddedZeros) {
    // Length 3 includes the zero in the middle; the string still carries a terminator after its
    // last character, read at b[3].
    const char16_t text[] = {u'a', 0, u'b'};
    BSTR b = SysAllocStringLen(text, 3);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(BstrView(b), std::u16string_view(text, 3));
    EXPECT_EQ(b[3], 0);
    SysFreeString(b);
    // A null BSTR counts as empty.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    // The text mixes two-byte UTF-8 characters, a three-byte one and one outside the Basic
    // Multilingual Plane, which takes a surrogate pair in UTF-16, so the round trip covers each
    // encoding length.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Größe € 𝄞")), "Größe € 𝄞");
}

TEST(Runtime, IdentifiersReadAndWriteInRegistryForm) {
    GUID g;
    // Lowercase digits parse, and GuidToString writes them back in uppercase with braces.
    ASSERT_TRUE(GuidFromString("{d14be5f7-d3ca-4ee3-9f2e-12ce311c0931}", &g));
    EXPECT_EQ(g, CLSID_RC6Factory);
    EXPECT_EQ(GuidToString(g), "{D14BE5F7-D3CA-4EE3-9F2E-12CE311C0931}");
    // A last group one digit short and one ending in a non-hex character are both refused.
    EXPECT_FALSE(GuidFromString("{D14BE5F7-D3CA-4EE3-9F2E-12CE311C093}", &g));
    EXPECT_FALSE(GuidFromString("{D14BE5F7-D3CA-4EE3-9F2E-12CE311C093X}", &g));
}

struct Conversion {
    Variant from;
    VARTYPE to;
    HRESULT hr;
    double value;  // when hr is S_OK and the target is numeric
};

TEST(Runtime, VariantConversionsRoundHalvesToEvenAndReportOverflow) {
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and 0.5 gives 0;
    // 2147483647.6 rounds to 2147483648, one past INT32_MAX, so it overflows. Currency 123456
    // reads as 12.3456, four fixed decimals. True, as text or boolean, converts to -1, a nonzero
    // number becomes a -1 boolean, and an empty variant converts to 0.
    const Conversion cases[] = {
        {Variant::Double(2.5), VT_I4, S_OK, 2},
        {Variant::Double(3.5), VT_I4, S_OK, 4},
        {Variant::Double(-2.5), VT_I2, S_OK, -2},
        {Variant::Single(0.5f), VT_I4, S_OK, 0},
        {Variant::Long(32767), VT_I2, S_OK, 32767},
        {Variant::Long(32768), VT_I2, DISP_E_OVERFLOW, 0},
        {Variant::Double(2147483647.6), VT_I4, DISP_E_OVERFLOW, 0},
        {Variant::String(u" 42 "), VT_I4, S_OK, 42},
        {Variant::String(u"1.5e3"), VT_R8, S_OK, 1500},
        {Variant::String(u"3/8"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {Variant::String(u"True"), VT_I2, S_OK, -1},
        {Variant::Bool(true), VT_I4, S_OK, -1},
        {Variant(), VT_I4, S_OK, 0},
        {Variant::Currency(123456), VT_R8, S_OK, 12.3456},
        {Variant::Long(256), VT_UI1, DISP_E_OVERFLOW, 0},
        {Variant::Long(7), VT_BOOL, S_OK, -1},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(testing::Message() << "from vt " << c.from.vt << " to " << c.to);
        Variant out;
        // ASSERT so a wrong result code ends the test instead of reading an unset output.
        ASSERT_EQ(VariantChangeType(&out, &c.from, 0, c.to), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(out.vt, c.to);
            EXPECT_DOUBLE_EQ(Variant(out).ToDouble(), c.value);
        }
    }
    EXPECT_EQ(Variant::Double(0.1).ToString(), u"0.1");
    EXPECT_EQ(Variant::Bool(false).ToString(), u"False");
    // Catch answers the error number the failing conversion raised: 40000 does not fit 16 bits and
    // "x" is no number.
    EXPECT_EQ(Catch([] { Variant::Long(40000).ToInteger(); }).number, 6);
    EXPECT_EQ(Catch([] { Variant::String(u"x").ToLong(); }).number, 13);
}

TEST(Runtime, ByReferenceVariantsReadThroughToTheirStorage) {
    int32_t storage = 41;
    Variant ref = Variant::RefLong(&storage);
    // Reading a by-reference variant goes to the storage it points at.
    EXPECT_EQ(ref.ToLong(), 41);
    Variant copy;
    // VariantCopyInd copies the pointed-to value, so the copy is a plain VT_I4 that keeps 41 after
    // the storage changes to 5.
    ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
    storage = 5;
    EXPECT_EQ(copy.vt, VT_I4);
    EXPECT_EQ(copy.lVal, 41);
}

TEST(Runtime, ArraysKeepBoundsTypeAndOwnTheirElements) {
    // Each bound is an element count then a lower bound, so {3, 1} spans 1 to 3 and {2, -1} spans
    // -1 to 0.
    SAFEARRAYBOUND bounds[] = {{3, 1}, {2, -1}};  // (1 To 3, -1 To 0)
    SAFEARRAY* a = SafeArrayCreate(VT_BSTR, 2, bounds);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SafeArrayGetDim(a), 2u);
    int32_t lb = 0, ub = 0;
    SafeArrayGetLBound(a, 1, &lb);
    SafeArrayGetUBound(a, 1, &ub);
    EXPECT_EQ(std::pair(lb, ub), std::pair(1, 3));
    SafeArrayGetLBound(a, 2, &lb);
    SafeArrayGetUBound(a, 2, &ub);
    EXPECT_EQ(std::pair(lb, ub), std::pair(-1, 0));
    // Dimensions count from 1, so asking for a third of two is refused.
    EXPECT_EQ(SafeArrayGetLBound(a, 3, &lb), DISP_E_BADINDEX);
    VARTYPE vt = 0;
    SafeArrayGetVartype(a, &vt);
    EXPECT_EQ(vt, VT_BSTR);

    BSTR in = MakeBstr(u"cell");
    // Indices are listed by dimension, first then second; {4, -1} below lies one past the first
    // dimension's upper bound 3.
    int32_t at[] = {3, -1};
    ASSERT_EQ(SafeArrayPutElement(a, at, &in), S_OK);
    SysFreeString(in);  // the array holds its own copy
    int32_t outside[] = {4, -1};
    EXPECT_EQ(SafeArrayPutElement(a, outside, &in), DISP_E_BADINDEX);

    // holder takes the array, and copying holder copies the array with it, so the element is read
    // back from the copy's own array.
    Variant holder = Variant::Array(a, VT_BSTR);
    Variant copy(holder);
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, at, &out), S_OK);
    EXPECT_EQ(BstrView(out), u"cell");
    SysFreeString(out);
    EXPECT_NE(copy.parray, holder.parray) << "copying a variant copies its array";
}

TEST(Runtime, AnArrayElementTravelsByAPointerToItAndABadOneIsRefused) {
    SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, 2);
    ASSERT_NE(names, nullptr);
    // Wrapping names in holder leaves its destruction to the variant.
    Variant holder = Variant::Array(names, VT_BSTR);
    const int32_t at = 1;
    BSTR wall = MakeBstr(u"wall");
    // For a string array the value argument is the address of a BSTR, not the BSTR.
    ASSERT_EQ(SafeArrayPutElement(names, &at, &wall), S_OK) << "a pointer to the string";
    SysFreeString(wall);

    BSTR itself = MakeBstr(u"the string itself, not a pointer to it");
    const char16_t* plain = u"text that no SysAllocString made";
    BSTR freed = MakeBstr(u"gone");
    SysFreeString(freed);
    struct Bad {
        const char* what;
        const void* value;
    };
    // Each bad value, null, a BSTR passed directly, a pointer to text no allocation made, and a
    // pointer to a freed BSTR, is refused with E_INVALIDARG, and the stored "wall" must survive
    // every attempt.
    for (const Bad& bad : {Bad{"null", nullptr}, Bad{"the string itself", itself}, Bad{"a plain text", &plain},
                           Bad{"a freed string", &freed}}) {
        SCOPED_TRACE(bad.what);
        EXPECT_EQ(SafeArrayPutElement(names, &at, bad.value), E_INVALIDARG);
        BSTR kept = nullptr;
        ASSERT_EQ(SafeArrayGetElement(names, &at, &kept), S_OK);
        EXPECT_EQ(BstrView(kept), u"wall") << "the element is left as it was";
        SysFreeString(kept);
    }
    SysFreeString(itself);
    BSTR none = nullptr;
    // A pointer to a null BSTR is accepted and stores the empty string.
    EXPECT_EQ(SafeArrayPutElement(names, &at, &none), S_OK) << "a null string is the empty one";
    EXPECT_EQ(SafeArrayGetElement(names, &at, nullptr), E_INVALIDARG);

    SAFEARRAY* numbers = SafeArrayCreateVector(VT_I4, 0, 1);
    const int32_t first = 0;
    // A numeric array refuses a null value pointer too.
    EXPECT_EQ(SafeArrayPutElement(numbers, &first, nullptr), E_INVALIDARG);
    SafeArrayDestroy(numbers);
}

TEST(Runtime, MulDivRoundsHalvesAwayFromZeroAndRefusesWhatDoesNotFit) {
    struct Case {
        int32_t number, numerator, denominator, result;
    };
    // The result is rounded after the full product: 8 × 96 / 72 = 10.67 gives 11, 13 × 72 / 96 =
    // 9.75 gives 10, and halves go away from zero, so 1.5 gives 2 and -0.5 gives -1. A zero
    // denominator or a result past 32 bits, as INT32_MAX × 2, answers -1, while INT32_MAX × 2 / 2
    // shows the product itself may exceed 32 bits.
    const Case cases[] = {
        {8, 96, 72, 11},
        {11, 72, 96, 8},
        {-11, 72, 96, -8},
        {13, 72, 96, 10},
        {10, 120, 72, 17},
        {17, 72, 120, 10},
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {3, -1, 2, -2},
        {1, -1, 2, -1},
        {5, 1, 0, -1},
        {INT32_MAX, 2, 1, -1},
        {INT32_MAX, 2, 2, INT32_MAX},
        {INT32_MIN, 1, 1, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(win::MulDiv(c.number, c.numerator, c.denominator), c.result);
    }
}

TEST(Runtime, DefaultSystemColoursAreADefaultDesktopsAndNoneBeyondTheLast) {
    struct Case {
        int index;
        int32_t rgb;
    };
    const Case cases[] = {
        {0, 0xC8C8C8},                  // scroll bar
        {win::COLOR_WINDOW, 0xFFFFFF},  // window
        {win::COLOR_WINDOWTEXT, 0x000000},
        {13, 0xD77800},                  // highlight
        {win::COLOR_BTNFACE, 0xF0F0F0},  // button face
        {24, 0xE1FFFF},                  // tooltip background
        {win::COLOR_MAX, 0xF0F0F0},      // menu bar
        {-1, -1},
        {win::COLOR_MAX + 1, -1},
    };
    // Every index from 0 to COLOR_MAX has a default, and indices outside that range answer -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(win::DefaultSysColor(c.index), c.rgb);
    }
    // The scripted backend starts from them.
    win::ScriptedBackend screen;
    // The loop runs one past each end so the out-of-range answers must match as well.
    for (int i = -1; i <= win::COLOR_MAX + 1; ++i) EXPECT_EQ(screen.SysColor(i), win::DefaultSysColor(i)) << i;
}

class Seam : public Sandbox {};

win::LRESULT Tagging(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l, uintptr_t, intptr_t ref) {
    // Answers its reference data plus ten times the answer of the procedures below it.
    if (msg == win::WM_USER) return win::LRESULT(ref) + win::DefSubclassProc(h, msg, w, l) * 10;
    return win::DefSubclassProc(h, msg, w, l);
}

win::LRESULT Swallowing(win::HWND, win::UINT, win::WPARAM, win::LPARAM, uintptr_t, intptr_t) { return 99; }

TEST_F(Seam, SubclassesRunLastInstalledFirstAndPassMessagesDown) {
    win::HWND h = win::RegisterWindow("Test");
    backend_.SetAnswer(h, win::WM_USER, 1);
    ASSERT_TRUE(win::SetWindowSubclass(h, &Tagging, 1, 2));
    ASSERT_TRUE(win::SetWindowSubclass(h, &Tagging, 2, 3));
    // The window answers 1; the first Tagging (reference 2) gives 2 + 1 × 10 = 12, and the one
    // installed after it (reference 3) runs first and gives 3 + 12 × 10 = 123.
    EXPECT_EQ(win::SendMessage(h, win::WM_USER, 0, 0), 3 + (2 + 1 * 10) * 10);

    // The same procedure and identifier again only changes the reference data.
    ASSERT_TRUE(win::SetWindowSubclass(h, &Tagging, 1, 5));
    // The changed subclass keeps its place below identifier 2, so the answer is 3 + (5 + 10) × 10
    // = 153.
    EXPECT_EQ(win::SendMessage(h, win::WM_USER, 0, 0), 3 + (5 + 1 * 10) * 10);

    ASSERT_TRUE(win::RemoveWindowSubclass(h, &Tagging, 2));
    // A second removal of the same subclass finds nothing and answers false.
    EXPECT_FALSE(win::RemoveWindowSubclass(h, &Tagging, 2));
    EXPECT_EQ(win::SendMessage(h, win::WM_USER, 0, 0), 5 + 1 * 10);

    // Swallowing answers 99 without calling DefSubclassProc, so nothing beneath it runs.
    ASSERT_TRUE(win::SetWindowSubclass(h, &Swallowing, 7, 0));
    size_t before = backend_.Received(h).size();
    EXPECT_EQ(win::SendMessage(h, win::WM_USER, 0, 0), 99);
    EXPECT_EQ(backend_.Received(h).size(), before) << "a swallowed message never reaches the window";
    // CallBelowSubclass starts with the procedures under Swallowing, reaching the remaining
    // Tagging and the window: 5 + 1 × 10 = 15.
    EXPECT_EQ(win::CallBelowSubclass(h, &Swallowing, 7, win::WM_USER, 0, 0), 5 + 1 * 10);
    win::DestroyWindow(h);
}

TEST_F(Seam, PropertiesBelongToTheirWindowAndGoWithIt) {
    win::HWND a = win::RegisterWindow("Test"), b = win::RegisterWindow("Test");
    EXPECT_TRUE(win::SetProp(a, "ComCtlsSubclassInit", 1));
    EXPECT_EQ(win::GetProp(a, "comctlssubclassinit"), 1) << "names compare without regard to case";
    EXPECT_EQ(win::GetProp(b, "ComCtlsSubclassInit"), 0);
    // RemoveProp answers the value it removed.
    EXPECT_EQ(win::RemoveProp(a, "ComCtlsSubclassInit"), 1);
    EXPECT_EQ(win::GetProp(a, "ComCtlsSubclassInit"), 0);
    win::SetProp(b, "Key", 9);
    // Destroying b drops its properties; afterwards SetProp fails and GetProp answers 0.
    win::DestroyWindow(b);
    EXPECT_FALSE(win::IsWindow(b));
    EXPECT_FALSE(win::SetProp(b, "Key", 1));
    EXPECT_EQ(win::GetProp(b, "Key"), 0);
    const auto got = backend_.Received(b);
    // Setting properties sends no messages, so b received exactly the two destruction messages,
    // WM_DESTROY first.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, win::WM_DESTROY);
    EXPECT_EQ(got[1].msg, win::WM_NCDESTROY);
    win::DestroyWindow(a);
}

// ---- the factory's objects, late-bound ------------------------------------------------------------

class Rc6 : public Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        // Each test installs and registers RC6.dll in the sandbox, then keeps the C property of a
        // new RC6.CFactory; the factory itself is released at the end of the statement while
        // constructor_ holds C.
        std::string rc6 = Install("RC6", {"RC6.dll"}) + "/RC6.dll";
        ASSERT_EQ(CallEntry(rc6, "DllRegisterServer"), S_OK);
        constructor_ = GetProperty(CreateObject(u"RC6.CFactory").Get(), u"C").ToObject();
    }
    ComPtr<IDispatch> constructor_;
};

TEST_F(Rc6, TimerTicksOncePerIntervalWhileEnabled) {
    // The first argument 100 matches the 0.1 s spacing of the ticks below; false creates the timer
    // disabled.
    ComPtr<IDispatch> timer =
        CallMethod(constructor_.Get(), u"Timer", {Variant::Long(100), Variant::Bool(false), Variant()}).ToObject();
    std::vector<double> ticks;
    // The clock is read in seconds at each tick, and event 1 is the only one expected.
    ComPtr<IDispatch> sink = MakeEventSink(GUID_NULL, [&](DISPID id, std::vector<VARIANT*>&) {
        EXPECT_EQ(id, 1);
        ticks.push_back(backend_.Clock());
    });
    uint32_t cookie = ConnectEvents(timer.Get(), MakeGuid("C43C0DAD-6881-4130-8646-7579567DD63E"), sink.Get());
    ASSERT_NE(cookie, 0u);

    backend_.Advance(500);
    EXPECT_TRUE(ticks.empty()) << "created disabled";
    EXPECT_TRUE(GetProperty(timer.Get(), u"Tag").IsEmpty());
    PutProperty(timer.Get(), u"Tag", Variant::Long(1));
    EXPECT_EQ(GetProperty(timer.Get(), u"Tag").ToLong(), 1);

    PutProperty(timer.Get(), u"Enabled", Variant::Bool(true));  // at 0.5 s
    backend_.Advance(250);
    // Enabled at 0.5 s, the timer ticks at 0.6 and 0.7 within the 250 ms; 0.8 lies past 0.75.
    EXPECT_EQ(ticks, (std::vector<double>{0.6, 0.7}));
    // Disabling and enabling again starts a fresh interval.
    PutProperty(timer.Get(), u"Enabled", Variant::Bool(false));
    PutProperty(timer.Get(), u"Enabled", Variant::Bool(true));  // at 0.75 s
    backend_.Advance(100);
    // The fresh interval starts at 0.75 s, so the next tick is 0.85 rather than 0.8.
    EXPECT_EQ(ticks, (std::vector<double>{0.6, 0.7, 0.85}));
    timer.Reset();
    EXPECT_EQ(backend_.RunningTimers(), 0u) << "releasing the timer stops it";
}

TEST_F(Rc6, SubclasserRoutesMessagesAndCallsThePreviousProcedure) {
    win::HWND h = win::RegisterWindow("Client");
    backend_.SetAnswer(h, win::WM_VSCROLL, 17);
    ComPtr<IDispatch> sub = CallMethod(constructor_.Get(), u"SubClass").ToObject();
    std::vector<std::tuple<int32_t, int32_t, int32_t>> seen;
    // Arguments arrive with Result by reference first, then message, wParam and lParam; the
    // handler asks the previous procedure for its answer and returns that plus 1000.
    ComPtr<IDispatch> sink = MakeEventSink(GUID_NULL, [&](DISPID id, std::vector<VARIANT*>& args) {
        ASSERT_EQ(id, 1);
        ASSERT_EQ(args.size(), 4u);
        int32_t msg = Variant(*args[1]).ToLong(), w = Variant(*args[2]).ToLong(), l = Variant(*args[3]).ToLong();
        seen.emplace_back(msg, w, l);
        int32_t previous =
            CallMethod(sub.Get(), u"CallWindowProc", {Variant::Long(msg), Variant::Long(w), Variant::Long(l)}).ToLong();
        *args[0]->plVal = previous + 1000;  // Result is by reference
    });
    ConnectEvents(sub.Get(), MakeGuid("58EF9B8F-AA71-41CC-BC74-F0F1942031E5"), sink.Get());
    CallMethod(sub.Get(), u"Hook", {Variant::Long(h)});

    // The window's own answer is 17, so the hooked call gives 1017, and the message still reached
    // the window with w 3.
    EXPECT_EQ(win::SendMessage(h, win::WM_VSCROLL, 3, 4), 1017);
    EXPECT_EQ(seen, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{win::WM_VSCROLL, 3, 4}}));
    ASSERT_FALSE(backend_.Received(h).empty());
    EXPECT_EQ(backend_.Received(h).back().w, 3);

    // Events are disconnected and the sink released before the subclasser goes.
    DisconnectEvents(sub.Get(), MakeGuid("58EF9B8F-AA71-41CC-BC74-F0F1942031E5"), 1);
    sink.Reset();
    sub.Reset();  // releasing the subclasser ends the hook
    // With the hook gone the window answers 17 directly, and the handler is not run again.
    EXPECT_EQ(win::SendMessage(h, win::WM_VSCROLL, 0, 0), 17);
    EXPECT_EQ(seen.size(), 1u);
    win::DestroyWindow(h);
}

}  // namespace
}  // namespace plotiktest
