// The report window on the real Qt widgets (offscreen) over a project that
// bench_reports wrote: each figure runs from the command to the end of the
// report list's paint.
//   office   the main window's Office Copy: the copy made and shown
//   field    the main window's Field Copy
//   entry    with the office copy shown, one takeoff entry (a row of an area
//            changed and saved through the open project, as the takeoff by
//            areas saves it), then the report refresh and the list's paint
// and the heap the program holds once the office copy is shown, beside the
// heap before the first copy.
//
//   bench_report_window DATA [RUNS]
//
// DATA is a data folder (bench_reports --generate DATA N). Each figure runs
// RUNS times (default 5) after a first run, which makes the report window;
// the output is one line a figure: its name, the first run's time, the
// median of the others and the median of the processor time they took, in
// ms ("held" in MB: the heap in use after the office copy is shown, and
// before it).
#include <malloc.h>
#include <sys/stat.h>
#include <time.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "common/date_text.h"
#include "plan/plan_window.h"
#include "platform/forms/user.h"
#include "platform/qt/backend.h"
#include "platform/qt/qt_services.h"
#include "platform/services/scripted.h"
#include "platform/viewer/headless_plan_view.h"
#include "project/project_document.h"
#include "reports/report_window.h"
#include "takeoff/model/takeoff_lines.h"

namespace {

using namespace brevan;

constexpr const char* kJob = "26-2612001";

// Notes the paints of one widget.
class PaintWatch final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// The process's processor time, in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Timing {
    double ms;   // from the command to the end of the list's paint
    double cpu;  // the processor time the program took meanwhile
};

// `act` until the end of the next paint of the list's rows.
Timing timeToPaint(qt::QtBackend& backend, const std::function<forms::ListBox&()>& act) {
    static PaintWatch watch;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    forms::ListBox* list = nullptr;
    backend.input([&] { list = &act(); });
    auto* view = qobject_cast<QAbstractScrollArea*>(backend.widget(*list));
    if (!view) {
        std::fprintf(stderr, "the list has no scroll area\n");
        std::exit(1);
    }
    view->viewport()->installEventFilter(&watch);
    watch.painted = false;
    while (!watch.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (timer.elapsed() > 120000) {
            std::fprintf(stderr, "the list was not painted\n");
            std::exit(1);
        }
    }
    const Timing t{static_cast<double>(timer.nsecsElapsed()) / 1e6, cpuMs() - cpuStart};
    view->viewport()->removeEventFilter(&watch);
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double heapMB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1e6;
}

void figure(const char* name, qt::QtBackend& backend, int runs, const std::function<forms::ListBox&()>& act) {
    const Timing first = timeToPaint(backend, act);
    std::vector<double> times, cpu;
    for (int i = 0; i < runs; ++i) {
        const Timing t = timeToPaint(backend, act);
        times.push_back(t.ms);
        cpu.push_back(t.cpu);
    }
    std::printf("%s %.2f %.2f %.2f\n", name, first.ms, median(times), median(cpu));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_report_window DATA [RUNS]\n");
        return 2;
    }
    std::string data = std::filesystem::absolute(argv[1]).string();
    if (data.back() != '/') data += '/';
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!std::filesystem::exists(data + "Projects/" + kJob + "/Markups.brevan")) {
        std::fprintf(stderr, "no project in %s: bench_reports --generate %s N\n", data.c_str(), data.c_str());
        return 1;
    }
    // The program folder: settings with "AutoUpdate Reports" on and the
    // bench's data folder; the project list names the bench's project.
    const std::filesystem::path program = std::filesystem::temp_directory_path() / "brevan-bench-report-window";
    std::filesystem::create_directories(program);
    {
        std::ofstream settings(program / "Settings.brevan", std::ios::binary);
        for (const std::string& line :
             {std::string("07"), std::string("Pat"), std::string("Acme"), std::string("555"), data,
              std::string("000000255"), std::string("3"), std::string("1"), std::string(" 1 "), std::string("3")})
            settings << line << "\r\n";
        std::ofstream jobs(data + "Jobs.lst", std::ios::binary);
        jobs << kJob << "   Bench\r\n";
    }

    qt::keepFreedMemory();  // as the program's run() does
    QApplication app(argc, argv);
    services::ScriptedMessageBoxes messages;
    services::ScriptedPrinter printer;
    qt::QtClipboard clipboard;
    qt::QtScreen screen;
    services::ScriptedProgram programDouble;
    FixedClock clock{Date{2026, 12, 14}};
    services::Install install{
        services::Set{&messages, &printer, &clipboard, &screen, &programDouble, &clock, program.string()}};
    OST::setViewerFactory(
        [](forms::PictureBox&, forms::PictureBox&) { return std::make_unique<viewer::HeadlessPlanView>(); });
    forms::Runtime rt;
    qt::QtBackend backend{rt};
    backend.holdShows(true);
    backend.input([] { forms::form<Brevan>(); });
    backend.holdShows(false);
    Brevan& main = forms::form<Brevan>();
    backend.input([&] {
        main.OpenProjectClick(false);
        forms::user::clickItem(main.JobsList, 0);
    });
    QCoreApplication::processEvents();
    if (project::openProject().id() != kJob) {
        std::fprintf(stderr, "the project did not open\n");
        return 1;
    }
    Reports& reports = forms::form<Reports>();

    figure("field", backend, runs, [&]() -> forms::ListBox& {
        forms::user::clickMenu(main.fCopy);
        return reports.Reporter;
    });
    backend.input([&] { reports.Reporter.clear(); });
    QCoreApplication::processEvents();
    malloc_trim(0);
    const double before = heapMB();
    figure("office", backend, runs, [&]() -> forms::ListBox& {
        forms::user::clickMenu(main.oCopy);
        return reports.Reporter1;
    });
    std::printf("held %.1f %.1f\n", heapMB(), before);

    // One takeoff entry: the first row of the first area, its quantity
    // changed, saved as the takeoff by areas saves a row.
    int entry = 0;
    figure("entry", backend, runs, [&]() -> forms::ListBox& {
        project::Document& doc = project::openProject();
        if (doc.area().name != "Area 0") doc.openArea(data, "Area 0");
        takeoff::AreaRow row = doc.area().rows.at(0);
        row = takeoff::makeAreaRow(row.system, 100 + (++entry % 50), row.units);
        if (!doc.setAreaRow(0, row).ok()) {
            std::fprintf(stderr, "the entry was not saved\n");
            std::exit(1);
        }
        return reports.Reporter1;
    });
    std::fflush(stdout);
    rt.markEnded();
    std::_Exit(0);  // the windows go with the process
}
