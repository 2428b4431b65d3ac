// Enter in "Plan Location" to the plan's pixels on screen, in the program as
// the estimator runs it: "Online Plans", the plan window maximised (on the
// screen given, see tools/bench-plans.sh), the plan module loaded and five
// plans opened before. This program is linked as the program is and loads
// the plan view from the module (its hooks for benchmarks found in it by
// name). Each
// run opens another plan first (not timed), then types the plan's path into
// "Plan Location" and presses Enter; the time is from the Enter key to the
// first paint that shows the page's own pixels (what the key's handling,
// the plan view and Qt do on the way, the copy to the screen included).
//   bench_plan_location PLAN OTHER RUNS none|project [-- REFERENCE...]
// "project": a project is open whose plan is another (its information is
// read again by the loader, its marked copy made); "none": no project.
// REFERENCE is a command run once after each run, as a whole process (the
// first "{dpi}" in it is the view's resolution), so both see the machine
// alike; pdftoppm of the page, say (tools/bench-plans.sh).
//
// Prints the medians of the runs, then the steps on the way (median of each
// over the runs; see qt::PlanStep), and last a line for scripts:
//   result ours=<ms> picture=<ms> reference=<ms> dpi=<dots an inch>
// (picture: the first paint that showed the page in view whole, the quick
// picture of a heavy page or its image itself).
// Every wait is for the event itself (the window shown, the project open,
// the pixels painted), with limits generous enough for a loaded machine.
// With BENCH_STEPS set, each run's steps are written to the error output
// as they began and ended.
// Runs in a folder of its own (program folder, home, data folder), removed
// afterwards; the program folder holds the empty plan and the plan module
// (copied from the build's program folder, "../Brevan" from this program's)
// and the settings.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "windows/app/main_window.h"
#include "windows/plan/plan_window.h"
#include "platform/forms/runtime.h"
#include "platform/qt/backend.h"
#include "platform/qt/plan_module.h"
#include "platform/qt/plan_renderer.h"
#include "platform/qt/qt_services.h"
#include "platform/services/scripted.h"

extern char** environ;

namespace {

using namespace brevan;
using Clock = std::chrono::steady_clock;
using qt::PlanStep;

double msSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A number with decimals as the C locale writes it (Qt sets the C
// library's locale from the environment: printf could write a comma).
std::string num(double v, int decimals = 1) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    return std::string(b, r.ptr);
}

// ---- the steps reported by the plan view, from every thread ----

struct StepEvent {
    PlanStep step;
    bool begins;
    Clock::time_point at;
};
std::mutex g_stepsMutex;
std::vector<StepEvent> g_steps;

void recordStep(PlanStep step, bool begins) {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(g_stepsMutex);
    g_steps.push_back({step, begins, now});
}

std::vector<StepEvent> takeSteps() {
    std::lock_guard<std::mutex> lock(g_stepsMutex);
    return std::exchange(g_steps, {});
}

// One run's figures, ms from the Enter key.
struct Run {
    double shown = 0;    // the page's pixels painted and on screen
    double picture = 0;  // the first picture of the page in view, whole
    double handled = 0;  // the key's handling returned (the loader done)
    // per step: how often it ran before the pixels were shown, its time in
    // all, its first beginning and its last end
    struct Step {
        int count = 0;
        double spent = 0, first = -1, last = -1;
    };
    std::map<PlanStep, Step> steps;
    double lastPaint = -1;  // the beginning of the paint that showed the pixels
};

Run summarise(const std::vector<StepEvent>& events, Clock::time_point enter, Clock::time_point handled,
              Clock::time_point shown) {
    Run run;
    run.shown = msSince(enter, shown);
    run.picture = run.shown;
    run.handled = msSince(enter, handled);
    // begins and ends pair up per thread in order; steps of one kind may
    // overlap on several threads, so each end closes the earliest open one
    std::map<PlanStep, std::vector<Clock::time_point>> open;
    for (const StepEvent& e : events) {
        if (e.at > shown) break;
        if (e.step == PlanStep::FirstPicture && e.begins) run.picture = std::min(run.picture, msSince(enter, e.at));
        if (e.begins) {
            open[e.step].push_back(e.at);
            continue;
        }
        std::vector<Clock::time_point>& o = open[e.step];
        if (o.empty()) continue;  // begun before the Enter key
        const Clock::time_point began = o.front();
        o.erase(o.begin());
        Run::Step& s = run.steps[e.step];
        ++s.count;
        s.spent += msSince(began, e.at);
        if (s.first < 0) s.first = msSince(enter, began);
        s.last = msSince(enter, e.at);
        if (e.step == PlanStep::Paint) run.lastPaint = msSince(enter, began);
    }
    // steps still under way when the pixels showed (renders of thumbnails)
    for (auto& [step, o] : open)
        for (const Clock::time_point began : o) {
            Run::Step& s = run.steps[step];
            ++s.count;
            s.spent += msSince(began, shown);
            if (s.first < 0) s.first = msSince(enter, began);
            s.last = run.shown;
        }
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char* stepName(PlanStep s);

// ---- the plan module's hooks ----

struct Hooks {
    void (*setStepHook)(qt::PlanStepHook) = nullptr;
    void (*whenPixelsShown)(viewer::PlanView*, void (*)(void*), void*) = nullptr;
    void (*waitForRenders)(viewer::PlanView*) = nullptr;
};
Hooks g_hooks;

// Finds the hooks in the module the program loaded.
bool findHooks(const std::string& module) {
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    g_hooks.setStepHook = reinterpret_cast<void (*)(qt::PlanStepHook)>(::dlsym(handle, "brevanSetPlanStepHook"));
    g_hooks.whenPixelsShown = reinterpret_cast<void (*)(viewer::PlanView*, void (*)(void*), void*)>(
        ::dlsym(handle, "brevanWhenPlanPixelsShown"));
    g_hooks.waitForRenders = reinterpret_cast<void (*)(viewer::PlanView*)>(::dlsym(handle, "brevanWaitForPlanRenders"));
    ::dlclose(handle);
    return g_hooks.setStepHook && g_hooks.whenPixelsShown && g_hooks.waitForRenders;
}

// ---- the program, driven as the user drives it ----

struct Args {
    std::string plan, other;
    int runs = 10;
    bool project = false;
    std::vector<std::string> reference;
};
Args g_args;
std::string g_folder;  // the benchmark's own folder
services::ScriptedMessageBoxes g_messages;
int g_status = 1;

qt::QtBackend& backend() { return *dynamic_cast<qt::QtBackend*>(forms::Runtime::current().backend()); }

void settle(int ms = 0) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

// How long a step may take before the benchmark gives up: long enough for
// a dense sheet on a machine loaded many times over.
constexpr int kPatience = 120000;

bool waitFor(const std::function<bool()>& done, int ms = kPatience) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

QWindow* focusWindow() {
    QWindow* w = QGuiApplication::focusWindow();
    return w ? w : backend().windowWidget(forms::form<OST>())->windowHandle();
}

// The plan view's renders and the window's events, all done.
void quieten(viewer::PlanView& view) {
    for (int i = 0; i < 3; ++i) {
        settle(20);
        g_hooks.waitForRenders(&view);
    }
    settle(100);
}

// Types a plan's path into "Plan Location"; the Enter key is timed when
// timed is given: from the key to the first paint of the page's pixels.
bool openPlan(const std::string& path, Run* timed) {
    OST& plan = forms::form<OST>();
    viewer::PlanView* view = plan.Plotik();
    if (!view) return false;
    auto* box = qobject_cast<QLineEdit*>(backend().widget(plan.PlanLocation));
    if (!box) return false;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    backend().input([&] { plan.PlanLocation.selectAll(); });
    // the keys go to the box itself: a window manager may keep the
    // activation on the window hidden as the project opened
    for (const char c : path) QTest::keyClick(box, c);
    settle();
    if (box->text().toStdString() != path) {
        std::fprintf(stderr, "typed %s, the box shows %s\n", path.c_str(), box->text().toStdString().c_str());
        return false;
    }
    struct Shown {
        bool shown = false;
        Clock::time_point at;
    } pixels;
    g_hooks.whenPixelsShown(
        view,
        [](void* data) {
            auto* p = static_cast<Shown*>(data);
            p->at = Clock::now();
            p->shown = true;
        },
        &pixels);
    takeSteps();
    const Clock::time_point enter = Clock::now();
    QTest::keyPress(box, Qt::Key_Return);
    const Clock::time_point handled = Clock::now();
    QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    if (!waitFor([&] { return pixels.shown; })) {
        std::fprintf(stderr, "%s: no pixels shown\n", path.c_str());
        return false;
    }
    quieten(*view);
    if (timed) {
        const std::vector<StepEvent> events = takeSteps();
        if (std::getenv("BENCH_STEPS")) {
            for (const StepEvent& e : events)
                std::fprintf(stderr, "%10s %s %s\n", num(msSince(enter, e.at)).c_str(), e.begins ? "begins" : "ends  ",
                             stepName(e.step));
            std::fprintf(stderr, "%10s pixels shown\n\n", num(msSince(enter, pixels.at)).c_str());
        }
        *timed = summarise(events, enter, handled, pixels.at);
    }
    if (!g_messages.shown().empty()) {
        std::fprintf(stderr, "a message: %s\n", g_messages.shown().back().text.c_str());
        return false;
    }
    return view->documentPath() == path;
}

// Opens the project in the list as the user does: Projects > Open Project,
// a click on its entry.
bool openProject() {
    QTest::keyClick(focusWindow(), Qt::Key_R, Qt::AltModifier);
    if (!waitFor([] { return QApplication::activePopupWidget() != nullptr; })) {
        std::fprintf(stderr, "the Projects menu did not open\n");
        return false;
    }
    // the key goes to the menu open (the focus window may follow it later)
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O);
    // the list of projects, a list view over the runtime's list
    QAbstractItemView* list = nullptr;
    const bool listed = waitFor([&] {
        list = qobject_cast<QAbstractItemView*>(backend().widget(forms::form<Brevan>().JobsList));
        return list && list->isVisible() && list->model() && list->model()->rowCount() > 0;
    });
    if (!listed) {
        std::fprintf(stderr, "the list of projects did not show\n");
        return false;
    }
    list->scrollTo(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(0, 0)).center());
    return waitFor([] { return forms::form<Brevan>().JobID.text() == "00-2612001"; });
}

// The reference command, run as a whole process; ms.
double runReference(double dpi) {
    std::vector<std::string> args = g_args.reference;
    for (std::string& a : args)
        if (const std::size_t at = a.find("{dpi}"); at != std::string::npos) a.replace(at, 5, num(dpi, 4));
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return msSince(start, Clock::now());
}

const char* stepName(PlanStep s) {
    switch (s) {
        case PlanStep::MarksRead:
            return "plan document read (pages, marks)";
        case PlanStep::Parse:
            return "Poppler's parse";
        case PlanStep::ViewAsked:
            return "view's image asked for";
        case PlanStep::ViewRender:
            return "render of the view";
        case PlanStep::TileRender:
            return "render of tiles";
        case PlanStep::ThumbnailRender:
            return "render of thumbnails";
        case PlanStep::ViewDelivered:
            return "view's image handed over (thumbnail)";
        case PlanStep::Paint:
            return "paint";
        case PlanStep::BandRender:
            return "render of a band (a heavy page)";
        case PlanStep::FirstPicture:
            return "first picture of the page whole";
    }
    return "?";
}

std::string range(const std::vector<double>& v) {
    return "median " + num(median(v)) + " ms (" + num(*std::min_element(v.begin(), v.end())) + " to " +
           num(*std::max_element(v.begin(), v.end())) + ")";
}

void report(const std::vector<Run>& runs, const std::vector<double>& reference, double dpi, QSize drawing) {
    std::vector<double> shown, picture, handled, lastPaint;
    for (const Run& r : runs) {
        shown.push_back(r.shown);
        picture.push_back(r.picture);
        handled.push_back(r.handled);
        lastPaint.push_back(r.shown - r.lastPaint);
    }
    std::printf("%s at %s dpi, drawing box %d x %d, %s, %d runs, %d cores\n", g_args.plan.c_str(), num(dpi).c_str(),
                drawing.width(), drawing.height(), g_args.project ? "a project open" : "no project open",
                static_cast<int>(runs.size()), QThread::idealThreadCount());
    std::printf("Enter to plan pixels: %s\n", range(shown).c_str());
    std::printf("Enter to a first picture of the page: %s\n", range(picture).c_str());
    if (!reference.empty()) std::printf("reference as a whole process: %s\n", range(reference).c_str());
    std::printf("%-44s %5s %8s %8s %8s\n", "step (medians, ms from the Enter key)", "times", "begins", "takes", "ends");
    const auto line = [](const char* what, double times, double begins, double takes, double ends) {
        std::printf("%-44s %5s %8s %8s %8s\n", what, num(times, 0).c_str(), begins < 0 ? "" : num(begins).c_str(),
                    num(takes).c_str(), ends < 0 ? "" : num(ends).c_str());
    };
    line("the key's handling (the loader)", 1, 0, median(handled), median(handled));
    for (PlanStep s : {PlanStep::MarksRead, PlanStep::Parse, PlanStep::ViewAsked, PlanStep::ViewRender,
                       PlanStep::BandRender, PlanStep::TileRender, PlanStep::ThumbnailRender, PlanStep::ViewDelivered,
                       PlanStep::FirstPicture, PlanStep::Paint}) {
        std::vector<double> count, spent, first, last;
        for (const Run& r : runs) {
            auto it = r.steps.find(s);
            const Run::Step st = it == r.steps.end() ? Run::Step{} : it->second;
            count.push_back(st.count);
            spent.push_back(st.spent);
            if (st.count) first.push_back(st.first);
            if (st.count) last.push_back(st.last);
        }
        if (first.empty()) continue;
        line(stepName(s), median(count), median(first), median(spent), median(last));
    }
    line("the last paint to the pixels seen (the copy)", 1, -1, median(lastPaint), -1);
    std::printf("result ours=%s picture=%s reference=%s dpi=%s\n", num(median(shown), 2).c_str(),
                num(median(picture), 2).c_str(), num(median(reference), 2).c_str(), num(dpi, 4).c_str());
}

void benchmark() {
    OST& plan = forms::form<OST>();
    if (!waitFor([&] { return backend().windowWidget(plan) && backend().windowWidget(plan)->isVisible(); })) {
        std::fprintf(stderr, "the plan window did not show\n");
        return;
    }
    settle(200);
    if (!plan.Plotik() || !findHooks(g_folder + "/Program/" + qt::kPlanModule)) {
        std::fprintf(stderr, "no plan view from the plan module\n");
        return;
    }
    g_hooks.setStepHook(recordStep);
    if (g_args.project && !openProject()) {
        std::fprintf(stderr, "the project did not open\n");
        return;
    }
    // five plans opened before, the last of them the plan itself
    for (int i = 0; i < 5; ++i)
        if (!openPlan(i % 2 ? g_args.other : g_args.plan, nullptr)) return;
    viewer::PlanView* view = plan.Plotik();
    // the view's resolution (its scale is kept in thousandths of a pixel a point)
    const double dpi =
        static_cast<double>(std::lround(view->zoomPercent() / 100.0 * 96.0 / 72.0 * 1000.0)) / 1000.0 * 72.0;
    std::vector<Run> runs;
    std::vector<double> reference;
    for (int i = 0; i < g_args.runs; ++i) {
        if (!openPlan(g_args.other, nullptr)) return;
        Run run;
        if (!openPlan(g_args.plan, &run)) return;
        runs.push_back(run);
        if (!g_args.reference.empty()) {
            const double ms = runReference(dpi);
            if (ms < 0) {
                std::fprintf(stderr, "the reference failed\n");
                return;
            }
            reference.push_back(ms);
        }
    }
    report(runs, reference, dpi, backend().widget(plan.picPlotik)->size());
    g_status = 0;
}

bool write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// The program folder (the empty plan, the settings of "Online Plans"), the
// home folder, and the data folder with one project whose plan is OTHER.
bool makeFolders(const std::string& programFiles) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brevan-plan-location-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    g_folder = pattern;
    const std::string program = g_folder + "/Program/", home = g_folder + "/home/", data = home + "Brevan/";
    std::error_code ec;
    std::filesystem::create_directories(program, ec);
    for (const char* file : {"Blank.pdf", qt::kPlanModule}) {
        std::filesystem::copy_file(programFiles + "/" + file, program + file, ec);
        if (ec) return false;
    }
    std::string settings;
    for (const std::string& line :
         {std::string("07"), std::string("Pat"), std::string("Acme"), std::string("555"), data,
          std::string("000000255"), std::string("3"), std::string("2"), std::string(" 1 "), std::string("3")})
        settings += line + "\r\n";
    const std::string project = data + "Projects/00-2612001/";
    return write(program + "Settings.brevan", settings) && write(data + "Jobs.lst", "00-2612001   Harbor\r\n") &&
           write(project + "JobNFO.brevan", "00-2612001\r\nHarbor\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + g_args.other +
                                                "\r\n1/1\r\n1\r\n 0 \r\n 0 \r\n 0 \r\n1/4\r\n1\r\n\r\n") &&
           std::filesystem::create_directories(project + "Plans", ec) && ::setenv("HOME", home.c_str(), 1) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    int at = 1;
    for (; at < argc && std::string(argv[at]) != "--"; ++at) {
    }
    if (at != 5 || (std::string(argv[4]) != "none" && std::string(argv[4]) != "project")) {
        std::fprintf(stderr, "usage: bench_plan_location PLAN OTHER RUNS none|project [-- REFERENCE...]\n");
        return 2;
    }
    g_args.plan = std::filesystem::absolute(argv[1]).string();
    g_args.other = std::filesystem::absolute(argv[2]).string();
    g_args.runs = std::max(1, std::atoi(argv[3]));
    g_args.project = std::string(argv[4]) == "project";
    for (int i = at + 1; i < argc; ++i) g_args.reference.emplace_back(argv[i]);
    // the program's files (the empty plan, the plan module) beside this
    // program's folder, as the build puts them
    if (!makeFolders(services::executableFolder() + "/../Brevan")) {
        std::fprintf(stderr, "could not make the benchmark's folders\n");
        return 1;
    }
    OST::setViewerFactory(qt::planViewFromModule);
    {
        qt::keepFreedMemory();  // as the program's run() does
        QApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        qt::QtServices services;
        services::Set set = services::current();
        set.messageBoxes = &g_messages;
        set.programFolder = g_folder + "/Program";
        services::Install ours(set);
        forms::Runtime rt;
        qt::QtBackend backend(rt);
        backend.holdShows(true);
        backend.input([] { forms::form<Brevan>(); });
        backend.holdShows(false);
        QTimer::singleShot(0, &app, [] {
            benchmark();
            QCoreApplication::exit(0);
        });
        app.exec();
    }
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    return g_status;
}
