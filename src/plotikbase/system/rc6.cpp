// "RC6.dll": the object library PlotikBase loads from its System folder. Its
// class CFactory hands out a constructor object, which makes timers, window
// subclassers and reads a high-resolution clock. Everything works on the
// window seam of the Plotik runtime.
#include <chrono>

#include "plotik/dispatch.h"
#include "plotik/registry.h"
#include "plotik/server.h"
#include "plotik/typelib.h"
#include "plotik/window.h"

using namespace plotik;
using namespace plotik::server;

namespace {

// Every object and class factory in this library is built on this one module.
Module g_module;

constexpr GUID kLibId = MakeGuid("D65548FF-1E7C-4D74-A16C-36DB9188CF53");
constexpr GUID kClsidFactory = MakeGuid("D14BE5F7-D3CA-4EE3-9F2E-12CE311C0931");
constexpr GUID kIidFactory = MakeGuid("4FFFDB05-FF9E-4EC7-9E2A-438B04C72E6D");
constexpr GUID kIidConstructor = MakeGuid("29B088BF-F21F-4BF4-A147-41EA0613AE4C");
constexpr GUID kIidTimer = MakeGuid("DB05A06C-34E6-4297-AA51-26BAEEB1DDB3");
constexpr GUID kIidSubClass = MakeGuid("C97AA66B-CF91-40DA-9425-C90CE3CB5ED8");
constexpr GUID kIidTimerEvents = MakeGuid("C43C0DAD-6881-4130-8646-7579567DD63E");
constexpr GUID kIidSubClassEvents = MakeGuid("58EF9B8F-AA71-41CC-BC74-F0F1942031E5");
constexpr GUID kClsidConstructor = MakeGuid("79EE7CB0-F4B6-4D48-9B4C-9DE6B2A319FE");
constexpr GUID kClsidTimer = MakeGuid("F35CB1ED-0DA8-4FA6-8DE5-A4132FBB134D");
constexpr GUID kClsidSubClass = MakeGuid("6EC3D017-C469-4573-ACE7-C9EB141672AA");

// Built on the first call and kept for the whole process. Each object looks up its class here by
// name, so the names in classes must match the Class calls below.
const TypeLibrary& Library() {
    static const TypeLibrary lib = [] {
        TypeLibrary l;
        l.name = "RC6";
        l.libid = kLibId;
        l.major = 6;
        l.minor = 0;
        l.help = "RC6 object library (Plotik stand-in)";
        using K = MemberKind;
        // A property's get and put share one dispatch id; Interval, for example, is 1 for both.
        // The two event interfaces are dispatch-only, and each declares a single member with id 1,
        // which matches the RaiseEvent(1, ...) calls below.
        l.interfaces = {
            {"_CFactory",
             kIidFactory,
             1,
             0,
             kDual | kHidden,
             {{"C", 1, K::Get, VT_DISPATCH, {}, "The constructor."}},
             {}},
            {"_cConstructor",
             kIidConstructor,
             1,
             0,
             kDual | kHidden,
             {{"Timer",
               1,
               K::Method,
               VT_DISPATCH,
               {{"Interval", VT_I4}, {"Enabled", VT_BOOL}, {"Tag", VT_VARIANT}},
               "A new timer."},
              {"SubClass", 2, K::Method, VT_DISPATCH, {}, "A new window subclasser."},
              {"HPTimer", 3, K::Get, VT_R8, {}, "The clock, in seconds."}},
             {}},
            {"_cTimer",
             kIidTimer,
             1,
             0,
             kDual | kHidden,
             {{"Interval", 1, K::Get, VT_I4, {}, ""},
              {"Interval", 1, K::Put, VT_EMPTY, {{"Interval", VT_I4}}, ""},
              {"Enabled", 2, K::Get, VT_BOOL, {}, ""},
              {"Enabled", 2, K::Put, VT_EMPTY, {{"Enabled", VT_BOOL}}, ""},
              {"Tag", 3, K::Get, VT_VARIANT, {}, ""},
              {"Tag", 3, K::Put, VT_EMPTY, {{"Tag", VT_VARIANT}}, ""}},
             {}},
            {"__cTimer",
             kIidTimerEvents,
             1,
             0,
             kDispatchOnly | kHidden,
             {{"Timer", 1, K::Method, VT_EMPTY, {}, ""}},
             {}},
            {"_cSubClass",
             kIidSubClass,
             1,
             0,
             kDual | kHidden,
             {{"Hook", 1, K::Method, VT_EMPTY, {{"hWnd", VT_I4}}, "Routes the window's messages to WindowProc."},
              {"UnHook", 2, K::Method, VT_EMPTY, {}, ""},
              {"CallWindowProc",
               3,
               K::Method,
               VT_I4,
               {{"Msg", VT_I4}, {"wParam", VT_I4}, {"lParam", VT_I4}},
               "Runs the window's previous procedure."},
              {"hWnd", 4, K::Get, VT_I4, {}, ""}},
             {}},
            {"__cSubClass",
             kIidSubClassEvents,
             1,
             0,
             kDispatchOnly | kHidden,
             {{"WindowProc",
               1,
               K::Method,
               VT_EMPTY,
               {{"Result", VT_I4, true}, {"Msg", VT_I4}, {"wParam", VT_I4}, {"lParam", VT_I4}},
               ""}},
             {}},
        };
        // Only CFactory carries true, and it is the only class DllGetClassObject serves; the other
        // classes are made through the constructor object. cTimer and cSubClass also name their
        // event interface.
        l.classes = {
            {"CFactory", kClsidFactory, 1, 0, true, "_CFactory", "", {}},
            {"cConstructor", kClsidConstructor, 1, 0, false, "_cConstructor", "", {}},
            {"cTimer", kClsidTimer, 1, 0, false, "_cTimer", "__cTimer", {}},
            {"cSubClass", kClsidSubClass, 1, 0, false, "_cSubClass", "__cSubClass", {}},
        };
        return l;
    }();
    return lib;
}

// Creates the object and AddRefs it once. Callers here either hand that reference to a ComPtr or
// release it after returning the object in a Variant.
template <class T, class... A>
IDispatch* Make(A&&... a) {
    T* t = new T(std::forward<A>(a)...);
    t->AddRef();
    return t->AsDispatch();
}

// Enabled starts and stops a backend timer, and each tick raises event 1, Timer, to the sinks.
class Timer final : public DispatchObject {
public:
    Timer(int32_t interval, bool enabled, const Variant& tag)
        : DispatchObject(g_module, Library(), *Library().Class("cTimer")), interval_(interval), tag_(tag) {
        Bind("Interval", MemberKind::Get, [this](Call& c) { c.Return(Variant::Long(interval_)); });
        Bind("Interval", MemberKind::Put, [this](Call& c) {
            // A negative interval raises error 380. A running timer is stopped and started again
            // so the new interval takes effect.
            if (c.Long(0) < 0) throw Error(380);
            interval_ = c.Long(0);
            if (running_) {
                Stop();
                Start();
            }
        });
        // Reports whether the timer is actually running, so setting Enabled to true with an
        // Interval of 0 still reads back as false.
        Bind("Enabled", MemberKind::Get, [this](Call& c) { c.Return(Variant::Bool(running_)); });
        Bind("Enabled", MemberKind::Put, [this](Call& c) {
            if (c.Bool(0) && !running_)
                Start();
            else if (!c.Bool(0) && running_)
                Stop();
        });
        Bind("Tag", MemberKind::Get, [this](Call& c) { c.Return(tag_); });
        Bind("Tag", MemberKind::Put, [this](Call& c) { tag_ = c.Arg(0); });
        // Without a backend, or with a non-positive interval, the timer stays stopped.
        if (enabled) Start();
    }

private:
    ~Timer() override { Stop(); }
    void Start() {
        win::Backend* b = win::CurrentBackend();
        if (!b || interval_ <= 0) return;
        running_ = true;
        // Remembered so that Stop goes to the backend that started the timer, even if another
        // backend is set later.
        backend_ = b;
        id_ = b->StartTimer(uint32_t(interval_), [this] {
            AddRef();  // a handler may release the client's last reference
            RaiseEvent(1, {});
            Release();
        });
    }
    void Stop() {
        if (!running_) return;
        running_ = false;
        backend_->StopTimer(id_);
    }
    int32_t interval_;
    Variant tag_;
    bool running_ = false;
    win::Backend* backend_ = nullptr;  // the one that runs the timer
    uintptr_t id_ = 0;
};

// Installs itself as a subclass of one window at a time, with this as the id so that several
// objects on one window stay separate, and turns each message into a WindowProc event.
class SubClass final : public DispatchObject {
public:
    SubClass() : DispatchObject(g_module, Library(), *Library().Class("cSubClass")) {
        Bind("Hook", MemberKind::Method, [this](Call& c) {
            // Leaves any previous window first. hwnd_ is set only after the install succeeds, so a
            // failed Hook leaves the object unhooked.
            UnHook();
            if (!win::SetWindowSubclass(c.Long(0), &Proc, reinterpret_cast<uintptr_t>(this), 0))
                throw Error(5, u"The window cannot be hooked.");
            hwnd_ = c.Long(0);
        });
        Bind("UnHook", MemberKind::Method, [this](Call&) { UnHook(); });
        Bind("CallWindowProc", MemberKind::Method, [this](Call& c) {
            // Runs whatever lies below this object in the window's chain and returns its result.
            c.Return(Variant::Long(win::CallBelowSubclass(hwnd_, &Proc, reinterpret_cast<uintptr_t>(this),
                                                          uint32_t(c.Long(0)), c.Long(1), c.Long(2))));
        });
        Bind("hWnd", MemberKind::Get, [this](Call& c) { c.Return(Variant::Long(hwnd_)); });
    }

private:
    // Removes the subclass when the last reference goes, so the chain never calls a destroyed
    // object.
    ~SubClass() override { UnHook(); }
    void UnHook() {
        if (hwnd_) win::RemoveWindowSubclass(hwnd_, &Proc, reinterpret_cast<uintptr_t>(this));
        hwnd_ = 0;
    }
    static win::LRESULT Proc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l, uintptr_t id, intptr_t) {
        auto* self = reinterpret_cast<SubClass*>(id);
        // WM_NCDESTROY is passed on first, so the rest of the chain still sees it, and then this
        // entry is removed. No event is raised for it.
        if (msg == win::WM_NCDESTROY) {
            win::LRESULT r = win::DefSubclassProc(h, msg, w, l);
            self->UnHook();
            return r;
        }
        // Without event sinks, messages pass straight through to the rest of the chain.
        if (self->SinkCount() == 0) return win::DefSubclassProc(h, msg, w, l);
        // The handler sets Result by reference and that value is returned. The message goes no
        // further unless the handler calls CallWindowProc.
        int32_t result = 0;
        // Keeps the object alive in case a handler releases the client's last reference while the
        // event runs.
        self->AddRef();
        self->RaiseEvent(1,
                         {Variant::RefLong(&result), Variant::Long(int32_t(msg)), Variant::Long(w), Variant::Long(l)});
        self->Release();
        return result;
    }
    win::HWND hwnd_ = 0;
};

// Returns seconds from the backend's clock if one is available, otherwise steady_clock's count
// since its epoch.
double ClockSeconds() {
    if (win::Backend* b = win::CurrentBackend()) return b->Clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class Constructor final : public DispatchObject {
public:
    Constructor() : DispatchObject(g_module, Library(), *Library().Class("cConstructor")) {
        // Timer takes Interval, Enabled and Tag in that order. After the object is returned,
        // Make's reference is released.
        Bind("Timer", MemberKind::Method, [](Call& c) {
            IDispatch* t = Make<Timer>(c.Long(0), c.Bool(1), c.Arg(2));
            c.Return(Variant::Object(t));
            t->Release();
        });
        Bind("SubClass", MemberKind::Method, [](Call& c) {
            IDispatch* s = Make<SubClass>();
            c.Return(Variant::Object(s));
            s->Release();
        });
        Bind("HPTimer", MemberKind::Get, [](Call& c) { c.Return(Variant::Double(ClockSeconds())); });
    }
};

class Factory final : public DispatchObject {
public:
    Factory() : DispatchObject(g_module, Library(), *Library().Class("CFactory")) {
        // The constructor object is created on the first read, and the same one is returned on
        // every later read while this factory lives.
        Bind("C", MemberKind::Get, [this](Call& c) {
            if (!constructor_) constructor_ = ComPtr<IDispatch>::Attach(Make<Constructor>());
            c.Return(Variant::Object(constructor_.Get()));
        });
    }

private:
    ComPtr<IDispatch> constructor_;
};

}  // namespace

extern "C" {

PLOTIK_API const TypeLibrary* PlotikGetTypeLibrary() { return &Library(); }

// out is cleared before any check can fail. Only the CFactory class id is served, and each call
// builds a new class factory.
PLOTIK_API HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(clsid == kClsidFactory)) return CLASS_E_CLASSNOTAVAILABLE;
    ComPtr<IClassFactory> f(new ClassFactory(
        g_module, [] { return Make<Factory>(); }, u"RC6.CFactory"));
    // QueryInterface decides whether the requested interface is available and fills out.
    return f->QueryInterface(iid, out);
}

PLOTIK_API HRESULT DllCanUnloadNow() { return g_module.CanUnload() ? S_OK : S_FALSE; }

// Registers the library from the path of the module that holds this function.
PLOTIK_API HRESULT DllRegisterServer() {
    return RegisterServer(Library(), ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

PLOTIK_API HRESULT DllUnregisterServer() { return UnregisterServer(Library()); }

}  // extern "C"
