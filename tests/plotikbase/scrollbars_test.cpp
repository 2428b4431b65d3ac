// CScrollBars through dispatch, as an outside client drives it: properties and
// their range rules, the events of scroll, click and wheel messages in order,
// flat styles, and a controllable clock for the scrolled event.
#include <climits>
#include <sstream>

#include "support.h"

namespace plotiktest {
namespace {

using namespace plotikbase::dispid;

// Packs lo into the low 16 bits and hi into the high 16 bits, as message parameters carry them;
// each half is cut to 16 bits first, so MakeLong(0, -120) gives 0xFF880000, a negative number
// whose high word reads back as -120.
int32_t MakeLong(int lo, int hi) { return int32_t(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16)); }

// Each test gets a freshly registered library, a new PictureBox window and a new CScrollBars
// object whose events are already connected. No test sees state left by another.
class Bars : public Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        std::string dir = Install("App", {kLibraryFile});
        Install("App/System", {"DirectCOM.dll", "RC6.dll"});
        // The object below is created by its ProgID, so the server must be registered first.
        ASSERT_EQ(CallEntry(dir + "/" + kLibraryFile, "DllRegisterServer"), S_OK);
        window_ = win::RegisterWindow("PictureBox");
        bars_ = CreateObject(u"PlotikBase.CScrollBars");
        // Every event the object raises reaches OnEvent, with its arguments in the order the sink
        // hands them over.
        sink_ =
            MakeEventSink(DIID___CScrollBars, [this](DISPID id, std::vector<VARIANT*>& args) { OnEvent(id, args); });
        // The connection must hold before any test runs, because every events_ expectation depends
        // on it.
        ASSERT_NE(ConnectEvents(bars_.Get(), DIID___CScrollBars, sink_.Get()), 0u);
    }
    void TearDown() override {
        // Releasing the object ends its hook and timer, as
        // ReleasingTheObjectEndsTheHookAndTheTimer checks, so it lets go of the window before the
        // window is destroyed.
        bars_.Reset();
        win::DestroyWindow(window_);
        Sandbox::TearDown();
    }

    // Records each event as Name(arg,...) with every argument read as a Long, e.g.
    // "MouseWheel(1,3)" for bar 1 and amount 3. An unknown id shows as "?" and its number. The
    // string is stored before wheelAnswer_ runs, so a MouseWheel record shows the amount as
    // raised, not as the handler changed it.
    void OnEvent(DISPID id, std::vector<VARIANT*>& args) {
        std::ostringstream text;
        switch (id) {
            case ScrollBarsEvent_ScrollClick:
                text << "ScrollClick";
                break;
            case ScrollBarsEvent_Scrolled:
                text << "Scrolled";
                break;
            case ScrollBarsEvent_Change:
                text << "Change";
                break;
            case ScrollBarsEvent_MouseWheel:
                text << "MouseWheel";
                break;
            default:
                text << "?" << id;
        }
        text << "(";
        for (size_t i = 0; i < args.size(); ++i) text << (i ? "," : "") << Variant(*args[i]).ToLong();
        text << ")";
        events_.push_back(text.str());
        if (id == ScrollBarsEvent_MouseWheel && wheelAnswer_) wheelAnswer_(args);
    }

    // Reads a property, with the bar number as the optional index.
    Variant Get(const char16_t* name, std::vector<Variant> index = {}) {
        return GetProperty(bars_.Get(), name, std::move(index));
    }
    // Indexed read of a per-bar property, such as Long(u"Max", 1) for the vertical bar.
    int32_t Long(const char16_t* name, int32_t bar) { return Get(name, {Variant::Long(bar)}).ToLong(); }
    void Put(const char16_t* name, int32_t bar, Variant value) {
        PutProperty(bars_.Get(), name, std::move(value), {Variant::Long(bar)});
    }
    void Put(const char16_t* name, Variant value) { PutProperty(bars_.Get(), name, std::move(value)); }
    // The window handle goes to Create as a plain Long.
    void Create(win::HWND h) { CallMethod(bars_.Get(), u"Create", {Variant::Long(h)}); }
    // Attached, the vertical bar enabled with the range 0 to max and the page given.
    void Ready(int32_t max, int32_t page, int32_t value = 0) {
        Create(window_);
        // The bar is enabled first, because a disabled bar only remembers Max and Value writes;
        // enabled, the later writes reach the bar at once.
        Put(u"Enabled", 1, Variant::Bool(true));
        Put(u"LargeChange", 1, Variant::Long(page));
        Put(u"Max", 1, Variant::Long(max));
        Put(u"Value", 1, Variant::Long(value));
        // Writing Value can raise Change, so the log is cleared and each test starts with only its
        // own events.
        events_.clear();
    }
    // The raw platform scroll info with every field requested, used to compare the platform's nMax
    // with the object's Max.
    win::SCROLLINFO Platform(int bar) {
        win::SCROLLINFO info;
        info.fMask = win::SIF_ALL;
        win::GetScrollInfo(window_, bar, &info);
        return info;
    }
    void Send(win::UINT msg, int32_t w, int32_t l = 0) { win::SendMessage(window_, msg, w, l); }
    // Counts how many messages of one kind the backend saw reach the window's own procedure, which
    // shows that the object passed them on.
    size_t Reached(win::UINT msg) {
        size_t n = 0;
        for (const auto& m : backend_.Received(window_)) n += m.msg == msg;
        return n;
    }

    win::HWND window_ = 0;
    ComPtr<IDispatch> bars_;
    ComPtr<IDispatch> sink_;
    std::vector<std::string> events_;
    // When set, this runs inside the MouseWheel event and acts as a handler that writes back
    // through the by-reference arguments.
    std::function<void(std::vector<VARIANT*>&)> wheelAnswer_;
};

TEST_F(Bars, ANewObjectStartsUnattachedWithDisabledHiddenBarsThatReadZero) {
    EXPECT_EQ(Get(u"Style").ToLong(), 0);
    EXPECT_EQ(Get(u"Orientation").ToLong(), 2);
    // The default Orientation of 2 names both bars, and flat bars are reported available even
    // before any window exists.
    EXPECT_TRUE(Get(u"CanBeFlat").ToBool()) << "True before Create";
    for (int32_t bar : {0, 1}) {
        SCOPED_TRACE(bar);
        EXPECT_EQ(Long(u"SmallChange", bar), 1);
        EXPECT_FALSE(Get(u"Enabled", {Variant::Long(bar)}).ToBool());
        EXPECT_FALSE(Get(u"Visible", {Variant::Long(bar)}).ToBool());
        for (const char16_t* p : {u"Min", u"Max", u"Value", u"LargeChange"}) EXPECT_EQ(Long(p, bar), 0);
    }
    // Attached but never enabled: writes are only remembered, the bars read 0.
    Create(window_);
    Put(u"Max", 1, Variant::Long(50));
    Put(u"Value", 1, Variant::Long(20));
    EXPECT_EQ(Long(u"Max", 1), 0);
    EXPECT_EQ(Long(u"Value", 1), 0);
    Put(u"Enabled", 1, Variant::Bool(true));
    EXPECT_EQ(Long(u"Max", 1), 50) << "enabling writes the remembered values";
    EXPECT_EQ(Long(u"Value", 1), 20);
    // Only the write of Value 20 on enabling moves the position away from 0, so exactly one Change
    // is raised; the two writes made while disabled raised nothing.
    EXPECT_EQ(events_, (std::vector<std::string>{"Change(1)"}));
}

TEST_F(Bars, MaxReadsTheMaximumLessThePageAndPositionsStayInRange) {
    Ready(100, 10);
    // Platform nMax is Max plus the page: 100 + 10 = 110.
    EXPECT_EQ(Platform(win::SB_VERT).nMax, 110) << "the platform's maximum holds the page";
    EXPECT_EQ(Long(u"Max", 1), 100);
    EXPECT_EQ(Long(u"LargeChange", 1), 10);
    EXPECT_EQ(Long(u"Min", 1), 0);

    // The cases run in order on the same bar, so each starts from the state the one before left:
    // Min 20 pulls the position 0 up to 20, and Max 30 then keeps it there.
    struct Case {
        const char16_t* property;
        int32_t value;
        int32_t min, max, pos;
    };
    const Case cases[] = {
        {u"Value", 50, 0, 100, 50}, {u"Value", 500, 0, 100, 101},  // the platform stops at maximum - page + 1
        {u"Value", -5, 0, 100, 0},  {u"Min", 20, 20, 100, 20},     // the position is pulled into the range; Max stays
        {u"Max", 30, 20, 30, 20},   {u"LargeChange", 5, 20, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Utf16ToUtf8(c.property) << " " << c.value);
        Put(c.property, 1, Variant::Long(c.value));
        EXPECT_EQ(Long(u"Min", 1), c.min);
        EXPECT_EQ(Long(u"Max", 1), c.max);
        EXPECT_EQ(Long(u"Value", 1), c.pos);
    }
    EXPECT_EQ(Long(u"LargeChange", 1), 5);
    // Max 30 plus the page of 5.
    EXPECT_EQ(Platform(win::SB_VERT).nMax, 35);
    EXPECT_EQ(Long(u"Value", 0), 0) << "the other bar is untouched";
}

TEST_F(Bars, BadBarsAndOverflowsRaiseTheirErrors) {
    Ready(100, 10);
    // Bars -1, 2 and 3 are refused by every range property with runtime error 9.
    for (const char16_t* p : {u"Min", u"Max", u"Value"}) {
        SCOPED_TRACE(Utf16ToUtf8(p));
        for (int32_t bar : {-1, 2, 3}) {
            Raised r = Catch([&] { Put(p, bar, Variant::Long(1)); });
            EXPECT_EQ(r.number, 9);
            EXPECT_EQ(r.description, u"Subscript out of range");
        }
    }
    // The platform maximum is Max plus the page, and INT32_MAX + 10 does not fit in 32 bits, so
    // the write raises error 6 before anything is stored.
    EXPECT_EQ(Catch([&] { Put(u"Max", 1, Variant::Long(INT32_MAX)); }).number, 6) << "a maximum plus a page";
    EXPECT_EQ(Long(u"Max", 1), 100) << "nothing written";
    // Readers take any other bar as the vertical one.
    Put(u"SmallChange", 7, Variant::Long(4));
    // The write to bar 7 landed on the vertical bar, since reading bar 1 returns it.
    EXPECT_EQ(Long(u"SmallChange", 1), 4);
    EXPECT_EQ(Long(u"SmallChange", -3), 4);
}

TEST_F(Bars, MinMaxAndValueOfABarThatDoesNotExistRaise9AlikeForReadsAndWrites) {
    Ready(100, 10, 40);
    for (const char16_t* p : {u"Min", u"Max", u"Value"}) {
        SCOPED_TRACE(Utf16ToUtf8(p));
        // INT32_MIN is included, so a bar number is never taken as valid through wraparound or
        // sign tricks.
        for (int32_t bar : {-1, 2, 5, INT32_MIN}) {
            SCOPED_TRACE(bar);
            Raised read = Catch([&] { Long(p, bar); });
            EXPECT_EQ(read.number, 9);
            EXPECT_EQ(read.description, u"Subscript out of range");
            EXPECT_EQ(Catch([&] { Put(p, bar, Variant::Long(1)); }).number, 9);
        }
    }
    EXPECT_EQ(Long(u"Value", 1), 40) << "nothing written";
    // The per-bar flags read any bar other than 0 as the vertical one; the page
    // of a bar the window does not have reads 0 and a write of it changes nothing.
    EXPECT_TRUE(Get(u"Enabled", {Variant::Long(5)}).ToBool());
    // Bar 5 reads a page of 0 even though the vertical page is 10, so LargeChange does not fold
    // unknown bars onto bar 1 the way Enabled does.
    EXPECT_EQ(Long(u"LargeChange", 5), 0);
    Put(u"LargeChange", 5, Variant::Long(3));
    EXPECT_EQ(Long(u"LargeChange", 1), 10);
    EXPECT_EQ(Long(u"LargeChange", 0), 0);
}

TEST_F(Bars, ValuesWithoutARangeOfTheirOwnAreKeptAsWritten) {
    Ready(100, 10, 40);
    // Stored as written: the orientation (no bar shown for one it does not
    // name), the style (handed to the flat bars, which refuse it) and a step.
    struct Kept {
        const char16_t* property;
        int32_t index;  // -1: none
        int32_t value;
    };
    // Orientation and Style have no index; SmallChange is per bar and goes through the indexed
    // path.
    for (const Kept& k : {Kept{u"Orientation", -1, 7}, Kept{u"Style", -1, -3}, Kept{u"SmallChange", 1, -5}}) {
        SCOPED_TRACE(Utf16ToUtf8(k.property));
        if (k.index < 0) {
            Put(k.property, Variant::Long(k.value));
            EXPECT_EQ(Get(k.property).ToLong(), k.value);
        } else {
            Put(k.property, k.index, Variant::Long(k.value));
            EXPECT_EQ(Long(k.property, k.index), k.value);
        }
    }
    win::ScrollBarState h, v;
    // Orientation 7 names neither bar, so neither is shown even though the vertical bar is
    // enabled.
    ASSERT_TRUE(win::GetScrollBarState(window_, win::SB_HORZ, &h) && win::GetScrollBarState(window_, win::SB_VERT, &v));
    EXPECT_FALSE(h.visible);
    EXPECT_FALSE(v.visible);
    int32_t flat = -1;
    // Starts at -1 so that a call that writes nothing cannot pass as style 0.
    win::FlatSB_GetScrollProp(window_, win::WSB_PROP_VSTYLE, &flat);
    EXPECT_EQ(flat, 0) << "the flat bars keep their own";
    // A line down adds SmallChange to the position: 40 + (-5) = 35.
    Send(win::WM_VSCROLL, MakeLong(win::SB_LINEDOWN, 0));
    EXPECT_EQ(Long(u"Value", 1), 35) << "a step of -5 moves the other way";

    // The page goes to the platform's bar, which holds at most the whole range:
    // -5 is taken as a page larger than any, so the page becomes the range.
    Put(u"LargeChange", 1, Variant::Long(-5));
    // Trace: platform nMax = Max + page = 100 + (-5) = 95; the page is clamped to the whole range
    // 0..95, which is 96 positions; Max then reads nMax - page = 95 - 96 = -1.
    EXPECT_EQ(Platform(win::SB_VERT).nMax, 95);
    EXPECT_EQ(Long(u"LargeChange", 1), 96);
    EXPECT_EQ(Long(u"Max", 1), -1);

    // A maximum below the minimum: the bar's range closes on the minimum.
    Put(u"LargeChange", 1, Variant::Long(0));
    Put(u"Min", 1, Variant::Long(50));
    Put(u"Max", 1, Variant::Long(10));
    EXPECT_EQ(Long(u"Min", 1), 50);
    EXPECT_EQ(Long(u"Max", 1), 50);
    // The position is pulled into the closed range 50..50.
    EXPECT_EQ(Long(u"Value", 1), 50);
}

TEST_F(Bars, DisablingKeepsRangeAndPositionAndEnablingWritesWhatWasSetMeanwhile) {
    Ready(100, 10, 40);
    // Disabling greys out the platform bar but keeps its range and position readable.
    Put(u"Enabled", 1, Variant::Bool(false));
    win::ScrollBarState state;
    ASSERT_TRUE(win::GetScrollBarState(window_, win::SB_VERT, &state));
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(Long(u"Max", 1), 100);
    EXPECT_EQ(Long(u"Value", 1), 40);
    Put(u"Max", 1, Variant::Long(70));
    // While disabled, Max writes are kept aside and reads still show the bar's own value.
    EXPECT_EQ(Long(u"Max", 1), 100) << "remembered only";
    Put(u"Enabled", 1, Variant::Bool(true));
    ASSERT_TRUE(win::GetScrollBarState(window_, win::SB_VERT, &state));
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(Long(u"Max", 1), 70);
    EXPECT_EQ(Long(u"Value", 1), 40);
    EXPECT_TRUE(events_.empty()) << "the position never moved";
}

// One scroll request: request is the code in the low word, start the Value set beforehand, value
// the Value expected afterwards, and events the exact events expected in order.
struct ScrollCase {
    const char* name;
    int request;
    int32_t start;
    int32_t trackTo;  // -1: no drag
    int32_t value;
    std::vector<std::string> events;
};

TEST_F(Bars, ScrollRequestsMoveTheBarAndRaiseChangeThenScrolled) {
    // All cases use Max 100, page 10 and step 2. A page down from 95 stops at 110 - 10 + 1 = 101.
    // A request that leaves the position where it is raises no Change, yet a line down at Max
    // still raises Scrolled. A thumb track raises Change but never Scrolled, and end scroll or an
    // unknown code raises nothing.
    const ScrollCase cases[] = {
        {"line down", win::SB_LINEDOWN, 50, -1, 52, {"Change(1)", "Scrolled(1)"}},
        {"line down stops at Max", win::SB_LINEDOWN, 99, -1, 100, {"Change(1)", "Scrolled(1)"}},
        {"line down at Max", win::SB_LINEDOWN, 100, -1, 100, {"Scrolled(1)"}},
        {"line up", win::SB_LINEUP, 50, -1, 48, {"Change(1)", "Scrolled(1)"}},
        {"line up stops at Min", win::SB_LINEUP, 1, -1, 0, {"Change(1)", "Scrolled(1)"}},
        {"page down", win::SB_PAGEDOWN, 50, -1, 60, {"Change(1)", "Scrolled(1)"}},
        {"page down near the end", win::SB_PAGEDOWN, 95, -1, 101, {"Change(1)", "Scrolled(1)"}},
        {"page up", win::SB_PAGEUP, 5, -1, 0, {"Change(1)", "Scrolled(1)"}},
        {"top", win::SB_TOP, 50, -1, 0, {"Change(1)", "Scrolled(1)"}},
        {"bottom", win::SB_BOTTOM, 50, -1, 100, {"Change(1)", "Scrolled(1)"}},
        {"thumb position", win::SB_THUMBPOSITION, 50, 77, 77, {"Change(1)", "Scrolled(1)"}},
        {"thumb track reaches past Max", win::SB_THUMBTRACK, 50, 101, 101, {"Change(1)"}},
        {"end scroll", win::SB_ENDSCROLL, 50, -1, 50, {}},
        {"unknown request", 9, 50, -1, 50, {}},
    };
    Ready(100, 10);
    Put(u"SmallChange", 1, Variant::Long(2));
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put(u"Value", 1, Variant::Long(c.start));
        events_.clear();
        // With tracking on, the platform reports the drag position; it is turned off again right
        // after the send, so the next case does not start mid-drag.
        if (c.trackTo >= 0) win::SetScrollTracking(window_, win::SB_VERT, true, c.trackTo);
        size_t before = Reached(win::WM_VSCROLL);
        // For thumb requests the high word carries the thumb position; other requests send 0
        // there.
        Send(win::WM_VSCROLL, MakeLong(c.request, c.trackTo >= 0 ? c.trackTo : 0));
        win::SetScrollTracking(window_, win::SB_VERT, false, 0);
        EXPECT_EQ(Long(u"Value", 1), c.value);
        EXPECT_EQ(events_, c.events);
        // The object passes every scroll message on exactly once, whatever the request.
        EXPECT_EQ(Reached(win::WM_VSCROLL), before + 1) << "the message goes on to the window";
    }
}

TEST_F(Bars, EndScrollReportsAMoveThatWasNotReportedYet) {
    Ready(100, 10, 5);
    // The position moves from 5 to 10 through the Min clamp, which raises no event, so the move is
    // still unreported.
    Put(u"Min", 1, Variant::Long(10));  // pulls the position to 10 without an event
    EXPECT_TRUE(events_.empty());
    Send(win::WM_VSCROLL, MakeLong(win::SB_ENDSCROLL, 0));
    // End scroll reports the pending move as Change alone.
    EXPECT_EQ(events_, (std::vector<std::string>{"Change(1)"})) << "no Scrolled";
    Send(win::WM_VSCROLL, MakeLong(win::SB_ENDSCROLL, 0));
    // The second end scroll finds nothing pending and raises nothing.
    EXPECT_EQ(events_.size(), 1u);
}

TEST_F(Bars, DraggingReportsAnUnreportedMoveOnANewBarOrHalfASecondLater) {
    Ready(100, 10, 5);
    auto silentMoveTo = [&](int32_t min) { Put(u"Min", 1, Variant::Long(min)); };  // pulls the position, no event
    // Sets the platform drag position, sends a thumb track for it, then stops tracking so that
    // later messages are not read as a drag.
    auto track = [&](int32_t to) {
        win::SetScrollTracking(window_, win::SB_VERT, true, to);
        Send(win::WM_VSCROLL, MakeLong(win::SB_THUMBTRACK, to));
        win::SetScrollTracking(window_, win::SB_VERT, false, 0);
    };
    silentMoveTo(10);
    // The thumb does not move here, but it is the first track seen on this bar, so the pending 5
    // to 10 move is reported.
    track(10);  // no move, but the first track of this bar
    EXPECT_EQ(events_, (std::vector<std::string>{"Change(1)"}));
    silentMoveTo(20);
    // 400 ms after the last report, a second pending move is held back.
    backend_.Advance(400);
    track(20);
    EXPECT_EQ(events_.size(), 1u) << "same bar within half a second";
    // The clock is now 1000 ms past the first report, which is more than half a second, so the
    // pending move is reported.
    backend_.Advance(600);
    track(20);
    EXPECT_EQ(events_, (std::vector<std::string>{"Change(1)", "Change(1)"})) << "more than half a second later";
    // An actual thumb move from 20 to 30 is reported at once, whatever the clock says.
    track(30);
    EXPECT_EQ(events_.size(), 3u) << "a real move reports at once, with no Scrolled";
    EXPECT_EQ(events_.back(), "Change(1)");
}

TEST_F(Bars, ClicksOnTheBarsRaiseScrollClick) {
    Ready(100, 10);
    struct Click {
        win::UINT msg;
        int32_t hit;
        const char* event;
    };
    // Each case gives the message, the hit-test code in wParam and the expected event. The first
    // argument is the bar (1 vertical, 0 horizontal). The second is 1 only for a left-button
    // press; every other press or release listed gives 2. A double click and a hit outside the
    // bars raise nothing.
    const Click clicks[] = {
        {win::WM_NCLBUTTONDOWN, win::HTVSCROLL, "ScrollClick(1,1)"},
        {win::WM_NCLBUTTONUP, win::HTVSCROLL, "ScrollClick(1,2)"},
        {win::WM_NCLBUTTONDOWN, win::HTHSCROLL, "ScrollClick(0,1)"},
        {win::WM_NCRBUTTONDOWN, win::HTHSCROLL, "ScrollClick(0,2)"},
        {win::WM_NCRBUTTONUP, win::HTVSCROLL, "ScrollClick(1,2)"},
        {win::WM_NCLBUTTONDBLCLK, win::HTVSCROLL, nullptr},
        {win::WM_NCLBUTTONDOWN, 2 /* caption */, nullptr},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.msg);
        events_.clear();
        Send(c.msg, c.hit);
        EXPECT_EQ(events_, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        // Clicks reach the window whether or not an event was raised.
        EXPECT_GE(Reached(c.msg), 1u);
    }
}

TEST_F(Bars, WheelNotchesScrollAndScrolledFollowsTheLastOneAfterATenthOfASecond) {
    Ready(1000, 10, 100);
    // One notch down with the default 3 lines and a step of 1 moves 100 to 103 at once; Scrolled
    // waits for the timer.
    Send(win::WM_MOUSEWHEEL, MakeLong(0, -120));
    EXPECT_EQ(events_, (std::vector<std::string>{"MouseWheel(1,3)", "Change(1)"}));
    EXPECT_EQ(Long(u"Value", 1), 103);
    backend_.Advance(60);
    Send(win::WM_MOUSEWHEEL, MakeLong(0, -120));
    backend_.Advance(60);
    Send(win::WM_MOUSEWHEEL, MakeLong(0, 120));
    // Down, down, up: 100 → 103 → 106 → 103.
    EXPECT_EQ(Long(u"Value", 1), 103);
    // Cleared here so that only what the timer raises remains.
    events_.clear();
    backend_.Advance(99);
    EXPECT_TRUE(events_.empty()) << "not yet: 99 ms after the last notch";
    backend_.Advance(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"Scrolled(1)"}));
    // The timer fires once and does not repeat.
    backend_.Advance(1000);
    EXPECT_EQ(events_.size(), 1u) << "once";
    EXPECT_EQ(Reached(win::WM_MOUSEWHEEL), 3u) << "every notch reached the window";
}

TEST_F(Bars, WheelAmountsFollowDistanceLinesAndTheHandlersAnswer) {
    struct Case {
        int lines;
        int16_t distance;
        int32_t amount;
    };
    // A positive distance scrolls up, so the amount is negative. 2400 is 20 notches × 3 = 60.
    // Lines of 0 or -1 act as 3. A distance under a full notch, 60 or -119, gives 0.
    for (const Case& c : {Case{3, 120, -3}, Case{3, 2400, -60}, Case{3, -120, 3}, Case{5, -240, 10}, Case{0, -120, 3},
                          Case{-1, -120, 3}, Case{3, 60, 0}, Case{3, -119, 0}}) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, distance " << c.distance);
        backend_.SetWheelScrollLines(c.lines);
        // Called on every pass, so each case creates the object again on the same window and
        // starts from 500 with a clear log.
        Ready(1000, 10, 500);  // Create reads the wheel lines
        Send(win::WM_MOUSEWHEEL, MakeLong(0, c.distance));
        ASSERT_FALSE(events_.empty());
        EXPECT_EQ(events_[0], "MouseWheel(1," + std::to_string(c.amount) + ")");
        EXPECT_EQ(Long(u"Value", 1), 500 + c.amount);
        // The Scrolled timer starts only when something actually scrolls.
        EXPECT_EQ(backend_.RunningTimers(), c.amount ? 1u : 0u) << "a zero amount leaves the timer alone";
        // Lets any pending timer fire, so the next case starts with none running.
        backend_.Advance(200);
    }
}

TEST_F(Bars, AWheelHandlerMayChangeTheAmountAndTheBar) {
    Ready(1000, 10, 500);
    // The horizontal bar is made usable so that the handler below can send the wheel to it.
    Put(u"Enabled", 0, Variant::Bool(true));
    Put(u"Max", 0, Variant::Long(1000));
    // args[1] is the amount, passed by reference; writing it replaces what the bar scrolls by.
    wheelAnswer_ = [](std::vector<VARIANT*>& args) { *args[1]->plVal = 5; };
    Send(win::WM_MOUSEWHEEL, MakeLong(0, 60));  // half a notch: 0, made 5
    EXPECT_EQ(Long(u"Value", 1), 505);
    // The timer starts because the amount the handler gave is not zero.
    EXPECT_EQ(backend_.RunningTimers(), 1u);
    backend_.Advance(100);
    // args[0] is the bar; setting it to 0 sends the notch to the horizontal bar.
    wheelAnswer_ = [](std::vector<VARIANT*>& args) { *args[0]->plVal = 0; };
    events_.clear();
    Send(win::WM_MOUSEWHEEL, MakeLong(0, -120));
    // One notch down with 3 lines moves the horizontal bar from 0 to 3.
    EXPECT_EQ(Long(u"Value", 0), 3) << "the horizontal bar scrolled instead";
    EXPECT_EQ(Long(u"Value", 1), 505);
    backend_.Advance(100);
    // Scrolled names the bar that actually moved.
    EXPECT_EQ(events_.back(), "Scrolled(0)");
}

TEST_F(Bars, TheWheelDoesNothingWhileTheVerticalBarIsDisabled) {
    Create(window_);
    Send(win::WM_MOUSEWHEEL, MakeLong(0, -120));
    EXPECT_TRUE(events_.empty());
    // With the vertical bar disabled, the wheel is passed on untouched.
    EXPECT_EQ(Reached(win::WM_MOUSEWHEEL), 1u);
}

TEST_F(Bars, HugeWheelAmountsSaturateAndTheMessageStillReachesTheWindow) {
    // Makes the window's own procedure answer 42, so the SendMessage result shows whether that
    // answer comes back through the object.
    backend_.SetAnswer(window_, win::WM_MOUSEWHEEL, 42);
    Ready(1000, 10, 500);
    Put(u"SmallChange", 1, Variant::Long(INT32_MAX));
    // -32760 is 273 notches; 273 × 3 × INT32_MAX is clamped to INT32_MAX, which is also the amount
    // reported to the handler.
    EXPECT_EQ(win::SendMessage(window_, win::WM_MOUSEWHEEL, MakeLong(0, -32760), 0), 42);
    EXPECT_EQ(events_[0], "MouseWheel(1," + std::to_string(INT32_MAX) + ")");
    // The platform stops at 1010 - 10 + 1 = 1001.
    EXPECT_EQ(Long(u"Value", 1), 1001) << "as far as the bar goes";
    EXPECT_EQ(win::SendMessage(window_, win::WM_MOUSEWHEEL, MakeLong(0, 32760), 0), 42);
    EXPECT_EQ(Long(u"Value", 1), 0);
    // A step that leaves the range of a Long: the message is still passed on.
    Put(u"Min", 1, Variant::Long(INT32_MIN + 5));
    Put(u"Value", 1, Variant::Long(INT32_MIN + 5));
    Put(u"SmallChange", 1, Variant::Long(INT32_MAX));
    backend_.SetAnswer(window_, win::WM_VSCROLL, 17);
    // INT32_MIN + 5 - INT32_MAX is out of range for a Long, so the position stays and the window's
    // answer 17 still comes back.
    EXPECT_EQ(win::SendMessage(window_, win::WM_VSCROLL, MakeLong(win::SB_LINEUP, 0), 0), 17);
    EXPECT_EQ(Long(u"Value", 1), INT32_MIN + 5);
}

// Reads one flat-bar style property; -1 is left if the call writes nothing.
int32_t FlatStyle(win::HWND h, win::UINT which) {
    int32_t style = -1;
    win::FlatSB_GetScrollProp(h, which, &style);
    return style;
}

TEST_F(Bars, FlatStylesReachTheBarsThatTheOrientationNames) {
    // The style is stored and applied to both bars named by the default Orientation 2 once Create
    // gives a window.
    Put(u"Style", Variant::Long(2));  // before Create: applied when the window comes
    Create(window_);
    EXPECT_TRUE(Get(u"CanBeFlat").ToBool());
    EXPECT_TRUE(win::IsFlatSB(window_));
    EXPECT_EQ(FlatStyle(window_, win::WSB_PROP_HSTYLE), 2);
    EXPECT_EQ(FlatStyle(window_, win::WSB_PROP_VSTYLE), 2);

    // Orientation 1 names only the vertical bar, so the following Style write reaches that bar
    // alone.
    Put(u"Orientation", Variant::Long(1));
    Put(u"Style", Variant::Long(1));
    EXPECT_EQ(Get(u"Style").ToLong(), 1);
    EXPECT_EQ(FlatStyle(window_, win::WSB_PROP_VSTYLE), 1);
    EXPECT_EQ(FlatStyle(window_, win::WSB_PROP_HSTYLE), 2) << "the horizontal bar is not named";

    win::ScrollBarState h, v;
    ASSERT_TRUE(win::GetScrollBarState(window_, win::SB_HORZ, &h) && win::GetScrollBarState(window_, win::SB_VERT, &v));
    // Orientation decides which bars are shown: the vertical one appears and the horizontal one is
    // hidden.
    EXPECT_FALSE(h.visible);
    EXPECT_TRUE(v.visible);
    EXPECT_FALSE(Get(u"Visible", {Variant::Long(1)}).ToBool()) << "the Visible flags do not change";
    // Setting Visible on the horizontal bar shows it even though the orientation does not name it.
    Put(u"Visible", 0, Variant::Bool(true));
    ASSERT_TRUE(win::GetScrollBarState(window_, win::SB_HORZ, &h));
    EXPECT_TRUE(h.visible);
    EXPECT_TRUE(Get(u"Visible", {Variant::Long(0)}).ToBool());
}

TEST_F(Bars, WithoutFlatBarsOnlyTheRegularStyleIsTaken) {
    // Makes the backend report no flat bars, so Create finds none.
    backend_.SetFlatScrollBars(false);
    Create(window_);
    EXPECT_FALSE(Get(u"CanBeFlat").ToBool());
    Put(u"Style", Variant::Long(2));
    EXPECT_EQ(Get(u"Style").ToLong(), 0) << "refused silently";
    Put(u"Style", Variant::Long(0));
    EXPECT_EQ(Get(u"Style").ToLong(), 0);
    // The plain bars work all the same.
    Put(u"Enabled", 1, Variant::Bool(true));
    Put(u"Max", 1, Variant::Long(30));
    // No page was set, so the bottom is Max itself.
    Send(win::WM_VSCROLL, MakeLong(win::SB_BOTTOM, 0));
    EXPECT_EQ(Long(u"Value", 1), 30);
}

TEST_F(Bars, ASecondCreateLeavesTheFirstWindowAsItWas) {
    Ready(100, 10);
    win::HWND other = win::RegisterWindow("PictureBox");
    // Create on a second window moves the object there and undoes what it set on the first.
    Create(other);
    EXPECT_FALSE(win::IsFlatSB(window_)) << "its flat bars undone";
    EXPECT_TRUE(win::IsFlatSB(other));
    Send(win::WM_NCLBUTTONDOWN, win::HTVSCROLL);
    EXPECT_TRUE(events_.empty()) << "its hook released";
    win::SendMessage(other, win::WM_NCLBUTTONDOWN, win::HTVSCROLL, 0);
    EXPECT_EQ(events_, (std::vector<std::string>{"ScrollClick(1,1)"}));
    // A handle that names no window raises error 5.
    EXPECT_EQ(Catch([&] { Create(0x7FFFFFF0); }).number, 5) << "no such window";
    win::DestroyWindow(other);
}

TEST_F(Bars, ReleasingTheObjectEndsTheHookAndTheTimer) {
    Ready(100, 10, 50);
    Send(win::WM_MOUSEWHEEL, MakeLong(0, -120));
    EXPECT_EQ(backend_.RunningTimers(), 1u);
    // Releasing the object while a Scrolled timer is pending stops that timer.
    bars_.Reset();
    EXPECT_EQ(backend_.RunningTimers(), 0u);
    events_.clear();
    Send(win::WM_VSCROLL, MakeLong(win::SB_LINEDOWN, 0));
    backend_.Advance(500);
    EXPECT_TRUE(events_.empty());
    // The window still gets the message after the hook is gone.
    EXPECT_EQ(Reached(win::WM_VSCROLL), 1u);
}

TEST_F(Bars, AWindowDestroyedUnderTheObjectLeavesItUsable) {
    Ready(100, 10, 50);
    win::DestroyWindow(window_);
    // With its window gone, the object reads no bar and raises no error.
    EXPECT_EQ(Long(u"Value", 1), 0) << "no window, no bar";
    // A write with no window raises nothing either.
    Put(u"Value", 1, Variant::Long(5));
    window_ = win::RegisterWindow("PictureBox");
    // Create works again on a new window, and events flow from it.
    Create(window_);
    Send(win::WM_NCLBUTTONUP, win::HTHSCROLL);
    EXPECT_EQ(events_.back(), "ScrollClick(0,2)");
}

}  // namespace
}  // namespace plotiktest
