#include "dataset/SqliteFailure.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

#include <cerrno>

namespace {

sqlite3 *handleOf(const QSqlDatabase &connection)
{
    if (!connection.isOpen())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

SqliteFailure sqliteFailure(const QSqlDatabase &connection, const QSqlError &error)
{
    sqlite3 *handle = handleOf(connection);
    bool known = false;
    int code = error.nativeErrorCode().toInt(&known);
    if (!known && handle)
        code = sqlite3_extended_errcode(handle);
    // SQLite records the system's error number only for these two codes, so
    // it is read for nothing else.
    const int primary = code & 0xff;
    const int systemError = handle && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
        ? sqlite3_system_errno(handle)
        : 0;
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SqliteFailure::Busy;
    case SQLITE_FULL:
        return SqliteFailure::DiskFull;
    case SQLITE_READONLY:
        return SqliteFailure::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return SqliteFailure::NoPermission;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return SqliteFailure::Damaged;
    default:
        break;
    }
    switch (systemError) {
    // A file past the size the system allows the user is refused its writes
    // as on a full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SqliteFailure::DiskFull;
    case EACCES:
    case EPERM:
        return SqliteFailure::NoPermission;
    case EROFS:
        return SqliteFailure::ReadOnly;
    default:
        return SqliteFailure::Other;
    }
}
