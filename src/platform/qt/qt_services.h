#pragma once
// The services on Qt: QMessageBox, QPrinter, the system clipboard, the
// screen, and the event loop.
#include <QPageSize>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/services.h"

class QPainter;
class QPrinter;

namespace brevan::qt {

class QtMessageBoxes final : public services::MessageBoxes {
public:
    services::Answer show(std::string_view text, services::Buttons buttons, std::string_view title) override;
    // The text as the box shows it: "\r\n" and "\r" break the line.
    static QString displayText(std::string_view text);
};

// Prints on the system's default printer; with no printer installed each
// document goes to a PDF file in pdfFolder (the user's home folder unless
// given) named "Brevan print <date and time>.pdf", and the documents of one
// job go to one file. The file is written beside that name and takes it when
// it is whole.
//
// A document is laid out when it ends, to fit the paper inside its
// printable area (and a margin of half an inch): its lines are scaled just
// enough for the widest to fit across, and a document that fits one sheet
// with its line spacing narrowed (down to the font's size) and its text
// scaled (down to 8 points) prints on one sheet; a longer one goes on over
// further sheets.
class QtPrinter final : public services::Printer {
public:
    explicit QtPrinter(QString pdfFolder = {});
    ~QtPrinter() override;
    void setFontName(std::string_view name) override { fontName_ = name; }
    void setFontSize(double points) override { fontSize_ = points; }
    std::string fontName() const override { return fontName_; }
    double fontSize() const override { return fontSize_; }
    bool printLine(std::string_view text) override;
    bool endDoc() override;
    void beginJob() override { job_ = true; }
    void endJob() override;
    // The PDF file of the last document, when it went to one.
    QString lastPdf() const { return lastPdf_; }
    std::string writtenFile() const override { return written_; }
    // The paper of the PDF files (the printer's own paper when printing).
    void setPdfPaper(const QPageSize& paper) { pdfPaper_ = paper; }

private:
    struct Line {
        std::string text;
        std::string fontName;
        double fontSize;
    };
    bool begin();
    bool layOut();
    bool finish();
    // The file being written goes (a print that failed, or was never ended).
    void dropPartFile();
    std::string fontName_ = "MS Sans Serif";
    double fontSize_ = 8.25;
    QString pdfFolder_;
    QString lastPdf_;
    QString partPdf_;      // the file being written beside lastPdf_, until it is whole
    std::string written_;  // lastPdf_ once whole, in the program's text
    QPageSize pdfPaper_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::vector<Line> lines_;  // the document's lines, laid out when it ends
    bool job_ = false;         // documents go on in the same file
    bool toFile_ = false;
    bool sheetUsed_ = false;  // the current sheet holds a document already
};

class QtClipboard final : public services::Clipboard {
public:
    void clear() override;
    void setText(std::string_view text) override;
    std::string text() const override;
};

class QtScreen final : public services::Screen {
public:
    int widthTwips() const override;
    int heightTwips() const override;
};

class QtProgram final : public services::Program {
public:
    void doEvents() override;
    [[noreturn]] void end() override;
};

// All of them, installed while the object lives.
struct QtServices {
    QtMessageBoxes messages;
    QtPrinter printer;
    QtClipboard clipboard;
    QtScreen screen;
    QtProgram program;
    SystemClock clock;
    services::Install install{services::Set{&messages, &printer, &clipboard, &screen, &program, &clock, {}}};
};

}  // namespace brevan::qt
