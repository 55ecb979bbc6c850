#include "reportwidgets/PrinterDevice.h"

#include "reportwidgets/PageOutput.h"
#include "reportwidgets/ReportDialogs.h"
#include "report/ReportError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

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
    printer.setPageLayout(QPageLayout(paper, wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    printer.setFullPage(true);
    printer.setFromTo(1, int(pages.size()));
    if (!ReportDialogs::askPrinter(printer))
        return false;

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
