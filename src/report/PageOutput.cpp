/*
 * Paints prepared pages onto a paged device one after another with the given painter. A
 * cancellable progress dialog runs alongside, and the method returns whether every page was
 * painted.
 */
#include "report/PageOutput.h"

#include "report/ReportRenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QProgressDialog>

bool PageOutput::paint(QPagedPaintDevice &device, QPainter &painter, const QList<PreparedPage> &pages,
                       const QString &progressText)
{
    // Millimetres are turned into dots from the device's horizontal dpi: 300 dpi gives about 11.81
    // dots per millimetre.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    QProgressDialog progress(progressText, QStringLiteral("Cancelar"), 0, int(pages.size()));
    progress.setObjectName(QStringLiteral("reportProgress"));
    progress.setWindowTitle(QStringLiteral("Imprimiendo"));
    progress.setWindowModality(Qt::ApplicationModal);
    // The dialog appears only when painting lasts longer than a second.
    progress.setMinimumDuration(1000);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        progress.setValue(int(i));
        // On cancel it returns false, and the pages already painted stay on the device.
        if (progress.wasCanceled())
            return false;
        // A new page is started only between pages, so the device's first page is not left blank.
        if (i > 0)
            device.newPage();
        ReportRenderer::paintPage(painter, pages.at(i), dotsPerMm);
    }
    progress.setValue(int(pages.size()));
    return true;
}
