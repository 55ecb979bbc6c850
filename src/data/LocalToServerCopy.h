#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// One table after a copy: the rows the local file holds and those the server
// holds once the copy is done.
struct CopiedTable {
    QString table;
    qint64 sourceRows = 0;
    qint64 serverRows = 0;
};

// The program's local database file copied into an empty database on a
// PostgreSQL server that holds the program's schema (PostgresSchema), so an
// office can start sharing what one clerk kept alone.
//
// Everything happens in one transaction on the server: the reference rows the
// schema put there are replaced by the file's, every table of the schema is
// copied row by row with every column exactly as stored (texts, NULLs,
// 64-bit amounts, dates as text, REAL values), each table's auto-number
// continues after its highest copied code, and the row count of every table
// is compared with the file's before the commit. Any failure, or a cancel,
// leaves the server database as it was.
class LocalToServerCopy
{
public:
    // Told before the first row of each table and after every batch of rows;
    // returning false stops the copy.
    using Progress = std::function<bool(const QString &table, qint64 done, qint64 total)>;

    // The tables of the program's schema in the order they are copied.
    static QStringList tables();

    // Copies source (an open QSQLITE connection to a file at the program's
    // schema version) into server (an open QPSQL connection to a database
    // made by PostgresSchema at the same version) and returns the counts per
    // table, in the order of tables(). A server database that holds any row
    // beyond the schema's reference rows is refused untouched. Throws
    // DatabaseError with a Spanish message, or OperationAborted when
    // progress asked to stop; the server database is then as it was.
    static QList<CopiedTable> copy(const QSqlDatabase &source, const QSqlDatabase &server,
                                   const Progress &progress = {});
};
