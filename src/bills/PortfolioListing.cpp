/*
 * Renders the portfolio listing as HTML and lays it out on A4 pages, either on any paged device or
 * into a PDF file. html walks the rows in the order given and opens a month heading whenever the
 * due month differs from the previous row's, so the rows are expected sorted by due date; a month
 * that reappears later gets a second heading. Two running sets of per-currency totals are kept:
 * one for the month, emptied at each new month, and one for the grand total. paint lets a
 * QTextDocument split that HTML into pages of the body size and draws each slice with a footer;
 * writePdf runs paint on a QPdfWriter over a QSaveFile.
 */
#include "bills/PortfolioListing.h"

#include "dataset/DatabaseError.h"
#include "dataset/SpanishLocale.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

// Per currency, in code order.
using Totals = QMap<QString, PortfolioModel::CurrencyTotal>;

// The first row of a currency creates its entry; after that, each row adds one to the count and
// its amount to the sum, and the symbol is taken from the latest row.
void add(Totals &totals, const PortfolioModel::Row &row)
{
    PortfolioModel::CurrencyTotal &total = totals[row.currency];
    total.currency = row.currency;
    total.symbol = row.symbol;
    ++total.count;
    total.sum = total.sum + row.amount;
}

// One subtotal row per currency, in currency code order; an empty map gives no rows.
QString totalRows(const QString &caption, const Totals &totals)
{
    QString html;
    for (const PortfolioModel::CurrencyTotal &total : totals) {
        // One cell, so that the caption reads with its sum wherever the text
        // is copied to; it ends under the amounts.
        html += QStringLiteral("<tr><td colspan=\"6\" align=\"right\"><b>%1 (%2): %3</b></td><td colspan=\"2\"></td></tr>")
                    .arg(caption.toHtmlEscaped(),
                         total.count == 1 ? QStringLiteral("1 efecto") : QStringLiteral("%1 efectos").arg(total.count),
                         PortfolioModel::amountText(total.sum, total.symbol).toHtmlEscaped());
    }
    return html;
}

// The month name as it stands alone, with its first letter raised to upper case, followed by " de
// " and the year.
QString monthName(const QDate &date)
{
    const QString name = spanishLocale().standaloneMonthName(date.month());
    return name.left(1).toUpper() + name.mid(1) + QStringLiteral(" de ") + QString::number(date.year());
}

// Margin on every side of the page, in millimetres.
constexpr double MarginMm = 15;

} // namespace

PortfolioListing::PortfolioListing(const QString &company, const QString &filterText,
                                   const QList<PortfolioModel::Row> &rows, const QDate &madeOn)
    : m_company(company), m_filterText(filterText), m_rows(rows), m_madeOn(madeOn)
{
}

QString PortfolioListing::html() const
{
    QString body;
    Totals grand;
    Totals month;
    QDate shownMonth;
    // Writes the finished month's subtotals and then empties them; before the first heading
    // shownMonth is invalid, so nothing is written then.
    const auto closeMonth = [&] {
        if (shownMonth.isValid())
            body += totalRows(QStringLiteral("Total ") + monthName(shownMonth), month);
        month.clear();
    };
    for (const PortfolioModel::Row &row : m_rows) {
        // The first day of the due month is the grouping key, compared with the month being shown.
        const QDate first(row.dueDate.year(), row.dueDate.month(), 1);
        if (first != shownMonth) {
            closeMonth();
            shownMonth = first;
            body += QStringLiteral("<tr><td colspan=\"8\" style=\"background:#e8e8e8\"><b>%1</b></td></tr>")
                        .arg(row.dueDate.isValid() ? monthName(first) : QStringLiteral("Sin fecha de vencimiento"));
        }
        body += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td><td>%4</td>"
                               "<td>%5</td><td align=\"right\">%6</td><td>%7</td><td>%8</td></tr>")
                    .arg(row.dueDate.toString(SpanishDateFormat), QString::number(row.key.bill),
                         QString::number(row.key.line), row.client.toHtmlEscaped(), row.company.toHtmlEscaped(),
                         PortfolioModel::amountText(row.amount, row.symbol).toHtmlEscaped(),
                         row.issueDate.toString(SpanishDateFormat),
                         row.printed.isValid() ? row.printed.date().toString(SpanishDateFormat) : QStringLiteral("No"));
        // Each row counts both in its month's subtotal and in the grand total.
        add(month, row);
        add(grand, row);
    }
    // The last month is closed after the loop, so its subtotals come before the grand totals.
    closeMonth();
    body += totalRows(QStringLiteral("Total general"), grand);
    // Company and filter text are escaped here; body is already HTML and goes in as it is.
    return QStringLiteral("<h3>Cartera de efectos</h3>"
                          "<p>%1<br>%2<br>Fecha: %3</p>"
                          "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\" style=\"font-size:8pt\">"
                          "<thead><tr><th align=\"left\">Vencimiento</th><th align=\"right\">Nº letra</th>"
                          "<th align=\"right\">Línea</th><th align=\"left\">Cliente</th><th align=\"left\">Empresa</th>"
                          "<th align=\"right\">Importe</th><th align=\"left\">Libramiento</th><th align=\"left\">Impreso</th>"
                          "</tr></thead>%4</table>")
        .arg(m_company.toHtmlEscaped(), m_filterText.toHtmlEscaped(), m_madeOn.toString(SpanishDateFormat), body);
}

// QTextDocument lays the pages out; each is drawn in its turn with its
// number at the foot, which the document alone cannot give as "de N".
void PortfolioListing::paint(QPagedPaintDevice &device) const
{
    // The device gets no margins of its own: margins and footer are worked out below in device
    // units and drawn by hand.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // At 1200 dpi, for instance, one millimetre is 47.24 dots, so the 15 mm margin is about 709
    // dots.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    const QSizeF page(210 * dotsPerMm, 297 * dotsPerMm);
    const double margin = MarginMm * dotsPerMm;
    const double footer = 8 * dotsPerMm;
    const QSizeF body(page.width() - 2 * margin, page.height() - 2 * margin - footer);

    QTextDocument document;
    // Laying out against the device's resolution keeps the page breaks the same as what is drawn
    // on it.
    document.documentLayout()->setPaintDevice(&device);
    document.setHtml(html());
    // With the page size set to the body, the document breaks into pages of exactly that size,
    // which is what pageCount counts.
    document.setPageSize(body);
    const int pageCount = document.pageCount();

    QPainter painter(&device);
    for (int number = 0; number < pageCount; ++number) {
        if (number > 0)
            device.newPage();
        painter.save();
        // Page n begins n body heights down the document; shifting the painter up by that much
        // puts its top at the margin, and the clip rectangle keeps neighbouring pages out.
        painter.translate(margin, margin - number * body.height());
        document.drawContents(&painter, QRectF(QPointF(0, number * body.height()), body));
        painter.restore();
        // Drawn after restore, so it is in page coordinates, in the strip between the body and the
        // bottom margin.
        painter.drawText(QRectF(margin, page.height() - margin - footer, body.width(), footer),
                         Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Página %1 de %2").arg(number + 1).arg(pageCount));
    }
}

void PortfolioListing::writePdf(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw DatabaseError(QStringLiteral("No se pudo escribir el archivo \"%1\".").arg(QDir::toNativeSeparators(fileName)));
    {
        // The writer lives in its own scope so that it is destroyed before the file is committed.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Vestamar"));
        writer.setTitle(QStringLiteral("Cartera de efectos"));
        paint(writer);
    }
    // If commit fails, any earlier file with that name is left as it was.
    if (!file.commit())
        throw DatabaseError(QStringLiteral("No se pudo escribir el archivo \"%1\".").arg(QDir::toNativeSeparators(fileName)));
}
