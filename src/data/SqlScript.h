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
};
