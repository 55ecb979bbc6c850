#include "data/DatabaseFile.h"

#include "data/SqlScript.h"
#include "dataset/DatabaseError.h"
#include "dataset/JetDialect.h"
#include "dataset/SqlErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <sqlite3.h>

#include <utility>

static void initDataResources()
{
    Q_INIT_RESOURCE(data);
}

namespace {

using TableColumns = QList<std::pair<QString, QStringList>>;

QString schemaText()
{
    initDataResources();
    QFile file(QStringLiteral(":/data/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("No se encuentra la definición de la base de datos del programa."));
    return QString::fromUtf8(file.readAll());
}

void execute(QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (!query.exec(statement))
        throw DatabaseError(sqlErrorText(query.lastError()));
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
            for (const QString &statement : SqlScript::statements(schemaText()))
                execute(reference, statement);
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

void createSchema(QSqlDatabase &connection)
{
    const QStringList statements = SqlScript::statements(schemaText());
    if (!connection.transaction())
        throw DatabaseError(sqlErrorText(connection.lastError()));
    try {
        for (const QString &statement : statements)
            execute(connection, statement);
    } catch (...) {
        connection.rollback();
        throw;
    }
    if (!connection.commit())
        throw DatabaseError(sqlErrorText(connection.lastError()));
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

QString readOnlyMessage(const QString &shownPath)
{
    return QStringLiteral("No se puede escribir en la base de datos %1: el archivo o su carpeta son de solo lectura.")
        .arg(shownPath);
}

void removeFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

} // namespace

QString DatabaseFile::defaultPath()
{
    const QString current = QDir::currentPath();
    if (QFileInfo(current).isWritable())
        return QDir(current).absoluteFilePath(QString::fromLatin1(FileName));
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
    return name;
}

void DatabaseFile::open(const QString &connectionName)
{
    QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
    const QString path = connection.databaseName();
    const QString shown = QDir::toNativeSeparators(path);
    // An empty file (left by a copy that failed, say) holds nothing to keep.
    const QFileInfo info(path);
    const bool existed = info.exists() && !(info.isFile() && info.size() == 0);
    if (existed && !info.isFile())
        throw DatabaseError(QStringLiteral("%1 no es un archivo de base de datos.").arg(shown));
    // SQLite writes its journal beside the file, so the folder must be
    // writable as well.
    if (existed && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()))
        throw DatabaseError(readOnlyMessage(shown));
    if (!connection.open()) {
        throw DatabaseError(QStringLiteral("No se pudo abrir la base de datos %1: %2")
                                .arg(shown, sqlErrorText(connection.lastError())));
    }
    try {
        QSqlQuery probe(connection);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            throw DatabaseError(QStringLiteral("El archivo %1 no es una base de datos válida o está dañado (%2).")
                                    .arg(shown, sqlErrorText(probe.lastError())));
        }
        probe.finish();
        QSqlQuery journal(connection);
        if (isReadOnly(connection) || !journal.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
            throw DatabaseError(readOnlyMessage(shown));
        journal.finish();
        execute(connection, QStringLiteral("PRAGMA synchronous = FULL"));
        execute(connection, QStringLiteral("PRAGMA foreign_keys = OFF"));
        if (!existed) {
            try {
                createSchema(connection);
            } catch (const DatabaseError &error) {
                throw DatabaseError(QStringLiteral("No se pudo crear la base de datos %1: %2").arg(shown, error.message()));
            }
        }
        checkTables(connection, path);
        registerJetFunctions(connection);
    } catch (...) {
        connection.close();
        if (!existed)
            removeFiles(path);
        throw;
    }
}

void DatabaseFile::removeConnection(const QString &connectionName)
{
    {
        QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
        connection.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}
