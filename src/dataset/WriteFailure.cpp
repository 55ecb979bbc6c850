#include "dataset/WriteFailure.h"

#include "dataset/DatabaseBusy.h"
#include "dataset/SqlErrorText.h"
#include "dataset/SqliteFailure.h"

#include <QSqlDatabase>
#include <QSqlError>

void throwWriteFailure(const QSqlDatabase &connection, const QSqlError &error)
{
    // Another engine's error codes mean other things than SQLite's. On the
    // server, 55P03 (lock_not_available) is the lock wait run out: another
    // clerk's transaction holds the row, as a busy file on SQLite.
    if (connection.driverName() != u"QSQLITE") {
        if (error.nativeErrorCode() == u"55P03")
            throw DatabaseBusy();
        throw DatabaseError(sqlErrorText(error));
    }
    switch (sqliteFailure(connection, error)) {
    case SqliteFailure::Busy:
        throw DatabaseBusy();
    case SqliteFailure::DiskFull:
        throw DatabaseError(QStringLiteral("No queda espacio en el disco para guardar los cambios; libere espacio e inténtelo de nuevo."));
    default:
        throw DatabaseError(sqlErrorText(error));
    }
}
