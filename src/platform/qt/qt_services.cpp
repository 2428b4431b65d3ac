#include "platform/qt/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/backend.h"
#include "platform/qt/convert.h"
#include "platform/files/file_names.h"

namespace brevan::qt {

// ---- message boxes ------------------------------------------------------------

QString QtMessageBoxes::displayText(std::string_view text) {
    // a message naming a file of any name, or a letter refused
    if (!files::holdsCarried(text)) return linesToQt(text);
    QString s = pathToQt(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

services::Answer QtMessageBoxes::show(std::string_view text, services::Buttons buttons, std::string_view title) {
    makeShownWindowsReal();
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.empty() ? QStringLiteral("Brevan") : toQt(title));
    box.setText(displayText(text));
    box.setTextFormat(Qt::PlainText);
    if (buttons == services::Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setIcon(QMessageBox::Question);
        return box.exec() == QMessageBox::Yes ? services::Answer::Yes : services::Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return services::Answer::Ok;
}

// ---- printer ------------------------------------------------------------------

QtPrinter::QtPrinter(QString pdfFolder) : pdfFolder_(std::move(pdfFolder)) {}

QtPrinter::~QtPrinter() {
    if (painter_ && painter_->isActive()) painter_->end();
    dropPartFile();
}

namespace {

// A hidden file beside `final` that nothing else uses (".<name>.XXXXXX", the
// pattern of the program's other temporary files); empty when none could be
// made.
QString partFileBeside(const QString& final) {
    const QFileInfo info(final);
    QByteArray path =
        QFile::encodeName(info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    ::close(fd);
    return QFile::decodeName(path);
}

// The file's bytes on the disk before it takes its name.
bool flushed(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

void QtPrinter::dropPartFile() {
    if (partPdf_.isEmpty()) return;
    ::unlink(QFile::encodeName(partPdf_).constData());
    partPdf_.clear();
}

bool QtPrinter::begin() {
    if (painter_ && painter_->isActive()) return true;
    written_.clear();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty()) info = QPrinterInfo::availablePrinters().first();
    toFile_ = info.isNull() || !pdfFolder_.isEmpty();
    if (toFile_) {
        QString folder = pdfFolder_.isEmpty() ? QDir::homePath() : pdfFolder_;
        QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
        // one file per document, or per job
        QString name = QStringLiteral("Brevan print %1.pdf").arg(stamp);
        for (int n = 2; QFile::exists(QDir(folder).filePath(name)); ++n)
            name = QStringLiteral("Brevan print %1 (%2).pdf").arg(stamp).arg(n);
        lastPdf_ = QDir(folder).filePath(name);
        // Written beside its name and renamed when whole, so that no reader
        // ever finds a part of it under that name.
        partPdf_ = partFileBeside(lastPdf_);
        if (partPdf_.isEmpty()) {
            printer_.reset();
            return false;
        }
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(partPdf_);
        if (pdfPaper_.isValid()) printer_->setPageSize(pdfPaper_);
    } else {
        printer_->setPrinterName(info.printerName());
    }
    // Half an inch all round, or the printer's own margins where they are wider.
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF least = layout.minimumMargins();
    constexpr double kMargin = 36;
    printer_->setPageMargins(QMarginsF(std::max(kMargin, least.left()), std::max(kMargin, least.top()),
                                       std::max(kMargin, least.right()), std::max(kMargin, least.bottom())),
                             QPageLayout::Point);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        dropPartFile();
        return false;
    }
    sheetUsed_ = false;
    return true;
}

bool QtPrinter::printLine(std::string_view text) {
    if (!begin()) return false;
    lines_.push_back(Line{std::string(text), fontName_, fontSize_});
    return true;
}

// The document's lines on the paper: scaled so that the widest fits across,
// then, when they are too many for the sheet, the line spacing narrowed (not
// below the font's size) and the text scaled further (not below 8 points);
// a document still too long goes on over further sheets.
bool QtPrinter::layOut() {
    if (lines_.empty()) return true;
    if (sheetUsed_ && !printer_->newPage()) return false;
    sheetUsed_ = true;
    QPaintDevice* device = painter_->device();
    const QRectF area = printer_->pageLayout().paintRectPixels(printer_->resolution());
    const double pointPixels = printer_->resolution() / 72.0;
    struct Placed {
        QFont font;
        QString text;
        double ascent, spacing;
    };
    std::vector<Placed> placed;
    placed.reserve(lines_.size());
    double widest = 0, natural = 0, tallest = 0, leastStep = 0, smallest = 0;
    for (const Line& line : lines_) {
        forms::Font f;
        f.name = line.fontName;
        f.size = line.fontSize;
        QFont font(toQtFont(f), device);
        QFontMetricsF m(font, device);
        QString text = toQt(line.text);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
        widest = std::max(widest, m.horizontalAdvance(text.left(end)));
        natural += m.lineSpacing();
        tallest = std::max(tallest, m.lineSpacing());
        leastStep = std::max(leastStep, std::min(1.0, font.pointSizeF() * pointPixels / m.lineSpacing()));
        smallest = smallest == 0 ? font.pointSizeF() : std::min(smallest, font.pointSizeF());
        placed.push_back(Placed{font, text, m.ascent(), m.lineSpacing()});
    }
    // With the spacing narrowed to a share k of itself, the lines take k
    // times their spacing, and the first line's top and the last line's
    // foot stand out by up to (1 - k) of the tallest line.
    auto heightAt = [&](double k) { return k * natural + (1 - k) * tallest; };
    double scale = widest > area.width() ? area.width() / widest : 1.0;
    double step = 1.0;  // share of each line's natural spacing
    bool flows = false;
    if (natural * scale > area.height()) {
        step = natural > tallest ? (area.height() / scale - tallest) / (natural - tallest) : 1.0;
        if (step < leastStep) {
            step = leastStep;
            const double oneSheet = area.height() / heightAt(leastStep);
            if (oneSheet * smallest >= 8) {
                scale = oneSheet;
            } else {
                step = 1.0;
                flows = true;
            }
        }
    }
    painter_->save();
    painter_->scale(scale, scale);
    const double height = area.height() / scale;
    double y = placed.front().ascent * (1 - step);
    for (const Placed& p : placed) {
        const double lineStep = p.spacing * step;
        if (flows && y > 0 && y + lineStep > height) {
            if (!printer_->newPage()) {
                painter_->restore();
                return false;
            }
            y = 0;
        }
        painter_->setFont(p.font);
        painter_->drawText(QPointF(0, y + p.ascent * step), p.text);
        y += lineStep;
    }
    painter_->restore();
    return true;
}

bool QtPrinter::finish() {
    if (!painter_) return true;
    bool ok = painter_->end();
    painter_.reset();
    printer_.reset();
    if (partPdf_.isEmpty()) return ok;
    // The whole file takes its name; a file that could not be written whole
    // goes, and none is left under the name.
    ok = ok && flushed(partPdf_) &&
         std::rename(QFile::encodeName(partPdf_).constData(), QFile::encodeName(lastPdf_).constData()) == 0;
    if (ok) {
        partPdf_.clear();
        written_ = fromQt(lastPdf_);
    } else {
        dropPartFile();
    }
    return ok;
}

bool QtPrinter::endDoc() {
    if (!painter_) return true;
    const bool laidOut = layOut();
    lines_.clear();
    // the documents of a job go on in the same file
    if (job_ && toFile_) return laidOut;
    return finish() && laidOut;
}

void QtPrinter::endJob() {
    job_ = false;
    lines_.clear();
    (void)finish();
}

// ---- clipboard, screen, program ----------------------------------------------------

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }
void QtClipboard::setText(std::string_view text) { QGuiApplication::clipboard()->setText(toQt(text)); }
std::string QtClipboard::text() const { return fromQt(QGuiApplication::clipboard()->text()); }

int QtScreen::widthTwips() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? toTwips(s->geometry().width(), logicalDpi()) : 15360;
}
int QtScreen::heightTwips() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? toTwips(s->geometry().height(), logicalDpi()) : 11520;
}

void QtProgram::doEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void QtProgram::end() {
    finishEventLoop();
    throw services::EndProgram{};
}

}  // namespace brevan::qt
