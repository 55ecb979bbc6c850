#include "reportwidgets/PrinterDevice.h"

#include "reportwidgets/PageOutput.h"
#include "reportwidgets/ReportDialogs.h"
#include "report/ReportError.h"

#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// A driver that cannot take a size keeps a paper of its own instead.
bool holdsPaper(const QPrinter &printer, const QPageLayout &wanted)
{
    const QSizeF held = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QSizeF expected = wanted.fullRect(QPageLayout::Millimeter).size();
    return qAbs(held.width() - expected.width()) < 0.5 && qAbs(held.height() - expected.height()) < 0.5;
}

QString millimetres(double value)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(value, 'g', 6);
}

} // namespace

bool PrinterDevice::print(const QList<PreparedPage> &pages, const QString &documentName)
{
    if (pages.isEmpty())
        return true;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    // Drivers expect the paper standing upright; a wide page is printed
    // turned on upright paper.
    const QSizeF size = pages.first().size;
    const bool wide = size.width() > size.height();
    const QPageSize paper(wide ? size.transposed() : size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(paper, wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    printer.setPageLayout(layout);
    printer.setFullPage(true);
    printer.setFromTo(1, int(pages.size()));
    if (!ReportDialogs::askPrinter(printer))
        return false;
    // The print dialog puts the chosen queue's own paper (often Letter) in
    // place of the report's: a form printed on it would land elsewhere.
    printer.setPageLayout(layout);
    printer.setFullPage(true);
    if (!holdsPaper(printer, layout))
        throw ReportError(QStringLiteral("La impresora \"%1\" no admite el papel de %2 × %3 mm que necesita este "
                                         "documento. Elija otra impresora o defina en ella ese tamaño de papel.")
                              .arg(printer.printerName(), millimetres(size.width()), millimetres(size.height())));

    QList<PreparedPage> chosen = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        const int from = qBound(1, printer.fromPage(), int(pages.size()));
        const int to = qBound(from, printer.toPage(), int(pages.size()));
        chosen = pages.mid(from - 1, to - from + 1);
    }

    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("No se pudo iniciar la impresión en \"%1\".").arg(printer.printerName()));
    const bool finished = PageOutput::paint(printer, painter, chosen, QStringLiteral("Imprimiendo..."));
    if (!finished)
        printer.abort();
    painter.end();
    return finished;
}
