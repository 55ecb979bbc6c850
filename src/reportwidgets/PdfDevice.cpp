#include "reportwidgets/PdfDevice.h"

#include "reportwidgets/PageOutput.h"
#include "report/ReportError.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

bool PdfDevice::write(const QList<PreparedPage> &pages, const QString &fileName, const QString &title)
{
    if (pages.isEmpty())
        return true;
    bool finished = false;
    {
        QPdfWriter writer(fileName);
        writer.setCreator(QStringLiteral("Vestamar"));
        writer.setTitle(title);
        const QPageSize size(pages.first().size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("No se pudo escribir el archivo PDF \"%1\".").arg(fileName));
        finished = PageOutput::paint(writer, painter, pages, QStringLiteral("Generando el archivo PDF..."));
        painter.end();
    }
    if (!finished)
        QFile::remove(fileName);
    return finished;
}
