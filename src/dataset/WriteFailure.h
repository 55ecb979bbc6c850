#pragma once

class QSqlDatabase;
class QSqlError;

// Throws what a failed write means for the user: DatabaseBusy for a SQLite
// file kept busy by another program past the busy wait, a DatabaseError in
// Spanish words that say what to do for a full disk, and one in the
// database's own words for anything else.
[[noreturn]] void throwWriteFailure(const QSqlDatabase &connection, const QSqlError &error);
