#include "dataset/Query.h"

#include "dataset/DatabaseError.h"
#include "dataset/FieldConversion.h"
#include "dataset/JetDialect.h"
#include "dataset/SqlErrorText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace {

// The declared type of each result column, which Qt's driver does not pass
// on: a MONEY or DATETIME column read through a query is still Money or a
// date. Computed columns have none and keep their values as they come.
QStringList declaredTypes(const QSqlQuery &query, int count)
{
    QStringList types;
    const QVariant handle = query.result()->handle();
    sqlite3_stmt *statement = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    for (int i = 0; i < count; ++i) {
        const char *type = statement ? sqlite3_column_decltype(statement, i) : nullptr;
        types.append(type ? QString::fromUtf8(type) : QString());
    }
    return types;
}

} // namespace

Query::Query(const QSqlDatabase &connection, QObject *parent)
    : Dataset(connection, parent)
{
}

void Query::setSql(const QString &statement)
{
    close();
    m_sql = statement;
}

int Query::execute()
{
    QSqlQuery query(connection());
    if (!query.exec(translateJetToSqlite(m_sql)))
        throw DatabaseError(sqlErrorText(query.lastError()));
    return query.numRowsAffected();
}

QVector<Dataset::Column> Query::openRows()
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec(translateJetToSqlite(m_sql)))
        throw DatabaseError(sqlErrorText(query.lastError()));
    if (!query.isSelect())
        throw DatabaseError(QStringLiteral("La consulta de %1 no devuelve filas.").arg(displayName()));

    const QSqlRecord record = query.record();
    const int width = record.count();
    const QStringList types = declaredTypes(query, width);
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
    if (query.lastError().isValid())
        throw DatabaseError(sqlErrorText(query.lastError()));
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
    return m_rows.value(row);
}

QVariant Query::storedRowKey(int row) const
{
    return hasStoredRow(row) ? QVariant(row) : QVariant();
}

int Query::storedRowOfKey(const QVariant &key) const
{
    const int row = key.isNull() ? -1 : key.toInt();
    return hasStoredRow(row) ? row : -1;
}
