// The one road by which window and dialog messages reach an object: owner-window
// subclasses kept in window properties, one hook routine per dialog kind, the
// extended print dialog's callback object, and the modeless dialogs' keyboard
// hook. All of its state exists once per thread.
#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "plotik/dialogs.h"
#include "plotikbase.h"

namespace plotikbase {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct KeyEntry {
    std::string key;  // as given; compared without regard to case
    int32_t refData;
};

struct SubclassState {
    // One platform subclass per window and object, known by the object's number;
    // it carries the reference data of the key installed last.
    std::map<std::pair<win::HWND, int32_t>, std::vector<KeyEntry>> installed;
    win::HHOOK modelessHook = 0;
    std::vector<win::HWND> modelessDialogs;
};

thread_local SubclassState t_state;

std::string KeyOf(std::string_view key) { return key.empty() ? std::string("ComCtls") : std::string(key); }

int32_t NumberOf(ISubclass* object) { return object ? ObjectToLong(object) : 0; }

// Whether any object still holds this key on the window.
int32_t HolderOfKey(win::HWND hwnd, const std::string& key) {
    for (const auto& [where, keys] : t_state.installed)
        if (where.first == hwnd)
            for (const KeyEntry& k : keys)
                if (Lower(k.key) == Lower(key)) return where.second;
    return 0;
}

ComPtr<ISubclass> ObjectOf(int32_t number) {
    IUnknown* unknown = LongToObject(number);
    if (!unknown) return {};
    ComPtr<IUnknown> held = ComPtr<IUnknown>::Attach(unknown);
    ComPtr<ISubclass> object;
    if (Failed(held->QueryInterface(IID__ISubclass, object.PutVoid()))) return {};
    return object;
}

// Asks the object; a failed call answers 0.
win::LRESULT Ask(const ComPtr<ISubclass>& object, win::HWND hwnd, win::UINT msg, win::WPARAM w, win::LPARAM l,
                 int32_t refData) {
    int32_t answer = 0;
    try {
        if (Failed(object->Message(hwnd, int32_t(msg), w, l, refData, &answer))) answer = 0;
    } catch (...) {
        answer = 0;
    }
    return answer;
}

void Forget(win::HWND hwnd, int32_t number) { t_state.installed.erase({hwnd, number}); }

}  // namespace

win::LRESULT ComCtlsDefaultProc(win::HWND hwnd, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    return win::DefSubclassProc(hwnd, msg, w, l);
}

win::LRESULT ComCtlsSubclassProc(win::HWND hwnd, win::UINT msg, win::WPARAM w, win::LPARAM l, uintptr_t id,
                                 intptr_t refData) {
    if (msg == win::WM_DESTROY) return win::DefSubclassProc(hwnd, msg, w, l);
    if (msg == win::WM_NCDESTROY || msg == 0x90) {
        win::LRESULT r = win::DefSubclassProc(hwnd, msg, w, l);
        win::RemoveWindowSubclass(hwnd, &ComCtlsSubclassProc, id);
        Forget(hwnd, int32_t(id));
        return r;
    }
    ComPtr<ISubclass> object = ObjectOf(int32_t(id));
    if (!object) return win::DefSubclassProc(hwnd, msg, w, l);
    return Ask(object, hwnd, msg, w, l, int32_t(refData));
}

bool ComCtlsSetSubclass(win::HWND hwnd, ISubclass* object, int32_t refData, std::string_view keyIn) {
    if (!hwnd || !win::IsWindow(hwnd)) return false;
    int32_t number = NumberOf(object);
    if (!number) return false;
    const std::string key = KeyOf(keyIn);
    std::vector<KeyEntry>& keys = t_state.installed[{hwnd, number}];
    auto same = std::find_if(keys.begin(), keys.end(), [&](const KeyEntry& e) { return Lower(e.key) == Lower(key); });
    if (same != keys.end()) {
        // One subclass per window, object and key: setting the key again replaces
        // its reference data, which the subclass then carries as the latest.
        if (!win::SetWindowSubclass(hwnd, &ComCtlsSubclassProc, uintptr_t(number), refData)) return false;
        KeyEntry entry{same->key, refData};
        keys.erase(same);
        keys.push_back(std::move(entry));
        win::SetProp(hwnd, key + "SubclassID", number);
        win::SetProp(hwnd, key + "SubclassInit", 1);
        return true;
    }
    if (!win::SetWindowSubclass(hwnd, &ComCtlsSubclassProc, uintptr_t(number), refData)) {
        if (keys.empty()) Forget(hwnd, number);
        return false;
    }
    keys.push_back({key, refData});
    win::SetProp(hwnd, key + "SubclassID", number);
    win::SetProp(hwnd, key + "SubclassInit", 1);
    return true;
}

void ComCtlsRemoveSubclass(win::HWND hwnd, ISubclass* object, std::string_view keyIn) {
    ComCtlsRemoveSubclassOf(hwnd, NumberOf(object), keyIn);
}

void ComCtlsRemoveSubclassOf(win::HWND hwnd, int32_t number, std::string_view keyIn) {
    if (!hwnd) return;
    const std::string key = KeyOf(keyIn);
    auto it = t_state.installed.find({hwnd, number});
    if (!number || it == t_state.installed.end()) return;
    auto& keys = it->second;
    auto k = std::find_if(keys.begin(), keys.end(), [&](const KeyEntry& e) { return Lower(e.key) == Lower(key); });
    if (k == keys.end()) return;
    keys.erase(k);
    if (keys.empty()) {
        win::RemoveWindowSubclass(hwnd, &ComCtlsSubclassProc, uintptr_t(number));
        t_state.installed.erase(it);
    } else {
        // The subclass stays for the object's other keys, with the reference data of the latest.
        win::SetWindowSubclass(hwnd, &ComCtlsSubclassProc, uintptr_t(number), keys.back().refData);
    }
    if (int32_t other = HolderOfKey(hwnd, key)) {
        win::SetProp(hwnd, key + "SubclassID", other);
    } else {
        win::RemoveProp(hwnd, key + "SubclassID");
        win::RemoveProp(hwnd, key + "SubclassInit");
    }
}

// Tells the object (reference data `code`, message WM_NCDESTROY) when a dialog
// window of its goes, however it goes.
namespace {
win::LRESULT DialogEndProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l, uintptr_t id, intptr_t code) {
    if (msg != win::WM_NCDESTROY) return win::DefSubclassProc(h, msg, w, l);
    win::LRESULT r = win::DefSubclassProc(h, msg, w, l);
    win::RemoveWindowSubclass(h, &DialogEndProc, id);
    if (ComPtr<ISubclass> object = ObjectOf(int32_t(id))) Ask(object, h, msg, 0, 0, int32_t(code));
    return r;
}
}  // namespace

void WatchDialogEnd(win::HWND dialog, ISubclass* object, int32_t code) {
    if (int32_t number = NumberOf(object)) win::SetWindowSubclass(dialog, &DialogEndProc, uintptr_t(number), code);
}

void UnwatchDialogEnd(win::HWND dialog, int32_t number) {
    if (number) win::RemoveWindowSubclass(dialog, &DialogEndProc, uintptr_t(number));
}

// ---- dialog hooks --------------------------------------------------------------------------

namespace {

// The custom data of a dialog record that WM_INITDIALOG points to.
template <class Record>
int32_t CustomData(win::LPARAM l) {
    auto* record = win::LongToRecord<Record>(l);
    return record ? record->lCustData : 0;
}

// The hooks that keep the custom data in a property of the dialog window.
template <class Record>
win::LRESULT KeptHook(const char* property, int32_t refData, win::HWND hDlg, win::UINT msg, win::WPARAM w,
                      win::LPARAM l) {
    int32_t data;
    if (msg == win::WM_INITDIALOG) {
        data = CustomData<Record>(l);
        win::SetProp(hDlg, property, data);
    } else {
        data = int32_t(win::GetProp(hDlg, property));
    }
    if (!data) return 0;
    ComPtr<ISubclass> object = ObjectOf(data);
    return object ? Ask(object, hDlg, msg, w, l, refData) : 0;
}

// The hooks that act on WM_INITDIALOG alone.
template <class Record>
win::LRESULT InitOnlyHook(int32_t refData, win::HWND hDlg, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    if (msg != win::WM_INITDIALOG) return 0;
    ComPtr<ISubclass> object = ObjectOf(CustomData<Record>(l));
    return object ? Ask(object, hDlg, msg, w, l, refData) : 0;
}

}  // namespace

win::LRESULT CdlOFN1CallbackProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    return KeptHook<win::OPENFILENAMEW>("ComCtlsCdlOFN1CallbackProcCustData", -1, h, m, w, l);
}
win::LRESULT CdlOFN1CallbackProcOldStyle(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    return KeptHook<win::OPENFILENAMEW>("ComCtlsCdlOFN1CallbackProcOldStyleCustData", -1001, h, m, w, l);
}
win::LRESULT CdlOFN2CallbackProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    return KeptHook<win::OPENFILENAMEW>("ComCtlsCdlOFN2CallbackProcCustData", -2, h, m, w, l);
}
win::LRESULT CdlOFN2CallbackProcOldStyle(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    return KeptHook<win::OPENFILENAMEW>("ComCtlsCdlOFN2CallbackProcOldStyleCustData", -1002, h, m, w, l);
}
win::LRESULT CdlCCCallbackProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    return KeptHook<win::CHOOSECOLORW>("ComCtlsCdlCCCallbackProcCustData", -3, h, m, w, l);
}
win::LRESULT CdlCFCallbackProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    return KeptHook<win::CHOOSEFONTW>("ComCtlsCdlCFCallbackProcCustData", -4, h, m, w, l);
}
win::LRESULT CdlPDCallbackProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    return InitOnlyHook<win::PRINTDLGW>(-5, h, m, w, l);
}
win::LRESULT CdlPSDCallbackProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    return InitOnlyHook<win::PAGESETUPDLGW>(-7, h, m, w, l);
}
win::LRESULT CdlFindCallbackProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    if (m != win::WM_INITDIALOG) return 0;
    InitOnlyHook<win::FINDREPLACEW>(-9, h, m, w, l);
    return 1;  // lets the dialog show itself, whatever the object answered
}
win::LRESULT CdlReplaceCallbackProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    if (m != win::WM_INITDIALOG) return 0;
    InitOnlyHook<win::FINDREPLACEW>(-10, h, m, w, l);
    return 1;
}
win::LRESULT CdlBFFCallbackProc(win::HWND h, win::UINT msg, win::LPARAM l, win::LPARAM data) {
    ComPtr<ISubclass> object = ObjectOf(data);
    return object ? Ask(object, h, msg, 0, l, -8) : 0;
}

// ---- the extended print dialog's callback object ----------------------------------------------

namespace {

class PrintDialogCallback final : public win::IPrintDialogCallback {
public:
    explicit PrintDialogCallback(int32_t object) : object_(object) { TrackObject(this); }
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        // Only the callback interface is answered (not even IUnknown), as the dialog expects.
        if (!(iid == win::IID_IPrintDialogCallback)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<win::IPrintDialogCallback*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t n = --refs_;
        if (n == 0) {
            ForgetObject(this);
            delete this;
        }
        return n;
    }
    HRESULT InitDone() override { return S_FALSE; }
    HRESULT SelectionChange() override { return S_FALSE; }
    HRESULT HandleMessage(win::HWND hDlg, win::UINT msg, win::WPARAM w, win::LPARAM l, win::LRESULT*) override {
        if (msg == win::WM_INITDIALOG && object_) {
            if (ComPtr<ISubclass> object = ObjectOf(object_)) Ask(object, hDlg, msg, w, l, -5);
        }
        return S_FALSE;  // never handled; the result is not written
    }

private:
    ~PrintDialogCallback() = default;
    std::atomic<uint32_t> refs_{0};
    int32_t object_;  // the object's number, not counted
};

}  // namespace

win::IPrintDialogCallback* CreatePrintDialogCallback(ISubclass* object) {
    try {
        return new PrintDialogCallback(NumberOf(object));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- modeless dialogs ----------------------------------------------------------------------------

win::LRESULT ModelessDialogHookProc(int nCode, win::WPARAM w, win::LPARAM l) {
    const win::HHOOK hook = t_state.modelessHook;
    if (nCode >= 0 && w == win::PM_REMOVE) {
        if (auto* msg = win::LongToRecord<win::MSG>(l)) {
            if (msg->message >= win::WM_KEYFIRST && msg->message <= win::WM_KEYLAST) {
                const std::vector<win::HWND> dialogs = t_state.modelessDialogs;  // a dialog may close meanwhile
                for (win::HWND dialog : dialogs) {
                    if (!win::IsWindow(dialog)) {
                        RemoveModelessDialog(dialog);  // gone without being unregistered
                        continue;
                    }
                    if (win::IsDialogMessage(dialog, *msg)) {
                        msg->message = win::WM_NULL;
                        msg->wParam = 0;
                        msg->lParam = 0;
                        break;
                    }
                }
            }
        }
    }
    return win::CallNextHookEx(hook, nCode, w, l);
}

void AddModelessDialog(win::HWND hDlg) {
    auto& list = t_state.modelessDialogs;
    if (!hDlg || std::find(list.begin(), list.end(), hDlg) != list.end()) return;  // counted once
    if (list.empty() && !t_state.modelessHook)
        t_state.modelessHook = win::SetWindowsHookEx(win::WH_GETMESSAGE, &ModelessDialogHookProc);
    list.push_back(hDlg);
}

void RemoveModelessDialog(win::HWND hDlg) {
    auto& list = t_state.modelessDialogs;
    auto it = std::find(list.begin(), list.end(), hDlg);
    if (it == list.end()) return;  // never added: nothing changes
    list.erase(it);
    if (list.empty() && t_state.modelessHook) {
        win::UnhookWindowsHookEx(t_state.modelessHook);
        t_state.modelessHook = 0;
    }
}

std::vector<win::HWND> ModelessDialogs() { return t_state.modelessDialogs; }

}  // namespace plotikbase
