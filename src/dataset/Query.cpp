/*
 * Query runs one statement written in the Jet dialect, which the connection's engine translates
 * each time it runs. execute() runs it for its effect, while opening runs it forward only and
 * copies every row into memory at once, converting each value to the kind its declared type gives.
 * After that, a row's position in the copy is its only identity: the key of a row is its own
 * number, and it resolves back to that number.
 */
#include "dataset/Query.h"

#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/FieldConversion.h"
#include "dataset/SqlErrorText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

Query::Query(const QSqlDatabase &connection, QObject *parent)
    : Dataset(connection, parent)
{
}

void Query::setSql(const QString &statement)
{
    // Closing first means no rows read for the previous text stay in place under the new one.
    close();
    m_sql = statement;
}

int Query::execute()
{
    QSqlQuery query(connection());
    if (!query.exec(DatabaseEngine::of(connection()).translateJet(m_sql)))
        throw DatabaseError(sqlErrorText(query.lastError()));
    // The count the driver reports for the statement just run.
    return query.numRowsAffected();
}

QVector<Dataset::Column> Query::openRows()
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec(DatabaseEngine::of(connection()).translateJet(m_sql)))
        throw DatabaseError(sqlErrorText(query.lastError()));
    // The statement has already run by the time this is checked.
    if (!query.isSelect())
        throw DatabaseError(QStringLiteral("La consulta de %1 no devuelve filas.").arg(displayName()));

    const QSqlRecord record = query.record();
    const int width = record.count();
    // A MONEY or DATETIME column read through a query is still Money or a
    // date; computed columns keep their values as they come.
    const QStringList types = DatabaseEngine::of(connection()).resultTypes(query, width);
    // A column whose declared type is empty (an expression, for instance) gets whatever kind
    // kindOfDeclaredType gives an empty type.
    QVector<Column> columns;
    for (int i = 0; i < width; ++i)
        columns.append({record.fieldName(i), FieldConversion::kindOfDeclaredType(types.at(i), false)});

    QVector<QVector<QVariant>> rows;
    while (query.next()) {
        QVector<QVariant> row(width);
        for (int i = 0; i < width; ++i)
            row[i] = FieldConversion::fromStorage(columns.at(i).kind, query.value(i));
        rows.append(row);
    }
    // An error raised while stepping through the rows shows only here, once next() has stopped.
    if (query.lastError().isValid())
        throw DatabaseError(sqlErrorText(query.lastError()));
    // Replaced only after every row has been read and converted.
    m_rows = rows;
    return columns;
}

void Query::closeRows()
{
    m_rows.clear();
}

bool Query::hasStoredRow(int row) const
{
    return row >= 0 && row < m_rows.size();
}

int Query::storedRowCount() const
{
    return int(m_rows.size());
}

QVector<QVariant> Query::storedRow(int row) const
{
    // A row out of range gives an empty vector.
    return m_rows.value(row);
}

QVariant Query::storedRowKey(int row) const
{
    return hasStoredRow(row) ? QVariant(row) : QVariant();
}

int Query::storedRowOfKey(const QVariant &key) const
{
    // A null key maps to -1, so it never names row 0.
    const int row = key.isNull() ? -1 : key.toInt();
    return hasStoredRow(row) ? row : -1;
}
