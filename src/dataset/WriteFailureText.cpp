/*
 * Turns a failed write into the text the user reads. Only SQLite errors are classified; a busy
 * database or a full disk gets Spanish advice, and anything else keeps the driver's own error
 * text.
 */
#include "dataset/WriteFailureText.h"

#include "dataset/SqlErrorText.h"
#include "dataset/SqliteFailure.h"

#include <QSqlDatabase>
#include <QSqlError>

QString writeFailureText(const QSqlDatabase &connection, const QSqlError &error)
{
    // Another engine's error codes mean other things than SQLite's.
    if (connection.driverName() != u"QSQLITE")
        return sqlErrorText(error);
    switch (sqliteFailure(connection, error)) {
    case SqliteFailure::Busy:
        return QStringLiteral("La base de datos está ocupada por otro usuario o programa; inténtelo de nuevo.");
    case SqliteFailure::DiskFull:
        return QStringLiteral("No queda espacio en el disco para guardar los cambios; libere espacio e inténtelo de nuevo.");
    default:
        return sqlErrorText(error);
    }
}
