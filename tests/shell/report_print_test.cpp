// A report printed on the real Qt printer service, with no printer
// installed: the pages of one print go to one PDF file, on Letter or A4
// paper, and each page of the report (its header and its entries) is one
// sheet, every word inside the paper's printable area.
#include "model/reports/report_print.h"

#include <QDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "windows/support/text_rules.h"
#include "support/pdf_words.h"
#include "support/qt_program.h"
#include "windows/reports/report_window.h"

namespace brevan {
namespace {

using testing::commandOutput;
using Sheet = testing::PdfPage;
using Word = testing::PdfWord;

class ReportPrint : public testing::QtProgram {
protected:
    ReportPrint() { ::mkdir(pdfFolder.c_str(), 0777); }
    // The PDF files written so far.
    QStringList pdfs() const {
        return QDir(QString::fromStdString(pdfFolder)).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    std::string pdfFolder = tmp.path() + "pdf";
    // No printer: each print goes to a PDF file.
    qt::QtPrinter pdfPrinter{QString::fromStdString(pdfFolder)};
    services::Install toPdf{
        services::Set{&messages, &pdfPrinter, &clipboard, &screen, &program, &clock, programFolder}};
};

// A report of `count` lines, each 80 columns wide (its amount in the last
// ones), the line at `gap` empty (none when -1).
std::vector<std::string> longReport(int count, int gap) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "Entry%03d  %-50s%20s", i, "Gypsum board, taped and sanded", "12345.00");
        lines.push_back(i == gap ? std::string() : std::string(line));
    }
    lines[0] = "Recap Sheet";
    return lines;
}

TEST_F(ReportPrint, EachPageOfTheReportIsOneSheetOnLetterAndA4) {
    start();
    Reports& reports = forms::form<Reports>();
    struct Report {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::size_t> entries;  // on each page
    };
    const Report cases[] = {
        {"120 lines, position 53 empty", longReport(120, 53), {53, 57, 9}},
        {"150 lines, none empty: the most a page holds", longReport(150, -1), {61, 50, 39}},
    };
    for (const Report& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string>& report = c.lines;
        const std::vector<reports::PrintedPage> pages = reports::printedPages(report);
        ASSERT_EQ(pages.size(), c.entries.size());
        for (std::size_t p = 0; p < pages.size(); ++p) ASSERT_EQ(pages[p].lines.size(), c.entries[p]);
        backend.input([&] {
            forms::form<Brevan>().SetProject("07-2503001");
            forms::form<Brevan>().JobName.setText("Harbor School and Library");
            reports.setVisible(true);
            reports.ShowLines({{}, report});
            reports.Reporter.setVisible(true);
        });
        testing::settle();

        struct Paper {
            const char* name;
            QPageSize size;
            double width, height;  // points
        };
        const Paper papers[] = {{"Letter", QPageSize(QPageSize::Letter), 612, 792},
                                {"A4", QPageSize(QPageSize::A4), 595.28, 841.89}};
        for (const Paper& paper : papers) {
            SCOPED_TRACE(paper.name);
            pdfPrinter.setPdfPaper(paper.size);
            const QStringList before = pdfs();
            clickBar(reports.printReport);
            EXPECT_EQ(reports.ErrCode(), 0);
            ASSERT_EQ(pdfs().size(), before.size() + 1) << "the pages of one print go to one file";
            const std::string pdf = pdfPrinter.lastPdf().toStdString();
            const std::string info = commandOutput("pdfinfo '" + pdf + "' 2>&1");
            const std::size_t pagesAt = info.find("Pages:");
            ASSERT_NE(pagesAt, std::string::npos) << info;
            const std::size_t digits = info.find_first_not_of(' ', pagesAt + 6);
            int count = -1;
            std::from_chars(info.data() + digits, info.data() + info.size(), count);
            EXPECT_EQ(count, static_cast<int>(pages.size())) << info;

            const std::vector<Sheet> sheets = testing::pdfPages(pdf);
            if (std::getenv("KEEP_PDF")) std::system(("cp '" + pdf + "' /tmp/report-" + paper.name + ".pdf").c_str());
            ASSERT_EQ(sheets.size(), pages.size()) << "pdftotext (poppler-utils) is needed";
            for (std::size_t s = 0; s < sheets.size(); ++s) {
                SCOPED_TRACE("sheet " + std::to_string(s + 1));
                const Sheet& sheet = sheets[s];
                EXPECT_NEAR(sheet.width, paper.width, 1);
                EXPECT_NEAR(sheet.height, paper.height, 1);
                // The header on top: the ID, the name, the page number.
                ASSERT_FALSE(sheet.words.empty());
                std::vector<Word> top;
                for (const Word& w : sheet.words)
                    if (std::abs(w.yMin - sheet.words[0].yMin) < 1) top.push_back(w);
                std::sort(top.begin(), top.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
                std::vector<std::string> header;
                header.reserve(top.size());
                for (const Word& w : top) header.push_back(w.text);
                EXPECT_EQ(header, (std::vector<std::string>{"07-2503001", "Harbor", "School", "and", "Library", "Page",
                                                            std::to_string(s + 1)}));
                for (const Word& w : sheet.words) EXPECT_GE(w.yMin, top[0].yMin) << w.text << " above the header";
                // Every entry of the page, in order, and nothing else.
                std::vector<std::string> entries;
                for (const Word& w : sheet.words)
                    if (w.text.rfind("Entry", 0) == 0 || w.text == "Recap") entries.push_back(w.text);
                std::vector<std::string> expected;
                for (const std::string& line : pages[s].lines)
                    if (!line.empty()) expected.push_back(line.substr(0, line.find(' ')));
                EXPECT_EQ(entries, expected);
                // Every word inside the printable area: half an inch all round.
                for (const Word& w : sheet.words) {
                    EXPECT_GE(w.xMin, 36 - 0.5) << w.text;
                    EXPECT_GE(w.yMin, 36 - 0.5) << w.text;
                    EXPECT_LE(w.xMax, sheet.width - 36 + 0.5) << w.text;
                    EXPECT_LE(w.yMax, sheet.height - 36 + 0.5) << w.text;
                }
                // The amounts end in one column, right of the header's name.
                double amountEnd = -1;
                for (const Word& w : sheet.words)
                    if (w.text == "12345.00") {
                        if (amountEnd < 0) amountEnd = w.xMax;
                        EXPECT_NEAR(w.xMax, amountEnd, 0.5);
                    }
                EXPECT_GT(amountEnd, sheet.width / 2);
            }
        }
    }
}

// The folder's files as a reader finds them between the pages of a print:
// the printer the program prints on, which looks into its folder at the end
// of every page of the report.
class LookingPrinter final : public services::Printer {
public:
    LookingPrinter(services::Printer& to, std::string folder) : to_(to), folder_(std::move(folder)) {}
    void setFontName(std::string_view name) override { to_.setFontName(name); }
    void setFontSize(double points) override { to_.setFontSize(points); }
    std::string fontName() const override { return to_.fontName(); }
    double fontSize() const override { return to_.fontSize(); }
    bool printLine(std::string_view text) override { return to_.printLine(text); }
    bool endDoc() override {
        const bool ok = to_.endDoc();
        seen.push_back(QDir(QString::fromStdString(folder_))
                           .entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden)
                           .join(QLatin1Char('|'))
                           .toStdString());
        return ok;
    }
    void beginJob() override { to_.beginJob(); }
    void endJob() override { to_.endJob(); }
    std::vector<std::string> seen;  // the PDF files named so, at the end of each page

private:
    services::Printer& to_;
    std::string folder_;
};

TEST_F(ReportPrint, APrintIsWrittenWholeAndOnlyThenTakesItsName) {
    LookingPrinter looking(pdfPrinter, pdfFolder);
    services::Install through{services::Set{&messages, &looking, &clipboard, &screen, &program, &clock, programFolder}};
    start();
    Reports& reports = forms::form<Reports>();
    const std::vector<std::string> report = longReport(400, -1);
    const std::size_t pages = reports::printedPages(report).size();
    ASSERT_GT(pages, 3u);
    backend.input([&] {
        reports.setVisible(true);
        reports.ShowLines({{}, report});
        reports.Reporter.setVisible(true);
    });
    testing::settle();
    clickBar(reports.printReport);
    EXPECT_EQ(reports.ErrCode(), 0);
    // While the pages are written no file bears a PDF's name.
    ASSERT_EQ(looking.seen.size(), pages);
    for (const std::string& seen : looking.seen) EXPECT_EQ(seen, "") << "a part of the print under its name";
    // Then the whole print under its name, and nothing beside it.
    const QStringList all =
        QDir(QString::fromStdString(pdfFolder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(all.size(), 1) << all.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QDir(QString::fromStdString(pdfFolder)).filePath(all[0]), pdfPrinter.lastPdf());
    const std::vector<Sheet> sheets = testing::pdfPages(pdfPrinter.lastPdf().toStdString());
    EXPECT_EQ(sheets.size(), pages) << "the file reads whole";
    EXPECT_TRUE(messages.texts().empty()) << "the report window says nothing of the file";
}

// Print System and any other text on the printer service: a short document
// is one sheet inside the printable area; a long one goes on over further
// sheets with every line once.
TEST_F(ReportPrint, ADocumentTooLongForOneSheetGoesOnOverMoreSheets) {
    for (const QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::A4}) {
        pdfPrinter.setPdfPaper(QPageSize(id));
        pdfPrinter.setFontName("MS Gothic");
        pdfPrinter.setFontSize(12);
        for (int i = 0; i < 200; ++i) {
            char line[80];
            std::snprintf(line, sizeof line, "Line%03d%60s", i, "end");
            ASSERT_TRUE(pdfPrinter.printLine(line));
        }
        ASSERT_TRUE(pdfPrinter.endDoc());
        const std::vector<Sheet> sheets = testing::pdfPages(pdfPrinter.lastPdf().toStdString());
        ASSERT_GE(sheets.size(), 3u) << "200 lines of 12 points go on over sheets";
        int next = 0;
        for (const Sheet& sheet : sheets)
            for (const Word& w : sheet.words) {
                EXPECT_LE(w.yMax, sheet.height - 36 + 0.5) << w.text;
                EXPECT_LE(w.xMax, sheet.width - 36 + 0.5) << w.text;
                if (w.text.rfind("Line", 0) == 0) {
                    char expected[16];
                    std::snprintf(expected, sizeof expected, "Line%03d", next++);
                    EXPECT_EQ(w.text, expected);
                }
            }
        EXPECT_EQ(next, 200);
    }
}

}  // namespace
}  // namespace brevan
