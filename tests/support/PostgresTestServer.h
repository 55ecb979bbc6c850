#pragma once

#include <QSqlDatabase>
#include <QString>

// The run's PostgreSQL server, started by scripts/with-postgres, which passes
// its connection in VESTAMAR_TEST_PG as libpq's "key=value" words (host,
// port, dbname, user). A test that needs the server fails when it is missing:
// no PostgreSQL test is ever skipped.
namespace PostgresTestServer {

// Why the server cannot be used, or empty when it can.
QString missingReason();

// A new connection through QPSQL to the database named in VESTAMAR_TEST_PG,
// or to databaseName when one is given. Not yet open.
QSqlDatabase connection(const QString &connectionName, const QString &databaseName = {});

// A new empty database on the server, named after the test program and its
// process, so test programs run side by side never meet.
// Returns its name; throws DatabaseError when the server refuses. options
// go after the name in CREATE DATABASE (a locale, a template).
QString createDatabase(const QString &purpose, const QString &options = {});

// A new database (as createDatabase) holding the program's schema, opened
// under connectionName; throws DatabaseError when it cannot be made.
QSqlDatabase schemaDatabase(const QString &connectionName);

// Drops a database made by createDatabase, closing what still uses it.
void dropDatabase(const QString &databaseName);

} // namespace PostgresTestServer
