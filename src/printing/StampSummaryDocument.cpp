/*
 * Turns a bill's stamp load list into a one-page summary. text gives the plain lines the clerk
 * confirms, and html builds the page: a header, one table row per run, then the cash line and the
 * total. paint lays that HTML out with QTextDocument onto any paged device, and writePdf sets up
 * an A4 PDF writer and paints onto it.
 */
#include "printing/StampSummaryDocument.h"

#include "dataset/SpanishLocale.h"
#include "report/ReportError.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

StampSummaryDocument::StampSummaryDocument(const QString &billCode, const QString &client, const StampLoadList &list)
    : m_billCode(billCode), m_client(client), m_list(list)
{
}

QString StampSummaryDocument::text() const
{
    QStringList lines;
    // The sentence line is always present and the cash line only when there is one, so the text
    // has two or three lines.
    lines << m_list.sentence + QLatin1Char('.');
    if (!m_list.cashSentence.isEmpty())
        lines << m_list.cashSentence + QLatin1Char('.');
    lines << QStringLiteral("Timbre total: %1 €.").arg(m_list.totalDuty.toString(2));
    return lines.join(u'\n');
}

QString StampSummaryDocument::html() const
{
    QString rows;
    int order = 0;
    for (const StampLoadList::Run &run : m_list.runs) {
        // Runs are numbered from 1 in list order. A run whose stamp was not computed shows "no
        // calculado" instead of an amount.
        rows += QStringLiteral("<tr><td align=\"right\">%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td></tr>")
                    .arg(++order)
                    .arg(run.count)
                    .arg(run.computed ? run.stamp.toString(2) + QStringLiteral(" €") : QStringLiteral("no calculado"));
    }
    QString cash;
    if (!m_list.cashSentence.isEmpty())
        cash = QStringLiteral("<p>%1.</p>").arg(m_list.cashSentence.toHtmlEscaped());
    // Bill, client and sentence are HTML-escaped. The rows and the amounts are built here and go
    // in as they are.
    return QStringLiteral("<h2>Efectos timbrados de la letra %1</h2>"
                          "<p>Cliente: %2<br>Fecha: %3</p>"
                          "<p>%4.</p>"
                          "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
                          "<tr><th>Orden</th><th>Efectos</th><th>Timbre de cada efecto</th></tr>%5</table>"
                          "%6<p><b>Timbre total: %7 €</b></p>")
        .arg(m_billCode.toHtmlEscaped(), m_client.toHtmlEscaped(),
             QDate::currentDate().toString(SpanishDateFormat), m_list.sentence.toHtmlEscaped(), rows, cash,
             m_list.totalDuty.toString(2));
}

void StampSummaryDocument::paint(QPagedPaintDevice &device) const
{
    QTextDocument document;
    document.setHtml(html());
    document.print(&device);
}

void StampSummaryDocument::writePdf(const QString &fileName) const
{
    QPdfWriter writer(fileName);
    // A4 portrait with 20 mm margins on every side. A false return from setPageLayout stops the
    // write before anything is painted.
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                          QPageLayout::Millimeter)))
        throw ReportError(QStringLiteral("No se pudo preparar la página del resumen."));
    writer.setTitle(QStringLiteral("Efectos timbrados de la letra %1").arg(m_billCode));
    paint(writer);
    // paint reports no failure, so a missing file after painting is the only sign that nothing was
    // written.
    if (!QFileInfo::exists(fileName))
        throw ReportError(QStringLiteral("No se pudo escribir el archivo %1.").arg(QDir::toNativeSeparators(fileName)));
}
