#include "platform/qt/qt_services.h"

#include <QThread>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include "platform/qt/convert.h"

namespace brevan::qt {

// ---- message boxes ------------------------------------------------------------

QString QtMessageBoxes::displayText(std::string_view text) { return linesToQt(text); }

services::Answer QtMessageBoxes::show(std::string_view text, services::Buttons buttons, std::string_view title) {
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
}

bool QtPrinter::begin() {
    if (painter_ && painter_->isActive()) return true;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty()) info = QPrinterInfo::availablePrinters().first();
    if (info.isNull() || !pdfFolder_.isEmpty()) {
        QString folder = pdfFolder_.isEmpty() ? QDir::homePath() : pdfFolder_;
        QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
        // one file per document: a report ends a document per page
        QString name = QStringLiteral("Brevan print %1.pdf").arg(stamp);
        for (int n = 2; QFile::exists(QDir(folder).filePath(name)); ++n)
            name = QStringLiteral("Brevan print %1 (%2).pdf").arg(stamp).arg(n);
        lastPdf_ = QDir(folder).filePath(name);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(lastPdf_);
    } else {
        printer_->setPrinterName(info.printerName());
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        return false;
    }
    y_ = 0;
    return true;
}

bool QtPrinter::printLine(std::string_view text) {
    if (!begin()) return false;
    forms::Font f;
    f.name = fontName_;
    f.size = fontSize_;
    QFont font(toQtFont(f), painter_->device());
    painter_->setFont(font);
    QFontMetricsF m(font, painter_->device());
    double pageHeight = printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
    if (y_ + m.height() > pageHeight && y_ > 0) {
        printer_->newPage();
        y_ = 0;
    }
    painter_->drawText(QPointF(0, y_ + m.ascent()), toQt(text));
    y_ += m.lineSpacing();
    return true;
}

bool QtPrinter::endDoc() {
    if (!painter_) return true;
    bool ok = painter_->end();
    painter_.reset();
    printer_.reset();
    return ok;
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

void finishEventLoop() {
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void QtProgram::end() {
    finishEventLoop();
    throw services::EndProgram{};
}

}  // namespace brevan::qt
