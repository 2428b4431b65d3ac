// The subclass layer: owner-window subclasses kept by window, object and key,
// the dialog hook routines, the extended print dialog's callback object and the
// modeless dialogs' keyboard hook. Driven through the library's exported routines.
#include "plotik/dialogs.h"
#include "support.h"

namespace plotiktest {
namespace {

// A client object on the one road: it records what reaches it.
class Recorder final : public plotikbase::ISubclass {
public:
    // One call to Message, with its arguments and reference data, compared field by field.
    struct Seen {
        int32_t hwnd, msg, w, l, ref;
        bool operator==(const Seen&) const = default;
    };
    // Registers itself with TrackObject; the last Release pairs this with ForgetObject just before
    // deleting.
    Recorder() { TrackObject(this); }
    // Answers IUnknown, IDispatch and _ISubclass with the same pointer and adds a reference. A
    // null out gives E_POINTER; any other interface clears out and gives E_NOINTERFACE.
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__ISubclass) {
            *out = static_cast<plotikbase::ISubclass*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    // At zero references the object unregisters and deletes itself, so nothing may use it after
    // that.
    uint32_t Release() override {
        uint32_t n = --refs;
        if (!n) {
            ForgetObject(this);
            delete this;
        }
        return n;
    }
    // Every IDispatch call fails; the layer reaches the object only through Message.
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const GUID&, OLECHAR**, uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, const GUID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, uint32_t*) override {
        return E_NOTIMPL;
    }
    // Records every call, including failing ones. On failure it reports error 5 and leaves result
    // unwritten; otherwise it answers with answer.
    HRESULT Message(int32_t hWnd, int32_t wMsg, int32_t wParam, int32_t lParam, int32_t ref, int32_t* result) override {
        seen.push_back({hWnd, wMsg, wParam, lParam, ref});
        if (fail) return ReportError(5, u"handler failed");
        *result = answer;
        return S_OK;
    }
    std::vector<Seen> seen;
    // The tests take 77 to mean that the object, not the window, answered.
    int32_t answer = 77;
    bool fail = false;
    std::atomic<uint32_t> refs{0};
};

// Builds a WM_KEYDOWN for window h; only the window, message and key are set.
win::MSG Key(win::HWND h, int32_t key) {
    win::MSG m;
    m.hwnd = h;
    m.message = win::WM_KEYDOWN;
    m.wParam = key;
    return m;
}

ComPtr<Recorder> NewRecorder() { return ComPtr<Recorder>(new Recorder); }

// Installs the library and resolves its set and remove routines by their exported names.
class Subclassing : public Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        lib_ = Install("Lib", {kLibraryFile}) + "/" + kLibraryFile;
        set_ = Fn<decltype(&::ComCtlsSetSubclass)>("ComCtlsSetSubclass");
        remove_ = Fn<decltype(&::ComCtlsRemoveSubclass)>("ComCtlsRemoveSubclass");
    }
    // Looks up an export and casts it to F. A missing name is recorded as a failure, but null is
    // still returned, so the caller must check it before calling.
    template <class F>
    F Fn(const char* name) {
        auto f = reinterpret_cast<F>(Symbol(lib_, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Passes the key as a BSTR freed after the call, and turns the VARIANT_BOOL result into bool.
    bool Set(win::HWND h, Recorder* o, int32_t ref, const std::u16string& key) {
        BSTR k = MakeBstr(key);
        bool ok = set_(h, o, ref, k) != 0;
        SysFreeString(k);
        return ok;
    }
    void Remove(win::HWND h, Recorder* o, const std::u16string& key) {
        BSTR k = MakeBstr(key);
        remove_(h, o, k);
        SysFreeString(k);
    }
    size_t Reached(win::HWND h, win::UINT msg) {
        size_t n = 0;
        for (const auto& m : backend_.Received(h)) n += m.msg == msg;
        return n;
    }
    std::string lib_;
    VARIANT_BOOL (*set_)(int32_t, plotikbase::ISubclass*, int32_t, BSTR) = nullptr;
    void (*remove_)(int32_t, plotikbase::ISubclass*, BSTR) = nullptr;
};

TEST_F(Subclassing, AKeySetTwiceInstallsOnceAndOneRemoveTakesItOff) {
    win::HWND owner = win::RegisterWindow("Owner");
    ComPtr<Recorder> o = NewRecorder();
    ASSERT_TRUE(Set(owner, o.Get(), 1, u"commdlg_help_1"));
    ASSERT_TRUE(Set(owner, o.Get(), 1, u"commdlg_help_1"));
    // The layer keeps two properties on the owner, named from the key: one marking the subclass
    // installed and one holding the object's number.
    EXPECT_EQ(win::GetProp(owner, "commdlg_help_1SubclassInit"), 1);
    EXPECT_EQ(win::GetProp(owner, "commdlg_help_1SubclassID"), ObjectToLong(o.Get()));

    EXPECT_EQ(win::SendMessage(owner, win::WM_USER, 2, 3), 77) << "the object's answer";
    // The object sees the message with its reference data, and its answer is what SendMessage
    // returns.
    EXPECT_EQ(o->seen, (std::vector<Recorder::Seen>{{owner, int32_t(win::WM_USER), 2, 3, 1}}));
    EXPECT_EQ(Reached(owner, win::WM_USER), 0u) << "the object did not pass it on";

    Remove(owner, o.Get(), u"commdlg_help_1");
    EXPECT_EQ(win::GetProp(owner, "commdlg_help_1SubclassInit"), 0);
    EXPECT_EQ(win::GetProp(owner, "commdlg_help_1SubclassID"), 0);
    win::SendMessage(owner, win::WM_USER, 0, 0);
    EXPECT_EQ(o->seen.size(), 1u);
    // After removal the message reaches the window's own procedure and the object no longer sees
    // it.
    EXPECT_EQ(Reached(owner, win::WM_USER), 1u);
    win::DestroyWindow(owner);
}

TEST_F(Subclassing, AKeySetAgainTakesTheNewReferenceData) {
    win::HWND owner = win::RegisterWindow("Owner");
    ComPtr<Recorder> o = NewRecorder();
    ASSERT_TRUE(Set(owner, o.Get(), 3, u"A"));
    ASSERT_TRUE(Set(owner, o.Get(), 9, u"B"));
    // Keys match without regard to case, so "a" updates "A"'s reference data.
    ASSERT_TRUE(Set(owner, o.Get(), 4, u"a")) << "the same key, in any case";
    win::SendMessage(owner, win::WM_USER, 0, 0);
    ASSERT_EQ(o->seen.size(), 1u) << "still one subclass";
    EXPECT_EQ(o->seen[0].ref, 4);
    Remove(owner, o.Get(), u"A");
    win::SendMessage(owner, win::WM_USER, 0, 0);
    ASSERT_EQ(o->seen.size(), 2u) << "the other key keeps the subclass";
    // With "A" removed, the subclass carries the reference data of the key that remains.
    EXPECT_EQ(o->seen[1].ref, 9);
    Remove(owner, o.Get(), u"B");
    win::SendMessage(owner, win::WM_USER, 0, 0);
    EXPECT_EQ(o->seen.size(), 2u);
    // The last key's removal takes the subclass off.
    EXPECT_EQ(win::GetProp(owner, "ASubclassInit"), 0);
    win::DestroyWindow(owner);
}

TEST_F(Subclassing, TwoObjectsOnOneWindowAndKeyBothSeeItsMessages) {
    win::HWND owner = win::RegisterWindow("Owner");
    ComPtr<Recorder> a = NewRecorder(), b = NewRecorder();
    ASSERT_TRUE(Set(owner, a.Get(), 1, u"commdlg_help_1"));
    ASSERT_TRUE(Set(owner, b.Get(), 1, u"commdlg_help_1"));
    b->answer = 0;
    win::SendMessage(owner, win::WM_USER, 0, 0);
    // The later subclass answers without passing on, so only b sees this one...
    EXPECT_EQ(b->seen.size(), 1u);
    Remove(owner, b.Get(), u"commdlg_help_1");
    // Removing b hands the key's properties back to a.
    EXPECT_EQ(win::GetProp(owner, "commdlg_help_1SubclassID"), ObjectToLong(a.Get())) << "a still holds the key";
    EXPECT_EQ(win::GetProp(owner, "commdlg_help_1SubclassInit"), 1);
    win::SendMessage(owner, win::WM_USER, 0, 0);
    EXPECT_EQ(a->seen.size(), 1u) << "a's subclass survived b's removal";
    Remove(owner, a.Get(), u"commdlg_help_1");
    EXPECT_EQ(win::GetProp(owner, "commdlg_help_1SubclassInit"), 0);
    win::DestroyWindow(owner);
}

TEST_F(Subclassing, OneObjectWithTwoKeysHasOneSubclassCarryingTheLatestReferenceData) {
    win::HWND owner = win::RegisterWindow("Owner");
    ComPtr<Recorder> o = NewRecorder();
    ASSERT_TRUE(Set(owner, o.Get(), 1, u"commdlg_help_1"));
    ASSERT_TRUE(Set(owner, o.Get(), 9, u"commdlg_FindReplace_9_4242"));
    win::SendMessage(owner, win::WM_USER, 0, 0);
    ASSERT_EQ(o->seen.size(), 1u) << "one subclass, not two";
    EXPECT_EQ(o->seen[0].ref, 9);
    Remove(owner, o.Get(), u"commdlg_FindReplace_9_4242");
    win::SendMessage(owner, win::WM_USER, 0, 0);
    ASSERT_EQ(o->seen.size(), 2u) << "the other key keeps the subclass";
    EXPECT_EQ(o->seen[1].ref, 1);
    Remove(owner, o.Get(), u"commdlg_help_1");
    win::SendMessage(owner, win::WM_USER, 0, 0);
    EXPECT_EQ(o->seen.size(), 2u);
    win::DestroyWindow(owner);
}

TEST_F(Subclassing, ADestroyedWindowLosesItsSubclassWithoutTellingTheObject) {
    win::HWND owner = win::RegisterWindow("Owner");
    ComPtr<Recorder> o = NewRecorder();
    ASSERT_TRUE(Set(owner, o.Get(), 3, u""));
    // The empty key is replaced by "ComCtls" as the property prefix.
    EXPECT_EQ(win::GetProp(owner, "ComCtlsSubclassInit"), 1) << "an empty key means ComCtls";
    win::DestroyWindow(owner);
    // The object is not told that the window is being destroyed.
    EXPECT_TRUE(o->seen.empty()) << "WM_DESTROY and WM_NCDESTROY go to the default procedure only";
    EXPECT_EQ(Reached(owner, win::WM_NCDESTROY), 1u);

    win::HWND again = win::RegisterWindow("Owner");
    ASSERT_TRUE(Set(again, o.Get(), 3, u""));
    // A window made after the destruction is hooked from scratch.
    win::SendMessage(again, win::WM_USER, 0, 0);
    EXPECT_EQ(o->seen.size(), 1u) << "the layer forgot the dead window";
    win::DestroyWindow(again);
}

TEST_F(Subclassing, AGoneObjectOrAFailingOneNeverBreaksTheWindow) {
    win::HWND owner = win::RegisterWindow("Owner");
    // Makes the window's own procedure answer 5, so a 5 shows the default path answered.
    backend_.SetAnswer(owner, win::WM_USER, 5);
    {
        ComPtr<Recorder> o = NewRecorder();
        ASSERT_TRUE(Set(owner, o.Get(), 1, u"k"));
        o->fail = true;
        // A failing Message answers 0 instead of the window's 5.
        EXPECT_EQ(win::SendMessage(owner, win::WM_USER, 0, 0), 0) << "an error inside Message answers 0";
    }  // released while still hooked
    // The object was freed while still hooked; the layer no longer finds it and lets the window
    // answer.
    EXPECT_EQ(win::SendMessage(owner, win::WM_USER, 0, 0), 5) << "a stale object: the default procedure answers";
    // A null object, a zero handle or a handle with no window all fail to set.
    EXPECT_FALSE(Set(owner, nullptr, 1, u"k"));
    EXPECT_FALSE(Set(0, NewRecorder().Get(), 1, u"k"));
    EXPECT_FALSE(Set(0x7FFFFFF0, NewRecorder().Get(), 1, u"k")) << "no such window";
    win::DestroyWindow(owner);
}

// One hook routine: routine is its export name, ref the code it passes to Message, and initAnswer
// -1 when WM_INITDIALOG returns the object's answer.
struct HookCase {
    const char* routine;
    const char* property;  // where the custom data is kept; null: WM_INITDIALOG alone
    int32_t ref;
    int32_t initAnswer;  // -1: the object's answer
};

// Stores the object's number in the record's lCustData and returns the record's address as a
// 32-bit number, the form a hook gets as lParam of WM_INITDIALOG.
template <class Record>
int32_t NumberFor(Record& r, int32_t custom) {
    r.lCustData = custom;
    return win::PointerToLong(&r);
}

TEST_F(Subclassing, EachDialogHookHandsTheDialogToTheObjectWithItsCode) {
    // The file, colour and font hooks keep the object in a dialog property and forward later
    // messages. The print, page setup, find and replace hooks pass WM_INITDIALOG alone. Find and
    // replace answer 1 to it whatever the object says. The old-style file hooks use codes 1000
    // below the new ones.
    const HookCase cases[] = {
        {"CdlOFN1CallbackProc", "ComCtlsCdlOFN1CallbackProcCustData", -1, -1},
        {"CdlOFN1CallbackProcOldStyle", "ComCtlsCdlOFN1CallbackProcOldStyleCustData", -1001, -1},
        {"CdlOFN2CallbackProc", "ComCtlsCdlOFN2CallbackProcCustData", -2, -1},
        {"CdlOFN2CallbackProcOldStyle", "ComCtlsCdlOFN2CallbackProcOldStyleCustData", -1002, -1},
        {"CdlCCCallbackProc", "ComCtlsCdlCCCallbackProcCustData", -3, -1},
        {"CdlCFCallbackProc", "ComCtlsCdlCFCallbackProcCustData", -4, -1},
        {"CdlPDCallbackProc", nullptr, -5, -1},
        {"CdlPSDCallbackProc", nullptr, -7, -1},
        {"CdlFindCallbackProc", nullptr, -9, 1},
        {"CdlReplaceCallbackProc", nullptr, -10, 1},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.routine);
        auto hook = Fn<decltype(&::CdlPDCallbackProc)>(c.routine);  // every hook procedure has its type
        ASSERT_NE(hook, nullptr);
        ComPtr<Recorder> o = NewRecorder();
        win::HWND dlg = win::RegisterWindow("#32770");
        // Before WM_INITDIALOG the hook has no object to ask and answers 0.
        EXPECT_EQ(hook(dlg, win::WM_USER, 0, 0), 0) << "nothing is known before WM_INITDIALOG";

        // Each routine reads the custom data from its own kind of record.
        win::OPENFILENAMEW ofn;
        win::CHOOSECOLORW cc;
        win::CHOOSEFONTW cf;
        win::PRINTDLGW pd;
        win::PAGESETUPDLGW psd;
        win::FINDREPLACEW fr;
        int32_t number = ObjectToLong(o.Get());
        std::string r = c.routine;
        // The first routine name matched picks the record: OFN, CC, CF, PSD, PD, and otherwise the
        // find/replace record.
        int32_t record = r.find("OFN") != std::string::npos   ? NumberFor(ofn, number)
                         : r.find("CC") != std::string::npos  ? NumberFor(cc, number)
                         : r.find("CF") != std::string::npos  ? NumberFor(cf, number)
                         : r.find("PSD") != std::string::npos ? NumberFor(psd, number)
                         : r.find("PD") != std::string::npos  ? NumberFor(pd, number)
                                                              : NumberFor(fr, number);
        EXPECT_EQ(hook(dlg, win::WM_INITDIALOG, 11, record), c.initAnswer == -1 ? 77 : c.initAnswer);
        ASSERT_EQ(o->seen.size(), 1u);
        EXPECT_EQ(o->seen[0], (Recorder::Seen{dlg, int32_t(win::WM_INITDIALOG), 11, record, c.ref}));

        // A message after WM_INITDIALOG, which only the hooks with a property forward.
        int32_t later = hook(dlg, win::WM_COMMAND, 1, 2);
        if (c.property) {
            EXPECT_EQ(win::GetProp(dlg, c.property), number);
            EXPECT_EQ(later, 77);
            ASSERT_EQ(o->seen.size(), 2u);
            EXPECT_EQ(o->seen[1], (Recorder::Seen{dlg, int32_t(win::WM_COMMAND), 1, 2, c.ref}));
        } else {
            EXPECT_EQ(later, 0);
            EXPECT_EQ(o->seen.size(), 1u) << "only WM_INITDIALOG goes on";
        }
        // Every record's address is dropped from the pointer table, so the same number no longer
        // resolves to the object.
        for (const void* p :
             {static_cast<const void*>(&ofn), static_cast<const void*>(&cc), static_cast<const void*>(&cf),
              static_cast<const void*>(&pd), static_cast<const void*>(&psd), static_cast<const void*>(&fr)})
            win::ForgetPointer(p);
        EXPECT_EQ(hook(dlg, win::WM_INITDIALOG, 0, record), c.initAnswer == -1 ? 0 : c.initAnswer)
            << "a record that is gone names no object";
        win::DestroyWindow(dlg);
    }
}

TEST_F(Subclassing, TheFolderBrowserCallbackAsksTheObjectGivenAsItsData) {
    auto bff = Fn<decltype(&::CdlBFFCallbackProc)>("CdlBFFCallbackProc");
    ComPtr<Recorder> o = NewRecorder();
    win::HWND browser = win::RegisterWindow("#32770");
    // The fourth argument is the object's number. Message gets wParam 0, the hook's third argument
    // as lParam, and code -8.
    EXPECT_EQ(bff(browser, 2, 1234, ObjectToLong(o.Get())), 77);
    EXPECT_EQ(o->seen, (std::vector<Recorder::Seen>{{browser, 2, 0, 1234, -8}}));
    // Zero data names no object and answers 0.
    EXPECT_EQ(bff(browser, 2, 1234, 0), 0);
    win::DestroyWindow(browser);
}

TEST_F(Subclassing, ThePrintDialogCallbackAnswersOnlyItsInterfaceAndNeverHandlesAMessage) {
    auto create = Fn<decltype(&::CreatePrintDialogCallback)>("CreatePrintDialogCallback");
    ComPtr<Recorder> o = NewRecorder();
    win::IPrintDialogCallback* callback = create(o.Get());
    ASSERT_NE(callback, nullptr);
    void* out = reinterpret_cast<void*>(1);
    // IUnknown is refused and out is cleared; only IPrintDialogCallback is answered.
    EXPECT_EQ(callback->QueryInterface(IID_IUnknown, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(callback->QueryInterface(win::IID_IPrintDialogCallback, nullptr), E_POINTER);
    ASSERT_EQ(callback->QueryInterface(win::IID_IPrintDialogCallback, &out), S_OK);
    EXPECT_EQ(out, callback);
    EXPECT_EQ(callback->AddRef(), 2u) << "the interface query counted 1";
    EXPECT_EQ(callback->Release(), 1u);

    EXPECT_EQ(callback->InitDone(), S_FALSE);
    EXPECT_EQ(callback->SelectionChange(), S_FALSE);
    win::LRESULT result = 12345;
    // Only WM_INITDIALOG reaches the object, with code -5. Every call returns S_FALSE, whatever
    // the object answers.
    EXPECT_EQ(callback->HandleMessage(44, win::WM_INITDIALOG, 0, 9, &result), S_FALSE);
    EXPECT_EQ(callback->HandleMessage(44, win::WM_COMMAND, 0, 9, &result), S_FALSE);
    EXPECT_EQ(result, 12345) << "the result is never written";
    EXPECT_EQ(o->seen, (std::vector<Recorder::Seen>{{44, int32_t(win::WM_INITDIALOG), 0, 9, -5}}));
    EXPECT_EQ(callback->Release(), 0u);  // freed
}

TEST_F(Subclassing, ModelessDialogsKeepTheirOrderAndTheirKeyboardNavigation) {
    auto add = Fn<decltype(&::AddModelessDialog)>("AddModelessDialog");
    auto remove = Fn<decltype(&::RemoveModelessDialog)>("RemoveModelessDialog");
    auto list = Fn<decltype(&::ModelessDialogList)>("ModelessDialogList");
    // Fills at most 8 handles and returns the count; the min stops a count above 8 from reading
    // past the buffer.
    auto registered = [&] {
        int32_t handles[8] = {};
        int32_t n = list(handles, 8);
        return std::vector<int32_t>(handles, handles + std::min(n, 8));
    };
    win::HWND owner = win::RegisterWindow("Owner");
    win::HWND dialogs[3], first[3], second[3];
    for (int i = 0; i < 3; ++i) {
        dialogs[i] = win::RegisterWindow("#32770");
        // Each dialog gets two child controls, so Tab has somewhere to move within it.
        first[i] = win::RegisterWindow("Edit", dialogs[i]);
        second[i] = win::RegisterWindow("Button", dialogs[i]);
        add(dialogs[i]);
    }
    // Adding a dialog already listed neither duplicates it nor adds a hook.
    add(dialogs[1]);
    EXPECT_EQ(registered(), (std::vector<int32_t>{dialogs[0], dialogs[1], dialogs[2]})) << "a handle counts once";
    EXPECT_EQ(win::HookCount(), 1u) << "one hook for all";

    remove(owner);  // never added
    EXPECT_EQ(registered().size(), 3u) << "removing an unknown dialog changes nothing";
    remove(dialogs[0]);
    EXPECT_EQ(registered(), (std::vector<int32_t>{dialogs[1], dialogs[2]}));

    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        backend_.SetFocus(first[i]);
        backend_.Deliver(Key(first[i], win::VK_TAB));
        EXPECT_EQ(win::GetFocus(), second[i]) << "Tab moves the focus inside the dialog";
        // The hook handles Tab itself and turns the key into WM_NULL, so the control never sees
        // WM_KEYDOWN.
        EXPECT_EQ(Reached(first[i], win::WM_KEYDOWN), 0u) << "the key became WM_NULL";
    }
    // Keys of other windows pass untouched.
    backend_.Deliver(Key(owner, win::VK_TAB));
    EXPECT_EQ(Reached(owner, win::WM_KEYDOWN), 1u);
    // The first dialog is no longer registered: its keys reach its controls.
    backend_.Deliver(Key(first[0], win::VK_TAB));
    EXPECT_EQ(Reached(first[0], win::WM_KEYDOWN), 1u);

    remove(dialogs[1]);
    remove(dialogs[2]);
    EXPECT_TRUE(registered().empty());
    EXPECT_EQ(win::HookCount(), 0u) << "the hook goes with the last dialog";
    // An extra remove after the list is empty must leave the count at zero, so the next add lists
    // exactly one dialog.
    remove(dialogs[2]);
    add(dialogs[2]);
    EXPECT_EQ(registered(), (std::vector<int32_t>{dialogs[2]})) << "an extra remove did not upset the count";
    remove(dialogs[2]);
    for (int i = 0; i < 3; ++i) win::DestroyWindow(dialogs[i]);
    win::DestroyWindow(owner);
}

}  // namespace
}  // namespace plotiktest
