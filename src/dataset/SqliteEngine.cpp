#include "dataset/SqliteEngine.h"

#include "dataset/DatabaseError.h"
#include "dataset/JetDialect.h"
#include "dataset/SqlErrorText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <sqlite3.h>

const SqliteEngine &SqliteEngine::instance()
{
    // One shared instance, built on first use.
    static const SqliteEngine engine;
    return engine;
}

void SqliteEngine::prepareConnection(const QSqlDatabase &connection) const
{
    registerJetFunctions(connection);
}

QVector<DeclaredColumn> SqliteEngine::tableColumns(const QSqlDatabase &connection, const QString &table) const
{
    QSqlQuery info(connection);
    info.setForwardOnly(true);
    // Embedded double quotes are doubled, so a"b is written as "a""b".
    const QString quoted = u'"' + QString(table).replace(u'"', QStringLiteral("\"\"")) + u'"';
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted)))
        throw DatabaseError(sqlErrorText(info.lastError()));
    QVector<DeclaredColumn> columns;
    while (info.next())
        columns.append({info.value(1).toString(), info.value(2).toString(), info.value(5).toInt()});
    return columns;
}

QString SqliteEngine::rowKey(const QVector<DeclaredColumn> &) const
{
    // Every table of the program has a rowid, an INTEGER PRIMARY KEY being
    // another name for it.
    return QStringLiteral("rowid");
}

QString SqliteEngine::keyedInsert(const QString &insert, const QString &) const
{
    // Nothing to add: the new rowid comes back through lastInsertId.
    return insert;
}

qint64 SqliteEngine::insertedKey(QSqlQuery &query) const
{
    return query.lastInsertId().toLongLong();
}

QString SqliteEngine::beginWriteStatement() const
{
    // IMMEDIATE takes the write lock when the transaction starts, rather than at its first write.
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString SqliteEngine::sameValueCondition(const QString &quotedColumn) const
{
    // IS, unlike =, treats two NULLs as equal, so a column read as NULL still matches while it
    // stays NULL.
    return QStringLiteral("%1 IS ?").arg(quotedColumn);
}

// A writer's transaction (BEGIN IMMEDIATE) already keeps every other writer
// out of the whole file.
QString SqliteEngine::lockingSelect(const QString &select) const
{
    return select;
}

QString SqliteEngine::translateJet(const QString &jetStatement) const
{
    return translateJetToSqlite(jetStatement);
}

QStringList SqliteEngine::resultTypes(const QSqlQuery &query, int count) const
{
    // Qt's driver does not pass the declared types on: they come from the
    // statement itself.
    QStringList types;
    const QVariant handle = query.result()->handle();
    sqlite3_stmt *statement = nullptr;
    // The handle is used only when the driver names it as a sqlite3_stmt*; otherwise every type
    // comes back empty.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    for (int i = 0; i < count; ++i) {
        // SQLite has no declared type for an expression column and returns null for it, which
        // becomes an empty text.
        const char *type = statement ? sqlite3_column_decltype(statement, i) : nullptr;
        types.append(type ? QString::fromUtf8(type) : QString());
    }
    return types;
}
