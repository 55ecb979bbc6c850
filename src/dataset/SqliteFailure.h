#pragma once

class QSqlDatabase;
class QSqlError;

// What a failed SQLite operation means for the user. The driver passes on only
// the engine's primary result code; the connection's handle adds the system's
// error number, which tells a full disk from any other input/output error.
enum class SqliteFailure {
    Busy,          // another connection holds the lock past the busy wait
    DiskFull,      // no room left for the file, its journal or its index
    NoPermission,  // the system refuses access to the file
    ReadOnly,      // the file can be read but not written
    Damaged,       // the content does not read as a database
    Other,
};

SqliteFailure sqliteFailure(const QSqlDatabase &connection, const QSqlError &error);
