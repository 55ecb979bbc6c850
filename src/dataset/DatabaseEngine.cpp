/*
 * Picks the engine object by the connection's Qt driver name: QSQLITE gives the SQLite engine and
 * QPSQL the PostgreSQL one. Any other driver throws DatabaseError naming it.
 */
#include "dataset/DatabaseEngine.h"

#include "dataset/DatabaseError.h"
#include "dataset/PostgresEngine.h"
#include "dataset/SqliteEngine.h"

#include <QSqlDatabase>

const DatabaseEngine &DatabaseEngine::of(const QSqlDatabase &connection)
{
    const QString driver = connection.driverName();
    if (driver == u"QSQLITE")
        return SqliteEngine::instance();
    if (driver == u"QPSQL")
        return PostgresEngine::instance();
    throw DatabaseError(QStringLiteral("El programa no trabaja con bases de datos del controlador %1.").arg(driver));
}
