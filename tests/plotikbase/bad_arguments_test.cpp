// Bad arguments as a careless or hostile client passes them: null pointers,
// references to nothing, variant types no one knows, values and indexes out of
// range, handles of windows and objects that are gone. Each call answers an
// error code or raises its error; none may bring the client down.
#include <climits>
#include <cstring>
#include <functional>
#include <tuple>

#include "plotik/dialogs.h"
#include "support.h"

namespace plotiktest {
namespace {

// Compared with HresultToErrorNumber of GetInstanceFromDll's answer when the call names no
// library.
constexpr int32_t kLoaderError = -2147221504;  // 0x80040000

// Every type a variant may refer to by reference.
const VARTYPE kKnownTypes[] = {VT_I2,
                               VT_I4,
                               VT_R4,
                               VT_R8,
                               VT_CY,
                               VT_DATE,
                               VT_BSTR,
                               VT_DISPATCH,
                               VT_ERROR,
                               VT_BOOL,
                               VT_UNKNOWN,
                               VT_UI1,
                               VT_VARIANT,
                               VT_ARRAY | VT_I4,
                               VT_ARRAY | VT_VARIANT};

// A variant of any type, its value (or the reference it holds) as given.
VARIANT Raw(VARTYPE vt, void* reference = nullptr) {
    // Zeroing the whole VARIANT first clears the reserved words and the rest of the value union.
    // Only vt and the stored pointer then differ from case to case. byref shares that union with
    // lVal and parray, so Long and the nested arrays overwrite it afterwards.
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = vt;
    v.byref = reference;
    return v;
}
VARIANT Long(int32_t value) {
    // Built on Raw, so the bytes of the union beyond the 32-bit lVal stay zero.
    VARIANT v = Raw(VT_I4);
    v.lVal = value;
    return v;
}

class BadArguments : public Sandbox {
protected:
    // Registration through the library's own DllRegisterServer must come before CreateObject,
    // because the objects are created by ProgID. Creation by name fails once the library is
    // unregistered.
    void SetUp() override {
        Sandbox::SetUp();
        lib_ = Install("App", {kLibraryFile}) + "/" + kLibraryFile;
        Install("App/System", {"DirectCOM.dll", "RC6.dll"});
        // An ASSERT in SetUp ends the test here, so no object is created from an unregistered
        // library.
        ASSERT_EQ(CallEntry(lib_, "DllRegisterServer"), S_OK);
        dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
        bars_ = CreateObject(u"PlotikBase.CScrollBars");
    }
    void TearDown() override {
        // Reset drops the fixture's references, so both objects go before the sandbox is taken
        // down.
        dialog_.Reset();
        bars_.Reset();
        Sandbox::TearDown();
    }
    template <class F>
    F Fn(const char* name) {
        // Looks up an export of the installed copy and casts it to the requested function type. A
        // missing export is reported as a non-fatal failure naming the symbol, and the null
        // pointer is still handed back.
        auto f = reinterpret_cast<F>(Symbol(lib_, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Calls a member with an argument list the client built itself (indexes
    // first, a put's value last); answers 0, the error number raised, or the
    // failure code of the call.
    static int32_t RawCall(IDispatch* object, const char16_t* name, uint16_t flags, std::vector<VARIANT> args) {
        // The u16string supplies writable storage, because GetIDsOfNames takes an array of
        // non-const OLECHAR pointers.
        std::u16string member(name);
        OLECHAR* names[] = {member.data()};
        DISPID id = 0;
        EXPECT_EQ(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
        // Invoke expects arguments last to first, so the client's order is reversed. For a bar put
        // given {index 2, value 0}, rgvarg becomes {0, 2}, which makes the put's value rgvarg[0],
        // the slot the named DISPID_PROPERTYPUT argument refers to.
        std::reverse(args.begin(), args.end());
        DISPPARAMS dp;
        DISPID put = DISPID_PROPERTYPUT;
        // An empty list is passed as a null array with a count of 0.
        dp.rgvarg = args.empty() ? nullptr : args.data();
        dp.cArgs = uint32_t(args.size());
        // Invoke requires a put to name its value argument as DISPID_PROPERTYPUT.
        if (flags & DISPATCH_PROPERTYPUT) {
            dp.rgdispidNamedArgs = &put;
            dp.cNamedArgs = 1;
        }
        Variant result;
        EXCEPINFO ei;
        // Passing null for the argument-error slot means no index of a bad argument is reported
        // back.
        HRESULT hr = object->Invoke(id, GUID_NULL, 0, flags, &dp, &result, &ei, nullptr);
        // DISP_E_EXCEPTION means the member raised an error, so its own code is taken from
        // EXCEPINFO's scode. The three strings Invoke filled in belong to the caller and are
        // freed, so no case leaves them behind.
        if (hr == DISP_E_EXCEPTION) {
            hr = ei.scode;
            SysFreeString(ei.bstrSource);
            SysFreeString(ei.bstrDescription);
            SysFreeString(ei.bstrHelpFile);
        }
        // Success answers 0. The table expects system codes such as E_POINTER and
        // DISP_E_BADVARTYPE to come back at full value, and the members' own errors as small
        // numbers such as 380 or 9.
        return Failed(hr) ? HresultToErrorNumber(hr) : 0;
    }

    std::string lib_;
    // One object of each class serves the whole test. The read-backs after the table depend on the
    // bad calls having gone to these same two objects.
    ComPtr<IDispatch> dialog_, bars_;
};

TEST_F(BadArguments, MembersOfBothClassesAnswerAnErrorForEachBadArgument) {
    // A by-reference Variant whose pointer is null. The "reference to a reference" case points at
    // it and expects E_INVALIDARG rather than the E_POINTER of a plain null reference.
    VARIANT nested = Raw(VT_BYREF | VT_VARIANT);  // itself a reference to nothing
    enum On { Dialog, Bars };
    struct Case {
        const char* what;
        On on;
        const char16_t* member;
        uint16_t flags;
        std::vector<VARIANT> args;
        int32_t answer;  // an error number, or a failure code
    };
    // Short names for the three Invoke flags used in the table.
    constexpr uint16_t Put = DISPATCH_PROPERTYPUT, Get = DISPATCH_PROPERTYGET, Call = DISPATCH_METHOD;
    // Arguments are listed in the client's order, index first and a put's value last; RawCall
    // reverses them. Null references expect E_POINTER, unknown types DISP_E_BADVARTYPE, wrong
    // argument counts DISP_E_BADPARAMCOUNT, and out-of-range values and bars the members' own
    // numbers.
    const Case cases[] = {
        // References to nothing, of every kind a client may pass.
        {"a Long by reference to nothing", Dialog, u"Flags", Put, {Raw(VT_BYREF | VT_I4)}, E_POINTER},
        {"a Variant by reference to nothing", Dialog, u"Flags", Put, {Raw(VT_BYREF | VT_VARIANT)}, E_POINTER},
        {"a reference to a reference", Dialog, u"Flags", Put, {Raw(VT_BYREF | VT_VARIANT, &nested)}, E_INVALIDARG},
        {"a String by reference to nothing", Dialog, u"FileName", Put, {Raw(VT_BYREF | VT_BSTR)}, E_POINTER},
        {"an array by reference to nothing",
         Dialog,
         u"CustomColors",
         Put,
         {Raw(VT_BYREF | VT_ARRAY | VT_I4)},
         E_POINTER},
        {"a Variant property by reference to nothing", Dialog, u"RootFolder", Put, {Raw(VT_BYREF | VT_I2)}, E_POINTER},
        {"an index by reference to nothing", Bars, u"Value", Get, {Raw(VT_BYREF | VT_I4)}, E_POINTER},
        {"an index of a put by reference to nothing",
         Bars,
         u"SmallChange",
         Put,
         {Raw(VT_BYREF | VT_I4), Long(1)},
         E_POINTER},
        {"a Boolean by reference to nothing", Bars, u"Enabled", Put, {Long(1), Raw(VT_BYREF | VT_BOOL)}, E_POINTER},
        {"a window by reference to nothing", Bars, u"Create", Call, {Raw(VT_BYREF | VT_I4)}, E_POINTER},
        // Types no one knows.
        {"type 0x7777", Dialog, u"Flags", Put, {Raw(0x7777)}, DISP_E_BADVARTYPE},
        {"type 0x0FFF", Dialog, u"Flags", Put, {Raw(0x0FFF)}, DISP_E_BADVARTYPE},
        {"a bare Variant type", Dialog, u"Flags", Put, {Raw(VT_VARIANT)}, DISP_E_BADVARTYPE},
        {"an array of nothing", Dialog, u"Flags", Put, {Raw(VT_ARRAY | VT_EMPTY)}, DISP_E_BADVARTYPE},
        {"a reserved bit", Dialog, u"Flags", Put, {Raw(0x8003)}, DISP_E_BADVARTYPE},
        {"an unknown type by reference", Bars, u"Min", Put, {Long(1), Raw(0x7777)}, DISP_E_BADVARTYPE},
        {"an unknown type as an index", Bars, u"Max", Get, {Raw(0x7777)}, DISP_E_BADVARTYPE},
        // Values and indexes out of range.
        {"MaxFileSize 0", Dialog, u"MaxFileSize", Put, {Long(0)}, 380},
        {"FontWeight 450", Dialog, u"FontWeight", Put, {Long(450)}, 380},
        {"Orientation 3", Dialog, u"Orientation", Put, {Long(3)}, 380},
        {"Copies 0", Dialog, u"Copies", Put, {Long(0)}, 380},
        {"PaperSize 32768", Dialog, u"PaperSize", Put, {Long(32768)}, 380},
        {"Action 11", Dialog, u"Action", Put, {Long(11)}, 380},
        {"a Long too large for a 16-bit Copies", Dialog, u"Copies", Put, {Long(INT32_MAX)}, DISP_E_OVERFLOW},
        {"CustomColors a number", Dialog, u"CustomColors", Put, {Long(5)}, 380},
        {"reading Action", Dialog, u"Action", Get, {}, 394},
        {"Value of bar 5", Bars, u"Value", Get, {Long(5)}, 9},
        {"Max of bar -1", Bars, u"Max", Get, {Long(-1)}, 9},
        {"Min of bar 2", Bars, u"Min", Put, {Long(2), Long(0)}, 9},
        {"Value of the lowest Long as a bar", Bars, u"Value", Put, {Long(INT32_MIN), Long(0)}, 9},
        // Argument lists of the wrong length.
        {"a put without its value", Dialog, u"Flags", Put, {}, DISP_E_BADPARAMCOUNT},
        {"a method with an argument it does not take", Dialog, u"ShowOpen", Call, {Long(1)}, DISP_E_BADPARAMCOUNT},
        {"an indexed read without its index", Bars, u"Value", Get, {}, DISP_E_BADPARAMCOUNT},
        // A window that does not exist.
        {"Create on no window", Bars, u"Create", Call, {Long(0x7FFFFFF0)}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SCOPED_TRACE attaches c.what to any failure, so a failing row is named.
        EXPECT_EQ(RawCall(c.on == Dialog ? dialog_.Get() : bars_.Get(), c.member, c.flags, c.args), c.answer);
    }
    // Nothing was taken from the bad calls.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"Flags").ToLong(), 0);
    // Flags 0, MaxFileSize 260 and Copies 1 are the values the dialog is expected to hold
    // untouched. A put of 0, of INT32_MAX or of a null reference taken in place of a refusal would
    // show here.
    EXPECT_EQ(GetProperty(dialog_.Get(), u"MaxFileSize").ToLong(), 260);
    EXPECT_EQ(GetProperty(dialog_.Get(), u"Copies").ToLong(), 1);
    // Bar 1's SmallChange stays 1, although a put on SmallChange with a null index reference was
    // attempted.
    EXPECT_EQ(GetProperty(bars_.Get(), u"SmallChange", {Variant::Long(1)}).ToLong(), 1);
    // The helpers raise the same to the client.
    Raised r = Catch([&] { PutProperty(dialog_.Get(), u"Flags", Variant::RefLong(nullptr)); });
    // Catch records what the helper raises: the same E_POINTER that RawCall got through Invoke,
    // plus a non-empty description.
    EXPECT_EQ(r.number, E_POINTER);
    EXPECT_FALSE(r.description.empty());
}

TEST_F(BadArguments, TheHelpersRaiseWhatInvokeAnswersForAnArgumentItCannotRead) {
    // Arguments no call can read, with the code Invoke answers for each.
    struct Unreadable {
        VARIANT value;
        HRESULT answer;
    };
    // Four values no call can read expect DISP_E_BADVARTYPE. The loop below adds a null reference
    // of each of the 15 known types, each expecting E_POINTER, which makes 19 arguments in all.
    std::vector<Unreadable> unreadable = {{Raw(99), DISP_E_BADVARTYPE},
                                          {Raw(0x7777), DISP_E_BADVARTYPE},
                                          {Raw(VT_BYREF | VT_EMPTY), DISP_E_BADVARTYPE},
                                          {Raw(VT_BYREF | VT_NULL), DISP_E_BADVARTYPE}};
    for (VARTYPE t : kKnownTypes) unreadable.push_back({Raw(VARTYPE(VT_BYREF | t)), E_POINTER});

    // Each helper that takes a value, with what it would change: a refused
    // argument changes nothing (an Empty taken in its place would: Flags and
    // FindWhat would empty, bar 0 would take the SmallChange, Create would take
    // no window and give up its flat bars).
    PutProperty(dialog_.Get(), u"Flags", Variant::Long(0x123));
    PutProperty(dialog_.Get(), u"FindWhat", Variant::String(u"needle"));
    // Reads the four values a wrongly taken argument could change: Flags, FindWhat, bar 0's
    // SmallChange and CanBeFlat. Comparing the whole tuple catches a change in any of them.
    auto state = [&] {
        return std::make_tuple(GetProperty(dialog_.Get(), u"Flags").ToLong(),
                               GetProperty(dialog_.Get(), u"FindWhat").ToString(),
                               GetProperty(bars_.Get(), u"SmallChange", {Variant::Long(0)}).ToLong(),
                               GetProperty(bars_.Get(), u"CanBeFlat").ToBool());
    };
    const auto before = state();
    // The baseline is fixed before the loop: 0x123, "needle", a SmallChange of 1 on bar 0 and
    // CanBeFlat true.
    ASSERT_EQ(before, std::make_tuple(0x123, std::u16string(u"needle"), 1, true));
    struct Helper {
        const char* what;
        std::function<void(const VARIANT&)> call;
    };
    // Each helper meets the bad VARIANT in a different place: a put's value, a text put's value,
    // an index of a put or a get, a method argument, or a raw argument list sent by name or by
    // dispatch identifier.
    const Helper helpers[] = {
        {"PutProperty's value", [&](const VARIANT& v) { PutProperty(dialog_.Get(), u"Flags", v); }},
        {"PutProperty's text value", [&](const VARIANT& v) { PutProperty(dialog_.Get(), u"FindWhat", v); }},
        {"PutProperty's index",
         [&](const VARIANT& v) { PutProperty(bars_.Get(), u"SmallChange", Variant::Long(5), {v}); }},
        {"GetProperty's index", [&](const VARIANT& v) { GetProperty(bars_.Get(), u"Value", {v}); }},
        {"CallMethod's argument", [&](const VARIANT& v) { CallMethod(bars_.Get(), u"Create", {v}); }},
        {"InvokeByName's argument list",
         [&](const VARIANT& v) { InvokeByName(dialog_.Get(), u"Flags", DISPATCH_PROPERTYPUT, {v}); }},
        {"InvokeById's argument list",
         [&](const VARIANT& v) {
             // Passes Flags' identifier from plotikbase::dispid directly, so no name lookup comes
             // before the argument is read.
             InvokeById(dialog_.Get(), plotikbase::dispid::CommonDialog_Flags, DISPATCH_PROPERTYPUT, {v});
         }},
    };
    // Seven helpers times 19 arguments make 133 combinations, and each runs twice, once per
    // argument form.
    for (const Helper& h : helpers) {
        for (const Unreadable& u : unreadable) {
            // vt is printed in hex, so a null reference of VT_I4 shows as 0x4003.
            SCOPED_TRACE(testing::Message() << h.what << ", type 0x" << std::hex << u.value.vt);
            // Passed as the platform's VARIANT and as the runtime's Variant.
            Raised raw = Catch([&] { h.call(u.value); });
            EXPECT_EQ(raw.number, u.answer);
            EXPECT_FALSE(raw.description.empty());
            Variant held;
            // memcpy places the unreadable bits in the Variant without running any of Variant's
            // own copying on them. The helper, not the Variant's construction, then meets the bad
            // type.
            std::memcpy(static_cast<VARIANT*>(&held), &u.value, sizeof(VARIANT));  // holds nothing to free
            EXPECT_EQ(Catch([&] { h.call(held); }).number, u.answer);
            // Checked after every pair of calls, so a helper that took an Empty in place of a
            // refused argument fails on its first bad value.
            EXPECT_EQ(state(), before);
        }
    }
}

TEST_F(BadArguments, AnArrayOfVariantsWithAnElementThatCannotBeCopiedIsRefusedWhole) {
    // Three colours as Variants, element 1 of each kind: a good one (the
    // control, copied and taken) or one that cannot be copied, put in place as
    // a careless client writes it (SafeArrayPutElement would refuse it).
    const int32_t colors[] = {0x00010203, 0x00040506, 0x00070809};
    auto array = [&](const VARIANT& element) {
        // Writing into pvData plants the element without SafeArrayPutElement, which answers the
        // same error for these elements, as the failure branch below checks.
        SAFEARRAY* a = SafeArrayCreateVector(VT_VARIANT, 0, 3);
        auto* data = static_cast<VARIANT*>(a->pvData);
        data[0] = Long(colors[0]);
        data[1] = element;
        data[2] = Long(colors[2]);
        return a;
    };
    // The same bad element an array deeper: an array of Variants holding such an
    // array (which the outer array of its case then owns).
    auto nested = [&](const VARIANT& element) {
        // Raw leaves the rest zero and parray then takes the inner array, so the bad element sits
        // one level down and a copy must go into the inner array to meet it.
        VARIANT inner = Raw(VT_ARRAY | VT_VARIANT);
        inner.parray = array(element);
        return inner;
    };
    struct Kind {
        const char* what;
        VARIANT element;
        HRESULT answer;
    };
    // One good kind expecting S_OK and five bad kinds expecting DISP_E_BADVARTYPE, the last one
    // nested.
    const Kind kinds[] = {
        {"a good array", Long(colors[1]), S_OK},
        {"an element of type 99", Raw(99), DISP_E_BADVARTYPE},
        {"an element of type 0x7777", Raw(0x7777), DISP_E_BADVARTYPE},
        {"a by-reference Empty to nothing", Raw(VT_BYREF | VT_EMPTY), DISP_E_BADVARTYPE},
        {"a by-reference Null to nothing", Raw(VT_BYREF | VT_NULL), DISP_E_BADVARTYPE},
        {"an array holding an element of type 99", nested(Raw(99)), DISP_E_BADVARTYPE},
    };
    auto customColors = [&] {
        // The property answers an array of Longs, the same type the helpers put back below to
        // restore it. Its first three elements are read into a vector for comparison.
        Variant v = GetProperty(dialog_.Get(), u"CustomColors");
        std::vector<int32_t> out(3);
        for (int32_t k = 0; k < 3; ++k) SafeArrayGetElement(v.parray, &k, &out[size_t(k)]);
        return out;
    };
    const std::vector<int32_t> before = customColors();
    // The starting colours must differ from colors; otherwise an array that was taken could not be
    // told from one that was refused.
    ASSERT_NE(before, std::vector<int32_t>(std::begin(colors), std::end(colors)));
    const int32_t bad = HresultToErrorNumber(DISP_E_BADVARTYPE);
    // Asserting the full 32-bit value makes the later comparisons test DISP_E_BADVARTYPE itself,
    // not a shortened number.
    ASSERT_EQ(uint32_t(bad), 0x80020008u);

    // Each helper that could take the array as the new CustomColors.
    struct Helper {
        const char* what;
        std::function<void(const VARIANT&)> call;
    };
    // Three helpers put through the runtime. The fourth goes through Invoke by way of RawCall and
    // turns a non-zero answer into a thrown Error, so Catch sees all four alike.
    const Helper helpers[] = {
        {"PutProperty", [&](const VARIANT& v) { PutProperty(dialog_.Get(), u"CustomColors", v); }},
        {"InvokeByName",
         [&](const VARIANT& v) { InvokeByName(dialog_.Get(), u"CustomColors", DISPATCH_PROPERTYPUT, {v}); }},
        {"InvokeById",
         [&](const VARIANT& v) {
             InvokeById(dialog_.Get(), plotikbase::dispid::CommonDialog_CustomColors, DISPATCH_PROPERTYPUT, {v});
         }},
        {"Invoke", [&](const VARIANT& v) {
             if (int32_t number = RawCall(dialog_.Get(), u"CustomColors", DISPATCH_PROPERTYPUT, {v}))
                 throw Error(number, u"Invoke failed");
         }}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        // held wraps the built array as a Variant array of Variants. Every check below reads this
        // one value.
        Variant held = Variant::Array(array(k.element), VT_VARIANT);

        // Each destination starts as the Long 7, so a refusal can be shown to leave it as it was.
        Variant dest = Variant::Long(7);
        EXPECT_EQ(VariantCopy(&dest, &held), k.answer);
        SAFEARRAY* copy = nullptr;
        // SafeArrayCopy, SafeArrayGetElement on element 1, and VariantCopyInd through a
        // by-reference Variant pointing at held must answer the same code as VariantCopy.
        EXPECT_EQ(SafeArrayCopy(held.parray, &copy), k.answer);
        Variant element = Variant::Long(7);
        const int32_t one = 1;
        EXPECT_EQ(SafeArrayGetElement(held.parray, &one, &element), k.answer);
        Variant byReference;
        byReference.vt = VT_BYREF | VT_VARIANT;
        byReference.pvarVal = &held;
        Variant followed = Variant::Long(7);
        EXPECT_EQ(VariantCopyInd(&followed, &byReference), k.answer);
        // byReference only borrowed held's address. Setting its type to Empty leaves it holding
        // nothing when it goes.
        byReference.vt = VT_EMPTY;  // it owns nothing
        if (k.answer == S_OK) {
            ASSERT_EQ(dest.vt, VT_ARRAY | VT_VARIANT);
            // A different array pointer shows that VariantCopy copied the array rather than
            // sharing it.
            EXPECT_NE(dest.parray, held.parray);
            ASSERT_NE(copy, nullptr);
            VARIANT copied;
            ASSERT_EQ(SafeArrayGetElement(copy, &one, &copied), S_OK);
            EXPECT_EQ(copied.vt, VT_I4);
            EXPECT_EQ(copied.lVal, colors[1]);
            // The copy SafeArrayCopy made belongs to the test, so it is destroyed here.
            SafeArrayDestroy(copy);
            EXPECT_EQ(element.vt, VT_I4);
            EXPECT_EQ(element.lVal, colors[1]);
            EXPECT_EQ(followed.vt, VT_ARRAY | VT_VARIANT);
        } else {
            EXPECT_EQ(dest.vt, VT_I4) << "left as it was";
            EXPECT_EQ(dest.lVal, 7);
            // Null output shows that SafeArrayCopy left no partial copy.
            EXPECT_EQ(copy, nullptr) << "nothing copied";
            EXPECT_EQ(element.vt, VT_I4) << "left as it was";
            EXPECT_EQ(element.lVal, 7);
            EXPECT_EQ(followed.vt, VT_I4) << "left as it was";
            // Putting the element into a good array is refused the same, the element kept.
            Variant good = Variant::Array(array(Long(colors[1])), VT_VARIANT);
            // The bad element is taken bit for bit from held's data and offered to a good array.
            // The put must refuse it, and the good array keeps colors[1] at index 1.
            VARIANT odd = static_cast<VARIANT*>(held.parray->pvData)[1];
            EXPECT_EQ(SafeArrayPutElement(good.parray, &one, &odd), k.answer);
            EXPECT_EQ(static_cast<VARIANT*>(good.parray->pvData)[1].lVal, colors[1]);
        }

        for (const Helper& h : helpers) {
            SCOPED_TRACE(h.what);
            // The colours as they were (the control's helpers took the new ones).
            SAFEARRAY* was = SafeArrayCreateVector(VT_I4, 0, 3);
            for (int32_t i = 0; i < 3; ++i) SafeArrayPutElement(was, &i, &before[size_t(i)]);
            PutProperty(dialog_.Get(), u"CustomColors", Variant::Array(was, VT_I4));
            ASSERT_EQ(customColors(), before);
            // A good array must leave the three new colours in place with no error. A bad one must
            // raise bad and leave the reset colours.
            Raised r = Catch([&] { h.call(held); });
            if (k.answer == S_OK) {
                EXPECT_EQ(r.number, 0);
                EXPECT_EQ(customColors(), std::vector<int32_t>(std::begin(colors), std::end(colors)));
            } else {
                EXPECT_EQ(r.number, bad);
                EXPECT_EQ(customColors(), before) << "the property keeps its value";
            }
        }
    }
}

TEST_F(BadArguments, VariantsReferringToNothingOrOfUnknownTypesAnswerErrors) {
    for (VARTYPE t : kKnownTypes) {
        SCOPED_TRACE(testing::Message() << "reference to nothing of type 0x" << std::hex << t);
        const VARIANT nothing = Raw(VT_BYREF | t);
        Variant dest = Variant::Long(7);
        // Following a null reference answers E_POINTER, both from VariantCopyInd and from
        // VariantChangeType. dest keeps the Long 7 after both.
        EXPECT_EQ(VariantCopyInd(&dest, &nothing), E_POINTER);
        EXPECT_EQ(VariantChangeType(&dest, &nothing, 0, VT_I4), E_POINTER);
        EXPECT_EQ(dest.vt, VT_I4) << "left as it was";
        EXPECT_EQ(dest.lVal, 7);
        EXPECT_EQ(Catch([&] { ConvertVariant(nothing, VT_I4); }).number, E_POINTER);
        Variant copy;
        // VariantCopy answers S_OK here because it copies the reference without following it,
        // unlike the three calls before.
        EXPECT_EQ(VariantCopy(&copy, &nothing), S_OK) << "a reference is copied as a reference";
        EXPECT_EQ(copy.vt, VARTYPE(VT_BYREF | t));
    }
    // Every listed value must be refused with DISP_E_BADVARTYPE, whether copied, copied through a
    // reference, converted, or passed to ConvertVariant.
    const VARTYPE unknown[] = {0x7777, 0x0FFF, 14, VT_VARIANT, VT_BYREF | VT_EMPTY, VT_ARRAY | VT_NULL, 0x8003, 0x1003};
    for (VARTYPE t : unknown) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << t);
        int32_t value = 5;
        // Each odd value points at a real int, so the refusal comes from the type alone and not
        // from a null reference.
        const VARIANT odd = Raw(t, &value);
        Variant dest = Variant::Long(7);
        EXPECT_EQ(VariantCopy(&dest, &odd), DISP_E_BADVARTYPE);
        EXPECT_EQ(VariantCopyInd(&dest, &odd), DISP_E_BADVARTYPE);
        EXPECT_EQ(VariantChangeType(&dest, &odd, 0, VT_BSTR), DISP_E_BADVARTYPE);
        EXPECT_EQ(dest.vt, VT_I4) << "left as it was";
        EXPECT_EQ(dest.lVal, 7);
        EXPECT_EQ(Catch([&] { ConvertVariant(odd, VT_I4); }).number, DISP_E_BADVARTYPE);
    }
    // A null destination and a null source answer E_POINTER from all three routines.
    EXPECT_EQ(VariantCopy(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(VariantCopyInd(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(VariantChangeType(nullptr, nullptr, 0, VT_I4), E_POINTER);
    // A reference that holds something is still followed.
    int32_t held = 42;
    const VARIANT toHeld = Raw(VT_BYREF | VT_I4, &held);
    // A reference to a live int is followed to 42. This shows the refusals above come from the
    // null pointer, not from references as such.
    EXPECT_EQ(ConvertVariant(toHeld, VT_I4).lVal, 42);
}

TEST_F(BadArguments, ExportedFunctionsAnswerAnErrorForEachBadArgument) {
    auto version = Fn<decltype(&::PlotikVersionInfo)>("PlotikVersionInfo");
    // A null, empty or unknown key answers a null pointer. A known key such as FileVersion answers
    // its text.
    EXPECT_EQ(version(nullptr), nullptr);
    EXPECT_EQ(version(""), nullptr);
    EXPECT_EQ(version("NoSuchEntry"), nullptr);
    EXPECT_STREQ(version("FileVersion"), "1.00");

    using TextFn = HRESULT (*)(BSTR*);
    for (const char* name : {"AppBasePath", "SystemFolderPath"}) {
        SCOPED_TRACE(name);
        // Both exports take only an out BSTR pointer, and a null one answers E_POINTER.
        EXPECT_EQ(Fn<TextFn>(name)(nullptr), E_POINTER);
    }
    using ObjectFn = HRESULT (*)(IDispatch**);
    for (const char* name : {"GetFactory", "GetConstructor"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Fn<ObjectFn>(name)(nullptr), E_POINTER);
    }
    auto fromDll = Fn<decltype(&::GetInstanceFromDll)>("GetInstanceFromDll");
    EXPECT_EQ(fromDll(nullptr, nullptr, VARIANT_TRUE, nullptr), E_POINTER);
    // made starts non-null (this, reinterpreted), so the failing call can be seen clearing it to
    // null.
    IDispatch* made = reinterpret_cast<IDispatch*>(this);
    EXPECT_EQ(HresultToErrorNumber(fromDll(nullptr, nullptr, VARIANT_TRUE, &made)), kLoaderError) << "no library named";
    EXPECT_EQ(made, nullptr);

    EXPECT_EQ(Fn<decltype(&::UnsignedToInteger)>("UnsignedToInteger")(1, nullptr), E_POINTER);
    auto toObject = Fn<decltype(&::PtrToObject)>("PtrToObject");
    EXPECT_EQ(toObject(1, nullptr), E_POINTER);
    // gone receives the number ObjectToLong gave a dialog. The dialog is released at the end of
    // the inner block, so the number outlives its object.
    int32_t gone = 0;
    {
        ComPtr<IDispatch> brief = CreateObject(u"PlotikBase.CCommonDialog");
        gone = ObjectToLong(brief.Get());
    }
    // 0, the released object's number, -1 and INT32_MAX must each raise 91, with out cleared from
    // its non-null start.
    for (int32_t stale : {0, gone, -1, INT32_MAX}) {
        SCOPED_TRACE(stale);
        IUnknown* out = reinterpret_cast<IUnknown*>(this);
        EXPECT_EQ(HresultToErrorNumber(toObject(stale, &out)), 91);
        EXPECT_EQ(out, nullptr);
    }
    auto attributes = Fn<decltype(&::GetAttributesLongPath)>("GetAttributesLongPath");
    int32_t attrs = 0;
    // A null path raises 53. The sandbox root serves as a real path to show that a null out
    // pointer alone answers E_POINTER.
    EXPECT_EQ(HresultToErrorNumber(attributes(nullptr, &attrs)), 53) << "no path";
    BSTR here = MakeBstr(Utf8ToUtf16(root_));
    EXPECT_EQ(attributes(here, nullptr), E_POINTER);
    SysFreeString(here);
    auto colour = Fn<decltype(&::WinColor)>("WinColor");
    // The int32_t casts make the hex literals above INT32_MAX negative ints. WinColor must answer
    // -1 for all four values.
    for (int32_t notAColour : {int32_t(0x80FFFFFF), int32_t(0x8000FFFF), int32_t(0x7F000000), -1})
        EXPECT_EQ(colour(notAColour, 0), -1) << std::hex << notAColour;

    // The class factories.
    auto classObject = Fn<decltype(&::DllGetClassObject)>("DllGetClassObject");
    // factory starts as this, so the failing call for GUID_NULL can be seen clearing it.
    void* factory = this;
    EXPECT_EQ(classObject(CLSID_CCommonDialog, IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_EQ(classObject(GUID_NULL, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    // ISubclass has no class object. Asking CScrollBars' class object for the _ISubclass interface
    // instead of IClassFactory answers E_NOINTERFACE.
    EXPECT_EQ(classObject(CLSID_ISubclass, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE)
        << "ISubclass is no creatable class";
    EXPECT_EQ(classObject(CLSID_CScrollBars, IID__ISubclass, &factory), E_NOINTERFACE);
}

TEST_F(BadArguments, TheSubclassLayerAndHooksTakeStaleWindowsAndObjects) {
    auto set = Fn<decltype(&::ComCtlsSetSubclass)>("ComCtlsSetSubclass");
    auto remove = Fn<decltype(&::ComCtlsRemoveSubclass)>("ComCtlsRemoveSubclass");
    auto defaultProc = Fn<decltype(&::ComCtlsDefaultProc)>("ComCtlsDefaultProc");
    ComPtr<plotikbase::ISubclass> object;
    // The dialog's ISubclass interface is the object the subclass calls below take.
    ASSERT_EQ(dialog_->QueryInterface(IID__ISubclass, object.PutVoid()), S_OK);

    // Created and destroyed at once, so gone is a handle that no longer names a window.
    win::HWND gone = win::RegisterWindow("Owner");
    win::DestroyWindow(gone);
    // For a null, destroyed, -1 or large handle, setting answers VARIANT_FALSE. Both removals must
    // return quietly, one of them with no object, and the default procedure answers 0.
    for (win::HWND stale : {win::HWND(0), gone, win::HWND(-1), win::HWND(0x7FFFFFF0)}) {
        SCOPED_TRACE(stale);
        EXPECT_EQ(set(stale, object.Get(), 1, nullptr), VARIANT_FALSE);
        remove(stale, object.Get(), nullptr);
        remove(stale, nullptr, nullptr);
        EXPECT_EQ(defaultProc(stale, win::WM_USER, 0, 0), 0);
    }
    win::HWND owner = win::RegisterWindow("Owner");
    // On a live window, a null object is refused. With the object, the subclass is set and
    // ComCtlsSubclassInit reads 1 until removal resets it to 0.
    EXPECT_EQ(set(owner, nullptr, 1, nullptr), VARIANT_FALSE) << "no object";
    EXPECT_EQ(set(owner, object.Get(), 1, nullptr), VARIANT_TRUE) << "no key: ComCtls";
    EXPECT_EQ(win::GetProp(owner, "ComCtlsSubclassInit"), 1);
    remove(owner, object.Get(), nullptr);
    EXPECT_EQ(win::GetProp(owner, "ComCtlsSubclassInit"), 0);
    win::DestroyWindow(owner);

    // The hooks on a dialog that is gone, with records that are not there.
    using Hook = int32_t (*)(int32_t, int32_t, int32_t, int32_t);
    struct HookCase {
        const char* name;
        int32_t initAnswer;
    };
    // Each hook gets the gone handle with three record values. The WM_INITDIALOG answer is 1 for
    // the find and replace hooks and 0 for the others, and WM_USER answers 0 for all.
    const HookCase hooks[] = {{"CdlOFN1CallbackProc", 0}, {"CdlOFN1CallbackProcOldStyle", 0},
                              {"CdlOFN2CallbackProc", 0}, {"CdlOFN2CallbackProcOldStyle", 0},
                              {"CdlCCCallbackProc", 0},   {"CdlCFCallbackProc", 0},
                              {"CdlPDCallbackProc", 0},   {"CdlPSDCallbackProc", 0},
                              {"CdlFindCallbackProc", 1}, {"CdlReplaceCallbackProc", 1}};
    // A large address passed as a record pointer alongside 0 and -1.
    const int32_t gonePointer = 0x7FFFFF00;
    for (const HookCase& h : hooks) {
        SCOPED_TRACE(h.name);
        Hook hook = Fn<Hook>(h.name);
        for (int32_t record : {0, -1, gonePointer}) {
            EXPECT_EQ(hook(gone, win::WM_INITDIALOG, 0, record), h.initAnswer) << record;
            EXPECT_EQ(hook(gone, win::WM_USER, 0, record), 0);
        }
    }
    auto folderHook = Fn<decltype(&::CdlBFFCallbackProc)>("CdlBFFCallbackProc");
    // The folder hook with message 1 answers 0 for each data value.
    for (int32_t data : {0, -1, gonePointer}) EXPECT_EQ(folderHook(gone, 1, 0, data), 0) << data;

    auto callbackOf = Fn<decltype(&::CreatePrintDialogCallback)>("CreatePrintDialogCallback");
    // A callback made with no owner must still exist and refuse a null out pointer with E_POINTER.
    win::IPrintDialogCallback* callback = callbackOf(nullptr);
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->QueryInterface(win::IID_IPrintDialogCallback, nullptr), E_POINTER);
    callback->AddRef();
    win::LRESULT untouched = 99;
    // On a gone window HandleMessage answers S_FALSE and leaves the result slot at 99.
    EXPECT_EQ(callback->HandleMessage(gone, win::WM_INITDIALOG, 0, 0, &untouched), S_FALSE);
    EXPECT_EQ(untouched, 99);
    // Release answering 0 after a single AddRef shows that AddRef was the only counted reference.
    EXPECT_EQ(callback->Release(), 0u);

    auto list = Fn<decltype(&::ModelessDialogList)>("ModelessDialogList");
    auto removeModeless = Fn<decltype(&::RemoveModelessDialog)>("RemoveModelessDialog");
    // On a fresh thread nothing has been added to the modeless list. With a null buffer or a room
    // of -1 the list answers 0, and room keeps its -7.
    OnNewThread([&] {
        removeModeless(gone);  // never added: nothing but the count changes
        EXPECT_EQ(list(nullptr, 5), 0);
        int32_t room[1] = {-7};
        EXPECT_EQ(list(room, -1), 0);
        EXPECT_EQ(room[0], -7);
    });
}

}  // namespace
}  // namespace plotiktest
