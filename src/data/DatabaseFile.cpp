#include "data/DatabaseFile.h"

#include "data/SchemaUpgrade.h"
#include "data/SqlScript.h"
#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/SqlErrorText.h"
#include "dataset/SqliteFailure.h"
#include "dataset/WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

using TableColumns = QList<std::pair<QString, QStringList>>;

QString readOnlyMessage(const QString &shownPath)
{
    return QStringLiteral("No se puede escribir en la base de datos %1: el archivo o su carpeta son de solo lectura.")
        .arg(shownPath);
}

// Never a hint to remove the file: damage is often partial, and what can be
// read back is the user's.
QString damagedMessage(const QString &shownPath, const QString &detail)
{
    return QStringLiteral("El archivo %1 no es una base de datos válida o está dañado (%2). No se ha modificado: "
                          "consérvelo y recupere una copia de seguridad.")
        .arg(shownPath, detail);
}

// The user's words for a failure while opening the file: a lock held by
// another program, a full disk or a refused permission is never called damage.
QString failureText(const QSqlDatabase &connection, const QSqlError &error, const QString &shownPath)
{
    switch (sqliteFailure(connection, error)) {
    case SqliteFailure::Busy:
        return QStringLiteral("La base de datos %1 está en uso por otro programa; inténtelo de nuevo.").arg(shownPath);
    case SqliteFailure::DiskFull:
        return QStringLiteral("No queda espacio en el disco para la base de datos %1; libere espacio e inténtelo de "
                              "nuevo.")
            .arg(shownPath);
    case SqliteFailure::NoPermission:
        return QStringLiteral("No tiene permiso para usar la base de datos %1.").arg(shownPath);
    case SqliteFailure::ReadOnly:
        return readOnlyMessage(shownPath);
    case SqliteFailure::Damaged:
        return damagedMessage(shownPath, sqlErrorText(error));
    case SqliteFailure::Other:
        break;
    }
    return QStringLiteral("No se pudo leer la base de datos %1: %2").arg(shownPath, sqlErrorText(error));
}

QSqlQuery execute(const QSqlDatabase &connection, const QString &statement, const QString &shownPath)
{
    QSqlQuery query(connection);
    if (!query.exec(statement))
        throw DatabaseError(failureText(connection, query.lastError(), shownPath));
    return query;
}

QVariant scalar(const QSqlDatabase &connection, const QString &statement, const QString &shownPath)
{
    QSqlQuery query = execute(connection, statement, shownPath);
    if (!query.next())
        throw DatabaseError(failureText(connection, query.lastError(), shownPath));
    return query.value(0);
}

QStringList columnsOf(const QSqlDatabase &connection, const QString &table)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        throw DatabaseError(sqlErrorText(query.lastError()));
    QStringList columns;
    while (query.next())
        columns.append(query.value(1).toString().toLower());
    return columns;
}

// The tables and columns the program uses, read once from its own schema
// built in memory.
const TableColumns &expectedTables()
{
    static const TableColumns tables = [] {
        const QString name = QStringLiteral("vestamar_schema_reference");
        TableColumns result;
        {
            QSqlDatabase reference = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            reference.setDatabaseName(QStringLiteral(":memory:"));
            reference.open();
            for (const QString &statement : SqlScript::statements(SqlScript::programSchema()))
                execute(reference, statement, QString());
            QSqlQuery query(reference);
            query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
            QStringList names;
            while (query.next())
                names.append(query.value(0).toString());
            for (const QString &table : std::as_const(names))
                result.append({table, columnsOf(reference, table)});
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }();
    return tables;
}

// Another copy of the program may have created the schema since the file
// was found empty; it is then left as that copy wrote it.
void createSchema(const QSqlDatabase &connection, int version, const QString &shownPath)
{
    const QStringList statements = SqlScript::statements(SqlScript::programSchema());
    try {
        WriteTransaction transaction(connection);
        if (scalar(connection, QStringLiteral("SELECT count(*) FROM sqlite_master"), shownPath).toInt() > 0)
            return;
        for (const QString &statement : statements)
            execute(connection, statement, shownPath);
        execute(connection, QStringLiteral("PRAGMA user_version = %1").arg(version), shownPath);
        transaction.commit();
    } catch (const DatabaseError &error) {
        throw DatabaseError(QStringLiteral("No se pudo crear la base de datos %1: %2").arg(shownPath, error.message()));
    }
}

void checkTables(const QSqlDatabase &connection, const QString &path)
{
    for (const auto &[table, expected] : expectedTables()) {
        const QStringList present = columnsOf(connection, table);
        if (present.isEmpty()) {
            throw DatabaseError(QStringLiteral("La base de datos %1 no contiene la tabla \"%2\", que el programa necesita.")
                                    .arg(QDir::toNativeSeparators(path), table));
        }
        for (const QString &column : expected) {
            if (!present.contains(column)) {
                throw DatabaseError(
                    QStringLiteral("La tabla \"%1\" de la base de datos %2 no contiene la columna \"%3\", que el programa necesita.")
                        .arg(table, QDir::toNativeSeparators(path), column));
            }
        }
    }
}

bool isReadOnly(const QSqlDatabase &connection)
{
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *database = *static_cast<sqlite3 *const *>(handle.constData());
    return database && sqlite3_db_readonly(database, "main") == 1;
}

// What the file system says before SQLite touches the file. Reading the
// header needs no lock, so a file in use by another program is still told
// apart from one that is no database at all.
void checkExistingFile(const QFileInfo &info, const QString &shownPath)
{
    if (!info.isFile())
        throw DatabaseError(QStringLiteral("%1 no es un archivo de base de datos.").arg(shownPath));
    if (!info.isReadable())
        throw DatabaseError(QStringLiteral("No tiene permiso para leer la base de datos %1.").arg(shownPath));
    // SQLite writes its journal beside the file, so the folder must be
    // writable as well.
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        throw DatabaseError(readOnlyMessage(shownPath));
    if (info.size() == 0)
        return;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("No se pudo leer la base de datos %1: %2").arg(shownPath, file.errorString()));
    constexpr qsizetype HeaderSize = 100;
    static const QByteArray magic("SQLite format 3", 16);
    const QByteArray header = file.read(HeaderSize);
    if (header.size() < HeaderSize || !header.startsWith(magic))
        throw DatabaseError(damagedMessage(shownPath, QStringLiteral("no empieza como una base de datos SQLite")));
}

// Reads every page, so it runs only where a verdict is needed: before an
// upgrade, and when something in the file could not be read.
void verifyIntegrity(const QSqlDatabase &connection, const QString &shownPath)
{
    const QString verdict = scalar(connection, QStringLiteral("PRAGMA quick_check"), shownPath).toString();
    if (verdict != u"ok")
        throw DatabaseError(damagedMessage(shownPath, verdict));
}

} // namespace

QString DatabaseFile::defaultPath()
{
    const QString current = QDir::currentPath();
    const QString beside = QDir(current).absoluteFilePath(QString::fromLatin1(FileName));
    // A database beside the program is the user's even when it cannot be
    // written: opening another one would make its bills look lost.
    if (QFileInfo::exists(beside) || QFileInfo(current).isWritable())
        return beside;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(QString::fromLatin1(FileName));
}

QString DatabaseFile::addConnection(const QString &path)
{
    static int opened = 0;
    const QString name = QStringLiteral("vestamar_%1").arg(++opened);
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    connection.setDatabaseName(path);
    // Another copy of the program writing to the same file holds it for a
    // moment: a write waits that long before the user is told it is busy.
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMilliseconds));
    return name;
}

void DatabaseFile::open(const QString &connectionName)
{
    open(connectionName, SchemaMigration::programSteps());
}

void DatabaseFile::open(const QString &connectionName, const QList<SchemaMigration> &steps)
{
    QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
    const QString path = connection.databaseName();
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.exists())
        checkExistingFile(info, shown);
    if (!connection.open()) {
        throw DatabaseError(QStringLiteral("No se pudo abrir la base de datos %1: %2")
                                .arg(shown, sqlErrorText(connection.lastError())));
    }
    try {
        execute(connection, QStringLiteral("PRAGMA synchronous = FULL"), shown);
        execute(connection, QStringLiteral("PRAGMA foreign_keys = OFF"), shown);
        const int tables = scalar(connection, QStringLiteral("SELECT count(*) FROM sqlite_master"), shown).toInt();
        const int stored = scalar(connection, QStringLiteral("PRAGMA user_version"), shown).toInt();
        const int current = SchemaMigration::currentVersion(steps);
        // Nothing is written to a newer file, not even the journal mode.
        if (stored > current)
            throw DatabaseError(SchemaUpgrade::newerVersionMessage(path, stored, current));
        if (isReadOnly(connection))
            throw DatabaseError(readOnlyMessage(shown));
        const int version = std::max(stored, 1);
        // A file without any table (empty, or left by a creation that
        // failed) holds nothing to keep.
        if (tables == 0) {
            createSchema(connection, current, shown);
        } else if (version < current) {
            // A damaged file is not written on.
            verifyIntegrity(connection, shown);
            SchemaUpgrade::run(connection, path, version, steps);
        }
        execute(connection, QStringLiteral("PRAGMA journal_mode = WAL"), shown);
        checkTables(connection, path);
        DatabaseEngine::of(connection).prepareConnection(connection);
    } catch (...) {
        connection.close();
        throw;
    }
}

void DatabaseFile::checkIntegrity(const QString &connectionName)
{
    const QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
    verifyIntegrity(connection, QDir::toNativeSeparators(connection.databaseName()));
}

void DatabaseFile::removeConnection(const QString &connectionName)
{
    {
        QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
        connection.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}
