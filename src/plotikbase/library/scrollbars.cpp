// CScrollBars: the two standard scroll bars of a window the client owns. The
// object hooks the window through the outside subclasser, turns its scroll,
// non-client click and wheel messages into property changes and events, and
// can switch the bars to the flat styles.
#include <cmath>
#include <limits>

#include "plotik/window.h"
#include "plotikbase.h"

namespace plotikbase {

namespace {

// Identify the event interfaces of the outside timer and subclasser objects that the sinks below
// connect to.
constexpr GUID DIID_TimerEvents = MakeGuid("C43C0DAD-6881-4130-8646-7579567DD63E");
constexpr GUID DIID_SubClassEvents = MakeGuid("58EF9B8F-AA71-41CC-BC74-F0F1942031E5");

// efsRegular is the one style allowed when flat bars are unavailable.
constexpr int32_t efsRegular = 0;
// The orientations decide which bars ApplyOrientation shows and which bars PutStyle restyles.
constexpr int32_t efsoHorizontal = 0, efsoVertical = 1, efsoBoth = 2;
// These bar numbers go straight into the platform's scroll calls and also index the two-element
// arrays below.
constexpr int32_t efsHorizontal = 0, efsVertical = 1;

// Clamps a 64-bit result into a Long instead of raising: 2147483648 becomes 2147483647.
int32_t Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// A Long result, or error 6 when the arithmetic left the range of a Long.
int32_t Checked(int64_t v) {
    // For example, an nMax of -2147483648 with a page of 1 gives -2147483649 for Max, which raises
    // 6.
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) throw Error(6);
    return int32_t(v);
}

// A scriptable object that serves one window at a time, set by Create. Its properties read and
// write the platform's scroll info directly, using the flat-bar calls whenever flat bars were set
// up. The window's messages reach WindowProc through the subclasser's event, and a timer raises
// Scrolled once the wheel stops.
class ScrollBars final : public DispatchObject {
public:
    ScrollBars() : DispatchObject(TheModule(), Library(), *Library().Class("CScrollBars")) {
        // The first object on a thread loads the outside libraries; 91 when no constructor can be had.
        constructor_ = GetConstructor();
        // The timer is made with the arguments 100 and False, and its event 1 goes to TimerFired.
        // Members are bound last, once the timer exists.
        scrolledTimer_ =
            CallMethod(constructor_.Get(), u"Timer", {Variant::Long(100), Variant::Bool(false), Variant()}).ToObject();
        timerSink_ = MakeEventSink(DIID_TimerEvents, [this](DISPID id, std::vector<VARIANT*>&) {
            if (id == 1) TimerFired();
        });
        timerCookie_ = ConnectEvents(scrolledTimer_.Get(), DIID_TimerEvents, timerSink_.Get());
        BindMembers();
    }

private:
    // The window is detached first, so no message reaches WindowProc while the timer is taken
    // down. A failure to disable the timer is ignored, since a destructor must not raise.
    ~ScrollBars() override {
        DetachWindow();
        if (scrolledTimer_) {
            DisconnectEvents(scrolledTimer_.Get(), DIID_TimerEvents, timerCookie_);
            try {
                PutProperty(scrolledTimer_.Get(), u"Enabled", Variant::Bool(false));
            } catch (const Error&) {
            }
        }
    }

    // Any bar other than 0 uses the vertical slot: bar 5 reads and writes slot 1.
    static int Index(int32_t bar) { return bar == 0 ? 0 : 1; }

    void BindMembers() {
        using K = MemberKind;
        Bind("Style", K::Get, [this](Call& c) { c.Return(Variant::Long(style_)); });
        Bind("Style", K::Put, [this](Call& c) { PutStyle(c.Long(0)); });
        // Visible reads the recorded value, not the platform's; the put records the value and
        // passes the bar number to the platform as given.
        Bind("Visible", K::Get, [this](Call& c) { c.Return(Variant::Bool(visible_[Index(c.Long(0))])); });
        Bind("Visible", K::Put, [this](Call& c) {
            int32_t bar = c.Long(0);
            bool show = c.Bool(1);
            visible_[Index(bar)] = show;
            if (flatUnavailable_)
                win::ShowScrollBar(window_, bar, show);
            else
                win::FlatSB_ShowScrollBar(window_, bar, show);
        });
        Bind("Orientation", K::Get, [this](Call& c) { c.Return(Variant::Long(orientation_)); });
        Bind("Orientation", K::Put, [this](Call& c) {
            orientation_ = c.Long(0);
            // Orientation only shows and hides the bars; the current style is not applied again to
            // a bar shown this way.
            ApplyOrientation();
        });
        Bind("SmallChange", K::Get, [this](Call& c) { c.Return(Variant::Long(lineStep_[Index(c.Long(0))])); });
        // SmallChange is stored here only and serves as the line step for Scroll and Wheel.
        Bind("SmallChange", K::Put, [this](Call& c) { lineStep_[Index(c.Long(0))] = c.Long(1); });
        Bind("Enabled", K::Get, [this](Call& c) { c.Return(Variant::Bool(enabled_[Index(c.Long(0))])); });
        Bind("Enabled", K::Put, [this](Call& c) { PutEnabled(c.Long(0), c.Bool(1)); });
        // Min, Max and Value take only the two bars, read as written (error 9 for any other).
        Bind("Min", K::Get, [this](Call& c) { c.Return(Variant::Long(Min(CheckBar(c.Long(0))))); });
        Bind("Max", K::Get, [this](Call& c) { c.Return(Variant::Long(Max(CheckBar(c.Long(0))))); });
        Bind("Value", K::Get, [this](Call& c) { c.Return(Variant::Long(Value(CheckBar(c.Long(0))))); });
        // LargeChange takes any bar number without the check and hands it to the platform as
        // given.
        Bind("LargeChange", K::Get, [this](Call& c) { c.Return(Variant::Long(LargeChange(c.Long(0)))); });
        Bind("LargeChange", K::Put, [this](Call& c) { PutLargeChange(c.Long(0), c.Long(1)); });
        Bind("Min", K::Put, [this](Call& c) { PutMin(c.Long(0), c.Long(1)); });
        Bind("Max", K::Put, [this](Call& c) { PutMax(c.Long(0), c.Long(1)); });
        Bind("Value", K::Put, [this](Call& c) { PutValue(c.Long(0), c.Long(1)); });
        Bind("CanBeFlat", K::Get, [this](Call& c) { c.Return(Variant::Bool(!flatUnavailable_)); });
        Bind("Create", K::Method, [this](Call& c) { Create(c.Long(0)); });
    }

    // ---- the platform's bars ----

    win::SCROLLINFO ReadScrollInfo(int32_t bar, win::UINT mask) const {
        // Asks only for the parts named by mask, through the flat calls unless flat bars are
        // unavailable; every read below goes through here.
        win::SCROLLINFO info;
        info.fMask = mask;
        if (flatUnavailable_)
            win::GetScrollInfo(window_, bar, &info);
        else
            win::FlatSB_GetScrollInfo(window_, bar, &info);
        return info;
    }
    void WriteScrollInfo(int32_t bar, win::SCROLLINFO info, win::UINT mask) {
        info.fMask = mask;
        if (flatUnavailable_)
            win::SetScrollInfo(window_, bar, info, true);
        else
            win::FlatSB_SetScrollInfo(window_, bar, info, true);
    }

    int32_t Min(int32_t bar) const { return ReadScrollInfo(bar, win::SIF_RANGE).nMin; }
    // Max is the platform's top minus the page, the highest position the thumb can reach: nMax 109
    // with a page of 10 gives 99.
    int32_t Max(int32_t bar) const {
        win::SCROLLINFO info = ReadScrollInfo(bar, win::SIF_RANGE | win::SIF_PAGE);
        return Checked(int64_t(info.nMax) - int64_t(int32_t(info.nPage)));
    }
    int32_t Value(int32_t bar) const { return ReadScrollInfo(bar, win::SIF_POS).nPos; }
    int32_t LargeChange(int32_t bar) const { return int32_t(ReadScrollInfo(bar, win::SIF_PAGE).nPage); }
    int32_t TrackPosition(int32_t bar) const { return ReadScrollInfo(bar, win::SIF_TRACKPOS).nTrackPos; }

    static int32_t CheckBar(int32_t bar) {
        if (bar != 0 && bar != 1) throw Error(9);
        return bar;
    }

    // The value is recorded first, even while the bar is disabled; in that case nothing else
    // happens, and PutEnabled writes it when the bar is enabled.
    void PutMin(int32_t bar, int32_t value) {
        CheckBar(bar);
        restoreMin_[bar] = value;
        if (!enabled_[bar]) return;
        win::SCROLLINFO info;
        info.nMin = value;
        // The platform's top is Max plus the page, so writing the range with the new minimum keeps
        // Max: Max 99 with page 10 gives nMax 109.
        info.nMax = Checked(int64_t(Max(bar)) + LargeChange(bar));  // so that Max stays
        WriteScrollInfo(bar, info, win::SIF_RANGE);
    }
    // The top becomes the new Max plus the page, and the current minimum is written with it
    // because the range is set as a pair: Max 50 with page 10 gives nMax 60.
    void PutMax(int32_t bar, int32_t value) {
        CheckBar(bar);
        restoreMax_[bar] = value;
        if (!enabled_[bar]) return;
        win::SCROLLINFO info;
        info.nMax = Checked(int64_t(value) + LargeChange(bar));
        info.nMin = Min(bar);
        WriteScrollInfo(bar, info, win::SIF_RANGE);
        NotifyChange(bar);  // the position may have been pulled into the new range
    }
    void PutValue(int32_t bar, int32_t value) {
        CheckBar(bar);
        restoreValue_[bar] = value;
        // An unchanged value writes nothing and raises no event.
        if (!enabled_[bar] || value == Value(bar)) return;
        win::SCROLLINFO info;
        info.nPos = value;
        WriteScrollInfo(bar, info, win::SIF_POS);
        NotifyChange(bar);
    }
    // Changes the page while keeping Max. nMax 109 with page 10 means Max 99; a new page of 20
    // gives nMax 119, and Max is still 99. No bar check is made.
    void PutLargeChange(int32_t bar, int32_t value) {
        win::SCROLLINFO info = ReadScrollInfo(bar, win::SIF_ALL);
        info.nMax = Checked(int64_t(info.nMax) - int64_t(int32_t(info.nPage)) + value);
        info.nPage = win::UINT(value);
        WriteScrollInfo(bar, info, win::SIF_RANGE | win::SIF_PAGE);
    }
    // The arrows are enabled or disabled for any bar number; the recorded state and the range
    // changes apply only to bars 0 and 1.
    void PutEnabled(int32_t bar, bool enable) {
        const win::UINT arrows = enable ? win::ESB_ENABLE_BOTH : win::ESB_DISABLE_BOTH;
        if (flatUnavailable_)
            win::EnableScrollBar(window_, bar, arrows);
        else
            win::FlatSB_EnableScrollBar(window_, bar, arrows);
        if (bar != 0 && bar != 1) return;
        enabled_[bar] = enable;
        if (!enable) {
            // The bar keeps its range and position; enabling writes them back.
            restoreMax_[bar] = Max(bar);
            restoreMin_[bar] = Min(bar);
            restoreValue_[bar] = Value(bar);
        } else {
            // Max is restored first, against the current minimum, then Min, which keeps that Max,
            // then Value; the Max and Value writes may raise Change.
            PutMax(bar, restoreMax_[bar]);
            PutMin(bar, restoreMin_[bar]);
            PutValue(bar, restoreValue_[bar]);
        }
    }
    void PutStyle(int32_t style) {
        // Only a non-regular style is refused when flat bars are unavailable; the regular style
        // still goes through.
        if (style != efsRegular && flatUnavailable_) return;  // refused silently
        // Only the bars the orientation covers are restyled, yet style_ is stored whatever the
        // orientation is.
        if (orientation_ == efsoHorizontal || orientation_ == efsoBoth)
            win::FlatSB_SetScrollProp(window_, win::WSB_PROP_HSTYLE, style, true);
        if (orientation_ == efsoVertical || orientation_ == efsoBoth)
            win::FlatSB_SetScrollProp(window_, win::WSB_PROP_VSTYLE, style, true);
        style_ = style;
    }
    void ApplyOrientation() {
        // Shows or hides through the regular platform call even when flat bars are in use.
        win::ShowScrollBar(window_, win::SB_HORZ, orientation_ == efsoHorizontal || orientation_ == efsoBoth);
        win::ShowScrollBar(window_, win::SB_VERT, orientation_ == efsoVertical || orientation_ == efsoBoth);
    }

    // ---- attaching ----

    void Create(int32_t hwnd) {
        // Any earlier window is released first, so one object hooks at most one window. Flat bars
        // are set up before the hook, so the first message already sees flatUnavailable_.
        DetachWindow();
        window_ = hwnd;
        InitFlatScrollBars();
        AttachSubclass();
    }
    void DetachWindow() {
        // Events are disconnected before the subclasser is released, so no message reaches
        // WindowProc after detaching.
        if (subclass_) {
            DisconnectEvents(subclass_.Get(), DIID_SubClassEvents, subclassCookie_);
            subclass_.Reset();  // ends the hook
        }
        subclassSink_.Reset();
        // Flat bars are undone only when they were set up for this window.
        if (window_ && !flatUnavailable_) win::UninitializeFlatSB(window_);
        window_ = 0;
    }
    void InitFlatScrollBars() {
        // On success the window gets style_ at once, so a style set before Create still applies.
        if (win::InitializeFlatSB(window_)) {
            flatUnavailable_ = false;
            PutStyle(style_);  // the window gets the current style
        } else {
            flatUnavailable_ = true;
        }
    }
    void AttachSubclass() {
        if (!window_) return;
        ComPtr<IDispatch> subclass = CallMethod(constructor_.Get(), u"SubClass").ToObject();
        subclassSink_ = MakeEventSink(DIID_SubClassEvents, [this](DISPID id, std::vector<VARIANT*>& args) {
            // The event carries four arguments: a Long by reference that receives WindowProc's
            // result, then the message and its two parameters. Any other shape is ignored.
            if (id != 1 || args.size() != 4 || args[0]->vt != (VT_BYREF | VT_I4) || !args[0]->plVal) return;
            *args[0]->plVal =
                WindowProc(Variant(*args[1]).ToLong(), Variant(*args[2]).ToLong(), Variant(*args[3]).ToLong());
        });
        subclassCookie_ = ConnectEvents(subclass.Get(), DIID_SubClassEvents, subclassSink_.Get());
        CallMethod(subclass.Get(), u"Hook", {Variant::Long(window_)});  // raises for a window that does not exist
        // subclass_ is set only once Hook has returned, so a failing Hook leaves the object
        // without a hook.
        subclass_ = subclass;
        int32_t lines = 0;
        if (win::Backend* b = win::CurrentBackend()) lines = b->WheelScrollLines();
        // Any setting of 0 or less, including page scrolling's -1, falls back to three lines per
        // notch.
        wheelLines_ = lines <= 0 ? 3 : lines;  // page scrolling reads -1
    }

    // ---- events ----

    void NotifyChange(int32_t bar) {
        // Change is raised only when the position differs from the one last reported. The bar goes
        // by reference to a copy, so a handler cannot change which slot is recorded. The position
        // is read again after the handlers have run, since they may have moved it.
        if (Value(bar) == lastReported_[bar]) return;
        int32_t eventBar = bar;
        RaiseEvent(dispid::ScrollBarsEvent_Change, {Variant::RefLong(&eventBar)});
        lastReported_[bar] = Value(bar);
    }
    void RaiseScrolled(int32_t bar) {
        int32_t eventBar = bar;
        RaiseEvent(dispid::ScrollBarsEvent_Scrolled, {Variant::RefLong(&eventBar)});
    }
    // Gives ten-thousandths of a second from the constructor's HPTimer seconds: 1.23456 seconds
    // give 12346.
    int64_t ClockTicks() {
        double seconds = GetProperty(constructor_.Get(), u"HPTimer").ToDouble();
        return int64_t(std::llround(seconds * 10000.0));
    }

    // The window's messages; every one then goes on to the previous procedure.
    int32_t WindowProc(int32_t msg, int32_t w, int32_t l) {
        AddRef();  // a handler may release the client's last reference
        // Hold gives back the extra reference on every return path.
        struct Hold {
            ScrollBars* self;
            ~Hold() { self->Release(); }
        } hold{this};
        try {
            Handle(win::UINT(msg), w);
        } catch (...) {
            // A failing step (an overflow, say) does not keep the message from the window.
        }
        // A local reference keeps the subclasser alive through the call even if a handler detaches
        // the window. The result is 0 when there is no subclasser or the call fails.
        ComPtr<IDispatch> subclass = subclass_;
        if (!subclass) return 0;
        try {
            return CallMethod(subclass.Get(), u"CallWindowProc",
                              {Variant::Long(msg), Variant::Long(w), Variant::Long(l)})
                .ToLong();
        } catch (...) {
            return 0;
        }
    }

    void Handle(win::UINT msg, int32_t w) {
        switch (msg) {
            case win::WM_NCLBUTTONDOWN:
            case win::WM_NCLBUTTONUP:
            case win::WM_NCRBUTTONDOWN:
            case win::WM_NCRBUTTONUP: {
                // Only clicks on the two bars count. button is 1 for the left button going down
                // and 2 for the other three messages.
                if (w != win::HTHSCROLL && w != win::HTVSCROLL) return;
                int32_t bar = w == win::HTHSCROLL ? efsHorizontal : efsVertical;
                int32_t button = msg == win::WM_NCLBUTTONDOWN ? 1 : 2;
                RaiseEvent(dispid::ScrollBarsEvent_ScrollClick, {Variant::RefLong(&bar), Variant::RefLong(&button)});
                return;
            }
            case win::WM_HSCROLL:
            case win::WM_VSCROLL:
                // The scroll request is the low word of wParam, read signed.
                Scroll(msg == win::WM_HSCROLL ? 0 : 1, LoWordSigned(w));
                return;
            case win::WM_MOUSEWHEEL:
                // The wheel distance is the high word of wParam, read signed.
                Wheel(HiWordSigned(w));
                return;
            default:
                return;
        }
    }

    // Line steps are clamped here to Min and Max, while page steps and thumb positions are left to
    // the platform to keep in range. Each request that breaks out of the switch raises Change if
    // the position moved, and then Scrolled.
    void Scroll(int32_t bar, int request) {
        int64_t target;
        switch (request) {
            case win::SB_LINEUP:
                target = std::max<int64_t>(int64_t(Value(bar)) - lineStep_[bar], Min(bar));
                break;
            case win::SB_LINEDOWN:
                target = std::min<int64_t>(int64_t(Value(bar)) + lineStep_[bar], Max(bar));
                break;
            case win::SB_PAGEUP:
                target = int64_t(Value(bar)) - LargeChange(bar);
                break;
            case win::SB_PAGEDOWN:
                target = int64_t(Value(bar)) + LargeChange(bar);
                break;
            case win::SB_THUMBPOSITION:
                target = TrackPosition(bar);
                break;
            case win::SB_TOP:
                target = Min(bar);
                break;
            case win::SB_BOTTOM:
                target = Max(bar);
                break;
            case win::SB_THUMBTRACK: {
                PutValue(bar, TrackPosition(bar));
                int64_t now = ClockTicks();
                // During a drag, Change is raised only for a different bar, a clock that went
                // back, or more than 5000 ticks (half a second) since the previous track message.
                // Because the time is updated on every message, a steady drag raises none until
                // SB_ENDSCROLL.
                if (bar != lastTrackBar_ || now < lastTrackTime_ || now > lastTrackTime_ + 5000) NotifyChange(bar);
                lastTrackTime_ = now;
                lastTrackBar_ = bar;
                return;
            }
            case win::SB_ENDSCROLL:
                NotifyChange(bar);
                return;
            default:
                return;
        }
        PutValue(bar, Saturate(target));  // the platform keeps the position within the range
        NotifyChange(bar);
        RaiseScrolled(bar);
    }

    void Wheel(int16_t distance) {
        if (!enabled_[efsVertical]) return;
        // One notch is 120 units. A distance of 240 gives -2 notches and, with a step of 1 and
        // three wheel lines, an amount of -6; a distance of 60 gives 0.
        const int64_t notches = -int64_t(distance) / 120;  // cut toward zero
        int32_t amount = Saturate(notches * lineStep_[efsVertical] * wheelLines_);
        int32_t bar = efsVertical;
        // The timer stops only for a real move, before the event, whose handlers may change the
        // amount by reference. If they set it to 0, the bar does not move and the timer stays
        // stopped.
        if (amount != 0) SetTimer(false);
        RaiseEvent(dispid::ScrollBarsEvent_MouseWheel, {Variant::RefLong(&bar), Variant::RefLong(&amount)});
        if (amount == 0) return;
        PutValue(bar, Saturate(int64_t(Value(bar)) + amount));
        // The timer's Tag carries the bar, and restarting the timer on each notch means Scrolled
        // comes only after the wheel has rested for a full interval.
        PutProperty(scrolledTimer_.Get(), u"Tag", Variant::Long(bar));
        SetTimer(true);  // a fresh interval
    }

    void SetTimer(bool enabled) { PutProperty(scrolledTimer_.Get(), u"Enabled", Variant::Bool(enabled)); }

    // Runs once per wheel burst: it stops the timer and raises Scrolled for the bar in Tag. Errors
    // are swallowed because it runs from the timer's event.
    void TimerFired() {
        AddRef();
        struct Hold {
            ScrollBars* self;
            ~Hold() { self->Release(); }
        } hold{this};
        try {
            SetTimer(false);
            int32_t bar = GetProperty(scrolledTimer_.Get(), u"Tag").ToLong();
            RaiseScrolled(bar);
        } catch (...) {
        }
    }

    int32_t orientation_ = efsoBoth;
    int32_t style_ = efsRegular;
    bool flatUnavailable_ = false;
    win::HWND window_ = 0;
    // Line steps for SmallChange, one per bar slot.
    int32_t lineStep_[2] = {1, 1};
    // Both bars start disabled, so Min, Max and Value writes are only recorded until Enabled is
    // set True, which then writes them.
    bool enabled_[2] = {false, false};
    bool visible_[2] = {false, false};
    // Lines per wheel notch, set when a window is hooked.
    int32_t wheelLines_ = 0;
    // Range and position written back when a bar is enabled.
    int32_t restoreMax_[2] = {0, 0}, restoreMin_[2] = {0, 0}, restoreValue_[2] = {0, 0};
    // The position each bar's Change last reported.
    int32_t lastReported_[2] = {0, 0};
    int64_t lastTrackTime_ = 0;  // ten-thousandths of a second
    // The bar of the last track message, so a drag on the other bar reports at once.
    int32_t lastTrackBar_ = 0;

    ComPtr<IDispatch> constructor_;
    ComPtr<IDispatch> subclass_;
    ComPtr<IDispatch> subclassSink_;
    uint32_t subclassCookie_ = 0;
    ComPtr<IDispatch> scrolledTimer_;
    ComPtr<IDispatch> timerSink_;
    uint32_t timerCookie_ = 0;
};

}  // namespace

// The caller gets the object's one reference as an IDispatch.
IDispatch* NewScrollBars() {
    auto* o = new ScrollBars;
    o->AddRef();
    return o->AsDispatch();
}

}  // namespace plotikbase
