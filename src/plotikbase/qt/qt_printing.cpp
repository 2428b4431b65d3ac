// The system's printers through Qt's print support, and the print and
// page-setup dialogs on a QPrinter set up from the device mode.
#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstring>

#include "plotik/dialogs.h"
#include "plotik_qt.h"

namespace plotik::qt {

namespace {

std::u16string U16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}
QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// Device-mode paper sizes and Qt's page sizes.
struct Paper {
    int16_t dm;
    QPageSize::PageSizeId qt;
};
constexpr Paper kPapers[] = {{1, QPageSize::Letter}, {3, QPageSize::Tabloid},   {4, QPageSize::Ledger},
                             {5, QPageSize::Legal},  {7, QPageSize::Executive}, {8, QPageSize::A3},
                             {9, QPageSize::A4},     {11, QPageSize::A5},       {12, QPageSize::B4},
                             {13, QPageSize::B5},    {20, QPageSize::Comm10E},  {27, QPageSize::DLE}};

int16_t PaperOf(QPageSize::PageSizeId id) {
    for (const Paper& p : kPapers)
        if (p.qt == id) return p.dm;
    return 256;  // a size of the user's own
}
QPageSize::PageSizeId PageSizeOf(int16_t dm) {
    for (const Paper& p : kPapers)
        if (p.dm == dm) return p.qt;
    return QPageSize::A4;
}

// Device-mode paper sources and Qt's: the first eleven in the same order, then the cassette.
int16_t SourceOf(QPrinter::PaperSource source) {
    if (source <= QPrinter::LargeCapacity) return int16_t(source + 1);
    return source == QPrinter::Cassette ? 14 : 7;  // else: automatic
}
QPrinter::PaperSource PaperSourceOf(int16_t dm) {
    if (dm >= 1 && dm <= 11) return QPrinter::PaperSource(dm - 1);
    return dm == 14 ? QPrinter::Cassette : QPrinter::Auto;
}

// The public part of a printer's device mode, from what Qt knows of it.
win::DEVMODEW DevModeOf(const QPrinterInfo& info) {
    win::DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    std::u16string name = U16(info.printerName().left(31));
    std::copy(name.begin(), name.end(), dm.dmDeviceName);
    dm.dmFields = win::DM_ORIENTATION | win::DM_PAPERSIZE | win::DM_COPIES | win::DM_COLOR | win::DM_COLLATE |
                  win::DM_DEFAULTSOURCE | win::DM_PRINTQUALITY;
    dm.dmDefaultSource = 7;  // automatic
    const QList<int> resolutions = info.supportedResolutions();
    dm.dmPrintQuality = resolutions.isEmpty() ? int16_t(-4) : int16_t(std::min(32767, resolutions.back()));
    dm.dmOrientation = 1;
    dm.dmPaperSize = PaperOf(info.defaultPageSize().id());
    dm.dmCopies = 1;
    dm.dmColor = info.defaultColorMode() == QPrinter::Color ? 2 : 1;
    dm.dmCollate = 1;
    if (info.supportedDuplexModes().size() > 1) {
        dm.dmFields |= win::DM_DUPLEX;
        dm.dmDuplex = static_cast<int16_t>(info.defaultDuplexMode() == QPrinter::DuplexLongSide    ? 2
                                           : info.defaultDuplexMode() == QPrinter::DuplexShortSide ? 3
                                                                                                   : 1);
    }
    return dm;
}

// The device mode's settings on a QPrinter, and back.
void Apply(const win::DEVMODEW& dm, QPrinter& printer) {
    if (dm.dmFields & win::DM_ORIENTATION)
        printer.setPageOrientation(dm.dmOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (dm.dmFields & win::DM_PAPERSIZE) printer.setPageSize(QPageSize(PageSizeOf(dm.dmPaperSize)));
    if (dm.dmFields & win::DM_COPIES) printer.setCopyCount(std::max<int>(1, dm.dmCopies));
    if (dm.dmFields & win::DM_COLOR) printer.setColorMode(dm.dmColor == 1 ? QPrinter::GrayScale : QPrinter::Color);
    if (dm.dmFields & win::DM_DUPLEX)
        printer.setDuplex(dm.dmDuplex == 2   ? QPrinter::DuplexLongSide
                          : dm.dmDuplex == 3 ? QPrinter::DuplexShortSide
                                             : QPrinter::DuplexNone);
    if (dm.dmFields & win::DM_COLLATE) printer.setCollateCopies(dm.dmCollate == 1);
    if (dm.dmFields & win::DM_DEFAULTSOURCE) printer.setPaperSource(PaperSourceOf(dm.dmDefaultSource));
    if ((dm.dmFields & win::DM_PRINTQUALITY) && dm.dmPrintQuality > 0)
        printer.setResolution(dm.dmPrintQuality);  // dots per inch
}

// What the user chose comes back whatever device mode the printer gave: every
// printer of Qt's has an orientation, a paper size, copies and collation, also
// the PDF file that Qt prints to when there is no printer (and no device mode).
void Read(const QPrinter& printer, win::DEVMODEW& dm) {
    dm.dmFields |= win::DM_ORIENTATION | win::DM_PAPERSIZE | win::DM_COPIES | win::DM_COLLATE;
    dm.dmOrientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    dm.dmPaperSize = PaperOf(printer.pageLayout().pageSize().id());
    dm.dmCopies = int16_t(std::min(32767, printer.copyCount()));
    dm.dmCollate = printer.collateCopies() ? 1 : 0;
    if (dm.dmFields & win::DM_COLOR) dm.dmColor = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
    if (dm.dmFields & win::DM_DUPLEX)
        dm.dmDuplex = static_cast<int16_t>(printer.duplex() == QPrinter::DuplexLongSide    ? 2
                                           : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                                                           : 1);
    if (dm.dmFields & win::DM_DEFAULTSOURCE) dm.dmDefaultSource = SourceOf(printer.paperSource());
    if ((dm.dmFields & win::DM_PRINTQUALITY) && dm.dmPrintQuality > 0)
        dm.dmPrintQuality = int16_t(std::min(32767, printer.resolution()));
}

}  // namespace

std::vector<win::Printer> QtBackend::Printers() {
    std::vector<win::Printer> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        win::Printer p;
        p.name = U16(info.printerName());
        p.driver = U16(info.makeAndModel());
        p.port = U16(info.location());
        QByteArray kept = printerSettings_.value(info.printerName());
        if (kept.size() >= int(sizeof(win::DEVMODEW))) {
            p.devMode.assign(kept.begin(), kept.end());
        } else {
            win::DEVMODEW dm = DevModeOf(info);
            p.devMode.resize(sizeof dm);
            std::memcpy(p.devMode.data(), &dm, sizeof dm);
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::u16string QtBackend::DefaultPrinter() { return U16(QPrinterInfo::defaultPrinterName()); }

// Qt cannot change the system's default printer.
bool QtBackend::SetDefaultPrinter(const std::u16string&) { return false; }

void QtBackend::PrinterSettingsChanged(const win::Printer& printer) {
    printerSettings_.insert(Q(printer.name), QByteArray(reinterpret_cast<const char*>(printer.devMode.data()),
                                                        qsizetype(printer.devMode.size())));
}

namespace {

// The Help button the flags ask for, in the dialog's own row of buttons (Qt's
// dialogs have none): it sends the owner the help message and leaves the dialog open.
void AddHelpButton(QDialog& dialog, win::PrintDialogSession& session) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (!buttons) return;
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName("plotikHelpButton");
    QObject::connect(help, &QPushButton::clicked, &dialog, [&session] { session.PressHelp(); });
}

QAbstractPrintDialog::PrintRange RangeOf(win::PrintDialogSession::Range range) {
    switch (range) {
        case win::PrintDialogSession::Range::Selection:
            return QAbstractPrintDialog::Selection;
        case win::PrintDialogSession::Range::Pages:
            return QAbstractPrintDialog::PageRange;
        case win::PrintDialogSession::Range::CurrentPage:
            return QAbstractPrintDialog::CurrentPage;
        default:
            return QAbstractPrintDialog::AllPages;
    }
}

win::PrintDialogSession::Range RangeOf(QAbstractPrintDialog::PrintRange range) {
    switch (range) {
        case QAbstractPrintDialog::Selection:
            return win::PrintDialogSession::Range::Selection;
        case QAbstractPrintDialog::PageRange:
            return win::PrintDialogSession::Range::Pages;
        case QAbstractPrintDialog::CurrentPage:
            return win::PrintDialogSession::Range::CurrentPage;
        default:
            return win::PrintDialogSession::Range::All;
    }
}

}  // namespace

bool QtBackend::PrintDialog(win::PrintDialogSession& session) {
    QPrinter printer(QPrinter::HighResolution);
    const bool named = !session.Shown().name.empty();
    if (named)
        printer.setPrinterName(Q(session.Shown().name));
    else
        printer.setOutputFormat(QPrinter::PdfFormat);  // no printer: print to a file
    const win::DEVMODEW& settings = session.Settings();
    Apply(settings, printer);
    // A paper size or source Qt has no name for is shown as the nearest it has;
    // left as shown, it comes back as the number it came as.
    const win::DEVMODEW shown = settings;
    const QPageSize shownSize = printer.pageLayout().pageSize();
    const QPrinter::PaperSource shownSource = printer.paperSource();
    const uint32_t flags = session.Flags();
    bool ok;
    if (session.kind() == win::PrintDialogSession::Kind::PageSetup) {
        // Margins in the record's unit: thousandths of an inch or hundredths of a millimetre.
        const bool inches = flags & win::PSD_INTHOUSANDTHSOFINCHES;
        const QPageLayout::Unit unit = inches ? QPageLayout::Inch : QPageLayout::Millimeter;
        const double scale = inches ? 1000.0 : 100.0;
        printer.setPageMargins(QMarginsF(session.margin[0] / scale, session.margin[1] / scale,
                                         session.margin[2] / scale, session.margin[3] / scale),
                               unit);
        QPageSetupDialog dialog(&printer, Widget(win::GetActiveWindow()));
        Handle(&dialog);
        if (flags & win::PSD_SHOWHELP) AddHelpButton(dialog, session);
        ok = dialog.exec() == QDialog::Accepted;
        if (ok) {
            QMarginsF m = printer.pageLayout().margins(unit);
            session.margin[0] = int32_t(std::lround(m.left() * scale)),
            session.margin[1] = int32_t(std::lround(m.top() * scale));
            session.margin[2] = int32_t(std::lround(m.right() * scale)),
            session.margin[3] = int32_t(std::lround(m.bottom() * scale));
        }
    } else {
        // Without a device mode that holds them, the record's copies and collation start the dialog.
        if (!(settings.dmFields & win::DM_COPIES)) printer.setCopyCount(std::max(1, int(session.copies)));
        if (!(settings.dmFields & win::DM_COLLATE)) printer.setCollateCopies(session.collate);
        printer.setFromTo(int(session.fromPage), int(session.toPage));
        QPrintDialog dialog(&printer, Widget(win::GetActiveWindow()));
        Handle(&dialog);
        dialog.setMinMax(int(session.minPage), int(std::max(session.maxPage, session.minPage)));
        dialog.setOption(QAbstractPrintDialog::PrintSelection, !(flags & win::PD_NOSELECTION));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, !(flags & win::PD_NOPAGENUMS));
        dialog.setOption(QAbstractPrintDialog::PrintToFile,
                         !(flags & (win::PD_DISABLEPRINTTOFILE | win::PD_HIDEPRINTTOFILE)));
        // The extended dialog offers the current page unless told not to; the
        // classic one only when the record starts on it.
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage,
                         session.kind() == win::PrintDialogSession::Kind::PrintEx ? !(flags & win::PD_NOCURRENTPAGE)
                                                                                  : bool(flags & win::PD_CURRENTPAGE));
        dialog.setPrintRange(RangeOf(session.range));
        // The classic dialog's help reaches the client through its owner window; the
        // extended dialog has no such road, so no button.
        if (session.kind() == win::PrintDialogSession::Kind::Print && (flags & win::PD_SHOWHELP))
            AddHelpButton(dialog, session);
        ok = dialog.exec() == QDialog::Accepted;
        if (ok) {
            session.range = RangeOf(dialog.printRange());
            // "Print all" leaves the page boxes as they were; Qt clears its range.
            if (session.range != win::PrintDialogSession::Range::All) {
                session.fromPage = uint32_t(std::max(0, printer.fromPage()));
                session.toPage = uint32_t(std::max(0, printer.toPage()));
            }
            session.copies = uint32_t(std::max(1, printer.copyCount()));
            // Collation travels in the device mode when the record asks for that.
            session.collate = !(flags & win::PD_USEDEVMODECOPIESANDCOLLATE) && printer.collateCopies();
            session.printToFile = !printer.outputFileName().isEmpty();
        }
    }
    if (!ok) {
        win::SetCommDlgExtendedError(0);
        return false;
    }
    if (named && U16(printer.printerName()) != session.Shown().name) session.ChoosePrinter(U16(printer.printerName()));
    win::DEVMODEW& chosen = session.Settings();
    Read(printer, chosen);
    if ((shown.dmFields & win::DM_PAPERSIZE) && printer.pageLayout().pageSize().isEquivalentTo(shownSize))
        chosen.dmPaperSize = shown.dmPaperSize;
    if ((shown.dmFields & win::DM_DEFAULTSOURCE) && (chosen.dmFields & win::DM_DEFAULTSOURCE) &&
        printer.paperSource() == shownSource)
        chosen.dmDefaultSource = shown.dmDefaultSource;
    session.Ok();
    return true;
}

}  // namespace plotik::qt
