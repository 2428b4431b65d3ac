// The plan file source reads as qpdf's own file source does: the same bytes,
// positions and line ends, across the edges of its window and the file's
// end, and on a file that grows while it is read.
#include "platform/viewer/plan_file_source.h"

#include <gtest/gtest.h>
#include <qpdf/FileInputSource.hh>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace brevan::viewer {
namespace {

using testing::TempFolder;

// A file whose line ends (and runs of them) fall on the window's edges.
std::string edgyFile() {
    std::string s;
    for (int i = 0; s.size() < 200000; ++i) s += "line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n\r\n");
    for (std::size_t at : {65534, 65535, 65536, 131071}) s.replace(at - 2, 4, "x\r\nq");
    s.replace(131068, 8, "\n\n\n\n\n\n\n\n");  // a run across 128 KB
    s += "no line end at the end";
    return s;
}

// One step on a source, and what it answered.
using Step = std::string (*)(InputSource&, long long);

std::string state(InputSource& s, const std::string& answer) {
    return answer + " @" + std::to_string(s.tell()) + " last " + std::to_string(s.getLastOffset());
}

TEST(PlanFileSource, ReadsAsQpdfsOwnFileSourceAcrossItsWindowAndTheFilesEnd) {
    TempFolder dir;
    const std::string bytes = edgyFile();
    dir.write("plan.pdf", bytes);
    const long long size = static_cast<long long>(bytes.size());

    const std::vector<std::pair<const char*, Step>> steps = {
        {"line end", [](InputSource& s, long long) { return std::to_string(s.findAndSkipNextEOL()); }},
        {"1 byte",
         [](InputSource& s, long long) {
             char c = 0;
             const std::size_t n = s.read(&c, 1);
             return std::to_string(n) + std::string(n, c);
         }},
        {"128 bytes",
         [](InputSource& s, long long) {
             std::string b(128, '\0');
             b.resize(s.read(b.data(), b.size()));
             return b;
         }},
        {"70,000 bytes",
         [](InputSource& s, long long) {
             std::string b(70000, '\0');
             b.resize(s.read(b.data(), b.size()));
             return b;
         }},
        {"a line", [](InputSource& s, long long) { return s.readLine(100); }},
        {"read and unread",
         [](InputSource& s, long long) {
             char c = 0;
             if (s.read(&c, 1) == 0) return std::string("end");
             s.unreadCh(c);  // qpdf gives back only what it read
             return std::string(1, c);
         }},
        {"10 back",
         [](InputSource& s, long long) {
             s.seek(s.tell() >= 10 ? -10 : 0, SEEK_CUR);
             return std::string();
         }},
    };
    const std::vector<long long> starts = {0,      65530,  65533,  65534,     65535,    65536,
                                           131066, 131071, 131072, size - 30, size - 1, size};
    for (long long start : starts) {
        for (const auto& [name, step] : steps) {
            PlanFileSource ours(dir / "plan.pdf");
            FileInputSource theirs((dir / "plan.pdf").c_str());
            // ours keeps the window from the file's start, so the steps
            // cross its edges at 64 and 128 KB
            char first = 0;
            ours.read(&first, 1);
            ours.seek(start, SEEK_SET);
            theirs.seek(start, SEEK_SET);
            // each step twice, so the second starts where the first ended
            for (int twice = 0; twice < 2; ++twice)
                EXPECT_EQ(state(ours, step(ours, start)), state(theirs, step(theirs, start)))
                    << name << " from " << start << ", time " << twice + 1;
        }
    }
    PlanFileSource ours(dir / "plan.pdf");
    ours.seek(-22, SEEK_END);
    EXPECT_EQ(ours.readLine(100), "no line end at the end");
    EXPECT_THROW(ours.seek(-1, SEEK_SET), std::runtime_error);
    EXPECT_THROW(PlanFileSource(dir / "none.pdf"), std::runtime_error);
}

TEST(PlanFileSource, AFileThatGrowsWhileReadShowsWhatWasAppended) {
    TempFolder dir;
    dir.write("plan.pdf", "%PDF-1.4\nshort");
    PlanFileSource source(dir / "plan.pdf");
    char b[64];
    source.seek(9, SEEK_SET);
    ASSERT_EQ(source.read(b, sizeof b), 5u);  // the window now ends at the old end
    {
        std::ofstream out(dir / "plan.pdf", std::ios::app | std::ios::binary);
        out << "\nappended update";
    }
    source.seek(9, SEEK_SET);
    const std::size_t n = source.read(b, sizeof b);
    EXPECT_EQ(std::string(b, n), "short\nappended update");
    source.seek(0, SEEK_END);
    EXPECT_EQ(source.tell(), 30);
}

}  // namespace
}  // namespace brevan::viewer
