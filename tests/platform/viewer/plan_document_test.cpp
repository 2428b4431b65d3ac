// The plan document without a screen: pages and their turns, measuring in
// paper units, and marks that survive a save, a new reading and removal,
// in files that qpdf accepts and other PDF readers draw.
#include "platform/viewer/plan_document.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/viewer/plan_lock.h"
#include "support/child_process.h"
#include "support/small_pdf.h"
#include "support/temp_folder.h"

namespace brevan::viewer {
namespace {

using testing::SmallPage;
using testing::smallPdf;
using testing::TempFolder;

// Runs a shell command; its exit status, and its output in *output.
int runCommand(const std::string& command, std::string* output = nullptr) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::string text;
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    int status = ::pclose(p);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool must be there: a check that silently passed without it would
// prove nothing.
void requireTool(const std::string& tool, const std::string& package) {
    ASSERT_EQ(runCommand("command -v " + tool), 0)
        << tool << " is missing: install the Debian package " << package << " (tools/install-deps.sh)";
}

struct Pixmap {
    int width = 0, height = 0;
    std::string rgb;
    // red, green, blue of a pixel
    unsigned char at(int x, int y, int c) const {
        return static_cast<unsigned char>(
            rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3 +
                static_cast<std::size_t>(c)]);
    }
};

// Reads a binary PPM (P6) as pdftoppm and mutool write them.
Pixmap readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Pixmap p;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    p.rgb.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3, '\0');
    in.read(p.rgb.data(), static_cast<std::streamsize>(p.rgb.size()));
    if (magic != "P6" || !in) p = Pixmap{};
    return p;
}

bool isRed(const Pixmap& p, int x, int y) { return p.at(x, y, 0) > 180 && p.at(x, y, 1) < 90 && p.at(x, y, 2) < 90; }
bool isBlue(const Pixmap& p, int x, int y) { return p.at(x, y, 2) > 180 && p.at(x, y, 0) < 90 && p.at(x, y, 1) < 90; }
bool isWhite(const Pixmap& p, int x, int y) {
    return p.at(x, y, 0) > 240 && p.at(x, y, 1) > 240 && p.at(x, y, 2) > 240;
}

constexpr unsigned kRed = 0x0000FF;  // red in the low byte
constexpr unsigned kBlue = 0xFF0000;

class PlanDocumentTest : public ::testing::Test {
protected:
    std::string plan(const std::string& name, const std::vector<SmallPage>& pages = {SmallPage{}}) {
        tmp.write(name, smallPdf(pages));
        return tmp / name;
    }
    // A line 300 points long across the top of a letter page and a count
    // mark further down, in shown coordinates.
    void markUp(PlanDocument& doc) {
        const PageGeometry& g = doc.page(0);
        doc.addLine(0, g.toPdf({100, 100}), g.toPdf({400, 100}), kRed, 4);
        doc.addCount(0, g.toPdf({300, 500}), 10, kBlue);
    }
    TempFolder tmp;
    std::string error;
};

TEST(PaperLength, AKnownLineInEachUnit) {
    struct Case {
        int unitSystem;
        double expected;
    } cases[] = {{0, 2.0}, {1, 5.08}, {2, 50.8}};
    for (const Case& c : cases) EXPECT_NEAR(paperLength(144, c.unitSystem), c.expected, 1e-9) << c.unitSystem;
}

TEST(PageGeometryTest, ShownAndPdfCoordinatesAgreeAtEveryTurn) {
    for (int rotate : {0, 90, 180, 270}) {
        PageGeometry g{10, 20, 2602, 1748, rotate};  // ARCH D in points, offset
        const PagePoint shown{100, 40};
        const PagePoint pdf = g.toPdf(shown);
        const PagePoint back = g.toShown(pdf);
        EXPECT_NEAR(back.x, shown.x, 1e-9) << rotate;
        EXPECT_NEAR(back.y, shown.y, 1e-9) << rotate;
        // the shown page's top-left corner is inside the page
        const PagePoint corner = g.toPdf({0, 0});
        EXPECT_TRUE(corner.x >= g.x0 && corner.x <= g.x1 && corner.y >= g.y0 && corner.y <= g.y1) << rotate;
    }
    PageGeometry turned{0, 0, 2592, 1728, 90};
    EXPECT_EQ(turned.shownWidth(), 1728);
    EXPECT_EQ(turned.shownHeight(), 2592);
    // the top-left corner of a page turned a quarter clockwise is its bottom-left
    EXPECT_NEAR(turned.toPdf({0, 0}).x, 0, 1e-9);
    EXPECT_NEAR(turned.toPdf({0, 0}).y, 0, 1e-9);
}

TEST_F(PlanDocumentTest, ReadsPagesSizesAndTurns) {
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A.pdf", {{612, 792, 0}, {2592, 1728, 90}}), error)) << error;
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.page(0).shownWidth(), 612);
    EXPECT_EQ(doc.page(1).rotate, 90);
    EXPECT_EQ(doc.page(1).shownWidth(), 1728);
    EXPECT_TRUE(doc.marks().empty());
}

TEST_F(PlanDocumentTest, OpeningAMarkedCopyRemovesTheTemporaryOfARewriteKilledEarlier) {
    const std::string marked = plan("A1-Marked.pdf", {{612, 792, 0}});
    std::ofstream(marked + ".tmp-Xy12Zw") << "%PDF-1.4 cut off";
    const struct timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimes((marked + ".tmp-Xy12Zw").c_str(), past), 0);
    PlanDocument doc;
    ASSERT_TRUE(doc.open(marked, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(marked + ".tmp-Xy12Zw"));
}

TEST_F(PlanDocumentTest, AFileThatIsNoPlanIsRefusedAndTheShownPlanStays) {
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A.pdf"), error));
    const std::string shown = doc.path();
    for (const std::string& bytes :
         {std::string(), std::string("%PDF-1.4\nrubbish"), std::string("not a pdf at all")}) {
        tmp.write("bad.pdf", bytes);
        error.clear();
        EXPECT_FALSE(doc.open(tmp / "bad.pdf", error));
        EXPECT_NE(error.find("bad.pdf"), std::string::npos) << error;
        EXPECT_EQ(doc.path(), shown);
        EXPECT_EQ(doc.pageCount(), 1);
    }
    EXPECT_FALSE(doc.open(tmp.path(), error)) << "a folder is no plan";
}

TEST_F(PlanDocumentTest, APlanThatCannotBeReadSaysWhy) {
    requireTool("qpdf", "qpdf");
    const std::string good = smallPdf({SmallPage{}, SmallPage{}});
    tmp.write("Good.pdf", good);
    ASSERT_EQ(runCommand("qpdf --encrypt user owner 256 -- " + (tmp / "Good.pdf") + " " + (tmp / "Locked.pdf")), 0);
    const std::string noPages =
        "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
        "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
        "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    const struct Case {
        std::string name, bytes, reason;
    } cases[] = {
        {"Letter.pdf", "Dear estimator, the plans follow.", "it is not a PDF"},
        {"Empty.pdf", "", "it is not a PDF"},
        {"Cut.pdf", good.substr(0, 30), "it is damaged"},
        {"Rubbish.pdf", "%PDF-1.4\nrubbish", "it is damaged"},
        {"Locked.pdf", "", "it needs a password"},
        {"NoPages.pdf", noPages, "it has no pages"},
    };
    for (const Case& c : cases) {
        if (c.name != "Locked.pdf") tmp.write(c.name, c.bytes);
        PlanDocument doc;
        error.clear();
        EXPECT_FALSE(doc.open(tmp / c.name, error)) << c.name;
        EXPECT_EQ(error, tmp / c.name + " could not be opened as a plan: " + c.reason + ".");
    }
}

// A plan whose cross-reference table is damaged is repaired when it is
// read; its marked copy is written whole, and reads back with its pages and
// marks.
TEST_F(PlanDocumentTest, ARepairedPlanIsSavedWhole) {
    requireTool("qpdf", "qpdf");
    std::string bytes = smallPdf({SmallPage{}, SmallPage{792, 612, 90}});
    // every object's offset in the table points 7 bytes off
    for (std::size_t at = bytes.find(" 00000 n"); at != std::string::npos; at = bytes.find(" 00000 n", at + 1))
        bytes[at - 1] = static_cast<char>(bytes[at - 1] == '9'      ? '2'
                                          : bytes[at - 1] + 7 > '9' ? '0'
                                                                    : bytes[at - 1] + 7);
    // only the pages' contents, read when a page is drawn, are off
    std::string contentsOff = smallPdf({SmallPage{}, SmallPage{792, 612, 90}});
    for (int object : {4, 6}) {
        const std::size_t table = contentsOff.find("xref\n");
        const std::size_t entry = table + std::string("xref\n0 7\n").size() + 20 * static_cast<std::size_t>(object);
        contentsOff[entry + 8] = contentsOff[entry + 8] == '0' ? '5' : '0';
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool repairedOnReading;  // else when the damaged part is first read
    } cases[] = {
        {"Shifted.pdf", bytes, true},
        {"NoTable.pdf", bytes.substr(0, bytes.find("xref\n")) + bytes.substr(bytes.find("trailer")), true},
        {"Contents.pdf", contentsOff, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.write(c.name, c.bytes);
        PlanDocument doc;
        ASSERT_TRUE(doc.open(tmp / c.name, error)) << error;
        EXPECT_EQ(doc.repaired(), c.repairedOnReading);
        ASSERT_EQ(doc.pageCount(), 2);
        markUp(doc);
        const std::string marked = tmp / (std::string("Marked-") + c.name);
        ASSERT_TRUE(doc.saveAs(marked, error)) << error;
        std::string report;
        EXPECT_EQ(runCommand("qpdf --check " + marked, &report), 0) << report;
        EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
        PlanDocument again;
        ASSERT_TRUE(again.open(marked, error)) << error;
        EXPECT_FALSE(again.repaired());
        EXPECT_EQ(again.pageCount(), 2);
        EXPECT_EQ(again.marks().size(), 2u);
        // and the next save onto the copy appends as usual
        again.addCount(1, {40, 40}, 5, kBlue);
        ASSERT_TRUE(again.saveAs(marked, error)) << error;
        EXPECT_EQ(runCommand("qpdf --check " + marked, &report), 0) << report;
        PlanDocument third;
        ASSERT_TRUE(third.open(marked, error));
        EXPECT_EQ(third.marks().size(), 3u);
    }
}

TEST_F(PlanDocumentTest, MarksSurviveSavingReadingAgainAndRemovingTheLast) {
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A101.pdf"), error));
    markUp(doc);
    const std::string marked = tmp / "A101-Marked.pdf";
    ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.path(), marked);
    struct stat st {};
    ::stat(marked.c_str(), &st);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "a new file's usual permissions";

    PlanDocument again;
    ASSERT_TRUE(again.open(marked, error)) << error;
    ASSERT_EQ(again.marks().size(), 2u);
    const Mark& line = again.marks()[0];
    EXPECT_EQ(line.kind, MarkKind::Line);
    EXPECT_EQ(line.rgb, kRed);
    EXPECT_NEAR(line.width, 4, 1e-3);
    const PagePoint a = again.page(0).toShown(line.a), b = again.page(0).toShown(line.b);
    EXPECT_NEAR(a.x, 100, 1e-3);
    EXPECT_NEAR(b.x, 400, 1e-3);
    EXPECT_NEAR(a.y, 100, 1e-3);
    EXPECT_EQ(again.marks()[1].kind, MarkKind::Count);
    EXPECT_EQ(again.marks()[1].rgb, kBlue);
    EXPECT_NEAR(again.marks()[1].radius, 10, 1e-3);

    // the count mark, saved earlier, goes; then the line
    ASSERT_TRUE(again.removeLastMark());
    ASSERT_TRUE(again.saveAs(marked, error)) << error;
    PlanDocument third;
    ASSERT_TRUE(third.open(marked, error));
    ASSERT_EQ(third.marks().size(), 1u);
    EXPECT_EQ(third.marks()[0].kind, MarkKind::Line);
    // a mark added now comes after the saved ones
    third.addCount(0, {50, 50}, 5, kBlue);
    EXPECT_GT(third.marks().back().sequence, third.marks()[0].sequence);
    EXPECT_EQ(third.countMarksAfter(third.marks()[0].sequence), 1);
    ASSERT_TRUE(third.removeLastMark());
    ASSERT_TRUE(third.removeLastMark());
    EXPECT_FALSE(third.removeLastMark());
    ASSERT_TRUE(third.saveAs(marked, error));
    PlanDocument none;
    ASSERT_TRUE(none.open(marked, error));
    EXPECT_TRUE(none.marks().empty());
}

// Under a decimal-comma locale (the program's, as Qt sets it from the
// environment) the marks read back as they were saved: their ends, sizes and
// colours are reals of the file ("0.784"), not cut at the point.
TEST_F(PlanDocumentTest, MarksReadBackWhateverTheLocale) {
    const std::string was = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
    } restore{was};
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A101.pdf"), error));
    doc.addLine(0, {80.25, 300.5}, {220.75, 301.5}, 0x3366CC, 2.5);
    doc.addCount(0, {150.5, 400.25}, 10.5, 0xFFC800);
    const std::string marked = tmp / "A101-Marked.pdf";
    ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    PlanDocument again;
    ASSERT_TRUE(again.open(marked, error)) << error;
    ASSERT_EQ(again.marks().size(), 2u);
    const Mark& line = again.marks()[0];
    EXPECT_NEAR(line.a.x, 80.25, 1e-3);
    EXPECT_NEAR(line.a.y, 300.5, 1e-3);
    EXPECT_NEAR(line.b.x, 220.75, 1e-3);
    EXPECT_NEAR(line.width, 2.5, 1e-3);
    EXPECT_EQ(line.rgb, 0x3366CCu);
    const Mark& count = again.marks()[1];
    EXPECT_NEAR(count.a.x, 150.5, 1e-3);
    EXPECT_NEAR(count.a.y, 400.25, 1e-3);
    EXPECT_NEAR(count.radius, 10.5, 1e-3);
    EXPECT_EQ(count.rgb, 0xFFC800u);
}

TEST_F(PlanDocumentTest, ASaveAppendsToThePlanAndQpdfAcceptsIt) {
    requireTool("qpdf", "qpdf");
    const std::string source = plan("A101.pdf", {{612, 792, 0}, {792, 612, 90}});
    const std::string original = tmp.read("A101.pdf");
    // the same plan with object and cross-reference streams, as newer programs write
    ASSERT_EQ(runCommand("qpdf --object-streams=generate " + source + " " + (tmp / "Streams.pdf")), 0);
    for (const std::string name : {"A101.pdf", "Streams.pdf"}) {
        PlanDocument doc;
        ASSERT_TRUE(doc.open(tmp / name, error)) << name;
        const std::string before = tmp.read(name);
        markUp(doc);
        doc.addLine(1, doc.page(1).toPdf({10, 10}), doc.page(1).toPdf({10, 100}), kRed, 1);
        const std::string out = tmp / ("Out-" + name);
        ASSERT_TRUE(doc.saveAs(out, error)) << error;
        const std::string after = tmp.read("Out-" + name);
        EXPECT_EQ(after.compare(0, before.size(), before), 0) << name << ": the plan's bytes come first, unchanged";
        EXPECT_GT(after.size(), before.size());
        std::string report;
        EXPECT_EQ(runCommand("qpdf --check " + out, &report), 0) << report;
        EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
        // and once more, onto the update just written
        doc.removeLastMark();
        ASSERT_TRUE(doc.saveAs(out, error));
        EXPECT_EQ(runCommand("qpdf --check " + out, &report), 0) << report;
        EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
    }
    EXPECT_EQ(tmp.read("A101.pdf"), original) << "the plan read is never written";
}

TEST_F(PlanDocumentTest, OtherReadersDrawTheSavedMarks) {
    requireTool("pdftoppm", "poppler-utils");
    requireTool("mutool", "mupdf-tools");
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A101.pdf"), error));
    markUp(doc);
    const std::string marked = tmp / "A101-Marked.pdf";
    ASSERT_TRUE(doc.saveAs(marked, error));
    // 36 dots an inch: half a pixel a point
    ASSERT_EQ(runCommand("pdftoppm -r 36 -f 1 -l 1 " + marked + " " + (tmp / "poppler")), 0);
    ASSERT_EQ(runCommand("mutool draw -q -r 36 -o " + (tmp / "mupdf.ppm") + " " + marked + " 1"), 0);
    for (const std::string file : {"poppler-1.ppm", "mupdf.ppm"}) {
        Pixmap p = readPpm(tmp / file);
        ASSERT_EQ(p.width, 306) << file;
        EXPECT_TRUE(isRed(p, 125, 50)) << file << ": the line";
        EXPECT_TRUE(isRed(p, 195, 50)) << file;
        EXPECT_TRUE(isBlue(p, 150, 250)) << file << ": the count mark";
        EXPECT_TRUE(isWhite(p, 125, 60)) << file;
    }
}

TEST_F(PlanDocumentTest, SavingOverThePlanReadAppendsInPlaceAndAFailedSaveKeepsTheOld) {
    PlanDocument doc;
    const std::string path = plan("A101-Marked.pdf");
    const std::string first = tmp.read("A101-Marked.pdf");
    ASSERT_TRUE(doc.open(path, error));
    struct stat before {};
    ::stat(path.c_str(), &before);
    markUp(doc);
    ASSERT_TRUE(doc.saveAs(path, error));
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the update is appended to the file itself";
    EXPECT_EQ(tmp.read("A101-Marked.pdf").compare(0, first.size(), first), 0);
    EXPECT_LT(after.st_size - before.st_size, 4096) << "only the update is written";
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);

    // a save that stops part-way (file size limit) reports it and keeps the old file
    const std::string old = tmp.read("A101-Marked.pdf");
    const std::string report = testing::inChild(testing::ChildLimit::FileSize, [&]() -> std::string {
        PlanDocument d;
        std::string e;
        if (!d.open(path, e)) return "open: " + e;
        d.addCount(0, {20, 20}, 5, kBlue);
        if (d.saveAs(path, e)) return "the save said it worked";
        if (e.find("A101-Marked.pdf") == std::string::npos) return "message: " + e;
        if (d.marks().size() != 3 || !d.modified()) return "the marks were lost";
        return "";
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(tmp.read("A101-Marked.pdf"), old);
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "no temporary file left";
}

// When updates pile up, or outweigh the plan, one save writes the copy
// whole (and the appends start again); reading it stays fast.
TEST_F(PlanDocumentTest, WhenUpdatesPileUpThePlanIsWrittenWhole) {
    requireTool("qpdf", "qpdf");
    const struct Case {
        const char* why;
        std::size_t padding;  // the plan's size, near enough
        int wholeAt;          // the save that writes the copy whole
    } cases[] = {
        {"the updates outweigh a small plan", 0, 1},
        {"more than 200 updates", 600000, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempFolder folder;
        folder.write("A.pdf", smallPdf({SmallPage{612, 792, 0, c.padding}}));
        PlanDocument doc;
        ASSERT_TRUE(doc.open(folder / "A.pdf", error));
        const std::string marked = folder / "A-Marked.pdf";
        struct stat last {};
        for (int i = 0; i <= c.wholeAt; ++i) {
            doc.addCount(0, {10.0 + i % 500, 10}, 2, kBlue);
            ASSERT_TRUE(doc.saveAs(marked, error)) << i;
            struct stat st {};
            ::stat(marked.c_str(), &st);
            // the first save makes the copy; then each appends in place, until
            // one writes it whole anew
            if (i > 0) {
                EXPECT_EQ(st.st_ino == last.st_ino, i != c.wholeAt) << i;
            }
            last = st;
        }
        std::string report;
        EXPECT_EQ(runCommand("qpdf --check " + marked, &report), 0) << report;
        PlanDocument again;
        ASSERT_TRUE(again.open(marked, error));
        EXPECT_EQ(again.marks().size(), static_cast<std::size_t>(c.wholeAt + 1));
    }
}

// An append that stops part-way (the disk fills, a file-size limit) is cut
// back to the copy's old length: the update before stays the last.
TEST_F(PlanDocumentTest, AnAppendThatFailsPartWayIsCutBack) {
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A101.pdf"), error));
    const std::string marked = tmp / "A101-Marked.pdf";
    markUp(doc);
    ASSERT_TRUE(doc.saveAs(marked, error));
    const std::string saved = tmp.read("A101-Marked.pdf");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // room for 100 more bytes: the update is cut in the middle
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t room = static_cast<rlim_t>(saved.size() + 100);
        rlimit lim{room, room};
        std::string report = ::setrlimit(RLIMIT_FSIZE, &lim) == 0 ? "" : "setrlimit failed";
        PlanDocument d;
        std::string e;
        if (report.empty() && !d.open(marked, e)) report = "open: " + e;
        if (report.empty()) {
            for (int i = 0; i < 5; ++i) d.addCount(0, {20.0 + 10 * i, 20}, 5, kBlue);
            if (d.saveAs(marked, e))
                report = "the save said it worked";
            else if (d.marks().size() != 7 || !d.modified())
                report = "the marks were lost";
        }
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(report, "");
    EXPECT_EQ(tmp.read("A101-Marked.pdf"), saved) << "cut back to its old length";
}

// A save killed in the middle of its append leaves part of an update at the
// end of the copy: it is cut off when the copy is next opened, and every
// mark saved before is there.
TEST_F(PlanDocumentTest, APartOfAnUpdateLeftByAKilledSaveIsCutOff) {
    requireTool("qpdf", "qpdf");
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A101.pdf"), error));
    const std::string marked = tmp / "A101-Marked.pdf";
    markUp(doc);
    ASSERT_TRUE(doc.saveAs(marked, error));
    const std::string saved = tmp.read("A101-Marked.pdf");
    // the next update, written only in part
    doc.addCount(0, {50, 50}, 5, kRed);
    ASSERT_TRUE(doc.saveAs(marked, error));
    const std::string update = tmp.read("A101-Marked.pdf").substr(saved.size());
    ASSERT_GT(update.size(), 100u);
    const std::size_t parts[] = {1, 9, update.size() / 2, update.size() - 3};
    for (const std::size_t part : parts) {
        tmp.write("A101-Marked.pdf", saved + update.substr(0, part));
        PlanDocument again;
        ASSERT_TRUE(again.open(marked, error)) << part << ": " << error;
        EXPECT_EQ(again.marks().size(), 2u) << part;
        EXPECT_EQ(tmp.read("A101-Marked.pdf"), saved) << part << ": the part is cut off";
        std::string report;
        EXPECT_EQ(runCommand("qpdf --check " + marked, &report), 0) << report;
        // and the next save appends after the last whole update
        again.addCount(0, {60, 60}, 5, kRed);
        ASSERT_TRUE(again.saveAs(marked, error)) << error;
        PlanDocument third;
        ASSERT_TRUE(third.open(marked, error));
        EXPECT_EQ(third.marks().size(), 3u);
    }
}

TEST_F(PlanDocumentTest, NothingChangedNothingWritten) {
    PlanDocument doc;
    const std::string path = plan("A.pdf");
    ASSERT_TRUE(doc.open(path, error));
    struct stat before {};
    ::stat(path.c_str(), &before);
    ASSERT_TRUE(doc.saveAs(path, error));
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// A document is the plan as read (opening it again would give the same, so
// the plan view keeps it) only while neither it nor its file has changed.
TEST_F(PlanDocumentTest, ADocumentIsAsReadUntilItOrItsFileChanges) {
    // a plan with one saved mark, copied afresh for each case
    PlanDocument first;
    ASSERT_TRUE(first.open(plan("A101.pdf"), error));
    markUp(first);
    ASSERT_TRUE(first.saveAs(tmp / "Marked.pdf", error)) << error;
    const std::string bytes = tmp.read("Marked.pdf");
    using Change = std::function<void(PlanDocument&, const std::string&)>;
    struct Case {
        const char* what;
        Change change;
        bool asRead;
    };
    std::string e;
    const Case cases[] = {
        {"just read", [](PlanDocument&, const std::string&) {}, true},
        {"saved onto itself unchanged (nothing is written)",
         [&](PlanDocument& d, const std::string& path) { EXPECT_TRUE(d.saveAs(path, e)) << e; }, true},
        {"a line set",
         [](PlanDocument& d, const std::string&) {
             d.addLine(0, {1, 1}, {9, 9}, kRed, 1);
         },
         false},
        {"a count mark set",
         [](PlanDocument& d, const std::string&) {
             d.addCount(0, {5, 5}, 3, kBlue);
         },
         false},
        {"its saved mark removed", [](PlanDocument& d, const std::string&) { EXPECT_TRUE(d.removeLastMark()); }, false},
        {"a mark set and saved into it",
         [&](PlanDocument& d, const std::string& path) {
             markUp(d);
             EXPECT_TRUE(d.saveAs(path, e)) << e;
         },
         false},
        {"saved as another file",
         [&](PlanDocument& d, const std::string&) { EXPECT_TRUE(d.saveAs(tmp / "Other.pdf", e)); }, false},
        {"its file grown (another copy saved)",
         [](PlanDocument&, const std::string& path) { std::ofstream(path, std::ios::app) << "\n% more\n"; }, false},
        {"its file replaced by the same bytes",
         [&](PlanDocument&, const std::string& path) {
             std::filesystem::remove(path);
             tmp.write("Case.pdf", bytes);
         },
         false},
        {"its file gone", [](PlanDocument&, const std::string& path) { std::filesystem::remove(path); }, false},
    };
    for (const Case& c : cases) {
        tmp.write("Case.pdf", bytes);
        std::filesystem::remove(tmp / "Other.pdf");
        PlanDocument doc;
        ASSERT_TRUE(doc.open(tmp / "Case.pdf", error)) << error;
        c.change(doc, tmp / "Case.pdf");
        EXPECT_EQ(doc.asRead(), c.asRead) << c.what;
    }
    PlanDocument memory;
    ASSERT_TRUE(memory.openBytes(bytes, "Marked.pdf", error));
    EXPECT_FALSE(memory.asRead()) << "read from memory: no file to read again";
}

// ---------------------------------------------------------------------------
// One marked plan, several copies of the program: two documents stand for two
// copies that opened the same plan and save into the same marked copy.

class SharedMarkedPlanTest : public PlanDocumentTest {
protected:
    void expectCleanCheck(const std::string& path) {
        std::string report;
        EXPECT_EQ(runCommand("qpdf --check " + path, &report), 0) << report;
        EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
    }
    // The marks of a file as (kind, colour) in their order.
    std::vector<std::pair<MarkKind, unsigned>> marksOf(const std::string& path) {
        PlanDocument doc;
        std::string e;
        EXPECT_TRUE(doc.open(path, e)) << e;
        std::vector<std::pair<MarkKind, unsigned>> out;
        for (const Mark& m : doc.marks()) out.emplace_back(m.kind, m.rgb);
        return out;
    }
};

TEST_F(SharedMarkedPlanTest, TwoCopiesSavingOneMarkedPlanKeepBothMarks) {
    requireTool("qpdf", "qpdf");
    constexpr unsigned kGreen = 0x00FF00;
    // Both copies opened the project's marked copy, or both the plan itself
    // before either had saved.
    for (const bool fromMarkedCopy : {true, false}) {
        SCOPED_TRACE(fromMarkedCopy ? "from the marked copy" : "from the plan");
        TempFolder folder;
        folder.write("A101.pdf", smallPdf({SmallPage{}}));
        const std::string marked = folder / "A101-Marked.pdf";
        std::string opened = folder / "A101.pdf";
        if (fromMarkedCopy) {
            PlanDocument first;
            ASSERT_TRUE(first.open(opened, error));
            first.addLine(0, {10, 10}, {10, 200}, kGreen, 1);
            ASSERT_TRUE(first.saveAs(marked, error)) << error;
            opened = marked;
        }
        const std::size_t earlier = fromMarkedCopy ? 1 : 0;
        PlanDocument one, two;
        ASSERT_TRUE(one.open(opened, error));
        ASSERT_TRUE(two.open(opened, error));
        one.addLine(0, {100, 100}, {400, 100}, kRed, 2);
        ASSERT_TRUE(one.saveAs(marked, error)) << error;
        two.addCount(0, {300, 500}, 10, kBlue);
        ASSERT_TRUE(two.saveAs(marked, error)) << error;
        EXPECT_EQ(two.saveNotice(), "");
        expectCleanCheck(marked);
        std::vector<std::pair<MarkKind, unsigned>> marks = marksOf(marked);
        ASSERT_EQ(marks.size(), earlier + 2) << "each copy's mark is in the file";
        EXPECT_EQ(marks[earlier], std::make_pair(MarkKind::Line, kRed));
        EXPECT_EQ(marks[earlier + 1], std::make_pair(MarkKind::Count, kBlue));
        // the second copy now shows the first one's mark too
        EXPECT_EQ(two.marks().size(), earlier + 2);

        // The first copy goes on: its next mark joins both; then the second
        // takes its last mark (its own count) away again.
        one.addCount(0, {50, 600}, 5, kRed);
        ASSERT_TRUE(one.saveAs(marked, error)) << error;
        ASSERT_TRUE(two.removeLastMark());
        ASSERT_TRUE(two.saveAs(marked, error)) << error;
        expectCleanCheck(marked);
        marks = marksOf(marked);
        ASSERT_EQ(marks.size(), earlier + 2);
        EXPECT_EQ(marks[earlier], std::make_pair(MarkKind::Line, kRed));
        EXPECT_EQ(marks[earlier + 1], std::make_pair(MarkKind::Count, kRed)) << "the first copy's count stays";
    }
}

TEST_F(SharedMarkedPlanTest, ACopyWrittenWholeByAnotherCopyIsNotTakenForAnotherFile) {
    requireTool("qpdf", "qpdf");
    PlanDocument first;
    ASSERT_TRUE(first.open(plan("A101.pdf"), error));
    const std::string marked = tmp / "A101-Marked.pdf";
    first.addLine(0, {100, 100}, {400, 100}, kRed, 2);
    ASSERT_TRUE(first.saveAs(marked, error));
    PlanDocument other;
    ASSERT_TRUE(other.open(marked, error));
    // the small plan's updates soon outweigh it: the first copy's next save
    // writes the copy whole, its objects numbered anew
    first.addCount(0, {300, 500}, 10, kBlue);
    ASSERT_TRUE(first.saveAs(marked, error));
    first.addCount(0, {320, 500}, 10, kBlue);
    ASSERT_TRUE(first.saveAs(marked, error));
    other.addCount(0, {50, 50}, 5, kRed);
    ASSERT_TRUE(other.saveAs(marked, error)) << error;
    EXPECT_EQ(other.saveNotice(), "");
    expectCleanCheck(marked);
    EXPECT_EQ(marksOf(marked).size(), 4u);
    // and the other copy takes its own mark, and only it, away again
    ASSERT_TRUE(other.removeLastMark());
    first.addCount(0, {340, 500}, 10, kBlue);
    ASSERT_TRUE(first.saveAs(marked, error));
    ASSERT_TRUE(other.saveAs(marked, error)) << error;
    const std::vector<std::pair<MarkKind, unsigned>> marks = marksOf(marked);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks.back(), std::make_pair(MarkKind::Count, kBlue));
}

TEST_F(SharedMarkedPlanTest, AMarkedPlanThatVanishedIsWrittenAnew) {
    requireTool("qpdf", "qpdf");
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A101.pdf"), error));
    const std::string marked = tmp / "A101-Marked.pdf";
    doc.addLine(0, {100, 100}, {400, 100}, kRed, 2);
    ASSERT_TRUE(doc.saveAs(marked, error));
    ASSERT_EQ(std::remove(marked.c_str()), 0);
    doc.addCount(0, {300, 500}, 10, kBlue);
    ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    EXPECT_EQ(doc.saveNotice(), "");
    expectCleanCheck(marked);
    EXPECT_EQ(marksOf(marked).size(), 2u) << "the plan in memory, with every mark";
    // and nothing changed since: a save writes it again all the same
    ASSERT_EQ(std::remove(marked.c_str()), 0);
    ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    EXPECT_EQ(marksOf(marked).size(), 2u);
}

TEST_F(SharedMarkedPlanTest, AMarkedPlanReplacedByAnotherFileIsNotAddedTo) {
    requireTool("qpdf", "qpdf");
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A101.pdf"), error));
    const std::string marked = tmp / "A101-Marked.pdf";
    doc.addLine(0, {100, 100}, {400, 100}, kRed, 2);
    ASSERT_TRUE(doc.saveAs(marked, error));
    // another plan of three pages now has the marked plan's name
    tmp.write("Other.pdf", smallPdf({SmallPage{}, SmallPage{}, SmallPage{}}));
    ASSERT_EQ(std::rename((tmp / "Other.pdf").c_str(), marked.c_str()), 0);
    doc.addCount(0, {300, 500}, 10, kBlue);
    ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    EXPECT_NE(doc.saveNotice().find(marked), std::string::npos) << "the user is told: " << doc.saveNotice();
    EXPECT_NE(doc.saveNotice().find("replaced"), std::string::npos) << doc.saveNotice();
    expectCleanCheck(marked);
    PlanDocument again;
    ASSERT_TRUE(again.open(marked, error));
    EXPECT_EQ(again.pageCount(), 1) << "the plan that was opened, not the other file";
    EXPECT_EQ(again.marks().size(), 2u);
    // the next save has nothing to tell
    doc.addCount(0, {30, 50}, 10, kBlue);
    ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    EXPECT_EQ(doc.saveNotice(), "");
}

TEST_F(SharedMarkedPlanTest, ASaveThatGetsNoLockSaysSoAndWritesNothing) {
    PlanDocument doc;
    const std::string marked = plan("A101-Marked.pdf");
    ASSERT_TRUE(doc.open(marked, error));
    doc.addLine(0, {100, 100}, {400, 100}, kRed, 2);
    const std::string before = tmp.read("A101-Marked.pdf");
    PlanDocument::setLockTimeoutForTests(200);
    {
        PlanLock other(marked);  // another copy is saving
        ASSERT_TRUE(other.locked());
        EXPECT_FALSE(doc.saveAs(marked, error));
        EXPECT_NE(error.find("another copy"), std::string::npos) << error;
        EXPECT_NE(error.find(marked), std::string::npos) << error;
        EXPECT_EQ(tmp.read("A101-Marked.pdf"), before);
        EXPECT_TRUE(doc.modified());
    }
    PlanDocument::setLockTimeoutForTests(5000);
    ASSERT_TRUE(doc.saveAs(marked, error)) << error;
    EXPECT_EQ(marksOf(marked).size(), 1u);
}

// A folder that is missing, or a file where the folder should be: no copy
// of the program holds the plan, and the save says that it could not write.
TEST_F(SharedMarkedPlanTest, ASaveIntoAFolderThatCannotBeWrittenSaysSo) {
    PlanDocument doc;
    ASSERT_TRUE(doc.open(plan("A101.pdf"), error));
    doc.addLine(0, {100, 100}, {400, 100}, kRed, 2);
    tmp.write("Taken", "a file where a folder should be");
    for (const std::string& target : {tmp / "Missing/Plans/A101-Marked.pdf", tmp / "Taken/A101-Marked.pdf"}) {
        EXPECT_FALSE(doc.saveAs(target, error)) << target;
        EXPECT_EQ(error, "Could not write " + target + ".");
        EXPECT_FALSE(std::filesystem::exists(target)) << target;
        EXPECT_TRUE(doc.modified()) << target;
    }
}

}  // namespace
}  // namespace brevan::viewer
