/*
 * Paints prepared pages in order onto an already begun painter, starting a new device page before
 * every page but the first, while a progress dialog can stop the run.
 */
#include "reportwidgets/PageOutput.h"

#include "report/ReportRenderer.h"

#include <QElapsedTimer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProgressDialog>

bool PageOutput::paint(QPagedPaintDevice &device, QPainter &painter, const QList<PreparedPage> &pages,
                       const QString &progressText)
{
    // logicalDpiX is dots per inch, and an inch is 25.4 mm: 1200 dpi gives about 47.2 dots per mm.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    QProgressDialog progress(progressText, QStringLiteral("Cancelar"), 0, int(pages.size()));
    progress.setObjectName(QStringLiteral("reportProgress"));
    progress.setWindowTitle(QStringLiteral("Imprimiendo"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(1000);
    // The dialog is told a few times a second: every call lets events through.
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Cancel is seen only on these updates: on the first page, then at most every 50 ms.
        if (i == 0 || sinceUpdate.elapsed() >= 50) {
            progress.setValue(int(i));
            sinceUpdate.restart();
            if (progress.wasCanceled())
                return false;
        }
        if (i > 0)
            device.newPage();
        ReportRenderer::paintPage(painter, pages.at(i), dotsPerMm);
    }
    progress.setValue(int(pages.size()));
    return true;
}
