// CCommonDialog through dispatch, as an outside client drives it: defaults,
// every property's accepted and refused values, CustomColors, the Action
// dispatch, help, and the open and save dialogs on the scripted backend with
// and without hooked events.
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "plotik/dialogs.h"
#include "support.h"

namespace plotiktest {
namespace {

using namespace plotikbase::dispid;

// Formats a variant the way the defaults table and the event log compare it. A Boolean, plain or
// by reference, becomes "True" or "False". Text has each embedded zero shown as '|', so a
// zero-separated list stays readable on one logged line. Anything else goes through ToString.
std::string Text(const VARIANT& v) {
    Variant x(v);
    // Event arguments arrive by reference, so both the plain and the by-reference Boolean tag are
    // checked. Only these two tags become "True" or "False".
    if (x.vt == (VT_BYREF | VT_BOOL) || x.vt == VT_BOOL) return x.ToBool() ? "True" : "False";
    if ((x.vt & ~VT_BYREF) == VT_BSTR) {
        std::string s = Utf16ToUtf8(x.ToString());
        for (char& c : s)
            if (c == 0) c = '|';
        return s;
    }
    return Utf16ToUtf8(x.ToString());
}

// Fixture that installs and registers the library in the sandbox and creates one CCommonDialog by
// its ProgID. It connects a sink that logs every event as "Name(arg,arg,...)" into events_. Tests
// that must answer an event set answer_.
class Dialog : public Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        lib_ = Install("App", {kLibraryFile}) + "/" + kLibraryFile;
        // Registration has to succeed before CreateObject can find the ProgID. ASSERT ends SetUp
        // at once if it fails.
        ASSERT_EQ(CallEntry(lib_, "DllRegisterServer"), S_OK);
        dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
        // The sink gets the DISPID and pointers to the arguments. DISPIDs 1 to 10 index the names
        // table below, in that order.
        sink_ = MakeEventSink(DIID___CCommonDialog, [this](DISPID id, std::vector<VARIANT*>& args) {
            static const char* names[] = {"?",
                                          "InitDialog",
                                          "Help",
                                          "FileShareViolation",
                                          "FileValidate",
                                          "ColorValidate",
                                          "FontApply",
                                          "FolderBrowserValidateFailed",
                                          "FindNext",
                                          "Replace",
                                          "ReplaceAll"};
            std::ostringstream line;
            // A DISPID outside 1 to 10 is logged as "?" instead of reading past the table.
            line << names[id >= 1 && id <= 10 ? id : 0] << "(";
            // The answer runs before the arguments are formatted. A value it writes back through a
            // reference, such as a Cancel or Handled flag set to True, is what the log then shows,
            // as in "FileValidate(...,True,...)".
            if (answer_) answer_(id, args);
            for (size_t i = 0; i < args.size(); ++i) line << (i ? "," : "") << Text(*args[i]);
            line << ")";
            events_.push_back(line.str());
        });
        // ConnectEvents gives a nonzero cookie on success. With zero, no test could see any event.
        ASSERT_NE(ConnectEvents(dialog_.Get(), DIID___CCommonDialog, sink_.Get()), 0u);
    }
    void TearDown() override {
        // The object is released before the sandbox's own teardown. Whatever its release does,
        // such as closing a find dialog or deleting a device context, then happens while the
        // sandbox still stands.
        dialog_.Reset();
        Sandbox::TearDown();
    }
    Variant Get(const char16_t* name) { return GetProperty(dialog_.Get(), name); }
    void Put(const char16_t* name, Variant v) { PutProperty(dialog_.Get(), name, std::move(v)); }
    // ToBool turns the method's result into true for OK and false for Cancel.
    bool Show(const char16_t* method) { return CallMethod(dialog_.Get(), method).ToBool(); }

    std::string lib_;  // the registered copy of the library
    ComPtr<IDispatch> dialog_;
    ComPtr<IDispatch> sink_;
    std::vector<std::string> events_;
    // Optional handler called with each event's DISPID and by-reference arguments before the event
    // is logged. When empty, events are only logged.
    std::function<void(DISPID, std::vector<VARIANT*>&)> answer_;
};

// One row of an expected-values table: a property name and its value as Text prints it.
struct Default {
    const char16_t* name;
    const char* value;
};

TEST_F(Dialog, ANewObjectHoldsTheDefaults) {
    const Default defaults[] = {
        {u"CancelError", "False"},
        {u"HookEvents", "False"},
        {u"Tag", ""},
        {u"hDC", "0"},
        {u"Flags", "0"},
        {u"DialogTitle", ""},
        {u"MaxFileSize", "260"},
        {u"FileName", ""},
        {u"FileTitle", ""},
        {u"FileOffset", "0"},
        {u"Filter", ""},
        {u"FilterIndex", "0"},
        {u"InitDir", ""},
        {u"DefaultExt", ""},
        {u"Color", "0"},
        {u"fontName", ""},
        {u"FontSize", "8"},
        {u"FontBold", "False"},
        {u"FontItalic", "False"},
        {u"FontStrikethru", "False"},
        {u"FontUnderline", "False"},
        {u"FontCharset", "0"},
        {u"FontWeight", "400"},
        {u"Min", "0"},
        {u"Max", "0"},
        {u"FromPage", "0"},
        {u"ToPage", "0"},
        {u"Orientation", "1"},
        {u"PaperSize", "9"},
        {u"Copies", "1"},
        {u"PaperBin", "7"},
        {u"PrintQuality", "-4"},
        {u"ColorMode", "2"},
        {u"Duplex", "1"},
        {u"PrinterDefault", "True"},
        {u"PrinterDefaultInit", "True"},
        {u"PrinterDriver", ""},
        {u"PrinterName", ""},
        {u"PrinterPort", ""},
        {u"HelpFile", ""},
        {u"HelpCommand", "0"},
        {u"HelpContext", "0"},
        {u"HelpKey", ""},
        {u"PageLeftMargin", "0"},
        {u"PageTopMargin", "0"},
        {u"PageRightMargin", "0"},
        {u"PageBottomMargin", "0"},
        {u"PageLeftMinMargin", "0"},
        {u"PageTopMinMargin", "0"},
        {u"PageRightMinMargin", "0"},
        {u"PageBottomMinMargin", "0"},
        {u"FindWhat", ""},
        {u"ReplaceWith", ""},
    };
    // Each property is read through dispatch and compared in its Text form. SCOPED_TRACE names the
    // property in any failure.
    for (const Default& d : defaults) {
        SCOPED_TRACE(Utf16ToUtf8(d.name));
        EXPECT_EQ(Text(Get(d.name)), d.value);
    }
    // RootFolder starts Empty, which Text would print as "". IsEmpty tells it apart from an empty
    // string.
    EXPECT_TRUE(Get(u"RootFolder").IsEmpty());
    // Text prints "True" for any true value. This checks the stored Boolean is VARIANT_TRUE, that
    // is -1.
    EXPECT_EQ(Get(u"PrinterDefault").boolVal, VARIANT_TRUE);

    // CustomColors comes back as a one-dimensional Long array with bounds 0 to 15.
    Variant colors = Get(u"CustomColors");
    ASSERT_EQ(colors.vt, VT_ARRAY | VT_I4);
    int32_t lb = -1, ub = -1;
    SafeArrayGetLBound(colors.parray, 1, &lb);
    SafeArrayGetUBound(colors.parray, 1, &ub);
    EXPECT_EQ(std::pair(lb, ub), std::pair(0, 15));
    for (int32_t k = 0; k < 16; ++k) {
        int32_t c = 0;
        SafeArrayGetElement(colors.parray, &k, &c);
        // The sixteen defaults are greys that step down by 0x10 in each channel. Entry 0 is
        // 0xFFFFFF, entry 1 is 0xEFEFEF, and entry 15 is 0xFFFFFF - 0xF0F0F0 = 0x0F0F0F.
        EXPECT_EQ(c, int32_t(0xFFFFFF - 0x101010 * k)) << k;
    }
}

TEST_F(Dialog, ThePaperFollowsTheUsersMeasurementSystem) {
    // The user's measurement system picks the default paper. System 1 gives paper 1, while 0 and
    // the unknown -1 both give 9, the same 9 the defaults table expects.
    for (const auto& [system, paper] : {std::pair{0, 9}, std::pair{1, 1}, std::pair{-1, 9}}) {
        SCOPED_TRACE(system);
        backend_.SetMeasurementSystem(system);
        // A new object is made after each SetMeasurementSystem, because the fixture's object was
        // created before the system was set.
        EXPECT_EQ(GetProperty(CreateObject(u"PlotikBase.CCommonDialog").Get(), u"PaperSize").ToLong(), paper);
    }
}

// One property put: the Long written and whether the object must keep it.
struct PutCase {
    const char16_t* name;
    int32_t value;
    bool accepted;
};

TEST_F(Dialog, PutsOutsideTheAcceptedValuesRaise380AndStoreNothing) {
    // The table marks both sides of several limits. MaxFileSize needs at least 1 and FilterIndex
    // at least 0. PaperSize keeps 256 but refuses 0 and 32768. FontWeight refuses 450 and 1000 but
    // takes 0 and 900. Page numbers and margins refuse -1. Flags, Color and HelpContext take
    // negative Longs too.
    const PutCase cases[] = {
        {u"MaxFileSize", 0, false},
        {u"MaxFileSize", -1, false},
        {u"MaxFileSize", 1, true},
        {u"FilterIndex", 0, true},
        {u"FilterIndex", -1, false},
        {u"Copies", 0, false},
        {u"Copies", 3, true},
        {u"Orientation", 3, false},
        {u"Orientation", 0, false},
        {u"Orientation", 2, true},
        {u"PrintQuality", -4, true},
        {u"PrintQuality", 0, true},
        {u"PrintQuality", 600, true},
        {u"PrintQuality", -5, false},
        {u"PaperSize", 256, true},
        {u"PaperSize", 32768, false},
        {u"PaperSize", 0, false},
        {u"PaperBin", 0, false},
        {u"PaperBin", 32767, true},
        {u"ColorMode", 3, false},
        {u"ColorMode", 1, true},
        {u"Duplex", 4, false},
        {u"Duplex", 3, true},
        {u"HelpCommand", 6, false},
        {u"HelpCommand", 7, false},
        {u"HelpCommand", 261, true},
        {u"HelpCommand", 10, false},
        {u"FontWeight", 450, false},
        {u"FontWeight", 1000, false},
        {u"FontWeight", 0, true},
        {u"FontWeight", 900, true},
        {u"Min", -1, false},
        {u"Max", -1, false},
        {u"FromPage", -1, false},
        {u"ToPage", -1, false},
        {u"ToPage", 7, true},
        {u"PageLeftMargin", -1, false},
        {u"PageBottomMinMargin", -1, false},
        {u"PageTopMargin", 1000, true},
        {u"Flags", -1, true},
        {u"Color", int32_t(0x8000000F), true},
        {u"HelpContext", -7, true},
    };
    for (const PutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Utf16ToUtf8(c.name) << " = " << c.value);
        // The value read before the put is what a refused put must leave in place.
        Variant before = Get(c.name);
        // Catch runs the put and reports the raised number and text. Number 0 means nothing was
        // raised.
        Raised r = Catch([&] { Put(c.name, Variant::Long(c.value)); });
        if (c.accepted) {
            EXPECT_EQ(r.number, 0);
            EXPECT_EQ(Get(c.name).ToLong(), c.value);
        } else {
            // Every refused value raises 380 with the same text.
            EXPECT_EQ(r.number, 380);
            EXPECT_EQ(r.description, u"Invalid property value");
            EXPECT_EQ(Get(c.name).ToLong(), before.ToLong());
        }
    }
}

TEST_F(Dialog, FontBoldIsTheWeightSeenFromSixHundred) {
    // FontBold reads as the weight being 600 or more: 600 reads True here, and 0 reads False
    // below.
    Put(u"FontWeight", Variant::Long(600));
    EXPECT_TRUE(Get(u"FontBold").ToBool());
    Put(u"FontWeight", Variant::Long(900));
    // Writing FontBold sets the weight outright. False turns 900 into 400, and any nonzero Long,
    // here 5, counts as True and gives 700.
    Put(u"FontBold", Variant::Bool(false));
    EXPECT_EQ(Get(u"FontWeight").ToLong(), 400);
    Put(u"FontBold", Variant::Long(5));
    EXPECT_EQ(Get(u"FontWeight").ToLong(), 700);
    Put(u"FontWeight", Variant::Long(0));
    EXPECT_FALSE(Get(u"FontBold").ToBool());
    // FontSize keeps fractions: 10.5 written as a Single reads back as 10.5.
    Put(u"FontSize", Variant::Single(10.5f));
    EXPECT_FLOAT_EQ(float(Get(u"FontSize").ToDouble()), 10.5f);
}

TEST_F(Dialog, ReadOnlyAndWriteOnlyPropertiesSaySo) {
    for (const char16_t* name : {u"hDC", u"FileTitle", u"FileOffset"}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        // The put writes back the value just read, so the 383 error comes from the property being
        // read-only and not from the value.
        Raised r = Catch([&] { Put(name, Get(name)); });
        EXPECT_EQ(r.number, 383);
        EXPECT_EQ(r.description, u"Property is read-only");
    }
    // Action can only be written, so reading it raises 394.
    Raised r = Catch([&] { Get(u"Action"); });
    EXPECT_EQ(r.number, 394);
    EXPECT_EQ(r.description, u"Property is write-only");
    // 0, 11 and -1 are refused with 380. The tests below use 1, 3, 6, 7, 8 and 10.
    for (int16_t code : {int16_t{0}, int16_t{11}, int16_t{-1}})
        EXPECT_EQ(Catch([&] { Put(u"Action", Variant::Integer(code)); }).number, 380) << code;
}

TEST_F(Dialog, RootFolderTakesNumbersTextAndEmptyUnchanged) {
    // Each accepted value comes back with its own variant type: a String stays a String, a Byte
    // stays a Byte, and Empty stays Empty.
    for (const Variant& v : {Variant::String(u"/home"), Variant::Long(17), Variant::Integer(5), Variant::Double(2.5),
                             Variant::Single(1.5f), Variant::Byte(3), Variant()}) {
        SCOPED_TRACE(v.vt);
        Put(u"RootFolder", v);
        Variant back = Get(u"RootFolder");
        EXPECT_EQ(back.vt, v.vt);
        // Empty has no text to compare, so only its type is checked.
        if (!v.IsEmpty()) {
            EXPECT_EQ(back.ToString(), v.ToString());
        }
    }
    // Boolean, Currency and object values are refused with 380.
    for (Variant v : {Variant::Bool(true), Variant::Currency(10000), Variant::Object(dialog_.Get())}) {
        SCOPED_TRACE(v.vt);
        EXPECT_EQ(Catch([&] { Put(u"RootFolder", v); }).number, 380);
    }
}

// Reads elements 0 to 15 of a CustomColors array, which the defaults test shows to have bounds 0
// to 15.
std::vector<int32_t> Colors(const Variant& v) {
    std::vector<int32_t> out(16);
    for (int32_t k = 0; k < 16; ++k) SafeArrayGetElement(v.parray, &k, &out[size_t(k)]);
    return out;
}

TEST_F(Dialog, CustomColorsTakeUpToSixteenNumbersOfAnyOneDimensionalArray) {
    std::vector<int32_t> greys = Colors(Get(u"CustomColors"));
    // Bounds 1 to 20: entries 0 to 15 from elements 1 to 16.
    SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 1, 20);
    // Element i holds the number i, so entry k gets k + 1. Entries are taken from the lower bound
    // onward, and elements 17 to 20 are dropped.
    for (int32_t i = 1; i <= 20; ++i) SafeArrayPutElement(a, &i, &i);
    Put(u"CustomColors", Variant::Array(a, VT_I4));
    std::vector<int32_t> want(16);
    for (int k = 0; k < 16; ++k) want[size_t(k)] = k + 1;
    EXPECT_EQ(Colors(Get(u"CustomColors")), want);

    // A variant array: text leaves its entry but counts; a system colour stores its RGB; halves round to even.
    backend_.SetSysColor(win::COLOR_BTNFACE, 0x00ABCDEF);
    // Five elements, fewer than sixteen, so entries 5 to 15 keep what the previous put stored.
    SAFEARRAY* v = SafeArrayCreateVector(VT_VARIANT, 0, 5);
    Variant items[] = {Variant::Double(2.5), Variant::String(u"red"), Variant::Long(int32_t(0x8000000F)),
                       Variant::Byte(9), Variant::Double(1e20)};
    for (int32_t i = 0; i < 5; ++i) SafeArrayPutElement(v, &i, &items[i]);
    Put(u"CustomColors", Variant::Array(v, VT_VARIANT));
    std::vector<int32_t> got = Colors(Get(u"CustomColors"));
    // 2.5 rounds half to even, giving 2 rather than 3.
    EXPECT_EQ(got[0], 2);
    // Entry 1 was 2 from the array of 1 to 20, and the text leaves it at 2.
    EXPECT_EQ(got[1], 2) << "text leaves the entry as it was";
    // 0x8000000F is translated through the system colour set above, so the stored value is its
    // RGB, 0x00ABCDEF.
    EXPECT_EQ(got[2], 0x00ABCDEF);
    EXPECT_EQ(got[3], 9);
    // 1e20 does not fit a Long, so entry 4 keeps the 5 it got from the first array.
    EXPECT_EQ(got[4], 5) << "beyond a Long: left as it was";
    EXPECT_EQ(got[5], 6) << "entries beyond the array keep their values";

    // Empty is accepted and stores nothing.
    Put(u"CustomColors", Variant());
    EXPECT_EQ(Colors(Get(u"CustomColors")), got) << "Empty changes nothing";

    // Two dimensions of two elements each. Only one-dimensional arrays are taken, so this raises
    // 5.
    SAFEARRAYBOUND two[] = {{2, 0}, {2, 0}};
    Raised r = Catch([&] { Put(u"CustomColors", Variant::Array(SafeArrayCreate(VT_I4, 2, two), VT_I4)); });
    EXPECT_EQ(r.number, 5);
    EXPECT_EQ(r.description, u"Array must be single dimensioned");
    // A Long-array tag with a null array pointer raises 91.
    Variant unallocated;
    unallocated.vt = VT_ARRAY | VT_I4;
    unallocated.parray = nullptr;
    r = Catch([&] { Put(u"CustomColors", unallocated); });
    EXPECT_EQ(r.number, 91);
    EXPECT_EQ(r.description, u"Array is not allocated");
    // A plain Long rather than an array raises 380.
    EXPECT_EQ(Catch([&] { Put(u"CustomColors", Variant::Long(5)); }).number, 380);
    // None of the three refused puts changed the stored colours.
    EXPECT_EQ(Colors(Get(u"CustomColors")), got);
    (void)greys;
}

TEST_F(Dialog, MessagesAClientMakesUpNeverReadPastTheirRecords) {
    // _ISubclass.Message is open to any client: numbers that stand for nothing, or
    // for a record smaller than the message needs, are left alone.
    ComPtr<IDispatch> face = dialog_.As<IDispatch>(IID__ISubclass);
    ASSERT_TRUE(face);
    auto message = [&](int32_t msg, int32_t l, int32_t ref) {
        return CallMethod(
                   face.Get(), u"Message",
                   {Variant::Long(1), Variant::Long(msg), Variant::Long(0), Variant::Long(l), Variant::Long(ref)})
            .ToLong();
    };
    // Two records too small for the messages sent: a 4-byte int, and two UTF-16 characters with no
    // terminator. textNumber carries its size, 4 bytes, along with the pointer.
    int32_t small = 7;
    char16_t unterminated[2] = {u'a', u'b'};
    win::PointerNumber smallNumber(&small);
    win::PointerNumber textNumber(static_cast<const void*>(unterminated), sizeof unterminated);
    // The two registered message numbers are fetched by name, since they are only known at run
    // time.
    const win::UINT fileOk = win::RegisterWindowMessage("commdlg_FileNameOK");
    const win::UINT colorOk = win::RegisterWindowMessage("commdlg_ColorOK");
    message(win::WM_INITDIALOG, 0, -1001);  // registers the old-style messages
    message(win::WM_INITDIALOG, 0, -3);
    // Each l is tried with each message. The five values are a record too small, text with no end,
    // a number that is no record, -1 and 0. Every call must answer 0.
    for (int32_t l : {smallNumber.get(), textNumber.get(), 12345, -1, 0}) {
        SCOPED_TRACE(l);
        EXPECT_EQ(message(win::WM_NOTIFY, l, -1), 0);
        EXPECT_EQ(message(fileOk, l, -1001), 0);
        EXPECT_EQ(message(colorOk, l, -3), 0);
        EXPECT_EQ(message(win::WM_NCDESTROY, l, -9), 0);
    }
    answer_ = [](DISPID, std::vector<VARIANT*>&) {};
    // Message 4 with the unterminated record raises FolderBrowserValidateFailed. The logged text
    // is "ab" because reading stops at the record's 4 bytes.
    message(4 /* BFFM_VALIDATEFAILEDW */, textNumber.get(), -8);
    EXPECT_EQ(events_.back(), "FolderBrowserValidateFailed(ab,False,1)") << "the text stops at its record's end";
}

// ---- open and save ------------------------------------------------------------------------------

struct Seen {
    // The filter as the dialog got it, zero characters included. It ends in the two zeros Record
    // appends, or stays empty when lpstrFilter is null.
    std::u16string filter;
    uint32_t flags = 0;
    // Tells a null lpstrDefExt from an empty one, which the open and save tests need to tell
    // apart.
    bool hasDefExt = false;
    std::u16string defExt;
    std::u16string initial;
    uint32_t maxFile = 0;
    bool hooked = false;
    // lCustData of the record, checked as nonzero once the dialog is hooked.
    int32_t custom = 0;
    std::u16string title, initDir;
};

// Fixture for the open and save dialogs. Choose scripts the backend's file dialog, and Record
// copies the OPENFILENAMEW the object passed into seen_. A test can then check both what went in
// and which properties came back.
class FileDialogs : public Dialog {
protected:
    // The user picks these files; the record as the dialog got it is kept.
    void Choose(const std::u16string& folder, const std::vector<std::u16string>& names, uint32_t filterIndex = 0) {
        // The script runs later, when a Show method opens the dialog, so folder, names and
        // filterIndex are captured by value. The dialog counts as OK only when the choice is
        // Accepted.
        backend_.SetFileDialogScript([=, this](win::FileDialogSession& s) {
            Record(s);
            return s.Choose(folder, names, filterIndex) == win::FileDialogSession::Outcome::Accepted;
        });
    }
    void Record(win::FileDialogSession& s) {
        const win::OPENFILENAMEW& r = s.Record();
        // Cleared first so that nothing from an earlier dialog stays in seen_.
        seen_ = {};
        const char16_t* f = r.lpstrFilter;
        while (f && (f[0] || f[1])) seen_.filter.push_back(*f++);
        // The loop stops before the double zero, so two zeros are added back. For "a\0b\0\0" the
        // loop copies "a\0b", and this line makes it "a\0b\0\0".
        if (f) seen_.filter += std::u16string(2, u'\0');
        seen_.flags = r.Flags;
        seen_.hasDefExt = r.lpstrDefExt != nullptr;
        if (r.lpstrDefExt) seen_.defExt = r.lpstrDefExt;
        // The text the file box starts with, compared in TheBufferHoldsMaxFileSizeCharacters.
        seen_.initial = s.InitialText();
        seen_.maxFile = r.nMaxFile;
        seen_.hooked = r.lpfnHook != nullptr;
        seen_.custom = r.lCustData;
        // A null title or directory is recorded as empty text.
        seen_.title = r.lpstrTitle ? r.lpstrTitle : u"";
        seen_.initDir = r.lpstrInitialDir ? r.lpstrInitialDir : u"";
    }
    Seen seen_;
};

TEST_F(FileDialogs, OpenReadsTheChosenFileBack) {
    Put(u"Filter", Variant::String(u"Text|*.txt|All|*.*"));
    Put(u"DialogTitle", Variant::String(u"Pick"));
    Put(u"InitDir", Variant::String(u"/data"));
    Put(u"DefaultExt", Variant::String(u"txt"));
    // Filter index 2 is chosen, so FilterIndex must read 2 afterwards.
    Choose(u"/data/plans", {u"a.txt"}, 2);
    EXPECT_TRUE(Show(u"ShowOpen"));
    EXPECT_EQ(Get(u"FileName").ToString(), u"/data/plans/a.txt");
    EXPECT_EQ(Get(u"FileTitle").ToString(), u"a.txt");
    // FileOffset is where the name starts: "/data/plans/" is 12 characters, so a.txt begins at 12.
    EXPECT_EQ(Get(u"FileOffset").ToLong(), 12);
    EXPECT_EQ(Get(u"FilterIndex").ToLong(), 2);
    // The pipes become zeros and two zeros end the list: 18 characters plus 2 gives a length of
    // 20.
    EXPECT_EQ(seen_.filter, std::u16string(u"Text\0*.txt\0All\0*.*\0\0", 20));
    EXPECT_EQ(seen_.title, u"Pick");
    EXPECT_EQ(seen_.initDir, u"/data");
    EXPECT_FALSE(seen_.hasDefExt) << "the open dialog ignores DefaultExt";
    EXPECT_FALSE(seen_.hooked);
    EXPECT_EQ(seen_.custom, 0);
    // nMaxFile is the default MaxFileSize of 260.
    EXPECT_EQ(seen_.maxFile, 260u);
}

TEST_F(FileDialogs, TheFilterEndsInTwoZeroCharacters) {
    struct Case {
        std::u16string filter, passed;
    };
    // An empty filter still passes two zeros. One or two trailing pipes add no empty entry. A
    // filter without a trailing pipe is ended the same way, so the last three cases pass the same
    // 12 characters.
    for (const Case& c :
         {Case{u"", std::u16string(2, u'\0')}, Case{u"Text|*.txt|", std::u16string(u"Text\0*.txt\0\0", 12)},
          Case{u"Text|*.txt||", std::u16string(u"Text\0*.txt\0\0", 12)},
          Case{u"Text|*.txt", std::u16string(u"Text\0*.txt\0\0", 12)}}) {
        SCOPED_TRACE(Utf16ToUtf8(c.filter));
        Put(u"Filter", Variant::String(c.filter));
        Choose(u"/d", {u"x"});
        Show(u"ShowOpen");
        EXPECT_EQ(seen_.filter, c.passed);
    }
}

TEST_F(FileDialogs, SavePassesTheDefaultExtensionOrAnEmptyOne) {
    Choose(u"/d", {u"x.bin"});
    EXPECT_TRUE(Show(u"ShowSave"));
    // Even with DefaultExt empty, the save dialog gets a pointer to an empty string, not the null
    // the open dialog gets.
    EXPECT_TRUE(seen_.hasDefExt);
    EXPECT_EQ(seen_.defExt, u"");
    Put(u"DefaultExt", Variant::String(u"pdf"));
    Show(u"ShowSave");
    EXPECT_EQ(seen_.defExt, u"pdf");
    // The chosen name comes back as picked: "pdf" is not appended to x.bin.
    EXPECT_EQ(Get(u"FileName").ToString(), u"/d/x.bin");
}

TEST_F(FileDialogs, SeveralFilesOfAnExplorerDialogComeAsAZeroSeparatedList) {
    // 0x80000 is the explorer style and 0x200 allows several files (OFN_EXPLORER and
    // OFN_ALLOWMULTISELECT).
    Put(u"Flags", Variant::Long(0x80000 | 0x200));
    Choose(u"/data", {u"a.txt", u"b.txt"});
    EXPECT_TRUE(Show(u"ShowOpen"));
    // The folder comes first, then each name, separated by zeros: 5 + 1 + 5 + 1 + 5 = 17
    // characters. FileOffset 6 points past "/data" and its zero to the first name.
    EXPECT_EQ(Get(u"FileName").ToString(), std::u16string(u"/data\0a.txt\0b.txt", 17));
    EXPECT_EQ(Get(u"FileTitle").ToString(), u"");
    EXPECT_EQ(Get(u"FileOffset").ToLong(), 6);

    // An old-style dialog separates by blanks: the list reads as one name.
    Put(u"Flags", Variant::Long(0x200));
    // Without 0x80000 the backend joins folder and names with blanks, and the object reads the
    // result as one name, with a title after the folder.
    Choose(u"/data", {u"a.txt", u"b.txt"});
    EXPECT_TRUE(Show(u"ShowOpen"));
    EXPECT_EQ(Get(u"FileName").ToString(), u"/data a.txt b.txt");
    EXPECT_EQ(Get(u"FileTitle").ToString(), u"a.txt b.txt");
}

TEST_F(FileDialogs, CancelReturnsFalseOrRaisesAndChangesNothing) {
    Put(u"FileName", Variant::String(u"/keep/me.txt"));
    // Flags 4 must come through a cancel unchanged.
    Put(u"Flags", Variant::Long(4));
    // This script cancels every file dialog.
    backend_.SetFileDialogScript([](win::FileDialogSession&) { return false; });
    for (const char16_t* method : {u"ShowOpen", u"ShowSave"}) {
        SCOPED_TRACE(Utf16ToUtf8(method));
        Put(u"CancelError", Variant::Bool(false));
        EXPECT_FALSE(Show(method));
        Put(u"CancelError", Variant::Bool(true));
        Raised r = Catch([&] { Show(method); });
        // With CancelError True, a cancel raises 32755 instead of returning False.
        EXPECT_EQ(r.number, 32755);
        EXPECT_EQ(r.description, u"Cancel was selected.");
        // A cancel leaves FileName, FileTitle, FileOffset and Flags as they were.
        EXPECT_EQ(Get(u"FileName").ToString(), u"/keep/me.txt");
        EXPECT_EQ(Get(u"FileTitle").ToString(), u"");
        EXPECT_EQ(Get(u"FileOffset").ToLong(), 0);
        EXPECT_EQ(Get(u"Flags").ToLong(), 4);
    }
    // Action 1 reaches the same cancel error as ShowOpen.
    EXPECT_EQ(Catch([&] { Put(u"Action", Variant::Integer(1)); }).number, 32755) << "through Action too";
    // A VT_BOOL holding 1 rather than VARIANT_TRUE (-1) does not turn CancelError on, so the
    // cancel returns False.
    Variant one;
    one.vt = VT_BOOL;
    one.boolVal = 1;
    Put(u"CancelError", one);
    EXPECT_FALSE(Show(u"ShowOpen")) << "only -1 counts as True";
}

TEST_F(FileDialogs, TheBufferHoldsMaxFileSizeCharacters) {
    // With MaxFileSize 10, neither the 21-character FileName nor the chosen
    // "/a/very/long/name.txt" fits.
    Put(u"MaxFileSize", Variant::Long(10));
    Put(u"FileName", Variant::String(u"/a/very/long/name.txt"));
    Choose(u"/a/very/long", {u"name.txt"});
    for (const auto& c : {std::pair{u"ShowOpen", u"The buffer at which the member LpstrFile points is too small."},
                          std::pair{u"ShowSave", u"The buffer at which the member lpstrFile points is too small."}}) {
        SCOPED_TRACE(Utf16ToUtf8(c.first));
        Raised r = Catch([&] { Show(c.first); });
        EXPECT_EQ(r.number, 20476);
        EXPECT_EQ(r.description, c.second);
        // The box starts with "/a/very/lo", the first 10 characters of FileName.
        EXPECT_EQ(seen_.initial, u"/a/very/lo") << "the dialog starts with the first MaxFileSize characters";
    }
    // The failed dialogs leave FileName as it was.
    EXPECT_EQ(Get(u"FileName").ToString(), u"/a/very/long/name.txt");
    Choose(u"/b", {u"c.txt"});  // eight characters and the end: fits
    EXPECT_TRUE(Show(u"ShowOpen"));
    EXPECT_EQ(Get(u"FileName").ToString(), u"/b/c.txt");
}

TEST_F(FileDialogs, FailuresRaiseTheirNumbersAndTexts) {
    struct Case {
        uint32_t code;
        const char16_t* method;
        int32_t number;
        const char16_t* text;
    };
    // Each failure code maps to a number and a text. The open and save texts for 0x3001 differ
    // ("listbox" against "list box"). A code without an entry of its own raises the code itself
    // with "Unexpected error.", so 2 gives 2 and 0xFFFF gives 65535.
    const Case cases[] = {
        {0x3001, u"ShowOpen", 20478, u"An attempt to subclass a listbox failed due to insufficient memory."},
        {0x3001, u"ShowSave", 20478, u"An attempt to subclass a list box failed due to insufficient memory."},
        {0x3002, u"ShowOpen", 20477, u"File name is invalid."},
        {0x3002, u"ShowSave", 20477, u"File name is invalid."},
        {0x0002, u"ShowOpen", 2, u"Unexpected error."},
        {0xFFFF, u"ShowSave", 0xFFFF, u"Unexpected error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << Utf16ToUtf8(c.method));
        backend_.SetDialogFailure(c.code);
        Raised r = Catch([&] { Show(c.method); });
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(r.description, c.text);
    }
}

TEST_F(FileDialogs, HookFlagsGoInAndComeOutAgain) {
    // With HookEvents the object hooks the dialog itself: the record gets lpfnHook, a nonzero
    // lCustData and the flag 0x20 (OFN_ENABLEHOOK).
    Put(u"HookEvents", Variant::Bool(true));
    Put(u"Flags", Variant::Long(0x800000 | 0x80000));
    Choose(u"/d", {u"x"});
    EXPECT_TRUE(Show(u"ShowOpen"));
    EXPECT_TRUE(seen_.hooked);
    EXPECT_NE(seen_.custom, 0);
    EXPECT_EQ(seen_.flags, 0x800000u | 0x80000u | 0x20u);
    // Afterwards the hook flag 0x20 and the client's 0x800000 are both gone from Flags, and only
    // 0x80000 remains.
    EXPECT_EQ(Get(u"Flags").ToLong(), 0x80000) << "the client's own sizing flag goes too";
}

TEST_F(FileDialogs, AHookedExplorerDialogRaisesInitValidateAndShareViolation) {
    Put(u"HookEvents", Variant::Bool(true));
    Put(u"Flags", Variant::Long(0x80000));
    int validations = 0;
    // The first FileValidate sets its fourth argument to True, which refuses bad.txt and keeps the
    // dialog open. FileShareViolation has its second argument set to 2, which the session then
    // returns.
    answer_ = [&](DISPID id, std::vector<VARIANT*>& args) {
        if (id == CommonDialogEvent_FileValidate && ++validations == 1) *args[3]->pboolVal = VARIANT_TRUE;
        if (id == CommonDialogEvent_FileShareViolation) *args[1]->plVal = 2;
    };
    win::HWND child = 0;
    int32_t shareAnswer = -1;
    win::FileDialogSession::Outcome first{}, second{};
    backend_.SetFileDialogScript([&](win::FileDialogSession& s) {
        // The explorer dialog's events carry the handle HookWindow gives, compared as h below.
        child = s.HookWindow();
        shareAnswer = s.ShareViolation(u"/d/locked.txt");
        first = s.Choose(u"/d", {u"bad.txt"});
        second = s.Choose(u"/d", {u"good.txt"});
        return second == win::FileDialogSession::Outcome::Accepted;
    });
    EXPECT_TRUE(Show(u"ShowOpen"));
    // Refused means the dialog stayed open after the first choice.
    EXPECT_EQ(first, win::FileDialogSession::Outcome::Refused) << "Cancel keeps the dialog open";
    EXPECT_EQ(second, win::FileDialogSession::Outcome::Accepted);
    EXPECT_EQ(shareAnswer, 2);
    const std::string h = std::to_string(child);
    // The fourth FileValidate argument shows as the handler left it: True for bad.txt and False
    // for good.txt.
    EXPECT_EQ(events_,
              (std::vector<std::string>{"InitDialog(1," + h + ")", "FileShareViolation(/d/locked.txt,2," + h + ")",
                                        "FileValidate(/d/bad.txt,bad.txt,3,True," + h + ")",
                                        "FileValidate(/d/good.txt,good.txt,3,False," + h + ")"}));
    EXPECT_EQ(Get(u"FileName").ToString(), u"/d/good.txt");
}

TEST_F(FileDialogs, AHookedOldStyleSaveDialogRaisesItsEventsToo) {
    Put(u"HookEvents", Variant::Bool(true));
    answer_ = [&](DISPID id, std::vector<VARIANT*>& args) {
        if (id == CommonDialogEvent_FileShareViolation) *args[1]->plVal = 1;
    };
    win::HWND dlg = 0;
    int32_t share = -1;
    backend_.SetFileDialogScript([&](win::FileDialogSession& s) {
        // An old-style dialog's events carry the dialog's own handle.
        dlg = s.Dialog();
        share = s.ShareViolation(u"/x/y");
        return s.Choose(u"/x", {u"y"}) == win::FileDialogSession::Outcome::Accepted;
    });
    EXPECT_TRUE(Show(u"ShowSave"));
    EXPECT_EQ(share, 1);
    const std::string h = std::to_string(dlg);
    // InitDialog gives 2 for the save dialog, against 1 for ShowOpen above.
    EXPECT_EQ(events_, (std::vector<std::string>{"InitDialog(2," + h + ")", "FileShareViolation(/x/y,1," + h + ")",
                                                 "FileValidate(/x/y,y,3,False," + h + ")"}));
}

TEST_F(FileDialogs, NoEventsWithoutHookEvents) {
    backend_.SetFileDialogScript([&](win::FileDialogSession& s) {
        // Without HookEvents nothing answers the share violation, and the session gives 0.
        EXPECT_EQ(s.ShareViolation(u"/x"), 0);
        return s.Choose(u"/x", {u"y"}) == win::FileDialogSession::Outcome::Accepted;
    });
    EXPECT_TRUE(Show(u"ShowOpen"));
    EXPECT_TRUE(events_.empty());
}

TEST_F(FileDialogs, TheHelpButtonRaisesHelpThroughTheOwnerWindow) {
    // A registered window made active becomes the dialog's owner.
    win::HWND owner = win::RegisterWindow("Form");
    backend_.SetActiveWindow(owner);
    // 0x10 shows the help button (OFN_SHOWHELP).
    Put(u"Flags", Variant::Long(0x10));
    Put(u"HelpCommand", Variant::Long(1));
    Put(u"HelpContext", Variant::Long(42));
    Put(u"HelpFile", Variant::String(u"/help/app.hlp"));
    win::HWND dlg = 0;
    backend_.SetFileDialogScript([&](win::FileDialogSession& s) {
        dlg = s.Dialog();
        // While the dialog is up, the owner carries "commdlg_help_1SubclassInit" for open and "_2"
        // for save. It is checked as 1 only when the record names an owner.
        EXPECT_EQ(win::GetProp(owner, s.Save() ? "commdlg_help_2SubclassInit" : "commdlg_help_1SubclassInit"),
                  s.Record().hwndOwner ? 1 : 0)
            << "watched while the dialog is up";
        s.PressHelp();
        return false;
    });
    EXPECT_FALSE(Show(u"ShowOpen"));
    // The Help event gets Handled False, the open dialog's code 1 and the dialog's handle.
    EXPECT_EQ(events_, (std::vector<std::string>{"Help(False,1," + std::to_string(dlg) + ")"}));
    ASSERT_EQ(backend_.HelpCalls().size(), 1u) << "unhandled: ShowHelp runs";
    // Unhandled, ShowHelp runs with HelpContext 42 as its data.
    EXPECT_EQ(backend_.HelpCalls()[0].data, 42);
    EXPECT_EQ(win::GetProp(owner, "commdlg_help_1SubclassInit"), 0) << "the owner is let go";
    size_t helpMessages = 0;
    // Counts the registered help messages the owner received.
    for (const auto& m : backend_.Received(owner)) helpMessages += m.msg == win::RegisterWindowMessage("commdlg_help");
    EXPECT_EQ(helpMessages, 1u) << "the owner still gets the help message";

    // A handler that sets Handled stops ShowHelp; the save dialog's code is 2.
    events_.clear();
    answer_ = [](DISPID id, std::vector<VARIANT*>& args) {
        if (id == CommonDialogEvent_Help) *args[0]->pboolVal = VARIANT_TRUE;
    };
    // The script runs again and sets dlg to this save dialog's handle.
    EXPECT_FALSE(Show(u"ShowSave"));
    EXPECT_EQ(events_, (std::vector<std::string>{"Help(True,2," + std::to_string(dlg) + ")"}));
    // The handled press adds no help call, so the count stays 1.
    EXPECT_EQ(backend_.HelpCalls().size(), 1u);

    // Without an owner window the button raises nothing.
    events_.clear();
    // With no active window there is no owner, and the help button raises no event.
    backend_.SetActiveWindow(0);
    EXPECT_FALSE(Show(u"ShowOpen"));
    EXPECT_TRUE(events_.empty());
    win::DestroyWindow(owner);
}

TEST_F(Dialog, ShowHelpPassesTheCommandsData) {
    Put(u"HelpFile", Variant::String(u"/help/app.hlp"));
    // With HelpCommand 0, ShowHelp makes no call.
    CallMethod(dialog_.Get(), u"ShowHelp");
    EXPECT_TRUE(backend_.HelpCalls().empty()) << "command 0 does nothing";
    Put(u"HelpKey", Variant::String(u"scale"));
    Put(u"HelpContext", Variant::Long(9));
    struct Case {
        int32_t command;
        int32_t data;
        bool keyword;
    };
    // Each command sends its own data. 0x101 passes HelpKey as a keyword with data 0. Commands 1
    // and 8 pass HelpContext 9. Commands 2 and 3 pass 0 and no keyword.
    for (const Case& c :
         {Case{0x101, 0, true}, Case{2, 0, false}, Case{1, 9, false}, Case{8, 9, false}, Case{3, 0, false}}) {
        SCOPED_TRACE(c.command);
        Put(u"HelpCommand", Variant::Long(c.command));
        // Action 6 runs ShowHelp.
        Put(u"Action", Variant::Integer(6));
        // back() is the newest call, the one this Action made.
        auto call = backend_.HelpCalls().back();
        EXPECT_EQ(call.file, u"/help/app.hlp");
        EXPECT_EQ(call.command, uint32_t(c.command));
        EXPECT_EQ(call.data, c.data);
        EXPECT_EQ(call.hasKeyword, c.keyword);
        if (c.keyword) {
            EXPECT_EQ(call.keyword, u"scale");
        }
    }
    // When the help call answers false, ShowHelp raises 32751.
    backend_.SetHelpAnswer(false);
    Raised r = Catch([&] { CallMethod(dialog_.Get(), u"ShowHelp"); });
    EXPECT_EQ(r.number, 32751);
    EXPECT_EQ(r.description, u"Call to windows help failed.");
}

// ---- colour and font ------------------------------------------------------------------------------

TEST_F(Dialog, TheColourDialogStartsFromTheTranslatedColourAndReturnsRgb) {
    // The system window colour is 0x00102030, which Color 0x80000005 names.
    backend_.SetSysColor(win::COLOR_WINDOW, 0x00102030);
    Put(u"Color", Variant::Long(int32_t(0x80000005)));  // the window colour
    Put(u"Flags", Variant::Long(1));                    // start at Color
    int32_t started = -1;
    backend_.SetColorDialogScript([&](win::ColorDialogSession& s) {
        // The dialog starts at the translated RGB rather than the system-colour code.
        started = s.Current();
        s.Record().lpCustColors[3] = 0x00AABBCC;  // the user defines a custom colour
        s.Pick(0x000000FF);
        return s.Ok();
    });
    EXPECT_TRUE(Show(u"ShowColor"));
    EXPECT_EQ(started, 0x00102030);
    // The picked 0x000000FF reads back as 255.
    EXPECT_EQ(Get(u"Color").ToLong(), 0xFF);
    EXPECT_EQ(Colors(Get(u"CustomColors"))[3], 0x00AABBCC);

    // Cancelled: the colour stays, the custom colour written meanwhile stays too.
    backend_.SetColorDialogScript([&](win::ColorDialogSession& s) {
        s.Record().lpCustColors[4] = 0x00112233;
        return false;
    });
    EXPECT_FALSE(Show(u"ShowColor"));
    // The cancelled dialog keeps the earlier 0xFF.
    EXPECT_EQ(Get(u"Color").ToLong(), 0xFF);
    // A custom colour written before the cancel is kept all the same.
    EXPECT_EQ(Colors(Get(u"CustomColors"))[4], 0x00112233);
    // Failure code 5 has no text of its own, so Action 3, which opens the colour dialog, raises 5
    // and "Unexpected error.".
    backend_.SetDialogFailure(0x0005);
    Raised r = Catch([&] { Put(u"Action", Variant::Integer(3)); });
    EXPECT_EQ(r.number, 5);
    EXPECT_EQ(r.description, u"Unexpected error.");
}

TEST_F(Dialog, AColorValidateHandlerKeepsTheDialogOpenWithItsColour) {
    Put(u"HookEvents", Variant::Bool(true));
    int calls = 0;
    // Only the first ColorValidate answers: it swaps the colour for 0x123456 and sets Cancel True.
    // From the second call on, calls > 1 returns at once.
    answer_ = [&](DISPID id, std::vector<VARIANT*>& args) {
        if (id != CommonDialogEvent_ColorValidate || ++calls > 1) return;
        *args[0]->plVal = 0x00123456;
        *args[1]->pboolVal = VARIANT_TRUE;
    };
    bool first = true, second = false;
    int32_t shownAfter = 0;
    win::HWND dlg = 0;
    backend_.SetColorDialogScript([&](win::ColorDialogSession& s) {
        dlg = s.Dialog();
        s.Pick(0x00FFFFFF);
        // The first OK is refused, and Current then shows the handler's colour.
        first = s.Ok();
        shownAfter = s.Current();
        second = s.Ok();
        return second;
    });
    EXPECT_TRUE(Show(u"ShowColor"));
    EXPECT_FALSE(first) << "Cancel keeps the dialog open";
    EXPECT_EQ(shownAfter, 0x00123456) << "with the handler's colour selected";
    EXPECT_TRUE(second);
    EXPECT_EQ(Get(u"Color").ToLong(), 0x00123456);
    const std::string h = std::to_string(dlg);
    // 1193046 is 0x123456 in decimal. The second event carries it too, because the dialog now has
    // the handler's colour selected.
    EXPECT_EQ(events_, (std::vector<std::string>{"InitDialog(3," + h + ")", "ColorValidate(1193046,True," + h + ")",
                                                 "ColorValidate(1193046,False," + h + ")"}));
    // Flags started at 0, and the hook flag added for HookEvents is removed again.
    EXPECT_EQ(Get(u"Flags").ToLong(), 0) << "the hook flag is taken out";
}

TEST_F(Dialog, TheFontDialogStartsFromWholePointsAndReturnsTenths) {
    // At 96 dpi one point is 96 / 72 pixels.
    backend_.SetScreenDpiY(96);
    struct Start {
        float size;
        int32_t height;
    };
    // Sizes round to whole points first, halves to even. 8.5 becomes 8, and -MulDiv(8, 96, 72) =
    // -10.67 rounds to -11. 9.5 becomes 10, giving -13.33 and so -13. 12 gives exactly -16.
    for (const Start& st : {Start{8.5f, -11}, Start{9.5f, -13}, Start{12.0f, -16}}) {
        SCOPED_TRACE(st.size);
        Put(u"FontSize", Variant::Single(st.size));
        // The face name is longer than the record's 32 characters with terminator, so the dialog
        // gets its first 31.
        Put(u"fontName", Variant::String(u"A very long face name of more than thirty-one characters"));
        win::LOGFONTW seen;
        uint32_t flags = 0;
        backend_.SetFontDialogScript([&](win::FontDialogSession& s) {
            seen = s.shown;
            flags = s.Record().Flags;
            return false;
        });
        EXPECT_FALSE(Show(u"ShowFont"));
        EXPECT_EQ(seen.lfHeight, st.height);
        EXPECT_EQ(std::u16string(seen.lfFaceName), u"A very long face name of more t");
        // 0x40 is set even though Flags is 0 here.
        EXPECT_EQ(flags & 0x40u, 0x40u) << "CF_INITTOLOGFONTSTRUCT always";
    }
    backend_.SetFontDialogScript([&](win::FontDialogSession& s) {
        std::u16string face = u"Serif";
        // Clearing the whole face array first keeps the tail of the earlier long name from
        // following "Serif".
        std::fill(std::begin(s.shown.lfFaceName), std::end(s.shown.lfFaceName), u'\0');
        std::copy(face.begin(), face.end(), s.shown.lfFaceName);
        s.shown.lfWeight = 350;  // a semi-light style
        s.shown.lfItalic = 1;
        s.shown.lfUnderline = 1;
        s.shown.lfCharSet = 161;
        // 105 tenths are 10.5 points, which FontSize reads back.
        s.pointTenths = 105;
        s.color = 0x0000FF00;
        return true;
    });
    // The client's 0x8 and 0x40 go in, but neither comes back in Flags.
    Put(u"Flags", Variant::Long(0x8 | 0x40));  // the client's own hook and init flags
    EXPECT_TRUE(Show(u"ShowFont"));
    EXPECT_EQ(Get(u"fontName").ToString(), u"Serif");
    EXPECT_FLOAT_EQ(float(Get(u"FontSize").ToDouble()), 10.5f);
    // 350 is read straight from lfWeight, although a put of 350 would raise 380.
    EXPECT_EQ(Get(u"FontWeight").ToLong(), 350) << "a weight its own put would refuse";
    // 350 is below 600, so FontBold is False.
    EXPECT_FALSE(Get(u"FontBold").ToBool());
    EXPECT_TRUE(Get(u"FontItalic").ToBool());
    EXPECT_FALSE(Get(u"FontUnderline").ToBool()) << "without CF_EFFECTS effects and colour keep their values";
    EXPECT_EQ(Get(u"Color").ToLong(), 0);
    EXPECT_EQ(Get(u"FontCharset").ToLong(), 161);
    EXPECT_EQ(Get(u"Flags").ToLong(), 0) << "neither CF_ENABLEHOOK nor CF_INITTOLOGFONTSTRUCT";

    // 0x100 (CF_EFFECTS) lets underline and the script's colour 0x0000FF00 come back.
    Put(u"Flags", Variant::Long(0x100));  // effects
    EXPECT_TRUE(Show(u"ShowFont"));
    EXPECT_TRUE(Get(u"FontUnderline").ToBool());
    EXPECT_EQ(Get(u"Color").ToLong(), 0x0000FF00);
}

TEST_F(Dialog, FontSizesAreWholePointsBothWaysAtEveryScreenDensity) {
    // The record's height comes from the size rounded to whole points (halves to
    // even); the dialog shows the whole points that height gives back, and OK
    // without a change writes them into FontSize.
    struct Start {
        float size;     // NaN: the new object's own 8
        int32_t shown;  // whole points
    };
    // 10.4 rounds to 10, and 7.5 rounds half to even to 8. The shown column is each size after
    // that rounding.
    const Start starts[] = {{std::nanf(""), 8}, {8.0f, 8}, {8.5f, 8}, {9.5f, 10}, {10.0f, 10},
                            {10.4f, 10},        {7.5f, 8}, {1.0f, 1}, {72.0f, 72}};
    for (int32_t dpi : {72, 96, 120}) {
        backend_.SetScreenDpiY(dpi);
        for (const Start& st : starts) {
            SCOPED_TRACE(testing::Message() << st.size << " points at " << dpi << " dpi");
            // A new object each time, so the NaN case sees the untouched default of 8.
            dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
            if (!std::isnan(st.size)) Put(u"FontSize", Variant::Single(st.size));
            int32_t height = 0, tenths = 0;
            backend_.SetFontDialogScript([&](win::FontDialogSession& s) {
                height = s.shown.lfHeight;
                tenths = s.pointTenths;
                return true;  // OK without a change
            });
            EXPECT_TRUE(Show(u"ShowFont"));
            // At 120 dpi, 8 points give -MulDiv(8, 120, 72) = -13.33, rounded to -13. At 72 dpi
            // the height is just minus the points.
            EXPECT_EQ(height, -win::MulDiv(st.shown, dpi, 72));
            EXPECT_EQ(tenths, st.shown * 10) << "the dialog opens at whole points";
            // OK without a change writes the whole points back, so 8.5 becomes 8.0.
            EXPECT_FLOAT_EQ(float(Get(u"FontSize").ToDouble()), float(st.shown));
        }
    }
    // Every whole size from 1 to 400 points makes the round trip at these densities.
    for (int32_t dpi : {72, 96, 120}) {
        backend_.SetScreenDpiY(dpi);
        for (int32_t points = 1; points <= 400; ++points) {
            // This loop drives the scripted session alone: from each height it must give back the
            // same whole points, which the expectations above depend on.
            win::LOGFONTW lf;
            lf.lfHeight = -win::MulDiv(points, dpi, 72);
            win::CHOOSEFONTW cf;
            cf.lpLogFont = &lf;
            cf.Flags = win::CF_INITTOLOGFONTSTRUCT;
            win::FontDialogSession session(cf);
            ASSERT_EQ(session.pointTenths, points * 10) << points << " points at " << dpi << " dpi";
        }
    }
}

TEST_F(Dialog, ListsWithoutASelectionLeaveTheirProperties) {
    Put(u"fontName", Variant::String(u"Keep"));
    Put(u"FontSize", Variant::Single(11));
    backend_.SetFontDialogScript([&](win::FontDialogSession& s) {
        // Both lists report no selection, so neither the 'X' face nor the 200 tenths in the record
        // are read.
        s.faceSelected = false;
        s.sizeSelected = false;
        s.pointTenths = 200;
        s.shown.lfFaceName[0] = u'X';
        return true;
    });
    EXPECT_TRUE(Show(u"ShowFont"));
    EXPECT_EQ(Get(u"fontName").ToString(), u"Keep");
    EXPECT_FLOAT_EQ(float(Get(u"FontSize").ToDouble()), 11.0f);
    // 0x80000 and 0x200000 are CF_NOFACESEL and CF_NOSIZESEL.
    EXPECT_EQ(Get(u"Flags").ToLong(), 0x80000 | 0x200000) << "the returned flags say which lists had none";
}

TEST_F(Dialog, FontErrorsAndTheMaxBelowMin) {
    // 0x2000 (CF_LIMITSIZE) makes Min and Max the size limits. Max 10 below Min 20 raises 24573.
    Put(u"Flags", Variant::Long(0x2000));  // limit the size
    Put(u"Min", Variant::Long(20));
    Put(u"Max", Variant::Long(10));
    backend_.SetFontDialogScript([](win::FontDialogSession&) { return true; });
    Raised r = Catch([&] { Show(u"ShowFont"); });
    EXPECT_EQ(r.number, 24573);
    EXPECT_EQ(r.description,
              u"The size specified in the nSizeMax member is less than the size specified in the nSizeMin member.");
    // With Max 30 above Min, the same dialog opens.
    Put(u"Max", Variant::Long(30));
    EXPECT_TRUE(Show(u"ShowFont"));
    // Failure 0x2001 raises 24574.
    backend_.SetDialogFailure(0x2001);
    r = Catch([&] { Show(u"ShowFont"); });
    EXPECT_EQ(r.number, 24574);
    EXPECT_EQ(r.description, u"No fonts exist.");
}

TEST_F(Dialog, FontApplyCarriesTheFontShownAndTheListsSelections) {
    backend_.SetScreenDpiY(96);
    Put(u"HookEvents", Variant::Bool(true));
    // 0x100 turns on effects and 0x200 the Apply button.
    Put(u"Flags", Variant::Long(0x100 | 0x200));  // effects and apply
    win::HWND dlg = 0;
    backend_.SetFontDialogScript([&](win::FontDialogSession& s) {
        dlg = s.Dialog();
        std::u16string face = u"Mono";
        std::copy(face.begin(), face.end(), s.shown.lfFaceName);
        // -16 pixels at 96 dpi are 16 * 72 / 96 = 12 points, the 12 in FontApply.
        s.shown.lfHeight = -16;
        s.shown.lfWeight = 700;
        s.shown.lfStrikeOut = 1;
        s.shown.lfCharSet = 0;
        s.sizeSelected = false;
        s.color = 0x0000FF;
        s.PressApply();
        return false;
    });
    EXPECT_FALSE(Show(u"ShowFont"));
    const std::string h = std::to_string(dlg);
    // FontApply gets the flags with 0x200000 added for the unselected size, then the face, points,
    // bold (weight 700), italic, strikeout, underline, charset, colour 255 and handle.
    EXPECT_EQ(events_, (std::vector<std::string>{"InitDialog(4," + h + ")",
                                                 "FontApply(" + std::to_string(0x100 | 0x200 | 0x200000) +
                                                     ",Mono,12,True,False,True,False,0,255," + h + ")"}));
    EXPECT_EQ(Get(u"Flags").ToLong(), 0x300) << "the property itself is not changed";
}

// ---- find and replace -----------------------------------------------------------------------------

class FindDialogs : public Dialog {
protected:
    // Find and replace dialogs need an owner window to notify, so an active window is made for
    // them. ModelessDialogList is an export of the library, read through Registered.
    void SetUp() override {
        Dialog::SetUp();
        owner_ = win::RegisterWindow("Form");
        backend_.SetActiveWindow(owner_);
        list_ = reinterpret_cast<int32_t (*)(int32_t*, int32_t)>(Symbol(lib_, "ModelessDialogList"));
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        // The object goes before its owner window, so a dialog still open is closed while the
        // owner can still get its closing notification.
        dialog_.Reset();
        win::DestroyWindow(owner_);
        Dialog::TearDown();
    }
    // ModelessDialogList fills at most 16 handles and returns a count. A count above 16 is clamped
    // to what the buffer holds.
    std::vector<int32_t> Registered() {
        int32_t handles[16] = {};
        int32_t n = list_(handles, 16);
        return std::vector<int32_t>(handles, handles + std::min(n, 16));
    }
    // Name of the owner property present while a dialog is open, with code 9 for find and 10 for
    // replace, for example "commdlg_FindReplace_9_<handle>SubclassInit".
    std::string Key(win::HWND dialog, int code = 9) {
        return "commdlg_FindReplace_" + std::to_string(code) + "_" + std::to_string(dialog) + "SubclassInit";
    }
    win::HWND owner_ = 0;
    int32_t (*list_)(int32_t*, int32_t) = nullptr;
};

TEST_F(FindDialogs, OneFindDialogAtATimeItsButtonsAndItsClose) {
    // 300 characters, more than the 255 the dialog gets.
    Put(u"FindWhat", Variant::String(std::u16string(300, u'x')));
    // ShowFind returns the modeless dialog's window handle without waiting for the dialog to
    // close.
    win::HWND h = CallMethod(dialog_.Get(), u"ShowFind").ToLong();
    ASSERT_NE(h, 0);
    win::FindDialogSession* find = backend_.FindDialog(h);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->FindWhat(), std::u16string(255, u'x')) << "the first 255 characters";
    EXPECT_EQ(Registered(), std::vector<int32_t>{h});
    EXPECT_EQ(win::GetProp(owner_, Key(h)), 1);
    // While one dialog is open, ShowFind and ShowReplace both return 0 and open nothing.
    EXPECT_EQ(CallMethod(dialog_.Get(), u"ShowFind").ToLong(), 0) << "one at a time";
    EXPECT_EQ(CallMethod(dialog_.Get(), u"ShowReplace").ToLong(), 0);
    EXPECT_EQ(Registered().size(), 1u);

    find->Type(u"needle");
    find->SetOptions(true, false, true);
    find->PressFindNext();
    // FindNext is raised even though HookEvents is False.
    EXPECT_EQ(events_, std::vector<std::string>{"FindNext()"});
    EXPECT_EQ(Get(u"FindWhat").ToString(), u"needle");
    // 0x8 (FR_FINDNEXT) comes from the button, and 0x1 and 0x4 from the options set above.
    EXPECT_EQ(Get(u"Flags").ToLong(), 0x1 | 0x4 | 0x8);
    find->Type(std::u16string(400, u'y'));
    EXPECT_EQ(find->FindWhat().size(), 255u) << "never beyond the buffer";

    // After the close, the list, the owner property and the window are all gone.
    find->Close();
    EXPECT_TRUE(Registered().empty());
    EXPECT_EQ(win::GetProp(owner_, Key(h)), 0);
    EXPECT_FALSE(win::IsWindow(h));
    win::HWND again = CallMethod(dialog_.Get(), u"ShowFind").ToLong();
    EXPECT_NE(again, 0) << "after the close a new one opens";
    EXPECT_EQ(Registered(), std::vector<int32_t>{again});
}

TEST_F(FindDialogs, EveryWayOfClosingEndsTheDialogAlike) {
    // Each way of closing must send the owner this message exactly once.
    const win::UINT findMessage = win::RegisterWindowMessage("commdlg_FindReplace");
    struct Way {
        const char* name;
        std::function<void(win::HWND)> close;
    };
    const Way ways[] = {
        {"Escape",
         [&](win::HWND h) {
             win::MSG key;
             key.hwnd = h;
             key.message = win::WM_KEYDOWN;
             key.wParam = win::VK_ESCAPE;
             backend_.Deliver(key);  // the keyboard hook offers it to the dialog
         }},
        {"Cancel", [](win::HWND h) { win::SendMessage(h, win::WM_COMMAND, win::IDCANCEL, 0); }},
        {"the title bar", [](win::HWND h) { win::SendMessage(h, win::WM_CLOSE, 0, 0); }},
    };
    for (const Way& way : ways) {
        for (const char16_t* show : {u"ShowFind", u"ShowReplace"}) {
            SCOPED_TRACE(testing::Message() << way.name << " in " << Utf16ToUtf8(show));
            // Messages already received are skipped, so only this pass's notifications are
            // counted.
            const size_t before = backend_.Received(owner_).size();
            win::HWND h = CallMethod(dialog_.Get(), show).ToLong();
            ASSERT_NE(h, 0);
            way.close(h);
            EXPECT_FALSE(win::IsWindow(h));
            EXPECT_EQ(backend_.FindDialog(h), nullptr);
            size_t terms = 0;
            const auto received = backend_.Received(owner_);
            for (size_t i = before; i < received.size(); ++i) terms += received[i].msg == findMessage;
            EXPECT_EQ(terms, 1u) << "the closing notification reached the owner";
            EXPECT_TRUE(Registered().empty());
            // show[4] is 'F' in "ShowFind" and 'R' in "ShowReplace", which picks key code 9 or 10.
            EXPECT_EQ(win::GetProp(owner_, Key(h, show[4] == u'F' ? 9 : 10)), 0);
            // No keyboard hook may stay installed after any close.
            EXPECT_EQ(win::HookCount(), 0u);
        }
    }
    // After every close, a new ShowFind opens again.
    EXPECT_NE(CallMethod(dialog_.Get(), u"ShowFind").ToLong(), 0) << "the object no longer holds a dialog";
}

TEST_F(FindDialogs, ReplaceAllCarriesBothTexts) {
    Put(u"HookEvents", Variant::Bool(true));
    Put(u"Flags", Variant::Long(0x80));  // help
    win::HWND h = CallMethod(dialog_.Get(), u"ShowReplace").ToLong();
    ASSERT_NE(h, 0);
    win::FindDialogSession* replace = backend_.FindDialog(h);
    ASSERT_NE(replace, nullptr);
    replace->Type(u"old", u"new");
    replace->PressReplace();
    replace->PressReplaceAll();
    replace->PressHelp();
    const std::string hs = std::to_string(h);
    // Pressing Help with 0x80 raises Help with Handled False and code 10.
    EXPECT_EQ(events_, (std::vector<std::string>{"InitDialog(10," + hs + ")", "Replace()", "ReplaceAll()",
                                                 "Help(False,10," + hs + ")"}));
    EXPECT_EQ(Get(u"FindWhat").ToString(), u"old");
    EXPECT_EQ(Get(u"ReplaceWith").ToString(), u"new");
    // Replace All was the last search button pressed, so FR_REPLACEALL (0x20) sits beside 0x80.
    // The hook flag added for HookEvents is not in Flags.
    EXPECT_EQ(Get(u"Flags").ToLong(), 0x80 | 0x20) << "FR_REPLACEALL, without FR_ENABLEHOOK";
    // The owner property stays while the replace dialog is open.
    EXPECT_EQ(win::GetProp(owner_, Key(h, 10)), 1);
}

TEST_F(FindDialogs, ADialogThatGoesWithoutItsCloseNoticeLeavesNothingBehind) {
    win::HWND h = CallMethod(dialog_.Get(), u"ShowFind").ToLong();
    ASSERT_NE(h, 0);
    win::DestroyWindow(h);  // no FR_DIALOGTERM reaches the owner
    EXPECT_TRUE(Registered().empty()) << "no stale modeless entry";
    EXPECT_EQ(win::GetProp(owner_, Key(h)), 0) << "no stale owner-window subclass";
    EXPECT_EQ(win::HookCount(), 0u) << "no stale keyboard hook";
    EXPECT_NE(CallMethod(dialog_.Get(), u"ShowFind").ToLong(), 0);
}

TEST_F(FindDialogs, ReleasingTheObjectClosesItsDialog) {
    win::HWND h = CallMethod(dialog_.Get(), u"ShowFind").ToLong();
    ASSERT_NE(h, 0);
    // Releasing the object closes its open find dialog.
    dialog_.Reset();
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(backend_.FindDialog(h), nullptr);
    EXPECT_TRUE(Registered().empty());
    EXPECT_EQ(win::GetProp(owner_, Key(h)), 0);
    size_t terms = 0;
    // The closing notification reaches the owner once on release as well.
    for (const auto& m : backend_.Received(owner_)) terms += m.msg == win::RegisterWindowMessage("commdlg_FindReplace");
    EXPECT_EQ(terms, 1u) << "the dialog's closing notification reached the owner";
    EXPECT_EQ(win::HookCount(), 0u);
}

TEST_F(FindDialogs, DialogsOfSeveralObjectsOnOneOwnerKeepTheirOwnNotificationsAndCounts) {
    // A second object has its own sink that logs bare DISPIDs, and a third has no sink. All three
    // share the fixture's owner window.
    ComPtr<IDispatch> other = CreateObject(u"PlotikBase.CCommonDialog");
    std::vector<std::string> otherEvents;
    ComPtr<IDispatch> otherSink = MakeEventSink(
        DIID___CCommonDialog, [&](DISPID id, std::vector<VARIANT*>&) { otherEvents.push_back(std::to_string(id)); });
    ConnectEvents(other.Get(), DIID___CCommonDialog, otherSink.Get());
    ComPtr<IDispatch> third = CreateObject(u"PlotikBase.CCommonDialog");
    win::HWND a = CallMethod(dialog_.Get(), u"ShowFind").ToLong();
    win::HWND b = CallMethod(other.Get(), u"ShowReplace").ToLong();
    win::HWND c = CallMethod(third.Get(), u"ShowFind").ToLong();
    // The list keeps the dialogs in the order they were opened.
    EXPECT_EQ(Registered(), (std::vector<int32_t>{a, b, c}));
    backend_.FindDialog(b)->PressReplace();
    EXPECT_TRUE(events_.empty()) << "the other object's dialog";
    // DISPID 9 is Replace in the fixture's names table, and it reaches only the object that owns
    // dialog b.
    EXPECT_EQ(otherEvents, std::vector<std::string>{"9"});
    backend_.FindDialog(a)->Close();
    EXPECT_EQ(Registered(), (std::vector<int32_t>{b, c}));
    // Releasing the third object closes only c.
    third.Reset();
    EXPECT_EQ(Registered(), (std::vector<int32_t>{b}));
    backend_.FindDialog(b)->PressFindNext();
    // DISPID 8 is FindNext.
    EXPECT_EQ(otherEvents, (std::vector<std::string>{"9", "8"}));
    other.Reset();
    EXPECT_TRUE(Registered().empty());
}

TEST_F(FindDialogs, FailuresRaiseTheirTexts) {
    // Failure 0x4001 gives 36848. The text names only LpstrFindWhat for ShowFind, and both buffers
    // for the replace dialog that Action 10 opens.
    backend_.SetDialogFailure(0x4001);
    Raised r = Catch([&] { CallMethod(dialog_.Get(), u"ShowFind"); });
    EXPECT_EQ(r.number, 36848);
    EXPECT_EQ(r.description, u"The buffer at which the member LpstrFindWhat points is invalid.");
    r = Catch([&] { Put(u"Action", Variant::Integer(10)); });
    EXPECT_EQ(r.number, 36848);
    EXPECT_EQ(r.description,
              u"The buffer at which the member LpstrFindWhat and/or LpstrReplaceWith points is invalid.");
    backend_.SetDialogFailure(0);
    // With no active window there is no owner, so ShowFind raises 2 and registers nothing.
    backend_.SetActiveWindow(0);
    r = Catch([&] { CallMethod(dialog_.Get(), u"ShowFind"); });
    EXPECT_EQ(r.number, 2) << "a find dialog needs an owner window to notify";
    EXPECT_EQ(r.description, u"Unexpected error.");
    EXPECT_TRUE(Registered().empty());
}

// ---- the folder browser ---------------------------------------------------------------------------

TEST_F(Dialog, TheFolderBrowserReturnsAFolderWithOneSeparatorOrAFileWithItsTitle) {
    fs::create_directories(root_ + "/Plans/Old");
    std::ofstream(root_ + "/Plans/a.pdf") << "x";
    const std::u16string base = Utf8ToUtf16(root_);
    struct Case {
        std::u16string chosen, name, title;
        int32_t offset;
    };
    // A chosen folder comes back with exactly one trailing separator, whether picked with or
    // without one, and no title. A file comes back with its title and an offset past base and
    // "/Plans/", which is 7 characters.
    const Case cases[] = {
        {base + u"/Plans", base + u"/Plans/", u"", 0},
        {base + u"/Plans/", base + u"/Plans/", u"", 0},
        {base + u"/Plans/a.pdf", base + u"/Plans/a.pdf", u"a.pdf", int32_t(base.size() + 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.chosen));
        backend_.SetFolderBrowserScript([&](win::FolderBrowserSession& s) {
            s.Select(c.chosen);
            return true;
        });
        EXPECT_TRUE(Show(u"ShowFolderBrowser"));
        EXPECT_EQ(Get(u"FileName").ToString(), c.name);
        EXPECT_EQ(Get(u"FileTitle").ToString(), c.title);
        EXPECT_EQ(Get(u"FileOffset").ToLong(), c.offset);
    }
    backend_.SetFolderBrowserScript([](win::FolderBrowserSession&) { return false; });
    EXPECT_FALSE(Show(u"ShowFolderBrowser"));
    // A cancel leaves the FileName the last case stored.
    EXPECT_EQ(Get(u"FileName").ToString(), base + u"/Plans/a.pdf") << "a cancel leaves it";
    Put(u"CancelError", Variant::Bool(true));
    // Action 8 opens the folder browser, and with CancelError its cancel raises 32755.
    EXPECT_EQ(Catch([&] { Put(u"Action", Variant::Integer(8)); }).number, 32755);
}

TEST_F(Dialog, TheFolderBrowsersRootFollowsRootFolder) {
    // The expected paths are built from HOME, or from "/" when HOME is unset.
    const char* home = std::getenv("HOME");
    const std::u16string h = Utf8ToUtf16(home ? home : "/");
    struct Case {
        Variant root;
        std::u16string path;
    };
    // Per these cases, Empty gives no root and 5, even as a Double, gives Documents under home. 40
    // gives home itself, text is taken as the path, and 999 gives no root.
    Case cases[] = {{Variant(), u""},
                    {Variant::Double(5.0), h + u"/Documents"},
                    {Variant::Integer(40), h},
                    {Variant::String(u"/srv/plans"), u"/srv/plans"},
                    {Variant::Long(999), u""}};
    for (Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        Put(u"RootFolder", c.root);
        // "?" would show that the script never ran.
        std::u16string seen = u"?";
        backend_.SetFolderBrowserScript([&](win::FolderBrowserSession& s) {
            seen = s.Root();
            return false;
        });
        Show(u"ShowFolderBrowser");
        EXPECT_EQ(seen, c.path);
    }
}

TEST_F(Dialog, TheFolderBrowserAlwaysRaisesItsEventsAndGuidesTheUser) {
    fs::create_directories(root_ + "/Plans");
    const std::u16string plans = Utf8ToUtf16(root_ + "/Plans");
    Put(u"InitDir", Variant::String(plans));
    Put(u"Flags", Variant::Long(0x1 | 0x4 | 0x10 | 0x20));  // folders only, status text, edit box, validate
    // Setting the second argument of FolderBrowserValidateFailed to True keeps the dialog open
    // after an invalid typed name.
    answer_ = [](DISPID id, std::vector<VARIANT*>& args) {
        if (id == CommonDialogEvent_FolderBrowserValidateFailed) *args[1]->pboolVal = VARIANT_TRUE;
    };
    std::u16string start, status;
    bool okWithFolder = false, okWithNothing = true, keptOpen = false;
    win::HWND dlg = 0;
    backend_.SetFolderBrowserScript([&](win::FolderBrowserSession& s) {
        dlg = s.Dialog();
        // The browser starts with InitDir selected.
        start = s.Selection();
        s.Select(plans);
        status = s.StatusText();
        okWithFolder = s.OkEnabled();
        s.Select(u"");
        // With nothing selected, OK is disabled.
        okWithNothing = s.OkEnabled();
        keptOpen = s.TypeInvalid(u"no such folder");
        return false;
    });
    EXPECT_FALSE(Show(u"ShowFolderBrowser"));  // HookEvents is False: the events come all the same
    EXPECT_EQ(start, plans) << "InitDir is selected";
    EXPECT_EQ(status, plans + u"/");
    EXPECT_TRUE(okWithFolder);
    EXPECT_FALSE(okWithNothing);
    EXPECT_TRUE(keptOpen);
    const std::string h = std::to_string(dlg);
    EXPECT_EQ(events_, (std::vector<std::string>{"InitDialog(8," + h + ")",
                                                 "FolderBrowserValidateFailed(no such folder,True," + h + ")"}));
}

// ---- printers and page setup ---------------------------------------------------------------------

win::Printer MakePrinter(const std::u16string& name, uint32_t fields, std::vector<int16_t> values, size_t size = 236) {
    // values: orientation, paper, copies, source, quality, colour, duplex, collate
    win::DEVMODEW dm{};
    // The public part is 220 bytes. A larger size adds the rest as driver bytes (236 gives 16),
    // and a smaller one, such as Broken's 100, gives none.
    dm.dmSize = 220;
    dm.dmDriverExtra = uint16_t(size > 220 ? size - 220 : 0);
    dm.dmFields = fields;
    dm.dmOrientation = values[0], dm.dmPaperSize = values[1], dm.dmCopies = values[2], dm.dmDefaultSource = values[3];
    dm.dmPrintQuality = values[4], dm.dmColor = values[5], dm.dmDuplex = values[6], dm.dmCollate = values[7];
    // Bytes past the public part hold 0xAB. When size is below sizeof dm, only the first size
    // bytes of dm are copied, so Broken's record stops partway through the public fields.
    std::vector<uint8_t> bytes(size, 0xAB);  // the driver's own part after the public one
    std::memcpy(bytes.data(), &dm, std::min(size, sizeof dm));
    // Only Office is on LPT1:.
    return {name, name + u" Driver", name == u"Office" ? u"LPT1:" : u"USB001", bytes};
}

// The eight DEVMODE field bits: orientation, paper size, copies, default source, print quality,
// colour, duplex and collate, in the order of MakePrinter's values.
constexpr uint32_t kAllFields = 0x1 | 0x2 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x8000;

// Fixture with four printers and Office as the default. Office has every field, Plotter only
// orientation and paper, Label only paper and copies, and Broken a record shorter than the public
// part. blocks_ holds the global block count after SetUp, so tests can check that nothing stays
// allocated.
class Printing : public Dialog {
protected:
    void SetUp() override {
        Dialog::SetUp();
        backend_.SetPrinters({MakePrinter(u"Office", kAllFields, {1, 1, 1, 7, -3, 2, 1, 0}),
                              MakePrinter(u"Plotter", 0x1 | 0x2, {2, 8, 0, 0, 0, 0, 0, 0}),
                              MakePrinter(u"Label", 0x2 | 0x100, {0, 5, 1, 0, 0, 0, 0, 0}),
                              MakePrinter(u"Broken", kAllFields, {2, 9, 1, 1, 1, 1, 1, 1}, 100)},
                             u"Office");
        blocks_ = win::GlobalBlockCount();
    }
    // The dialog as the user leaves it: notes what it started with, then OK.
    void User(const std::function<void(win::PrintDialogSession&)>& change = {}, bool ok = true, uint32_t action = 1) {
        // Captured by value because the script runs later, inside Show. started_, startedOn_ and
        // from_ keep what the dialog opened with, and Ok(action) is the button the user takes.
        backend_.SetPrintDialogScript([=, this](win::PrintDialogSession& s) {
            started_ = s.Settings();
            startedOn_ = s.Shown().name;
            from_ = s.fromPage;
            if (change) change(s);
            if (ok) s.Ok(action);
            return ok;
        });
    }
    win::DEVMODEW started_{};
    std::u16string startedOn_;
    uint32_t from_ = 0;
    size_t blocks_ = 0;
};

TEST_F(Printing, ANewObjectShowsThePrintersOwnSettingsButOneCopyAndReadsThemBack) {
    User();
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_EQ(startedOn_, u"Office");
    EXPECT_EQ(started_.dmCopies, 1);
    EXPECT_EQ(started_.dmPaperSize, 1);
    EXPECT_EQ(started_.dmPrintQuality, -3) << "the driver's own value: the mask bit is set";
    // After OK, the printer's own values are read back into the properties.
    const Default after[] = {{u"Orientation", "1"},    {u"PaperSize", "1"},        {u"PaperBin", "7"},
                             {u"PrintQuality", "-3"},  {u"ColorMode", "2"},        {u"Duplex", "1"},
                             {u"Copies", "1"},         {u"PrinterName", "Office"}, {u"PrinterDriver", "Office Driver"},
                             {u"PrinterPort", "LPT1:"}};
    for (const Default& d : after) EXPECT_EQ(Text(Get(d.name)), d.value) << Utf16ToUtf8(d.name);
    EXPECT_EQ(win::GlobalBlockCount(), blocks_) << "no block left behind";

    // Now the properties apply: a changed quality starts the next dialog.
    Put(u"PrintQuality", Variant::Long(600));
    Put(u"Orientation", Variant::Long(2));
    User();
    Show(u"ShowPrinter");
    // From the second dialog on, the properties are written into the record: 600 and 2 replace the
    // printer's -3 and 1.
    EXPECT_EQ(started_.dmPrintQuality, 600);
    EXPECT_EQ(started_.dmOrientation, 2);
}

TEST_F(Printing, ThePrinterToStartFrom) {
    struct Case {
        const char16_t* name;
        bool defaultInit;
        const char16_t* startsOn;
    };
    // With PrinterDefaultInit True the dialog starts on the default, whatever PrinterName says.
    // With False it starts on the named printer if it exists, and on the default for an unknown or
    // empty name.
    for (const Case& c : {Case{u"Plotter", true, u"Office"}, Case{u"Plotter", false, u"Plotter"},
                          Case{u"Nowhere", false, u"Office"}, Case{u"", false, u"Office"}}) {
        SCOPED_TRACE(Utf16ToUtf8(c.name));
        Put(u"PrinterName", Variant::String(c.name));
        Put(u"PrinterDefaultInit", Variant::Bool(c.defaultInit));
        // User({}, false) cancels the dialog.
        User({}, false);
        EXPECT_FALSE(Show(u"ShowPrinter"));
        EXPECT_EQ(startedOn_, c.startsOn);
        EXPECT_EQ(Get(u"PrinterName").ToString(), c.name) << "a cancel changes nothing";
    }
    EXPECT_EQ(win::GlobalBlockCount(), blocks_);
}

TEST_F(Printing, AFieldThePrinterLacksIsNeitherWrittenNorRead) {
    Put(u"Orientation", Variant::Long(2));
    Put(u"PrinterName", Variant::String(u"Label"));
    Put(u"PrinterDefaultInit", Variant::Bool(false));
    User([](win::PrintDialogSession& s) { s.Settings().dmOrientation = 1; });
    EXPECT_TRUE(Show(u"ShowPrinter"));
    // Label's mask lacks 0x1, so Orientation 2 is not written and the record keeps 0.
    EXPECT_EQ(started_.dmOrientation, 0);
    // Nor is the user's orientation of 1 read back, so the property stays 2.
    EXPECT_EQ(Get(u"Orientation").ToLong(), 2);
    // Paper is in Label's mask, so its 5 is read.
    EXPECT_EQ(Get(u"PaperSize").ToLong(), 5);
}

TEST_F(Printing, ChoosingAnotherPrinterMakesItTheDefaultWhenAsked) {
    User([](win::PrintDialogSession& s) { s.ChoosePrinter(u"Plotter"); });
    // With PrinterDefault False the chosen printer is used, but the system default stays Office.
    Put(u"PrinterDefault", Variant::Bool(false));
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_EQ(Get(u"PrinterName").ToString(), u"Plotter");
    EXPECT_EQ(backend_.DefaultPrinter(), u"Office");
    Put(u"PrinterDefault", Variant::Bool(true));
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_EQ(backend_.DefaultPrinter(), u"Plotter");
    // Plotter's paper 8 is read after the switch.
    EXPECT_EQ(Get(u"PaperSize").ToLong(), 8);
    // A name equal to the default's but for letter case changes nothing.
    backend_.SetPrinters(backend_.Printers(), u"OFFICE");
    // Choosing Office while the default is named "OFFICE" leaves the default name exactly as it
    // was.
    User([](win::PrintDialogSession& s) { s.ChoosePrinter(u"Office"); });
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_EQ(backend_.DefaultPrinter(), u"OFFICE");
}

TEST_F(Printing, ReturnDefaultShowsNoDialog) {
    // 0x400 (PD_RETURNDEFAULT) returns the default printer's settings without showing a dialog.
    Put(u"Flags", Variant::Long(0x400));
    Put(u"PrinterName", Variant::String(u"Plotter"));
    Put(u"PrinterDefaultInit", Variant::Bool(false));
    bool shown = false;
    backend_.SetPrintDialogScript([&](win::PrintDialogSession&) { return shown = true; });
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_FALSE(shown);
    EXPECT_EQ(Get(u"PrinterName").ToString(), u"Office") << "the default printer";
    EXPECT_EQ(Get(u"PrintQuality").ToLong(), -3);
    EXPECT_EQ(backend_.DefaultPrinter(), u"Office");
}

TEST_F(Printing, PagesCopiesCollationAndTheDeviceContext) {
    // 70000 does not fit the 16-bit page field: 70000 - 65536 = 4464.
    Put(u"FromPage", Variant::Long(70000));
    Put(u"Flags", Variant::Long(0x10 | 0x100));  // collate, return a device context
    User([](win::PrintDialogSession& s) { s.Settings().dmCollate = 1; });
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_EQ(from_, 4464u) << "the low 16 bits";
    EXPECT_EQ(started_.dmCollate, 1);
    EXPECT_EQ(Get(u"FromPage").ToLong(), 4464);
    int32_t first = Get(u"hDC").ToLong();
    EXPECT_NE(first, 0);
    size_t contexts = win::DeviceContextCount();
    // The second Show with the same flags returns a new context and deletes the old one, so the
    // count stays the same.
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_NE(Get(u"hDC").ToLong(), first);
    EXPECT_EQ(win::DeviceContextCount(), contexts) << "the first context was deleted";
    int32_t second = Get(u"hDC").ToLong();
    Put(u"Flags", Variant::Long(0x40000));  // copies and collation in the device mode
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_EQ(Get(u"hDC").ToLong(), second) << "no context asked: kept";
    // The script still sets dmCollate to 1, and with 0x40000 that comes back as 0x10 in Flags.
    EXPECT_EQ(Get(u"Flags").ToLong(), 0x40000 | 0x10) << "collation came back in the device mode";
    dialog_.Reset();
    // Releasing the object deletes its last context, which leaves one fewer than before.
    EXPECT_EQ(win::DeviceContextCount(), contexts - 1) << "the object deletes its context when it goes";
}

TEST_F(Printing, TheRangeCollationAndPrintingToAFileComeBackAsTheUserChose) {
    using Range = win::PrintDialogSession::Range;
    struct Case {
        int32_t flags;  // given
        Range range;
        bool collate, toFile;
        int32_t returned;
    };
    // 0x1 starts on the selection and 0x2 on pages, otherwise on all; 0x10 starts collated. On
    // return, the chosen range, collation and print-to-file replace those bits: 0x2 | 0x10 for
    // pages with collation, only 0x800 left for all, 0x80 | 0x1 | 0x20 for a selection to a file,
    // and 0x400000 for the current page.
    const Case cases[] = {
        {0, Range::Pages, true, false, 0x2 | 0x10},
        {0x2 | 0x10 | 0x20 | 0x800, Range::All, false, false, 0x800},
        {0x80, Range::Selection, false, true, 0x80 | 0x1 | 0x20},
        {0x1, Range::CurrentPage, false, false, 0x400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Put(u"Flags", Variant::Long(c.flags));
        Range started = Range::All;
        bool startedCollated = false;
        User([&](win::PrintDialogSession& s) {
            started = s.range;
            startedCollated = s.collate;
            s.range = c.range;
            s.collate = c.collate;
            s.printToFile = c.toFile;
        });
        EXPECT_TRUE(Show(u"ShowPrinter"));
        EXPECT_EQ(started, (c.flags & 0x1) ? Range::Selection : (c.flags & 0x2) ? Range::Pages : Range::All);
        EXPECT_EQ(startedCollated, bool(c.flags & 0x10));
        EXPECT_EQ(Get(u"Flags").ToLong(), c.returned);
    }
    // The extended dialog the same.
    Put(u"Flags", Variant::Long(0));
    backend_.SetPrintDialogScript([](win::PrintDialogSession& s) {
        s.range = win::PrintDialogSession::Range::Pages;
        s.collate = true;
        s.Ok();
        return true;
    });
    // ShowPrinterEx returns 1 for OK, which is Ok's default action, and sets the same bits.
    EXPECT_EQ(CallMethod(dialog_.Get(), u"ShowPrinterEx").ToLong(), 1);
    EXPECT_EQ(Get(u"Flags").ToLong(), 0x2 | 0x10);
}

TEST_F(Printing, APrinterWithoutADeviceModeStillGivesTheChoicesBack) {
    struct Case {
        const char* name;
        std::vector<win::Printer> printers;
        const char16_t* printerName;  // what comes back
    };
    // With no printer at all, or with one that has no device mode, the user's choices still come
    // back. PrinterName is the printer's name, or empty when there is none.
    const Case cases[] = {
        {"no printer at all", {}, u""},
        {"a printer without a device mode", {{u"Bare", u"Bare Driver", u"FILE:", {}}}, u"Bare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so the first case's choices do not start the second.
        dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
        backend_.SetPrinters(c.printers, c.printers.empty() ? u"" : c.printers[0].name);
        Put(u"Copies", Variant::Long(2));
        uint32_t copiesShown = 0;
        // The user picks landscape, three copies, A5.
        auto choose = [&](win::PrintDialogSession& s) {
            copiesShown = s.copies;
            // The script writes its own field mask so that the three values it sets count as set.
            s.Settings().dmFields = 0x1 | 0x2 | 0x100;
            s.Settings().dmOrientation = 2, s.Settings().dmPaperSize = 11, s.Settings().dmCopies = 3;
        };
        User(choose);
        EXPECT_TRUE(Show(u"ShowPrinter"));
        // Copies 2 reaches the dialog.
        EXPECT_EQ(copiesShown, 2u) << "the copies start the dialog";
        EXPECT_EQ(Get(u"Orientation").ToLong(), 2);
        EXPECT_EQ(Get(u"PaperSize").ToLong(), 11);
        EXPECT_EQ(Get(u"Copies").ToLong(), 3);
        EXPECT_EQ(Get(u"PrinterName").ToString(), c.printerName);

        dialog_ = CreateObject(u"PlotikBase.CCommonDialog");
        User(choose);
        // Page setup reads orientation and paper back the same way.
        EXPECT_TRUE(Show(u"ShowPageSetup"));
        EXPECT_EQ(Get(u"Orientation").ToLong(), 2);
        EXPECT_EQ(Get(u"PaperSize").ToLong(), 11);
        EXPECT_EQ(win::GlobalBlockCount(), blocks_) << "no block left behind";
    }
}

TEST_F(Printing, HookedPrintDialogsAndTheirErrors) {
    Put(u"HookEvents", Variant::Bool(true));
    win::HWND dlg = 0;
    User([&](win::PrintDialogSession& s) { dlg = s.Dialog(); });
    EXPECT_TRUE(Show(u"ShowPrinter"));
    // InitDialog gives code 5 for the print dialog.
    EXPECT_EQ(events_, std::vector<std::string>{"InitDialog(5," + std::to_string(dlg) + ")"});
    EXPECT_EQ(Get(u"Flags").ToLong(), 0) << "neither hook flag stays";

    struct Case {
        uint32_t code;
        int32_t number;
        const char16_t* text;
    };
    // Each print failure code raises its own number and text. 0x1234 has none, so it raises itself
    // as the number.
    for (const Case& c :
         {Case{0x1008, 28663, u"A default printer does not exist."},
          Case{0x1006, 28665, u"The PrintDlg function failed during initialization."},
          Case{0x100B, 28660, u"The [devices] section of WIN.INI does not contain an entry for the printer."},
          Case{0x1234, 0x1234, u"Unexpected error."}}) {
        SCOPED_TRACE(c.code);
        backend_.SetDialogFailure(c.code);
        Raised r = Catch([&] { Show(u"ShowPrinter"); });
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(r.description, c.text);
    }
    EXPECT_EQ(win::GlobalBlockCount(), blocks_) << "failures free the blocks";
}

TEST_F(Printing, AShortDeviceModeIsCopiedOnlyAsFarAsItGoes) {
    // Broken's record is 100 bytes, short of the 220-byte public part. The dialog must still open
    // on it, and the blocks must still be freed.
    Put(u"PrinterName", Variant::String(u"Broken"));
    Put(u"PrinterDefaultInit", Variant::Bool(false));
    Put(u"Duplex", Variant::Long(3));
    User();
    EXPECT_TRUE(Show(u"ShowPrinter"));
    EXPECT_EQ(startedOn_, u"Broken");
    EXPECT_EQ(Get(u"PrinterName").ToString(), u"Broken");
    EXPECT_EQ(win::GlobalBlockCount(), blocks_);
}

TEST_F(Printing, TheExtendedDialogTakesWholePagesAppliesAndCancels) {
    // ShowPrinterEx keeps page numbers above 65535: 70000 reaches the dialog whole, where
    // ShowPrinter gave 4464.
    Put(u"FromPage", Variant::Long(70000));
    Put(u"ToPage", Variant::Long(70010));
    Put(u"HookEvents", Variant::Bool(true));
    win::HWND dlg = 0;
    backend_.SetPrintDialogScript([&](win::PrintDialogSession& s) {
        dlg = s.Dialog();
        from_ = s.fromPage;
        s.Settings().dmDuplex = 2;
        // Ok(2) is Apply, which ShowPrinterEx returns.
        s.Ok(2);
        return true;
    });
    EXPECT_EQ(CallMethod(dialog_.Get(), u"ShowPrinterEx").ToLong(), 2) << "Apply";
    EXPECT_EQ(from_, 70000u);
    EXPECT_EQ(Get(u"ToPage").ToLong(), 70010);
    EXPECT_EQ(Get(u"Duplex").ToLong(), 2);
    EXPECT_EQ(events_, std::vector<std::string>{"InitDialog(5," + std::to_string(dlg) + ")"}) << "through the callback";
    backend_.SetPrintDialogScript([](win::PrintDialogSession&) { return false; });
    // A cancel returns 0.
    EXPECT_EQ(CallMethod(dialog_.Get(), u"ShowPrinterEx").ToLong(), 0);
    Put(u"CancelError", Variant::Bool(true));
    EXPECT_EQ(Catch([&] { CallMethod(dialog_.Get(), u"ShowPrinterEx"); }).number, 32755);
    backend_.SetDialogFailure(0x1006);
    Raised r = Catch([&] { CallMethod(dialog_.Get(), u"ShowPrinterEx"); });
    EXPECT_EQ(r.number, 28665);
    // For the same code 0x1006, the text names PrintDlgEx instead of PrintDlg.
    EXPECT_EQ(r.description, u"The PrintDlgEx function failed during initialization.");
    EXPECT_EQ(win::GlobalBlockCount(), blocks_);
}

TEST_F(Printing, PageSetupReadsMarginsAndPaperButLeavesThePrinter) {
    Put(u"PageLeftMargin", Variant::Long(1000));
    Put(u"PageLeftMinMargin", Variant::Long(250));
    Put(u"HookEvents", Variant::Bool(true));
    int32_t startMargin = 0;
    win::HWND dlg = 0;
    User([&](win::PrintDialogSession& s) {
        dlg = s.Dialog();
        // margin[0] starts at PageLeftMargin 1000. The script then sets the left margin to 500 and
        // margin[3], the bottom, to 750.
        startMargin = s.margin[0];
        s.margin[0] = 500;
        s.margin[3] = 750;
        // Choosing Plotter changes the paper read back to 8, but neither PrinterName nor the
        // default printer.
        s.ChoosePrinter(u"Plotter");
    });
    EXPECT_TRUE(Show(u"ShowPageSetup"));
    EXPECT_EQ(startMargin, 1000);
    EXPECT_EQ(Get(u"PageLeftMargin").ToLong(), 500);
    EXPECT_EQ(Get(u"PageBottomMargin").ToLong(), 750);
    EXPECT_EQ(Get(u"PageLeftMinMargin").ToLong(), 250) << "the minimum margins are not read back";
    EXPECT_EQ(Get(u"PaperSize").ToLong(), 8);
    EXPECT_EQ(Get(u"PrinterName").ToString(), u"") << "the page setup does not change the printer";
    EXPECT_EQ(backend_.DefaultPrinter(), u"Office");
    // InitDialog gives code 7 for page setup.
    EXPECT_EQ(events_, std::vector<std::string>{"InitDialog(7," + std::to_string(dlg) + ")"});
    EXPECT_EQ(Get(u"Flags").ToLong(), 0);
    backend_.SetDialogFailure(0x1006);
    // Action 7 opens page setup, and its failure text names PageSetupDlg.
    Raised r = Catch([&] { Put(u"Action", Variant::Integer(7)); });
    EXPECT_EQ(r.number, 28665);
    EXPECT_EQ(r.description, u"The PageSetupDlg function failed during initialization.");
    EXPECT_EQ(win::GlobalBlockCount(), blocks_);
}

}  // namespace
}  // namespace plotiktest
