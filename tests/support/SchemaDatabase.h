#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// A bare connection on a new database file built from the program's schema,
// with the Jet functions registered: for tests of statements that need no
// datasets. Stops the test program when the file cannot be built.
QSqlDatabase openSchemaDatabase(const QString &connectionName, const QString &filePath);

// The engines the program runs on, as the rows of a test's "engine" column.
void addEngineRows();

// A connection holding the program's schema on engine: on "sqlite" a new
// file in folder, on "postgresql" a new database of the run's server. Stops
// the test program when it cannot be made, the server's absence included.
QSqlDatabase openEngineSchemaDatabase(const QString &engine, const QString &connectionName, const QString &folder);

// Closes and removes the connection; a server database made for it is dropped.
void closeEngineSchemaDatabase(const QString &connectionName);

// Runs a statement with its values bound in order; fails the running test,
// naming the statement, when the database refuses it.
void execOrFail(const QSqlDatabase &connection, const QString &statement, const QVariantList &values = {});
