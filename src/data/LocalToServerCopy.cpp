#include "data/LocalToServerCopy.h"

#include "data/PostgresSchema.h"
#include "data/SchemaMigration.h"
#include "data/SqlScript.h"
#include "dataset/DatabaseError.h"
#include "dataset/OperationAborted.h"
#include "dataset/SqlErrorText.h"
#include "dataset/WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <list>

namespace {

// The server runs one statement per round trip: the rows of a table travel
// in batches of one prepared INSERT each, kept under this many values so
// the statement stays of a modest size.
constexpr int ValuesPerBatch = 8000;
constexpr int MaxRowsPerBatch = 500;

enum class ColumnKind { Integer, Real, Text };

struct SchemaTable {
    QString name;
    QStringList columns;
    QList<ColumnKind> kinds;
    // The INTEGER PRIMARY KEY, an identity column on the server; empty when
    // the table has none.
    QString identity;
    // What the schema itself puts in the table, each row as comparable text.
    QList<QStringList> referenceRows;
};

ColumnKind kindOfDeclaredType(const QString &type)
{
    const QString upper = type.toUpper();
    if (upper == u"INTEGER" || upper == u"MONEY" || upper == u"BOOLEAN")
        return ColumnKind::Integer;
    if (upper == u"REAL")
        return ColumnKind::Real;
    return ColumnKind::Text;
}

QSqlQuery run(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        throw DatabaseError(sqlErrorText(query.lastError()));
    return query;
}

QVariant scalar(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query = run(connection, statement);
    if (!query.next())
        throw DatabaseError(sqlErrorText(query.lastError()));
    return query.value(0);
}

// A value as the empty check compares it: the same stored value reads back
// as the same text from either engine.
QString comparable(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : u'\'' + value.toString();
}

QStringList comparableRow(const QSqlQuery &query, int count)
{
    QStringList row;
    for (int column = 0; column < count; ++column)
        row.append(comparable(query.value(column)));
    return row;
}

// The program's schema, made once in memory from schema.sql: its tables,
// their columns and the rows it puts in them.
const QList<SchemaTable> &schemaTables()
{
    static const QList<SchemaTable> tables = [] {
        const QStringList statements = SqlScript::statements(SqlScript::programSchema());
        const QString name = QStringLiteral("vestamar_copy_reference");
        QList<SchemaTable> result;
        {
            QSqlDatabase reference = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            reference.setDatabaseName(QStringLiteral(":memory:"));
            if (!reference.open())
                throw DatabaseError(sqlErrorText(reference.lastError()));
            for (const QString &statement : statements)
                run(reference, statement);
            QSqlQuery names = run(reference, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                            "ORDER BY rowid"));
            while (names.next())
                result.append({names.value(0).toString(), {}, {}, {}, {}});
            for (SchemaTable &table : result) {
                QSqlQuery info = run(reference, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.name));
                while (info.next()) {
                    const QString column = info.value(1).toString();
                    const QString type = info.value(2).toString();
                    table.columns.append(column);
                    table.kinds.append(kindOfDeclaredType(type));
                    if (info.value(5).toInt() == 1 && type.compare(u"INTEGER", Qt::CaseInsensitive) == 0)
                        table.identity = column;
                }
                QSqlQuery rows = run(reference, QStringLiteral("SELECT %1 FROM %2").arg(table.columns.join(u','), table.name));
                while (rows.next())
                    table.referenceRows.append(comparableRow(rows, int(table.columns.size())));
                std::sort(table.referenceRows.begin(), table.referenceRows.end());
            }
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }();
    return tables;
}

int currentVersion()
{
    return SchemaMigration::currentVersion(SchemaMigration::programSteps());
}

void checkVersions(const QSqlDatabase &source, const QSqlDatabase &server)
{
    if (source.driverName() != u"QSQLITE" || server.driverName() != u"QPSQL")
        throw DatabaseError(QStringLiteral("Solo se copian los datos de un archivo local a un servidor PostgreSQL."));
    // A file without a version is version 1.
    const int sourceVersion = std::max(1, scalar(source, QStringLiteral("PRAGMA user_version")).toInt());
    if (sourceVersion != currentVersion())
        throw DatabaseError(QStringLiteral("El archivo local es de la versión %1 de la base de datos y el programa usa "
                                           "la %2: ábralo antes con este programa para ponerlo al día.")
                                .arg(sourceVersion)
                                .arg(currentVersion()));
    const int serverVersion = PostgresSchema::storedVersion(server);
    if (serverVersion != currentVersion())
        throw DatabaseError(QStringLiteral("La base de datos del servidor es de la versión %1 y el programa usa la %2.")
                                .arg(serverVersion)
                                .arg(currentVersion()));
}

// While the copy runs no other clerk writes to the tables; one who keeps a
// change open too long makes the copy give up rather than wait forever.
void lockTables(const QSqlDatabase &server)
{
    QStringList names;
    for (const SchemaTable &table : schemaTables())
        names.append(table.name);
    run(server, QStringLiteral("SET LOCAL lock_timeout = '10s'"));
    QSqlQuery query(server);
    if (!query.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(names.join(QStringLiteral(", "))))) {
        if (query.lastError().nativeErrorCode() == u"55P03")
            throw DatabaseError(QStringLiteral("Otro usuario está modificando la base de datos del servidor; "
                                               "inténtelo de nuevo en unos momentos."));
        throw DatabaseError(sqlErrorText(query.lastError()));
    }
}

// Empty is what the schema leaves: its reference rows, unchanged, and no
// other row in any table.
void checkEmpty(const QSqlDatabase &server)
{
    for (const SchemaTable &table : schemaTables()) {
        QSqlQuery rows = run(server, QStringLiteral("SELECT %1 FROM %2 LIMIT %3")
                                         .arg(table.columns.join(u','), table.name)
                                         .arg(table.referenceRows.size() + 1));
        QList<QStringList> found;
        while (rows.next())
            found.append(comparableRow(rows, int(table.columns.size())));
        std::sort(found.begin(), found.end());
        if (found != table.referenceRows)
            throw DatabaseError(QStringLiteral("La base de datos %1 del servidor ya tiene datos (en la tabla %2): los "
                                               "datos locales solo se copian a una base de datos vacía. No se ha "
                                               "modificado nada.")
                                    .arg(server.databaseName(), table.name));
    }
}

// A value the server would store otherwise than the file holds it is
// refused before it travels: a fraction or a text in a column of whole
// numbers (the server would round or refuse), a text holding a null
// character (the driver cuts the statement there), binary data.
void checkValue(const SchemaTable &table, int column, const QVariant &value, const QVariant &rowId)
{
    if (value.isNull())
        return;
    const int type = value.typeId();
    QString problem;
    if (type == QMetaType::QByteArray)
        problem = QStringLiteral("datos binarios, que el programa no guarda");
    else if (table.kinds[column] == ColumnKind::Integer && type != QMetaType::LongLong && type != QMetaType::Int)
        problem = QStringLiteral("el valor «%1», que no es un número entero").arg(value.toString());
    else if (table.kinds[column] == ColumnKind::Real && type == QMetaType::QString)
        problem = QStringLiteral("el valor «%1», que no es un número").arg(value.toString());
    else if (type == QMetaType::QString && value.toString().contains(QChar(0)))
        problem = QStringLiteral("un texto con un carácter nulo, que el servidor no admite");
    if (!problem.isEmpty())
        throw DatabaseError(QStringLiteral("La fila %1 de la tabla %2 del archivo local tiene en la columna %3 %4.")
                                .arg(rowId.toString(), table.name, table.columns[column], problem));
}

QString insertStatement(const SchemaTable &table, int rows)
{
    QStringList marks(table.columns.size(), QStringLiteral("?"));
    const QString row = u'(' + marks.join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table.name, table.columns.join(u','), QStringList(rows, row).join(u','));
}

void prepare(QSqlQuery &query, const QString &statement)
{
    if (!query.prepare(statement))
        throw DatabaseError(sqlErrorText(query.lastError()));
}

void execute(QSqlQuery &query, const SchemaTable &table)
{
    if (!query.exec())
        throw DatabaseError(QStringLiteral("El servidor no admite las filas de la tabla %1: %2")
                                .arg(table.name, sqlErrorText(query.lastError())));
}

void report(const LocalToServerCopy::Progress &progress, const QString &table, qint64 done, qint64 total)
{
    if (progress && !progress(table, done, total))
        throw OperationAborted();
}

// The prepared INSERTs outlive the server's transaction: the driver frees
// them on the server, which it cannot do in a transaction a failure aborted.
using PreparedInserts = std::list<QSqlQuery>;

// The file's rows in the order they were written, so that the hidden key
// of a table without an integer primary key keeps their order.

void copyTable(const QSqlDatabase &source, const QSqlDatabase &server, const SchemaTable &table, qint64 total,
               const LocalToServerCopy::Progress &progress, PreparedInserts &inserts)
{
    const int columns = int(table.columns.size());
    const int batchRows = std::clamp(ValuesPerBatch / columns, 1, MaxRowsPerBatch);
    report(progress, table.name, 0, total);
    QSqlQuery rows = run(source, QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                     .arg(table.columns.join(u','), table.name));
    QSqlQuery &fullBatch = inserts.emplace_back(server);
    prepare(fullBatch, insertStatement(table, batchRows));
    QVariantList pending;
    pending.reserve(qsizetype(batchRows) * columns);
    qint64 done = 0;
    auto flush = [&](QSqlQuery &insert) {
        for (qsizetype index = 0; index < pending.size(); ++index)
            insert.bindValue(int(index), pending[index]);
        execute(insert, table);
        done += pending.size() / columns;
        pending.clear();
        report(progress, table.name, done, total);
    };
    while (rows.next()) {
        const QVariant rowId = rows.value(0);
        for (int column = 0; column < columns; ++column) {
            const QVariant value = rows.value(column + 1);
            checkValue(table, column, value, rowId);
            pending.append(value);
        }
        if (pending.size() == qsizetype(batchRows) * columns)
            flush(fullBatch);
    }
    if (rows.lastError().isValid())
        throw DatabaseError(sqlErrorText(rows.lastError()));
    if (!pending.isEmpty()) {
        QSqlQuery &lastBatch = inserts.emplace_back(server);
        prepare(lastBatch, insertStatement(table, int(pending.size() / columns)));
        flush(lastBatch);
    }
}

// The sequence's next value follows the highest code copied; a table whose
// codes are all below 1 starts at 1, the sequence's lowest value.
void continueAutoNumber(const QSqlDatabase &server, const SchemaTable &table)
{
    run(server, QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                               "GREATEST(COALESCE((SELECT max(%2) FROM %1), 1), 1), "
                               "COALESCE((SELECT max(%2) FROM %1), 0) >= 1)")
                    .arg(table.name, table.identity));
}

// The file is read in one transaction, so that what is copied and counted is
// one consistent picture even while another copy of the program writes it.
class SourceSnapshot
{
public:
    explicit SourceSnapshot(const QSqlDatabase &source) : m_source(source)
    {
        run(m_source, QStringLiteral("BEGIN"));
    }
    ~SourceSnapshot() { QSqlQuery(m_source).exec(QStringLiteral("ROLLBACK")); }
    SourceSnapshot(const SourceSnapshot &) = delete;
    SourceSnapshot &operator=(const SourceSnapshot &) = delete;

private:
    QSqlDatabase m_source;
};

} // namespace

QStringList LocalToServerCopy::tables()
{
    QStringList names;
    for (const SchemaTable &table : schemaTables())
        names.append(table.name);
    return names;
}

QList<CopiedTable> LocalToServerCopy::copy(const QSqlDatabase &source, const QSqlDatabase &server,
                                           const Progress &progress)
{
    checkVersions(source, server);
    SourceSnapshot snapshot(source);
    QList<CopiedTable> counts;
    for (const SchemaTable &table : schemaTables())
        counts.append({table.name, scalar(source, QStringLiteral("SELECT count(*) FROM %1").arg(table.name)).toLongLong(), 0});

    PreparedInserts inserts;
    WriteTransaction transaction(server);
    lockTables(server);
    checkEmpty(server);
    try {
        for (const SchemaTable &table : schemaTables())
            run(server, QStringLiteral("DELETE FROM %1").arg(table.name));
        for (qsizetype index = 0; index < counts.size(); ++index)
            copyTable(source, server, schemaTables()[index], counts[index].sourceRows, progress, inserts);
        for (CopiedTable &count : counts) {
            count.serverRows = scalar(server, QStringLiteral("SELECT count(*) FROM %1").arg(count.table)).toLongLong();
            if (count.serverRows != count.sourceRows)
                throw DatabaseError(QStringLiteral("La tabla %1 tiene %2 filas en el servidor y %3 en el archivo local.")
                                        .arg(count.table)
                                        .arg(count.serverRows)
                                        .arg(count.sourceRows));
        }
        for (const SchemaTable &table : schemaTables()) {
            if (!table.identity.isEmpty())
                continueAutoNumber(server, table);
        }
        transaction.commit();
    } catch (const DatabaseError &error) {
        QString reason = error.message().trimmed();
        if (!reason.endsWith(u'.'))
            reason += u'.';
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        throw DatabaseError(QStringLiteral("No se han copiado los datos al servidor: %1 La base de datos del servidor "
                                           "no se ha modificado.")
                                .arg(reason));
    }
    return counts;
}
