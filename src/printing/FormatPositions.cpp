/*
 * Reads and writes a print format's element positions through a scratch query the caller supplies.
 * apply copies stored rows onto the elements of a report, save rewrites the format's rows from a
 * band's elements inside one write transaction, and remove deletes them. Numbers go into the
 * statements with a point as the separator.
 */
#include "printing/FormatPositions.h"

#include "dataset/DatabaseError.h"
#include "dataset/JetDialect.h"
#include "dataset/Query.h"
#include "dataset/TrimBlanks.h"
#include "dataset/WriteTransaction.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportElement.h"

namespace {

// Statements carry their numbers with a point whatever the program's own
// decimal separator is.
QString statementNumber(double value)
{
    // QString::number ignores the locale and rounds to two decimals, so 12.5 becomes "12.50" and
    // 3.456 becomes "3.46".
    return QString::number(value, 'f', 2);
}

} // namespace

void FormatPositions::apply(Query &scratch, const QString &formatCode, ReportBand *band)
{
    if (!band)
        return;
    // The scratch query may still be open from an earlier use; it is closed again at the end, so
    // apply always leaves it closed.
    scratch.close();
    scratch.setSql(QStringLiteral("SELECT * FROM posicionelementos WHERE formato = %1").arg(formatCode));
    scratch.open();
    Report *report = band->report();
    for (scratch.first(); !scratch.eof(); scratch.next()) {
        const QString name = trimBlanksAndControls(scratch.fieldValue(QStringLiteral("objeto")).toString());
        // A name that is empty after blanks and control characters are trimmed is skipped without
        // a lookup.
        ReportElement *element = name.isEmpty() ? nullptr : report->findElement(name);
        if (!element)
            continue;
        element->setLeft(scratch.fieldValue(QStringLiteral("x")).toFloat());
        element->setTop(scratch.fieldValue(QStringLiteral("y")).toFloat());
        element->setWidth(scratch.fieldValue(QStringLiteral("width")).toFloat());
        element->setHeight(scratch.fieldValue(QStringLiteral("height")).toFloat());
    }
    scratch.close();
}

void FormatPositions::remove(Query &scratch, const QString &formatCode)
{
    scratch.setSql(QStringLiteral("DELETE * FROM posicionelementos WHERE formato = %1").arg(formatCode));
    scratch.execute();
}

void FormatPositions::save(Query &scratch, const QString &formatCode, const ReportBand &band)
{
    QStringList rows;
    for (int i = 0; i < band.elementCount(); ++i) {
        const ReportElement *element = band.element(i);
        // The values follow the column list, height before width, so the argument order must match
        // it.
        rows.append(
            QStringLiteral("INSERT INTO posicionelementos (formato,objeto,x,y,height,width) VALUES(%1,\"%2\",%3,%4,%5,%6);")
                .arg(formatCode, escapeJetText(element->userName()), statementNumber(element->left()),
                     statementNumber(element->top()), statementNumber(element->height()),
                     statementNumber(element->width())));
    }
    // Every statement is built before the transaction opens and before the delete. The delete runs
    // in the same transaction as the inserts, and commit is reached only after the last insert
    // succeeds.
    WriteTransaction transaction(scratch.connection());
    remove(scratch, formatCode);
    for (const QString &row : std::as_const(rows)) {
        scratch.setSql(row);
        try {
            scratch.execute();
        } catch (const DatabaseError &) {
            throw DatabaseError(QStringLiteral("Error al registrar los datos\nSQL string =\n") + scratch.sql());
        }
    }
    transaction.commit();
}
