#pragma once

#include <QSqlDatabase>
#include <QString>

// A bare connection on a new database file built from the program's schema,
// with the Jet functions registered: for tests of statements that need no
// datasets. Stops the test program when the file cannot be built.
QSqlDatabase openSchemaDatabase(const QString &connectionName, const QString &filePath);
