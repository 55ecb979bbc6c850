/*
 * Turns portfolio rows into the bytes of the CSV file and writes them to disk. text builds a
 * header line and one line per row, quoting only the text fields that need it and giving dates and
 * amounts their Spanish form; write hands that text to a QSaveFile, so a failed write leaves any
 * earlier file with that name untouched.
 */
#include "bills/PortfolioCsv.h"

#include "dataset/DatabaseError.h"
#include "dataset/SpanishLocale.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

namespace {

// A field holding a semicolon, a quote or a line break is wrapped in quotes with each inner quote
// doubled: a"b;c becomes "a""b;c".
QString field(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// Takes the two-decimal text and drops the Spanish group separator, so a grouped 1.234,50 is
// written 1234,50.
QString plainAmount(Money amount)
{
    return amount.toString(2).remove(spanishLocale().groupSeparator());
}

} // namespace

QByteArray PortfolioCsv::text(const QList<PortfolioModel::Row> &rows)
{
    QStringList lines;
    lines << QStringLiteral("Vencimiento;Nº letra;Línea;Cliente;Empresa;Importe;Moneda;Libramiento;Impreso");
    for (const PortfolioModel::Row &row : rows) {
        lines << QStringList{row.dueDate.toString(SpanishDateFormat),
                             QString::number(row.key.bill),
                             QString::number(row.key.line),
                             field(row.client),
                             field(row.company),
                             plainAmount(row.amount),
                             field(row.currency),
                             row.issueDate.toString(SpanishDateFormat),
                             row.printed.isValid() ? row.printed.date().toString(SpanishDateFormat) : QString()}
                     .join(u';');
    }
    // Every line, the last one included, ends in CRLF.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + QByteArray("\r\n");
}

void PortfolioCsv::write(const QString &fileName, const QList<PortfolioModel::Row> &rows)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text(rows)) < 0 || !file.commit())
        throw DatabaseError(QStringLiteral("No se pudo escribir el archivo \"%1\": %2")
                                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}
