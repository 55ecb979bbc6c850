/*
 * Writes prepared pages into a PDF through a QSaveFile, painting them with the shared page output
 * and committing the file only when every page was painted.
 */
#include "reportwidgets/PdfDevice.h"

#include "reportwidgets/PageOutput.h"
#include "report/ReportError.h"

#include <QSaveFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

bool PdfDevice::write(const QList<PreparedPage> &pages, const QString &fileName, const QString &title)
{
    // No pages writes nothing and counts as done, leaving any existing file alone.
    if (pages.isEmpty())
        return true;
    const QString cannotWrite = QStringLiteral("No se pudo escribir el archivo PDF \"%1\".").arg(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(cannotWrite);
    bool finished = false;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Vestamar"));
        writer.setTitle(title);
        // Every page takes the first page's size.
        const QPageSize size(pages.first().size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(cannotWrite);
        finished = PageOutput::paint(writer, painter, pages, QStringLiteral("Generando el archivo PDF..."));
        painter.end();
    }
    if (!finished) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw ReportError(cannotWrite);
    return true;
}
