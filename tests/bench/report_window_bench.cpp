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
//
//   bench_report_window --first COPY DATA
//
// The first show of a copy (office or field) after the project opens, in a
// process of its own: the project opened from the list, then the main
// window's command. Prints "first COPY ms cpu-ms".
//
//   bench_report_window --long-entry FILE FOLDER
//
// A list entry of 100 MB: FOLDER becomes a data folder with a small project
// in which FILE (jobs, descriptions, areas, area-rows or markups:
// "Jobs.lst", "Descriptions.brevan", "ATOs/Areas.brevan", an area's ".ato"
// or the project's "Markups.brevan", whose one line fills all twelve rates)
// is one line of 100 MB without a line end; the window that shows it is
// opened as the user opens it (the project list, the takeoff by areas, an
// area picked in it, the pricing window's Markups). Prints "long FILE ms
// peak-MB before-MB": from the command to the end of the window's paint, and
// the process's peak memory and its memory before the command.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "windows/app/main_window.h"
#include "common/date_text.h"
#include "windows/plan/plan_window.h"
#include "platform/forms/user.h"
#include "platform/qt/backend.h"
#include "platform/qt/qt_services.h"
#include "platform/services/scripted.h"
#include "platform/viewer/headless_plan_view.h"
#include "model/project/project_document.h"
#include "windows/reports/report_window.h"
#include "windows/takeoff/estimate_window.h"
#include "model/takeoff/takeoff_lines.h"
#include "windows/pricing/pricing_window.h"

namespace {

using namespace brevan;

constexpr const char* kJob = "26-2612001";

// Notes the paints of one widget and of the widgets it holds.
class PaintWatch final : public QObject {
public:
    QWidget* watched = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && watched) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && (w == watched || watched->isAncestorOf(w))) painted = true;
        }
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
    double ms;   // from the command to the end of the paint
    double cpu;  // the processor time the program took meanwhile
};

// `act` until the end of the next paint of the widget it answers.
Timing timeToPaint(qt::QtBackend& backend, const std::function<QWidget*()>& act) {
    static PaintWatch watch;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    QWidget* shown = nullptr;
    backend.input([&] { shown = act(); });
    if (!shown) {
        std::fprintf(stderr, "nothing to watch\n");
        std::exit(1);
    }
    watch.watched = shown;
    watch.painted = false;
    qApp->installEventFilter(&watch);
    while (!watch.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (timer.elapsed() > 120000) {
            std::fprintf(stderr, "nothing was painted\n");
            std::exit(1);
        }
    }
    const Timing t{static_cast<double>(timer.nsecsElapsed()) / 1e6, cpuMs() - cpuStart};
    qApp->removeEventFilter(&watch);
    return t;
}

// The rows of a list (the inside of its widget).
QWidget* rowsOf(qt::QtBackend& backend, const forms::ListBox& list) {
    auto* view = qobject_cast<QAbstractScrollArea*>(backend.widget(list));
    return view ? view->viewport() : nullptr;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double heapMB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1e6;
}

void figure(const char* name, qt::QtBackend& backend, int runs, const std::function<QWidget*()>& act) {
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

double peakMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024;
}
double residentMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// One line of 100 MB without a line end, written a megabyte at a time (the
// bench holds none of it: the program's memory is its own).
void writeEndless(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const std::string megabyte(std::size_t{1} << 20, 'x');
    for (int i = 0; i < 100; ++i) out << megabyte;
}

// The program as it starts, with the bench's services, over the data folder
// `data` (the settings written into a program folder of the bench's own).
class Program {
public:
    Program(int& argc, char** argv, const std::string& data) : app_(argc, argv) {
        std::ofstream settings(folder_ / "Settings.brevan", std::ios::binary);
        for (const std::string& line :
             {std::string("07"), std::string("Pat"), std::string("Acme"), std::string("555"), settingsDataPath(data),
              std::string("000000255"), std::string("3"), std::string("1"), std::string(" 1 "), std::string("3")})
            settings << line << "\r\n";
        settings.close();
        OST::setViewerFactory(
            [](forms::PictureBox&, forms::PictureBox&) { return std::make_unique<viewer::HeadlessPlanView>(); });
        backend.holdShows(true);
        backend.input([] { forms::form<Brevan>(); });
        backend.holdShows(false);
        QCoreApplication::processEvents();
    }
    Brevan& main() { return forms::form<Brevan>(); }
    // The bench's project, opened from the project list.
    void openProject() {
        backend.input([&] {
            main().OpenProjectClick(false);
            forms::user::clickItem(main().JobsList, 0);
        });
        QCoreApplication::processEvents();
        if (project::openProject().id() != kJob) {
            std::fprintf(stderr, "the project did not open\n");
            std::exit(1);
        }
    }
    // (the windows go with the process)
    [[noreturn]] void end() {
        std::fflush(stdout);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        rt.markEnded();
        std::_Exit(0);
    }

private:
    // A program folder of this run's own (benches run side by side do not
    // share their settings).
    static std::filesystem::path madeProgramFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brevan-bench-report-window-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "no program folder\n");
            std::exit(1);
        }
        return pattern;
    }
    // The program takes a data folder named "Brevan" (it adds the name to
    // a path that does not end in it): a data folder of another name is
    // reached through a link of that name in the program folder.
    std::string settingsDataPath(const std::string& data) const {
        std::string lower = data;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.size() >= 7 && lower.compare(lower.size() - 7, 7, "brevan/") == 0) return data;
        const std::filesystem::path link = folder_ / "Brevan";
        std::filesystem::create_directory_symlink(data, link);
        return link.string() + "/";
    }

    QApplication app_;
    std::filesystem::path folder_ = madeProgramFolder();
    services::ScriptedMessageBoxes messages_;
    services::ScriptedPrinter printer_;
    qt::QtClipboard clipboard_;
    qt::QtScreen screen_;
    services::ScriptedProgram program_;
    FixedClock clock_{Date{2026, 12, 14}};
    services::Install install_{
        services::Set{&messages_, &printer_, &clipboard_, &screen_, &program_, &clock_, folder_.string()}};

public:
    forms::Runtime rt;
    qt::QtBackend backend{rt};
};

int longEntry(int argc, char** argv) {
    const std::string which = argv[2];
    std::string data = std::filesystem::absolute(argv[3]).string();
    if (data.back() != '/') data += '/';
    const std::string project = data + "Projects/" + kJob + "/";
    // A small project: one area of one row, one system name.
    writeFile(data + "Jobs.lst", std::string(kJob) + "   Bench\r\n");
    writeFile(data + "Descriptions.brevan", "System 0\r\n");
    writeFile(project + "ATOs/Areas.brevan", "Area 0\r\nTrue\r\n");
    writeFile(project + "ATOs/Area 0.ato", takeoff::areaRow("System 0", 100, "SF") + "\r\n");
    const std::map<std::string, std::string> files = {{"jobs", data + "Jobs.lst"},
                                                      {"descriptions", data + "Descriptions.brevan"},
                                                      {"areas", project + "ATOs/Areas.brevan"},
                                                      {"area-rows", project + "ATOs/Area 0.ato"},
                                                      {"markups", project + "Markups.brevan"}};
    const auto file = files.find(which);
    if (file == files.end()) {
        std::fprintf(stderr, "no such file: %s\n", which.c_str());
        return 2;
    }
    if (which != "jobs") writeEndless(file->second);
    qt::keepFreedMemory();  // as the program's run() does
    Program program(argc, argv, data);
    Brevan& main = program.main();
    qt::QtBackend& backend = program.backend;
    if (which != "jobs") program.openProject();
    if (which == "area-rows") {
        backend.input([&] { forms::user::clickMenu(main.NonFinishScheduleItems); });
        QCoreApplication::processEvents();
    } else if (which == "jobs") {
        writeEndless(file->second);  // (the project list is read when shown)
    }
    const double before = residentMB();
    const Timing t = timeToPaint(backend, [&]() -> QWidget* {
        if (which == "jobs") {
            forms::user::clickMenu(main.OpenProject);
            return rowsOf(backend, main.JobsList);
        }
        if (which == "markups") {
            Pricing& pricing = forms::form<Pricing>();
            forms::user::clickMenu(main.Pricing2);
            forms::user::clickMenu(pricing.Markups);
            return backend.windowWidget(pricing);
        }
        EstimateForm& areas = forms::form<EstimateForm>();
        if (which == "area-rows") {
            forms::user::clickItem(areas.AreasList, 0);
            return rowsOf(backend, areas.AreaList);
        }
        forms::user::clickMenu(main.NonFinishScheduleItems);
        return backend.windowWidget(areas);
    });
    std::printf("long %s %.2f %.1f %.1f\n", which.c_str(), t.ms, peakMB(), before);
    program.end();
}

int firstShow(int argc, char** argv) {
    const std::string copy = argv[2];
    if (copy != "office" && copy != "field") {
        std::fprintf(stderr, "no such copy: %s\n", copy.c_str());
        return 2;
    }
    std::string data = std::filesystem::absolute(argv[3]).string();
    if (data.back() != '/') data += '/';
    writeFile(data + "Jobs.lst", std::string(kJob) + "   Bench\r\n");
    qt::keepFreedMemory();  // as the program's run() does
    Program program(argc, argv, data);
    program.openProject();
    Brevan& main = program.main();
    qt::QtBackend& backend = program.backend;
    const Timing t = timeToPaint(backend, [&] {
        Reports& reports = forms::form<Reports>();
        forms::user::clickMenu(copy == "office" ? main.oCopy : main.fCopy);
        return rowsOf(backend, copy == "office" ? reports.Reporter1 : reports.Reporter);
    });
    std::printf("first %s %.2f %.2f\n", copy.c_str(), t.ms, t.cpu);
    program.end();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--long-entry") return longEntry(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--first") return firstShow(argc, argv);
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: bench_report_window DATA [RUNS]\n"
                     "       bench_report_window --first COPY DATA\n"
                     "       bench_report_window --long-entry FILE FOLDER\n");
        return 2;
    }
    std::string data = std::filesystem::absolute(argv[1]).string();
    if (data.back() != '/') data += '/';
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!std::filesystem::exists(data + "Projects/" + kJob + "/Markups.brevan")) {
        std::fprintf(stderr, "no project in %s: bench_reports --generate %s N\n", data.c_str(), data.c_str());
        return 1;
    }
    writeFile(data + "Jobs.lst", std::string(kJob) + "   Bench\r\n");
    qt::keepFreedMemory();  // as the program's run() does
    Program program(argc, argv, data);
    program.openProject();
    Brevan& main = program.main();
    qt::QtBackend& backend = program.backend;
    Reports& reports = forms::form<Reports>();

    figure("field", backend, runs, [&] {
        forms::user::clickMenu(main.fCopy);
        return rowsOf(backend, reports.Reporter);
    });
    backend.input([&] { reports.ShowLines({}); });  // (no report's lines held)
    QCoreApplication::processEvents();
    const double before = heapMB();
    figure("office", backend, runs, [&] {
        forms::user::clickMenu(main.oCopy);
        return rowsOf(backend, reports.Reporter1);
    });
    std::printf("held %.1f %.1f\n", heapMB(), before);

    // One takeoff entry: into the first row of the first area, as the
    // takeoff by areas takes it (the file read again and written under the
    // folder's lock).
    figure("entry", backend, runs, [&] {
        project::Document& doc = project::openProject();
        if (doc.area().name() != "Area 0") doc.area().open("Area 0");
        const takeoff::AreaRow& row = doc.area().rows().at(0);
        const takeoff::AreaEntry typed{row.system, std::string(row.units), "1", ""};
        if (!doc.area().enterQuantity(0, typed).ok()) {
            std::fprintf(stderr, "the entry was not saved\n");
            std::exit(1);
        }
        return rowsOf(backend, reports.Reporter1);
    });
    program.end();
}
