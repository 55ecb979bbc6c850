#include "support/SchemaDatabase.h"

#include "dataset/JetDialect.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

QSqlDatabase openSchemaDatabase(const QString &connectionName, const QString &filePath)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(filePath);
    if (!db.open())
        qFatal("cannot open %s", qPrintable(filePath));
    QFile schema(sourceTreePath(QStringLiteral("src/data/schema.sql")));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("cannot read the schema");
    sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
    if (sqlite3_exec(handle, schema.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("the schema does not run");
    registerJetFunctions(db);
    return db;
}
