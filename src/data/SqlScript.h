#pragma once

#include <QString>
#include <QStringList>

// A file of SQL statements (the schema) cut into single statements, since
// the driver runs one statement at a time. Semicolons inside quotes and
// comments do not cut.
class SqlScript
{
public:
    static QStringList statements(const QString &script);

    // The program's own schema.sql, as built into the program. Throws
    // DatabaseError when it is missing.
    static QString programSchema();
};
